// The real candrel window, driven by a script under SDL's dummy video driver with the software
// renderer: the frames it saves are checked by their pixels against the board it reports.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Cell {
  float x = 0, y = 0;
  int colour = -1;
  bool booster = false;
  int boosterType = -1;
};

struct Frame {
  std::vector<Cell> cells;
  std::vector<std::array<double, 3>> means;  // mean colour around each cell's centre
};

class WindowScript : public testing::Test {
 protected:
  testsupport::TempDir dir;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  /// The loading bar is full by 3.4 s on a first run; the consent dialog is then clicked through, and
  /// the board has started by kBoardTime, where every script's own time starts.
  static constexpr double kConsentTime = 4.0;
  static constexpr double kBoardTime = 4.5;

  /// Where the consent dialog's agree button is in a window of `options` ("--window WxH" or none).
  static std::string ConsentClick(const std::string& options) {
    int w = 540, h = 960;
    if (const size_t at = options.find("--window "); at != std::string::npos)
      std::sscanf(options.c_str() + at + 9, "%dx%d", &w, &h);
    const double scale = std::min(w / 540.0, h / 960.0);
    const int x = static_cast<int>((w - 540 * scale) / 2 + 370 * scale);
    const int y = static_cast<int>((h - 960 * scale) / 2 + 725 * scale);
    return std::to_string(x) + " " + std::to_string(y);
  }

  /// Runs the script with `seed` from the board's start: through the loading bar and the consent
  /// first, then the script with its times counted from kBoardTime. `options` go to candrel too
  /// (e.g. "--window 540x1170").
  int Run(uint64_t seed, const std::string& script, const std::string& options = "") {
    std::ostringstream shifted;
    shifted << kConsentTime << " click " << ConsentClick(options) << "\n";
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      double at = 0;
      std::string rest;
      if (!(words >> at)) continue;
      std::getline(words, rest);
      shifted << (at + kBoardTime) << rest << "\n";
    }
    return RunRaw(seed, shifted.str(), options);
  }

  /// Runs the script as it stands, from the launch.
  int RunRaw(uint64_t seed, const std::string& script, const std::string& options = "") {
    const fs::path file = dir.path() / "script.txt";
    std::ofstream(file) << script;
    const std::string command = "cd '" + dir.path().string() + "' && '" + CANDREL_BINARY + "' --data '" +
                                CANDREL_SOURCE_DIR + "/data' --skip-tutorial --seed " + std::to_string(seed) + " " + options +
                                " --script '" + file.string() + "' > '" + (dir.path() / "out.txt").string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }

  Frame Load(const std::string& name) {
    Frame f;
    std::ifstream in(dir.path() / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    engine::JsonValue doc;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(text.str(), doc, error)) << error;
    for (const engine::JsonValue& c : doc.Find("cells")->Items())
      f.cells.push_back({static_cast<float>(*c.Find("x")->AsDouble()),
                         static_cast<float>(*c.Find("y")->AsDouble()),
                         static_cast<int>(*c.Find("colour")->AsInt64()), c.Find("booster")->BoolValue(),
                         static_cast<int>(*c.Find("boosterType")->AsInt64())});
    SDL_Surface* loaded = IMG_Load((dir.path() / name).string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (loaded == nullptr) return f;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const float cellSize = f.cells.size() > 1 ? std::fabs(f.cells[1].x - f.cells[0].x) : 10;
    const int half = static_cast<int>(cellSize * 0.3f);
    for (const Cell& c : f.cells) {
      std::array<double, 3> sum{0, 0, 0};
      int n = 0;
      for (int y = static_cast<int>(c.y) - half; y <= static_cast<int>(c.y) + half; ++y)
        for (int x = static_cast<int>(c.x) - half; x <= static_cast<int>(c.x) + half; ++x) {
          if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
          const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
          for (int k = 0; k < 3; ++k) sum[k] += p[k];
          ++n;
        }
      for (double& v : sum) v /= n > 0 ? n : 1;
      f.means.push_back(sum);
    }
    SDL_FreeSurface(s);
    return f;
  }

  static double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  }

  /// Each colour's look on screen, checked to be consistent within a colour and distinct across.
  static std::map<int, std::array<double, 3>> Looks(const Frame& f) {
    std::map<int, std::array<double, 3>> looks;
    for (size_t i = 0; i < f.cells.size(); ++i) {
      if (f.cells[i].booster || f.cells[i].colour < 0) continue;
      auto [it, fresh] = looks.emplace(f.cells[i].colour, f.means[i]);
      if (!fresh) {
        EXPECT_LT(Distance(it->second, f.means[i]), 12) << "cell " << i << " looks unlike its colour";
      }
    }
    for (auto a = looks.begin(); a != looks.end(); ++a)
      for (auto b = std::next(a); b != looks.end(); ++b)
        EXPECT_GT(Distance(a->second, b->second), 30) << "colours " << a->first << " and " << b->first;
    return looks;
  }

  static std::vector<int> LargestGroup(const Frame& f) {
    std::vector<int> best;
    std::vector<bool> seen(49, false);
    for (int start = 0; start < 49; ++start) {
      if (seen[start] || f.cells[start].colour < 0) continue;
      std::vector<int> group{start}, stack{start};
      seen[start] = true;
      while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        const int x = c % 7, y = c / 7;
        for (const auto& [dx, dy] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
          const int nx = x + dx, ny = y + dy, n = nx + ny * 7;
          if (nx < 0 || nx >= 7 || ny < 0 || ny >= 7 || seen[n] || f.cells[n].colour != f.cells[c].colour)
            continue;
          seen[n] = true;
          group.push_back(n);
          stack.push_back(n);
        }
      }
      if (group.size() > best.size()) best = group;
    }
    return best;
  }
};

