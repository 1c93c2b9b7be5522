// A new player in the real window under Xvfb, clicked by real OS input (xdotool): from the loading
// bar through the consent and the whole tutorial to the first payout. Each step's screen is taken
// from the X server (xwd) and checked by its pixels at the element the step highlights; the pictures
// are kept in the build folder for people to look at.
//
// Where each step's element is comes from a scripted run of the same layout in which the bot walks
// the tutorial (its frames' sidecars say which step is on show and where its target and hole are);
// the real window is then clicked there as the steps come, which the profile's analytics log tells.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/data/Json.h"
#include "support/Commands.h"
#include "support/SourceFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

/// A picture of the X display: 0xRRGGBB pixels, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool SavePng(const fs::path& file) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
    const bool ok = surface != nullptr && IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
  }
};

/// An xwd dump of a 24-bit TrueColor window (what Xvfb serves), or nullopt for anything else.
std::optional<Picture> ReadXwd(const std::string& bytes) {
  auto field = [&](size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  if (bytes.size() < 100 || field(1) != 7 || field(2) != 2 || field(11) != 32) return std::nullopt;
  Picture picture;
  picture.width = static_cast<int>(field(4));
  picture.height = static_cast<int>(field(5));
  const bool msbFirst = field(7) != 0;
  const size_t stride = field(12), offset = field(0) + size_t{field(19)} * 12;
  if (field(14) != 0xFF0000 || field(15) != 0xFF00 || field(16) != 0xFF ||
      bytes.size() < offset + stride * picture.height)
    return std::nullopt;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset + y * stride + x * 4;
      const uint32_t v = msbFirst
                             ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]
                             : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      picture.pixels[static_cast<size_t>(y) * picture.width + x] = v & 0xFFFFFF;
    }
  return picture;
}

/// A picture file the game saved (PNG), as 0xRRGGBB pixels.
std::optional<Picture> ReadPng(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) return std::nullopt;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) return std::nullopt;
  Picture picture;
  picture.width = rgb->w;
  picture.height = rgb->h;
  picture.pixels.resize(static_cast<size_t>(rgb->w) * rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) picture.pixels[static_cast<size_t>(y) * rgb->w + x] = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(rgb);
  return picture;
}

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double cx() const { return (left + right) / 2; }
  double cy() const { return (top + bottom) / 2; }
};

std::optional<Box> BoxOf(const engine::JsonValue* v) {
  if (v == nullptr || !v->IsArray() || v->Items().size() != 4) return std::nullopt;
  const auto& i = v->Items();
  return Box{*i[0].AsDouble(), *i[1].AsDouble(), *i[2].AsDouble(), *i[3].AsDouble()};
}

double Luminance(uint32_t rgb) {
  return 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
}

/// The mean luminance of the pixels of `picture` in the band between `inner` and `outer` (boxes in
/// window pixels; the part outside the picture is left out); -1 when the band has no pixel.
double BandLuminance(const Picture& picture, const Box& inner, const Box& outer) {
  double sum = 0;
  int count = 0;
  for (int y = std::max(0, static_cast<int>(outer.top));
       y < std::min(picture.height, static_cast<int>(outer.bottom)); ++y)
    for (int x = std::max(0, static_cast<int>(outer.left));
         x < std::min(picture.width, static_cast<int>(outer.right)); ++x) {
      if (x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom) continue;
      sum += Luminance(picture.At(x, y));
      ++count;
    }
  return count > 0 ? sum / count : -1;
}

bool Overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

/// For each side of `hole`, along its middle third: the strip 3–11 pixels inside it and the strip 3–11
/// pixels outside it.
std::vector<std::pair<Box, Box>> EdgeStrips(const Box& h) {
  constexpr double kNear = 3, kFar = 11;
  const double x0 = h.left + (h.right - h.left) / 3, x1 = h.right - (h.right - h.left) / 3;
  const double y0 = h.top + (h.bottom - h.top) / 3, y1 = h.bottom - (h.bottom - h.top) / 3;
  return {
      {{h.left + kNear, y0, h.left + kFar, y1}, {h.left - kFar, y0, h.left - kNear, y1}},
      {{h.right - kFar, y0, h.right - kNear, y1}, {h.right + kNear, y0, h.right + kFar, y1}},
      {{x0, h.top + kNear, x1, h.top + kFar}, {x0, h.top - kFar, x1, h.top - kNear}},
      {{x0, h.bottom - kFar, x1, h.bottom - kNear}, {x0, h.bottom + kNear, x1, h.bottom + kFar}},
  };
}

