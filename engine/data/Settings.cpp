/*
 * Typed readers that copy one optional setting from a JSON object into a variable the caller has
 * already filled with its default. They share one contract: an absent or null key succeeds and
 * leaves the variable as it was, while a wrong value returns false, sets an error starting with
 * the key and also leaves the variable alone. Callers can therefore chain reads with || and stop
 * at the first failure.
 */
#include "engine/data/Settings.h"

#include <cmath>

#include "engine/data/Json.h"

namespace engine::settings {
namespace {

const JsonValue* Present(const JsonValue& s, const char* key) {
  const JsonValue* v = s.Find(key);
  return v != nullptr && !v->IsNull() ? v : nullptr;
}

bool Fail(std::string& error, const char* key, const char* expected) {
  error = std::string(key) + ": expected " + expected;
  return false;
}

// Fills out element by element and may stop halfway, so callers pass a local array with room for
// maxCount floats and copy it only on success. Elements beyond the list's length keep what the
// caller put there.
bool Numbers(const JsonValue& v, size_t minCount, size_t maxCount, float* out) {
  if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount) return false;
  for (size_t i = 0; i < v.Size(); ++i) {
    const auto d = v.Items()[i].AsDouble();
    if (!d) return false;
    out[i] = static_cast<float>(*d);
  }
  return true;
}

}  // namespace

bool Number(const JsonValue& s, const char* key, float& out, std::string& error) {
  const JsonValue* v = Present(s, key);
  if (v == nullptr) return true;
  const auto d = v->AsDouble();
  if (!d) return Fail(error, key, "a number");
  out = static_cast<float>(*d);
  return true;
}

bool Seconds(const JsonValue& s, const char* key, float& out, std::string& error) {
  float v = out;
  if (!Number(s, key, v, error)) return false;
  // NaN is not less than 0, so the sign test alone would let it through. With the key absent, v is
  // still the caller's default, which has to pass this test too.
  if (!std::isfinite(v) || v < 0) {
    error = std::string(key) + ": expected seconds (0 or more)";
    return false;
  }
  out = v;
  return true;
}

bool Integer(const JsonValue& s, const char* key, int& out, std::string& error, int min, int max) {
  const JsonValue* v = Present(s, key);
  if (v == nullptr) return true;
  const auto i = v->AsInt64();
  // The bounds are inclusive and compared in 64 bits before narrowing; 3000000000 would not
  // survive the cast to int.
  if (!i || *i < min || *i > max) {
    error =
        std::string(key) + ": expected an integer from " + std::to_string(min) + " to " + std::to_string(max);
    return false;
  }
  out = static_cast<int>(*i);
  return true;
}

bool Boolean(const JsonValue& s, const char* key, bool& out, std::string& error) {
  const JsonValue* v = Present(s, key);
  if (v == nullptr) return true;
  if (!v->IsBool()) return Fail(error, key, "true or false");
  out = v->BoolValue();
  return true;
}

bool String(const JsonValue& s, const char* key, std::string& out, std::string& error) {
  const JsonValue* v = Present(s, key);
  if (v == nullptr) return true;
  if (!v->IsString()) return Fail(error, key, "a string");
  out = v->Text();
  return true;
}

bool StringList(const JsonValue& s, const char* key, std::vector<std::string>& out, std::string& error) {
  const JsonValue* v = Present(s, key);
  if (v == nullptr) return true;
  // Collected separately so that a bad item halfway leaves the old list intact. A valid list
  // replaces the old one, and an empty array clears it.
  std::vector<std::string> list;
  if (!v->IsArray()) return Fail(error, key, "a list of strings");
  for (const JsonValue& item : v->Items()) {
    if (!item.IsString()) return Fail(error, key, "a list of strings");
    list.push_back(item.Text());
  }
  out = std::move(list);
  return true;
}

bool Vector2(const JsonValue& s, const char* key, Vec2& out, std::string& error) {
  const JsonValue* v = Present(s, key);
  if (v == nullptr) return true;
  float p[2];
  if (!Numbers(*v, 2, 2, p)) return Fail(error, key, "[x, y]");
  out = {p[0], p[1]};
  return true;
}

bool Vector3(const JsonValue& s, const char* key, Vec3& out, std::string& error) {
  const JsonValue* v = Present(s, key);
  if (v == nullptr) return true;
  // Starting from the current values makes z optional: [3, 4] read over (0, 0, 5) gives (3, 4, 5).
  float p[3] = {out.x, out.y, out.z};
  if (!Numbers(*v, 2, 3, p)) return Fail(error, key, "an array of 2 or 3 numbers");
  out = {p[0], p[1], p[2]};
  return true;
}

bool Colour(const JsonValue& s, const char* key, Color& out, std::string& error) {
  const JsonValue* v = Present(s, key);
  if (v == nullptr) return true;
  // Unlike Vector3, a missing last number does not keep the old value: [1, 0, 0] sets alpha to 1
  // even if it was 0.5 before.
  float p[4] = {1, 1, 1, 1};
  if (!Numbers(*v, 3, 4, p)) return Fail(error, key, "[r, g, b] or [r, g, b, a]");
  out = {p[0], p[1], p[2], p[3]};
  return true;
}

}  // namespace engine::settings
