// The battle controller over the shipped strip: enemy choice, the exchange and its order, the win.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/CombatControl.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/states/StateBase.h"
#include "battle/states/StateMgr.h"
#include "battle/states/StateNames.h"
#include "battle/tables/EnemyTemplate.h"
#include "engine/scene2d/AudioSource.h"
#include "engine/standins/RecordingAnalytics.h"
#include "framework/audio/SoundManager.h"
#include "support/BattleWorld.h"
#include "support/LogCapture.h"

namespace {

using battletest::BattleWorld;
using battletest::CardDesk;
using namespace candrel;

/// Every message of `name` with its first argument (when it is a bool), in order.
class Listener : public engine::Object, public MsgAutoCancel {
 public:
  // All the names share one list, so entries keep the order of sending across different messages.
  // Each handler copies its name, because the loop's reference is gone by the time a message
  // arrives.
  explicit Listener(std::vector<std::string> names) {
    for (const std::string& n : names) {
      MsgDispatcher::RegisterMsg(this, n, [this, n](const ParamList& args) {
        std::string entry = n;
        // The type is tested first because any_cast throws on a mismatch. A bool argument gives an
        // entry like "MSG_BLOCKBOARD_LOCK:1"; any other message, or one without arguments, is
        // recorded by its bare name.
        if (!args.empty() && args[0].type() == typeid(bool))
          entry += std::any_cast<bool>(args[0]) ? ":1" : ":0";
        seen.push_back(entry);
      });
    }
  }
  std::vector<std::string> seen;
};

// A missing actor or state yields an empty string, so a comparison with a state name fails as an
// ordinary expectation instead of crashing the test.
std::string StateOf(Player* actor) {
  if (actor == nullptr || actor->GetStateMgr().CurState() == nullptr) return "";
  return std::string(actor->GetStateMgr().CurState()->StateType());
}

std::string Music() {
  engine::AudioSource* music = SoundManager::Instance()->music();
  return music != nullptr ? music->clipPath() : "";
}

/// Levels 1–4 (and 0) with enemies looping over Slime, Goblin, Bat.
TEST(CombatControl, LoopingEnemiesFollowTheConfiguredOrderFromLevelOne) {
  BattleWorld::Options o;
  o.configure = [](CommPK_Section& pk) {
    pk.is_enemy_loop_show = true;
    // Keeping the first three rows makes the loop short enough to wrap: level 4 comes round to row
    // 0, the slime again, and level 0 is expected to give that first row too.
    pk.enemies.resize(3);
  };
  BattleWorld w(o);
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "Slime"}, {1, "Slime"}, {2, "Goblin"}, {3, "Bat"}, {4, "Slime"}};
  for (const auto& [level, name] : cases) {
    DataManager::Instance().SetCurrentLevel(level);
    EnemyTemplate* row = w.combat()->GetEnemy();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->NameInConfig(), name) << "level " << level;
  }
}

TEST(CombatControl, ShowLevelsChooseTheEnemyAndOtherLevelsDrawAnyButTheHero) {
  BattleWorld::Options o;
  o.configure = [](CommPK_Section& pk) {
    // The goblin's text has two entries split by '|': the single level 3 and the inclusive range 5
    // to 7, which is why level 6 is expected as well. Every other enemy gets an empty text, so
    // level 4 belongs to nobody.
    for (CommRole& role : pk.enemies) role.show_levels = role.name == "Goblin" ? "3|5,7" : "";
  };
  BattleWorld w(o);
  for (int level : {3, 5, 6, 7}) {
    DataManager::Instance().SetCurrentLevel(level);
    EXPECT_EQ(w.combat()->GetEnemy()->NameInConfig(), "Goblin") << "level " << level;
  }
  DataManager::Instance().SetCurrentLevel(4);
  std::set<std::string> drawn;
  // The fallback is random, so it is sampled 200 times and only the set of names is judged: the
  // hero must be absent and at least four different enemies must turn up.
  for (int i = 0; i < 200; ++i) drawn.insert(w.combat()->GetEnemy()->NameInConfig());
  EXPECT_EQ(drawn.count("Hero"), 0u);
  EXPECT_GE(drawn.size(), 4u) << "the fallback draws among the enemies";
}

