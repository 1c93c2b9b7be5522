// A thin RAII layer over SQLite's C interface: a Statement prepares once, binds by position and
// steps; nothing outside this file sees SQLite. A finished statement is reset and kept, per connection
// and SQL text, for the next Statement of the same text (every call looks its user up, so parsing the
// same SQL again would be most of a call's work); Close finalizes the kept ones. Values from requests only
// ever reach SQL through sqlite3_bind_*. Schema steps are numbered: version N's step runs when the database
// is at N - 1, inside one transaction together with the user_version update, so a crash leaves the old
// version.

#include "devserver/Storage.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace candrel::devserver {
namespace {

using Value = std::variant<std::int64_t, std::string>;

// Finished statements by connection and SQL text, ready to be bound again. Each Storage is used
// under its owner's lock, but several may run at once, hence the mutex.
class KeptStatements {
 public:
  // One store serves every connection of the process; the connection pointer in the outer map
  // keeps their statements apart. C++ guarantees that threads arriving together at the
  // function-local static build it once.
  static KeptStatements& Instance() {
    static KeptStatements kept;
    return kept;
  }
  /// A kept statement of `sql` on `db`, taken out of the store; null when there is none.
  sqlite3_stmt* Take(sqlite3* db, std::string_view sql) {
    std::lock_guard lock(mutex_);
    const auto connection = kept_.find(db);
    if (connection == kept_.end()) return nullptr;
    // The map compares with std::less<>, so the string_view is looked up without building a
    // std::string first.
    const auto it = connection->second.find(sql);
    if (it == connection->second.end()) return nullptr;
    sqlite3_stmt* stmt = it->second;
    // Taking the entry out makes the caller its sole owner until Put. Two live Statements of the
    // same text therefore do not share a handle: the second finds nothing here and prepares its
    // own.
    connection->second.erase(it);
    return stmt;
  }
  /// Keeps a reset statement of `sql`, or finalizes it when one of that text is kept already or the
  /// connection keeps many (the texts are this file's own, a bounded few).
  void Put(sqlite3* db, std::string sql, sqlite3_stmt* stmt) {
    constexpr std::size_t kMostPerConnection = 64;
    std::unique_lock lock(mutex_);
    auto& texts = kept_[db];
    // Both refusals fall through to the finalize below: at 64 kept texts the emplace is not tried,
    // and with the text already present it inserts nothing. The latter happens when two Statements
    // of one text were alive together; the first to end is kept, the other is finalized.
    if (texts.size() < kMostPerConnection && texts.emplace(std::move(sql), stmt).second) return;
    // Released first, so that other connections do not wait while SQLite frees the statement.
    lock.unlock();
    sqlite3_finalize(stmt);
  }
  /// Finalizes every statement kept for `db` (before it closes).
  void Drop(sqlite3* db) {
    // The connection's statements are moved out under the lock and finalized after it is released.
    // The entry must go too: a later connection may get the same address, and would then be handed
    // statements of a closed database.
    std::map<std::string, sqlite3_stmt*, std::less<>> texts;
    {
      std::lock_guard lock(mutex_);
      const auto connection = kept_.find(db);
      if (connection == kept_.end()) return;
      texts = std::move(connection->second);
      kept_.erase(connection);
    }
    for (const auto& [sql, stmt] : texts) sqlite3_finalize(stmt);
  }

 private:
  std::mutex mutex_;
  std::map<sqlite3*, std::map<std::string, sqlite3_stmt*, std::less<>>> kept_;
};

// One use of a SQL text: construct, bind, step, read columns, destroy. Nothing is thrown; the
// first failure's message stays in error_, and without a handle the binding calls and Step just
// return false. That is why many callers ignore Bind's result and look at ok() after stepping.
class Statement {
 public:
  // sql_ is an owned copy because the text may come from a temporary string, as in SelectUser, and
  // the destructor still needs it as the key for Put.
  Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
    // A kept statement was reset and its bindings cleared before it was stored, so it starts out
    // like a newly prepared one.
    if ((stmt_ = KeptStatements::Instance().Take(db, sql)) != nullptr) return;
    // The persistent flag tells SQLite that the statement will be held for long. The length is
    // passed because a string_view need not end in a null character.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK) {
      // Copied at once, since SQLite's message text is overwritten by later calls on the
      // connection.
      error_ = sqlite3_errmsg(db);
    }
  }
  // Reset ends the statement's hold on the tables, and clearing the bindings makes a parameter
  // that the next user leaves unbound NULL instead of a stale value. In methods that declare a
  // Transaction before their Statement, reverse destruction order resets the statement before the
  // rollback runs.
  ~Statement() {
    if (stmt_ == nullptr) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    KeptStatements::Instance().Put(db_, std::move(sql_), stmt_);
  }
  // A copy would hand the same handle to Put a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds by position: element 0 becomes ?1, element 1 becomes ?2, so the order of a caller's list
  // must follow the numbers in its SQL. It has to come before the first Step, because SQLite
  // refuses to bind a statement that was stepped and not reset.
  bool Bind(const std::vector<Value>& values) {
    if (stmt_ == nullptr) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      int rc = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        rc = sqlite3_bind_int64(stmt_, index, *number);
      } else {
        const std::string& text = std::get<std::string>(values[i]);
        // SQLITE_TRANSIENT makes SQLite copy the text now. Callers pass braced lists whose strings
        // are gone by the time Step reads them.
        rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) return Fail();
    }
    return true;
  }

  // Binds a single parameter by its own number, counted from 1. UpdateUser mixes this with
  // BindOptional, since Value has no way to hold a NULL.
  bool BindAt(int index, std::int64_t number) {
    if (stmt_ == nullptr) return false;
    return sqlite3_bind_int64(stmt_, index, number) == SQLITE_OK || Fail();
  }
  /// An empty optional binds NULL.
  bool BindOptional(int index, const std::optional<std::string>& text) {
    if (stmt_ == nullptr) return false;
    const int rc =
        text ? sqlite3_bind_text(stmt_, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT)
             : sqlite3_bind_null(stmt_, index);
    return rc == SQLITE_OK || Fail();
  }

  /// True with a row ready; false at the end or on failure (then error() is set).
  bool Step() {
    if (stmt_ == nullptr) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // Every result other than a row or the end counts as a failure, such as a locked database or a
    // broken constraint. A statement that returns no rows runs to its end in one step, which is
    // why Run steps once.
    if (rc != SQLITE_DONE) Fail();
    return false;
  }

  // Columns count from 0, while parameters count from 1. The value is there only after a Step that
  // returned true and until the next one.
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    // The text is fetched before its size, because sqlite3_column_text may convert the value and
    // the size must be that of the converted text. The bytes are copied out since SQLite's buffer
    // does not outlive the next step or reset. A NULL column gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                           : std::string();
  }
  const std::string& error() const { return error_; }
  bool ok() const { return error_.empty(); }

 private:
  // Keeps the first message, as a later one may be a mere consequence of it. Returning false lets
  // callers write "condition || Fail()".
  bool Fail() {
    if (error_.empty()) error_ = sqlite3_errmsg(db_);
    return false;
  }

  sqlite3* db_;
  std::string sql_;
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
  statement.Step();
  // Step returns false both at the normal end and on failure, so only ok() tells them apart.
  if (!statement.ok()) error = statement.error();
  return statement.ok();
}

