// The two music loops, chiptune style: a square-wave lead, a quiet arpeggio, a bass and drums.
// Every note is folded into a buffer of exactly the loop's length, so tails that run past the end
// sound at the start and the loop has no seam. Beat lengths are whole numbers of samples.

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Instruments.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

// How one voice of a tune sounds; the notes themselves come from the score or the chords. The
// initialisers below are positional, so the order of the fields matters.
struct Part {
  Wave wave;
  float duty;
  float gain;
  float decay;
  Filter filter;
  float cutoff;
  // In semitones, added to each note: -12 plays an octave below what is written.
  int transpose;
  float gate;  // share of the written length that sounds
  float vibrato;
};

// Whitespace-separated "NOTE:steps" tokens; NOTE is a name like "E5" or "r" for a rest.
void RenderScore(Samples& loop, const std::string& score, const Part& part, float step, size_t totalSteps) {
  std::istringstream in(score);
  std::string token;
  // The position is counted in whole steps and turned into seconds only for each note, so no
  // rounding error builds up along the tune.
  size_t at = 0;
  while (in >> token) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("score token without length: " + token);
    const std::string name = token.substr(0, colon);
    const int steps = std::stoi(token.substr(colon + 1));
    if (name != "r") {
      // The gate shortens the sound but not the time the note takes up. On the board's grid of
      // about 0.214 seconds, "E5:2" with a gate of 0.92 sounds for about 0.39 of its 0.43 seconds.
      const float len = step * static_cast<float>(steps) * part.gate;
      Add(loop,
          {.wave = part.wave,
           .start = step * static_cast<float>(at),
           .length = len,
           .freq = Midi(static_cast<float>(NoteNumber(name) + part.transpose)),
           .gain = part.gain,
           .attack = 0.004f,
           .decay = part.decay,
           .release = std::min(0.04f, len * 0.3f),
           .duty = part.duty,
           .vibratoHz = 5.5f,
           .vibratoDepth = part.vibrato,
           .filter = part.filter,
           .cutoff = part.cutoff},
          true);
    }
    at += static_cast<size_t>(steps);
  }
  // A miscounted score would put the tune out of step with the harmony, so it is rejected. The
  // check comes after the notes are mixed, so `loop` has already changed when this throws.
  if (at != totalSteps) throw std::invalid_argument("score does not fill the loop: " + score.substr(0, 40));
}

struct Chord {
  int root;  // MIDI number in octave 3
  bool minor;
};

// Chord names like "C", "Am", "F#" or "E" (major unless marked m).
std::vector<Chord> Chords(const std::string& names) {
  std::istringstream in(names);
  std::string n;
  std::vector<Chord> out;
  while (in >> n) {
    // Only the last letter decides: "Am" becomes a minor chord on "A3", "F#" a major one on "F#3".
    const bool minor = n.back() == 'm';
    const std::string root = minor ? n.substr(0, n.size() - 1) : n;
    out.push_back({NoteNumber(root + "3"), minor});
  }
  return out;
}

