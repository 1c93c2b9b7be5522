/*
 * Runs the cheer as one pass of its animation, ending when the animator reports it finished. Only
 * a Player actor sends the messages and plays the sound, while the end callback runs for whichever
 * actor holds the state.
 */
#include "battle/states/Win.h"

#include <memory>
#include <utility>

#include "battle/actors/Player.h"
#include "battle/states/StateHelpers.h"
#include "engine/scene2d/Skeleton.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"

namespace candrel {
namespace {

constexpr const char* kCheerSound = "Sound/Combat/Dog/hero_atk_cheerup";

}  // namespace

using detail::OwnAnimationLength;

Win::Win(engine::SmallFunction<void()> endCallBack) : mAfterWinCallBack(std::move(endCallBack)) {}

bool Win::EnterState(void* /*obj*/) {
  if (auto* player = dynamic_cast<Player*>(Actor()))
    MsgDispatcher::SendMsg(player, MsgNameDefine::MSG_SHEEP_JUDGE_WIN);
  mAllTime = OwnAnimationLength(*this);
  mPlayedSound = false;
  SetAnimator("", false, 1);
  return true;
}

bool Win::StateTick(float /*deltaTime*/, void* /*obj*/) {
  std::shared_ptr<engine::TrackEntry> track = CurTrack();
  // For a 2 second animation the sound starts on the first tick past 1 second; the flag stops
  // later ticks repeating it.
  if (track && track->trackTime() > mAllTime * 0.5f && !mPlayedSound &&
      dynamic_cast<Player*>(Actor()) != nullptr) {
    SoundManager::Instance()->PlaySounds(kCheerSound);
    mPlayedSound = true;
  }
  return AnimatorIsFinished();
}

bool Win::EndState(void* /*obj*/) {
  if (auto* player = dynamic_cast<Player*>(Actor()))
    MsgDispatcher::SendMsg(player, MsgNameDefine::MSG_ON_GAME_SHOWWIN);
  // Calling a local copy keeps the callback alive even if it destroys this state; an empty one is
  // skipped.
  if (engine::SmallFunction<void()> callback = mAfterWinCallBack) callback();
  return true;
}

}  // namespace candrel
