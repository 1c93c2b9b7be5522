// Audio sources over the recording backend, with time advanced in fixed steps: playing state and
// position follow the engine's real clock; clips load from WAV files under the data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/scene2d/AudioSource.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/time/Tween.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

namespace {

using engine::AudioSource;
using engine::RecordingAudio;

// A one-second clip lasts a hundred of these steps, so the tests look at least one step before and
// after each expected end, such as 0.99 s and 1.01 s.
constexpr float kStep = 0.01f;

// Gives each test its own engine with a speaker node and a source holding a one-second clip. The
// clip is registered directly with the backend, so most tests need no file on disk. Since play on
// awake is off, a play in the log comes from the test's own calls.
class AudioTest : public testing::Test {
 protected:
  // The clip has to be registered before SetClipPath, which resolves the path at once and returns
  // whether it was found.
  AudioTest() : engine(Settings(dir.path())) {
    audio().AddClip("Sound/Tone", 1.0f);
    node = engine.CreateNode("Speaker");
    source = node->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    EXPECT_TRUE(source->SetClipPath("Sound/Tone"));
  }
  static engine::EngineSettings Settings(const std::filesystem::path& data) {
    engine::EngineSettings s;
    s.dataRoot = data;
    return s;
  }
  // The cast is unchecked and relies on an engine built from these settings having a
  // RecordingAudio behind audio().
  RecordingAudio& audio() { return static_cast<RecordingAudio&>(engine.audio()); }
  // Successive calls add up on one clock: 0.5, 0.49 and 0.02 leave it at 1.01 s.
  void Run(double seconds) { engine.RunFor(seconds, kStep); }

  // Members are built in this order and destroyed in reverse. The folder must exist before
  // Settings reads its path for the engine, and both the folder and the log capture outlive the
  // engine.
  testsupport::LogCapture logs;
  testsupport::TempDir dir;
  engine::Engine engine;
  engine::Node* node = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, AClipPlaysForItsLengthAndEndsAtItsLength) {
  source->Play();
  ASSERT_EQ(audio().plays.total(), 1u);
  EXPECT_EQ(audio().plays.entries().back().clip, "Sound/Tone");
  Run(0.5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-4);
  Run(0.49);
  EXPECT_TRUE(source->isPlaying());
  Run(0.02);
  EXPECT_FALSE(source->isPlaying());
  // The clock stands at 1.01 s, but the position is held at the clip's length until Stop puts it
  // back to zero.
  EXPECT_FLOAT_EQ(source->time(), 1.0f) << "an ended clip reports its length";
  source->Stop();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, DelayedStartCountsAsPlayingAndIsLoggedWhenItSounds) {
  // Moves the clock off zero so that the logged start, 0.1 + 0.5 = 0.6, can be told apart from the
  // bare delay.
  Run(0.1);
  source->PlayDelayed(0.5f);
  EXPECT_TRUE(source->isPlaying()) << "waiting to start";
  EXPECT_EQ(audio().plays.total(), 0u);
  Run(0.49);
  EXPECT_EQ(audio().plays.total(), 0u);
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  Run(0.02);
  ASSERT_EQ(audio().plays.total(), 1u);
  // The tolerance is far below one step, so the start must carry the moment it was due and not
  // that of a later frame.
  EXPECT_NEAR(audio().plays.entries().back().at, 0.6, 1e-6) << "the start is at the delay's end";
  // The clip started at 0.6 and so ends at 1.6. This run brings the clock to 1.58 and the next one
  // to 1.61.
  Run(0.97);
  EXPECT_TRUE(source->isPlaying());
  Run(0.03);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopingWrapsThePositionAndNeverEnds) {
  source->SetLoop(true);
  source->Play();
  // Three whole passes of the one-second clip and a quarter of the fourth, so the position reads
  // 0.25.
  Run(3.25);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-3);
  source->SetLoop(false);  // plays on to the end of this pass
  // From 0.25 this reaches 0.75 in the last pass; the 0.3 s after it crosses the clip's end.
  Run(0.5);
  EXPECT_TRUE(source->isPlaying());
  Run(0.3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseFreezesThePositionAndADelay) {
  source->Play();
  Run(0.3);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // Far longer than the clip, so a position worked out from the clock without allowing for the
  // pause would already be at the end.
  Run(5);
  EXPECT_NEAR(source->time(), 0.3f, 1e-4);
  source->UnPause();
  // Playing resumes at 0.3 and reaches 0.9 here, then passes 1.0 with the next 0.11 s.
  Run(0.6);
  EXPECT_TRUE(source->isPlaying());
  Run(0.11);
  EXPECT_FALSE(source->isPlaying());

  // The pause must stop the countdown as well. Of the one-second delay 0.5 s is used before it and
  // 0.49 s after it, and the start falls within the last 0.02 s. The count of one is the first
  // Play, which shows that UnPause logs no new play.
  source->PlayDelayed(1.0f);
  Run(0.5);
  source->Pause();
  Run(2);
  source->UnPause();
  Run(0.49);
  EXPECT_EQ(audio().plays.total(), 1u) << "half the delay is still to come";
  Run(0.02);
  EXPECT_EQ(audio().plays.total(), 2u);
}

TEST_F(AudioTest, SetTimeSeeksWhilePlayingAndSetsTheNextStartWhenStopped) {
  // While the source is stopped the position is kept and handed to the backend with the next play
  // request.
  source->SetTime(0.75f);
  EXPECT_FLOAT_EQ(source->time(), 0.75f);
  source->Play();
  ASSERT_EQ(audio().requests.entries().back().kind, RecordingAudio::Request::Kind::Play);
  EXPECT_FLOAT_EQ(audio().requests.entries().back().time, 0.75f);
  Run(0.2);
  EXPECT_NEAR(source->time(), 0.95f, 1e-4);
  // During playback the seek takes effect at once: 0.1 s later the position is 0.2, not 1.05.
  source->SetTime(0.1f);
  Run(0.1);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4);
  source->Stop();
  // Neither the earlier 0.75 nor the 0.1 is carried over, so the request starts from zero.
  source->Play();
  EXPECT_FLOAT_EQ(audio().requests.entries().back().time, 0.0f) << "a seek is used once";
}

