#pragma once
// The player's records that the game server keeps: the lasting user info ("user_info"), the daily
// record ("table0": today's counters, started afresh at midnight) and the evening record ("table21":
// enemies defeated since the last 21:00). They are held in memory for the run, read from the server
// at start-up (the server's copy wins) and uploaded whole, as JSON text, when a field changes.
//
// Uploads go through one queue per record: at most one upload of a record is in flight; a save made
// meanwhile waits, and a newer one replaces the waiting one (each upload carries the whole record,
// so nothing is lost). A failed upload is tried again after a growing pause while the game runs. The
// latest text of each record is kept in the saved preferences until the server acknowledges it, so
// the next run sends what this one could not, before it reads the records back. Nothing is sent
// before the user record has an id; saves made until then wait in the queue.
//
// Date-time fields are saved as the device's local reading "yyyy-MM-dd HH:mm:ss", empty for none.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "engine/ports/Device.h"
#include "engine/time/Scheduler.h"
#include "framework/singletons/Singleton.h"
#include "framework/util/DateTime.h"
#include "server/records/CommConfigBean.h"

namespace engine {
class Engine;
}

namespace candrel {

/// The lasting user info.
struct UserNetInfo {
  std::int32_t rvCount = 0;                       // rewarded videos started, ever
  std::int32_t curLevel = 1;                      // level to play next
  std::int32_t guideStep = 0;                     // tutorial step
  engine::Decimal allmoney;                       // sum of the payout amounts requested, yuan
  engine::Decimal pigMoney;                       // piggy bank content, coupons
  std::int32_t passRedNum = 0;                    // level-clear red packets waiting to be opened
  std::int32_t openRedNum = 1;                    // side-game rewards received so far
  std::int32_t challengeCount = 0;                // not written by any flow
  std::optional<std::string> challengeStartTime;  // not written by any flow
  std::int32_t OpenNum = 0;                       // sessions started
  std::string lastTime;                           // time of the last login (saved time text)
  std::int32_t turntableCount = 0;                // lifetime wheel spins
  std::int32_t eggCount = 0;                      // lifetime golden eggs
  std::int32_t questCount = 0;                    // lifetime task claims
  std::int32_t pigCount = 0;                      // lifetime piggy bank payouts
  std::string lastWDTime;                         // earliest time of the next withdrawal (saved time text)
  bool isSetWDTime = false;                       // whether lastWDTime has been set
  std::string LotteryWin;                         // not written by any flow (saved time text)
  engine::Decimal lotteryAll = 200000000;         // the lottery pool shown
};
ENGINE_JSON_RECORD(UserNetInfo, rvCount, curLevel, guideStep, allmoney, pigMoney, passRedNum, openRedNum,
                   challengeCount, challengeStartTime, OpenNum, lastTime, turntableCount, eggCount,
                   questCount, pigCount, lastWDTime, isSetWDTime, LotteryWin, lotteryAll)

/// Today's counters. −1 in the two "left today" counts means none used yet (read as the day's limit).
struct UserCache0 {
  std::int32_t turntableCount = -1;                // wheel spins left today
  std::int32_t eggCount = -1;                      // egg plays left today
  std::int32_t questCount = 0;                     // daily task claims made today
  std::int32_t pigCount = 0;                       // piggy bank collections made today
  bool isContinueAdd = false;                      // whether the piggy bank accepts deposits
  std::int32_t curRvCount = 0;                     // rewarded videos started today
  std::int32_t questsCount = 1;                    // daily tasks ready to claim (the badge)
  std::optional<std::vector<Daily_Quest>> quests;  // today's tasks; none until they are made
  std::int32_t wdlimit = 0;                        // withdrawal payouts counted today
};
ENGINE_JSON_RECORD(UserCache0, turntableCount, eggCount, questCount, pigCount, isContinueAdd, curRvCount,
                   questsCount, quests, wdlimit)

struct UserCache21 {
  std::int32_t killEnemyCount = 0;
};
ENGINE_JSON_RECORD(UserCache21, killEnemyCount)

/// A date-time as saved records hold it: the local reading "yyyy-MM-dd HH:mm:ss"; empty for none
/// (the smallest date-time).
std::string SavedTimeText(const DateTime& time);
/// A saved time text read back in the device's zone; none for an empty or unreadable text.
std::optional<DateTime> ReadSavedTime(std::string_view text, const engine::IDevice& device);

class UserNetData : public FrameWork::Singleton<UserNetData> {
 public:
  /// The records; a default one is made on the first read and kept. Storing null stores a fresh
  /// default record (which is how a day starts afresh). Storing does not upload.
  UserNetInfo& userNetInfo();
  void SetUserNetInfo(std::optional<UserNetInfo> record);
  UserCache0& userCache0();
  void SetUserCache0(std::optional<UserCache0> record);
  UserCache21& userCache21();
  void SetUserCache21(std::optional<UserCache21> record);