TEST_F(WindowScript, BoardShowsItsTilesATapClearsAGroupAndALargeGroupLeavesABooster) {
  // Find a seed whose opening board has a group large enough for a booster.
  uint64_t seed = 0;
  Frame start;
  std::vector<int> group;
  for (uint64_t s = 1; s <= 30 && group.size() < 5; ++s) {
    ASSERT_EQ(Run(s, "2 screenshot start.png\n2.05 quit\n"), 0) << "candrel failed";
    start = Load("start.png");
    group = LargestGroup(start);
    seed = s;
  }
  ASSERT_EQ(start.cells.size(), 49u);
  ASSERT_GE(group.size(), 5u) << "no opening board with a group of five in 30 seeds";
  const auto looks = Looks(start);
  EXPECT_EQ(looks.size(), 5u) << "all five colours are on the board";

  const int tapped = group.front();
  ASSERT_EQ(Run(seed, "2.2 tap " + std::to_string(tapped) + "\n5.0 screenshot after.png\n5.05 quit\n"), 0);
  const Frame after = Load("after.png");
  ASSERT_EQ(after.cells.size(), 49u);
  int boosters = 0;
  for (const Cell& c : after.cells) boosters += c.booster ? 1 : 0;
  EXPECT_EQ(boosters, 1) << "the group left a booster (gravity may have moved it down its column)";
  int changed = 0;
  for (int cell : group) changed += after.cells[cell].colour != start.cells[cell].colour ? 1 : 0;
  EXPECT_GT(changed, 0) << "the group's cells changed";
  for (int i = 0; i < 49; ++i) {
    if (after.cells[i].booster) {
      for (const auto& [colour, look] : looks)
        EXPECT_GT(Distance(after.means[i], look), 12) << "the booster at " << i << " looks like a plain tile";
    } else if (after.cells[i].colour >= 0) {
      EXPECT_LT(Distance(after.means[i], looks.at(after.cells[i].colour)), 12) << "cell " << i;
    }
  }
}

/// The battle facts of a frame's sidecar.
struct BattleFacts {
  int level = 0, enemyHp = 0, enemyMaxHp = 0;
  double enemyFill = 0, cardTime = 0, bannerProgress = 0;
  std::string card, cardLabel, banner, bannerLabel;
  std::array<double, 4> enemyBar{}, cardRect{}, bannerLabelRect{}, cloudRect{};
  bool hasBar = false, hasCard = false, hasBannerLabel = false, hasCloud = false;
};

/// Reads a [left, top, right, bottom] rect; false when `v` is not one (null: not on show).
bool ReadRect(const engine::JsonValue* v, std::array<double, 4>& out) {
  if (v == nullptr || v->Items().size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) out[i] = *v->Items()[i].AsDouble();
  return true;
}

/// A frame's sidecar document (null, with a failure, when it does not parse).
engine::JsonValue ReadSidecar(const fs::path& sidecar) {
  std::ifstream in(sidecar);
  std::stringstream text;
  text << in.rdbuf();
  engine::JsonValue doc;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text.str(), doc, error)) << sidecar << ": " << error;
  return doc;
}

BattleFacts ReadBattle(const fs::path& sidecar) {
  BattleFacts b;
  const engine::JsonValue doc = ReadSidecar(sidecar);
  const engine::JsonValue* battle = doc.Find("battle");
  if (battle == nullptr) return b;
  b.level = static_cast<int>(*battle->Find("level")->AsInt64());
  b.enemyHp = static_cast<int>(*battle->Find("enemyHp")->AsInt64());
  b.enemyMaxHp = static_cast<int>(*battle->Find("enemyMaxHp")->AsInt64());
  b.enemyFill = *battle->Find("enemyFill")->AsDouble();
  b.card = battle->Find("card")->Text();
  b.cardTime = *battle->Find("cardTime")->AsDouble();
  b.hasBar = ReadRect(battle->Find("enemyBar"), b.enemyBar);
  b.hasCard = ReadRect(battle->Find("cardRect"), b.cardRect);
  b.cardLabel = battle->Find("cardLabel")->Text();
  b.banner = battle->Find("banner")->Text();
  b.bannerProgress = *battle->Find("bannerProgress")->AsDouble();
  b.bannerLabel = battle->Find("bannerLabel")->Text();
  b.hasBannerLabel = ReadRect(battle->Find("bannerLabelRect"), b.bannerLabelRect);
  b.hasCloud = ReadRect(battle->Find("cloudRect"), b.cloudRect);
  return b;
}

