/*
 * Checks, on real temporary folders, how user files are written and how their names become paths.
 * The first test replaces a file through WriteFileAtomically while something else already occupies
 * the temporary's name, first a link and then a folder. The second runs a table of names through
 * UserFilePath for two spellings of the same folder, then confirms that WriteUserFile refuses an
 * escaping name before creating anything.
 */
#include "engine/data/UserFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(UserFiles, AtomicWriteReplacesWholeAndALeftoverLinkNamedLikeTheTemporaryIsNotFollowed) {
  testsupport::TempDir dir;
  testsupport::TempDir elsewhere;
  const fs::path file = dir.path() / "f.bin";
  Write(file, "old");
  Write(elsewhere.path() / "victim", "untouched");
  fs::create_symlink(elsewhere.path() / "victim", dir.path() / "f.bin.tmp");

  std::string error;
  // The length is explicit because construction from a plain literal would stop at the zero byte:
  // 3 + 1 + 5 = 9 bytes.
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string("new\0bytes", 9), error)) << error;
  EXPECT_EQ(Read(file), std::string("new\0bytes", 9));
  EXPECT_EQ(Read(elsewhere.path() / "victim"), "untouched");
  // symlink_status looks at the link itself, so even a dangling one would count as still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "f.bin.tmp")));

  // A write that cannot happen (the temporary's place is a folder) leaves the file as it was.
  fs::create_directory(dir.path() / "f.bin.tmp");
  EXPECT_FALSE(engine::WriteFileAtomically(file, "newer", error));
  EXPECT_NE(error.find("f.bin.tmp"), std::string::npos) << error;
  EXPECT_EQ(Read(file), std::string("new\0bytes", 9));
}

TEST(UserFiles, NamesResolveInsideTheFolderHoweverItIsSpelledAndTheRestAreRefused) {
  testsupport::TempDir dir;
  testsupport::TempDir outside;
  fs::create_directory_symlink(outside.path(), dir.path() / "out");
  fs::create_directory_symlink(dir.path() / "sub", dir.path() / "in");  // a link that stays inside
  fs::create_directories(dir.path() / "sub");
  struct Case {
    std::string name;
    const char* expected;  // the path under the folder, or null when refused
  };
  // Accepted names lose "." parts and doubled slashes but keep an inner link's name, so "in/c.txt"
  // does not become "sub/c.txt". A ".." is refused even where the result would stay inside, as in
  // "x/../y".
  const std::vector<Case> cases = {
      {"a.txt", "a.txt"},
      {"./a/./b.txt", "a/b.txt"},
      {"a//b.txt", "a/b.txt"},
      {"in/c.txt", "in/c.txt"},
      {"..", nullptr},
      {"x/../y", nullptr},
      {"/abs", nullptr},
      {"out/c.txt", nullptr},
      {"out/new/c.txt", nullptr},
      {"sub", nullptr},
      {"sub/", nullptr},
      {"", nullptr},
      {"a.txt/.", nullptr},
  };
  for (const fs::path& root : {dir.path(), fs::path(dir.path().string() + "/")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(root.string() + " '" + c.name + "'");
      std::string error;
      const auto path = engine::UserFilePath(root, c.name, error);
      if (c.expected == nullptr) {
        EXPECT_FALSE(path.has_value());
        EXPECT_FALSE(error.empty());
      } else {
        ASSERT_TRUE(path.has_value()) << error;
        // Expected paths start from the plain spelling, so the root's trailing slash must make no
        // difference.
        EXPECT_EQ(*path, dir.path() / c.expected);
      }
    }
  }
  std::string error;
  EXPECT_FALSE(engine::WriteUserFile(dir.path(), "out/new/c.txt", "x", error));
  EXPECT_TRUE(fs::is_empty(outside.path()));  // not even the folder was made
  // An empty folder is refused even with a name accepted above.
  EXPECT_FALSE(engine::UserFilePath({}, "a.txt", error));
}

}  // namespace
