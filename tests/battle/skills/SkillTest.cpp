// The skills, their effects and particles, driven through the caster's Skill state over test rows
// and small prefabs written into a data folder of their own (the shipped rows' effects and sounds
// are not made for exact timings).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/RegisterGame.h"
#include "battle/BattleRegistry.h"
#include "battle/actors/Collider.h"
#include "battle/actors/LickDog.h"
#include "battle/skills/DelayNormalAttack.h"
#include "battle/skills/EffectSkill.h"
#include "battle/skills/LickSkill.h"
#include "battle/skills/NormalAttack.h"
#include "battle/skills/ParticleBase.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/skills/ParticleSkill.h"
#include "battle/skills/RabbitSkill.h"
#include "battle/skills/RemoteAttack.h"
#include "battle/skills/SkillEffect.h"
#include "battle/states/Idle.h"
#include "battle/states/Skill.h"
#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"
#include "battle/tables/ParticleTemplateMgr.h"
#include "engine/core/Random.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "engine/ui/Image.h"
#include "framework/audio/SoundManager.h"
#include "support/BattleFixture.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

namespace {

namespace fs = std::filesystem;
using namespace candrel;
using battletest::kFrame;

// In the canvas, the hero's group stands at x −200, the enemy's at x 200.
constexpr float kHeroX = -200;
constexpr float kEnemyX = 200;
// SkillLine writes this damage into every test row, so the tests count strikes by how often the
// enemy's health drops by 7.
constexpr int kDamage = 7;

/// The hero's skeleton: the fixture's animations plus one with two "shoot" events and a stray one.
constexpr const char* kHeroSkeleton = R"({
  "size": [200, 240],
  "animations": {
    "idle1": {"duration": 1.0, "pose": "idle"},
    "idle2": {"duration": 1.5, "pose": "idle"},
    "attack": {"duration": 0.8, "pose": "strike", "events": [
      {"name": "shoot_start", "time": 0.2}, {"name": "shoot", "time": 0.35}, {"name": "shoot_end", "time": 0.6}]},
    "double": {"duration": 0.8, "pose": "strike", "events": [
      {"name": "shoot", "time": 0.2}, {"name": "other", "time": 0.3}, {"name": "shoot", "time": 0.5}]},
    "cast": {"duration": 1.0, "pose": "strike", "events": [{"name": "shoot", "time": 0.5}]},
    "call": {"duration": 1.0, "pose": "strike", "events": [
      {"name": "shoot_start", "time": 0.2}, {"name": "shoot", "time": 0.5}]},
    "hit": {"duration": 0.6, "pose": "hit"},
    "stun": {"duration": 0.8, "pose": "stun"}
  }
})";

// Holds the columns the tests vary; SkillLine fills in the rest. The defaults describe a skill
// that strikes once, puts the target into Hited for 0.4 s, stops at the target's own x and has no
// effect, particle or sound.
struct SkillRow {
  int id;
  std::string type;
  std::string anim;
  float dis = 0;
  int damageCount = 1;
  std::string hitedState = "Hited";
  // Besides the length of the hit state, this time drives the effects: without a ContinueTime of
  // its own an effect spreads its strikes over it, and with one it lingers for the difference.
  float hitedTime = 0.4f;
  std::string effectPath;
  std::string effectParticles;
  int hitedParticle = 0;
  std::string skillSound;
  std::string effectSound;
  std::string hitedSound;
};

// The fields are positional, so their order and the empty columns between them have to match the
// header of the shipped skills.tsv. Row 901 begins "901, NormalAttack, T, card, (empty), attack,
// 1, shoot, shoot_start, shoot_end, -170" with tabs in place of the commas. The three event names
// are the same for every row, which is why the animations in the hero's skeleton use them.
std::string SkillLine(const SkillRow& r) {
  std::ostringstream s;
  s << r.id << '\t' << r.type << "\tT\tcard\t\t" << r.anim << "\t1\tshoot\tshoot_start\tshoot_end\t" << r.dis
    << "\t\t" << kDamage << '\t' << r.damageCount << '\t' << r.hitedState << '\t' << r.hitedTime << "\t\t"
    << r.effectPath << "\t\t" << r.effectParticles << '\t' << r.hitedParticle << '\t' << r.skillSound << '\t'
    << r.effectSound << '\t' << r.hitedSound << '\n';
  return s.str();
}

// These rows are appended to the shipped table, so their ids have to stay clear of the shipped
// ones. Rows differ in the one thing a test looks at: 906 and 907 in how the strike interval is
// derived, 905 and 911 in whether the particle's prefab exists, 908 and 912 in the hit particle
// and hit sound. Where a column holds two names, as in "Test/DogRun,Test/Bone", their order
// matters.
const std::vector<SkillRow>& TestSkills() {
  static const std::vector<SkillRow> rows = {
      {901, "NormalAttack", "attack", -170, 1, "Hited", 0.4f, "", "", 901, "Sound/T/skill", "Sound/T/effect",
       "Sound/T/hited"},
      {902, "DelayNormalAttack", "attack", -170, 1, "Hited", 0.4f, "", "", 901, "Sound/T/skill",
       "Sound/T/effect", "Sound/T/hited"},
      {903, "NormalAttack", "double", 0, 1, "Stuned", 3, "", "", 0, "", "Sound/T/effect", "Sound/T/hited"},
      {904, "RemoteAttack", "attack", 0, 1, "Hited", 0.4f, "", "", 0, "Sound/T/skill",
       "Sound/T/fx1,Sound/T/fx2", "Sound/T/hited"},
      {905, "ParticleSkill", "cast", 0, 1, "Stuned", 1, "", "902", 901, "Sound/T/skill", "Sound/T/effect",
       "Sound/T/hited"},
      {906, "EffectSkill", "cast", 0, 3, "Hited", 1.5f, "Test/RainQuick", "", 0, "", "Sound/T/effect", ""},
      {907, "EffectSkill", "cast", 0, 2, "Hited", 2, "Test/RainLong", "", 0, "", "Sound/T/effect", ""},
      {908, "LickSkill", "call", 0, 2, "Stuned", 1, "Test/DogRun,Test/Bone", "", 0,
       "Sound/T/call,Sound/T/bark", "Sound/T/bone,Sound/T/run", ""},
      {909, "RabbitSkill", "cast", 0, 1, "Hited", 0.4f, "", "", 0, "", "", ""},
      {910, "EffectSkill", "cast", 0, 2, "Hited", 5, "", "", 0, "", "Sound/T/run", ""},
      {911, "ParticleSkill", "cast", 0, 1, "Stuned", 1, "", "913", 0, "Sound/T/skill", "", ""},
      {912, "LickSkill", "call", 0, 2, "Stuned", 1, "Test/DogRun,Test/Bone", "", 901,
       "Sound/T/call,Sound/T/bark", "Sound/T/bone,Sound/T/run", "Sound/T/hited"},
  };
  return rows;
}

