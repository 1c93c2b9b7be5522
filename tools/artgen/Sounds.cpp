// The sound effects. Each is short and built from soft shapes (sines, bells, filtered noise) so
// nothing is harsh when many play at once; levels are set per clip in the list at the bottom.

#include <cmath>
#include <string>

#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Instruments.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

// The seed depends only on name and salt, so a clip comes out with the same noise on each run.
// Layers that share a name take different salts; with equal ones they would be given the same
// seed.
uint64_t Seed(const char* name, uint64_t salt = 0) {
  return SeedOf(name, salt);
}

// An echo with room for its repeats to ring out.
void EchoTail(Samples& s, float delay, float feedback, float mix) {
  // Adds five delays of silence before the echo runs: with a delay of 0.1 s that is 0.5 s, by
  // which time a feedback of 0.3 has fallen to about 0.002. Call it after the last layer, as the
  // room is measured from the current end and later layers would stay dry.
  s.resize(s.size() + static_cast<size_t>(delay * 5 * kSampleRate), 0.0f);
  Echo(s, delay, feedback, mix, false);
}

Samples ClickRight() {
  Samples s;
  Add(s, {.wave = Wave::kSine,
          .length = 0.13f,
          .freq = 520,
          .freqEnd = 990,
          .gain = 0.8f,
          .attack = 0.002f,
          .decay = 0.05f,
          .release = 0.03f});
  // Exactly an octave above the first sine at both ends of the glide, 1040 to 1980 against 520 to
  // 990, so the two are heard as one tone. Retune them together; the button click uses this clip
  // too.
  Add(s, {.wave = Wave::kSine,
          .length = 0.09f,
          .freq = 1040,
          .freqEnd = 1980,
          .gain = 0.22f,
          .attack = 0.002f,
          .decay = 0.03f});
  Add(s, {.wave = Wave::kNoise,
          .length = 0.02f,
          .gain = 0.12f,
          .attack = 0.0005f,
          .decay = 0.006f,
          .filter = Filter::kBandPass,
          .cutoff = 3000,
          .seed = Seed("click_right")});
  return s;
}

Samples ClickWrong() {
  Samples s;
  for (int i = 0; i < 2; ++i) {
    // The second note starts at 0.11 s, 0.03 s before the first ends, so the pair runs together
    // without a gap.
    const float t = 0.11f * static_cast<float>(i);
    const float f = i == 0 ? 300.0f : 230.0f;
    Add(s, {.wave = Wave::kTriangle,
            .start = t,
            .length = 0.14f,
            .freq = f,
            .freqEnd = f * 0.78f,
            .gain = 0.7f,
            .attack = 0.003f,
            .decay = 0.06f,
            .release = 0.03f});
    Add(s, {.wave = Wave::kSquare,
            .start = t,
            .length = 0.12f,
            .freq = f * 0.5f,
            .freqEnd = f * 0.4f,
            .gain = 0.2f,
            .attack = 0.003f,
            .decay = 0.05f,
            .filter = Filter::kLowPass,
            .cutoff = 900});
  }
  return s;
}

Samples CubeLand() {
  Samples s;
  Add(s, {.wave = Wave::kSine,
          .length = 0.14f,
          .freq = 190,
          .freqEnd = 70,
          .gain = 0.9f,
          .attack = 0.001f,
          .decay = 0.045f,
          .release = 0.03f});
  Add(s, {.wave = Wave::kNoise,
          .length = 0.04f,
          .gain = 0.3f,
          .attack = 0.0005f,
          .decay = 0.01f,
          .filter = Filter::kLowPass,
          .cutoff = 1600,
          .seed = Seed("cube_land")});
  return s;
}

Samples CubeToRedPacket() {
  Samples s;
  AddSwoosh(s, 0, 0.18f, 800, 3500, 0.3f, Seed("cube2redpack"));
  // The first coin starts at 0.12 s, inside the 0.18 s swoosh, so the flight seems to end in the
  // coins. Their salts differ so that the two get different seeds.
  AddCoin(s, 0.12f, 1568, 0.5f, Seed("c2r", 1));
  AddCoin(s, 0.2f, 2093, 0.45f, Seed("c2r", 2));
  AddBell(s, 0.28f, 3136, 0.18f, 0.12f);
  return s;
}

