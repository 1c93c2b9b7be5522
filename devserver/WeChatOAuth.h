#pragma once
// The local server's stand-in for WeChat's side of an account binding, so that the whole binding
// runs on one machine: the authorize step that the WeChat app performs on the phone (an account
// approves an application and gets a one-time code), the OAuth web API's access token by code, and
// the check the game server's bind makes that a token is one this stand-in issued for that openid.
//
// A code works once and for kCodeSeconds; a token for kTokenSeconds, by the server's clock (`now`
// arguments, Unix seconds). An openid is fixed by the application and the account, so an account
// keeps its openid across restarts of the server (bindings are stored). Codes and tokens are random
// and live in memory only. Answers are WeChat's plain JSON: the fields on success, {"errcode",
// "errmsg"} on failure. The secret is compared in constant time and never logged or echoed.
//
// Thread-safe: the HTTP workers and the bind call reach it at the same time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace candrel::devserver {

/// The stand-in's paths on the local server, without the leading "/".
inline constexpr std::string_view kWeChatAuthorizePath = "connect/app/authorize";
inline constexpr std::string_view kWeChatTokenPath = "sns/oauth2/access_token";

class WeChatOAuth {
 public:
  static constexpr std::int64_t kCodeSeconds = 300;
  static constexpr std::int64_t kTokenSeconds = 7200;
  /// Codes and tokens held at most; the oldest go first beyond that.
  static constexpr std::size_t kMaxHeld = 4096;

  // WeChat's error codes for the failures the stand-in tells apart.
  static constexpr int kInvalidAppId = 40013;
  static constexpr int kInvalidSecret = 40125;
  static constexpr int kInvalidCode = 40029;
  static constexpr int kCodeUsed = 40163;
  static constexpr int kCodeExpired = 42003;
  static constexpr int kInvalidGrant = 40002;
  static constexpr int kMissingParameter = 41008;

  /// `apps`: each application id the stand-in knows, with its secret.
  explicit WeChatOAuth(std::map<std::string, std::string, std::less<>> apps = {});

  /// The authorize step: `account` approves application `appid`. {"code": ...} or an error.
  std::string Authorize(std::string_view appid, std::string_view account, std::int64_t now);
  /// GET sns/oauth2/access_token: {"access_token", "expires_in", "refresh_token", "openid", "scope",
  /// "unionid"} for a code this application was given, or an error.
  std::string AccessToken(std::string_view appid, std::string_view secret, std::string_view code,
                          std::string_view grantType, std::int64_t now);
  /// Whether `token` is unexpired and was issued for `openid`.
  bool TokenIssued(std::string_view token, std::string_view openid, std::int64_t now) const;

  /// The openid of `account` for application `appid`.
  static std::string OpenIdOf(std::string_view appid, std::string_view account);

 private:
  struct Code {
    std::string appid;
    std::string account;
    std::int64_t expires = 0;
    bool used = false;
  };
  struct Token {
    std::string openid;
    std::int64_t expires = 0;
  };
  void Prune(std::int64_t now);

  const std::map<std::string, std::string, std::less<>> apps_;
  mutable std::mutex mutex_;
  std::map<std::string, Code, std::less<>> codes_;
  std::map<std::string, Token, std::less<>> tokens_;
};

}  // namespace candrel::devserver
