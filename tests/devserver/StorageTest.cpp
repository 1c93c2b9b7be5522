// The users table on its own: the schema's version, a database from a newer server, and values that
// reach SQL only as bound parameters.

#include "devserver/Storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "support/TempDir.h"

namespace {

using candrel::devserver::DeviceLogin;
using candrel::devserver::Storage;

TEST(DevServerStorage, ANewDatabaseGetsTheCurrentSchemaAndKeepsIt) {
  testsupport::TempDir folder;
  const std::string file = (folder.path() / "users.sqlite").string();
  Storage storage;
  std::string error;
  ASSERT_TRUE(storage.Open(file, error)) << error;
  EXPECT_EQ(storage.SchemaVersion(), Storage::kSchemaVersion);
  ASSERT_TRUE(storage.LoginDevice({72, "device-a", "cn", "", "201"}, 100, error)) << error;
  ASSERT_TRUE(storage.Open(file, error)) << error;  // reopening migrates nothing and loses nothing
  EXPECT_EQ(storage.SchemaVersion(), Storage::kSchemaVersion);
  auto again = storage.LoginDevice({72, "device-a", "cn", "", "201"}, 200, error);
  ASSERT_TRUE(again) << error;
  // The same row was found again: created is false and createdAt keeps the 100 of the first login,
  // while loginAt moves on to 200.
  EXPECT_FALSE(again->created);
  EXPECT_EQ(again->user.createdAt, 100);
  EXPECT_EQ(again->user.loginAt, 200);
}

TEST(DevServerStorage, ADatabaseOfANewerSchemaIsRefused) {
  testsupport::TempDir folder;
  const std::string file = (folder.path() / "users.sqlite").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Built from the constant, so the file stays exactly one version ahead when the schema's version
  // is raised.
  const std::string newer = "PRAGMA user_version = " + std::to_string(Storage::kSchemaVersion + 1);
  // Nothing but the version number is written and no table exists, so the refusal can rest on the
  // number alone.
  EXPECT_EQ(sqlite3_exec(db, newer.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  Storage storage;
  std::string error;
  EXPECT_FALSE(storage.Open(file, error));
  // A refused file must not leave the storage half open: Open returns false and IsOpen() agrees.
  EXPECT_FALSE(storage.IsOpen());
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST(DevServerStorage, DeviceIdsAreValuesNotSql) {
  Storage storage;
  std::string error;
  ASSERT_TRUE(storage.Open(":memory:", error)) << error;
  // Pasted into a statement, the quote and parenthesis would close a value list and the rest would
  // drop the users table. As a bound value it is only an odd device id.
  const std::string hostile = "x'); DROP TABLE users; --";
  auto first = storage.LoginDevice({72, hostile, "cn", "", "201"}, 100, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->user.deviceId, hostile);
  // Finding the same user again shows that the table still exists and that the whole text is
  // compared, quote included.
  auto same = storage.LoginDevice({72, hostile, "cn", "", "201"}, 100, error);
  auto otherApp = storage.LoginDevice({66, hostile, "cn", "", "201"}, 100, error);
  ASSERT_TRUE(same && otherApp) << error;
  EXPECT_EQ(same->user.id, first->user.id);
  // The unique key is the pair of application and device, so the same device id under 66 gets a
  // user of its own.
  EXPECT_TRUE(otherApp->created);  // users belong to one application
}

}  // namespace

namespace {

TEST(DevServerStorage, AVersionOneFileKeepsItsUsersAndGainsTheNewTables) {
  testsupport::TempDir folder;
  const std::string file = (folder.path() / "users.sqlite").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The users table as version 1 wrote it, with one player holding money.
  const char* versionOne = R"(
    CREATE TABLE users (
      id INTEGER PRIMARY KEY AUTOINCREMENT, app_id INTEGER NOT NULL, device_id TEXT NOT NULL,
      created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, login_at INTEGER NOT NULL,
      country TEXT NOT NULL DEFAULT '', adid TEXT NOT NULL DEFAULT '', app_version TEXT NOT NULL DEFAULT '',
      money_coupons INTEGER NOT NULL DEFAULT 0, total_money_coupons INTEGER NOT NULL DEFAULT 0,
      coin INTEGER NOT NULL DEFAULT 0, UNIQUE (app_id, device_id));
    INSERT INTO users (app_id, device_id, created_at, updated_at, login_at, money_coupons, total_money_coupons)
      VALUES (72, 'device-a', 100, 100, 100, 12345, 20000);
    PRAGMA user_version = 1;)";
  // This statement also sets user_version to 1, which is how Open learns which migrations the file
  // needs.
  ASSERT_EQ(sqlite3_exec(db, versionOne, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  Storage storage;
  std::string error;
  ASSERT_TRUE(storage.Open(file, error)) << error;
  EXPECT_EQ(storage.SchemaVersion(), Storage::kSchemaVersion);
  auto login = storage.LoginDevice({72, "device-a", "cn", "", "201"}, 200, error);
  ASSERT_TRUE(login) << error;
  EXPECT_FALSE(login->created);
  // The balance and the total are different numbers on purpose: a migration that lost, swapped or
  // copied one into the other would show here.
  EXPECT_EQ(login->user.moneyCoupons, 12345);
  EXPECT_EQ(login->user.totalMoneyCoupons, 20000);
  // The version 1 table has no column for the openid or the device type, so an old user has to
  // read as an empty text and 0 after the migration.
  EXPECT_EQ(login->user.openid, "");
  EXPECT_EQ(login->user.deviceType, 0);

  const std::int64_t id = login->user.id;
  // The three steps from here store what version 1 had no place for: saved data, a bound account
  // and a payout. Each would fail on a file whose version was raised without its tables and
  // columns being added.
  ASSERT_TRUE(storage.SaveData(id, {{"user_info", "{}"}}, error)) << error;
  auto refusal = storage.Bind(72, id, "wx-a", "name", 300, error);
  ASSERT_TRUE(refusal) << error;
  // Bind answers on two levels: an empty optional is a storage error, while the value inside says
  // whether the binding was refused. Both need checking.
  EXPECT_EQ(*refusal, candrel::devserver::BindRefusal::None);
  candrel::devserver::WithdrawRefusal low{};
  auto payout = storage.Withdraw({id, 3000, "0.30", 1, 2}, 400, low, error);
  ASSERT_TRUE(payout) << error;
  EXPECT_GT(*payout, 0);
  auto after = storage.FindUser(72, id, error);
  ASSERT_TRUE(after && *after) << error;
  // 12345 - 3000 = 9345. The total counts what was earned, so a payout leaves it at 20000.
  EXPECT_EQ((*after)->moneyCoupons, 9345);
  EXPECT_EQ((*after)->totalMoneyCoupons, 20000);
}

TEST(DevServerStorage, APayoutAboveTheBalanceChangesNothing) {
  Storage storage;
  std::string error;
  ASSERT_TRUE(storage.Open(":memory:", error)) << error;
  auto login = storage.LoginDevice({72, "device-a", "cn", "", "201"}, 100, error);
  // One coupon short of the 3000 asked for below, the closest balance that must still be refused.
  ASSERT_TRUE(login && storage.Credit(login->user.id, 2999, 100, error)) << error;
  candrel::devserver::WithdrawRefusal low{};
  auto payout = storage.Withdraw({login->user.id, 3000, "0.30", 1, 2}, 200, low, error);
  ASSERT_TRUE(payout) << error;
  // A refusal is not an error: the optional holds a value, that value is 0 instead of a record's
  // id, and the reason is put into `low`.
  EXPECT_EQ(*payout, 0);
  EXPECT_EQ(low, candrel::devserver::WithdrawRefusal::LowBalance);
  EXPECT_EQ((*storage.FindUser(72, login->user.id, error))->moneyCoupons, 2999);
  // Balance and list are both checked because a payout changes both: neither a deduction without a
  // record nor a record without a deduction may remain.
  EXPECT_TRUE(storage.ListWithdrawals(login->user.id, error)->empty());
}

}  // namespace