// Particle rows: id, path, target, delay, lifetime.
constexpr const char* kParticleRows =
    "901\tTest/Spark\tEnemy\t-1\t1\n"
    "902\tTest/Bolt\tHero\t-1\t-1\n"
    "903\tTest/Pair\tEnemy\t-1\t-1\n"
    "904\tTest/Loop\tEnemy\t-1\t1\n"
    "905\tTest/Loop\tEnemy\t1\t1\n"
    "906\tTest/Empty\tEnemy\t-1\t-1\n"
    "907\tTest/Solo\tEnemy\t-1\t-1\n"
    "908\tTest/Offset\tStage\t-1\t-1\n"
    "909\tTest/Offset\tNowhere\t-1\t-1\n"
    "910\tTest/Offset\t\t-1\t-1\n"
    "911\tTest/Offset\tHero\t-1\t-1\n"
    "912\tTest/Offset\tEnemy\t-1\t-1\n"
    "913\tTest/Missing\tEnemy\t-1\t-1\n";  // no such resource

// WriteData stores each entry as path + ".json"; Test/DogSkeleton is skeleton data, the others are
// node trees. Looping emitters never stop by themselves, so only a lifetime or an effect can end
// those nodes. Test/Offset carries a position, rotation and scale so that a transform left unreset
// would show. Test/Missing, named by particle row 913, is deliberately absent here.
const std::vector<std::pair<std::string, std::string>>& TestPrefabs() {
  static const std::vector<std::pair<std::string, std::string>> prefabs = {
      {"Test/Spark", R"({"name": "Spark", "components": [{"$type": "ParticleSystem", "duration": 0.3}]})"},
      {"Test/Bolt",
       R"({"name": "Bolt", "children": [{"name": "Glow", "components": [{"$type": "ParticleSystem", "loop": true}]}]})"},
      {"Test/Pair", R"({"name": "Pair", "children": [
          {"name": "Short", "components": [{"$type": "ParticleSystem", "duration": 0.5}]},
          {"name": "Long", "components": [{"$type": "ParticleSystem", "duration": 1.0}]}]})"},
      {"Test/Loop",
       R"({"name": "Loop", "children": [{"name": "Glow", "components": [{"$type": "ParticleSystem", "loop": true}]}]})"},
      {"Test/Empty", R"({"name": "Empty", "children": [{"name": "Nothing"}]})"},
      {"Test/Solo", R"({"name": "Solo", "components": [{"$type": "ParticleSystem", "duration": 0.5}]})"},
      {"Test/Offset", R"({"name": "Offset", "position": [5, 6, 0], "rotation": [0, 0, 30], "scale": [2, 2, 2],
          "children": [{"name": "Glow", "components": [{"$type": "ParticleSystem", "loop": true}]}]})"},
      {"Test/RainQuick", R"({"name": "RainQuick", "components": [{"$type": "SkillEffect", "ContinueTime": -1},
          {"$type": "Image"}], "children": [{"name": "Cloud", "components": [{"$type": "Image"}]}]})"},
      {"Test/RainLong", R"({"name": "RainLong", "components": [{"$type": "SkillEffect", "ContinueTime": 1},
          {"$type": "Image"}], "children": [{"name": "Cloud", "components": [{"$type": "Image"}]}]})"},
      {"Test/Bone", R"({"name": "Bone", "components": [{"$type": "Image"}]})"},
      {"Test/DogRun", R"({"name": "DogRun", "children": [{"name": "LickPos", "position": [-60, 0, 0]},
          {"name": "Dog", "position": [-400, 0, 0], "components": [
            {"$type": "SkeletonAnimation", "skeleton": "Test/DogSkeleton"}, {"$type": "LickDog"}],
           "children": [{"name": "DamagePos"}]}]})"},
      {"Test/DogSkeleton", R"({"animations": {"run": {"duration": 0.5, "pose": "run"},
          "lick": {"duration": 0.5, "pose": "lick"}}})"},
      {"Test/Rush", R"({"name": "Rush", "components": [{"$type": "DogsRush", "ContinueTime": 1,
          "targetPos": "Goal", "particles": "Trails"}], "children": [
          {"name": "A"}, {"name": "B", "position": [0, 50, 0]}, {"name": "Goal", "position": [300, 0, 0]},
          {"name": "Trails", "children": [{"name": "A", "active": false}, {"name": "B", "active": false}]}]})"},
  };
  return prefabs;
}

// Each name becomes a short file Sound/T/<name>.wav. Giving every column its own clip lets a
// recorded play be traced back to the column it came from.
constexpr const char* kSounds[] = {"skill", "effect", "hited", "fx1", "fx2", "call", "bark", "bone", "run"};

// Ends the text with a newline if it has none, because rows are appended to the result: without it
// the first test row would run on from the last shipped one. A file that can't be opened comes
// back as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  if (!s.empty() && s.back() != '\n') s += '\n';
  return s;
}

/// The battle world over a data folder that links the shipped resources and adds the test rows,
/// prefabs and sounds. The hero stands at x −200, the enemy ("Slime") at x 200; both have started.
class SkillTest : public battletest::BattleFixture {
 protected:
  // Drops the base fixture's engine and singletons and builds the world again over the test's own
  // folder. The order matters: the old engine goes before the singletons are reset, WriteData runs
  // before the new engine is given the folder, and the components are registered before any node
  // is built from a prefab.
  SkillTest() {
    canvas = nullptr;
    engine.reset();
    ResetSingletons();
    WriteData();

    engine::EngineSettings settings;
    settings.dataRoot = data_.path();
    engine = std::make_unique<engine::Engine>(std::move(settings));
    // A fixed seed makes the random draws, such as the offset of the hit particle, the same in
    // every run.
    engine->random().Seed(7);
    candrel::RegisterGame(engine->components());
    std::string error;
    EXPECT_TRUE(DataManager::Instance().LoadCommConfig(testsupport::FixtureCommonConfig(), error)) << error;
    canvas = engine->CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    SoundManager::Instance();

    engine::JsonValue doc;
    EXPECT_TRUE(engine::ParseJson(kHeroSkeleton, doc, error)) << error;
    heroSkeleton_ = engine::SkeletonData::Parse(doc, error);
    EXPECT_NE(heroSkeleton_, nullptr) << error;

    // The groups are moved, not the players, so a player at rest has a local x of 0. The tests use
    // this to see a shake as a local x below 0 and its end as a return to 0.
    Group("Player")->SetLocalPosition({kHeroX, 0, 0});
    Group("Enemy")->SetLocalPosition({kEnemyX, 0, 0});
    hero = MakePlayer("Hero", "Player", 1);
    // Replaces the skeleton from the fixture, because the casts use the "double", "cast" and
    // "call" animations with their exact event times.
    hero->node()->GetComponent<engine::SkeletonAnimation>()->SetData(heroSkeleton_);
    enemy = MakePlayer("Slime", "Enemy", 2);
    // One frame lets both players start. Whatever sounds and vibrations that caused are then
    // cleared, so each test begins with empty recordings.
    Step(kFrame);
    ClearRecordings();
  }

  // The kept states point into the engine's world, so they go first. The engine has to go here as
  // well: left to the base class it would outlive data_, the folder it reads from.
  ~SkillTest() override {
    kept_.clear();
    engine.reset();
  }

  static fs::path Shipped() { return fs::path(CANDREL_SOURCE_DIR) / "data"; }

