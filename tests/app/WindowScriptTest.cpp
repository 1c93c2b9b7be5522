// The real candrel window, driven by a script under SDL's dummy video driver with the software
// renderer: the frames it saves are checked by their pixels against the board it reports.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

  int Run(uint64_t seed, const std::string& script) {
    const fs::path file = dir.path() / "script.txt";
    std::ofstream(file) << script;
    const std::string command = "cd '" + dir.path().string() + "' && '" + CANDREL_BINARY + "' --data '" +
                                CANDREL_SOURCE_DIR + "/data' --seed " + std::to_string(seed) + " --script '" +
                                file.string() + "' > '" + (dir.path() / "out.txt").string() + "' 2>&1";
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
                         static_cast<int>(*c.Find("colour")->AsInt64()), c.Find("booster")->BoolValue()});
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
    ASSERT_EQ(Run(s, "0 screenshot start.png\n0.05 quit\n"), 0) << "candrel failed";
    start = Load("start.png");
    group = LargestGroup(start);
    seed = s;
  }
  ASSERT_EQ(start.cells.size(), 49u);
  ASSERT_GE(group.size(), 5u) << "no opening board with a group of five in 30 seeds";
  const auto looks = Looks(start);
  EXPECT_EQ(looks.size(), 5u) << "all five colours are on the board";

  const int tapped = group.front();
  ASSERT_EQ(Run(seed, "0.2 tap " + std::to_string(tapped) + "\n3.0 screenshot after.png\n3.05 quit\n"), 0);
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

BattleFacts ReadBattle(const fs::path& sidecar) {
  BattleFacts b;
  std::ifstream in(sidecar);
  std::stringstream text;
  text << in.rdbuf();
  engine::JsonValue doc;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text.str(), doc, error)) << error;
  const engine::JsonValue* battle = doc.Find("battle");
  if (battle == nullptr) return b;
  b.level = static_cast<int>(*battle->Find("level")->AsInt64());
  b.enemyHp = static_cast<int>(*battle->Find("enemyHp")->AsInt64());
  b.enemyMaxHp = static_cast<int>(*battle->Find("enemyMaxHp")->AsInt64());
  b.enemyFill = *battle->Find("enemyFill")->AsDouble();
  b.card = battle->Find("card")->Text();
  b.cardTime = *battle->Find("cardTime")->AsDouble();
  const auto rect = [](const engine::JsonValue* v, std::array<double, 4>& out) {
    if (v == nullptr || v->Items().size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) out[i] = *v->Items()[i].AsDouble();
    return true;
  };
  b.hasBar = rect(battle->Find("enemyBar"), b.enemyBar);
  b.hasCard = rect(battle->Find("cardRect"), b.cardRect);
  b.cardLabel = battle->Find("cardLabel")->Text();
  b.banner = battle->Find("banner")->Text();
  b.bannerProgress = *battle->Find("bannerProgress")->AsDouble();
  b.bannerLabel = battle->Find("bannerLabel")->Text();
  b.hasBannerLabel = rect(battle->Find("bannerLabelRect"), b.bannerLabelRect);
  b.hasCloud = rect(battle->Find("cloudRect"), b.cloudRect);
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
  // Seed 4 plays a thunder skill and wins its first level within the frames taken.
  std::string script = "0 screenshot f0.png\n0.1 bot\n";
  constexpr int kFrames = 130;
  const auto at = [](int i) { return 14 + i * 0.25; };
  for (int i = 1; i <= kFrames; ++i)
    script += std::to_string(at(i)) + " screenshot f" + std::to_string(i) + ".png\n";
  script += std::to_string(at(kFrames) + 0.05) + " quit\n";
  ASSERT_EQ(Run(4, script), 0) << "candrel failed";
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
  EXPECT_NE(Run(1, "0.1 jump 3\n"), 0);
  std::ifstream in(dir.path() / "out.txt");
  const std::string out((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(out.find("script.txt:1:"), std::string::npos) << out;
}

}  // namespace
