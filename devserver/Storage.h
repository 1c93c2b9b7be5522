#pragma once
// The local server's storage: one SQLite database, a file or ":memory:" (which lives and dies with
// the Storage). Every statement binds its values as parameters. The schema is versioned with
// PRAGMA user_version and brought up to date on Open (a version-1 file gains the version-2 columns
// and tables, its users kept; version 3 adds the credit ledger, filled from the credited videos, and
// the operator's audit table); a database written by a newer server is refused rather than guessed
// at. Not thread-safe: the server calls it under its own lock.
//
// Money is held in coupons, 10,000 to the yuan, as integers; the calls convert at their edge. Each
// operation that changes money runs in one transaction, so a failure changes nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace candrel::devserver {

/// One player, as the users table keeps it.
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
  std::string openid;  // empty until WeChat is bound
  std::string name;
  std::string avatarUrl;
  std::string did;
  std::string androidId;
  std::string afStatus;
  std::string afAdsetId;
  std::string afKeyevent;
  int deviceType = 0;  // the device verdict at the last user update; 0 = genuine
  int rvCount = 0;     // rewarded videos credited
  bool fresh = false;  // reset to a new user's state; the next login registers again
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
  bool created = false;  // this login made the user (or is the first after a whole-account reset)
};

/// What a user update sets; an empty optional leaves the column as it is.
struct UserUpdate {
  std::optional<std::string> did;
  std::optional<std::string> androidId;
  std::optional<std::string> afStatus;
  std::optional<std::string> afAdsetId;
  std::optional<std::string> afKeyevent;
  std::optional<std::string> appVersion;
  int deviceType = 0;
};

/// One stored text of the user data or of a cache table.
struct StoredEntry {
  std::string key;
  std::string value;
};

/// A cache table as saved: its entries, the hour it starts afresh at and when it was saved.
struct StoredCache {
  std::vector<StoredEntry> entries;
  int hour = 0;
  std::int64_t savedAt = 0;
};

/// One payout record.
struct StoredWithdrawal {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  int appId = 0;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
  std::int64_t amountCoupons = 0;
  std::string amountText;  // the tier's amount as the configuration writes it ("0.30")
  std::int64_t balanceAfterCoupons = 0;
  int rvCount = 0;
  int wdType = 0;
  int status = 0;  // kWaiting, kPaid or kRejected

  static constexpr int kWaiting = 1;   // waiting for the operator's review
  static constexpr int kPaid = 2;      // paid out
  static constexpr int kRejected = 3;  // refused by the operator, the amount back in the balance
};

/// One row of the credit ledger: what was credited to whom, for what.
struct StoredCredit {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  int appId = 0;
  std::string source;  // "video", or the reward call's "type N"
  std::int64_t coupons = 0;
  std::int64_t creditedAt = 0;
};

/// What the operator does to a payout record waiting for review.
enum class ReviewAction { Approve, Reject };
enum class ReviewRefusal { None, NoSuchRecord, NotWaiting };

/// One row of the operator's audit table.
struct OperatorActionRecord {
  std::int64_t id = 0;
  std::int64_t withdrawalId = 0;
  std::int64_t userId = 0;
  std::string action;  // "approve" or "reject"
  std::int64_t coupons = 0;
  std::string peer;  // the address the action came from
  std::int64_t actedAt = 0;
};

/// The counts of one server day.
struct DayCounts {
  int newUsers = 0;
  int activeUsers = 0;  // logged in during the day
  int credits = 0;
  std::int64_t creditedCoupons = 0;
  int withdrawals = 0;  // payout records made
  std::int64_t withdrawnCoupons = 0;
  int approved = 0;
  int rejected = 0;
};

/// What the operator's page shows: the latest rows of each table (up to the limit asked for), every
/// record waiting for review, oldest first, and the day's counts.
struct OperatorOverview {
  std::vector<StoredUser> users;  // latest login first
  int userCount = 0;
  std::vector<int> payoutCounts;  // payout records of each of `users`
  std::vector<StoredWithdrawal> waiting;
  std::vector<StoredWithdrawal> records;  // newest first
  std::vector<StoredCredit> credits;      // newest first
  std::vector<OperatorActionRecord> actions;
  DayCounts today;
};

/// Why a bind was not made.
enum class BindRefusal { None, OpenidTaken, UserBoundElsewhere };

/// Which balance fields a partial reset zeroes.
struct ResetFields {
  bool money = false;
  bool totalMoney = false;
  bool coin = false;
};

/// A payout to make: the user's balance must hold `amountCoupons`; the record gets `status`.
struct WithdrawalOrder {
  std::int64_t userId = 0;
  std::int64_t amountCoupons = 0;
  std::string amountText;
  int wdType = 0;
  int status = 0;
};

enum class WithdrawRefusal { None, LowBalance };

class Storage {
 public:
  static constexpr int kSchemaVersion = 3;

