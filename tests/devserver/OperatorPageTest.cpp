// The operator's page of the local server, over HTTP on 127.0.0.1: what it shows (every value from a
// client as text), who may see it and act on it (the run's token, loopback, the page's own origin),
// and what approving and rejecting leave in the database. The last test does it all in headless
// Chromium, through the page's own form, and keeps its screenshots under the build's tests/output/operator/.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devserver/GameServer.h"
#include "devserver/Storage.h"
#include "support/HeadlessChromium.h"
#include "support/TempDir.h"

namespace {

using candrel::devserver::GameServer;
using candrel::devserver::GameServerSettings;
using candrel::devserver::Storage;
using candrel::devserver::StoredWithdrawal;

// Both players are created under this app, the server gets its key under the same number, and Read
// looks the player up with it, so the three have to change together.
constexpr int kAppId = 72;
// The first number is midnight at UTC+8, and eight hours are added to it. The seeded events lie 50
// to 600 seconds earlier, so they all fall on the same day and count as today's.
constexpr std::int64_t kNow = 1735056000 + 8 * 3600;  // 2024-12-25 08:00 on the server's day clock
constexpr const char* kHostileName = "<script>alert(1)</script>";
// Holds a double quote, angle brackets, a single quote and an ampersand, so one value covers the
// characters that matter inside HTML text and attributes.
constexpr const char* kHostileDevice = "dev\"><b>'&";

// A status of 0 means that no usable HTTP answer came back: the connection failed, or the text did
// not begin with an HTTP/1.1 status line and contain the blank line that ends the head.
struct Answer {
  int status = 0;
  std::string head;
  std::string body;
};

// One HTTP/1.1 exchange on its own connection, as written: the test sees the answer's head too.
Answer Send(int port, const std::string& method, const std::string& target, const std::string& body = "",
            const std::vector<std::string>& headers = {}) {
  Answer answer;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    return answer;
  }
  // Asking for the connection to be closed is what ends the read loop below: it runs until end of
  // file and does not look at the answer's Content-Length.
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nConnection: close\r\n";
  // Callers pass header lines without the line ending, which is added here.
  for (const std::string& header : headers) request += header + "\r\n";
  // The length is sent even for an empty body, so the server knows where the form ends.
  if (method == "POST") {
    request +=
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n";
  }
  request += "\r\n" + body;
  // One write may take fewer bytes than offered, so the loop goes on from the first unsent byte.
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = write(fd, request.data() + sent, request.size() - sent);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string text;
  char chunk[8192];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  const std::size_t split = text.find("\r\n\r\n");
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  if (text.rfind("HTTP/1.1 ", 0) != 0 || split == std::string::npos) return answer;
  // The prefix "HTTP/1.1 " is nine characters long, so the three digits of the status begin at
  // index 9.
  answer.status = std::stoi(text.substr(9, 3));
  // The head leaves out the blank line. The body starts four characters after the split and is
  // kept raw, with no transfer encoding undone.
  answer.head = text.substr(0, split);
  answer.body = text.substr(split + 4);
  return answer;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A database with two players: one (a hostile name and device id) holds 1.0000 with a payout of
// 0.3000 waiting for review, the other was paid 0.1000 at once. The server runs on it, clock fixed.
class OperatorPage : public ::testing::Test {
 protected:
  // Seeds the database through Storage first, then starts the server on the same file. Besides
  // running before each test, it is called again by the approve and reject test, so it has to set
  // every member the tests read: the server, the token, the player and both record ids.
  void SetUp() override {
    std::string error;
    {
      // The inner scope destroys this connection before the server opens the file.
      Storage storage;
      ASSERT_TRUE(storage.Open(database_, error)) << error;
      auto hostile = storage.LoginDevice({kAppId, kHostileDevice, "cn", "", "201"}, kNow - 600, error);
      auto other = storage.LoginDevice({kAppId, "device-b", "cn", "", "201"}, kNow - 500, error);
      ASSERT_TRUE(hostile && other) << error;
      player_ = hostile->user.id;
      ASSERT_TRUE(storage.Bind(kAppId, player_, "o<openid>", kHostileName, kNow - 590, error)) << error;
      // Amounts are whole ten-thousandths of a yuan: 10000 is 1.0000, and the 3000 asked for below
      // goes with the text 0.3.
      ASSERT_TRUE(storage.Credit(player_, 10000, kNow - 580, error, "type 2")) << error;
      ASSERT_TRUE(storage.Credit(other->user.id, 2000, kNow - 570, error, "type 2")) << error;
      candrel::devserver::WithdrawRefusal low{};
      // The amount leaves the balance when the payout is asked for, not when it is approved: 10000
      // - 3000 leaves the 7000 that the tests expect while the record still waits.
      auto waiting =
          storage.Withdraw({player_, 3000, "0.3", 1, StoredWithdrawal::kWaiting}, kNow - 60, low, error);
      // Leaves the second player 2000 - 1000 = 1000, and gives the tests a record that is already
      // paid and so cannot be reviewed.
      auto paid =
          storage.Withdraw({other->user.id, 1000, "0.1", 1, StoredWithdrawal::kPaid}, kNow - 50, low, error);
      ASSERT_TRUE(waiting && *waiting > 0 && paid && *paid > 0) << error;
      waiting_ = *waiting;
      paid_ = *paid;
    }
    GameServerSettings settings;
    settings.database = database_;
    settings.keys.iv = "1029384756473829";
    settings.keys.appKeys = {{kAppId, "5f1a5a1046781268"}};
    // Drops the server's log lines, which keeps them out of the test output.
    settings.log = [](engine::LogLevel, std::string_view) {};
    settings.configFolder = CANDREL_SOURCE_DIR "/data/server";
    server_ = std::make_unique<GameServer>(std::move(settings));
    ASSERT_TRUE(server_->Start(error)) << error;
    // Done after Start and before the first request, so that the page's idea of today matches the
    // seeded times.
    server_->SetTime(kNow);
    token_ = server_->operatorToken();
    // The tests depend on this length: one cuts the token to 31 characters, another changes its
    // last character.
    ASSERT_EQ(token_.size(), 32u);
  }

