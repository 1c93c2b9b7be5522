// A layer is read over a copy of the settings below it (the record mapping leaves absent keys alone,
// nested records included), checked as a whole, and only then kept, so a bad layer changes nothing.
// Every error passes through one place that strips whatever the value of a key or the IV might have
// put into it: the JSON parser's message (which may quote the text near the fault) and the record
// mapping's "got ..." (which quotes the value).

#include "economy/GameSettings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "engine/data/Json.h"

namespace candrel {
namespace {

bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Like the other checks here, returns an empty text when nothing is wrong. The text for a key, as
// for the IV, does not quote the value, since what SettingsProblem() returns reaches the error
// without going through WithoutSecrets().
std::string KeyProblem(std::string_view key) {
  if (key.size() != 16 || !std::all_of(key.begin(), key.end(), IsLowerHex))
    return "expected 16 lowercase hexadecimal characters";
  return {};
}

std::string IvProblem(std::string_view iv) {
  if (iv.size() != 16 || !std::all_of(iv.begin(), iv.end(), IsDigit)) return "expected 16 decimal digits";
  return {};
}

// Shown inside a rich-text toast, so it must not carry markup.
std::string EmailProblem(std::string_view email) {
  // Exactly one '@', neither first nor last: a@b passes, while @b, a@ and a@b@c do not.
  const std::size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == email.size() ||
      email.find('@', at + 1) != std::string_view::npos)
    return "expected an e-mail address such as name@example.com";
  // The cast matters where char is signed: bytes of non-ASCII text would be negative there and
  // count as control characters.
  for (char c : email)
    if (static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == '"')
      return "an e-mail address holds no spaces, control characters, quotes or angle brackets";
  return {};
}

std::string ServerProblem(const ServerSettings& server, const std::string& name) {
  if (std::string p = BaseUrlProblem(server.url); !p.empty()) return name + ".url: " + p;
  if (server.app_id <= 0) return name + ".app_id: expected a positive application id";
  if (std::string p = KeyProblem(server.key); !p.empty()) return name + ".key: " + p;
  return {};
}

std::string AnalyticsProblem(const AnalyticsSettings& a) {
  // An empty project id passes, and so does an empty developer key, whose loop has nothing to
  // check.
  if (!a.project_id.empty() &&
      (a.project_id.size() != 32 || !std::all_of(a.project_id.begin(), a.project_id.end(), [](char c) {
         return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
       })))
    return "analytics.project_id: expected 32 hexadecimal characters";
  for (char c : a.attribution_dev_key)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
      return "analytics.attribution_dev_key: expected printable ASCII without spaces";
  return {};
}

// The fields whose values are secret, with what an error about one says instead of its own words:
// it keeps the path and drops any quoted value.
struct SecretField {
  std::string_view path;
  std::string_view expected;
};
constexpr std::array<SecretField, 6> kSecret = {{
    {"release.key", "expected a text of 16 characters"},
    {"test.key", "expected a text of 16 characters"},
    {"iv", "expected a text of 16 characters"},
    {"analytics.project_id", "expected a text of 32 hexadecimal characters"},
    {"analytics.attribution_dev_key", "expected a text of printable ASCII"},
    {"native.wx_secret", "expected a text"},
}};

const SecretField* SecretPathOf(std::string_view error) {
  for (const SecretField& field : kSecret) {
    // A path matches only as a whole: after it the error must end or go on with ':' or '.'. So
    // "iv: got ..." matches "iv", and "ivory: got ..." does not.
    const std::string_view path = field.path;
    if (error.substr(0, path.size()) == path &&
        (error.size() == path.size() || error[path.size()] == ':' || error[path.size()] == '.'))
      return &field;
  }
  return nullptr;
}

std::string WithoutSecrets(std::string error) {
  if (const SecretField* field = SecretPathOf(error)) {
    // Keeps the text up to the first colon, so "iv: got 5" becomes "iv: expected a text of 16
    // characters". With no colon, find() gives npos and substr() keeps the whole text.
    const std::size_t colon = error.find(':');
    return error.substr(0, colon) + ": " + std::string(field->expected);
  }
  // "JSON error at byte N: <parser's words, perhaps quoting the text>" keeps only where.
  constexpr std::string_view kAtByte = "JSON error at byte ";
  if (error.substr(0, kAtByte.size()) == kAtByte) {
    // Steps over the digits alone: "JSON error at byte 12: ..." becomes "not valid JSON (syntax
    // error at byte 12)", and the parser's words after the number are dropped.
    std::size_t end = kAtByte.size();
    while (end < error.size() && IsDigit(error[end])) ++end;
    return "not valid JSON (syntax error at byte " + error.substr(kAtByte.size(), end - kAtByte.size()) + ")";
  }
  if (error.substr(0, 10) == "JSON error") return "not valid JSON";
  // Reached by errors about fields outside kSecret, which may still quote the value; a new secret
  // field needs an entry there.
  return error;
}

std::string AdsProblem(const AdSettings& ads) {
  for (const auto& [name, id] :
       {std::pair{"reward_id", &ads.reward_id}, std::pair{"interstitial_pic_id", &ads.interstitial_pic_id},
        std::pair{"interstitial_id", &ads.interstitial_id}, std::pair{"banner_id", &ads.banner_id},
        std::pair{"native_id", &ads.native_id}})
    for (char c : *id)
      if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
        return std::string("ads.") + name + ": expected printable ASCII without spaces";
  if (ads.sim_fill_rate < 0 || ads.sim_fill_rate > 100)
    return "ads.sim_fill_rate: expected a percentage, 0 to 100";
  // Written as a negated range so that a NaN, for which each comparison is false, is refused as
  // well; "value < 0 || value > 600" would let it through.
  if (!(ads.sim_load_seconds >= 0 && ads.sim_load_seconds <= 600))
    return "ads.sim_load_seconds: expected seconds from 0 to 600";
  if (!(ads.sim_video_seconds > 0 && ads.sim_video_seconds <= 600))
    return "ads.sim_video_seconds: expected seconds above 0, at most 600";
  if (!(ads.sim_interstitial_seconds > 0 && ads.sim_interstitial_seconds <= 600))
    return "ads.sim_interstitial_seconds: expected seconds above 0, at most 600";
  return {};
}

}  // namespace