/// Pixels of `file` inside `rect` (window pixels) that `pick` accepts, and the rect's mean colour.
int CountPixels(const fs::path& file, const std::array<double, 4>& rect,
                const std::function<bool(const Uint8*)>& pick, std::array<double, 3>* mean = nullptr) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int count = 0, n = 0;
  std::array<double, 3> sum{0, 0, 0};
  for (int y = std::max(0, static_cast<int>(rect[1])); y < std::min(s->h, static_cast<int>(rect[3])); ++y)
    for (int x = std::max(0, static_cast<int>(rect[0])); x < std::min(s->w, static_cast<int>(rect[2])); ++x) {
      const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      count += pick(p) ? 1 : 0;
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++n;
    }
  SDL_FreeSurface(s);
  if (mean != nullptr)
    for (int k = 0; k < 3; ++k) (*mean)[k] = sum[k] / (n > 0 ? n : 1);
  return count;
}

TEST_F(WindowScript, ClearingTilesShowsASkillCardAndTheEnemysHealthBarDrops) {
  // The bot clears groups; a frame every half second shows what the battle does with them.
  std::string script = "0 screenshot f0.png\n0.1 bot\n";
  constexpr int kFrames = 70;
  for (int i = 1; i <= kFrames; ++i)
    script += std::to_string(i * 0.5) + " screenshot f" + std::to_string(i) + ".png\n";
  script += std::to_string(kFrames * 0.5 + 0.05) + " quit\n";
  ASSERT_EQ(Run(7, script), 0) << "candrel failed";

  const BattleFacts start = ReadBattle(dir.path() / "f0.png.json");
  ASSERT_TRUE(start.hasBar);
  EXPECT_GT(start.enemyMaxHp, 0);
  EXPECT_EQ(start.enemyHp, start.enemyMaxHp);
  const auto green = [](const Uint8* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; };
  const int fullGreen = CountPixels(dir.path() / "f0.png", start.enemyBar, green);
  ASSERT_GT(fullGreen, 50) << "the full health bar shows its green fill";

  int cardFrame = -1, hurtFrame = -1;
  for (int i = 1; i <= kFrames && (cardFrame < 0 || hurtFrame < 0); ++i) {
    const BattleFacts b = ReadBattle(dir.path() / ("f" + std::to_string(i) + ".png.json"));
    if (cardFrame < 0 && b.hasCard && b.cardTime > 0.3 && b.cardTime < 0.9) {
      cardFrame = i;
      // The card covers its part of the screen: that part no longer looks as it did at the start.
      std::array<double, 3> before{}, during{};
      const auto any = [](const Uint8*) { return true; };
      CountPixels(dir.path() / "f0.png", b.cardRect, any, &before);
      CountPixels(dir.path() / ("f" + std::to_string(i) + ".png"), b.cardRect, any, &during);
      EXPECT_GT(Distance(before, during), 25) << "the card " << b.card << " is drawn in frame " << i;
    }
    // Two seconds after a hit both fills have settled.
    if (cardFrame >= 0 && hurtFrame < 0 && b.enemyHp < b.enemyMaxHp && b.hasBar && i + 4 <= kFrames) {
      const BattleFacts later = ReadBattle(dir.path() / ("f" + std::to_string(i + 4) + ".png.json"));
      if (later.hasBar && later.enemyHp > 0 && later.enemyFill < 0.95) {
        hurtFrame = i + 4;
        const int g =
            CountPixels(dir.path() / ("f" + std::to_string(hurtFrame) + ".png"), later.enemyBar, green);
        EXPECT_LT(g, fullGreen * (later.enemyFill + 0.08)) << "frame " << hurtFrame;
        EXPECT_GT(g, fullGreen * (later.enemyFill - 0.15)) << "frame " << hurtFrame;
      }
    }
  }
  EXPECT_GE(cardFrame, 0) << "no skill card showed in " << kFrames / 2 << " s of play";
  EXPECT_GE(hurtFrame, 0) << "the enemy's health bar never dropped";
}

