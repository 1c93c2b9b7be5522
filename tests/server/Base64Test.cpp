#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/transport/Base64.h"

namespace {

namespace base64 = candrel::base64;

struct Vector {
  std::string bytes;
  std::string text;
};

TEST(Base64, EncodesAndDecodesThePublishedVectorsAndBothHighDigits) {
  const std::vector<Vector> vectors = {
      // RFC 4648 §10.
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      // The two digits beyond letters and numbers, and bytes that are not text.
      {"\xfb\xff", "+/8="},
      {std::string("\x00\x10\x83\x10\x51\x87", 6), "ABCDEFGH"},
      {"\xff\xff\xff", "////"},
      {"网络", "572R57uc"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(base64::Encode(v.bytes), v.text) << v.text;
    auto decoded = base64::Decode(v.text);
    ASSERT_TRUE(decoded.has_value()) << v.text;
    EXPECT_EQ(*decoded, v.bytes) << v.text;
  }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryPaddingLength) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (std::size_t length : {253u, 254u, 255u, 256u}) {
    const std::string bytes = all.substr(0, length);
    const std::string text = base64::Encode(bytes);
    EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(base64::Decode(text), bytes) << length;
  }
}

TEST(Base64, RefusesEveryTextThatIsNotCanonical) {
  const std::vector<std::string> refused = {
      "Zg",        // not whole groups
      "Zg=",       // padding cut short
      "Zm9vY",     // a stray digit
      "Zg=a",      // a digit after padding
      "Z=g=",      // padding inside a group
      "Zg==Zm8=",  // padding before the end
      "Z===",      // three padding characters
      "====",      // padding only
      "Zh==",      // unused bits set (canonical: "Zg==")
      "Zm9=",      // unused bits set (canonical: "Zm8=")
      "Zm9v\n",    // a line break
      " Zm9v",     // a blank
      "Zm9v\r\nYmFy",
      "Zm-v",  // the URL-safe alphabet
      "Zm_v",
      "Zm9v%2B==",  // percent-encoded
      std::string("Zm\0v", 4),
      "\xe7\xbd\x91\xe7",  // UTF-8 that is not Base64
      "{\"code\":0}",
  };
  for (const std::string& text : refused) EXPECT_FALSE(base64::Decode(text).has_value()) << text;
}

}  // namespace