  Storage() = default;
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  /// Opens (creating when missing) the database at `path` and updates its schema; false with `error`
  /// when it cannot be opened or is of a newer schema. An open database is closed first.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  /// The schema version the open database carries; 0 when none is open.
  int SchemaVersion() const;

  // Every operation below returns nullopt (or false) with `error` when SQLite fails or no database is
  // open; "not found" is an empty optional inside the result, never an error.

  /// The user of (appId, deviceId), made on its first login; the login stamps login_at and refreshes
  /// the country, advertising id and version the device reports. One transaction.
  std::optional<LoginOutcome> LoginDevice(const DeviceLogin& login, std::int64_t now, std::string& error);

  /// The user `id` of application `appId`.
  std::optional<std::optional<StoredUser>> FindUser(int appId, std::int64_t id, std::string& error);
  /// The user of (appId, deviceId).
  std::optional<std::optional<StoredUser>> FindDevice(int appId, const std::string& deviceId,
                                                      std::string& error);

  /// Binds `openid` (unique per application) and `name` to the user; binding the openid it already
  /// has refreshes the name. Refused when another user holds the openid or the user holds another.
  std::optional<BindRefusal> Bind(int appId, std::int64_t userId, const std::string& openid,
                                  const std::string& name, std::int64_t now, std::string& error);

  bool UpdateUser(std::int64_t userId, const UserUpdate& update, std::int64_t now, std::string& error);

  /// Stores each entry's text under its key (the last one saved wins).
  bool SaveData(std::int64_t userId, const std::vector<StoredEntry>& entries, std::string& error);
  /// The stored entries of `keys`, in the keys' order; keys without a text are left out.
  std::optional<std::vector<StoredEntry>> GetData(std::int64_t userId, const std::vector<std::string>& keys,
                                                  std::string& error);

  /// Replaces the table's entries, hour and save time.
  bool SaveCache(std::int64_t userId, const std::string& table, const StoredCache& cache, std::string& error);
  std::optional<std::optional<StoredCache>> GetCache(std::int64_t userId, const std::string& table,
                                                     std::string& error);

  /// Records the impression and credits `coupons` to the balance and the total (and one video to
  /// rv_count), in one transaction; false inside when (appId, uniqId) was credited before, which
  /// changes nothing.
  std::optional<bool> CreditImpression(int appId, std::int64_t userId, const std::string& uniqId,
                                       std::int64_t coupons, std::int64_t now, std::string& error);
  /// Credits `coupons` to the balance and the total, and writes it into the ledger under `source`; one
  /// transaction.
  bool Credit(std::int64_t userId, std::int64_t coupons, std::int64_t now, std::string& error,
              const std::string& source = "reward");

  /// Credits like Credit unless the ledger already holds a credit of `source` to the user in the server
  /// day that starts at `dayStart`: then false inside, and nothing changes. The look and the credit are
  /// one transaction, so two calls at once cannot both credit.
  std::optional<bool> CreditOncePerDay(std::int64_t userId, std::int64_t coupons, const std::string& source,
                                       std::int64_t dayStart, std::int64_t now, std::string& error);

  /// Payout records of the user's of `amountCoupons`: all of them, and those created at or after
  /// `since`.
  struct TierCounts {
    int all = 0;
    int since = 0;
  };
  std::optional<TierCounts> CountWithdrawals(std::int64_t userId, std::int64_t amountCoupons,
                                             std::int64_t since, std::string& error);
  /// Deducts the amount and writes the record, in one transaction; the new record's id, or 0 with
  /// `refusal` set when the balance does not hold the amount (then nothing changes).
  std::optional<std::int64_t> Withdraw(const WithdrawalOrder& order, std::int64_t now,
                                       WithdrawRefusal& refusal, std::string& error);
  /// The user's payout records, newest first.
  std::optional<std::vector<StoredWithdrawal>> ListWithdrawals(std::int64_t userId, std::string& error);

  /// Approves (the record becomes kPaid) or rejects (kRejected, its amount back in the balance) payout
  /// record `withdrawalId`, and writes the action with `peer` into the audit table, in one transaction.
  /// Refused, changing nothing, when there is no such record or it is not waiting for review.
  std::optional<ReviewRefusal> Review(std::int64_t withdrawalId, ReviewAction action, const std::string& peer,
                                      std::int64_t now, std::string& error);
  /// The operator's view, with up to `limit` rows of each list; the day is [dayStart, dayStart + 1 day).
  std::optional<OperatorOverview> Overview(std::int64_t dayStart, int limit, std::string& error);

  /// The whole account back to a new user's state: balances, counters, binding and reported device
  /// fields cleared, user data and cache tables deleted. Payout records and credited impressions are
  /// kept (they are the money's history, and keep an impression from being credited twice).
  bool ResetAccount(std::int64_t userId, std::int64_t now, std::string& error);
  bool ResetBalances(std::int64_t userId, const ResetFields& fields, std::int64_t now, std::string& error);

 private:
  bool Migrate(std::string& error);

  sqlite3* db_ = nullptr;
};

}  // namespace candrel::devserver
