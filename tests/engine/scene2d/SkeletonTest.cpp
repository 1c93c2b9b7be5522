/*
 * Drives SkeletonData and SkeletonAnimation through a real Engine and checks what callers can
 * observe: parse errors, recorded event names, track times and computed poses. Data goes in as
 * JSON text, either parsed directly or written under a temporary data root and loaded by path.
 * SetAnimation then puts a TrackEntry on a numbered track, and time reaches it through engine
 * ticks or a direct Advance. Listeners on the entry append to one shared list, so a single
 * comparison checks order and count together. Pose tests skip the passage of time: they set the
 * track time and read PoseOf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Engine;
using engine::JsonValue;
using engine::PoseKind;
using engine::SkeletonAnimation;
using engine::SkeletonData;
using engine::SkeletonEvent;
using engine::TrackEntry;

constexpr float kStep = 1.0f / 60.0f;

// A parse failure is recorded but does not stop the test, so the caller still receives a value,
// whatever the parser left in it.
JsonValue Json(const std::string& text) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text, v, error)) << error;
  return v;
}

// Returns null when the document is refused, after recording the error text as a test failure. Use
// it for documents that must be valid; the rejection tests call SkeletonData::Parse themselves.
std::shared_ptr<const SkeletonData> Parse(const std::string& text) {
  std::string error;
  auto data = SkeletonData::Parse(Json(text), error);
  EXPECT_TRUE(data) << error;
  return data;
}

// A figure with a looping walk cycle whose events sit at its start, inside and at its very end.
constexpr const char* kHero = R"({
  "sprite": "Sprites/Actors/Hero", "size": [220, 260],
  "animations": {
    "walk": {"duration": 1, "pose": "run",
             "events": [{"name": "end", "time": 1}, {"name": "step", "time": 0.5},
                        {"name": "start", "time": 0}]},
    "attack": {"duration": 0.9, "pose": "strike", "events": [{"name": "shoot", "time": 0.45}]},
    "idle": {"duration": 1.2, "pose": "idle"},
    "death": {"duration": 1.5, "pose": "death"},
    "card": {"duration": 1.2, "pose": "card", "sprite": "Sprites/Battle/Cards/card_red"},
    "banner": {"duration": 2, "pose": "banner"},
    "blink": {"duration": 0, "events": [{"name": "now", "time": 0}]}
  }})";

// Member order matters here. Settings() reads dir while engine is being initialised, and node and
// skeleton are created from engine, so each must be declared after what it uses. Destruction runs
// in reverse, which keeps the temporary directory in place until the engine is gone.
class Skeletons : public testing::Test {
 protected:
  testsupport::TempDir dir;
  Engine engine{Settings()};
  testsupport::LogCapture logs;
  engine::Node* node = engine.CreateNode("Hero");
  SkeletonAnimation* skeleton = node->AddComponent<SkeletonAnimation>();
  std::vector<std::string> heard;

  // Each test starts with the hero's data set but nothing on any track; a test that needs other
  // animations calls SetData again.
  Skeletons() { skeleton->SetData(Parse(kHero)); }

  // Called from a member initialiser, before the fixture is fully built, so it may touch dir but
  // none of the members declared below engine.
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    s.dataRoot = dir.path();
    return s;
  }
  void Write(const std::string& relative, const std::string& text) {
    const auto file = dir.path() / relative;
    // An output stream does not create missing folders, so "Spine/Hero.json" needs its "Spine"
    // folder made first.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next Load. Writing to an existing path replaces its content.
    std::ofstream(file, std::ios::binary) << text;
  }
  /// Records events as their names and completions as "done".
  void Listen(TrackEntry& entry, const engine::Object* owner = nullptr) {
    // A null owner leaves the listener unbound, while a real one ties it to that object's
    // lifetime. Both callbacks write to the same list, which is how tests see a completion in its
    // place among the events.
    entry.AddEventListener(owner, [this](TrackEntry&, const SkeletonEvent& e) { heard.push_back(e.name); });
    entry.AddCompleteListener(owner, [this](TrackEntry&) { heard.push_back("done"); });
  }
  // Puts a new entry on track 0 at every call, replacing the previous one, so samples do not
  // depend on each other. The time is set rather than advanced, which allows jumping straight past
  // the end, as with 5 on the 1.5 s death.
  engine::SkeletonPose PoseAt(const char* animation, float t, bool loop = false) {
    skeleton->SetAnimation(0, animation, loop)->SetTrackTime(t);
    return engine::PoseOf(*skeleton);
  }
};

using Strings = std::vector<std::string>;

// ---- data ----

struct BadDocument {
  const char* name;
  const char* json;
  const char* error;  // a fragment the error must contain
};

// Each row gives a document and the part of the message that identifies its mistake. Fragments for
// faults inside an animation mostly include its name, because a file can hold many. The range case
// pins the numbers too: an event at 0.6 in a 0.5 s animation must report both the time and the
// allowed span.
const BadDocument kBadDocuments[] = {
    {"NotAnObject", "[1, 2]", "must be an object"},
    {"NoAnimations", R"({"sprite": "a"})", "\"animations\""},
    {"AnimationsNotAnObject", R"({"animations": []})", "\"animations\""},
    {"AnimationNotAnObject", R"({"animations": {"idle": 3}})", "animation 'idle': expected an object"},
    {"MissingDuration", R"({"animations": {"idle": {"pose": "idle"}}})", "'idle': \"duration\""},
    {"NegativeDuration", R"({"animations": {"idle": {"duration": -1}}})", "'idle': \"duration\""},
    {"DurationAsText", R"({"animations": {"idle": {"duration": "1"}}})", "'idle': \"duration\""},
    {"UnknownPose", R"({"animations": {"idle": {"duration": 1, "pose": "dance"}}})", "unknown pose 'dance'"},
    {"PoseNotText", R"({"animations": {"idle": {"duration": 1, "pose": 4}}})", "unknown pose 4"},
    {"EventAfterTheEnd",
     R"({"animations": {"hit": {"duration": 0.5, "events": [{"name": "boom", "time": 0.6}]}}})",
     "'hit' event 0 ('boom'): time 0.6 lies outside the animation (0 to 0.5)"},
    {"EventBeforeTheStart",
     R"({"animations": {"hit": {"duration": 0.5, "events": [{"name": "boom", "time": -0.1}]}}})",
     "lies outside"},
    {"EventWithoutName", R"({"animations": {"hit": {"duration": 0.5, "events": [{"time": 0.1}]}}})",
     "'hit' event 0: expected"},
    {"EventWithoutTime", R"({"animations": {"hit": {"duration": 0.5, "events": [{"name": "boom"}]}}})",
     "('boom'): \"time\""},
    {"EventsNotAList", R"({"animations": {"hit": {"duration": 0.5, "events": {"boom": 0.1}}}})",
     "\"events\" must be a list"},
    {"RepeatedAnimation", R"({"animations": {"hit": {"duration": 1}, "hit": {"duration": 2}}})",
     "'hit' is listed twice"},
    {"SpriteNotText", R"({"sprite": 5, "animations": {}})", "sprite"},
    {"AnimationSpriteNotText", R"({"animations": {"hit": {"duration": 1, "sprite": []}}})", "'hit': sprite"},
    {"SizeNotAPair", R"({"size": 3, "animations": {}})", "size"},
};

// Parsing needs no engine or node, so these cases do without the heavier Skeletons fixture.
class BadSkeletonDocument : public testing::TestWithParam<BadDocument> {};

TEST_P(BadSkeletonDocument, IsRejectedWithAnErrorSayingWhatIsWrong) {
  std::string error;
  // A refused document must give null as well as a message; checking only the text would let a
  // half-built result through.
  EXPECT_EQ(SkeletonData::Parse(Json(GetParam().json), error), nullptr);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Test names come from the row's name, so names in the table must be unique and use characters
// that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Skeletons, BadSkeletonDocument, testing::ValuesIn(kBadDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Skeletons, ParsedDataSortsEventsByTimeAndLetsAnAnimationNameItsOwnSprite) {
  const SkeletonData* data = skeleton->data();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->sprite(), "Sprites/Actors/Hero");
  EXPECT_EQ(data->size(), (engine::Vec2{220, 260}));
  const auto* walk = data->FindAnimation("walk");
  ASSERT_NE(walk, nullptr);
  // Fatal on purpose: the indexing below would read past the end if an event were missing. The
  // document lists end, step, start, so the order checked next can only come from sorting by time.
  ASSERT_EQ(walk->events.size(), 3u);
  EXPECT_EQ(walk->events[0].name, "start");
  EXPECT_EQ(walk->events[1].name, "step");
  EXPECT_EQ(walk->events[2].name, "end");
  EXPECT_EQ(walk->pose, PoseKind::Run);
  EXPECT_EQ(data->FindAnimation("card")->sprite, "Sprites/Battle/Cards/card_red");
  // An animation without a sprite of its own reports an empty string instead of a copy of the
  // skeleton's sprite.
  EXPECT_EQ(data->FindAnimation("idle")->sprite, "");
  EXPECT_FLOAT_EQ(data->Duration("attack"), 0.9f);
  // An unknown name is an ordinary answer here, null or a duration of 0, not a failure.
  EXPECT_EQ(data->FindAnimation("fly"), nullptr);
  EXPECT_EQ(data->Duration("fly"), 0);
}

TEST_F(Skeletons, LoadReadsEachPathOnceAndLogsABadFileOnceWithItsPath) {
  Write("Spine/Hero.json", kHero);
  Write("Spine/Broken.json", R"({"animations": {"idle": {"duration": -2}}})");
  const auto first = SkeletonData::Load("Spine/Hero");
  ASSERT_NE(first, nullptr);
  Write("Spine/Hero.json", R"({"animations": {}})");  // not read again
  // The file now holds no animations, so getting the same pointer back, with "walk" still in it,
  // shows that the second Load used the remembered data.
  EXPECT_EQ(SkeletonData::Load("Spine/Hero"), first);
  EXPECT_NE(SkeletonData::Load("Spine/Hero")->FindAnimation("walk"), nullptr);

  EXPECT_EQ(SkeletonData::Load("Spine/Broken"), nullptr);
  EXPECT_EQ(SkeletonData::Load("Spine/Broken"), nullptr);
  EXPECT_EQ(SkeletonData::Load("Spine/Missing"), nullptr);
  // Three failed loads over two distinct paths give two errors: the repeated Broken load returns
  // null silently, so failures are remembered just like successes.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(logs.Contains("'Spine/Broken': animation 'idle': \"duration\""));
  EXPECT_TRUE(logs.Contains("'Spine/Missing'"));
}

TEST_F(Skeletons, PrefabSettingsStartTheNamedAnimationAndSkeletonsLetTapsThrough) {
  Write("Spine/Hero.json", kHero);
  std::string error;
  auto tree = engine.resources().BuildTree(Json(R"({"name": "Figure", "components": [
      {"$type": "SkeletonAnimation", "skeleton": "Spine/Hero", "animation": "walk", "loop": false,
       "timeScale": 2, "color": "#FF000080"}]})"),
                                           error);
  ASSERT_TRUE(tree) << error;
  engine::Node* figure = engine.Adopt(std::move(tree), nullptr);
  auto* s = figure->GetComponent<SkeletonAnimation>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->raycastTarget);
  // The last colour byte is hexadecimal 80, which is 128 of 255.
  EXPECT_FLOAT_EQ(s->color.a, 128.0f / 255.0f);
  // The named animation starts within this tick and also receives its time: 0.25 s at a time scale
  // of 2 gives the track time of 0.5 expected below.
  engine.Tick(0.25f);
  const auto entry = s->FirstTrack();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animationName(), "walk");
  EXPECT_FALSE(entry->loop());
  EXPECT_FLOAT_EQ(entry->trackTime(), 0.5f);

  // A setting of the wrong type fails the whole build, and the message must name the setting so
  // that the prefab's author can find it.
  EXPECT_FALSE(engine.resources().BuildTree(
      Json(R"({"components": [{"$type": "SkeletonAnimation", "timeScale": "fast"}]})"), error));
  EXPECT_NE(error.find("timeScale"), std::string::npos) << error;
}

TEST_F(Skeletons, AStartedAnimationWinsOverTheStartingOneAndACopyStartsAfresh) {
  // The starting animation applies only if nothing is playing by the first tick. Here "attack" is
  // already on track 0, so "idle" must not replace it.
  skeleton->startingAnimation = "idle";
  skeleton->SetAnimation(0, "attack", false);
  engine.Tick(kStep);
  EXPECT_EQ(skeleton->FirstTrack()->animationName(), "attack");

  // The copy takes over the component's settings but not its running entries. It has no track
  // until its own first tick, then begins "idle" from the copied startingAnimation, although the
  // original is playing "attack".
  engine::Node* copy = engine.Instantiate(*node);
  auto* copied = copy->GetComponent<SkeletonAnimation>();
  EXPECT_EQ(copied->FirstTrack(), nullptr);
  engine.Tick(kStep);
  ASSERT_NE(copied->FirstTrack(), nullptr);
  EXPECT_EQ(copied->FirstTrack()->animationName(), "idle");
  EXPECT_TRUE(copied->FirstTrack()->loop());
}

// ---- events and completion ----

class LoopSteps : public Skeletons, public testing::WithParamInterface<float> {};

TEST_P(LoopSteps, EventsFireInTimeOrderOncePerPassThenTheCompletion) {
  Listen(*skeleton->SetAnimation(0, "walk", true));
  // In 2.7 s the 1 s walk makes two full passes of four records each, then passes the third start
  // and the step at 2.5, but not the end at 3. That makes ten records whatever the step. A first
  // step of 1.3 has to deliver start, step, end, done and the next start in one go.
  engine.RunFor(2.7, GetParam());
  EXPECT_EQ(heard,
            (Strings{"start", "step", "end", "done", "start", "step", "end", "done", "start", "step"}));
}

INSTANTIATE_TEST_SUITE_P(Skeletons, LoopSteps, testing::Values(kStep, 0.1f, 0.3f, 0.7f, 1.3f),
                         [](const auto& info) {
                           // Whole milliseconds keep the decimal point out of the test name: 0.1
                           // becomes Step100 and a sixtieth becomes Step16.
                           return "Step" + std::to_string(static_cast<int>(info.param * 1000));
                         });

TEST_F(Skeletons, OneAdvanceSpanningSeveralLoopsFiresEveryPassInOrder) {
  Listen(*skeleton->SetAnimation(0, "attack", true));
  skeleton->Advance(3.0f);  // three passes of 0.9 s and a tenth of the fourth
  EXPECT_EQ(heard, (Strings{"shoot", "done", "shoot", "done", "shoot", "done"}));
  heard.clear();
  // The fourth pass stands at 0.3 s after the long advance, short of the event at 0.45. Another
  // 0.3 s brings it to 0.6, so exactly one shoot is due and no completion.
  skeleton->Advance(0.3f);
  EXPECT_EQ(heard, (Strings{"shoot"}));
}

TEST_F(Skeletons, AHugeStepDoesNotFloodListenersButStillCompletes) {
  const auto entry = skeleton->SetAnimation(0, "attack", true);
  Listen(*entry);
  // This covers about 111,000 passes of 0.9 s, or over 220,000 calls if every one were reported.
  // The count is bounded, yet what is delivered must still be whole passes, with each shoot
  // followed by its done.
  skeleton->Advance(1e5f);
  EXPECT_TRUE(entry->IsComplete());
  ASSERT_GE(heard.size(), 2u);
  EXPECT_LT(heard.size(), 200u);
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], i % 2 == 0 ? "shoot" : "done") << i;
}

TEST_F(Skeletons, APlainEntryCompletesOnceAndHoldsItsLastPose) {
  const auto entry = skeleton->SetAnimation(0, "attack", false);
  Listen(*entry);
  // 0.85 s lies between the event at 0.45 and the end at 0.9, so the shot has fired and the
  // completion has not.
  engine.RunFor(0.85, kStep);
  EXPECT_FALSE(entry->IsComplete());
  EXPECT_EQ(heard, (Strings{"shoot"}));
  engine.RunFor(2, kStep);
  EXPECT_TRUE(entry->IsComplete());
  EXPECT_EQ(heard, (Strings{"shoot", "done"}));
  // Track time keeps counting after the end, to about 2.85 here, while animation time stays at the
  // 0.9 s duration. The pose holds because it belongs to the latter.
  EXPECT_GT(entry->trackTime(), 2.8f);
  EXPECT_FLOAT_EQ(entry->animationTime(), 0.9f);
}

TEST_F(Skeletons, AZeroLengthAnimationCompletesOnTheFirstAdvance) {
  const auto entry = skeleton->SetAnimation(0, "blink", false);
  Listen(*entry);
  engine.Tick(kStep);
  EXPECT_TRUE(entry->IsComplete());
  // The event at time 0 also sits at the end of a zero-length animation; it must still come before
  // the completion, and neither may repeat on later ticks.
  EXPECT_EQ(heard, (Strings{"now", "done"}));
  engine.RunFor(0.5, kStep);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Skeletons, AnUnknownAnimationIsLoggedAndNeverCompletes) {
  // SetAnimation returns a usable entry even for an unknown name, so callers can attach listeners
  // without a null check. Its time runs on, but with no duration to reach it cannot complete, and
  // code waiting for completion would wait forever.
  const auto entry = skeleton->SetAnimation(0, "fly", true);
  Listen(*entry);
  EXPECT_TRUE(logs.Contains("no animation 'fly'"));
  engine.RunFor(3, kStep);
  EXPECT_FALSE(entry->IsComplete());
  EXPECT_TRUE(heard.empty());
  EXPECT_GT(entry->trackTime(), 2.9f);
  EXPECT_EQ(engine::PoseOf(*skeleton).scale, (engine::Vec2{1, 1}));
}

struct ScaleCase {
  const char* name;
  float engineScale, componentScale, entryScale;
  // The product of the three scales, since one unscaled second is run. For example 1 * 0.5 * 3
  // gives 1.5.
  float trackTimeAfterOneSecond;
};

const ScaleCase kScales[] = {
    {"Plain", 1, 1, 1, 1},           {"EngineSlowMotion", 0.5f, 1, 1, 0.5f},
    {"ComponentDouble", 1, 2, 1, 2}, {"EntryAndComponent", 1, 0.5f, 3, 1.5f},
    {"PausedEngine", 0, 1, 1, 0},    {"FrozenComponent", 1, 0, 1, 0},
    {"FrozenEntry", 1, 1, 0, 0},
};

class TimeScales : public Skeletons, public testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScales, TrackTimeFollowsTheProductOfTheScalesAndZeroFreezes) {
  const ScaleCase& c = GetParam();
  engine.SetTimeScale(c.engineScale);
  skeleton->timeScale = c.componentScale;
  const auto entry = skeleton->SetAnimation(0, "attack", false);
  entry->SetTimeScale(c.entryScale);
  Listen(*entry);
  // RunFor counts unscaled seconds, which is why an engine scale of 0.5 leaves the track at 0.5.
  // The tolerance below allows for rounding over the small steps.
  engine.RunFor(1, 0.05f);
  EXPECT_NEAR(entry->trackTime(), c.trackTimeAfterOneSecond, 1e-4f);
  // A frozen entry stays at time 0, so neither the event at 0.45 nor the end may be reported.
  if (c.trackTimeAfterOneSecond == 0) {
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(entry->IsComplete());
  }
}

INSTANTIATE_TEST_SUITE_P(Skeletons, TimeScales, testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Skeletons, AReplacedEntryStopsAdvancingAndFiringButStaysReadable) {
  const auto walk = skeleton->SetAnimation(0, "walk", true);
  Listen(*walk);
  engine.RunFor(0.6, kStep);
  const auto attack = skeleton->SetAnimation(0, "attack", false);
  EXPECT_FALSE(walk->isCurrent());
  EXPECT_TRUE(attack->isCurrent());
  EXPECT_EQ(skeleton->FirstTrack(), attack);
  // Compared exactly afterwards: a replaced entry must receive no time at all. It left at about
  // 0.6 s, so the walk's end event at 1 is never heard, and the shared pointer keeps its name and
  // time readable.
  const float stoppedAt = walk->trackTime();
  engine.RunFor(2, kStep);
  EXPECT_EQ(walk->trackTime(), stoppedAt);
  EXPECT_EQ(walk->animationName(), "walk");
  EXPECT_EQ(heard, (Strings{"start", "step"}));
  EXPECT_TRUE(attack->IsComplete());

  skeleton->ClearTrack(0);
  EXPECT_FALSE(attack->isCurrent());
  EXPECT_EQ(skeleton->FirstTrack(), nullptr);
}

TEST_F(Skeletons, TracksAdvanceSideBySide) {
  const auto body = skeleton->SetAnimation(0, "walk", true);
  const auto face = skeleton->SetAnimation(1, "attack", false);
  engine.RunFor(0.5, 0.05f);
  EXPECT_NEAR(body->trackTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(face->trackTime(), 0.5f, 1e-4f);
  EXPECT_EQ(skeleton->GetCurrent(1), face);
  // Asking for a track that was never used gives null, not an error.
  EXPECT_EQ(skeleton->GetCurrent(2), nullptr);
}

// ---- listeners ----

TEST_F(Skeletons, ListenersOfADeadOwnerAreDroppedAndUnboundOnesKeepListening) {
  engine::Node* owner = engine.CreateNode("Owner");
  const auto entry = skeleton->SetAnimation(0, "attack", true);
  int ownerHeard = 0, anyoneHeard = 0;
  entry->AddEventListener(owner, [&](TrackEntry&, const SkeletonEvent&) { ++ownerHeard; });
  entry->AddCompleteListener(owner, [&](TrackEntry&) { ++ownerHeard; });
  entry->AddEventListener(nullptr, [&](TrackEntry&, const SkeletonEvent&) { ++anyoneHeard; });
  // One second holds one shot at 0.45 and one completion at 0.9, so the owner's two listeners
  // count 2. Over the full three seconds the unbound one hears shots at 0.45, 1.35 and 2.25, which
  // makes 3, while the owner's count stays put after its destruction.
  engine.RunFor(1, kStep);
  EXPECT_EQ(ownerHeard, 2);
  engine.Destroy(owner);
  engine.RunFor(2, kStep);
  EXPECT_EQ(ownerHeard, 2);
  EXPECT_EQ(anyoneHeard, 3);
}

TEST_F(Skeletons, ARemovedListenerHearsNothingMore) {
  const auto entry = skeleton->SetAnimation(0, "attack", true);
  int calls = 0;
  const uint64_t id = entry->AddCompleteListener(nullptr, [&](TrackEntry&) { ++calls; });
  engine.RunFor(1, kStep);
  // The completion at 0.9 has been counted. Those at 1.8 and 2.7 fall after the removal and must
  // not be.
  entry->RemoveListener(id);
  entry->RemoveListener(id + 1000);  // unknown: ignored
  engine.RunFor(2, kStep);
  EXPECT_EQ(calls, 1);
}

TEST_F(Skeletons, AListenerStartingAnotherAnimationStopsTheOldEntryAtOnce) {
  const auto walk = skeleton->SetAnimation(0, "walk", true);
  std::shared_ptr<TrackEntry> next;
  walk->AddEventListener(skeleton, [&](TrackEntry& e, const SkeletonEvent& ev) {
    heard.push_back(ev.name);
    if (ev.name == "step") {
      // The track is replaced in the middle of dispatching "step". The second listener on the walk
      // is therefore skipped for that same event, which is why no "late step" appears in the
      // expected list.
      next = skeleton->SetAnimation(0, "attack", false);
      Listen(*next);
      EXPECT_FALSE(e.isCurrent());
    }
  });
  walk->AddEventListener(nullptr,
                         [&](TrackEntry&, const SkeletonEvent& ev) { heard.push_back("late " + ev.name); });
  skeleton->Advance(2.5f);  // the rest of the walk's passes never happen
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(heard, (Strings{"start", "late start", "step"}));
  EXPECT_EQ(next->trackTime(), 0);  // started inside the advance: it waits for the next one
  skeleton->Advance(1);
  EXPECT_EQ(heard, (Strings{"start", "late start", "step", "shoot", "done"}));
}

TEST_F(Skeletons, ACompletionListenerMayRestartItsOwnTrackEveryTime) {
  // Declared before it is assigned so that the lambda can refer to itself. The copies handed to
  // entries still call through this local, so it has to outlive the ticks below.
  std::function<void(TrackEntry&)> again;
  int plays = 0;
  again = [&](TrackEntry&) {
    ++plays;
    skeleton->SetAnimation(0, "attack", false)->AddCompleteListener(skeleton, again);
  };
  skeleton->SetAnimation(0, "attack", false)->AddCompleteListener(skeleton, again);
  for (int frame = 0; frame < 15; ++frame) engine.Tick(0.3f);
  EXPECT_EQ(plays, 5);  // three frames each: a restarted entry moves from the next frame on
  EXPECT_TRUE(skeleton->FirstTrack()->isCurrent());
  // The fifth play ends on the fifteenth and last frame, so the track already holds a sixth entry
  // that has not moved yet.
  EXPECT_FALSE(skeleton->FirstTrack()->IsComplete());
}

TEST_F(Skeletons, AListenerMayRemoveItselfAndAddAnotherThatHearsFromTheNextEvent) {
  const auto entry = skeleton->SetAnimation(0, "walk", true);
  uint64_t self = 0;
  // Captured by reference because the id is known only once AddEventListener returns; the callback
  // reads it later, when the first event fires.
  self = entry->AddEventListener(nullptr, [&](TrackEntry& e, const SkeletonEvent& ev) {
    heard.push_back("first " + ev.name);
    e.RemoveListener(self);
    e.AddEventListener(
        nullptr, [&](TrackEntry&, const SkeletonEvent& later) { heard.push_back("second " + later.name); });
    // Added and removed within one dispatch, so it must not be called, even though the walk has
    // more events to come.
    e.RemoveListener(
        e.AddEventListener(nullptr, [&](TrackEntry&, const SkeletonEvent&) { heard.push_back("never"); }));
  });
  entry->AddEventListener(nullptr,
                          [&](TrackEntry&, const SkeletonEvent& ev) { heard.push_back("other " + ev.name); });
  // Covers the events at 0 and 0.5. The listener added during "start" misses that event and, being
  // last in the list, hears "step" after "other".
  skeleton->Advance(0.6f);
  EXPECT_EQ(heard, (Strings{"first start", "other start", "other step", "second step"}));
}

TEST_F(Skeletons, AListenerMayDestroyTheSkeletonsNode) {
  const engine::Handle<engine::Node> alive(node);
  const auto entry = skeleton->SetAnimation(0, "attack", true);
  entry->AddCompleteListener(nullptr, [this](TrackEntry&) { engine.Destroy(node); });
  // Registered after the destroying listener and still expected to hear "done": Destroy, called
  // from inside a completion, lets the remaining listeners of that call run.
  Listen(*entry);
  engine.RunFor(1, kStep);
  EXPECT_FALSE(alive.IsValid());
  EXPECT_EQ(heard, (Strings{"shoot", "done"}));
  EXPECT_FALSE(entry->isCurrent());
  EXPECT_TRUE(entry->IsComplete());  // still readable by whoever kept it
}

TEST_F(Skeletons, AListenerMayDestroyTheSkeletonOutrightInADirectAdvance) {
  engine::Node* other = engine.CreateNode("Other");
  auto* s = other->AddComponent<SkeletonAnimation>();
  s->SetData(Parse(kHero));
  const auto entry = s->SetAnimation(0, "walk", true);
  // The second track gives Advance more work after the walk's callback has freed the component, so
  // carrying on to it would touch dead memory.
  s->SetAnimation(1, "attack", true);
  entry->AddEventListener(nullptr,
                          [&](TrackEntry&, const SkeletonEvent&) { engine.DestroyImmediate(other); });
  s->Advance(2);  // must not touch the freed component, nor fire again
  // Both s and other are dangling by now. Only the entry may be read, because the shared pointer
  // held here keeps it alive.
  EXPECT_FALSE(entry->isCurrent());
}

// ---- poses ----

testing::AssertionResult SamePose(const engine::SkeletonPose& a, const engine::SkeletonPose& b, float tol) {
  // Rotation is divided by ten so that one tolerance suits all parts: a tol of 0.01 allows 0.1 in
  // rotation but only 0.01 in offset, scale, flash and alpha. A tol of 0 demands exact equality.
  const float d[] = {a.offset.x - b.offset.x, a.offset.y - b.offset.y,        a.scale.x - b.scale.x,
                     a.scale.y - b.scale.y,   (a.rotation - b.rotation) / 10, a.flash - b.flash,
                     a.alpha - b.alpha};
  for (float v : d)
    if (std::fabs(v) > tol)
      return testing::AssertionFailure()
             << "offset (" << a.offset.x << ", " << a.offset.y << ") vs (" << b.offset.x << ", " << b.offset.y
             << "), rotation " << a.rotation << " vs " << b.rotation << ", scale " << a.scale.y << " vs "
             << b.scale.y;
  return testing::AssertionSuccess();
}

TEST_F(Skeletons, WithoutATrackAFigureStandsStill) {
  const engine::SkeletonPose pose = engine::PoseOf(*skeleton);
  EXPECT_TRUE(SamePose(pose, engine::SkeletonPose{}, 0));
}

TEST_F(Skeletons, DeathEndsTippedOverSunkAndFaded) {
  const auto start = PoseAt("death", 0);
  EXPECT_TRUE(SamePose(start, engine::SkeletonPose{}, 1e-4f));
  // Far beyond the 1.5 s duration, so this also checks that a death that does not loop rests in
  // its final pose.
  const auto end = PoseAt("death", 5);
  EXPECT_NEAR(end.rotation, 80, 2);
  EXPECT_LT(end.offset.y, -10);
  EXPECT_NEAR(end.alpha, 0.35f, 0.02f);
}

TEST_F(Skeletons, ACardPopsInWithOvershootAndIsInvisibleAtBothEnds) {
  const auto start = PoseAt("card", 0);
  EXPECT_EQ(start.scale.x, 0);
  EXPECT_EQ(start.alpha, 0);
  float largest = 0;
  // Samples the whole card because the peak's position is not assumed, only that the scale exceeds
  // its resting value of 1 somewhere.
  for (float t = 0; t <= 1.2f; t += 0.01f) largest = std::max(largest, PoseAt("card", t).scale.x);
  EXPECT_GT(largest, 1.05f);
  EXPECT_EQ(PoseAt("card", 0.6f).scale.x, 1);
  const auto end = PoseAt("card", 1.2f);
  EXPECT_NEAR(end.scale.x, 0, 1e-4f);
  EXPECT_NEAR(end.alpha, 0, 1e-4f);
}

TEST_F(Skeletons, ABannerDropsFromAboveThenFadesOut) {
  EXPECT_GT(PoseAt("banner", 0).offset.y, 200);
  EXPECT_NEAR(PoseAt("banner", 1).offset.y, 0, 1e-3f);
  EXPECT_EQ(PoseAt("banner", 1).alpha, 1);
  EXPECT_NEAR(PoseAt("banner", 2).alpha, 0, 1e-4f);
}

TEST_F(Skeletons, AStrikeFlashesWhiteNearItsMiddleAndLungesForward) {
  // 0.45 is half of the 0.9 s attack and also the time of its "shoot" event, so the flash
  // coincides with the shot.
  EXPECT_GT(PoseAt("attack", 0.45f).flash, 0.9f);
  EXPECT_EQ(PoseAt("attack", 0.1f).flash, 0);
  EXPECT_EQ(PoseAt("attack", 0.85f).flash, 0);
  EXPECT_LT(PoseAt("attack", 0.3f).offset.x, 0);   // wound up backwards
  EXPECT_GT(PoseAt("attack", 0.5f).offset.x, 20);  // then lunging
}

TEST_F(Skeletons, LoopingPosesComeBackToTheirStartAfterAFullCycle) {
  auto data = Parse(R"({"animations": {"idle": {"duration": 1.2, "pose": "idle"},
      "run": {"duration": 0.6, "pose": "run"}, "stun": {"duration": 1, "pose": "stun"},
      "cheer": {"duration": 1, "pose": "cheer"}, "lick": {"duration": 0.9, "pose": "lick"}}})");
  skeleton->SetData(data);
  for (const auto& a : data->animations()) {
    const auto start = PoseAt(a.name.c_str(), 0, true);
    // Just before the wrap the pose must nearly match the start, or the loop would visibly jump.
    // The tolerance is looser than on the next line, where three whole durations wrap back to the
    // start and only rounding remains.
    EXPECT_TRUE(SamePose(start, PoseAt(a.name.c_str(), a.duration - 1e-5f, true), 0.01f)) << a.name;
    EXPECT_TRUE(SamePose(start, PoseAt(a.name.c_str(), a.duration * 3, true), 1e-4f)) << a.name;
    // Guards the two checks above, which a pose that never moves would also pass.
    EXPECT_FALSE(SamePose(start, PoseAt(a.name.c_str(), a.duration * 0.3f, true), 0.01f))
        << a.name << " moves";
  }
  const auto idle = PoseAt("idle", 0.3f, true);  // a quarter cycle: at the top of the bob
  EXPECT_NEAR(idle.offset.y, 6, 1e-3f);
}

}  // namespace

namespace {

// The draw list's place of a node's rect centre, in canvas pixels (the node must draw something).
engine::Vec2 DrawnCentre(engine::Engine& engine, const std::string& name, float* alpha = nullptr) {
  // Builds a new list at each call, so a changed track time or flag shows without ticking the
  // engine. The first item with the name is used; if there is none, the failure is recorded and a
  // zero point returned.
  engine::UiDrawList list;
  list.Build(engine);
  for (const engine::UiItem& item : list.items()) {
    if (item.node->name() != name) continue;
    if (alpha != nullptr) *alpha = item.alpha;
    return item.toCanvas.Apply(item.local.center());
  }
  ADD_FAILURE() << name << " is not drawn";
  return {};
}

TEST_F(Skeletons, APoseCarriesTheChildrenOnlyWhenItIsAskedTo) {
  engine::Node* canvas = engine.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  node->SetParent(canvas);
  node->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 200});
  engine::Node* label = engine.CreateNode("Label", node);
  label->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 60});
  // The text is what puts the label in the draw list; a bare rectangle would give DrawnCentre
  // nothing to find.
  label->AddComponent<engine::Text>()->text = "3";
  // Measured before any animation is set, so the later positions are compared with where the
  // layout itself puts the label.
  const engine::Vec2 rest = DrawnCentre(engine, "Label");

  // The banner drops in from 320 pixels above and fades at its end.
  skeleton->SetAnimation(0, "banner", false)->SetTrackTime(0);
  EXPECT_NEAR(DrawnCentre(engine, "Label").y, rest.y, 1e-3) << "children stay put by default";
  skeleton->poseMovesChildren = true;
  float alpha = 0;
  const engine::Vec2 dropped = DrawnCentre(engine, "Label", &alpha);
  EXPECT_NEAR(dropped.x, rest.x, 1e-3);
  EXPECT_NEAR(dropped.y, rest.y + 320, 1e-3);
  EXPECT_NEAR(alpha, 1, 1e-4);
  // At 1.9 of 2 s the drop is over and the fade under way, so position and alpha are told apart:
  // the label is back at rest but takes on the figure's partial alpha.
  skeleton->FirstTrack()->SetTrackTime(1.9f);
  EXPECT_NEAR(DrawnCentre(engine, "Label", &alpha).y, rest.y, 1e-3) << "landed";
  EXPECT_NEAR(alpha, engine::PoseOf(*skeleton).alpha, 1e-4) << "fading with the banner";
  EXPECT_LT(alpha, 1);
}

}  // namespace