// Rolls back unless committed.
class Transaction {
 public:
  // BEGIN IMMEDIATE takes SQLite's write lock at once. What a method checks inside (a balance, the
  // holder of an openid, an impression already seen) can then not be changed by another connection
  // before the method writes. When the lock is not obtained, began() is false and the destructor
  // has nothing to undo.
  Transaction(sqlite3* db, std::string& error) : db_(db) { began_ = Run(db, "BEGIN IMMEDIATE", {}, error); }
  ~Transaction() {
    // This is what lets methods leave with a bare return, both on errors and on refusals such as a
    // low balance. A destructor has no way to report, so the result is ignored.
    if (began_ && !done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool began() const { return began_; }
  bool Commit(std::string& error) {
    // done_ is set only by a COMMIT that succeeded. A COMMIT that finds the database busy leaves
    // the transaction open, and the destructor then rolls it back.
    done_ = Run(db_, "COMMIT", {}, error);
    return done_;
  }

 private:
  sqlite3* db_;
  bool began_ = false;
  bool done_ = false;
};

// Step N brings the schema from version N - 1 to N; each step is a list of statements.
const std::vector<std::vector<std::string_view>> kSchemaSteps = {
    {R"(CREATE TABLE users (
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
       ))"},
    {
        "ALTER TABLE users ADD COLUMN openid TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN name TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN avatar_url TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN did TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN android_id TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN af_status TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN af_adset_id TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN af_keyevent TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN device_type INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE users ADD COLUMN rv_count INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE users ADD COLUMN fresh INTEGER NOT NULL DEFAULT 0",
        // An openid belongs to one user of an application; '' (unbound) is not an openid.
        "CREATE UNIQUE INDEX users_openid ON users (app_id, openid) WHERE openid <> ''",
        R"(CREATE TABLE user_data (
             user_id INTEGER NOT NULL,
             data_k TEXT NOT NULL,
             data_v TEXT NOT NULL,
             PRIMARY KEY (user_id, data_k)
           ))",
        // A saved table is its entries, in the order they came, each row with the table's hour and
        // save time (one save writes them all).
        R"(CREATE TABLE user_cache (
             user_id INTEGER NOT NULL,
             table_name TEXT NOT NULL,
             position INTEGER NOT NULL,
             data_k TEXT NOT NULL,
             data_v TEXT NOT NULL,
             hour INTEGER NOT NULL,
             saved_at INTEGER NOT NULL,
             PRIMARY KEY (user_id, table_name, position)
           ))",
        R"(CREATE TABLE ad_impressions (
             app_id INTEGER NOT NULL,
             uniq_id TEXT NOT NULL,
             user_id INTEGER NOT NULL,
             coupons INTEGER NOT NULL,
             credited_at INTEGER NOT NULL,
             PRIMARY KEY (app_id, uniq_id)
           ))",
        R"(CREATE TABLE withdrawals (
             id INTEGER PRIMARY KEY AUTOINCREMENT,
             user_id INTEGER NOT NULL,
             app_id INTEGER NOT NULL,
             created_at INTEGER NOT NULL,
             updated_at INTEGER NOT NULL,
             amount_coupons INTEGER NOT NULL,
             amount_text TEXT NOT NULL,
             balance_after_coupons INTEGER NOT NULL,
             rv_count INTEGER NOT NULL,
             wd_type INTEGER NOT NULL,
             status INTEGER NOT NULL
           ))",
        "CREATE INDEX withdrawals_user ON withdrawals (user_id, created_at)",
    },
    {
        // Every credit, whatever its source, with the credited videos of earlier versions.
        R"(CREATE TABLE credits (
             id INTEGER PRIMARY KEY AUTOINCREMENT,
             user_id INTEGER NOT NULL,
             app_id INTEGER NOT NULL,
             source TEXT NOT NULL,
             coupons INTEGER NOT NULL,
             credited_at INTEGER NOT NULL
           ))",
        "CREATE INDEX credits_time ON credits (credited_at)",
        "INSERT INTO credits (user_id, app_id, source, coupons, credited_at) "
        "SELECT user_id, app_id, 'video', coupons, credited_at FROM ad_impressions ORDER BY credited_at",
        // What the operator did to a payout record, and from where.
        R"(CREATE TABLE operator_actions (
             id INTEGER PRIMARY KEY AUTOINCREMENT,
             withdrawal_id INTEGER NOT NULL,
             user_id INTEGER NOT NULL,
             action TEXT NOT NULL,
             coupons INTEGER NOT NULL,
             peer TEXT NOT NULL,
             acted_at INTEGER NOT NULL
           ))",
        "CREATE INDEX operator_actions_time ON operator_actions (acted_at)",
    },
};