// Bass and arpeggio follow the chords, one chord per `stepsPerChord`.
void RenderHarmony(Samples& loop, const std::vector<Chord>& chords, int stepsPerChord, float step,
                   const std::vector<int>& bassPattern, const Part& bass, const std::vector<int>& arpPattern,
                   int arpEvery, const Part& arp) {
  for (size_t c = 0; c < chords.size(); ++c) {
    const Chord& ch = chords[c];
    // Root, third, fifth and octave. The arpeggio pattern holds indices 0 to 3 into this table,
    // while the bass pattern holds semitones above the root, so the two kinds of numbers must not
    // be mixed up.
    const int tones[] = {ch.root, ch.root + (ch.minor ? 3 : 4), ch.root + 7, ch.root + 12};
    // Nothing here checks the total, so chords times steps per chord has to match the loop: 16 * 4
    // = 64 for the board, 8 * 16 = 128 for the battle.
    const float chordStart = step * static_cast<float>(c) * static_cast<float>(stepsPerChord);
    // The bass notes share the chord's steps equally: 16 steps and 8 notes give one every 2 steps.
    // The pattern must not be empty, and its size should divide the step count.
    const int bassEvery = stepsPerChord / static_cast<int>(bassPattern.size());
    for (size_t i = 0; i < bassPattern.size(); ++i) {
      const float len = step * static_cast<float>(bassEvery) * bass.gate;
      Add(loop,
          {.wave = bass.wave,
           .start = chordStart + step * static_cast<float>(i * bassEvery),
           .length = len,
           .freq = Midi(static_cast<float>(ch.root + bassPattern[i] + bass.transpose)),
           .gain = bass.gain,
           .attack = 0.003f,
           .decay = bass.decay,
           .release = 0.03f,
           .duty = bass.duty,
           .filter = bass.filter,
           .cutoff = bass.cutoff},
          true);
    }
    for (int s = 0; s < stepsPerChord; s += arpEvery) {
      // The pattern starts afresh with each chord and repeats when it is shorter: 8 entries over
      // 16 steps play twice.
      const int tone = tones[arpPattern[static_cast<size_t>(s / arpEvery) % arpPattern.size()]];
      const float len = step * static_cast<float>(arpEvery) * arp.gate;
      Add(loop,
          {.wave = arp.wave,
           .start = chordStart + step * static_cast<float>(s),
           .length = len,
           .freq = Midi(static_cast<float>(tone + arp.transpose)),
           .gain = arp.gain,
           .attack = 0.002f,
           .decay = arp.decay,
           .release = 0.02f,
           .duty = arp.duty,
           .filter = arp.filter,
           .cutoff = arp.cutoff},
          true);
    }
  }
}

// One character per step: k kick, s snare, h hat, '.' nothing.
void RenderDrums(Samples& loop, const std::string& pattern, float step, float gain, const char* name) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const float t = step * static_cast<float>(i);
    // Seeding by track name and step makes each noise hit slightly different, yet the same on
    // every run.
    const uint64_t seed = SeedOf(name, i);
    switch (pattern[i]) {
      case 'k':
        AddKick(loop, t, 0.55f * gain, true);
        break;
      case 's':
        AddSnare(loop, t, 0.28f * gain, seed, true);
        break;
      case 'h':
        AddHat(loop, t, 0.07f * gain, seed, true);
        break;
      default:
        break;
    }
  }
}

std::string Repeat(const std::string& bar, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bar;
  return out;
}

}  // namespace

Samples BoardMusic() {
  // 140 beats a minute: a beat is exactly 9450 samples; eight bars of 4/4 on an eighth-note grid.
  constexpr int kBeat = 9450;
  // In seconds: half a beat is 4725 samples, still a whole number, so steps fall exactly on
  // samples.
  constexpr float kStep = static_cast<float>(kBeat) / 2 / kSampleRate;
  constexpr size_t kSteps = 64;
  Samples loop(static_cast<size_t>(kBeat) * 32, 0.0f);

  // The lead has its own buffer so that the echo repeats the tune and not the bass or drums.
  Samples lead(loop.size(), 0.0f);
  RenderScore(lead,
              "E5:2 G5:1 C6:1 B5:1 G5:1 E5:2  D5:2 G5:1 B5:1 A5:2 G5:2  C5:1 E5:1 A5:2 G5:1 E5:1 C5:2 "
              "F5:2 A5:1 C6:1 A5:2 G5:2  E5:1 G5:1 C6:1 E6:1 D6:2 C6:2  B5:2 D6:1 B5:1 G5:2 A5:1 B5:1 "
              "A5:2 F5:2 G5:2 B5:2  C6:3 G5:1 E5:2 r:2",
              {Wave::kSquare, 0.25f, 0.2f, 0.35f, Filter::kLowPass, 3000, -12, 0.92f, 0.12f}, kStep, kSteps);
  // The echo comes three eighth notes later and wraps, so repeats of the last notes are heard at
  // the start.
  Echo(lead, kStep * 3, 0.28f, 0.3f, true);
  for (size_t i = 0; i < loop.size(); ++i) loop[i] += lead[i];

  // A chord lasts 4 steps, half a bar. The bass plays root, octave, fifth, octave, one note per
  // step, with the arpeggio moving at the same pace.
  RenderHarmony(loop, Chords("C C G G Am Am F F C C G G F G C C"), 4, kStep, {0, 12, 7, 12},
                {Wave::kTriangle, 0.5f, 0.42f, 0.25f, Filter::kNone, 0, -12, 0.85f, 0}, {0, 1, 2, 1}, 1,
                {Wave::kSquare, 0.125f, 0.05f, 0.08f, Filter::kLowPass, 2400, 12, 0.8f, 0});
  RenderDrums(loop, Repeat("k...k...", 8), kStep, 1.0f, "bgm_kick");
  // Seven equal bars and a busier eighth one lead back into the start. The pieces must still add
  // up to 64 characters.
  RenderDrums(loop, Repeat("..s...s.", 7) + "..s.s.ss", kStep, 0.8f, "bgm_snare");
  RenderDrums(loop, Repeat("hhhhhhhh", 8), kStep, 1.0f, "bgm_hat");
  // This comes last because the peak is known only when all the layers are mixed.
  Normalize(loop, -3);
  return loop;
}

