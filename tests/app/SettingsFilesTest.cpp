// Where the deployment settings come from: the shipped file, the player's file over it, the command
// line over both; a broken shipped file stops the program, a broken player's file is reported and
// skipped.

#include "app/SettingsFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The base that the expected values below are compared with. It has no server_url, which therefore
// loads as an empty string until the player's file or the command line gives one.
constexpr const char* kShipped = R"({
  "release": {"url": "https://release.candrel.example", "app_id": 72, "key": "00112233445566ff"},
  "test": {"url": "https://test.candrel.example", "app_id": 66, "key": "ffeeddccbbaa9988"},
  "iv": "1234567890123456",
  "package_id": "com.candrel.test",
  "support_email": "help@candrel.example",
  "user_agreement": "https://candrel.example/agreement",
  "privacy_policy": "https://candrel.example/privacy"
})";

// Creates missing parent folders first, since a file stream does not. An existing file is replaced
// whole, so a test can write the same path again, and an empty text still leaves a file of zero
// bytes.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Each test gets a new fixture with its own temporary root. The constructor writes only the
// shipped file, so there is no player's file until a test writes one. Members are built before the
// constructor's body runs, which is why data() can already use root there.
class SettingsFiles : public ::testing::Test {
 protected:
  SettingsFiles() { Write(data() / "settings.json", kShipped); }
  fs::path data() const { return root.path() / "data"; }
  fs::path user() const { return root.path() / "user"; }
  // Warnings are cleared so that a count after a load belongs to that load alone. The settings and
  // error objects are passed on as the previous load left them.
  bool Load(const candrel::Options& o = {}) {
    warnings.clear();
    return candrel::LoadGameSettings(data(), user(), o, settings, warnings, error);
  }

  testsupport::TempDir root;
  candrel::GameSettings settings;
  std::vector<std::string> warnings;
  std::string error;
};

TEST_F(SettingsFiles, ShippedThenThePlayersFileThenTheCommandLine) {
  ASSERT_TRUE(Load()) << error;  // no player's file: the shipped values
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(settings.test.url, "https://test.candrel.example");
  EXPECT_EQ(settings.server_url, "");

  Write(user() / "settings.json",
        R"({"test": {"url": "https://mine.candrel.example"}, "server_url": "https://user.candrel.example",
            "support_email": "me@candrel.example"})");
  ASSERT_TRUE(Load()) << error;
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(settings.test.url, "https://mine.candrel.example");
  // Sections merge field by field: the player's test section names only a url, so the key beside
  // it stays the shipped one.
  EXPECT_EQ(settings.test.key, "ffeeddccbbaa9988");
  EXPECT_EQ(settings.release.url, "https://release.candrel.example");
  EXPECT_EQ(settings.server_url, "https://user.candrel.example");
  EXPECT_EQ(settings.support_email, "me@candrel.example");

  candrel::Options o;
  o.server = "http://127.0.0.1:9000";
  ASSERT_TRUE(Load(o)) << error;
  EXPECT_EQ(settings.server_url, "http://127.0.0.1:9000");  // --server wins over both files
  // The option replaces the server address alone; the player's other values stay in force.
  EXPECT_EQ(settings.support_email, "me@candrel.example");
}

TEST_F(SettingsFiles, ABrokenPlayersFileIsReportedAndTheShippedValuesStay) {
  // Three ways to be broken: text that is not JSON, a key of 4 characters where the shipped one
  // has 16, and a number in place of a string. Each makes the loader drop the player's file yet
  // still return true.
  for (const char* text : {"{ not json", R"({"release": {"key": "0123"}})", R"({"iv": 5})"}) {
    SCOPED_TRACE(text);
    Write(user() / "settings.json", text);
    ASSERT_TRUE(Load()) << error;
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the warning begins
    // with the file's path.
    EXPECT_EQ(warnings[0].rfind((user() / "settings.json").string() + ": ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("the shipped settings apply"), std::string::npos);
    EXPECT_EQ(settings.release.key, "00112233445566ff");
    EXPECT_EQ(settings.iv, "1234567890123456");
  }
}

TEST_F(SettingsFiles, AMissingOrBrokenShippedFileStopsWithItsName) {
  const fs::path shipped = data() / "settings.json";
  // Only the beginning of the error is compared, so the wording after it may vary. The second case
  // leaves out app_id, and the message must name that field by its section. The third is an empty
  // file, which must be told apart from a missing one.
  struct Case {
    const char* text;  // null: no file
    std::string error;
  };
  const Case cases[] = {
      {nullptr, shipped.string() + ": cannot be read"},
      {R"({"release": {"url": "https://a.candrel.example"}})",
       shipped.string() + ": release.app_id: expected"},
      {"", shipped.string() + ": not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The constructor or the previous case has left a file here, and the null case needs it gone.
    fs::remove(shipped);
    if (c.text != nullptr) Write(shipped, c.text);
    EXPECT_FALSE(Load());
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST_F(SettingsFiles, TheUserDataFolderFollowsXdgThenHome) {
  // The values are copied into strings because changing the environment may invalidate the
  // pointers getenv returned. Empty stands for unset.
  const std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(candrel::UserDataFolder(), fs::path("/tmp/xdg/candrel"));
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as XDG says
  EXPECT_EQ(candrel::UserDataFolder(), fs::path("/home/player/.local/share/candrel"));
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  // With neither variable set there is no folder to name, and the result is an empty path.
  EXPECT_EQ(candrel::UserDataFolder(), fs::path());
  // The environment belongs to the whole process, so later tests would see the changes. A variable
  // that was unset or empty before stays unset.
  if (!savedXdg.empty()) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
