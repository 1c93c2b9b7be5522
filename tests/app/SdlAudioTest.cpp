// The SDL_mixer backend on SDL's dummy audio driver: it opens, loads WAV clips by resource path,
// plays, pauses, seeks, delays and stops sources, and closes. The dummy driver consumes samples in
// real time, so these checks only rely on what holds right after a start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/SdlAudio.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

namespace {

// Opens the backend on the dummy driver. The variable has to be set before Open, since SDL looks
// at it when its audio starts up, and the last argument 1 replaces a value already in the
// environment. A failed open gives a null result, and the tests then print the text left in error.
std::unique_ptr<platform::SdlAudio> OpenDummy(const std::filesystem::path& data, std::string& error) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return platform::SdlAudio::Open(data, error);
}

TEST(SdlAudio, PlaysPausesSeeksAndStopsAGeneratedClip) {
  testsupport::TempDir dir;
  testsupport::WriteWav(dir.path() / "Sound/Test/tone.wav", 2.0);
  std::string error;
  auto audio = OpenDummy(dir.path(), error);
  ASSERT_TRUE(audio) << error;

  auto clip = audio->LoadClip("Sound/Test/tone", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->length, 2.0f, 1e-3);
  // A second load of the same path must give a clip equal to the first.
  EXPECT_EQ(audio->LoadClip("Sound/Test/tone", error), clip);
  // A missing file gives no clip but leaves error empty, while the unreadable one below fills it.
  // Error, not the null clip, is what tells the two apart.
  EXPECT_FALSE(audio->LoadClip("Sound/Test/none", error));
  EXPECT_TRUE(error.empty()) << error;
  std::ofstream(dir.path() / "Sound/Test/broken.wav", std::ios::binary) << "not a wav";
  EXPECT_FALSE(audio->LoadClip("Sound/Test/broken", error));
  EXPECT_FALSE(error.empty());

  const engine::AudioSourceId id = audio->CreateSource();
  // Puts the clock at 0 before the start, so the Update(0.5) below leaves the source 0.5 s into
  // its clip.
  audio->Update(0);
  engine::AudioPlayOptions play;
  play.volume = 0.5f;
  audio->Play(id, clip, play);
  EXPECT_TRUE(audio->IsPlaying(id));
  EXPECT_GE(audio->ChannelOf(id), 0);
  audio->Update(0.5);
  EXPECT_NEAR(audio->Time(id), 0.5f, 1e-4);
  audio->SetVolume(id, 0.25f);

  audio->SetPaused(id, true);
  EXPECT_FALSE(audio->IsPlaying(id));
  EXPECT_TRUE(audio->IsPaused(id));
  // The clock moves on by 0.4 s during the pause, and the position must stay at 0.5.
  audio->Update(0.9);
  EXPECT_NEAR(audio->Time(id), 0.5f, 1e-4);
  audio->SetPaused(id, false);
  EXPECT_TRUE(audio->IsPlaying(id));

  audio->Seek(id, 1.5f);
  EXPECT_NEAR(audio->Time(id), 1.5f, 1e-4);
  EXPECT_TRUE(audio->IsPlaying(id)) << "the rest of the clip plays from there";

  audio->Stop(id);
  EXPECT_FALSE(audio->IsPlaying(id));
  // -1 means the source holds no channel.
  EXPECT_EQ(audio->ChannelOf(id), -1);
  EXPECT_FLOAT_EQ(audio->Time(id), 0.0f);

  // A delayed start waits for the clock handed to Update.
  play.delay = 0.5;
  // Looping keeps this source from running out before its channel is compared with the second
  // source's.
  play.loop = true;
  audio->Play(id, clip, play);
  EXPECT_TRUE(audio->IsPlaying(id));
  EXPECT_EQ(audio->ChannelOf(id), -1);
  // The delay counts from the last clock value, 0.9, so the start is due at 0.9 + 0.5 = 1.4. At
  // 1.2 the source still has no channel, though it has counted as playing since Play; at 1.45 it
  // has one.
  audio->Update(1.2);
  EXPECT_EQ(audio->ChannelOf(id), -1);
  audio->Update(1.45);
  EXPECT_GE(audio->ChannelOf(id), 0);

  // Sources sound on channels of their own.
  const engine::AudioSourceId other = audio->CreateSource();
  audio->Play(other, clip, {});
  EXPECT_GE(audio->ChannelOf(other), 0);
  EXPECT_NE(audio->ChannelOf(other), audio->ChannelOf(id));
  audio->DestroySource(other);
  // A destroyed id can still be asked about and answers that it is not playing.
  EXPECT_FALSE(audio->IsPlaying(other));
  audio->DestroySource(id);
  audio.reset();  // closes the device

  auto again = OpenDummy(dir.path(), error);
  EXPECT_TRUE(again) << "the device opens again after closing: " << error;
}

TEST(SdlAudio, PlaysAShippedSound) {
  const std::filesystem::path data = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
  if (!std::filesystem::exists(data / "Sound/Match/click_right.wav")) GTEST_SKIP() << "no data/Sound yet";
  std::string error;
  auto audio = OpenDummy(data, error);
  ASSERT_TRUE(audio) << error;
  // Paths are relative to the data folder and carry no .wav ending.
  for (const char* path : {"Sound/Match/click_right", "Sound/BGM"}) {
    auto clip = audio->LoadClip(path, error);
    ASSERT_TRUE(clip) << path << ": " << error;
    EXPECT_GT(clip->length, 0.0f) << path;
    const engine::AudioSourceId id = audio->CreateSource();
    audio->Play(id, clip, {});
    EXPECT_TRUE(audio->IsPlaying(id)) << path;
    audio->Stop(id);
    EXPECT_FALSE(audio->IsPlaying(id)) << path;
  }
}

}  // namespace
