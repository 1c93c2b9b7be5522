/*
 * Turns JSON text into a JsonValue tree and back, and moves record fields in and out of such
 * trees. ParseJson lets nlohmann drive a DomBuilder and hands the tree over only when the whole
 * text was accepted. Numbers stay as text in the tree and are converted when asked for, by the
 * As... methods or by the json_detail readers, which also take numbers held in strings. The
 * readers share one JsonReadContext: it carries the path to the current value, keeps the first
 * error, and each failing step returns false up the chain. Writing walks the tree and copies
 * number texts as they are.
 */
#include "engine/data/Json.h"

// Parsing goes through nlohmann's SAX interface, which is iterative and hands over each number's raw
// text, into our own tree. The tree is built with an explicit stack of open containers; only the
// innermost one grows, so pointers to the outer ones stay valid. Depth is limited before the tree
// gets deep enough for its recursive destructor or writer to matter. nlohmann refuses a number beyond
// the double range ("1e400") outright, although the tree only keeps text: such a document is parsed
// again with those numbers masked by "0" padded with blanks to the same length (so byte offsets in
// errors stay put), and the builder puts each one's own text back as it meets it.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"
#include "engine/text/StringUtil.h"

namespace engine {
namespace {

// Text(), Items() and Members() return references, so a value of another kind needs an empty
// object that outlives the call.
const std::string kEmptyText;
const std::vector<JsonValue> kEmptyItems;
const std::vector<JsonMember> kEmptyMembers;

// Takes a plain char and compares ASCII bounds: std::isdigit depends on the locale and is
// undefined for the negative chars of UTF-8 text.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Moves `i` past an exponent ([eE][+-]?[0-9]+) if one starts there; false when it is cut short.
bool SkipExponent(std::string_view s, std::size_t& i) {
  // No exponent at all is a success with `i` unmoved, so callers still have to test that `i`
  // reached the end. "1e+" fails below for want of a digit.
  if (i == s.size() || (s[i] != 'e' && s[i] != 'E')) return true;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size() || !IsDigit(s[i])) return false;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return true;
}

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  if (i == s.size()) return false;
  // Nothing more is taken after a leading zero, so "012" stops at the 1 and fails the final test
  // for the end of the text.
  if (s[i] == '0') {
    ++i;
  } else if (IsDigit(s[i])) {
    while (i < s.size() && IsDigit(s[i])) ++i;
  } else {
    return false;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (i == s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  return SkipExponent(s, i) && i == s.size();
}

// What servers put in strings: blanks around, a plus sign, ".5" and "5." as well.
bool IsLenientNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Digits on both sides of the point are counted together: "5." and ".5" have one and pass, while
  // "." and "+" have none and fail.
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  return SkipExponent(s, i) && i == s.size();
}

// Whether a number text that from_chars finds out of range is tiny (underflow) rather than huge: the
// decimal exponent of its first non-zero digit is negative.
bool IsTinyMagnitude(std::string_view s) {
  // For "0.001e-400" there is 1 integer digit, the first non-zero digit has index 3 and the
  // exponent is -400, so 1 - 1 - 3 - 400 = -403 and the number is tiny. For "1e400" the sum is
  // 400, so it is huge.
  std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  long long integerDigits = 0, index = 0, firstNonZero = -1;
  bool afterPoint = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      afterPoint = true;
      continue;
    }
    if (!afterPoint) ++integerDigits;
    if (firstNonZero < 0 && s[i] != '0') firstNonZero = index;
    ++index;
  }
  // Only zeros: the value is zero whatever the exponent says.
  if (firstNonZero < 0) return true;
  long long exponent = 0;
  if (i < s.size()) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // The cap is applied at each digit, so an exponent of any length cannot overflow the long
    // long.
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000LL);
    if (negative) exponent = -exponent;
  }
  return integerDigits - 1 - firstNonZero + exponent < 0;
}

// Nearest value of a lenient number text; nullopt beyond the type's range. Underflow gives zero.
template <class F>
std::optional<F> ParseFloating(std::string_view text) {
  std::string_view s = text;
  // from_chars takes a leading minus but not a plus.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  F value = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    if (!IsTinyMagnitude(s)) return std::nullopt;
    // Underflow keeps the sign: "-1e-400" becomes -0.0.
    return (!s.empty() && s[0] == '-') ? -F(0) : F(0);
  }
  // Refuses text with anything left over. from_chars itself would also take "inf" and "nan", so
  // callers pass only text that is already known to be a number.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

