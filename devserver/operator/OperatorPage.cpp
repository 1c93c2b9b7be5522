/*
 * Renders the operator's page and its refusal page as HTML strings, and supplies the token and
 * content policy that go with them. A builder collects the output: fixed markup goes in raw, while
 * stored or caller-given text is escaped on its way in. The page depends only on the arguments
 * passed to it, with the token written into each review form for the server to compare when the
 * form is posted. The stylesheet is the one thing shared between page and policy, embedded in the
 * first and hashed into the second.
 */
#include "devserver/operator/OperatorPage.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <ctime>

#include "engine/data/Decimal.h"

namespace candrel::devserver {
namespace {

// A browser applies this sheet only if the policy's hash matches the exact bytes between the style
// tags, so Begin must write it without any added character. The policy admits nothing but this
// sheet: a style attribute on an element would be ignored.
constexpr std::string_view kStyle =
    "body{font:14px/1.45 sans-serif;margin:16px 24px;color:#222;background:#fafafa}"
    "h1{font-size:20px;margin:0 0 12px}h2{font-size:16px;margin:22px 0 6px}"
    "table{border-collapse:collapse;background:#fff;margin-bottom:4px}"
    "th,td{border:1px solid #ccc;padding:3px 8px;text-align:left;vertical-align:top}"
    "th{background:#eee}td.n{text-align:right;font-variant-numeric:tabular-nums}"
    "td.t{max-width:18em;overflow-wrap:anywhere}"
    "form{display:inline;margin:0 4px 0 0}button{font:inherit;padding:1px 10px}"
    "button.ok{background:#dff0d8;border:1px solid #3c763d}"
    "button.no{background:#f2dede;border:1px solid #a94442}"
    ".notice{padding:6px 10px;border:1px solid #3c763d;background:#dff0d8}"
    ".notice.bad{border-color:#a94442;background:#f2dede}.empty{color:#777;font-style:italic}";

std::string StyleHash() {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(kStyle.data()), kStyle.size(), digest.data());
  // Base64 turns each group of 3 bytes into 4 characters: 32 digest bytes make (32 + 2) / 3 = 11
  // groups, so 44 characters. The extra byte holds the terminating NUL that EVP_EncodeBlock writes
  // and the return below relies on.
  std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> base64{};
  EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest.size()));
  return std::string(reinterpret_cast<const char*>(base64.data()));
}

// Adding the offset first and then formatting as UTC keeps the machine's own time zone out of it:
// 0 with an offset of 28800 shows 1970-01-01 08:00:00. A time that gmtime_r cannot convert is
// shown as the bare, unshifted number.
std::string Time(std::int64_t unixSeconds, int utcOffsetSeconds) {
  const std::time_t shifted = static_cast<std::time_t>(unixSeconds + utcOffsetSeconds);
  std::tm parts{};
  if (gmtime_r(&shifted, &parts) == nullptr) return std::to_string(unixSeconds);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &parts);
  return text.data();
}

std::string StatusText(int status) {
  switch (status) {
    case StoredWithdrawal::kWaiting:
      return "waiting for review";
    case StoredWithdrawal::kPaid:
      return "paid";
    case StoredWithdrawal::kRejected:
      return "rejected, returned";
    // An unknown status still shows its number, so the record stays readable in the table.
    default:
      return "status " + std::to_string(status);
  }
}

