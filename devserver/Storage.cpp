// A thin RAII layer over SQLite's C interface: a Statement prepares once, binds by position and
// steps; nothing outside this file sees SQLite. Values from requests only ever reach SQL through
// sqlite3_bind_*. Schema steps are numbered: version N's step runs when the database is at N - 1,
// inside one transaction together with the user_version update, so a crash leaves the old version.

#include "devserver/Storage.h"

#include <sqlite3.h>

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace candrel::devserver {
namespace {

using Value = std::variant<std::int64_t, std::string>;

// One prepared statement, finalized when it leaves scope. The first failure stays in error_, so a
// caller may run Bind and Step in a row and ask ok() afterwards. When preparing failed, both
// return false without reaching SQLite.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
      error_ = sqlite3_errmsg(db);
    }
  }
  // Finalizing a null statement does nothing, so one that failed to prepare needs no special case.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Bind(const std::vector<Value>& values) {
    if (stmt_ == nullptr) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // SQLite numbers parameters from 1, so values[0] fills ?1.
      const int index = static_cast<int>(i) + 1;
      int rc = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        rc = sqlite3_bind_int64(stmt_, index, *number);
      } else {
        const std::string& text = std::get<std::string>(values[i]);
        // SQLITE_TRANSIENT makes SQLite take its own copy. LoginDevice binds a temporary vector
        // that is gone before Step runs, so a borrowed pointer would dangle.
        rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) return Fail();
    }
    return true;
  }

  /// True with a row ready; false at the end or on failure (then error() is set).
  bool Step() {
    if (stmt_ == nullptr) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }

  // Columns count from 0, unlike parameters. Valid only after Step has returned true.
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    // The text is fetched before its byte count, so that the count is that of the UTF-8 form. A
    // NULL column reads as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                           : std::string();
  }
  const std::string& error() const { return error_; }
  bool ok() const { return error_.empty(); }

 private:
  bool Fail() {
    // sqlite3_errmsg describes the latest call on the connection, so the message is copied at
    // once, and a later failure does not replace the first.
    if (error_.empty()) error_ = sqlite3_errmsg(db_);
    return false;
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::string error_;
};

// Runs a statement that returns no rows.
bool Run(sqlite3* db, std::string_view sql, const std::vector<Value>& values, std::string& error) {
  Statement statement(db, sql);
  if (!statement.Bind(values)) {
    error = statement.error();
    return false;
  }
  // Step's result is not used: false is the normal end for a statement without rows, and ok()
  // tells that end from a failure.
  statement.Step();
  if (!statement.ok()) error = statement.error();
  return statement.ok();
}

// Rolls back unless committed.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not between a caller's read and its write.
  Transaction(sqlite3* db, std::string& error) : db_(db) { began_ = Run(db, "BEGIN IMMEDIATE", {}, error); }
  ~Transaction() {
    // Covers a caller's early returns and also a failed COMMIT, which leaves done_ false.
    if (began_ && !done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool began() const { return began_; }
  bool Commit(std::string& error) {
    done_ = Run(db_, "COMMIT", {}, error);
    return done_;
  }

 private:
  sqlite3* db_;
  bool began_ = false;
  bool done_ = false;
};

// Step N brings the schema from version N - 1 to N.
const std::vector<std::string_view> kSchemaSteps = {
    R"(CREATE TABLE users (
         id INTEGER PRIMARY KEY AUTOINCREMENT,
         app_id INTEGER NOT NULL,
         device_id TEXT NOT NULL,
         created_at INTEGER NOT NULL,
         updated_at INTEGER NOT NULL,
         login_at INTEGER NOT NULL,
         country TEXT NOT NULL DEFAULT '',
         adid TEXT NOT NULL DEFAULT '',
         app_version TEXT NOT NULL DEFAULT '',
         money_coupons INTEGER NOT NULL DEFAULT 0,
         total_money_coupons INTEGER NOT NULL DEFAULT 0,
         coin INTEGER NOT NULL DEFAULT 0,
         UNIQUE (app_id, device_id)
       ))",
};

// ReadUser reads these by position, from id at 0 to coin at 11, so a column added or moved here
// needs the same change there.
constexpr std::string_view kUserColumns =
    "id, app_id, device_id, created_at, updated_at, login_at, country, adid, app_version, money_coupons, "
    "total_money_coupons, coin";

StoredUser ReadUser(const Statement& row) {
  StoredUser user;
  user.id = row.Int(0);
  user.appId = static_cast<int>(row.Int(1));
  user.deviceId = row.Text(2);
  user.createdAt = row.Int(3);
  user.updatedAt = row.Int(4);
  user.loginAt = row.Int(5);
  user.country = row.Text(6);
  user.adid = row.Text(7);
  user.appVersion = row.Text(8);
  user.moneyCoupons = row.Int(9);
  user.totalMoneyCoupons = row.Int(10);
  user.coin = row.Int(11);
  return user;
}

}  // namespace

