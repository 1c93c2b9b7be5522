// The game and its server end to end: candrel, headless with the bot, starts its local server on a
// free port of 127.0.0.1 with a database in the profile folder, logs in over real HTTP, reads its
// configuration and saved progress, and plays until levels are won. Afterwards the database, read
// through a server of its own and the client's stack, holds the level reached and the enemies
// defeated; a second run on the same profile starts at that level.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/GameServer.h"
#include "devserver/ServerKeysFile.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "engine/standins/FakeDevice.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/CommLoginResponse.h"
#include "server/records/UserDataRecords.h"
#include "server/records/WithDraw.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "server/transport/CommPaths.h"
#include "support/CurlEngine.h"
#include "support/ProcessReset.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using candrel::CommHttpClient;
namespace CommPaths = candrel::CommPaths;

constexpr int kReleaseAppId = 72;  // the shipped settings pick the release server
const fs::path kData = fs::path(CANDREL_SOURCE_DIR) / "data";

struct RunResult {
  int status = -1;
  std::string out;
};

RunResult PlayHeadless(const fs::path& profile, int seconds, const std::string& more = {}) {
  testsupport::TempDir dir;
  const fs::path out = dir.path() / "out.txt";
  const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + CANDREL_BINARY +
                              "' --headless --bot --seed 3 --seconds " + std::to_string(seconds) +
                              " --data '" + kData.string() + "' --profile '" + profile.string() + "' " +
                              more + " > '" + out.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(out);
  r.out.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

/// The number after `label` on its line of `text`; nullopt without one.
std::optional<int> NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(text.c_str() + at + label.size());
}

/// The exact amount after `label` on its line of `text` (up to the next space); nullopt without one.
std::optional<engine::Decimal> AmountAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + label.size();
  return engine::Decimal::Parse(text.substr(from, text.find_first_of(" \n", from) - from));
}

/// The money figures of a run's summary: coupons shown as credited, videos watched, the balance the
/// game shows and the one its server keeps (yuan).
struct Money {
  engine::Decimal credited, shown, server, earned;  // earned: all the server ever credited
  int videos = 0;
};
std::optional<Money> MoneyOf(const std::string& out) {
  const auto credited = AmountAfter(out, "coupons credited: ");
  const auto shown = AmountAfter(out, "balance: ");
  const auto server = AmountAfter(out, " yuan shown, ");
  const auto earned = AmountAfter(out, " yuan on the server (");
  const auto videos = NumberAfter(out, "videos watched: ");
  if (!credited || !shown || !server || !earned || !videos) return std::nullopt;
  return Money{*credited, *shown, *server, *earned, *videos};
}

const engine::Decimal kCouponsPerYuan(10000);

/// A server of the test's own on the game's database, and the client's stack to ask it.
class DatabaseReader {
 public:
  explicit DatabaseReader(const fs::path& database) {
    devserver_settings_.database = database.string();
    devserver_settings_.configFolder = kData / "server";
    std::string error;
    EXPECT_TRUE(
        candrel::devserver::LoadServerKeys(kData / "server" / "keys.json", devserver_settings_.keys, error))
        << error;
    const auto keys = devserver_settings_.keys.appKeys.find(kReleaseAppId);
    EXPECT_NE(keys, devserver_settings_.keys.appKeys.end());
    if (keys == devserver_settings_.keys.appKeys.end()) return;
    EXPECT_EQ(candrel::AesCbcUtil::SetKeys({keys->second, devserver_settings_.keys.iv}), "");
    server_ = std::make_unique<candrel::devserver::GameServer>(devserver_settings_);
    // The game's headless server stood at the fake device's clock; so does this one, so that the
    // cache tables read as the game left them.
    server_->SetTime(engine::FakeDevice().nowUnixMillis / 1000);
    EXPECT_TRUE(server_->Start(error)) << error;
    client_ = net_.engine().CreateNode("CommHttpClient")->AddComponent<CommHttpClient>();
    client_->SetConfig({server_->BaseUrl(), kReleaseAppId, "com.candrel.game"});
  }

  /// The user id of the fake device's account.
  int LoginUserId() {
    candrel::CommLoginRequest request;
    request.app_id = kReleaseAppId;
    request.device_id = engine::FakeDevice().deviceId;
    std::optional<candrel::CommLoginResponse> user;
    client_->POST<candrel::CommLoginResponse>(
        CommPaths::URL_LOGIN, engine::ToJsonText(request),
        [&](bool, const std::string&, std::optional<candrel::CommLoginResponse> r) {
          user = r.value_or(candrel::CommLoginResponse{});
        });
    RunUntil([&] { return user.has_value(); });
    return user ? user->ID : 0;
  }

