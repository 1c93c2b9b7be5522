/*
 * Pins the daily record handed out by the shared UserNetData instance: its exact default JSON when
 * nothing was stored, and how storing a record or nothing replaces it.
 */
#include "economy/UserNetData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/JsonRecord.h"
#include "support/ProcessReset.h"

namespace {

using candrel::UserCache0;
using candrel::UserNetData;

TEST(UserNetDataDaily, ANewPlayersDailyRecordHasNothingUsedAndOneTaskBadge) {
  testsupport::ProcessReset reset;
  const UserCache0& day = UserNetData::Instance().userCache0();
  // The whole text is compared, so key order and the null of the unset quests list count too, not
  // just the values.
  EXPECT_EQ(engine::ToJsonText(day),
            R"({"turntableCount":-1,"eggCount":-1,"questCount":0,"pigCount":0,"isContinueAdd":false,)"
            R"("curRvCount":0,"questsCount":1,"quests":null,"wdlimit":0})");
  EXPECT_EQ(&UserNetData::Instance().userCache0(), &day);  // made once and kept
}

TEST(UserNetDataDaily, StoringNothingStartsTheDayAfreshAndAStoredRecordIsKept) {
  testsupport::ProcessReset reset;
  UserNetData& data = UserNetData::Instance();
  UserCache0 restored;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(
      R"({"turntableCount":3,"questCount":2,"quests":[{"type":"quest_enemies","maxValue":5,"curValue":1}]})",
      restored, error))
      << error;
  data.SetUserCache0(restored);
  EXPECT_EQ(data.userCache0().turntableCount, 3);
  EXPECT_EQ(data.userCache0().eggCount, -1);  // missing keys keep their defaults
  ASSERT_TRUE(data.userCache0().quests.has_value());
  EXPECT_EQ(data.userCache0().quests->at(0).curValue, 1);

  // The stored 3 must not survive: turntableCount is back at -1 and quests at null, as in a fresh
  // UserCache0.
  data.SetUserCache0(std::nullopt);
  EXPECT_EQ(engine::ToJsonText(data.userCache0()), engine::ToJsonText(UserCache0{}));
}

}  // namespace
