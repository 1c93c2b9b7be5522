#pragma once
// What the fuzz targets share: quiet logs (or, on request, a note of why each input was refused), and a
// scratch folder for the parsers that only read files.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzzsupport {

/// True when CANDREL_FUZZ_LOG is set in the environment.
inline bool Verbose() {
  static const bool verbose = std::getenv("CANDREL_FUZZ_LOG") != nullptr;
  return verbose;
}

/// A parser's verdict on the input, on stderr with CANDREL_FUZZ_LOG=1.
inline void Note(std::string_view text) {
  if (Verbose()) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

/// Parsers log every refusal; that is noise at thousands of inputs a second. CANDREL_FUZZ_LOG=1 in the
/// environment keeps the log on stderr, to see why an input was refused.
inline void QuietLogs() {
  if (Verbose()) {
    engine::SetLogSink([](engine::LogLevel, std::string_view text) { Note(text); });
  } else {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  }
}

/// A folder of this process under the temporary folder ($TMPDIR: point it at a RAM disk for speed),
/// removed with its contents when the process ends normally.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) {
    path_ =
        std::filesystem::temp_directory_path() / ("candrel-fuzz-" + tag + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
    if (ec) Fail("cannot make the scratch folder " + path_.string() + ": " + ec.message());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  /// Replaces `relative` (folders made as needed) with exactly `size` bytes of `data`.
  std::filesystem::path Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    const std::filesystem::path file = path_ / relative;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) Fail("cannot write " + file.string());
    return file;
  }

  /// The harness itself cannot go on: not a finding about the input, so say so and stop.
  [[noreturn]] static void Fail(const std::string& why) {
    std::fprintf(stderr, "fuzz harness: %s\n", why.c_str());
    std::abort();
  }

 private:
  std::filesystem::path path_;
};

/// The whole text of `file`, or "" when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzzsupport
