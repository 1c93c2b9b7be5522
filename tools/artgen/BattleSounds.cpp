// The battle's skill sounds: swings, hits, spells and the creatures' voices. Skills overlap on the
// battle strip, so every clip is short (well under a second), starts at once and sits at one
// modest level; the character comes from pitch sweeps and filtered noise rather than loudness.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Instruments.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

// In decibels, about half of full scale. Render hands it to Normalize after a clip is mixed, so
// the gains inside the recipes below set the balance between layers rather than the final
// loudness. Raising one layer therefore pushes the others down.
constexpr float kSkillPeakDb = -6;

// The salt separates noise layers that share a clip name. Two layers given the same name and salt
// would start from the same seed and lose their independence. Renaming a clip's seed string
// changes its noise.
uint64_t Seed(const char* name, uint64_t salt = 0) {
  return SeedOf(name, salt);
}

/// Fire and sparks: short bright ticks at random times in [from, to).
void AddCrackle(Samples& s, float from, float to, int count, float gain, const char* name) {
  // The layout comes from the name, so two clips that pass different names get different patterns.
  Prng rng(SeedOf(name));
  for (int i = 0; i < count; ++i) {
    // The braces evaluate their fields in order, so each tick draws start, length, gain and cutoff
    // from rng in that sequence. Adding, dropping or moving a draw reshuffles the rest of the
    // pattern. A tick may start just short of the end of the window and ring past it by up to
    // 0.018 s, which callers should leave room for.
    Add(s, {.wave = Wave::kNoise,
            .start = rng.Range(from, to),
            .length = rng.Range(0.006f, 0.018f),
            .gain = gain * rng.Range(0.4f, 1.0f),
            .attack = 0.0005f,
            .decay = 0.004f,
            .release = 0.003f,
            .filter = Filter::kBandPass,
            .cutoff = rng.Range(1800, 6000),
            .resonance = 1.4f,
            .seed = SeedOf(name, static_cast<uint64_t>(i + 1))});
  }
}

/// A body blow: a falling sine with a dull puff of noise.
void AddThud(Samples& s, float start, float pitch, float gain, uint64_t seed) {
  // The pitch drops to 40% of its start, so the 170 Hz used by HitNormal sinks to 68 Hz. That fall
  // is what makes a plain sine read as an impact.
  Add(s, {.wave = Wave::kSine,
          .start = start,
          .length = 0.18f,
          .freq = pitch,
          .freqEnd = pitch * 0.4f,
          .gain = gain,
          .attack = 0.001f,
          .decay = 0.05f,
          .release = 0.04f});
  // The puff lasts less than half as long as the sine and closes from 1400 to 300 Hz, giving the
  // blow its contact without leaving a hiss over the low tail.
  Add(s, {.wave = Wave::kNoise,
          .start = start,
          .length = 0.08f,
          .gain = gain * 0.6f,
          .attack = 0.0005f,
          .decay = 0.02f,
          .release = 0.02f,
          .filter = Filter::kLowPass,
          .cutoff = 1400,
          .cutoffEnd = 300,
          .seed = seed});
}

/// A snap of teeth: a hard, short mid-band click.
void AddSnap(Samples& s, float start, float gain, float band, uint64_t seed) {
  // The band sets the size of the snap: callers pass from 1600 for a dull knock up to 4200 for a
  // brittle crack.
  Add(s, {.wave = Wave::kNoise,
          .start = start,
          .length = 0.04f,
          .gain = gain,
          .attack = 0.0005f,
          .decay = 0.008f,
          .release = 0.01f,
          .filter = Filter::kBandPass,
          .cutoff = band,
          .resonance = 1.8f,
          .seed = seed});
  // A small pitched body tied to the same band, so moving the band moves both parts together. A
  // band of 3200 gives a sine falling from 576 to 320 Hz.
  Add(s, {.wave = Wave::kSine,
          .start = start,
          .length = 0.05f,
          .freq = band * 0.18f,
          .freqEnd = band * 0.1f,
          .gain = gain * 0.5f,
          .attack = 0.0005f,
          .decay = 0.015f,
          .release = 0.01f});
}

/// A metallic ring: a few inharmonic bells struck together.
void AddClang(Samples& s, float start, float freq, float gain, float decay) {
  // The ratios 1.47 and 2.09 are deliberately not whole numbers, because whole ones would fuse
  // into a single musical note. For 1760 Hz the partials are 1760, about 2587 and about 3678 Hz.
  // The higher ones are quieter and die sooner: a decay of 0.08 becomes 0.064 and 0.048.
  AddBell(s, start, freq, gain, decay);
  AddBell(s, start, freq * 1.47f, gain * 0.6f, decay * 0.8f);
  AddBell(s, start, freq * 2.09f, gain * 0.35f, decay * 0.6f);
}

