// The clock is CLOCK_THREAD_CPUTIME_ID of the calling thread: time the main thread spent computing,
// not waiting for vsync or sleeping between frames, so the figures do not depend on the frame rate.

#include "app/FrameStats.h"

#include <time.h>

#include <bit>
#include <cstdio>

namespace candrel {

namespace {

uint64_t CpuNanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

uint64_t ThreadCpuNanoseconds() {
  return CpuNanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

double Ms(uint64_t ns) {
  return static_cast<double>(ns) / 1e6;
}

}  // namespace

int CostHistogram::Bucket(uint64_t ns) {
  if (ns < kExact) return static_cast<int>(ns);
  // ns >> shift lies in [64, 128): its low six bits pick the bucket within the doubling.
  const int shift = std::bit_width(ns) - 7;
  return kExact + (shift - 1) * kPerDoubling + static_cast<int>((ns >> shift) - kPerDoubling);
}

uint64_t CostHistogram::Middle(int bucket) {
  if (bucket < kExact) return static_cast<uint64_t>(bucket);
  const int shift = (bucket - kExact) / kPerDoubling + 1;
  const uint64_t low = static_cast<uint64_t>((bucket - kExact) % kPerDoubling + kPerDoubling) << shift;
  return low + (uint64_t{1} << shift) / 2;
}

void CostHistogram::Add(uint64_t nanoseconds) {
  ++buckets_[Bucket(nanoseconds)];
  ++count_;
  if (nanoseconds > max_) max_ = nanoseconds;
}

uint64_t CostHistogram::Percentile(double fraction) const {
  if (count_ == 0) return 0;
  // The rank of the sample wanted, 1-based, at least the first.
  auto rank = static_cast<uint64_t>(fraction * static_cast<double>(count_) + 0.999999);
  if (rank < 1) rank = 1;
  uint64_t seen = 0;
  for (int b = 0; b < kBuckets; ++b) {
    seen += buckets_[b];
    if (seen >= rank) return Middle(b) < max_ ? Middle(b) : max_;
  }
  return max_;
}

FrameStats::FrameStats(bool enabled) : enabled_(enabled) {
  if (!enabled_) return;
  threadAtStart_ = ThreadCpuNanoseconds();
  processAtStart_ = CpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameStats::Begin(Part) {
  if (enabled_) started_ = ThreadCpuNanoseconds();
}

void FrameStats::End(Part part) {
  if (enabled_) spent_[part] += ThreadCpuNanoseconds() - started_;
}

void FrameStats::EndFrame() {
  if (!enabled_) return;
  total_.Add(spent_[kTick] + spent_[kDraw]);
  tick_.Add(spent_[kTick]);
  draw_.Add(spent_[kDraw]);
  spent_ = {};
}

std::string FrameStats::Report() const {
  const uint64_t thread = ThreadCpuNanoseconds() - threadAtStart_;
  const uint64_t process = CpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID) - processAtStart_;
  char line[400];
  std::snprintf(line, sizeof line,
                "stats: %llu frames; main-thread CPU per frame (engine tick + draw): p50 %.3f ms, p99 %.3f "
                "ms, max %.3f ms; tick p50 %.3f p99 %.3f ms; draw p50 %.3f p99 %.3f ms; run CPU: main thread "
                "%.3f s, all threads %.3f s\n",
                static_cast<unsigned long long>(total_.Count()), Ms(total_.Percentile(0.5)),
                Ms(total_.Percentile(0.99)), Ms(total_.Max()), Ms(tick_.Percentile(0.5)),
                Ms(tick_.Percentile(0.99)), Ms(draw_.Percentile(0.5)), Ms(draw_.Percentile(0.99)),
                static_cast<double>(thread) / 1e9, static_cast<double>(process) / 1e9);
  return line;
}

}  // namespace candrel
