/*
 * Checks, mostly row by row, how remote configuration records turn raw fields into the values the
 * game uses. Most tests fill a record by hand or through engine::FromJsonText, call a derived
 * getter and compare the result with the row. Many rows sit on a boundary, and a mismatch in a
 * table prints the row's input so that it can be found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "server/records/CommConfigBean.h"
#include "server/records/CommConfigWithDraw.h"
#include "support/LogCapture.h"

namespace {

using candrel::CommConfigBean;
using candrel::CommRole;
using candrel::WithdrawConfig;
using engine::Decimal;

struct ShowLevelsCase {
  const char* text;
  std::vector<int> levels;
  std::vector<std::string> skipped;  // items logged as skipped
};

// Items are split at '|', and two numbers with a comma form a range that includes both ends in
// either order, so 5,2 gives 2 to 5. Equal ends yield nothing and log nothing, while 2|2 keeps
// both copies. Blank items pass silently. Text, fractions, extra commas and oversized numbers or
// ranges are dropped with a warning, and the remaining items still count.
TEST(CommRoleShowLevels, ParsesLevelsAndRangesAndSkipsBadItems) {
  const std::vector<ShowLevelsCase> cases = {
      {"1,3|7", {1, 2, 3, 7}, {}},
      {"5,2", {2, 3, 4, 5}, {}},
      {"4,4", {}, {}},
      {"x|6", {6}, {"x"}},
      {"", {}, {}},
      {"8", {8}, {}},
      {" 1 , 3 | 7 ", {1, 2, 3, 7}, {}},
      {"1,3||7|", {1, 2, 3, 7}, {}},
      {"4,4|9", {9}, {}},
      {"1,2,3|4", {4}, {"1,2,3"}},
      {"1,|,2|4", {4}, {"1,", ",2"}},
      {"3.5|2", {2}, {"3.5"}},
      {"99999999999|5", {5}, {"99999999999"}},
      {"1,2000000000|3", {3}, {"1,2000000000"}},
      {"2|2", {2, 2}, {}},
  };
  for (const auto& c : cases) {
    // A new role per row is needed because ShowLevels keeps its first result; the new capture
    // limits the warning count to this row.
    testsupport::LogCapture log;
    CommRole role;
    role.name = "Slime";
    role.show_levels = c.text;
    EXPECT_EQ(role.ShowLevels(), c.levels) << '"' << c.text << '"';
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), static_cast<int>(c.skipped.size()))
        << '"' << c.text << '"';
    for (const std::string& item : c.skipped) {
      EXPECT_TRUE(log.Contains("\"" + item + "\"")) << '"' << c.text << "\" should log " << item;
      EXPECT_TRUE(log.Contains("Slime")) << c.text;
    }
  }
}

TEST(CommRoleShowLevels, IsParsedOnceAndKept) {
  testsupport::LogCapture log;
  CommRole role;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(R"({"name":"Bat","show_levels":"2,3|oops"})", role, error)) << error;
  EXPECT_EQ(role.ShowLevels(), (std::vector<int>{2, 3}));
  // The text changes after the first call, yet the old levels stay, so show_levels has to be final
  // before ShowLevels is first called.
  role.show_levels = "9";
  EXPECT_EQ(role.ShowLevels(), (std::vector<int>{2, 3}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  // The cache is the client's own: it is not written into the document.
  EXPECT_EQ(engine::ToJsonText(role).find("ShowLevels"), std::string::npos);
}

// Positions wrap at the end of the list: with 1, 5, 3 position 4 reads index 1, colour 5. The
// entries 0, 6, -1 and 9 read as 2, and so does an empty list.
TEST(PowerPieceOrder, CyclesAndReadsOutOfRangeColoursAsTwo) {
  struct Case {
    std::vector<int> order;
    std::vector<int> asked;  // colours for positions 0, 1, 2, ...
  };
  const std::vector<Case> cases = {
      {{2, 9}, {2, 2, 2, 2}},
      {{1, 5, 3}, {1, 5, 3, 1, 5}},
      {{0, 6, -1, 4}, {2, 2, 2, 4, 2}},
      {{}, {2, 2}},
  };
  for (const auto& c : cases) {
    candrel::CommBlast_Section blast;
    blast.power_piece_order = c.order;
    std::vector<int> asked;
    for (std::size_t i = 0; i < c.asked.size(); ++i) asked.push_back(blast.PowerPieceColour(i));
    EXPECT_EQ(asked, c.asked) << ::testing::PrintToString(c.order);
  }
}

// A missing or null GameUpdate section counts as review, but a section that is present turns it
// off unless ios_review lists the version, even when that list is empty or absent.
TEST(IosReview, IsOnForListedVersionsAndWhenTheSectionIsMissing) {
  struct Case {
    const char* document;
    int versionCode;
    bool review;
  };
  const std::vector<Case> cases = {
      {R"({})", 7, true},
      {R"({"GameUpdate":null})", 7, true},
      {R"({"GameUpdate":{"ios_review":[5,7]}})", 7, true},
      {R"({"GameUpdate":{"ios_review":[5,7]}})", 6, false},
      {R"({"GameUpdate":{"ios_review":[]}})", 7, false},
      {R"({"GameUpdate":{"latest_Code":7}})", 7, false},
  };
  for (const auto& c : cases) {
    CommConfigBean config;
    std::string error;
    ASSERT_TRUE(engine::FromJsonText(c.document, config, error)) << error;
    EXPECT_EQ(config.IsIosReview(c.versionCode), c.review) << c.document << " version " << c.versionCode;
  }
}

// The two helpers differ when draw equals ratio: 30 against 30 misses as an integer but hits as a
// decimal. So an integer ratio of 0 misses even draw 0, while a decimal 0 hits it.
TEST(PercentRatios, IntegerRatiosHitBelowAndDecimalRatiosAtMost) {
  struct Case {
    int draw;
    int intRatio;
    const char* decimalRatio;
    bool intHit;
    bool decimalHit;
  };
  const std::vector<Case> cases = {
      {0, 0, "0", false, true},     {29, 30, "30", true, true},      {30, 30, "30", false, true},
      {31, 30, "30", false, false}, {35, 35, "35.50", false, true},  {36, 35, "35.50", false, false},
      {99, 100, "100", true, true}, {99, 100, "98.99", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(candrel::PercentHit(c.intRatio, c.draw), c.intHit) << c.draw << " vs " << c.intRatio;
    EXPECT_EQ(candrel::PercentHitAtMost(*Decimal::Parse(c.decimalRatio), c.draw), c.decimalHit)
        << c.draw << " vs " << c.decimalRatio;
  }
}

TEST(TurnTableWeights, DrawTakesTheFirstSlotWhoseRunningSumExceedsIt) {
  candrel::TurnTableWeight wheel;
  for (int w : {30, 10, 30, 5, 10, 10, 1, 4}) wheel.weights.push_back({"", "", w});
  // The running sums are 30, 40, 70, 75, 85, 95, 96 and 100. Draw 69 is below 70 and takes slot 2,
  // while 70 moves on to slot 3, because 75 is the first sum above it.
  const std::vector<std::pair<int, std::size_t>> draws = {{0, 0},  {29, 0}, {30, 1}, {69, 2}, {70, 3},
                                                          {74, 3}, {75, 4}, {95, 6}, {96, 7}, {99, 7}};
  for (const auto& [draw, slot] : draws) EXPECT_EQ(wheel.SlotForDraw(draw), slot) << draw;

  candrel::TurnTableWeight shortWheel;
  for (int w : {20, 30}) shortWheel.weights.push_back({"", "", w});
  EXPECT_EQ(shortWheel.SlotForDraw(49), 1u);
  EXPECT_EQ(shortWheel.SlotForDraw(50), 0u);  // beyond the sum
  // An empty wheel also answers 0, so the result does not prove that weights has an element at
  // that index.
  EXPECT_EQ(candrel::TurnTableWeight{}.SlotForDraw(10), 0u);
}

// The goal goes in with a space on both sides, hence the outer spaces in the third title. A
// placeholder without its closing brace stays as text.
TEST(DailyQuestTitle, ReplacesEachPlaceholderWithTheSpacedGoal) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"击败{x}个敌人", "击败 5 个敌人"},
      {"每日登录", "每日登录"},
      {"{x}/{x}", " 5 / 5 "},
      {"{x", "{x"},
  };
  for (const auto& [name, title] : cases) {
    candrel::Daily_Quest quest;
    quest.name = name;
    quest.maxValue = 5;
    EXPECT_EQ(quest.Title(), title) << name;
  }
}

TEST(WithdrawConfigProperties, FollowTheTierFields) {
  struct Case {
    const char* document;
    WithdrawConfig::WithdrawType type;
    bool autoWithdraw;
    // The amount without trailing zeros: 0.30 becomes 0.3 and 5.0 becomes 5, and an absent amount
    // gives 0.
    std::string countKey;
  };
  using Type = WithdrawConfig::WithdrawType;
  const std::vector<Case> cases = {
      {R"({"amount":0.30,"wd_type":3,"autoPay":2})", Type::新人提现, true, "0.3"},
      {R"({"amount":1,"wd_type":1,"autoPay":1})", Type::余额提现, false, "1"},
      {R"({"amount":5.0,"wd_type":5,"autoPay":0})", Type::独立提现不扣余额, false, "5"},
      {R"({"amount":20,"wd_type":9,"autoPay":3})", Type::猫狗新提现, false, "20"},
      {R"({"amount":0.5,"wd_type":2})", Type::金币提现, false, "0.5"},
      {R"({})", Type::None, false, "0"},
  };
  for (const auto& c : cases) {
    WithdrawConfig tier;
    std::string error;
    ASSERT_TRUE(engine::FromJsonText(c.document, tier, error)) << error;
    EXPECT_EQ(tier.Type(), c.type) << c.document;
    EXPECT_EQ(tier.IsAutoWithdraw(), c.autoWithdraw) << c.document;
    EXPECT_EQ(tier.CountKey(), c.countKey) << c.document;
  }
}

TEST(WithdrawConfigProperties, DailyRemainingNeverGoesBelowZero) {
  WithdrawConfig tier;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(R"({"amount":1,"dayCap":2,"allowNum":5,"minActiveDays":3})", tier, error));
  EXPECT_EQ(tier.DailyLimit(), 2);
  EXPECT_EQ(tier.AllLimit(), 5);
  EXPECT_EQ(tier.MinActiveDays(), 3);
  // Payments already made, then what is left of the dayCap of 2: 3 paid would give -1 and is held
  // at 0.
  const std::vector<std::pair<int, int>> paidToRemaining = {{0, 2}, {1, 1}, {2, 0}, {3, 0}};
  for (const auto& [paid, remaining] : paidToRemaining)
    EXPECT_EQ(tier.DailyRemaining(paid), remaining) << paid;
}

}  // namespace