// to_chars without a format gives the shortest text that reads back as the same value. The integer
// makers use it too; 64 bytes hold any 64-bit integer or double in this form.
template <class F>
std::string ShortestText(F value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// "-0" would read back as the integer 0 and lose the sign; "-0.0" stays a floating number.
template <class F>
std::string FloatingText(F value) {
  return value == 0 && std::signbit(value) ? "-0.0" : ShortestText(value);
}

// Integral value of a lenient number text ("12", "-3", "12.0", "1e3").
struct IntegerValue {
  bool negative = false;
  unsigned __int128 magnitude = 0;
};

// NotInteger means a non-zero fraction remains; TooLarge means more than 38 digits, whatever range
// the caller wants.
enum class IntegerParse { Ok, NotInteger, TooLarge };

// Works on the digits and never goes through a double, so large values stay exact. The text must
// already have passed IsJsonNumber or IsLenientNumber, because any character other than the sign,
// point and exponent is taken as a digit here.
IntegerParse ParseIntegerValue(std::string_view s, IntegerValue& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string digits;  // without leading zeros
  long long fractionDigits = 0;
  bool afterPoint = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      afterPoint = true;
      continue;
    }
    if (afterPoint) ++fractionDigits;
    if (!digits.empty() || s[i] != '0') digits += s[i];
  }
  long long exponent = 0;
  if (i < s.size()) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000LL);
    if (expNegative) exponent = -exponent;
  }
  // Zero with any exponent. Resetting `out` also drops the sign, so "-0" is accepted even where
  // negative values are out of range.
  if (digits.empty()) {
    out = {};
    return IntegerParse::Ok;
  }
  // Places after the point once the exponent is applied; all of them must be zeros.
  const long long places = fractionDigits - exponent;
  // `digits` starts with a non-zero digit here, so find_last_not_of has something to find.
  const long long trailingZeros = static_cast<long long>(digits.size() - 1 - digits.find_last_not_of('0'));
  // "12.5" has 1 place and no trailing zero, so it is no integer. "1.50e1" has digits "150", 2 - 1
  // = 1 place and 1 trailing zero, so it passes and gives 15.
  if (places > trailingZeros) return IntegerParse::NotInteger;
  const long long length = static_cast<long long>(digits.size()) - places;
  // 38 digits stay below 10^38, which fits both signed and unsigned 128 bits. The limit also keeps
  // the loop below short for a text like "1e1000000".
  if (length > 38) return IntegerParse::TooLarge;
  unsigned __int128 mag = 0;
  // Positions past the stored digits count as zeros: "1e3" has the one digit "1" and -3 places, so
  // the length is 4 and the value 1000.
  for (long long k = 0; k < length; ++k) {
    mag = mag * 10 + static_cast<unsigned>(k < static_cast<long long>(digits.size()) ? digits[k] - '0' : 0);
  }
  out = {negative, mag};
  return IntegerParse::Ok;
}

// Shortens foreign text for error messages to 40 bytes plus dots. s[cut] is the first byte
// dropped: if a three-byte character fills bytes 39 to 41, byte 40 is a continuation byte and the
// cut moves back to 39.
std::string Clip(std::string_view s) {
  constexpr std::size_t kMax = 40;
  if (s.size() <= kMax) return std::string(s);
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 sequences
  return std::string(s.substr(0, cut)) + "...";
}

// The "got ..." half of the readers' error messages.
std::string Describe(const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::Bool:
      return v.BoolValue() ? "true" : "false";
    case JsonValue::Kind::Number:
      return "number " + Clip(v.Text());
    case JsonValue::Kind::String:
      return "string \"" + Clip(v.Text()) + "\"";
    case JsonValue::Kind::Array:
      return "array";
    case JsonValue::Kind::Object:
      return "object";
  }
  return "value";
}