  // Creates missing parent folders and writes in binary mode, so sound bytes and line ends reach
  // the disk unchanged.
  void Write(const std::string& relative, const std::string& text) {
    const fs::path file = data_.path() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // Copies the shipped data except Templates and Sound, which are put together from chosen tables
  // and the test's own clips. Tables the tests extend are the shipped text followed by the test
  // rows, so shipped rows stay available to the code that needs them.
  void WriteData() {
    for (const auto& entry : fs::directory_iterator(Shipped())) {
      const std::string name = entry.path().filename().string();
      if (name == "Templates" || name == "Sound") continue;
      // Copies, not links: resources refuse files whose real place is outside the data folder.
      fs::copy(entry.path(), data_.path() / name, fs::copy_options::recursive);
    }
    for (const char* table : {"states.tsv", "enemys.tsv", "errorcodes.tsv"})
      Write(std::string("Templates/") + table, ReadFile(Shipped() / "Templates" / table));
    std::string skills = ReadFile(Shipped() / "Templates/skills.tsv");
    for (const SkillRow& row : TestSkills()) skills += SkillLine(row);
    Write("Templates/skills.tsv", skills);
    Write("Templates/particles.tsv", ReadFile(Shipped() / "Templates/particles.tsv") + kParticleRows);
    for (const auto& [path, json] : TestPrefabs()) Write(path + ".json", json);
    for (const char* sound : kSounds)
      Write(std::string("Sound/T/") + sound + ".wav", testsupport::WavBytes(0.05));
  }

  // A missing row is recorded as a failure, but the null is still returned, so a caller with a
  // mistyped id goes on with a null template.
  SkillTemplate* Row(int id) {
    SkillTemplate* row = SkillTemplateMgr::Instance().FindItemById(id);
    EXPECT_NE(row, nullptr) << "no skill row " << id;
    return row;
  }
  ParticleTemplate* Particle(int id) {
    ParticleTemplate* row = ParticleTemplateMgr::Instance().FindItemById(id);
    EXPECT_NE(row, nullptr) << "no particle row " << id;
    return row;
  }

  /// The hero casts skill `id` on the enemy; the after-callback counts into `calls`.
  void Cast(int id) {
    // Goes through the state manager as the game does, so the hero's own state must allow the
    // change. The second check makes sure that the Skill state is the one now running.
    ASSERT_TRUE(hero->GetStateMgr().ToState(std::make_shared<Skill>(enemy, Row(id), [this] { ++calls; })));
    ASSERT_EQ(hero->GetStateMgr().CurState()->StateType(), StateNames::kSkill);
    // Every time in these tests counts from this moment, which is also when the animation starts:
    // an event at 0.5 s is due at castAt_ + 0.5.
    castAt_ = engine->time().time;
  }
  /// Steps until `seconds` after the cast.
  void StepTo(double seconds) {
    // Works from the absolute time since the cast, so rounding to whole frames does not add up
    // over several calls. A moment already reached adds no step, and the small tolerance keeps a
    // rounding error from costing an extra frame.
    const double left = castAt_ + seconds - engine->time().time;
    if (left > 1e-9) Step(left);
  }
  double SinceCast() const { return engine->time().time - castAt_; }

  /// A skill object of row `id` cast by the hero (its Skill state kept alive by the test, not run).
  SkillBase* HeroSkill(int id) {
    // The state is never entered, so the skill neither animates nor calls back. SetStateMgr ties
    // it to the hero, which is how a particle with the target "Hero" finds its caster. The
    // returned pointer belongs to the state, so kept_ must hold the state for as long as the test
    // uses the skill.
    auto state = std::make_shared<Skill>(enemy, Row(id), nullptr);
    state->SetStateMgr(&hero->GetStateMgr());
    kept_.push_back(state);
    return state->ObjectSkill();
  }

  engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(engine->audio()); }
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& p : audio().plays.entries()) out.push_back(p.clip);
    return out;
  }
  // For checks where the set of sounds matters but not the order in which they were started.
  std::vector<std::string> SortedSounds() {
    std::vector<std::string> out = Sounds();
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<int64_t> Vibrations() {
    const auto& v = static_cast<engine::RecordingNativeBridge&>(engine->nativeBridge()).vibrations.entries();
    return {v.begin(), v.end()};
  }
  void ClearRecordings() {
    audio().plays.Clear();
    static_cast<engine::RecordingNativeBridge&>(engine->nativeBridge()).vibrations.Clear();
  }

  /// A node's x in the canvas's space.
  float X(const engine::Node* node) const { return canvas->InverseTransformPoint(node->position()).x; }
  std::string_view StateOf(Player* p) { return p->GetStateMgr().CurState()->StateType(); }
  /// The direct child of `parent` named `name` (not being destroyed), or null.
  static engine::Node* Child(engine::Node* parent, const std::string& name) {
    // A destroyed node can stay in its parent's list for a while, so nodes waiting for destruction
    // are skipped; otherwise a removed effect would still be found.
    for (size_t i = 0; i < parent->childCount(); ++i)
      if (parent->GetChild(i)->name() == name && !parent->GetChild(i)->destroyPending())
        return parent->GetChild(i);
    return nullptr;
  }
  engine::Node* HitPos() { return enemy->node()->Find("HpFrame/HitedEffPos"); }
  std::vector<engine::Image*> HeroFrameImages() {
    return hero->node()->Find("HpFrame")->GetComponentsInChildren<engine::Image>();
  }
  // Replaces the engine's generator with one that hands out these integers in order. Install it
  // right before the code under test, since any earlier draw would use up a queued value.
  void InstallRandom(const std::vector<int>& ints) {
    auto scripted = std::make_unique<engine::ScriptedRandom>(3);
    for (int v : ints) scripted->QueueInt(v);
    engine->SetRandom(std::move(scripted));
  }

  Player* hero = nullptr;
  Player* enemy = nullptr;
  int calls = 0;

 private:
  testsupport::TempDir data_;
  std::shared_ptr<const engine::SkeletonData> heroSkeleton_;
  std::vector<std::shared_ptr<StateBase>> kept_;
  double castAt_ = 0;
};

// --- Dashing attacks -----------------------------------------------------------------------------

constexpr float kFront = kEnemyX - 170;  // the target's x plus the rows' DisWithTarget

// name becomes the suffix of the test's name. heroX has to be in ascending order of time, because
// the test only ever steps forward.
struct DashCase {
  const char* name;
  int skill;
  // Seconds after the cast (reached at the next whole frame) → the hero's x.
  std::vector<std::pair<double, float>> heroX;
};

class DashAttackTest : public SkillTest, public testing::WithParamInterface<DashCase> {};