  Answer Page(const std::string& token) { return Send(server_->port(), "GET", "/_operator/?token=" + token); }
  // Sends no Origin header unless the caller gives one. The server accepts such a post, as the
  // tests that approve and reject this way show, so the origin check concerns a header that is
  // present and differs.
  Answer Act(const std::string& action, const std::string& form,
             const std::vector<std::string>& headers = {}) {
    return Send(server_->port(), "POST", "/_operator/" + action, form, headers);
  }
  // Uses the token saved by SetUp. After a restart of the server this form carries the old one.
  std::string Form(std::int64_t id) const { return "token=" + token_ + "&id=" + std::to_string(id); }

  // The database as a second connection reads it.
  struct Stored {
    std::int64_t balance = 0;
    int status = 0;
    std::size_t actions = 0;
  };
  // Reads the balance and the single payout of the player with the waiting record, plus the number
  // of recorded operator actions. It opens its own Storage, so what it returns is what the server
  // has written to the file, not what the page claims.
  Stored Read() {
    Storage storage;
    std::string error;
    Stored stored;
    EXPECT_TRUE(storage.Open(database_, error)) << error;
    auto user = storage.FindUser(kAppId, player_, error);
    auto records = storage.ListWithdrawals(player_, error);
    auto view = storage.Overview(0, 100, error);
    // ASSERT macros need a function returning void, so this one uses EXPECT, and the next line
    // returns early to avoid reading through an empty result. The size check also catches a payout
    // record added by mistake.
    EXPECT_TRUE(user && *user && records && records->size() == 1 && view) << error;
    if (!user || !*user || !records || records->empty() || !view) return stored;
    stored.balance = (*user)->moneyCoupons;
    stored.status = records->front().status;
    stored.actions = view->actions.size();
    return stored;
  }