Samples BattleMusic() {
  // 147 beats a minute: a beat is exactly 9000 samples; eight bars of 4/4 on a sixteenth grid.
  constexpr int kBeat = 9000;
  // A quarter of a beat is 2250 samples, again a whole number, and 8 bars of 16 steps make the 128
  // below.
  constexpr float kStep = static_cast<float>(kBeat) / 4 / kSampleRate;
  constexpr size_t kSteps = 128;
  Samples loop(static_cast<size_t>(kBeat) * 32, 0.0f);

  Samples lead(loop.size(), 0.0f);
  // Two bars per line, 32 steps each. The last bar, G# B E G#, spells out the closing E major
  // chord, which leads back to the A minor at the start.
  RenderScore(lead,
              "A4:2 C5:2 E5:2 A5:4 G5:2 E5:2 C5:2  D5:2 E5:2 C5:4 B4:2 C5:2 A4:4 "
              "A4:2 C5:2 F5:2 A5:4 G5:2 F5:2 C5:2  B4:2 D5:2 G5:4 F5:2 E5:2 D5:4 "
              "E5:2 E5:2 A5:2 E5:2 C6:4 B5:2 A5:2  G5:2 A5:2 E5:4 D5:2 C5:2 B4:4 "
              "C5:2 F5:2 A5:2 C6:2 B5:2 A5:2 F5:4  G#5:4 B5:4 E5:4 G#4:4",
              {Wave::kSquare, 0.5f, 0.16f, 0.3f, Filter::kLowPass, 2400, 0, 0.88f, 0.15f}, kStep, kSteps);
  Echo(lead, kStep * 3, 0.25f, 0.25f, true);
  for (size_t i = 0; i < loop.size(); ++i) loop[i] += lead[i];

  // A chord lasts a full bar here. The bass plays every second step and the arpeggio on each one,
  // running through its pattern twice per chord.
  RenderHarmony(loop, Chords("Am Am F G Am Am F E"), 16, kStep, {0, 0, 12, 0, 0, 12, 7, 12},
                {Wave::kSaw, 0.5f, 0.28f, 0.12f, Filter::kLowPass, 900, -12, 0.8f, 0},
                {0, 1, 2, 3, 2, 1, 2, 1}, 1,
                {Wave::kSquare, 0.125f, 0.045f, 0.05f, Filter::kLowPass, 2600, 12, 0.75f, 0});
  RenderDrums(loop, Repeat("k.....k.k.....k.", 8), kStep, 1.0f, "battle_kick");
  // The last bar ends in four snare hits in a row as a fill into the repeat.
  RenderDrums(loop, Repeat("....s.......s...", 7) + "....s...s.s.ssss", kStep, 0.9f, "battle_snare");
  RenderDrums(loop, Repeat("h.h.h.h.h.h.h.h.", 8), kStep, 1.2f, "battle_hat");
  Normalize(loop, -3);
  return loop;
}

}  // namespace candrel::artgen
