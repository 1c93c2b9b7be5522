/*
 * Picks the cipher settings for a request and encrypts its answer. ServerKeys pairs the shared IV
 * with one application's key, and SealEnvelope turns an envelope into body text with such a pair.
 */
#include "devserver/Wire.h"

#include <charconv>

namespace candrel::devserver {

std::string ServerKeys::Problem() const {
  if (appKeys.empty()) return "no application keys are set";
  for (const auto& [appId, key] : appKeys) {
    std::string problem = CipherKeys{key, iv}.Problem();
    if (!problem.empty()) return "application " + std::to_string(appId) + ": " + problem;
  }
  return {};
}

std::optional<CipherKeys> ServerKeys::For(std::string_view appIdHeader, int& appId) const {
  int parsed = 0;
  const char* end = appIdHeader.data() + appIdHeader.size();
  auto [at, ec] = std::from_chars(appIdHeader.data(), end, parsed);
  // from_chars stops at the first character it cannot use: "72x" parses as 72 but leaves `at`
  // before `end`, so it is refused.
  if (appIdHeader.empty() || ec != std::errc() || at != end) return std::nullopt;
  auto it = appKeys.find(parsed);
  if (it == appKeys.end()) return std::nullopt;
  appId = parsed;
  return CipherKeys{it->second, iv};
}

std::optional<std::string> SealEnvelope(const Envelope& envelope, const CipherKeys& keys) {
  CipherResult sealed = AesCbcUtil::Encrypt(engine::ToJsonText(envelope), keys);
  if (!sealed) return std::nullopt;
  return std::move(sealed.text);
}

}  // namespace candrel::devserver