Samples SpecialItemCreated() {
  Samples s;
  Add(s, {.wave = Wave::kSquare,
          .length = 0.34f,
          .freq = 330,
          .freqEnd = 1320,
          .gain = 0.25f,
          .attack = 0.01f,
          .release = 0.1f,
          .duty = 0.25f,
          .filter = Filter::kLowPass,
          .cutoff = 2800});
  // Doubles the square an octave up through the same two-octave rise. Both last 0.34 s, and the
  // first bell comes in at 0.3 s, before they are gone, which hides the join.
  Add(s, {.wave = Wave::kSine,
          .length = 0.34f,
          .freq = 660,
          .freqEnd = 2640,
          .gain = 0.3f,
          .attack = 0.01f,
          .release = 0.1f});
  AddBell(s, 0.3f, 1760, 0.45f, 0.12f);
  AddBell(s, 0.36f, 2637, 0.3f, 0.12f);
  EchoTail(s, 0.09f, 0.3f, 0.35f);
  return s;
}

Samples SpecialItemMerged() {
  Samples s;
  Add(s, {.wave = Wave::kSine,
          .length = 0.24f,
          .freq = 400,
          .freqEnd = 800,
          .gain = 0.45f,
          .attack = 0.02f,
          .release = 0.04f});
  // Falls from 1600 while the layer above rises from 400, and both arrive at 800 Hz at 0.24 s. The
  // third sine starts there, at that time and pitch, so a change to one length or end frequency
  // must be carried through all three.
  Add(s, {.wave = Wave::kSine,
          .length = 0.24f,
          .freq = 1600,
          .freqEnd = 800,
          .gain = 0.3f,
          .attack = 0.02f,
          .release = 0.04f});
  AddSwoosh(s, 0, 0.24f, 500, 2500, 0.35f, Seed("merged"));
  Add(s, {.wave = Wave::kSine,
          .start = 0.24f,
          .length = 0.16f,
          .freq = 800,
          .freqEnd = 1250,
          .gain = 0.8f,
          .attack = 0.002f,
          .decay = 0.05f,
          .release = 0.04f});
  AddBell(s, 0.26f, 1600, 0.3f, 0.1f);
  return s;
}

Samples BombSingle() {
  Samples s;
  AddBoom(s, 0, 0.75f, 115, 0.9f, Seed("bomb_single"));
  return s;
}

Samples BombPower() {
  Samples s;
  AddBoom(s, 0, 1.3f, 95, 0.9f, Seed("bomb_power"));
  AddBoom(s, 0.09f, 1.1f, 70, 0.6f, Seed("bomb_power", 2));
  Add(s, {.wave = Wave::kNoise,
          .length = 1.5f,
          .gain = 0.45f,
          .attack = 0.02f,
          .decay = 0.5f,
          .release = 0.3f,
          .filter = Filter::kLowPass,
          .cutoff = 320,
          .seed = Seed("rumble")});
  return s;
}

Samples RocketSingle() {
  Samples s;
  AddSwoosh(s, 0, 0.45f, 600, 4200, 0.9f, Seed("rocket_single"));
  Add(s, {.wave = Wave::kSine,
          .length = 0.36f,
          .freq = 300,
          .freqEnd = 1250,
          .gain = 0.22f,
          .attack = 0.03f,
          .release = 0.15f});
  Add(s, {.wave = Wave::kSine,
          .start = 0.05f,
          .length = 0.2f,
          .freq = 120,
          .freqEnd = 60,
          .gain = 0.35f,
          .attack = 0.003f,
          .decay = 0.07f,
          .release = 0.05f});
  return s;
}

Samples RocketPower() {
  Samples s;
  AddSwoosh(s, 0, 0.5f, 500, 5000, 0.75f, Seed("rocket_power"));
  // Swaps the sweep's ends, so one swoosh climbs while the other falls and they cross on the way.
  AddSwoosh(s, 0.05f, 0.5f, 5000, 500, 0.6f, Seed("rocket_power", 1));
  AddBoom(s, 0.12f, 0.6f, 130, 0.6f, Seed("rocket_power", 2));
  return s;
}