// The order is a contract with ReadUser, which reads by index: id is 0 and fresh is 22. Add a
// column at the end of both, and move the index 23 that Storage::Overview uses for the extra
// column it appends.
constexpr std::string_view kUserColumns =
    "id, app_id, device_id, created_at, updated_at, login_at, country, adid, app_version, money_coupons, "
    "total_money_coupons, coin, openid, name, avatar_url, did, android_id, af_status, af_adset_id, "
    "af_keyevent, device_type, rv_count, fresh";

// Expects a row made ready by Step whose first 23 columns are kUserColumns; more may follow. fresh
// is stored as a number and turned into a bool.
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
  user.openid = row.Text(12);
  user.name = row.Text(13);
  user.avatarUrl = row.Text(14);
  user.did = row.Text(15);
  user.androidId = row.Text(16);
  user.afStatus = row.Text(17);
  user.afAdsetId = row.Text(18);
  user.afKeyevent = row.Text(19);
  user.deviceType = static_cast<int>(row.Int(20));
  user.rvCount = static_cast<int>(row.Int(21));
  user.fresh = row.Int(22) != 0;
  return user;
}

// The user the WHERE clause (with its values) picks, if any.
std::optional<std::optional<StoredUser>> SelectUser(sqlite3* db, std::string_view where,
                                                    const std::vector<Value>& values, std::string& error) {
  // FindUser and FindDevice rely on this check, having none of their own.
  if (db == nullptr) {
    error = "the database is not open";
    return std::nullopt;
  }
  // The clause becomes part of the SQL, so it must be text written in this file; what varies by
  // request goes into `values` and its ?N places. Each distinct clause is kept as its own prepared
  // statement.
  Statement read(db, "SELECT " + std::string(kUserColumns) + " FROM users WHERE " + std::string(where));
  if (!read.Bind(values)) {
    error = read.error();
    return std::nullopt;
  }
  if (read.Step()) return std::optional<StoredUser>(ReadUser(read));
  if (!read.ok()) {
    error = read.error();
    return std::nullopt;
  }
  // The two optionals give three outcomes: an empty outer one is a failed query, a set outer one
  // with an empty inner one means that no user matched, and both set carry the user.
  return std::optional<StoredUser>();
}

// True means stop: the error is already filled in, so a method begins with this test and returns
// its failure value.
bool NotOpen(sqlite3* db, std::string& error) {
  if (db != nullptr) return false;
  error = "the database is not open";
  return true;
}

// Writes the ledger row of a credit just made to `userId` (whose application the users table knows).
bool RecordCredit(sqlite3* db, std::int64_t userId, const std::string& source, std::int64_t coupons,
                  std::int64_t now, std::string& error) {
  // Taking the application from the users row keeps the ledger in agreement with it. For an
  // unknown id the SELECT yields no row, and no ledger entry is written.
  return Run(db,
             "INSERT INTO credits (user_id, app_id, source, coupons, credited_at) "
             "SELECT id, app_id, ?2, ?3, ?4 FROM users WHERE id = ?1",
             {userId, source, coupons, now}, error);
}

/// Adds `coupons` to the user's balance and lifetime total, and writes the credit to the ledger.
bool AddCredit(sqlite3* db, std::int64_t userId, std::int64_t coupons, const std::string& source,
               std::int64_t now, std::string& error) {
  // These are two separate writes, so the caller must hold a Transaction; otherwise a failed
  // ledger insert would leave the balance raised. With a balance of 30 and a total of 100, a
  // credit of 20 gives 50 and 120, plus one ledger row.
  return Run(db,
             "UPDATE users SET money_coupons = money_coupons + ?2, total_money_coupons = total_money_coupons "
             "+ "
             "?2, updated_at = ?3 WHERE id = ?1",
             {userId, coupons, now}, error) &&
         RecordCredit(db, userId, source, coupons, now, error);
}

/// Whether `sql` finds a row; nullopt (with `error`) when the query fails.
std::optional<bool> Found(sqlite3* db, std::string_view sql, const std::vector<Value>& values,
                          std::string& error) {
  Statement query(db, sql);
  query.Bind(values);
  if (query.Step()) return true;
  // No row and a failed query both make Step return false. A failed query must not pass for "not
  // found", or CreditImpression and CreditOncePerDay would go on to pay.
  if (!query.ok()) {
    error = query.error();
    return std::nullopt;
  }
  return false;
}

// Reads by index in the order of kWithdrawalColumns, from id at 0 to status at 10, so the two must
// change together.
StoredWithdrawal ReadWithdrawal(const Statement& row) {
  StoredWithdrawal w;
  w.id = row.Int(0);
  w.userId = row.Int(1);
  w.appId = static_cast<int>(row.Int(2));
  w.createdAt = row.Int(3);
  w.updatedAt = row.Int(4);
  w.amountCoupons = row.Int(5);
  w.amountText = row.Text(6);
  w.balanceAfterCoupons = row.Int(7);
  w.rvCount = static_cast<int>(row.Int(8));
  w.wdType = static_cast<int>(row.Int(9));
  w.status = static_cast<int>(row.Int(10));
  return w;
}

constexpr std::string_view kWithdrawalColumns =
    "id, user_id, app_id, created_at, updated_at, amount_coupons, amount_text, balance_after_coupons, "
    "rv_count, wd_type, status";

}  // namespace

