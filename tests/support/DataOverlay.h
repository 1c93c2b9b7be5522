#pragma once
// A data folder that is the shipped one with some files replaced or added. Every shipped entry is
// linked; a folder that receives a file of its own becomes a real folder whose other entries stay
// linked, so the shipped files are never written to.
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
    std::filesystem::path at = dir_.path();
    std::filesystem::path shipped = ShippedData();
    for (const auto& part : relative.parent_path()) {
      at /= part;
      shipped /= part;
      if (std::filesystem::is_symlink(at)) {  // a linked shipped folder: make it real
        std::filesystem::remove(at);
        std::filesystem::create_directory(at);
        LinkEntries(shipped, at);
      } else {
        std::filesystem::create_directories(at);
      }
    }
    const std::filesystem::path file = dir_.path() / relative;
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
      const std::filesystem::path link = to / entry.path().filename();
      if (entry.is_directory())
        std::filesystem::create_directory_symlink(entry.path(), link);
      else
        std::filesystem::create_symlink(entry.path(), link);
    }
  }

  TempDir dir_;
};

}  // namespace testsupport
