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

// Opens the same file twice with one Storage. The second login comes at time 200 but must find the
// user created at 100, so reopening has kept the row and only loginAt moves on.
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
  EXPECT_FALSE(again->created);
  EXPECT_EQ(again->user.createdAt, 100);
  EXPECT_EQ(again->user.loginAt, 200);
}

TEST(DevServerStorage, ADatabaseOfANewerSchemaIsRefused) {
  testsupport::TempDir folder;
  const std::string file = (folder.path() / "users.sqlite").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The schema version is kept in SQLite's user_version, so raising it by one is enough to make
  // the file look newer.
  const std::string newer = "PRAGMA user_version = " + std::to_string(Storage::kSchemaVersion + 1);
  EXPECT_EQ(sqlite3_exec(db, newer.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  // The raw connection is closed before Storage opens the file, so the two never hold it together.
  sqlite3_close(db);

  Storage storage;
  std::string error;
  EXPECT_FALSE(storage.Open(file, error));
  // A refused database must not be left open, or later calls could write to a schema this code
  // doesn't know.
  EXPECT_FALSE(storage.IsOpen());
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST(DevServerStorage, DeviceIdsAreValuesNotSql) {
  Storage storage;
  std::string error;
  ASSERT_TRUE(storage.Open(":memory:", error)) << error;
  // Pasted into an INSERT, this text would end the string and drop the table. Bound as a parameter
  // it is an ordinary id, which must come back unchanged.
  const std::string hostile = "x'); DROP TABLE users; --";
  auto first = storage.LoginDevice({72, hostile, "cn", "", "201"}, 100, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->user.deviceId, hostile);
  auto same = storage.LoginDevice({72, hostile, "cn", "", "201"}, 100, error);
  auto otherApp = storage.LoginDevice({66, hostile, "cn", "", "201"}, 100, error);
  ASSERT_TRUE(same && otherApp) << error;
  // The second login finds the same row, which also shows that the table is still there.
  EXPECT_EQ(same->user.id, first->user.id);
  EXPECT_TRUE(otherApp->created);  // users belong to one application
}

}  // namespace