// Migrate indexes kSchemaSteps up to kSchemaVersion, so a raised version without a new step would
// read past the list. The check compares with a literal and does not count the steps: append the
// step, then raise both numbers.
static_assert(Storage::kSchemaVersion == 3, "one schema step per version");

Storage::~Storage() {
  Close();
}

bool Storage::Open(const std::string& path, std::string& error) {
  // Lets an open Storage be opened on another path without leaking the first connection.
  Close();
  // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so calls on one Storage
  // must be serialized by its owner.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite normally returns a handle even when opening fails. The message is read from it, so
    // the text is built before Close gives the handle up; a null handle means that not even that
    // much could be allocated.
    error = "the database '" + path + "' cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);  // another process on the same file: wait for its write
  if (!Migrate(error)) {
    error = "the database '" + path + "': " + error;
    // With db_ null again, later calls report that the database is not open instead of working on
    // an outdated schema. Steps that were already committed stay in the file.
    Close();
    return false;
  }
  return true;
}

void Storage::Close() {
  if (db_ != nullptr) {
    // Must come before sqlite3_close, which refuses to close a connection that still has
    // unfinalized statements.
    KeptStatements::Instance().Drop(db_);
    sqlite3_close(db_);
  }
  // Makes a second Close do nothing, as when the destructor runs after an explicit one.
  db_ = nullptr;
}

int Storage::SchemaVersion() const {
  if (db_ == nullptr) return 0;
  Statement statement(db_, "PRAGMA user_version");
  // SQLite gives a new database file a user_version of 0, which makes Migrate start with step 1.
  return statement.Step() ? static_cast<int>(statement.Int(0)) : 0;
}

