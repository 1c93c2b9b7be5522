#pragma once
// The battle controller: collects the skill ids the energy meter earns on a stack and, whenever
// hero and enemy both stand idle, runs one exchange — board locked, skill card, the hero's skill,
// then (unless the enemy fell) a card and the enemy's answer, board unlocked. A fallen enemy wins
// the level; the exchange's lock then stays on until the win banner has played ("MSG_ON_GAME_WIN",
// or the next level when no banner reports), so that no tap lands and no skill is charged meanwhile.
// It also chooses each level's enemy from the enemy table and the remote configuration.
// One per battle scene (found or made on first access).

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "battle/display/FullScreenAnim.h"
#include "engine/core/Object.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/singletons/MonoSingleton.h"

namespace engine {
class Node;
}  // namespace engine

namespace candrel {

class ActorBase;
class DataManager;
class EnemyTemplate;
class Player;
class SkillTemplate;

class CombatControl : public MonoSingleton<CombatControl>, public MsgAutoCancel {
  ENGINE_COMPONENT(CombatControl)
 public:
  /// Not set: "Player/Hero" and "Judge/Sheep" under the controller's node.
  void SetHero(Player* hero);
  Player* Hero() const { return mHero.Get(); }
  void SetJudge(ActorBase* judge);
  ActorBase* Judge() const { return mJudge.Get(); }
  Player* Enemy() const { return mEnemy.Get(); }

  engine::Node* PlayerTransform() const { return mPlayerTransform.Get(); }
  engine::Node* EnemyTransform() const { return mEnemyTransform.Get(); }
  engine::Node* JudgeTransform() const { return mJudgeTransform.Get(); }

  /// An exchange is running. Writing it switches the music: battle while true, board while false.
  bool Skilling() const { return mSkilling; }
  void SetSkilling(bool skilling);
  /// Earned skill ids, the last pushed on top (back).
  std::vector<std::int32_t>& SkillStack() { return mSkillStack; }

  /// The level's enemy row: by the configured order when enemies loop, else the first row whose
  /// configured show levels hold the level, else a random row other than the hero's.
  EnemyTemplate* GetEnemy();
  /// Restores the hero, clears the stack and puts the chosen enemy on the strip.
  void LoadNewEnemy();
  /// Starts an exchange when both fighters are idle, the stack holds an id and none is running.
  void CheckRoleState();
  /// Full scale on tall screens (width ÷ height ≤ 0.53), 0.8 otherwise.
  void FitScreen();
  /// The enemy's current state is a Death.
  bool CheckEnemyDeath() const;

  /// Settings: "PlayerTransform", "EnemyTransform", "JudgeTransform", "Hero", "Judge", "SkillMask",
  /// "SkillName", "PlayerSkillPos", "EnemySkillPos" — paths below the controller's node.
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void AddSkill2Stack(const ParamList& args);
  void JudgeChangeWinState(const ParamList& args);
  void LoadNextLevel(const ParamList& args);
  void WinShown(const ParamList& args);
  /// Ends the won level's hold on the board (sends the unlock) when it still holds it.
  void ReleaseWonBoard();

  // The steps of an exchange once the hero's skill is cast (CheckRoleState starts the exchange), each
  // run when the one before has finished.
  void AfterHeroSkill();  // the hero's skill ended: next frame the enemy falls, or a second later answers
  void EnemyAnswer();     // the enemy's card, then its skill on the hero
  void ShowSkillCard(const SkillTemplate& skill);  // "MSG_SHOW_SKILL_CARD" for mCardAction
  void AfterEnemySkill();                          // the exchange ends: board unlocked, board music
  void EnemyFallen();                              // the enemy dies and the hero cheers
  void LevelWon();  // the cheer ended: the win counted and reported, board unlocked, next level
  engine::Node* FindBelow(const std::string& path) const;

  engine::Handle<engine::Node> mPlayerTransform, mEnemyTransform, mJudgeTransform;
  engine::Handle<engine::Node> SkillMask, SkillName, PlayerSkillPos, EnemySkillPos;
  engine::Handle<Player> mHero;
  engine::Handle<ActorBase> mJudge;
  engine::Handle<Player> mEnemy;
  DataManager* mDataManager = nullptr;
  std::vector<std::int32_t> mSkillStack;
  SkillCardAction mCardAction;  // what the card shown last casts; lent to the card's message
  bool mSkilling = false;
  bool mHoldingWonBoard = false;  // the enemy fell: the board stays locked until the win banner has played
  static constexpr float kUnset = std::numeric_limits<float>::lowest();
  float mLvStartTime = kUnset;

  std::string playerTransformPath_ = "Player", enemyTransformPath_ = "Enemy", judgeTransformPath_ = "Judge",
              heroPath_ = "Player/Hero", judgePath_ = "Judge/Sheep", skillMaskPath_, skillNamePath_,
              playerSkillPosPath_, enemySkillPosPath_;
};

}  // namespace candrel