/// The mean difference per channel between two pictures inside `box`.
double Difference(const Picture& a, const Picture& b, const Box& box) {
  double sum = 0;
  int count = 0;
  for (int y = std::max(0, static_cast<int>(box.top));
       y < std::min({a.height, b.height, static_cast<int>(box.bottom)}); ++y)
    for (int x = std::max(0, static_cast<int>(box.left));
         x < std::min({a.width, b.width, static_cast<int>(box.right)}); ++x) {
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      for (int shift : {16, 8, 0})
        sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
      count += 3;
    }
  return count > 0 ? sum / count : 255;
}

/// One tutorial step as the scripted run showed it: where to press, and its frame for reference.
struct Step {
  int number = 0;
  std::optional<Box> press;  // none: the step ends by itself
  std::optional<Box> hole;
  Box hand;
  std::optional<Box> tip;
  Picture frame;
};

constexpr std::array<int, 9> kSteps = {1, 2, 3, 4, 8, 9, 10, 11, 12};

/// The step shown after `completed` (0 before the first).
int NextStep(int completed) {
  for (int s : kSteps)
    if (s > completed) return s;
  return 13;
}

/// The steps of a scripted run's frames, each from the first frame that shows it (a frame whose
/// picture cannot be read is skipped).
std::map<int, Step> StepsOf(const fs::path& dir, int frames) {
  std::map<int, Step> steps;
  for (int i = 0; i < frames; ++i) {
    const fs::path frame = dir / ("t" + std::to_string(i) + ".png");
    engine::JsonValue doc;
    std::string error;
    if (!engine::ParseJson(testsupport::ReadWholeFile(frame.string() + ".json"), doc, error)) continue;
    const engine::JsonValue* guide = doc.Find("guide");
    const int shown = guide != nullptr ? static_cast<int>(guide->Find("shown")->AsInt64().value_or(0)) : 0;
    const std::optional<Box> hand = guide != nullptr ? BoxOf(guide->Find("hand")) : std::nullopt;
    if (shown == 0 || !hand || steps.count(shown) > 0) continue;
    std::optional<Picture> picture = ReadPng(frame);
    if (!picture) continue;
    Step step{shown,
              std::nullopt,
              BoxOf(guide->Find("hole")),
              *hand,
              BoxOf(guide->Find("tip")),
              std::move(*picture)};
    const engine::JsonValue* buttons = doc.Find("ui")->Find("buttons");
    if (shown == 1 || shown == 9) step.press = BoxOf(buttons->Find("Btn_Open"));
    if (shown == 2 || shown == 10) step.press = BoxOf(buttons->Find("Btn_GetPrize"));
    if (shown != 8 && step.hole) step.press = step.hole;
    steps[shown] = step;
  }
  return steps;
}

/// The highest tutorial step the analytics log reports completed, and whether the consent was given.
std::pair<int, bool> Progress(const fs::path& log) {
  std::istringstream lines(testsupport::ReadWholeFile(log));
  int completed = 0;
  bool agreed = false;
  for (std::string line; std::getline(lines, line);) {
    engine::JsonValue event;
    std::string error;
    if (!engine::ParseJson(line, event, error) || event.Find("event") == nullptr) continue;
    const std::string name = event.Find("event")->Text();
    agreed = agreed || name == "ysxy_agree";
    if (name == "tutorial_start")
      completed =
          std::max(completed,
                   static_cast<int>(event.Find("properties")->Find("tutorial_step")->AsInt64().value_or(0)));
  }
  return {completed, agreed};
}

