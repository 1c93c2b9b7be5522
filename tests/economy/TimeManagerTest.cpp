// The server clock, its ticker and the lottery pool, driven by stepping the engine's real-time clock.
// The server's answer comes from a fake call that the test answers when it wants.

#include "economy/TimeManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/TimeUtils.h"
#include "support/LogCapture.h"
#include "support/ProcessReset.h"

namespace {

using candrel::DateTime;
using candrel::TimeManager;
using candrel::UserNetData;
using engine::Decimal;
namespace Msg = candrel::MsgNameDefine;

struct Sent {
  std::string name;
  std::string text;    // GOTOTIME0's countdown
  Decimal lottery;     // MSG_LOTTERY's pool
  int killEnemyCount;  // the evening record as a handler sees it
};

// Keeps every time message in the order it went out.
class Recorder : public engine::Object, public candrel::MsgAutoCancel {
 public:
  Recorder() {
    for (const char* name :
         {Msg::GOTOTIME0, Msg::DAY_CLEAR_0, Msg::INIT_DAILY_QUEST, Msg::DAY_CLEAR_21, Msg::MSG_LOTTERY}) {
      candrel::MsgDispatcher::RegisterMsg(this, name, [this, name](const candrel::ParamList& params) {
        Sent s{name, {}, {}, UserNetData::Instance().userCache21().killEnemyCount};
        if (const auto* text = candrel::MsgArg<std::string>(params, 0, name); text && name == Msg::GOTOTIME0)
          s.text = *text;
        if (name == Msg::MSG_LOTTERY)
          if (const auto* pool = candrel::MsgArg<Decimal>(params, 0, name)) s.lottery = *pool;
        sent.push_back(s);
      });
    }
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const Sent& s : sent) n += s.name == name ? 1 : 0;
    return n;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Sent& s : sent) names.push_back(s.name);
    return names;
  }
  std::vector<Sent> sent;
};

// One engine whose fake device follows engine time (UTC+8 unless a test changes it), and a time
// manager on a node whose server call waits for the test to answer it.
class TimeWorld : public testing::Test {
 protected:
  TimeWorld() : engine(Settings()) {
    device->FollowEngineTime(engine.time());
    manager = engine.CreateNode("TimeManager")->AddComponent<TimeManager>();
    manager->SetServerDateFetch([this](TimeManager::ServerDateAnswer answer) {
      ++fetches;
      pending.push_back(std::move(answer));
    });
  }

  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    auto d = std::make_unique<engine::FakeDevice>();
    device = d.get();
    s.device = std::move(d);
    return s;
  }
  DateTime Local(int year, int month, int day, int hour, int minute, int second) const {
    return candrel::FrameWork::TimeUtils::FromLocal(year, month, day, hour, minute, second, *device);
  }
  /// Starts the manager (one frame) and answers its call with `serverTime` at once.
  void StartAt(const DateTime& serverTime) {
    engine.Tick(kFrame);
    ASSERT_EQ(pending.size(), 1u);
    pending[0](serverTime);
  }
  void RunFor(double seconds) { engine.RunFor(seconds, kFrame); }
  std::string LastCountdown() const {
    for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
      if (it->name == Msg::GOTOTIME0) return it->text;
    return "(none)";
  }
  void MarkDailyRecords() {
    UserNetData::Instance().userCache0().questCount = 4;
    UserNetData::Instance().userCache0().turntableCount = 2;
    UserNetData::Instance().SaveUserCache21("killEnemyCount", 7);
  }
  bool DailyRecordIsFresh() const {
    const candrel::UserCache0& c = UserNetData::Instance().userCache0();
    return c.questCount == 0 && c.turntableCount == -1;
  }
  int EveningCount() const { return UserNetData::Instance().userCache21().killEnemyCount; }

  static constexpr float kFrame = 1.0f / 60.0f;
  testsupport::LogCapture logs;
  testsupport::ProcessReset reset;
  engine::FakeDevice* device = nullptr;
  engine::Engine engine;
  TimeManager* manager = nullptr;
  Recorder recorder;
  int fetches = 0;
  std::vector<TimeManager::ServerDateAnswer> pending;
};