  /// The player's user record as the server stores it.
  candrel::UserNetInfo UserInfo(int userId) {
    candrel::UserNetInfo info;
    std::string error;
    EXPECT_TRUE(engine::FromJsonText(Stored(userId, "user_info", false), info, error)) << error;
    return info;
  }

  /// The player's payouts as the server lists them, newest first.
  std::vector<candrel::WithDrawResp> Withdrawals(int userId) {
    std::optional<std::vector<candrel::WithDrawResp>> list;
    candrel::WithDrawListRequest request;
    request.user_id = userId;
    request.app_id = kReleaseAppId;
    request.page = 1;
    request.page_size = 50;
    client_->POST<candrel::WithDrawListResponse>(
        CommPaths::URL_WD_LIST, engine::ToJsonText(request),
        [&](bool, const std::string&, std::optional<candrel::WithDrawListResponse> r) {
          list.emplace();
          if (r && r->GetUserWithdrawResp)
            for (const auto& entry : *r->GetUserWithdrawResp)
              if (entry) list->push_back(*entry);
        });
    RunUntil([&] { return list.has_value(); });
    return list.value_or(std::vector<candrel::WithDrawResp>{});
  }

  /// The text stored under `key` in the user data, or in the cache table `table` when `cache`.
  std::string Stored(int userId, const std::string& name, bool cache) {
    std::optional<std::string> value;
    const auto answer = [&](bool ok, const std::string&, auto data) {
      value = ok && data && !data->data.empty() ? data->data.front().data_v.value_or("") : "";
    };
    if (cache) {
      candrel::CacheUserGetRequest request{userId, kReleaseAppId, name};
      client_->POST<candrel::CacheUserGetResponse>(CommPaths::URL_GET_USER_CACHE, engine::ToJsonText(request),
                                                   answer);
    } else {
      candrel::UserDataGetRequest request{userId, kReleaseAppId, {name}};
      client_->POST<candrel::UserDataGetResponse>(CommPaths::URL_GET_USER_DATA, engine::ToJsonText(request),
                                                  answer);
    }
    RunUntil([&] { return value.has_value(); });
    return value.value_or("");
  }

 private:
  template <class Done>
  void RunUntil(Done done) {
    ASSERT_TRUE(net_.RunUntil(done)) << "the server did not answer";
  }

  testsupport::ProcessReset reset_;
  candrel::devserver::GameServerSettings devserver_settings_;
  std::unique_ptr<candrel::devserver::GameServer> server_;  // outlives the engine's requests
  testsupport::CurlEngine net_;
  CommHttpClient* client_ = nullptr;
};

TEST(ServerEndToEnd, ProgressReachesTheServerAndComesBackAtTheNextLaunch) {
  testsupport::TempDir profile;
  const RunResult first = PlayHeadless(profile.path(), 60, "--skip-tutorial");
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_EQ(NumberAfter(first.out, "level: started at "), 1) << first.out;
  const std::optional<int> won = NumberAfter(first.out, "levels won: ");
  ASSERT_TRUE(won.has_value() && *won >= 1) << first.out;
  const std::optional<int> reached = NumberAfter(first.out, ", now ");
  ASSERT_EQ(reached, 1 + *won) << first.out;
  ASSERT_TRUE(fs::exists(profile.path() / "server.sqlite3"));
  // A fresh user data folder gets its copy of the texts before they are read.
  EXPECT_TRUE(fs::exists(profile.path() / "language.xlsx"));
  EXPECT_EQ(first.out.find("language workbook"), std::string::npos) << first.out;

  {
    DatabaseReader reader(profile.path() / "server.sqlite3");
    const int userId = reader.LoginUserId();
    ASSERT_GT(userId, 0);
    EXPECT_EQ(reader.UserInfo(userId).curLevel, *reached);
    candrel::UserCache21 evening;
    std::string error;
    ASSERT_TRUE(engine::FromJsonText(reader.Stored(userId, "table21", true), evening, error)) << error;
    EXPECT_EQ(evening.killEnemyCount, *won);
  }

  const RunResult second = PlayHeadless(profile.path(), 5);
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(NumberAfter(second.out, "level: started at "), *reached) << second.out;
}

