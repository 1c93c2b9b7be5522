// The withdrawal dialog over its shipped skin, with the local game server's own call handling
// in-process behind the fake HTTP client (real cipher, real storage): every balance and payout record
// a test sees is the server's. The server's clock is a test's to move; time advances in fixed steps.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "devserver/Fault.h"
#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/Wire.h"
#include "devserver/calls/CallContext.h"
#include "devserver/calls/RequestHandler.h"
#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"
#include "game/main/HomeRules.h"
#include "game/sidegames/withdraw/DialogWithDraw.h"
#include "game/sidegames/withdraw/WithDrawRules.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/CallServer.h"
#include "support/DialogGame.h"
#include "support/ProcessReset.h"
#include "support/Shown.h"
#include "support/SourceFile.h"
#include "support/Standins.h"
#include "support/World.h"

namespace {

using candrel::DialogMgr;
using candrel::DialogName;
using candrel::DialogWithDraw;
using candrel::WithDrawResp;
using engine::Decimal;
namespace dev = candrel::devserver;

// Checks payouts at two levels. The rule tests hand ladders and records straight to the free
// functions, while the dialog tests go through WithDrawWorld, where a tap travels from the dialog
// over the fake HTTP client into the server's handlers and storage and back into the cells, toasts
// and events. Helpers such as Earn and Bind write the server's storage first and then call
// SyncUser, because the client's user record does not follow by itself. Binding, money and old
// payouts are mostly put in place before Open, which loads the payout list and shows the balance.
// Storage counts in coupons, ten thousand to the yuan.
constexpr int kAppId = testsupport::CallServer::kAppId;
const candrel::CipherKeys kKeys = testsupport::CallServer::kKeys;
const std::string kBaseUrl = testsupport::CallServer::kBaseUrl;
// 2026-05-28 12:00 at +8, the server's and the device's zone.
constexpr std::int64_t kNoon = 1'779'940'800;

// The result is dereferenced without a check, so `text` must be a well-formed decimal.
Decimal D(const char* text) {
  return *Decimal::Parse(text);
}

// `dayCap` is how many payouts the tier gives in a day. `autoPay` 2 pays at once, while 1 puts the
// payout under review, as the tests on reviewed payouts use it.
candrel::WithdrawConfig Tier(const char* amount, int dayCap, int autoPay = 2, int allowNum = 100) {
  candrel::WithdrawConfig t;
  t.amount = D(amount);
  t.dayCap = dayCap;
  t.autoPay = autoPay;
  t.allowNum = allowNum;
  t.wd_type = 1;
  return t;
}

using LocalServer = testsupport::CallServer;

/// The shipped skin over a root canvas, a logged-in player known to the local server, one ladder for
/// the client and the server, and the server time kept with the server's clock.
class WithDrawWorld {
 public:
  explicit WithDrawWorld(std::vector<candrel::WithdrawConfig> ladder)
      : engine_(Settings()), server_(*standins_.http) {
    testsupport::SetUpDialogGame(engine_, standins_, server_);
    server_.now = kNoon;
    server_.faultPath = "en/set/userwithdraw";  // the payout call, when a test spoils it
    // Copied here and moved into the client's config below. The order matters: after the move
    // `ladder` no longer holds the tiers, and the server would be left without them.
    server_.configs.withdraw.withdrawlist = ladder;
    candrel::CommConfigWithDraw config;
    config.withdrawlist = std::move(ladder);
    candrel::DataManager::Instance().SetCommWDConfig(std::move(config));
    clock_ = engine_.CreateNode("TimeManager")->AddComponent<candrel::TimeManager>();
    // The client's question for the server date is answered on the spot from the server's own
    // clock, so the two cannot drift apart while a test moves time.
    clock_->SetServerDateFetch(
        [this](candrel::TimeManager::ServerDateAnswer answer) { answer(ServerDate()); });
    testsupport::RecordMessages(
        engine_,
        {candrel::MsgNameDefine::MSG_REFRESH_HOME_MONEY, candrel::MsgNameDefine::MSG_GUIDE_SHOW,
         candrel::MsgNameDefine::MSG_GUIDE_HIDE},
        sent);
    // Lets the start of the freshly made components run before a test acts.
    Run(0.5);
  }