TEST_F(WindowScript, BannersSayWhatHappenedAndTheHealthBarStaysAboveTheThunderCloud) {
  // Seed 1 plays a thunder skill and wins its first level within the frames taken.
  std::string script = "0 screenshot f0.png\n0.1 bot\n";
  constexpr int kFrames = 130;
  const auto at = [](int i) { return 14 + i * 0.25; };
  for (int i = 1; i <= kFrames; ++i)
    script += std::to_string(at(i)) + " screenshot f" + std::to_string(i) + ".png\n";
  script += std::to_string(at(kFrames) + 0.05) + " quit\n";
  ASSERT_EQ(Run(1, script), 0) << "candrel failed";
  const BattleFacts start = ReadBattle(dir.path() / "f0.png.json");
  ASSERT_TRUE(start.hasBar);
  const auto green = [](const Uint8* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; };
  const int fullGreen = CountPixels(dir.path() / "f0.png", start.enemyBar, green);
  ASSERT_GT(fullGreen, 50);

  // The label's cream fill and its dark outline both show where the label stands.
  const auto cream = [](const Uint8* p) { return p[0] > 225 && p[1] > 215 && p[2] > 160; };
  const auto dark = [](const Uint8* p) { return p[0] < 60 && p[1] < 80 && p[2] > 60 && p[2] > p[0] + 30; };
  int wonFrames = 0, levelFrames = 0, cloudFrames = 0, namedCards = 0;
  for (int i = 1; i <= kFrames; ++i) {
    const fs::path png = dir.path() / ("f" + std::to_string(i) + ".png");
    const BattleFacts b = ReadBattle(dir.path() / ("f" + std::to_string(i) + ".png.json"));
    if (!b.card.empty()) {
      EXPECT_FALSE(b.cardLabel.empty()) << "the card " << b.card << " in frame " << i << " names its skill";
      ++namedCards;
    }
    // Landed and not yet fading: the label stands where its rect says.
    if (!b.banner.empty() && b.hasBannerLabel && b.bannerProgress > 0.35 && b.bannerProgress < 0.75) {
      const bool won = b.banner == "animation02";
      EXPECT_EQ(b.bannerLabel, won ? "胜利" : "第" + std::to_string(b.level) + "关") << "frame " << i;
      EXPECT_GT(CountPixels(png, b.bannerLabelRect, cream), 150) << "the banner's text in frame " << i;
      EXPECT_GT(CountPixels(png, b.bannerLabelRect, dark), 100) << "its outline in frame " << i;
      (won ? wonFrames : levelFrames)++;
    }
    // Under the cloud the bar still shows its whole remaining fill, and none of the cloud's pale
    // greys or the bolt's highlights: the bar's own colours are dark, orange and green.
    if (b.hasCloud && b.hasBar && b.enemyHp > 0 && b.cloudRect[3] > b.enemyBar[1] &&
        b.cloudRect[1] < b.enemyBar[3] && b.cloudRect[0] < b.enemyBar[2] && b.cloudRect[2] > b.enemyBar[0]) {
      const int g = CountPixels(png, b.enemyBar, green);
      EXPECT_GT(g, fullGreen * (b.enemyFill - 0.15)) << "the cloud covers the bar in frame " << i;
      const auto pale = [](const Uint8* p) { return p[0] > 200 && p[1] >= 224 && p[2] > 100; };
      EXPECT_LT(CountPixels(png, b.enemyBar, pale), 10) << "the thunder is drawn over the bar in frame " << i;
      ++cloudFrames;
    }
  }
  EXPECT_GT(wonFrames, 0) << "no won banner in the frames";
  EXPECT_GT(levelFrames, 0) << "no level banner in the frames";
  EXPECT_GT(cloudFrames, 0) << "no thunder cloud over the bar in the frames";
  EXPECT_GT(namedCards, 0);
}

/// A saved frame's pixels, as RGBA.
class Picture {
 public:
  explicit Picture(const fs::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      s_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (s_ != nullptr) SDL_FreeSurface(s_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return s_ != nullptr; }
  int width() const { return s_->w; }
  int height() const { return s_->h; }
  const Uint8* At(int x, int y) const {
    return static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
  }
  /// The mean colour of the pixels in [x0, x1) × [y0, y1), cut to the picture.
  std::array<double, 3> Mean(double x0, double y0, double x1, double y1) const {
    std::array<double, 3> sum{0, 0, 0};
    int n = 0;
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(s_->h, static_cast<int>(y1)); ++y)
      for (int x = std::max(0, static_cast<int>(x0)); x < std::min(s_->w, static_cast<int>(x1)); ++x) {
        for (int k = 0; k < 3; ++k) sum[k] += At(x, y)[k];
        ++n;
      }
    for (double& v : sum) v /= n > 0 ? n : 1;
    return sum;
  }

 private:
  SDL_Surface* s_ = nullptr;
};

/// The board facts of a frame's sidecar.
struct BoardFacts {
  std::array<double, 4> frame{}, hand{};  // [left, top, right, bottom] in window pixels
  bool hasFrame = false, hasHand = false, locked = false;
  int hintCell = -1;
};

