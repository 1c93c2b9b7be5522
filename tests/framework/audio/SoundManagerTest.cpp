// The sound manager over the recording backend, time advanced in fixed steps of 10 ms: the music
// channel and its fades, the ten pooled effect channels, the switches, clip caches and click sounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene2d/AudioSource.h"
#include "engine/standins/RecordingAudio.h"
#include "framework/audio/AudioEventDriver.h"
#include "framework/audio/AudioExtend.h"
#include "framework/audio/SoundManager.h"
#include "framework/resources/ProfileManager.h"
#include "support/FrameworkFixture.h"

namespace {

using candrel::AudioExtend;
using candrel::SoundCtrl;
using candrel::SoundManager;
using engine::RecordingAudio;

// Length of one simulated frame. Frame-driven events land on a multiple of it, so checks on music
// start times allow kStep + 1e-6 of lateness, and waits such as 0.11 s go one frame past a round
// figure.
constexpr float kStep = 0.01f;

// Every test starts with the same set of clips and reaches the manager through Instance(), so no
// pointer to a manager is kept that could outlive it.
class SoundManagerTest : public frameworktest::FrameworkTest {
 protected:
  // The lengths drive the timings below. The 0.5 s click ends soon enough to watch a channel
  // return to the pool, the 5 s clips outlast every duration cut, and the eleven Fx clips are one
  // more than there are channels.
  SoundManagerTest() {
    audio().AddClip("Sound/BGM", 30);
    audio().AddClip("Sound/Battle", 20);
    audio().AddClip("Sound/Match/click_right", 0.5f);
    audio().AddClip("Sound/Long", 5);
    audio().AddClip("Sound/UI/BtnClose", 0.3f);
    audio().AddClip("Audio/BtnClick", 0.1f);
    for (int i = 0; i < 11; ++i) audio().AddClip("Sound/Fx" + std::to_string(i), 5);
  }

  // The cast is unchecked, so the fixture's engine must be running on the RecordingAudio backend.
  RecordingAudio& audio() { return static_cast<RecordingAudio&>(engine.audio()); }
  SoundManager& sounds() { return *SoundManager::Instance(); }
  engine::AudioSource& music() { return *sounds().music(); }
  // Asks the backend for the level of the music source by its id, where music().volume() reads the
  // component.
  float musicLevel() { return audio().VolumeOf(music().sourceId()); }
  void Run(double seconds) { engine.RunFor(seconds, kStep); }

  /// Clip starts of `clip` logged so far.
  std::vector<RecordingAudio::ClipStart> StartsOf(const std::string& clip) {
    // Returns copies, so a result stays usable while further plays are added to the log.
    std::vector<RecordingAudio::ClipStart> out;
    for (const auto& p : audio().plays.entries())
      if (p.clip == clip) out.push_back(p);
    return out;
  }
  // The request log holds more than one kind of entry, so the kind is tested along with the clip
  // name. A cached clip adds no Load.
  int LoadsOf(const std::string& clip) {
    int n = 0;
    for (const auto& r : audio().requests.entries())
      if (r.kind == RecordingAudio::Request::Kind::Load && r.clip == clip) ++n;
    return n;
  }
  // A channel counts as free when its node is inactive. Whether it is making a sound does not
  // matter, so a channel waiting for a delayed start is still busy.
  bool InPool(const SoundCtrl* channel) { return !channel->node()->activeSelf(); }
};

// The pool's order matters as well as its size, because later tests expect the first free channel
// to be the lowest numbered one.
TEST_F(SoundManagerTest, SetUpMakesTheMusicChannelAndTenPooledSoundChannels) {
  engine::AudioSource& m = music();
  EXPECT_EQ(m.node()->name(), "Music");
  EXPECT_TRUE(m.loop());
  EXPECT_FALSE(m.playOnAwake());
  EXPECT_FLOAT_EQ(m.volume(), 0.8f);
  ASSERT_NE(sounds().bgmCtrl(), nullptr);
  EXPECT_EQ(sounds().bgmCtrl()->node(), m.node());

  candrel::PoolManager* pool = sounds().soundPool();
  ASSERT_NE(pool, nullptr);
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) expected.push_back("Sounds@Pool" + std::to_string(i));
  EXPECT_EQ(pool->Names(), expected);
  for (const std::string& name : expected) {
    engine::Node* copy = pool->Peek(name);
    ASSERT_NE(copy, nullptr) << name;
    EXPECT_FALSE(copy->activeSelf()) << name;
    EXPECT_EQ(copy->parent()->name(), "SoundsPool");
    auto* channel = copy->GetComponent<SoundCtrl>();
    ASSERT_NE(channel, nullptr) << name;
    EXPECT_EQ(channel->soundManage(), pool) << name;
  }
  // Building the channels must not start any clip.
  EXPECT_EQ(audio().plays.total(), 0u);
}

