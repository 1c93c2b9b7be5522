// libFuzzer target for the board's documents: level files and the game configuration, read as the game
// scene reads them (JSON, then the record mapping with the board's "$type" names, then the level's own
// checks). A refusal must say why. A level that reads must write back to text that reads to the same
// level, with the same verdict from the checks; a playable level's goals must answer on a fresh state.
// fuzz/CMakeLists.txt replays fuzz/corpus/Level through it as a test, or builds it with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "board/model/GameConfiguration.h"
#include "board/model/Level.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"

namespace {

/// Reads `value` as a T; when it reads, its written text must read back to the same text.
template <class T>
bool ReadAndRoundTrip(const engine::JsonValue& value, T& out) {
  std::string error;
  if (!engine::FromJson(value, out, error)) {
    fuzzsupport::Note("refused: " + error);
    if (error.empty()) std::abort();
    return false;
  }
  const std::string written = engine::ToJsonText(out);
  T back;
  if (!engine::FromJsonText(written, back, error)) std::abort();
  if (engine::ToJsonText(back) != written) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    fuzzsupport::QuietLogs();
    candrel::RegisterBoardRecords();
    return true;
  }();
  (void)registered;

  engine::JsonValue value;
  std::string error;
  if (!engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), value, error)) {
    fuzzsupport::Note("not JSON: " + error);
    return 0;
  }

  candrel::Level level;
  if (ReadAndRoundTrip(value, level)) {
    const std::string problem = level.Validate();
    fuzzsupport::Note(problem.empty() ? "playable level" : "level refused: " + problem);
    candrel::Level back;
    if (!engine::FromJsonText(engine::ToJsonText(level), back, error) || back.Validate() != problem)
      std::abort();
    if (problem.empty()) {
      candrel::GameState state;
      state.Reset();
      for (const std::shared_ptr<candrel::Goal>& goal : level.goals) {
        if (goal == nullptr) continue;
        (void)goal->IsComplete(state);
        if (goal->ToString().empty()) std::abort();
      }
    }
  }

  candrel::GameConfiguration config;
  ReadAndRoundTrip(value, config);
  return 0;
}