Samples DiscoSingle() {
  Samples s;
  // Note numbers, turned into frequencies by Midi: a major chord climbing through 84, 88 and 91
  // into the next octave. At 45 ms a step the last bell starts at 0.18 s.
  const float notes[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i) AddBell(s, 0.045f * static_cast<float>(i), Midi(notes[i]), 0.4f, 0.12f);
  Add(s, {.wave = Wave::kNoise,
          .length = 0.5f,
          .gain = 0.08f,
          .attack = 0.05f,
          .release = 0.3f,
          .filter = Filter::kHighPass,
          .cutoff = 6500,
          .seed = Seed("disco_single")});
  EchoTail(s, 0.11f, 0.35f, 0.4f);
  return s;
}

Samples DiscoPower() {
  Samples s;
  for (int i = 0; i < 14; ++i) {
    const float scale[] = {0, 4, 7, 11, 12, 16, 19};
    // The index picks a semitone offset, and the whole-number division i / 7 lifts the second pass
    // by an octave: i = 9 gives 72 + 7 + 12 = 91. Dividing as floats would put notes between the
    // keys.
    const float n = 72 + scale[i % 7] + 12.0f * static_cast<float>(i / 7);
    AddBell(s, 0.03f * static_cast<float>(i), Midi(n), 0.3f, 0.1f);
  }
  AddBoom(s, 0.4f, 1.0f, 100, 0.85f, Seed("disco_power"));
  Add(s, {.wave = Wave::kNoise,
          .length = 1.2f,
          .gain = 0.1f,
          .attack = 0.1f,
          .release = 0.6f,
          .filter = Filter::kHighPass,
          .cutoff = 6000,
          .seed = Seed("disco_power", 1)});
  return s;
}

Samples DiscoLaser() {
  Samples s;
  Add(s, {.wave = Wave::kSaw,
          .length = 1.6f,
          .freq = 220,
          .freqEnd = 880,
          .gain = 0.3f,
          .attack = 0.08f,
          .release = 0.35f,
          .vibratoHz = 9,
          .vibratoDepth = 0.6f,
          .filter = Filter::kLowPass,
          .cutoff = 900,
          .cutoffEnd = 2600,
          .resonance = 1.5f});
  // An octave above the saw all the way, with the same vibrato rate and depth so that the two
  // waver as one. Differing values would make them drift in and out of tune.
  Add(s, {.wave = Wave::kSquare,
          .length = 1.6f,
          .freq = 440,
          .freqEnd = 1760,
          .gain = 0.1f,
          .attack = 0.1f,
          .release = 0.35f,
          .duty = 0.25f,
          .vibratoHz = 9,
          .vibratoDepth = 0.6f,
          .filter = Filter::kLowPass,
          .cutoff = 2400});
  // Six short zaps 0.22 s apart. The last starts at 1.3 s and ends at 1.39 s, still within the 1.6
  // s beam; a seventh would outlast it.
  for (int i = 0; i < 6; ++i) {
    Add(s, {.wave = Wave::kSine,
            .start = 0.2f + 0.22f * static_cast<float>(i),
            .length = 0.09f,
            .freq = 2100,
            .freqEnd = 500,
            .gain = 0.25f,
            .attack = 0.002f,
            .release = 0.04f});
  }
  return s;
}

Samples PowerAdd() {
  Samples s;
  Add(s, {.wave = Wave::kSine,
          .length = 0.1f,
          .freq = 620,
          .freqEnd = 1400,
          .gain = 0.7f,
          .attack = 0.002f,
          .decay = 0.05f,
          .release = 0.03f});
  Add(s, {.wave = Wave::kSine,
          .start = 0.06f,
          .length = 0.12f,
          .freq = 820,
          .freqEnd = 1850,
          .gain = 0.55f,
          .attack = 0.002f,
          .decay = 0.05f,
          .release = 0.04f});
  AddBell(s, 0.1f, 2637, 0.15f, 0.06f);
  return s;
}