// Follows a JSON text byte by byte and tells which bytes belong to a string literal (its quotes
// included), so that scans for numbers or brackets skip what strings hold.
class StringTracker {
 public:
  // Keeps state between calls, so bytes must be passed in text order. A caller may leave out bytes
  // only where they hold no quote, as MaskHugeNumbers does with the rest of a number.
  bool InString(char c) {
    if (inString_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        inString_ = false;
      }
      // Also reached for the closing quote, which still belongs to the literal although the state
      // has just changed.
      return true;
    }
    inString_ = c == '"';
    return inString_;
  }

 private:
  bool inString_ = false;
  bool escaped_ = false;
};

// A number outside strings that a double cannot hold: its place among the document's numbers and
// its text.
struct HugeNumber {
  // Counted from 0 over all numbers outside strings, huge or not. DomBuilder::Number counts the
  // same way to find the number again.
  std::size_t ordinal;
  std::string text;
};

// Finds the huge numbers of `text` and writes into `masked` the text with each of them replaced.
std::vector<HugeNumber> MaskHugeNumbers(std::string_view text, std::string& masked) {
  const auto inNumber = [](char c) {
    return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
  };
  masked.assign(text);
  std::vector<HugeNumber> found;
  std::size_t ordinal = 0;
  StringTracker strings;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (strings.InString(c)) {
      ++i;
    } else if (c == '-' || IsDigit(c)) {
      std::size_t end = i;
      while (end < text.size() && inNumber(text[end])) ++end;
      const std::string_view run = text.substr(i, end - i);
      // A malformed run such as "1-2" is left alone for the parser to report. A tiny number such
      // as "1e-400" reads as zero and is not masked either.
      if (IsJsonNumber(run) && !ParseFloating<double>(run)) {
        found.push_back({ordinal, std::string(run)});
        // "1e400" becomes "0" and four blanks, five bytes as before.
        masked.replace(i, run.size(), "0" + std::string(run.size() - 1, ' '));
      }
      // Ordinary numbers count as well, or the ordinals would not match the order in which the
      // builder receives numbers.
      ++ordinal;
      i = end;
    } else {
      ++i;
    }
  }
  return found;
}

// Builds the tree from nlohmann's SAX events.
class DomBuilder {
 public:
  using Json = nlohmann::json;

  // `root` must stay in place while the builder is in use, since open_ holds pointers into it.
  // `huge` must be in ascending order of ordinal, as MaskHugeNumbers returns it.
  explicit DomBuilder(JsonValue& root, std::vector<HugeNumber> huge = {})
      : root_(root), huge_(std::move(huge)) {}