/// A low growl: a rough buzz with a moving low-pass.
void AddGrowl(Samples& s, float start, float length, float pitch, float gain, uint64_t seed) {
  // The 28 Hz vibrato is too fast to hear as a wobble and comes across as roughness. Pitch sinks
  // by a fifth of its value while the filter opens, so the growl seems to open its mouth as it
  // runs down. The release scales with length: 0.75 s gives about 0.26 s.
  Add(s, {.wave = Wave::kSaw,
          .start = start,
          .length = length,
          .freq = pitch,
          .freqEnd = pitch * 0.8f,
          .gain = gain,
          .attack = 0.03f,
          .release = length * 0.35f,
          .vibratoHz = 28,
          .vibratoDepth = 1.2f,
          .filter = Filter::kLowPass,
          .cutoff = 500,
          .cutoffEnd = 1400,
          .resonance = 1.6f});
  // Breath over the buzz, at half its gain. The band rises along with the saw's cutoff so the two
  // layers move as one voice.
  Add(s, {.wave = Wave::kNoise,
          .start = start,
          .length = length,
          .gain = gain * 0.5f,
          .attack = 0.04f,
          .release = length * 0.4f,
          .filter = Filter::kBandPass,
          .cutoff = 400,
          .cutoffEnd = 900,
          .resonance = 1.2f,
          .seed = seed});
}

// --- Hero: sword, spells and the dog -------------------------------------------------------------

Samples SwordSwing() {
  Samples s;
  // The wide main sweep carries the swing. The thinner, higher one starts 0.04 s later and ends at
  // 0.26 s, inside the first, so it adds an edge without lengthening the clip.
  AddSwoosh(s, 0, 0.3f, 700, 5200, 0.9f, Seed("sword_swing"));
  AddSwoosh(s, 0.04f, 0.22f, 2400, 7000, 0.35f, Seed("sword_swing", 1));
  return s;
}

Samples SwordHit() {
  Samples s;
  // Metal, contact and weight start together at 0 so they fuse into one blow. The snap and the
  // thud each take their own salt; the clang needs no seed.
  AddClang(s, 0, 1760, 0.45f, 0.08f);
  AddSnap(s, 0, 0.7f, 3200, Seed("sword_hit"));
  AddThud(s, 0, 180, 0.6f, Seed("sword_hit", 1));
  return s;
}

Samples HitNormal() {
  Samples s;
  // The same thud and snap as SwordHit without the clang, with the thud now dominant and the snap
  // lower and quieter, so it suits a blow with no blade in it.
  AddThud(s, 0, 170, 0.9f, Seed("hit_normal"));
  AddSnap(s, 0, 0.35f, 1600, Seed("hit_normal", 1));
  return s;
}

Samples CardShow() {
  Samples s;
  AddSwoosh(s, 0, 0.34f, 500, 6000, 0.6f, Seed("card_show"));
  // The chime enters while the swoosh is still fading, at 0.22, 0.27 and 0.32 s. MIDI notes 84, 88
  // and 91 are C, E and G, a rising major chord.
  for (int i = 0; i < 3; ++i) {
    const float notes[] = {84, 88, 91};
    AddBell(s, 0.22f + 0.05f * static_cast<float>(i), Midi(notes[i]), 0.3f, 0.09f);
  }
  return s;
}

Samples CastFire() {
  Samples s;
  // The slow attack and the opening filter make the flame swell up instead of bursting, which sets
  // the cast apart from HitFire.
  Add(s, {.wave = Wave::kNoise,
          .length = 0.6f,
          .gain = 0.8f,
          .attack = 0.12f,
          .release = 0.3f,
          .filter = Filter::kLowPass,
          .cutoff = 400,
          .cutoffEnd = 3000,
          .resonance = 1.1f,
          .seed = Seed("cast_fire")});
  // A low tone rising from 90 to 160 Hz gives the noise some body and adds to the sense of
  // gathering power.
  Add(s, {.wave = Wave::kSine,
          .length = 0.5f,
          .freq = 90,
          .freqEnd = 160,
          .gain = 0.4f,
          .attack = 0.08f,
          .release = 0.25f});
  // The window starts after the flame has begun to swell and closes at 0.55 s, so even a late tick
  // ends within the 0.6 s of noise.
  AddCrackle(s, 0.1f, 0.55f, 26, 0.5f, "cast_fire_crackle");
  return s;
}

