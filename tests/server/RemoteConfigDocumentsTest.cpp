/*
 * Checks that server documents and small JSON texts read into typed records without losing a
 * digit. Two loaders read the stored documents "commonconfig.json" and "newvalue.json"; the tests
 * on them check that sections are filled, that values fit the rules the records rely on, and that
 * writing and reading again gives the same text. The remaining tests feed inline JSON to look at
 * decimals and nested lists on their own.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "server/records/CommChallenge.h"
#include "server/records/CommConfigBean.h"
#include "server/records/CommConfigWithDraw.h"
#include "server/records/CommLoginResponse.h"
#include "support/LogCapture.h"
#include "support/ServerTestFiles.h"

namespace {

using candrel::CommConfigBean;
using candrel::CommConfigWithDraw;
using candrel::CommLoginResponse;
using engine::Decimal;

// Takes the parse result without a check, so it is only for literals known to be well formed.
Decimal D(const char* text) {
  return *Decimal::Parse(text);
}

CommConfigBean LoadCommonConfigDocument() {
  CommConfigBean config;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
  // After a failure the caller goes on with whatever was read, so the tests assert that a section
  // is there before they use it.
  EXPECT_TRUE(engine::FromJsonText(servertest::ReadServerDocument("commonconfig.json"), config, error))
      << error;
  return config;
}

CommConfigWithDraw LoadWithdrawConfigDocument() {
  CommConfigWithDraw config;
  std::string error;
  EXPECT_TRUE(engine::FromJsonText(servertest::ReadServerDocument("newvalue.json"), config, error)) << error;
  return config;
}

TEST(CommonConfigDocument, FillsEverySection) {
  const CommConfigBean config = LoadCommonConfigDocument();
  EXPECT_EQ(servertest::MissingConfigSections(config), std::vector<std::string>{});
  ASSERT_TRUE(config.Blast_Section && config.Blast_Section->special_generate && config.PK_Section);
  EXPECT_FALSE(config.channels.empty());
  EXPECT_GT(config.rv_amount_limit, 0);

  const auto& blast = *config.Blast_Section;
  EXPECT_EQ(blast.tip_delay, 5);
  EXPECT_EQ(blast.special_generate->rocket, 5);
  EXPECT_EQ(blast.special_generate->bomb, 7);
  EXPECT_EQ(blast.special_generate->disco_ball, 9);
  EXPECT_EQ(config.PK_Section->pieces_for_pk, 10);
  // Ten requests against five colours show the wrap-around: index 4 gives 5 and index 5 starts
  // again at 1.
  std::vector<int> asked;
  for (std::size_t i = 0; i < 10; ++i) asked.push_back(blast.PowerPieceColour(i));
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
}

TEST(CommonConfigDocument, ValuesAreUsableByTheirConsumers) {
  // Has to exist before the document is loaded, so that messages logged while reading count in the
  // final check for an empty log.
  testsupport::LogCapture log;
  const CommConfigBean config = LoadCommonConfigDocument();
  ASSERT_TRUE(config.PK_Section && config.Golden_Egg_Section && config.Lucky_Turntable_Section &&
              config.Lucky_Turntable_Section->turntable_weight && config.GameUpdate);

  // Backgrounds are "scene|frame" pairs.
  ASSERT_FALSE(config.PK_Section->pk_bkgs.empty());
  for (const std::string& pair : config.PK_Section->pk_bkgs) {
    // For "a|b" the bar is at 1, so both sides have text. For "a|" bar + 1 equals the size and the
    // last check fails; for "|b" the bar is at 0 and the check before it fails.
    const auto bar = pair.find('|');
    ASSERT_NE(bar, std::string::npos) << pair;
    EXPECT_EQ(pair.find('|', bar + 1), std::string::npos) << pair;
    EXPECT_GT(bar, 0u) << pair;
    EXPECT_LT(bar + 1, pair.size()) << pair;
  }

  // Six or more distinct enemies, each shown somewhere, damage one number or a low-high pair.
  std::set<std::string> names;
  std::vector<candrel::CommRole> roles = config.PK_Section->heros;
  // Heroes and enemies share the checks on blood below, while the ones on names and levels are for
  // enemies alone.
  roles.insert(roles.end(), config.PK_Section->enemies.begin(), config.PK_Section->enemies.end());
  for (const auto& enemy : config.PK_Section->enemies) {
    names.insert(enemy.name);
    EXPECT_FALSE(enemy.ShowLevels().empty()) << enemy.name;
  }
  EXPECT_GE(names.size(), 6u);
  // The set drops duplicates, so equal sizes mean that no enemy name occurs twice.
  EXPECT_EQ(names.size(), config.PK_Section->enemies.size());
  for (const auto& role : roles) {
    EXPECT_GT(role.total_blood, 0) << role.name;
    // Must come before front() and back(), which are undefined on an empty list. With a single
    // number both give the same element, so the order check below holds by itself.
    ASSERT_TRUE(role.attack_blood.size() == 1 || role.attack_blood.size() == 2) << role.name;
    EXPECT_LE(role.attack_blood.front(), role.attack_blood.back()) << role.name;
  }

  // One pool per egg, each a low-high pair.
  ASSERT_GE(config.Golden_Egg_Section->awards_pool.size(), 3u);
  for (const auto& pool : config.Golden_Egg_Section->awards_pool) {
    // Asserted first, as the next line indexes both ends of the pair.
    ASSERT_EQ(pool.value.size(), 2u) << pool.type;
    EXPECT_LE(pool.value[0], pool.value[1]) << pool.type;
  }

  // The wheel's weights are percentages over its eight sectors.
  const auto& weights = config.Lucky_Turntable_Section->turntable_weight->weights;
  ASSERT_EQ(weights.size(), 8u);
  int sum = 0;
  for (const auto& w : weights) sum += w.weight;
  EXPECT_EQ(sum, 100);

  // The local game is not in review mode.
  EXPECT_FALSE(config.IsIosReview(config.GameUpdate->latest_Code));
  EXPECT_TRUE(log.entries().empty());  // not even a skipped show_levels item
}

TEST(WithdrawConfigDocument, LaddersFromThirtyFenToTwentyYuanWithDayCaps) {
  const CommConfigWithDraw config = LoadWithdrawConfigDocument();
  ASSERT_TRUE(config.Withdraw_Deposit);
  std::vector<std::string> keys;
  // Starting at zero makes the first tier prove that it is positive. Each later one must be
  // strictly larger, so equal or unsorted tiers fail.
  Decimal previous(0);
  for (const auto& tier : config.withdrawlist) {
    keys.push_back(tier.CountKey());
    EXPECT_GT(tier.WithdrawMoney(), previous) << tier.CountKey();
    EXPECT_GT(tier.DailyLimit(), 0) << tier.CountKey();
    EXPECT_GE(tier.AllLimit(), tier.DailyLimit()) << tier.CountKey();
    previous = tier.WithdrawMoney();
  }
  // The keys carry no trailing zeros: the document's 0.30 gives "0.3". Code that looks up counts
  // by tier depends on this form.
  EXPECT_EQ(keys, (std::vector<std::string>{"0.3", "0.5", "1", "5", "20"}));
  ASSERT_EQ(config.withdrawlist.size(), 5u);
  EXPECT_EQ(config.withdrawlist[0].WithdrawMoney(), D("0.3"));
  EXPECT_EQ(config.withdrawlist[4].WithdrawMoney(), Decimal(20));
}

TEST(ConfigDocuments, WriteBackTheSameNumberTexts) {
  // Written and read again, a record is unchanged, and decimals keep the digits the document gave.
  const CommConfigBean common = LoadCommonConfigDocument();
  const std::string commonText = engine::ToJsonText(common);
  // The trailing zero has to survive. A trip through a binary double would lose it and write 35.5.
  EXPECT_NE(commonText.find("\"change_redpack_ratio\":35.50"), std::string::npos) << commonText;
  CommConfigBean commonAgain;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(commonText, commonAgain, error)) << error;
  // Compares texts and not records, so a change in digits shows even where the two values are
  // equal.
  EXPECT_EQ(engine::ToJsonText(commonAgain), commonText);

  const CommConfigWithDraw withdraw = LoadWithdrawConfigDocument();
  const std::string withdrawText = engine::ToJsonText(withdraw);
  EXPECT_NE(withdrawText.find("\"amount\":0.30"), std::string::npos) << withdrawText;
  CommConfigWithDraw withdrawAgain;
  ASSERT_TRUE(engine::FromJsonText(withdrawText, withdrawAgain, error)) << error;
  EXPECT_EQ(engine::ToJsonText(withdrawAgain), withdrawText);
}

// One JSON text and the exact decimal text expected from it.
struct DecimalCase {
  const char* document;  // a "commonconfig" with one decimal
  const char* text;      // the value's text as read
};

TEST(RemoteConfigDecimals, ReadExactlyFromTheNumberText) {
  // The exponent form 1e-2 comes out as 0.01, and a number in quotes is accepted too. The last
  // value has 20 significant digits, more than a double can hold.
  const std::vector<DecimalCase> cases = {
      {R"({"Blast_Section":{"change_redpack_ratio":0.35}})", "0.35"},
      {R"({"Blast_Section":{"change_redpack_ratio":35.50}})", "35.50"},
      {R"({"Blast_Section":{"blast_redpack_ratio":0.1}})", "0.1"},
      {R"({"Blast_Section":{"blast_inter_ratio":1e-2}})", "0.01"},
      {R"({"Blast_Section":{"blast_inter_ratio":"12.5"}})", "12.5"},
      {R"({"Blast_Section":{"redpack_rv_ration":33.333333333333333333}})", "33.333333333333333333"},
  };
  for (const auto& c : cases) {
    CommConfigBean config;
    std::string error;
    ASSERT_TRUE(engine::FromJsonText(c.document, config, error)) << c.document << ": " << error;
    ASSERT_TRUE(config.Blast_Section) << c.document;
    const auto& b = *config.Blast_Section;
    // Each document sets just one of these four fields and the others stay zero, so the sum is the
    // value that was read, and one expression serves every case.
    const Decimal read =
        b.change_redpack_ratio + b.blast_redpack_ratio + b.blast_inter_ratio + b.redpack_rv_ration;
    // The text check catches lost digits such as 35.5 for 35.50; the value check below would let
    // that pass.
    EXPECT_EQ(read.ToString(), c.text) << c.document;
    EXPECT_EQ(read, D(c.text)) << c.document;
  }
}

TEST(RemoteConfigDecimals, AmountsAddAndCompareExactly) {
  CommConfigWithDraw ladder;
  CommLoginResponse user;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(R"({"withdrawlist":[{"amount":0.1},{"amount":0.2},{"amount":0.3}]})",
                                   ladder, error))
      << error;
  // The total has 22 digits, so any step through a double would change it.
  ASSERT_TRUE(engine::FromJsonText(
      R"({"money":0.30,"total_money":12345678901234567890.12,"rv_revenue":0.0001})", user, error))
      << error;
  ASSERT_EQ(ladder.withdrawlist.size(), 3u);
  // 0.1 + 0.2 is 0.3 here, unlike in binary floating point.
  EXPECT_EQ(ladder.withdrawlist[0].amount + ladder.withdrawlist[1].amount, ladder.withdrawlist[2].amount);
  EXPECT_GE(user.money, ladder.withdrawlist[2].WithdrawMoney());
  // Together with the line above this means equal: 0.30 and 0.3 are the same amount despite their
  // different texts.
  EXPECT_FALSE(user.money > ladder.withdrawlist[2].WithdrawMoney());
  EXPECT_EQ(user.total_money.ToString(), "12345678901234567890.12");
  // The product is 1 in value but may carry zeros after the point, which Normalize removes before
  // the texts are compared.
  EXPECT_EQ((user.rv_revenue * Decimal(10000)).Normalize().ToString(), "1");
}

TEST(RemoteConfigRecords, ChallengeRecordsMapTheirDecimalLists) {
  candrel::CommChallenge challenge;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(R"({"award_time":3,"minimum_level":5,"play_rules":["a"],
      "pop_msg":[{"msg_delta":2,"msgs":["hi"],"x_value":[1]}],
      "awards":[{"id":1,"base_value":[0.05,1.10],"rollup_velocity":[0.001],"real_award":[2.50]}]})",
                                   challenge, error))
      << error;
  ASSERT_EQ(challenge.awards.size(), 1u);
  ASSERT_EQ(challenge.awards[0].base_value.size(), 2u);
  // The text keeps its trailing zero, while the comparison on the next line goes by value, so 2.50
  // equals 2.5.
  EXPECT_EQ(challenge.awards[0].base_value[1].ToString(), "1.10");
  EXPECT_EQ(challenge.awards[0].real_award[0], D("2.5"));
  EXPECT_EQ(challenge.pop_msg.at(0).msgs, std::vector<std::string>{"hi"});
}

}  // namespace
