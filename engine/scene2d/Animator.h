#pragma once
// The animation controller stand-in: named states and triggers. Game code fires triggers (a
// tile's are in AnimatorTriggers.h) and plays states; the renderer reads the current state and the
// time in it to pose the sprite. Listeners see every trigger as it fires.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  /// Switches to a state and restarts its clock.
  void Play(std::string_view state);

  const std::string& currentState() const { return state_; }
  /// Game-time seconds since the state or the last trigger began.
  float stateTime() const { return stateTime_; }
  const std::string& lastTrigger() const { return lastTrigger_; }
  /// Triggers fired since the component started, oldest first (kept to the last 32).
  const std::vector<std::string>& triggers() const { return triggers_; }
  void SetListener(std::function<void(std::string_view)> listener) { listener_ = std::move(listener); }

 protected:
  void Update() override;

 private:
  std::string state_ = "Idle";
  std::string lastTrigger_;
  std::vector<std::string> triggers_;
  float stateTime_ = 0;
  std::function<void(std::string_view)> listener_;
};

}  // namespace engine