// One recipe serves two clips. The flag changes the sweep direction, the length and the seed name,
// so the pair sound related but not identical.
Samples FireFly(bool second) {
  Samples s;
  const char* name = second ? "fire_fly_2" : "fire_fly_1";
  if (second) {
    // The second sweep falls from 2600 to 700 where the first rises from 600 to 2600, like a
    // projectile going away and one approaching.
    AddSwoosh(s, 0, 0.45f, 2600, 700, 0.9f, Seed(name));
  } else {
    AddSwoosh(s, 0, 0.4f, 600, 2600, 0.9f, Seed(name));
  }
  Add(s, {.wave = Wave::kNoise,
          .length = second ? 0.45f : 0.4f,
          .gain = 0.35f,
          .attack = 0.05f,
          .release = 0.2f,
          .filter = Filter::kLowPass,
          .cutoff = 500,
          .seed = Seed(name, 1)});
  // The crackle window closes 0.05 s before the body ends in both variants: 0.4 of 0.45 s, or 0.35
  // of 0.4 s. Change the lengths above and these limits together.
  AddCrackle(s, 0.02f, second ? 0.4f : 0.35f, 14, 0.35f, name);
  return s;
}

Samples HitFire() {
  Samples s;
  // The boom takes the front of the clip; the sizzle starts 0.02 s later so it does not blur the
  // first moment of impact.
  AddBoom(s, 0, 0.4f, 120, 0.6f, Seed("hit_fire"));
  // The sizzle after the burst.
  Add(s, {.wave = Wave::kNoise,
          .start = 0.02f,
          .length = 0.45f,
          .gain = 0.4f,
          .attack = 0.005f,
          .decay = 0.16f,
          .release = 0.15f,
          .filter = Filter::kHighPass,
          .cutoff = 4000,
          .seed = Seed("hit_fire", 1)});
  AddCrackle(s, 0.03f, 0.4f, 20, 0.45f, "hit_fire_crackle");
  return s;
}

Samples CastIce() {
  Samples s;
  AddSwoosh(s, 0, 0.5f, 3000, 8000, 0.35f, Seed("cast_ice"));
  // A separate seed name keeps the choice of notes independent of the swoosh, so either can be
  // retuned alone.
  Prng rng(Seed("cast_ice_bells"));
  const float scale[] = {91, 95, 98, 100, 103, 107};
  for (int i = 0; i < 9; ++i) {
    // Picks one of the six notes at random: a draw of 0.5 gives index 3, note 100. The 6 must
    // match the size of scale, and Unit() must stay below 1, or the index runs off the end. Bells
    // start every 0.05 s from 0.04 to 0.44 s, and since the pitches belong to one G major scale,
    // random neighbours still sound in tune.
    AddBell(s, 0.04f + 0.05f * static_cast<float>(i), Midi(scale[static_cast<int>(rng.Unit() * 6)]), 0.22f,
            0.07f);
  }
  // A faint rising shimmer that runs to 0.6 s, tying the separate bells together.
  Add(s, {.wave = Wave::kSine,
          .length = 0.6f,
          .freq = 1200,
          .freqEnd = 2400,
          .gain = 0.12f,
          .attack = 0.1f,
          .release = 0.3f,
          .vibratoHz = 7,
          .vibratoDepth = 0.3f});
  return s;
}

/// Shards of ice: many short high pings scattered after a crack.
void AddShards(Samples& s, float start, int count, float gain, const char* name) {
  Prng rng(SeedOf(name));
  for (int i = 0; i < count; ++i) {
    // The exponent above 1 bunches the shards towards the start and thins them out later. With 16
    // shards, number 8 falls about 0.12 s after start instead of 0.15 s. The fraction never
    // reaches 1, so the spread stays under 0.3 s before the jitter. A count of zero adds nothing,
    // and the division is never reached.
    const float t = start + 0.3f * std::pow(static_cast<float>(i) / static_cast<float>(count), 1.3f);
    AddBell(s, t + rng.Range(0, 0.02f), rng.Range(2600, 5200), gain * rng.Range(0.5f, 1.0f), 0.04f);
  }
}

Samples IceBurst() {
  Samples s;
  // Boom, crack and shards are staggered by only 0.02 s: the burst comes first, then the pieces
  // fly.
  AddBoom(s, 0, 0.45f, 140, 0.5f, Seed("ice_burst"));
  AddSnap(s, 0, 0.8f, 4200, Seed("ice_burst", 1));
  AddShards(s, 0.02f, 16, 0.3f, "ice_burst_shards");
  return s;
}

