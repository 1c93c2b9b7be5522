/*
 * Turns a path into the full address of a request, and a ciphertext into its query.
 */
#include "server/transport/CommUrl.h"

#include "engine/text/StringUtil.h"

namespace candrel {

std::string CheckUrl(std::string_view baseUrl, std::string_view url) {
  if (url.find("http") != std::string_view::npos) return std::string(url);
  if (!url.empty() && url.front() == '/') url.remove_prefix(1);
  std::string full(baseUrl);
  if (full.empty() || full.back() != '/') full += '/';
  full += url;
  return full;
}

std::string EncryptedQuery(std::string_view path, std::string_view cipherText) {
  std::string out(path);
  out += "?en=";
  // Base64 text can hold "+", "/" and "=", which a query could misread unless encoded.
  out += engine::PercentEncode(cipherText);
  return out;
}

}  // namespace candrel
