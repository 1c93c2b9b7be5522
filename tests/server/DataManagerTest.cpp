/*
 * Exercises DataManager, the process-wide holder of two remote configurations and the user record.
 * Reads before anything is stored yield empty or default records; loads parse a document text and
 * either take it whole or log an error and keep what was held. References to the configurations
 * handed out earlier see what is loaded later, which the first test depends on. The process state
 * is reset around each test, because the singleton would otherwise carry one test's records into
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "engine/data/JsonRecord.h"
#include "framework/singletons/ProcessState.h"
#include "support/LogCapture.h"
#include "support/ServerTestFiles.h"

namespace {

using candrel::DataManager;

class DataManagerHolders : public ::testing::Test {
 protected:
  void SetUp() override { candrel::ProcessState::ResetAll(); }
  void TearDown() override { candrel::ProcessState::ResetAll(); }
  DataManager& data() { return DataManager::Instance(); }
};

TEST_F(DataManagerHolders, ConfigurationsReadEmptyUntilStoredAndTheEmptyRecordIsKept) {
  const candrel::CommConfigBean& config = data().CommConfig();
  // Each pair holds a section's name and whether it is null, so a failure names the section
  // instead of showing a bare false.
  const std::vector<std::pair<const char*, bool>> nullSections = {
      {"Blast_Section", !config.Blast_Section},
      {"PK_Section", !config.PK_Section},
      {"Redpack_Section", !config.Redpack_Section},
      {"Piggy_Bank_Section", !config.Piggy_Bank_Section},
      {"Golden_Egg_Section", !config.Golden_Egg_Section},
      {"Daily_Quest_Section", !config.Daily_Quest_Section},
      {"Setting_Up_Section", !config.Setting_Up_Section},
      {"Lottery_Section", !config.Lottery_Section},
      {"Lucky_Turntable_Section", !config.Lucky_Turntable_Section},
      {"GameUpdate", !config.GameUpdate},
      {"Withdraw_New", !config.Withdraw_New},
      {"Withdraw_Deposit", !data().CommWDConfig().Withdraw_Deposit},
  };
  for (const auto& [name, isNull] : nullSections) EXPECT_TRUE(isNull) << name;
  EXPECT_TRUE(data().CommWDConfig().withdrawlist.empty());
  EXPECT_TRUE(config.IsIosReview(1));  // no GameUpdate yet

  // The empty records are kept: later reads and a stored document land in the same objects.
  EXPECT_EQ(&data().CommConfig(), &config);
  // Taken before the loads and read after them: the values below are visible here only if loading
  // fills the held object in place.
  const candrel::CommConfigWithDraw& withdraw = data().CommWDConfig();
  std::string error;
  ASSERT_TRUE(data().LoadCommConfig(servertest::ReadServerDocument("commonconfig.json"), error)) << error;
  ASSERT_TRUE(data().LoadCommWDConfig(servertest::ReadServerDocument("newvalue.json"), error)) << error;
  ASSERT_TRUE(config.Blast_Section);
  EXPECT_EQ(config.Blast_Section->tip_delay, 5);
  EXPECT_EQ(withdraw.withdrawlist.size(), 5u);
}

TEST_F(DataManagerHolders, UserInfoIsADefaultRecordUntilOneIsStored) {
  const candrel::CommLoginResponse& user = data().UserInfo();
  EXPECT_EQ(user.is_black, 1);
  EXPECT_TRUE(user.money.IsZero());
  EXPECT_EQ(user.ID, 0);

  candrel::CommLoginResponse login;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(R"({"ID":42,"money":1.25,"is_register":1,"openid":"o-1"})", login, error));
  data().SetUserInfo(login);
  EXPECT_EQ(data().UserInfo().ID, 42);
  // The stored text has no is_black and it reads 0, so the 1 from before is replaced along with
  // the rest and not merged in.
  EXPECT_EQ(data().UserInfo().is_black, 0);
  EXPECT_EQ(data().UserInfo().money.ToString(), "1.25");
}

struct MalformedCase {
  const char* document;
  const char* errorFragment;  // the path and problem the error must name
};

// A problem is named by its path, with array positions counted from 0: enemies[1] is the second
// enemy. Numbers are not bent to fit: 2.5 is refused for an integer, and so is 99999999999, above
// the 2147483647 a 32-bit int holds. For text cut short the byte offset is its length, 31 for the
// row ending in "tip_delay":5, and 0 for the empty text.
TEST_F(DataManagerHolders, MalformedCommonConfigIsRejectedByPathAndTheHeldOneStays) {
  std::string error;
  ASSERT_TRUE(data().LoadCommConfig(servertest::ReadServerDocument("commonconfig.json"), error)) << error;
  // Kept as text, so that one comparison covers every field written out.
  const std::string before = engine::ToJsonText(data().CommConfig());

  const std::vector<MalformedCase> cases = {
      {R"({"PK_Section":[1,2]})", "PK_Section: expected object, got array"},
      {R"({"Blast_Section":"none"})", "Blast_Section: expected object, got string"},
      {R"({"Blast_Section":{"tip_delay":"soon"}})",
       "Blast_Section.tip_delay: expected integer, got string \"soon\""},
      {R"({"Blast_Section":{"tip_delay":2.5}})", "Blast_Section.tip_delay: expected integer"},
      {R"({"Blast_Section":{"special_generate":{"bomb":[7]}}})", "Blast_Section.special_generate.bomb"},
      {R"({"Blast_Section":{"blast_inter_ratio":"high"}})",
       "Blast_Section.blast_inter_ratio: expected decimal"},
      {R"({"Blast_Section":{"power_piece_order":[1,"red"]}})", "Blast_Section.power_piece_order[1]"},
      {R"({"PK_Section":{"enemies":[{"name":"Slime"},{"total_blood":"lots"}]}})",
       "PK_Section.enemies[1].total_blood: expected integer"},
      {R"({"PK_Section":{"is_enemy_loop_show":"maybe"}})", "PK_Section.is_enemy_loop_show: expected bool"},
      {R"({"GameUpdate":{"ios_review":7}})", "GameUpdate.ios_review: expected array"},
      {R"({"rv_amount_limit":99999999999})", "rv_amount_limit: integer 99999999999 out of range"},
      {R"([])", "expected object, got array"},
      {R"({"Blast_Section":{"tip_delay":5)", "JSON error at byte 31"},
      {"", "JSON error at byte 0"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each row, so the count of one error below belongs to this document
    // alone.
    testsupport::LogCapture log;
    EXPECT_FALSE(data().LoadCommConfig(c.document, error)) << c.document;
    EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.document << " gave: " << error;
    EXPECT_TRUE(log.Contains("commonconfig: " + error)) << c.document;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.document;
    // Partly good documents must leave no trace either: in the enemies row the first enemy is well
    // formed and only the second is not.
    EXPECT_EQ(engine::ToJsonText(data().CommConfig()), before) << c.document;
  }
}

TEST_F(DataManagerHolders, MalformedWithdrawConfigIsRejectedByPathAndTheHeldOneStays) {
  std::string error;
  ASSERT_TRUE(data().LoadCommWDConfig(servertest::ReadServerDocument("newvalue.json"), error)) << error;
  const std::string before = engine::ToJsonText(data().CommWDConfig());

  // Here too the offset is the length of the cut text: 32 bytes, up to the brace that closes the
  // tier, with the array and the outer object still open.
  const std::vector<MalformedCase> cases = {
      {R"({"withdrawlist":{"amount":1}})", "withdrawlist: expected array, got object"},
      {R"({"withdrawlist":[{"amount":0.3},{"amount":"abc"}]})",
       "withdrawlist[1].amount: expected decimal number, got string \"abc\""},
      {R"({"withdrawlist":[{"dayCap":"one"}]})", "withdrawlist[0].dayCap: expected integer"},
      {R"({"Withdraw_Deposit":{"type":"yes"}})", "Withdraw_Deposit.type: expected bool"},
      {R"({"withdrawlist":[{"amount":0.30})", "JSON error at byte 32"},
  };
  for (const auto& c : cases) {
    testsupport::LogCapture log;
    EXPECT_FALSE(data().LoadCommWDConfig(c.document, error)) << c.document;
    EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.document << " gave: " << error;
    EXPECT_TRUE(log.Contains("newvalue: " + error)) << c.document;
    EXPECT_EQ(engine::ToJsonText(data().CommWDConfig()), before) << c.document;
  }
}

// With nothing stored yet, the record to fall back on is the empty one, so no section appears and
// IsIosReview still answers true for want of a GameUpdate.
TEST_F(DataManagerHolders, AFailedFirstLoadLeavesTheEmptyRecord) {
  testsupport::LogCapture log;
  std::string error;
  EXPECT_FALSE(data().LoadCommConfig(R"({"Blast_Section":{"tip_delay":"x"}})", error));
  EXPECT_FALSE(data().CommConfig().Blast_Section);
  EXPECT_TRUE(data().CommConfig().IsIosReview(1));
}

}  // namespace
