/*
 * Checks how the player's records start from defaults, are changed by field name, uploaded, kept
 * locally until acknowledged, and restored. The tests act on the one process-wide UserNetData and
 * compare three places: its memory, what the fake server stored, and the pending copy held by
 * ProfileManager. A save leaves for the server only once a user is logged in, and its answer
 * arrives only when frames are run, so most upload tests log in, save, run the engine and then
 * look at the server. The server's mode decides whether a request is answered, held, refused or
 * failed.
 */
#include "economy/UserNetData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/JsonRecord.h"
#include "support/ProcessReset.h"

namespace {

using candrel::UserCache0;
using candrel::UserNetData;

// The record belongs to a process-wide instance, so the reset has to come before the first
// Instance() call or an earlier test's values could show. Unused turntable and egg counts are -1
// here, not 0, which keeps "not used today" apart from a count of zero.
TEST(UserNetDataDaily, ANewPlayersDailyRecordHasNothingUsedAndOneTaskBadge) {
  testsupport::ProcessReset reset;
  const UserCache0& day = UserNetData::Instance().userCache0();
  EXPECT_EQ(engine::ToJsonText(day),
            R"({"turntableCount":-1,"eggCount":-1,"questCount":0,"pigCount":0,"isContinueAdd":false,)"
            R"("curRvCount":0,"questsCount":1,"quests":null,"wdlimit":0})");
  EXPECT_EQ(&UserNetData::Instance().userCache0(), &day);  // made once and kept
}

// An empty optional is the way to ask for a new day. It replaces the record as a whole, so the
// quest list stored before goes too.
TEST(UserNetDataDaily, StoringNothingStartsTheDayAfreshAndAStoredRecordIsKept) {
  testsupport::ProcessReset reset;
  UserNetData& data = UserNetData::Instance();
  UserCache0 restored;
  std::string error;
  // The text leaves out several keys on purpose, to show that parsing fills the given ones over a
  // default-built record.
  ASSERT_TRUE(engine::FromJsonText(
      R"({"turntableCount":3,"questCount":2,"quests":[{"type":"quest_enemies","maxValue":5,"curValue":1}]})",
      restored, error))
      << error;
  data.SetUserCache0(restored);
  EXPECT_EQ(data.userCache0().turntableCount, 3);
  EXPECT_EQ(data.userCache0().eggCount, -1);  // missing keys keep their defaults
  ASSERT_TRUE(data.userCache0().quests.has_value());
  EXPECT_EQ(data.userCache0().quests->at(0).curValue, 1);

  data.SetUserCache0(std::nullopt);
  EXPECT_EQ(engine::ToJsonText(data.userCache0()), engine::ToJsonText(UserCache0{}));
}

}  // namespace

// Saving, uploading and restoring through a small game server (tests/support/SaveWorld.h).

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "economy/CommHttpManager.h"
#include "economy/DataManager.h"
#include "engine/standins/FakeDevice.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/ApplicationQuit.h"
#include "framework/util/TimeUtils.h"
#include "support/LogCapture.h"
#include "support/SaveWorld.h"
#include "support/TempDir.h"

