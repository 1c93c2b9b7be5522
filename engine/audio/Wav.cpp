/*
 * Walks the chunks of a WAV stream to learn its format and length, and turns clip paths into files
 * under a root. The fmt chunk must come before the data chunk, which ends the walk. The overload
 * that takes a file only opens it and hands the stream on.
 */
#include "engine/audio/Wav.h"

#include <array>
#include <cstring>
#include <fstream>
#include <istream>
#include <system_error>

#include "engine/data/DataPath.h"

namespace engine {

namespace {

// Builds the number from little-endian bytes whatever the host's order: 44 AC 00 00 gives 44100.
// The casts keep the top byte's shift out of signed arithmetic.
uint32_t U32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}
uint16_t U16(const unsigned char* b) {
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

bool ReadExact(std::istream& in, unsigned char* out, size_t n) {
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

}  // namespace

bool ReadWavInfo(std::istream& in, WavInfo& out, std::string& error) {
  unsigned char head[12];
  if (!ReadExact(in, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // Filled apart from out, which is written only on success.
  WavInfo info;
  bool haveFormat = false;
  // The cap bounds the work on a file made of countless tiny chunks.
  for (int chunks = 0; chunks < 4096; ++chunks) {
    unsigned char chunk[8];
    if (!ReadExact(in, chunk, sizeof chunk)) {
      error = haveFormat ? "no data chunk" : "no fmt chunk";
      return false;
    }
    const uint32_t size = U32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below reach byte 16, and the upper limit is the size of the buffer.
      if (size < 16 || size > 1024) {
        error = "fmt chunk of " + std::to_string(size) + " bytes";
        return false;
      }
      std::array<unsigned char, 1024> fmt{};
      if (!ReadExact(in, fmt.data(), size)) {
        error = "truncated fmt chunk";
        return false;
      }
      int format = U16(fmt.data());
      if (format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID
        // The tag sits in bytes 24 and 25, so 26 bytes are the least that hold it.
        if (size < 26) {
          error = "extensible fmt chunk without a sub-format";
          return false;
        }
        format = U16(fmt.data() + 24);
      }
      info.format = format;
      info.channels = U16(fmt.data() + 2);
      // Capped before the cast, since a larger value would not fit an int; the range check below
      // then rejects it.
      info.sampleRate = static_cast<int>(std::min<uint32_t>(U32(fmt.data() + 4), 0x7fffffff));
      info.bitsPerSample = U16(fmt.data() + 14);
      if (format != 1 && format != 3) {
        error = "unsupported sample format " + std::to_string(format);
        return false;
      }
      if (info.channels < 1 || info.channels > 8) {
        error = std::to_string(info.channels) + " channels";
        return false;
      }
      if (info.sampleRate < 1000 || info.sampleRate > 384000) {
        error = "sample rate " + std::to_string(info.sampleRate);
        return false;
      }
      const int bits = info.bitsPerSample;
      // Only whole-byte widths pass, so with at least one channel the frame size used as a divisor
      // below is never zero.
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && !(format == 3 && bits == 64)) {
        error = std::to_string(bits) + " bits per sample";
        return false;
      }
      // Chunks are padded to an even length, and the pad byte is not counted in size.
      if (size & 1) in.ignore(1);
      haveFormat = true;
      continue;
    }
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data chunk before the fmt chunk";
        return false;
      }
      // Count only what is there: a cut-off file plays what it has.
      const std::streampos start = in.tellg();
      // The stream is not moved back afterwards, so a caller that wants the samples must seek to
      // them. Where positions are unavailable, the size in the header stands.
      in.seekg(0, std::ios::end);
      const std::streampos end = in.tellg();
      uint64_t present = size;
      if (start != std::streampos(-1) && end != std::streampos(-1) && end >= start)
        present = std::min<uint64_t>(size, static_cast<uint64_t>(end - start));
      in.clear();
      const uint64_t frame = static_cast<uint64_t>(info.channels) * (info.bitsPerSample / 8);
      // Drops a partial last frame: 16-bit stereo has 4-byte frames, so 10 bytes present count as
      // 8, or 2 frames.
      info.dataBytes = present - present % frame;
      info.length = static_cast<float>(static_cast<double>(info.dataBytes / frame) / info.sampleRate);
      out = info;
      return true;
    }
    // Widened before the pad byte is added, so the largest 32-bit size does not wrap to 0.
    in.ignore(static_cast<std::streamsize>(size) + (size & 1));
    if (!in || in.eof()) {
      error = "truncated chunk";
      return false;
    }
  }
  error = "too many chunks";
  return false;
}

bool ReadWavInfo(const std::filesystem::path& file, WavInfo& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  return ReadWavInfo(in, out, error);
}

bool ClipFile(const std::filesystem::path& root, std::string_view path, std::filesystem::path& out,
              std::string& error) {
  const std::filesystem::path relative{std::string(path)};
  bool escapes = relative.empty() || relative.is_absolute() || relative.has_root_name();
  // Any ".." part is refused, even in "a/../b", which would stay inside the root.
  for (const auto& part : relative)
    if (part == "..") escapes = true;
  if (escapes) {
    error = "bad clip path '" + std::string(path) + "'";
    return false;
  }
  // The suffix is appended rather than swapped in, so "a.b" becomes "a.b.wav".
  out = root / (std::string(path) + ".wav");
  std::error_code ec;
  // A missing file still succeeds and shows up only when it is opened. On a refusal out is already
  // set, so callers must go by the result.
  if (std::filesystem::exists(out, ec) && !RealPathInside(root, out, error)) {
    error = "refused clip '" + std::string(path) + "': " + error;
    return false;
  }
  return true;
}

}  // namespace engine
