#pragma once
// Reads a file of the source tree (e.g. a shipped document under data/); empty when it is missing.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(CANDREL_SOURCE_DIR) / relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testsupport
