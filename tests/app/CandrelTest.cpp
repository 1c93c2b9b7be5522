// The candrel program as a new user meets it: run from any folder without --data or --seed, asked
// for help, given a wrong option, a wrong data folder or a font that is not there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out, err;
};

class Candrel : public testing::Test {
 protected:
  testsupport::TempDir dir;  // the working folder: it holds no data/

  /// Runs candrel in the temporary folder, with a user data folder of its own, with `arguments` (quoted
  /// as they are) after `environment`.
  Result Run(const std::string& arguments, const std::string& environment = "") {
    const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
    const std::string command =
        "cd '" + dir.path().string() + "' && XDG_DATA_HOME='" + (dir.path() / "xdg").string() +
        "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + environment + " '" + CANDREL_BINARY + "' " +
        arguments + " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  std::string Script(const std::string& text) {
    const fs::path file = dir.path() / "script.txt";
    std::ofstream(file) << text;
    return file.string();
  }
};

TEST_F(Candrel, HelpPrintsTheUsageAndSucceeds) {
  for (const char* option : {"--help", "-h"}) {
    const Result r = Run(option);
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.out, candrel::Usage()) << option;
    EXPECT_EQ(r.err, "") << option;
  }
}

TEST_F(Candrel, AnUnknownOptionIsOneLinePointingAtTheHelp) {
  const Result r = Run("--headless --frobnicate");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "candrel: unknown option '--frobnicate' (candrel --help lists the options)\n");
}

TEST_F(Candrel, AWrongDataFolderNamesWhatIsMissingBeforeAnyWindowOpens) {
  fs::create_directories(dir.path() / "partial" / "server");
  std::ofstream(dir.path() / "partial" / "server" / "commonconfig.json") << "{}";
  const std::string partial = (dir.path() / "partial").string(), absent = (dir.path() / "absent").string();
  const struct {
    std::string data, err;
  } cases[] = {
      {absent, "candrel: the data folder '" + absent + "' does not exist\n"},
      {partial, "candrel: the data folder '" + partial + "' lacks " + partial + "/Scenes/Game.json\n"},
  };
  for (const auto& c : cases) {
    // The whole output is that line: a window would have logged its font first.
    const Result r = Run("--seed 1 --data '" + c.data + "' --script '" + Script("0.1 quit\n") + "'");
    EXPECT_EQ(r.status, 2) << c.data;
    EXPECT_EQ(r.out, "") << c.data;
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(Candrel, WithoutASeedTheRunPrintsOneThatRepeatsIt) {
  // No --data either: the working folder has no data/, so the source tree's is found.
  const Result first = Run("--headless --bot --seconds 3");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string line = first.out.substr(0, first.out.find('\n') + 1);
  ASSERT_EQ(line.rfind("seed ", 0), 0u) << first.out;
  const std::string seed = line.substr(5, line.find_first_not_of("0123456789", 5) - 5);
  ASSERT_FALSE(seed.empty()) << first.out;
  EXPECT_EQ(line, "seed " + seed + " (repeat with --seed " + seed + ")\n");
  const std::string summary = first.out.substr(line.size());
  ASSERT_NE(summary.find("moves: "), std::string::npos) << first.out;

  const Result again = Run("--headless --bot --seconds 3 --seed " + seed);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, summary);
}

TEST_F(Candrel, AMissingFontIsReplacedOrTheWindowRunsWithoutText) {
  // An empty fontconfig set-up knows no font at all.
  const fs::path noFonts = dir.path() / "fonts.conf";
  std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const std::string none = "FONTCONFIG_FILE='" + noFonts.string() + "'";
  const std::string missing = "warning: text: cannot open the font '/nonexistent/font.ttf' (no such file); ";
  const struct {
    std::string font, environment, says;
  } cases[] = {
      {"--font /nonexistent/font.ttf", "", missing + "using '/"},  // fontconfig's file, by its full path
      {"--font /nonexistent/font.ttf", none,
       missing + "fontconfig finds no font either; text will not be drawn"},
      {"", none, "warning: text: fontconfig finds no font; text will not be drawn"},
  };
  for (const auto& c : cases) {
    const Result r =
        Run("--seed 2 " + c.font + " --script '" + Script("0.2 tap 24\n0.5 quit\n") + "'", c.environment);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace

TEST_F(Candrel, TheHeadlessGalleryOpensEverySkinAndEveryShowStyleAndPassesItsChecks) {
  const std::string data = std::string(CANDREL_SOURCE_DIR) + "/data";
  const Result r = Run("--data '" + data + "' --headless --gallery --seed 3");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
  size_t skins = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(data) / "Dialog")) {
    if (entry.path().extension() != ".json") continue;
    ++skins;
    EXPECT_NE(r.out.find(entry.path().stem().string() + ": opened and closed"), std::string::npos)
        << entry.path().stem();
  }
  EXPECT_GE(skins, 3u);
  for (const char* style :
       {"style 0 Normal:", "style 9 FromTopAlpha:", "style 23 FromRightRotateAlpha:", "style 24 Custom:"})
    EXPECT_NE(r.out.find(std::string(style) + " opened and closed"), std::string::npos) << style;
  EXPECT_NE(r.out.find("gallery: " + std::to_string(skins) + " skins, 25 show styles, 0 failed checks"),
            std::string::npos)
      << r.out;
}

TEST_F(Candrel, TheGalleryReportsASkinThatNamesNoDialog) {
  // A copy of the data folder with one stray skin.
  const fs::path data = dir.path() / "data";
  fs::copy(fs::path(CANDREL_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
  std::ofstream(data / "Dialog" / "DialogNoSuch.json") << R"({"name": "DialogNoSuch"})";
  const Result r = Run("--data '" + data.string() + "' --headless --gallery --seed 3");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("FAIL Dialog/DialogNoSuch.json: no dialog is named DialogNoSuch"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("DialogChallenge: opened and closed"), std::string::npos) << "the others still run";
}