BoardFacts ReadBoard(const fs::path& sidecar) {
  BoardFacts b;
  const engine::JsonValue doc = ReadSidecar(sidecar);
  b.hasFrame = ReadRect(doc.Find("frame"), b.frame);
  b.hasHand = ReadRect(doc.Find("hand"), b.hand);
  b.locked = doc.Find("locked") != nullptr && doc.Find("locked")->BoolValue();
  if (const engine::JsonValue* cell = doc.Find("hintCell")) b.hintCell = static_cast<int>(*cell->AsInt64());
  return b;
}

double Brightness(const std::array<double, 3>& c) {
  return (c[0] + c[1] + c[2]) / 3;
}

TEST_F(WindowScript, RefilledTilesComeInAtTheBoardsTopEdgeAfterAVerticalRocket) {
  // A seed whose opening group of five or more leaves a vertical rocket.
  constexpr int kVerticalRocket = 1;
  uint64_t seed = 0;
  int tapped = -1, rocket = -1;
  for (uint64_t s = 1; s <= 30 && rocket < 0; ++s) {
    ASSERT_EQ(Run(s, "2 screenshot o.png\n2.05 quit\n"), 0) << "candrel failed";
    const std::vector<int> group = LargestGroup(Load("o.png"));
    if (group.size() < 5) continue;
    ASSERT_EQ(Run(s, "2.2 tap " + std::to_string(group.front()) + "\n4.5 screenshot b.png\n4.55 quit\n"), 0);
    const Frame b = Load("b.png");
    for (int i = 0; i < static_cast<int>(b.cells.size()) && rocket < 0; ++i)
      if (b.cells[i].boosterType == kVerticalRocket) {
        seed = s;
        tapped = group.front();
        rocket = i;
      }
  }
  ASSERT_GE(rocket, 0) << "no opening group in 30 seeds leaves a vertical rocket";

  // The rocket clears its column; the seven new tiles fall in from above the board.
  constexpr int kFrames = 24;
  std::string script = "2.2 tap " + std::to_string(tapped) + "\n4.5 screenshot r0.png\n4.6 tap " +
                       std::to_string(rocket) + "\n";
  for (int i = 1; i <= kFrames; ++i)
    script += std::to_string(4.6 + i * 0.05) + " screenshot r" + std::to_string(i) + ".png\n";
  script += std::to_string(4.6 + kFrames * 0.05 + 0.05) + " quit\n";
  ASSERT_EQ(Run(seed, script), 0);
  const BoardFacts board = ReadBoard(dir.path() / "r0.png.json");
  ASSERT_TRUE(board.hasFrame);
  const Frame before = Load("r0.png");
  const int column = rocket % 7;
  const float cell = std::fabs(before.cells[1].x - before.cells[0].x);
  const float x = before.cells[column].x, top = static_cast<float>(board.frame[1]);
  ASSERT_GT(top, 1.5f * cell) << "the frame leaves room above it for the check";

  // The first frame whose column is full again, with its tiles still falling.
  std::vector<Frame> frames;
  int refill = -1;
  for (int i = 0; i <= kFrames; ++i) {
    frames.push_back(Load("r" + std::to_string(i) + ".png"));
    bool full = true, wasEmpty = false;
    for (int y = 0; y < 7; ++y) {
      full = full && frames[i].cells[column + 7 * y].colour >= 0;
      wasEmpty = wasEmpty || (i > 0 && frames[i - 1].cells[column + 7 * y].colour < 0);
    }
    if (refill < 0 && full && wasEmpty) refill = i;
  }
  ASSERT_GE(refill, 1) << "the column never refilled";
  ASSERT_LE(refill + 8, kFrames);
  const Frame& settled = frames[refill + 8];
  EXPECT_GT(Distance(frames[refill].means[column], settled.means[column]), 12)
      << "the first refilled frame shows the top tile still on its way";

  // Above the frame over that column, every falling frame shows what was there before the rocket.
  const Picture reference(dir.path() / "r0.png");
  ASSERT_TRUE(reference.ok());
  const auto above = [&](const Picture& p) {
    return p.Mean(x - cell * 0.45f, top - cell * 1.5f, x + cell * 0.45f, top - 1);
  };
  for (int i = refill; i < refill + 6; ++i) {
    const Picture shot(dir.path() / ("r" + std::to_string(i) + ".png"));
    ASSERT_TRUE(shot.ok());
    EXPECT_LT(Distance(above(shot), above(reference)), 8)
        << "tile pixels above the board's frame in frame r" << i;
  }
}

