/*
 * Runs the fight as a chain of callbacks. Update polls CheckRoleState, which takes an earned skill
 * id, locks the board and announces a card; the card's receiver runs mCardAction, and the end of
 * that cast leads through AfterHeroSkill to the enemy's answer or its fall. mSkilling stays true
 * from the start of an exchange until AfterEnemySkill or the next LoadNewEnemy, which keeps two
 * exchanges from overlapping. Callbacks handed to other objects hold an engine::Handle and check
 * it again, because the controller may be gone when they run.
 */
#include "battle/CombatControl.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/states/Death.h"
#include "battle/states/StateMgr.h"
#include "battle/states/StateNames.h"
#include "battle/states/Win.h"
#include "battle/tables/EnemyTemplate.h"
#include "battle/tables/EnemyTemplateMgr.h"
#include "battle/tables/SkillTemplate.h"
#include "battle/tables/SkillTemplateMgr.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/data/Settings.h"
#include "engine/time/Scheduler.h"
#include "framework/audio/SoundConst.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ResourceMgr.h"
#include "services/DotManager.h"

namespace candrel {

namespace {

bool InState(const Player* actor, std::string_view stateType) {
  if (actor == nullptr) return false;
  const StateBase* state = actor->GetStateMgr().CurState();
  return state != nullptr && state->StateType() == stateType;
}

/// The shortest text that reads back as the same 32-bit float.
std::string FloatText(float v) {
  // The shortest form of a float fits well within 32 characters, so the error code is not
  // examined. to_chars writes no terminator, hence the explicit end pointer; 34.5f becomes "34.5".
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string LevelProperty(int level) {
  return "{\"level_ID\":" + std::to_string(level) + "}";
}

}  // namespace

bool CombatControl::Configure(const engine::JsonValue& settings, std::string& error) {
  namespace s = engine::settings;
  // The && chain stops at the first setting that fails, so error describes that one and the later
  // paths keep their defaults.
  return s::String(settings, "PlayerTransform", playerTransformPath_, error) &&
         s::String(settings, "EnemyTransform", enemyTransformPath_, error) &&
         s::String(settings, "JudgeTransform", judgeTransformPath_, error) &&
         s::String(settings, "Hero", heroPath_, error) && s::String(settings, "Judge", judgePath_, error) &&
         s::String(settings, "SkillMask", skillMaskPath_, error) &&
         s::String(settings, "SkillName", skillNamePath_, error) &&
         s::String(settings, "PlayerSkillPos", playerSkillPosPath_, error) &&
         s::String(settings, "EnemySkillPos", enemySkillPosPath_, error);
}

engine::Node* CombatControl::FindBelow(const std::string& path) const {
  // The skill mask, skill name and skill position paths are empty by default, so their handles
  // stay null unless the settings name a node.
  return path.empty() ? nullptr : node()->Find(path);
}

void CombatControl::SetHero(Player* hero) {
  mHero = hero;
}
void CombatControl::SetJudge(ActorBase* judge) {
  mJudge = judge;
}

void CombatControl::Start() {
  mDataManager = &DataManager::Instance();
  mPlayerTransform = FindBelow(playerTransformPath_);
  mEnemyTransform = FindBelow(enemyTransformPath_);
  mJudgeTransform = FindBelow(judgeTransformPath_);
  SkillMask = FindBelow(skillMaskPath_);
  SkillName = FindBelow(skillNamePath_);
  PlayerSkillPos = FindBelow(playerSkillPosPath_);
  EnemySkillPos = FindBelow(enemySkillPosPath_);
  // A hero or judge set before Start is kept; the path is only the fallback.
  if (!mHero)
    if (engine::Node* n = FindBelow(heroPath_)) mHero = n->GetComponent<Player>();
  if (!mJudge)
    if (engine::Node* n = FindBelow(judgePath_)) mJudge = n->GetComponent<ActorBase>();
  if (!mHero) engine::LogError("CombatControl: no hero at '" + heroPath_ + "'");
  if (!mEnemyTransform) engine::LogError("CombatControl: no enemy area at '" + enemyTransformPath_ + "'");

  // The area handles and the hero must be resolved by now, since FitScreen scales the areas and
  // LoadNewEnemy fills the enemy area and restores the hero.
  SetSkilling(false);
  FitScreen();
  LoadNewEnemy();
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ADD_SKILL_TO_STACK, &CombatControl::AddSkill2Stack);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_SHEEP_JUDGE_WIN, &CombatControl::JudgeChangeWinState);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::LOAD_NEXT_LEVEL, &CombatControl::LoadNextLevel);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ON_GAME_WIN, &CombatControl::WinShown);
}

