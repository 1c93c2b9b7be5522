/*
 * Turns single JSON settings into checked widget values. Each public reader fetches its key
 * through detail::Present, checks the value in local variables or through a parser that writes
 * only on success, and assigns `out` last. A missing key therefore returns true and keeps whatever
 * default the caller put in `out`, while a bad value can't leave it half written.
 */
#include "engine/ui/UiSettings.h"

#include <cmath>

#include "engine/data/Json.h"

namespace engine::uisettings {
namespace detail {

// Folds an absent key and an explicit null into one null result, which the readers take as "keep
// the default".
const JsonValue* Present(const JsonValue& s, const char* key) {
  const JsonValue* v = s.Find(key);
  return v != nullptr && !v->IsNull() ? v : nullptr;
}

// Lets the Named template in the header read text while JsonValue is only forward-declared there.
// `text` is a view, so it must not outlive the storage behind `v`.
bool IsString(const JsonValue& v, std::string_view& text) {
  if (!v.IsString()) return false;
  text = v.Text();
  return true;
}

}  // namespace detail
namespace {

std::string Range(float min, float max) {
  const auto text = [](float f) {
    if (std::isinf(f)) return std::string(f < 0 ? "-infinity" : "infinity");
    // std::to_string gives six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". For 100
    // the stripping stops at the point, which keeps the zeros of the whole part; the point itself
    // goes next.
    std::string t = std::to_string(f);
    while (t.size() > 1 && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  };
  return text(min) + " to " + text(max);
}

// Checks twice because narrowing can overflow: 1e39 is finite as a double but not as a float.
// `out` may already hold the infinity when this returns false, so callers pass a local.
bool Finite(const JsonValue& v, float& out) {
  const auto d = v.AsDouble();
  if (!d || !std::isfinite(*d)) return false;
  out = static_cast<float>(*d);
  return std::isfinite(out);
}

}  // namespace

bool Number(const JsonValue& s, const char* key, float& out, std::string& error, float min, float max) {
  const JsonValue* v = detail::Present(s, key);
  if (v == nullptr) return true;
  float f = 0;
  if (!Finite(*v, f) || f < min || f > max) {
    error = std::string(key) + ": expected a number from " + Range(min, max);
    return false;
  }
  out = f;
  return true;
}

bool Vector2(const JsonValue& s, const char* key, Vec2& out, std::string& error, float min, float max) {
  const JsonValue* v = detail::Present(s, key);
  if (v == nullptr) return true;
  float p[2] = {0, 0};
  bool ok = v->IsArray() && v->Size() == 2;
  // `ok` is tested before each element is read, so a value that isn't an array of two is never
  // indexed. Both bounds are inclusive.
  for (size_t i = 0; ok && i < 2; ++i) ok = Finite(v->Items()[i], p[i]) && p[i] >= min && p[i] <= max;
  if (!ok) {
    error = std::string(key) + ": expected [x, y] with numbers from " + Range(min, max);
    return false;
  }
  out = {p[0], p[1]};
  return true;
}

bool Colour(const JsonValue& s, const char* key, Color& out, std::string& error) {
  const JsonValue* v = detail::Present(s, key);
  if (v == nullptr) return true;
  Color c;
  bool ok = false;
  if (v->IsString()) {
    ok = ParseHexColor(v->Text(), c);
  } else if (v->IsArray() && v->Size() >= 3 && v->Size() <= 4) {
    // Alpha starts at 1 and the loop covers only the elements given, so [1, 0, 0] reads as opaque
    // red.
    float p[4] = {1, 1, 1, 1};
    ok = true;
    for (size_t i = 0; ok && i < v->Size(); ++i) ok = Finite(v->Items()[i], p[i]) && p[i] >= 0 && p[i] <= 1;
    c = {p[0], p[1], p[2], p[3]};
  }
  if (!ok) {
    error = std::string(key) + ": expected \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b] or [r, g, b, a] from 0 to 1";
    return false;
  }
  out = c;
  return true;
}

bool Padding(const JsonValue& s, const char* key, RectOffset& out, std::string& error) {
  const JsonValue* v = detail::Present(s, key);
  if (v == nullptr) return true;
  float p[4] = {0, 0, 0, 0};
  bool ok = false;
  if (v->IsNumber()) {
    ok = Finite(*v, p[0]) && p[0] >= 0;
    // One number fills all four sides: 8 becomes {8, 8, 8, 8}. If the check failed, the copies are
    // discarded with `p`.
    p[1] = p[2] = p[3] = p[0];
  } else if (v->IsArray() && v->Size() == 4) {
    ok = true;
    for (size_t i = 0; ok && i < 4; ++i) ok = Finite(v->Items()[i], p[i]) && p[i] >= 0;
  }
  if (!ok) {
    error = std::string(key) + ": expected [left, right, top, bottom] or one number, none negative";
    return false;
  }
  out = {p[0], p[1], p[2], p[3]};
  return true;
}

bool Anchor(const JsonValue& s, const char* key, TextAnchor& out, std::string& error) {
  const JsonValue* v = detail::Present(s, key);
  if (v == nullptr) return true;
  // `out` can be passed straight through, as ParseTextAnchor leaves it alone unless a name
  // matches.
  if (!v->IsString() || !ParseTextAnchor(v->Text(), out)) {
    error =
        std::string(key) +
        ": expected UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, "
        "LowerCenter or LowerRight";
    return false;
  }
  return true;
}

}  // namespace engine::uisettings