TEST(CombatControl, TheLevelsEnemyStandsInTheEnemyAreaWithFullHealth) {
  BattleWorld w;  // level 1: the shipped show levels give the slime
  CombatControl* c = w.combat();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->Enemy(), nullptr);
  EXPECT_EQ(c->Enemy()->Template()->NameInConfig(), "Slime");
  EXPECT_EQ(c->Enemy()->node()->parent(), c->EnemyTransform());
  // The node is named after the template's id written as text, not after the enemy's configured
  // name.
  EXPECT_EQ(c->Enemy()->node()->name(), std::to_string(c->Enemy()->Template()->Id()));
  EXPECT_EQ(c->EnemyTransform()->childCount(), 1u);
  EXPECT_EQ(c->Enemy()->CurHp(), 60);
  EXPECT_EQ(c->Hero()->CurHp(), 500);
  EXPECT_FALSE(c->Skilling());
  auto& analytics = static_cast<engine::RecordingAnalytics&>(w.engine().analytics());
  // back() on an empty list is undefined, so the test stops here if nothing was recorded.
  ASSERT_FALSE(analytics.events.entries().empty());
  EXPECT_EQ(analytics.events.entries().back().name, "level_start");
  EXPECT_EQ(analytics.events.entries().back().properties, "{\"level_ID\":1}");
  auto& timed = static_cast<engine::RecordingAnalytics&>(w.engine().analytics()).timedEvents;
  ASSERT_FALSE(timed.entries().empty());
  EXPECT_EQ(timed.entries().back(), "Level_Finish");
}

TEST(CombatControl, ScreensWiderThanTallPhonesShowTheStripAtFourFifths) {
  // The screen height is an option given when the world is built, so each height gets a world of
  // its own: 2160 keeps the strip at full size and 1920 shrinks it to 0.8.
  for (const auto& [height, scale] : {std::pair{2160, 1.0f}, std::pair{1920, 0.8f}}) {
    BattleWorld::Options o;
    o.screenHeight = height;
    BattleWorld w(o);
    for (engine::Node* area :
         {w.combat()->PlayerTransform(), w.combat()->EnemyTransform(), w.combat()->JudgeTransform()}) {
      ASSERT_NE(area, nullptr);
      EXPECT_FLOAT_EQ(area->localScale().x, scale) << height;
      EXPECT_FLOAT_EQ(area->localScale().y, scale) << height;
    }
  }
}