bool Storage::Migrate(std::string& error) {
  const int version = SchemaVersion();
  // A file written by a newer server may have a layout that these statements do not fit, so it is
  // refused before anything is written.
  if (version > kSchemaVersion) {
    error = "its schema version " + std::to_string(version) + " is newer than this server's " +
            std::to_string(kSchemaVersion);
    return false;
  }
  // A file at version 1 runs kSchemaSteps[1] and then kSchemaSteps[2], ending at version 3; a file
  // already at 3 skips the loop. Each pass has its own Transaction, so when the last step fails
  // the file stays at version 2 and the next Open resumes there.
  for (int next = version + 1; next <= kSchemaVersion; ++next) {
    Transaction transaction(db_, error);
    if (!transaction.began()) return false;
    for (std::string_view statement : kSchemaSteps[static_cast<std::size_t>(next - 1)]) {
      if (!Run(db_, statement, {}, error)) return false;
    }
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
  // Covers the lookup, the write and the reading back, so two logins of a new device cannot both
  // find it missing and both insert it.
  Transaction transaction(db_, error);
  if (!transaction.began()) return std::nullopt;

  LoginOutcome outcome;
  bool found = false;
  {
    Statement find(db_, "SELECT fresh FROM users WHERE app_id = ?1 AND device_id = ?2");
    find.Bind({std::int64_t{login.appId}, login.deviceId});
    found = find.Step();
    if (!find.ok()) {
      error = find.error();
      return std::nullopt;
    }
    // Has to be read before the UPDATE below clears the flag. No row gives true, a row with fresh
    // = 1 gives true, and a row with fresh = 0 gives false. Since the flag is cleared here, only
    // the first login after a reset reports `created`.
    outcome.created = !found || find.Int(0) != 0;  // a reset account registers again
    if (found && !Run(db_, "UPDATE users SET fresh = 0 WHERE app_id = ?1 AND device_id = ?2",
                      {std::int64_t{login.appId}, login.deviceId}, error)) {
      return std::nullopt;
    }
  }
  // For a new device ?3 fills created_at, updated_at and login_at with the same moment, and
  // columns not named take their schema defaults, such as a zero balance. For a known device the
  // update leaves created_at alone.
  if (!found) {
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

  // The row is read back instead of being assembled from `login`, because the id, the defaults and
  // the older columns are known only to the database. It happens before the commit, so a failed
  // read also undoes the login.
  Statement read(db_,
                 "SELECT " + std::string(kUserColumns) + " FROM users WHERE app_id = ?1 AND device_id = ?2");
  read.Bind({std::int64_t{login.appId}, login.deviceId});
  if (!read.Step()) {
    error = read.ok() ? "the user just written is missing" : read.error();
    return std::nullopt;
  }
  outcome.user = ReadUser(read);
  if (!transaction.Commit(error)) return std::nullopt;
  return outcome;
}

std::optional<std::optional<StoredUser>> Storage::FindUser(int appId, std::int64_t id, std::string& error) {
  // The application is part of the condition, so an id that belongs to another application counts
  // as not found.
  return SelectUser(db_, "app_id = ?1 AND id = ?2", {std::int64_t{appId}, id}, error);
}

std::optional<std::optional<StoredUser>> Storage::FindDevice(int appId, const std::string& deviceId,
                                                             std::string& error) {
  return SelectUser(db_, "app_id = ?1 AND device_id = ?2", {std::int64_t{appId}, deviceId}, error);
}

std::optional<BindRefusal> Storage::Bind(int appId, std::int64_t userId, const std::string& openid,
                                         const std::string& name, std::int64_t now, std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  Transaction transaction(db_, error);
  if (!transaction.began()) return std::nullopt;
  // Two questions answered under the same lock: who holds this openid in the application, and what
  // the given user is bound to now.
  auto holder = SelectUser(db_, "app_id = ?1 AND openid = ?2", {std::int64_t{appId}, openid}, error);
  auto user = SelectUser(db_, "app_id = ?1 AND id = ?2", {std::int64_t{appId}, userId}, error);
  if (!holder || !user) return std::nullopt;
  // The user's own openid is no conflict, so binding it again passes both tests and just refreshes
  // the name. The unique index users_openid would also stop a second holder, but as a plain SQL
  // error; testing first gives the caller a distinct refusal.
  if (*holder && (*holder)->id != userId) return BindRefusal::OpenidTaken;
  // A user bound to "a" may bind "a" again but not "b". An empty openid means unbound and passes.
  if (*user && !(*user)->openid.empty() && (*user)->openid != openid) return BindRefusal::UserBoundElsewhere;
  if (!Run(db_, "UPDATE users SET openid = ?2, name = ?3, updated_at = ?4 WHERE id = ?1",
           {userId, openid, name, now}, error)) {
    return std::nullopt;
  }
  if (!transaction.Commit(error)) return std::nullopt;
  return BindRefusal::None;
}

bool Storage::UpdateUser(std::int64_t userId, const UserUpdate& update, std::int64_t now,
                         std::string& error) {
  if (NotOpen(db_, error)) return false;
  // COALESCE keeps a column whose value is bound as NULL (not reported in this update).
  Statement statement(db_,
                      "UPDATE users SET did = COALESCE(?2, did), android_id = COALESCE(?3, android_id), "
                      "af_status = COALESCE(?4, af_status), af_adset_id = COALESCE(?5, af_adset_id), "
                      "af_keyevent = COALESCE(?6, af_keyevent), app_version = COALESCE(?7, app_version), "
                      "device_type = ?8, updated_at = ?9 WHERE id = ?1");
  // The list binds ?1 and the other calls bind ?2 to ?9 by number, so a change to the SQL must
  // renumber them here. The chain stops at the first failure, whose message is in error().
  // device_type and updated_at have no COALESCE and are overwritten on each update. A single
  // statement is atomic in SQLite, hence no Transaction.
  if (!statement.Bind({userId}) || !statement.BindOptional(2, update.did) ||
      !statement.BindOptional(3, update.androidId) || !statement.BindOptional(4, update.afStatus) ||
      !statement.BindOptional(5, update.afAdsetId) || !statement.BindOptional(6, update.afKeyevent) ||
      !statement.BindOptional(7, update.appVersion) ||
      !statement.BindAt(8, std::int64_t{update.deviceType}) || !statement.BindAt(9, now)) {
    error = statement.error();
    return false;
  }
  statement.Step();
  if (!statement.ok()) error = statement.error();
  return statement.ok();
}

bool Storage::SaveData(std::int64_t userId, const std::vector<StoredEntry>& entries, std::string& error) {
  if (NotOpen(db_, error)) return false;
  Transaction transaction(db_, error);
  if (!transaction.began()) return false;
  for (const StoredEntry& entry : entries) {
    // A key already stored gets the new value, and a key listed twice in `entries` ends with its
    // last value. Keys that are not listed keep what they had, so this merges and does not
    // replace. A failure on one entry rolls back the earlier ones.
    if (!Run(db_,
             "INSERT INTO user_data (user_id, data_k, data_v) VALUES (?1, ?2, ?3) "
             "ON CONFLICT (user_id, data_k) DO UPDATE SET data_v = excluded.data_v",
             {userId, entry.key, entry.value}, error)) {
      return false;
    }
  }
  return transaction.Commit(error);
}

std::optional<std::vector<StoredEntry>> Storage::GetData(std::int64_t userId,
                                                         const std::vector<std::string>& keys,
                                                         std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  std::vector<StoredEntry> found;
  for (const std::string& key : keys) {
    // One lookup per key; after the first, the same prepared statement is reused. Results follow
    // the order of `keys`, but a key without a value is left out, so callers must match by key and
    // not by position.
    Statement read(db_, "SELECT data_v FROM user_data WHERE user_id = ?1 AND data_k = ?2");
    read.Bind({userId, key});
    if (read.Step()) found.push_back({key, read.Text(0)});
    if (!read.ok()) {
      error = read.error();
      return std::nullopt;
    }
  }
  return found;
}

bool Storage::SaveCache(std::int64_t userId, const std::string& table, const StoredCache& cache,
                        std::string& error) {
  if (NotOpen(db_, error)) return false;
  Transaction transaction(db_, error);
  if (!transaction.began()) return false;
  // The save replaces the whole table. Without the delete, new rows would collide with old ones on
  // (user_id, table_name, position), and a shorter table would keep the tail of the longer one.
  // The transaction hides the moment in between.
  if (!Run(db_, "DELETE FROM user_cache WHERE user_id = ?1 AND table_name = ?2", {userId, table}, error)) {
    return false;
  }
  // A table saved without entries still records its hour and time, under a row with no key.
  std::vector<StoredEntry> rows = cache.entries;
  // Noted before the placeholder is added. Two entries are stored at positions 0 and 1; an empty
  // table becomes one row at position -1.
  const bool empty = rows.empty();
  if (empty) rows.push_back({});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!Run(db_,
             "INSERT INTO user_cache (user_id, table_name, position, data_k, data_v, hour, saved_at) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
             {userId, table, empty ? std::int64_t{-1} : static_cast<std::int64_t>(i), rows[i].key,
              rows[i].value, std::int64_t{cache.hour}, cache.savedAt},
             error)) {
      return false;
    }
  }
  return transaction.Commit(error);
}

std::optional<std::optional<StoredCache>> Storage::GetCache(std::int64_t userId, const std::string& table,
                                                            std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  Statement read(db_,
                 "SELECT position, data_k, data_v, hour, saved_at FROM user_cache "
                 "WHERE user_id = ?1 AND table_name = ?2 ORDER BY position");
  read.Bind({userId, table});
  std::optional<StoredCache> cache;
  while (read.Step()) {
    // Created by the first row, so no rows at all leaves it empty, which tells "not saved" apart
    // from "saved without entries".
    if (!cache) cache.emplace();
    cache->hour = static_cast<int>(read.Int(3));
    cache->savedAt = read.Int(4);
    // The row at position -1 supplies only the hour and the save time. Without this test an empty
    // table would come back with one blank entry.
    if (read.Int(0) >= 0) cache->entries.push_back({read.Text(1), read.Text(2)});
  }
  if (!read.ok()) {
    error = read.error();
    return std::nullopt;
  }
  return cache;
}