  // Returning false from a handler makes nlohmann stop parsing; ParseJsonOnce then asks the
  // builder for the reason.
  bool null() { return Add(JsonValue()) != nullptr; }
  bool boolean(bool value) { return Add(JsonValue::MakeBool(value)) != nullptr; }
  bool number_integer(Json::number_integer_t value) { return Number(JsonValue::MakeInt(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Number(JsonValue::MakeUInt(value)); }
  // Besides fractions and exponents, nlohmann sends integers beyond 64 bits here. Keeping the text
  // and ignoring the double preserves every digit, and "0.10" keeps its last zero.
  bool number_float(Json::number_float_t, const Json::string_t& text) {
    std::optional<JsonValue> number = JsonValue::MakeNumber(text);
    return number && Number(std::move(*number));
  }
  bool string(Json::string_t& value) { return Add(JsonValue::MakeString(std::move(value))) != nullptr; }
  bool binary(Json::binary_t&) { return false; }  // JSON text has no binary values
  bool start_object(std::size_t) { return Open(JsonValue::MakeObject()); }
  bool key(Json::string_t& key) {
    // The key waits here for its value. When the value is a container, Add moves the key out
    // before the first inner key arrives, so one slot is enough for all levels.
    key_ = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(JsonValue::MakeArray()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    // 406 is nlohmann's id for a number out of range. It is what makes ParseJson try again with
    // masked numbers.
    numberOverflow_ = ex.id == 406;
    errorPosition_ = position > 0 ? position - 1 : 0;  // nlohmann counts the offending byte as read
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 4: syntax error ..."
    const std::size_t at = what.find("parse error at ");
    const std::size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    if (colon != std::string::npos) {
      errorMessage_ = " (" + what.substr(at + 15, colon - at - 15) + "): " + what.substr(colon + 2);
    } else {
      // Other nlohmann errors ("number overflow parsing '1e400'") without the exception id.
      const std::size_t id = what.find("] ");
      errorMessage_ =
          ": " +
          (what.rfind("[json.exception.", 0) == 0 && id != std::string::npos ? what.substr(id + 2) : what);
    }
    return false;
  }

  bool depthExceeded() const { return depthExceeded_; }
  bool numberOverflow() const { return numberOverflow_; }
  std::size_t errorPosition() const { return errorPosition_; }
  const std::string& errorMessage() const { return errorMessage_; }

 private:
  bool Number(JsonValue value) {
    // For "[1, 1e400]" the list holds ordinal 1: the first number passes unchanged, and the masked
    // "0" that comes second is replaced by "1e400". One cursor is enough because both the list and
    // the events follow text order. On the first pass the list is empty.
    if (nextHuge_ < huge_.size() && huge_[nextHuge_].ordinal == numbers_) {
      std::optional<JsonValue> own = JsonValue::MakeNumber(huge_[nextHuge_++].text);
      if (!own) return false;
      value = std::move(*own);
    }
    ++numbers_;
    return Add(std::move(value)) != nullptr;
  }
  // Puts the value into the innermost open container, or makes it the root if none is open, and
  // returns its place in the tree.
  JsonValue* Add(JsonValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    JsonValue& parent = *open_.back();
    if (parent.IsArray()) return &parent.Push(std::move(value));
    return &parent.Append(std::move(key_), std::move(value));
  }
  bool Open(JsonValue container) {
    // Tested before anything is added: with kJsonMaxDepth containers open, this one would be a
    // level too many.
    if (open_.size() >= static_cast<std::size_t>(kJsonMaxDepth)) {
      depthExceeded_ = true;
      return false;
    }
    // The pointer must be to the container inside the tree, not to the local value, as later
    // children are added through it.
    open_.push_back(Add(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  JsonValue& root_;
  std::vector<HugeNumber> huge_;
  std::size_t nextHuge_ = 0;
  std::size_t numbers_ = 0;
  std::vector<JsonValue*> open_;
  std::string key_;
  bool depthExceeded_ = false;
  bool numberOverflow_ = false;
  std::size_t errorPosition_ = 0;
  std::string errorMessage_;
};

// Offset of the bracket that opens level kJsonMaxDepth + 1; the text before it is valid JSON.
std::size_t TooDeepOffset(std::string_view text) {
  // The builder's start events carry no usable position, so the text is scanned again. Open
  // brackets are counted as DomBuilder::Open counts them, which leads to the same bracket.
  int depth = 0;
  StringTracker strings;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (strings.InString(c)) continue;
    if (c == '[' || c == '{') {
      if (++depth > kJsonMaxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

void WriteString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t n = Utf8SequenceLength(s, i);
      // A byte that starts no sequence is written as U+FFFD (EF BF BD), and only that one byte is
      // skipped, so the text after it is kept.
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

// Calls itself once per nesting level. Members come out in stored order, repeated keys included,
// and numbers in the text they were stored with.
void Write(std::string& out, const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::Null:
      out += "null";
      break;
    case JsonValue::Kind::Bool:
      out += v.BoolValue() ? "true" : "false";
      break;
    case JsonValue::Kind::Number:
      out += v.Text();
      break;
    case JsonValue::Kind::String:
      WriteString(out, v.Text());
      break;
    case JsonValue::Kind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& item : v.Items()) {
        if (!first) out += ',';
        first = false;
        Write(out, item);
      }
      out += ']';
      break;
    }
    case JsonValue::Kind::Object: {
      out += '{';
      bool first = true;
      for (const JsonMember& member : v.Members()) {
        if (!first) out += ',';
        first = false;
        WriteString(out, member.key);
        out += ':';
        Write(out, member.value);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

// ---- JsonValue ----

JsonValue JsonValue::MakeBool(bool value) {
  JsonValue v;
  v.value_ = value;
  return v;
}

JsonValue JsonValue::MakeString(std::string value) {
  JsonValue v;
  v.value_ = std::move(value);
  return v;
}

JsonValue JsonValue::MakeInt(std::int64_t value) {
  JsonValue v;
  v.value_ = NumberText{ShortestText(value)};
  return v;
}

JsonValue JsonValue::MakeUInt(std::uint64_t value) {
  JsonValue v;
  v.value_ = NumberText{ShortestText(value)};
  return v;
}

JsonValue JsonValue::MakeDouble(double value) {
  // JSON has no text for NaN or infinity, so these become null.
  if (!std::isfinite(value)) return JsonValue();
  JsonValue v;
  v.value_ = NumberText{FloatingText(value)};
  return v;
}

JsonValue JsonValue::MakeFloat(float value) {
  if (!std::isfinite(value)) return JsonValue();
  JsonValue v;
  // The text is made from the float itself: 0.1f gives "0.1", while widening it to double first
  // would give 0.10000000149011612.
  v.value_ = NumberText{FloatingText(value)};
  return v;
}

JsonValue JsonValue::MakeDecimal(const Decimal& value) {
  JsonValue v;
  // The decimal's scale survives, so 0.30 is written as 0.30.
  v.value_ = NumberText{value.ToString()};
  return v;
}

std::optional<JsonValue> JsonValue::MakeNumber(std::string_view text) {
  // Only the grammar is checked, not the range: "1e400" is accepted, "+5" and ".5" are not.
  if (!IsJsonNumber(text)) return std::nullopt;
  JsonValue v;
  v.value_ = NumberText{std::string(text)};
  return v;
}

JsonValue JsonValue::MakeArray() {
  JsonValue v;
  v.value_ = std::vector<JsonValue>();
  return v;
}

JsonValue JsonValue::MakeObject() {
  JsonValue v;
  v.value_ = std::vector<JsonMember>();
  return v;
}

bool JsonValue::BoolValue() const {
  // Gives false for every other kind as well, so callers test IsBool() first where that matters.
  const bool* b = std::get_if<bool>(&value_);
  return b && *b;
}

const std::string& JsonValue::Text() const {
  if (const auto* n = std::get_if<NumberText>(&value_)) return n->text;
  if (const auto* s = std::get_if<std::string>(&value_)) return *s;
  return kEmptyText;
}

std::optional<std::int64_t> JsonValue::AsInt64() const {
  IntegerValue x;
  // Strings are refused here, unlike in ReadInteger. Numbers such as 12.0 and 1e3 count as
  // integers.
  if (!IsNumber() || ParseIntegerValue(Text(), x) != IntegerParse::Ok) return std::nullopt;
  // The negative side reaches one further: the magnitude of INT64_MIN is INT64_MAX + 1.
  if (x.negative ? x.magnitude > static_cast<unsigned __int128>(INT64_MAX) + 1 : x.magnitude > INT64_MAX) {
    return std::nullopt;
  }
  // Negated in 128 bits, because the magnitude 2^63 does not fit in an int64.
  return x.negative ? static_cast<std::int64_t>(-static_cast<__int128>(x.magnitude))
                    : static_cast<std::int64_t>(x.magnitude);
}

std::optional<double> JsonValue::AsDouble() const {
  if (!IsNumber()) return std::nullopt;
  return ParseFloating<double>(Text());
}

std::optional<Decimal> JsonValue::AsDecimal() const {
  if (!IsNumber()) return std::nullopt;
  return Decimal::Parse(Text());
}

const std::vector<JsonValue>& JsonValue::Items() const {
  // A value of another kind gives an empty list, so callers can loop without testing the kind.
  const auto* items = std::get_if<std::vector<JsonValue>>(&value_);
  return items ? *items : kEmptyItems;
}

const std::vector<JsonMember>& JsonValue::Members() const {
  const auto* members = std::get_if<std::vector<JsonMember>>(&value_);
  return members ? *members : kEmptyMembers;
}

std::size_t JsonValue::Size() const {
  if (IsArray()) return Items().size();
  if (IsObject()) return Members().size();
  return 0;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  const std::vector<JsonMember>& members = Members();
  // Searches from the back, so the last of several equal keys wins. The cost grows with the number
  // of members.
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (it->key == key) return &it->value;
  }
  return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
  // Dropping const is allowed because this overload is called on a non-const object.
  return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(key));
}

JsonValue& JsonValue::Push(JsonValue value) {
  // Any other kind is replaced by an empty array and its old content is lost. The returned
  // reference holds only until the array grows again.
  if (!IsArray()) value_ = std::vector<JsonValue>();
  auto& items = std::get<std::vector<JsonValue>>(value_);
  items.push_back(std::move(value));
  return items.back();
}

JsonValue& JsonValue::Append(std::string key, JsonValue value) {
  // Replaces any other kind, as Push does. It does not look for an equal key, so duplicates are
  // kept; Set is the one that replaces.
  if (!IsObject()) value_ = std::vector<JsonMember>();
  auto& members = std::get<std::vector<JsonMember>>(value_);
  members.push_back(JsonMember{std::move(key), std::move(value)});
  return members.back().value;
}

JsonValue& JsonValue::Set(std::string key, JsonValue value) {
  // With duplicates this is the last one, the same that Find returns; earlier ones stay.
  if (JsonValue* existing = Find(key)) {
    *existing = std::move(value);
    return *existing;
  }
  return Append(std::move(key), std::move(value));
}

bool operator==(const JsonValue& a, const JsonValue& b) {
  // Arrays and objects are stored as vectors, so two objects with the same members in a different
  // order are not equal.
  return a.value_ == b.value_;
}

// ---- text ----

namespace {

bool ParseJsonOnce(std::string_view text, JsonValue& out, std::string& error, std::vector<HugeNumber> huge,
                   bool& numberOverflow) {
  // Built apart from `out`, which therefore keeps its old value when parsing fails.
  JsonValue root;
  DomBuilder builder(root, std::move(huge));
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& ex) {
    // Syntax errors come through parse_error; this is for what is thrown along the way, such as
    // std::bad_alloc.
    error = std::string("JSON error: ") + ex.what();
    return false;
  }
  numberOverflow = !ok && builder.numberOverflow();
  if (ok) {
    out = std::move(root);
    error.clear();
    return true;
  }
  // A stop by the depth limit makes no parse_error call, so there is no message from nlohmann and
  // the offset has to be found here.
  if (builder.depthExceeded()) {
    error = "JSON error at byte " + std::to_string(TooDeepOffset(text)) + ": nesting deeper than " +
            std::to_string(kJsonMaxDepth) + " levels";
  } else if (!builder.errorMessage().empty()) {
    error = "JSON error at byte " + std::to_string(builder.errorPosition()) + builder.errorMessage();
  } else {
    error = "JSON error: unsupported value";
  }
  return false;
}

}  // namespace

bool ParseJson(std::string_view text, JsonValue& out, std::string& error) {
  bool numberOverflow = false;
  // Ordinary documents need only this pass. Masking is paid for only after a number overflow.
  if (ParseJsonOnce(text, out, error, {}, numberOverflow)) return true;
  if (!numberOverflow) return false;
  std::string masked;
  std::vector<HugeNumber> huge = MaskHugeNumbers(text, masked);
  // With nothing to mask, the error of the first pass stands. Otherwise the second pass sets its
  // own result, which may be a syntax error further on.
  if (huge.empty()) return false;
  return ParseJsonOnce(masked, out, error, std::move(huge), numberOverflow);
}

void AppendJsonString(std::string& out, std::string_view text) {
  WriteString(out, text);
}

std::string WriteJson(const JsonValue& value) {
  std::string out;
  Write(out, value);
  return out;
}

// ---- records ----

JsonReadContext::Scope JsonReadContext::Field(std::string_view name) {
  // The length before this step goes to the Scope. Index(2) inside "items" gives "items[2]", and
  // Field("id") inside that gives "items[2].id".
  const std::size_t mark = path_.size();
  if (!path_.empty()) path_ += '.';
  path_ += name;
  return Scope(*this, mark);
}

JsonReadContext::Scope JsonReadContext::Index(std::size_t index) {
  const std::size_t mark = path_.size();
  path_ += '[';
  path_ += std::to_string(index);
  path_ += ']';
  return Scope(*this, mark);
}

bool JsonReadContext::Fail(std::string_view what) {
  // The first error wins, so an outer caller cannot hide the more exact inner one. The result is
  // false in both cases, so callers can return it directly.
  if (error_.empty()) error_ = path_.empty() ? std::string(what) : path_ + ": " + std::string(what);
  return false;
}

namespace json_detail {

bool FailExpected(const char* expected, const JsonValue& got, JsonReadContext& ctx) {
  return ctx.Fail(std::string("expected ") + expected + ", got " + Describe(got));
}

bool ReadRecordFields(const JsonValue& object, void* record, const JsonRecordInfo& info,
                      JsonReadContext& ctx) {
  if (!object.IsObject()) return FailExpected("object", object, ctx);
  // Base fields are read first, from the same object. A failure stops the reading at once, and
  // fields read before it keep their new values.
  if (info.readBase && !info.readBase(object, record, ctx)) return false;
  for (const JsonField& field : info.fields) {
    const JsonValue* value = object.Find(field.name);
    // A missing key is no error: the field keeps the value the record already had.
    if (!value) continue;
    // The name must be on the path while field.read runs, since Fail copies the path into the
    // error.
    auto scope = ctx.Field(field.name);
    if (!field.read(*value, record, ctx)) return false;
  }
  return true;
}

void WriteRecordFields(const void* record, const JsonRecordInfo& info, JsonValue& object) {
  // Base members go first. Fields are then appended without a search for equal keys.
  if (info.writeBase) info.writeBase(record, object);
  for (const JsonField& field : info.fields) {
    JsonValue value;
    field.write(record, value);
    object.Append(field.name, std::move(value));
  }
}

bool ReadBool(const JsonValue& v, bool& out, JsonReadContext& ctx) {
  if (v.IsBool()) {
    out = v.BoolValue();
    return true;
  }
  IntegerValue x;
  // Any integral number works and non-zero means true, so 1.0 is true, but 0.5 is refused. Strings
  // must spell true or false; "1" is refused.
  if (v.IsNumber() && ParseIntegerValue(v.Text(), x) == IntegerParse::Ok) {
    out = x.magnitude != 0;
    return true;
  }
  if (v.IsString()) {
    std::string lower(Trim(v.Text()));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower == "true" || lower == "false") {
      out = lower == "true";
      return true;
    }
  }
  return FailExpected("bool", v, ctx);
}

static bool CheckInteger(const IntegerValue& x, std::int64_t min, std::uint64_t max, std::int64_t* signedOut,
                         std::uint64_t* unsignedOut, const std::string& text, JsonReadContext& ctx) {
  // The lower bound as a magnitude: -128 gives 128. Widening first makes this work for INT64_MIN
  // too. With min 0, any negative value is out of range.
  const unsigned __int128 minMagnitude =
      min < 0 ? static_cast<unsigned __int128>(-(static_cast<__int128>(min))) : 0;
  const bool inRange = x.negative ? x.magnitude <= minMagnitude : x.magnitude <= max;
  if (!inRange) {
    return ctx.Fail("integer " + Clip(text) + " out of range [" + std::to_string(min) + ", " +
                    std::to_string(max) + "]");
  }
  // The outputs are optional and are written only after the range test, so a failure leaves them
  // unchanged.
  if (signedOut) {
    *signedOut = x.negative ? static_cast<std::int64_t>(-static_cast<__int128>(x.magnitude))
                            : static_cast<std::int64_t>(x.magnitude);
  }
  if (unsignedOut) *unsignedOut = static_cast<std::uint64_t>(x.magnitude);
  return true;
}

bool ReadInteger(const JsonValue& v, std::int64_t min, std::uint64_t max, std::int64_t* signedOut,
                 std::uint64_t* unsignedOut, JsonReadContext& ctx) {
  // A view into `v`. Number text goes on as it is, while string text must first pass
  // IsLenientNumber, as ParseIntegerValue does not check its input. An empty string has no digits
  // and fails.
  std::string_view text;
  if (v.IsNumber()) {
    text = v.Text();
  } else if (v.IsString() && IsLenientNumber(Trim(v.Text()))) {
    text = Trim(v.Text());
  } else {
    return FailExpected("integer", v, ctx);
  }
  IntegerValue x;
  switch (ParseIntegerValue(text, x)) {
    case IntegerParse::Ok:
      break;
    case IntegerParse::NotInteger:
      return FailExpected("integer", v, ctx);
    case IntegerParse::TooLarge:
      return ctx.Fail("integer " + Clip(text) + " out of range");
  }
  return CheckInteger(x, min, max, signedOut, unsignedOut, std::string(text), ctx);
}

bool ReadIntegerKey(std::string_view key, std::int64_t min, std::uint64_t max, std::int64_t* signedOut,
                    std::uint64_t* unsignedOut, JsonReadContext& ctx) {
  IntegerValue x;
  // Object keys are strings, so the lenient form applies. Fractions and values of more than 38
  // digits share this message.
  if (!IsLenientNumber(Trim(key)) || ParseIntegerValue(Trim(key), x) != IntegerParse::Ok) {
    return ctx.Fail("expected integer key, got \"" + Clip(key) + "\"");
  }
  return CheckInteger(x, min, max, signedOut, unsignedOut, std::string(key), ctx);
}

template <class F>
static bool ReadFloating(const JsonValue& v, F& out, JsonReadContext& ctx) {
  std::string_view text;
  if (v.IsNumber()) {
    text = v.Text();
  } else if (v.IsString() && IsLenientNumber(Trim(v.Text()))) {
    text = Trim(v.Text());
  } else {
    return FailExpected("number", v, ctx);
  }
  // Parsed directly as F, so a float is rounded only once and has its own range: "1e39" is refused
  // for a float but fine for a double.
  const std::optional<F> value = ParseFloating<F>(text);
  if (!value) return ctx.Fail("number " + Clip(text) + " out of range");
  out = *value;
  return true;
}

bool ReadDouble(const JsonValue& v, double& out, JsonReadContext& ctx) {
  return ReadFloating(v, out, ctx);
}
bool ReadFloat(const JsonValue& v, float& out, JsonReadContext& ctx) {
  return ReadFloating(v, out, ctx);
}

bool ReadDecimal(const JsonValue& v, Decimal& out, JsonReadContext& ctx) {
  std::string_view text;
  if (v.IsNumber()) {
    text = v.Text();
  } else if (v.IsString() && IsLenientNumber(Trim(v.Text()))) {
    text = Trim(v.Text());
  } else {
    return FailExpected("decimal number", v, ctx);
  }
  // Goes from text to Decimal without a double. Surplus fraction digits are rounded; only an
  // integer part that does not fit gives nullopt.
  const std::optional<Decimal> value = Decimal::Parse(text);
  if (!value) return ctx.Fail("decimal " + Clip(text) + " out of range");
  out = *value;
  return true;
}

bool ReadString(const JsonValue& v, std::string& out, JsonReadContext& ctx) {
  // Numbers are accepted with their stored text, so 1.50 gives "1.50". Null, bool and containers
  // are refused.
  if (v.IsString() || v.IsNumber()) {
    out = v.Text();
    return true;
  }
  return FailExpected("string", v, ctx);
}

const JsonValue* FindTypeTag(const JsonValue& v, const char* baseName, JsonReadContext& ctx) {
  // Each null result has already been reported through `ctx`, so the caller only has to stop. The
  // returned tag points into `v`.
  if (!v.IsObject()) {
    FailExpected("object", v, ctx);
    return nullptr;
  }
  const JsonValue* tag = v.Find("$type");
  if (!tag) {
    ctx.Fail(std::string("missing \"$type\" tag for ") + baseName);
    return nullptr;
  }
  if (!tag->IsString()) {
    ctx.Fail(std::string("\"$type\" tag for ") + baseName + " must be a string, got " + Describe(*tag));
    return nullptr;
  }
  return tag;
}

bool FailUnknownTag(const JsonValue& tag, const char* baseName, JsonReadContext& ctx) {
  return ctx.Fail("unknown \"$type\" tag \"" + Clip(tag.Text()) + "\" for " + baseName);
}

void LogUnregisteredType(const char* baseName, const std::type_info& type) {
  // The text of type.name() depends on the compiler and may be a mangled name.
  LogError(std::string("JSON: ") + type.name() + " is not registered as a type of " + baseName +
           "; wrote null");
}

void LogTypeConflict(const char* baseName, std::string_view tag, const std::type_info& type) {
  LogError("JSON: cannot register " + std::string(type.name()) + " as \"" + std::string(tag) + "\" for " +
           baseName + ": the tag or the type is already registered");
}

}  // namespace json_detail
}  // namespace engine