TEST(CombatControl, AnExchangeLocksTheBoardCastsWaitsForTheAnswerAndUnlocks) {
  BattleWorld w;
  CardDesk desk;
  Listener messages({MsgNameDefine::MSG_BLOCKBOARD_LOCK, MsgNameDefine::MSG_SHOW_SKILL_CARD});
  CombatControl* c = w.combat();
  w.RunFor(1);  // the music fades in
  EXPECT_EQ(Music(), "Sound/BGM");
  w.Earn(2);  // the fireball: a remote attack
  // One frame is enough for the earned skill to start an exchange: the lock goes out first, then
  // the request for the card.
  w.Step(1.0f / 60);
  ASSERT_EQ(messages.seen.size(), 2u);
  EXPECT_EQ(messages.seen[0], "MSG_BLOCKBOARD_LOCK:1");
  EXPECT_TRUE(c->Skilling());
  ASSERT_EQ(desk.cards.size(), 1u);
  EXPECT_EQ(desk.cards[0].name, "card_yellow");
  EXPECT_EQ(StateOf(c->Hero()), StateNames::kSkill);

  // The hero's skill lowers the enemy; a second later the enemy answers with its own card.
  const int enemyHp = c->Enemy()->CurHp(), heroHp = c->Hero()->CurHp();
  // The second card can only be the enemy's answer, so by the time it shows the hero's strike must
  // already have lowered the enemy's health.
  ASSERT_TRUE(w.RunUntil([&] { return desk.cards.size() == 2; }, 10));
  EXPECT_LT(c->Enemy()->CurHp(), enemyHp);
  EXPECT_EQ(desk.cards[1].name, "card_enemy");
  EXPECT_EQ(Music(), "Sound/Battle") << "battle music while the exchange runs";
  // The hero's health is compared only once the exchange is over, when the enemy's strike has
  // landed.
  ASSERT_TRUE(w.RunUntil([&] { return !c->Skilling(); }, 10));
  EXPECT_LT(c->Hero()->CurHp(), heroHp);
  EXPECT_EQ(messages.seen.back(), "MSG_BLOCKBOARD_LOCK:0");
  w.RunFor(1);
  EXPECT_EQ(Music(), "Sound/BGM");
  auto& analytics = static_cast<engine::RecordingAnalytics&>(w.engine().analytics());
  bool triggered = false;
  // The event may lie anywhere in the list, since others can follow it, so the whole list is
  // searched instead of its last entry.
  for (const auto& event : analytics.events.entries()) triggered |= event.name == "hero_skill_trigger";
  EXPECT_TRUE(triggered);
}

TEST(CombatControl, FightersAreBackInTheirPlacesAfterEveryExchange) {
  BattleWorld::Options o;
  o.configure = [](CommPK_Section& pk) {
    // With this much health the enemy outlives all five skills. A fallen enemy would win the
    // level, and Skilling() then stays true, so the waits below would run out.
    for (CommRole& role : pk.enemies) role.total_blood = 100000;
  };
  BattleWorld w(o);
  CardDesk desk;
  CombatControl* c = w.combat();
  // The places are copied before the first cast and reused for every skill, so a small drift left
  // by one exchange would add up and show in a later one.
  const engine::Vec3 hero = c->Hero()->node()->position(), enemy = c->Enemy()->node()->position();
  for (int skill = 1; skill <= 5; ++skill) {
    w.Earn(skill);
    w.Step(1.0f / 60);
    ASSERT_TRUE(c->Skilling()) << skill;
    // Each exchange must end before the next skill is earned; otherwise the skills would stack up
    // and the checks would run in mid-fight.
    ASSERT_TRUE(w.RunUntil([&] { return !c->Skilling(); }, 20)) << skill;
    w.RunFor(0.5);
    for (const auto& [who, actor, at] :
         {std::tuple{"hero", c->Hero(), hero}, std::tuple{"enemy", c->Enemy(), enemy}}) {
      const engine::Vec3 p = actor->node()->position();
      EXPECT_NEAR(p.x, at.x, 0.01) << who << " after skill " << skill;
      EXPECT_NEAR(p.y, at.y, 0.01) << who << " after skill " << skill;
      EXPECT_EQ(StateOf(actor), StateNames::kIdle) << who << " after skill " << skill;
    }
  }
}

TEST(CombatControl, SkillsEarnedDuringAnExchangeAreCastLastFirst) {
  BattleWorld::Options o;
  o.configure = [](CommPK_Section& pk) {
    for (CommRole& role : pk.enemies) role.total_blood = 100000;
  };
  BattleWorld w(o);
  CardDesk desk;
  // Skill 4 starts the exchange, and 1, 2 and 3 pile up behind it. Last in, first out then gives
  // 4, 3, 2, 1, which is green, blue, yellow, red.
  w.Earn(4);
  w.Step(1.0f / 60);
  ASSERT_EQ(desk.cards.size(), 1u);
  w.Earn(1);
  w.Earn(2);
  w.Earn(3);
  std::vector<std::string> heroCards;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        // The condition is polled repeatedly, so the list is rebuilt from empty each time; without
        // this, cards seen in an earlier poll would be counted again. The last poll's list is what
        // the final check reads.
        heroCards.clear();
        for (const auto& card : desk.cards)
          if (card.name != "card_enemy") heroCards.push_back(card.name);
        // Four hero cards alone are not enough: the last exchange must also have finished.
        return heroCards.size() == 4 && !w.combat()->Skilling();
      },
      60));
  EXPECT_EQ(heroCards, (std::vector<std::string>{"card_green", "card_blue", "card_yellow", "card_red"}));
}

