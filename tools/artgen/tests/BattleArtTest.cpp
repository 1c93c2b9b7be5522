/*
 * Checks the generated battle pictures and sounds, and the skeleton data that refers to those
 * pictures. Sprites and sounds are looked up by path in their catalogues and then drawn or
 * rendered on the spot, so the tests measure real output rather than stored files. Skeletons are
 * read as JSON from the source tree and compared with the drawn pictures and with lists of
 * expected animations. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Synth.h"

namespace candrel::artgen {
namespace {

// Maps each path to its maker, not to a finished image, so nothing is drawn until a caller invokes
// the entry. If a path occurs twice in the catalogue, the later entry replaces the earlier one.
std::map<std::string, std::function<Image()>> SpritesByPath() {
  std::map<std::string, std::function<Image()>> out;
  for (const SpriteAsset& a : SpriteCatalogue()) out[a.path] = a.make;
  return out;
}

TEST(ArtgenBattle, PicturesHaveTheirSizesOnAClearGround) {
  struct Case {
    std::string path;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {"Sprites/Actors/Hero", 250, 300},
      {"Sprites/Actors/Sheep", 300, 260},
      {"Sprites/Actors/Slime", 294, 250},
      {"Sprites/Actors/Goblin", 250, 303},
      {"Sprites/Actors/Bat", 320, 264},
      {"Sprites/Actors/Skeleton", 228, 300},
      {"Sprites/Actors/Wolf", 324, 270},
      {"Sprites/Actors/Dragon", 360, 360},
      {"Sprites/Actors/Dog", 300, 250},
      {"Sprites/Battle/Bone", 128, 64},
      {"Sprites/Battle/Cards/card_red", 760, 420},
      {"Sprites/Battle/Cards/card_enemy", 760, 420},
      {"Sprites/Battle/Banner/start", 900, 360},
      {"Sprites/Battle/Banner/win", 900, 420},
      {"Sprites/Battle/Effects/thunder_cloud", 420, 220},
      {"Sprites/Battle/Effects/lightning", 120, 300},
      {"Sprites/Battle/hp_frame", 220, 36},
  };
  auto sprites = SpritesByPath();
  for (const Case& c : cases) {
    // Must stay an ASSERT ahead of the lookup: operator[] on an unknown path would insert an empty
    // function, and calling that throws instead of naming the missing picture.
    ASSERT_TRUE(sprites.count(c.path)) << c.path;
    const Image img = sprites[c.path]();
    EXPECT_EQ(img.Width(), c.width) << c.path;
    EXPECT_EQ(img.Height(), c.height) << c.path;
    // Nothing reaches the corners, so the picture shows no box edge when it moves.
    const std::vector<uint8_t> bytes = img.ToRgba8();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{img.Width() - 1, 0}, std::pair{0, img.Height() - 1},
                               std::pair{img.Width() - 1, img.Height() - 1}}) {
      // Pixels lie row by row with four bytes each, alpha last. For the 220 by 36 frame, the
      // bottom right corner (219, 35) is pixel 35 * 220 + 219 = 7919, so its alpha is byte 31679,
      // the last of 31680.
      EXPECT_EQ(bytes[(static_cast<size_t>(y) * img.Width() + x) * 4 + 3], 0)
          << c.path << " corner " << x << "," << y;
    }
    // Takes the highest alpha in the picture. Without this check a fully transparent image of the
    // right size would pass the corner test.
    uint8_t solid = 0;
    for (size_t i = 3; i < bytes.size(); i += 4) solid = std::max(solid, bytes[i]);
    EXPECT_EQ(solid, 255) << c.path << " draws nothing solid";
  }
}

TEST(ArtgenBattle, HealthFrameLeavesItsInsideClearForTheBar) {
  const Image img = SpritesByPath()["Sprites/Battle/hp_frame"]();
  const std::vector<uint8_t> bytes = img.ToRgba8();
  // The upper bounds are exclusive: rows 10 to 25 and columns 14 to 205 must be clear, which
  // leaves a border of 10 pixels above and below and 14 at each side of the 220 by 36 frame.
  // ASSERT stops at the first bad pixel, so a filled inside does not print thousands of failures.
  for (int y = 10; y < 26; ++y) {
    for (int x = 14; x < 206; ++x) {
      ASSERT_EQ(bytes[(static_cast<size_t>(y) * img.Width() + x) * 4 + 3], 0) << x << "," << y;
    }
  }
  EXPECT_GT(img.At(110, 4).a, 0.9f);  // the rim itself is solid
}

TEST(ArtgenBattle, SkillSoundsAreShortAndAtOneLevel) {
  const std::vector<std::string> names = {
      "bat_bite",      "bat_dive",     "bone_draw",   "bone_fly",   "card_show",   "cast_fire",
      "cast_ice",      "cast_thunder", "dog_bark",    "dog_call",   "dog_lick",    "dog_run",
      "dragon_breath", "dragon_fire",  "dragon_roar", "fire_fly_1", "fire_fly_2",  "goblin_hit",
      "goblin_swing",  "hit_fire",     "hit_ice",     "hit_lick",   "hit_normal",  "hit_thunder",
      "ice_burst",     "slime_hit",    "slime_jump",  "sword_hit",  "sword_swing", "thunder_rain",
      "wolf_bite",     "wolf_howl"};
  std::map<std::string, SoundAsset> sounds;
  // Unlike the assignment in SpritesByPath, emplace keeps the first asset when a path is repeated.
  for (const SoundAsset& a : SoundCatalogue()) sounds.emplace(a.path, a);
  for (const std::string& name : names) {
    const std::string path = "Sound/Combat/Skill/" + name;
    ASSERT_TRUE(sounds.count(path)) << path;
    const Samples s = Render(sounds.at(path));
    // The cast makes this a floating-point division, so fractions of a second survive for the
    // limits below.
    const float seconds = static_cast<float>(s.size()) / kSampleRate;
    EXPECT_GE(seconds, 0.1f) << path;
    EXPECT_LE(seconds, 0.8f) << path;
    // The peak may lie between -6.05 and -5.95 dB, so one sound does not stand out from the
    // others.
    EXPECT_NEAR(PeakDb(s), -6.0f, 0.05f) << path;
  }
}

// The pose names a skeleton file may use. A new pose in the data fails the test below until it is
// added here.
const std::set<std::string> kPoses = {"still", "idle",  "run",   "dash", "strike", "hit",
                                      "stun",  "death", "cheer", "lick", "card",   "banner"};

// Throws when the file cannot be opened, and the parser throws on malformed JSON, so callers never
// go on with an empty document.
nlohmann::json ReadSkeleton(const std::string& name) {
  const std::filesystem::path file =
      std::filesystem::path(CANDREL_SOURCE_DIR) / "data" / "Skeletons" / (name + ".json");
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return nlohmann::json::parse(in);
}

// Every skeleton the battle loads: its pictures exist and keep their shape at the drawn size, its
// poses are known, and its events fall inside their animations.
TEST(ArtgenBattle, SkeletonFilesMatchTheirPictures) {
  auto sprites = SpritesByPath();
  std::map<std::string, float> aspectOf;  // each picture is drawn once
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(CANDREL_SOURCE_DIR) /
                                                               "data" / "Skeletons")) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    const std::string name = entry.path().stem().string();
    const nlohmann::json doc = ReadSkeleton(name);
    const std::string own = doc.at("sprite").get<std::string>();
    const float aspect = doc.at("size").at(0).get<float>() / doc.at("size").at(1).get<float>();
    std::vector<std::pair<std::string, float>> pictures;  // path, allowed aspect error
    bool overridden = false;
    for (const auto& [anim, a] : doc.at("animations").items()) {
      const float duration = a.at("duration").get<float>();
      EXPECT_GT(duration, 0.0f) << name << "/" << anim;
      EXPECT_TRUE(kPoses.count(a.at("pose").get<std::string>())) << name << "/" << anim;
      // Events are optional here: a missing list becomes an empty array and the loop does nothing.
      for (const auto& e : a.value("events", nlohmann::json::array())) {
        const float t = e.at("time").get<float>();
        EXPECT_TRUE(t >= 0 && t <= duration) << name << "/" << anim << " event " << e.at("name");
      }
      if (a.contains("sprite")) {
        // One animation with its own picture also loosens the tolerance for the skeleton's main
        // picture, since both share the single size.
        overridden = true;
        pictures.emplace_back(a.at("sprite").get<std::string>(), 0.12f);
      }
    }
    // One banner size serves two ribbons of slightly different heights; a figure fits exactly.
    pictures.emplace_back(own, overridden ? 0.12f : 0.02f);
    for (const auto& [path, tolerance] : pictures) {
      ASSERT_TRUE(sprites.count(path)) << name << ": " << path;
      if (!aspectOf.count(path)) {
        const Image img = sprites[path]();
        aspectOf[path] = static_cast<float>(img.Width()) / static_cast<float>(img.Height());
      }
      // Compares the ratio of the two aspects, so the tolerance is relative. A size of 900 by 390
      // (2.308) against pictures of 900 by 360 (2.5) and 900 by 420 (2.143) gives 1.083 and 0.929:
      // both pass at 0.12 and would fail at 0.02.
      EXPECT_NEAR(aspectOf[path] / aspect, 1.0f, tolerance) << name << ": " << path;
    }
  }
  // Keeps the test from passing on an empty directory, where the loop would check nothing.
  EXPECT_GE(files, 11u);
}

TEST(ArtgenBattle, SkeletonsCarryTheAnimationsTheBattlePlays) {
  const std::vector<std::string> fighter = {"idle1", "idle2", "attack", "cast", "call", "hit",
                                            "stun",  "win",   "death",  "run",  "lick"};
  // The fighter list without attack, cast and call, so the shot order check below does not apply
  // to these skeletons.
  const std::vector<std::string> bystander = {"idle1", "idle2", "win", "hit", "stun", "death", "run", "lick"};
  const std::map<std::string, std::vector<std::string>> cases = {
      {"Hero", fighter},
      {"Slime", fighter},
      {"Goblin", fighter},
      {"Bat", fighter},
      {"Skeleton", fighter},
      {"Wolf", fighter},
      {"Dragon", fighter},
      {"Sheep", bystander},
      {"Dog", bystander},
      {"Mission", {"animation01", "animation02"}},
      {"SkillCard", {"card_red", "card_yellow", "card_blue", "card_green", "card_purple", "card_enemy"}},
  };
  for (const auto& [name, animations] : cases) {
    const nlohmann::json doc = ReadSkeleton(name);
    const nlohmann::json& all = doc.at("animations");
    for (const std::string& anim : animations) {
      // Extra animations in a file are allowed; only a missing one fails.
      ASSERT_TRUE(all.contains(anim)) << name << " lacks " << anim;
      // A skill's animation fires its shot in order: start, shot, end.
      if (anim == "attack" || anim == "cast" || anim == "call") {
        // Keyed by name, so repeated events collapse into one entry. A size of three together with
        // the three lookups below means exactly these names occur, and the strict comparisons
        // reject equal times.
        std::map<std::string, float> at;
        for (const auto& e : all.at(anim).at("events"))
          at[e.at("name").get<std::string>()] = e.at("time").get<float>();
        ASSERT_EQ(at.size(), 3u) << name << "/" << anim;
        EXPECT_LT(at.at("shoot_start"), at.at("shoot")) << name << "/" << anim;
        EXPECT_LT(at.at("shoot"), at.at("shoot_end")) << name << "/" << anim;
      }
    }
  }
}

}  // namespace
}  // namespace candrel::artgen
