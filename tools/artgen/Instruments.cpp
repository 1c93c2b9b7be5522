/*
 * Each instrument is built by layering one to three short notes on the caller's buffer, with a
 * sine or triangle for the pitch and filtered noise for the strike. Start times and lengths are in
 * seconds, and layer gains are fractions of the gain passed in, so the balance holds at any level.
 * Nothing is kept between calls: noise depends on the seed the caller supplies. Instruments with a
 * `wrap` argument hand it to all their layers, so a whole hit folds round a loop together.
 */
#include "tools/artgen/Instruments.h"

namespace candrel::artgen {

void AddBell(Samples& s, float start, float freq, float gain, float decay, bool wrap) {
  // The length is five decay times, so the bell has mostly died away before the release cuts it: a
  // decay of 0.09 lasts 0.45 seconds.
  const float len = decay * 5;
  Add(s,
      {.wave = Wave::kSine,
       .start = start,
       .length = len,
       .freq = freq,
       .gain = gain,
       .attack = 0.002f,
       .decay = decay,
       .release = 0.05f},
      wrap);
  // The upper partials sit at 2.76 and 5.4 times the pitch, not at whole multiples, which gives
  // the metallic ring. They are quieter and decay faster, so the strike is bright and the tail is
  // close to a pure sine.
  Add(s,
      {.wave = Wave::kSine,
       .start = start,
       .length = len * 0.6f,
       .freq = freq * 2.76f,
       .gain = gain * 0.28f,
       .attack = 0.001f,
       .decay = decay * 0.45f,
       .release = 0.03f},
      wrap);
  Add(s,
      {.wave = Wave::kSine,
       .start = start,
       .length = len * 0.4f,
       .freq = freq * 5.4f,
       .gain = gain * 0.1f,
       .attack = 0.001f,
       .decay = decay * 0.25f,
       .release = 0.02f},
      wrap);
}

void AddCoin(Samples& s, float start, float freq, float gain, uint64_t seed, bool wrap) {
  AddBell(s, start, freq, gain, 0.09f, wrap);
  // A second ping a fifth higher (1.5 times the pitch) enters 45 ms later, while the first bell is
  // still sounding.
  Add(s,
      {.wave = Wave::kSine,
       .start = start + 0.045f,
       .length = 0.3f,
       .freq = freq * 1.5f,
       .gain = gain * 0.55f,
       .attack = 0.002f,
       .decay = 0.07f,
       .release = 0.03f},
      wrap);
  // The seed affects this tick alone; the pitched layers are the same for any seed.
  Add(s,
      {.wave = Wave::kNoise,
       .start = start,
       .length = 0.02f,
       .gain = gain * 0.35f,
       .attack = 0.0005f,
       .decay = 0.005f,
       .release = 0.005f,
       .filter = Filter::kHighPass,
       .cutoff = 5000,
       .seed = seed},
      wrap);
}

void AddKick(Samples& s, float start, float gain, bool wrap) {
  // The fall from 150 to 42 Hz makes the thump; at a steady pitch this would be a plain low tone.
  Add(s,
      {.wave = Wave::kSine,
       .start = start,
       .length = 0.22f,
       .freq = 150,
       .freqEnd = 42,
       .gain = gain,
       .attack = 0.001f,
       .decay = 0.07f,
       .release = 0.04f},
      wrap);
}

void AddSnare(Samples& s, float start, float gain, uint64_t seed, bool wrap) {
  Add(s,
      {.wave = Wave::kNoise,
       .start = start,
       .length = 0.16f,
       .gain = gain,
       .attack = 0.001f,
       .decay = 0.045f,
       .release = 0.03f,
       .filter = Filter::kBandPass,
       .cutoff = 2200,
       .cutoffEnd = 1500,
       .resonance = 0.8f,
       .seed = seed},
      wrap);
  // A short falling tone under the noise gives the drum its body. It ends well before the rattle,
  // at 0.09 against 0.16 seconds.
  Add(s,
      {.wave = Wave::kSine,
       .start = start,
       .length = 0.09f,
       .freq = 220,
       .freqEnd = 160,
       .gain = gain * 0.45f,
       .attack = 0.001f,
       .decay = 0.03f,
       .release = 0.02f},
      wrap);
}

void AddHat(Samples& s, float start, float gain, uint64_t seed, bool wrap) {
  Add(s,
      {.wave = Wave::kNoise,
       .start = start,
       .length = 0.05f,
       .gain = gain,
       .attack = 0.0005f,
       .decay = 0.012f,
       .release = 0.01f,
       .filter = Filter::kHighPass,
       .cutoff = 7000,
       .seed = seed},
      wrap);
}

void AddTom(Samples& s, float start, float freq, float gain, bool wrap) {
  Add(s,
      {.wave = Wave::kSine,
       .start = start,
       .length = 0.3f,
       .freq = freq,
       .freqEnd = freq * 0.6f,
       .gain = gain,
       .attack = 0.001f,
       .decay = 0.11f,
       .release = 0.05f},
      wrap);
  // Start and end pitches are both 1.5 times those of the main tone, so the layers bend alike: at
  // 200 Hz the sine goes from 200 to 120 and the triangle from 300 to 180.
  Add(s,
      {.wave = Wave::kTriangle,
       .start = start,
       .length = 0.12f,
       .freq = freq * 1.5f,
       .freqEnd = freq * 0.9f,
       .gain = gain * 0.25f,
       .attack = 0.001f,
       .decay = 0.04f,
       .release = 0.03f},
      wrap);
}

void AddSwoosh(Samples& s, float start, float length, float from, float to, float gain, uint64_t seed) {
  // Attack and release are shares of the length, so the shape is the same at any duration: one
  // second has 0.35 of rise, 0.15 of hold and 0.5 of fall. A `from` above `to` sweeps downwards.
  Add(s, {.wave = Wave::kNoise,
          .start = start,
          .length = length,
          .gain = gain,
          .attack = length * 0.35f,
          .release = length * 0.5f,
          .filter = Filter::kBandPass,
          .cutoff = from,
          .cutoffEnd = to,
          .resonance = 2.2f,
          .seed = seed});
}

void AddBoom(Samples& s, float start, float length, float pitch, float gain, uint64_t seed) {
  Add(s, {.wave = Wave::kSine,
          .start = start,
          .length = length,
          .freq = pitch,
          .freqEnd = pitch * 0.35f,
          .gain = gain,
          .attack = 0.002f,
          .decay = length * 0.3f,
          .release = length * 0.3f});
  // The noise lasts a tenth longer than the tone, so the boom ends in a dull rumble.
  Add(s, {.wave = Wave::kNoise,
          .start = start,
          .length = length * 1.1f,
          .gain = gain * 0.9f,
          .attack = 0.002f,
          .decay = length * 0.3f,
          .release = length * 0.3f,
          .filter = Filter::kLowPass,
          .cutoff = 3200,
          .cutoffEnd = 160,
          .resonance = 0.8f,
          .seed = seed});
  // The click takes seed + 1 so that it does not repeat the noise of the layer above. One boom
  // therefore uses two consecutive seeds.
  Add(s, {.wave = Wave::kNoise,
          .start = start,
          .length = 0.06f,
          .gain = gain * 0.35f,
          .attack = 0.0005f,
          .decay = 0.015f,
          .release = 0.02f,
          .filter = Filter::kHighPass,
          .cutoff = 2500,
          .seed = seed + 1});
}

}  // namespace candrel::artgen