TEST(CombatControl, AnEnemyLeftAtExactlyNothingFallsWithoutAnsweringAndTheLevelIsWon) {
  BattleWorld::Options o;
  o.configure = [](CommPK_Section& pk) { pk.heros[0].attack_blood = {25}; };
  BattleWorld w(o);
  CardDesk desk;
  Listener messages({MsgNameDefine::MSG_SHEEP_JUDGE_WIN, MsgNameDefine::MSG_ON_GAME_SHOWWIN,
                     MsgNameDefine::MSG_BLOCKBOARD_LOCK, MsgNameDefine::MSG_ON_GAME_PLAY});
  CombatControl* c = w.combat();
  // Health equals the single strike, 25 - 25 = 0, which tests the boundary: zero already counts as
  // death, not only a value below it.
  c->Enemy()->SetCurHp(25);
  w.Earn(1);  // one strike of 25
  ASSERT_TRUE(w.RunUntil([&] { return c->CheckEnemyDeath(); }, 10));
  EXPECT_EQ(c->Enemy()->CurHp(), 0);
  EXPECT_EQ(StateOf(c->Hero()), StateNames::kWin);
  EXPECT_EQ(c->Judge()->GetStateMgr().CurState()->StateType(), StateNames::kWin);
  // The level number moves on as part of the win, before LOAD_NEXT_LEVEL is sent and while the
  // fallen enemy still lies in its place.
  ASSERT_TRUE(w.RunUntil([&] { return DataManager::Instance().CurrentLevel() == 2; }, 10));
  EXPECT_EQ(desk.cards.size(), 1u) << "the fallen enemy does not answer";
  EXPECT_EQ(UserNetData::Instance().userCache21().killEnemyCount, 1);
  // The whole list is compared, so an early unlock or an early MSG_ON_GAME_PLAY would also fail
  // here.
  EXPECT_EQ(messages.seen,
            (std::vector<std::string>{"MSG_BLOCKBOARD_LOCK:1", "MSG_SHEEP_JUDGE_WIN", "MSG_ON_GAME_SHOWWIN"}))
      << "the won level keeps the board locked while no win banner has reported its end";
  auto& analytics = static_cast<engine::RecordingAnalytics&>(w.engine().analytics());
  const auto& finish = analytics.events.entries().back();
  EXPECT_EQ(finish.name, "level_finish");
  // rfind with position 0 tests for a prefix, leaving out the level time, which is not fixed. The
  // event names level 1, the level just won, although the current level is already 2.
  EXPECT_EQ(finish.properties.rfind("{\"level_finish_type\":\"win\",\"level_ID\":1,\"level_time\":", 0), 0u)
      << finish.properties;
  w.RunFor(3);
  EXPECT_EQ(StateOf(c->Enemy()), StateNames::kDeath) << "a fallen enemy stays down";
  EXPECT_TRUE(c->Skilling()) << "no exchange starts after the win";

  // The next level: a new enemy (the goblin at level 2… per the show levels, level 2 is the slime's).
  Player* fallen = c->Enemy();
  MsgDispatcher::SendMsg(nullptr, MsgNameDefine::LOAD_NEXT_LEVEL);
  // Guards the index below: size() is unsigned, so size() - 2 would wrap round on a shorter list.
  ASSERT_GE(messages.seen.size(), 2u);
  EXPECT_EQ(messages.seen[messages.seen.size() - 2], "MSG_BLOCKBOARD_LOCK:0")
      << "unlocked before the start banner";
  EXPECT_EQ(messages.seen.back(), "MSG_ON_GAME_PLAY");
  EXPECT_NE(c->Enemy(), fallen);
  EXPECT_EQ(c->Hero()->CurHp(), c->Hero()->MaxHp());
  EXPECT_FALSE(c->Skilling());
  // The children are counted after a frame, so the test does not require the old node to vanish
  // inside the LOAD_NEXT_LEVEL call.
  w.Step(1.0f / 60);
  EXPECT_EQ(c->EnemyTransform()->childCount(), 1u) << "the fallen enemy's node is gone";
}

