// libFuzzer target for WAV headers: clip files sit in the data folder and may be cut off or come from
// any tool. The bytes are read by ReadWavInfo from a stream. A failure must say why; a header that
// reads must describe a supported format and count only whole frames of the bytes that are present.
// fuzz/CMakeLists.txt replays fuzz/corpus/Wav through it as a test, or builds it with libFuzzer.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "engine/audio/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  engine::WavInfo info;
  std::string error;
  if (!engine::ReadWavInfo(in, info, error)) {
    fuzzsupport::Note(error);
    if (error.empty()) std::abort();
    return 0;
  }
  if (info.format != 1 && info.format != 3) std::abort();
  if (info.channels < 1 || info.channels > 8) std::abort();
  if (info.sampleRate < 1000 || info.sampleRate > 384000) std::abort();
  const int bits = info.bitsPerSample;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && !(info.format == 3 && bits == 64)) std::abort();
  const std::uint64_t frame =
      static_cast<std::uint64_t>(info.channels) * static_cast<std::uint64_t>(bits / 8);
  // The header alone is 12 + 8 + 16 + 8 bytes.
  if (info.dataBytes % frame != 0 || info.dataBytes + 44 > size) std::abort();
  const double seconds = static_cast<double>(info.dataBytes / frame) / info.sampleRate;
  if (!std::isfinite(info.length) || info.length < 0 ||
      std::fabs(info.length - seconds) > 1e-3 * seconds + 1e-6)
    std::abort();
  return 0;
}
