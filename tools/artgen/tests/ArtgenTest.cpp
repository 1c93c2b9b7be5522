/*
 * Checks the generator at two levels: small drawings, notes and encodings with results worked out
 * by hand, and catalogue assets, rendered in memory and measured. Limits such as sprite sizes,
 * clip lengths and peak levels are written here as plain numbers, so changing an asset's format
 * means changing them too. One test reads the JSON files under the source tree's data folder and
 * looks up the names found there in the catalogues. The tests share small helper functions but no
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Synth.h"

namespace candrel::artgen {
namespace {

float AlphaSum(const Image& img) {
  float sum = 0;
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) sum += img.At(x, y).a;
  }
  return sum;
}

TEST(ArtgenRaster, CircleCoverageAddsUpToItsArea) {
  // The centre is off the pixel grid, so the edge cuts pixels unevenly. At radius 3 the area is
  // 28.3 and the tolerance 0.28 + 1; the fixed 1 matters for small circles.
  for (float r : {3.0f, 10.5f, 27.25f}) {
    Image img(64, 64);
    img.Fill(Circle({32.3f, 31.7f}, r), Solid({1, 1, 1, 1}));
    EXPECT_NEAR(AlphaSum(img), kPi * r * r, kPi * r * r * 0.01f + 1.0f) << "radius " << r;
  }
}

TEST(ArtgenRaster, EdgesAreAntiAliasedAndInteriorIsSolid) {
  Image img(32, 32);
  img.Fill(RoundRect({16, 16}, {10.5f, 10.5f}, 3), Solid({1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(img.At(16, 16).a, 1.0f);
  EXPECT_FLOAT_EQ(img.At(0, 16).a, 0.0f);
  // Pixel 5 spans x in [5, 6]; the edge at 5.5 cuts it in half.
  EXPECT_NEAR(img.At(5, 16).a, 0.5f, 0.02f);
}

TEST(ArtgenRaster, StraightAlphaBytesUndoPremultiplication) {
  Image img(1, 1);
  // The circle covers the one pixel completely, leaving alpha at 0.5, or 127.5 rounded to 128.
  // Bytes left premultiplied would show red near 0x1A instead of 0x33.
  img.Fill(Circle({0.5f, 0.5f}, 5), Solid(Hex(0x336699, 0.5f)));
  const std::vector<uint8_t> px = img.ToRgba8();
  EXPECT_EQ(px[0], 0x33);
  EXPECT_EQ(px[1], 0x66);
  EXPECT_EQ(px[2], 0x99);
  EXPECT_EQ(px[3], 128);
}

TEST(ArtgenSynth, WavIsMonoSixteenBitPcmWithClampedLittleEndianSamples) {
  // 2.0 is there for the clamp, and 0.5 for the rounding of a half away from zero.
  const std::vector<uint8_t> wav = EncodeWav({0.0f, 1.0f, -1.0f, 2.0f, 0.5f});
  ASSERT_EQ(wav.size(), 44u + 10u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  auto u16 = [&](size_t at) { return static_cast<int>(wav[at] | (wav[at + 1] << 8)); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | (u16(at + 2) << 16)); };
  EXPECT_EQ(u32(4), 36u + 10u);
  EXPECT_EQ(u16(20), 1);  // PCM
  EXPECT_EQ(u16(22), 1);  // mono
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(u32(40), 10u);
  const int16_t expected[] = {0, 32767, -32767, 32767, 16384};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int16_t>(u16(44 + 2 * i)), expected[i]) << i;
}

TEST(ArtgenSynth, NoteNamesGiveMidiNumbers) {
  const std::map<std::string, int> cases = {{"A4", 69},  {"C4", 60},  {"C#4", 61},
                                            {"Bb3", 58}, {"G#5", 80}, {"C0", 12}};
  for (const auto& [name, number] : cases) EXPECT_EQ(NoteNumber(name), number) << name;
  // In turn: empty, a letter beyond G, no octave, no octave after the sharp, a stray letter, and a
  // digit too many.
  for (const char* bad : {"", "H4", "C", "C#", "Cx4", "C44"})
    EXPECT_THROW(NoteNumber(bad), std::invalid_argument) << bad;
  EXPECT_NEAR(Midi(69), 440.0f, 1e-3f);
  EXPECT_NEAR(Midi(81), 880.0f, 1e-3f);
}

TEST(ArtgenSynth, WrappedNoteFoldsItsTailToTheStart) {
  Samples loop(1000, 0.0f);
  // Samples 100 to 299 of the note pass the end at 1000 and land on 0 to 199. At about 50 samples
  // per cycle that stretch holds several peaks near the gain of 0.5. The note never touches index
  // 500, so it must be exactly 0.
  Add(loop,
      {.wave = Wave::kSine,
       .start = 900.0f / kSampleRate,
       .length = 300.0f / kSampleRate,
       .freq = 440,
       .gain = 0.5f,
       .attack = 0,
       .release = 0},
      true);
  EXPECT_EQ(loop.size(), 1000u);
  float head = 0;
  for (size_t i = 0; i < 200; ++i) head = std::max(head, std::abs(loop[i]));
  EXPECT_GT(head, 0.4f);
  EXPECT_EQ(loop[500], 0.0f);
}

TEST(ArtgenSounds, EveryClipIsShortAndPeaksBelowMinusOneDbfs) {
  for (const SoundAsset& a : SoundCatalogue()) {
    const Samples s = Render(a);
    const float seconds = static_cast<float>(s.size()) / kSampleRate;
    EXPECT_LT(PeakDb(s), -1.0f) << a.path;
    EXPECT_GT(PeakDb(s), -12.0f) << a.path;
    if (a.loop) {
      EXPECT_GE(seconds, 8.0f) << a.path;
      EXPECT_LE(seconds, 16.0f) << a.path;
      // Leaves room for the longest loop: 16 s * 22050 * 2 + 44 = 705644 bytes, against a limit of
      // 716800.
      EXPECT_LT(EncodeWav(s).size(), 700u * 1024u) << a.path;
    } else {
      EXPECT_GT(seconds, 0.03f) << a.path;
      EXPECT_LT(seconds, 4.0f) << a.path;
      EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 1e-3f) << a.path << " starts or ends with a click";
    }
  }
}

TEST(ArtgenSounds, MusicLoopsJoinWithoutAJump) {
  for (const SoundAsset& a : SoundCatalogue()) {
    if (!a.loop) continue;
    const Samples s = Render(a);
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile of the steps inside the clip. Playback steps from the last sample to the
    // first at the seam, and that step is held to this value, so a busy loop is allowed a larger
    // one than a smooth loop.
    const float typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), typical) << a.path;
  }
}

TEST(ArtgenSprites, SizesAndTransparencyFollowTheirUse) {
  struct Case {
    std::string path;
    int width;
    int height;
    bool opaque;  // every pixel fully opaque (scene backgrounds)
    bool clearCentre;
  };
  const std::vector<Case> cases = {
      {"Sprites/Block/3", 128, 128, false, false},
      {"Sprites/Booster/rocket_v", 128, 128, false, false},
      {"Sprites/Board/cell", 128, 128, false, false},
      {"Sprites/BlockBoard/Bg/2", 540, 960, true, false},
      {"Sprites/BlockBoard/Bg/4", 540, 960, true, false},
      {"Sprites/BlockBoard/Board/1", 512, 512, false, true},
      {"Sprites/BlockBoard/Board/3", 512, 512, false, true},
      {"Sprites/Energy/2/7", 160, 160, false, false},
      {"Sprites/Effects/line_h", 512, 64, false, false},
      {"Sprites/Effects/line_v", 64, 512, false, false},
  };
  std::map<std::string, std::function<Image()>> byPath;
  for (const SpriteAsset& a : SpriteCatalogue()) byPath[a.path] = a.make;
  for (const Case& c : cases) {
    // Has to come before the lookup: operator[] would insert an empty function for a missing path,
    // and calling that throws.
    ASSERT_TRUE(byPath.count(c.path)) << c.path;
    const Image img = byPath[c.path]();
    EXPECT_EQ(img.Width(), c.width) << c.path;
    EXPECT_EQ(img.Height(), c.height) << c.path;
    if (c.opaque) {
      float minAlpha = 1;
      for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) minAlpha = std::min(minAlpha, img.At(x, y).a);
      }
      EXPECT_GT(minAlpha, 0.999f) << c.path;
    } else {
      EXPECT_EQ(img.At(0, 0).a, 0.0f) << c.path << " corner";
    }
    if (c.clearCentre) {
      // Everything but a faint shade along the opening's edge is left empty for the grid.
      const std::vector<uint8_t> bytes = img.ToRgba8();
      for (int y = 64; y < 448; ++y) {
        for (int x = 64; x < 448; ++x) {
          // 512 is the width of the cases with clearCentre, and + 3 picks alpha. ASSERT stops at
          // the first bad pixel instead of reporting up to 384 * 384 of them.
          ASSERT_EQ(bytes[(static_cast<size_t>(y) * 512 + x) * 4 + 3], 0)
              << c.path << " at " << x << "," << y;
        }
      }
    }
  }
}

// Colour-blind players must tell tiles apart by shape: the white symbol areas of any two tiles
// must differ in a good share of their pixels.
TEST(ArtgenSprites, TileSymbolsDifferInShape) {
  std::vector<std::vector<bool>> marks;
  for (int c = 1; c <= kColours; ++c) {
    const Image img = Tile(c);
    std::vector<bool> m;
    for (int y = 0; y < img.Height(); ++y) {
      for (int x = 0; x < img.Width(); ++x) {
        const Rgba p = img.At(x, y);
        m.push_back(p.r > 0.85f && p.g > 0.85f && p.b > 0.85f);
      }
    }
    marks.push_back(m);
  }
  for (int a = 0; a < kColours; ++a) {
    for (int b = a + 1; b < kColours; ++b) {
      int differ = 0;
      int either = 0;
      for (size_t i = 0; i < marks[a].size(); ++i) {
        differ += marks[a][i] != marks[b][i];
        either += marks[a][i] || marks[b][i];
      }
      // The share of the combined area that belongs to one symbol only. Two marks of 1000 pixels
      // sharing 800 give 400 / 1200 = 0.33 and pass; sharing 900 gives 200 / 1100 = 0.18 and
      // fails.
      EXPECT_GT(static_cast<float>(differ) / static_cast<float>(either), 0.3f)
          << "tiles " << a + 1 << " and " << b + 1;
    }
  }
}

// A path repeated among the sprites or among the sounds would make two jobs in main write the same
// file, possibly at once.
TEST(ArtgenSprites, AssetPathsAreUnique) {
  std::set<std::string> seen;
  for (const SpriteAsset& a : SpriteCatalogue()) EXPECT_TRUE(seen.insert(a.path).second) << a.path;
  for (const SoundAsset& a : SoundCatalogue()) EXPECT_TRUE(seen.insert(a.path).second) << a.path;
}

// The string literals of a JSON text (escapes kept as written; resource names have none).
std::vector<std::string> StringLiterals(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    std::string lit;
    // Starts past the opening quote and stops on the closing one, which the outer loop then skips.
    // A backslash is taken together with the character after it, so an escaped quote does not end
    // the literal.
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) lit += text[i++];
      lit += text[i];
    }
    out.push_back(lit);
  }
  return out;
}

// Literals with spaces, dots or other signs do not count as names. all_of is true for an empty
// string, hence the first test, and the unsigned cast is needed because isalnum is undefined for a
// negative char.
bool IsResourceName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/';
  });
}

// Whatever the shipped documents name must exist: any "Sprites/..." or "Sound/..." string (sprite
// fields and sprite lists alike), and the background pairs "Bg/n|Board/n", which are shown from the
// Sprites/BlockBoard folder.
TEST(ArtgenCatalogue, EveryResourceNamedInTheDataIsGenerated) {
  std::set<std::string> have;
  for (const SpriteAsset& a : SpriteCatalogue()) have.insert(a.path);
  for (const SoundAsset& a : SoundCatalogue()) have.insert(a.path);
  // Keeps the test from passing when it has looked at nothing, for example because no JSON was
  // found.
  size_t checked = 0;
  const std::filesystem::path data = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& lit : StringLiterals(text.str())) {
      if ((lit.rfind("Sprites/", 0) == 0 || lit.rfind("Sound/", 0) == 0) && IsResourceName(lit)) {
        EXPECT_TRUE(have.count(lit)) << lit << " in " << entry.path();
        ++checked;
      }
      // Bg/2|Board/1 asks for Sprites/BlockBoard/Bg/2 and Sprites/BlockBoard/Board/1. A second bar
      // lands in the right half, where IsResourceName refuses it, so such text is ignored.
      const size_t bar = lit.find('|');
      if (bar != std::string::npos && IsResourceName(lit.substr(0, bar)) &&
          IsResourceName(lit.substr(bar + 1))) {
        for (const std::string& part : {lit.substr(0, bar), lit.substr(bar + 1)}) {
          EXPECT_TRUE(have.count("Sprites/BlockBoard/" + part))
              << part << " (from " << lit << ") in " << entry.path();
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0u);
}

TEST(ArtgenCatalogue, MakingAnAssetTwiceGivesTheSameBytes) {
  const std::vector<SpriteAsset> sprites = SpriteCatalogue();
  // A sample: every seventh sprite, and below every fifth sound. Making an asset twice in one
  // process exposes state carried from call to call, such as a generator that is not reseeded.
  for (size_t i = 0; i < sprites.size(); i += 7) {
    EXPECT_EQ(sprites[i].make().ToRgba8(), sprites[i].make().ToRgba8()) << sprites[i].path;
  }
  const std::vector<SoundAsset> sounds = SoundCatalogue();
  for (size_t i = 0; i < sounds.size(); i += 5) {
    EXPECT_EQ(EncodeWav(Render(sounds[i])), EncodeWav(Render(sounds[i]))) << sounds[i].path;
  }
}

}  // namespace
}  // namespace candrel::artgen
