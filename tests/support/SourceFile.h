#pragma once
// Reads a file of the source tree (e.g. a shipped document under data/); empty when it is missing.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

/// The bytes of a file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::string ReadSourceFile(const std::string& relative) {
  return ReadWholeFile(std::filesystem::path(CANDREL_SOURCE_DIR) / relative);
}

}  // namespace testsupport