Samples HitIce() {
  Samples s;
  // A lighter relative of IceBurst: a thud replaces the boom and there are fewer, quieter shards,
  // so the burst keeps the larger sound when the two overlap.
  AddSnap(s, 0, 0.9f, 3600, Seed("hit_ice"));
  AddThud(s, 0, 200, 0.45f, Seed("hit_ice", 1));
  AddShards(s, 0.01f, 10, 0.25f, "hit_ice_shards");
  return s;
}

Samples CastThunder() {
  Samples s;
  // Charge building up, then a first crack.
  Add(s, {.wave = Wave::kSaw,
          .length = 0.5f,
          .freq = 110,
          .freqEnd = 440,
          .gain = 0.25f,
          .attack = 0.2f,
          .release = 0.05f,
          .vibratoHz = 30,
          .vibratoDepth = 0.8f,
          .filter = Filter::kLowPass,
          .cutoff = 600,
          .cutoffEnd = 3000});
  // The sparks wait until 0.15 s so the charge is heard building before it starts to spit.
  AddCrackle(s, 0.15f, 0.5f, 18, 0.4f, "cast_thunder");
  // The crack lands at 0.45 s, while the charge is in its last 0.05 s, so no gap opens between
  // build-up and discharge. Moving one means moving the other.
  AddBoom(s, 0.45f, 0.3f, 90, 0.7f, Seed("cast_thunder", 1));
  return s;
}

Samples ThunderRain() {
  Samples s;
  // The dry snap leads the boom by 0.02 s, so the strike keeps a sharp front that the rumble would
  // otherwise cover.
  AddSnap(s, 0, 0.9f, 2800, Seed("thunder_rain"));
  AddBoom(s, 0.02f, 0.7f, 70, 0.8f, Seed("thunder_rain", 1));
  // Rain hiss under the rumble.
  Add(s, {.wave = Wave::kNoise,
          .length = 0.78f,
          .gain = 0.25f,
          .attack = 0.06f,
          .release = 0.3f,
          .filter = Filter::kHighPass,
          .cutoff = 5000,
          .seed = Seed("thunder_rain", 2)});
  // Sparks belong to the strike and stop early, leaving the rumble and the hiss to finish alone.
  AddCrackle(s, 0.0f, 0.25f, 14, 0.5f, "thunder_rain_crackle");
  return s;
}

Samples HitThunder() {
  Samples s;
  // An electric buzz: a square whose pitch jitters, under sharp crackles.
  Prng rng(Seed("hit_thunder"));
  // The pulses start 0.04 s apart but last 0.05 s, so each overlaps the next and the buzz has no
  // holes.
  for (int i = 0; i < 6; ++i) {
    // Kept in a variable because the end pitch is a multiple of it. At 200 Hz the pulse may slide
    // anywhere from 120 to 320 Hz, so some pulses fall and others rise.
    const float f = rng.Range(90, 260);
    // The gain drops in even steps, from 0.3 for the first pulse to 0.12 for the sixth. With more
    // than eight pulses the factor would turn negative.
    Add(s, {.wave = Wave::kSquare,
            .start = 0.04f * static_cast<float>(i),
            .length = 0.05f,
            .freq = f,
            .freqEnd = f * rng.Range(0.6f, 1.6f),
            .gain = 0.3f * (1 - 0.12f * static_cast<float>(i)),
            .attack = 0.001f,
            .release = 0.01f,
            .filter = Filter::kLowPass,
            .cutoff = 2400});
  }
  AddCrackle(s, 0, 0.3f, 22, 0.6f, "hit_thunder_crackle");
  AddThud(s, 0, 150, 0.5f, Seed("hit_thunder", 1));
  return s;
}

Samples DogBark() {
  Samples s;
  // Two short syllables with falling pitch, on different vowels and at slightly different pitches
  // so the barks do not sound copied.
  AddVoice(s, {{0.0f, 0.12f, 520, 380, 'a', true}, {0.19f, 0.14f, 560, 360, 'o', true}}, 0.8f,
           Seed("dog_bark"));
  // These times repeat the syllable starts above and must move with them. The square puts a chesty
  // edge under each bark.
  for (float t : {0.0f, 0.19f}) {
    Add(s, {.wave = Wave::kSquare,
            .start = t,
            .length = 0.1f,
            .freq = 300,
            .freqEnd = 180,
            .gain = 0.15f,
            .attack = 0.003f,
            .decay = 0.04f,
            .release = 0.03f,
            .filter = Filter::kLowPass,
            .cutoff = 1200});
  }
  return s;
}