// Builds the page's HTML; every text that is not this file's own goes through Text or Cell.
class Html {
 public:
  void Raw(std::string_view html) { out_ += html; }
  void Text(std::string_view text) { out_ += HtmlEscape(text); }
  // The names are written unescaped, so pass literals only. The table is left open for the caller
  // to add rows and close.
  void Head(std::initializer_list<std::string_view> names) {
    out_ += "<table><tr>";
    for (std::string_view name : names) {
      out_ += "<th>";
      out_ += name;
      out_ += "</th>";
    }
    out_ += "</tr>";
  }
  // `kind` is a class of the stylesheet and goes out unescaped: "n" aligns a number to the right,
  // "t" lets long text wrap.
  void Cell(std::string_view text, std::string_view kind = "") {
    out_ += kind.empty() ? "<td>" : "<td class=\"" + std::string(kind) + "\">";
    Text(text);
    out_ += "</td>";
  }
  void Number(std::int64_t value) { Cell(std::to_string(value), "n"); }
  void Money(std::int64_t coupons) { Cell(OperatorMoney(coupons), "n"); }
  void Empty(std::string_view what) {
    out_ += "<p class=\"empty\">";
    Text(what);
    out_ += "</p>";
  }
  // Moves the text out, so this must be the last call on the builder.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Leaves the body element open; each renderer closes it before taking the text.
void Begin(Html& html, std::string_view title) {
  html.Raw(
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width\"><title>");
  html.Text(title);
  html.Raw("</title><style>");
  html.Raw(kStyle);
  html.Raw("</style></head><body>");
}

// Approve and reject post to different paths, so each button gets a form of its own. The `kind`
// decides both the button's class and its id: "ok" with record 7 gives approve-7, another kind
// gives reject-7.
void ReviewForm(Html& html, std::string_view path, std::string_view token, std::int64_t id,
                std::string_view label, std::string_view kind) {
  const std::string number = std::to_string(id);
  html.Raw("<form method=\"post\" action=\"");
  html.Text(path);
  html.Raw("\"><input type=\"hidden\" name=\"token\" value=\"");
  html.Text(token);
  html.Raw("\"><input type=\"hidden\" name=\"id\" value=\"" + number + "\"><button type=\"submit\" class=\"");
  html.Raw(kind);
  html.Raw("\" id=\"");
  html.Raw(kind == "ok" ? "approve-" : "reject-");
  html.Raw(number + "\">");
  html.Text(label);
  html.Raw("</button></form>");
}

}  // namespace

// Each character is looked at once, so an ampersand added by a replacement is not escaped again.
// UTF-8 text passes unchanged, since its multi-byte sequences contain none of the five characters.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Each of the 16 bytes becomes two digits, high half first: 0x3F gives "3" and then "f". The empty
// result of a failed random source works together with SameToken, which then matches nothing, so
// the failure shuts the page instead of opening it.
std::string NewOperatorToken() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
  constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kDigits[b >> 4];
    token += kDigits[b & 0xF];
  }
  return token;
}

