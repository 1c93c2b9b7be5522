// The shipped client settings and the local server's keys file must describe the same applications:
// the same IV and, for each of the two servers, the same application id and key. Checked both as
// files and by logging in, for each server, through Config's transport set-up against a GameServer
// that reads data/server/keys.json.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "devserver/GameServer.h"
#include "devserver/ServerKeysFile.h"
#include "economy/Config.h"
#include "economy/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "framework/resources/ProfileManager.h"
#include "platform/CurlHttpClient.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/CommLoginResponse.h"
#include "server/transport/CommHttpClient.h"
#include "server/transport/CommPaths.h"
#include "support/CurlEngine.h"
#include "support/ProcessReset.h"
#include "support/SourceFile.h"

namespace {

// Reads the settings from the source tree. A failed load is recorded with EXPECT and the settings
// are still returned, so the checks that follow may fail as well; the first message is the one to
// read.
candrel::GameSettings ShippedSettings() {
  candrel::GameSettings settings;
  std::string error;
  EXPECT_TRUE(candrel::LayGameSettings(testsupport::ReadSourceFile("data/settings.json"),
                                       "data/settings.json", settings, error))
      << error;
  return settings;
}

// Loads the keys with the devserver's own loader, so the file's form is checked along with its
// contents.
candrel::devserver::ServerKeys ShippedServerKeys() {
  candrel::devserver::ServerKeys keys;
  std::string error;
  EXPECT_TRUE(candrel::devserver::LoadServerKeys(std::string(CANDREL_SOURCE_DIR) + "/data/server/keys.json",
                                                 keys, error))
      << error;
  return keys;
}

TEST(SettingsAgreement, TheShippedSettingsHoldTheLocalServersKeys) {
  const candrel::GameSettings client = ShippedSettings();
  const candrel::devserver::ServerKeys server = ShippedServerKeys();
  // Compared inside EXPECT_TRUE so that a failure prints only the message and not the two values,
  // as EXPECT_EQ would.
  EXPECT_TRUE(client.iv == server.iv) << "the IVs differ";
  for (const candrel::ServerSettings* app : {&client.release, &client.test}) {
    SCOPED_TRACE(app->app_id);
    const auto key = server.appKeys.find(app->app_id);
    // Has to be an ASSERT: the next line reads through the iterator, which must not be end().
    ASSERT_NE(key, server.appKeys.end()) << "the local server does not know this application id";
    EXPECT_TRUE(key->second == app->key) << "the keys differ";  // not printed: a key stays out of logs
  }
  // Fixing both ids catches the release and test entries being swapped, which the loop above would
  // accept because each id would still match its own key.
  EXPECT_EQ(client.release.app_id, 72);
  EXPECT_EQ(client.test.app_id, 66);
}

TEST(SettingsAgreement, EachServerOfTheShippedSettingsLogsInToTheLocalServer) {
  testsupport::ProcessReset reset;
  testsupport::CurlEngine curl;
  auto* client = curl.engine().CreateNode("CommHttpClient")->AddComponent<candrel::CommHttpClient>();

  candrel::devserver::GameServerSettings serverSettings;
  serverSettings.keys = ShippedServerKeys();
  serverSettings.configFolder = std::string(CANDREL_SOURCE_DIR) + "/data/server";
  serverSettings.log = [](engine::LogLevel, std::string_view) {};
  candrel::devserver::GameServer server(serverSettings);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;

  candrel::GameSettings settings = ShippedSettings();
  // Needs the server to be started already, and has to come before SetSettings, which hands the
  // settings to Config.
  settings.server_url = server.BaseUrl();  // as the game does with its in-process server
  candrel::Config& config = candrel::Config::Instance();
  // SetSettings and ApplyServer report problems as text, so an empty string means success.
  ASSERT_EQ(config.SetSettings(settings), "");

  for (bool release : {true, false}) {
    SCOPED_TRACE(release ? "release" : "test");
    // The choice of server has to be stored before ApplyServer, which sets up the client for it;
    // the request then takes its application id from the same Config.
    candrel::ProfileManager::Instance()->SetServerRelease(release);
    ASSERT_EQ(config.ApplyServer(*client), "");
    candrel::CommLoginRequest request;
    request.app_id = config.appId();
    request.device_id = "agreement-device";
    request.app_version = "100";
    // The callback writes to these locals by reference, so the pass must not end normally before
    // RunUntil has seen `arrived`.
    bool arrived = false, success = false;
    std::optional<candrel::CommLoginResponse> user;
    client->POST<candrel::CommLoginResponse>(
        candrel::CommPaths::URL_LOGIN, engine::ToJsonText(request),
        [&](bool ok, const std::string&, std::optional<candrel::CommLoginResponse> data) {
          arrived = true;
          success = ok;
          user = std::move(data);
        });
    ASSERT_TRUE(curl.RunUntil([&] { return arrived; }));
    ASSERT_TRUE(success);
    // Comparing the id with this pass's application shows that the second pass does not go on
    // using the first one's server entry.
    EXPECT_EQ(user->app_id, config.appId());
  }
}

}  // namespace