// The fade-out runs even when there is no earlier music, from the source's initial 0.8, so a delay
// of 0 still means a start at 0.2 s.
TEST_F(SoundManagerTest, MusicFadesTheOldOutThenTheNewInAndStartsAfterTheDelay) {
  sounds().PlayMuisc("Sound/BGM", 0);
  EXPECT_TRUE(sounds().IsMusicPlaying());
  Run(0.1);
  EXPECT_LT(music().volume(), 0.8f) << "the 0.2 s fade-out runs first";
  EXPECT_GT(music().volume(), 0.0f);
  EXPECT_TRUE(StartsOf("Sound/BGM").empty());
  Run(0.11);
  ASSERT_EQ(StartsOf("Sound/BGM").size(), 1u);
  EXPECT_NEAR(StartsOf("Sound/BGM")[0].at, 0.2, kStep + 1e-6);
  EXPECT_TRUE(StartsOf("Sound/BGM")[0].loop);
  // Now at 1.21 s, about halfway through a fade-in that began at 0.2 s. The next run ends at 2.31
  // s, past its end at 2.2 s.
  Run(1.0);
  EXPECT_GT(musicLevel(), 0.0f);
  EXPECT_LT(musicLevel(), 0.7f) << "the 2 s fade-in is under way";
  Run(1.1);
  EXPECT_FLOAT_EQ(musicLevel(), 0.7f);

  // A change waits for the fade-out, then for its delay; the old music goes on meanwhile.
  const double asked = engine.time().unscaledTime;
  // Fade-out and delay add up: 0.2 + 1.0 gives a start 1.2 s after the request. The runs below
  // stop at 0.1, 0.21, 1.18 and 1.21 s, on either side of the clip change and of the start.
  sounds().PlayMuisc("Sound/Battle", 1.0f);
  Run(0.1);
  EXPECT_EQ(music().clip()->path, "Sound/BGM");
  EXPECT_TRUE(music().isPlaying());
  Run(0.11);
  EXPECT_EQ(music().clip()->path, "Sound/Battle");
  // isPlaying() is already true for a scheduled start, so only the backend's log of starts can
  // tell waiting from sounding.
  EXPECT_TRUE(music().isPlaying()) << "waiting for its delay";
  Run(0.97);
  EXPECT_TRUE(StartsOf("Sound/Battle").empty());
  Run(0.03);
  ASSERT_EQ(StartsOf("Sound/Battle").size(), 1u);
  EXPECT_NEAR(StartsOf("Sound/Battle")[0].at - asked, 1.2, kStep + 1e-6);
}