void CombatControl::Update() {
  if (mHero) CheckRoleState();
}

void CombatControl::SetSkilling(bool skilling) {
  mSkilling = skilling;
  // The music is requested on each call, even when the flag does not change.
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayMuisc(skilling ? SoundConst::kBattleMusic : SoundConst::kBoardMusic);
}

void CombatControl::FitScreen() {
  const engine::IDevice& device = engine().device();
  const float ratio = device.ScreenHeight() > 0 ? static_cast<float>(device.ScreenWidth()) /
                                                      static_cast<float>(device.ScreenHeight())
                                                : 0.0f;
  // A 1080 by 2400 screen has ratio 0.45 and keeps scale 1; 1080 by 1920 has 0.5625 and gets 0.8.
  // A height of zero gives ratio 0 and therefore full scale.
  const float scale = ratio <= 0.53f ? 1.0f : 0.8f;
  for (engine::Node* area : {mPlayerTransform.Get(), mEnemyTransform.Get(), mJudgeTransform.Get()})
    if (area != nullptr) area->SetLocalScale({scale, scale, scale});
}

EnemyTemplate* CombatControl::GetEnemy() {
  const auto& rows = EnemyTemplateMgr::Instance().AllItems();
  // Range(1, size) below needs at least one row after the first. With a single row that row is
  // returned, with none null.
  if (rows.size() < 2) {
    engine::LogError("CombatControl: the enemy table needs the hero's row and at least one enemy");
    return rows.empty() ? nullptr : rows.front();
  }
  const int level = DataManager::Instance().CurrentLevel();
  // Index 0 is left out because LoadNewEnemy gives the first row to the hero. The draw happens
  // before the configuration is consulted, so it uses up a random number even when another row is
  // chosen.
  EnemyTemplate* fallback =
      rows[static_cast<size_t>(engine().random().Range(1, static_cast<int>(rows.size())))];
  const CommConfigBean& config = DataManager::Instance().CommConfig();
  const CommPK_Section* pk = config.PK_Section.get();
  if (pk != nullptr && pk->is_enemy_loop_show) {
    if (pk->enemies.empty()) {
      engine::LogError("CombatControl: enemies loop but the configuration lists none");
      return fallback;
    }
    // Levels count from 1 and wrap around the list: with three configured enemies, level 1 takes
    // index 0, level 3 index 2, and level 4 gives 3 % 3 = 0 again. Levels below 2 all take index
    // 0.
    const int i = level < 2 ? 0 : level - 1;
    const CommRole& role = pk->enemies[static_cast<size_t>(i) % pk->enemies.size()];
    for (EnemyTemplate* row : rows)
      if (row->NameInConfig() == role.name) return row;
    return fallback;
  }
  // Table order decides when several rows list the same level. Rows without a configured role are
  // passed over.
  for (EnemyTemplate* row : rows) {
    if (row->Id() == 1) continue;
    const CommRole* role = row->EnemyConfig();
    if (role == nullptr) continue;
    const std::vector<int>& levels = role->ShowLevels();
    if (std::find(levels.begin(), levels.end(), level) != levels.end()) return row;
  }
  return fallback;
}