Samples DogCall() {
  Samples s;
  // A two-note whistle for the dog.
  Add(s, {.wave = Wave::kSine,
          .length = 0.2f,
          .freq = 1500,
          .freqEnd = 2300,
          .gain = 0.6f,
          .attack = 0.02f,
          .decay = 0.12f,
          .release = 0.05f,
          .vibratoHz = 9,
          .vibratoDepth = 0.2f});
  // Starts 0.06 s after the first note ends and climbs higher, to 2700 Hz, which makes the whistle
  // sound like a call and not two equal chirps.
  Add(s, {.wave = Wave::kSine,
          .start = 0.26f,
          .length = 0.3f,
          .freq = 1600,
          .freqEnd = 2700,
          .gain = 0.6f,
          .attack = 0.02f,
          .decay = 0.14f,
          .release = 0.08f,
          .vibratoHz = 9,
          .vibratoDepth = 0.2f});
  // Breath noise spanning both notes: 0.56 s is exactly where the second one ends (0.26 + 0.3). It
  // also fills the pause between them.
  Add(s, {.wave = Wave::kNoise,
          .length = 0.56f,
          .gain = 0.05f,
          .attack = 0.02f,
          .release = 0.1f,
          .filter = Filter::kBandPass,
          .cutoff = 2200,
          .resonance = 2,
          .seed = Seed("dog_call")});
  return s;
}

/// A wet lick: a band of noise that sweeps up and back, with a little pop at the end.
void AddLick(Samples& s, float start, float gain, uint64_t seed) {
  // High resonance on a moving band is what sounds wet. This half sweeps up.
  Add(s, {.wave = Wave::kNoise,
          .start = start,
          .length = 0.12f,
          .gain = gain,
          .attack = 0.01f,
          .release = 0.04f,
          .filter = Filter::kBandPass,
          .cutoff = 700,
          .cutoffEnd = 2600,
          .resonance = 3,
          .seed = seed});
  // The return sweep begins at 0.1 s, 0.02 s before the first half ends, and from the same 2600
  // Hz, so the ear follows one movement. The next seed keeps the two noises different where they
  // overlap.
  Add(s, {.wave = Wave::kNoise,
          .start = start + 0.1f,
          .length = 0.1f,
          .gain = gain * 0.8f,
          .attack = 0.005f,
          .release = 0.05f,
          .filter = Filter::kBandPass,
          .cutoff = 2600,
          .cutoffEnd = 900,
          .resonance = 3,
          .seed = seed + 1});
  // The pop rises quickly as the tongue leaves, and puts the end of a lick at 0.22 s after start.
  Add(s, {.wave = Wave::kSine,
          .start = start + 0.17f,
          .length = 0.05f,
          .freq = 500,
          .freqEnd = 1300,
          .gain = gain * 0.5f,
          .attack = 0.002f,
          .release = 0.02f});
}

Samples DogLick() {
  Samples s;
  AddLick(s, 0, 0.9f, Seed("dog_lick"));
  // The second lick starts during the pop of the first and is softer, so the two run together as
  // one gesture ending at 0.42 s.
  AddLick(s, 0.2f, 0.7f, Seed("dog_lick", 2));
  return s;
}

Samples DogRun() {
  Samples s;
  // Quick little paw taps, two by two.
  for (int i = 0; i < 8; ++i) {
    // Odd taps come 0.015 s early, turning an even beat into pairs: 0, 0.05, 0.13, 0.18, 0.26 and
    // so on. The gaps alternate between 0.05 and 0.08 s.
    const float t = 0.065f * static_cast<float>(i) + (i % 2 == 0 ? 0 : -0.015f);
    // Each tap salts its own noise with i, so eight steps do not sound like one sample repeated.
    Add(s, {.wave = Wave::kNoise,
            .start = t + 0.01f,
            .length = 0.03f,
            .gain = 0.5f,
            .attack = 0.001f,
            .decay = 0.008f,
            .release = 0.01f,
            .filter = Filter::kLowPass,
            .cutoff = 1800,
            .seed = Seed("dog_run", static_cast<uint64_t>(i))});
    // Shares the start of the noise tap and gives the paw some weight; the two must stay aligned
    // to be heard as one step.
    Add(s, {.wave = Wave::kSine,
            .start = t + 0.01f,
            .length = 0.04f,
            .freq = 240,
            .freqEnd = 140,
            .gain = 0.45f,
            .attack = 0.001f,
            .decay = 0.012f,
            .release = 0.01f});
  }
  return s;
}

