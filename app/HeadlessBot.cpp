/*
 * Plays the game unattended and keeps statistics of the run. BeforeFrame queues touches for the
 * coming tick and passes through a fixed chain: loading, open dialogs, the half-second tap clock,
 * the tutorial, tasks and side games, then packets and the board; the first stage with something
 * to do ends the chain. AfterFrame looks at the result of the tick and finds events by comparing
 * it with what it remembered from the frame before, so it has to run once after every tick. Skill
 * ids and wins arrive as messages instead. Summary prints the totals.
 */
#include "app/HeadlessBot.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "battle/CombatControl.h"
#include "battle/actors/Player.h"
#include "battle/states/Skill.h"
#include "battle/states/StateMgr.h"
#include "battle/tables/SkillTemplate.h"
#include "board/boosters/Booster.h"
#include "board/guide/Guide.h"
#include "board/scene/GameScene.h"
#include "board/tiles/TileEntity.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogBase.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "framework/views/PanelMgr.h"
#include "game/GameMgr.h"
#include "game/main/PanelMain.h"
#include "game/sidegames/goldenegg/DialogEgg.h"
#include "game/sidegames/tasks/DailyQuests.h"

namespace candrel {
namespace {

// Indexed by the BlockType values 0 to 4 in Summary, so the order must follow that enum.
const char* const kColourNames[] = {"Block1", "Block2", "Block3", "Block4", "Block5"};
// Indexed by the integer value of a booster's type; a new type needs its name here, or Summary
// would read past the end.
const char* const kBoosterNames[] = {"HorizontalBomb", "VerticalBomb",  "Dynamite",
                                     "ColorBomb",      "RedBagBooster", "BoxBooster"};
// AfterFrame compares this with the whole text of each tip, so it must stay identical to what the
// game shows or the reshuffle count remains 0.
constexpr char kReshuffleTip[] = "当前不可继续消除，棋盘重置。";

}  // namespace

// The seed fixes the bot's random choices, so the same seed on the same game gives the same taps.
// The tap clock set here is only provisional: Loading sets it again when the board starts.
HeadlessBot::HeadlessBot(engine::Engine& engine, GameScene& scene, uint64_t seed)
    : engine_(engine),
      scene_(scene),
      dialogs_(engine),
      random_(seed ^ 0x9e3779b97f4a7c15ULL),
      nextTap_(engine.time().time + 0.5),
      startedAt_(engine.time().time) {
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ADD_SKILL_TO_STACK, &HeadlessBot::OnSkill);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ON_GAME_WIN, &HeadlessBot::OnWin);
}

void HeadlessBot::OnWin(const ParamList&) {
  ++levelsWon_;
}

// Counts casts and health lost by polling, once per frame from AfterFrame.
void HeadlessBot::WatchBattle() {
  if (!combat_) combat_ = engine_.FindObjectOfType<CombatControl>();  // looked up once, not every frame
  CombatControl* combat = combat_.Get();
  if (combat == nullptr) return;
  // A cast stays the actor's current state for many frames, so it is recognised by the life of its
  // Skill object: one lasting 40 frames is new in the first and already seen in the other 39. Only
  // this frame's casts are kept, so the list never holds more than two.
  std::vector<engine::LifeRef> casts;
  for (Player* actor : {combat->Hero(), combat->Enemy()}) {
    if (actor == nullptr) continue;
    auto* skill = dynamic_cast<Skill*>(actor->GetStateMgr().CurState());
    if (skill == nullptr || skill->SkillTemp() == nullptr) continue;
    const engine::LifeRef life = skill->Life();
    const bool seen = std::any_of(castsSeen_.begin(), castsSeen_.end(),
                                  [&](const engine::LifeRef& l) { return l.SameAs(life); });
    if (!seen) ++skillsCast_[skill->SkillTemp()->Id()];
    casts.push_back(life);
  }
  castsSeen_ = std::move(casts);
  // Health that falls from 100 to 70 adds 30 to the damage taken, and a rise back to 100 adds
  // nothing. The remembered value starts at 0, so the first reading is no drop.
  if (Player* hero = combat->Hero()) {
    // A new enemy restores the hero's health: only drops count.
    if (hero->CurHp() < heroHp_) damageTaken_ += heroHp_ - hero->CurHp();
    heroHp_ = hero->CurHp();
  }
  if (Player* enemy = combat->Enemy()) {
    const engine::LifeRef life = enemy->Life();
    // Health is compared only within the life of one enemy. If an enemy at 50 is replaced by one
    // with 30, the difference of 20 is not damage.
    if (life.SameAs(enemySeen_) && enemy->CurHp() < enemyHp_) damageDealt_ += enemyHp_ - enemy->CurHp();
    enemySeen_ = life;
    enemyHp_ = enemy->CurHp();
  }
}