void CombatControl::LoadNewEnemy() {
  const auto& rows = EnemyTemplateMgr::Instance().AllItems();
  // Init sets the hero's health back to the row's maximum, so damage does not carry over between
  // levels.
  if (mHero && !rows.empty()) mHero->Init(rows.front());
  mSkillStack.clear();
  SetSkilling(false);
  if (engine::Node* area = mEnemyTransform.Get())
    for (size_t i = 0; i < area->childCount(); ++i) engine().Destroy(area->GetChild(i));
  // Cleared before loading, so that if no row, area or prefab is found mEnemy stays null and
  // CheckRoleState starts no exchange.
  mEnemy.Reset();
  EnemyTemplate* row = GetEnemy();
  if (row != nullptr && mEnemyTransform) {
    auto prefab = ResourceMgr::GetInstance()->Load<engine::PrefabAsset>(row->ModelPath(), true);
    if (prefab) {
      engine::Node* enemy = engine().Instantiate(*prefab->root, mEnemyTransform.Get());
      // Position, scale and rotation are set explicitly so that the prefab root's own transform
      // does not shift the figure within the enemy area.
      enemy->SetLocalPosition({0, 0, 0});
      enemy->SetLocalScale({1, 1, 1});
      enemy->SetLocalEulerAngles({0, 0, 0});
      enemy->SetName(std::to_string(row->Id()));
      mEnemy = enemy->GetComponent<Player>();
      if (mEnemy)
        mEnemy->Init(row);
      else
        engine::LogError("CombatControl: enemy '" + row->ModelPath() + "' has no Player");
    }
  }
  const int level = DataManager::Instance().CurrentLevel();
  DotManager::Instance().sendEvent("level_start", DottingType::Tga, LevelProperty(level));
  DotManager::Instance().TimeEvent("Level_Finish");
  // Real time since startup, the same clock LevelWon reads, so the reported duration is a
  // difference on one clock.
  mLvStartTime = static_cast<float>(engine().time().realtimeSinceStartup);
}

bool CombatControl::CheckEnemyDeath() const {
  return InState(mEnemy.Get(), StateNames::kDeath);
}

void CombatControl::CheckRoleState() {
  Player* hero = mHero.Get();
  Player* enemy = mEnemy.Get();
  if (hero == nullptr || enemy == nullptr) return;
  // An exchange waits for all four conditions. Ids pushed while one is running stay on the stack
  // and are taken one per exchange.
  if (!InState(hero, StateNames::kIdle) || !InState(enemy, StateNames::kIdle) || mSkillStack.empty() ||
      mSkilling)
    return;

  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_BLOCKBOARD_LOCK, {true});
  // Set before the card is announced, so that the next frame's Update cannot begin a second
  // exchange while both fighters still stand idle behind the card.
  SetSkilling(true);
  SoundManager::Instance()->PlaySounds("Sound/Combat/battle_start_drums");
  DotManager::Instance().sendEvent("hero_skill_trigger", DottingType::None);
  // The newest id goes first: after pushes of 3 and then 5, this exchange casts 5 and the next one
  // 3, if nothing else is pushed between them.
  const std::int32_t skillId = mSkillStack.back();
  mSkillStack.pop_back();
  SkillTemplate* skill = SkillTemplateMgr::Instance().FindItemById(skillId);
  if (skill == nullptr) {
    engine::LogError("CombatControl: no skill " + std::to_string(skillId) + " in the skill table");
    return;  // the exchange stays unfinished: the tables must agree with the energy meter
  }
  engine::Handle<CombatControl> self(this);
  // The action only runs when the card's receiver calls it, so it looks up the hero and enemy then
  // instead of capturing pointers now.
  mCardAction = [self, skillId] {
    CombatControl* c = self.Get();
    if (c == nullptr || !c->mHero) return;
    c->mHero->DoSkill(
        c->mEnemy.Get(), skillId,
        [self] {
          if (CombatControl* cc = self.Get()) cc->AfterHeroSkill();
        },
        false);
  };
  ShowSkillCard(*skill);
}

void CombatControl::AfterHeroSkill() {
  Player* enemy = mEnemy.Get();
  if (enemy == nullptr) return;
  // Player does not clamp health, so a fatal blow may leave it below zero. Both branches go
  // through the scheduler, so the enemy's state changes after this callback has returned, not
  // inside it.
  if (enemy->CurHp() <= 0)
    engine().scheduler().NextFrame(this, [this] { EnemyFallen(); });
  else
    engine().scheduler().After(this, 1.0, [this] { EnemyAnswer(); });
}

void CombatControl::EnemyAnswer() {
  Player* enemy = mEnemy.Get();
  if (enemy == nullptr || enemy->Template() == nullptr) return;
  const auto& skills = enemy->Template()->GetOwnSkills();
  if (skills.empty() || skills.front() == nullptr) {
    engine::LogError("CombatControl: enemy " + std::to_string(enemy->Template()->Id()) + " has no skill");
    return;
  }
  // The card shows the first own skill, and the minimum int32 passed to DoSkill below makes Player
  // pick that same first skill, so card and cast agree.
  SkillTemplate* skill = skills.front();
  engine::Handle<CombatControl> self(this);
  mCardAction = [self] {
    CombatControl* c = self.Get();
    if (c == nullptr || !c->mEnemy) return;
    c->mEnemy->DoSkill(
        c->mHero.Get(), std::numeric_limits<std::int32_t>::min(),
        [self] {
          if (CombatControl* cc = self.Get()) cc->AfterEnemySkill();
        },
        true);
  };
  ShowSkillCard(*skill);
}

