#pragma once
// The local server's page for its operator, served under kOperatorPath on the server's own port: the
// users with their balances, the payouts waiting for review (each with an approve and a reject form),
// the payout records, the credited rewards, the operator's past actions and the server day's counts.
// Plain server-rendered HTML: no scripts, fonts or images, one inline stylesheet that the content
// policy admits by its hash. Every value from the storage is escaped, since names, openids and device
// ids come from clients.
//
// Access: a token made afresh each time the server starts (NewOperatorToken) and printed by whoever
// starts it. The page is shown for GET kOperatorPath?token=…; each form posts the token back as a
// hidden field. The server compares tokens with SameToken, in time that does not depend on where they
// differ.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/Storage.h"

namespace candrel::devserver {

inline constexpr std::string_view kOperatorPath = "/_operator/";
inline constexpr std::string_view kOperatorApprovePath = "/_operator/approve";
inline constexpr std::string_view kOperatorRejectPath = "/_operator/reject";
/// Rows shown of each list (every record waiting for review is shown).
inline constexpr int kOperatorRows = 100;

/// `text` with &, <, >, " and ' as character references: safe in element content and quoted attributes.
std::string HtmlEscape(std::string_view text);

/// 32 hexadecimal digits from the system's random source; empty when that source fails.
std::string NewOperatorToken();

/// True when `given` is `expected`; an empty `expected` matches nothing.
bool SameToken(std::string_view given, std::string_view expected);

/// The Content-Security-Policy of every operator answer: nothing loads from anywhere, the page's own
/// stylesheet applies, forms post only to this server.
const std::string& OperatorContentPolicy();

/// A line above the page's tables telling what the last action did.
struct OperatorNotice {
  bool ok = true;
  std::string text;
};

/// The whole page; times are shown on the server's day clock (UTC plus `utcOffsetSeconds`).
std::string RenderOperatorPage(const OperatorOverview& view, std::string_view token, std::int64_t now,
                               int utcOffsetSeconds, const std::optional<OperatorNotice>& notice);

/// A small page saying why a request was refused, with nothing from the storage on it.
std::string RenderOperatorRefusal(std::string_view why);

/// Coupons as yuan with four places: 3000 → "0.3000".
std::string OperatorMoney(std::int64_t coupons);

}  // namespace candrel::devserver
