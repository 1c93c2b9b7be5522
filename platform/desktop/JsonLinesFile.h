#pragma once
// An append-only file of JSON lines, one object per line, flushed as each line is written, so that a
// run's records can be read back while it goes on and survive a crash. Opening never truncates; when
// the last run stopped in the middle of a line, the next line starts on a line of its own.

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/data/Json.h"

namespace platform {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path path);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  /// False (logged once) when the file cannot be opened; writing then does nothing.
  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }
  /// Writes `record` with a "time" member first (UTC, "yyyy-MM-ddTHH:mm:ss.fffZ") as one line.
  void Write(const engine::JsonValue& record);

  /// The current wall time in that form.
  static std::string NowText();
  /// `text` as a JSON object; a text that is not one is kept as {"unreadable": text}.
  static engine::JsonValue ObjectOf(std::string_view text);

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

}  // namespace platform
