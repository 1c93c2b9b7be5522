// The scripted golden runs must give byte-identical frames to the ones kept under tests/golden/.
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

// The frames a golden script saves, in its order.
std::vector<std::string> SavedFrames(const std::filesystem::path& script) {
  std::vector<std::string> names;
  std::istringstream lines(Bytes(script));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string at, command, name;
    if (words >> at >> command >> name && at[0] != '#' && command == "screenshot") names.push_back(name);
  }
  return names;
}

// Each script under tests/golden is run with seed 4; every frame it saves is a golden one.
TEST(Golden, EveryScriptedRunMatchesItsKeptFrames) {
  const std::filesystem::path golden = std::filesystem::path(CANDREL_SOURCE_DIR) / "tests" / "golden";
  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(golden)) {
    if (entry.path().extension() != ".script") continue;
    ++scripts;
    SCOPED_TRACE(entry.path().filename().string());
    testsupport::TempDir dir;
    const std::string command = "cd '" + dir.path().string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + CANDREL_BINARY +
                                "' --data '" + CANDREL_SOURCE_DIR + "/data' --seed 4 --skip-tutorial --script '" +
                                entry.path().string() + "' > run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> names = SavedFrames(entry.path());
    EXPECT_FALSE(names.empty()) << "the script saves no frame";
    for (const std::string& name : names) {
      const std::string kept = Bytes(golden / name);
      ASSERT_FALSE(kept.empty()) << name
                                 << " is missing from tests/golden (tools/regenerate-goldens makes it)";
      EXPECT_TRUE(Bytes(dir.path() / name) == kept) << name << " differs from its golden frame";
    }
  }
  EXPECT_GE(scripts, 2) << "the golden scripts are missing";
}

}  // namespace
