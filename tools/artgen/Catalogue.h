#pragma once
// Every generated file, by resource path (no extension, relative to the data folder), with the
// function that makes it. The writer and the tests walk these lists.

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Raster.h"
#include "tools/artgen/Synth.h"

namespace candrel::artgen {

struct SpriteAsset {
  std::string path;  // "Sprites/Block/1" -> Sprites/Block/1.png
  std::function<Image()> make;
};

struct SoundAsset {
  std::string path;  // "Sound/Match/click_right" -> Sound/Match/click_right.wav
  std::function<Samples()> make;
  float peakDb;  // level the clip is normalised to
  bool loop;     // music: the clip wraps seamlessly
};

std::vector<SpriteAsset> SpriteCatalogue();
std::vector<SoundAsset> SoundCatalogue();

/// The clip as written: edges faded (except loops) and normalised to the asset's level.
Samples Render(const SoundAsset& asset);

/// The two music loops.
Samples BoardMusic();
Samples BattleMusic();
/// The sound effects, each with its level.
std::vector<SoundAsset> SoundEffects();
/// The battle's skill sounds (Sound/Combat/Skill/...).
std::vector<SoundAsset> BattleSounds();

}  // namespace candrel::artgen
