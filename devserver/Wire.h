#pragma once
// The game server's wire format as the server sees it, mirrored from the client's: request bodies
// are Base64 AES-128-CBC ciphertexts of a request record's JSON, deciphered with the key of the
// application the "app_id" header names; answers are BaseModel envelopes encrypted with the same
// key and IV. The keys are settings handed in (ServerKeys); nothing here logs or echoes them.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/BaseModel.h"

namespace candrel::devserver {

/// The server's failure codes (the envelope's "code"; 0 is success), all of them here. 10000003,
/// 10000025 and 10000027 are the ones the game's error table names; each refusal of a payout has its
/// own code so that the player is told why.
namespace ServerCodes {
inline constexpr int kOk = 0;
inline constexpr int kBadRequest = 10000001;      // the body cannot be read: not Base64, wrong key, bad JSON
inline constexpr int kBadParameters = 10000002;   // readable, but its values are not acceptable
inline constexpr int kUnknownUser = 10000003;     // no such user of this application
inline constexpr int kBadToken = 10000004;        // the WeChat token or openid is missing or not accepted
inline constexpr int kOpenidTaken = 10000005;     // the openid is bound to another user
inline constexpr int kAlreadyBound = 10000006;    // the user is bound to another openid
inline constexpr int kUnknownConfig = 10000007;   // no configuration document of that key
inline constexpr int kBadAmount = 10000008;       // not positive, or finer than a coupon
inline constexpr int kServerFailure = 10000009;   // the server could not complete the call (storage)
inline constexpr int kNotBound = 10000010;        // a payout needs a bound WeChat account
inline constexpr int kNoSuchTier = 10000011;      // the amount is none of the payout tiers
inline constexpr int kLowBalance = 10000012;      // the balance does not hold the amount
inline constexpr int kTierUsedUp = 10000014;      // the tier's payouts in all (allowNum) are used up
inline constexpr int kOpenidMismatch = 10000015;  // the payout names another openid than the bound one
inline constexpr int kUnknownField = 10000016;    // a reset names a field that cannot be reset
inline constexpr int kDeviceMismatch = 10000017;  // a reset names another device than the user's
inline constexpr int kDeviceRefused = 10000025;   // the device verdict keeps rewards from this user
inline constexpr int kDailyCap = 10000027;        // the server day's payouts of the tier, or its piggy-bank
                                                  // collection, are used up
}  // namespace ServerCodes

/// The cipher settings: one IV for every message, one key per application id.
struct ServerKeys {
  std::string iv;
  std::map<int, std::string> appKeys;
  /// The WeChat applications the OAuth stand-in knows: application id → application secret.
  std::map<std::string, std::string, std::less<>> wechatApps;

  /// Empty when every key and the IV are usable; otherwise what is wrong (naming the application,
  /// never the key).
  std::string Problem() const;
  /// The keys of the application named by the "app_id" header's text; nullopt when the text is not
  /// a decimal id or names no application.
  std::optional<CipherKeys> For(std::string_view appIdHeader, int& appId) const;
};

/// An answer's envelope, its data as a JSON value (null on failure).
using Envelope = BaseModel<engine::JsonValue>;

inline Envelope Failure(int code, std::string message) {
  return Envelope{code, std::move(message), engine::JsonValue()};
}

template <class T>
Envelope Success(const T& data) {
  return Envelope{ServerCodes::kOk, "success", engine::ToJson(data)};
}

/// The body of an answer as it travels: the envelope's JSON, encrypted and Base64'd with `keys`.
/// Nullopt only when the cipher refuses the keys, which ServerKeys::Problem rules out.
std::optional<std::string> SealEnvelope(const Envelope& envelope, const CipherKeys& keys);

/// A request body read into the record T; false with `problem` (for the log, quoting nothing of the
/// body) when it is not Base64, does not decipher, or is not JSON of T's shape.
template <class T>
bool OpenRequest(std::string_view body, const CipherKeys& keys, T& out, std::string& problem) {
  CipherResult plain = AesCbcUtil::Decipher(body, keys);
  if (!plain) {
    problem = plain.error;
    return false;
  }
  std::string error;
  if (!engine::FromJsonText(plain.text, out, error)) {
    // The reader's message may quote the text ("last read: ...", "got string ..."): cut there.
    for (std::string_view quote : {"; last read", ", got "}) {
      if (auto at = error.find(quote); at != std::string::npos) error.resize(at);
    }
    problem = "the deciphered body is not a request record: " + error;
    return false;
  }
  return true;
}

}  // namespace candrel::devserver
