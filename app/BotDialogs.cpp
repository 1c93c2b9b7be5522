#include "app/BotDialogs.h"

#include <sstream>

#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "framework/views/DialogBase.h"
#include "framework/views/DialogMgr.h"
#include "game/dialogs/DialogGetPrize.h"
#include "game/dialogs/DialogRed.h"
#include "game/main/PanelMain.h"
#include "game/sidegames/SideGameCounts.h"
#include "game/sidegames/goldenegg/DialogEgg.h"
#include "game/sidegames/lottery/DialogLottery.h"
#include "game/sidegames/tasks/DialogTask.h"
#include "game/sidegames/tasks/TaskItem.h"
#include "game/sidegames/turntable/DialogTurntable.h"
#include "game/sidegames/turntable/TurnTable.h"
#include "game/sidegames/withdraw/DialogWithDraw.h"

namespace candrel {
namespace {

// A player reads a dialog before pressing; a press that comes to nothing is tried again after this.
constexpr double kReadSeconds = 0.8;
constexpr double kRetrySeconds = 1.5;
// Presses of a packet's open button before the bot gives the packet up.
constexpr int kOpenTries = 3;
// The choice that stands for the button of the first ready task row.
constexpr std::string_view kReadyTaskRow = "TaskItem/Btn_Click";

/// The claim button of the first ready task on show whose claim is not under way, else null.
engine::Node* ReadyTaskButton(const DialogBase& dialog) {
  const auto* tasks = dynamic_cast<const DialogTask*>(&dialog);
  if (tasks == nullptr || !tasks->node()->activeInHierarchy()) return nullptr;
  for (const TaskItem* row : tasks->Rows())
    if (row->status() == 1 && !row->claiming() && row->Btn_Click != nullptr) return row->Btn_Click;
  return nullptr;
}
// How often the bot, with no dialog open, visits the wheel and the lottery (in turn), in game seconds
// from its start.
constexpr double kSideGameSeconds = 60;
// Presses of the withdraw button before the bot closes the withdrawal dialog.
constexpr int kWithDrawTries = 3;

const RewardLocation kPacketKinds[] = {RewardLocation::新人奖励, RewardLocation::通关奖励,
                                       RewardLocation::悬浮奖励, RewardLocation::棋子奖励,
                                       RewardLocation::消除奖励};

}  // namespace

BotDialogs::BotDialogs(engine::Engine& engine) : engine_(engine) {}

bool BotDialogs::PressButton(engine::Engine& engine, const engine::Node* button) {
  if (button == nullptr || !button->activeInHierarchy()) return false;
  const engine::UiFrame frame = engine::UiFrameOf(*button);
  const engine::UiRect r = engine::TransformRect(frame.toCanvas, frame.local);
  const engine::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  engine.input().Push({engine::PointerPhase::Down, centre, 0});
  engine.input().Push({engine::PointerPhase::Up, centre, 0});
  return true;
}

engine::Node* BotDialogs::ButtonOf(const DialogBase* dialog, std::string_view name) {
  if (dialog == nullptr || !dialog->node()->activeInHierarchy()) return nullptr;
  for (engine::Node* n : dialog->transList)
    if (n->name() == name && n->activeInHierarchy()) return n;
  return nullptr;
}

std::string_view BotDialogs::Choice(DialogName name, const DialogBase& dialog) const {
  switch (name) {
    case DialogName::DialogRequest:
      return "Btn_Yes";
    case DialogName::DialogRed:
      // Opened, watching the video; after the tries, given up as soon as the close button shows.
      if (presses_ < kOpenTries || ButtonOf(&dialog, "Btn_Close") == nullptr) return "Btn_Open";
      return "Btn_Close";
    case DialogName::DialogGetPrize:
      return "Btn_GetPrize";
    case DialogName::DialogTask:
      // Each ready task claimed with its video; then (or after tries that came to nothing) closed.
      return presses_ < kOpenTries && ReadyTaskButton(dialog) != nullptr ? kReadyTaskRow : "Btn_Close";
    case DialogName::DialogTurntable: {
      // Spins while any are left (a turning wheel is waited for), then leaves.
      const auto& wheel = static_cast<const DialogTurntable&>(dialog);
      if (wheel.turnable_bg != nullptr && !wheel.turnable_bg->IsIdle()) return {};
      if (wheel.currentCount > 0 && presses_ < kOpenTries) return "Btn_Start";
      return ButtonOf(&dialog, "Btn_Close") != nullptr ? "Btn_Close" : "Btn_Off";
    }
    case DialogName::DialogLottery: {
      // One pull per visit: pulled, waited for, then closed.
      const auto& lottery = static_cast<const DialogLottery&>(dialog);
      if (lottery.isRolling && presses_ < kOpenTries + 2) return {};
      if (lottery.reward.IsZero() && presses_ < kOpenTries) return "Btn_Open";
      return "Btn_Close";
    }
    case DialogName::DialogUpdate:
      return "Btn_Later";
    case DialogName::DialogWithDraw: {
      // Withdraws whenever the balance holds the offered tier (an unbound player's first press binds
      // WeChat); a payout the server keeps refusing is left after the tries.
      const auto* withdraw = dynamic_cast<const DialogWithDraw*>(&dialog);
      if (withdraw != nullptr && presses_ < kWithDrawTries && withdraw->BalanceHoldsOffer())
        return "Btn_WithDraw";
      return "Btn_Close";
    }
    case DialogName::DialogNoNetwork:
      return {};  // it goes when the network comes back
    case DialogName::DialogRedPig:
      // Collected when it can be (one try), otherwise closed once the close button shows.
      if (presses_ == 0 && ButtonOf(&dialog, "Btn_Pick") != nullptr) return "Btn_Pick";
      return ButtonOf(&dialog, "Btn_Close") != nullptr ? "Btn_Close" : "";
    case DialogName::DialogEgg: {
      // An egg while plays are left (a few tries for a video), else closed; a break is waited out.
      const auto& egg = static_cast<const DialogEgg&>(dialog);
      if (!egg.isCanClose) return {};
      if (egg.btnCtrl && egg.currentCount > 0 && presses_ < kOpenTries) return "Btn_Egg_1";
      if (ButtonOf(&dialog, "Btn_again") != nullptr && egg.currentCount > 0 && presses_ < kOpenTries)
        return "Btn_again";
      return ButtonOf(&dialog, "Btn_Close") != nullptr ? "Btn_Close" : "";
    }
    default:
      return "Btn_Close";
  }
}

bool BotDialogs::BeforeFrame() {
  if (videosAtStart_ < 0) videosAtStart_ = DataManager::Instance().getRvCount();
  DialogMgr& dialogs = DialogMgr::Instance();
  const auto& open = dialogs.dialogsDethList();
  if (open.empty()) {
    answering_ = DialogName::None;
    answeringDialog_ = nullptr;
    return VisitSideGame();
  }
  const DialogName top = open.back();
  const DialogBase* dialog = dialogs.Get(top);
  const double now = engine_.time().time;
  if (top != answering_ || dialog != answeringDialog_) {
    answering_ = top;
    answeringDialog_ = dialog;
    shownAt_ = now;
    presses_ = 0;
  }
  if (dialog == nullptr || now < shownAt_ + kReadSeconds ||
      (presses_ > 0 && now < lastPress_ + kRetrySeconds))
    return true;
  const std::string_view choice = Choice(top, *dialog);
  engine::Node* button = choice == kReadyTaskRow ? ReadyTaskButton(*dialog) : ButtonOf(dialog, choice);
  if (!choice.empty() && PressButton(engine_, button)) {
    ++presses_;
    lastPress_ = now;
  }
  return true;
}

bool BotDialogs::VisitSideGame() {
  const double now = engine_.time().time;
  if (lastVisit_ < 0) lastVisit_ = now;
  if (now < lastVisit_ + kSideGameSeconds) return false;
  const auto* panel = engine_.FindObjectOfType<PanelMain>();
  if (panel == nullptr) return false;
  lastVisit_ = now;
  const std::string_view button = (visits_++ % 2 == 0) ? "Btn_Turntable" : "Btn_Chanllenge";
  for (engine::Node* n : panel->transList)
    if (n->name() == button && n->activeInHierarchy()) return PressButton(engine_, n);
  return false;
}

void BotDialogs::AfterFrame() {
  DialogMgr& dialogs = DialogMgr::Instance();
  const auto* red = dynamic_cast<const DialogRed*>(dialogs.Get(DialogName::DialogRed));
  const bool redOpen = red != nullptr && red->node()->activeInHierarchy();
  if (redOpen && !redOpen_) ++offered_[red->redType];
  redOpen_ = redOpen;
  const auto* prize = dynamic_cast<const DialogGetPrize*>(dialogs.Get(DialogName::DialogGetPrize));
  // A prize can replace another on show: each opening counts.
  if (prize != nullptr && prize->node()->activeInHierarchy() &&
      (!prize->Life().SameAs(prizeSeen_) || prize->opening() != prizeOpening_)) {
    ++opened_[prize->location];
    coupons_ += prize->money;
    prizeSeen_ = prize->Life();
    prizeOpening_ = prize->opening();
  }
}

std::string BotDialogs::Summary() const {
  std::ostringstream out;
  const auto line = [&](const char* title, const std::map<RewardLocation, int>& counts) {
    out << title;
    for (RewardLocation kind : kPacketKinds) {
      auto it = counts.find(kind);
      out << " " << RewardLocationName(kind) << "=" << (it != counts.end() ? it->second : 0);
    }
    out << "\n";
  };
  line("packets offered:", offered_);
  line("packets opened:", opened_);
  const int videos = videosAtStart_ < 0 ? 0 : DataManager::Instance().getRvCount() - videosAtStart_;
  out << "spins: " << SideGameCounts::Instance().spins << "\n";
  out << "lottery plays: " << SideGameCounts::Instance().lotteryPlays << "\n";
  // A wheel spin that lands on "谢谢" is credited all the same, without a prize to show, and so is a
  // spin or pull still under way.
  const engine::Decimal credited = coupons_ + SideGameCounts::Instance().unshownCoupons;
  out << "videos watched: " << videos << "\ncoupons credited: " << credited.ToString() << "\n";
  const SideGameCounts& sideGames = SideGameCounts::Instance();
  out << "piggy-bank collections: " << sideGames.pigCollections << "\n";
  out << "eggs: " << sideGames.eggs << "\n";
  out << "payouts: " << sideGames.payouts << "\n";
  return out.str();
}

}  // namespace candrel