// The "attack" animation fires shoot_start at 0.2 s, shoot at 0.35 s and shoot_end at 0.6 s. The
// plain attack is at the front by 0.34 s and home again by 0.74 s. The delayed one still stands at
// home at 0.32 s and still at the front at 0.72 s, so both of its dashes run later than their
// events.
TEST_P(DashAttackTest, DashesStrikesOnceDashesBackAndCallsBackAtTheEnd) {
  const DashCase& c = GetParam();
  const int hp = enemy->CurHp();
  Cast(c.skill);

  // This is before the first event at 0.2 s: the health frame has already faded, but neither the
  // dash nor any sound has begun.
  StepTo(0.15);
  for (engine::Image* image : HeroFrameImages())
    EXPECT_FLOAT_EQ(image->alpha(), 0.0f) << "health frame hidden";
  EXPECT_TRUE(Sounds().empty());

  // The shake is over within a few frames, so the lowest x is sampled on each one; looking only at
  // the listed moments could miss the -10.
  float minEnemyX = 0;
  for (const auto& [at, x] : c.heroX) {
    while (SinceCast() < at - 1e-9) {
      Step(kFrame);
      minEnemyX = std::min(minEnemyX, enemy->node()->localPosition().x);
    }
    EXPECT_NEAR(X(hero->node()), x, 0.01) << "at " << at << " s";
  }

  // Just short of the animation's end at 0.8 s, so everything has happened except the callback.
  // For the delayed attack, whose last listed moment is 0.8 s, this adds no step.
  StepTo(0.78);
  EXPECT_EQ(enemy->CurHp(), hp - kDamage);
  EXPECT_EQ(StateOf(enemy), StateNames::kHited);
  EXPECT_NEAR(minEnemyX, -10, 0.01) << "the target is shaken";
  EXPECT_FLOAT_EQ(enemy->node()->localPosition().x, 0) << "and comes back";
  // The skill sound is expected twice, in line with one dash out and one back; the strike adds one
  // effect sound and one hit sound.
  EXPECT_EQ(SortedSounds(),
            (std::vector<std::string>{"Sound/T/effect", "Sound/T/hited", "Sound/T/skill", "Sound/T/skill"}));
  EXPECT_EQ(Vibrations(), std::vector<int64_t>{15});
  EXPECT_EQ(calls, 0) << "the animation is still playing";

  StepTo(1.0);
  EXPECT_EQ(calls, 1);
  Step(0.15);
  for (engine::Image* image : HeroFrameImages())
    EXPECT_FLOAT_EQ(image->alpha(), 1.0f) << "health frame shown";
  // Runs on well past the end to show that the callback does not come a second time and that the
  // hero stays at home.
  Step(1.5);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(X(hero->node()), kHeroX, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Skills, DashAttackTest,
    testing::Values(
        DashCase{"NormalAttack", 901, {{0.18, kHeroX}, {0.34, kFront}, {0.58, kFront}, {0.74, kHeroX}}},
        DashCase{"DelayNormalAttack", 902, {{0.32, kHeroX}, {0.4, kFront}, {0.72, kFront}, {0.8, kHeroX}}}),
    [](const auto& info) { return std::string(info.param.name); });

// At 0.62 s shoot_end has fired, but the delayed dash back has not started. Forcing Idle then
// destroys the Skill state, which itself triggers the callback. The dash home must therefore not
// depend on the skill object, or the hero would be left standing at the enemy.
TEST_F(SkillTest, DelayedDashBackStillRunsWhenTheSkillHasEndedMeanwhile) {
  Cast(902);
  StepTo(0.62);
  std::weak_ptr<StateBase> skillState = hero->GetStateMgr().CurStatePtr();
  hero->GetStateMgr().ForceToState(std::make_shared<Idle>());
  EXPECT_TRUE(skillState.expired()) << "the skill object is gone";
  EXPECT_EQ(calls, 1);
  StepTo(0.85);
  EXPECT_NEAR(X(hero->node()), kHeroX, 0.01);
}

// Looks 0.05 s after the strike at 0.35 s, because the Spark emitter lasts only 0.3 s and takes
// its node with it. The accepted range, -50 to 19 across and -50 to 49 up, is that of whole-number
// draws whose upper bounds, 20 and 50, are excluded.
TEST_F(SkillTest, StrikeShowsTheHitParticleAtTheHitPositionShiftedByAWholeOffset) {
  Cast(901);
  StepTo(0.4);
  ASSERT_EQ(HitPos()->childCount(), 1u);
  engine::Node* spark = HitPos()->GetChild(0);
  EXPECT_EQ(spark->name(), "Spark");
  const engine::Vec3 p = spark->localPosition();
  EXPECT_EQ(p.x, std::floor(p.x));
  EXPECT_EQ(p.y, std::floor(p.y));
  EXPECT_GE(p.x, -50);
  EXPECT_LE(p.x, 19);
  EXPECT_GE(p.y, -50);
  EXPECT_LE(p.y, 49);
}

TEST_F(SkillTest, TwoShootEventsStrikeTwiceAndAStruckTargetKeepsItsHitState) {
  // The enemy is already reeling; the skill's own hit state (Stuned) would otherwise take over.
  std::string error;
  // Row 903 gives the hit state 3 s, longer than the 1.2 s the test runs, so it can't run out by
  // itself and any change of state would come from the strikes.
  std::shared_ptr<StateBase> reeling = CreateHitState(StateNames::kHited, Row(903), error);
  ASSERT_NE(reeling, nullptr) << error;
  ASSERT_TRUE(enemy->GetStateMgr().ToState(reeling));
  const int hp = enemy->CurHp();
  Cast(903);

  // Between the stray event at 0.3 s and the second shoot at 0.5 s, so exactly one strike has
  // landed and its shake has had time to end.
  StepTo(0.45);
  EXPECT_EQ(enemy->CurHp(), hp - kDamage) << "one strike; the event named otherwise did nothing";
  EXPECT_EQ(enemy->GetStateMgr().CurState(), reeling.get());
  EXPECT_FLOAT_EQ(enemy->node()->localPosition().x, 0) << "the first shake is over";

  // 0.08 s after the second strike, early enough to catch the enemy in the middle of its shake.
  StepTo(0.58);
  EXPECT_EQ(enemy->CurHp(), hp - 2 * kDamage);
  EXPECT_EQ(enemy->GetStateMgr().CurState(), reeling.get()) << "the hit state is not replaced";
  EXPECT_LT(enemy->node()->localPosition().x, 0) << "but the target shakes again";
  EXPECT_EQ(SortedSounds(),
            (std::vector<std::string>{"Sound/T/effect", "Sound/T/effect", "Sound/T/hited", "Sound/T/hited"}));
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{15, 15}));
  StepTo(1.2);
  EXPECT_EQ(calls, 1);
}

// --- Remote attack -------------------------------------------------------------------------------

class RemoteAttackTest : public SkillTest, public testing::WithParamInterface<int> {};

// The pick is queued 32 times so that the draw for the sound gets it no matter how many other
// draws come first. It is an index into the row's comma-separated list: 0 plays fx1 and 1 plays
// fx2.
TEST_P(RemoteAttackTest, PlaysTheDrawnEffectSoundAndNoHitSound) {
  const int pick = GetParam();
  InstallRandom(std::vector<int>(32, pick));
  const int hp = enemy->CurHp();
  Cast(904);
  StepTo(1.2);
  EXPECT_EQ(enemy->CurHp(), hp - kDamage);
  // Row 904 also names a skill sound and a hit sound. The exact comparison shows that neither of
  // them is played.
  EXPECT_EQ(Sounds(), std::vector<std::string>{pick == 0 ? "Sound/T/fx1" : "Sound/T/fx2"});
  EXPECT_EQ(Vibrations(), std::vector<int64_t>{15});
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(X(hero->node()), kHeroX, 0.01) << "a remote attack does not dash";
}