Samples PowerReach() {
  Samples s;
  const char* arp[] = {"C5", "E5", "G5", "C6"};
  for (int i = 0; i < 4; ++i) {
    Add(s, {.wave = Wave::kSquare,
            .start = 0.08f * static_cast<float>(i),
            .length = 0.12f,
            .freq = Midi(static_cast<float>(NoteNumber(arp[i]))),
            .gain = 0.22f,
            .attack = 0.003f,
            .decay = 0.08f,
            .release = 0.03f,
            .duty = 0.25f,
            .filter = Filter::kLowPass,
            .cutoff = 3500});
  }
  // The chord falls on 0.32 s, where a fifth step of the run would be, 4 * 0.08. Changing the step
  // means moving this time too.
  for (const char* n : {"C6", "E6", "G6"})
    AddBell(s, 0.32f, Midi(static_cast<float>(NoteNumber(n))), 0.3f, 0.22f);
  EchoTail(s, 0.1f, 0.3f, 0.3f);
  return s;
}

Samples BattleStartDrums() {
  Samples s;
  AddKick(s, 0, 0.9f);
  AddTom(s, 0.16f, 220, 0.7f);
  AddTom(s, 0.32f, 180, 0.7f);
  AddTom(s, 0.48f, 150, 0.75f);
  // Eight strokes from 0.62 to 0.935 s swell from 0.2 to 0.55 and lead into the kick and crash at
  // 1.0 s. The index as salt gives each stroke its own seed.
  for (int i = 0; i < 8; ++i) {
    AddSnare(s, 0.62f + 0.045f * static_cast<float>(i), 0.2f + 0.05f * static_cast<float>(i),
             Seed("roll", static_cast<uint64_t>(i)));
  }
  AddKick(s, 1.0f, 1.0f);
  Add(s, {.wave = Wave::kNoise,
          .start = 1.0f,
          .length = 0.9f,
          .gain = 0.35f,
          .attack = 0.002f,
          .decay = 0.3f,
          .release = 0.3f,
          .filter = Filter::kHighPass,
          .cutoff = 4500,
          .seed = Seed("crash")});
  return s;
}

// Cute gibberish speech: syllables with a sing-song pitch contour that lifts at the end.
Samples Babble(const std::string& name, float basePitch, int minSyllables) {
  // One generator drives the whole phrase, so its random choices are fixed by the name, and
  // adding, dropping or moving a draw changes the ones that follow it.
  Prng rng(SeedOf(name.c_str()));
  // Adds 0 to 4, as Unit stays below 1: a minimum of 5 gives 5 to 9 syllables.
  const int count = minSyllables + static_cast<int>(rng.Unit() * 5);
  const char vowels[] = {'a', 'e', 'i', 'o', 'u'};
  const float phase = rng.Range(0, 6.28f);
  std::vector<Syllable> syl;
  float t = 0.02f;
  for (int i = 0; i < count; ++i) {
    const float len = rng.Range(0.09f, 0.15f);
    // The sine moves each syllable within 14% of basePitch, for 310 between about 267 and 353. At
    // 0.9 radians a step one wave takes about seven syllables, and the random phase lets phrases
    // start at different points of it.
    const float p = basePitch * (1 + 0.14f * std::sin(static_cast<float>(i) * 0.9f + phase));
    const bool last = i == count - 1;
    // The final syllable is stretched by 1.6 and ends 1.3 times higher than it began, like a
    // question; the others drift by a few percent. The braces evaluate their values from left to
    // right, which keeps the order of the draws fixed; the arguments of a plain function call
    // carry no such promise.
    syl.push_back({t, last ? len * 1.6f : len, p, last ? p * 1.3f : p * rng.Range(0.92f, 1.06f),
                   vowels[static_cast<int>(rng.Unit() * 5)], rng.Unit() < 0.6f});
    t += len + rng.Range(0.015f, 0.05f);
    // A breath after each fourth syllable, unless it is the final one, groups them into words.
    if (i % 4 == 3 && !last) t += 0.1f;
  }
  Samples s;
  AddVoice(s, syl, 0.5f, SeedOf(name.c_str(), 7));
  EchoTail(s, 0.07f, 0.2f, 0.15f);
  return s;
}