Samples HitLick() {
  Samples s;
  // Softer than DogLick, since the boing is the main event here and outlasts the lick by about
  // 0.13 s.
  AddLick(s, 0, 0.6f, Seed("hit_lick"));
  // A silly springy "boing" as the enemy is licked.
  Add(s, {.wave = Wave::kSine,
          .start = 0.05f,
          .length = 0.3f,
          .freq = 300,
          .freqEnd = 700,
          .gain = 0.45f,
          .attack = 0.005f,
          .decay = 0.15f,
          .release = 0.08f,
          .vibratoHz = 14,
          .vibratoDepth = 1.5f});
  return s;
}

// --- Enemies -------------------------------------------------------------------------------------

Samples SlimeJump() {
  Samples s;
  // The steep rise gives the leap and the 16 Hz wobble gives the jelly. SlimeHit turns the idea
  // round with a falling pitch.
  Add(s, {.wave = Wave::kSine,
          .length = 0.32f,
          .freq = 180,
          .freqEnd = 620,
          .gain = 0.7f,
          .attack = 0.004f,
          .decay = 0.15f,
          .release = 0.08f,
          .vibratoHz = 16,
          .vibratoDepth = 1.2f});
  // A brief wet release at the moment of take-off, over long before the tone is.
  Add(s, {.wave = Wave::kNoise,
          .length = 0.08f,
          .gain = 0.4f,
          .attack = 0.002f,
          .release = 0.04f,
          .filter = Filter::kBandPass,
          .cutoff = 500,
          .cutoffEnd = 1200,
          .resonance = 2.5f,
          .seed = Seed("slime_jump")});
  return s;
}

Samples SlimeHit() {
  Samples s;
  // A squelch: a wobbling low sine and a wet band of noise falling away.
  Add(s, {.wave = Wave::kSine,
          .length = 0.25f,
          .freq = 320,
          .freqEnd = 110,
          .gain = 0.8f,
          .attack = 0.002f,
          .decay = 0.08f,
          .release = 0.06f,
          .vibratoHz = 22,
          .vibratoDepth = 1.5f});
  // Falls together with the sine, from 1400 to 350 Hz, so the body seems to collapse on itself.
  Add(s, {.wave = Wave::kNoise,
          .length = 0.22f,
          .gain = 0.6f,
          .attack = 0.002f,
          .decay = 0.06f,
          .release = 0.06f,
          .filter = Filter::kBandPass,
          .cutoff = 1400,
          .cutoffEnd = 350,
          .resonance = 3,
          .seed = Seed("slime_hit")});
  return s;
}

Samples GoblinSwing() {
  Samples s;
  // Shorter and starting higher than the hero's main swing, for a smaller, quicker weapon.
  AddSwoosh(s, 0, 0.24f, 1400, 5200, 0.8f, Seed("goblin_swing"));
  // A grunt kept under half the level of the swoosh, so the effort is heard without becoming a
  // shout.
  AddVoice(s, {{0.0f, 0.14f, 380, 300, 'e', true}}, 0.35f, Seed("goblin_swing", 1));
  return s;
}

Samples GoblinHit() {
  Samples s;
  // The bright snap comes first and the thud 0.01 s behind it. The clang is faint and brief, a
  // hint of metal rather than the ring of SwordHit.
  AddSnap(s, 0, 0.8f, 4200, Seed("goblin_hit"));
  AddClang(s, 0, 2400, 0.2f, 0.04f);
  AddThud(s, 0.01f, 200, 0.6f, Seed("goblin_hit", 1));
  return s;
}

Samples BatDive() {
  Samples s;
  // A falling whistle with wing flutter.
  Add(s, {.wave = Wave::kSine,
          .length = 0.5f,
          .freq = 2000,
          .freqEnd = 700,
          .gain = 0.35f,
          .attack = 0.03f,
          .release = 0.15f});
  // Falls over the same 0.5 s as the whistle, adding rushing air to the pure tone.
  AddSwoosh(s, 0, 0.5f, 3200, 900, 0.6f, Seed("bat_dive"));
  for (int i = 0; i < 6; ++i) {
    // Flaps of 0.04 s every 0.07 s leave short silences between them, which is what reads as
    // flutter. The last ends at 0.39 s, so the dive finishes on the whistle and the air.
    Add(s, {.wave = Wave::kNoise,
            .start = 0.07f * static_cast<float>(i),
            .length = 0.04f,
            .gain = 0.35f,
            .attack = 0.005f,
            .release = 0.02f,
            .filter = Filter::kLowPass,
            .cutoff = 900,
            .seed = Seed("bat_flap", static_cast<uint64_t>(i))});
  }
  return s;
}

