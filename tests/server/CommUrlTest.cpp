/*
 * Checks how request addresses are built: a path is joined to a base address, and an encrypted
 * query is packed into the one parameter "en". The first test runs a table of base, path and
 * expected address through CheckUrl. The second encrypts a query, builds the address, undoes the
 * percent-encoding by hand and deciphers the result, so every step out and back has to agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommUrl.h"

namespace {

struct UrlCase {
  const char* base;
  const char* url;
  const char* full;
};

TEST(CommUrl, JoinsRelativePathsToTheBaseAndLeavesAnythingWithHttpAlone) {
  const std::vector<UrlCase> cases = {
      {"https://game.example", "en/get/servertime", "https://game.example/en/get/servertime"},
      {"https://game.example", "/en/get/servertime", "https://game.example/en/get/servertime"},
      {"https://game.example", "en/user/login", "https://game.example/en/user/login"},
      {"https://game.example", "/en/user/login", "https://game.example/en/user/login"},
      // Only one leading "/" goes.
      {"https://game.example", "//en/user/login", "https://game.example//en/user/login"},
      // A base that ends in "/" gets none added.
      {"https://game.example/", "en/user/login", "https://game.example/en/user/login"},
      {"https://game.example/", "/en/user/login", "https://game.example/en/user/login"},
      {"https://game.example", "", "https://game.example/"},
      // Absolute, unchanged whatever the base.
      {"https://game.example", "https://other.example/en/x", "https://other.example/en/x"},
      {"https://game.example", "http://127.0.0.1:8080/en/x", "http://127.0.0.1:8080/en/x"},
      // "http" anywhere counts, even inside a relative path.
      {"https://game.example", "en/httpcheck", "en/httpcheck"},
      {"https://game.example", "/en/get/http_time", "/en/get/http_time"},
      // Case matters: "HTTP" is not "http".
      {"https://game.example", "en/HTTP", "https://game.example/en/HTTP"},
  };
  for (const UrlCase& c : cases)
    EXPECT_EQ(candrel::CheckUrl(c.base, c.url), c.full) << c.base << " + " << c.url;
}

TEST(CommUrl, TheEncryptedQueryIsTheOneParameterEnAndDecodesBackToTheQueryText) {
  const candrel::CipherKeys keys{"5f0c9e2a7b3d8146", "1029384756473829"};
  // Expected by hand: "+" becomes %2B, "/" becomes %2F and each "=" becomes %3D, while letters
  // stay as they are. A raw "+" in a query is commonly read back as a blank, which would spoil the
  // ciphertext.
  EXPECT_EQ(candrel::EncryptedQuery("en/get/config", "ab+/cd=="), "en/get/config?en=ab%2B%2Fcd%3D%3D");

  // Whatever the ciphertext holds, the query carries no raw "+", "/" or "=" after "en=", and undoing
  // the percent-encoding gives the ciphertext back.
  const std::string query = "app_id=72&user_id=1001&key=commonconfig&t=1766000000";
  auto cipher = candrel::AesCbcUtil::Encrypt(query, keys);
  ASSERT_TRUE(cipher) << cipher.error;
  const std::string url = candrel::EncryptedQuery("/en/get/config", cipher.text);
  const std::string prefix = "/en/get/config?en=";
  ASSERT_EQ(url.substr(0, prefix.size()), prefix);
  const std::string encoded = url.substr(prefix.size());
  EXPECT_EQ(encoded.find_first_of("+/=&?"), std::string::npos) << encoded;
  std::string decoded;
  // On "%2B" the two characters after the percent sign are read in base 16 as 43, which is "+".
  // Adding 2 lands on the last digit, and the loop's own step then moves past it.
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%') {
      decoded += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += encoded[i];
    }
  }
  EXPECT_EQ(decoded, cipher.text);
  // Deciphers the text recovered from the address, not cipher.text, so the check covers the whole
  // trip.
  EXPECT_EQ(candrel::AesCbcUtil::Decipher(decoded, keys).text, query);
}

}  // namespace