INSTANTIATE_TEST_SUITE_P(Skills, RemoteAttackTest, testing::Values(0, 1));

// --- Particle skill ------------------------------------------------------------------------------

TEST_F(SkillTest, ParticleSkillFliesItsParticleFromTheCasterAndItsEffectStrikesAndCallsBack) {
  // The timeline follows from row 905. The shoot event at 0.5 s creates the bolt, which has
  // reached the enemy by 1.05 s. The strike comes one EveryDamageTime after creation, 0.5 + 1.0 =
  // 1.5 s, and the bolt is gone by 1.75 s. The caster's animation ends at 1.0 s, so the strike and
  // the callback have to work without the skill.
  const int hp = enemy->CurHp();
  Cast(905);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Sound/T/skill"});
  StepTo(0.52);
  engine::Node* bolt = Child(hero->node(), "Bolt");
  ASSERT_NE(bolt, nullptr) << "a \"Hero\" particle goes on the caster, not on the target passed";
  auto* effect = bolt->GetComponent<DelaySkillEffect>();
  ASSERT_NE(effect, nullptr);
  // The interval is the row's hit time divided by its damage count, here 1 s / 1.
  EXPECT_FLOAT_EQ(effect->EveryDamageTime, 1.0f);
  // A handle turns false once its node is gone, whereas the plain pointer would dangle after the
  // fade-out.
  engine::Handle<engine::Node> boltHandle(bolt);

  StepTo(1.05);
  EXPECT_NEAR(X(bolt), kEnemyX, 0.01) << "flown to the target";
  EXPECT_EQ(StateOf(enemy), StateNames::kStuned);
  StepTo(1.3);
  EXPECT_EQ(StateOf(hero), StateNames::kIdle) << "the caster is done";
  EXPECT_EQ(calls, 0) << "the effect calls back, not the skill";
  EXPECT_EQ(enemy->CurHp(), hp);

  // The two moments bracket the strike at 1.5 s: no damage yet at 1.45 s, all of it by 1.56 s.
  StepTo(1.45);
  EXPECT_EQ(enemy->CurHp(), hp);
  StepTo(1.56);
  EXPECT_EQ(enemy->CurHp(), hp - kDamage);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(HitPos()->childCount(), 1u) << "the hit particle still shows after the skill has gone";
  EXPECT_EQ(Vibrations(), std::vector<int64_t>{15});
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sound/T/skill", "Sound/T/effect", "Sound/T/hited"}));
  StepTo(1.75);
  EXPECT_FALSE(boltHandle) << "faded out and removed";
  StepTo(3.0);
  EXPECT_EQ(calls, 1);
}

