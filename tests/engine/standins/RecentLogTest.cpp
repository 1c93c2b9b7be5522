// The recording stand-ins keep their last requests in a ring that reuses its slots: what a test reads
// must be the last entries in order, each written in full, however often the ring has wrapped.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/standins/RecentLog.h"
#include "engine/standins/RecordingAudio.h"

namespace {

TEST(RecentLog, KeepsTheLastEntriesInOrderAcrossWraps) {
  constexpr size_t kKeep = engine::RecentLog<int>::kKeep;
  for (const size_t added : {size_t{0}, size_t{1}, kKeep - 1, kKeep, kKeep + 1, 3 * kKeep + 7}) {
    SCOPED_TRACE(added);
    engine::RecentLog<int> log;
    std::deque<int> expected;
    for (size_t i = 0; i < added; ++i) {
      log.Add(static_cast<int>(i));
      expected.push_back(static_cast<int>(i));
      if (expected.size() > kKeep) expected.pop_front();
    }
    EXPECT_EQ(log.total(), added);
    EXPECT_TRUE(log.entries() == expected);
    std::deque<int> walked(log.entries().begin(), log.entries().end());
    EXPECT_EQ(walked, expected);
    if (!expected.empty()) {
      EXPECT_EQ(log.entries().front(), expected.front());
      EXPECT_EQ(log.entries().back(), expected.back());
    }
  }
}

// A reused slot held a play with a clip; the stop written over it must not keep that clip.
TEST(RecentLog, RecordingAudioWritesEveryFieldOfAReusedSlot) {
  engine::RecordingAudio audio;
  audio.AddClip("Sound/Long/clip/path/name", 1.0f);
  std::string error;
  const auto clip = audio.LoadClip("Sound/Long/clip/path/name", error);
  const engine::AudioSourceId id = audio.CreateSource();
  for (size_t i = 0; i < 2 * engine::RecentLog<int>::kKeep; ++i) {
    audio.Play(id, clip, {.loop = true, .volume = 0.5f, .time = 0.25f, .delay = 1});
    audio.Stop(id);
  }
  audio.Stop(id);  // the log holds a load, a creation and pairs: this slot last held a play
  const auto& last = audio.requests.entries().back();
  EXPECT_EQ(last.kind, engine::RecordingAudio::Request::Kind::Stop);
  EXPECT_EQ(last.clip, "");
  EXPECT_FALSE(last.flag);
  EXPECT_EQ(last.value, 0);
  EXPECT_EQ(last.time, 0);
  EXPECT_EQ(last.delay, 0);
  const auto& play = audio.requests.entries()[audio.requests.entries().size() - 3];
  EXPECT_EQ(play.kind, engine::RecordingAudio::Request::Kind::Play);
  EXPECT_EQ(play.clip, "Sound/Long/clip/path/name");
  EXPECT_TRUE(play.flag);
}

}  // namespace