TEST_F(WindowScript, TheLockDimsTheBoardWhileAnExchangeHoldsIt) {
  // The bot plays until the battle locks the board; a frame every half second.
  constexpr int kFrames = 50;
  std::string script = "2 screenshot l0.png\n2.1 bot\n";
  for (int i = 1; i <= kFrames; ++i)
    script += std::to_string(2 + i * 0.5) + " screenshot l" + std::to_string(i) + ".png\n";
  script += std::to_string(2 + kFrames * 0.5 + 0.05) + " quit\n";
  ASSERT_EQ(Run(7, script), 0) << "candrel failed";
  const auto looks = Looks(Load("l0.png"));
  const BoardFacts opening = ReadBoard(dir.path() / "l0.png.json");
  ASSERT_TRUE(opening.hasFrame);
  // A stretch of the frame's left rim, outside the dim: the battle's own full-screen shade darkens it
  // as much as the board, so the board is measured against it.
  const std::array<double, 4>& fr = opening.frame;
  const double fw = fr[2] - fr[0], fh = fr[3] - fr[1];
  const auto rim = [&](const Picture& p) {
    return Brightness(
        p.Mean(fr[0] + fw * 12 / 512, fr[1] + fh * 0.2, fr[0] + fw * 24 / 512, fr[1] + fh * 0.4));
  };
  const double rimAtStart = rim(Picture(dir.path() / "l0.png"));

  // Each plain tile's brightness against its colour's look in the opening frame, over the rim's; the
  // median over the board shrugs off the odd effect over a cell.
  const auto dimming = [&](const std::string& name) {
    const Frame f = Load(name);
    std::vector<double> ratios;
    for (size_t c = 0; c < f.cells.size(); ++c)
      if (!f.cells[c].booster && looks.count(f.cells[c].colour) == 1)
        ratios.push_back(Brightness(f.means[c]) / Brightness(looks.at(f.cells[c].colour)));
    std::sort(ratios.begin(), ratios.end());
    const double shade = rim(Picture(dir.path() / name)) / rimAtStart;
    return ratios.empty() || shade <= 0 ? 0.0 : ratios[ratios.size() / 2] / shade;
  };
  int locked = 0, free = 0;
  for (int i = 2; i <= kFrames; ++i) {
    const std::string name = "l" + std::to_string(i) + ".png";
    const BoardFacts now = ReadBoard(dir.path() / (name + ".json"));
    const BoardFacts earlier = ReadBoard(dir.path() / ("l" + std::to_string(i - 1) + ".png.json"));
    if (now.locked != earlier.locked) continue;  // the dim may still be fading in
    const double m = dimming(name);
    if (now.locked) {
      ++locked;
      EXPECT_GT(m, 0.55) << "the board still shows through the dim in " << name;
      EXPECT_LT(m, 0.8) << "the locked board is dimmed in " << name;
    } else {
      ++free;
      EXPECT_GT(m, 0.9) << "the free board is not dimmed in " << name;
    }
  }
  EXPECT_GT(locked, 0) << "the battle never held the board for a second";
  EXPECT_GT(free, 0);
}

TEST_F(WindowScript, TheHintHandIsDrawnOverTheTileItPointsAt) {
  // Left alone, the board hints a group after the shipped pause and shows the hand on its first tile.
  ASSERT_EQ(Run(4, "6 screenshot h.png\n6.05 quit\n"), 0) << "candrel failed";
  const BoardFacts board = ReadBoard(dir.path() / "h.png.json");
  ASSERT_GE(board.hintCell, 0) << "no hint after six idle seconds";
  ASSERT_TRUE(board.hasHand);
  const Frame f = Load("h.png");
  const Cell& tile = f.cells[board.hintCell];
  const float cell = std::fabs(f.cells[1].x - f.cells[0].x);
  const Picture shot(dir.path() / "h.png");
  const Picture hand(fs::path(CANDREL_SOURCE_DIR) / "data/Sprites/Effects/hint_hand.png");
  ASSERT_TRUE(shot.ok() && hand.ok());

  // The hand's opaque inside (two pixels clear of its outline's soft edge), where it lies over the
  // tile's face, shows in the frame as the hand's own colours.
  const auto solid = [&](int u, int v) {
    for (int dv = -2; dv <= 2; ++dv)
      for (int du = -2; du <= 2; ++du) {
        const int a = u + du, b = v + dv;
        if (a < 0 || b < 0 || a >= hand.width() || b >= hand.height() || hand.At(a, b)[3] < 255) return false;
      }
    return true;
  };
  int sampled = 0, shown = 0;
  const double w = board.hand[2] - board.hand[0], h = board.hand[3] - board.hand[1];
  for (int v = 0; v < hand.height(); ++v)
    for (int u = 0; u < hand.width(); ++u) {
      if (!solid(u, v)) continue;
      const double sx = board.hand[0] + (u + 0.5) / hand.width() * w;
      const double sy = board.hand[1] + (v + 0.5) / hand.height() * h;
      if (std::fabs(sx - tile.x) > cell * 0.35 || std::fabs(sy - tile.y) > cell * 0.35) continue;
      const Uint8* p = shot.At(static_cast<int>(sx), static_cast<int>(sy));
      const Uint8* q = hand.At(u, v);
      ++sampled;
      shown += Distance({double(p[0]), double(p[1]), double(p[2])},
                        {double(q[0]), double(q[1]), double(q[2])}) < 40;
    }
  ASSERT_GT(sampled, 100) << "the hand lies over the tile's face";
  EXPECT_GT(shown, sampled * 0.85) << shown << " of " << sampled
                                   << " of the hand's pixels show over its tile";
}

