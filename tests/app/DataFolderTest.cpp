// The data folder's check and look-up: a folder lacking a start file is named with the missing path,
// and the first complete candidate wins.

#include "app/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

/// A folder under `root` holding every start file (empty files) except `without`.
fs::path MakeDataFolder(const fs::path& root, const std::string& name, const fs::path& without = {}) {
  const fs::path folder = root / name;
  for (const fs::path& file : candrel::StartFiles()) {
    // `file` is compared as StartFiles() gives it, relative to the data folder, so `without` must
    // be passed in that same form. With the default empty path no named file is skipped and the
    // folder comes out complete.
    if (file == without) continue;
    // An ofstream doesn't create folders: without this a start file in a subfolder would silently
    // not be written, and a "complete" folder would fail its check.
    fs::create_directories((folder / file).parent_path());
    std::ofstream(folder / file) << "{}";
  }
  // The loop makes folders only for files it writes. This covers the case where it wrote none, and
  // does nothing if the folder is there.
  fs::create_directories(folder);
  return folder;
}

TEST(DataFolder, TheShippedFolderHoldsEveryStartFile) {
  EXPECT_EQ(candrel::CheckDataFolder(fs::path(CANDREL_SOURCE_DIR) / "data"), "");
}

TEST(DataFolder, EachMissingStartFileIsNamedWithItsPath) {
  testsupport::TempDir dir;
  // The baseline: a complete folder passes, so each failure in the loop comes from the one file
  // left out.
  ASSERT_EQ(candrel::CheckDataFolder(MakeDataFolder(dir.path(), "complete")), "");
  for (const fs::path& file : candrel::StartFiles()) {
    // The folder is named after the bare file name, so start files need distinct ones: two called
    // x.json in different subfolders would share a folder, and the files of the first round would
    // fill the gap of the second.
    const fs::path folder = MakeDataFolder(dir.path(), "without-" + file.filename().string(), file);
    const std::string problem = candrel::CheckDataFolder(folder);
    EXPECT_NE(problem.find("lacks " + (folder / file).string()), std::string::npos) << problem;
  }
}

TEST(DataFolder, AFolderThatIsNotThereOrIsAFileIsSaidSo) {
  testsupport::TempDir dir;
  std::ofstream(dir.path() / "plain") << "x";
  // The third case goes through a regular file as if it were a folder. It must count as absent,
  // not as "not a folder", and only the end of its message is compared.
  const struct {
    fs::path folder;
    std::string says;
  } cases[] = {
      {dir.path() / "absent", "'" + (dir.path() / "absent").string() + "' does not exist"},
      {dir.path() / "plain", "'" + (dir.path() / "plain").string() + "' is not a folder"},
      {dir.path() / "plain" / "below", "' does not exist"},
  };
  for (const auto& c : cases) {
    const std::string problem = candrel::CheckDataFolder(c.folder);
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.folder << ": " << problem;
  }
}

TEST(DataFolder, CandidatesAreTheWorkingFolderThenBesideTheProgramThenTheSourceTree) {
  // The program's own file name is dropped before "data" is added: /opt/candrel/bin/candrel gives
  // /opt/candrel/bin/data.
  EXPECT_EQ(candrel::DataFolderCandidates("/opt/candrel/bin/candrel", "/src/candrel"),
            (std::vector<fs::path>{"./data", "/opt/candrel/bin/data", "/src/candrel/data"}));
  // An empty program path or source folder adds no candidate.
  EXPECT_EQ(candrel::DataFolderCandidates("", ""), (std::vector<fs::path>{"./data"}));
}

TEST(DataFolder, TheFirstCompleteCandidateIsFound) {
  testsupport::TempDir dir;
  const fs::path absent = dir.path() / "absent";
  // Lacking only the last start file, this folder would pass a check that stopped short of the
  // whole list.
  const fs::path partial = MakeDataFolder(dir.path(), "partial", candrel::StartFiles().back());
  const fs::path first = MakeDataFolder(dir.path(), "first"), second = MakeDataFolder(dir.path(), "second");
  fs::path found;
  std::string error;
  // Both `first` and `second` are complete, so only their order decides. The two candidates passed
  // over must leave nothing in `error`.
  ASSERT_TRUE(candrel::FindDataFolder({absent, partial, first, second}, found, error)) << error;
  EXPECT_EQ(found, first);
  EXPECT_EQ(error, "");
}

TEST(DataFolder, WithNoCompleteCandidateEveryOneTriedIsListed) {
  testsupport::TempDir dir;
  const fs::path absent = dir.path() / "absent";
  const fs::path partial = MakeDataFolder(dir.path(), "partial", candrel::StartFiles().front());
  // A marker value, to show that a failed search leaves the caller's path alone.
  fs::path found = "unchanged";
  std::string error;
  EXPECT_FALSE(candrel::FindDataFolder({absent, partial}, found, error));
  EXPECT_EQ(found, "unchanged");
  EXPECT_NE(error.find("--data"), std::string::npos) << error;
  EXPECT_NE(error.find("'" + absent.string() + "' does not exist"), std::string::npos) << error;
  EXPECT_NE(error.find("lacks " + (partial / candrel::StartFiles().front()).string()), std::string::npos)
      << error;
}

}  // namespace