std::optional<bool> Storage::CreditImpression(int appId, std::int64_t userId, const std::string& uniqId,
                                              std::int64_t coupons, std::int64_t now, std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  Transaction transaction(db_, error);
  if (!transaction.began()) return std::nullopt;
  // The pair of application and uniqId identifies an impression. The first call with an id pays
  // and returns true; a repeat returns false and changes nothing, even when it names another user.
  // The same id in another application is a different impression.
  const std::optional<bool> seen =
      Found(db_, "SELECT 1 FROM ad_impressions WHERE app_id = ?1 AND uniq_id = ?2",
            {std::int64_t{appId}, uniqId}, error);
  if (!seen) return std::nullopt;
  if (*seen) return false;
  // The three writes belong together: the impression row blocks a repeat, so committing it without
  // the balance change would lose the coupons for good. The user update is written out here
  // instead of going through AddCredit because it also raises rv_count.
  if (!Run(db_,
           "INSERT INTO ad_impressions (app_id, uniq_id, user_id, coupons, credited_at) "
           "VALUES (?1, ?2, ?3, ?4, ?5)",
           {std::int64_t{appId}, uniqId, userId, coupons, now}, error) ||
      !Run(db_,
           "UPDATE users SET money_coupons = money_coupons + ?2, total_money_coupons = total_money_coupons + "
           "?2, "
           "rv_count = rv_count + 1, updated_at = ?3 WHERE id = ?1",
           {userId, coupons, now}, error) ||
      !RecordCredit(db_, userId, "video", coupons, now, error)) {
    return std::nullopt;
  }
  if (!transaction.Commit(error)) return std::nullopt;
  return true;
}

bool Storage::Credit(std::int64_t userId, std::int64_t coupons, std::int64_t now, std::string& error,
                     const std::string& source) {
  if (NotOpen(db_, error)) return false;
  Transaction transaction(db_, error);
  if (!transaction.began()) return false;
  // There is no check for repeats here: two calls credit twice. Sources that may pay once go
  // through CreditImpression or CreditOncePerDay.
  if (!AddCredit(db_, userId, coupons, source, now, error)) return false;
  return transaction.Commit(error);
}

std::optional<bool> Storage::CreditOncePerDay(std::int64_t userId, std::int64_t coupons,
                                              const std::string& source, std::int64_t dayStart,
                                              std::int64_t now, std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  Transaction transaction(db_, error);
  if (!transaction.began()) return std::nullopt;
  // The ledger itself is the memory of what was paid. The day is half open: a dayStart of 86400
  // covers 86400 to 172799. `now` must lie within that day, because AddCredit stamps the new row
  // with it and a later check has to find that row. Each source has its own allowance.
  const std::optional<bool> seen =
      Found(db_,
            "SELECT 1 FROM credits WHERE credited_at >= ?3 AND credited_at < ?3 + "
            "86400 AND user_id = ?1 AND source = ?2",
            {userId, source, dayStart}, error);
  if (!seen) return std::nullopt;
  if (*seen) return false;
  if (!AddCredit(db_, userId, coupons, source, now, error)) return std::nullopt;
  if (!transaction.Commit(error)) return std::nullopt;
  return true;
}

std::optional<Storage::TierCounts> Storage::CountWithdrawals(std::int64_t userId, std::int64_t amountCoupons,
                                                             std::int64_t since, std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  // One query gives both numbers. The comparison inside SUM is 1 or 0 per row, so payouts created
  // at 100, 200 and 300 with `since` at 200 give 3 in all and 2 recent. SUM over no rows is NULL,
  // which COALESCE turns into 0.
  Statement read(db_,
                 "SELECT COUNT(*), COALESCE(SUM(created_at >= ?3), 0) FROM withdrawals "
                 "WHERE user_id = ?1 AND amount_coupons = ?2 AND status <> ?4");
  // A payout the operator refused was never made (its amount went back): it uses up nothing.
  read.Bind({userId, amountCoupons, since, static_cast<std::int64_t>(StoredWithdrawal::kRejected)});
  if (!read.Step()) {
    error = read.ok() ? "no count" : read.error();
    return std::nullopt;
  }
  return TierCounts{static_cast<int>(read.Int(0)), static_cast<int>(read.Int(1))};
}

std::optional<std::int64_t> Storage::Withdraw(const WithdrawalOrder& order, std::int64_t now,
                                              WithdrawRefusal& refusal, std::string& error) {
  // Set first, so the caller finds a defined value on each way out, including database errors.
  refusal = WithdrawRefusal::None;
  if (NotOpen(db_, error)) return std::nullopt;
  Transaction transaction(db_, error);
  if (!transaction.began()) return std::nullopt;
  auto user = SelectUser(db_, "id = ?1", {order.userId}, error);
  if (!user) return std::nullopt;
  if (!*user) {
    error = "the user is missing";
    return std::nullopt;
  }
  // The balance may be spent to the last coupon: 100 of 100 passes and leaves 0. A refusal returns
  // 0 with LowBalance set; AUTOINCREMENT ids start at 1, so 0 is not mistaken for a payout.
  if ((*user)->moneyCoupons < order.amountCoupons) {
    refusal = WithdrawRefusal::LowBalance;
    return 0;
  }
  // Computed once and used for both the user's balance and the record's balance_after_coupons, so
  // the two agree. Writing an absolute number works because the transaction has held the write
  // lock since before the balance was read. The record also copies rv_count as it stands at this
  // moment.
  const std::int64_t after = (*user)->moneyCoupons - order.amountCoupons;
  if (!Run(db_, "UPDATE users SET money_coupons = ?2, updated_at = ?3 WHERE id = ?1",
           {order.userId, after, now}, error) ||
      !Run(
          db_,
          "INSERT INTO withdrawals (user_id, app_id, created_at, updated_at, amount_coupons, amount_text, "
          "balance_after_coupons, rv_count, wd_type, status) VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
          {order.userId, std::int64_t{(*user)->appId}, now, order.amountCoupons, order.amountText, after,
           std::int64_t{(*user)->rvCount}, std::int64_t{order.wdType}, std::int64_t{order.status}},
          error)) {
    return std::nullopt;
  }
  // SQLite reports the latest insert on the connection, whatever the table, so this must stay
  // ahead of any further insert.
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  if (!transaction.Commit(error)) return std::nullopt;
  return id;
}

