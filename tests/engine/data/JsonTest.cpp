/*
 * Tests the JSON layer at two levels: documents, which keep number text and member order as read,
 * and records, which map those documents onto C++ structs. The structs at the top declare their
 * fields through macros and between them cover scalars, containers, optionals and pointers. Parse
 * and RoundTrip serve the document tests, while the record tests go from text to struct and back
 * and compare both ends. The polymorphic tests need RegisterTiles first, because a tile's class is
 * chosen by its "$type" tag. Failures are expected to return false with an error naming a byte or
 * a field path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"
#include "support/LogCapture.h"

namespace jsontest {

struct Goal {
  int amount = 0;
  bool operator==(const Goal&) const = default;
};
// The field name becomes the JSON key, so renaming a field changes the format.
ENGINE_JSON_RECORD(Goal, amount)

enum class Color { Red = 1, Green = 2, Blue = 7 };

struct Level {
  int id = 0;
  std::string name;
  engine::Decimal money;
  std::vector<int> colors;
  std::optional<std::string> note;
  Goal inner;
  std::vector<Goal> list;
  std::map<std::string, int> counts;
  bool operator==(const Level&) const = default;
};
// Members are written in the order listed here, and the expected texts below depend on it.
ENGINE_JSON_RECORD(Level, id, name, money, colors, note, inner, list, counts)

struct Scalars {
  bool flag = false;
  // Although int8_t is a character type in C++, it is read as a number between -128 and 127.
  std::int8_t tiny = 0;
  std::uint16_t port = 0;
  std::int64_t big = 0;
  std::uint64_t huge = 0;
  float ratio = 0;
  double speed = 0;
  // Read from its number: 2 gives Green.
  Color color = Color::Red;
  // A default that is not empty lets the tests tell an absent key, which keeps it, from a null,
  // which clears it.
  std::string label = "unset";
  std::optional<int> maybe;
  // JSON keys are strings, so the integer keys are converted both ways; a key that is not an
  // integer is an error.
  std::unordered_map<int, std::string> byId;
  // Takes a value of whatever shape as it stands, including the spelling of its numbers.
  engine::JsonValue extra;
  // vector<bool> hands out proxies instead of bool references, so its elements cannot be filled
  // like those of other vectors.
  std::vector<bool> switches;
  bool operator==(const Scalars&) const = default;
};
ENGINE_JSON_RECORD(Scalars, flag, tiny, port, big, huge, ratio, speed, color, label, maybe, byId, extra,
                   switches)

// A polymorphic family the way a game folder declares one.
struct LevelTile {
  // The virtual destructor lets a unique_ptr to the base delete a subclass, and it makes the
  // dynamic_casts below possible.
  virtual ~LevelTile() = default;
  int x = 0;
  int y = 0;
};
ENGINE_JSON_RECORD(LevelTile, x, y)

struct BlockTile : LevelTile {
  int hp = 1;
};
// Base fields come before the subclass's own, so a BlockTile is written as x, y, hp.
ENGINE_JSON_DERIVED_RECORD(BlockTile, LevelTile, hp)

struct BoosterTile : LevelTile {
  std::string booster;
  std::vector<Goal> goals;
};
ENGINE_JSON_DERIVED_RECORD(BoosterTile, LevelTile, booster, goals)

struct StoneTile : LevelTile {};  // deliberately left unregistered
// The fields are still declared, so what it lacks is an entry in the tag registry, and that is
// what the error cases rely on.
ENGINE_JSON_DERIVED_RECORD(StoneTile, LevelTile)

struct Board {
  std::string title;
  std::vector<std::unique_ptr<LevelTile>> tiles;
  std::shared_ptr<LevelTile> focus;
  // Goal is not polymorphic, so this pointer is read and written without a "$type" tag; a null
  // pointer is written as null.
  std::unique_ptr<Goal> bonus;
};
ENGINE_JSON_RECORD(Board, title, tiles, focus, bonus)

void RegisterTiles() {
  // The class name serves as the tag that appears in the JSON.
  ENGINE_JSON_REGISTER(LevelTile, BlockTile);
  ENGINE_JSON_REGISTER(LevelTile, BoosterTile);
}

}  // namespace jsontest

namespace {

using engine::JsonValue;
using namespace jsontest;

// A parse error is reported as a test failure, and the value is returned anyway, so the caller
// continues with whatever it holds.
JsonValue Parse(std::string_view text) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text, v, error)) << text << ": " << error;
  return v;
}

std::string RoundTrip(std::string_view text) {
  return engine::WriteJson(Parse(text));
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// ---- documents ----

TEST(JsonDocument, KeepsNumberTextAndMemberOrder) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Numbers keep their spelling, even integers beyond 64 bits, with one exception: -0 is written
  // back as 0, while -0.0 keeps its sign. Blanks between tokens are dropped.
  const Case cases[] = {
      {"[0.30, 1e-5, 1E+2, -0.0, 0, -0]", "[0.30,1e-5,1E+2,-0.0,0,0]"},
      {"[12345678901234567890123, 18446744073709551615, -9223372036854775808]",
       "[12345678901234567890123,18446744073709551615,-9223372036854775808]"},
      {"[0.1234567890123456789012345678901]", "[0.1234567890123456789012345678901]"},
      {" { \"z\" : 1 , \"a\" : [ true , false , null ] , \"m\" : { } } ",
       "{\"z\":1,\"a\":[true,false,null],\"m\":{}}"},
      {"\"plain\"", "\"plain\""},
      {"[]", "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundTrip(c.in), c.out) << c.in;
}

TEST(JsonDocument, StringsRoundTripEscapesAndUtf8) {
  const JsonValue v =
      Parse(R"(["\u4e2d\u6587 元", "\ud83d\ude00", "q\"b\\s\/n\n\t\r\b\f", "\u0001\u001f\u007f"])");
  ASSERT_EQ(v.Size(), 4u);
  EXPECT_EQ(v.Items()[0].Text(), "中文 元");
  // The surrogate pair d83d, de00 joins into one code point, which takes four UTF-8 bytes.
  EXPECT_EQ(v.Items()[1].Text(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(v.Items()[2].Text(), "q\"b\\s/n\n\t\r\b\f");
  EXPECT_EQ(engine::WriteJson(v), R"(["中文 元","😀","q\"b\\s/n\n\t\r\b\f","\u0001\u001f)"
                                  "\x7f"
                                  R"("])");
  EXPECT_EQ(Parse(engine::WriteJson(v)), v);
}

TEST(JsonDocument, WritingRepairsInvalidUtf8) {
  // Each byte that is not part of a valid sequence becomes one replacement character: one for FF,
  // then 1 + 2 + 3 = 6 for the stray C3, the cut-off E2 82 and the encoded surrogate ED A0 80. The
  // final C3 A9 is valid and stays. The literal is split so that the b is not taken as another hex
  // digit.
  const JsonValue v = JsonValue::MakeString(
      "a\xFF"
      "b\xC3"
      "\xE2\x82"
      "\xED\xA0\x80"
      "\xC3\xA9");
  const std::string text = engine::WriteJson(v);
  EXPECT_EQ(text,
            "\"a\xEF\xBF\xBD"
            "b" +
                Repeat("\xEF\xBF\xBD", 6) + "\xC3\xA9\"");
  // The parser rejects invalid UTF-8, so without the repair the writer could produce text that
  // cannot be read back.
  EXPECT_TRUE(Parse(text).IsString());
}

TEST(JsonDocument, MalformedTextNamesTheByte) {
  struct Case {
    std::string text;
    std::size_t byte;
    const char* what;
  };
  // One bracket more than allowed. Bytes count from zero, so the offending bracket sits at the
  // byte equal to the limit.
  const std::string deep(engine::kJsonMaxDepth + 1, '[');
  // In the case with 300 brackets, the prefix is 15 bytes and its object is the first level, so
  // 255 brackets fit and the one at byte 15 + 255 = 270 is too deep. The brackets inside the
  // string do not count. In the last case the huge numbers are accepted, and the error is the
  // missing comma at byte 14.
  const Case cases[] = {
      {"", 0, "unexpected end of input"},
      {"[1,", 3, "unexpected end of input"},
      {"[1] x", 4, "expected end of input"},
      {"{\"a\" 1}", 5, "expected ':'"},
      {"[01]", 2, "expected ']'"},
      {"{\"a\":}", 5, "unexpected '}'"},
      {"[tru]", 4, "invalid literal"},
      {"\"\xFF\"", 1, "UTF-8"},
      {"\"a\nb\"", 2, "control character"},
      {"{\"k\": [1, 2}", 11, "expected ']'"},
      {deep + std::string(engine::kJsonMaxDepth + 1, ']'), static_cast<std::size_t>(engine::kJsonMaxDepth),
       "nesting deeper than 256"},
      {"{\"s\":\"[[[\",\"t\":" + std::string(300, '['), 270, "nesting deeper than 256"},
      {"[1e400, 1e400 2]", 14, "expected ']'"},
  };
  for (const Case& c : cases) {
    // Holds a known value beforehand, to show that a failed parse does not touch its output.
    JsonValue out = JsonValue::MakeString("untouched");
    std::string error;
    EXPECT_FALSE(engine::ParseJson(c.text, out, error)) << c.text;
    EXPECT_NE(error.find("at byte " + std::to_string(c.byte)), std::string::npos) << c.text << " → " << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << c.text << " → " << error;
    EXPECT_EQ(out.Text(), "untouched");
  }
}

TEST(JsonDocument, NumbersBeyondTheDoubleRangeKeepTheirText) {
  const std::string text = R"({"big":1e400,"list":[-1.5E+999,2],"n":3})";
  const JsonValue v = Parse(text);
  ASSERT_TRUE(v.IsObject());
  EXPECT_EQ(v.Find("big")->Text(), "1e400");
  // The text is available although no double can hold the value; the failure is left to whoever
  // asks for one.
  EXPECT_EQ(v.Find("big")->AsDouble(), std::nullopt);
  EXPECT_EQ(v.Find("list")->Items()[0].Text(), "-1.5E+999");
  EXPECT_EQ(v.Find("list")->Items()[1].AsInt64(), 2);
  EXPECT_EQ(v.Find("n")->AsInt64(), 3);
  EXPECT_EQ(engine::WriteJson(v), text);
  // A record that does not read the huge number is not bothered by it.
  Goal goal;
  std::string error;
  EXPECT_TRUE(engine::FromJsonText(R"({"amount": 3, "unused": 1e400})", goal, error)) << error;
  EXPECT_EQ(goal.amount, 3);
}

TEST(JsonDocument, AcceptsNestingUpToTheLimit) {
  const int depth = engine::kJsonMaxDepth;
  // Exactly at the limit, one level short of the failing case above.
  const std::string text = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_EQ(RoundTrip(text), text);
}

TEST(JsonDocument, LookupsSeeTheLastRepeatedKey) {
  JsonValue v = Parse(R"({"a": 1, "b": 2, "a": 3})");
  ASSERT_NE(v.Find("a"), nullptr);
  EXPECT_EQ(v.Find("a")->Text(), "3");
  EXPECT_EQ(v.Find("missing"), nullptr);
  // Looking up a key in something other than an object gives null, not an error.
  EXPECT_EQ(JsonValue::MakeInt(1).Find("a"), nullptr);
  v.Set("a", JsonValue::MakeString("x"));
  // Set changes the occurrence that Find sees, the last one, and leaves the earlier duplicate
  // alone. A new key goes to the end, even when its value is null.
  EXPECT_EQ(engine::WriteJson(v), R"({"a":1,"b":2,"a":"x"})");
  v.Set("c", JsonValue());
  EXPECT_EQ(engine::WriteJson(v), R"({"a":1,"b":2,"a":"x","c":null})");
}

TEST(JsonDocument, NumberAccessorsAreExact) {
  const JsonValue v =
      Parse("[12, 12.0, 1e3, 12.5, -9223372036854775808, 9223372036854775808, 0.30, 1e-400, \"7\"]");
  const auto& n = v.Items();
  EXPECT_EQ(n[0].AsInt64(), 12);
  // Judged by value, not spelling: 12.0 and 1e3 are whole numbers, while 12.5 is not, and
  // 9223372036854775808 is one too large.
  EXPECT_EQ(n[1].AsInt64(), 12);
  EXPECT_EQ(n[2].AsInt64(), 1000);
  EXPECT_EQ(n[3].AsInt64(), std::nullopt);
  EXPECT_EQ(n[4].AsInt64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(n[5].AsInt64(), std::nullopt);
  EXPECT_EQ(n[6].AsDecimal()->ToString(), "0.30");
  EXPECT_EQ(n[6].AsDouble(), 0.3);
  EXPECT_EQ(n[7].Text(), "1e-400");
  // Too small is treated differently from too large: 1e-400 reads as zero, but 1e400 gives no
  // value.
  EXPECT_EQ(n[7].AsDouble(), 0.0);
  EXPECT_EQ(JsonValue::MakeNumber("1e400")->AsDouble(), std::nullopt);
  EXPECT_EQ(n[8].AsInt64(), std::nullopt);  // a string is not a number for the raw accessors
  EXPECT_EQ(engine::WriteJson(JsonValue::MakeDouble(0.1)), "0.1");
  // JSON has no way to write infinity, so it becomes null.
  EXPECT_TRUE(JsonValue::MakeDouble(std::numeric_limits<double>::infinity()).IsNull());
  // Accepts nothing outside the JSON grammar, so a leading zero or a bare trailing point is
  // refused, though Decimal would take both.
  EXPECT_FALSE(JsonValue::MakeNumber("01").has_value());
  EXPECT_FALSE(JsonValue::MakeNumber("1.").has_value());
  EXPECT_EQ(engine::WriteJson(*JsonValue::MakeNumber("-1.50E+3")), "-1.50E+3");
}

// ---- records ----

constexpr const char* kLevelText = R"({
  "id": 7, "name": "第七关", "money": 1.234567, "colors": [1, 2, 3], "note": "hi",
  "inner": {"amount": 5}, "list": [{"amount": 1}, {"amount": 2}], "counts": {"red": 3, "blue": 4}
})";

TEST(JsonRecord, ReadsNestedRecordsListsAndMaps) {
  Level level;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(kLevelText, level, error)) << error;
  EXPECT_EQ(level.id, 7);
  EXPECT_EQ(level.name, "第七关");
  // Holds only if the amount was read from its digits, with no detour through a double.
  EXPECT_EQ(level.money * 10000, engine::Decimal::Parse("12345.67").value());
  EXPECT_EQ(level.colors, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(level.note, "hi");
  EXPECT_EQ(level.inner.amount, 5);
  EXPECT_EQ(level.list, (std::vector<Goal>{{1}, {2}}));
  EXPECT_EQ(level.counts, (std::map<std::string, int>{{"blue", 4}, {"red", 3}}));
}

TEST(JsonRecord, WriteThenReadGivesTheSameRecord) {
  Level level;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(kLevelText, level, error)) << error;
  const std::string text = engine::ToJsonText(level);
  // The counts come out as blue, red although they were read as red, blue: std::map sorts its
  // keys. The other members keep the declared order.
  EXPECT_EQ(text,
            R"({"id":7,"name":"第七关","money":1.234567,"colors":[1,2,3],"note":"hi","inner":{"amount":5},)"
            R"("list":[{"amount":1},{"amount":2}],"counts":{"blue":4,"red":3}})");
  Level again;
  ASSERT_TRUE(engine::FromJsonText(text, again, error)) << error;
  EXPECT_EQ(again, level);

  Scalars s;
  s.flag = true;
  // The integers sit at the ends of their ranges, where a detour through a narrower type or a
  // double would show.
  s.tiny = -128;
  s.port = 65535;
  s.big = std::numeric_limits<std::int64_t>::min();
  s.huge = std::numeric_limits<std::uint64_t>::max();
  s.ratio = 0.1f;
  s.speed = 1e-300;
  s.color = Color::Blue;
  s.label = "x\ny";
  // A present zero must stay distinct from an unset optional.
  s.maybe = 0;
  s.byId = {{-3, "minus"}, {10, "ten"}};
  s.extra = Parse(R"({"any": [1, "thing", 0.50]})");
  s.switches = {true, false, true};
  Scalars t;
  ASSERT_TRUE(engine::FromJson(engine::ToJson(s), t, error)) << error;
  EXPECT_EQ(t, s);
  const JsonValue written = engine::ToJson(s);
  ASSERT_NE(written.Find("extra"), nullptr);
  // The 0.50 keeps its last zero, so the value was carried over as text.
  EXPECT_EQ(engine::WriteJson(*written.Find("extra")), R"({"any":[1,"thing",0.50]})");
}

TEST(JsonRecord, NegativeZeroKeepsItsSignThroughText) {
  Scalars s;
  s.ratio = -0.0f;
  s.speed = -0.0;
  Scalars t;
  // Starts at 1, so a reader that skipped the fields would be caught.
  t.ratio = t.speed = 1;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(s), t, error)) << error;
  EXPECT_EQ(t.ratio, 0.0f);
  // Needed because -0.0 == 0.0 is true. The parser reads a plain -0 as 0, so the writer has to use
  // a form such as -0.0 for the sign to survive.
  EXPECT_TRUE(std::signbit(t.ratio)) << engine::ToJsonText(s);
  EXPECT_EQ(t.speed, 0.0);
  EXPECT_TRUE(std::signbit(t.speed)) << engine::ToJsonText(s);
}

TEST(JsonRecord, MissingUnknownAndNullKeysKeepDefaults) {
  Scalars s;
  std::string error;
  // Unknown keys are skipped whatever they contain. A null empties a string, an optional or a
  // list, whereas the empty object further down leaves the label at its default.
  ASSERT_TRUE(engine::FromJsonText(R"({"speed": 2.5, "whatever": {"deep": [1, 2]}, "tiny": null,
                                        "label": null, "maybe": null, "switches": null})",
                                   s, error))
      << error;
  EXPECT_EQ(s.speed, 2.5);
  EXPECT_EQ(s.tiny, 0);
  EXPECT_EQ(s.label, "");  // a null string reads as empty
  EXPECT_EQ(s.maybe, std::nullopt);
  EXPECT_TRUE(s.switches.empty());
  EXPECT_EQ(s.port, 0);

  Scalars untouched;
  ASSERT_TRUE(engine::FromJsonText("{}", untouched, error));
  EXPECT_EQ(untouched.label, "unset");
  EXPECT_TRUE(untouched.extra.IsNull());
}

TEST(JsonRecord, UnsetOptionalStringIsWrittenAsNull) {
  Level level;
  level.note.reset();
  const JsonValue v = engine::ToJson(level);
  ASSERT_NE(v.Find("note"), nullptr);
  EXPECT_TRUE(v.Find("note")->IsNull());
  Level back;
  // An explicit null has to clear an earlier value, not merely leave it alone.
  back.note = "stale";
  std::string error;
  ASSERT_TRUE(engine::FromJson(v, back, error)) << error;
  EXPECT_EQ(back.note, std::nullopt);
  EXPECT_EQ(engine::WriteJson(*v.Find("money")), "0");
}

TEST(JsonRecord, DecimalsComeFromTheNumberText) {
  struct Case {
    const char* json;
    const char* money;
  };
  const Case cases[] = {
      {R"({"money": 0.30})", "0.30"},
      {R"({"money": 0.1234567890123456789})", "0.1234567890123456789"},
      {R"({"money": 1E-05})", "0.00001"},
      {R"({"money": "12.50"})", "12.50"},
      {R"({"money": " -3 "})", "-3"},
      {R"({"money": 98765432109876543210.99})", "98765432109876543210.99"},
  };
  for (const Case& c : cases) {
    Level level;
    std::string error;
    ASSERT_TRUE(engine::FromJsonText(c.json, level, error)) << c.json << ": " << error;
    EXPECT_EQ(level.money.ToString(), c.money) << c.json;
    // Amounts given as strings are written back as plain numbers, and exponents are expanded, so
    // 1E-05 returns as 0.00001.
    EXPECT_EQ(engine::WriteJson(*engine::ToJson(level).Find("money")), c.money) << c.json;
  }
}

TEST(JsonRecord, LenientScalarsConvert) {
  Scalars s;
  std::string error;
  // Quoted scalars follow looser rules than JSON numbers: "+.25" and a key with a leading blank
  // are accepted. An integer field also takes 8.0e3, because its value is whole.
  ASSERT_TRUE(
      engine::FromJsonText(R"({"flag": "True", "tiny": "-5", "port": 8.0e3, "big": "1e3", "ratio": "0.5",
                                        "speed": "+.25", "color": 2, "label": 0.30, "byId": {" 4": "four"}})",
                           s, error))
      << error;
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.tiny, -5);
  EXPECT_EQ(s.port, 8000);
  EXPECT_EQ(s.big, 1000);
  EXPECT_EQ(s.ratio, 0.5f);
  EXPECT_EQ(s.speed, 0.25);
  EXPECT_EQ(s.color, Color::Green);
  EXPECT_EQ(s.label, "0.30");  // a number given for a string keeps its text
  EXPECT_EQ(s.byId.at(4), "four");
}

TEST(JsonRecord, TypeErrorsNameThePathAndLeaveTheTargetUnchanged) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Errors start with the path to the value, using dots for members and brackets for zero-based
  // indexes, as in list[2].amount. A failure at the top level has no path. Unreadable text and a
  // number that does not fit give different messages, so 1e400 is out of range and not malformed.
  const Case cases[] = {
      {R"({"id": {}})", "id: expected integer, got object"},
      {R"({"id": "abc"})", "id: expected integer, got string \"abc\""},
      {R"({"id": 1.5})", "id: expected integer, got number 1.5"},
      {R"({"id": 3000000000})", "id: integer 3000000000 out of range [-2147483648, 2147483647]"},
      {R"({"id": 1e40})", "id: integer 1e40 out of range"},
      {R"({"list": [{"amount": 1}, {"amount": 2}, {"amount": "x"}]})",
       "list[2].amount: expected integer, got string \"x\""},
      {R"({"list": [{"amount": 1}, 5]})", "list[1]: expected object, got number 5"},
      {R"({"inner": []})", "inner: expected object, got array"},
      {R"({"colors": {"a": 1}})", "colors: expected array, got object"},
      {R"({"counts": {"red": true}})", "counts.red: expected integer, got true"},
      {R"({"name": [1]})", "name: expected string, got array"},
      {R"({"money": "1.2.3"})", "money: expected decimal number, got string \"1.2.3\""},
      {R"({"money": 1e50})", "money: decimal 1e50 out of range"},
      {R"({"money": 1e400})", "money: decimal 1e400 out of range"},
      {R"({"inner": {"amount": 1e400}})", "inner.amount: integer 1e400 out of range"},
      {R"({"note": false})", "note: expected string, got false"},
      {R"([1, 2])", "expected object, got array"},
  };
  for (const Case& c : cases) {
    Level level;
    level.id = 42;
    level.name = "keep";
    level.list = {{9}};
    // The snapshot exposes partial writes: in the list case two entries are read without trouble
    // before the third fails, and the old one-entry list must still be there.
    const Level before = level;
    std::string error;
    EXPECT_FALSE(engine::FromJsonText(c.json, level, error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
    EXPECT_EQ(level, before) << c.json;
  }

  // Each limit follows the field's own type: 1e39 fits a double but not a float, and 128 is one
  // above the int8_t range. A word such as inf is not accepted as a number.
  const Case scalarCases[] = {
      {R"({"tiny": 128})", "tiny: integer 128 out of range [-128, 127]"},
      {R"({"port": -1})", "port: integer -1 out of range [0, 65535]"},
      {R"({"huge": 18446744073709551616})",
       "huge: integer 18446744073709551616 out of range [0, 18446744073709551615]"},
      {R"({"flag": "yes"})", "flag: expected bool, got string \"yes\""},
      {R"({"ratio": 1e39})", "ratio: number 1e39 out of range"},
      {R"({"speed": 1e400})", "speed: number 1e400 out of range"},
      {R"({"speed": -2e308})", "speed: number -2e308 out of range"},
      {R"({"speed": "inf"})", "speed: expected number, got string \"inf\""},
      {R"({"byId": {"x": "y"}})", "byId.x: expected integer key, got \"x\""},
      {R"({"switches": [true, {}]})", "switches[1]: expected bool, got object"},
  };
  for (const Case& c : scalarCases) {
    Scalars s;
    std::string error;
    EXPECT_FALSE(engine::FromJsonText(c.json, s, error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
}

TEST(JsonRecord, MalformedTextFailsWithTheParseError) {
  Level level;
  level.id = 3;
  std::string error;
  EXPECT_FALSE(engine::FromJsonText(R"({"id": 5,)", level, error));
  // The text is nine bytes long, so its end is byte 9. The id of 5 was complete before that point,
  // but it must not reach the record.
  EXPECT_NE(error.find("at byte 9"), std::string::npos) << error;
  EXPECT_EQ(level.id, 3);
}

// ---- polymorphic entries ----

class JsonPolymorphic : public testing::Test {
 protected:
  // Runs before each test, so no test depends on another having registered the tiles; registering
  // the same pair again is accepted.
  void SetUp() override { RegisterTiles(); }
};

TEST_F(JsonPolymorphic, ReadsRegisteredSubclassesWithBaseFields) {
  Board board;
  std::string error;
  // The tag may stand anywhere in the object: the last tile has it after two of its fields. A null
  // entry becomes a null pointer and keeps its place, so later indexes do not shift.
  ASSERT_TRUE(engine::FromJsonText(R"({"title": "b", "tiles": [
      {"$type": "BlockTile", "x": 1, "y": 2, "hp": 3},
      null,
      {"y": 5, "booster": "bomb", "$type": "BoosterTile", "goals": [{"amount": 4}]}],
      "focus": {"$type": "BlockTile", "hp": 9}, "bonus": {"amount": 6}})",
                                   board, error))
      << error;
  ASSERT_EQ(board.tiles.size(), 3u);
  // The cast proves that the right subclass was built, not just a LevelTile with its fields
  // filled.
  const auto* block = dynamic_cast<const BlockTile*>(board.tiles[0].get());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->x, 1);
  EXPECT_EQ(block->y, 2);
  EXPECT_EQ(block->hp, 3);
  EXPECT_EQ(board.tiles[1], nullptr);
  const auto* booster = dynamic_cast<const BoosterTile*>(board.tiles[2].get());
  ASSERT_NE(booster, nullptr);
  EXPECT_EQ(booster->y, 5);
  EXPECT_EQ(booster->booster, "bomb");
  EXPECT_EQ(booster->goals, std::vector<Goal>{{4}});
  ASSERT_NE(std::dynamic_pointer_cast<BlockTile>(board.focus), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<BlockTile>(board.focus)->hp, 9);
  ASSERT_NE(board.bonus, nullptr);
  EXPECT_EQ(board.bonus->amount, 6);
}

TEST_F(JsonPolymorphic, WritesTheTagFirstAndReadsItBack) {
  Board board;
  auto block = std::make_unique<BlockTile>();
  block->x = 4;
  block->hp = 2;
  board.tiles.push_back(std::move(block));
  auto booster = std::make_unique<BoosterTile>();
  booster->booster = "row";
  board.tiles.push_back(std::move(booster));
  const std::string text = engine::ToJsonText(board);
  // A null pointer is written as null and an empty list as [], so no key is left out.
  EXPECT_EQ(text,
            R"({"title":"","tiles":[{"$type":"BlockTile","x":4,"y":0,"hp":2},)"
            R"({"$type":"BoosterTile","x":0,"y":0,"booster":"row","goals":[]}],"focus":null,"bonus":null})");
  Board back;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(text, back, error)) << error;
  // Compares text because Board has no equality operator, and its pointers would differ between
  // two equal boards anyway.
  EXPECT_EQ(engine::ToJsonText(back), text);
}

TEST_F(JsonPolymorphic, UnknownOrMissingTagsAreNamed) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Tag errors carry the path of the entry and the name of the base class. A valid tag followed by
  // a bad field gives the usual field error, here at tiles[0].hp. StoneTile is a record but has no
  // registered tag, so it counts as unknown.
  const Case cases[] = {
      {R"({"tiles": [{"$type": "BlockTile"}, {"$type": "LavaTile", "x": 1}]})",
       "tiles[1]: unknown \"$type\" tag \"LavaTile\" for LevelTile"},
      {R"({"tiles": [{"x": 1}]})", "tiles[0]: missing \"$type\" tag for LevelTile"},
      {R"({"tiles": [{"$type": 3}]})",
       "tiles[0]: \"$type\" tag for LevelTile must be a string, got number 3"},
      {R"({"tiles": [[]]})", "tiles[0]: expected object, got array"},
      {R"({"tiles": [{"$type": "BlockTile", "hp": "lots"}]})",
       "tiles[0].hp: expected integer, got string \"lots\""},
      {R"({"focus": {"$type": "StoneTile"}})", "focus: unknown \"$type\" tag \"StoneTile\" for LevelTile"},
  };
  for (const Case& c : cases) {
    Board board;
    board.title = "kept";
    std::string error;
    EXPECT_FALSE(engine::FromJsonText(c.json, board, error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
    EXPECT_EQ(board.title, "kept");
  }
}

TEST_F(JsonPolymorphic, RegistrationConflictsAndUnregisteredWritesLog) {
  testsupport::LogCapture logs;
  EXPECT_TRUE(engine::JsonTypes<LevelTile>().Register<BlockTile>("BlockTile"));  // again: harmless
  // The tag already belongs to BlockTile. The next call fails for the opposite reason, since the
  // class already has a tag, and each refusal logs one error.
  EXPECT_FALSE(engine::JsonTypes<LevelTile>().Register<StoneTile>("BlockTile"));
  EXPECT_FALSE(engine::JsonTypes<LevelTile>().Register<BlockTile>("Block"));
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 2);
  // A refused registration leaves no entry behind.
  EXPECT_EQ(engine::JsonTypes<LevelTile>().FindTag("Block"), nullptr);

  Board board;
  board.tiles.push_back(std::make_unique<StoneTile>());
  // A tile without a tag could not be read back, so null takes its place and the third error is
  // logged; the array still has one entry.
  EXPECT_EQ(engine::WriteJson(*engine::ToJson(board).Find("tiles")), "[null]");
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 3);
  EXPECT_TRUE(logs.Contains("LevelTile"));
}

}  // namespace
