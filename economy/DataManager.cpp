// The counters that live in the saved user data (level, open count, advert counts, last login) are
// read from UserNetData at every read rather than copied once: the start-up reads, the daily start
// afresh and the account reset replace those records, and a copy taken before would then write stale
// counts back over them.

#include "economy/DataManager.h"

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"
#include "engine/text/StringFormat.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/TimeUtils.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {

namespace {

const engine::Decimal& CouponsPerYuan() {
  static const engine::Decimal value(10000);
  return value;
}

// Parses into a fresh record first, so a bad document never disturbs the one held.
template <class Record>
bool LoadDocument(std::string_view documentName, std::string_view jsonText, std::optional<Record>& held,
                  std::string& error) {
  Record parsed;
  if (!engine::FromJsonText(jsonText, parsed, error)) {
    engine::LogError(std::string(documentName) + ": " + error);
    return false;
  }
  // Assigning to an optional that already holds a record reuses its storage, so a reference from
  // CommConfig() or CommWDConfig() stays valid and reads the new values after a reload.
  held = std::move(parsed);
  return true;
}

CommLoginResponse DefaultUser() {
  CommLoginResponse fresh;
  fresh.is_black = 1;
  return fresh;
}

// The day of the year, 1 to 366, of the local reading.
int DayOfYear(const DateTime& time) {
  // Subtracting the day number of 1 January gives 0 for that day itself, hence the added 1. 1
  // March is 31 + 28 + 1 = 60, or 61 in a leap year.
  return static_cast<int>(DateTime::DaysFromCivil(time.Year(), time.Month(), time.Day()) -
                          DateTime::DaysFromCivil(time.Year(), 1, 1)) +
         1;
}

// True for 5, 10, 15, 20, 25 and 30. The lower bound keeps out 0, which also divides by 5.
bool IsMilestone(int total) {
  return total >= 5 && total <= 30 && total % 5 == 0;
}

}  // namespace

// Money units.

engine::Decimal RedpackAndMoney::GetRedPackByMoney(const engine::Decimal& money) {
  return money * CouponsPerYuan();
}

engine::Decimal RedpackAndMoney::GetMoneyByRedPack(const engine::Decimal& redpack) {
  // Multiplies by 0.0001 (1 with four decimal places), so no division has to be rounded: 12,345
  // coupons give 1.2345 yuan.
  return redpack * engine::Decimal::FromScaled(1, 4);
}

std::string RedpackAndMoney::MoneyText(const engine::Decimal& money) {
  return engine::StringFormat("{0:f2}元", money);
}

// Remote configuration.

const CommConfigBean& DataManager::CommConfig() {
  if (!commConfig) commConfig.emplace();
  return *commConfig;
}

void DataManager::SetCommConfig(CommConfigBean config) {
  commConfig = std::move(config);
}

bool DataManager::LoadCommConfig(std::string_view jsonText, std::string& error) {
  return LoadDocument("commonconfig", jsonText, commConfig, error);
}

const CommConfigWithDraw& DataManager::CommWDConfig() {
  if (!commWDConfig) commWDConfig.emplace();
  return *commWDConfig;
}

void DataManager::SetCommWDConfig(CommConfigWithDraw config) {
  commWDConfig = std::move(config);
}

bool DataManager::LoadCommWDConfig(std::string_view jsonText, std::string& error) {
  return LoadDocument("newvalue", jsonText, commWDConfig, error);
}

// The user record.

const CommLoginResponse& DataManager::UserInfo() {
  // The record comes from memory, then the saved preference, then DefaultUser(), and whichever is
  // found is held, so the preference is read at most once. That includes a call made with no
  // engine running: the default it holds stays until SetUserInfo().
  if (userInfo) return *userInfo;
  ProfileManager* profile = engine::Engine::Current() != nullptr ? ProfileManager::Instance() : nullptr;
  const std::string stored = profile != nullptr ? profile->GetString(KEY_COMM_USER_INFO) : std::string();
  if (!stored.empty()) {
    CommLoginResponse read;
    std::string error;
    if (engine::FromJsonText(stored, read, error)) {
      userInfo = std::move(read);
      return *userInfo;
    }
    // The stored copy stays as it is: the next record from the server replaces it.
    engine::LogError("DataManager: the saved user record does not read (" + error +
                     "); a default one is used");
  }
  userInfo = DefaultUser();
  return *userInfo;
}

void DataManager::SetUserInfo(CommLoginResponse info) {
  userInfo = std::move(info);
  if (engine::Engine::Current() != nullptr) {
    if (ProfileManager* profile = ProfileManager::Instance()) {
      // The token stays off the device.
      const engine::JsonValue whole = engine::ToJson(*userInfo);
      // Copied member by member because the record in memory keeps its token; a record read back
      // at the next start comes without one.
      engine::JsonValue kept = engine::JsonValue::MakeObject();
      for (const engine::JsonMember& m : whole.Members())
        if (m.key != "thirdparty_token") kept.Append(m.key, m.value);
      profile->SaveString(KEY_COMM_USER_INFO, engine::WriteJson(kept));
    }
  }
  // HasInstance() is asked first so that storing a user record does not create UserNetData as a
  // side effect.
  if (UserNetData::HasInstance()) UserNetData::Instance().SendWaiting();
}

// Saved counters.

DateTime DataManager::LastTime() const {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return DateTime();
  return ReadSavedTime(UserNetData::Instance().userNetInfo().lastTime, e->device()).value_or(DateTime());
}

void DataManager::SetLastTime(const DateTime& time) {
  UserNetData::Instance().SaveUserInfo("lastTime", time, true);
}

