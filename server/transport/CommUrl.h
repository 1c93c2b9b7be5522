#pragma once
// The addresses of game server requests: a relative path joined to the current server's base URL,
// and the one encrypted query parameter.

#include <string>
#include <string_view>

namespace candrel {

/// The full URL of `url`: unchanged when it contains "http" anywhere (taken as absolute, so a
/// relative path that happens to contain those letters is sent as it is); otherwise `baseUrl`, a "/"
/// unless the base already ends in one, then the path without its one leading "/".
std::string CheckUrl(std::string_view baseUrl, std::string_view url);

/// `path` + "?en=" + the percent-encoded Base64 ciphertext of the query text.
std::string EncryptedQuery(std::string_view path, std::string_view cipherText);

}  // namespace candrel