TEST_F(SoundManagerTest, AskingForTheMusicAlreadyPlayingNeitherRestartsNorFadesIt) {
  sounds().PlayMuisc("Sound/BGM", 0);
  Run(3);
  // An unchanged request total shows that the second call sent the backend nothing at all, which a
  // check of the level alone would not prove.
  const uint64_t requests = audio().requests.total();
  sounds().PlayMuisc("Sound/BGM", 0);
  Run(1);
  EXPECT_EQ(audio().requests.total(), requests);
  EXPECT_FLOAT_EQ(musicLevel(), 0.7f);
  EXPECT_EQ(StartsOf("Sound/BGM").size(), 1u);

  // While a switch fades out, asking for its music again changes nothing either.
  sounds().PlayMuisc("Sound/Battle", 0);
  Run(0.1);
  sounds().PlayMuisc("Sound/Battle", 0);
  Run(0.11);
  ASSERT_EQ(StartsOf("Sound/Battle").size(), 1u);
  // Battle is first asked for at 4.0 s and again at 4.1 s. A start near 4.2 s shows that the
  // repeat did not begin the fade-out afresh, which would have given 4.3 s.
  EXPECT_NEAR(StartsOf("Sound/Battle")[0].at - 3.0 - 1.0, 0.2, kStep + 1e-6);
}

// Stopping clears the clip at once, so the same name no longer counts as already playing and goes
// through the whole fade and load path again.
TEST_F(SoundManagerTest, AfterStopTheSameMusicStartsAgainWithItsFadeIn) {
  sounds().PlayMuisc("Sound/BGM", 0);
  Run(3);
  sounds().StopMuisc();
  EXPECT_FALSE(sounds().IsMusicPlaying());
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(music().clip(), nullptr);
  Run(1);
  sounds().PlayMuisc("Sound/BGM", 0);
  Run(0.21);
  EXPECT_EQ(StartsOf("Sound/BGM").size(), 2u);
  // The clip started only about 0.01 s ago, so a level near zero shows a new fade-in and not the
  // 0.7 from before the stop.
  EXPECT_LT(musicLevel(), 0.1f);
  Run(2.1);
  EXPECT_FLOAT_EQ(musicLevel(), 0.7f);
}

