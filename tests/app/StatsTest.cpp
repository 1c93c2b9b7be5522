// `candrel --stats`: the frame-cost histogram's percentiles, and the report lines a scripted window
// run and a headless run end with. Only the shape and sanity of the figures are checked, never speed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/FrameStats.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each value from 1 to 100 is added once, so the value at a rank equals the rank: 0.99 of 100
// samples is the 99th, which is 99. Costs this small must not be rounded by their bucket.
TEST(CostHistogram, PercentilesOfSmallCostsAreExact) {
  candrel::CostHistogram h;
  for (uint64_t ns = 1; ns <= 100; ++ns) h.Add(ns);
  EXPECT_EQ(h.Count(), 100u);
  EXPECT_EQ(h.Percentile(0.5), 50u);
  EXPECT_EQ(h.Percentile(0.99), 99u);
  EXPECT_EQ(h.Percentile(1.0), 100u);
  EXPECT_EQ(h.Max(), 100u);
}

TEST(CostHistogram, LargeCostsAreWithinTheBucketError) {
  candrel::CostHistogram h;
  for (int i = 0; i < 98; ++i) h.Add(2'000'000);  // 2 ms
  h.Add(9'000'000);
  h.Add(40'000'000);
  // Of the 100 samples, ranks 1 to 98 are 2 ms, rank 99 is 9 ms and rank 100 is 40 ms, so the 0.99
  // percentile must land on the 9 ms one. The allowed error is 1.6 % of the value: 32000 ns at 2
  // ms.
  EXPECT_NEAR(static_cast<double>(h.Percentile(0.5)), 2e6, 2e6 * 0.016);
  EXPECT_NEAR(static_cast<double>(h.Percentile(0.99)), 9e6, 9e6 * 0.016);
  EXPECT_EQ(h.Percentile(1.0), 40'000'000u);  // never above the largest sample
}

TEST(CostHistogram, EmptyReportsZero) {
  const candrel::CostHistogram h;
  EXPECT_EQ(h.Percentile(0.5), 0u);
  EXPECT_EQ(h.Percentile(0.99), 0u);
}

// Callers may run the whole Begin, End and EndFrame cycle without asking whether stats are on; a
// disabled object just keeps its histograms empty.
TEST(FrameStats, DisabledRecordsNothing) {
  candrel::FrameStats stats(false);
  stats.Begin(candrel::FrameStats::kTick);
  stats.End(candrel::FrameStats::kTick);
  stats.EndFrame();
  EXPECT_EQ(stats.total().Count(), 0u);
}

TEST(FrameStats, AFrameAddsItsTicksAndItsDraw) {
  candrel::FrameStats stats(true);
  for (int frame = 0; frame < 3; ++frame) {
    for (int tick = 0; tick < 2; ++tick) {
      stats.Begin(candrel::FrameStats::kTick);
      stats.End(candrel::FrameStats::kTick);
    }
    stats.Begin(candrel::FrameStats::kDraw);
    stats.End(candrel::FrameStats::kDraw);
    stats.EndFrame();
  }
  EXPECT_EQ(stats.total().Count(), 3u);
  // Six ticks were timed, but EndFrame adds up those of a frame into one sample, so three frames
  // give three.
  EXPECT_EQ(stats.tick().Count(), 3u);
  // A frame's total is its ticks plus its draw, so the largest total can't be below the largest
  // draw.
  EXPECT_GE(stats.total().Max(), stats.draw().Max());
  EXPECT_NE(stats.Report().find("stats: 3 frames;"), std::string::npos) << stats.Report();
}

// The figures stay 0 until a line is read, so the two flags are what tells a missing line from one
// that reports zeros.
struct Report {
  std::string out;
  bool framesFound = false, heapFound = false;
  double frames = 0, p50 = 0, p99 = 0, max = 0, heapPeak = 0, heapLive = 0, resident = 0;
  double mainCpu = 0, allCpu = 0;
};

