// The named sound paths against the shipped sounds: a misspelt constant would play nothing and say
// nothing, so each one must name a file under data/.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "framework/audio/SoundConst.h"

namespace {

using candrel::SoundConst;

TEST(SoundConst, EveryNamedSoundShipsUnderItsPath) {
  const std::filesystem::path data = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
  for (std::string_view path : SoundConst::kAll) {
    EXPECT_EQ(path.rfind(SoundConst::PATH_SOUND, 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(data / (std::string(path) + ".wav"))) << path;
  }
}

TEST(SoundConst, NoTwoNamesShareAPath) {
  const std::set<std::string_view> distinct(SoundConst::kAll.begin(), SoundConst::kAll.end());
  EXPECT_EQ(distinct.size(), SoundConst::kAll.size());
}

}  // namespace