  // `now` is in seconds and the date wants milliseconds, with the zone as seconds: 8 * 3600 =
  // 28800. kNoon therefore reads as 12:00, and adding twelve hours lands on the midnight that
  // renews the caps.
  candrel::DateTime ServerDate() const {
    return candrel::DateTime::FromUnixMillis(server_.now * 1000, 8 * 3600);
  }
  /// Moves the server's clock, and the client's server time with it.
  void SetServerNow(std::int64_t now) {
    // Set before the clock, because ServerDate() reads it; the other way round would give the
    // client the old time.
    server_.now = now;
    clock_->SetServerTime(ServerDate());
  }
  /// Credits `yuan` on the server and gives the client the user record that says so.
  void Earn(const char* yuan) {
    std::string error;
    auto coupons = dev::ToCoupons(D(yuan));
    // ASSERT in a helper leaves the helper only. The test goes on, so a failed credit also shows
    // up later as a wrong balance.
    ASSERT_TRUE(coupons);
    ASSERT_TRUE(server_.storage.Credit(server_.userId, *coupons, server_.now, error)) << error;
    SyncUser();
  }
  // Gives the player a WeChat identity on the server and, through SyncUser, on the client. Without
  // the second half the dialog would still take the player for unbound and start a login at the
  // tap.
  void Bind(const std::string& openid = "wx-openid-1") {
    std::string error;
    auto refusal = server_.storage.Bind(kAppId, server_.userId, openid, "player", server_.now, error);
    // A missing result and a refusal are both failures here; only an answer of None means that the
    // account was bound.
    ASSERT_TRUE(refusal && *refusal == dev::BindRefusal::None) << error;
    SyncUser();
  }
  void SyncUser() {
    std::string error;
    auto user = server_.storage.FindUser(kAppId, server_.userId, error);
    ASSERT_TRUE(user && *user) << error;
    // Starts from the client's present record, so fields other than the money and the identity
    // keep their values.
    candrel::CommLoginResponse info = candrel::DataManager::Instance().UserInfo();
    // Four decimal places turn coupons back into yuan: 12345 becomes 1.2345.
    info.money = Decimal::FromScaled((*user)->moneyCoupons, 4);
    info.openid = (*user)->openid;
    candrel::DataManager::Instance().SetUserInfo(info);
  }
  /// A payout record written straight into the server's storage (the server's own history).
  void Paid(const char* amount, int status = WithDrawResp::kStatusPaid, std::int64_t at = 0) {
    std::string error;
    // The same amount is credited first so that the withdrawal below has money to take. The two
    // cancel out, and a record made this way leaves the balance where it was.
    Earn(amount);
    dev::WithdrawalOrder order{server_.userId, *dev::ToCoupons(D(amount)), amount, 1, status};
    dev::WithdrawRefusal refusal = dev::WithdrawRefusal::None;
    // `at` 0 stands for the server's present time, which makes the record one of today's and lets
    // it count against the cap.
    ASSERT_TRUE(server_.storage.Withdraw(order, at != 0 ? at : server_.now, refusal, error)) << error;
    SyncUser();
  }
  // Half a second is run so that the payout list has been asked for and answered when the caller
  // looks at the cells.
  DialogWithDraw* Open() {
    auto* d = static_cast<DialogWithDraw*>(DialogMgr::Instance().ShowDialog(DialogName::DialogWithDraw));
    Run(0.5);
    return d;
  }
  // Gives the first node of that name, or null when the dialog has none.
  static engine::Node* Find(candrel::DialogBase* dialog, const std::string& name) {
    for (engine::Node* n : dialog->transList)
      if (n->name() == name) return n;
    return nullptr;
  }
  /// A tap on the withdraw button, then half a second (the answers and the list that follows).
  void TapWithDraw(DialogWithDraw* dialog) {
    ASSERT_NE(dialog, nullptr);
    // Calls the dialog's handler directly and not through the input, so it tests the rules behind
    // the button, not whether a finger could reach it.
    dialog->OnClick(Find(dialog, "Btn_WithDraw"));
    Run(0.5);
  }
  void Run(double seconds) { engine_.RunFor(seconds, 0.1f); }
  bool Toasted(std::string_view text) const { return testsupport::Toasted(text); }
  // The last entry among the toasts still shown, or empty text when there is none.
  std::string LastToast() const {
    std::string last;
    for (const auto& tip : candrel::LogicTips::Shown()) last = tip.content;
    return last;
  }
  int Events(std::string_view name) const {
    int n = 0;
    for (const auto& e : standins_.analytics->events.entries()) n += e.name == name;
    return n;
  }
  // The properties of the latest event of that name; earlier ones are passed over.
  std::string EventProperties(std::string_view name) const {
    std::string last;
    for (const auto& e : standins_.analytics->events.entries())
      if (e.name == name) last = e.properties;
    return last;
  }
  int Logins() const { return standins_.bridge->logins; }

