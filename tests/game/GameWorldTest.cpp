// What only the whole game shows: the board and the battle strip built together from data/, linked
// only through the bus.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/actors/Player.h"
#include "battle/states/Skill.h"
#include "battle/tables/EnemyTemplate.h"
#include "battle/tables/SkillTemplate.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

/// The skill ids the board sends to the strip.
class EarnedSkills : public engine::Object, public candrel::MsgAutoCancel {
 public:
  EarnedSkills() {
    candrel::MsgDispatcher::RegisterMsg(
        this, candrel::MsgNameDefine::MSG_ADD_SKILL_TO_STACK, [this](const candrel::ParamList& args) {
          // A message whose first argument does not come back as an int adds nothing, so ids holds
          // just the values that were read, in the order they arrived.
          if (const int* id = candrel::MsgArg<int>(args, 0, candrel::MsgNameDefine::MSG_ADD_SKILL_TO_STACK))
            ids.push_back(*id);
        });
  }
  std::vector<int> ids;
};

// Null covers three cases: no actor, no current state, and a state that is not a Skill, since
// dynamic_cast yields null for the last two. Callers can therefore pass Hero() unchecked and read
// null as "not casting".
const candrel::SkillTemplate* CastingSkill(const candrel::Player* actor) {
  if (actor == nullptr) return nullptr;
  const auto* skill = dynamic_cast<const candrel::Skill*>(actor->GetStateMgr().CurState());
  return skill != nullptr ? skill->SkillTemp() : nullptr;
}

TEST(WholeGame, ClearingGroupsChargesTheHeroWhoCastsTheEarnedSkillOnTheEnemy) {
  GameWorld w;
  ASSERT_TRUE(w.ready());
  EarnedSkills earned;
  candrel::Player* hero = w.combat()->Hero();
  candrel::Player* enemy = w.combat()->Enemy();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(enemy, nullptr);
  // Taken before anything runs, so the later "less than" check sees damage from any moment of the
  // test.
  const int enemyHp = enemy->CurHp();
  w.RunFor(2.0);
  EXPECT_TRUE(earned.ids.empty()) << "nothing is earned without a move";
  EXPECT_EQ(CastingSkill(hero), nullptr);

  ASSERT_TRUE(w.PlayUntil([&] { return !earned.ids.empty(); }, 60)) << "no skill earned by playing";
  const int id = earned.ids.front();
  const std::vector<std::int32_t>& own = hero->Template()->GetOwnSkillId();
  EXPECT_NE(std::find(own.begin(), own.end(), id), own.end()) << "skill " << id << " is not the hero's";

  // Waits for the first earned id in particular; a cast of another skill does not end the wait.
  ASSERT_TRUE(w.RunUntil(
      [&] {
        const candrel::SkillTemplate* casting = CastingSkill(hero);
        return casting != nullptr && static_cast<int>(casting->Id()) == id;
      },
      10))
      << "the hero never cast skill " << id;
  ASSERT_TRUE(w.RunUntil([&] { return enemy->CurHp() < enemyHp; }, 10)) << "the cast did not reach the enemy";
  EXPECT_TRUE(w.combat()->Skilling()) << "the board waits while the exchange runs";
}

TEST(WholeGame, WinningALevelLoadsTheNextLevelsEnemyAtFullHealth) {
  GameWorld::Options o;
  o.configure = [](candrel::CommPK_Section& pk) {
    // The Slime shows at level 1 alone and has 1 health, so losing a single point fells it. The
    // Goblin takes over at level 2 with 90, a total that cannot be mistaken for the Slime's.
    pk.is_enemy_loop_show = false;
    candrel::CommRole slime, goblin;
    slime.show_levels = "1";
    slime.name = "Slime";
    slime.total_blood = 1;
    slime.attack_blood = {1};
    goblin.show_levels = "2,30";
    goblin.name = "Goblin";
    goblin.total_blood = 90;
    goblin.attack_blood = {1};
    pk.enemies = {slime, goblin};
  };
  GameWorld w(o);
  ASSERT_TRUE(w.ready());
  const candrel::Player* first = w.combat()->Enemy();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Template()->NameInConfig(), "Slime");
  // Identity is kept as a life rather than an address, because a new enemy could be allocated
  // where the old one stood and a pointer comparison would then miss the change.
  const engine::LifeRef firstLife = first->Life();
  // Declared before earned, so the object its handler is registered for is destroyed before the
  // counter that handler refers to.
  int wins = 0;
  EarnedSkills earned;
  candrel::MsgDispatcher::RegisterMsg(&earned, candrel::MsgNameDefine::MSG_ON_GAME_WIN,
                                      [&wins](const candrel::ParamList&) { ++wins; });

  ASSERT_TRUE(w.PlayUntil([&] { return candrel::DataManager::Instance().CurrentLevel() == 2; }, 90))
      << "the one-health enemy never fell";
  // Pins the order: the level number moves to 2 first, the win message follows, and the enemy is
  // replaced after that.
  EXPECT_EQ(wins, 0) << "the next enemy waits for the win banner";
  ASSERT_TRUE(w.RunUntil([&] { return wins == 1; }, 10)) << "the win banner never finished";
  // Tolerates a moment with no enemy between the two; the null test must come first.
  ASSERT_TRUE(w.RunUntil(
      [&] { return w.combat()->Enemy() != nullptr && !w.combat()->Enemy()->Life().SameAs(firstLife); }, 5));

  const candrel::Player* next = w.combat()->Enemy();
  EXPECT_EQ(next->Template()->NameInConfig(), "Goblin");
  EXPECT_EQ(next->MaxHp(), 90);
  EXPECT_EQ(next->CurHp(), 90);
  EXPECT_EQ(w.combat()->Hero()->CurHp(), w.combat()->Hero()->MaxHp()) << "a new enemy restores the hero";
  EXPECT_TRUE(w.combat()->SkillStack().empty());
}

}  // namespace