TEST_F(WindowScript, ATallWindowShowsTheBackgroundAroundTheDesignAreaWhichStaysInPlace) {
  ASSERT_EQ(Run(4, "2 screenshot std.png\n2.05 quit\n"), 0) << "candrel failed";
  ASSERT_EQ(Run(4, "2 screenshot tall.png\n2.05 quit\n", "--window 540x1170"), 0) << "candrel failed";
  const Frame standard = Load("std.png"), tall = Load("tall.png");
  const Picture shot(dir.path() / "tall.png");
  ASSERT_TRUE(shot.ok());
  ASSERT_EQ(shot.width(), 540);
  ASSERT_EQ(shot.height(), 1170);
  // The 540 × 960 design area sits in the middle, 105 pixels from the top and from the bottom.
  ASSERT_EQ(tall.cells.size(), standard.cells.size());
  for (size_t i = 0; i < tall.cells.size(); ++i) {
    EXPECT_NEAR(tall.cells[i].x, standard.cells[i].x, 0.5) << "cell " << i;
    EXPECT_NEAR(tall.cells[i].y, standard.cells[i].y + 105, 0.5) << "cell " << i;
    EXPECT_LT(Distance(tall.means[i], standard.means[i]), 6)
        << "cell " << i << " looks as in the standard window";
  }
  // The bands above and below it show the scene's background, not the window's clear colour, and
  // run on from the design area's edge rows without a seam.
  const std::array<double, 3> clear{34, 30, 52};
  const auto top = shot.Mean(0, 0, 540, 100), bottom = shot.Mean(0, 1070, 540, 1170);
  EXPECT_GT(Distance(top, clear), 80) << "the top band shows the sky";
  EXPECT_GT(Distance(bottom, clear), 80) << "the bottom band shows the meadow";
  EXPECT_LT(Distance(shot.Mean(0, 100, 540, 105), shot.Mean(0, 105, 540, 110)), 20) << "no seam at the top";
}

TEST_F(WindowScript, TheSameSeedGivesTheSameFrames) {
  ASSERT_EQ(Run(4, "0.1 tap 24\n1.2 screenshot a.png\n1.25 quit\n"), 0);
  fs::rename(dir.path() / "a.png", dir.path() / "first.png");
  ASSERT_EQ(Run(4, "0.1 tap 24\n1.2 screenshot a.png\n1.25 quit\n"), 0);
  std::ifstream a(dir.path() / "first.png", std::ios::binary), b(dir.path() / "a.png", std::ios::binary);
  const std::string x((std::istreambuf_iterator<char>(a)), {}), y((std::istreambuf_iterator<char>(b)), {});
  ASSERT_FALSE(x.empty());
  EXPECT_EQ(x, y);
}

TEST_F(WindowScript, ABadScriptIsRefusedWithItsLine) {
  // Each bad line sits on line 2, after a good one; the run stops before any window opens.
  for (const char* bad : {"0.1 jump 3", "0.1 tap foo", "0.1 tap 49", "0.1 tap -1", "0.1 tap 3 4",
                          "0.1 quit now", "-1 bot", "0.1 screenshot"}) {
    EXPECT_NE(RunRaw(1, std::string("0 screenshot a.png\n") + bad + "\n"), 0) << bad;
    std::ifstream in(dir.path() / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(out.find("script.txt:2:"), std::string::npos) << bad << ": " << out;
    EXPECT_EQ(out.find("text: font"), std::string::npos) << bad << ": a window opened first";
  }
}

}  // namespace

namespace {

/// The open dialogs and the "Btn_" buttons on show in a frame's sidecar.
struct UiFacts {
  std::vector<std::string> dialogs;
  std::map<std::string, std::array<double, 4>> buttons;
};

UiFacts LoadUi(const fs::path& file) {
  UiFacts ui;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  engine::JsonValue doc;
  std::string error;
  if (!engine::ParseJson(text.str(), doc, error) || doc.Find("ui") == nullptr) return ui;
  for (const engine::JsonValue& d : doc.Find("ui")->Find("dialogs")->Items()) ui.dialogs.push_back(d.Text());
  for (const engine::JsonMember& m : doc.Find("ui")->Find("buttons")->Members()) {
    if (!m.value.IsArray()) continue;
    std::array<double, 4> r{};
    for (size_t i = 0; i < 4 && i < m.value.Items().size(); ++i) r[i] = *m.value.Items()[i].AsDouble();
    ui.buttons[m.key] = r;
  }
  return ui;
}

std::string ClickAt(const std::array<double, 4>& r) {
  return std::to_string(static_cast<int>((r[0] + r[2]) / 2)) + " " +
         std::to_string(static_cast<int>((r[1] + r[3]) / 2));
}

}  // namespace

