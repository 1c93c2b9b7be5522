#pragma once
// Reads the shipped documents of the local game server for the server tests.

#include <fstream>
#include <sstream>
#include <string>

namespace servertest {

/// The text of data/server/<name> in the source tree; empty when the file cannot be read.
inline std::string ReadServerDocument(const std::string& name) {
  std::ifstream in(std::string(CANDREL_SOURCE_DIR) + "/data/server/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace servertest
