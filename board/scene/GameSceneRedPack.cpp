// Red packets and adverts after a move. CheckRedPackLogic runs at the end of every move's timed
// sequence; its three checks (a red packet tile, the clearing red packet, the interstitial) are
// independent, and a failed roll leaves its counter for the next move to try again.
//
// A dropped packet is counted at once and lands 1 s (real time) later in the cell drawn at launch.
// By then that cell may have been emptied by a move whose gravity has not run yet: the packet is
// put in the empty cell and falls with the others when gravity comes. While a merge, a forming
// booster or a blast is under way (IsBombAnim) the landing waits for gravity to end it, because
// those hold their tiles and cells until then (a merge partner or a forming booster's cell taken
// mid-flight would leave the blast unfinished or the packet lost from the grid). A packet landing on
// an earlier one replaces it, and the count follows. A board laid anew drops the landings meant for
// the old one.

#include <algorithm>
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "board/boosters/RedBagBooster.h"
#include "board/scene/GameScene.h"

#include <cstdio>
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "economy/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Decimal.h"
#include "engine/time/Tween.h"
#include "framework/audio/SoundManager.h"
#include "framework/util/DebugUtils.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"
#include "game/ads/RewardLocation.h"

namespace candrel {
namespace {

constexpr float kSparkPoolSeconds = 1.2f;
constexpr float kSparkFlightSeconds = 1.0f;
const engine::Vec3 kSparkStart{4, 6, 0};
constexpr std::string_view kInterPlace = "消除";

/// A percent roll: a draw of 0–99 at most `ratio`.
bool Roll(engine::Engine& e, const engine::Decimal& ratio) {
  return engine::Decimal(e.random().Range(0, 100)) <= ratio;
}

/// One entry of `counts`, drawn uniformly; null for an empty list.
const int* Pick(engine::Engine& e, const std::vector<int>& counts) {
  if (counts.empty()) return nullptr;
  return &counts[e.random().Range(0, static_cast<int>(counts.size()))];
}

}  // namespace

void GameScene::CheckRedPackLogic(bool) {
  GameMgr& mgr = GameMgr::Instance();
  if (mgr.IsSkilling || mgr.IsBombAnim) return;
  char line[96];
  const int length = std::snprintf(line, sizeof line, "blockRedPackLimit %d, blockRedPackValue %d",
                                   blockRedPackLimit, blockRedPackValue);
  DebugUtils::Log(std::string_view(line, length > 0 ? static_cast<size_t>(length) : 0), LogType::Normal,
                  LogColor::Red);
  const CommBlast_Section* blast = mgr.BlastSection();
  if (blast == nullptr) return;  // before the remote configuration: nothing is due
  engine::Engine& e = engine();

  if (blockRedPackLimit >= blast->piece_change_times && blockRedPackValue < blast->limit_change_pieces &&
      !tileEntities.empty()) {
    const int cell = e.random().Range(0, static_cast<int>(tileEntities.size()));
    e.routines().Start(this, DropRedBag(cell));
    ++blockRedPackValue;
    blockRedPackLimit = 0;
  }

  if (const int* needed = Pick(e, blast->blast_redpack);
      needed != nullptr && blastRedPackLimit >= *needed && Roll(e, blast->blast_redpack_ratio) &&
      !DialogMgr::Instance().CheckDialog(DialogName::DialogRed)) {
    Config& config = Config::Instance();
    if (config.IsGiveRed()) {
      DialogMgr::Instance().ShowDialog(DialogName::DialogRed, {std::any(RewardLocation::消除奖励)});
      blastRedPackLimit = 0;
    } else {
      LogicTips::AddTips(config.DOG_USER_TIP());
    }
  }

  if (const int* needed = Pick(e, blast->blast_inter);
      needed != nullptr && blastInterLimit >= *needed && Roll(e, blast->blast_inter_ratio) && !mgr.IsGuide) {
    if (AdManager* ads = AdManager::Instance()) {
      ads->showInterPicAd(kInterPlace, {}, this);
    } else {
      engine::LogWarning("GameScene: no advert manager for the board's interstitial");
    }
    blastInterLimit = 0;
  }
}

engine::Routine GameScene::DropRedBag(int cell) {
  const int generation = boardGeneration_;
  engine::Node* spark = nullptr;
  if (gamePools != nullptr && gamePools->blockEnergyParticlesPool != nullptr)
    spark = gamePools->blockEnergyParticlesPool->GetObject();
  if (spark != nullptr) {
    if (auto* pooled = spark->GetComponent<PooledObject>()) pooled->ReturnAfter(kSparkPoolSeconds);
    // The trail is off while the spark jumps to its start, so it does not streak across the board.
    engine::Node* trail = spark->Find("Trail");
    if (trail != nullptr) trail->SetActive(false);
    spark->SetPosition(kSparkStart);
    if (trail != nullptr) trail->SetActive(true);
    const engine::Vec2 to = tilePositions[cell];
    engine::DOMove(spark, {to.x, to.y, 0}, kSparkFlightSeconds).SetEase(engine::Ease::InSine).SetUpdate(true);
  } else {
    engine::LogError("GameScene: no spark for a red packet drop");
  }
  // The landing keeps its own clock, so a spark returned early (a fast game clock) loses no packet.
  co_await engine::WaitForSecondsRealtime(kSparkFlightSeconds);
  if (GameMgr::Instance().IsBombAnim)
    co_await engine::WaitUntil([] { return !GameMgr::Instance().IsBombAnim; });
  if (generation == boardGeneration_) PlaceRedBag(cell);
}

void GameScene::PlaceRedBag(int cell) {
  if (cell < 0 || cell >= static_cast<int>(tileEntities.size())) return;
  ObjectPool* pool = GetBoosterPool(static_cast<int>(BoosterType::RedBagBooster));
  engine::Node* packet = pool != nullptr ? pool->GetObject() : nullptr;
  if (packet == nullptr) {
    engine::LogError("GameScene: no red packet tile to drop");
    blockRedPackValue = std::max(blockRedPackValue - 1, 0);
    return;
  }
  if (engine::Node* old = tileEntities[cell]) {
    if (IsRedBag(old)) blockRedPackValue = std::max(blockRedPackValue - 1, 0);  // the new one takes its place
    DestroyTileEntity(old, cell, false, false);
  }
  CreateBooster(packet, cell);
  SoundManager::Instance()->PlaySounds(RedBagBooster::kLandSound);
}

void GameScene::DestroyRedBag(const ParamList&) {
  GameMgr& mgr = GameMgr::Instance();
  const int idx = std::exchange(mgr.RedBagIdx, -1);
  if (idx == -1) return;
  if (idx < 0 || idx >= static_cast<int>(tileEntities.size()) || !IsRedBag(tileEntities[idx])) {
    engine::LogWarning("GameScene: a taken red packet is no longer in cell " + std::to_string(idx));
    return;
  }
  DestroyTileEntity(tileEntities[idx], idx, false, false);
  engine().routines().Start(this, ApplyGravityAsync(0.2f));
  blockRedPackValue = std::max(blockRedPackValue - 1, 0);
}

int GameScene::CountRedBags() const {
  return static_cast<int>(std::count_if(tileEntities.begin(), tileEntities.end(), IsRedBag));
}

}  // namespace candrel
