// The small text helpers: percent-encoding for URL query values.

#include "engine/text/StringUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Encoding works on bytes, so one UTF-8 character gives three escapes. The explicit length of 2
// keeps the zero byte in the input, and 0xff must come out as FF, not sign-extended.
TEST(StringUtil, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
  EXPECT_EQ(engine::PercentEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(engine::PercentEncode("a+b/c=="), "a%2Bb%2Fc%3D%3D");
  EXPECT_EQ(engine::PercentEncode("k=v&x y?%"), "k%3Dv%26x%20y%3F%25");
  EXPECT_EQ(engine::PercentEncode("红"), "%E7%BA%A2");
  EXPECT_EQ(engine::PercentEncode(std::string("\0\xff", 2)), "%00%FF");
  EXPECT_EQ(engine::PercentEncode(""), "");
}

}  // namespace