void CombatControl::ShowSkillCard(const SkillTemplate& skill) {
  // Lent, not boxed: the texts stay in the table and the action in mCardAction until the next
  // card, so that a card allocates nothing; a receiver runs a copy of the action.
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_SHOW_SKILL_CARD,
                         {MsgLend(skill.SkillCardName()), MsgLend(skill.SkillCardSound()),
                          MsgLend(mCardAction), MsgLend(skill.Name())});
}

void CombatControl::AfterEnemySkill() {
  // Unlocks the board and clears mSkilling; if ids remain on the stack, Update starts the next
  // exchange once both fighters are idle.
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_BLOCKBOARD_LOCK, {false});
  SetSkilling(false);
}

void CombatControl::EnemyFallen() {
  // The exchange's lock is not lifted: the board stays held through the cheers and the win banner.
  mHoldingWonBoard = true;
  // The music is changed directly instead of through SetSkilling(false): mSkilling must stay true
  // so that ids left on the stack start no exchange during the cheer. LoadNewEnemy clears it.
  SoundManager::Instance()->PlayMuisc(SoundConst::kBoardMusic);
  if (Player* enemy = mEnemy.Get()) enemy->GetStateMgr().ToState(std::make_shared<Death>());
  if (Player* hero = mHero.Get()) {
    engine::Handle<CombatControl> self(this);
    hero->GetStateMgr().ToState(std::make_shared<Win>([self] {
      if (CombatControl* c = self.Get()) c->LevelWon();
    }));
  }
}

void CombatControl::LevelWon() {
  const double now = engine().time().realtimeSinceStartup;
  // -1 is reported when no start time was recorded. Otherwise a level begun at 12.5 and won at 47
  // reports 34.5 seconds.
  float levelTime = -1;
  if (mLvStartTime == kUnset)
    mLvStartTime = static_cast<float>(now);
  else
    levelTime = static_cast<float>(now) - mLvStartTime;
  // Read before SetCurrentLevel raises it, so the event names the level just won and not the next.
  const int level = DataManager::Instance().CurrentLevel();
  DotManager::Instance().sendEvent("level_finish", DottingType::Tga,
                                   "{\"level_finish_type\":\"win\",\"level_ID\":" + std::to_string(level) +
                                       ",\"level_time\":" + FloatText(levelTime) + "}");
  UserNetData& saved = UserNetData::Instance();
  saved.SaveUserCache21("killEnemyCount", saved.userCache21().killEnemyCount + 1);
  // The board is unlocked when the win banner has played (WinShown), not here: the banner starts just
  // before this runs, and an unlock now would let taps charge skills the next enemy never sees.
  DataManager::Instance().SetCurrentLevel(level + 1);
}

void CombatControl::AddSkill2Stack(const ParamList& args) {
  // A message without a usable id leaves the stack unchanged.
  if (const int* id = MsgArg<int>(args, 0, MsgNameDefine::MSG_ADD_SKILL_TO_STACK)) mSkillStack.push_back(*id);
}

void CombatControl::JudgeChangeWinState(const ParamList&) {
  if (ActorBase* judge = mJudge.Get()) judge->GetStateMgr().ToState(std::make_shared<Win>());
}

void CombatControl::LoadNextLevel(const ParamList&) {
  // Before the start banner takes the board, so that this unlock cannot free it under the banner.
  ReleaseWonBoard();
  // Sent before LoadNewEnemy, so receivers are told while the previous enemy is still in place.
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ON_GAME_PLAY);
  LoadNewEnemy();
}

void CombatControl::WinShown(const ParamList&) {
  ReleaseWonBoard();
}

void CombatControl::ReleaseWonBoard() {
  // Both WinShown and LoadNextLevel come here. The flag lets whichever is first send the unlock
  // and makes the other do nothing, so a lock taken in between is not lifted by mistake.
  if (!mHoldingWonBoard) return;
  mHoldingWonBoard = false;
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_BLOCKBOARD_LOCK, {false});
}

}  // namespace candrel
