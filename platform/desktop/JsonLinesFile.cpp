/*
 * Appends JSON objects to a log, one line each, and flushes after each so the stream's buffer
 * holds none of it back. The constructor creates the folder, opens the file and ends a line the
 * last run left unfinished. If opening fails, the null stream turns later writes into no-ops.
 * Write puts the timestamp from NowText ahead of the record's members, and ObjectOf turns
 * arbitrary text into an object fit for such a record.
 */
#include "platform/desktop/JsonLinesFile.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"

namespace platform {

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  // "a+": appends, and lets the last byte be read to see whether the last run ended its line.
  file_ = std::fopen(path_.c_str(), "a+");
  if (file_ == nullptr) {
    engine::LogWarning("cannot open " + path_.string() + " for the event log; events are not kept");
    return;
  }
  if (std::fseek(file_, 0, SEEK_END) == 0 && std::ftell(file_) > 0 && std::fseek(file_, -1, SEEK_END) == 0) {
    const int last = std::fgetc(file_);
    // A stream opened for update needs a seek between a read and the write that follows, so this
    // stays even though the byte just read was the last.
    std::fseek(file_, 0, SEEK_END);
    if (last != '\n') {
      std::fputc('\n', file_);
      std::fflush(file_);
    }
  }
}

JsonLinesFile::~JsonLinesFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void JsonLinesFile::Write(const engine::JsonValue& record) {
  if (file_ == nullptr) return;
  engine::JsonValue line = engine::JsonValue::MakeObject();
  line.Append("time", engine::JsonValue::MakeString(NowText()));
  // Skipping the record's own "time" keeps that key single on the line.
  for (const engine::JsonMember& m : record.Members())
    if (m.key != "time") line.Append(m.key, m.value);
  const std::string text = engine::WriteJson(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

std::string JsonLinesFile::NowText() {
  using namespace std::chrono;
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  const std::time_t seconds = system_clock::to_time_t(now);
  // For example, 1700000000123 ms leaves 123 for the fraction.
  const auto millis = static_cast<int>(now.time_since_epoch().count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis < 0 ? 0 : millis);
  return text;
}

engine::JsonValue JsonLinesFile::ObjectOf(std::string_view text) {
  engine::JsonValue value;
  std::string error;
  if (engine::ParseJson(text, value, error) && value.IsObject()) return value;
  engine::JsonValue kept = engine::JsonValue::MakeObject();
  kept.Set("unreadable", engine::JsonValue::MakeString(std::string(text)));
  return kept;
}

}  // namespace platform
