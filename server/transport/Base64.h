#pragma once
// Standard Base64 (RFC 4648 §4: the "+" and "/" alphabet with "=" padding), as the game server's
// ciphertexts travel. Decoding is strict: the text must be exactly what Encode gives for some bytes
// (whole 4-character groups, padding only at the end, unused bits zero, no line breaks or blanks),
// so a corrupt answer is refused here rather than half-decoded.

#include <optional>
#include <string>
#include <string_view>

namespace candrel::base64 {

std::string Encode(std::string_view bytes);
/// The bytes `text` encodes; nullopt when it is not canonical Base64.
std::optional<std::string> Decode(std::string_view text);

}  // namespace candrel::base64
