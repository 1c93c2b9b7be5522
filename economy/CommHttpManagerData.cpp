// The saved-data calls and the account reset. Saves report whether the server took them (HTTP 200
// and an envelope with code 0), so that the upload queues can keep and retry what did not arrive;
// reads stay silent on failure. Without a CommHttpClient in the running scene nothing can be sent:
// saves report failure at once and reads answer nothing.

#include <memory>
#include <utility>

#include "economy/CommHttpManager.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/data/Json.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/ApplicationQuit.h"
#include "server/records/ResetUser.h"
#include "server/records/UserDataRecords.h"
#include "server/transport/CommPaths.h"

namespace candrel {

namespace {

// The envelope is read and its code checked; what its data holds does not matter.
using Acknowledgement = std::optional<engine::JsonValue>;

// The client is looked up anew on each call, so no pointer is kept between calls. `what` is worded
// as the consequence and ends the warning; callers must test for null before using the result.
CommHttpClient* Client(std::string_view what) {
  CommHttpClient* client = CommHttpClient::Instance();
  if (client == nullptr) engine::LogWarning("CommHttpManager: no server client runs; " + std::string(what));
  return client;
}

int UserId() {
  return DataManager::Instance().UserInfo().ID;
}

// Takes the request already serialized and passes on only the success flag; message and data are
// dropped. No owner is given to POST, so whatever `done` captures must stay valid until the answer
// comes.
void PostSave(CommHttpClient& client, std::string_view path, std::string request,
              CommHttpManager::SaveDone done) {
  client.POST<Acknowledgement>(
      path, std::move(request),
      [done = std::move(done)](bool success, const std::string&, std::optional<Acknowledgement>) {
        if (done) done(success);
      });
}

// The first stored entry's value, or none.
template <class Response>
CommCallback<Response> FirstEntry(std::function<void(bool found, const std::string& value)> res) {
  // A failed call or a missing answer ends here without calling `res`. With entries "a" and "b"
  // stored, `res` gets (true, "a"); an entry whose data_v is null still counts as found and gives
  // an empty text.
  return [res = std::move(res)](bool success, const std::string&, std::optional<Response> answer) {
    if (!success || !answer || !res) return;
    // Must come before front(), which is undefined on an empty container.
    if (answer->data.empty()) return res(false, std::string());
    res(true, answer->data.front().data_v.value_or(std::string()));
  };
}

}  // namespace

void CommHttpManager::saveUserData(std::string_view key, std::string value, SaveDone done) {
  CommHttpClient* client = Client("the user data \"" + std::string(key) + "\" is not saved");
  if (client == nullptr) {
    // Runs before saveUserData returns, so a caller must have its own state ready before it calls.
    if (done) done(false);
    return;
  }
  UserDataSaveRequest request;
  request.user_id = UserId();
  // Taken from the client's own configuration, so the id belongs to the server the client is
  // pointed at, even if the switch has changed since ApplyServer last ran.
  request.app_id = client->config().appId;
  request.data.push_back(UserData{std::string(key), std::move(value)});
  PostSave(*client, CommPaths::URL_USER_DATA, engine::ToJsonText(request), std::move(done));
}

void CommHttpManager::SaveCache(std::string_view table_name, int hour, std::string value, SaveDone done) {
  CommHttpClient* client = Client("the table \"" + std::string(table_name) + "\" is not saved");
  if (client == nullptr) {
    if (done) done(false);
    return;
  }
  CacheUserSaveRequest request;
  request.user_id = UserId();
  request.app_id = client->config().appId;
  request.hour = hour;
  request.table_name = std::string(table_name);
  // The entry's name is the same for each table; table_name alone tells tables apart, and
  // FirstEntry reads the value back without looking at the name.
  request.data.push_back(UserData{std::string("user"), std::move(value)});
  PostSave(*client, CommPaths::URL_USER_CACHE, engine::ToJsonText(request), std::move(done));
}

void CommHttpManager::GetUserDataText(std::string_view key, TextAnswer res, const engine::Object* owner) {
  CommHttpClient* client = Client("the user data \"" + std::string(key) + "\" is not read");
  if (client == nullptr) return;
  UserDataGetRequest request;
  request.user_id = UserId();
  request.app_id = client->config().appId;
  request.key.push_back(std::string(key));
  client->POST<UserDataGetResponse>(CommPaths::URL_GET_USER_DATA, engine::ToJsonText(request),
                                    FirstEntry<UserDataGetResponse>(std::move(res)), true, true, owner);
}

void CommHttpManager::GetCacheDataText(std::string_view table_name, TextAnswer res,
                                       const engine::Object* owner) {
  CommHttpClient* client = Client("the table \"" + std::string(table_name) + "\" is not read");
  if (client == nullptr) return;
  CacheUserGetRequest request;
  request.user_id = UserId();
  request.app_id = client->config().appId;
  request.table_name = std::string(table_name);
  client->POST<CacheUserGetResponse>(CommPaths::URL_GET_USER_CACHE, engine::ToJsonText(request),
                                     FirstEntry<CacheUserGetResponse>(std::move(res)), true, true, owner);
}

void CommHttpManager::ResetUser(bool isNewUser) {
  CommHttpClient* client = Client("the account is not reset");
  if (client == nullptr) return;
  const CommLoginResponse& user = DataManager::Instance().UserInfo();
  ResetUserRequest request;
  request.user_id = user.ID;
  request.app_id = client->config().appId;
  request.device_id = user.device_id;
  // For an existing user these local resets run before the request is sent and do not wait for the
  // answer; without a client the early return above leaves them undone.
  if (!isNewUser) {
    request.Fields = std::vector<std::string>{"money", "total_money", "coin"};
    UserNetData& saved = UserNetData::Instance();
    // The cache is cleared first, then saved from userCache0(), so that the save takes the state
    // after the clearing; the other way round would store the old values.
    saved.SetUserCache0(std::nullopt);
    saved.saveUserCache0(saved.userCache0());
    saved.SaveUserInfo("curLevel", 1, false);
    saved.SaveUserInfo("pigMoney", engine::Decimal(0), false);
    saved.SaveUserInfo("rvCount", 0, true);
  }
  client->POST<ResetUserResponse>(
      CommPaths::URL_RESETUSER, engine::ToJsonText(request),
      [](bool success, const std::string&, std::optional<ResetUserResponse> answer) {
        // Success alone is not a confirmation: an answer with effect 0 leaves the preferences and
        // the running application as they are.
        if (!success || !answer || answer->effect <= 0) return;
        if (ProfileManager* profile = ProfileManager::Instance()) profile->DeleteAll();
        ApplicationQuit::Quit();
      });
}

}  // namespace candrel
