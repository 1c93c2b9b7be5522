#pragma once
// A state of the battle's actors.

#include <functional>
#include <string_view>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"

namespace candrel {

/// Plays its animation once and stays until replaced; EndState calls the callback.
class Death : public StateBase {
 public:
  explicit Death(std::function<void()> endCallBack = {});
  std::string_view StateType() const override { return StateNames::kDeath; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
  std::function<void()>& AfterWinCallBack() { return mAfterWinCallBack; }

 private:
  std::function<void()> mAfterWinCallBack;
};

}  // namespace candrel