std::optional<std::vector<StoredWithdrawal>> Storage::ListWithdrawals(std::int64_t userId,
                                                                      std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  // Newest first; the id decides between payouts created at the same time, which keeps the order
  // stable.
  Statement read(db_, "SELECT " + std::string(kWithdrawalColumns) +
                          " FROM withdrawals WHERE user_id = ?1 ORDER BY created_at DESC, id DESC");
  read.Bind({userId});
  std::vector<StoredWithdrawal> list;
  while (read.Step()) list.push_back(ReadWithdrawal(read));
  if (!read.ok()) {
    error = read.error();
    return std::nullopt;
  }
  return list;
}

std::optional<ReviewRefusal> Storage::Review(std::int64_t withdrawalId, ReviewAction action,
                                             const std::string& peer, std::int64_t now, std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  Transaction transaction(db_, error);
  if (!transaction.began()) return std::nullopt;
  Statement read(db_, "SELECT " + std::string(kWithdrawalColumns) + " FROM withdrawals WHERE id = ?1");
  read.Bind({withdrawalId});
  if (!read.Step()) {
    if (!read.ok()) {
      error = read.error();
      return std::nullopt;
    }
    // Step ended without a row and without an error, so the id is simply unknown. This is a
    // refusal for the operator, not a database failure.
    return ReviewRefusal::NoSuchRecord;
  }
  const StoredWithdrawal record = ReadWithdrawal(read);
  // A payout is decided once. A second click gets NotWaiting, so a rejected amount is not paid
  // back twice.
  if (record.status != StoredWithdrawal::kWaiting) return ReviewRefusal::NotWaiting;
  const bool approve = action == ReviewAction::Approve;
  const std::int64_t status = approve ? StoredWithdrawal::kPaid : StoredWithdrawal::kRejected;
  // With a balance of 500, a payout of 200 leaves 300; approving keeps 300 and rejecting restores
  // 500. The refund leaves total_money_coupons alone, because Withdraw did not lower it, and
  // writes no ledger row, because nothing new was earned. The operator's action is recorded in the
  // same transaction, so a decision does not stand without its trace.
  if (!Run(db_, "UPDATE withdrawals SET status = ?2, updated_at = ?3 WHERE id = ?1 AND status = ?4",
           {withdrawalId, status, now, std::int64_t{StoredWithdrawal::kWaiting}}, error) ||
      (!approve &&
       !Run(db_, "UPDATE users SET money_coupons = money_coupons + ?2, updated_at = ?3 WHERE id = ?1",
            {record.userId, record.amountCoupons, now}, error)) ||
      !Run(db_,
           "INSERT INTO operator_actions (withdrawal_id, user_id, action, coupons, peer, acted_at) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
           {withdrawalId, record.userId, std::string(approve ? "approve" : "reject"), record.amountCoupons,
            peer, now},
           error)) {
    return std::nullopt;
  }
  if (!transaction.Commit(error)) return std::nullopt;
  return ReviewRefusal::None;
}

