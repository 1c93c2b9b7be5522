/*
 * Builds addresses from views into new strings and keeps no state. EncryptedQuery passes only the
 * ciphertext through PercentEncode; the path is copied as given.
 */
#include "server/transport/CommUrl.h"

namespace candrel {

std::string CheckUrl(std::string_view baseUrl, std::string_view url) {
  if (url.find("http") != std::string_view::npos) return std::string(url);
  if (!url.empty() && url.front() == '/') url.remove_prefix(1);
  std::string full(baseUrl);
  // The empty test guards back(), which is undefined on an empty string. An empty base with "en/x"
  // gives "/en/x".
  if (full.empty() || full.back() != '/') full += '/';
  full += url;
  return full;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      // High four bits first, then the low four: "+" is 0x2B, so it becomes "%2B".
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::string EncryptedQuery(std::string_view path, std::string_view cipherText) {
  std::string out(path);
  out += "?en=";
  out += PercentEncode(cipherText);
  return out;
}

}  // namespace candrel
