// The board's side of the tutorial. The overlay lets the player touch one tile of the first level's
// group; the board clears it as if it had been tapped (the player's own taps are ignored while the
// tutorial runs), then asks for the energy step a second later and ends that step by itself 1.5 s
// after it shows when the player has not tapped it away. When the tutorial ends, the board is laid
// anew on the level every later game is played on.

#include <exception>
#include <string>

#include "board/scene/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/time/Scheduler.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/DebugUtils.h"
#include "game/GameMgr.h"

namespace candrel {
namespace {

constexpr int kGuideTile = 5;  // row 0, sixth column: a tile of level 1's group that fills the meter
constexpr int kMatchStep = 4;
constexpr int kEnergyStep = 8;
constexpr double kEnergyStepDelay = 1.0;
constexpr double kEnergyStepEnd = 2.5;

}  // namespace

void GameScene::GuideMatchClick(const ParamList& args) {
  const int* which = MsgArg<int>(args, 0, MsgNameDefine::MSG_GUIDE_MATCH_CLICK);
  if (which == nullptr || *which != 1) return;
  try {
    if (kGuideTile < static_cast<int>(tileEntities.size()) && tileEntities[kGuideTile] != nullptr)
      DestroyBlock(tileEntities[kGuideTile]);
    else
      DebugUtils::Log("GameScene: the tutorial's tile is missing", LogType::Error, LogColor::Red);
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_HIDE, {kMatchStep});
    engine().scheduler().After(this, kEnergyStepDelay, [this] {
      MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_SHOW, {kEnergyStep});
    });
    engine().scheduler().After(this, kEnergyStepEnd, [this] {
      if (GameMgr::Instance().GuideStep() == kMatchStep)
        MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_HIDE, {kEnergyStep});
    });
  } catch (const std::exception& e) {
    DebugUtils::Log(std::string("GameScene: the tutorial's tap failed: ") + e.what(), LogType::Error,
                    LogColor::Red);
  }
}

void GameScene::GuideDone(const ParamList&) {
  GameConfiguration config;
  Level loaded;
  if (!LoadLevel(kLaterLevels, config, loaded)) return;
  gameConfig = std::move(config);
  level = std::move(loaded);
  ApplyBoosterThresholds();
  ResetLevelData();
}

}  // namespace candrel
