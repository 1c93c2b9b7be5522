/*
 * Checks the readers in engine::settings, which look up a key in a JSON object, write into a
 * caller's variable and return false with an error text on a bad value. The test first reads good,
 * null and missing keys, then bad ones, and ends by confirming that earlier values are still
 * there.
 */
#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "engine/data/Settings.h"

namespace {

engine::JsonValue Doc(const char* text) {
  engine::JsonValue v;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text, v, error)) << error;
  return v;
}

TEST(Settings, AbsentOrNullKeysKeepTheValueAndBadOnesNameTheKey) {
  const engine::JsonValue s = Doc(R"({"speed": 2.5, "count": 7, "on": true, "name": "x", "list": ["a", "b"],
                                      "at": [1, 2], "pos": [3, 4], "tint": [0.5, 0.5, 0.5], "nothing": null,
                                      "bad": "text", "big": 99})");
  std::string error;
  float f = 1;
  int i = 1;
  bool b = false;
  std::string str = "keep";
  std::vector<std::string> list;
  engine::Vec2 v2;
  engine::Vec3 v3{0, 0, 9};
  engine::Color c;
  EXPECT_TRUE(engine::settings::Number(s, "speed", f, error) && f == 2.5f);
  EXPECT_TRUE(engine::settings::Integer(s, "count", i, error, 0, 10) && i == 7);
  EXPECT_TRUE(engine::settings::Boolean(s, "on", b, error) && b);
  EXPECT_TRUE(engine::settings::String(s, "nothing", str, error) && str == "keep");
  EXPECT_TRUE(engine::settings::String(s, "missing", str, error) && str == "keep");
  EXPECT_TRUE(engine::settings::StringList(s, "list", list, error) && list.size() == 2);
  EXPECT_TRUE(engine::settings::Vector2(s, "at", v2, error) && v2 == (engine::Vec2{1, 2}));
  EXPECT_TRUE(engine::settings::Vector3(s, "pos", v3, error) && v3 == (engine::Vec3{3, 4, 9})) << "z is kept";
  EXPECT_TRUE(engine::settings::Colour(s, "tint", c, error) && c.a == 1);

  // The reads run in order while the array is filled and share one error string, so afterwards it
  // holds only the latest text; the messages serve as labels here. In the Vector2 row "pos" has
  // two numbers and passes, so the false comes from "tint" with three.
  const struct {
    bool ok;
    const char* message;
  } bad[] = {
      {engine::settings::Number(s, "bad", f, error), "bad: expected a number"},
      {engine::settings::Integer(s, "big", i, error, 0, 10), "big: expected an integer from 0 to 10"},
      {engine::settings::Boolean(s, "bad", b, error), "bad: expected true or false"},
      {engine::settings::StringList(s, "at", list, error), "at: expected a list of strings"},
      {engine::settings::Vector2(s, "pos", v2, error) && engine::settings::Vector2(s, "tint", v2, error),
       "tint: expected [x, y]"},
      {engine::settings::Colour(s, "at", c, error), "at: expected [r, g, b] or [r, g, b, a]"},
  };
  for (const auto& [ok, message] : bad) {
    EXPECT_FALSE(ok) << message;
  }
  // The read is repeated by itself so that the text compared below surely comes from it: 99 lies
  // outside 0 to 10.
  error.clear();
  EXPECT_FALSE(engine::settings::Integer(s, "big", i, error, 0, 10));
  EXPECT_EQ(error, "big: expected an integer from 0 to 10");
  EXPECT_EQ(i, 7) << "a failed read leaves the value";
  // "at" holds numbers, and its failed read left the two strings from "list" in place.
  EXPECT_EQ(list.size(), 2u);
}

}  // namespace
