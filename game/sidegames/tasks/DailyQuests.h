#pragma once
// Today's tasks as the rest of the game sees them: every flow that counts towards a task reports it
// here (Report), the list is made from the remote configuration when the day has none (CreateToday),
// and a claim the server has credited is written down here (Claimed), so that it holds whether or not
// the task dialog is still open when the credit arrives.
//
// Task kinds reported by the game (the `type` of a configured task):
//   "quest_getRedpack_levelpass", "quest_getRedpack_floating", "quest_getRedpack_pieces",
//   "quest_getRedpack_blast"  a packet of that kind was rewarded;
//   "quest_enemies", "quest_enemies_2"  a level was won;
//   "quest_withdraw"  a payout succeeded;  "quest_goldenEgg"  an egg was tapped (before its video);
//   "quest_turntable"  a wheel spin started.

#include <string_view>
#include <vector>

#include "engine/data/Decimal.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

struct CommDaily_Quest_Section;
struct Daily_Quest;

namespace QuestType {
inline constexpr std::string_view kLevelPassPacket = "quest_getRedpack_levelpass";
inline constexpr std::string_view kFloatingPacket = "quest_getRedpack_floating";
inline constexpr std::string_view kPiecePacket = "quest_getRedpack_pieces";
inline constexpr std::string_view kBlastPacket = "quest_getRedpack_blast";
inline constexpr std::string_view kEnemies = "quest_enemies";
inline constexpr std::string_view kEnemies2 = "quest_enemies_2";
inline constexpr std::string_view kWithdraw = "quest_withdraw";
inline constexpr std::string_view kGoldenEgg = "quest_goldenEgg";
inline constexpr std::string_view kTurntable = "quest_turntable";
}  // namespace QuestType

class DailyQuests : public FrameWork::Singleton<DailyQuests> {
 public:
  /// Task states as saved.
  static constexpr int kInProgress = 0;
  static constexpr int kReady = 1;
  static constexpr int kClaimed = 2;

  /// One step of today's task of `type`, saved at once. Nothing happens when today has no list, no
  /// task of that type, or the task is at its goal already. Reaching the goal makes the task ready,
  /// raises the badge count and tells the main screen.
  static void Report(std::string_view type);

  /// Makes today's list from `section` when the daily record has none: the configured tasks in
  /// their order, a task without a progress bar ready at once. Saved. The badge count is the daily
  /// record's (a fresh day's starts at 1). False (and logged) without a section; false when a list
  /// exists already.
  static bool CreateToday(const CommDaily_Quest_Section* section);

  /// Ready tasks first, then those in progress, then the claimed ones; the order within a state is
  /// kept.
  static void SortForDisplay(std::vector<Daily_Quest>& quests);

  /// The server has credited the claim of today's ready task `type` with `coupons`: the task is
  /// claimed and moved to the end of the list, the badge count goes down, today's and the lifetime
  /// claim counts go up (all saved), the analytics events go out and the prize dialog opens. When
  /// the task is not ready any more (claimed meanwhile, or a new day's list replaced it) only the
  /// prize opens: the server's credit is the player's all the same. True when the task was claimed.
  bool Claimed(std::string_view type, const engine::Decimal& coupons);

  /// Claims written down in this run (the headless bot's summary).
  int claimsThisRun() const { return claims_; }

 private:
  friend class FrameWork::Singleton<DailyQuests>;
  DailyQuests() = default;

  int claims_ = 0;
};

}  // namespace candrel