TEST_F(AudioTest, SoundPlaysInRealTimeWhateverTheTimeScale) {
  engine.SetTimeScale(0);
  source->Play();
  // Scaled time stands still here, so the clip could not end if its position followed the game's
  // clock.
  Run(1.01);
  EXPECT_FALSE(source->isPlaying());
}

// No time is run in this test, so each setter has to pass its value to the backend within the
// call. Muting sends zero but keeps the stored volume, which is why 0.5 comes back. A volume above
// the range is clamped to 1.
TEST_F(AudioTest, VolumeAndMuteReachTheBackendAtOnce) {
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_FLOAT_EQ(audio().plays.entries().back().volume, 0.5f);
  source->SetMute(true);
  EXPECT_FLOAT_EQ(audio().VolumeOf(source->sourceId()), 0.0f);
  source->SetMute(false);
  EXPECT_FLOAT_EQ(audio().VolumeOf(source->sourceId()), 0.5f);
  source->SetVolume(7);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioTest, FadeMovesTheVolumeToItsEnd) {
  source->Play();
  // Linear easing makes the halfway value easy to tell: from 1 to 0 in 0.5 s gives 0.5 at 0.25 s.
  // One step changes the volume by 0.02, which the tolerance of 0.03 allows for.
  engine::DOFade(source, 0.0f, 0.5f).SetEase(engine::Ease::Linear);
  Run(0.25);
  EXPECT_NEAR(audio().VolumeOf(source->sourceId()), 0.5f, 0.03f);
  Run(0.3);
  EXPECT_FLOAT_EQ(audio().VolumeOf(source->sourceId()), 0.0f);
}

TEST_F(AudioTest, ASwitchedOffSourceStopsAndPlaysOnAwakeWhenSwitchedOn) {
  source->Play();
  node->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Playing on an inactive node is refused with a log message and leaves the count of plays at
  // one.
  source->Play();
  EXPECT_TRUE(logs.Contains("not active"));
  EXPECT_EQ(audio().plays.total(), 1u);
  // The setting takes effect when the node is next activated, and that activation starts the
  // second play without a frame in between.
  source->SetPlayOnAwake(true);
  node->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio().plays.total(), 2u);
}

TEST_F(AudioTest, ANewClipStopsTheOldOneAndDestroyingReleasesTheBackendSource) {
  audio().AddClip("Sound/Other", 2.0f);
  source->Play();
  // Kept because the backend is asked about this source after the clip has been replaced.
  const engine::AudioSourceId id = source->sourceId();
  ASSERT_NE(id, 0u);
  std::string error;
  // Replacing the clip ends playback and leaves the backend source without a clip; the new one
  // does not start by itself.
  source->SetClip(audio().LoadClip("Sound/Other", error));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio().ClipOf(id), nullptr);
  engine.Destroy(node);
  // Destroy marks the node and the frame frees it, so one step must run before the backend's count
  // reaches zero.
  Run(kStep);
  EXPECT_EQ(audio().sourceCount(), 0u);
  EXPECT_EQ(audio().requests.entries().back().kind, RecordingAudio::Request::Kind::Destroy);
}