// The stop comes halfway through the 0.2 s fade-out, when the start is still pending. Silencing
// the source is not enough: the pending step has to be dropped too, or the music would begin at
// 0.2 s.
TEST_F(SoundManagerTest, StoppingDuringAFadeOutDropsTheSwitch) {
  sounds().PlayMuisc("Sound/BGM", 0);
  Run(0.1);
  sounds().StopMuisc();
  Run(3);
  EXPECT_TRUE(StartsOf("Sound/BGM").empty());
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(SoundManagerTest, MusicSwitchGatesMusicAndSetMusicEnabledStartsOrStopsIt) {
  auto* profile = candrel::ProfileManager::Instance();
  profile->SetMusicState(false);
  sounds().PlayMuisc("Sound/BGM", 0);
  Run(1);
  EXPECT_FALSE(sounds().IsMusicPlaying());
  EXPECT_TRUE(StartsOf("Sound/BGM").empty());

  // There is no new PlayMuisc call here, so the manager has to remember the music asked for while
  // the switch was off and start it now.
  sounds().SetMusicEnabled(true);
  EXPECT_EQ(profile->GetInt("MusicState"), 1);
  Run(0.21);
  EXPECT_EQ(StartsOf("Sound/BGM").size(), 1u);
  EXPECT_TRUE(music().isPlaying());

  sounds().SetMusicEnabled(false);
  EXPECT_EQ(profile->GetInt("MusicState"), 0);
  EXPECT_FALSE(music().isPlaying()) << "turning music off stops it at once";
  EXPECT_FALSE(sounds().IsMusicPlaying());
}

// A failed load must leave the manager reporting no music, and the log must name the path that was
// not found.
TEST_F(SoundManagerTest, MissingMusicPlaysNothing) {
  sounds().PlayMuisc("Sound/NoSuchTune", 0);
  Run(1);
  EXPECT_FALSE(sounds().IsMusicPlaying());
  EXPECT_EQ(audio().plays.total(), 0u);
  EXPECT_TRUE(logs.Contains("Sound/NoSuchTune"));
}

TEST_F(SoundManagerTest, MusicVolumeSetsTheLevelAtOnce) {
  sounds().PlayMuisc("Sound/BGM", 0);
  Run(1);
  // 0.8 s into the fade-in, the level jumps to the full 0.7 times 0.5, which is 0.35. If the fade
  // kept running, its next step would overwrite that value, hence the second check 2 s later.
  sounds().SetChangeMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(musicLevel(), 0.35f);
  Run(2);
  EXPECT_FLOAT_EQ(musicLevel(), 0.35f) << "the fade-in in progress ended";
  EXPECT_FLOAT_EQ(sounds().ChangeMusicVolume(), 0.5f);
}

TEST_F(SoundManagerTest, SoundSwitchOffPlaysNothingAndLeavesPlayingSoundsAlone) {
  SoundCtrl* playing = sounds().PlaySounds("Sound/Long");
  ASSERT_NE(playing, nullptr);
  sounds().SetSoundEnabled(false);
  EXPECT_EQ(candrel::ProfileManager::Instance()->GetInt("SoundState"), 0);
  EXPECT_EQ(sounds().PlaySounds("Sound/Match/click_right"), nullptr);
  // The last two arguments are the duration, where -1 sets no cut, and the delay. With the switch
  // off the call is refused at once, so nothing is left to start 0.5 s later.
  EXPECT_EQ(sounds().DelayPlaySounds("Sound/Match/click_right", false, 1, -1, 0.5f), nullptr);
  Run(1);
  EXPECT_TRUE(StartsOf("Sound/Match/click_right").empty());
  EXPECT_TRUE(playing->audioSource()->isPlaying());
  sounds().SetSoundEnabled(true);
  EXPECT_NE(sounds().PlaySounds("Sound/Match/click_right"), nullptr);
}

// All ten clips last 5 s, so no channel is free when the eleventh sound arrives at 0.5 s and one
// has to be taken over.
TEST_F(SoundManagerTest, TenChannelsPlayAtOnceAndAnEleventhTakesOverChannelZero) {
  std::vector<SoundCtrl*> channels;
  for (int i = 0; i < 10; ++i) {
    SoundCtrl* c = sounds().PlaySounds("Sound/Fx" + std::to_string(i));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->node()->name(), "Sounds@Pool" + std::to_string(i));
    channels.push_back(c);
  }
  Run(0.5);
  for (SoundCtrl* c : channels) EXPECT_TRUE(c->audioSource()->isPlaying());

  SoundCtrl* eleventh = sounds().PlaySounds("Sound/Fx10");
  EXPECT_EQ(eleventh, channels[0]);
  EXPECT_EQ(eleventh->node()->name(), "Sounds@Pool0");
  EXPECT_EQ(eleventh->audioSource()->clip()->path, "Sound/Fx10") << "the first sound is cut off";
  // The newest start uses the same backend source as the very first one, so the takeover reuses
  // channel zero's source and does not add another.
  const auto& last = audio().plays.entries().back();
  EXPECT_EQ(last.source, audio().plays.entries().front().source);
  for (size_t i = 1; i < channels.size(); ++i) EXPECT_TRUE(channels[i]->audioSource()->isPlaying());
}

TEST_F(SoundManagerTest, AFinishedChannelGoesBackToThePoolWithinItsCheck) {
  SoundCtrl* c = sounds().PlaySounds("Sound/Match/click_right");
  ASSERT_NE(c, nullptr);
  Run(0.49);
  EXPECT_FALSE(InPool(c));
  // The clip ends at 0.5 s and this run reaches 0.61 s: up to 100 ms until the next check, plus
  // two frames of slack.
  Run(0.1 + 2 * kStep);
  EXPECT_TRUE(InPool(c)) << "back within 100 ms of the clip's end";
  EXPECT_EQ(c->audioSource()->clip(), nullptr);
  EXPECT_EQ(sounds().PlaySounds("Sound/Match/click_right"), c) << "the first free channel again";

  // Stopped by hand, the channel goes back the same way.
  c->stop();
  Run(0.1 + kStep);
  EXPECT_TRUE(InPool(c));
}