  /// Sets the user info field `name`; with `isNeedAsync` the whole record is uploaded at once, else
  /// the change goes up with the next upload. A name the record does not have, or a field of
  /// another type, changes and uploads nothing (logged).
  void SaveUserInfo(std::string_view name, std::int32_t value, bool isNeedAsync);
  void SaveUserInfo(std::string_view name, const engine::Decimal& value, bool isNeedAsync);
  void SaveUserInfo(std::string_view name, bool value, bool isNeedAsync);
  /// Date-time fields; the smallest date-time clears the field.
  void SaveUserInfo(std::string_view name, const DateTime& value, bool isNeedAsync);
  /// Text fields (challengeStartTime); none stores null.
  void SaveUserInfo(std::string_view name, std::optional<std::string> value, bool isNeedAsync);
  void SaveUserInfo(std::string_view name, const char* value, bool isNeedAsync) {
    SaveUserInfo(name, value ? std::optional<std::string>(value) : std::nullopt, isNeedAsync);
  }
  /// Sets integer fields pairwise, then uploads the record; lists of different lengths do nothing.
  void SaveUserInfos(const std::vector<std::string>& names, const std::vector<std::int32_t>& values);

  /// Sets a daily record field and uploads "table0"; unknown names change nothing.
  void SaveUserCache0(std::string_view name, std::int32_t value);
  void SaveUserCache0(std::string_view name, bool value);
  /// Sets an evening record field and uploads "table21"; unknown names change nothing.
  void SaveUserCache21(std::string_view name, std::int32_t value);

  /// Upload the given record whole (usually the one held).
  void saveUserInfo(const UserNetInfo& record);
  void saveUserCache0(const UserCache0& record);
  void saveUserCache21(const UserCache21& record);

  /// Replaces each of today's tasks of the quest's type by the quest, uploading after each.
  void SaveDayQuests(const Daily_Quest& quest);
  /// Stores today's task list and uploads it.
  void SaveDayQuests(std::vector<Daily_Quest> quests);
  /// Counts one step of today's first task of `type` (none when there is none): below its maximum it
  /// goes up by one; reaching the maximum while unclaimed (status 0) makes it ready (status 1), adds
  /// one to the badge and sends "MSG_REFRESH_HOME_NUM" (false, "任务", badge). Not uploaded here.
  Daily_Quest* GetDayQuests(std::string_view type);

  /// Reads the three records from the server; each answer replaces its record (no stored entry: a
  /// fresh default). `allAnswered` runs once all three have answered; a failed read never answers.
  void ReadAll(std::function<void()> allAnswered);

  /// Sends the uploads that a previous run left unacknowledged (kept in the saved preferences).
  /// `allAnswered` runs when each has been answered once, successfully or not (at once when there is
  /// none, or when there is no user id to send them with: they then stay queued). Failed ones go on
  /// being retried.
  void SendPendingUploads(std::function<void()> allAnswered);
  /// Sends what waits, when it may go (called when the user record changes).
  void SendWaiting();

  /// The saved preference that keeps a record's unacknowledged upload.
  static std::string PendingPrefKey(std::string_view recordKey);
  /// The pause before the next try after `failures` failures in a row: 1, 2, 4 … 60 seconds.
  static double RetryDelaySeconds(int failures);
  /// Whether an upload of the record ("user_info", "table0", "table21") is in flight or waiting.
  bool IsUploading(std::string_view recordKey) const;

 private:
  friend class FrameWork::Singleton<UserNetData>;
  UserNetData() = default;

  enum Record : std::size_t { kInfo, kTable0, kTable21, kRecordCount };
  struct Queue {
    std::optional<std::string> waiting;   // the latest text not yet sent
    std::optional<std::string> inFlight;  // the text being sent
    const engine::Engine* flightEngine = nullptr;
    std::uint64_t flight = 0;  // names the current send, so a stale answer is ignored
    int failures = 0;          // in a row
    engine::TimerId retry;
    const engine::Engine* retryEngine = nullptr;
    std::vector<std::function<void()>> onAnswered;  // run at the next answer
  };
  static std::string_view RecordKey(Record record);

  void Upload(Record record, std::string text);
  void Pump(Record record);
  void Answered(Record record, std::uint64_t flight, bool delivered);
  bool RetryWaiting(const Queue& queue) const;
  void UploadInfo() { saveUserInfo(userNetInfo()); }
  void UploadCache0() { saveUserCache0(userCache0()); }

  std::optional<UserNetInfo> mUserNetInfo;
  std::optional<UserCache0> mUserCache0;
  std::optional<UserCache21> mUserCache21;
  std::array<Queue, kRecordCount> mQueues;
  // Owns the retry timers and guards the upload answers: they die with this object.
  engine::Object mLife;
};

}  // namespace candrel
