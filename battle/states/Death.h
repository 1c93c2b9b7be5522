#pragma once
// A state of the battle's actors.

#include <string_view>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"
#include "engine/core/SmallFunction.h"

namespace candrel {

/// Plays its animation once and stays until replaced; EndState calls the callback.
class Death : public StateBase {
 public:
  explicit Death(engine::SmallFunction<void()> endCallBack = {});
  std::string_view StateType() const override { return StateNames::kDeath; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
  engine::SmallFunction<void()>& AfterWinCallBack() { return mAfterWinCallBack; }

 private:
  engine::SmallFunction<void()> mAfterWinCallBack;
};

}  // namespace candrel
