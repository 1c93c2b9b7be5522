// The real window under Xvfb, clicked by real OS input (xdotool): a click on a cell of a group
// clears that group.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "support/Commands.h"
#include "support/TempDir.h"

namespace {

struct Cell {
  double x, y;
  int colour;
};

std::vector<Cell> ReadCells(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  engine::JsonValue doc;
  std::string error;
  std::vector<Cell> cells;
  if (!engine::ParseJson(text.str(), doc, error) || doc.Find("cells") == nullptr) return cells;
  for (const engine::JsonValue& c : doc.Find("cells")->Items())
    cells.push_back(
        {*c.Find("x")->AsDouble(), *c.Find("y")->AsDouble(), static_cast<int>(*c.Find("colour")->AsInt64())});
  return cells;
}

TEST(RealInput, AnXdotoolClickOnAGroupClearsIt) {
  if (!testsupport::HaveCommand("xvfb-run") || !testsupport::HaveCommand("xdotool"))
    GTEST_SKIP() << "xvfb-run and xdotool are installed by scripts/setup";
  testsupport::TempDir dir;
  const std::string bin = CANDREL_BINARY, data = std::string(CANDREL_SOURCE_DIR) + "/data";
  const std::string cd = "cd '" + dir.path().string() + "' && ";

  // The opening board of the seed, from a scripted run (the same layout as the real window), past the
  // loading bar and the first run's consent.
  std::ofstream(dir.path() / "start.txt") << "4 click 370 725\n4.5 screenshot start.png\n4.55 quit\n";
  ASSERT_EQ(std::system((cd + "SDL_VIDEODRIVER=dummy '" + bin + "' --data '" + data +
                         "' --seed 3 --skip-tutorial --script start.txt > start.log 2>&1")
                            .c_str()),
            0);
  const std::vector<Cell> start = ReadCells(dir.path() / "start.png.json");
  ASSERT_EQ(start.size(), 49u);
  int target = -1;
  for (int i = 0; i < 49 && target < 0; ++i) {
    const int x = i % 7, y = i / 7;
    if ((x + 1 < 7 && start[i + 1].colour == start[i].colour) ||
        (y + 1 < 7 && start[i + 7].colour == start[i].colour))
      target = i;
  }
  ASSERT_GE(target, 0) << "the opening board has a pair";

  // The real window: xdotool waits for it to map, then clicks through the X server: the consent
  // dialog's agree button until the analytics log shows the agreement, then the cell. The window
  // maps before the game has built its scenes (slow under the sanitizers, on a loaded machine), and
  // a click that lands before the dialog or the board takes taps is not one, so it clicks again
  // every 0.3 s of real time until the run ends; any click that reaches the board clears tiles.
  const std::string click = std::to_string(static_cast<int>(start[target].x)) + " " +
                            std::to_string(static_cast<int>(start[target].y));
  const std::string command =
      // The X11 and GL libraries keep small allocations until exit; under AddressSanitizer their
      // leak report would fail the run, so leak checking is off for this one process (memory
      // errors are still caught, and the scripted runs check our own leaks).
      cd +
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" xvfb-run -a -s '-screen 0 800x1100x24' sh -c \"'" +
      bin + "' --data '" + data +
      "' --seed 3 --skip-tutorial --seconds 10 --screenshot end.png --profile profile > window.log 2>&1 & "
      "pid=\\$!; "
      // Bounded: a game that ends before its window maps fails the run instead of hanging it.
      "wid=\\$(timeout 120 xdotool search --sync --name '^Candrel$' | head -n 1); "
      "while kill -0 \\$pid 2>/dev/null; do "
      "if grep -qs ysxy_agree profile/analytics.jsonl; then at='" +
      click +
      "'; else at='370 725'; fi; "
      "xdotool mousemove --window \\$wid \\$at click 1 2>/dev/null; sleep 0.3; done; wait \\$pid\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<Cell> end = ReadCells(dir.path() / "end.png.json");
  ASSERT_EQ(end.size(), 49u);
  int changed = 0;
  for (int i = 0; i < 49; ++i) changed += end[i].colour != start[i].colour ? 1 : 0;
  EXPECT_GT(changed, 0) << "the click cleared tiles and the board refilled";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "end.png"));
}

}  // namespace
