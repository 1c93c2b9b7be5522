#pragma once
// WAV headers and the clip files behind resource paths, read by the audio backends.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

/// What the header of a WAV file says.
struct WavInfo {
  int format = 0;  // 1: integer PCM, 3: IEEE float
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  uint64_t dataBytes = 0;  // sample bytes present (a truncated file counts what it has)
  float length = 0;        // seconds
};

/// Reads a RIFF/WAVE header; false with `error` set on anything malformed or unsupported.
bool ReadWavInfo(std::istream& in, WavInfo& out, std::string& error);
bool ReadWavInfo(const std::filesystem::path& file, WavInfo& out, std::string& error);

/// "Sound/BGM" → <root>/Sound/BGM.wav; false with `error` set for an empty, absolute or escaping path,
/// or for a file that a symbolic link leads out of `root`.
bool ClipFile(const std::filesystem::path& root, std::string_view path, std::filesystem::path& out,
              std::string& error);

}  // namespace engine
