// A used code is kept (marked) until it expires, so that a second exchange is told "code been used"
// rather than "invalid code". Expired entries are dropped on every exchange; beyond kMaxHeld the
// entries nearest to expiry go first, so a flood of authorizations cannot grow memory without bound.

#include "devserver/WeChatOAuth.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/data/Json.h"

namespace candrel::devserver {
namespace {

// Counted in bytes. The limit is checked before a caller's text is hashed or stored, and the
// generated codes (32 digits) and tokens (64 digits) fit well inside it.
constexpr std::size_t kMaxField = 256;  // longer ids, secrets, codes or accounts are refused

// Writes the high four bits of each byte first, so 0x3a becomes "3a" and the text is twice `size`
// long.
std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0f];
  }
  return out;
}

// A random text of 2 × `bytes` hexadecimal digits; empty when the generator fails.
std::string RandomHex(std::size_t bytes) {
  std::array<unsigned char, 32> buffer{};
  // A request for more than 32 bytes is cut to the buffer, so the text never exceeds 64 digits.
  bytes = std::min(bytes, buffer.size());
  if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) return {};
  return Hex(buffer.data(), bytes);
}

// Gives 64 lowercase digits, or an empty text when the digest fails.
std::string Sha256Hex(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) return {};
  return Hex(digest.data(), size);
}

// Failures are returned as JSON text like successes, so a caller tells them apart by the errcode
// field.
std::string Error(int code, std::string_view message) {
  engine::JsonValue object = engine::JsonValue::MakeObject();
  object.Append("errcode", engine::JsonValue::MakeInt(code));
  object.Append("errmsg", engine::JsonValue::MakeString(std::string(message)));
  return engine::WriteJson(object);
}

bool Usable(std::string_view field) {
  return !field.empty() && field.size() <= kMaxField;
}

// The sizes must match first because CRYPTO_memcmp reads a.size() bytes from both sides. Its
// running time does not depend on where the contents differ.
bool SameSecret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Drops the entries of `held` nearest to expiry until at most `keep` are left.
template <class Map>
void Trim(Map& held, std::size_t keep) {
  // Each pass scans the whole map, but callers trim before every insertion, so normally at most
  // one entry has to go.
  while (held.size() > keep) {
    auto soonest = std::min_element(held.begin(), held.end(), [](const auto& a, const auto& b) {
      return a.second.expires < b.second.expires;
    });
    held.erase(soonest);
  }
}

// The account's id across all applications.
std::string UnionIdOf(std::string_view account) {
  return "u" + Sha256Hex(account).substr(0, 27);
}

}  // namespace

WeChatOAuth::WeChatOAuth(std::map<std::string, std::string, std::less<>> apps) : apps_(std::move(apps)) {}

// The same application and account give the same 28-character id each time, so nothing needs
// storing. The newline keeps the pairs "ab", "c" and "a", "bc" from hashing the same text.
std::string WeChatOAuth::OpenIdOf(std::string_view appid, std::string_view account) {
  return "o" + Sha256Hex(std::string(appid) + '\n' + std::string(account)).substr(0, 27);
}

// The caller must hold mutex_. An entry whose expiry equals `now` is already expired, the same
// boundary AccessToken and TokenIssued use.
void WeChatOAuth::Prune(std::int64_t now) {
  std::erase_if(codes_, [now](const auto& entry) { return entry.second.expires <= now; });
  std::erase_if(tokens_, [now](const auto& entry) { return entry.second.expires <= now; });
}

std::string WeChatOAuth::Authorize(std::string_view appid, std::string_view account, std::int64_t now) {
  if (!Usable(appid) || apps_.find(appid) == apps_.end()) return Error(kInvalidAppId, "invalid appid");
  if (!Usable(account)) return Error(kMissingParameter, "missing account");
  const std::string code = RandomHex(16);
  if (code.empty()) return Error(-1, "system error");
  std::lock_guard lock(mutex_);
  Prune(now);
  // Trimming to one below the limit leaves room for the new code, so the map never passes
  // kMaxHeld.
  Trim(codes_, kMaxHeld - 1);
  codes_.insert_or_assign(code, Code{std::string(appid), std::string(account), now + kCodeSeconds, false});
  engine::JsonValue object = engine::JsonValue::MakeObject();
  object.Append("code", engine::JsonValue::MakeString(code));
  return engine::WriteJson(object);
}

// Exchanges a code from Authorize for a token that TokenIssued will later recognise. The
// application and its secret are checked before the code is looked at, so a failed check does not
// spend the code.
std::string WeChatOAuth::AccessToken(std::string_view appid, std::string_view secret, std::string_view code,
                                     std::string_view grantType, std::int64_t now) {
  const auto app = Usable(appid) ? apps_.find(appid) : apps_.end();
  if (app == apps_.end()) return Error(kInvalidAppId, "invalid appid");
  if (!SameSecret(secret, app->second)) return Error(kInvalidSecret, "invalid appsecret");
  if (grantType != "authorization_code") return Error(kInvalidGrant, "invalid grant_type");
  if (!Usable(code)) return Error(kMissingParameter, "missing code");
  // Drawn before the code is marked used, so a generator failure leaves it valid for another try.
  const std::string token = RandomHex(32);
  const std::string refresh = RandomHex(32);
  if (token.empty() || refresh.empty()) return Error(-1, "system error");
  std::lock_guard lock(mutex_);
  auto found = codes_.find(code);
  // A code given to another application is as unknown to this one as a made-up code.
  if (found == codes_.end() || found->second.appid != appid) return Error(kInvalidCode, "invalid code");
  // Tested before Prune runs, which would remove the entry and turn this answer into "invalid
  // code".
  if (found->second.expires <= now) {
    codes_.erase(found);
    return Error(kCodeExpired, "code expired");
  }
  if (found->second.used) return Error(kCodeUsed, "code been used");
  // The test and the mark happen under one lock, so of two simultaneous exchanges only one gets a
  // token.
  found->second.used = true;
  const std::string openid = OpenIdOf(appid, found->second.account);
  // `found` stays valid here because its code was just seen to be unexpired, and Trim touches only
  // tokens_. The unionid below still reads from it.
  Prune(now);
  Trim(tokens_, kMaxHeld - 1);
  tokens_.insert_or_assign(token, Token{openid, now + kTokenSeconds});

  engine::JsonValue object = engine::JsonValue::MakeObject();
  object.Append("access_token", engine::JsonValue::MakeString(token));
  object.Append("expires_in", engine::JsonValue::MakeInt(kTokenSeconds));
  object.Append("refresh_token", engine::JsonValue::MakeString(refresh));
  object.Append("openid", engine::JsonValue::MakeString(openid));
  object.Append("scope", engine::JsonValue::MakeString("snsapi_userinfo"));
  object.Append("unionid", engine::JsonValue::MakeString(UnionIdOf(found->second.account)));
  return engine::WriteJson(object);
}

// Checks the expiry itself, since an expired token stays in the map until the next Prune. The
// token must also have been issued for this very openid.
bool WeChatOAuth::TokenIssued(std::string_view token, std::string_view openid, std::int64_t now) const {
  if (!Usable(token) || !Usable(openid)) return false;
  std::lock_guard lock(mutex_);
  const auto found = tokens_.find(token);
  return found != tokens_.end() && found->second.expires > now && found->second.openid == openid;
}

}  // namespace candrel::devserver