TEST_F(AudioTest, ClipsLoadFromWavFilesWithTheirLength) {
  // LoadClip takes the path relative to the data folder and without the .wav ending.
  testsupport::WriteWav(dir.path() / "Sound/Match/pop.wav", 0.25);
  std::string error;
  auto clip = audio().LoadClip("Sound/Match/pop", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->length, 0.25f, 1e-4);
  EXPECT_EQ(clip->frequency, 22050);
  EXPECT_EQ(audio().LoadClip("Sound/Match/pop", error), clip) << "one clip per path";

  // A null clip with an empty error means there is no such file, while a file that is there but
  // unreadable gives null with a message naming it.
  EXPECT_FALSE(audio().LoadClip("Sound/Match/none", error));
  EXPECT_TRUE(error.empty()) << "absent is not an error: " << error;

  // The two form tags are in place, but only four bytes follow them, too few for a chunk's name
  // and size.
  std::ofstream(dir.path() / "Sound/Match/bad.wav", std::ios::binary) << "RIFF....WAVEjunk";
  EXPECT_FALSE(audio().LoadClip("Sound/Match/bad", error));
  EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;

  // A path that climbs out of the data folder or begins at the root is an error, unlike a clip
  // that is merely absent.
  for (const char* path : {"../secret", "/etc/passwd", ""}) {
    EXPECT_FALSE(audio().LoadClip(path, error)) << path;
    EXPECT_NE(error.find("bad clip path"), std::string::npos) << path;
  }
  EXPECT_FALSE(source->SetClipPath("Sound/Match/none"));
  EXPECT_TRUE(logs.Contains("no clip 'Sound/Match/none'"));
  EXPECT_EQ(source->clipPath(), "Sound/Tone") << "a failed load keeps the clip";
}