// Migrate indexes kSchemaSteps by version, so kSchemaVersion must not exceed the number of steps.
// The literal stops the build when the constant is raised, until this line is edited too.
static_assert(Storage::kSchemaVersion == 1, "one schema step per version");

Storage::~Storage() {
  Close();
}

bool Storage::Open(const std::string& path, std::string& error) {
  Close();
  // NOMUTEX switches off the connection's own locking, so callers must not use it from two threads
  // at once.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the message and has to be closed.
    // It is null only when SQLite could not allocate it.
    error = "the database '" + path + "' cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);  // another process on the same file: wait for its write
  if (!Migrate(error)) {
    error = "the database '" + path + "': " + error;
    Close();
    return false;
  }
  return true;
}

void Storage::Close() {
  // sqlite3_close refuses while statements are unfinalized. Those made here are locals of
  // functions that have returned by this point.
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

int Storage::SchemaVersion() const {
  if (db_ == nullptr) return 0;
  // A new database has user_version 0, which makes Migrate start with the first step.
  Statement statement(db_, "PRAGMA user_version");
  return statement.Step() ? static_cast<int>(statement.Int(0)) : 0;
}

bool Storage::Migrate(std::string& error) {
  const int version = SchemaVersion();
  if (version > kSchemaVersion) {
    error = "its schema version " + std::to_string(version) + " is newer than this server's " +
            std::to_string(kSchemaVersion);
    return false;
  }
  // With kSchemaVersion 1, a new database at 0 runs the loop once, with next = 1 and
  // kSchemaSteps[0]; one already at 1 skips it. Each step commits by itself, so a failing step
  // leaves the earlier ones in place.
  for (int next = version + 1; next <= kSchemaVersion; ++next) {
    Transaction transaction(db_, error);
    if (!transaction.began()) return false;
    if (!Run(db_, kSchemaSteps[static_cast<std::size_t>(next - 1)], {}, error)) return false;
    // PRAGMA takes no parameters; the version is this file's own constant, not outside input.
    if (!Run(db_, "PRAGMA user_version = " + std::to_string(next), {}, error)) return false;
    if (!transaction.Commit(error)) return false;
  }
  return true;
}

std::optional<LoginOutcome> Storage::LoginDevice(const DeviceLogin& login, std::int64_t now,
                                                 std::string& error) {
  if (db_ == nullptr) {
    error = "the database is not open";
    return std::nullopt;
  }
  // Begun before the lookup, so no other connection can add the same user between the SELECT and
  // the INSERT.
  Transaction transaction(db_, error);
  if (!transaction.began()) return std::nullopt;

  LoginOutcome outcome;
  {
    Statement find(db_, "SELECT id FROM users WHERE app_id = ?1 AND device_id = ?2");
    // Bind's result is not tested here because a failure stays in the statement and find.ok()
    // reports it below.
    find.Bind({std::int64_t{login.appId}, login.deviceId});
    const bool found = find.Step();
    // Checked before `found` is used: a failed lookup also returns false from Step and would
    // otherwise pass for a first login.
    if (!find.ok()) {
      error = find.error();
      return std::nullopt;
    }
    outcome.created = !found;
  }
  if (outcome.created) {
    // Six values fill eight columns, since ?3 (`now`) serves all three times. The money and coin
    // columns take their default of 0.
    if (!Run(db_,
             "INSERT INTO users (app_id, device_id, created_at, updated_at, login_at, country, adid, "
             "app_version) VALUES (?1, ?2, ?3, ?3, ?3, ?4, ?5, ?6)",
             {std::int64_t{login.appId}, login.deviceId, now, login.country, login.adid, login.appVersion},
             error)) {
      return std::nullopt;
    }
  } else if (!Run(
                 db_,
                 "UPDATE users SET login_at = ?3, updated_at = ?3, country = ?4, adid = ?5, app_version = ?6 "
                 "WHERE app_id = ?1 AND device_id = ?2",
                 {std::int64_t{login.appId}, login.deviceId, now, login.country, login.adid,
                  login.appVersion},
                 error)) {
    return std::nullopt;
  }

  // The row is read back so that the outcome carries the id SQLite assigned and, for a returning
  // user, the balances and created_at that the UPDATE leaves alone.
  Statement read(db_,
                 "SELECT " + std::string(kUserColumns) + " FROM users WHERE app_id = ?1 AND device_id = ?2");
  read.Bind({std::int64_t{login.appId}, login.deviceId});
  if (!read.Step()) {
    error = read.ok() ? "the user just written is missing" : read.error();
    return std::nullopt;
  }
  outcome.user = ReadUser(read);
  // The outcome is handed out only once the commit has succeeded; otherwise the destructor rolls
  // the login back.
  if (!transaction.Commit(error)) return std::nullopt;
  return outcome;
}

}  // namespace candrel::devserver
