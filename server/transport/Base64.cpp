/*
 * Converts between bytes and Base64 text, three bytes to four characters, by packing each group
 * into the low 24 bits of an integer. Encode reads its digits from the alphabet, and Decode looks
 * them up in a reverse table computed from that same alphabet at compile time. Both handle the
 * whole groups in a loop and the padded last group separately.
 */
#include "server/transport/Base64.h"

#include <array>
#include <cstdint>

namespace candrel::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeReverse() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  // Characters outside the alphabet, '=' among them, keep -1, which Decode relies on to spot bad
  // input.
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

int ValueOf(char c) {
  return kReverse[static_cast<unsigned char>(c)];
}

}  // namespace

// Both directions write into a buffer sized once, a group at a time.
std::string Encode(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* o = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    // The bytes of "Man" form 0x4D616E, which splits into 19, 22, 5 and 46, giving "TWFu".
    const uint32_t group = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
    o[0] = kAlphabet[(group >> 18) & 63];
    o[1] = kAlphabet[(group >> 12) & 63];
    o[2] = kAlphabet[(group >> 6) & 63];
    o[3] = kAlphabet[group & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    // One leftover byte fills two digits and two leave three, so "M" becomes "TQ==".
    uint32_t group = uint32_t{in[i]} << 16;
    if (left == 2) group |= uint32_t{in[i + 1]} << 8;
    o[0] = kAlphabet[(group >> 18) & 63];
    o[1] = kAlphabet[(group >> 12) & 63];
    o[2] = left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    o[3] = '=';
  }
  return out;
}

std::optional<std::string> Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // Reading the second-last character is in range because a non-empty text has at least four here.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out(text.size() / 4 * 3 - padding, '\0');
  char* o = out.data();
  const std::size_t whole = padding > 0 ? text.size() - 4 : text.size();  // groups without padding
  for (std::size_t i = 0; i < whole; i += 4, o += 3) {
    const int a = ValueOf(text[i]), b = ValueOf(text[i + 1]), c = ValueOf(text[i + 2]),
              d = ValueOf(text[i + 3]);
    // The OR is negative exactly when at least one value is -1, so one test covers all four.
    if ((a | b | c | d) < 0) return std::nullopt;  // '=' inside the text is not a digit either
    const uint32_t group = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
    o[0] = static_cast<char>(group >> 16);
    o[1] = static_cast<char>((group >> 8) & 0xFF);
    o[2] = static_cast<char>(group & 0xFF);
  }
  if (padding > 0) {
    const std::size_t i = whole;
    const int a = ValueOf(text[i]), b = ValueOf(text[i + 1]);
    const int c = padding == 1 ? ValueOf(text[i + 2]) : 0;
    if ((a | b | c) < 0) return std::nullopt;
    // In "TR==" the R is 17, whose lowest bit lands on bit 12, below the single byte kept, so the
    // text is refused.
    const uint32_t group = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6);
    // The bits a padded group leaves unused must be zero: only one text encodes given bytes.
    if ((group & (padding == 2 ? 0xFFFFu : 0xFFu)) != 0) return std::nullopt;
    o[0] = static_cast<char>(group >> 16);
    if (padding == 1) o[1] = static_cast<char>((group >> 8) & 0xFF);
  }
  return out;
}

}  // namespace candrel::base64