// Row 911 names particle 913, whose prefab does not exist. Normally the effect calls back, so with
// no effect the skill has to do it itself, at the shoot event and exactly once. The last steps
// check that the end of the animation does not call back again and that no damage was dealt.
TEST_F(SkillTest, ParticleSkillWhoseParticleDoesNotLoadLogsItAndStillCallsBack) {
  const int hp = enemy->CurHp();
  Cast(911);
  StepTo(0.45);
  EXPECT_EQ(calls, 0);
  StepTo(0.52);  // the shoot event is at 0.5 s
  EXPECT_TRUE(logs.Contains("Test/Missing")) << "the missing particle is reported";
  EXPECT_TRUE(logs.Contains("skill 911")) << "and so is the skill left without an effect";
  EXPECT_EQ(calls, 1) << "no effect will call back: the skill does, so the board is not locked for good";
  StepTo(3.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(enemy->CurHp(), hp);
  EXPECT_EQ(StateOf(hero), "Idle");
}

// --- Effect skill and SkillEffect timings --------------------------------------------------------

struct EffectCase {
  // Serves both as the suffix of the test's name and as the name of the effect's node to look for,
  // so it must match the root name in the prefab.
  const char* name;
  int skill;
  std::vector<double> strikes;  // seconds after the effect is placed
  double linger;                // seconds from the callback to the fade-out
};

class EffectSkillTest : public SkillTest, public testing::WithParamInterface<EffectCase> {};

// The strikes divide a span evenly by the row's damage count. RainQuick has a ContinueTime of -1,
// so the span is the hit time: 1.5 s / 3 gives 0.5, 1.0 and 1.5 s with nothing left to linger.
// RainLong sets a ContinueTime of 1: 1 s / 2 gives 0.5 and 1.0 s, and the hit time of 2 s leaves 2
// - 1 = 1 s of lingering.
TEST_P(EffectSkillTest, PlacesTheEffectWhichStrikesOnTimeCallsBackAndFadesOut) {
  const EffectCase& c = GetParam();
  Cast(c.skill);
  StepTo(0.52);
  engine::Node* node = Child(Group("Enemy"), c.name);
  ASSERT_NE(node, nullptr) << "placed under the target's parent";
  EXPECT_EQ(node->localPosition(), (engine::Vec3{0, 0, 0}));
  ASSERT_NE(node->GetComponent<SkillEffect>(), nullptr);
  engine::Handle<engine::Node> effect(node);
  engine::Handle<engine::Image> image(node->GetComponent<engine::Image>());
  // The "cast" animation fires shoot at 0.5 s, so the times of the case count from there.
  const double placed = 0.5;

  std::vector<double> strikes;
  double calledAt = -1, fadingAt = -1, goneAt = -1;
  int hp = enemy->CurHp();
  // The limit of 6 s ends the loop if the effect never goes away; goneAt then stays at -1 and the
  // check on it fails.
  while (goneAt < 0 && SinceCast() < 6) {
    Step(kFrame);
    const double t = SinceCast() - placed;
    // Comparing with the last seen health records one time per strike, and the check inside fails
    // if two strikes land in the same frame.
    if (enemy->CurHp() != hp) {
      EXPECT_EQ(enemy->CurHp(), hp - kDamage);
      hp = enemy->CurHp();
      strikes.push_back(t);
    }
    if (calls > 0 && calledAt < 0) calledAt = t;
    // The image disappears along with its node, so its handle is tested before its alpha is read.
    if (image && image->alpha() < 1 && fadingAt < 0) fadingAt = t;
    if (!effect) goneAt = t;
  }
  // This has to be fatal, because the loop below indexes both lists by the same number.
  ASSERT_EQ(strikes.size(), c.strikes.size());
  for (size_t i = 0; i < strikes.size(); ++i) EXPECT_NEAR(strikes[i], c.strikes[i], 0.05) << "strike " << i;
  EXPECT_NEAR(calledAt, c.strikes.back(), 0.05) << "calls back after the last strike";
  EXPECT_NEAR(fadingAt, calledAt + c.linger, 0.05);
  EXPECT_NEAR(goneAt, fadingAt + 0.1, 0.05);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(enemy->node()->localPosition().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Skills, EffectSkillTest,
                         testing::Values(EffectCase{"RainQuick", 906, {0.5, 1.0, 1.5}, 0.0},
                                         EffectCase{"RainLong", 907, {0.5, 1.0}, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Lick skill ----------------------------------------------------------------------------------

TEST_F(SkillTest, LickSkillPlacesTheBoneSendsTheDogAndFadesTheBoneWhenTheDogCallsBack) {
  // In the "call" animation shoot_start at 0.2 s lays the bone and shoot at 0.5 s sends the dog.
  // From row 908 the bone uses the second prefab and the first effect sound, while the dog uses
  // the first prefab and the second skill sound.
  const int hp = enemy->CurHp();
  Cast(908);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Sound/T/call"});
  StepTo(0.3);
  engine::Node* bone = Child(Group("Enemy"), "Bone");
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(bone->localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sound/T/call", "Sound/T/bone"}));
  StepTo(0.55);
  engine::Node* dogs = Child(Group("Enemy"), "DogRun");
  ASSERT_NE(dogs, nullptr);
  ASSERT_NE(dogs->Find("Dog")->GetComponent<LickDog>(), nullptr);
  EXPECT_LT(dogs->GetSiblingIndex(), enemy->node()->GetSiblingIndex()) << "the dog runs up behind the enemy";
  EXPECT_GT(bone->GetSiblingIndex(), enemy->node()->GetSiblingIndex()) << "the bone lies in front";
  ASSERT_GE(Sounds().size(), 3u);
  EXPECT_EQ(Sounds()[2], "Sound/T/bark");

  // Handles are taken while the bone still exists, because it is removed during the last steps of
  // this test.
  engine::Handle<engine::Node> boneHandle(bone);
  engine::Handle<engine::Image> boneImage(bone->GetComponent<engine::Image>());
  while (calls == 0 && SinceCast() < 10) Step(kFrame);
  ASSERT_EQ(calls, 1) << "the dog called back";
  EXPECT_LT(enemy->CurHp(), hp);
  // Leaves the number of licks open and requires only that the damage is a whole multiple of one
  // strike.
  EXPECT_EQ((hp - enemy->CurHp()) % kDamage, 0);
  ASSERT_TRUE(boneImage);
  EXPECT_FLOAT_EQ(boneImage->alpha(), 1.0f);
  // Halfway through the fade of 0.2 s the bone must be partly transparent. Another 0.15 s takes it
  // past the end.
  Step(0.1);
  ASSERT_TRUE(boneHandle);
  EXPECT_GT(boneImage->alpha(), 0.0f);
  EXPECT_LT(boneImage->alpha(), 1.0f);
  Step(0.15);
  EXPECT_FALSE(boneHandle) << "the bone faded out over 0.2 s and went";
  Step(2);
  EXPECT_EQ(calls, 1);
}

// Row 912 is the lick skill with a hit particle and a hit sound. The dog strikes after the hero
// has returned to Idle, so the data for the particle and the sound must outlive the skill object.
// The test looks for the particle in the very frame in which the health drops.
TEST_F(SkillTest, LickStrikesShowTheHitParticleAtTheDogLongAfterTheSkillHasGone) {
  int hp = enemy->CurHp();
  Cast(912);
  engine::Handle<engine::Node> damagePos;
  int strikes = 0;
  int shown = 0;
  while (calls == 0 && SinceCast() < 10) {
    Step(kFrame);
    // The dog does not exist until the shoot event, so its DamagePos is searched for in each frame
    // until it is found and then kept as a handle.
    if (!damagePos)
      if (engine::Node* dogs = Child(Group("Enemy"), "DogRun")) damagePos = dogs->Find("Dog/DamagePos");
    if (enemy->CurHp() < hp) {
      ++strikes;
      EXPECT_EQ(StateOf(hero), "Idle") << "the lick skill's object is gone by the time the dog strikes";
      if (damagePos && Child(damagePos.Get(), "Spark") != nullptr) ++shown;
    }
    hp = enemy->CurHp();
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(strikes, 2);
  EXPECT_EQ(shown, 2) << "each lick strike shows the row's hit particle at the dog's DamagePos";
  const std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sound/T/hited"), 2);
}

// Once the dog has faded, nothing of the dog's effect or the bone is left under the enemy's group,
// and casting again adds no node to the scene (the copies come back from the effect pool).
TEST_F(SkillTest, LickLeavesNothingBehindSoCastsDoNotGrowTheScene) {
  // Counts a node and everything below it. It is a std::function because the lambda has to call
  // itself by name.
  const std::function<size_t(const engine::Node*)> count = [&](const engine::Node* n) {
    size_t total = 1;
    for (size_t i = 0; i < n->childCount(); ++i) total += count(n->GetChild(i));
    return total;
  };
  const auto sceneNodes = [&] {
    size_t total = 0;
    for (size_t i = 0; i < engine->rootCount(); ++i) total += count(engine->GetRoot(i));
    return total;
  };
  // The baseline is taken after the first cast, not before it, because that cast may leave pooled
  // copies in the scene. Later casts have to reuse those, so the total must stay the same.
  size_t afterFirst = 0;
  for (int cast = 0; cast < 3; ++cast) {
    SCOPED_TRACE("cast " + std::to_string(cast + 1));
    // calls is never reset between the casts, so each round waits for one more than it found.
    const int before = calls;
    Cast(908);
    // Remembers that the dog's effect was seen at some point. Without this, a cast that placed
    // nothing would pass the checks for an empty group.
    bool placed = false;
    while (calls == before && SinceCast() < 10) {
      Step(kFrame);
      placed = placed || Child(Group("Enemy"), "DogRun") != nullptr;
    }
    ASSERT_EQ(calls, before + 1);
    EXPECT_TRUE(placed);
    // The callback comes before the dog and the bone have faded, so time is allowed for both to
    // go.
    Step(3);
    EXPECT_EQ(Child(Group("Enemy"), "DogRun"), nullptr) << "the dog's effect went when the dog faded";
    EXPECT_EQ(Child(Group("Enemy"), "Bone"), nullptr) << "the bone went when it faded";
    if (cast == 0) {
      afterFirst = sceneNodes();
    } else {
      EXPECT_EQ(sceneNodes(), afterFirst);
    }
  }
}

// --- Rabbit skill --------------------------------------------------------------------------------

TEST_F(SkillTest, RabbitSkillLogsItsErrorAndNeverCallsBack) {
  // Covers a skill that ends without its callback. The hero still returns to Idle when the
  // animation of 1 s is over, so only the callback and the damage are absent.
  const int hp = enemy->CurHp();
  Cast(909);
  StepTo(2.0);
  EXPECT_TRUE(logs.Contains("你大爷"));
  EXPECT_EQ(StateOf(hero), StateNames::kIdle);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(enemy->CurHp(), hp);
}

// --- Skill classes by name -----------------------------------------------------------------------

TEST(SkillRegistryTest, MakesEachSkillClassByNameAndRejectsAnUnknownName) {
  const std::vector<std::pair<std::string, const std::type_info*>> cases = {
      {"NormalAttack", &typeid(NormalAttack)}, {"DelayNormalAttack", &typeid(DelayNormalAttack)},
      {"RemoteAttack", &typeid(RemoteAttack)}, {"ParticleSkill", &typeid(ParticleSkill)},
      {"EffectSkill", &typeid(EffectSkill)},   {"LickSkill", &typeid(LickSkill)},
      {"RabbitSkill", &typeid(RabbitSkill)},
  };
  for (const auto& [name, type] : cases) {
    std::string error;
    std::unique_ptr<SkillBase> skill = CreateSkill(name, error);
    ASSERT_NE(skill, nullptr) << name << ": " << error;
    // typeid of a reference to a polymorphic object gives the type of the object itself. The
    // comparison is exact, so a class derived from the expected one would not pass.
    const SkillBase& made = *skill;
    EXPECT_TRUE(typeid(made) == *type) << name;
  }
  // The lookup is case-sensitive, as "normalattack" shows, and the error has to quote the rejected
  // name so that a bad table row can be found from the log.
  for (const char* bad : {"Fireball", "normalattack", ""}) {
    std::string error;
    EXPECT_EQ(CreateSkill(bad, error), nullptr) << bad;
    EXPECT_NE(error.find("'" + std::string(bad) + "'"), std::string::npos) << error;
  }
}

// --- Particles -----------------------------------------------------------------------------------

struct LifetimeCase {
  const char* name;
  int particle;
  std::vector<std::pair<double, bool>> alive;  // seconds after creation → the node still exists
  // Some endings skip the callback, so the number expected is part of each case.
  int callbacks;
};

class ParticleLifetimeTest : public SkillTest, public testing::WithParamInterface<LifetimeCase> {};

// The callback is set through the reference that AfterCallBack returns, before the first frame
// runs, so even a particle that ends at once would be counted. Each pair then steps to its moment
// and asks the handle whether the node still exists; the pairs sit closely on both sides of the
// expected end.
TEST_P(ParticleLifetimeTest, LivesAsItsRowAndEmittersSay) {
  const LifetimeCase& c = GetParam();
  engine::Node* node = ParticleFactory::Instance().CreateParticle<ParticleBase>(
      Particle(c.particle), enemy->node(), HeroSkill(901));
  ASSERT_NE(node, nullptr);
  int called = 0;
  node->GetComponent<ParticleBase>()->AfterCallBack() = [&called] { ++called; };
  engine::Handle<engine::Node> handle(node);
  const double start = engine->time().time;
  for (const auto& [at, alive] : c.alive) {
    while (engine->time().time - start < at - 1e-9) Step(kFrame);
    EXPECT_EQ(static_cast<bool>(handle), alive) << "at " << at << " s";
  }
  EXPECT_EQ(called, c.callbacks);
}

// An effect that ends goes back to the factory's pool; the next one of its row is the same node made
// new: its emitters play from the start, and nothing of its first life (callback, timers) runs again.
TEST_F(SkillTest, AFinishedParticleIsReusedInItsPrefabState) {
  // Row 904 loops its emitter and has a lifetime of 1 s, so only the timer ends it. That makes a
  // timer left over from the first life visible in the second.
  ParticleFactory& factory = ParticleFactory::Instance();
  engine::Node* first = factory.CreateParticle<ParticleBase>(Particle(904), enemy->node(), HeroSkill(901));
  ASSERT_NE(first, nullptr);
  int firstCalls = 0;
  first->GetComponent<ParticleBase>()->AfterCallBack() = [&firstCalls] { ++firstCalls; };
  // Moves the node away from the origin so that a position not reset on reuse would show below.
  first->SetLocalPosition({40, 40, 0});
  engine::Handle<engine::Node> firstLife(first);
  engine->RunFor(1.1);
  EXPECT_FALSE(firstLife);
  EXPECT_EQ(firstCalls, 1);

  engine::Node* second = factory.CreateParticle<ParticleBase>(Particle(904), enemy->node(), HeroSkill(901));
  ASSERT_EQ(second, first);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_EQ(second->localPosition(), (engine::Vec3{0, 0, 0}));
  // The callback of the first life must be gone before a new one is set; otherwise an old closure
  // could run for the new particle.
  ParticleBase* particle = second->GetComponent<ParticleBase>();
  EXPECT_FALSE(particle->AfterCallBack());
  int secondCalls = 0;
  particle->AfterCallBack() = [&secondCalls] { ++secondCalls; };
  // The emitters are collected and started by the first update, so one frame has to pass before
  // they are examined.
  Step(kFrame);
  ASSERT_FALSE(particle->Particles().empty());
  engine::ParticleSystem* emitter = particle->Particles().front().Get();
  ASSERT_NE(emitter, nullptr);
  EXPECT_TRUE(emitter->isPlaying());
  EXPECT_LT(emitter->time(), 0.1f);
  engine::Handle<engine::Node> secondLife(second);
  // With the frame above, this is about 0.92 s into the second life, so the node must still exist;
  // 0.2 s more passes the 1 s limit. The first counter staying at 1 shows that the old callback
  // was not run again.
  engine->RunFor(0.9);
  EXPECT_TRUE(secondLife);
  engine->RunFor(0.2);
  EXPECT_FALSE(secondLife);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);
}

// In the particle rows a delay or lifetime of -1 means none. Row 905 therefore lasts 1 + 1 = 2 s,
// while rows 903 and 907 depend on their emitters alone. They differ in where the emitter sits: on
// child nodes in 903, on the root itself in 907.
INSTANTIATE_TEST_SUITE_P(
    Particles, ParticleLifetimeTest,
    testing::Values(
        // Emitters of 0.5 s and 1 s, no time limit: lives until both have stopped.
        LifetimeCase{"UntilAllEmittersStop", 903, {{0.6, true}, {0.95, true}, {1.1, false}}, 1},
        LifetimeCase{"ForItsLifetime", 904, {{0.95, true}, {1.05, false}}, 1},
        LifetimeCase{"ForItsDelayPlusLifetime", 905, {{1.95, true}, {2.05, false}}, 1},
        LifetimeCase{"WithoutEmitterNotAtAll", 906, {{kFrame, false}}, 0},
        // Its own emitter stops after 0.5 s and takes the node with it, without the callback.
        LifetimeCase{"UntilItsOwnEmitterStops", 907, {{0.45, true}, {0.55, false}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 905 has a delay of 1 s. At 0.9 s its emitter is neither playing nor stopped, so code that
// treats stopped emitters as finished can tell a waiting particle from an ended one.
TEST_F(SkillTest, DelayedParticleWaitsBeforeItsEmittersPlay) {
  engine::Node* node =
      ParticleFactory::Instance().CreateParticle<ParticleBase>(Particle(905), enemy->node(), HeroSkill(901));
  ASSERT_NE(node, nullptr);
  engine::Handle<engine::ParticleSystem> emitter(node->Find("Glow")->GetComponent<engine::ParticleSystem>());
  Step(0.9);
  ASSERT_TRUE(emitter);
  EXPECT_FALSE(emitter->isPlaying());
  EXPECT_FALSE(emitter->isStopped());
  Step(0.2);
  EXPECT_TRUE(emitter->isPlaying());
}

// Covers the ways a row's target is resolved: "Enemy" is the node passed in, "Hero" is the skill's
// caster, and any other name is looked up in the scene. A name that isn't found, or a blank one,
// leaves the particle without a parent.
TEST_F(SkillTest, CreateParticleParentsByTheRowsTargetAndResetsTheTransform) {
  // Has to exist before the particles are created, because row 908 finds its parent by this name.
  engine::Node* stage = engine->CreateNode("Stage");
  engine::Node* target = enemy->node();
  struct Case {
    int particle;
    engine::Node* parent;
  };
  for (const Case& c : {Case{912, target}, Case{911, hero->node()}, Case{908, stage}, Case{909, nullptr},
                        Case{910, nullptr}}) {
    engine::Node* node = ParticleFactory::Instance().CreateParticle<ParticleBase>(Particle(c.particle),
                                                                                  target, HeroSkill(901));
    ASSERT_NE(node, nullptr) << c.particle;
    EXPECT_EQ(node->parent(), c.parent) << c.particle;
    EXPECT_EQ(node->localPosition(), (engine::Vec3{0, 0, 0})) << c.particle;
    EXPECT_EQ(node->localEulerAngles(), (engine::Vec3{0, 0, 0})) << c.particle;
    EXPECT_EQ(node->localScale(), (engine::Vec3{1, 1, 1})) << c.particle;
    ASSERT_NE(node->GetComponent<ParticleBase>(), nullptr);
    // Compares pointers: the particle refers to the table's own row and not to a copy of it.
    EXPECT_EQ(node->GetComponent<ParticleBase>()->Template(), Particle(c.particle));
  }
  // Without a skill or without a target the factory returns null, even though the row and its
  // prefab are valid.
  EXPECT_EQ(ParticleFactory::Instance().CreateParticle<ParticleBase>(Particle(912), target, nullptr),
            nullptr);
  EXPECT_EQ(ParticleFactory::Instance().CreateParticle<ParticleBase>(Particle(912), nullptr, HeroSkill(901)),
            nullptr);
}

// --- Dogs rush -----------------------------------------------------------------------------------

class DogsRushTest : public SkillTest, public testing::WithParamInterface<std::vector<int>> {};

// Row 910 has a damage count of 2 and the prefab a ContinueTime of 1, so the dogs set off 1 / 2 =
// 0.5 s apart. Each dog lights the trail that has its own name under Trails.
TEST_P(DogsRushTest, DogsRunToTheGoalOneIntervalApartInShuffledOrderEachLightingItsTrail) {
  auto prefab = engine->resources().LoadPrefab("Test/Rush");
  ASSERT_TRUE(prefab && prefab->root);
  engine::Node* rush = engine->Instantiate(*prefab->root, Group("Enemy"));
  // Installed after the prefab is placed and before Init, so that the first two draws are the ones
  // that shuffle the dogs.
  InstallRandom(GetParam());
  rush->GetComponent<DogsRush>()->Init(nullptr, enemy, Row(910), [this] { ++calls; });
  // Draws (0, 1) leave the order A, B; (1, 1) swap the first with the second: B, A.
  const std::string first = GetParam() == std::vector<int>{0, 1} ? "A" : "B";
  const std::string second = first == "A" ? "B" : "A";
  const engine::Vec3 goal = rush->Find("Goal")->position();
  engine::Node* trails = rush->Find("Trails");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Sound/T/run"}) << "the effect's own sound";

  // Inside the first interval of 0.5 s: one dog has left and the other has not. The second play
  // recorded here is the first dog's, on top of the effect's own.
  Step(0.25);
  EXPECT_GT(Child(rush, first)->localPosition().x, 0) << "the first dog is running";
  EXPECT_TRUE(Child(trails, first)->activeSelf());
  EXPECT_FLOAT_EQ(Child(rush, second)->localPosition().x, 0) << "the second waits";
  EXPECT_FALSE(Child(trails, second)->activeSelf());
  EXPECT_EQ(Sounds().size(), 2u);
  Step(0.35);
  EXPECT_TRUE(Child(trails, second)->activeSelf()) << "0.5 s later the second sets off";
  EXPECT_EQ(Sounds().size(), 3u);
  Step(3.0);
  // About 3.6 s have passed and both dogs have arrived, but the row's hit time is 5 s, so the
  // effect must still be there.
  ASSERT_NE(Child(Group("Enemy"), "Rush"), nullptr) << "the effect lingers for HitedTime";
  EXPECT_NEAR(engine::Distance(Child(rush, first)->position(), goal), 0, 0.01);
  EXPECT_NEAR(engine::Distance(Child(rush, second)->position(), goal), 0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Skills, DogsRushTest,
                         testing::Values(std::vector<int>{0, 1}, std::vector<int>{1, 1}));

// --- Collider ------------------------------------------------------------------------------------

TEST(ColliderTest, CircleSectorAndRectangleTests) {
  using engine::Vec3;
  // got is computed while the list is being built, so the loop only compares and what names the
  // case that failed.
  struct Case {
    const char* what;
    bool got;
    bool want;
  };
  const Vec3 o{0, 0, 0};
  // The corners go round the rectangle in order, 4 wide along x and 2 deep along z. All these
  // tests work on the ground plane of x and z.
  const Vec3 r1{0, 0, 0}, r2{4, 0, 0}, r3{4, 0, 2}, r4{0, 0, 2};
  // Most cases come in pairs on both sides of a limit. (3, 4) lies exactly 5 from the centre and
  // counts as inside. Circles of radius 5 and 2 touch at a distance of 7. The sector of 90 degrees
  // reaches 45 to each side, so at x = 3 the limit is z = 3. The rectangle ends at x = 4, so a
  // circle of radius 1.5 overlaps it from x = 5 but not from x = 6.
  for (const Case& c : {
           Case{"point on the circle", Collider::PointInCircule(o, 5, {3, 0, 4}), true},
           Case{"point outside the circle", Collider::PointInCircule(o, 5, {3, 0, 4.1f}), false},
           Case{"circles touching", Collider::CirculeInCircule(o, 5, {7, 0, 0}, 2), true},
           Case{"circles apart", Collider::CirculeInCircule(o, 5, {7.1f, 0, 0}, 2), false},
           Case{"in the sector", Collider::PointInSector(o, {1, 0, 0}, 5, 90, {3, 0, 2.9f}), true},
           Case{"beside the sector", Collider::PointInSector(o, {1, 0, 0}, 5, 90, {3, 0, 3.1f}), false},
           Case{"beyond the sector", Collider::PointInSector(o, {1, 0, 0}, 5, 90, {5.1f, 0, 0}), false},
           Case{"circle reaching into the sector",
                Collider::CirculeInSector(o, {1, 0, 0}, 5, 90, {6, 0, 0}, 1.5f), true},
           Case{"inside the rectangle (height ignored)", Collider::PointInRect(r1, r2, r3, r4, {2, 7, 1}),
                true},
           Case{"outside the rectangle", Collider::PointInRect(r1, r2, r3, r4, {5, 0, 1}), false},
           Case{"circle overlapping the rectangle", Collider::CirculeInRect(r1, r2, r3, r4, {5, 0, 1}, 1.5f),
                true},
           Case{"circle off the rectangle", Collider::CirculeInRect(r1, r2, r3, r4, {6, 0, 1}, 1.5f), false},
       })
    EXPECT_EQ(c.got, c.want) << c.what;
  // The cross product of the edge r1 to r2 and the vector from r1 to the point: 4 * 3 - 0 * 1 =
  // 12. Its sign tells on which side of the edge the point lies.
  EXPECT_FLOAT_EQ(Collider::GetCross(r1, r2, {1, 0, 3}), 12);
  EXPECT_FLOAT_EQ(Collider::GetCross(r1, r2, {1, 0, -3}), -12);
}

}  // namespace
