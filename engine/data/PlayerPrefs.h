#pragma once
// Saved preferences: a persistent string-keyed store of ints, floats and strings in one file of the
// user data folder. Changes are written at the end of the frame in which they were made (and by
// Save), with an atomic replace: write a temporary file, fsync it, rename it over the old one. A
// file that cannot be read is reported, moved aside for inspection and treated as empty. Keys and
// string values must be valid UTF-8; a set with anything else is refused with a logged error.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PlayerPrefs {
 public:
  /// `file` empty: memory only (nothing is read or written).
  explicit PlayerPrefs(std::filesystem::path file = {});
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  /// The stored value, or `defaultValue` when the key is absent or holds another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Writes now if anything changed; false (and logged) when the write failed.
  bool Save();
  /// Called by the engine at the end of each frame. After a failed write it waits for the next
  /// change (or an explicit Save) before trying again, so a broken disk is not retried every frame.
  void FlushIfDirty() {
    if (dirty_ && !saveFailed_) Save();
  }
  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  void MarkChanged() {
    dirty_ = true;
    saveFailed_ = false;
  }

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool saveFailed_ = false;
};

}  // namespace engine
