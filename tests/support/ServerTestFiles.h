#pragma once
// The server tests' own copies of the game server's documents, so a designer's edit of the shipped
// ones (data/server/) does not change what the rule tests expect.

#include <string>

#include "support/SourceFile.h"

namespace servertest {

/// The text of tests/fixtures/server/<name>; empty when the file cannot be read.
inline std::string ReadServerDocument(const std::string& name) {
  return testsupport::ReadSourceFile("tests/fixtures/server/" + name);
}

}  // namespace servertest