Samples MissionStart() {
  Samples s;
  const char* notes[] = {"G4", "C5", "E5", "G5"};
  for (int i = 0; i < 4; ++i) {
    Add(s, {.wave = Wave::kSquare,
            .start = 0.1f * static_cast<float>(i),
            .length = 0.11f,
            .freq = Midi(static_cast<float>(NoteNumber(notes[i]))),
            .gain = 0.25f,
            .attack = 0.004f,
            .release = 0.03f,
            .duty = 0.25f,
            .filter = Filter::kLowPass,
            .cutoff = 3200});
  }
  // The run's four steps of 0.1 s lead here: the held note, the bass and the kick all enter at 0.4
  // s and have to move together. The bass is three octaves below, 48 against 84.
  Add(s, {.wave = Wave::kSquare,
          .start = 0.4f,
          .length = 0.75f,
          .freq = Midi(84),
          .gain = 0.25f,
          .attack = 0.01f,
          .decay = 0.6f,
          .release = 0.25f,
          .duty = 0.25f,
          .vibratoHz = 6,
          .vibratoDepth = 0.25f,
          .filter = Filter::kLowPass,
          .cutoff = 3200});
  Add(s, {.wave = Wave::kTriangle,
          .start = 0.4f,
          .length = 0.75f,
          .freq = Midi(48),
          .gain = 0.5f,
          .attack = 0.01f,
          .decay = 0.5f,
          .release = 0.25f});
  for (int i = 0; i < 4; ++i)
    AddSnare(s, 0.1f * static_cast<float>(i), 0.25f, Seed("ms", static_cast<uint64_t>(i)));
  AddKick(s, 0.4f, 0.8f);
  EchoTail(s, 0.12f, 0.25f, 0.25f);
  return s;
}

Samples MissionWin() {
  Samples s;
  const char* run[] = {"C5", "E5", "G5", "C6", "G5", "C6"};
  // Start times matched by index to the notes in run, so the two lists need the same length. The
  // wait from 0.36 to 0.6 s breaks the fanfare before its last two notes.
  const float at[] = {0, 0.12f, 0.24f, 0.36f, 0.6f, 0.72f};
  for (int i = 0; i < 6; ++i) {
    Add(s, {.wave = Wave::kSquare,
            .start = at[i],
            .length = 0.13f,
            .freq = Midi(static_cast<float>(NoteNumber(run[i]))),
            .gain = 0.24f,
            .attack = 0.004f,
            .release = 0.03f,
            .duty = 0.25f,
            .filter = Filter::kLowPass,
            .cutoff = 3200});
  }
  for (const char* n : {"C5", "E5", "G5", "C6"}) {
    Add(s, {.wave = Wave::kSquare,
            .start = 0.86f,
            .length = 1.0f,
            .freq = Midi(static_cast<float>(NoteNumber(n))),
            .gain = 0.12f,
            .attack = 0.01f,
            .decay = 0.7f,
            .release = 0.35f,
            .duty = 0.25f,
            .vibratoHz = 5.5f,
            .vibratoDepth = 0.2f,
            .filter = Filter::kLowPass,
            .cutoff = 3000});
  }
  Add(s, {.wave = Wave::kTriangle,
          .start = 0.86f,
          .length = 1.0f,
          .freq = Midi(36),
          .gain = 0.5f,
          .attack = 0.01f,
          .decay = 0.6f,
          .release = 0.35f});
  AddKick(s, 0.86f, 0.8f);
  for (int i = 0; i < 5; ++i)
    AddBell(s, 0.9f + 0.07f * static_cast<float>(i), Midi(96.0f + 2.0f * i), 0.12f, 0.1f);
  EchoTail(s, 0.12f, 0.3f, 0.3f);
  return s;
}

Samples SkillCardIntro() {
  Samples s;
  AddSwoosh(s, 0, 0.42f, 400, 5000, 0.7f, Seed("skcard_in"));
  AddBell(s, 0.3f, Midi(88), 0.35f, 0.16f);
  AddBell(s, 0.34f, Midi(95), 0.25f, 0.16f);
  return s;
}

