#pragma once
// The one place that knows the game server's calls. Each operation fills its request record from its
// arguments and the stored user record, sends it through CommHttpClient (encrypted, in the envelope)
// and, when the answer comes, updates the stored user record and calls its caller back, on the main
// thread. A callback given an `owner` runs only while the owner lives; the manager's own handling of
// an answer (the stored user record, analytics) happens whether it does or not, so a server-confirmed
// change is never lost with a closed dialog. User ids come from the stored user record
// (DataManager::UserInfo), the application id from CommHttpClient's current server. Without a
// CommHttpClient nothing is sent and the call fails at once: reported as "http_网络错误" by the
// calls that report failures, the device's time for GetServerDate, silence for the silent ones.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "framework/singletons/Singleton.h"
#include "framework/util/DateTime.h"
#include "server/records/CheckAd.h"
#include "server/records/CommLoginResponse.h"
#include "server/records/ServerReward.h"
#include "server/records/UpdateUser.h"
#include "server/records/WithDraw.h"
#include "server/transport/CommHttpClient.h"

namespace candrel {

class CommHttpManager : public FrameWork::Singleton<CommHttpManager> {
 public:
  /// The unique id and the publisher revenue of the last rewarded video impression, written by the
  /// rewarded-video wrapper when it grants a reward; sent by checkAd.
  std::string uuId;
  engine::Decimal lastEcpm;

  /// The stored user record (DataManager's).
  const CommLoginResponse& UserInfo() const;
  void SetUserInfo(CommLoginResponse info);
  /// The current server's application id.
  int appId() const;

  /// The version text's pieces joined without their dots, read as a decimal integer ("1.2.3" → 123,
  /// "1.10.0" → 1100); reading stops at the first character that is neither digit nor dot ("1.2.3-beta"
  /// → 123); 0 when the text has no digits or the number does not fit.
  static int getVersionCode(std::string_view versionText);
  /// The application's own version code (from the engine's application version).
  int getVersionCode() const;

  using LoginAction =
      std::function<void(bool success, const std::string& message, std::optional<CommLoginResponse> record)>;
  /// The visitor login by device.
  void login(LoginAction action, const engine::Object* owner = nullptr);
  /// Binds a WeChat account to the same user.
  void bind(std::string_view token, std::string_view openId,
            std::function<void(bool success, std::optional<CommLoginResponse> record)> action,
            const engine::Object* owner = nullptr);

  /// Fetches the configuration document `configKey` and hands it over read as T. Silent on failure: a
  /// failed call or a document that does not read as T (logged) calls nothing back.
  template <class T>
  void getConfig(std::string_view configKey, std::function<void(T)> action,
                 const engine::Object* owner = nullptr) {
    GetConfigText(
        configKey,
        [action = std::move(action), key = std::string(configKey)](const std::string& value) {
          T record;
          std::string error;
          if (!engine::FromJsonText(value, record, error)) {
            engine::LogError("configuration \"" + key + "\" does not read: " + error);
            return;
          }
          if (action) action(std::move(record));
        },
        owner);
  }

  /// Completes `request` with the user id, the application id and the version code text and sends
  /// it; on success the answer's user record is stored and handed to `action`. Silent on failure.
  void updateUserInfo(UpdateUserRequest request, std::function<void(const CommLoginResponse&)> action = {},
                      const engine::Object* owner = nullptr);
  /// Reports the device's fingerprint and Android ids, and takes the server's device verdict.
  void getDeviceInfo(std::string_view location);

  /// Whether a save reached the server and was accepted.
  using SaveDone = std::function<void(bool delivered)>;
  /// Saves `value` (a JSON text) under `key` in the user data.
  void saveUserData(std::string_view key, std::string value, SaveDone done = {});
  /// Reads the user data stored under `key`, as T: res(true, record) when an entry is stored (the
  /// first one counts), res(false, none) when none is. Silent on a failed call; an entry that does
  /// not read as T is logged and reported as none.
  template <class T>
  void getUserData(std::string_view key, std::function<void(bool found, std::optional<T> record)> res,
                   const engine::Object* owner = nullptr) {
    GetUserDataText(key, Parsed<T>(std::string(key), std::move(res)), owner);
  }
  /// Saves `value` (a JSON text) as the cache table `table_name`, started afresh at `hour`.
  void SaveCache(std::string_view table_name, int hour, std::string value, SaveDone done = {});
  /// Reads the cache table `table_name`, answered like getUserData.
  template <class T>
  void getCacheData(std::string_view table_name, std::function<void(bool found, std::optional<T> record)> res,
                    const engine::Object* owner = nullptr) {
    GetCacheDataText(table_name, Parsed<T>(std::string(table_name), std::move(res)), owner);
  }

  /// The server's time as a local date-time; the device's local time when the call fails. `action`
  /// runs exactly once (unless its owner dies first).
  void GetServerDate(std::function<void(const DateTime& serverTime)> action,
                     const engine::Object* owner = nullptr);

  /// Resets the account: the whole of it for a new user, otherwise the balance fields after the local
  /// saved data is reset. A confirmed reset clears the saved preferences and quits the application.
  void ResetUser(bool isNewUser);

  /// Requests a payout of `money` yuan to the bound WeChat account.
  void RequestWithDraw(const engine::Decimal& money, CommCallback<WithDrawResponse> action,
                       const engine::Object* owner = nullptr);
  /// The past payouts (only today's, by server time, when the configuration says so).
  void GetWithDrawList(CommCallback<WithDrawListResponse> action, const engine::Object* owner = nullptr);
  /// The server's check of the last rewarded video impression.
  void checkAd(CommCallback<CheckAdInfo> action, int isMoney, const engine::Object* owner = nullptr);
  /// A red packet amount granted by the server; none (after a toast) when it is refused or fails.
  void GetServerReward(std::string_view type, int id,
                       std::function<void(std::optional<ServerRewardInfo> info)> action,
                       const engine::Decimal& money, const engine::Object* owner = nullptr);

 private:
  friend class FrameWork::Singleton<CommHttpManager>;
  CommHttpManager() = default;

  using TextAnswer = std::function<void(bool found, const std::string& value)>;
  template <class T>
  static TextAnswer Parsed(std::string name, std::function<void(bool, std::optional<T>)> res) {
    return [res = std::move(res), name = std::move(name)](bool found, const std::string& value) {
      if (!res) return;
      if (!found) return res(false, std::nullopt);
      T record;
      std::string error;
      if (!engine::FromJsonText(value, record, error)) {
        engine::LogError("saved data \"" + name + "\" does not read: " + error);
        return res(false, std::nullopt);
      }
      res(true, std::move(record));
    };
  }
  void GetConfigText(std::string_view configKey, std::function<void(const std::string& value)> action,
                     const engine::Object* owner);
  void GetUserDataText(std::string_view key, TextAnswer res, const engine::Object* owner);
  void GetCacheDataText(std::string_view table_name, TextAnswer res, const engine::Object* owner);
};

}  // namespace candrel