Samples BatBite() {
  Samples s;
  // A squeak, then two quick snaps.
  Add(s, {.wave = Wave::kSine,
          .length = 0.08f,
          .freq = 3200,
          .freqEnd = 2400,
          .gain = 0.3f,
          .attack = 0.004f,
          .release = 0.03f,
          .vibratoHz = 40,
          .vibratoDepth = 0.5f});
  // The first snap cuts in 0.01 s before the squeak ends; the second is higher and weaker, like a
  // quick nibble.
  AddSnap(s, 0.07f, 0.8f, 2600, Seed("bat_bite"));
  AddSnap(s, 0.14f, 0.6f, 3000, Seed("bat_bite", 1));
  return s;
}

Samples BoneDraw() {
  Samples s;
  // A bow string creaking as it is drawn: ticks slowing down over a rising strain.
  float t = 0;
  float gap = 0.02f;
  // Each gap is 9% longer than the one before, so ticks fall at 0, 0.02, 0.042, 0.066 s and
  // onwards. The time limit ends the loop first: the thirteenth tick is at about 0.40 s and the
  // next would pass 0.45 s. The cap of 18 matters only if the gaps are made smaller.
  for (int i = 0; i < 18 && t < 0.45f; ++i) {
    // The band climbs 60 Hz with each tick, so the creak tightens while it slows.
    Add(s, {.wave = Wave::kNoise,
            .start = t,
            .length = 0.012f,
            .gain = 0.5f,
            .attack = 0.0005f,
            .decay = 0.003f,
            .release = 0.004f,
            .filter = Filter::kBandPass,
            .cutoff = 1500 + 60.0f * static_cast<float>(i),
            .resonance = 4,
            .seed = Seed("bone_draw", static_cast<uint64_t>(i))});
    t += gap;
    gap *= 1.09f;
  }
  // The strain under the ticks runs to 0.5 s, beyond the last of them, so the draw ends held
  // rather than slack.
  Add(s, {.wave = Wave::kSaw,
          .length = 0.5f,
          .freq = 140,
          .freqEnd = 220,
          .gain = 0.18f,
          .attack = 0.1f,
          .release = 0.08f,
          .filter = Filter::kBandPass,
          .cutoff = 800,
          .resonance = 3});
  return s;
}

Samples BoneFly() {
  Samples s;
  // The twang of the release, then the arrow's whistle.
  Add(s, {.wave = Wave::kTriangle,
          .length = 0.18f,
          .freq = 220,
          .freqEnd = 180,
          .gain = 0.5f,
          .attack = 0.001f,
          .decay = 0.05f,
          .release = 0.04f,
          .vibratoHz = 30,
          .vibratoDepth = 0.5f});
  // Starts just after the pluck, so the twang is heard clean before the arrow takes over.
  AddSwoosh(s, 0.03f, 0.32f, 1500, 4200, 0.6f, Seed("bone_fly"));
  Add(s, {.wave = Wave::kSine,
          .start = 0.05f,
          .length = 0.28f,
          .freq = 2400,
          .freqEnd = 1900,
          .gain = 0.12f,
          .attack = 0.05f,
          .release = 0.12f});
  return s;
}

Samples WolfHowl() {
  Samples s;
  // The three parts form one howl. Each begins at the pitch where the last ended (560, then 600)
  // and overlaps it by 0.02 s, so the joins do not show. Changing a pitch or a time on one side of
  // a join means changing the other.
  AddVoice(s,
           {{0.0f, 0.28f, 300, 560, 'o', false},
            {0.26f, 0.26f, 560, 600, 'u', false},
            {0.5f, 0.26f, 600, 380, 'u', false}},
           0.55f, Seed("wolf_howl"));
  // A thin overtone across the whole howl, 0.76 s being the end of its third part. Its slow
  // vibrato adds the wavering that a far-off howl has.
  Add(s, {.wave = Wave::kSine,
          .length = 0.76f,
          .freq = 600,
          .freqEnd = 760,
          .gain = 0.12f,
          .attack = 0.15f,
          .release = 0.25f,
          .vibratoHz = 5,
          .vibratoDepth = 0.4f});
  return s;
}

