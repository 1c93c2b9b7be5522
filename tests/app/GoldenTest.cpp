// The scripted golden run must give byte-identical frames to the ones kept under tests/golden/.
// After a change meant to alter the look, regenerate them with tools/regenerate-goldens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(Golden, TheScriptedBoardRunMatchesTheKeptFrames) {
  testsupport::TempDir dir;
  const std::filesystem::path golden = std::filesystem::path(CANDREL_SOURCE_DIR) / "tests" / "golden";
  const std::string command = "cd '" + dir.path().string() +
                              "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + CANDREL_BINARY +
                              "' --data '" + CANDREL_SOURCE_DIR + "/data' --seed 4 --script '" +
                              (golden / "board.script").string() + "' > run.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Every frame the script saves is a golden one.
  std::vector<std::string> names;
  std::istringstream script(Bytes(golden / "board.script"));
  for (std::string line; std::getline(script, line);) {
    std::istringstream words(line);
    std::string at, command, name;
    if (words >> at >> command >> name && at[0] != '#' && command == "screenshot") names.push_back(name);
  }
  ASSERT_GE(names.size(), 3u) << "the golden script saves too few frames";
  for (const std::string& name : names) {
    const std::string kept = Bytes(golden / name);
    ASSERT_FALSE(kept.empty()) << name << " is missing from tests/golden (tools/regenerate-goldens makes it)";
    EXPECT_TRUE(Bytes(dir.path() / name) == kept) << name << " differs from its golden frame";
  }
}

}  // namespace