namespace {

using candrel::UserNetInfo;
using engine::Decimal;
using testsupport::SaveServer;
using testsupport::SaveWorld;

// Reads back the server's copy, not the one in memory. If no user_info was ever delivered, at()
// throws and the test fails, so calling this also proves that an upload arrived.
UserNetInfo ServerInfo(SaveWorld& w) {
  UserNetInfo info;
  std::string error;
  EXPECT_TRUE(engine::FromJsonText(w.server().userData.at("user_info"), info, error)) << error;
  return info;
}
// The same for the midnight table. It too throws when the server holds no table0.
UserCache0 ServerTable0(SaveWorld& w) {
  UserCache0 day;
  std::string error;
  EXPECT_TRUE(engine::FromJsonText(w.server().tables.at("table0"), day, error)) << error;
  return day;
}
// The locally kept JSON of a record whose upload is not yet acknowledged.
std::string Pending(const std::string& record) {
  return candrel::ProfileManager::Instance()->GetString(UserNetData::PendingPrefKey(record));
}
// Acknowledged uploads remove the key, so its absence is how the tests recognise a finished
// delivery.
bool HasPending(const std::string& record) {
  return candrel::ProfileManager::Instance()->HasKey(UserNetData::PendingPrefKey(record));
}

// The lifetime record starts its turntable and egg counts at 0, unlike the daily record's -1. The
// exact text also pins the key names and their mixed case, which the server and saved copies
// depend on.
TEST(UserNetDataInfo, ABrandNewUserStartsAtLevelOneWithTheFullLotteryPool) {
  testsupport::ProcessReset reset;
  EXPECT_EQ(engine::ToJsonText(UserNetData::Instance().userNetInfo()),
            R"({"rvCount":0,"curLevel":1,"guideStep":0,"allmoney":0,"pigMoney":0,"passRedNum":0,)"
            R"("openRedNum":1,"challengeCount":0,"challengeStartTime":null,"OpenNum":0,"lastTime":"",)"
            R"("turntableCount":0,"eggCount":0,"questCount":0,"pigCount":0,"lastWDTime":"",)"
            R"("isSetWDTime":false,"LotteryWin":"","lotteryAll":200000000})");
  // The accessor returns a reference, so this edits the live record without saving it, and the
  // empty optional then has something to wipe.
  UserNetData::Instance().userNetInfo().curLevel = 7;
  UserNetData::Instance().SetUserNetInfo(std::nullopt);
  EXPECT_EQ(UserNetData::Instance().userNetInfo().curLevel, 1);
}

// A field is found by its exact name and must have the type of the value given. A mismatch leaves
// the record as it was, logs once and uploads nothing, even when the call asks for an upload.
TEST(UserNetDataInfo, FieldsAreSetByNameForEachTypeAndOtherNamesChangeNothing) {
  SaveWorld w;
  UserNetData& data = UserNetData::Instance();
  // Saved times are local text with no zone, so the moment is built with the same device that
  // later writes and reads it.
  const candrel::DateTime evening =
      candrel::FrameWork::TimeUtils::FromLocal(2025, 12, 18, 21, 5, 9, w.engine().device());
  struct Case {
    const char* name;
    std::function<void()> save;
    std::function<std::string(const UserNetInfo&)> read;
    std::string expected;
  };
  // The last argument is false in each case, so only memory changes. The decimal must keep its
  // trailing zeros, and an unset date-time becomes empty text. In the text case the literal could
  // convert to bool more readily than to std::string, so "now" also shows that the right form is
  // chosen.
  const std::vector<Case> cases = {
      {"int", [&] { data.SaveUserInfo("guideStep", 9, false); },
       [](auto& i) { return std::to_string(i.guideStep); }, "9"},
      {"decimal", [&] { data.SaveUserInfo("pigMoney", *Decimal::Parse("1234.5600"), false); },
       [](auto& i) { return i.pigMoney.ToString(); }, "1234.5600"},
      {"bool", [&] { data.SaveUserInfo("isSetWDTime", true, false); },
       [](auto& i) { return std::string(i.isSetWDTime ? "true" : "false"); }, "true"},
      {"date-time", [&] { data.SaveUserInfo("lastWDTime", evening, false); },
       [](auto& i) { return i.lastWDTime; }, "2025-12-18 21:05:09"},
      {"no date-time", [&] { data.SaveUserInfo("lastWDTime", candrel::DateTime(), false); },
       [](auto& i) { return i.lastWDTime; }, ""},
      {"text", [&] { data.SaveUserInfo("challengeStartTime", "now", false); },
       [](auto& i) { return i.challengeStartTime.value_or("null"); }, "now"},
  };
  for (const Case& c : cases) {
    c.save();
    EXPECT_EQ(c.read(data.userNetInfo()), c.expected) << c.name;
  }
  // The saved text reads back as the same moment.
  EXPECT_EQ(candrel::ReadSavedTime("2025-12-18 21:05:09", w.engine().device()), evening);
  // 30 February is rejected, not rolled over into March.
  EXPECT_EQ(candrel::ReadSavedTime("2025-02-30 10:00:00", w.engine().device()), std::nullopt);
  EXPECT_EQ(candrel::ReadSavedTime("", w.engine().device()), std::nullopt);

  const std::string before = engine::ToJsonText(data.userNetInfo());
  testsupport::LogCapture log;
  // Without a user no upload would leave anyway, and the empty list checked below would prove
  // nothing.
  w.LogIn();
  data.SaveUserInfo("curlevel", 5, true);           // no such field (case matters)
  data.SaveUserInfo("curLevel", Decimal(5), true);  // a field of another type
  data.SaveUserInfo("isSetWDTime", 1, true);        // likewise
  data.SaveUserCache0("isContinueAdd", 1);          // likewise, in the daily record
  data.SaveUserCache21("killEnemy", 3);             // no such field
  w.Run(1);
  EXPECT_EQ(engine::ToJsonText(data.userNetInfo()), before);
  EXPECT_EQ(engine::ToJsonText(data.userCache0()), engine::ToJsonText(UserCache0{}));
  EXPECT_TRUE(w.server().received.empty());  // and nothing is uploaded
  // One log entry for each of the five bad calls. Errors and warnings are added up, so the level
  // of each is left open.
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 5);
}