std::string BaseUrlProblem(std::string_view url) {
  std::string_view rest;
  bool secure = false;
  if (url.substr(0, 8) == "https://") {
    rest = url.substr(8);
    secure = true;
  } else if (url.substr(0, 7) == "http://") {
    rest = url.substr(7);
  } else {
    return "expected an http:// or https:// address, got \"" + std::string(url) + "\"";
  }
  // With '@' and the backslash ruled out here, the split below can take the text up to the first
  // '/' as host and port.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#' || c == '@' || c == '\\')
      return "\"" + std::string(url) + "\" holds a space, a user, a query or a fragment";
  const std::string_view authority = rest.substr(0, rest.find('/'));
  std::string_view host = authority;
  if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    const std::string_view port = authority.substr(colon + 1);
    int number = 0;
    // The order of the tests matters: at most five characters, all of them digits, and only then
    // stoi(), which therefore neither throws nor overflows. 99999 gets as far as the range test
    // and fails there.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit) ||
        (number = std::stoi(std::string(port))) < 1 || number > 65535)
      return "\"" + std::string(url) + "\" has a port outside 1 to 65535";
  }
  // Empty when a '/', a port or nothing at all follows the scheme.
  if (host.empty()) return "\"" + std::string(url) + "\" names no host";
  if (!secure && host != "127.0.0.1" && host != "localhost")
    return "\"" + std::string(url) + "\": plain http is only for 127.0.0.1 and localhost; use https";
  return {};
}

std::string SettingsProblem(const GameSettings& s) {
  if (std::string p = ServerProblem(s.release, "release"); !p.empty()) return p;
  if (std::string p = ServerProblem(s.test, "test"); !p.empty()) return p;
  if (std::string p = IvProblem(s.iv); !p.empty()) return "iv: " + p;
  for (char c : s.package_id)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
      return "package_id: expected printable ASCII without spaces";
  if (std::string p = EmailProblem(s.support_email); !p.empty()) return "support_email: " + p;
  if (std::string p = BaseUrlProblem(s.user_agreement); !p.empty()) return "user_agreement: " + p;
  if (std::string p = BaseUrlProblem(s.privacy_policy); !p.empty()) return "privacy_policy: " + p;
  // server_url may be empty, as may native.wx_api below; the agreement and privacy addresses above
  // may not, since BaseUrlProblem() refuses an empty text.
  if (!s.server_url.empty())
    if (std::string p = BaseUrlProblem(s.server_url); !p.empty()) return "server_url: " + p;
  if (std::string p = AdsProblem(s.ads); !p.empty()) return p;
  if (!s.native.wx_api.empty())
    if (std::string p = BaseUrlProblem(s.native.wx_api); !p.empty()) return "native.wx_api: " + p;
  return AnalyticsProblem(s.analytics);
}

bool LayGameSettings(std::string_view text, std::string_view source, GameSettings& settings,
                     std::string& error) {
  const std::string prefix = std::string(source) + ": ";
  engine::JsonValue document;
  if (!engine::ParseJson(text, document, error)) {
    error = prefix + WithoutSecrets(std::move(error));
    return false;
  }
  if (!document.IsObject()) {
    error = prefix + "expected a JSON object";
    return false;
  }
  // Fields the layer leaves out keep their values from below and are checked with the rest, so a
  // layer with just an iv is refused if the settings under it lack a valid release.key.
  GameSettings layered = settings;
  engine::JsonReadContext ctx;
  if (!engine::json_detail::JsonRead(document, layered, ctx)) {
    error = prefix + WithoutSecrets(ctx.error());
    return false;
  }
  if (std::string problem = SettingsProblem(layered); !problem.empty()) {
    error = prefix + problem;
    return false;
  }
  settings = std::move(layered);
  // Leaves no message from an earlier failed call in the caller's text.
  error.clear();
  return true;
}

}  // namespace candrel