void HeadlessBot::OnSkill(const ParamList& args) {
  if (const int* id = MsgArg<int>(args, 0, MsgNameDefine::MSG_ADD_SKILL_TO_STACK)) skills_.push_back(*id);
}

// Press and release are queued together at the same point, so the next tick sees a complete tap
// without any drag.
void HeadlessBot::Tap(int idx) {
  const engine::Vec2 p = scene_.CellScreenPoint(idx);
  engine_.input().Push({engine::PointerPhase::Down, p, 0});
  engine_.input().Push({engine::PointerPhase::Up, p, 0});
}

// Collects the playable cells, picks one at random and taps it; false means that the board has
// neither a booster nor a group to play.
bool HeadlessBot::TapSomething() {
  std::vector<int>& boosters = boosterCells_;
  std::vector<int>& groups = groupCells_;
  boosters.clear();
  groups.clear();
  grouped_.assign(scene_.tileEntities.size(), false);
  for (int i = 0; i < static_cast<int>(scene_.tileEntities.size()); ++i) {
    engine::Node* n = scene_.tileEntities[i];
    if (n == nullptr) continue;
    // Red packets count as booster blocks but are left out, because TapPacket handles them.
    if (GameScene::IsBoosterBlock(n) && !GameScene::IsRedBag(n)) {
      boosters.push_back(i);
    } else if (!grouped_[i] && GameScene::IsColorBlock(n)) {
      // Marking every member means that GetMatches runs once per group and that each group enters
      // the list once. A group of six tiles is thus no likelier to be picked than a group of two.
      group_.clear();
      scene_.GetMatches(n, group_);
      for (engine::Node* g : group_) grouped_[scene_.IndexOf(g)] = true;
      if (!group_.empty()) groups.push_back(i);
    }
  }
  // With both kinds on the board a booster is chosen one time in four, as the upper bound of Range
  // is exclusive. With no group left a booster is always used.
  const bool useBooster = !boosters.empty() && (groups.empty() || random_.Range(0, 4) == 0);
  if (useBooster) {
    const int idx = boosters[random_.Range(0, static_cast<int>(boosters.size()))];
    // Cells are numbered row by row: in a grid 9 wide, cell 23 is column 5 of row 2.
    const int w = scene_.Width(), x = idx % w, y = idx / w;
    // The four direct neighbours. A tap beside another booster counts as one combination however
    // many neighbours qualify, and the validity test comes first because a cell at the border has
    // neighbours outside the grid.
    const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
    for (int k = 0; k < 4; ++k)
      if (scene_.IsValidTileEntity(nx[k], ny[k]) && GameScene::IsBoosterBlock(scene_.TileAt(nx[k], ny[k])) &&
          !GameScene::IsRedBag(scene_.TileAt(nx[k], ny[k]))) {
        ++combinations_;
        break;
      }
    ++boosterTaps_;
    Tap(idx);
    return true;
  }
  if (groups.empty()) return false;
  Tap(groups[random_.Range(0, static_cast<int>(groups.size()))]);
  return true;
}

engine::Node* HeadlessBot::ConsentButton() {
  DialogBase* consent = DialogMgr::Instance().Get(DialogName::DialogRequest);
  if (consent == nullptr || !consent->node()->activeInHierarchy()) return nullptr;
  for (engine::Node* n : consent->transList)
    if (n->name() == "Btn_Yes") return n;
  return nullptr;
}

bool HeadlessBot::Loading() {
  if (scene_.gameStarted) {
    // The negative value marks that the start has not been recorded, so this block runs once. The
    // clocks restart from the moment the board is ready, which keeps loading time from counting as
    // play.
    if (loadingSeconds_ < 0) {
      loadingSeconds_ = engine_.time().time - startedAt_;
      nextTap_ = engine_.time().time + 0.5;
      nextSideGame_ = engine_.time().time + kFirstSideGameSeconds;
    }
    return false;
  }
  // Once per second at most, so a press the dialog's opening swallows is simply tried again.
  const int frame = static_cast<int>(engine_.time().frameCount);
  // The frame is stored only after a successful press, so a failed one is retried on the next
  // frame and a successful one no sooner than 60 frames later.
  if (consentFrame_ < 0 || frame - consentFrame_ >= 60)
    if (BotDialogs::PressButton(engine_, ConsentButton())) consentFrame_ = frame;
  return true;
}