  testsupport::TempDir folder_;
  // Built from folder_, so it has to stay declared after it. The server is declared later still
  // and is therefore destroyed before the folder is removed.
  std::string database_ = (folder_.path() / "server.sqlite").string();
  std::unique_ptr<GameServer> server_;
  std::string token_;
  std::int64_t player_ = 0;
  std::int64_t waiting_ = 0;
  std::int64_t paid_ = 0;
};

TEST_F(OperatorPage, ShowsWhatClientsSentAsTextUnderAPolicyThatLoadsNothing) {
  const Answer page = Page(token_);
  ASSERT_EQ(page.status, 200) << page.body;
  EXPECT_TRUE(Contains(page.body, "&lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_TRUE(Contains(page.body, "dev&quot;&gt;&lt;b&gt;&#39;&amp;"));
  EXPECT_TRUE(Contains(page.body, "o&lt;openid&gt;"));
  // Holds for the whole page, not just the hostile name: the page cannot use a script of its own
  // without failing here.
  EXPECT_FALSE(Contains(page.body, "<script"));
  EXPECT_FALSE(Contains(page.body, "<b>"));
  EXPECT_FALSE(Contains(page.body, " src="));
  // Money exactly as stored: the balance, the payout and the credits, in yuan with four places.
  for (const char* amount : {">0.7000<", ">0.3000<", ">1.0000<", ">0.2000<", ">0.1000<"})
    EXPECT_TRUE(Contains(page.body, amount)) << amount;
  EXPECT_TRUE(Contains(page.body, "id=\"approve-" + std::to_string(waiting_) + "\""));
  EXPECT_FALSE(Contains(page.body, "id=\"approve-" + std::to_string(paid_) + "\""));  // paid at once
  // Checks the start of the style hash and not its value, so the stylesheet can change without
  // touching this test.
  EXPECT_TRUE(Contains(page.head, "Content-Security-Policy: default-src 'none'; style-src 'sha256-"));
  // Needs its own directive, because default-src does not cover where forms may be sent.
  EXPECT_TRUE(Contains(page.head, "form-action 'self'"));
  // The page's address carries the token, and this policy keeps that address from being sent to
  // other origins as the referrer. With no-referrer instead, browsers would send a null Origin
  // with the form, which the origin check could not match.
  EXPECT_TRUE(Contains(page.head, "Referrer-Policy: same-origin"));
  EXPECT_TRUE(Contains(page.head, "Content-Type: text/html; charset=utf-8"));
}

// The sums follow from SetUp: credits of 1.0000 and 0.2000 give 1.2000, and payouts of 0.3000 and
// 0.1000 give 0.4000. The payout made at once counts as asked but not as approved, so that column
// stays 0.
TEST_F(OperatorPage, TodaysCountsAreShown) {
  const Answer page = Page(token_);
  ASSERT_EQ(page.status, 200);
  // new users, active, credits, credited, payouts asked, asked in all, approved, rejected.
  const std::string today =
      "<tr id=\"today\"><td class=\"n\">2</td><td class=\"n\">2</td><td class=\"n\">2</td>"
      "<td class=\"n\">1.2000</td><td class=\"n\">2</td><td class=\"n\">0.4000</td>"
      "<td class=\"n\">0</td><td class=\"n\">0</td></tr>";
  EXPECT_TRUE(Contains(page.body, today)) << page.body;
  ASSERT_EQ(Act("reject", Form(waiting_)).status, 200);
  // Matches the last two cells of the row, approved 0 and rejected 1.
  EXPECT_TRUE(Contains(Page(token_).body, "<td class=\"n\">0</td><td class=\"n\">1</td></tr>"));
}

TEST_F(OperatorPage, NothingIsShownOrDoneWithoutThisRunsToken) {
  std::string wrong = token_;
  // Differs from the real token in the last character alone, so a comparison that stops early
  // would let it through.
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  struct Case {
    const char* what;
    Answer answer;
  };
  // All these requests are sent while the array is being filled, in the order written. Read
  // therefore comes after the last of them, and one forged request that got through would show in
  // the stored values.
  const Case cases[] = {
      {"page without a token", Send(server_->port(), "GET", "/_operator/")},
      {"page with a wrong token", Page(wrong)},
      {"page with a shorter token", Page(token_.substr(0, 31))},
      {"approve without a token", Act("approve", "id=" + std::to_string(waiting_))},
      {"approve with an empty token", Act("approve", "token=&id=" + std::to_string(waiting_))},
      {"approve with a wrong token", Act("approve", "token=" + wrong + "&id=" + std::to_string(waiting_))},
      {"reject with a wrong token", Act("reject", "token=" + wrong + "&id=" + std::to_string(waiting_))},
      {"approve posted from another site",
       Act("approve", Form(waiting_), {"Origin: http://evil.example", "Sec-Fetch-Site: cross-site"})},
      {"approve posted from another local port",
       Act("approve", Form(waiting_), {"Origin: http://127.0.0.1:1"})},
      {"approve with the token in the address only",
       Send(server_->port(), "POST", "/_operator/approve?token=" + token_, "id=" + std::to_string(waiting_))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer.status, 403) << c.what;
    // This word is part of the first player's stored open id and survives escaping, so finding it
    // would mean that a refused request still showed a player's data.
    EXPECT_FALSE(Contains(c.answer.body, "openid")) << c.what;  // nothing from the storage
    EXPECT_FALSE(Contains(c.answer.body, token_)) << c.what;
  }
  const Stored stored = Read();
  EXPECT_EQ(stored.status, StoredWithdrawal::kWaiting);
  EXPECT_EQ(stored.balance, 7000);
  EXPECT_EQ(stored.actions, 0u);
  // The right token from the page's own origin is taken.
  const Answer taken = Act("approve", Form(waiting_), {"Origin: " + server_->BaseUrl()});
  EXPECT_EQ(taken.status, 200) << taken.body;
}

TEST_F(OperatorPage, ApprovingMarksPaidAndRejectingReturnsTheAmountBothRecordedOnce) {
  struct Case {
    const char* first;
    const char* second;
    int status;
    std::int64_t balance;
    const char* notice;
  };
  // The balance starts at 7000 with the payout already taken off. Approving leaves it there;
  // rejecting adds the 3000 back and gives 10000. The second action runs against a record already
  // decided, and must neither pay nor return the amount again.
  const Case cases[] = {
      {"approve", "approve", StoredWithdrawal::kPaid, 7000, "approved and marked paid"},
      {"approve", "reject", StoredWithdrawal::kPaid, 7000, "approved and marked paid"},
      {"reject", "reject", StoredWithdrawal::kRejected, 10000, "its amount is back in the balance"},
      {"reject", "approve", StoredWithdrawal::kRejected, 10000, "its amount is back in the balance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    TearDown();
    // The server has to be gone before its database file is removed. SetUp then seeds a new file
    // and starts a new server with a new token, so no case sees the decision of the one before.
    server_.reset();
    std::filesystem::remove(database_);
    SetUp();
    const Answer done = Act(c.first, Form(waiting_));
    ASSERT_EQ(done.status, 200) << done.body;
    EXPECT_TRUE(Contains(done.body, c.notice)) << done.body;
    EXPECT_FALSE(Contains(done.body, "id=\"approve-" + std::to_string(waiting_) + "\""));
    const Answer again = Act(c.second, Form(waiting_));
    EXPECT_EQ(again.status, 409);
    EXPECT_TRUE(Contains(again.body, "not waiting for review")) << again.body;
    const Stored stored = Read();
    EXPECT_EQ(stored.status, c.status);
    EXPECT_EQ(stored.balance, c.balance);
    // One action after two requests: the refused second one leaves no entry.
    EXPECT_EQ(stored.actions, 1u);
  }
}

TEST_F(OperatorPage, AFormNamingNoWaitingRecordChangesNothing) {
  struct Case {
    std::string id;
    int status;
  };
  // The fourth id decodes to "1 OR 1=1", which a parser stopping at the first non-digit would take
  // as record 1. The last has 20 digits, more than a signed 64-bit integer can hold, and has to be
  // refused rather than wrapped or clamped to some other id.
  const Case cases[] = {
      {std::to_string(paid_), 409},       // paid at once, never reviewed
      {std::to_string(paid_ + 50), 404},  // no such record
      {"", 400},
      {"1%20OR%201%3D1", 400},
      {"99999999999999999999", 400},
  };
  for (const Case& c : cases) {
    const Answer answer = Act("reject", "token=" + token_ + "&id=" + c.id);
    EXPECT_EQ(answer.status, c.status) << c.id;
    EXPECT_TRUE(Contains(answer.body, "class=\"notice bad\"")) << c.id;
  }
  const Stored stored = Read();
  EXPECT_EQ(stored.status, StoredWithdrawal::kWaiting);
  EXPECT_EQ(stored.balance, 7000);
  EXPECT_EQ(stored.actions, 0u);
}

// Restarts the same server object, so it checks that Stop clears the token and that the next Start
// makes a new one, not merely that two objects differ.
TEST_F(OperatorPage, EachRunHasATokenOfItsOwn) {
  const std::string first = token_;
  server_->Stop();
  EXPECT_EQ(server_->operatorToken(), "");
  EXPECT_EQ(server_->OperatorUrl(), "");
  std::string error;
  ASSERT_TRUE(server_->Start(error)) << error;
  EXPECT_NE(server_->operatorToken(), first);
  EXPECT_EQ(server_->OperatorUrl(), server_->BaseUrl() + "/_operator/?token=" + server_->operatorToken());
  // Page asks for the server's current port, so the old token reaches the new run and is refused
  // there.
  EXPECT_EQ(Page(first).status, 403);
  EXPECT_EQ(Send(server_->port(), "GET", "/_operator/?token=" + server_->operatorToken()).status, 200);
}

// The operator in a real browser: loads the page by the address the server prints, presses the
// approve button of the waiting payout, and sees the record paid; the database agrees.
TEST_F(OperatorPage, AnOperatorApprovesAPayoutInHeadlessChromium) {
  const auto program = testsupport::HeadlessChromium::Find();
  if (!program)
    GTEST_SKIP() << "chromium is not installed (scripts/setup installs it); the browser test did not run";
  const std::filesystem::path output = std::filesystem::path(CANDREL_TEST_OUTPUT) / "operator";
  std::filesystem::create_directories(output);
  // Declared before the browser, so the browser is destroyed first and the profile folder outlives
  // it.
  testsupport::TempDir profile;
  testsupport::HeadlessChromium browser;
  std::string error;
  ASSERT_TRUE(browser.Start(*program, profile.path(), output / "chromium.log", 1100, 900, error)) << error;

  ASSERT_TRUE(browser.Navigate(server_->OperatorUrl(), error)) << error;
  auto before = browser.Html(error);
  ASSERT_TRUE(before) << error;
  EXPECT_TRUE(Contains(*before, "&lt;script&gt;alert(1)&lt;/script&gt;"));  // shown as text, not run
  EXPECT_FALSE(Contains(*before, "<script"));
  auto shot = browser.Screenshot(error);
  ASSERT_TRUE(shot) << error;
  std::ofstream(output / "before-approve.png", std::ios::binary) << *shot;

  const std::string button = "#approve-" + std::to_string(waiting_);
  ASSERT_TRUE(browser.Click(button, true, error)) << error;
  auto after = browser.Html(error);
  ASSERT_TRUE(after) << error;
  EXPECT_TRUE(
      Contains(*after, "The payout record " + std::to_string(waiting_) + " is approved and marked paid."))
      << *after;
  // With the record decided its button is gone, so the operator cannot press it a second time.
  EXPECT_FALSE(browser.Has(button, error));
  EXPECT_TRUE(Contains(*after, "No payout is waiting."));
  EXPECT_TRUE(Contains(*after, "<td>approve</td>"));
  shot = browser.Screenshot(error);
  ASSERT_TRUE(shot) << error;
  // A PNG file starts with one non-text byte followed by these three letters, hence the offset of
  // 1.
  EXPECT_EQ(shot->substr(1, 3), "PNG");
  std::ofstream(output / "after-approve.png", std::ios::binary) << *shot;

  const Stored stored = Read();
  EXPECT_EQ(stored.status, StoredWithdrawal::kPaid);
  EXPECT_EQ(stored.balance, 7000);
  EXPECT_EQ(stored.actions, 1u);
}

}  // namespace
