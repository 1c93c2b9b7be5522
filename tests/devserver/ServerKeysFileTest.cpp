// The cipher settings file: what is accepted, and refusals that name the problem but no key.

#include "devserver/ServerKeysFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

// Writes each text to a file and loads it. A refusal must contain the expected fragment, such as
// \"IV is 6 bytes\" for \"102938\", and must not contain any key or IV.
TEST(DevServerKeysFile, ReadsTheKeysAndRefusesUnusableOnesWithoutQuotingThem) {
  struct Case {
    const char* name;
    const char* text;
    const char* problem;  // empty: accepted
  };
  const Case cases[] = {
      {"two applications",
       R"({"iv":"1029384756473829","apps":[{"app_id":72,"key":"5f0c9e2a7b3d8146"},)"
       R"({"app_id":66,"key":"a5f0c9e2a7b3d814"}]})",
       ""},
      {"short key", R"({"iv":"1029384756473829","apps":[{"app_id":72,"key":"5f0c9e2a7b"}]})",
       "application 72: the cipher key is 10 bytes"},
      {"short IV", R"({"iv":"102938","apps":[{"app_id":72,"key":"5f0c9e2a7b3d8146"}]})", "IV is 6 bytes"},
      {"no applications", R"({"iv":"1029384756473829","apps":[]})", "no application keys"},
      {"an application twice",
       R"({"iv":"1029384756473829","apps":[{"app_id":72,"key":"5f0c9e2a7b3d8146"},)"
       R"({"app_id":72,"key":"a5f0c9e2a7b3d814"}]})",
       "application 72 twice"},
      {"not JSON", "iv=1029384756473829", "not a keys document"},
  };
  testsupport::TempDir folder;
  for (const Case& c : cases) {
    const auto file = folder.path() / "keys.json";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before it is loaded. Each case overwrites the one before.
    std::ofstream(file) << c.text;
    candrel::devserver::ServerKeys keys;
    std::string error;
    const bool read = candrel::devserver::LoadServerKeys(file, keys, error);
    EXPECT_EQ(read, std::string(c.problem).empty()) << c.name << ": " << error;
    if (read) {
      // The only accepted case lists two applications.
      EXPECT_EQ(keys.appKeys.size(), 2u);
      EXPECT_EQ(keys.appKeys.at(66), "a5b2f4dbda689871");
      continue;
    }
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.name << ": " << error;
    // Fragments are enough: \"5f0c9e2a7b\" is the short key, the start of the full key and also
    // part of application 66's key, while \"102938\" begins the full IV.
    for (const char* secret : {"5f0c9e2a7b", "1029384756473829", "102938"})
      EXPECT_EQ(error.find(secret), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  candrel::devserver::ServerKeys keys;
  // A file that doesn't exist is refused with a message of its own.
  EXPECT_FALSE(candrel::devserver::LoadServerKeys(folder.path() / "missing.json", keys, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