TEST(UserNetDataUpload, EachSaveUploadsItsWholeRecordOrRidesWithTheNext) {
  SaveWorld w;
  w.LogIn();
  UserNetData& data = UserNetData::Instance();
  const candrel::DateTime later =
      candrel::FrameWork::TimeUtils::FromLocal(2025, 12, 19, 4, 0, 0, w.engine().device());

  // The last argument asks for an upload now. With false the change stays in memory until a later
  // save of the same record carries it, because an upload holds the whole record.
  data.SaveUserInfo("passRedNum", 2, true);
  w.Run(0.5);
  EXPECT_EQ(ServerInfo(w).passRedNum, 2);

  // The withdrawal time waits for the switch that follows it.
  data.SaveUserInfo("lastWDTime", later, false);
  w.Run(0.5);
  EXPECT_EQ(ServerInfo(w).lastWDTime, "");
  data.SaveUserInfo("isSetWDTime", true, true);
  w.Run(0.5);
  EXPECT_EQ(ServerInfo(w).lastWDTime, "2025-12-19 04:00:00");
  EXPECT_TRUE(ServerInfo(w).isSetWDTime);

  // Pairwise lifetime counts; lists of different lengths change and upload nothing.
  const int uploads = w.server().Count(candrel::CommPaths::URL_USER_DATA);
  // Three names against two values: the call is dropped whole, so not even the first pair is
  // applied.
  data.SaveUserInfos({"turntableCount", "eggCount", "pigCount"}, {4, 5});
  w.Run(0.5);
  EXPECT_EQ(w.server().Count(candrel::CommPaths::URL_USER_DATA), uploads);
  EXPECT_EQ(data.userNetInfo().turntableCount, 0);
  data.SaveUserInfos({"turntableCount", "eggCount"}, {4, 5});
  w.Run(0.5);
  EXPECT_EQ(ServerInfo(w).turntableCount, 4);
  EXPECT_EQ(ServerInfo(w).eggCount, 5);

  // The two tables, each with the hour at which it starts afresh.
  data.SaveUserCache0("eggCount", 2);
  data.SaveUserCache0("isContinueAdd", true);
  data.SaveUserCache21("killEnemyCount", 6);
  w.Run(0.5);
  EXPECT_EQ(ServerTable0(w).eggCount, 2);
  EXPECT_TRUE(ServerTable0(w).isContinueAdd);
  EXPECT_EQ(w.server().tableHours.at("table0"), 0);
  EXPECT_EQ(w.server().tables.at("table21"), R"({"killEnemyCount":6})");
  EXPECT_EQ(w.server().tableHours.at("table21"), 21);
  EXPECT_FALSE(HasPending("user_info") || HasPending("table0") || HasPending("table21"));  // all acknowledged
}