// A new player, played by the bot as the tutorial's hand shows: the new-player packet (0.1 yuan on
// the screen only, no server call), the first group, the battle, the level-win packet the server
// credits (0.30 yuan), and the first payout of 0.30. The server ends with the tutorial done, the
// payout recorded, and the balance the game shows; a second launch does not walk the player again.
TEST(ServerEndToEnd, ANewPlayerIsWalkedThroughTheTutorialToTheFirstPayout) {
  testsupport::TempDir profile;
  const RunResult first = PlayHeadless(profile.path(), 60);
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("tutorial: step 13 ("), std::string::npos) << first.out;
  EXPECT_EQ(NumberAfter(first.out, "payouts: "), 1) << first.out;
  EXPECT_GE(NumberAfter(first.out, ", now ").value_or(0), 2) << "the board moved on past level 1\n"
                                                             << first.out;
  const std::optional<Money> money = MoneyOf(first.out);
  ASSERT_TRUE(money.has_value()) << first.out;
  EXPECT_EQ(money->shown, money->server) << first.out;
  const engine::Decimal tier = engine::Decimal::FromScaled(30, 2);
  // The tutorial's packet, and 0.03 yuan a credited video after it.
  EXPECT_EQ(money->earned, tier + engine::Decimal::FromScaled(300, 4) * engine::Decimal(money->videos))
      << first.out;
  EXPECT_EQ(money->server, money->earned - tier) << "the payout left the balance\n" << first.out;
  // Shown as credited: the new player's 1000 coupons, which the server never holds, and the rest.
  EXPECT_EQ(money->credited, money->earned * kCouponsPerYuan + engine::Decimal(1000)) << first.out;

  {
    DatabaseReader reader(profile.path() / "server.sqlite3");
    const int userId = reader.LoginUserId();
    ASSERT_GT(userId, 0);
    EXPECT_EQ(reader.UserInfo(userId).guideStep, 13);
    const std::vector<candrel::WithDrawResp> payouts = reader.Withdrawals(userId);
    ASSERT_EQ(payouts.size(), 1u);
    EXPECT_EQ(payouts[0].withdraw_value, tier);
    EXPECT_EQ(payouts[0].uid, userId);
  }

  const RunResult second = PlayHeadless(profile.path(), 5);
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_NE(second.out.find("tutorial: step 13 (0 touches)"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("新人奖励=0"), std::string::npos) << "no second new-player packet\n"
                                                              << second.out;
}

TEST(ServerEndToEnd, TheServersBalanceIsExactlyThePacketsCreditedAndAReturningPlayerSeesIt) {
  testsupport::TempDir profile;
  const RunResult first = PlayHeadless(profile.path(), 120, "--skip-tutorial");
  ASSERT_EQ(first.status, 0) << first.out;
  const std::optional<Money> money = MoneyOf(first.out);
  ASSERT_TRUE(money.has_value()) << first.out;
  // Level-clear packets at least, each opened with a video the server credited.
  EXPECT_GE(NumberAfter(first.out, "通关奖励=").value_or(0), 1) << first.out;
  EXPECT_GT(money->videos, 0) << first.out;
  EXPECT_GT(money->credited, engine::Decimal(0)) << first.out;
  EXPECT_EQ(money->credited, money->earned * kCouponsPerYuan) << first.out;
  EXPECT_EQ(money->shown, money->server) << first.out;

  const RunResult second = PlayHeadless(profile.path(), 5);
  ASSERT_EQ(second.status, 0) << second.out;
  const std::optional<Money> again = MoneyOf(second.out);
  ASSERT_TRUE(again.has_value()) << second.out;
  EXPECT_EQ(again->shown, money->server) << "the balance comes back from the server\n" << second.out;
  EXPECT_EQ(again->server, money->server) << second.out;
}

// The bot plays while the local server spoils a share of its answers at random (HTTP 500, error
// codes, plain JSON, cut bodies, delays, dropped connections); its last minute is fault-free. The
// game must neither crash nor stall, never credit a video twice, and end showing the server's balance.
TEST(FaultSoak, TheGamePlaysThroughServerFaultsAndEndsOnTheServersBalance) {
  testsupport::TempDir profile;
  const RunResult run = PlayHeadless(profile.path(), 240, "--skip-tutorial --server-faults 0.15");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::optional<Money> money = MoneyOf(run.out);
  ASSERT_TRUE(money.has_value()) << run.out;
  EXPECT_GE(NumberAfter(run.out, "levels won: ").value_or(0), 3) << "the game went on\n" << run.out;
  EXPECT_EQ(money->shown, money->server) << run.out;
  // Every prize shown was credited; a reward whose answer was spoiled may be credited unseen, but
  // never a video twice (the server credits 0.03 yuan a video).
  EXPECT_LE(money->credited, money->earned * kCouponsPerYuan) << run.out;
  EXPECT_LE(money->earned, engine::Decimal::FromScaled(300, 4) * engine::Decimal(money->videos)) << run.out;
  EXPECT_GT(money->earned, engine::Decimal(0)) << run.out;
  EXPECT_LE(money->server, money->earned) << run.out;
}

}  // namespace
