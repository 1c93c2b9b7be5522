/*
 * Keeps the progress counters of a game, tests goals against them, and checks a parsed level
 * before the board lays it out. The goals only read GameState, which the scene resets at set-up
 * and raises as tiles go. The registration at the end has to run before a level or the game
 * configuration is parsed, because their tiles, goals and score overrides are stored through base
 * pointers and are created by class name.
 */
#include "board/model/Level.h"

#include <string>

#include "board/model/GameConfiguration.h"
#include "engine/text/StringFormat.h"

namespace candrel {

void GameState::Reset() {
  score = 0;
  collectedBlocks.clear();
  collectedBlockers.clear();
  for (int t = 0; t < kBlockTypeCount; ++t) collectedBlocks[static_cast<BlockType>(t)] = 0;
  for (int t = 0; t < kBlockerTypeCount; ++t) collectedBlockers[static_cast<BlockerType>(t)] = 0;
}

std::string ReachScoreGoal::ToString() const {
  return engine::StringFormat("Reach {0} points", score);
}

// A type without an entry counts as not complete even for an amount of 0; after Reset every type
// has an entry, so an amount of 0 is then complete at once.
bool CollectBlockGoal::IsComplete(const GameState& state) const {
  auto it = state.collectedBlocks.find(blockType);
  return it != state.collectedBlocks.end() && it->second >= amount;
}

std::string CollectBlockGoal::ToString() const {
  return engine::StringFormat("Collect {0} blocks of type {1}", amount, static_cast<int>(blockType));
}

bool CollectBlockerGoal::IsComplete(const GameState& state) const {
  auto it = state.collectedBlockers.find(blockerType);
  return it != state.collectedBlockers.end() && it->second >= amount;
}

std::string CollectBlockerGoal::ToString() const {
  return engine::StringFormat("Collect {0} blockers of type {1}", amount, static_cast<int>(blockerType));
}

std::string Level::Validate() const {
  if (width <= 0 || height <= 0) return "width and height must be positive";
  // Both sides are widened before multiplying, so large values such as 65536 × 65536 do not
  // overflow int.
  if (tiles.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return engine::StringFormat("tiles: expected {0} entries (width × height), found {1}",
                                static_cast<int64_t>(width) * height, static_cast<int64_t>(tiles.size()));
  for (size_t i = 0; i < tiles.size(); ++i) {
    const LevelTile* tile = tiles[i].get();
    if (const auto* block = dynamic_cast<const BlockTile*>(tile)) {
      // RandomBlock (5) is the last kind accepted; Empty, Ball, Stone and Collectable (6 to 9) are
      // refused. The lower bound matters because the number comes from a document and need not be
      // a named value.
      const int t = static_cast<int>(block->type);
      if (t > static_cast<int>(BlockType::RandomBlock) || t < 0)
        return engine::StringFormat("tiles[{0}]: block type {1} has no tiles to lay out",
                                    static_cast<int64_t>(i), t);
    } else if (const auto* booster = dynamic_cast<const BoosterTile*>(tile)) {
      const int t = static_cast<int>(booster->type);
      if (t < 0 || t > static_cast<int>(BoosterType::RedBagBooster))
        return engine::StringFormat("tiles[{0}]: booster type {1} has no tiles to lay out",
                                    static_cast<int64_t>(i), t);
    } else {
      // A null entry also ends here, since both casts yield null for it; callers may therefore
      // dereference each tile of a level that passed.
      return engine::StringFormat("tiles[{0}]: expected a BlockTile or a BoosterTile",
                                  static_cast<int64_t>(i));
    }
  }
  // ColorBlock6 (5) exists in the enum but is refused, as only 0 to 4 are tile colours.
  for (ColorBlockType c : availableColors)
    if (static_cast<int>(c) < 0 || static_cast<int>(c) >= kColorCount)
      return engine::StringFormat("availableColors: colour {0} is not one of the five", static_cast<int>(c));
  // Refills draw random tiles, so every playable level needs colours.
  if (availableColors.empty()) return "availableColors: refills need at least one colour";
  return {};
}

void RegisterBoardRecords() {
  ENGINE_JSON_REGISTER(LevelTile, BlockTile);
  ENGINE_JSON_REGISTER(LevelTile, BoosterTile);
  ENGINE_JSON_REGISTER(Goal, ReachScoreGoal);
  ENGINE_JSON_REGISTER(Goal, CollectBlockGoal);
  ENGINE_JSON_REGISTER(Goal, CollectBlockerGoal);
  ENGINE_JSON_REGISTER(TileScoreOverride, BlockScore);
  ENGINE_JSON_REGISTER(TileScoreOverride, BlockerScore);
  ENGINE_JSON_REGISTER(TileScoreOverride, BoosterScore);
}

}  // namespace candrel
