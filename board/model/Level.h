#pragma once
// A level as the board consumes it, read from "Levels/<n>". Grid entries and goals are polymorphic:
// each entry of `tiles` and `goals` names its class in a "$type" member ("BlockTile", "BoosterTile").

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "engine/data/JsonRecord.h"

namespace candrel {

struct LevelTile {
  virtual ~LevelTile() = default;
  BlockerType blockerType = BlockerType::None;
};
ENGINE_JSON_RECORD(LevelTile, blockerType)

struct BlockTile : LevelTile {
  BlockType type = BlockType::Block1;
};
ENGINE_JSON_DERIVED_RECORD(BlockTile, LevelTile, type)

struct BoosterTile : LevelTile {
  BoosterType type = BoosterType::HorizontalBomb;
};
ENGINE_JSON_DERIVED_RECORD(BoosterTile, LevelTile, type)

struct GameState {
  int score = 0;
  std::map<BlockType, int> collectedBlocks;
  std::map<BlockerType, int> collectedBlockers;

  /// Score 0 and every BlockType and BlockerType entered with the count 0.
  void Reset();
};

struct Goal {
  virtual ~Goal() = default;
  virtual bool IsComplete(const GameState& state) const = 0;
  virtual std::string ToString() const = 0;
};
ENGINE_JSON_RECORD(Goal)

struct ReachScoreGoal : Goal {
  int score = 0;
  bool IsComplete(const GameState& state) const override { return state.score >= score; }
  std::string ToString() const override;
};
ENGINE_JSON_DERIVED_RECORD(ReachScoreGoal, Goal, score)

struct CollectBlockGoal : Goal {
  BlockType blockType = BlockType::Block1;
  int amount = 0;
  bool IsComplete(const GameState& state) const override;
  std::string ToString() const override;
};
ENGINE_JSON_DERIVED_RECORD(CollectBlockGoal, Goal, blockType, amount)

struct CollectBlockerGoal : Goal {
  BlockerType blockerType = BlockerType::None;
  int amount = 0;
  bool IsComplete(const GameState& state) const override;
  std::string ToString() const override;
};
ENGINE_JSON_DERIVED_RECORD(CollectBlockerGoal, Goal, blockerType, amount)

struct Level {
  /// The largest width or height a level may have.
  static constexpr int kMaxSide = 64;

  int id = 0;
  int width = 0;
  int height = 0;
  std::vector<std::shared_ptr<LevelTile>> tiles;
  LimitType limitType = LimitType::Moves;
  int limit = 0;
  int penalty = 0;
  std::vector<std::shared_ptr<Goal>> goals;
  std::vector<ColorBlockType> availableColors;
  int score1 = 0;
  int score2 = 0;
  int score3 = 0;
  bool awardBoostersWithRemainingMoves = false;
  BoosterType awardedBoosterType = BoosterType::HorizontalBomb;
  int collectableChance = 0;
  std::map<int, bool> availableBoosters;  // by BoosterType value

  /// The board's own checks on a loaded level: the grid size is from 1 to kMaxSide each way and
  /// matches the tiles, every entry is a kind the board can lay out, and random tiles have colours
  /// to draw from. Empty when fine.
  std::string Validate() const;
};
ENGINE_JSON_RECORD(Level, id, width, height, tiles, limitType, limit, penalty, goals, availableColors, score1,
                   score2, score3, awardBoostersWithRemainingMoves, awardedBoosterType, collectableChance,
                   availableBoosters)

/// Registers the "$type" names of the board's documents; called once at start-up.
void RegisterBoardRecords();

}  // namespace candrel
