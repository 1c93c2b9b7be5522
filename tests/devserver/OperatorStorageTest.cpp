// What the operator's page reads and does, at the storage: the credit ledger (and its filling from a
// version-2 file's credited videos), a review's changes and refusals, and the counts of one day.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "devserver/Storage.h"
#include "support/TempDir.h"

namespace {

using candrel::devserver::ReviewAction;
using candrel::devserver::ReviewRefusal;
using candrel::devserver::Storage;
using candrel::devserver::StoredWithdrawal;
using candrel::devserver::WithdrawRefusal;

constexpr std::int64_t kDay = 1735056000;  // 2024-12-25 00:00 China time: a server day's start

// A user of device `device` holding `coupons`, its id.
std::int64_t UserWith(Storage& storage, const std::string& device, std::int64_t coupons, std::int64_t at) {
  std::string error;
  auto login = storage.LoginDevice({72, device, "cn", "", "201"}, at, error);
  EXPECT_TRUE(login) << error;
  if (!login) return 0;
  EXPECT_TRUE(storage.Credit(login->user.id, coupons, at, error, "type 2")) << error;
  return login->user.id;
}

// Asks for a payout already in the given status, taking `coupons` from the balance. Withdraw
// answers on two levels: an empty optional is a storage error and an id of 0 is a refusal, so both
// have to be ruled out before the id is used.
std::int64_t Payout(Storage& storage, std::int64_t user, std::int64_t coupons, int status, std::int64_t at) {
  std::string error;
  WithdrawRefusal low{};
  auto id = storage.Withdraw({user, coupons, "0.30", 1, status}, at, low, error);
  EXPECT_TRUE(id && *id > 0) << error;
  return id.value_or(0);
}

TEST(OperatorStorage, AVersionTwoFileGainsTheLedgerWithItsCreditedVideos) {
  testsupport::TempDir folder;
  const std::string file = (folder.path() / "server.sqlite").string();
  std::string error;
  {
    // The inner block ends this Storage's life before the same file is changed through a plain
    // SQLite connection and then opened by a second Storage.
    Storage storage;
    ASSERT_TRUE(storage.Open(file, error)) << error;
    auto login = storage.LoginDevice({72, "device-a", "cn", "", "201"}, 100, error);
    ASSERT_TRUE(login) << error;
    // CreditImpression gives an optional bool: empty on an error, false for an impression seen
    // before. value_or(false) makes either one stop the test.
    ASSERT_TRUE(storage.CreditImpression(72, login->user.id, "imp-1", 300, 110, error).value_or(false));
    ASSERT_TRUE(storage.CreditImpression(72, login->user.id, "imp-2", 300, 120, error).value_or(false));
  }
  // Back to what version 2 wrote: the same tables less the ledger and the audit table.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Dropping the credits table takes the ledger rows with it, so the rows read below have to be
  // rebuilt from the impressions still stored. Setting user_version back to 2 is what makes the
  // next Open migrate the file.
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE credits; DROP TABLE operator_actions; PRAGMA user_version = 2;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  Storage storage;
  ASSERT_TRUE(storage.Open(file, error)) << error;
  EXPECT_EQ(storage.SchemaVersion(), Storage::kSchemaVersion);
  auto view = storage.Overview(0, 10, error);
  ASSERT_TRUE(view) << error;
  ASSERT_EQ(view->credits.size(), 2u);
  EXPECT_EQ(view->credits[0].creditedAt, 120);  // newest first
  EXPECT_EQ(view->credits[1].source, "video");
  EXPECT_EQ(view->credits[1].coupons, 300);
  // The balance is still 300 + 300 = 600: filling the ledger adds rows for past videos without
  // crediting the user a second time.
  EXPECT_EQ(view->users.at(0).moneyCoupons, 600);
  EXPECT_TRUE(view->actions.empty());
}

TEST(OperatorStorage, EveryCreditIsWrittenIntoTheLedgerOnce) {
  Storage storage;
  std::string error;
  ASSERT_TRUE(storage.Open(":memory:", error)) << error;
  const std::int64_t user = UserWith(storage, "device-a", 500, kDay);
  ASSERT_TRUE(storage.CreditImpression(72, user, "imp-1", 300, kDay + 1, error).value_or(false));
  // A repeat is a normal answer of false, not an error, and it must leave neither a ledger row nor
  // coupons behind.
  EXPECT_EQ(storage.CreditImpression(72, user, "imp-1", 300, kDay + 2, error), false);  // seen before
  // No source text is passed here, and the row is expected to read "reward".
  ASSERT_TRUE(storage.Credit(user, 7, kDay + 3, error)) << error;
  auto view = storage.Overview(kDay, 10, error);
  ASSERT_TRUE(view) << error;
  ASSERT_EQ(view->credits.size(), 3u);
  EXPECT_EQ(view->credits[0].source, "reward");
  EXPECT_EQ(view->credits[1].source, "video");
  EXPECT_EQ(view->credits[2].source, "type 2");
  EXPECT_EQ(view->credits[2].appId, 72);
  // 500 from the helper, 300 from the video and 7 from the reward make 807. Had the repeated
  // impression counted, the sum would be 1107.
  EXPECT_EQ(view->users[0].moneyCoupons, 807);
}

TEST(OperatorStorage, AReviewChangesAWaitingRecordOnceAndIsRecorded) {
  struct Case {
    ReviewAction action;
    int status;
    std::int64_t balance;  // after the review: 10000 credited, 3000 asked for
  };
  const Case cases[] = {
      {ReviewAction::Approve, StoredWithdrawal::kPaid, 7000},
      {ReviewAction::Reject, StoredWithdrawal::kRejected, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Storage storage;
    std::string error;
    ASSERT_TRUE(storage.Open(":memory:", error)) << error;
    const std::int64_t user = UserWith(storage, "device-a", 10000, kDay);
    const std::int64_t waiting = Payout(storage, user, 3000, StoredWithdrawal::kWaiting, kDay + 10);
    // A payout of 0 coupons leaves the balance alone, so the balance checked below depends on the
    // waiting record only. It is made one second later, which puts it first in the list.
    const std::int64_t paid = Payout(storage, user, 0, StoredWithdrawal::kPaid, kDay + 11);

    EXPECT_EQ(storage.Review(waiting, c.action, "127.0.0.1", kDay + 20, error), ReviewRefusal::None) << error;
    // A second action of either kind, one on a record paid at once, one on no record: refused.
    for (ReviewAction again : {ReviewAction::Approve, ReviewAction::Reject}) {
      EXPECT_EQ(storage.Review(waiting, again, "127.0.0.1", kDay + 30, error), ReviewRefusal::NotWaiting);
      EXPECT_EQ(storage.Review(paid, again, "127.0.0.1", kDay + 30, error), ReviewRefusal::NotWaiting);
      EXPECT_EQ(storage.Review(paid + 100, again, "127.0.0.1", kDay + 30, error),
                ReviewRefusal::NoSuchRecord);
    }

    auto records = storage.ListWithdrawals(user, error);
    ASSERT_TRUE(records) << error;
    ASSERT_EQ(records->size(), 2u);
    // The list runs newest first: the paid record of kDay + 11 is at 0 and the reviewed one of
    // kDay + 10 at 1.
    EXPECT_EQ(records->at(1).id, waiting);
    EXPECT_EQ(records->at(1).status, c.status);
    EXPECT_EQ(records->at(1).updatedAt, kDay + 20);
    EXPECT_EQ(records->at(0).status, StoredWithdrawal::kPaid);
    auto after = storage.FindUser(72, user, error);
    ASSERT_TRUE(after && *after) << error;
    EXPECT_EQ((*after)->moneyCoupons, c.balance);
    EXPECT_EQ((*after)->totalMoneyCoupons, 10000);  // earned in all: a review changes nothing there
    // The tier's caps count a paid or waiting payout, never a refused one.
    auto counts = storage.CountWithdrawals(user, 3000, kDay, error);
    ASSERT_TRUE(counts) << error;
    EXPECT_EQ(counts->all, c.status == StoredWithdrawal::kRejected ? 0 : 1);
    // Both records were made after kDay, so the two counts have to agree.
    EXPECT_EQ(counts->since, counts->all);

    auto view = storage.Overview(kDay, 10, error);
    ASSERT_TRUE(view) << error;
    EXPECT_TRUE(view->waiting.empty());
    ASSERT_EQ(view->actions.size(), 1u);
    EXPECT_EQ(view->actions[0].withdrawalId, waiting);
    EXPECT_EQ(view->actions[0].userId, user);
    EXPECT_EQ(view->actions[0].action, c.action == ReviewAction::Approve ? "approve" : "reject");
    EXPECT_EQ(view->actions[0].coupons, 3000);
    EXPECT_EQ(view->actions[0].peer, "127.0.0.1");
    EXPECT_EQ(view->actions[0].actedAt, kDay + 20);
  }
}

TEST(OperatorStorage, TodaysCountsTakeTheServerDayOnly) {
  Storage storage;
  std::string error;
  ASSERT_TRUE(storage.Open(":memory:", error)) << error;
  // The four users sit on the edges of the day: kDay - 1 is yesterday, kDay and kDay + 86399 are
  // its first and last seconds, and kDay + 86400 is already tomorrow. An edge moved by one second
  // changes the counts below.
  const std::int64_t yesterday = UserWith(storage, "device-y", 10000, kDay - 1);
  const std::int64_t first = UserWith(storage, "device-a", 10000, kDay);
  const std::int64_t last = UserWith(storage, "device-b", 2000, kDay + 86'399);
  UserWith(storage, "device-t", 1, kDay + 86'400);  // tomorrow
  ASSERT_TRUE(storage.LoginDevice({72, "device-y", "cn", "", "201"}, kDay + 5, error)) << error;

  Payout(storage, yesterday, 3000, StoredWithdrawal::kWaiting, kDay - 1);
  const std::int64_t a = Payout(storage, first, 3000, StoredWithdrawal::kWaiting, kDay + 1);
  const std::int64_t b = Payout(storage, first, 5000, StoredWithdrawal::kWaiting, kDay + 2);
  Payout(storage, last, 1000, StoredWithdrawal::kPaid, kDay + 86'399);
  ASSERT_EQ(storage.Review(a, ReviewAction::Approve, "127.0.0.1", kDay + 3, error), ReviewRefusal::None);
  ASSERT_EQ(storage.Review(b, ReviewAction::Reject, "127.0.0.1", kDay + 4, error), ReviewRefusal::None);

  auto view = storage.Overview(kDay, 2, error);
  ASSERT_TRUE(view) << error;
  EXPECT_EQ(view->userCount, 4);
  EXPECT_EQ(view->users.size(), 2u);  // the limit asked for
  EXPECT_EQ(view->today.newUsers, 2);
  EXPECT_EQ(view->today.activeUsers, 3);  // yesterday's user logged in again today
  EXPECT_EQ(view->today.credits, 2);
  // 10000 + 2000 = 12000. The 10000 credited one second before the day and the single coupon
  // credited just after it stay out.
  EXPECT_EQ(view->today.creditedCoupons, 12000);
  EXPECT_EQ(view->today.withdrawals, 3);
  // 3000 + 5000 + 1000 = 9000. The rejected 5000 is included, since this sum takes what was asked
  // for that day whatever the review decided.
  EXPECT_EQ(view->today.withdrawnCoupons, 9000);
  // Only a review's approval counts here. The 1000 coupons recorded as paid at once are not among
  // the approved.
  EXPECT_EQ(view->today.approved, 1);
  EXPECT_EQ(view->today.rejected, 1);
  ASSERT_EQ(view->waiting.size(), 1u);  // yesterday's, however old
  EXPECT_EQ(view->waiting[0].userId, yesterday);
}

}  // namespace