TEST_F(SoundManagerTest, DurationCutsASoundOffAndDelayedSoundsStartOnTime) {
  // The second argument is the duration. The clip is 5 s long, so a stop between 1.99 and 2.01 s
  // can only come from the cut.
  SoundCtrl* c = sounds().PlaySounds("Sound/Long", 2.0f, false, 1.0f);
  ASSERT_NE(c, nullptr);
  Run(1.99);
  EXPECT_TRUE(c->audioSource()->isPlaying());
  Run(0.02);
  EXPECT_FALSE(c->audioSource()->isPlaying()) << "stopped after 2 s of a 5 s clip";
  Run(0.11);
  EXPECT_TRUE(InPool(c));

  const double asked = engine.time().unscaledTime;
  SoundCtrl* d = sounds().DelayPlaySounds("Sound/Match/click_right", false, 1, -1, 1.0f);
  ASSERT_NE(d, nullptr);
  Run(0.9);
  EXPECT_FALSE(InPool(d)) << "a channel waiting for its start is busy";
  EXPECT_TRUE(StartsOf("Sound/Match/click_right").empty());
  Run(0.11);
  ASSERT_EQ(StartsOf("Sound/Match/click_right").size(), 1u);
  // The tolerance is far below one frame, so the delayed start has to fall on the requested time
  // and not on a later frame.
  EXPECT_NEAR(StartsOf("Sound/Match/click_right")[0].at - asked, 1.0, 1e-6);
  Run(0.5 + 0.1);
  EXPECT_TRUE(InPool(d));

  // The duration counts from the call, not from the delayed start.
  SoundCtrl* e = sounds().DelayPlaySounds("Sound/Long", false, 1, 1.5f, 1.0f);
  ASSERT_NE(e, nullptr);
  Run(1.49);
  EXPECT_TRUE(e->audioSource()->isPlaying());
  Run(0.02);
  EXPECT_FALSE(e->audioSource()->isPlaying());
}

// Channel 0 gets a cut due at 1.0 s and is taken over at 0.5 s. The check at 1.5 s would find the
// new sound stopped if the old cut were still pending.
TEST_F(SoundManagerTest, ANewPlayOnAChannelCancelsTheOldDuration) {
  SoundCtrl* c = sounds().PlaySounds("Sound/Long", 1.0f, false, 1.0f);
  for (int i = 1; i < 10; ++i) sounds().PlaySounds("Sound/Fx" + std::to_string(i));
  Run(0.5);
  SoundCtrl* again = sounds().PlaySounds("Sound/Fx0");
  ASSERT_EQ(again, c);
  Run(1);
  EXPECT_TRUE(again->audioSource()->isPlaying());
}

// Sounds and music have separate caches. Repeated plays are counted as starts but load once, and a
// missing name leaves no entry behind. Music stays cached across a stop.
TEST_F(SoundManagerTest, ClipsLoadOnceAndMissingNamesPlayNothing) {
  sounds().PlaySounds("Sound/Match/click_right");
  sounds().PlaySounds("Sound/Match/click_right");
  EXPECT_EQ(LoadsOf("Sound/Match/click_right"), 1);
  EXPECT_EQ(sounds().soundsClipHash().count("Sound/Match/click_right"), 1u);

  EXPECT_EQ(sounds().PlaySounds("Sound/Match/nothing"), nullptr);
  EXPECT_EQ(sounds().DelayPlaySounds("Sound/Match/nothing", false, 1, -1, 1), nullptr);
  EXPECT_TRUE(logs.Contains("Resources中找不到资源：Sound/Match/nothing"));
  EXPECT_EQ(sounds().soundsClipHash().count("Sound/Match/nothing"), 0u);
  EXPECT_EQ(StartsOf("Sound/Match/click_right").size(), 2u);

  sounds().PlayMuisc("Sound/BGM", 0);
  Run(3);
  sounds().StopMuisc();
  sounds().PlayMuisc("Sound/BGM", 0);
  EXPECT_EQ(LoadsOf("Sound/BGM"), 1);
  EXPECT_EQ(sounds().bgmClipHash().count("Sound/BGM"), 1u);
}