/// An X server of the test's own, gone with the object.
class XServer {
 public:
  explicit XServer(const fs::path& dir) : dir_(dir) {
    std::system(("Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>'" + (dir / "display").string() +
                 "' >/dev/null 2>&1 & echo $! > '" + (dir / "xvfb.pid").string() + "'")
                    .c_str());
    for (int i = 0; i < 100 && display_.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::string text = testsupport::ReadWholeFile(dir / "display");
      if (!text.empty() && text.back() == '\n') display_ = ":" + text.substr(0, text.size() - 1);
    }
  }
  ~XServer() { std::system(("kill $(cat '" + (dir_ / "xvfb.pid").string() + "') 2>/dev/null").c_str()); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display() const { return display_; }
  /// Runs `command` with this server as the display; its exit status.
  int Run(const std::string& command) const {
    return std::system(("export DISPLAY=" + display_ + "; " + command).c_str());
  }

 private:
  fs::path dir_;
  std::string display_;
};

TEST(TutorialWindow, ANewPlayerClickedThroughTheWholeTutorialReachesTheFirstPayout) {
  if (!testsupport::HaveCommand("Xvfb") || !testsupport::HaveCommand("xdotool") ||
      !testsupport::HaveCommand("xwd"))
    GTEST_SKIP() << "Xvfb, xdotool and xwd are installed by scripts/setup";
  testsupport::TempDir dir;
  const std::string bin = CANDREL_BINARY, data = std::string(CANDREL_SOURCE_DIR) + "/data";
  const std::string cd = "cd '" + dir.path().string() + "' && ";
  const fs::path output = fs::path(CANDREL_TEST_OUTPUT) / "tutorial";
  fs::remove_all(output);
  fs::create_directories(output);

  // The scripted run: the bot walks the tutorial past the consent; a frame every half second.
  constexpr int kFrames = 36;
  {
    std::ofstream script(dir.path() / "tutorial.txt");
    script << "4 click 370 725\n4.5 bot\n";
    for (int i = 0; i < kFrames; ++i) script << 4.75 + i * 0.5 << " screenshot t" << i << ".png\n";
    script << 4.75 + kFrames * 0.5 << " quit\n";
  }
  ASSERT_EQ(std::system((cd + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + bin + "' --data '" + data +
                         "' --seed 3 --script tutorial.txt > scripted.log 2>&1")
                            .c_str()),
            0);
  const std::map<int, Step> steps = StepsOf(dir.path(), kFrames);
  for (int s : kSteps) ASSERT_EQ(steps.count(s), 1u) << "the scripted run never showed step " << s;

  // The real window, clicked as the steps come: the consent, then each step's element once its
  // screen is up (its hand where the scripted run had it), until the tutorial is done.
  XServer x(dir.path());
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  const fs::path profile = dir.path() / "profile";
  ASSERT_EQ(x.Run(cd + "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" SDL_AUDIODRIVER=dummy '" + bin +
                  "' --data '" + data + "' --seed 3 --seconds 45 --screenshot end.png --profile profile" +
                  " > window.log 2>&1 & echo $! > '" + (dir.path() / "game.pid").string() + "'"),
            0);
  const std::string pid = "$(cat '" + (dir.path() / "game.pid").string() + "')";
  ASSERT_EQ(x.Run("timeout 120 xdotool search --sync --name '^Candrel$' 2>/dev/null | head -n 1 > '" +
                  (dir.path() / "wid").string() + "'"),
            0);
  std::string wid = testsupport::ReadWholeFile(dir.path() / "wid");
  while (!wid.empty() && (wid.back() == '\n' || wid.back() == ' ')) wid.pop_back();
  ASSERT_FALSE(wid.empty()) << "the window never mapped\n"
                            << testsupport::ReadWholeFile(dir.path() / "window.log");

  auto click = [&](double px, double py) {
    x.Run("xdotool mousemove --window " + wid + " " + std::to_string(static_cast<int>(px)) + " " +
          std::to_string(static_cast<int>(py)) + " click 1 2>/dev/null");
  };
  auto capture = [&]() -> std::optional<Picture> {
    const fs::path file = dir.path() / "window.xwd";
    if (x.Run("xwd -silent -id " + wid + " > '" + file.string() + "' 2>/dev/null") != 0) return std::nullopt;
    return ReadXwd(testsupport::ReadWholeFile(file));
  };

  std::map<int, Picture> seen;  // each step's screen in the real window
  int waitingFor = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  while (std::chrono::steady_clock::now() < deadline && x.Run("kill -0 " + pid + " 2>/dev/null") == 0) {
    const auto [completed, agreed] = Progress(profile / "analytics.jsonl");
    if (completed >= 13) {
      // The tutorial is over at the first press, which starts the WeChat login; once bound, the
      // player presses again and the payout is made.
      if (testsupport::ReadWholeFile(profile / "analytics.jsonl").find("\"withdraw_success\"") !=
          std::string::npos)
        break;
      click(steps.at(12).press->cx(), steps.at(12).press->cy());
    } else if (!agreed) {
      click(370, 725);
    } else {
      const int next = NextStep(completed);
      const Step& step = steps.at(next);
      if (next != waitingFor) {
        std::optional<Picture> screen = capture();
        // The step is up once the hand is drawn where the scripted run drew it.
        if (screen && Difference(*screen, step.frame, step.hand) < 24) {
          seen[next] = *screen;
          waitingFor = next;
        }
      }
      if (next == waitingFor && step.press) click(step.press->cx(), step.press->cy());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  x.Run("while kill -0 " + pid + " 2>/dev/null; do sleep 0.2; done");
  EXPECT_EQ(Progress(profile / "analytics.jsonl").first, 13)
      << "the tutorial did not end\n"
      << testsupport::ReadWholeFile(dir.path() / "window.log");

  // Every step was on the screen, its hand at its element; a masked step darkens the screen around
  // the hole and leaves the hole as it is.
  for (int s : kSteps) {
    SCOPED_TRACE("step " + std::to_string(s));
    const auto it = seen.find(s);
    ASSERT_NE(it, seen.end()) << "never seen in the window";
    const Picture& screen = it->second;
    EXPECT_TRUE(screen.SavePng(output / ("step-" + std::to_string(s) + ".png")));
    const Step& step = steps.at(s);
    EXPECT_LT(Difference(screen, step.frame, step.hand), 24) << "the hand is not at its element";
    if (step.hole) {
      // Each side of the hole that neither the hand nor the tip covers: a strip just outside it is
      // darkened against the strip just inside.
      int sides = 0;
      for (const auto& [in, out] : EdgeStrips(*step.hole)) {
        if (Overlaps(out, step.hand) || (step.tip && Overlaps(out, *step.tip)) || out.top < 0 ||
            out.left < 0 || out.bottom > screen.height || out.right > screen.width)
          continue;
        const double inside = BandLuminance(screen, Box{}, in), outside = BandLuminance(screen, Box{}, out);
        EXPECT_LT(outside, inside * 0.6)
            << "a side of the hole: outside " << outside << ", inside " << inside;
        ++sides;
      }
      EXPECT_GT(sides, 0) << "no side of the hole to look at";
    }
  }

  // The window's last frame: the tutorial over, the board of the later levels.
  engine::JsonValue end;
  std::string error;
  ASSERT_TRUE(engine::ParseJson(testsupport::ReadWholeFile(dir.path() / "end.png.json"), end, error))
      << error;
  EXPECT_EQ(end.Find("guide")->Find("step")->AsInt64(), 13);
  EXPECT_EQ(end.Find("guide")->Find("shown")->AsInt64(), 0);
  EXPECT_EQ(end.Find("cells")->Items().size(), 49u);
  EXPECT_NE(testsupport::ReadWholeFile(profile / "analytics.jsonl").find("\"withdraw_success\""),
            std::string::npos)
      << "the first payout\n"
      << testsupport::ReadWholeFile(dir.path() / "window.log");
  fs::copy_file(profile / "analytics.jsonl", output / "analytics.jsonl",
                fs::copy_options::overwrite_existing);
}

}  // namespace
