// libFuzzer target for the saved preferences file, which a player (or a broken disk) can leave in any
// state. The bytes become the preferences file and a PlayerPrefs loads it. A file that loads must
// survive a save and a reload unchanged: the second save writes the same text as the first. A file that
// does not load must be moved aside, never left in place to fail again.
// fuzz/CMakeLists.txt replays fuzz/corpus/PlayerPrefs through it as a test, or builds it with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"

namespace {

// Marks the preferences changed so that Save writes; a control character keeps it apart from real keys.
constexpr std::string_view kProbeKey =
    "\x01"
    "fuzz-probe";

/// Loads `file`, sets the probe and saves, giving the text written; false when the load refused the file.
bool LoadAndSave(const std::filesystem::path& file, std::string& written) {
  engine::PlayerPrefs prefs(file);
  if (!std::filesystem::exists(file)) return false;  // moved aside as unreadable
  prefs.SetInt(kProbeKey, 7);
  if (!prefs.Save()) fuzzsupport::ScratchDir::Fail("cannot save " + file.string());
  if (prefs.GetInt(kProbeKey, 0) != 7) std::abort();
  written = fuzzsupport::ReadAll(file);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzsupport::ScratchDir scratch = [] {
    fuzzsupport::QuietLogs();
    return fuzzsupport::ScratchDir("prefs");
  }();

  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path(), ec))
    std::filesystem::remove_all(entry.path(), ec);
  const std::filesystem::path file = scratch.Write("prefs.json", data, size);
  std::filesystem::path aside = file;
  aside += ".corrupt-1";

  std::string first;
  if (!LoadAndSave(file, first)) {
    if (!std::filesystem::exists(aside)) std::abort();  // an unreadable file is kept for inspection
    if (fuzzsupport::ReadAll(aside).size() != size) std::abort();
    return 0;
  }
  if (std::filesystem::exists(aside)) std::abort();  // loaded, yet moved aside

  std::string second;
  if (!LoadAndSave(file, second)) std::abort();  // what it wrote it cannot read
  if (second != first) std::abort();
  return 0;
}