Samples WolfBite() {
  Samples s;
  // The growl runs under both snaps, which start at 0.12 and 0.19 s, so the bite grows out of it.
  AddGrowl(s, 0, 0.22f, 95, 0.5f, Seed("wolf_bite"));
  AddSnap(s, 0.12f, 0.9f, 2200, Seed("wolf_bite", 1));
  AddSnap(s, 0.19f, 0.6f, 2600, Seed("wolf_bite", 2));
  return s;
}

Samples DragonRoar() {
  Samples s;
  // The growl supplies the texture, the voice a falling open vowel and the boom the first push.
  // They overlap from the start so the roar is heard as one creature.
  AddGrowl(s, 0, 0.75f, 85, 0.7f, Seed("dragon_roar"));
  AddVoice(s, {{0.02f, 0.7f, 120, 80, 'a', true}}, 0.5f, Seed("dragon_roar", 1));
  AddBoom(s, 0, 0.5f, 60, 0.35f, Seed("dragon_roar", 2));
  return s;
}

Samples DragonBreath() {
  Samples s;
  // A long rush of flame: low-passed noise opening up, with crackle.
  Add(s, {.wave = Wave::kNoise,
          .length = 0.78f,
          .gain = 0.9f,
          .attack = 0.08f,
          .release = 0.3f,
          .filter = Filter::kLowPass,
          .cutoff = 300,
          .cutoffEnd = 2400,
          .resonance = 1.3f,
          .seed = Seed("dragon_breath")});
  // The growl stops at 0.5 s, so the breath begins as an animal sound and ends as fire alone.
  AddGrowl(s, 0, 0.5f, 70, 0.3f, Seed("dragon_breath", 1));
  AddCrackle(s, 0.1f, 0.7f, 30, 0.4f, "dragon_breath_crackle");
  return s;
}

Samples DragonFire() {
  Samples s;
  // The boom is the impact, the rising swoosh the flame leaping up, and the crackle what still
  // burns as both fade.
  AddBoom(s, 0, 0.6f, 80, 0.8f, Seed("dragon_fire"));
  AddSwoosh(s, 0, 0.35f, 400, 2200, 0.5f, Seed("dragon_fire", 1));
  AddCrackle(s, 0.05f, 0.55f, 24, 0.5f, "dragon_fire_crackle");
  return s;
}

}  // namespace

// Pairs each clip name with the function that makes it. No sound is made here: the functions are
// stored and run later, when Render calls them.
std::vector<SoundAsset> BattleSounds() {
  // Entries are plain function pointers, so the lambdas for FireFly can bind its flag but must not
  // capture anything. A new clip needs its recipe above and a line here, or it is never listed.
  const std::pair<const char*, Samples (*)()> clips[] = {
      {"bat_bite", BatBite},
      {"bat_dive", BatDive},
      {"bone_draw", BoneDraw},
      {"bone_fly", BoneFly},
      {"card_show", CardShow},
      {"cast_fire", CastFire},
      {"cast_ice", CastIce},
      {"cast_thunder", CastThunder},
      {"dog_bark", DogBark},
      {"dog_call", DogCall},
      {"dog_lick", DogLick},
      {"dog_run", DogRun},
      {"dragon_breath", DragonBreath},
      {"dragon_fire", DragonFire},
      {"dragon_roar", DragonRoar},
      {"fire_fly_1", [] { return FireFly(false); }},
      {"fire_fly_2", [] { return FireFly(true); }},
      {"goblin_hit", GoblinHit},
      {"goblin_swing", GoblinSwing},
      {"hit_fire", HitFire},
      {"hit_ice", HitIce},
      {"hit_lick", HitLick},
      {"hit_normal", HitNormal},
      {"hit_thunder", HitThunder},
      {"ice_burst", IceBurst},
      {"slime_hit", SlimeHit},
      {"slime_jump", SlimeJump},
      {"sword_hit", SwordHit},
      {"sword_swing", SwordSwing},
      {"thunder_rain", ThunderRain},
      {"wolf_bite", WolfBite},
      {"wolf_howl", WolfHowl},
  };
  std::vector<SoundAsset> list;
  for (const auto& [name, make] : clips) {
    // The name becomes the last part of the asset path, as in Sound/Combat/Skill/bat_bite, so
    // renaming an entry moves the sound. The closing false marks a one-shot, which makes Render
    // fade its edges.
    list.push_back({std::string("Sound/Combat/Skill/") + name, make, kSkillPeakDb, false});
  }
  return list;
}

}  // namespace candrel::artgen
