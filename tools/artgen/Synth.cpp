/*
 * Adds oscillator notes and formant syllables into a float buffer owned by the caller, then offers
 * whole-buffer steps and a WAV encoder to finish it. Add and AddVoice sum onto what is already
 * there, so levels may pass 1 while mixing; only EncodeWav clamps, which is why Normalize belongs
 * before it. Echo does not lengthen the buffer, so room for a tail has to exist beforehand, and
 * FadeEdges belongs after it or the repeats would put sound back at the end. Phase, filter memory
 * and noise generators are local to a call.
 */
#include "tools/artgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// PolyBLEP residual: removes most of the aliasing of a hard step at phase 0.
double Blep(double t, double dt) {
  // Just after the step the result climbs from -1 to 0 as -(1 - t)^2, and just before it from 0 to
  // 1 as (1 + t)^2. A square rising at phase 0 then becomes 1 - 1 = 0 on one side and -1 + 1 = 0
  // on the other, so the jump closes smoothly.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Topology-preserving state-variable filter: stable for any cutoff below Nyquist.
class Svf {
 public:
  // Leaves s1_ and s2_ alone, so Add can call this for each sample of a cutoff sweep without a
  // click. The clamp ends at 9922.5 Hz because tan runs off to infinity at Nyquist.
  void Set(double cutoff, double q) {
    const double fc = std::clamp(cutoff, 20.0, kSampleRate * 0.45);
    g_ = std::tan(3.141592653589793 * fc / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
  }
  // Returns low, band and high outputs for one input sample.
  void Run(double x, double& low, double& band, double& high) {
    // Solves the feedback loop in closed form, so high already accounts for this sample's band and
    // low. Each state must be updated after the output that reads it.
    high = (x - (k_ + g_) * s1_ - s2_) / (1 + g_ * (g_ + k_));
    band = g_ * high + s1_;
    s1_ = g_ * high + band;
    low = g_ * band + s2_;
    s2_ = g_ * band + low;
  }

 private:
  double g_ = 0.1;
  double k_ = 1.4;
  double s1_ = 0;
  double s2_ = 0;
};

struct Formants {
  double f1, f2, f3;
};

Formants VowelFormants(char v) {
  switch (v) {
    case 'a':
      return {800, 1250, 2600};
    case 'e':
      return {480, 1900, 2600};
    case 'i':
      return {320, 2300, 3000};
    case 'o':
      return {520, 900, 2500};
    default:
      return {360, 760, 2400};
  }
}

}  // namespace

void Add(Samples& out, const Note& n, bool wrap) {
  const size_t begin = static_cast<size_t>(std::lround(n.start * kSampleRate));
  const size_t count = static_cast<size_t>(std::lround(n.length * kSampleRate));
  if (count == 0) return;
  if (!wrap && out.size() < begin + count) out.resize(begin + count, 0.0f);
  // The folding below takes an index modulo the size, which an empty buffer cannot give.
  if (wrap && out.empty()) return;
  Prng rng(n.seed);
  Svf svf;
  double phase = 0;
  const double f0 = n.freq;
  const double f1 = n.freqEnd > 0 ? n.freqEnd : n.freq;
  const double c0 = n.cutoff;
  const double c1 = n.cutoffEnd > 0 ? n.cutoffEnd : n.cutoff;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double u = static_cast<double>(i) / static_cast<double>(count);
    // Equal ratios in equal times: 440 to 880 Hz passes 622 Hz halfway, not 660. Dividing by f0
    // means a pitched wave needs a freq above 0.
    double f = f0 * std::pow(f1 / f0, u);
    if (n.vibratoDepth > 0) f *= std::pow(2.0, n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t) / 12.0);
    const double dt = std::min(f / kSampleRate, 0.5);
    double v = 0;
    switch (n.wave) {
      case Wave::kSine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::kSquare: {
        v = phase < n.duty ? 1.0 : -1.0;
        v += Blep(phase, dt);
        // The falling edge sits at phase = duty. Shifting by 1 - duty moves it to 0, where Blep
        // expects a step, and the correction is subtracted because this step goes down.
        double shifted = phase + (1.0 - n.duty);
        shifted -= std::floor(shifted);
        v -= Blep(shifted, dt);
        break;
      }
      case Wave::kSaw:
        v = 2.0 * phase - 1.0 - Blep(phase, dt);
        break;
      case Wave::kTriangle:
        // Left naive: its harmonics fall fast enough that aliasing stays inaudible for bass.
        v = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::kNoise:
        v = rng.Unit() * 2.0 - 1.0;
        break;
    }
    // Phase is accumulated rather than computed from t, so sweeps and vibrato change its speed
    // without making the wave jump.
    phase += dt;
    phase -= std::floor(phase);
    if (n.filter != Filter::kNone) {
      svf.Set(c0 * std::pow(c1 / c0, u), n.resonance);
      double lo = 0, bp = 0, hi = 0;
      svf.Run(v, lo, bp, hi);
      v = n.filter == Filter::kLowPass ? lo : n.filter == Filter::kBandPass ? bp : hi;
    }
    double env = 1.0;
    // Decay is measured from the end of the attack, so the two do not fight; one decay constant
    // later the level is down to about 0.37.
    if (n.attack > 0 && t < n.attack) env = t / n.attack;
    if (n.decay > 0) env *= std::exp(-std::max(0.0, t - n.attack) / n.decay);
    const double left = n.length - t;
    if (n.release > 0 && left < n.release) env *= std::max(0.0, left / n.release);
    const float s = static_cast<float>(v * env * n.gain);
    if (wrap) {
      out[(begin + i) % out.size()] += s;
    } else {
      out[begin + i] += s;
    }
  }
}

