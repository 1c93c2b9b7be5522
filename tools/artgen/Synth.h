#pragma once
// A tiny synthesiser for the game's sound clips and music: oscillators with pitch sweeps and
// envelopes, a state-variable filter, formant "voices", and a 16-bit PCM WAV writer. Everything is
// computed in float at one fixed rate, and noise comes from the fixed-seed generator, so a clip is
// the same bytes on every run.

#include <cstdint>
#include <string>
#include <vector>

namespace candrel::artgen {

constexpr int kSampleRate = 22050;
using Samples = std::vector<float>;

enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };
enum class Filter { kNone, kLowPass, kBandPass, kHighPass };

/// One voice event.
struct Note {
  Wave wave = Wave::kSine;
  float start = 0;      // seconds
  float length = 0.2f;  // seconds, release included
  float freq = 440;     // Hz at the start
  float freqEnd = 0;    // Hz at the end; 0 keeps the pitch (the sweep is exponential)
  float gain = 0.5f;
  float attack = 0.004f;  // seconds
  float decay = 0;        // time constant of an exponential decay in seconds; 0 holds the level
  float release = 0.02f;  // linear fade-out at the end, seconds
  float duty = 0.5f;      // square waves only
  float vibratoHz = 0;
  float vibratoDepth = 0;  // semitones
  Filter filter = Filter::kNone;
  float cutoff = 2000;     // Hz at the start
  float cutoffEnd = 0;     // Hz at the end; 0 keeps it
  float resonance = 0.7f;  // filter Q
  uint64_t seed = 1;       // noise only
};

/// Adds the note to `out`; the buffer grows to fit unless `wrap`, which folds the note's tail back to
/// the start (for seamless loops).
void Add(Samples& out, const Note& note, bool wrap = false);

/// One syllable of a formant voice.
struct Syllable {
  float start;
  float length;
  float pitch;     // Hz
  float pitchEnd;  // Hz
  char vowel;      // a, e, i, o or u
  bool consonant;  // a short breathy onset
};
/// Adds a babbling voice: a buzz shaped by vowel formants, syllable by syllable.
void AddVoice(Samples& out, const std::vector<Syllable>& syllables, float gain, uint64_t seed);

/// Equal-tempered frequency of a MIDI note number.
float Midi(float note);
/// MIDI number of a name like "C5", "F#4" or "Bb3"; throws std::invalid_argument on a bad name.
int NoteNumber(const std::string& name);

/// Feedback echo that folds around the end of the buffer (the buffer is a loop) when `wrap`.
void Echo(Samples& s, float delaySeconds, float feedback, float mix, bool wrap);
/// Scales so the largest magnitude sits at `peakDb` dBFS (a silent buffer stays silent).
void Normalize(Samples& s, float peakDb);
/// Short linear fades at both ends so a clip never starts or stops with a click.
void FadeEdges(Samples& s, float seconds);
float PeakDb(const Samples& s);

/// A mono 16-bit PCM WAV file at kSampleRate holding `s` (clamped to [-1, 1]).
std::vector<uint8_t> EncodeWav(const Samples& s);

}  // namespace candrel::artgen
