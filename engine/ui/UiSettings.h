#pragma once
// Readers for the UI widgets' prefab settings, on top of engine/Settings.h: numbers within a range,
// enumerations by name, colours as "#RRGGBB[AA]" or [r, g, b(, a)], padding. Like those readers,
// each leaves `out` untouched when the key is absent or null and returns false with `error`
// naming the key on a bad value.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class JsonValue;

namespace uisettings {

/// A finite number within [min, max].
bool Number(const JsonValue& s, const char* key, float& out, std::string& error, float min, float max);
/// [x, y] of finite numbers, each within [min, max].
bool Vector2(const JsonValue& s, const char* key, Vec2& out, std::string& error, float min, float max);
/// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with components from 0 to 1.
bool Colour(const JsonValue& s, const char* key, Color& out, std::string& error);
/// [left, right, top, bottom], or one number for all four; none negative.
bool Padding(const JsonValue& s, const char* key, RectOffset& out, std::string& error);
/// "UpperLeft" … "LowerRight".
bool Anchor(const JsonValue& s, const char* key, TextAnchor& out, std::string& error);

/// A name from `names`; the error lists them.
template <class E>
bool Named(const JsonValue& s, const char* key, E& out,
           std::initializer_list<std::pair<std::string_view, E>> names, std::string& error);

namespace detail {
const JsonValue* Present(const JsonValue& s, const char* key);
bool IsString(const JsonValue& v, std::string_view& text);
}  // namespace detail

template <class E>
bool Named(const JsonValue& s, const char* key, E& out,
           std::initializer_list<std::pair<std::string_view, E>> names, std::string& error) {
  const JsonValue* v = detail::Present(s, key);
  if (v == nullptr) return true;
  std::string_view text;
  if (detail::IsString(*v, text))
    for (const auto& [name, value] : names)
      if (name == text) {
        out = value;
        return true;
      }
  error = std::string(key) + ": expected one of";
  for (const auto& entry : names) error += (&entry == names.begin() ? " " : ", ") + std::string(entry.first);
  return false;
}

}  // namespace uisettings
}  // namespace engine
