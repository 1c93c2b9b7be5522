// Upload queues. Each record has one queue; a save writes the record's text to the saved
// preferences first (only the latest text per record is kept there) and then to the queue's waiting
// slot, replacing what waited. Pump sends the waiting text when nothing of that record is in flight,
// no retry pause is running, a user id exists and an engine runs. An answer clears the flight: on
// success the preference is removed unless a newer text waits (the preference then holds that one);
// on failure the text goes back to the waiting slot unless a newer one took it, and a retry timer
// (real time, bound to this object) pumps again later. Answers carry the number of their send, so
// one that arrives after a flight was abandoned is ignored. A flight or timer that belonged to an
// engine that is no longer the current one is treated as lost: its text is sent again.

#include "economy/UserNetData.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>
#include <variant>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/TimeUtils.h"

namespace candrel {

namespace {

// The user info's fields by name and type. Date-time fields are texts held as saved time texts.
using InfoField =
    std::variant<std::int32_t UserNetInfo::*, engine::Decimal UserNetInfo::*, bool UserNetInfo::*,
                 std::optional<std::string> UserNetInfo::*, std::string UserNetInfo::*>;
// Ties a field's saved name to a pointer to member. The variant alternative that holds the pointer
// also records the field's type, which is how FindInfoField tells a wrong type from an unknown
// name.
struct NamedInfoField {
  std::string_view name;
  InfoField field;
};
// A field can be saved by name only if it is listed here. Names are compared exactly, case
// included, so "OpenNum" and "openNum" would be different fields.
const NamedInfoField kInfoFields[] = {
    {"rvCount", &UserNetInfo::rvCount},
    {"curLevel", &UserNetInfo::curLevel},
    {"guideStep", &UserNetInfo::guideStep},
    {"allmoney", &UserNetInfo::allmoney},
    {"pigMoney", &UserNetInfo::pigMoney},
    {"passRedNum", &UserNetInfo::passRedNum},
    {"openRedNum", &UserNetInfo::openRedNum},
    {"challengeCount", &UserNetInfo::challengeCount},
    {"challengeStartTime", &UserNetInfo::challengeStartTime},
    {"OpenNum", &UserNetInfo::OpenNum},
    {"lastTime", &UserNetInfo::lastTime},
    {"turntableCount", &UserNetInfo::turntableCount},
    {"eggCount", &UserNetInfo::eggCount},
    {"questCount", &UserNetInfo::questCount},
    {"pigCount", &UserNetInfo::pigCount},
    {"lastWDTime", &UserNetInfo::lastWDTime},
    {"isSetWDTime", &UserNetInfo::isSetWDTime},
    {"LotteryWin", &UserNetInfo::LotteryWin},
    {"lotteryAll", &UserNetInfo::lotteryAll},
};

// Returns a pointer into the static table, so it stays valid for the whole run and is applied to
// the record as `record.*(*field)`. Null means that nothing may be written, and the reason has
// already been logged.
template <class Member>
Member* FindInfoField(std::string_view name) {
  for (const NamedInfoField& f : kInfoFields) {
    if (f.name != name) continue;
    // Member is the pointer-to-member type itself, so an int32 value never lands in a Decimal
    // field: asking for "allmoney" with the wrong overload ends in the error below, without a
    // conversion.
    if (const Member* member = std::get_if<Member>(&f.field)) return const_cast<Member*>(member);
    engine::LogError("UserNetData: the user info field \"" + std::string(name) +
                     "\" has another type; nothing is saved");
    return nullptr;
  }
  engine::LogWarning("UserNetData: the user info has no field \"" + std::string(name) + "\"");
  return nullptr;
}

struct Cache0IntField {
  std::string_view name;
  std::int32_t UserCache0::*field;
};
// Only the daily record's integers are listed. Its switch isContinueAdd and its quest list have
// their own save methods.
constexpr Cache0IntField kCache0IntFields[] = {
    {"turntableCount", &UserCache0::turntableCount},
    {"eggCount", &UserCache0::eggCount},
    {"questCount", &UserCache0::questCount},
    {"pigCount", &UserCache0::pigCount},
    {"curRvCount", &UserCache0::curRvCount},
    {"questsCount", &UserCache0::questsCount},
    {"wdlimit", &UserCache0::wdlimit},
};

struct Cache21IntField {
  std::string_view name;
  std::int32_t UserCache21::*field;
};
constexpr Cache21IntField kCache21Fields[] = {{"killEnemyCount", &UserCache21::killEnemyCount}};

void LogUnknown(std::string_view record, std::string_view name) {
  engine::LogWarning("UserNetData: the " + std::string(record) + " has no field \"" + std::string(name) +
                     "\"");
}

// The preferences are reached only while an engine runs. Callers test for null and go on without
// them, so a save made with no engine is still queued in memory.
ProfileManager* Profile() {
  return engine::Engine::Current() != nullptr ? ProfileManager::Instance() : nullptr;
}

// The number must fill the whole piece: from_chars stops at the first character it can't use, so
// "1x" parses as 1 but fails the end check. Leading spaces fail too.
bool ReadNumber(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The smallest date-time stands for "no time" and is saved as an empty text, which ReadSavedTime
// answers with nullopt because of its length.
std::string SavedTimeText(const DateTime& time) {
  return time.IsMinValue() ? std::string() : time.ToString();
}

// Reads a saved time as local time in the device's zone. The separators' places are checked first,
// so the fixed substr offsets below stay within the 19 characters.
std::optional<DateTime> ReadSavedTime(std::string_view text, const engine::IDevice& device) {
  // "yyyy-MM-dd HH:mm:ss"
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadNumber(text.substr(0, 4), year) || !ReadNumber(text.substr(5, 2), month) ||
      !ReadNumber(text.substr(8, 2), day) || !ReadNumber(text.substr(11, 2), hour) ||
      !ReadNumber(text.substr(14, 2), minute) || !ReadNumber(text.substr(17, 2), second))
    return std::nullopt;
  const int64_t monthStart = DateTime::DaysFromCivil(year, month, 1);
  // The distance between two firsts of the month gives the month's length, leap years included:
  // from 2024-02-01 to 2024-03-01 is 29 days, so 2024-02-29 is accepted and 2023-02-29 is not.
  const int64_t daysInMonth = DateTime::DaysFromCivil(year, month + 1, 1) - monthStart;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  return FrameWork::TimeUtils::FromLocal(year, month, day, hour, minute, second, device);
}

// Records.

UserNetInfo& UserNetData::userNetInfo() {
  // Created on first use, so callers get a default record even before ReadAll has been answered.
  if (!mUserNetInfo) mUserNetInfo.emplace();
  return *mUserNetInfo;
}

// Nullopt means "start afresh", not "no record": a default record takes its place. This changes
// memory only; nothing is uploaded until a save follows.
void UserNetData::SetUserNetInfo(std::optional<UserNetInfo> record) {
  mUserNetInfo = record ? std::move(record) : std::optional<UserNetInfo>(UserNetInfo{});
}

UserCache0& UserNetData::userCache0() {
  if (!mUserCache0) mUserCache0.emplace();
  return *mUserCache0;
}

// TimeManager passes nullopt here at midnight. The counts, the switch and the quest list all
// return to their defaults together, and the queue is left alone, so a text already waiting is
// still sent.
void UserNetData::SetUserCache0(std::optional<UserCache0> record) {
  mUserCache0 = record ? std::move(record) : std::optional<UserCache0>(UserCache0{});
}

UserCache21& UserNetData::userCache21() {
  if (!mUserCache21) mUserCache21.emplace();
  return *mUserCache21;
}

// The evening counterpart, reset by TimeManager once 21:00 has passed.
void UserNetData::SetUserCache21(std::optional<UserCache21> record) {
  mUserCache21 = record ? std::move(record) : std::optional<UserCache21>(UserCache21{});
}

// Setting fields.

void UserNetData::SaveUserInfo(std::string_view name, std::int32_t value, bool isNeedAsync) {
  auto* field = FindInfoField<std::int32_t UserNetInfo::*>(name);
  if (field == nullptr) return;
  userNetInfo().*(*field) = value;
  if (isNeedAsync) UploadInfo();
}

void UserNetData::SaveUserInfo(std::string_view name, const engine::Decimal& value, bool isNeedAsync) {
  auto* field = FindInfoField<engine::Decimal UserNetInfo::*>(name);
  if (field == nullptr) return;
  userNetInfo().*(*field) = value;
  if (isNeedAsync) UploadInfo();
}

void UserNetData::SaveUserInfo(std::string_view name, bool value, bool isNeedAsync) {
  auto* field = FindInfoField<bool UserNetInfo::*>(name);
  if (field == nullptr) return;
  userNetInfo().*(*field) = value;
  if (isNeedAsync) UploadInfo();
}

// Date-times live in the record as plain texts, so this overload looks for std::string fields. The
// optional text fields belong to the overload below and are not found from here.
void UserNetData::SaveUserInfo(std::string_view name, const DateTime& value, bool isNeedAsync) {
  auto* field = FindInfoField<std::string UserNetInfo::*>(name);
  if (field == nullptr) return;
  userNetInfo().*(*field) = SavedTimeText(value);
  if (isNeedAsync) UploadInfo();
}

void UserNetData::SaveUserInfo(std::string_view name, std::optional<std::string> value, bool isNeedAsync) {
  auto* field = FindInfoField<std::optional<std::string> UserNetInfo::*>(name);
  if (field == nullptr) return;
  userNetInfo().*(*field) = std::move(value);
  if (isNeedAsync) UploadInfo();
}

// Saves several integers with one upload instead of one for each field. It is all or nothing:
// names[i] takes values[i], and lists of different lengths are refused.
void UserNetData::SaveUserInfos(const std::vector<std::string>& names,
                                const std::vector<std::int32_t>& values) {
  if (names.size() != values.size()) {
    engine::LogError("UserNetData: " + std::to_string(names.size()) + " field names for " +
                     std::to_string(values.size()) + " values; nothing is saved");
    return;
  }
  // Checked first, so a bad name leaves the record as it was.
  for (const std::string& name : names)
    if (FindInfoField<std::int32_t UserNetInfo::*>(name) == nullptr) return;
  for (std::size_t i = 0; i < names.size(); ++i)
    userNetInfo().*(*FindInfoField<std::int32_t UserNetInfo::*>(names[i])) = values[i];
  UploadInfo();
}

// Unlike SaveUserInfo, each successful save of the daily record is uploaded at once.
void UserNetData::SaveUserCache0(std::string_view name, std::int32_t value) {
  for (const Cache0IntField& f : kCache0IntFields) {
    if (f.name != name) continue;
    userCache0().*f.field = value;
    UploadCache0();
    return;
  }
  LogUnknown("daily record's integers", name);
}

void UserNetData::SaveUserCache0(std::string_view name, bool value) {
  if (name != "isContinueAdd") return LogUnknown("daily record's switches", name);
  userCache0().isContinueAdd = value;
  UploadCache0();
}

void UserNetData::SaveUserCache21(std::string_view name, std::int32_t value) {
  for (const Cache21IntField& f : kCache21Fields) {
    if (f.name != name) continue;
    userCache21().*f.field = value;
    saveUserCache21(userCache21());
    return;
  }
  LogUnknown("evening record", name);
}

// Replaces the whole entry of the same type, progress and status included. A type that is not in
// the list is not added, and nothing is uploaded then.
void UserNetData::SaveDayQuests(const Daily_Quest& quest) {
  UserCache0& day = userCache0();
  if (!day.quests) return;
  for (Daily_Quest& q : *day.quests) {
    if (q.type != quest.type) continue;
    q = quest;
    UploadCache0();
  }
}

void UserNetData::SaveDayQuests(std::vector<Daily_Quest> quests) {
  userCache0().quests = std::move(quests);
  UploadCache0();
}

// Not a plain lookup: each call moves the quest forward by one step. With curValue 2, maxValue 3
// and status 0, the call makes curValue 3, sets status to 1 and raises questsCount; a further call
// changes nothing. Nothing is uploaded here, so the caller has to save the change. The returned
// pointer goes into the quest list and must not be kept once that list is replaced.
Daily_Quest* UserNetData::GetDayQuests(std::string_view type) {
  UserCache0& day = userCache0();
  if (!day.quests) return nullptr;
  auto it = std::find_if(day.quests->begin(), day.quests->end(),
                         [type](const Daily_Quest& q) { return q.type == type; });
  if (it == day.quests->end()) return nullptr;
  if (it->curValue < it->maxValue) {
    ++it->curValue;
    // The status test keeps a quest from being counted twice in questsCount if its status had
    // already moved on.
    if (it->curValue >= it->maxValue && it->status == 0) {
      it->status = 1;
      ++day.questsCount;
      MsgDispatcher::SendMsg("UserNetData", MsgNameDefine::MSG_REFRESH_HOME_NUM,
                             {false, std::string("任务"), day.questsCount});
    }
  }
  return &*it;
}

// Uploads.

std::string_view UserNetData::RecordKey(Record record) {
  switch (record) {
    case kInfo:
      return Config::USER_INFO;
    case kTable0:
      return Config::USER_TABLE0;
    default:
      return Config::USER_TABLE21;
  }
}

// SendPendingUploads looks for texts left by an earlier run under this name, so changing the
// prefix would strand them.
std::string UserNetData::PendingPrefKey(std::string_view recordKey) {
  return "key_pending_upload_" + std::string(recordKey);
}

// Doubles from one second up to a minute: 1, 2, 4, 8, 16 and 32 seconds for failures 1 to 6. The
// seventh reaches 64 and is cut to 60. The loop stops once delay passes 60, so a long run of
// failures can't overflow it.
double UserNetData::RetryDelaySeconds(int failures) {
  double delay = 1;
  for (int i = 1; i < failures && delay < 60; ++i) delay *= 2;
  return std::min(delay, 60.0);
}

// A text held back by a retry pause or by a missing user id counts as uploading too. An unknown
// key gives false.
bool UserNetData::IsUploading(std::string_view recordKey) const {
  for (std::size_t r = 0; r < kRecordCount; ++r)
    if (RecordKey(static_cast<Record>(r)) == recordKey)
      return mQueues[r].waiting.has_value() || mQueues[r].inFlight.has_value();
  return false;
}

void UserNetData::saveUserInfo(const UserNetInfo& record) {
  Upload(kInfo, engine::ToJsonText(record));
}

void UserNetData::saveUserCache0(const UserCache0& record) {
  Upload(kTable0, engine::ToJsonText(record));
}

void UserNetData::saveUserCache21(const UserCache21& record) {
  Upload(kTable21, engine::ToJsonText(record));
}

// The preference is written before anything is sent, so a run that ends before the answer leaves
// the text for SendPendingUploads to find.
void UserNetData::Upload(Record record, std::string text) {
  if (ProfileManager* profile = Profile()) profile->SaveString(PendingPrefKey(RecordKey(record)), text);
  mQueues[record].waiting = std::move(text);
  Pump(record);
}

// The engine is compared before its scheduler is asked, because a timer id from an earlier engine
// means nothing to the current one.
bool UserNetData::RetryWaiting(const Queue& queue) const {
  engine::Engine* e = engine::Engine::Current();
  return queue.retry.IsSet() && e != nullptr && queue.retryEngine == e &&
         e->scheduler().IsPending(queue.retry);
}

// Safe to call at any moment: when a condition for sending is missing, the text just stays in the
// waiting slot until a later call.
void UserNetData::Pump(Record record) {
  Queue& q = mQueues[record];
  engine::Engine* e = engine::Engine::Current();
  if (q.inFlight) {
    if (e != nullptr && q.flightEngine == e) return;  // one at a time
    // Its engine is gone, and its answer with it.
    if (!q.waiting) q.waiting = std::move(q.inFlight);
    q.inFlight.reset();
  }
  if (!q.waiting || e == nullptr || RetryWaiting(q)) return;
  if (DataManager::Instance().UserInfo().ID == 0) return;  // no user to save for yet

  std::string text = std::move(*q.waiting);
  q.waiting.reset();
  // A copy is kept because the text itself is moved into the call, and a failed upload needs it
  // again. The flight's state is set before the call is made, so even an immediate answer would
  // find it.
  q.inFlight = text;
  q.flightEngine = e;
  const std::uint64_t flight = ++q.flight;
  // The life token is tested before `this` is used, so an answer that outlives this object does
  // nothing.
  CommHttpManager::SaveDone done = [life = mLife.Life(), this, record, flight](bool delivered) {
    if (life.Alive()) Answered(record, flight, delivered);
  };
  CommHttpManager& calls = CommHttpManager::Instance();
  switch (record) {
    case kInfo:
      calls.saveUserData(Config::USER_INFO, std::move(text), std::move(done));
      break;
    case kTable0:
      calls.SaveCache(Config::USER_TABLE0, 0, std::move(text), std::move(done));
      break;
    default:
      calls.SaveCache(Config::USER_TABLE21, 21, std::move(text), std::move(done));
      break;
  }
}

// Runs once for each flight. An abandoned flight fails the first test, either by its old number or
// because nothing is in flight.
void UserNetData::Answered(Record record, std::uint64_t flight, bool delivered) {
  Queue& q = mQueues[record];
  if (flight != q.flight || !q.inFlight) return;
  std::string text = std::move(*q.inFlight);
  q.inFlight.reset();
  q.flightEngine = nullptr;
  if (delivered) {
    q.failures = 0;
    if (!q.waiting)
      if (ProfileManager* profile = Profile()) profile->DeleteKey(PendingPrefKey(RecordKey(record)));
  } else {
    ++q.failures;
    if (!q.waiting) q.waiting = std::move(text);
    const double delay = RetryDelaySeconds(q.failures);
    engine::LogWarning("UserNetData: the upload of " + std::string(RecordKey(record)) +
                       " failed; trying again in " + std::to_string(static_cast<int>(delay)) + " s");
    if (engine::Engine* e = engine::Engine::Current()) {
      q.retryEngine = e;
      q.retry = e->scheduler().After(
          &mLife, delay,
          [this, record] {
            // Cleared before pumping, since Pump would otherwise take this very timer for a pause
            // still running and send nothing.
            mQueues[record].retry = {};
            mQueues[record].retryEngine = nullptr;
            Pump(record);
          },
          engine::Clock::Realtime);
    }
  }
  // The callbacks are moved out before they run, so one that queues another callback doesn't
  // disturb this loop. They run after a failure as well: they wait for an answer, not for a
  // success.
  std::vector<std::function<void()>> answered = std::move(q.onAnswered);
  q.onAnswered.clear();
  for (auto& fn : answered)
    if (fn) fn();
  // After a success this sends a newer text that came in during the flight; after a failure the
  // retry pause just set holds it back.
  Pump(record);
}

void UserNetData::SendWaiting() {
  for (std::size_t r = 0; r < kRecordCount; ++r) Pump(static_cast<Record>(r));
}

// Takes up the texts an earlier run left in the preferences. allAnswered runs once, when each of
// those records has had one answer, good or bad; with nothing to wait for it runs before this
// method returns.
void UserNetData::SendPendingUploads(std::function<void()> allAnswered) {
  auto remaining = std::make_shared<int>(0);
  auto done = std::make_shared<std::function<void()>>(std::move(allAnswered));
  ProfileManager* profile = Profile();
  const bool canSend = profile != nullptr && DataManager::Instance().UserInfo().ID != 0;
  for (std::size_t r = 0; r < kRecordCount && profile != nullptr; ++r) {
    const auto record = static_cast<Record>(r);
    const std::string key = PendingPrefKey(RecordKey(record));
    if (!profile->HasKey(key)) continue;
    Queue& q = mQueues[record];
    // A save of this run is newer than what the last run left, and is kept in its place.
    if (!q.waiting && !q.inFlight) q.waiting = profile->GetString(key);
    // Without a user id the text is queued but not waited for, as no answer could come and
    // allAnswered would be held up.
    if (!canSend) continue;
    ++*remaining;
    q.onAnswered.push_back([remaining, done] {
      if (--*remaining == 0 && *done) (*done)();
    });
  }
  if (*remaining == 0) {
    if (*done) (*done)();
    return;
  }
  // Sending starts only after all records are counted. If it began inside the loop, a quick first
  // answer could bring the count to zero while others were still to be added.
  SendWaiting();
}

void UserNetData::ReadAll(std::function<void()> allAnswered) {
  // Must equal the number of reads started below. The counter is shared through the pointer
  // because each callback holds its own copy of `answered`.
  auto remaining = std::make_shared<int>(3);
  auto answered = [remaining, done = std::move(allAnswered)] {
    if (--*remaining == 0 && done) done();
  };
  CommHttpManager& calls = CommHttpManager::Instance();
  calls.getUserData<UserNetInfo>(
      Config::USER_INFO,
      [this, answered](bool, std::optional<UserNetInfo> record) {
        // The success flag is ignored: an answer without a record sets a default one and still
        // counts, so a failed read doesn't hold up allAnswered. The record is set before
        // answered() so that the last callback finds all three in place.
        SetUserNetInfo(std::move(record));
        answered();
      },
      &mLife);
  calls.getCacheData<UserCache0>(
      Config::USER_TABLE0,
      [this, answered](bool, std::optional<UserCache0> record) {
        SetUserCache0(std::move(record));
        answered();
      },
      &mLife);
  calls.getCacheData<UserCache21>(
      Config::USER_TABLE21,
      [this, answered](bool, std::optional<UserCache21> record) {
        SetUserCache21(std::move(record));
        answered();
      },
      &mLife);
}

}  // namespace candrel
