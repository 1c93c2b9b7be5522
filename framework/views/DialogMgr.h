#pragma once
// The dialogs that are open, by name. Dialogs mark themselves open and closed here; the board asks
// whether any dialog is showing before it accepts a tap.

#include <set>
#include <string>
#include <string_view>

#include "framework/singletons/Singleton.h"

namespace candrel {

class DialogMgr : public FrameWork::Singleton<DialogMgr> {
 public:
  /// True while any dialog is registered as open.
  bool IsShowDialog() const { return !open_.empty(); }
  /// True while the named dialog is registered as open.
  bool IsShowDialog(std::string_view name) const { return open_.find(name) != open_.end(); }
  void MarkOpen(std::string name) { open_.insert(std::move(name)); }
  void MarkClosed(std::string_view name) {
    if (auto it = open_.find(name); it != open_.end()) open_.erase(it);
  }

 private:
  friend class FrameWork::Singleton<DialogMgr>;
  DialogMgr() = default;
  std::set<std::string, std::less<>> open_;
};

}  // namespace candrel