  engine::Engine& engine() { return engine_; }
  LocalServer& server() { return server_; }
  // Filled from construction on and not emptied between steps, so sizes and the first entry cover
  // the whole life of the world.
  testsupport::SentMessages sent;

 private:
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    s.dataRoot = testsupport::ShippedData();
    standins_.Install(s);
    standins_.device->appVersion = "1.0.0";
    return s;
  }

  testsupport::ProcessReset reset_;
  testsupport::Standins standins_;
  engine::Engine engine_;
  LocalServer server_;
  candrel::TimeManager* clock_ = nullptr;
};

/// Each cell as the player sees it: "C" offered, "D" done, "O" open; with its badge text when shown.
std::string Cells(const DialogWithDraw& d) {
  std::string out;
  for (const candrel::WithItem* cell : d.Cells()) {
    if (!out.empty()) out += " ";
    // Type2 is asked first, then Type3, and a cell with neither active counts as open. A ladder
    // with its first tier used up reads, for example, "D C:剩余1次 O:剩余1次".
    out += cell->Type2->activeSelf() ? "C" : cell->Type3->activeSelf() ? "D" : "O";
    if (cell->WithdrawLimit->activeSelf()) out += ":" + cell->Text_Limit->text;
  }
  return out;
}

// A dialog without the node counts as not showing it.
bool ReviewShown(DialogWithDraw* d) {
  return d->ReviewTip != nullptr && d->ReviewTip->activeSelf();
}

TEST(WithDrawRulesTest, IdeographOnlyMessagesAreKeptAndOthersGoThroughTheErrorTable) {
  // The accepted range runs from U+4E00 (E4 B8 80) to U+9FA5 (E9 BE A5), both ends included. One
  // character outside it, such as a digit, an underscore or the full-width exclamation mark, turns
  // the whole message down, and so do empty text and a character cut short.
  struct Case {
    const char* message;
    bool ideographs;
  } cases[] = {
      {"余额不足", true},
      {"", false},
      {"10000012_余额不足", false},
      {"余额不足！", false},
      {"abc", false},
      {"\xE4\xB8", false},  // cut short
      {"\xE4\xB8\x80", true},
      {"\xE9\xBE\xA5", true},
      {"\xE9\xBE\xA6", false},  // 一, 龥, past 龥
  };
  for (const Case& c : cases) EXPECT_EQ(candrel::IsIdeographsOnly(c.message), c.ideographs) << c.message;
}