std::optional<OperatorOverview> Storage::Overview(std::int64_t dayStart, int limit, std::string& error) {
  if (NotOpen(db_, error)) return std::nullopt;
  OperatorOverview view;
  const std::int64_t rows = limit;
  // The end is exclusive: with dayStart at 1000 the end is 87400, so a credit at 87399 counts and
  // one at 87400 belongs to the next day.
  const std::int64_t dayEnd = dayStart + 86'400;
  // A read loop ends the same way on the last row and on a failure, so each loop is followed by
  // this check; otherwise a broken read would pass for a short list.
  const auto failed = [&](const Statement& statement) {
    if (statement.ok()) return false;
    error = statement.error();
    return true;
  };
  {
    Statement read(db_, "SELECT " + std::string(kUserColumns) +
                            ", (SELECT COUNT(*) FROM withdrawals w WHERE w.user_id = users.id) FROM users "
                            "ORDER BY login_at DESC, id DESC LIMIT ?1");
    read.Bind({rows});
    while (read.Step()) {
      view.users.push_back(ReadUser(read));
      // Index 23 is the subquery's count, right after the 23 columns that ReadUser takes. Both
      // lists grow together, so payoutCounts[i] belongs to users[i].
      view.payoutCounts.push_back(static_cast<int>(read.Int(23)));
    }
    if (failed(read)) return std::nullopt;
  }
  // Shared by the two payout lists, which differ only in filter, order and limit. `tail` becomes
  // part of the SQL and must stay text from this file.
  const auto withdrawals = [&](std::string_view tail, const std::vector<Value>& values,
                               std::vector<StoredWithdrawal>& into) {
    Statement read(db_,
                   "SELECT " + std::string(kWithdrawalColumns) + " FROM withdrawals " + std::string(tail));
    read.Bind(values);
    while (read.Step()) into.push_back(ReadWithdrawal(read));
    return !failed(read);
  };
  // Waiting payouts come oldest first and without a limit, so none that needs a decision is cut
  // off. The records list is newest first and limited; a recent waiting payout can appear in both.
  if (!withdrawals("WHERE status = ?1 ORDER BY created_at, id", {std::int64_t{StoredWithdrawal::kWaiting}},
                   view.waiting) ||
      !withdrawals("ORDER BY created_at DESC, id DESC LIMIT ?1", {rows}, view.records)) {
    return std::nullopt;
  }
  {
    Statement read(db_,
                   "SELECT id, user_id, app_id, source, coupons, credited_at FROM credits "
                   "ORDER BY credited_at DESC, id DESC LIMIT ?1");
    read.Bind({rows});
    while (read.Step()) {
      // The values fill the element by position, so the SELECT's column order has to follow the
      // order of its fields.
      view.credits.push_back(
          {read.Int(0), read.Int(1), static_cast<int>(read.Int(2)), read.Text(3), read.Int(4), read.Int(5)});
    }
    if (failed(read)) return std::nullopt;
  }
  {
    Statement read(db_,
                   "SELECT id, withdrawal_id, user_id, action, coupons, peer, acted_at FROM operator_actions "
                   "ORDER BY acted_at DESC, id DESC LIMIT ?1");
    read.Bind({rows});
    while (read.Step()) {
      view.actions.push_back(
          {read.Int(0), read.Int(1), read.Int(2), read.Text(3), read.Int(4), read.Text(5), read.Int(6)});
    }
    if (failed(read)) return std::nullopt;
  }
  {
    // One row: each count within the day [?1, ?2).
    Statement read(
        db_,
        "SELECT (SELECT COUNT(*) FROM users), "
        "(SELECT COUNT(*) FROM users WHERE created_at >= ?1 AND created_at < ?2), "
        "(SELECT COUNT(*) FROM users WHERE login_at >= ?1 AND login_at < ?2), "
        "(SELECT COUNT(*) FROM credits WHERE credited_at >= ?1 AND credited_at < ?2), "
        "(SELECT COALESCE(SUM(coupons), 0) FROM credits WHERE credited_at >= ?1 AND credited_at < ?2), "
        "(SELECT COUNT(*) FROM withdrawals WHERE created_at >= ?1 AND created_at < ?2), "
        "(SELECT COALESCE(SUM(amount_coupons), 0) FROM withdrawals WHERE created_at >= ?1 AND created_at < "
        "?2), "
        "(SELECT COUNT(*) FROM operator_actions WHERE action = 'approve' AND acted_at >= ?1 AND acted_at < "
        "?2), "
        "(SELECT COUNT(*) FROM operator_actions WHERE action = 'reject' AND acted_at >= ?1 AND acted_at < "
        "?2)");
    // The two bounds are numbered parameters that the subqueries share, so binding two values
    // serves them all. Payouts are counted by creation and with any status, rejected ones
    // included. login_at holds just the latest login, so a user adds at most one to activeUsers.
    read.Bind({dayStart, dayEnd});
    if (!read.Step()) {
      error = read.ok() ? "no counts" : read.error();
      return std::nullopt;
    }
    view.userCount = static_cast<int>(read.Int(0));
    DayCounts& day = view.today;
    day.newUsers = static_cast<int>(read.Int(1));
    day.activeUsers = static_cast<int>(read.Int(2));
    day.credits = static_cast<int>(read.Int(3));
    day.creditedCoupons = read.Int(4);
    day.withdrawals = static_cast<int>(read.Int(5));
    day.withdrawnCoupons = read.Int(6);
    day.approved = static_cast<int>(read.Int(7));
    day.rejected = static_cast<int>(read.Int(8));
  }
  return view;
}

bool Storage::ResetAccount(std::int64_t userId, std::int64_t now, std::string& error) {
  if (NotOpen(db_, error)) return false;
  Transaction transaction(db_, error);
  if (!transaction.began()) return false;
  // The users row survives with its id, device, country, adid and app_version, so older records
  // still point at it. An empty openid drops out of the partial unique index, which frees that
  // openid for another user. fresh = 1 makes the next LoginDevice report the account as created.
  // Payouts, the ledger and credited impressions are not deleted, so an impression paid before the
  // reset is not paid again.
  if (!Run(db_,
           "UPDATE users SET money_coupons = 0, total_money_coupons = 0, coin = 0, openid = '', name = '', "
           "avatar_url = '', did = '', android_id = '', af_status = '', af_adset_id = '', af_keyevent = '', "
           "device_type = 0, rv_count = 0, fresh = 1, created_at = ?2, updated_at = ?2 WHERE id = ?1",
           {userId, now}, error) ||
      !Run(db_, "DELETE FROM user_data WHERE user_id = ?1", {userId}, error) ||
      !Run(db_, "DELETE FROM user_cache WHERE user_id = ?1", {userId}, error)) {
    return false;
  }
  return transaction.Commit(error);
}

bool Storage::ResetBalances(std::int64_t userId, const ResetFields& fields, std::int64_t now,
                            std::string& error) {
  if (NotOpen(db_, error)) return false;
  // The column list is built from this file's own names, never from the request's text.
  std::string set = "updated_at = ?2";
  // The text starts with one assignment, so each flag can add its part with a leading comma and no
  // flags still gives valid SQL. With money and coin set it reads "updated_at = ?2, money_coupons
  // = 0, coin = 0". Three flags make at most eight texts, so few statements are kept for this.
  if (fields.money) set += ", money_coupons = 0";
  if (fields.totalMoney) set += ", total_money_coupons = 0";
  if (fields.coin) set += ", coin = 0";
  return Run(db_, "UPDATE users SET " + set + " WHERE id = ?1", {userId, now}, error);
}

}  // namespace candrel::devserver
