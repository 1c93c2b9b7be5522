#pragma once
// The game's saved settings and profile values, over the engine's saved preferences. Booleans are
// stored as ints (only 1 reads as true); 64-bit values as their decimal text.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/PlayerPrefs.h"
#include "framework/singletons/SingletonMono.h"

namespace candrel {

class ProfileManager : public SingletonMono<ProfileManager> {
  ENGINE_COMPONENT(ProfileManager)
 public:
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Kept for the account flow's call sites; user data lives on the server, so there is nothing to
  /// delete here.
  void DeleteUserAll() {}

  void SaveInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SaveFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SaveString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SaveBoolean(std::string_view key, bool value);
  /// True only when the stored int is exactly 1.
  bool GetBoolean(std::string_view key, bool defaultValue = false) const;
  void SaveLong(std::string_view key, int64_t value);
  /// The stored decimal text parsed; `defaultValue` when absent, and (logged) when unparsable.
  int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const;

  /// Sound effects on ("SoundState", default on).
  bool SoundState() const { return GetBoolean("SoundState", true); }
  void SetSoundState(bool on) { SaveBoolean("SoundState", on); }
  /// Music on ("MusicState", default on).
  bool MusicState() const { return GetBoolean("MusicState", true); }
  void SetMusicState(bool on) { SaveBoolean("MusicState", on); }
  /// Vibration on ("key_shock", stored inverted: 0, the default, is on and 1 is off).
  bool ShockState() const { return GetInt("key_shock", 0) == 0; }
  void SetShockState(bool on) { SaveInt("key_shock", on ? 0 : 1); }
  /// True selects the production server ("ServerRelease", default on).
  bool ServerRelease() const { return GetBoolean("ServerRelease", true); }
  void SetServerRelease(bool release) { SaveBoolean("ServerRelease", release); }

 private:
  engine::PlayerPrefs& prefs() const { return engine().prefs(); }
};

}  // namespace candrel
