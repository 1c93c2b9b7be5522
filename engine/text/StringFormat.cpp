#include "engine/text/StringFormat.h"

// Doubles print like the decimal-text conventions the texts were written for: the shortest text that
// reads back to the same double, switching to "1E+15" / "1E-05" notation at the same thresholds.
// Fixed formats of doubles round the shortest text, not the binary value, so 1.005 shows as "1.01"
// the way a reader of the number expects.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

enum class FormatKind { Default, Fixed, ZeroPad };

struct ParsedFormat {
  FormatKind kind = FormatKind::Default;
  int digits = 0;  // places for Fixed, width for ZeroPad
};

// nullopt means the format is unsupported, which differs from the empty format that selects
// Default.
std::optional<ParsedFormat> ParseFormat(std::string_view f) {
  if (f.empty()) return ParsedFormat{};
  if (f[0] == 'f' || f[0] == 'F') {
    if (f.size() == 1) return ParsedFormat{FormatKind::Fixed, 2};
    // At most two digits may follow the letter, so the places run from 0 to 99.
    if (f.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : f.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return ParsedFormat{FormatKind::Fixed, n};
  }
  // npos means that every character is '0', and their number is the width: "000" pads to 3.
  if (f.size() <= 32 && f.find_first_not_of('0') == std::string_view::npos) {
    return ParsedFormat{FormatKind::ZeroPad, static_cast<int>(f.size())};
  }
  return std::nullopt;
}

std::string NonFinite(double v) {
  // NaN has to be tested first: it compares false with 0 and would come out as "Infinity".
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// Shortest round-trip text in the "G" layout: fixed unless the exponent is out of [-5, P) and the
// digits do not cover it, where P is 15 for doubles and 7 for floats.
template <class F>
std::string DefaultFloating(F v, int precision) {
  if (!std::isfinite(v)) return NonFinite(static_cast<double>(v));
  char buf[64];
  // Scientific form has one fixed shape, which makes the digits and the exponent easy to separate:
  // 1234.5 gives "1.2345e+03", so digits "12345" and exponent 3.
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t ePos = sci.find('e');
  std::string digits;
  bool negative = false;
  for (char c : sci.substr(0, ePos)) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') digits += c;
  }
  int exponent = 0;
  // from_chars does not accept a leading '+', so it is skipped; a '-' is left in place for it to
  // read.
  std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  const int n = static_cast<int>(digits.size());
  const int pointPos = exponent + 1;  // digits before the point
  // For doubles, 1e14 has pointPos 15 and is written out, while 1e15 has 16 and becomes "1E+15".
  // Taking the larger of n and precision keeps a 16-digit whole number in plain digits. At the
  // small end 0.0001 has pointPos -3 and stays plain; 0.00001 has -4 and becomes "1E-05".
  if (pointPos > std::max(n, precision) || pointPos < -3) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out += digits.substr(1);
    }
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += e;
  } else if (pointPos <= 0) {
    // Zeros fill the gap after the point: 0.05 has digits "5" and pointPos -1, so one zero goes in
    // between.
    out += "0.";
    out.append(static_cast<std::size_t>(-pointPos), '0');
    out += digits;
  } else if (pointPos >= n) {
    // A whole number whose trailing zeros were stripped gets them back: 1200 has digits "12" and
    // pointPos 4, so two are added.
    out += digits;
    out.append(static_cast<std::size_t>(pointPos - n), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(pointPos));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(pointPos));
  }
  return out;
}

