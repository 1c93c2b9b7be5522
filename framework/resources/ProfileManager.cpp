/*
 * Passes typed reads and writes straight to the engine's preferences and keeps no copy of its own.
 * Booleans share the int representation and 64-bit values the string one, so a key should be read
 * back with the getter that matches its setter.
 */
#include "framework/resources/ProfileManager.h"

#include <charconv>

#include "framework/util/DebugUtils.h"

namespace candrel {

bool ProfileManager::HasKey(std::string_view key) const {
  return prefs().HasKey(key);
}
void ProfileManager::DeleteKey(std::string_view key) {
  prefs().DeleteKey(key);
}
void ProfileManager::DeleteAll() {
  prefs().DeleteAll();
}

void ProfileManager::SaveInt(std::string_view key, int value) {
  prefs().SetInt(key, value);
}
int ProfileManager::GetInt(std::string_view key, int defaultValue) const {
  return prefs().GetInt(key, defaultValue);
}
void ProfileManager::SaveFloat(std::string_view key, float value) {
  prefs().SetFloat(key, value);
}
float ProfileManager::GetFloat(std::string_view key, float defaultValue) const {
  return prefs().GetFloat(key, defaultValue);
}
void ProfileManager::SaveString(std::string_view key, std::string_view value) {
  prefs().SetString(key, value);
}
std::string ProfileManager::GetString(std::string_view key, std::string_view defaultValue) const {
  return prefs().GetString(key, defaultValue);
}

void ProfileManager::SaveBoolean(std::string_view key, bool value) {
  prefs().SetInt(key, value ? 1 : 0);
}
bool ProfileManager::GetBoolean(std::string_view key, bool defaultValue) const {
  // The default takes the same 1 or 0 form as a stored value. A stored 2 reads as false even when
  // the default is true.
  return prefs().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ProfileManager::SaveLong(std::string_view key, int64_t value) {
  prefs().SetString(key, std::to_string(value));
}

int64_t ProfileManager::GetLong(std::string_view key, int64_t defaultValue) const {
  // The default goes in as text, so an absent key passes through the same parse and comes back
  // unchanged.
  const std::string text = prefs().GetString(key, std::to_string(defaultValue));
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12abc" yields 12 without reaching
  // the end and is rejected here. Empty text and values beyond 64 bits set `ec`.
  if (ec != std::errc() || end != text.data() + text.size()) {
    DebugUtils::Log("ProfileManager.GetLong: \"" + std::string(key) + "\" holds \"" + text +
                        "\", not a whole number; using the default",
                    LogType::Error);
    return defaultValue;
  }
  return value;
}

}  // namespace candrel