engine::Decimal DataManager::CurMoney() {
  // Copied from the user record on the first read and kept from then on: a later SetUserInfo()
  // does not change it, SetCurMoney() does.
  if (!curMoney) curMoney = UserInfo().money;
  return *curMoney;
}

void DataManager::SetCurMoney(const engine::Decimal& money) {
  curMoney = money;
  DotManager::Instance().userSet("user_current_balance",
                                 engine::JsonValue::MakeDecimal(RedpackAndMoney::GetRedPackByMoney(money)));
}

int DataManager::CurrentLevel() const {
  // Refreshes the member on the way, because SetCurrentLevel() compares a new level with the one
  // last read or stored here.
  mCurrentLevel = UserNetData::Instance().userNetInfo().curLevel;
  return mCurrentLevel;
}

void DataManager::SetCurrentLevel(int level) {
  // Has to come before the assignment below, or no level would be higher than the one held. With 7
  // held, 8 sets the property, while 7 or 5 is just saved and announced.
  if (level > mCurrentLevel)
    DotManager::Instance().userSet("Maxlevel_number", engine::JsonValue::MakeInt(level));
  mCurrentLevel = level;
  UserNetData::Instance().SaveUserInfo("curLevel", level, true);
  MsgDispatcher::SendMsg("DataManager", MsgNameDefine::MSG_SET_CURRENT_LEVEL, {level});
}

int DataManager::GetOpenNum() const {
  return UserNetData::Instance().userNetInfo().OpenNum;
}

void DataManager::SetGetOpenNum(int) {
  const int count = GetOpenNum() + 1;
  UserNetData::Instance().SaveUserInfo("OpenNum", count, true);
  DotManager::Instance().userSet("total_logintimes", engine::JsonValue::MakeInt(count));
}

void DataManager::SetGetLoginDyas(int days) {
  getLoginDyas = days;
  DotManager::Instance().userSet("total_logindays", engine::JsonValue::MakeInt(days));
}

int DataManager::getCurRvCount() const {
  return UserNetData::Instance().userCache0().curRvCount;
}

int DataManager::getRvCount() const {
  return UserNetData::Instance().userNetInfo().rvCount;
}

void DataManager::addCurRvCount() {
  UserNetData::Instance().SaveUserCache0("curRvCount", getCurRvCount() + 1);
}

void DataManager::addRvCount() {
  addCurRvCount();
  const int total = getRvCount() + 1;
  UserNetData::Instance().SaveUserInfo("rvCount", total, true);
  const std::string number = std::to_string(total);
  // The 3rd video sends adRVshow_over3 alone. The 5th sends adRVshow_over5 and, with the login
  // days at 0, DNU_RV_over5 too; the 6th sends neither.
  if (total == 3 || IsMilestone(total))
    DotManager::Instance().sendEvent("adRVshow_over" + number, DottingType::None);
  // The login days are -1 until SetStartDot() runs, so a video started before then sends no
  // first-day event.
  if (GetLoginDyas() == 0 && IsMilestone(total))
    DotManager::Instance().sendEvent("DNU_RV_over" + number, DottingType::None);
}

void DataManager::SetCallBackCount(int count) {
  mCallBackCount = count;
  // The count starts at 2: going to 1 sends nothing, going to 0 sends the update, and a later call
  // with 0 or less sends it again. Organic() is read at that moment, so the status has to be
  // stored before the count is lowered.
  if (mCallBackCount > 0) return;
  UpdateUserRequest request;
  request.af_status = Organic();
  request.android_id = SdkManager::Instance().getAndroidId();
  CommHttpManager::Instance().updateUserInfo(std::move(request));
}

// Start-up.

void DataManager::SetStartDot(const CommLoginResponse& info) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) {
    engine::LogError("DataManager: the start-up bookkeeping needs a running engine");
    return;
  }
  const engine::IDevice& device = e->device();
  // Has to be read before SetLastTime() below replaces the saved value; otherwise GetLastTime()
  // would give this login instead of the previous one.
  mLastTime = LastTime();

  const DateTime loginAt = FrameWork::TimeUtils::ToDateTime(static_cast<int32_t>(info.login_at), device);
  const DateTime createdAt = FrameWork::TimeUtils::ToDateTime(static_cast<int32_t>(info.created_at), device);
  SetLastTime(loginAt);

  // By day of the year alone: an account made on 31 December reads as far in the future on 1 January.
  SetGetLoginDyas(DayOfYear(loginAt) - DayOfYear(createdAt));

  ProfileManager* profile = ProfileManager::Instance();
  // Needs the login days set just above. The saved flag makes this happen once: a second login on
  // day 1 finds it at 1, and a player who first returns on day 2 does not get it.
  if (profile != nullptr && profile->GetInt(KEY_TWO_OPEN, 0) == 0 && GetLoginDyas() == 1) {
    profile->SaveInt(KEY_TWO_OPEN, 1);
    DotManager::Instance().sendEvent("day2open", DottingType::None);
    Config::Instance().isOpenPig = true;
  }

  DotManager::Instance().userSet("last_login", engine::JsonValue::MakeString(loginAt.ToString()));

  SetGetOpenNum(0);
  // Read back after the increase, so this opening is included. Both tests below are for equality,
  // so the third start does not repeat the step of the second, nor the sixth that of the fifth.
  const int opened = GetOpenNum();
  if (opened == 2) Config::Instance().isOpenPig = true;
  if (opened == 5) DotManager::Instance().sendAf("sessions_5", "{}");
}

}  // namespace candrel