Samples SkillCardOutro() {
  Samples s;
  // The intro's sweep turned round, 5000 down to 400, so the outro is heard as its mirror image.
  AddSwoosh(s, 0, 0.36f, 5000, 400, 0.65f, Seed("skcard_out"));
  Add(s, {.wave = Wave::kSine,
          .length = 0.3f,
          .freq = 880,
          .freqEnd = 330,
          .gain = 0.25f,
          .attack = 0.01f,
          .release = 0.1f});
  return s;
}

Samples HeroCheer() {
  Samples s;
  // Two syllables, with the same fields as in Babble: start, length, first and last pitch, vowel
  // and a flag. The second starts 0.02 s after the first ends, is longer and rises further, which
  // puts the stress on it.
  AddVoice(s, {{0.0f, 0.11f, 360, 430, 'u', true}, {0.13f, 0.26f, 470, 610, 'a', true}}, 0.55f,
           Seed("cheer"));
  AddSwoosh(s, 0.05f, 0.25f, 700, 3000, 0.25f, Seed("cheer", 1));
  s.resize(s.size() + kSampleRate / 10, 0.0f);
  return s;
}

Samples FloatRedPackClick() {
  Samples s;
  Add(s, {.wave = Wave::kSine,
          .length = 0.06f,
          .freq = 700,
          .freqEnd = 1100,
          .gain = 0.5f,
          .attack = 0.001f,
          .decay = 0.03f});
  AddCoin(s, 0.02f, 2349, 0.5f, Seed("float_click"));
  return s;
}

Samples RedPackPopup() {
  Samples s;
  Add(s, {.wave = Wave::kSine,
          .length = 0.13f,
          .freq = 300,
          .freqEnd = 900,
          .gain = 0.7f,
          .attack = 0.002f,
          .decay = 0.06f,
          .release = 0.03f});
  const char* notes[] = {"C6", "G6", "C7"};
  for (int i = 0; i < 3; ++i) {
    AddBell(s, 0.1f + 0.08f * static_cast<float>(i), Midi(static_cast<float>(NoteNumber(notes[i]))), 0.3f,
            0.12f);
  }
  Add(s, {.wave = Wave::kNoise,
          .start = 0.1f,
          .length = 0.5f,
          .gain = 0.07f,
          .attack = 0.05f,
          .release = 0.3f,
          .filter = Filter::kHighPass,
          .cutoff = 6500,
          .seed = Seed("popup")});
  return s;
}

// Coins falling: pings at random times, thinning out, each a little quieter.
void CoinShower(Samples& s, const char* name, int count, float from, float to, float gain) {
  Prng rng(SeedOf(name));
  const float pitches[] = {2093, 2349, 2637, 3136, 3520};
  for (int i = 0; i < count; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(count);
    // The exponent above 1 packs coins at the front and widens the gaps later. With 14 coins from
    // 0.15 to 1.1 s, i = 7 has u = 0.5 and lands at 0.15 + 0.95 * 0.38 = 0.51 s, plus up to 0.03 s
    // of jitter.
    const float t = from + (to - from) * std::pow(u, 1.4f) + rng.Range(0, 0.03f);
    // The fade takes the gain towards 40%, but the random factor means a coin can still be louder
    // than the one before. Salts start at 1 because 0 is the seed rng already uses.
    AddCoin(s, t, pitches[static_cast<int>(rng.Unit() * 5)] * rng.Range(0.98f, 1.02f),
            gain * (1 - 0.6f * u) * rng.Range(0.7f, 1.0f), SeedOf(name, static_cast<uint64_t>(i + 1)));
  }
}

