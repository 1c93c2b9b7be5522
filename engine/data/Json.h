#pragma once
// JSON documents as a small tree that keeps each number's own text, so that decimals and large
// integers read exactly and "0.30" is written back as "0.30". Objects keep their members in document
// order; a repeated key stays in the list and lookups see the last one, as most parsers do.
// Records (plain structs mapped to objects) are in engine/JsonRecord.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/data/Decimal.h"

namespace engine {

struct JsonMember;

class JsonValue {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

  JsonValue() = default;  ///< null
  static JsonValue MakeBool(bool value);
  static JsonValue MakeString(std::string value);
  static JsonValue MakeInt(std::int64_t value);
  static JsonValue MakeUInt(std::uint64_t value);
  /// The shortest text that reads back to the same value; NaN and infinities have no JSON form and
  /// give null.
  static JsonValue MakeDouble(double value);
  static JsonValue MakeFloat(float value);
  static JsonValue MakeDecimal(const Decimal& value);
  /// A number from its text, which must follow the JSON number grammar; nullopt otherwise.
  static std::optional<JsonValue> MakeNumber(std::string_view text);
  static JsonValue MakeArray();
  static JsonValue MakeObject();

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsBool() const { return kind() == Kind::Bool; }
  bool IsNumber() const { return kind() == Kind::Number; }
  bool IsString() const { return kind() == Kind::String; }
  bool IsArray() const { return kind() == Kind::Array; }
  bool IsObject() const { return kind() == Kind::Object; }

  /// True only for the literal true.
  bool BoolValue() const;
  /// A number's own text or a string's value; empty for other kinds.
  const std::string& Text() const;
  /// Numbers with an integral value in range ("12", "12.0", "1e3"); nullopt otherwise.
  std::optional<std::int64_t> AsInt64() const;
  /// Nearest double of a number; nullopt for other kinds and numbers beyond the double range.
  std::optional<double> AsDouble() const;
  /// Exact value of a number; nullopt for other kinds and numbers beyond Decimal's range.
  std::optional<Decimal> AsDecimal() const;

  /// Elements of an array; empty for other kinds.
  const std::vector<JsonValue>& Items() const;
  /// Members of an object in document order; empty for other kinds.
  const std::vector<JsonMember>& Members() const;
  /// Elements or members; 0 for scalars.
  std::size_t Size() const;
  /// The last member named `key`, or nullptr (also when this is not an object).
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);

  // Building. A null value becomes an array (Push) or an object (Append, Set) first; any other kind
  // is replaced by an empty one, so a builder never writes into a scalar.
  JsonValue& Push(JsonValue value);
  /// Adds a member without looking for an existing one; returns the stored value.
  JsonValue& Append(std::string key, JsonValue value);
  /// Replaces the value of the last member named `key`, or appends one.
  JsonValue& Set(std::string key, JsonValue value);

  /// Structural equality; numbers compare by text, so 0.30 and 0.3 differ.
  friend bool operator==(const JsonValue& a, const JsonValue& b);

 private:
  struct NumberText {
    std::string text;
    bool operator==(const NumberText&) const = default;
  };

  // Alternatives in Kind order.
  std::variant<std::monostate, bool, NumberText, std::string, std::vector<JsonValue>, std::vector<JsonMember>>
      value_;
};

struct JsonMember {
  std::string key;
  JsonValue value;
  bool operator==(const JsonMember&) const = default;
};

/// Documents nested deeper than this are rejected, so hostile input cannot exhaust the stack.
inline constexpr int kJsonMaxDepth = 256;

/// Parses one complete document (surrounding white space allowed). On failure `out` is untouched and
/// `error` names the byte offset and the problem.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error);

/// Compact text. Numbers are written from their text; strings are escaped, UTF-8 passes through and
/// invalid UTF-8 bytes become U+FFFD so that the output is always valid JSON.
std::string WriteJson(const JsonValue& value);
/// Appends `text` to `out` as a JSON string, quoted and escaped as WriteJson writes strings.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace engine