TEST_F(WindowScript, AClickOnTheMainScreensButtonOpensADialogOverTheBoardAndItsCloseButtonClosesIt) {
  ASSERT_EQ(Run(3, "0 screenshot start.png\n0.05 quit\n"), 0) << "candrel failed";
  const UiFacts start = LoadUi(dir.path() / "start.png.json");
  ASSERT_TRUE(start.dialogs.empty());
  ASSERT_TRUE(start.buttons.contains("Btn_Setting")) << "the main screen shows its settings button";
  const std::string open = ClickAt(start.buttons.at("Btn_Setting"));

  // The level's start banner plays first; the main screen's buttons wait for it.
  ASSERT_EQ(Run(3, "3.2 click " + open + "\n3.5 screenshot shown.png\n3.55 quit\n"), 0) << "candrel failed";
  const UiFacts shown = LoadUi(dir.path() / "shown.png.json");
  ASSERT_EQ(shown.dialogs, std::vector<std::string>{"DialogSetting"});
  ASSERT_TRUE(shown.buttons.contains("Btn_Close"));
  const std::array<double, 4> close = shown.buttons.at("Btn_Close");

  // The mask darkens the board around the frame; the frame's paper is drawn above the mask.
  const auto bright = [](const Uint8* p) { return p[0] + p[1] + p[2] > 300; };
  const std::array<double, 4> boardBand{20, 850, 520, 905};  // below the frame, over the board's tiles
  const int before = CountPixels(dir.path() / "start.png", boardBand, bright);
  const int dimmed = CountPixels(dir.path() / "shown.png", boardBand, bright);
  EXPECT_GT(before, 1000);
  EXPECT_LT(dimmed, before / 10) << "the mask dims the board";
  std::array<double, 3> paper{};
  CountPixels(dir.path() / "shown.png", {70, 725, 170, 790}, bright, &paper);
  EXPECT_GT(paper[0], 200) << "the frame's light paper is drawn above the mask";
  EXPECT_GT(paper[1], 190);

  ASSERT_EQ(Run(3, "3.2 click " + open + "\n3.5 click " + ClickAt(close) +
                       "\n3.8 screenshot closed.png\n3.85 quit\n"),
            0)
      << "candrel failed";
  const UiFacts closed = LoadUi(dir.path() / "closed.png.json");
  EXPECT_TRUE(closed.dialogs.empty()) << "Btn_Close closed the dialog";
  EXPECT_FALSE(closed.buttons.contains("Btn_Close"));
  EXPECT_GT(CountPixels(dir.path() / "closed.png", boardBand, bright), before * 9 / 10)
      << "the board is lit again";
}

TEST_F(WindowScript, ALaunchFillsTheLoadingBarThenAsksForConsentAndTheBoardFollowsTheAgreement) {
  ASSERT_EQ(RunRaw(4, "0.1 screenshot start.png\n1.6 screenshot mid.png\n" + std::to_string(kConsentTime) +
                          " screenshot consent.png\n" + std::to_string(kConsentTime) + " click " +
                          ConsentClick("") + "\n" + std::to_string(kBoardTime + 2) +
                          " screenshot board.png\n" + std::to_string(kBoardTime + 2.05) + " quit\n"),
            0)
      << "candrel failed";
  // The bar's red fill over its dark track, near the start and past its middle.
  const auto fill = [](const Uint8* p) { return p[0] > 200 && p[1] < 120 && p[2] < 100; };
  const std::array<double, 4> bar{30, 735, 510, 765};
  const int early = CountPixels(dir.path() / "start.png", bar, fill);
  const int later = CountPixels(dir.path() / "mid.png", bar, fill);
  EXPECT_LT(early, 1500) << "the bar starts almost empty";
  EXPECT_GT(later, early + 3000) << "the bar fills";
  EXPECT_TRUE(LoadUi(dir.path() / "start.png.json").dialogs.empty());

  const UiFacts consent = LoadUi(dir.path() / "consent.png.json");
  ASSERT_EQ(consent.dialogs, std::vector<std::string>{"DialogRequest"});
  ASSERT_TRUE(consent.buttons.contains("Btn_Yes"));
  EXPECT_EQ(ClickAt(consent.buttons.at("Btn_Yes")), ConsentClick("")) << "the script clicks the agree button";

  // Past the level's start banner, which the main screen plays over the board's top rows.
  const UiFacts board = LoadUi(dir.path() / "board.png.json");
  EXPECT_TRUE(board.dialogs.empty()) << "the consent closed";
  const Frame f = Load("board.png");
  ASSERT_EQ(f.cells.size(), 49u);
  EXPECT_GE(Looks(f).size(), 3u) << "the board's tiles are drawn";
}
