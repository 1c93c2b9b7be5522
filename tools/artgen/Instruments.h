#pragma once
// Reusable sounds built from notes: bells, coins, drums and noise swooshes, shared by the sound
// effects and the music. `wrap` folds tails around the end of a loop buffer.

#include <cstdint>

#include "tools/artgen/Synth.h"

namespace candrel::artgen {

/// A struck bell: a sine with two quieter inharmonic partials.
void AddBell(Samples& s, float start, float freq, float gain, float decay, bool wrap = false);
/// A small coin ping (a bright, short bell with a metallic tick).
void AddCoin(Samples& s, float start, float freq, float gain, uint64_t seed, bool wrap = false);
void AddKick(Samples& s, float start, float gain, bool wrap = false);
void AddSnare(Samples& s, float start, float gain, uint64_t seed, bool wrap = false);
void AddHat(Samples& s, float start, float gain, uint64_t seed, bool wrap = false);
void AddTom(Samples& s, float start, float freq, float gain, bool wrap = false);
/// Filtered noise whose band moves from `from` to `to` Hz.
void AddSwoosh(Samples& s, float start, float length, float from, float to, float gain, uint64_t seed);
/// A low boom with a burst of darkening noise.
void AddBoom(Samples& s, float start, float length, float pitch, float gain, uint64_t seed);

}  // namespace candrel::artgen