TEST_F(AudioTest, PrefabSourcesConfigureAndPlayOnAwake) {
  engine::JsonValue doc;
  std::string error;
  ASSERT_TRUE(engine::ParseJson(
      R"({"name": "Jingle", "components": [{"$type": "AudioSource", "clip": "Sound/Tone", "loop": true,
          "volume": 0.25}]})",
      doc, error));
  auto tree = engine.resources().BuildTree(doc, error);
  ASSERT_TRUE(tree) << error;
  // Adopt hands the tree to the engine as a root. The source must already play when the call
  // returns, since no frame runs before the checks.
  engine::Node* jingle = engine.Adopt(std::move(tree), nullptr);
  auto* s = jingle->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake is on by default";
  EXPECT_TRUE(audio().plays.entries().back().loop);
  EXPECT_FLOAT_EQ(audio().plays.entries().back().volume, 0.25f);

  // Configure refuses what a setter would clamp: a volume of 2 is an error here, as are a number
  // for a flag and a number for a path.
  for (const char* bad :
       {R"({"$type": "AudioSource", "volume": 2})", R"({"$type": "AudioSource", "loop": 1})",
        R"({"$type": "AudioSource", "clip": 3})"}) {
    engine::JsonValue settings;
    ASSERT_TRUE(engine::ParseJson(bad, settings, error));
    // The probe belongs to no node, so Configure has to work on a component that is not attached.
    AudioSource probe;
    error.clear();
    EXPECT_FALSE(probe.Configure(settings, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// The expected error is compared as a whole message, so a change of wording in the reader has to
// be made here too.
struct WavCase {
  const char* name;
  std::string bytes;
  const char* error;  // null: reads
};

// Overwrites bytes in place, so the total length and the offsets after the change stay the same.
// The string is taken by value, which leaves the caller's good file untouched.
std::string Patched(std::string bytes, size_t at, const std::string& with) {
  bytes.replace(at, with.size(), with);
  return bytes;
}

TEST(WavHeader, MalformedHeadersGiveClearErrors) {
  const std::string good = testsupport::WavBytes(0.5);
  // The first 36 bytes are the 12-byte RIFF header and the 24-byte fmt chunk; the data chunk
  // starts right after them.
  std::string noData = good.substr(0, 36);
  // The longer fmt chunk is 16 + 10 + 14 = 40 bytes, matching its size field of 0x28. Lengths are
  // passed explicitly because the literals contain zero bytes, at which a plain C string would
  // end.
  std::string extensible = good.substr(0, 12) + "fmt " + std::string("\x28\0\0\0", 4) +
                           std::string("\xFE\xFF\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0", 16) +
                           std::string("\x16\0\x10\0\0\0\0\0\x01\0", 10) + std::string(14, '\0') +
                           good.substr(36);
  // Too few samples at the end are accepted and counted, but an unknown chunk claiming more bytes
  // than follow is an error. The patches at 16, 20, 22 and 34 change the fmt chunk's size, format,
  // channels and bits, and the value written shows up in the message, such as 0x0c as 12 bits.
  const std::vector<WavCase> cases = {
      {"good", good, nullptr},
      {"truncated samples count what is there", good.substr(0, good.size() - 11025), nullptr},
      {"extensible", extensible, nullptr},
      {"empty", "", "not a RIFF/WAVE file"},
      {"not riff", Patched(good, 0, "RIFX"), "not a RIFF/WAVE file"},
      {"no fmt", good.substr(0, 12), "no fmt chunk"},
      {"no data", noData, "no data chunk"},
      {"data first", good.substr(0, 12) + good.substr(36), "data chunk before the fmt chunk"},
      {"adpcm", Patched(good, 20, std::string("\x02\0", 2)), "unsupported sample format 2"},
      {"no channels", Patched(good, 22, std::string("\0\0", 2)), "0 channels"},
      {"odd bits", Patched(good, 34, std::string("\x0c\0", 2)), "12 bits per sample"},
      {"tiny fmt", Patched(good, 16, std::string("\x04\0\0\0", 4)), "fmt chunk of 4 bytes"},
      {"huge chunk", good.substr(0, 36) + "LIST" + std::string("\xff\xff\xff\x7f", 4), "truncated chunk"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    engine::WavInfo info;
    std::string error;
    const bool ok = engine::ReadWavInfo(in, info, error);
    if (c.error == nullptr) {
      EXPECT_TRUE(ok) << c.name << ": " << error;
      EXPECT_EQ(info.sampleRate, 22050) << c.name;
      // The bounds take in both the full file of 0.5 s and the cut one of 0.25 s; the cut length
      // is pinned down after the loop.
      EXPECT_GT(info.length, 0.2f) << c.name;
      EXPECT_LE(info.length, 0.5f) << c.name;
    } else {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_EQ(error, c.error) << c.name;
    }
  }
  // Half a second at 44100 bytes a second is 22050 bytes of samples. Taking away 11025 leaves half
  // of them, or 0.25 s.
  std::istringstream cut(good.substr(0, good.size() - 11025));
  engine::WavInfo info;
  std::string error;
  ASSERT_TRUE(engine::ReadWavInfo(cut, info, error));
  EXPECT_NEAR(info.length, 0.25f, 1e-4);
}

}  // namespace

namespace {

// A clip's file is found under the data folder; a symbolic link may not lead it out of there.
TEST(ClipFiles, LinksLeadingOutOfTheDataFolderAreRefused) {
  namespace fs = std::filesystem;
  // Two separate folders, so that the link's target is a real, readable clip that lies outside the
  // data folder.
  testsupport::TempDir data, outside;
  fs::create_directories(data.path() / "Sound");
  std::ofstream(outside.path() / "Loud.wav", std::ios::binary) << testsupport::WavBytes(0.5);
  std::ofstream(data.path() / "Sound/Click.wav", std::ios::binary) << testsupport::WavBytes(0.5);
  fs::create_symlink(outside.path() / "Loud.wav", data.path() / "Sound/Loud.wav");
  fs::create_symlink(data.path() / "Sound/Click.wav", data.path() / "Sound/Alias.wav");

  fs::path file;
  std::string error;
  EXPECT_FALSE(engine::ClipFile(data.path(), "Sound/Loud", file, error));
  EXPECT_NE(error.find("outside the data folder"), std::string::npos) << error;
  // A link that stays inside is accepted. A missing file is accepted as well, because ClipFile
  // judges where a path leads and leaves absence to the loader.
  for (const char* inside : {"Sound/Click", "Sound/Alias", "Sound/Missing"}) {
    error.clear();
    EXPECT_TRUE(engine::ClipFile(data.path(), inside, file, error)) << inside << ": " << error;
  }
  // The same refusal must come through LoadClip, with its reason, and not look like a clip that is
  // absent.
  engine::RecordingAudio audio(data.path());
  error.clear();
  EXPECT_EQ(audio.LoadClip("Sound/Loud", error), nullptr);
  EXPECT_NE(error.find("outside the data folder"), std::string::npos) << error;
  EXPECT_NE(audio.LoadClip("Sound/Alias", error), nullptr) << error;
}

}  // namespace