TEST_F(TimeWorld, TheCountdownIsTheTimeLeftUntilMidnightAtEachTick) {
  struct Case {
    int hour, minute, second;  // the server time of the tick
    const char* text;
  };
  const std::vector<Case> cases = {
      {23, 59, 59, "00:00:01"}, {0, 0, 0, "00:00:00"},  {0, 0, 1, "23:59:59"}, {20, 59, 59, "03:00:01"},
      {21, 0, 0, "03:00:00"},   {12, 0, 0, "12:00:00"}, {9, 5, 7, "14:54:53"},
  };
  StartAt(Local(2025, 12, 18, 10, 0, 0));
  for (const Case& c : cases) {
    // The next tick lands one second after the server time is set.
    manager->SetServerTime(Local(2025, 12, 18, c.hour, c.minute, c.second - 1));
    RunFor(1.0);
    EXPECT_EQ(LastCountdown(), c.text) << c.hour << ":" << c.minute << ":" << c.second;
    EXPECT_EQ(manager->gotoTime0Show(), c.text);
  }
}

TEST_F(TimeWorld, MidnightStartsTheDailyRecordAfreshOnceWithItsMessages) {
  MarkDailyRecords();
  StartAt(Local(2025, 12, 18, 23, 59, 58));
  RunFor(1.0);
  EXPECT_EQ(LastCountdown(), "00:00:01");
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), 0);
  EXPECT_FALSE(DailyRecordIsFresh());

  RunFor(1.0);
  EXPECT_EQ(LastCountdown(), "00:00:00");
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{Msg::GOTOTIME0, Msg::GOTOTIME0, Msg::DAY_CLEAR_0,
                                                        Msg::INIT_DAILY_QUEST}));
  EXPECT_TRUE(DailyRecordIsFresh());
  EXPECT_EQ(EveningCount(), 7);  // the evening record waits for 21:00

  UserNetData::Instance().userCache0().questCount = 1;  // today's first claim
  RunFor(30.0);
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), 1);
  EXPECT_EQ(recorder.Count(Msg::INIT_DAILY_QUEST), 1);
  EXPECT_EQ(UserNetData::Instance().userCache0().questCount, 1);
  EXPECT_EQ(LastCountdown(), "23:59:30");
}

TEST_F(TimeWorld, NinePmStartsTheEveningRecordAfterItsMessage) {
  MarkDailyRecords();
  StartAt(Local(2025, 12, 18, 20, 59, 58));
  RunFor(1.0);
  EXPECT_EQ(LastCountdown(), "03:00:01");
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_21), 0);
  RunFor(1.0);
  ASSERT_EQ(recorder.Count(Msg::DAY_CLEAR_21), 1);
  EXPECT_EQ(recorder.sent.back().name, Msg::DAY_CLEAR_21);
  EXPECT_EQ(recorder.sent.back().killEnemyCount, 7);  // handlers see the evening's count, then it goes
  EXPECT_EQ(EveningCount(), 0);
  EXPECT_FALSE(DailyRecordIsFresh());
  RunFor(60.0);
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_21), 1);
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), 0);
}

TEST_F(TimeWorld, ResetsWhoseSecondNoTickLandsInAreMadeOnTheNextTickOnce) {
  struct Case {
    const char* what;
    int hour, minute, second;  // the server time at start
    double pause;              // one frame this long, after a second of ordinary frames
    int clear0, clear21;
    const char* countdown;  // after the pause
  };
  const std::vector<Case> cases = {
      {"a step across 21:00 and midnight", 20, 59, 50, 3 * 3600 + 600, 1, 1, "23:50:09"},
      {"a step across midnight only", 23, 30, 0, 3600, 1, 0, "23:29:59"},
      {"a step across 21:00 only", 20, 0, 0, 7200, 0, 1, "01:59:59"},
      {"three days away", 23, 0, 0, 3 * 86400, 1, 1, "00:59:59"},
      {"a step inside the afternoon", 13, 0, 0, 3600, 0, 0, "09:59:59"},
  };
  StartAt(Local(2025, 12, 18, 10, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->SetServerTime(Local(2025, 12, 18, c.hour, c.minute, c.second));
    RunFor(1.0);
    recorder.sent.clear();
    engine.Tick(static_cast<float>(c.pause));
    EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), c.clear0);
    EXPECT_EQ(recorder.Count(Msg::INIT_DAILY_QUEST), c.clear0);
    EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_21), c.clear21);
    EXPECT_EQ(LastCountdown(), c.countdown);
    RunFor(5.0);  // ordinary ticks again: nothing more
    EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), c.clear0);
    EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_21), c.clear21);
  }
}

