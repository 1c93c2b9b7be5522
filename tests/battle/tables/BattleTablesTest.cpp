/*
 * Checks the skill, enemy, state and particle tables together with the configured roles that can
 * override them. Each test starts an engine on a data folder, either the shipped one or small
 * tables written for that test, and then asks the singleton managers for rows. Strike damage and
 * hit points come from the role whose name matches the enemy row, and from the table when there is
 * no such role. Managers, configuration and guide flag are all reached through singletons, so the
 * fixture resets process-wide state before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/states/StateNames.h"
#include "battle/tables/EnemyTemplateMgr.h"
#include "battle/tables/ParticleTemplateMgr.h"
#include "battle/tables/SkillTemplateMgr.h"
#include "battle/tables/StateTemplateMgr.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "framework/singletons/ProcessState.h"
#include "framework/tables/TemplateMgr.h"
#include "game/GameMgr.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"
#include "support/SourceFile.h"

namespace {

using namespace candrel;

CommRole Role(const std::string& name, int totalBlood, std::vector<int> attackBlood) {
  CommRole role;
  role.name = name;
  role.total_blood = totalBlood;
  role.attack_blood = std::move(attackBlood);
  return role;
}

// Replaces the entire configuration, not just the roles: everything outside PK_Section returns to
// its default and roles from an earlier call are dropped. An empty list leaves that side without
// roles.
void SetRoles(std::vector<CommRole> heros, std::vector<CommRole> enemies) {
  CommConfigBean config;
  config.PK_Section = std::make_shared<CommPK_Section>();
  config.PK_Section->heros = std::move(heros);
  config.PK_Section->enemies = std::move(enemies);
  DataManager::Instance().SetCommConfig(std::move(config));
}

/// The set of draws of `skill`'s strike damage over many strikes.
std::set<int> Draws(SkillTemplate& skill) {
  std::set<int> seen;
  // Damage is random, so its range is found by sampling. Even for the widest range used here, 20
  // to 30, an evenly drawn value is missing from all 400 strikes with a chance of (10/11)^400,
  // about 3 in 10^17.
  for (int i = 0; i < 400; ++i) seen.insert(skill.EveryDamage());
  return seen;
}

// Both ends are included: Span(5, 8) is {5, 6, 7, 8} and Span(25, 25) holds just 25.
std::set<int> Span(int lo, int hi) {
  std::set<int> all;
  for (int v = lo; v <= hi; ++v) all.insert(v);
  return all;
}

// A test calls UseShippedData or UseTables before it asks for rows, since engine_ is null until
// Start has run.
class BattleTablesTest : public testing::Test {
 protected:
  BattleTablesTest() { Reset(); }
  ~BattleTablesTest() override {
    // Members are destroyed after the destructor body, so without this line the engine would
    // outlive the state that Reset clears.
    engine_.reset();
    Reset();
  }

  static void Reset() { candrel::ProcessState::ResetAll(); }

  void UseShippedData() { Start(std::filesystem::path(CANDREL_SOURCE_DIR) / "data"); }

  /// Tables written to a temporary data folder: {"skills", "Id\tDamage\n1\t7\n"}, …
  void UseTables(const std::vector<std::pair<std::string, std::string>>& tables) {
    for (const auto& [name, text] : tables) {
      const std::filesystem::path file = folder_.path() / "Templates" / (name + ".tsv");
      std::filesystem::create_directories(file.parent_path());
      // The temporary stream is closed at the end of this statement, so the text is on disk before
      // Start runs. Binary mode keeps the line ends as written on every platform.
      std::ofstream(file, std::ios::binary) << text;
    }
    Start(folder_.path());
  }

  void Start(const std::filesystem::path& root) {
    engine::EngineSettings settings;
    settings.dataRoot = root;
    engine_ = std::make_unique<engine::Engine>(std::move(settings));
    // A fixed seed makes the sampled strike damage repeatable from run to run.
    engine_->random().Seed(7);
    // The handler holds a pointer to this fixture, so it must not be called once the fixture is
    // gone. It is installed before the tests ask for rows, which lets load errors collect in
    // fatal_.
    TemplateMgr::SetFatalTableErrorHandler(
        [this](const TableLoadError& e) { fatal_.push_back(e.Message()); });
  }

  testsupport::LogCapture logs_;
  testsupport::TempDir folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::string> fatal_;
};

TEST_F(BattleTablesTest, ShippedTablesLoadAndReferenceExistingRowsAndRoles) {
  UseShippedData();
  std::string error;
  // The roles have to be in place before the enemy checks below, because EnemyConfig finds its
  // role by name.
  ASSERT_TRUE(DataManager::Instance().LoadCommConfig(
      testsupport::ReadSourceFile("data/server/commonconfig.json"), error))
      << error;

  const auto& enemies = EnemyTemplateMgr::Instance().AllItems();
  const auto& skills = SkillTemplateMgr::Instance().AllItems();
  const auto& states = StateTemplateMgr::Instance().AllItems();
  // Called only so that the particle table is loaded by the time its status is checked; the rows
  // themselves are not needed.
  ParticleTemplateMgr::Instance().AllItems();
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty vector.
  EXPECT_TRUE(fatal_.empty()) << fatal_.front();
  EXPECT_EQ(TemplateMgr::Instance().StatusOf<SkillTemplate>(), TableStatus::Loaded);
  EXPECT_EQ(TemplateMgr::Instance().StatusOf<EnemyTemplate>(), TableStatus::Loaded);
  EXPECT_EQ(TemplateMgr::Instance().StatusOf<StateTemplate>(), TableStatus::Loaded);
  EXPECT_EQ(TemplateMgr::Instance().StatusOf<ParticleTemplate>(), TableStatus::Loaded);

  ASSERT_GE(enemies.size(), 7u);
  EXPECT_EQ(enemies[0]->Id(), 1u) << "the hero is the first row";
  EXPECT_EQ(enemies[0]->GetOwnSkillId(), (std::vector<int>{1, 2, 3, 4, 5}));
  std::set<std::string> heroClasses;
  for (SkillTemplate* skill : enemies[0]->GetOwnSkills()) heroClasses.insert(skill ? skill->TypeName() : "");
  EXPECT_GE(heroClasses.size(), 4u) << "the hero's skills use different classes";

  const auto& section = *DataManager::Instance().CommConfig().PK_Section;
  std::set<std::string> configured;
  for (const auto* roles : {&section.heros, &section.enemies})
    for (const CommRole& role : *roles) configured.insert(role.name);
  for (EnemyTemplate* enemy : enemies) {
    EXPECT_TRUE(configured.count(enemy->NameInConfig())) << enemy->NameInConfig();
    EXPECT_NE(enemy->EnemyConfig(), nullptr) << enemy->NameInConfig();
    // Without this check an enemy with no skills would pass the loop below without testing
    // anything.
    ASSERT_FALSE(enemy->GetOwnSkillId().empty()) << enemy->Id();
    for (SkillTemplate* skill : enemy->GetOwnSkills()) EXPECT_NE(skill, nullptr) << "enemy " << enemy->Id();
  }
  // Has to follow the loops above: a bad SkillId entry is logged when an enemy's skills are first
  // looked up, not when the table loads.
  EXPECT_FALSE(logs_.Contains("SkillId entry"));

  const std::set<std::string> classes = {"NormalAttack", "DelayNormalAttack", "RemoteAttack", "ParticleSkill",
                                         "EffectSkill",  "LickSkill",         "RabbitSkill"};
  for (SkillTemplate* skill : skills) {
    EXPECT_TRUE(classes.count(skill->TypeName())) << skill->Id();
    EXPECT_FALSE(skill->SkillCardName().empty()) << skill->Id();
    EXPECT_GE(skill->DamageCount(), 1) << skill->Id();
    EXPECT_TRUE(skill->HitedState() == StateNames::kHited || skill->HitedState() == StateNames::kStuned)
        << skill->Id();
    // A skill finds its actor through the SkillId lists of the enemy rows, so this fails for a
    // skill that no row lists.
    EXPECT_NE(skill->Parent(), nullptr) << "skill " << skill->Id() << " belongs to no actor";
    // An empty list is fine here. A null entry means that the skill names a particle id with no
    // row.
    for (ParticleTemplate* p : skill->StartParticles()) EXPECT_NE(p, nullptr) << skill->Id();
    for (ParticleTemplate* p : skill->EffectParticles()) EXPECT_NE(p, nullptr) << skill->Id();
    if (skill->HitedParticleId() != 0) {
      EXPECT_NE(skill->GetHitedParticle(), nullptr) << skill->Id();
    }
    if (skill->TypeName() == "ParticleSkill") {
      EXPECT_EQ(skill->EffectParticles().size(), 1u) << skill->Id();
    }
    if (skill->TypeName() == "LickSkill") {
      EXPECT_EQ(skill->GetEffectPath().size(), 2u) << skill->Id();
    }
  }

  // With eight rows and each of the eight names found below, there is no room for a spare or
  // doubled state.
  EXPECT_EQ(states.size(), 8u);
  for (std::string_view name :
       {StateNames::kIdle, StateNames::kRun, StateNames::kSkill, StateNames::kLick, StateNames::kHited,
        StateNames::kStuned, StateNames::kDeath, StateNames::kWin})
    EXPECT_NE(StateTemplateMgr::Instance().FindStateByName(name), nullptr) << name;
}

TEST_F(BattleTablesTest, ConfiguredAttackBloodGivesEachActorsStrikesAndIsKept) {
  UseShippedData();
  SetRoles({Role("Hero", 500, {20, 30})}, {Role("Dragon", 300, {25})});
  SkillTemplate& heroSkill = *SkillTemplateMgr::Instance().FindItemById(3);
  EXPECT_EQ(heroSkill.Parent(), EnemyTemplateMgr::Instance().FindItemById(1));
  // Two configured numbers are the inclusive ends of the damage range; a single one, as for the
  // Dragon below, is dealt on every strike.
  EXPECT_EQ(Draws(heroSkill), Span(20, 30));
  SkillTemplate& dragonSkill = *SkillTemplateMgr::Instance().FindItemById(106);
  EXPECT_EQ(Draws(dragonSkill), Span(25, 25));

  // A configuration-based damage list is kept once looked up.
  SetRoles({Role("Hero", 1, {1, 2})}, {});
  EXPECT_EQ(heroSkill.DamageSection(), (std::vector<int>{20, 30}));
  // MaxHp is first asked for here, after the roles were replaced, and still gives the old 500: the
  // enemy kept the role it found while the strikes were drawn.
  EXPECT_EQ(EnemyTemplateMgr::Instance().FindItemById(1)->MaxHp(), 500);
}

TEST_F(BattleTablesTest, TutorialStrikesDeal99999) {
  UseShippedData();
  SetRoles({Role("Hero", 500, {20, 30})}, {});
  // The guide flag outranks both sources of damage: the hero's configured 20 to 30 and the table
  // values of actors without a role.
  GameMgr::Instance().IsGuide = true;
  for (SkillTemplate* skill : SkillTemplateMgr::Instance().AllItems())
    EXPECT_EQ(skill->EveryDamage(), 99999) << skill->Id();
}

// Each row carries an edge case: a word among particle ids, an unknown start particle 9, an empty
// damage cell and a damage list of three numbers.
const char* kSkills =
    "Id\tTypeName\tDamage\tStartParticleId\tEffectParticleId\tHitedParticleId\tSkillSound\tEffectPath\n"
    "1\tNormalAttack\t5,8\t\t3,fire,4\t0\ta, b\t\n"
    "2\tLickSkill\t7\t9\t\t4\tbark\tEffects/Dog,Effects/Bone\n"
    "3\tRemoteAttack\t\t3\t\t9\t\t\n"
    "4\tNormalAttack\t2,6,100\t\t\t3\t\t\n";
const char* kParticles = "Id\tPath\n3\tParticles/A\n4\tParticles/B\n";
// Hited appears twice, and the second row has the higher priority, so a lookup that went by
// priority instead of row order would return hit_b.
const char* kStates =
    "Id\tStateName\tAnimName\tPriority\n1\tIdle\tidle\t0\n2\tHited\thit\t3\n3\tHited\thit_b\t9\n";
// Skills 2 and 4 are each listed by two enemies to pin down which one counts as the parent. The
// Ogre's list also holds an entry that is no number and one with a leading space.
const char* kEnemies =
    "Id\tNameInConfig\tHp\tSkillId\n"
    "1\tHero\t80\t1, 2\n"
    "2\tOgre\t40\t3,x1, 2,4\n"
    "3\tTroll\t30\t4\n";

TEST_F(BattleTablesTest, DamageFromTheTableWithoutAMatchingRole) {
  // The names are the file names of the tables, so "enemys" has to stay spelled this way.
  UseTables({{"skills", kSkills}, {"particles", kParticles}, {"enemys", kEnemies}, {"states", kStates}});
  const struct {
    int skill;
    // Skill 3 has an empty damage cell and deals 1. Skill 4 lists 2,6,100 and draws from 2 to 6,
    // so the third number plays no part.
    std::set<int> draws;
  } cases[] = {{1, Span(5, 8)}, {2, {7}}, {3, {1}}, {4, Span(2, 6)}};
  // The first pass runs with no configuration set, the second with roles that match no enemy; both
  // must fall back to the table.
  for (bool configured : {false, true}) {
    if (configured) SetRoles({Role("Someone", 999, {50})}, {Role("Other", 999, {60})});
    for (const auto& c : cases)
      EXPECT_EQ(Draws(*SkillTemplateMgr::Instance().FindItemById(c.skill)), c.draws)
          << "skill " << c.skill << (configured ? " with" : " without") << " configuration";
    EXPECT_EQ(EnemyTemplateMgr::Instance().FindItemById(1)->MaxHp(), 80) << "no role named Hero";
  }
  // A role arriving later is found on the next lookup.
  SetRoles({Role("Hero", 120, {40})}, {});
  // The failed lookups above were not remembered, unlike a role that has been found, which is kept
  // even when the configuration changes.
  EXPECT_EQ(EnemyTemplateMgr::Instance().FindItemById(1)->MaxHp(), 120);
  EXPECT_EQ(SkillTemplateMgr::Instance().FindItemById(1)->EveryDamage(), 40);
}

TEST_F(BattleTablesTest, DerivedListsAndFinders) {
  UseTables({{"skills", kSkills}, {"particles", kParticles}, {"enemys", kEnemies}, {"states", kStates}});
  SkillTemplate& one = *SkillTemplateMgr::Instance().FindItemById(1);
  SkillTemplate& two = *SkillTemplateMgr::Instance().FindItemById(2);
  ParticleTemplateMgr& particles = ParticleTemplateMgr::Instance();

  // The cell reads 3,fire,4: an entry that is no number is dropped, whereas an unknown id, as in
  // the next check, leaves a null entry in the list.
  EXPECT_EQ(one.EffectParticles(),
            (std::vector<ParticleTemplate*>{particles.FindItemById(3), particles.FindItemById(4)}));
  EXPECT_EQ(two.StartParticles(), (std::vector<ParticleTemplate*>{nullptr})) << "unknown id: empty entry";
  EXPECT_EQ(one.GetHitedParticle(), nullptr);
  EXPECT_EQ(two.GetHitedParticle(), particles.FindItemById(4));
  EXPECT_EQ(one.SkillSounds(), (std::vector<std::string>{"a", " b"})) << "not trimmed";
  EXPECT_EQ(two.GetEffectPath(), (std::vector<std::string>{"Effects/Dog", "Effects/Bone"}));

  EnemyTemplateMgr& enemies = EnemyTemplateMgr::Instance();
  EXPECT_EQ(enemies.FindEnemyBySkillId(2), enemies.FindItemById(1)) << "first row listing the skill";
  EXPECT_EQ(enemies.FindEnemyBySkillId(4), enemies.FindItemById(2));
  EXPECT_EQ(enemies.FindEnemyBySkillId(77), nullptr);
  EXPECT_EQ(SkillTemplateMgr::Instance().FindItemById(4)->Parent(), enemies.FindItemById(2));
  EXPECT_EQ(enemies.FindItemById(1)->GetSkillById(2), &two);
  // Skill 3 does exist, but only the Ogre lists it; the search covers the enemy's own skills and
  // not the whole table.
  EXPECT_EQ(enemies.FindItemById(1)->GetSkillById(3), nullptr) << "not its own skill";

  EXPECT_EQ(StateTemplateMgr::Instance().FindStateByName(StateNames::kHited)->AnimName(), "hit");
  EXPECT_EQ(StateTemplateMgr::Instance().FindStateByName("hited"), nullptr) << "exact name";
  EXPECT_EQ(StateTemplateMgr::Instance().FindStateByName(StateNames::kWin), nullptr);
}

TEST_F(BattleTablesTest, BadSkillIdEntryIsReportedAtTheFirstLookupAndSkipped) {
  UseTables({{"skills", kSkills}, {"particles", kParticles}, {"enemys", kEnemies}, {"states", kStates}});
  EnemyTemplate& ogre = *EnemyTemplateMgr::Instance().FindItemById(2);
  // Must stay ahead of GetOwnSkillId, which is the call that reads the list. Finding the row alone
  // logs nothing.
  EXPECT_FALSE(logs_.Contains("x1")) << "nothing is reported before the skills are looked up";
  EXPECT_EQ(ogre.GetOwnSkillId(), (std::vector<int>{3, 2, 4}));
  EXPECT_TRUE(logs_.Contains("enemy 2: SkillId entry \"x1\" is not a decimal integer"));
  // This counts every error logged since the fixture was built, so the tables used here must not
  // cause any other.
  EXPECT_EQ(logs_.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(ogre.GetOwnSkills().size(), 3u);
  EXPECT_EQ(logs_.Count(engine::LogLevel::Error), 1) << "reported once";
}

}  // namespace