void HeadlessBot::BeforeFrame() {
  if (Loading()) return;
  // While a dialog is open the board waits, and so do the taps.
  if (dialogs_.BeforeFrame()) {
    // Keeps the next tap at least half a second after the last frame with a dialog, so the bot
    // does not touch the board the moment one closes.
    nextTap_ = std::max(nextTap_, engine_.time().time + 0.5);
    return;
  }
  if (engine_.time().time + 1e-9 < nextTap_) return;
  // Adding to the planned time, not to the current one, keeps the rhythm: a tap due at 10.0 and
  // made at 10.01 is still followed by one at 10.5.
  nextTap_ += 0.5;
  if (PlayTutorial()) return;
  // Opening something uses up this turn, and the dialog that appears is then dealt with by
  // dialogs_ on later frames.
  if (OpenTasks() || OpenSideGame()) return;
  if (TapPacket())
    ++packetTaps_;
  else if (TapSomething())
    ++taps_;
}

// Returns true even when there is no hole to touch, so BeforeFrame makes no other move while the
// tutorial runs.
bool HeadlessBot::PlayTutorial() {
  if (!GameMgr::Instance().IsGuide) return false;
  if (!guide_.IsValid()) guide_ = engine_.FindObjectOfType<Guide>(true);
  engine::UiRect hole;
  const engine::HollowOutMask* mask = guide_ ? guide_->Mask : nullptr;
  if (mask != nullptr && mask->node()->activeInHierarchy() && mask->Hole(hole)) {
    // The middle of the hole: one that starts at x 100 and is 80 wide is touched at 140.
    const engine::Vec2 centre{hole.x + hole.width * 0.5f, hole.y + hole.height * 0.5f};
    engine_.input().Push({engine::PointerPhase::Down, centre, 0});
    engine_.input().Push({engine::PointerPhase::Up, centre, 0});
    ++tutorialTouches_;
  }
  return true;
}

bool HeadlessBot::OpenTasks() {
  // A player looks at the tasks about once a minute of play, the first time a minute in.
  constexpr double kTaskVisitSeconds = 60;
  const double now = engine_.time().time;
  // Zero means not yet planned. The first call comes only after the tutorial, so the minute is
  // counted from then and not from the start of the board.
  if (nextTaskVisit_ == 0) nextTaskVisit_ = now + kTaskVisitSeconds;
  if (now < nextTaskVisit_) return false;
  const auto* panel = dynamic_cast<const PanelMain*>(PanelMgr::Instance().current());
  // The planned time is left alone when no badge is showing, so an overdue visit is tried again at
  // every tap turn until tasks are ready.
  if (panel == nullptr || panel->TaskTip == nullptr || !panel->TaskTip->activeInHierarchy()) return false;
  nextTaskVisit_ = now + kTaskVisitSeconds;
  for (const engine::Node* n : panel->transList)
    if (n->name() == "Btn_Task") return BotDialogs::PressButton(engine_, n);
  return false;
}

bool HeadlessBot::OpenSideGame() {
  // Now and then the home screen's piggy bank, golden egg and withdrawal are opened when they have
  // something to give: a bank open for collection, eggs left today, a balance that holds the tier.
  if (engine_.time().time < nextSideGame_) return false;
  // Moved on before anything is looked at, so a fruitless look also waits the full interval. If
  // the board starts at 12 s, the first look comes from 112 s and the next 30 s after it.
  nextSideGame_ = engine_.time().time + kSideGameEverySeconds;
  const auto* panel = dynamic_cast<const PanelMain*>(PanelMgr::Instance().current());
  if (panel == nullptr) return false;
  const UserCache0& day = UserNetData::Instance().userCache0();
  const CommGolden_Egg_Section* egg = DialogEgg::Get_Section();
  // Without an egg section the daily limit is taken as 0.
  const bool eggsLeft = DialogEgg::PlaysLeft(day.eggCount, egg != nullptr ? egg->daily_limit_times : 0) > 0;
  // The panel's node order decides which one is opened when several qualify; if a press fails, the
  // search goes on to the next.
  for (engine::Node* n : panel->transList) {
    const bool canWithdraw = panel->WithDrawTip != nullptr && panel->WithDrawTip->activeInHierarchy();
    if ((n->name() == "Btn_PigRed" && !day.isContinueAdd) || (n->name() == "Btn_Egg" && eggsLeft) ||
        (n->name() == "Btn_WithDraw" && canWithdraw)) {
      if (BotDialogs::PressButton(engine_, n)) return true;
    }
  }
  return false;
}

bool HeadlessBot::TapPacket() {
  // One tap in six goes to a packet when one is there.
  if (random_.Range(0, 6) != 0) return false;
  // A floating packet is a copy of the panel's template in one of its slots.
  const auto* panel = dynamic_cast<const PanelMain*>(PanelMgr::Instance().current());
  // Floating packets are tried before those on the board. The template itself sits among the slots
  // and is skipped by its name.
  if (const engine::Node* slots = panel != nullptr ? panel->RedPackagePos : nullptr)
    for (size_t i = 0; i < slots->childCount(); ++i) {
      const engine::Node* slot = slots->GetChild(i);
      if (slot->name() != "Btn_AfloatRed" && slot->childCount() > 0 &&
          BotDialogs::PressButton(engine_, slot->GetChild(0)))
        return true;
    }
  for (int i = 0; i < static_cast<int>(scene_.tileEntities.size()); ++i)
    if (scene_.tileEntities[i] != nullptr && GameScene::IsRedBag(scene_.tileEntities[i])) {
      Tap(i);
      return true;
    }
  return false;
}