Samples RewardOpenRedPack() {
  Samples s;
  Add(s, {.wave = Wave::kNoise,
          .length = 0.16f,
          .gain = 0.4f,
          .attack = 0.01f,
          .decay = 0.06f,
          .release = 0.04f,
          .filter = Filter::kBandPass,
          .cutoff = 2500,
          .cutoffEnd = 4000,
          .resonance = 1.2f,
          .seed = Seed("rip")});
  CoinShower(s, "open_redpack", 14, 0.15f, 1.1f, 0.4f);
  for (const char* n : {"C6", "E6", "G6"})
    AddBell(s, 0.2f, Midi(static_cast<float>(NoteNumber(n))), 0.18f, 0.25f);
  return s;
}

Samples BtnClose() {
  Samples s;
  // Falls where the ordinary click rises, so closing is heard as the opposite of pressing.
  Add(s, {.wave = Wave::kSine,
          .length = 0.08f,
          .freq = 900,
          .freqEnd = 480,
          .gain = 0.7f,
          .attack = 0.001f,
          .decay = 0.03f,
          .release = 0.02f});
  Add(s, {.wave = Wave::kNoise,
          .length = 0.015f,
          .gain = 0.15f,
          .attack = 0.0005f,
          .decay = 0.004f,
          .filter = Filter::kBandPass,
          .cutoff = 3500,
          .seed = Seed("close")});
  return s;
}

Samples SettingToggle() {
  Samples s;
  Add(s, {.wave = Wave::kSquare,
          .length = 0.035f,
          .freq = 1200,
          .gain = 0.3f,
          .attack = 0.001f,
          .decay = 0.01f,
          .release = 0.01f,
          .filter = Filter::kLowPass,
          .cutoff = 2500});
  // A fifth above the first blip, 1800 against 1200, and starting 5 ms before it ends, which makes
  // a two-part switch click.
  Add(s, {.wave = Wave::kSine,
          .start = 0.03f,
          .length = 0.05f,
          .freq = 1800,
          .gain = 0.35f,
          .attack = 0.001f,
          .decay = 0.015f,
          .release = 0.01f});
  return s;
}

Samples BreakEgg() {
  Samples s;
  // Uneven times keep the three cracks from sounding like a rhythm, and each gets its own band and
  // seed. The two lists are read by the same index.
  const float at[] = {0, 0.05f, 0.11f};
  const float band[] = {1800, 2600, 1400};
  for (int i = 0; i < 3; ++i) {
    Add(s, {.wave = Wave::kNoise,
            .start = at[i],
            .length = 0.07f,
            .gain = 0.6f,
            .attack = 0.0005f,
            .decay = 0.016f,
            .release = 0.02f,
            .filter = Filter::kBandPass,
            .cutoff = band[i],
            .resonance = 1.5f,
            .seed = Seed("egg", static_cast<uint64_t>(i))});
  }
  Add(s, {.wave = Wave::kSine,
          .length = 0.12f,
          .freq = 210,
          .freqEnd = 90,
          .gain = 0.5f,
          .attack = 0.001f,
          .decay = 0.04f,
          .release = 0.03f});
  AddBell(s, 0.2f, Midi(91), 0.2f, 0.12f);
  AddBell(s, 0.26f, Midi(96), 0.18f, 0.12f);
  return s;
}

Samples PiggyBankSpill() {
  Samples s;
  Add(s, {.wave = Wave::kNoise,
          .length = 1.2f,
          .gain = 0.08f,
          .attack = 0.05f,
          .decay = 0.5f,
          .release = 0.3f,
          .filter = Filter::kBandPass,
          .cutoff = 3000,
          .resonance = 1.0f,
          .seed = Seed("rattle")});
  // The last of the 26 coins lands at about 1.33 s or a little later, after the 1.2 s rattle has
  // ended.
  CoinShower(s, "piggy", 26, 0.0f, 1.4f, 0.42f);
  return s;
}

