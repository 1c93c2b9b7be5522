#include "economy/CommHttpManager.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "server/transport/CommPaths.h"

namespace candrel {

namespace {

CommHttpClient* Client() {
  return CommHttpClient::Instance();
}

}  // namespace

const CommLoginResponse& CommHttpManager::UserInfo() const {
  return DataManager::Instance().UserInfo();
}

void CommHttpManager::SetUserInfo(CommLoginResponse info) {
  DataManager::Instance().SetUserInfo(std::move(info));
}

int CommHttpManager::appId() const {
  const CommHttpClient* client = Client();
  return client != nullptr ? client->config().appId : 0;
}

int CommHttpManager::getVersionCode(std::string_view versionText) {
  // The digits up to the first character that is neither a digit nor a dot ("1.2.3-beta" → 123).
  int64_t code = 0;
  bool anyDigit = false;
  for (char c : versionText) {
    if (c == '.') continue;
    if (c < '0' || c > '9') break;
    code = code * 10 + (c - '0');
    if (code > std::numeric_limits<int>::max()) return 0;
    anyDigit = true;
  }
  return anyDigit ? static_cast<int>(code) : 0;
}

int CommHttpManager::getVersionCode() const {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? getVersionCode(e->device().AppVersion()) : 0;
}

void CommHttpManager::updateUserInfo(UpdateUserRequest request,
                                     std::function<void(const CommLoginResponse&)> action,
                                     const engine::Object* owner) {
  request.user_id = UserInfo().ID;
  request.app_id = appId();
  request.app_version = std::to_string(getVersionCode());
  CommHttpClient* client = Client();
  if (client == nullptr) {
    engine::LogError("CommHttpManager: no server client; the user update is not sent");
    return;
  }
  const bool bound = owner != nullptr;
  engine::LifeRef requester = bound ? owner->Life() : engine::LifeRef();
  client->POST<UpdateUserResponse>(
      CommPaths::URL_UPDATE_USER, engine::ToJsonText(request),
      [this, action = std::move(action), bound, requester](bool success, const std::string&,
                                                           std::optional<UpdateUserResponse> data) {
        if (!success || !data) return;
        SetUserInfo(std::move(data->user_info));
        if (action && (!bound || requester.Alive())) action(UserInfo());
      });
}

}  // namespace candrel