// A record has at most one upload in flight. Saves made meanwhile change memory and share one
// follow-up upload, so three saves cost two requests and an older copy cannot overwrite a newer
// one.
TEST(UserNetDataUpload, TwoSavesInOneFrameLeaveTheServerWithOneCopyOfBoth) {
  SaveWorld w;
  w.LogIn();
  w.server().mode = SaveServer::Mode::Hold;
  UserNetData& data = UserNetData::Instance();
  // This save's upload carries the record as it stands now, so the server's first copy has
  // eggCount 4 but turntableCount still -1.
  data.SaveUserCache0("eggCount", 4);
  data.SaveUserCache0("turntableCount", 9);
  data.SaveUserCache0("pigCount", 1);
  w.Frame();
  EXPECT_EQ(w.server().HeldCount(), 1u);  // one in flight; the other two wait as one
  EXPECT_TRUE(data.IsUploading("table0"));

  // Answers are delivered in any order on a real network: the second upload only leaves after the first.
  w.server().ReleaseHeld();
  w.Frame();
  EXPECT_EQ(ServerTable0(w).eggCount, 4);
  EXPECT_EQ(ServerTable0(w).turntableCount, -1);
  // The follow-up needs a further frame after the first answer. The server still holds requests,
  // so it can be seen waiting before it is released.
  w.Frame();
  ASSERT_EQ(w.server().HeldCount(), 1u);
  w.server().mode = SaveServer::Mode::Answer;
  w.server().ReleaseHeld();
  w.Run(0.5);
  EXPECT_EQ(w.server().Count("en/user/cache"), 2);
  EXPECT_EQ(ServerTable0(w).eggCount, 4);
  EXPECT_EQ(ServerTable0(w).turntableCount, 9);
  EXPECT_EQ(ServerTable0(w).pigCount, 1);
  EXPECT_FALSE(data.IsUploading("table0"));
  EXPECT_FALSE(HasPending("table0"));
}

// Saving before login is allowed: the record goes to local storage and its upload leaves after a
// user id exists.
TEST(UserNetDataUpload, RecordsQueueApartAndSavesWaitForAUserId) {
  SaveWorld w;
  w.server().mode = SaveServer::Mode::Hold;
  UserNetData& data = UserNetData::Instance();
  data.SaveUserInfo("guideStep", 3, true);
  data.SaveUserCache21("killEnemyCount", 1);
  // A full second passes without a user, so an upload that was merely late would show up here.
  w.Run(1);
  EXPECT_TRUE(w.server().received.empty());  // no user yet
  EXPECT_EQ(Pending("table21"), R"({"killEnemyCount":1})");

  w.LogIn();
  w.Frame();
  // One of each record at once: a record's queue never holds back another's.
  EXPECT_EQ(w.server().received,
            (std::vector<std::string>{"en/user/data user_info", "en/user/cache table21"}));
}

