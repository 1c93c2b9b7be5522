#pragma once
// The game server's clock for the run. The server is asked for its time once at start; from the
// answer on, the server time advances with the engine's real-time clock (which keeps counting while
// the game is paused or in the background, and which turning the device's clock does not move).
// Every second a ticker announces the time left until the next local midnight ("GOTOTIME0"); when
// midnight has passed since the last tick the daily record starts afresh ("DAY_CLEAR_0",
// "INIT_DAILY_QUEST"), and when 21:00 has, the evening record ("DAY_CLEAR_21"). It also runs the
// lottery pool figure shown by the lottery ("MSG_LOTTERY").
//
// The server call is handed in (SetServerDateFetch) before the component starts: it must answer
// exactly once, on the main thread, with the server's time as a local date-time, or on failure with
// the device's local time.

#include <functional>
#include <string>

#include "engine/data/Decimal.h"
#include "engine/time/Scheduler.h"
#include "framework/singletons/SingletonGetMono.h"
#include "framework/util/DateTime.h"

namespace candrel {

class TimeManager : public SingletonGetMono<TimeManager> {
  ENGINE_COMPONENT(TimeManager)
 public:
  TimeManager() = default;
  /// A copy takes the settings (the server call) and none of the running state or timers.
  TimeManager(const TimeManager& other) : SingletonGetMono<TimeManager>(other), mFetch(other.mFetch) {}

  using ServerDateAnswer = std::function<void(const DateTime& serverTime)>;
  using ServerDateFetch = std::function<void(ServerDateAnswer answer)>;

  /// The countdown text's pattern: hours, minutes and seconds left until midnight.
  static constexpr const char* kCountdownFormat = "{0:00}:{1:00}:{2:00}";
  static constexpr double kTickSeconds = 1;
  static constexpr double kLotterySubSeconds = 300;
  /// The pool's ceiling (450000000), its growth factor per second (0.0000125) and the start value of a
  /// player who has none saved (200000000).
  static const engine::Decimal& lotteryMax();
  static const engine::Decimal& lotteryBate();
  static const engine::Decimal& lotteryDefault();

  /// How the server's time is asked for; read once, when the component starts. Without one the
  /// device's local time is taken as the server's, as after a failed call (and a warning is logged).
  void SetServerDateFetch(ServerDateFetch fetch) { mFetch = std::move(fetch); }

  /// The server-based current time: the device's local time until a server time is set, then that
  /// time plus the real time elapsed since it was set, in the device's zone.
  DateTime ServerTime() const;
  /// Takes `value` as the server's time now. The smallest date-time (no time) is refused with a
  /// warning; ServerTime then keeps reading the device's time.
  void SetServerTime(const DateTime& value);
  /// Whether ServerTime is server-based.
  bool HasServerTime() const { return mHasServerTime; }

  /// The last countdown text sent; empty before the first tick.
  const std::string& gotoTime0Show() const { return mGotoTime0Show; }

  /// Starts the pool's growth from the player's saved figure (kept between 0 and lotteryMax): every
  /// second it moves (lotteryMax − pool) × lotteryBate closer to the ceiling. A second call restarts
  /// it from the new figure.
  void GetLotteryAll(const engine::Decimal& saved);
  /// Starts the pool's drop: every five minutes it loses 1, 2 or 3 percent (drawn from the engine's
  /// random generator). A second call restarts the five minutes.
  void GetLotterySub();
  /// The pool figure now shown; whoever saves the user info at quit stores it as its `lotteryAll`.
  const engine::Decimal& lotteryAll() const { return mLotteryAll; }

 protected:
  void OnStart() override;

 private:
  void Tick();
  int64_t ServerUnixMillis() const;
  void SendLottery();

  ServerDateFetch mFetch;
  bool mHasServerTime = false;
  int64_t mServerUnixMillis = 0;         // the server time as last set
  double mLocalTimeOnGetServerTime = 0;  // the engine's real time when it was set (seconds)
  bool mHasLastTick = false;
  int64_t mLastTickUnixSeconds = 0;  // the server time of the last tick, whole seconds
  std::string mGotoTime0Show;
  engine::Decimal mLotteryAll = lotteryDefault();
  engine::TimerId disposable;  // the one-second ticker
  engine::TimerId mLotteryAllTimer;
  engine::TimerId mLotterySubTimer;
};

}  // namespace candrel