bool SameToken(std::string_view given, std::string_view expected) {
  // The length is no secret (every token has 32 digits); the contents are compared in constant time.
  if (expected.empty() || given.size() != expected.size()) return false;
  // Reads expected.size() bytes from both views, which is why the sizes must have been found equal
  // first.
  return CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

// Built on the first call and kept, which is enough because the stylesheet is a constant and its
// hash cannot change while the server runs.
const std::string& OperatorContentPolicy() {
  static const std::string policy = "default-src 'none'; style-src 'sha256-" + StyleHash() +
                                    "'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";
  return policy;
}

// Coupons are whole ten-thousandths of a yuan, so this only places the decimal point, with no
// floating-point rounding: 12345 gives 1.2345.
std::string OperatorMoney(std::int64_t coupons) {
  return engine::Decimal::FromScaled(coupons, 4).ToString();
}

std::string RenderOperatorRefusal(std::string_view why) {
  Html html;
  Begin(html, "Operator page");
  html.Raw("<h1>Operator page</h1><p class=\"notice bad\">");
  html.Text(why);
  html.Raw("</p></body></html>\n");
  return html.Take();
}

// Nothing ties a cell to its column title, so each row must add its cells in the order, and the
// number, of the names given to Head. A list that is empty gets a sentence in place of its table.
std::string RenderOperatorPage(const OperatorOverview& view, std::string_view token, std::int64_t now,
                               int utcOffsetSeconds, const std::optional<OperatorNotice>& notice) {
  const auto time = [&](std::int64_t at) { return Time(at, utcOffsetSeconds); };
  Html html;
  Begin(html, "Local game server: operator");
  html.Raw("<h1>Local game server: operator</h1>");
  if (notice) {
    html.Raw(notice->ok ? "<p class=\"notice\" id=\"notice\">" : "<p class=\"notice bad\" id=\"notice\">");
    html.Text(notice->text);
    html.Raw("</p>");
  }

  const DayCounts& day = view.today;
  html.Raw("<h2>Today</h2><p>Server time ");
  html.Text(time(now));
  html.Raw("</p>");
  html.Head({"new users", "active users", "credits", "credited", "payouts asked", "asked in all", "approved",
             "rejected"});
  html.Raw("<tr id=\"today\">");
  html.Number(day.newUsers);
  html.Number(day.activeUsers);
  html.Number(day.credits);
  html.Money(day.creditedCoupons);
  html.Number(day.withdrawals);
  html.Money(day.withdrawnCoupons);
  html.Number(day.approved);
  html.Number(day.rejected);
  html.Raw("</tr></table>");

  html.Raw("<h2>Waiting for review (" + std::to_string(view.waiting.size()) + ")</h2>");
  if (view.waiting.empty()) {
    html.Empty("No payout is waiting.");
  } else {
    html.Head({"record", "user", "amount", "asked at", "balance after", "videos", "review"});
    for (const StoredWithdrawal& w : view.waiting) {
      html.Raw("<tr id=\"waiting-" + std::to_string(w.id) + "\">");
      html.Number(w.id);
      html.Number(w.userId);
      html.Money(w.amountCoupons);
      html.Cell(time(w.createdAt));
      html.Money(w.balanceAfterCoupons);
      html.Number(w.rvCount);
      html.Raw("<td>");
      ReviewForm(html, kOperatorApprovePath, token, w.id, "Approve", "ok");
      ReviewForm(html, kOperatorRejectPath, token, w.id, "Reject", "no");
      html.Raw("</td></tr>");
    }
    html.Raw("</table>");
  }

  // The list may hold only part of the users, so the heading sets the rows shown against the full
  // count, such as 100 of 250.
  html.Raw("<h2>Users (" + std::to_string(view.users.size()) + " of " + std::to_string(view.userCount) +
           ")</h2>");
  if (view.users.empty()) {
    html.Empty("No user yet.");
  } else {
    html.Head(
        {"user", "app", "device", "name", "openid", "balance", "earned", "videos", "payouts", "last login"});
    for (std::size_t i = 0; i < view.users.size(); ++i) {
      const StoredUser& u = view.users[i];
      html.Raw("<tr id=\"user-" + std::to_string(u.id) + "\">");
      html.Number(u.id);
      html.Number(u.appId);
      html.Cell(u.deviceId, "t");
      html.Cell(u.name, "t");
      html.Cell(u.openid, "t");
      html.Money(u.moneyCoupons);
      html.Money(u.totalMoneyCoupons);
      html.Number(u.rvCount);
      // payoutCounts runs parallel to users, entry i belonging to user i; if it is shorter, the
      // missing counts show as 0 instead of being read past the end.
      html.Number(i < view.payoutCounts.size() ? view.payoutCounts[i] : 0);
      html.Cell(time(u.loginAt));
      html.Raw("</tr>");
    }
    html.Raw("</table>");
  }

  html.Raw("<h2>Payout records</h2>");
  if (view.records.empty()) {
    html.Empty("No payout yet.");
  } else {
    html.Head({"record", "user", "amount", "asked at", "changed at", "status"});
    for (const StoredWithdrawal& w : view.records) {
      html.Raw("<tr id=\"record-" + std::to_string(w.id) + "\">");
      html.Number(w.id);
      html.Number(w.userId);
      html.Money(w.amountCoupons);
      html.Cell(time(w.createdAt));
      html.Cell(time(w.updatedAt));
      html.Cell(StatusText(w.status));
      html.Raw("</tr>");
    }
    html.Raw("</table>");
  }

  html.Raw("<h2>Credited rewards</h2>");
  if (view.credits.empty()) {
    html.Empty("Nothing credited yet.");
  } else {
    html.Head({"credit", "user", "source", "amount", "at"});
    for (const StoredCredit& c : view.credits) {
      html.Raw("<tr>");
      html.Number(c.id);
      html.Number(c.userId);
      html.Cell(c.source, "t");
      html.Money(c.coupons);
      html.Cell(time(c.creditedAt));
      html.Raw("</tr>");
    }
    html.Raw("</table>");
  }

  html.Raw("<h2>Operator actions</h2>");
  if (view.actions.empty()) {
    html.Empty("No action yet.");
  } else {
    html.Head({"action", "record", "user", "amount", "from", "at"});
    for (const OperatorActionRecord& a : view.actions) {
      html.Raw("<tr>");
      html.Cell(a.action);
      html.Number(a.withdrawalId);
      html.Number(a.userId);
      html.Money(a.coupons);
      html.Cell(a.peer, "t");
      html.Cell(time(a.actedAt));
      html.Raw("</tr>");
    }
    html.Raw("</table>");
  }
  // Closes the elements that Begin opened, so it must follow the last section.
  html.Raw("</body></html>\n");
  return html.Take();
}

}  // namespace candrel::devserver
