#pragma once
// Reading component and node settings from prefab documents. Each reader leaves `out` untouched
// when the key is absent or null, and on a value of the wrong kind returns false with `error`
// naming the key and what was expected.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class JsonValue;

namespace settings {

bool Number(const JsonValue& s, const char* key, float& out, std::string& error);
/// A duration: a finite number of seconds, 0 or more.
bool Seconds(const JsonValue& s, const char* key, float& out, std::string& error);
/// An integer within [min, max].
bool Integer(const JsonValue& s, const char* key, int& out, std::string& error, int min = INT32_MIN,
             int max = INT32_MAX);
bool Boolean(const JsonValue& s, const char* key, bool& out, std::string& error);
bool String(const JsonValue& s, const char* key, std::string& out, std::string& error);
bool StringList(const JsonValue& s, const char* key, std::vector<std::string>& out, std::string& error);
/// [x, y].
bool Vector2(const JsonValue& s, const char* key, Vec2& out, std::string& error);
/// [x, y] or [x, y, z]; a missing z keeps out.z.
bool Vector3(const JsonValue& s, const char* key, Vec3& out, std::string& error);
/// [r, g, b] or [r, g, b, a], components 0..1.
bool Colour(const JsonValue& s, const char* key, Color& out, std::string& error);

/// An enumeration stored as its integer value within [0, max].
template <class E>
bool Enum(const JsonValue& s, const char* key, E& out, int max, std::string& error) {
  int v = static_cast<int>(out);
  if (!Integer(s, key, v, error, 0, max)) return false;
  out = static_cast<E>(v);
  return true;
}

}  // namespace settings
}  // namespace engine
