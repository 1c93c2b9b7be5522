/*
 * Reads the settings of pictures and texts from JSON into their fields. An absent key leaves its
 * field as it was, and a bad value stops the reading with an error that names the key. Fields are
 * written as they are read, so keys accepted before a failure stay applied.
 */
#include "engine/Image.h"

#include "engine/Json.h"

namespace engine {
namespace {

bool ReadString(const JsonValue& settings, const char* key, std::string& out, std::string& error) {
  const JsonValue* v = settings.Find(key);
  if (v == nullptr) return true;
  if (!v->IsString()) {
    error = std::string(key) + ": expected a string";
    return false;
  }
  out = v->Text();
  return true;
}

bool ReadColor(const JsonValue& settings, Color& out, std::string& error) {
  const JsonValue* v = settings.Find("color");
  if (v == nullptr) return true;
  // Alpha starts at 1, so [0.5, 0, 0] gives {0.5, 0, 0, 1}.
  float c[4] = {1, 1, 1, 1};
  // The upper limit on the size also keeps the loop's index inside c.
  bool ok = v->IsArray() && v->Size() >= 3 && v->Size() <= 4;
  for (size_t i = 0; ok && i < v->Size(); ++i) {
    const auto d = v->Items()[i].AsDouble();
    ok = d.has_value();
    if (ok) c[i] = static_cast<float>(*d);
  }
  if (!ok) {
    error = "color: expected [r, g, b] or [r, g, b, a]";
    return false;
  }
  // Assigned only once every item has passed, so a bad list leaves the old colour whole.
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace

bool Image::Configure(const JsonValue& settings, std::string& error) {
  if (!ReadString(settings, "sprite", sprite, error) || !ReadColor(settings, color, error)) return false;
  if (const JsonValue* v = settings.Find("fillAmount")) {
    const auto d = v->AsDouble();
    if (!d || *d < 0 || *d > 1) {
      error = "fillAmount: expected a number from 0 to 1";
      return false;
    }
    fillAmount = static_cast<float>(*d);
  }
  if (const JsonValue* v = settings.Find("fillMethod")) {
    // A value that is not a string matches none of the names and so ends in the same error.
    const std::string m = v->IsString() ? v->Text() : "";
    if (m == "None") fillMethod = FillMethod::None;
    else if (m == "Horizontal") fillMethod = FillMethod::Horizontal;
    else if (m == "Vertical") fillMethod = FillMethod::Vertical;
    else if (m == "Radial360") fillMethod = FillMethod::Radial360;
    else {
      error = "fillMethod: expected None, Horizontal, Vertical or Radial360";
      return false;
    }
  }
  if (const JsonValue* v = settings.Find("raycastTarget")) {
    if (!v->IsBool()) {
      error = "raycastTarget: expected true or false";
      return false;
    }
    raycastTarget = v->BoolValue();
  }
  return true;
}

bool Text::Configure(const JsonValue& settings, std::string& error) {
  if (!ReadString(settings, "text", text, error) || !ReadColor(settings, color, error)) return false;
  if (const JsonValue* v = settings.Find("fontSize")) {
    const auto i = v->AsInt64();
    // The range is checked on the 64-bit value, before the narrowing to int could change it.
    if (!i || *i <= 0 || *i > 512) {
      error = "fontSize: expected a size from 1 to 512";
      return false;
    }
    fontSize = static_cast<int>(*i);
  }
  return true;
}

}  // namespace engine