// The shortest text as a Decimal; nullopt for values beyond its range.
template <class F>
std::optional<Decimal> ShortestDecimal(F v) {
  char buf[64];
  // The overload for F matters: 0.1f gives "0.1", while widening it to double first would give
  // "0.10000000149011612".
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return Decimal::Parse(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

std::string PrintfFixed(double v, int places) {
  // The first call only measures. The buffer has one extra byte for the terminator that snprintf
  // writes, and the resize drops it again.
  const int size = std::snprintf(nullptr, 0, "%.*f", places, v);
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%.*f", places, v);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// The width counts digits, not the sign: "-5" at width 2 becomes "-05". Longer text is returned
// uncut.
std::string ZeroPad(std::string text, int width) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::size_t digits = text.size() - (negative ? 1 : 0);
  if (digits < static_cast<std::size_t>(width)) {
    text.insert(negative ? 1 : 0, static_cast<std::size_t>(width) - digits, '0');
  }
  return text;
}

std::string FormatDecimal(const Decimal& d, const ParsedFormat& f) {
  switch (f.kind) {
    case FormatKind::Default:
      return d.ToString();
    case FormatKind::Fixed:
      return d.Format(f.digits);
    case FormatKind::ZeroPad:
      return ZeroPad(d.Format(0), f.digits);
  }
  return {};
}

template <class F>
std::string FormatFloating(F v, const ParsedFormat& f, int precision) {
  // Infinities and NaN have no decimal digits, so they skip the format and must be caught before
  // ShortestDecimal.
  if (f.kind == FormatKind::Default || !std::isfinite(v)) return DefaultFloating(v, precision);
  if (const auto d = ShortestDecimal(v)) return FormatDecimal(*d, f);
  // Beyond 10^38 there is no fraction left to round.
  const std::string whole = PrintfFixed(static_cast<double>(v), f.kind == FormatKind::Fixed ? f.digits : 0);
  return f.kind == FormatKind::ZeroPad ? ZeroPad(whole, f.digits) : whole;
}

// An integer's own digits, or zero-padded to the width, appended to `out` without a Decimal: the
// same text as FormatDecimal gives for these two formats, for the texts shown after every move.
template <class I>
bool AppendInteger(I v, const ParsedFormat& f, std::string& out) {
  if (f.kind == FormatKind::Fixed) return false;
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  if (f.kind == FormatKind::ZeroPad) {
    const bool negative = text[0] == '-';
    if (negative) {
      out += '-';
      text.remove_prefix(1);
    }
    if (text.size() < static_cast<std::size_t>(f.digits))
      out.append(static_cast<std::size_t>(f.digits) - text.size(), '0');
  }
  out += text;
  return true;
}

std::string Quote(std::string_view pattern) {
  return "\"" + std::string(pattern) + "\"";
}

}  // namespace

bool FormatValue(const FormatArg& arg, std::string_view format, std::string& out) {
  const FormatArg::Value& v = arg.value();
  // Texts and truth values ignore the format, as numbers' formats mean nothing for them.
  if (const auto* s = std::get_if<std::string>(&v)) {
    out += *s;
    return true;
  }
  if (const auto* b = std::get_if<bool>(&v)) {
    out += *b ? "True" : "False";
    return true;
  }
  const std::optional<ParsedFormat> f = ParseFormat(format);
  if (!f) return false;
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    if (!AppendInteger(*i, *f, out)) out += FormatDecimal(Decimal(*i), *f);
  } else if (const auto* u = std::get_if<std::uint64_t>(&v)) {
    if (!AppendInteger(*u, *f, out)) out += FormatDecimal(Decimal(*u), *f);
  } else if (const auto* d = std::get_if<Decimal>(&v)) {
    out += FormatDecimal(*d, *f);
  } else if (const auto* x = std::get_if<double>(&v)) {
    out += FormatFloating(*x, *f, 15);
  } else if (const auto* y = std::get_if<float>(&v)) {
    out += FormatFloating(*y, *f, 7);
  }
  return true;
}

std::string FormatWithArgs(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  FormatWithArgsTo(out, pattern, args);
  return out;
}

void FormatWithArgsTo(std::string& out, std::string_view pattern, std::span<const FormatArg> args) {
  out.clear();
  out.reserve(pattern.size() + 16);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out += '}';
        i += 2;
      } else {
        LogError("StringFormat: unmatched '}' at " + std::to_string(i) + " in " + Quote(pattern));
        out += '}';
        ++i;
      }
      continue;
    }
    if (c != '{') {
      // The literal text up to the next brace, in one piece.
      const std::size_t brace = pattern.find_first_of("{}", i);
      const std::size_t end = brace == std::string_view::npos ? pattern.size() : brace;
      out.append(pattern.data() + i, end - i);
      i = end;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const std::size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) {
      LogError("StringFormat: unclosed placeholder at " + std::to_string(i) + " in " + Quote(pattern));
      out += pattern.substr(i);
      break;
    }
    const std::string_view placeholder = pattern.substr(i, close + 1 - i);
    const std::string_view inner = pattern.substr(i + 1, close - i - 1);
    const std::size_t colon = inner.find(':');
    const std::string_view indexText = inner.substr(0, colon);
    const std::string_view format =
        colon == std::string_view::npos ? std::string_view() : inner.substr(colon + 1);
    std::size_t index = 0;
    const auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    const bool indexOk = !indexText.empty() && indexText.size() <= 6 && parsed.ec == std::errc() &&
                         parsed.ptr == indexText.data() + indexText.size();
    if (!indexOk) {
      LogError("StringFormat: malformed placeholder " + std::string(placeholder) + " in " + Quote(pattern));
      out += placeholder;
    } else if (index >= args.size()) {
      LogError("StringFormat: placeholder " + std::string(placeholder) + " has no argument (" +
               std::to_string(args.size()) + " given) in " + Quote(pattern));
      out += placeholder;
    } else if (!FormatValue(args[index], format, out)) {
      LogError("StringFormat: unsupported format \"" + std::string(format) + "\" in " + Quote(pattern));
      out += placeholder;
    }
    i = close + 1;
  }
}

}  // namespace engine