// The pause doubles after each failure, and a save made during a pause neither shortens it nor
// adds a request.
TEST(UserNetDataUpload, AFailedUploadIsRetriedWithGrowingPausesUntilTheServerTakesIt) {
  SaveWorld w;
  w.LogIn();
  w.server().mode = SaveServer::Mode::HttpError;
  UserNetData& data = UserNetData::Instance();
  testsupport::LogCapture log;
  data.SaveUserInfo("openRedNum", 3, true);

  // Send times, in tenths of a second of engine time.
  std::vector<int> sentAt;
  size_t seen = 0;
  // The list is read before each step of a tenth. Each gap is one tenth for the answer plus the
  // pause: 0 + 1 + 10 = 11, 11 + 1 + 20 = 32, 32 + 1 + 40 = 73 and 73 + 1 + 80 = 154.
  for (int tenth = 0; tenth <= 160; ++tenth) {
    if (tenth == 45) data.SaveUserInfo("openRedNum", 4, true);  // during a pause: waits for its end
    while (w.server().received.size() > seen) {
      ++seen;
      sentAt.push_back(tenth);
    }
    w.Run(0.1);
  }
  // At once; the answer a frame later, then 1, 2, 4 and 8 seconds after each failed answer.
  EXPECT_EQ(sentAt, (std::vector<int>{0, 11, 32, 73, 154}));
  EXPECT_TRUE(log.Contains("the upload of user_info failed; trying again in 8 s"));
  // The pending copy already holds the later value 4, since it follows the newest save and not the
  // upload that failed.
  EXPECT_EQ(Pending("user_info"), engine::ToJsonText(data.userNetInfo()));

  w.server().mode = SaveServer::Mode::Refuse;  // a refusal by the server counts as failed too
  // The fifth upload failed at about 15.5 s and the loop ended at about 16.1 s, so 17 s reach past
  // a pause of 16 s and a retry meets the refusal.
  w.Run(17);
  EXPECT_EQ(w.server().userData.count("user_info"), 0u);
  w.server().mode = SaveServer::Mode::Answer;
  // Long enough to outlast a pause of up to a minute.
  w.Run(61);
  EXPECT_EQ(ServerInfo(w).openRedNum, 4);
  EXPECT_FALSE(HasPending("user_info"));
  const size_t total = w.server().received.size();
  w.Run(120);
  EXPECT_EQ(w.server().received.size(), total);  // nothing more once delivered
}

// Destroying the holder cancels its retry but not the pending copy, which lives in ProfileManager
// and can still be sent later.
TEST(UserNetDataUpload, AnUploadOfADestroyedRecordHolderIsDroppedSafely) {
  SaveWorld w;
  w.LogIn();
  w.server().mode = SaveServer::Mode::HttpError;
  UserNetData::Instance().SaveUserCache0("wdlimit", 1);
  w.Run(0.5);  // failed once; a retry waits
  w.server().mode = SaveServer::Mode::Hold;
  UserNetData::DestroyInstance();
  // Three seconds outlast the first pause of one second, so a surviving retry would raise the
  // count to two.
  w.Run(3);
  EXPECT_EQ(w.server().received.size(), 1u);  // the timer died with its owner
  EXPECT_EQ(Pending("table0"),
            R"({"turntableCount":-1,"eggCount":-1,"questCount":0,"pigCount":0,)"
            R"("isContinueAdd":false,"curRvCount":0,"questsCount":1,"quests":null,"wdlimit":1})");
}

// Both worlds share one directory but each has its own server. The second server therefore knows
// level 12 only if the pending copy was sent to it before the records were read.
TEST(UserNetDataUpload, TheNextRunSendsWhatThisOneCouldNotBeforeItReadsTheRecordsBack) {
  testsupport::TempDir dir;
  {
    SaveWorld first(dir.path());
    first.LogIn();
    first.server().mode = SaveServer::Mode::Hold;  // the player quits before the answer
    UserNetData::Instance().SaveUserInfo("curLevel", 12, true);
    UserNetData::Instance().SaveUserCache0("questCount", 2);
    first.Run(0.2);
    EXPECT_EQ(first.server().HeldCount(), 2u);
  }
  SaveWorld second(dir.path());
  second.LogIn();
  UserNetData& data = UserNetData::Instance();
  int pendingAnswered = 0, readsAnswered = 0;
  // Reading starts inside the callback, after the leftovers are answered. Reading earlier would
  // bring back the server's older copy and replace the unsent save.
  data.SendPendingUploads([&] {
    ++pendingAnswered;
    data.ReadAll([&] { ++readsAnswered; });
  });
  EXPECT_EQ(pendingAnswered, 0);
  second.Run(0.5);
  EXPECT_EQ(pendingAnswered, 1);
  EXPECT_EQ(readsAnswered, 1);
  EXPECT_EQ(second.server().received,
            (std::vector<std::string>{"en/user/data user_info", "en/user/cache table0", "en/get/userdata",
                                      "en/get/usercache", "en/get/usercache"}));
  EXPECT_EQ(data.userNetInfo().curLevel, 12);  // the server's copy, with the last run's save in it
  EXPECT_EQ(data.userCache0().questCount, 2);
  EXPECT_FALSE(HasPending("user_info") || HasPending("table0"));

  // With nothing left over the report comes at once.
  int answered = 0;
  // No frame is run after this call, so the callback has to be made before it returns.
  data.SendPendingUploads([&] { ++answered; });
  EXPECT_EQ(answered, 1);
}

