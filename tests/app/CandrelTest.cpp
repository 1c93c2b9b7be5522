// The candrel program as a new user meets it: asked for help, given a wrong option.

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
  testsupport::TempDir dir;  // the working folder

  /// Runs candrel in the temporary folder with `arguments` (quoted as they are) after `environment`.
  Result Run(const std::string& arguments, const std::string& environment = "") {
    const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
    const std::string command =
        "cd '" + dir.path().string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + environment +
        " '" + CANDREL_BINARY + "' " + arguments + " > '" + out.string() + "' 2> '" + err.string() + "'";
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

}  // namespace
