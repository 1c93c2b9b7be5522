#pragma once
// A state of the battle's actors.

#include <string_view>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"
#include "engine/core/SmallFunction.h"

namespace candrel {

/// The hero's and the judge's cheer; the hero's tells the judge and, at its end, shows the win.
class Win : public StateBase {
 public:
  explicit Win(engine::SmallFunction<void()> endCallBack = {});
  std::string_view StateType() const override { return StateNames::kWin; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;

 private:
  engine::SmallFunction<void()> mAfterWinCallBack;
  float mAllTime = 0.5f;
  bool mPlayedSound = false;
};

}  // namespace candrel
