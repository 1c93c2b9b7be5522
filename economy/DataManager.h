#pragma once
// What the client knows about the player between server calls: the records that arrive at start-up
// (the user record and the two remote configurations), the balance, the level the player plays next
// and the counters mirrored into the saved user data (UserNetData), each saved when it changes.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Decimal.h"
#include "framework/singletons/Singleton.h"
#include "framework/util/DateTime.h"
#include "server/records/CommConfigBean.h"
#include "server/records/CommConfigWithDraw.h"
#include "server/records/CommLoginResponse.h"

namespace candrel {

/// Money units: balances are yuan, rewards are red packet coupons, 10,000 coupons to the yuan. Both
/// conversions are exact.
struct RedpackAndMoney {
  static engine::Decimal GetRedPackByMoney(const engine::Decimal& money);
  static engine::Decimal GetMoneyByRedPack(const engine::Decimal& redpack);
  /// A balance as the screens show it: two places, rounded half away from zero, then "元".
  static std::string MoneyText(const engine::Decimal& money);
};

class DataManager : public FrameWork::Singleton<DataManager> {
 public:
  static constexpr std::string_view KEY_TWO_OPEN = "key_two_open";
  static constexpr std::string_view KEY_COMM_USER_INFO = "key_comm_http_user_info";

  /// The "commonconfig" record. Until one is stored this is an empty record (every section null),
  /// made on the first read and kept. References stay valid when a later record replaces it.
  const CommConfigBean& CommConfig();
  void SetCommConfig(CommConfigBean config);
  /// Reads a "commonconfig" document and holds it. On failure returns false with `error` naming the
  /// field path, logs it, and keeps the record held before.
  bool LoadCommConfig(std::string_view jsonText, std::string& error);

  /// The "newvalue" record, with the same empty-until-stored behaviour as CommConfig().
  const CommConfigWithDraw& CommWDConfig();
  void SetCommWDConfig(CommConfigWithDraw config);
  /// As LoadCommConfig, for a "newvalue" document.
  bool LoadCommWDConfig(std::string_view jsonText, std::string& error);
  /// The withdrawal options; empty until stored.
  std::vector<WithdrawConfig>& WithdrawCfg() { return mWithdrawCfg; }
  void SetWithdrawCfg(std::vector<WithdrawConfig> options) { mWithdrawCfg = std::move(options); }

  /// The server's user record. Until one is held it is read from the saved preference
  /// "key_comm_http_user_info"; with none stored (or an unreadable one, logged) it is a default record
  /// (`is_black` 1, balance 0). Storing it also saves its JSON there, without `thirdparty_token`, and
  /// lets the saved data wait for a user id go out.
  const CommLoginResponse& UserInfo();
  void SetUserInfo(CommLoginResponse info);

  /// The last login created a new account.
  bool IsFirstLogin() const { return isFirstLogin; }
  void SetIsFirstLogin(bool value) { isFirstLogin = value; }
  /// Paid withdrawals per tier amount (keyed by the amount's decimal text), and the number of the
  /// user's withdrawal records.
  std::map<std::string, int>& WithDrawCounts() { return mWithDrawCounts; }
  int WithdrawRecord() const { return mWithdrawRecord; }
  void SetWithdrawRecord(int count) { mWithdrawRecord = count; }

  /// The previous login's time, taken at start-up before this login's time is stored; the smallest
  /// date-time when there was none.
  const DateTime& GetLastTime() const { return mLastTime; }
  /// The saved time of the last login (the smallest date-time for none); storing it saves it.
  DateTime LastTime() const;
  void SetLastTime(const DateTime& time);

  /// The balance in yuan: the user record's `money` until one is stored. Storing it sets the
  /// analytics user property "user_current_balance" to the balance in coupons.
  engine::Decimal CurMoney();
  void SetCurMoney(const engine::Decimal& money);
  /// The balance as the screens show it ("1.23元").
  std::string CurMoneyText() { return RedpackAndMoney::MoneyText(CurMoney()); }

  /// The level the player plays next, as the saved user info holds it. Storing it sets the analytics
  /// user property "Maxlevel_number" when it is higher than the one held, saves it and tells the main
  /// screen ("MSG_SET_CURRENT_LEVEL").
  int CurrentLevel() const;
  void SetCurrentLevel(int level);

  /// Times the game has been opened (the saved OpenNum). Storing adds one to it, whatever the value
  /// passed, saves it and sets the user property "total_logintimes".
  int GetOpenNum() const;
  void SetGetOpenNum(int ignored = 0);
  /// Days from the account's creation to this login, by day of the year; −1 until start-up sets it.
  int GetLoginDyas() const { return getLoginDyas; }
  void SetGetLoginDyas(int days);

  /// Rewarded videos started today and in total, as the saved records hold them.
  int getCurRvCount() const;
  int getRvCount() const;
  /// A rewarded video started: both counts go up by one and are saved, with the analytics events
  /// of the milestones (3, then every 5 up to 30; on the account's first day also "DNU_RV_over").
  void addRvCount();

  /// The install's attribution status; read as "Organic" while the attribution service has not said.
  std::string Organic() const { return mOrganic.empty() ? std::string("Organic") : mOrganic; }
  void SetOrganic(std::string status) { mOrganic = std::move(status); }
  /// Start-up results still awaited before the user record is updated; at 0 or below the update is
  /// sent with the attribution status and the device's Android id.
  int CallBackCount() const { return mCallBackCount; }
  void SetCallBackCount(int count);

  /// The start-up bookkeeping after login, with the login's user record: the previous login time,
  /// the days since the account was made, the day-two and open-count treatments.
  void SetStartDot(const CommLoginResponse& info);

 private:
  friend class FrameWork::Singleton<DataManager>;
  DataManager() = default;
  void addCurRvCount();

  std::optional<CommConfigBean> commConfig;
  std::optional<CommConfigWithDraw> commWDConfig;
  std::vector<WithdrawConfig> mWithdrawCfg;
  std::optional<CommLoginResponse> userInfo;
  bool isFirstLogin = false;
  std::map<std::string, int> mWithDrawCounts;
  int mWithdrawRecord = 0;
  DateTime mLastTime;
  std::optional<engine::Decimal> curMoney;  // none: not loaded
  int getLoginDyas = -1;
  std::string mOrganic;
  int mCallBackCount = 2;
  mutable int mCurrentLevel = -1;  // the level last stored or read
};

}  // namespace candrel
