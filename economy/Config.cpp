// Every per-server value is read through ProfileManager's ServerRelease when it is asked for, so a
// change of the switch shows in the next read; the transport holds copies, which ApplyServer renews.
// Without an engine (no saved preferences) the production server is the one in use, as the switch's
// default says.

#include "economy/Config.h"

#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "framework/resources/ProfileManager.h"
#include "framework/views/LogicTips.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

// Missing preferences count as release, so callers need no null check of their own.
bool ServerRelease() {
  const ProfileManager* profile = ProfileManager::Instance();
  return profile == nullptr || profile->ServerRelease();
}

}  // namespace

// Shows the toast on each refused call; code that just needs the answer can read isGiveRed.
bool Config::IsGiveRed() {
  if (isGiveRed) return true;
  LogicTips::AddTips(DOG_USER_TIP());
  return false;
}

// With a limit of 20, count 19 gives false; 20 sends the event, shows the toast and gives true; 21
// does the same without the event. Repeated calls at 20 send it again.
bool Config::IsMaxRv() {
  const int count = UserNetData::Instance().userCache0().curRvCount;
  const int limit = DataManager::Instance().CommConfig().rv_amount_limit;
  if (count == limit) DotManager::Instance().sendEvent("rv_limit", DottingType::Tga);
  isMaxRV = count >= limit;
  if (!isMaxRV) return false;
  LogicTips::AddTips(DOG_USER_RVMAX);
  return true;
}

std::string Config::DOG_USER_TIP() const {
  return "<size=35>检测到您是不合法用户，有问题请联系邮箱\r\n" + Email() + "</size>";
}

const std::string& Config::AppVersion() {
  // An empty text means not read yet, so a call made before the engine exists gives an empty text
  // and a later one tries again.
  if (mAppVersion.empty())
    if (engine::Engine* e = engine::Engine::Current()) mAppVersion = e->device().AppVersion();
  return mAppVersion;
}

std::string Config::APPLICATION_ID() const {
  if (!mSettings.package_id.empty()) return mSettings.package_id;
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->device().PackageId() : std::string();
}

int Config::appId() const {
  return ServerRelease() ? release_appID() : debug_appID();
}

const std::string& Config::appKey() const {
  return ServerRelease() ? release_key() : debug_key();
}

// The override replaces the address alone: with server_url set and ServerRelease off, requests go
// to the override with the test id and key.
const std::string& Config::BaseUrl() const {
  if (!mSettings.server_url.empty()) return mSettings.server_url;
  return ServerRelease() ? RELEASE_URL() : DEBUG_URL();
}

const std::string& Config::WeChatApiUrl() const {
  return mSettings.native.wx_api.empty() ? BaseUrl() : mSettings.native.wx_api;
}

bool Config::isShock() const {
  const ProfileManager* profile = ProfileManager::Instance();
  return profile == nullptr || profile->ShockState();
}

// Without preferences the choice is dropped and isShock stays true.
void Config::SetisShock(bool on) {
  if (ProfileManager* profile = ProfileManager::Instance()) profile->SetShockState(on);
}

// Checked before the move, so refused settings leave mSettings untouched.
std::string Config::SetSettings(GameSettings settings) {
  if (std::string problem = SettingsProblem(settings); !problem.empty()) return problem;
  mSettings = std::move(settings);
  return {};
}

std::string Config::ApplyServer(CommHttpClient& client) const {
  if (BaseUrl().empty()) return "no deployment settings are held";
  // The keys go first because SetKeys can refuse them: the early return then leaves the client's
  // address and ids as they were.
  if (std::string problem = AesCbcUtil::SetKeys(CipherKeys{appKey(), mSettings.iv}); !problem.empty())
    return problem;
  client.SetConfig(CommHttpConfig{BaseUrl(), appId(), APPLICATION_ID()});
  return {};
}

}  // namespace candrel