TEST(CombatControl, AWonLevelUnlocksTheBoardOnceWhenTheWinBannerHasPlayed) {
  BattleWorld::Options o;
  // One strike of 1000 fells the level's enemy, so a single exchange wins the level.
  o.configure = [](CommPK_Section& pk) { pk.heros[0].attack_blood = {1000}; };
  BattleWorld w(o);
  CardDesk desk;
  Listener messages({MsgNameDefine::MSG_BLOCKBOARD_LOCK, MsgNameDefine::MSG_ON_GAME_PLAY});
  w.Earn(1);
  ASSERT_TRUE(w.RunUntil([&] { return DataManager::Instance().CurrentLevel() == 2; }, 20));
  EXPECT_EQ(messages.seen, std::vector<std::string>{"MSG_BLOCKBOARD_LOCK:1"}) << "held through the win";
  // This world is built without the overlay, so the test sends the banner's closing message
  // itself.
  MsgDispatcher::SendMsg(nullptr, MsgNameDefine::MSG_ON_GAME_WIN);  // the banner has played
  EXPECT_EQ(messages.seen, (std::vector<std::string>{"MSG_BLOCKBOARD_LOCK:1", "MSG_BLOCKBOARD_LOCK:0"}));
  // The repeated win message must add nothing, and LOAD_NEXT_LEVEL, which does unlock when no
  // banner has reported, must see that the board is already free and add only the start message.
  MsgDispatcher::SendMsg(nullptr, MsgNameDefine::MSG_ON_GAME_WIN);
  MsgDispatcher::SendMsg(nullptr, MsgNameDefine::LOAD_NEXT_LEVEL);
  EXPECT_EQ(messages.seen,
            (std::vector<std::string>{"MSG_BLOCKBOARD_LOCK:1", "MSG_BLOCKBOARD_LOCK:0", "MSG_ON_GAME_PLAY"}))
      << "one unlock, not another under the next level's start banner";

  // Outside a won level the win message unlocks nothing.
  MsgDispatcher::SendMsg(nullptr, MsgNameDefine::MSG_ON_GAME_WIN);
  // The new level is running and not won, so the count stays at the three entries above.
  EXPECT_EQ(messages.seen.size(), 3u);
}

TEST(CombatControl, WithTheOverlayAWonLevelEndsInTheWinMessage) {
  BattleWorld::Options o;
  // No CardDesk is used here: the overlay itself plays the card, runs its action and later plays
  // the win banner, so the full chain runs up to MSG_ON_GAME_WIN.
  o.overlay = true;
  o.configure = [](CommPK_Section& pk) { pk.heros[0].attack_blood = {1000}; };
  BattleWorld w(o);
  Listener messages({MsgNameDefine::MSG_ON_GAME_WIN});
  w.Earn(3);
  ASSERT_TRUE(w.RunUntil([&] { return !messages.seen.empty(); }, 20));
  // The level had already advanced when the banner began, so it reads 2 by the time the message
  // arrives.
  EXPECT_EQ(DataManager::Instance().CurrentLevel(), 2);
  EXPECT_FALSE(GameMgr::Instance().IsSkilling) << "the banner frees the board";
}

}  // namespace
