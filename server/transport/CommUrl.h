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

/// RFC 3986 percent-encoding: letters, digits and "-._~" stay, every other byte becomes "%XX" with
/// upper-case hexadecimal digits (so Base64's "+", "/" and "=" survive a query).
std::string PercentEncode(std::string_view text);

/// `path` + "?en=" + the percent-encoded Base64 ciphertext of the query text.
std::string EncryptedQuery(std::string_view path, std::string_view cipherText);

}  // namespace candrel
