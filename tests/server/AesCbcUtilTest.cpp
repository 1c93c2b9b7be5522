/*
 * Checks AES-128-CBC encryption with block padding, carried as Base64 text, from a published
 * vector through round trips to the refusal of bad texts and keys. Expected ciphertexts come from
 * the vector or from RawEncrypt, which calls OpenSSL directly, so the cipher is not measured only
 * against its own inverse. A result tests true on success and carries its text, or tests false and
 * carries an error. The tests on HeldKeys work with keys stored for the whole process, which
 * SetKeys puts in place and ProcessState::ResetAll removes; the others pass their keys with each
 * call.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/singletons/ProcessState.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/Base64.h"

namespace {

using candrel::AesCbcUtil;
using candrel::CipherKeys;
namespace base64 = candrel::base64;

// Each pair of digits becomes one byte, so "2b7e" gives 0x2b and 0x7e. A single digit left over at
// the end is dropped, and a pair that does not start with a hex digit makes stoi throw.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt (F.2.2 is the same vector decrypted).
const CipherKeys kNistKeys{FromHex("2b7e151628aed2a6abf7158809cf4f3c"),
                           FromHex("000102030405060708090a0b0c0d0e0f")};
// Four whole blocks, 64 bytes.
const std::string kNistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
// Holds the four blocks alone, without the padding block that Encrypt adds, so it can be compared
// only with the first 64 bytes of a result.
const std::string kNistCipher = FromHex(
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");

// The tests' own keys, of the deployment form: 16 ASCII characters each.
const CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};

// AES-128 of whole blocks with no chaining state beyond `iv` and no padding, straight from EVP: the
// tests build ciphertexts with chosen final blocks from it.
std::string RawEncrypt(const EVP_CIPHER* cipher, const std::string& key, const std::string& iv,
                       const std::string& plain) {
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                     EVP_CIPHER_CTX_free);
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  // ECB takes no IV, and an empty string is passed on as null for it.
  const auto* v = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
  // The checks in here are EXPECT because a fatal assertion cannot be used in a function that
  // returns a value.
  EXPECT_EQ(EVP_EncryptInit_ex(context.get(), cipher, nullptr, k, v), 1);
  // With padding off, plain must be whole blocks. The output is then exactly as long as the input
  // and comes entirely from the update call, which is why out has the size of plain and no final
  // call follows.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  std::string out(plain.size(), '\0');
  int written = 0;
  EXPECT_EQ(
      EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                        reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())),
      1);
  EXPECT_EQ(written, static_cast<int>(plain.size()));
  return out;
}

TEST(AesCbcUtil, MatchesTheNistCbcVectorAndAppendsOneFullPaddingBlock) {
  auto encrypted = AesCbcUtil::Encrypt(kNistPlain, kNistKeys);
  ASSERT_TRUE(encrypted) << encrypted.error;
  auto bytes = base64::Decode(encrypted.text);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_EQ(bytes->size(), 80u);  // 64 bytes of whole blocks and 16 of padding
  EXPECT_EQ(bytes->substr(0, 64), kNistCipher);

  // The last block is sixteen bytes of 0x10 chained on the vector's last ciphertext block.
  std::string padding(16, '\x10');
  // CBC done by hand: each plaintext block is XORed with the ciphertext block before it and then
  // enciphered. Bytes 48 to 63 are the vector's fourth block, so a single ECB step on the result
  // gives the fifth.
  for (int i = 0; i < 16; ++i) padding[i] = static_cast<char>(padding[i] ^ kNistCipher[48 + i]);
  EXPECT_EQ(bytes->substr(64), RawEncrypt(EVP_aes_128_ecb(), kNistKeys.key, "", padding));

  auto deciphered = AesCbcUtil::Decipher(encrypted.text, kNistKeys);
  ASSERT_TRUE(deciphered) << deciphered.error;
  EXPECT_EQ(deciphered.text, kNistPlain);
}

TEST(AesCbcUtil, RoundTripsUtf8TextOfEveryPaddingLength) {
  const std::vector<std::string> texts = {
      "",
      "a",
      "0123456789abcde",   // 15 bytes: one padding byte
      "0123456789abcdef",  // 16 bytes: a whole padding block
      "0123456789abcdefg",
      "网络错误",
      R"({"code":0,"message":"提现成功","data":{"money":0.30,"name":"小明"}})",
      std::string(1000, 'x') + "红包" + std::string(1000, 'y'),
  };
  for (const std::string& text : texts) {
    auto encrypted = AesCbcUtil::Encrypt(text, kKeys);
    ASSERT_TRUE(encrypted) << encrypted.error;
    // Padding is added even to whole blocks: 0 and 15 bytes give 16, 16 bytes give 32. Sizes are
    // in UTF-8 bytes, so the four Chinese characters count as 12.
    EXPECT_EQ(base64::Decode(encrypted.text)->size(), (text.size() / 16 + 1) * 16) << text;
    auto deciphered = AesCbcUtil::Decipher(encrypted.text, kKeys);
    ASSERT_TRUE(deciphered) << deciphered.error;
    EXPECT_EQ(deciphered.text, text);
  }
  // The IV is fixed, so the same text always gives the same ciphertext, and the key matters.
  EXPECT_EQ(AesCbcUtil::Encrypt("网络", kKeys).text, AesCbcUtil::Encrypt("网络", kKeys).text);
  // The IV is the same on both sides, so the difference can come only from the key.
  EXPECT_NE(AesCbcUtil::Encrypt("网络", kKeys).text,
            AesCbcUtil::Encrypt("网络", CipherKeys{"a5f0c9e2a7b3d814", kKeys.iv}).text);
}

struct BadCipherText {
  const char* name;
  std::string text;
  const char* error;  // a fragment of the failure's description
};

TEST(AesCbcUtil, RefusesCorruptShortAndBadlyPaddedCipherTexts) {
  // Three blocks, the last one padding.
  const std::string good = AesCbcUtil::Encrypt(R"({"code":0,"message":"ok","data":{"v":1}})", kKeys).text;
  // The text is 40 bytes and good decodes to 48, the last block holding 8 bytes of text and 8 of
  // padding. Changing one ciphertext byte garbles that whole block when deciphered, not just its
  // last byte. Keys and text are fixed, so the garbled block is the same in every run.
  std::string flipped = *base64::Decode(good);
  flipped.back() = static_cast<char>(flipped.back() ^ 0x5a);
  // Whole blocks whose plaintext ends in a padding byte no padding can have.
  auto withLastBlock = [](std::string last) {
    // The argument must be exactly 16 bytes, since RawEncrypt adds no padding. The block of 'a' in
    // front makes the text two blocks long.
    return base64::Encode(RawEncrypt(EVP_aes_128_cbc(), kKeys.key, kKeys.iv, std::string(16, 'a') + last));
  };
  // The rows follow the order of the checks: Base64 first, then the length, then the padding. An
  // empty text is valid Base64 but holds no block, so it fails on length. With the last block cut
  // off, the plaintext ends at byte 32 of the JSON, a colon, whose value 58 is more than the 16 a
  // padding byte may be. In the uneven case the last byte asks for three bytes of 3, but the first
  // of them is 2.
  const std::vector<BadCipherText> cases = {
      {"empty", "", "not a whole number"},
      {"plain JSON", R"({"code":0,"message":"ok"})", "not Base64"},
      {"Base64 with a line break", good.substr(0, 4) + "\n" + good.substr(4), "not Base64"},
      {"cut mid-group", good.substr(0, good.size() - 1), "not Base64"},
      {"one byte", base64::Encode("x"), "1 bytes, not a whole number"},
      {"15 bytes", base64::Encode(std::string(15, 'x')), "15 bytes"},
      {"17 bytes", base64::Encode(std::string(17, 'x')), "17 bytes"},
      {"last block cut off", base64::Encode(base64::Decode(good)->substr(0, 32)), "padding"},
      {"last byte flipped", base64::Encode(flipped), "padding"},
      {"padding byte 0", withLastBlock(std::string(15, 'b') + '\0'), "padding"},
      {"padding byte 17", withLastBlock(std::string(15, 'b') + '\x11'), "padding"},
      {"uneven padding", withLastBlock(std::string(13, 'b') + "\x02\x03\x03"), "padding"},
  };
  for (const BadCipherText& c : cases) {
    auto result = AesCbcUtil::Decipher(c.text, kKeys);
    EXPECT_FALSE(result) << c.name;
    // A refused text must leave no partly deciphered plaintext in the result.
    EXPECT_TRUE(result.text.empty()) << c.name;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
  }
  // The same kind of block with a valid ending is read: the cases above fail for their padding alone.
  auto valid = AesCbcUtil::Decipher(withLastBlock(std::string(13, 'b') + "\x03\x03\x03"), kKeys);
  ASSERT_TRUE(valid) << valid.error;
  // The last byte, 3, removes three bytes and leaves 13 of the second block.
  EXPECT_EQ(valid.text, std::string(16, 'a') + std::string(13, 'b'));
}

struct BadKeys {
  CipherKeys keys;
  const char* error;
};

// The errors are compared whole, not by fragment, so a message with part of a key in it would
// fail. 32 bytes would do for AES-256 but are refused here, because the key must be 16.
TEST(AesCbcUtil, UnusableKeysAreAClearFailureThatNamesNoKeyMaterial) {
  const std::vector<BadKeys> cases = {
      {{"", kKeys.iv}, "the cipher key is not set"},
      {{"5f0c9e2a7b3d814", kKeys.iv}, "the cipher key is 15 bytes, not 16"},
      {{"5f0c9e2a7b3d8146a5f0c9e2a7b3d814", kKeys.iv}, "the cipher key is 32 bytes, not 16"},
      {{kKeys.key, ""}, "the cipher IV is not set"},
      {{kKeys.key, "10293847564738291"}, "the cipher IV is 17 bytes, not 16"},
  };
  const std::string good = AesCbcUtil::Encrypt("x", kKeys).text;
  for (const BadKeys& c : cases) {
    auto encrypted = AesCbcUtil::Encrypt("x", c.keys);
    auto deciphered = AesCbcUtil::Decipher(good, c.keys);
    EXPECT_FALSE(encrypted);
    EXPECT_FALSE(deciphered);
    EXPECT_EQ(encrypted.error, c.error);
    EXPECT_EQ(deciphered.error, c.error);
    // Encrypt, Decipher and the keys' own check must give the same wording for the same fault.
    EXPECT_EQ(c.keys.Problem(), c.error);
  }
}

// The held keys outlive a single test, so they are cleared before each one, against what ran
// earlier, and after it, for what runs next.
class HeldKeys : public ::testing::Test {
 protected:
  void SetUp() override { candrel::ProcessState::ResetAll(); }
  void TearDown() override { candrel::ProcessState::ResetAll(); }
};

TEST_F(HeldKeys, TheHeldKeysServeUntilReplacedAndAreForgottenByTheProcessReset) {
  EXPECT_FALSE(AesCbcUtil::HasKeys());
  EXPECT_EQ(AesCbcUtil::IV(), "");
  EXPECT_EQ(AesCbcUtil::Encrypt("x").error, "no cipher keys are set");
  // The inner call brings its own keys and succeeds while none are held, so the error comes from
  // the outer call alone.
  EXPECT_EQ(AesCbcUtil::Decipher(AesCbcUtil::Encrypt("x", kKeys).text).error, "no cipher keys are set");

  // SetKeys returns the problem with the keys, so an empty string means they were taken.
  ASSERT_EQ(AesCbcUtil::SetKeys(kKeys), "");
  EXPECT_EQ(AesCbcUtil::IV(), kKeys.iv);
  // The overload without keys is compared with the one that is given them: equal ciphertexts show
  // which keys are held at this point.
  EXPECT_EQ(AesCbcUtil::Encrypt("红包").text, AesCbcUtil::Encrypt("红包", kKeys).text);
  EXPECT_EQ(AesCbcUtil::Decipher(AesCbcUtil::Encrypt("红包", kKeys).text).text, "红包");

  // Unusable keys are refused and the held ones stay.
  EXPECT_EQ(AesCbcUtil::SetKeys({"short", kKeys.iv}), "the cipher key is 5 bytes, not 16");
  EXPECT_EQ(AesCbcUtil::Encrypt("红包").text, AesCbcUtil::Encrypt("红包", kKeys).text);

  // Valid keys replace the held ones without a reset in between.
  const CipherKeys other{"a5f0c9e2a7b3d814", kKeys.iv};
  ASSERT_EQ(AesCbcUtil::SetKeys(other), "");
  EXPECT_EQ(AesCbcUtil::Encrypt("红包").text, AesCbcUtil::Encrypt("红包", other).text);

  candrel::ProcessState::ResetAll();
  EXPECT_FALSE(AesCbcUtil::HasKeys());
  EXPECT_FALSE(AesCbcUtil::Encrypt("x"));
}

}  // namespace