// ReadAll makes three requests but reports once, after the last. Fields missing from the server's
// text fall back to defaults instead of keeping the value in memory.
TEST(UserNetDataRestore, EachReadReplacesItsRecordAndAnAbsentOneIsAFreshDefault) {
  SaveWorld w;
  w.LogIn();
  w.server().userData["user_info"] = R"({"curLevel":8,"pigMoney":1500,"lastTime":"2025-12-17 09:30:00"})";
  w.server().tables["table21"] = R"({"killEnemyCount":5})";
  UserNetData& data = UserNetData::Instance();
  data.userCache0().eggCount = 3;  // in memory only: the server has no table0, so it starts afresh
  data.userNetInfo().guideStep = 4;
  int answered = 0;
  data.ReadAll([&] { ++answered; });
  w.Run(0.5);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(data.userNetInfo().curLevel, 8);
  EXPECT_EQ(data.userNetInfo().guideStep, 0);  // nothing is merged
  EXPECT_EQ(data.userNetInfo().pigMoney, Decimal(1500));
  EXPECT_EQ(data.userCache0().eggCount, -1);
  EXPECT_EQ(data.userCache21().killEnemyCount, 5);

  // A failed read never answers, and the records stay as they are.
  w.server().mode = SaveServer::Mode::HttpError;
  data.ReadAll([&] { ++answered; });
  w.Run(0.5);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(data.userNetInfo().curLevel, 8);
}

// GetDayQuests is more than a lookup: each call also counts one step towards the task's maximum.
// The calls inside the checks below therefore change state, and adding, removing or reordering one
// changes the results.
TEST(UserNetDataQuests, CountingATaskReadiesItOnceAtItsMaximum) {
  SaveWorld w;
  w.LogIn();
  UserNetData& data = UserNetData::Instance();
  std::vector<std::string> refreshes;
  // The listener is declared after the list its handler fills, so the list outlives it.
  struct Listener : engine::Object, candrel::MsgAutoCancel {};
  Listener listener;
  candrel::MsgDispatcher::RegisterMsg(
      &listener, candrel::MsgNameDefine::MSG_REFRESH_HOME_NUM, [&](const candrel::ParamList& p) {
        const bool* shown = candrel::MsgArg<bool>(p, 0, "num");
        const std::string* what = candrel::MsgArg<std::string>(p, 1, "num");
        const int* count = candrel::MsgArg<int>(p, 2, "num");
        refreshes.push_back(std::string(*shown ? "true " : "false ") + *what + " " + std::to_string(*count));
      });
  candrel::Daily_Quest enemies{"击败敌人", "quest_enemies", true, 2, 0, 0};
  candrel::Daily_Quest egg{"砸金蛋", "quest_goldenEgg", false, 1, 1, 0};  // already claimed once
  data.SaveDayQuests(std::vector<candrel::Daily_Quest>{enemies, egg});
  w.Run(0.5);
  // Taken after the list's own upload has arrived, so any later rise would come from counting.
  const int uploads = w.server().Count("en/user/cache");

  EXPECT_EQ(data.GetDayQuests("quest_turntable"), nullptr);
  EXPECT_EQ(data.GetDayQuests("quest_enemies")->curValue, 1);
  EXPECT_TRUE(refreshes.empty());
  // The second count reaches the maximum of 2, which sets status 1, raises questsCount from its
  // default 1 to 2 and sends the one refresh message.
  const candrel::Daily_Quest* done = data.GetDayQuests("quest_enemies");
  EXPECT_EQ(done->curValue, 2);
  EXPECT_EQ(done->status, 1);
  EXPECT_EQ(data.GetDayQuests("quest_enemies")->curValue, 2);  // at its maximum: nothing more
  EXPECT_EQ(data.GetDayQuests("quest_goldenEgg")->status, 1);  // reached with status 1: no badge
  EXPECT_EQ(refreshes, std::vector<std::string>{"false 任务 2"});
  EXPECT_EQ(data.userCache0().questsCount, 2);
  w.Run(0.5);
  EXPECT_EQ(w.server().Count("en/user/cache"), uploads);  // the caller saves

  // The returned pointer is const, so the claim is made on a copy and handed back. Saving a single
  // quest replaces its entry, leaves the other in place and uploads the table.
  candrel::Daily_Quest claimed = *done;
  claimed.status = 2;
  data.SaveDayQuests(claimed);
  w.Run(0.5);
  EXPECT_EQ(ServerTable0(w).quests->at(0).status, 2);
  EXPECT_EQ(ServerTable0(w).quests->at(1).type, "quest_goldenEgg");
}

