#pragma once
// A list of callbacks a widget raises (a button's click, a slider's new value). Listeners are added
// at run time and belong to the object they were added to: a cloned widget starts with none.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) = delete;

  void AddListener(std::function<void(Args...)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  /// Calls the listeners in the order they were added. A listener may add or remove listeners
  /// (or destroy the widget): the call goes on over the list as it was when it started.
  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    const std::vector<std::function<void(Args...)>> snapshot = listeners_;
    for (const auto& listener : snapshot) listener(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace engine