TEST_F(SoundManagerTest, SoundVolumeScalesSoundsStartedAfterwards) {
  SoundCtrl* before = sounds().PlaySounds("Sound/Long", false, 0.8f);
  sounds().SetChangeSoundVolume(0.5f);
  sounds().PlaySounds("Sound/Match/click_right", false, 0.8f);
  ASSERT_EQ(StartsOf("Sound/Match/click_right").size(), 1u);
  // The call's own volume is multiplied by the setting: 0.8 times 0.5 gives 0.4. The sound started
  // earlier keeps its 0.8.
  EXPECT_FLOAT_EQ(StartsOf("Sound/Match/click_right")[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(before->audioSource()->volume(), 0.8f);
}

// At 0.1 s three things are pending: the music start at 0.2 s, the delayed click at 1.0 s and the
// cut at 2.0 s. Running on for 3 s passes them all.
TEST_F(SoundManagerTest, DelayedWorkDiesWithTheManager) {
  sounds().PlayMuisc("Sound/BGM", 0);
  sounds().PlaySounds("Sound/Long", 2.0f, false, 1.0f);
  sounds().DelayPlaySounds("Sound/Match/click_right", false, 1, -1, 1.0f);
  Run(0.1);
  engine.Destroy(sounds().node());
  Run(3);
  // These checks go through audio() because sounds() would make a new manager, with sources of its
  // own, and upset the source count.
  EXPECT_TRUE(StartsOf("Sound/BGM").empty());
  EXPECT_TRUE(StartsOf("Sound/Match/click_right").empty());
  EXPECT_EQ(audio().sourceCount(), 0u);
  EXPECT_NE(SoundManager::Instance(), nullptr) << "a new manager is made on the next use";
}

// Saved settings and expected results for one click. soundState decides whether the close sound
// plays, and soundSource decides the volume of the click itself.
struct ClickCase {
  const char* button;
  bool soundState;
  const char* soundSource;  // null: never saved
  bool closeSound;
  // Expected start volume. With the switch off the click is still started, at 0, so a start is
  // expected in every case.
  float clickVolume;
};

TEST_F(SoundManagerTest, AClickPlaysItsSoundFromTheButtonItself) {
  // The third row separates the two switches: soundState is off, so there is no close sound, yet
  // the click plays at full volume. "false" is read like "False", while "maybe" is logged and
  // counts as on.
  const ClickCase cases[] = {
      {"Btn_Ok", true, nullptr, false, 1},    {"Btn_Close", true, "True", true, 1},
      {"Btn_Close", false, "True", false, 1}, {"Btn_Ok", true, "False", false, 0},
      {"Btn_Ok", false, "false", false, 0},   {"Btn_Ok", true, "maybe", false, 1},
  };
  auto* profile = candrel::ProfileManager::Instance();
  for (const ClickCase& c : cases) {
    const std::string label = std::string(c.button) + " " + (c.soundSource ? c.soundSource : "-");
    profile->SetSoundState(c.soundState);
    if (c.soundSource != nullptr) {
      profile->SaveString("soundSource", c.soundSource);
    } else {
      // The profile is shared by all the cases, so the key is removed to stand for a value that
      // was never saved.
      profile->DeleteKey("soundSource");
    }
    engine::Node* button = engine.CreateNode(c.button);
    auto* extend = button->AddComponent<AudioExtend>();
    // Counts below are per case, so starts from the previous button must not remain in the log.
    audio().plays.Clear();
    extend->OnClick();
    Run(kStep);

    auto* source = button->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << label;
    EXPECT_FALSE(source->playOnAwake()) << label;
    EXPECT_EQ(StartsOf("Sound/UI/BtnClose").size(), c.closeSound ? 1u : 0u) << label;
    const auto clicks = StartsOf("Audio/BtnClick");
    ASSERT_EQ(clicks.size(), 1u) << label;
    EXPECT_EQ(clicks[0].source, source->sourceId()) << label;
    EXPECT_FLOAT_EQ(clicks[0].volume, c.clickVolume) << label;
    engine.Destroy(button);
  }
  EXPECT_TRUE(logs.Contains("'soundSource' holds 'maybe'"));
}

TEST_F(SoundManagerTest, SwitchesAreSavedAsTrueOrFalseAndMuteTheMatchingSources) {
  // With nothing saved, both switches read as on.
  EXPECT_TRUE(AudioExtend::isOpenBg());
  EXPECT_TRUE(AudioExtend::isOpenSound());
  AudioExtend::SetOpenBg(false);
  EXPECT_EQ(candrel::ProfileManager::Instance()->GetString("BgSource"), "False");
  EXPECT_FALSE(AudioExtend::isOpenBg());
  AudioExtend::SetOpenSound(true);
  EXPECT_EQ(candrel::ProfileManager::Instance()->GetString("soundSource"), "True");

  engine::Node* n = engine.CreateNode("Speaker");
  // The flag chooses the switch: true follows the background one, which is off here, and false
  // follows the sound one. The mute state is set again on each call, so one source can go from
  // muted to audible.
  EXPECT_TRUE(AudioExtend::GetAudio(n, true)->mute());
  EXPECT_FALSE(AudioExtend::GetAudio(n, false)->mute());
  EXPECT_EQ(n->GetComponents<engine::AudioSource>().size(), 1u) << "the node's source is reused";
  EXPECT_EQ(AudioExtend::GetAudio(nullptr, false), nullptr);

  // A clip that does not exist leaves the source as it was.
  engine::AudioSource* s = AudioExtend::SetClip(AudioExtend::GetAudio(n, false), "BtnClick");
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_EQ(AudioExtend::SetClip(s, "NoSuchClip"), s);
  EXPECT_EQ(s->clip()->path, "Audio/BtnClick");
}

TEST_F(SoundManagerTest, EventDriverReportsProgressAndTheEndOnce) {
  engine::Node* n = engine.CreateNode("Voice");
  engine::AudioSource* s = AudioExtend::SetClip(AudioExtend::GetAudio(n, false), "BtnClick");
  std::vector<std::pair<float, float>> updates;
  int completed = 0;
  AudioExtend::OnUpdate(s, [&](float fraction, float seconds) { updates.emplace_back(fraction, seconds); });
  AudioExtend::OnComplete(s, [&] { ++completed; });
  EXPECT_EQ(AudioExtend::GetEventDriver(s)->audioSource.Get(), s);
  s->Play();
  Run(0.05);
  ASSERT_FALSE(updates.empty());
  // One 10 ms frame is a tenth of this 0.1 s clip, so the fraction may be a whole frame away from
  // 0.5.
  EXPECT_NEAR(updates.back().first, 0.5f, 0.11f);
  EXPECT_NEAR(updates.back().second, updates.back().first * 0.1f, 1e-5);
  EXPECT_EQ(completed, 0);
  Run(0.2);
  // The run goes well past the end of the clip, so a driver that reported on every frame after the
  // end would count more than one. Playing again reports again.
  EXPECT_EQ(completed, 1);
  s->Play();
  Run(0.2);
  EXPECT_EQ(completed, 2);
}

}  // namespace