// Reads the two stats lines by their fixed formats.
Report Parse(const std::string& out) {
  Report r;
  r.out = out;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    unsigned long long frames = 0, allocations = 0;
    double mallocInUse = 0;
    // `%*f` reads a number without storing or counting it, so the tick and draw percentiles don't
    // add to the 6 expected. Reaching 6 means the text matched as far as the last CPU figure. The
    // heap line stops at its first word here and stores nothing.
    if (std::sscanf(line.c_str(),
                    "stats: %llu frames; main-thread CPU per frame (engine tick + draw): p50 %lf ms, p99 %lf "
                    "ms, max %lf ms; tick p50 %*f p99 %*f ms; draw p50 %*f p99 %*f ms; run CPU: main thread "
                    "%lf s, all threads %lf s",
                    &frames, &r.p50, &r.p99, &r.max, &r.mainCpu, &r.allCpu) == 6) {
      r.framesFound = true;
      r.frames = static_cast<double>(frames);
    }
    // All five conversions must succeed, but the allocation count and malloc figure are read only
    // to get past them and aren't kept in the report.
    if (std::sscanf(line.c_str(),
                    "stats: C++ heap (operator new) peak %lf MiB, live %lf MiB, %llu allocations; malloc in "
                    "use %lf MiB; resident peak %lf MiB",
                    &r.heapPeak, &r.heapLive, &allocations, &mallocInUse, &r.resident) == 5)
      r.heapFound = true;
  }
  return r;
}

class StatsRun : public testing::Test {
 protected:
  testsupport::TempDir dir;

  void SetUp() override {
    // The game is started through std::system and inherits this environment, so it needs neither a
    // display nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  /// Runs candrel with `options` in the temporary folder; its exit status and standard output.
  std::pair<int, std::string> Run(const std::string& options) {
    const fs::path out = dir.path() / "out.txt";
    const std::string command = "cd '" + dir.path().string() + "' && '" + CANDREL_BINARY + "' --data '" +
                                CANDREL_SOURCE_DIR + "/data' " + options + " > '" + out.string() + "'";
    // The raw status from std::system, which is 0 when the program exits with 0. Only standard
    // output goes to the file, so error messages don't mix with the report lines.
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    return {status, std::string((std::istreambuf_iterator<char>(in)), {})};
  }

  // The file name is fixed, so a second call in one test replaces the first script.
  std::string Script(const std::string& text) {
    const fs::path file = dir.path() / "script.txt";
    std::ofstream(file) << text;
    return file.string();
  }
};

// A failed ASSERT here ends only this function; the calling test goes on with its own checks.
void ExpectSane(const Report& r) {
  ASSERT_TRUE(r.framesFound) << r.out;
  ASSERT_TRUE(r.heapFound) << r.out;
  EXPECT_GT(r.frames, 0) << r.out;
  EXPECT_LE(r.p50, r.p99) << r.out;
  EXPECT_LE(r.p99, r.max) << r.out;
  EXPECT_LE(r.mainCpu, r.allCpu + 0.001) << r.out;  // both printed to a thousandth
  EXPECT_GT(r.heapPeak, 0) << r.out;
  // The peak can't be below what is still live, nor, in the check after this, above the most
  // memory the process ever had resident.
  EXPECT_LE(r.heapLive, r.heapPeak) << r.out;
  EXPECT_LE(r.heapPeak, r.resident) << r.out;
}

TEST_F(StatsRun, AScriptedWindowRunEndsWithItsFrameCostsAndMemory) {
  const auto [status, out] = Run("--seed 3 --stats --script '" + Script("0.2 bot\n1.5 quit\n") + "'");
  ASSERT_EQ(status, 0) << out;
  const Report r = Parse(out);
  ExpectSane(r);
  // The script quits at 1.5 s of game time, one frame per 1/60 s step.
  EXPECT_NEAR(r.frames, 90, 2) << out;
}

TEST_F(StatsRun, AWindowRunWithoutTheOptionReportsNothing) {
  const auto [status, out] = Run("--seed 3 --script '" + Script("0.5 quit\n") + "'");
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out.find("stats:"), std::string::npos) << out;
}

TEST_F(StatsRun, AHeadlessRunKeepsItsSummaryAndAddsTheLinesAfterIt) {
  // Both runs share the seed and the length, so the summary must come out the same. That is what
  // lets the plain output serve as the exact start of the other.
  const auto [plainStatus, plain] = Run("--headless --bot --seconds 3 --seed 5");
  const auto [status, out] = Run("--headless --bot --seconds 3 --seed 5 --stats");
  ASSERT_EQ(plainStatus, 0);
  ASSERT_EQ(status, 0) << out;
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.find("stats:"), std::string::npos) << plain;
  EXPECT_EQ(out.substr(0, plain.size()), plain);
  // Only the text after the summary is parsed, so the stats lines must come after it to be found.
  const Report r = Parse(out.substr(plain.size()));
  ExpectSane(r);
  // 3 s at 60 steps a second is exactly 180 frames, with no leeway as in the window run.
  EXPECT_EQ(r.frames, 180) << out;
}

}  // namespace
