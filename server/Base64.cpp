/*
 * Turns bytes into padded Base64 text and back, strictly enough that decoding accepts just the
 * text Encode would produce. Both directions pass three bytes at a time through a 24-bit group
 * read as four 6-bit digits, and share one alphabet, whose reverse table is built at compile time.
 */
#include "server/Base64.h"

#include <array>
#include <cstdint>

namespace candrel::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

// Stops at 64 so that the alphabet's terminating NUL does not become a digit.
constexpr std::array<int8_t, 256> MakeReverse() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

int ValueOf(char c) {
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
  return kReverse[static_cast<unsigned char>(c)];
}

}  // namespace

std::string Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    // Missing bytes count as zero bits: "Ma" gives 0x4D6100, digits 19, 22 and 4, hence "TWE=".
    uint32_t group = uint32_t{in[i]} << 16;
    if (left == 2) group |= uint32_t{in[i + 1]} << 8;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // A non-empty text has at least four characters here, so looking two from the end stays in
  // range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t digits = last ? 4 - padding : 4;  // '=' anywhere else is not a digit: refused
    uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      int value = 0;
      if (k < digits) {
        value = ValueOf(text[i + k]);
        if (value == kInvalid) return std::nullopt;
      }
      group = (group << 6) | static_cast<uint32_t>(value);
    }
    // The bits a padded group leaves unused must be zero: only one text encodes given bytes.
    if (digits == 2 && (group & 0xFFFF) != 0) return std::nullopt;
    // "TWF=" leaves 0x40 in the low byte and is refused, while "TWE=" leaves 0 and passes.
    if (digits == 3 && (group & 0xFF) != 0) return std::nullopt;
    out += static_cast<char>((group >> 16) & 0xFF);
    if (digits >= 3) out += static_cast<char>((group >> 8) & 0xFF);
    if (digits == 4) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

}  // namespace candrel::base64
