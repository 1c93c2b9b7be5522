#include "economy/TimeManager.h"

// Ordering. The ticker runs on the engine's real-time clock at most once per frame, so after a long
// frame (the game suspended, the machine asleep) one tick covers many seconds. A tick therefore asks
// whether midnight or 21:00 fell in the seconds since the last tick, not whether it reads exactly
// 00:00:00 or 21:00:00: a reset whose second no tick landed in is made on the next tick, once, however
// many days went by. The first tick after the server time is set (and the first of the run) covers
// its own second only, so a jump from the device's time to the server's never counts as a day passed.
// Within a tick the midnight reset goes first, then the evening one.
//
// All times are kept as instants (Unix milliseconds) and read in the device's zone only to find the
// day's boundaries, so a day on which daylight saving starts or ends is 23 or 25 real hours long and
// the countdown says so.

#include <any>
#include <cmath>
#include <string>
#include <utility>

#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/TimeUtils.h"
#include "server/TimeUtils.h"

namespace candrel {

const engine::Decimal& TimeManager::lotteryMax() {
  static const engine::Decimal value = engine::Decimal::FromScaled(450'000'000, 0);
  return value;
}

const engine::Decimal& TimeManager::lotteryBate() {
  static const engine::Decimal value = engine::Decimal::FromScaled(125, 7);
  return value;
}

const engine::Decimal& TimeManager::lotteryDefault() {
  static const engine::Decimal value = engine::Decimal::FromScaled(200'000'000, 0);
  return value;
}

void TimeManager::OnStart() {
  if (mFetch) {
    engine::Handle<TimeManager> self(this);
    mFetch([self](const DateTime& serverTime) {
      TimeManager* manager = self.Get();
      if (manager == nullptr) return;
      if (manager->mHasServerTime) {
        engine::LogWarning("TimeManager: a second server time answer is ignored");
        return;
      }
      manager->SetServerTime(serverTime);
    });
  } else {
    engine::LogWarning("TimeManager: no server time call is set; the device's clock stands in for it");
    SetServerTime(TimeUtils::Now(engine().device()));
  }
  engine().scheduler().Cancel(disposable);
  disposable = engine().scheduler().Every(
      this, kTickSeconds, [this] { Tick(); }, engine::Clock::Realtime);
}

int64_t TimeManager::ServerUnixMillis() const {
  if (!mHasServerTime) return engine().device().NowUnixMillis();
  const double elapsed = engine().time().realtimeSinceStartup - mLocalTimeOnGetServerTime;
  return mServerUnixMillis + std::llround(elapsed * 1000.0);
}

DateTime TimeManager::ServerTime() const {
  return FrameWork::TimeUtils::ToDateTime(ServerUnixMillis(), engine().device());
}

void TimeManager::SetServerTime(const DateTime& value) {
  if (value.IsMinValue()) {
    engine::LogWarning("TimeManager: the server time is no time; the device's clock stands in for it");
    return;
  }
  mServerUnixMillis = value.UnixMillis();
  mLocalTimeOnGetServerTime = engine().time().realtimeSinceStartup;
  mHasServerTime = true;
  mHasLastTick = false;
}

void TimeManager::Tick() {
  const engine::IDevice& device = engine().device();
  const int64_t nowSeconds = DateTime::FloorDiv(ServerUnixMillis(), 1000);
  const DateTime now = FrameWork::TimeUtils::ToDateTime(nowSeconds * 1000, device);
  const DateTime today = FrameWork::TimeUtils::StartOfDay(now, device);

  // At midnight itself the whole day lies ahead: the countdown reads 00:00:00, not 24:00:00.
  int64_t left = 0;
  if (now != today)
    left =
        DateTime::FloorDiv(FrameWork::TimeUtils::StartOfNextDay(now, device).UnixMillis(), 1000) - nowSeconds;
  engine::StringFormatTo(mGotoTime0Show, kCountdownFormat, left / 3600, left / 60 % 60, left % 60);
  MsgDispatcher::SendMsg(this, MsgNameDefine::GOTOTIME0, {std::any(mGotoTime0Show)});

  // Boundaries in (last tick, now]; without a last tick, in this tick's own second.
  const int64_t since = mHasLastTick ? mLastTickUnixSeconds : nowSeconds - 1;
  mHasLastTick = true;
  mLastTickUnixSeconds = nowSeconds;
  if (nowSeconds <= since) return;
  const int64_t sinceMillis = since * 1000;

  if (today.UnixMillis() > sinceMillis) {
    engine::LogInfo("TimeManager: a new day at " + now.ToString() + "; the daily record starts afresh");
    UserNetData::Instance().SetUserCache0(std::nullopt);
    MsgDispatcher::SendMsg(this, MsgNameDefine::DAY_CLEAR_0);
    MsgDispatcher::SendMsg(this, MsgNameDefine::INIT_DAILY_QUEST);
  }
  if (FrameWork::TimeUtils::LatestHourAtOrBefore(now, 21, device).UnixMillis() > sinceMillis) {
    engine::LogInfo("TimeManager: 21:00 passed at " + now.ToString() + "; the evening record starts afresh");
    MsgDispatcher::SendMsg(this, MsgNameDefine::DAY_CLEAR_21);
    UserNetData::Instance().SetUserCache21(std::nullopt);
  }
}

void TimeManager::GetLotteryAll(const engine::Decimal& saved) {
  mLotteryAll = saved;
  if (mLotteryAll.IsNegative() || mLotteryAll > lotteryMax()) {
    engine::LogWarning("TimeManager: a saved lottery pool of " + saved.ToString() + " is out of range");
    mLotteryAll = mLotteryAll.IsNegative() ? engine::Decimal() : lotteryMax();
  }
  engine().scheduler().Cancel(mLotteryAllTimer);
  mLotteryAllTimer = engine().scheduler().Every(
      this, 1.0,
      [this] {
        mLotteryAll = mLotteryAll + (lotteryMax() - mLotteryAll) * lotteryBate();
        if (mLotteryAll > lotteryMax()) mLotteryAll = lotteryMax();
        SendLottery();
      },
      engine::Clock::Realtime);
}

void TimeManager::GetLotterySub() {
  engine().scheduler().Cancel(mLotterySubTimer);
  mLotterySubTimer = engine().scheduler().Every(
      this, kLotterySubSeconds,
      [this] {
        const int percent = engine().random().Range(1, 4);
        mLotteryAll = mLotteryAll - mLotteryAll * engine::Decimal(percent) / engine::Decimal(100);
        SendLottery();
      },
      engine::Clock::Realtime);
}

void TimeManager::SendLottery() {
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_LOTTERY, {std::any(mLotteryAll)});
}

}  // namespace candrel