TEST_F(TimeWorld, ServerTimeAdvancesWithRealTimeThroughPausesAndIgnoresTheDeviceClock) {
  StartAt(Local(2025, 12, 18, 23, 59, 0));
  const DateTime start = manager->ServerTime();
  RunFor(30.0);
  EXPECT_EQ(manager->ServerTime().UnixMillis() - start.UnixMillis(), 30'000);

  device->nowUnixMillis += 86'400'000;  // the player moves the phone's clock a day on
  device->utcOffsetSeconds = 0;         // and its zone is not what the reading uses until later
  device->utcOffsetSeconds = 8 * 3600;
  EXPECT_EQ(manager->ServerTime().UnixMillis() - start.UnixMillis(), 30'000);

  engine.SetTimeScale(0);  // the game paused: real time still counts, and midnight still comes
  MarkDailyRecords();
  RunFor(30.0);
  EXPECT_EQ(manager->ServerTime().ToString(), "2025-12-19 00:00:00");
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), 1);
  EXPECT_TRUE(DailyRecordIsFresh());
}

TEST_F(TimeWorld, BeforeTheAnswerServerTimeIsTheDeviceTimeAndAJumpToTheServersIsNoNewDay) {
  device->nowUnixMillis = Local(2025, 12, 18, 12, 0, 0).UnixMillis();
  engine.Tick(kFrame);
  ASSERT_EQ(fetches, 1);
  EXPECT_FALSE(manager->HasServerTime());
  EXPECT_EQ(manager->ServerTime().UnixMillis(), device->NowUnixMillis());
  RunFor(2.5);
  EXPECT_EQ(LastCountdown(), "11:59:58");

  // The server is a day ahead of this device; its answer is not a day passing.
  pending[0](Local(2025, 12, 19, 8, 0, 0));  // half a second before the next tick
  EXPECT_TRUE(manager->HasServerTime());
  RunFor(1.0);
  EXPECT_EQ(LastCountdown(), "16:00:00");
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), 0);
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_21), 0);

  // There is no re-synchronisation: a second answer changes nothing.
  pending[0](Local(2025, 12, 25, 8, 0, 0));
  EXPECT_EQ(manager->ServerTime().Day(), 19);
  EXPECT_TRUE(logs.Contains("second server time answer"));
  EXPECT_EQ(fetches, 1);
}

TEST_F(TimeWorld, WithoutACallOrWithNoTimeTheDeviceClockStandsIn) {
  manager->SetServerDateFetch(nullptr);
  device->nowUnixMillis = Local(2025, 12, 18, 23, 59, 59).UnixMillis();
  engine.Tick(kFrame);
  EXPECT_TRUE(logs.Contains("no server time call"));
  EXPECT_TRUE(manager->HasServerTime());
  device->nowUnixMillis += 3'600'000;  // the device clock moves; the server-based time does not follow
  RunFor(1.0);
  EXPECT_EQ(LastCountdown(), "00:00:00");
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), 1);

  manager->SetServerTime(DateTime::MinValue());
  EXPECT_TRUE(logs.Contains("is no time"));
  EXPECT_EQ(manager->ServerTime().ToString(), "2025-12-19 00:00:00");  // the time held before stays
}

TEST_F(TimeWorld, TheCountdownCountsRealHoursOnDaysWhenDaylightSavingChanges) {
  // Central European rules for 2025: summer time from 30 March to 26 October, at 01:00 UTC.
  device->utcOffsetSeconds = 3600;
  device->offsetChanges = {{1'743'296'400, 7200}, {1'761'440'400, 3600}};
  StartAt(Local(2025, 3, 30, 0, 0, 0));
  RunFor(1.0);
  EXPECT_EQ(LastCountdown(), "22:59:59");  // a 23-hour day
  manager->SetServerTime(Local(2025, 3, 30, 1, 59, 58));
  RunFor(2.0);
  EXPECT_EQ(manager->ServerTime().ToString(), "2025-03-30 03:00:00");
  EXPECT_EQ(LastCountdown(), "21:00:00");

  manager->SetServerTime(Local(2025, 10, 26, 0, 0, 0));
  RunFor(1.0);
  EXPECT_EQ(LastCountdown(), "24:59:59");  // a 25-hour day
  manager->SetServerTime(Local(2025, 10, 26, 23, 59, 59));
  recorder.sent.clear();
  RunFor(1.0);
  EXPECT_EQ(LastCountdown(), "00:00:00");
  EXPECT_EQ(recorder.Count(Msg::DAY_CLEAR_0), 1);
}

TEST_F(TimeWorld, ADestroyedManagerStopsTickingAndIgnoresALateAnswer) {
  engine.Tick(kFrame);
  RunFor(2.0);
  const int ticks = recorder.Count(Msg::GOTOTIME0);
  EXPECT_EQ(ticks, 2);
  engine.Destroy(manager->node());
  engine.Tick(kFrame);
  pending[0](Local(2025, 12, 18, 23, 59, 59));  // must not touch the freed manager
  RunFor(5.0);
  EXPECT_EQ(recorder.Count(Msg::GOTOTIME0), ticks);
  EXPECT_EQ(TimeManager::Instance(), nullptr);
}

TEST_F(TimeWorld, ThePoolGrowsTowardItsCeilingEverySecond) {
  StartAt(Local(2025, 12, 18, 12, 0, 0));
  manager->GetLotteryAll(TimeManager::lotteryDefault());
  RunFor(1.0);
  ASSERT_EQ(recorder.Count(Msg::MSG_LOTTERY), 1);
  EXPECT_EQ(manager->lotteryAll(), Decimal(200'003'125));
  EXPECT_EQ(recorder.sent.back().lottery, Decimal(200'003'125));
  RunFor(1.0);  // (450000000 − 200003125) × 0.0000125 more
  EXPECT_EQ(manager->lotteryAll(), *Decimal::Parse("200006249.9609375"));

  manager->GetLotteryAll(TimeManager::lotteryDefault());  // restarted, not doubled
  recorder.sent.clear();
  RunFor(3.0);
  EXPECT_EQ(recorder.Count(Msg::MSG_LOTTERY), 3);
}

TEST_F(TimeWorld, ThePoolStaysWithinZeroAndItsCeiling) {
  StartAt(Local(2025, 12, 18, 12, 0, 0));
  manager->GetLotteryAll(TimeManager::lotteryMax() - Decimal(1));
  RunFor(600.0);
  EXPECT_LE(manager->lotteryAll(), TimeManager::lotteryMax());
  EXPECT_GT(manager->lotteryAll(), TimeManager::lotteryMax() - Decimal(1));
  for (const Sent& s : recorder.sent) {
    if (s.name != Msg::MSG_LOTTERY) continue;
    ASSERT_LE(s.lottery, TimeManager::lotteryMax());
  }

  manager->GetLotteryAll(Decimal(900'000'000));  // a saved figure above the ceiling
  EXPECT_EQ(manager->lotteryAll(), TimeManager::lotteryMax());
  RunFor(1.0);
  EXPECT_EQ(manager->lotteryAll(), TimeManager::lotteryMax());
  manager->GetLotteryAll(Decimal(-5));  // or below nothing
  EXPECT_EQ(manager->lotteryAll(), Decimal(0));
  RunFor(1.0);
  EXPECT_EQ(manager->lotteryAll(), Decimal(5'625));
  EXPECT_TRUE(logs.Contains("out of range"));
}

TEST_F(TimeWorld, ThePoolDropsOneToThreePercentEveryFiveMinutesOfRealTime) {
  auto random = std::make_unique<engine::ScriptedRandom>(1);
  random->QueueInt(2);
  random->QueueInt(3);
  engine.SetRandom(std::move(random));
  StartAt(Local(2025, 12, 18, 12, 0, 0));
  manager->GetLotterySub();
  engine.SetTimeScale(0);  // the drop runs on real time
  RunFor(299.0);
  EXPECT_EQ(recorder.Count(Msg::MSG_LOTTERY), 0);
  RunFor(1.0);
  ASSERT_EQ(recorder.Count(Msg::MSG_LOTTERY), 1);
  EXPECT_EQ(manager->lotteryAll(), Decimal(196'000'000));
  RunFor(300.0);
  EXPECT_EQ(manager->lotteryAll(), Decimal(190'120'000));
  EXPECT_EQ(recorder.sent.back().lottery, Decimal(190'120'000));
}

TEST_F(TimeWorld, OverDaysThePoolStaysBelowItsCeilingAndEachDropIsOneToThreePercent) {
  StartAt(Local(2025, 12, 18, 12, 0, 0));
  manager->GetLotteryAll(TimeManager::lotteryDefault());
  manager->GetLotterySub();
  Decimal before = manager->lotteryAll();
  int drops = 0;
  for (int minute = 0; minute < 3 * 24 * 60; ++minute) {
    recorder.sent.clear();
    RunFor(60.0);
    for (const Sent& s : recorder.sent) {
      if (s.name != Msg::MSG_LOTTERY) continue;
      ASSERT_LE(s.lottery, TimeManager::lotteryMax());
      ASSERT_GT(s.lottery, Decimal(0));
      if (s.lottery < before) {
        ++drops;
        const Decimal percent = (before - s.lottery) * Decimal(100) / before;
        ASSERT_TRUE(percent == Decimal(1) || percent == Decimal(2) || percent == Decimal(3))
            << percent.ToString();
      }
      before = s.lottery;
    }
  }
  EXPECT_EQ(drops, 3 * 24 * 12);
}

}  // namespace