TEST(WithDrawRulesTest, TheOfferedTierAndEachCellFollowTheLadderAndTodaysPaidRecords) {
  struct Case {
    const char* what;
    std::vector<candrel::WithdrawConfig> ladder;
    std::vector<std::pair<const char*, int>> records;  // amount as the record writes it, status
    int offered;
    // The offered tier's cap less today's paid records: a cap of 2 with one payout leaves 1. It is
    // 0 when the whole ladder is used up or there is no ladder.
    int remaining;
    std::vector<candrel::TierCellLook> looks;
  };
  using L = candrel::TierCellLook;
  const Case cases[] = {
      {"nothing paid", {Tier("0.3", 1), Tier("0.5", 2)}, {}, 0, 1, {L::Current, L::Open}},
      {"one 0.3 and one 0.5 paid",
       {Tier("0.3", 1), Tier("0.5", 2), Tier("1", 1)},
       {{"0.3", 2}, {"0.5", 2}},
       1,
       1,
       {L::Done, L::Current, L::Open}},
      {"0.30 on the record is the 0.3 tier",
       {Tier("0.3", 1), Tier("1", 1)},
       {{"0.30", 2}},
       1,
       1,
       {L::Done, L::Current}},
      {"1.00 on the tier is the record's 1",
       {Tier("1.00", 1), Tier("2", 1)},
       {{"1", 2}},
       1,
       1,
       {L::Done, L::Current}},
      {"under review and refused do not count",
       {Tier("0.3", 1)},
       {{"0.3", 1}, {"0.3", 3}},
       0,
       1,
       {L::Current}},
      {"every tier used up: tier 0 offered as done",
       {Tier("0.3", 1), Tier("0.5", 1)},
       {{"0.3", 2}, {"0.5", 2}},
       0,
       0,
       {L::Done, L::Done}},
      {"a later tier used up before an earlier one",
       {Tier("0.3", 2), Tier("0.5", 1)},
       {{"0.5", 2}},
       0,
       2,
       {L::Current, L::Done}},
      {"an empty ladder", {}, {{"0.3", 2}}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::optional<WithDrawResp>> list{std::nullopt};  // a null entry is skipped
    for (const auto& [amount, status] : c.records) {
      WithDrawResp r;
      r.withdraw_value = D(amount);
      r.status = status;
      list.push_back(r);
    }
    // Only status 2 enters the tally, and equal amounts share one key however they are written, so
    // 0.30 on a record uses up the 0.3 tier.
    const candrel::WithDrawTally tally = candrel::CountWithDraws(list);
    const candrel::CurrentTier tier = candrel::FindCurrentTier(c.ladder, tally.paidByAmount);
    EXPECT_EQ(tier.index, c.offered);
    EXPECT_EQ(tier.remaining, c.remaining);
    std::vector<L> looks;
    for (size_t i = 0; i < c.ladder.size(); ++i) {
      // Has to look up with the tier's CountKey(), the form the tally uses. A tier not paid yet
      // has no entry and is taken as zero payouts.
      auto paid = tally.paidByAmount.find(c.ladder[i].CountKey());
      // The look depends on what is left as well as on the offered index: with the ladder used up,
      // tier 0 is still the offered one but has nothing left, so it comes out as Done and not as
      // Current.
      looks.push_back(candrel::TierCellLookOf(
          static_cast<int>(i), tier.index,
          c.ladder[i].DailyRemaining(paid != tally.paidByAmount.end() ? paid->second : 0)));
    }
    EXPECT_EQ(looks, c.looks);
  }
}

TEST(DialogWithDrawTest, OpeningShowsTheBalanceTheLadderAndTheOfferedTier) {
  WithDrawWorld w({Tier("0.3", 1), Tier("0.5", 2), Tier("1", 1)});
  w.Paid("0.3");
  w.Paid("0.5");
  w.Earn("1.2345");
  DialogWithDraw* d = w.Open();
  ASSERT_NE(d, nullptr);
  // The two earlier payouts cancelled their own credits, so the balance is just the 1.2345 earned
  // last: 12345 coupons, or 1.23 yuan with two decimals.
  EXPECT_EQ(d->Text_CurValue->text, "12345");
  EXPECT_EQ(d->Text_CurMoney->text, "≈1.23元");
  ASSERT_EQ(d->Cells().size(), 3u);
  // A cell's node carries its ladder index as its name, counted from 0.
  EXPECT_EQ(d->Cells()[1]->node()->name(), "1");
  EXPECT_EQ(d->Cells()[2]->Text_Money->text, "1元");
  // 0.3 has its single payout behind it, 0.5 has one of two left and is offered, and 1 is
  // untouched with its one payout left.
  EXPECT_EQ(Cells(*d), "D C:剩余1次 O:剩余1次");
  EXPECT_EQ(d->Cells()[0]->Text_WithDrawOver->text, "已完成");
  EXPECT_EQ(d->CurrentTierIndex(), 1);
  EXPECT_EQ(candrel::DataManager::Instance().WithdrawRecord(), 2);
  EXPECT_EQ(w.Events("withdraw_page_show"), 1);
  EXPECT_GE(w.sent["MSG_REFRESH_HOME_MONEY"].size(), 1u);
}

TEST(DialogWithDrawTest, RefusalsSendNoPayoutRequest) {
  // The outcomes follow from state on the client: no identity starts a login, a payout under
  // review blocks whatever the balance is, and a balance below the offered tier is turned down,
  // with 0.29 against 0.3 as the near miss.
  struct Case {
    const char* what;
    const char* balance;
    bool bound;
    bool underReview;
    std::string toast;
    int logins;
  } cases[] = {
      {"unbound: the WeChat login starts", "1", false, false, "", 1},
      {"balance below the tier", "0.29", true, false, "余额不足", 0},
      {"nothing at all", "0", true, false, "余额不足", 0},
      {"a payout under review, whatever the balance", "10", true, true, "正在审核中，请等待！", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WithDrawWorld w({Tier("0.3", 1, 1), Tier("1", 1)});
    if (c.bound) w.Bind();
    // The record credits and takes its own 0.3, so it adds the pending review without changing the
    // balance the case asks for.
    if (c.underReview) w.Paid("0.3", WithDrawResp::kStatusReview);
    // Wrapped in a std::string because comparing the two character pointers would compare
    // addresses and not the text.
    if (std::string(c.balance) != "0") w.Earn(c.balance);
    DialogWithDraw* d = w.Open();
    const Decimal before = w.server().Balance();
    w.TapWithDraw(d);
    EXPECT_EQ(w.server().Count("en/set/userwithdraw"), 0);
    EXPECT_EQ(w.server().Balance(), before);
    EXPECT_FALSE(d->isWithdrawing);
    if (!c.toast.empty()) {
      EXPECT_EQ(w.LastToast(), c.toast);
    }
    EXPECT_EQ(w.Logins(), c.logins);
    EXPECT_EQ(ReviewShown(d), c.underReview);
  }
}

TEST(DialogWithDrawTest, AnAutomaticPayoutIsPaidCountedAndOffersTheNextTierAfterItsCap) {
  WithDrawWorld w({Tier("0.3", 1), Tier("0.5", 2)});
  w.Bind();
  w.Earn("1");
  DialogWithDraw* d = w.Open();
  ASSERT_EQ(Cells(*d), "C:剩余1次 O:剩余2次");
  w.TapWithDraw(d);
  EXPECT_EQ(w.server().Count("en/set/userwithdraw"), 1);
  // 1 - 0.3 = 0.7 on the server, and the client's money and label have to follow without a new
  // login.
  EXPECT_EQ(w.server().Balance(), D("0.7"));
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), D("0.7"));
  EXPECT_EQ(d->Text_CurMoney->text, "≈0.70元");
  EXPECT_TRUE(w.Toasted(DialogWithDraw::kPaidTip));
  // The first tier's cap of 1 is reached, so the offer moves on to 0.5 by itself, with both of its
  // payouts left.
  EXPECT_EQ(Cells(*d), "D C:剩余2次");
  EXPECT_FALSE(d->isWithdrawing);
  EXPECT_EQ(candrel::UserNetData::Instance().userNetInfo().allmoney, D("0.3"));
  EXPECT_EQ(d->wdlimit, 1);
  EXPECT_EQ(candrel::UserNetData::Instance().userCache0().wdlimit, 1);
  EXPECT_EQ(w.Events("withdraw_success"), 1);
  EXPECT_NE(w.EventProperties("withdraw_success").find("\"withdraw_number\":\"0.3_1\""), std::string::npos)
      << w.EventProperties("withdraw_success");
  // The next tap asks for 0.5, the offered tier now.
  w.TapWithDraw(d);
  // 0.7 - 0.5 = 0.2. The 0.5 tier has a cap of 2, so it stays the offered one with one payout
  // left.
  EXPECT_EQ(w.server().Balance(), D("0.2"));
  EXPECT_EQ(Cells(*d), "D C:剩余1次");
  EXPECT_EQ(candrel::DataManager::Instance().WithdrawRecord(), 2);
}

