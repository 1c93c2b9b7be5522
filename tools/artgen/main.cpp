// candrel-artgen DATA_DIR: writes every generated sprite (Sprites/...png) and sound clip
// (Sound/...wav) under DATA_DIR. The output depends on nothing but this program, so running it again
// gives the same bytes. Assets are made on several threads; each is independent of the others.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Output.h"

namespace {

using namespace candrel::artgen;

// write gets the full target path and returns an empty string on success, otherwise the message to
// print.
struct Job {
  std::string file;
  std::function<std::string(const std::filesystem::path&)> write;
};

}  // namespace

int main(int argc, char** argv) {
  // A leading dash is refused so that --help prints the usage instead of creating a folder of that
  // name.
  if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: candrel-artgen DATA_DIR\n  writes Sprites/*.png and Sound/*.wav under DATA_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  // The error code of create_directories is left aside: an existing folder is fine, and this test
  // settles it.
  if (!std::filesystem::is_directory(root)) {
    std::fprintf(stderr, "candrel-artgen: %s is not a folder that can be written to\n",
                 root.string().c_str());
    return 1;
  }
  std::vector<Job> jobs;
  for (SpriteAsset& a : SpriteCatalogue()) {
    // The closure owns a copy of make, so the job does not depend on the catalogue's lifetime.
    jobs.push_back(
        {a.path + ".png", [make = a.make](const std::filesystem::path& f) { return WritePng(make(), f); }});
  }
  for (SoundAsset& a : SoundCatalogue()) {
    jobs.push_back({a.path + ".wav",
                    [a](const std::filesystem::path& f) { return WriteBytes(EncodeWav(Render(a)), f); }});
  }

  // Sized before the threads start and not resized afterwards. next++ hands out an index once, so
  // a worker writes only the slots it drew and needs no lock.
  std::vector<std::string> errors(jobs.size());
  std::atomic<size_t> next{0};
  // hardware_concurrency may return 0, hence the lower bound.
  const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      for (size_t i = next++; i < jobs.size(); i = next++) {
        // An exception leaving a thread's function would end the whole program.
        try {
          errors[i] = jobs[i].write(root / jobs[i].file);
        } catch (const std::exception& e) {
          errors[i] = jobs[i].file + ": " + e.what();
        }
      }
    });
  }
  // The workers write errors and use locals by reference, so nothing below may run before the
  // joins.
  for (std::thread& t : pool) t.join();

  int failed = 0;
  uintmax_t bytes = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (!errors[i].empty()) {
      std::fprintf(stderr, "candrel-artgen: %s\n", errors[i].c_str());
      ++failed;
      continue;
    }
    std::error_code ec;
    bytes += std::filesystem::file_size(root / jobs[i].file, ec);
  }
  std::printf("candrel-artgen: wrote %zu files (%ju bytes) under %s\n",
              jobs.size() - static_cast<size_t>(failed), bytes, root.string().c_str());
  return failed == 0 ? 0 : 1;
}
