#pragma once
// The local server's storage: one SQLite database, a file or ":memory:" (which lives and dies with
// the Storage). Every statement binds its values as parameters. The schema is versioned with
// PRAGMA user_version and brought up to date on Open; a database written by a newer server is
// refused rather than guessed at. Not thread-safe: the server calls it under its own lock.

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace candrel::devserver {

/// One player, as the users table keeps it. Money is held in coupons, 10,000 to the yuan.
struct StoredUser {
  std::int64_t id = 0;
  int appId = 0;
  std::string deviceId;
  std::int64_t createdAt = 0;  // Unix seconds
  std::int64_t updatedAt = 0;
  std::int64_t loginAt = 0;
  std::string country;
  std::string adid;
  std::string appVersion;
  std::int64_t moneyCoupons = 0;       // balance
  std::int64_t totalMoneyCoupons = 0;  // earned in all
  std::int64_t coin = 0;
};

/// What a device login brings.
struct DeviceLogin {
  int appId = 0;
  std::string deviceId;
  std::string country;
  std::string adid;
  std::string appVersion;
};

struct LoginOutcome {
  StoredUser user;
  bool created = false;  // this login made the user
};

class Storage {
 public:
  static constexpr int kSchemaVersion = 1;

  Storage() = default;
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  /// Opens (creating when missing) the database at `path` and updates its schema; false with `error`
  /// when it cannot be opened or is of a newer schema. An open database is closed first.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  /// The user of (appId, deviceId), made on its first login; the login stamps login_at and refreshes
  /// the country, advertising id and version the device reports. One transaction. Nullopt with
  /// `error` when SQLite fails.
  std::optional<LoginOutcome> LoginDevice(const DeviceLogin& login, std::int64_t now, std::string& error);

  /// The schema version the open database carries; 0 when none is open.
  int SchemaVersion() const;

 private:
  bool Migrate(std::string& error);

  sqlite3* db_ = nullptr;
};

}  // namespace candrel::devserver
