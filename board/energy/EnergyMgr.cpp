// A move feeds the meter in two places: DestroyTileEntity enqueues each cleared colour tile (and
// launches a spark when the tile's colour leads), and ApplyGravityAsync calls Check once the board
// has settled. Between checks the order of BlockDic is left alone, so the colour that led at the last
// check keeps leading for the sparks even when another colour overtakes it during the move.
//
// EnergyMgr is not a scene object, so everything it delays is bound to something that is: the meter
// effect's light to the effect node, the tutorial's late firing to the scene.

#include "board/energy/EnergyMgr.h"

#include <algorithm>
#include <array>
#include <span>

#include "board/dressing/BgManager.h"
#include "board/dressing/BlockBoardLock.h"
#include "board/dressing/BlockBoardTile.h"
#include "board/dressing/WaterAnim.h"
#include "board/energy/Energy.h"
#include "board/energy/EnergyAnim.h"
#include "board/scene/GameScene.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "board/tiles/TileEntity.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/time/Tween.h"
#include "framework/audio/SoundConst.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/GameMgr.h"

namespace candrel {
namespace {

constexpr int kPathPoints = 15;
constexpr float kFlightSeconds = 0.8f;
constexpr float kSparkLife = 1.0f;
constexpr double kLightSeconds = 0.8;
// The meter effect goes back to its pool once its light is out.
constexpr float kMeterEffectLife = 1.0f;
constexpr double kGuideFireDelay = 1.5;
// Used when the remote setting is missing or below 1: the meter picture's own initial range.
constexpr int kFallbackThreshold = 30;

engine::Vec3 Bezier(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
  const float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

}  // namespace

void EnergyMgr::Init(engine::Vec3 vector3) {
  eVector3 = vector3;
  BlockDic.clear();
}

void EnergyMgr::Enqueue(const Block& block) {
  if (!IsColor(block.type)) {
    engine::LogWarning("EnergyMgr: a tile of kind " + std::to_string(static_cast<int>(block.type)) +
                       " carries no energy");
    return;
  }
  const auto it =
      std::find_if(BlockDic.begin(), BlockDic.end(), [&](const auto& e) { return e.first == block.type; });
  if (it != BlockDic.end()) {
    ++it->second;
  } else {
    BlockDic.emplace_back(block.type, 1);
  }
}

int EnergyMgr::Units(BlockType colour) const {
  const auto it =
      std::find_if(BlockDic.begin(), BlockDic.end(), [&](const auto& e) { return e.first == colour; });
  return it != BlockDic.end() ? it->second : 0;
}

bool EnergyMgr::HasUnits() const {
  return std::any_of(BlockDic.begin(), BlockDic.end(), [](const auto& e) { return e.second > 0; });
}

BlockType EnergyMgr::GetBlockType() const {
  return HasUnits() ? BlockDic.front().first : BlockType::Block2;
}

const CommPK_Section* EnergyMgr::PkSection() {
  if (!pkSection) pkSection = DataManager::Instance().CommConfig().PK_Section;
  return pkSection.get();
}

int EnergyMgr::Threshold() {
  if (GameMgr::Instance().IsGuide) return Energy::GUIDE_MAX_VALUE;
  const CommPK_Section* pk = PkSection();
  if (pk != nullptr && pk->pieces_for_pk >= 1) return pk->pieces_for_pk;
  engine::LogError(pk == nullptr ? "EnergyMgr: the remote battle settings have not arrived; threshold " +
                                       std::to_string(kFallbackThreshold)
                                 : "EnergyMgr: pieces_for_pk " + std::to_string(pk->pieces_for_pk) +
                                       " is below 1; threshold " + std::to_string(kFallbackThreshold));
  return kFallbackThreshold;
}

void EnergyMgr::BlockEffect(engine::Node* particles, engine::Vec3 position, std::function<void()> callback) {
  if (particles == nullptr) {
    engine::LogError("EnergyMgr: no spark to launch");
    return;
  }
  // The trail is off while the spark jumps to the tile, so it does not streak across the board.
  engine::Node* trail = particles->Find("Trail");
  if (trail != nullptr) trail->SetActive(false);
  particles->SetPosition(position);
  if (trail != nullptr) trail->SetActive(true);
  if (auto* pooled = particles->GetComponent<PooledObject>()) pooled->ReturnAfter(kSparkLife);

  const engine::Vec3 control{position.x - 1, position.y - 1, position.z};
  std::array<engine::Vec3, kPathPoints> path;
  for (int i = 0; i < kPathPoints; ++i)
    path[i] = Bezier(position, control, eVector3, static_cast<float>(i) / (kPathPoints - 1));
  engine::DOPath(particles, std::span<const engine::Vec3>(path), kFlightSeconds)
      .SetEase(engine::Ease::InSine)
      .SetUpdate(true)
      .OnComplete(std::move(callback));  // an empty one is no callback
  IsPlayEffect = true;
}

void EnergyMgr::Check(GameScene& scene) {
  // Most first, ties in their order: a stable insertion sort, which (unlike std::stable_sort) needs no
  // buffer from the heap; the list has one entry per colour.
  for (size_t i = 1; i < BlockDic.size(); ++i)
    for (size_t j = i; j > 0 && BlockDic[j].second > BlockDic[j - 1].second; --j)
      std::swap(BlockDic[j], BlockDic[j - 1]);
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ENERGY_UI_REFRESH);

  if (IsPlayEffect) {
    ObjectPool* pool = scene.gamePools != nullptr ? scene.gamePools->energyDoneParticlesPool : nullptr;
    if (engine::Node* effect = pool != nullptr ? pool->GetObject() : nullptr) {
      effect->SetPosition(eVector3);
      if (engine::Node* light = effect->Find("LightEffect")) {
        light->SetActive(true);
        scene.engine().scheduler().After(light, kLightSeconds, [light] { light->SetActive(false); });
      }
      if (auto* pooled = effect->GetComponent<PooledObject>()) pooled->ReturnAfter(kMeterEffectLife);
    } else {
      engine::LogError("EnergyMgr: the board has no meter effect to play");
    }
    SoundManager::Instance()->PlaySounds(SoundConst::kPowerAdd);
    IsPlayEffect = false;
  }

  if (!HasUnits()) return;
  const auto [colour, units] = BlockDic.front();
  if (units < Threshold()) return;
  BlockDic.clear();

  const auto fire = [this, colour = colour] {
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ADD_SKILL_TO_STACK, {static_cast<int>(colour) + 1});
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ENERGY_DONE, {colour});
    SoundManager::Instance()->PlaySounds(SoundConst::kPowerReach);
  };
  // The tutorial lets the player watch the full meter before the battle answers.
  if (GameMgr::Instance().IsGuide) {
    scene.engine().scheduler().After(&scene, kGuideFireDelay, fire);
  } else {
    fire();
  }
}

void EnergyMgr::ClearEnergy(BlockType blockType) {
  const int threshold = Threshold();
  for (auto& [colour, units] : BlockDic) {
    if (colour == blockType) {
      units = 0;
    } else if (units >= threshold) {
      units = threshold - 1;
    }
  }
}

void RegisterEnergyComponents(engine::ComponentRegistry& registry) {
  registry.Register<Energy>();
  registry.Register<EnergyAnim>();
  registry.Register<WaterAnim>();
  registry.Register<BgManager>();
  registry.Register<BlockBoardLock>();
  registry.Register<BlockBoardTile>();
}

}  // namespace candrel
