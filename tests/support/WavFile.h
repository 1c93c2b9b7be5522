#pragma once
// Writes small PCM WAV files for audio tests: a sine tone of a given length.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}
inline void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

/// The bytes of a 16-bit PCM WAV file holding `seconds` of a 440 Hz tone.
inline std::string WavBytes(double seconds, int sampleRate = 22050, int channels = 1) {
  const auto frames = static_cast<uint32_t>(std::lround(seconds * sampleRate));
  const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
  std::string out = "RIFF";
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, static_cast<uint16_t>(channels));
  PutU32(out, static_cast<uint32_t>(sampleRate));
  PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
  PutU16(out, static_cast<uint16_t>(channels * 2));
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440 * i / sampleRate));
    for (int c = 0; c < channels; ++c) PutU16(out, static_cast<uint16_t>(v));
  }
  return out;
}

inline void WriteWav(const std::filesystem::path& file, double seconds) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << WavBytes(seconds);
}

}  // namespace testsupport
