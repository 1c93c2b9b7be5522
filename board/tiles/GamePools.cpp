/*
 * Finds the board's pools by node name and serves tiles from them. Awake walks the nodes below
 * this one and fills the pool fields, so the lookups give null until it has run. GetTileEntity
 * turns a level entry into a pool and takes an active object from it, while AllPools repeats the
 * walk and so also finds pools whose names match no field.
 */
#include "board/tiles/GamePools.h"

#include <utility>

#include "board/model/Level.h"
#include "board/tiles/ObjectPool.h"
#include "board/tiles/TileEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace candrel {

// Depth first, without testing `n` itself. The descent stops at a pool because the children of a
// pool node are its instances, not further groups.
template <class F>
void GamePools::ForEachPool(const engine::Node& n, const F& visit) {
  for (size_t i = 0; i < n.childCount(); ++i) {
    engine::Node* child = n.GetChild(i);
    if (auto* pool = child->GetComponent<ObjectPool>()) {
      visit(*child, *pool);
    } else {
      ForEachPool(*child, visit);
    }
  }
}

void GamePools::Awake() {
  const std::pair<const char*, ObjectPool**> fields[] = {
      {"block1Pool", &block1Pool},
      {"block2Pool", &block2Pool},
      {"block3Pool", &block3Pool},
      {"block4Pool", &block4Pool},
      {"block5Pool", &block5Pool},
      {"horizontalBombPool", &horizontalBombPool},
      {"verticalBombPool", &verticalBombPool},
      {"dynamitePool", &dynamitePool},
      {"colorBombPool", &colorBombPool},
      {"redBagBoosterPool", &redBagBoosterPool},
      {"block1ParticlesPool", &block1ParticlesPool},
      {"block2ParticlesPool", &block2ParticlesPool},
      {"block3ParticlesPool", &block3ParticlesPool},
      {"block4ParticlesPool", &block4ParticlesPool},
      {"block5ParticlesPool", &block5ParticlesPool},
      {"boosterSpawnParticlesPool", &boosterSpawnParticlesPool},
      {"horizontalBombParticlesPool", &horizontalBombParticlesPool},
      {"verticalBombParticlesPool", &verticalBombParticlesPool},
      {"dynamiteParticlesPool", &dynamiteParticlesPool},
      {"colorBombParticlesPool", &colorBombParticlesPool},
      {"redBagParticlesPool", &redBagParticlesPool},
      {"blockEnergyParticlesPool", &blockEnergyParticlesPool},
      {"energyDoneParticlesPool", &energyDoneParticlesPool},
  };
  // A board cannot be laid out without its five tile pools; a scene may leave out the effect and
  // booster pools it does not use, and their callers then show nothing.
  ForEachPool(*node(), [&fields](const engine::Node& n, ObjectPool& pool) {
    // The first pool met under a name keeps the field: a second node called "dynamitePool" is
    // ignored, as is a pool whose name is not in the table.
    for (const auto& [name, field] : fields)
      if (n.name() == name && *field == nullptr) *field = &pool;
  });
  // Copies the pointers, so this must come after the walk, and a later change to block1Pool would
  // not show here. Index 0 is block1Pool.
  blockPools = {block1Pool, block2Pool, block3Pool, block4Pool, block5Pool};
  for (int c = 0; c < kColorCount; ++c)
    if (blockPools[c] == nullptr)
      engine::LogError("GamePools: no pool named 'block" + std::to_string(c + 1) + "Pool'");
}

TileEntity* GamePools::GetTileEntity(const Level& level, const LevelTile& tile) {
  ObjectPool* pool = nullptr;
  if (const auto* block = dynamic_cast<const BlockTile*>(&tile)) {
    int colour = static_cast<int>(block->type);
    // The pick indexes availableColors: if that list holds the colour values 1 and 3, a pick of 1
    // gives colour 3 and so block4Pool. With an empty list the entry's own type number goes on to
    // the range check.
    if (block->type == BlockType::RandomBlock && !level.availableColors.empty()) {
      const int pick = engine().random().Range(0, static_cast<int>(level.availableColors.size()));
      colour = static_cast<int>(level.availableColors[pick]);
    }
    if (colour >= 0 && colour < kColorCount) pool = blockPools[colour];
  } else if (const auto* booster = dynamic_cast<const BoosterTile*>(&tile)) {
    // Indexed by the number of the BoosterType, so the order here must follow that enum: 0 is the
    // horizontal bomb, 4 the red bag.
    const ObjectPool* boosters[] = {horizontalBombPool, verticalBombPool, dynamitePool, colorBombPool,
                                    redBagBoosterPool};
    const int t = static_cast<int>(booster->type);
    if (t >= 0 && t < 5) pool = const_cast<ObjectPool*>(boosters[t]);
  }
  // Reached with null for other tile kinds, numbers out of range and pools the scene lacks.
  if (pool == nullptr) return nullptr;
  engine::Node* n = pool->GetObject();
  return n != nullptr ? n->GetComponent<TileEntity>() : nullptr;
}

ObjectPool* GamePools::BlockParticlesPool(BlockType colour) const {
  const int c = static_cast<int>(colour);
  ObjectPool* const pools[] = {block1ParticlesPool, block2ParticlesPool, block3ParticlesPool,
                               block4ParticlesPool, block5ParticlesPool};
  return c >= 0 && c < kColorCount ? pools[c] : nullptr;
}

std::vector<ObjectPool*> GamePools::AllPools() const {
  std::vector<ObjectPool*> out;
  ForEachPool(*node(), [&out](const engine::Node&, ObjectPool& pool) { out.push_back(&pool); });
  return out;
}

}  // namespace candrel