Samples TurntableTurn() {
  Samples s;
  float t = 0;
  float gap = 0.05f;
  // The time limit is what ends the loop: i = 26 starts at about 2.75 s and the next would be at
  // 2.95, so 27 ticks are made. The count takes over only if the gaps are made shorter.
  for (int i = 0; i < 28 && t < 2.8f; ++i) {
    Add(s, {.wave = Wave::kNoise,
            .start = t,
            .length = 0.016f,
            .gain = 0.4f,
            .attack = 0.0005f,
            .decay = 0.004f,
            .filter = Filter::kHighPass,
            .cutoff = 2500,
            .seed = Seed("tick", static_cast<uint64_t>(i))});
    Add(s, {.wave = Wave::kSine,
            .start = t,
            .length = 0.025f,
            .freq = 1500,
            .gain = 0.45f,
            .attack = 0.0005f,
            .decay = 0.007f,
            .release = 0.01f});
    t += gap;
    // Each gap is 5.5% longer than the last, from 50 ms up to about 190 ms, like a wheel running
    // down.
    gap *= 1.055f;
  }
  return s;
}

}  // namespace

std::vector<SoundAsset> SoundEffects() {
  // Each entry holds the function itself, not its samples, so building the list makes no sound
  // data. The order of fields is path, generator, level and a flag.
  std::vector<SoundAsset> list = {
      {"Sound/Match/click_right", ClickRight, -5, false},
      {"Sound/Match/click_wrong", ClickWrong, -5, false},
      {"Sound/Match/cube_land", CubeLand, -7, false},
      {"Sound/Match/cube2redpack", CubeToRedPacket, -4, false},
      {"Sound/Match/special_item_created", SpecialItemCreated, -3, false},
      {"Sound/Match/special_item_merged", SpecialItemMerged, -3, false},
      {"Sound/Match/bomb_single", BombSingle, -2, false},
      {"Sound/Match/bomb_power", BombPower, -1.5f, false},
      {"Sound/Match/rocket_single", RocketSingle, -3, false},
      {"Sound/Match/rocket_power", RocketPower, -2, false},
      {"Sound/Match/discoball_single", DiscoSingle, -3, false},
      {"Sound/Match/discoball_power", DiscoPower, -1.5f, false},
      {"Sound/Match/discoball_lazer", DiscoLaser, -4, false},
      {"Sound/Match/power_add", PowerAdd, -6, false},
      {"Sound/Match/power_reach", PowerReach, -3, false},
      {"Sound/Combat/battle_start_drums", BattleStartDrums, -2, false},
      {"Sound/Combat/Dog/hero_atk_cheerup", HeroCheer, -3, false},
      {"Sound/Combat/Mission/Start", MissionStart, -3, false},
      {"Sound/Combat/Mission/Win", MissionWin, -3, false},
      {"Sound/Combat/Mission/SkCardIntro", SkillCardIntro, -4, false},
      {"Sound/Combat/Mission/SkCardOutro", SkillCardOutro, -5, false},
      {"Sound/RedPackage/float_redpack_click", FloatRedPackClick, -5, false},
      {"Sound/RedPackage/redpack_popup", RedPackPopup, -3, false},
      {"Sound/RedPackage/reward_open_redpack", RewardOpenRedPack, -3, false},
      {"Sound/UI/BtnClose", BtnClose, -6, false},
      {"Audio/BtnClick", ClickRight, -9, false},  // every button's own click
      {"Sound/UI/setting_select_deselect", SettingToggle, -7, false},
      {"Sound/UI/ui_breakegg_click", BreakEgg, -3, false},
      {"Sound/UI/ui_piggybanks_spill", PiggyBankSpill, -3, false},
      {"Sound/UI/ui_turntable_turn", TurntableTurn, -6, false},
  };
  // The tutorial voices: each step has a second take for the other test group.
  for (int step : {1, 2, 3, 4, 8, 9, 10, 11, 12}) {
    for (const char* suffix : {"", "_B"}) {
      // The path is also Babble's seed, so each take gets its own phrase, and renaming a clip
      // changes what it says.
      const std::string path = "Sound/Newbie/newbie_vo_" + std::to_string(step) + suffix;
      const float pitch = suffix[0] == 0 ? 310.0f : 290.0f;
      // Captured by value, since the list outlives the loop's variables. The minimum runs from 5
      // to 8 syllables: step 3 gives 5 + 3 = 8, step 4 gives 5.
      list.push_back({path, [path, pitch, step] { return Babble(path, pitch, 5 + step % 4); }, -3, false});
    }
  }
  return list;
}

}  // namespace candrel::artgen