// The local reset happens at once, before any answer. The server's effect value then decides the
// rest: 0 leaves the saved settings and the game running, 1 clears the settings and quits.
TEST(UserNetDataReset, AnUnconfirmedResetKeepsTheLocalResetAndAConfirmedOneClearsAndQuits) {
  for (int effect : {0, 1}) {
    SaveWorld w;
    w.LogIn();
    int quits = 0;
    // Counts quit requests in place of ending the test process.
    candrel::ApplicationQuit::SetHandler([&] { ++quits; });
    UserNetData& data = UserNetData::Instance();
    data.SaveUserInfo("curLevel", 9, false);
    data.SaveUserInfo("pigMoney", Decimal(800), false);
    data.SaveUserInfo("rvCount", 40, false);
    // Not a default, so finding 13 after the reset shows that guideStep is spared and the record
    // is not simply replaced.
    data.SaveUserInfo("guideStep", 13, false);
    data.SaveUserCache0("curRvCount", 7);
    candrel::ProfileManager::Instance()->SaveInt("BG_IDX", 2);
    w.Run(0.5);
    w.server().resetEffect = effect;

    candrel::CommHttpManager::Instance().ResetUser(false);
    EXPECT_EQ(data.userNetInfo().curLevel, 1);
    EXPECT_TRUE(data.userNetInfo().pigMoney.IsZero());
    EXPECT_EQ(data.userNetInfo().rvCount, 0);
    EXPECT_EQ(data.userNetInfo().guideStep, 13);
    EXPECT_EQ(data.userCache0().curRvCount, 0);
    w.Run(0.5);
    ASSERT_EQ(w.server().resets.size(), 1u) << effect;
    EXPECT_EQ(w.server().resets[0].Fields, (std::vector<std::string>{"money", "total_money", "coin"}));
    EXPECT_EQ(w.server().resets[0].user_id, 1001);
    EXPECT_EQ(w.server().resets[0].device_id, "fake-device-0001");
    // The saves to user_info above asked for no upload, so this copy can only have come from the
    // reset itself.
    EXPECT_EQ(ServerInfo(w).curLevel, 1);
    EXPECT_EQ(ServerTable0(w).curRvCount, 0);
    EXPECT_EQ(quits, effect) << effect;
    EXPECT_EQ(candrel::ProfileManager::Instance()->HasKey("BG_IDX"), effect == 0) << effect;
  }
  // A whole-account reset names no fields, and the server receives the request without any record
  // upload before it.
  SaveWorld w;
  w.LogIn();
  candrel::CommHttpManager::Instance().ResetUser(true);
  w.Run(0.5);
  ASSERT_EQ(w.server().resets.size(), 1u);
  EXPECT_FALSE(w.server().resets[0].Fields.has_value());
  // The text is the common start of the data and cache addresses, so one count covers both kinds
  // of upload.
  EXPECT_EQ(w.server().Count("en/user/"), 0);  // a whole-account reset saves nothing first
}

}  // namespace
