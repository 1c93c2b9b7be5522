#pragma once
// A data folder that is the shipped one with some files replaced or added. Every shipped file is
// hard-linked (copied where the temporary folder is on another file system), because resources
// refuse symbolic links that lead out of their folder; a replaced file is unlinked before it is
// written, so the shipped files are never written to.
//
//   DataOverlay data;
//   data.Write("Levels/1.json", text);          // or data.CopyFixture("Levels/1.json")
//   settings.dataRoot = data.path();

#include <filesystem>
#include <fstream>
#include <string>

#include "support/SourceFile.h"
#include "support/TempDir.h"

namespace testsupport {

/// The shipped data folder of the source tree.
inline std::filesystem::path ShippedData() {
  return std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
}

class DataOverlay {
 public:
  DataOverlay() { LinkEntries(ShippedData(), dir_.path()); }

  const std::filesystem::path& path() const { return dir_.path(); }

  /// Puts `text` at `relative` (e.g. "Levels/1.json") in place of the shipped file, if any.
  void Write(const std::filesystem::path& relative, const std::string& text) {
    const std::filesystem::path file = dir_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << text;
  }

  /// Puts the test document tests/fixtures/<relative> at `relative`.
  void CopyFixture(const std::filesystem::path& relative) {
    Write(relative, ReadSourceFile("tests/fixtures/" + relative.generic_string()));
  }

 private:
  static void LinkEntries(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      const std::filesystem::path at = to / entry.path().filename();
      if (entry.is_directory()) {
        std::filesystem::create_directory(at);
        LinkEntries(entry.path(), at);
        continue;
      }
      std::error_code ec;
      std::filesystem::create_hard_link(entry.path(), at, ec);
      if (ec) std::filesystem::copy_file(entry.path(), at);
    }
  }

  TempDir dir_;
};

}  // namespace testsupport