void HeadlessBot::AfterFrame() {
  if (!scene_.gameStarted) return;
  dialogs_.AfterFrame();
  // Counts the change from hidden to shown, so a hint that stays up for many frames is one hint.
  if (scene_.suggestedMatch && !hintShowing_) ++hints_;
  hintShowing_ = scene_.suggestedMatch;
  const auto& tips = LogicTips::Shown();
  // Reads only the tips added since the last frame, which relies on the shown list growing at its
  // end and keeping its earlier entries.
  for (; tipsSeen_ < tips.size(); ++tipsSeen_)
    reshuffles_ += tips[tipsSeen_].content == kReshuffleTip ? 1 : 0;

  // Boosters that appeared on or left the grid since the last frame.
  std::vector<std::pair<engine::LifeRef, int>>& now = boostersNow_;
  // Boosters are matched by the life of their node and not by their cell, so one that falls to
  // another row is neither created nor set off. The type is stored beside the life because a
  // booster that has left can no longer be asked for it.
  now.clear();
  for (int i = 0; i < static_cast<int>(scene_.tileEntities.size()); ++i)
    if (const Booster* b = BoosterIn(i))
      now.emplace_back(scene_.tileEntities[i]->Life(), static_cast<int>(b->type));
  const auto contains = [](const auto& list, const engine::LifeRef& life) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.first.SameAs(life); });
  };
  for (const auto& [life, type] : now)
    if (!contains(boostersSeen_, life)) ++boostersCreated_[type];
  // Leaving the grid is what counts as being set off, whether by a tap or by another booster.
  for (const auto& [life, type] : boostersSeen_)
    if (!contains(now, life)) ++boostersSetOff_[type];
  // Swapping makes this frame the reference for the next and reuses both buffers without
  // allocating.
  boostersSeen_.swap(now);
  WatchBattle();
}

const Booster* HeadlessBot::BoosterIn(int idx) const {
  const engine::Node* n = scene_.tileEntities[idx];
  return n != nullptr ? n->GetComponent<Booster>() : nullptr;
}

// Moves leave out packet taps, which have their own line, and the loading time prints as -1 if the
// board never started.
std::string HeadlessBot::Summary() const {
  std::ostringstream out;
  out << "seconds: " << engine_.time().time << "\n";
  out << "loading: " << loadingSeconds_ << " game seconds until the board started\n";
  out << "moves: " << taps_ << " (booster taps " << boosterTaps_ << ", moves left " << scene_.currentLimit
      << ")\n";
  out << "tiles cleared:";
  for (int c = 0; c < 5; ++c) {
    // Looked up with find because a colour that was never cleared may have no entry; it is printed
    // as 0 and nothing is added to the map.
    auto it = scene_.gameState.collectedBlocks.find(static_cast<BlockType>(c));
    out << " " << kColourNames[c] << "=" << (it != scene_.gameState.collectedBlocks.end() ? it->second : 0);
  }
  out << "\nboosters created:";
  for (const auto& [type, n] : boostersCreated_) out << " " << kBoosterNames[type] << "=" << n;
  out << "\nboosters set off:";
  for (const auto& [type, n] : boostersSetOff_) out << " " << kBoosterNames[type] << "=" << n;
  out << "\ncombinations: " << combinations_ << "\nreshuffles: " << reshuffles_
      << "\nhints shown: " << hints_;
  // Each skill message stores one id, so the length of the list is also the number of energy
  // fills.
  out << "\nenergy fills: " << skills_.size() << "\nskill ids sent:";
  for (int id : skills_) out << " " << id;
  out << "\nscore: " << scene_.gameState.score;
  out << "\nlevels won: " << levelsWon_ << "\nskills cast:";
  for (const auto& [id, n] : skillsCast_) out << " " << id << "=" << n;
  out << "\ndamage dealt: " << damageDealt_ << "\ndamage taken: " << damageTaken_ << "\n";
  out << "packet taps: " << packetTaps_ << "\n" << dialogs_.Summary();
  out << "tasks claimed: " << DailyQuests::Instance().claimsThisRun() << "\n";
  out << "tutorial: step " << GameMgr::Instance().GuideStep() << " (" << tutorialTouches_ << " touches)\n";
  return out.str();
}

}  // namespace candrel