TEST(DialogWithDrawTest, AReviewedPayoutSaysSoAndBlocksTheNext) {
  WithDrawWorld w({Tier("0.3", 1, 1), Tier("0.5", 1)});
  w.Bind();
  w.Earn("1");
  DialogWithDraw* d = w.Open();
  w.TapWithDraw(d);
  EXPECT_TRUE(w.Toasted(DialogWithDraw::kReviewSubmittedTip));
  // The money leaves the balance when the payout is submitted, not when the review ends.
  EXPECT_EQ(w.server().Balance(), D("0.7"));
  EXPECT_TRUE(d->isWithDrawStatus);
  EXPECT_TRUE(ReviewShown(d));
  w.TapWithDraw(d);
  EXPECT_EQ(w.LastToast(), DialogWithDraw::kReviewTip);
  // The second tap is stopped on the client: the server has still seen one request only.
  EXPECT_EQ(w.server().Count("en/set/userwithdraw"), 1);
}

TEST(DialogWithDrawTest, ServerRefusalsAndFailedCallsShowTheirReason) {
  struct Case {
    const char* what;
    // The code decides the text, even for a message made of ideographs only: 系统维护中 comes with a
    // code that no row knows and ends as the general 请稍候重试, while 10000012 and 10000027 find their
    // rows.
    dev::Fault fault;
    std::string toast;
  } cases[] = {
      {"a coded message no table row knows", dev::Fault::Error(10000099, "系统维护中"),
       "提现失败：请稍候重试"},
      {"a coded message takes the table's text", dev::Fault::Error(10000012, "余额不足"),
       "提现失败：余额不足"},
      {"a message with other characters takes the table's text", dev::Fault::Error(10000027, "limit reached"),
       "提现失败：今日领取次数已用完，请明天再来"},
      {"no table row matches", dev::Fault::Error(10000098, "oops"), "提现失败：请稍候重试"},
      {"the call fails", dev::Fault::Status(500), "提现失败：网络连接失败，请检查网络后重试"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WithDrawWorld w({Tier("0.3", 1)});
    w.Bind();
    w.Earn("1");
    DialogWithDraw* d = w.Open();
    // The constructor limits faults to the payout call, so the list behind the dialog still loads
    // and just the tap fails.
    w.server().fault = c.fault;
    w.TapWithDraw(d);
    EXPECT_EQ(w.LastToast(), c.toast);
    EXPECT_EQ(w.server().Balance(), D("1"));
    EXPECT_FALSE(d->isWithdrawing);
    EXPECT_EQ(w.Events("withdraw_fail"), 1);
    EXPECT_EQ(candrel::UserNetData::Instance().userNetInfo().allmoney, D("0.3"));
  }
}

TEST(DialogWithDrawTest, TheDailyCapComesBackAtTheServersMidnight) {
  WithDrawWorld w({Tier("0.3", 1), Tier("0.5", 1)});
  candrel::DataManager& data = candrel::DataManager::Instance();
  candrel::CommConfigBean config = data.CommConfig();
  // A new section object goes into the copied config, so nothing is changed behind the stored
  // config's shared pointer before SetCommConfig.
  config.Withdraw_New = std::make_shared<candrel::CommWithdraw_New>();
  // With this on, a used-up cell says 明天可重提; the opening test, which leaves the config alone, gets
  // 已完成.
  config.Withdraw_New->withdraw_refresh = true;
  data.SetCommConfig(std::move(config));
  w.Bind();
  w.Earn("2");
  const std::int64_t beforeMidnight = kNoon + 12 * 3600 - 60;  // 23:59
  w.SetServerNow(beforeMidnight);
  DialogWithDraw* d = w.Open();
  w.TapWithDraw(d);
  w.TapWithDraw(d);
  // The taps paid 0.3 and then 0.5, one payout each, which leaves 2 - 0.8 = 1.2 and no tier to
  // offer.
  EXPECT_EQ(Cells(*d), "D D");
  EXPECT_EQ(d->Cells()[0]->Text_WithDrawOver->text, "明天可重提");
  d->Close();
  w.Run(1);
  w.SetServerNow(beforeMidnight + 120);  // 00:01 the next day
  d = w.Open();
  // Yesterday's two records are still in the server's storage, yet both tiers are whole again, so
  // only payouts of the server's present day count against a cap.
  EXPECT_EQ(Cells(*d), "C:剩余1次 O:剩余1次");
  w.TapWithDraw(d);
  // 1.2 - 0.3 = 0.9.
  EXPECT_EQ(w.server().Balance(), D("0.9"));
  EXPECT_EQ(Cells(*d), "D C:剩余1次");
}

TEST(DialogWithDrawTest, ABindingThatArrivesWhileOpenReloadsAndThenPays) {
  WithDrawWorld w({Tier("0.3", 1)});
  w.Earn("1");
  DialogWithDraw* d = w.Open();
  // The player has money but no identity, so this tap starts the login and pays nothing.
  w.TapWithDraw(d);
  ASSERT_EQ(w.Logins(), 1);
  // Baseline for the reload: Open has already asked for the list, and the login message must add
  // exactly one more request.
  const int lists = w.server().Count("en/get/userwithdraw");
  w.Bind();
  // Sent by hand in the login's place. Bind has already updated the user record, so the dialog
  // finds the identity when it reacts.
  candrel::MsgDispatcher::SendMsg("LoginManager", candrel::MsgNameDefine::MSG_WX_LOGIN);
  w.Run(0.5);
  EXPECT_EQ(w.server().Count("en/get/userwithdraw"), lists + 1);
  w.TapWithDraw(d);
  EXPECT_EQ(w.server().Balance(), D("0.7"));
}

TEST(DialogWithDrawTest, TheTutorialPointsAtTheButtonAndClosesAfterThePayout) {
  WithDrawWorld w({Tier("0.3", 1)});
  // Has to be set before Open: with the guide at step 11 the dialog sends the pointer for step 12
  // as it opens.
  candrel::GameMgr::Instance().SetGuideStep(11);
  w.Bind();
  // Exactly the tier's amount, so the payout goes through and leaves zero.
  w.Earn("0.3");
  DialogWithDraw* d = w.Open();
  ASSERT_EQ(w.sent["MSG_GUIDE_SHOW"].size(), 1u);
  EXPECT_EQ(std::any_cast<int>(w.sent["MSG_GUIDE_SHOW"][0][0]), 12);
  w.TapWithDraw(d);
  ASSERT_EQ(w.sent["MSG_GUIDE_HIDE"].size(), 1u);
  EXPECT_EQ(std::any_cast<int>(w.sent["MSG_GUIDE_HIDE"][0][0]), 12);
  // The payout hides step 12 and brings up step 13, which is the latest of the recorded show
  // messages.
  EXPECT_EQ(std::any_cast<int>(w.sent["MSG_GUIDE_SHOW"].back()[0]), 13);
  w.Run(1);
  // No close was tapped; the dialog goes by itself once the guided payout is done.
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogWithDraw));
  EXPECT_EQ(w.server().Balance(), D("0"));
}

}  // namespace