// Runs one sawtooth through three band-pass filters side by side. The generator is shared by the
// syllables, so reordering them changes the breath noise; filters and phase start afresh for each,
// which the envelope's start at 0 hides.
void AddVoice(Samples& out, const std::vector<Syllable>& syllables, float gain, uint64_t seed) {
  Prng rng(seed);
  for (const Syllable& syl : syllables) {
    const size_t begin = static_cast<size_t>(std::lround(syl.start * kSampleRate));
    const size_t count = static_cast<size_t>(std::lround(syl.length * kSampleRate));
    if (out.size() < begin + count) out.resize(begin + count, 0.0f);
    const Formants fm = VowelFormants(syl.vowel);
    Svf b1, b2, b3, breath;
    b1.Set(fm.f1, 6);
    b2.Set(fm.f2, 8);
    b3.Set(fm.f3, 10);
    breath.Set(4200, 1.2);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double u = static_cast<double>(i) / static_cast<double>(count);
      // Pitch glides with a little natural wobble.
      const double f =
          syl.pitch * std::pow(syl.pitchEnd / syl.pitch, u) * (1.0 + 0.012 * std::sin(kTwoPi * 5.5 * t));
      const double dt = f / kSampleRate;
      double buzz = 2.0 * phase - 1.0 - Blep(phase, dt);
      phase += dt;
      phase -= std::floor(phase);
      double lo = 0, bp1 = 0, bp2 = 0, bp3 = 0, hi = 0;
      b1.Run(buzz, lo, bp1, hi);
      b2.Run(buzz, lo, bp2, hi);
      b3.Run(buzz, lo, bp3, hi);
      double v = bp1 * 1.0 + bp2 * 0.6 + bp3 * 0.25;
      double env = std::min(1.0, t / 0.018) * std::min(1.0, (syl.length - t) / 0.05);
      if (syl.consonant) {
        double nlo = 0, nbp = 0, nhi = 0;
        breath.Run(rng.Unit() * 2.0 - 1.0, nlo, nbp, nhi);
        // At 18 ms the breath has dropped to 0.37 while the voiced part has risen to 0.6 of its
        // level, so the onset turns from noise into vowel.
        const double burst = std::exp(-t / 0.018);
        v = v * std::min(1.0, t / 0.03) + nbp * 0.8 * burst;
      }
      out[begin + i] += static_cast<float>(v * std::max(0.0, env) * gain);
    }
  }
}

float Midi(float note) {
  return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

int NoteNumber(const std::string& name) {
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    throw std::invalid_argument("bad note name: " + name);
  int semis = kSteps[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semis;
    ++i;
  } else if (name[i] == 'b') {
    --semis;
    ++i;
  }
  // Exactly one digit must be left, which rejects both C# and C44. Bb3 gives 11 - 1 = 10 steps and
  // 12 * 4 + 10 = 58.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9')
    throw std::invalid_argument("bad note name: " + name);
  const int octave = name[i] - '0';
  return 12 * (octave + 1) + semis;
}

void Echo(Samples& s, float delaySeconds, float feedback, float mix, bool wrap) {
  const size_t d = static_cast<size_t>(std::lround(delaySeconds * kSampleRate));
  if (d == 0 || s.empty()) return;
  const Samples dry = s;
  Samples wet(s.size(), 0.0f);
  if (wrap) {
    // Going round the loop a few times lets the circular feedback settle.
    for (int pass = 0; pass < 6; ++pass) {
      for (size_t i = 0; i < s.size(); ++i) {
        // Adding the size first keeps the unsigned subtraction from going below 0. With 10 samples
        // and a delay of 3, index 0 reads index 7, which the first pass has not filled yet.
        const size_t j = (i + s.size() - d % s.size()) % s.size();
        wet[i] = dry[j] + feedback * wet[j];
      }
    }
  } else {
    for (size_t i = d; i < s.size(); ++i) wet[i] = dry[i - d] + feedback * wet[i - d];
  }
  for (size_t i = 0; i < s.size(); ++i) s[i] = dry[i] + mix * wet[i];
}

void Normalize(Samples& s, float peakDb) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  if (peak <= 0) return;
  const float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& v : s) v *= scale;
}

void FadeEdges(Samples& s, float seconds) {
  // At most half the buffer, so the two ramps never overlap.
  const size_t n = std::min(s.size() / 2, static_cast<size_t>(std::lround(seconds * kSampleRate)));
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

float PeakDb(const Samples& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak > 0 ? 20.0f * std::log10(peak) : -1000.0f;
}

std::vector<uint8_t> EncodeWav(const Samples& s) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  u32(36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(dataBytes);
  for (float v : s) {
    // Scaling by 32767 keeps both signs symmetric, so -32768 is never written. 0.5 becomes 16383.5
    // and rounds to 16384.
    const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return out;
}

}  // namespace candrel::artgen
