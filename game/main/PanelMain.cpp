// Set-up order: the device check goes out first (its answer sets Config.isGiveRed later), then the
// handlers are registered, then the set-up messages go out in a fixed order, so that the panel's own
// handlers already see them (the task list exists before the badges are drawn).
//
// Floating packets are copies of the inactive template "Btn_AfloatRed", one per free slot under
// "RedPackagePos"; the copies are made after the buttons were wired, so each gets its own listener.
// Every tween is bound to the node it moves, so a packet or the panel that dies takes its tweens
// (and their callbacks) with it.

#include "game/main/PanelMain.h"

#include <exception>
#include <string>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/scene2d/Camera.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "game/GameMgr.h"
#include "game/ads/RewardLocation.h"
#include "game/dialogs/DialogUpdate.h"
#include "game/main/HomeRules.h"
#include "game/sidegames/tasks/DailyQuests.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

namespace msg = MsgNameDefine;

/// The tutorial step whose "Btn_WithDraw" tap moves the tutorial on, and the steps it hides and shows.
constexpr int kGuideWithdrawIntro = 2;
// At step 10 a money refresh shows step 11 on the withdrawal entry; the tap then hides 11 and
// opens the withdrawal dialog.
constexpr int kGuideWithdrawBar = 10;
// Shown by OnGameWin when the tutorial runs and the player gets no packet.
constexpr int kGuideWithdrawDone = 13;

/// A location argument: the enum itself, or its member's name as text.
std::optional<RewardLocation> LocationArg(const ParamList& args, size_t index) {
  // A missing argument gives no location silently; one that is present but unusable is logged
  // below.
  if (index >= args.size()) return std::nullopt;
  if (const auto* location = std::any_cast<RewardLocation>(&args[index])) return *location;
  std::string_view name;
  if (const auto* text = std::any_cast<std::string>(&args[index])) name = *text;
  // A null C string must not reach string_view, which would read through it.
  if (const auto* text = std::any_cast<const char*>(&args[index]); text != nullptr && *text != nullptr)
    name = *text;
  // The search runs over the enum's values from 0 up to 老虎机, so a member added after that one
  // would not be found by its name.
  for (int i = 0; i <= static_cast<int>(RewardLocation::老虎机); ++i)
    if (!name.empty() && RewardLocationName(static_cast<RewardLocation>(i)) == name)
      return static_cast<RewardLocation>(i);
  engine::LogError(std::string("PanelMain: argument ") + std::to_string(index) + " is no reward location");
  return std::nullopt;
}

/// The count to show for a "left today" counter: −1 reads as the day's limit.
int LeftToday(int count, int dailyLimit) {
  // A real 0 stays 0, so a used-up counter hides its badge: with a limit of 5, −1 shows 5 and 0
  // shows nothing.
  return count == -1 ? dailyLimit : count;
}

// The number is written even when the badge is hidden. Either pointer may be null, and the other
// part is still updated.
void SetBadge(engine::Node* tip, engine::Text* label, int count) {
  if (label != nullptr) label->text = std::to_string(count);
  if (tip != nullptr) tip->SetActive(count > 0);
}

/// The tutorial's highlight on the withdrawal entry: the withdraw button inside the `WithDraw` node,
/// so that the tutorial's hand, placed at the highlight's parent, sits on the entry itself. Null
/// without the button (the tutorial then shows its tip alone).
engine::RectTransform* GuideTargetOf(const engine::Node* withDraw) {
  const engine::Node* button = withDraw != nullptr ? withDraw->Find("Btn_WithDraw") : nullptr;
  return button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
}

/// Design pixels per world unit of the main camera (0 without one).
float CanvasPixelsPerWorldUnit() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return 0;
  // Two points one world unit apart are projected and subtracted, so the offset they share on the
  // screen cancels out and only the scale is left.
  const engine::Vec2 a = camera->WorldToScreenPoint({0, 0, 0});
  const engine::Vec2 b = camera->WorldToScreenPoint({0, 1, 0});
  return b.y - a.y;
}

}  // namespace

void PanelMain::OnInitFront() {
  PanelBase::OnInitFront();
  type = PanelName::PanelMain;
}

void PanelMain::OnInitSkinFront() {
  SetMainSkinPath(std::string(kSkinPath));
}

// The code that uses these fields tests them for null first, so a skin without one of the nodes
// loses that display and the rest of the panel goes on.
void PanelMain::OnDynamicLoad() {
  RedPackagePos = FindNode("RedPackagePos");
  WithDraw = FindNode("WithDraw");
  Btn_AfloatRed = FindNode("Btn_AfloatRed");
  Btn_PassRed = FindNode("Btn_PassRed");
  bottom = FindNode("bottom");
  Text_Gear = FindComponent<engine::Text>("Text_Gear");
  Text_Money = FindComponent<engine::Text>("Text_Money");
  Text_Level = FindComponent<engine::Text>("Text_Level");
  Text_EggCount = FindComponent<engine::Text>("Text_EggCount");
  Text_TurntableCount = FindComponent<engine::Text>("Text_TurntableCount");
  Text_PassRedTipCount = FindComponent<engine::Text>("Text_PassRedTipCount");
  Text_TaskCount = FindComponent<engine::Text>("Text_TaskCount");
  EggTip = FindNode("EggTip");
  TurntableTip = FindNode("TurntableTip");
  WithDrawTip = FindNode("WithDrawTip");
  PassRedTip = FindNode("PassRedTip");
  TaskTip = FindNode("TaskTip");
  Slider_WithDramSpeed = FindComponent<engine::Slider>("Slider_WithDramSpeed");
  FlyRedPackage = FindNode("FlyRedPackage");
}

void PanelMain::OnInit(const ViewArgs& args) {
  PanelBase::OnInit(args);
  InitData();
}

void PanelMain::InitData() {
  // dataManager, netData and GetCommon are read by the handlers without a null check, so they must
  // be set before the first handler is registered.
  dataManager = &DataManager::Instance();
  netData = &UserNetData::Instance();
  CommHttpManager::Instance().getDeviceInfo("init");
  GetCommon = &dataManager->CommConfig();
  if (FlyRedPackage != nullptr) FlyRedPackage->SetActive(false);
  // The template stays hidden for good; AddAfloatRedPackage activates only its copies.
  if (Btn_AfloatRed != nullptr) Btn_AfloatRed->SetActive(false);

  MsgDispatcher::CancelAllOf(this);  // a second set-up registers once
  MsgDispatcher::RegisterMsg(this, msg::MSG_ADD_AFLOAT_RED_PACKAGE, &PanelMain::AddAfloatRedPackage);
  MsgDispatcher::RegisterMsg(this, msg::MSG_SET_CURRENT_LEVEL, &PanelMain::SetCurrentLevel);
  MsgDispatcher::RegisterMsg(this, msg::MSG_REFRESH_HOME_NUM, &PanelMain::RefreshHomeNum);
  MsgDispatcher::RegisterMsg(this, msg::MSG_REFRESH_HOME_MONEY, &PanelMain::RefreshHomeMoney);
  MsgDispatcher::RegisterMsg(this, msg::MSG_ON_GAME_WIN, &PanelMain::OnGameWin);
  MsgDispatcher::RegisterMsg(this, msg::MSG_ADD_PIG_PACKAGE, &PanelMain::AddPigPackage);
  MsgDispatcher::RegisterMsg(this, msg::MSG_BLOCKBOARD_LOCK, &PanelMain::BlockBoardLock);
  MsgDispatcher::RegisterMsg(this, msg::MSG_ADD_MONEY, &PanelMain::OnGetRedPackage);
  MsgDispatcher::RegisterMsg(this, msg::INIT_DAILY_QUEST, &PanelMain::InitDailyQuest);
  MsgDispatcher::RegisterMsg(this, msg::DAY_CLEAR_0, &PanelMain::DayClear);

  MsgDispatcher::SendMsg(this, msg::INIT_DAILY_QUEST);
  MsgDispatcher::SendMsg(this, msg::MSG_BACKGROUND_INIT);
  MsgDispatcher::SendMsg(this, msg::MSG_REFRESH_HOME_MONEY);
  MsgDispatcher::SendMsg(this, msg::MSG_REFRESH_HOME_NUM, {true});
  // SetCurrentLevel answers this with MSG_BACKGROUND_SWITCH, so the switch follows the
  // MSG_BACKGROUND_INIT sent above.
  MsgDispatcher::SendMsg(this, msg::MSG_SET_CURRENT_LEVEL, {dataManager->CurrentLevel()});
  MsgDispatcher::SendMsg(this, msg::MSG_ON_GAME_PLAY);
}

// Runs its body on the first showing only. The flag is set before the update check, so start-up
// offers held back by an update prompt are not made up for when this panel is shown again.
void PanelMain::OnShowed() {
  if (showedOnce_) return;
  showedOnce_ = true;
  // An update on offer (required or optional) holds the start-up offers back.
  if (DialogUpdate::Offer(false)) return;
  StartupOffers();
}

// Up to tutorial step 8 the player counts as new and is offered the 新人奖励 packet, with the music
// stopped first. From step 9 on the piggy bank opens instead, and only if isOpenPig is set;
// otherwise nothing opens.
void PanelMain::StartupOffers() {
  if (GameMgr::Instance().GuideStep() <= 8) {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMuisc();
    DialogMgr::Instance().ShowDialog(DialogName::DialogRed, {RewardLocation::新人奖励});
  } else if (Config::Instance().isOpenPig) {
    DialogMgr::Instance().ShowDialog(DialogName::DialogRedPig);
  }
}

void PanelMain::OnDestroy() {
  MsgDispatcher::CancelAllOf(this);
}

// Buttons.

void PanelMain::OnClick(engine::Node* node) {
  PanelBase::OnClick(node);
  const std::string& name = node->name();
  GameMgr& game = GameMgr::Instance();
  // While the tutorial or a skill is running, all taps but the withdraw button's end here, before
  // they are reported or open anything. The withdraw button passes because two tutorial steps wait
  // for it.
  if (name != "Btn_WithDraw" && (game.IsGuide || game.IsSkilling)) return;
  // A tap is reported whether or not it then opens a dialog: "Btn_Egg" is sent as "Egg" even when
  // IsGiveRed refuses the egg. Btn_Level is left out of the report.
  if (name != "Btn_Level") {
    engine::JsonValue properties = engine::JsonValue::MakeObject();
    properties.Set("home_page_location",
                   engine::JsonValue::MakeString(std::string(HomeButtonLocation(name))));
    DotManager::Instance().sendEvent(kHomeClickEvent, DottingType::Tga, engine::WriteJson(properties));
  }
  DialogMgr& dialogs = DialogMgr::Instance();
  Config& config = Config::Instance();
  if (name == "Btn_Chanllenge") {
    if (config.IsGiveRed()) dialogs.ShowDialog(DialogName::DialogLottery);
  } else if (name == "Btn_Task") {
    if (config.IsGiveRed()) dialogs.ShowDialog(DialogName::DialogTask);
  } else if (name == "Btn_Setting") {
    dialogs.ShowDialog(DialogName::DialogSetting);
  } else if (name == "Btn_Egg") {
    if (config.IsGiveRed()) dialogs.ShowDialog(DialogName::DialogEgg);
  } else if (name == "Btn_PigRed") {
    if (config.IsGiveRed()) dialogs.ShowDialog(DialogName::DialogRedPig);
  } else if (name == "Btn_Turntable") {
    if (config.IsGiveRed()) dialogs.ShowDialog(DialogName::DialogTurntable);
  } else if (name == "Btn_PassRed") {
    // Needs at least one stored level-clear packet. The second argument is true here and false
    // when OnGameWin opens the same dialog.
    if (config.IsGiveRed() && netData->userNetInfo().passRedNum > 0)
      dialogs.ShowDialog(DialogName::DialogRed, {RewardLocation::通关奖励, true});
  } else if (name == "Btn_WithDraw") {
    // Outside the tutorial this is a plain entry behind IsGiveRed. Inside it, the tap counts at
    // two steps only: at step 2 it hides 3 and shows 4, at step 10 it hides 11 and opens the
    // dialog without asking IsGiveRed. At other steps it does nothing.
    if (!game.IsGuide) {
      if (config.IsGiveRed()) dialogs.ShowDialog(DialogName::DialogWithDraw);
    } else if (game.GuideStep() == kGuideWithdrawIntro) {
      MsgDispatcher::SendMsg(this, msg::MSG_GUIDE_HIDE, {kGuideWithdrawIntro + 1});
      MsgDispatcher::SendMsg(this, msg::MSG_GUIDE_SHOW, {kGuideWithdrawIntro + 2});
    } else if (game.GuideStep() == kGuideWithdrawBar) {
      MsgDispatcher::SendMsg(this, msg::MSG_GUIDE_HIDE, {kGuideWithdrawBar + 1});
      dialogs.ShowDialog(DialogName::DialogWithDraw);
    }
  }
}

// Messages.

void PanelMain::SetCurrentLevel(const ParamList& args) {
  const int* level = MsgArg<int>(args, 0, msg::MSG_SET_CURRENT_LEVEL);
  if (level == nullptr) return;
  if (Text_Level != nullptr) Text_Level->text = std::to_string(*level);
  MsgDispatcher::SendMsg(this, msg::MSG_BACKGROUND_SWITCH);
}

// Redraws all that depends on the balance: its text, the progress bar, the target amount and the
// "can withdraw" mark. It may also save the withdrawal time, and it moves the tutorial on at steps
// 2 and 10.
void PanelMain::RefreshHomeMoney(const ParamList&) {
  const engine::Decimal money = dataManager->CurMoney();
  if (Text_Money != nullptr) Text_Money->text = RedpackAndMoney::MoneyText(money);
  const std::vector<WithdrawConfig>& redpacks = dataManager->CommWDConfig().withdrawlist;
  const CurrentTier tier = FindCurrentTier(redpacks, dataManager->WithDrawCounts());
  // FindCurrentTier returns index 0 for an empty ladder too, so the index is checked before use
  // and the amount is then zero. When every tier is used up, index 0 means that the first tier's
  // amount is shown.
  const engine::Decimal amount = tier.index < static_cast<int>(redpacks.size())
                                     ? redpacks[tier.index].WithdrawMoney()
                                     : engine::Decimal();
  if (Slider_WithDramSpeed != nullptr) {
    // The bar is a picture of the money, so a double is fine here; the texts stay exact.
    engine::Slider* slider = Slider_WithDramSpeed;
    // A refresh can come while the last one is still moving the bar; without the Kill, two tweens
    // would write the slider in turn.
    sliderTween_.Kill();
    // The tier's amount and the balance go through the same conversion, so the bar's end and its
    // value are in the same unit. The value glides over one second from where the bar stands now.
    slider->SetMaxValue(static_cast<float>(RedpackAndMoney::GetRedPackByMoney(amount).ToDouble()));
    const float to = static_cast<float>(RedpackAndMoney::GetRedPackByMoney(money).ToDouble());
    sliderTween_ =
        engine::DOValue(slider, slider->value(), to, 1.0f, [slider](float v) { slider->SetValue(v); });
  }
  if (Text_Gear != nullptr) Text_Gear->text = engine::StringFormat("{0}元", amount);
  // With no tiers the amount is zero and any balance of zero or more would pass, hence the check
  // for an empty list.
  const bool reached = !redpacks.empty() && money >= amount;
  if (WithDrawTip != nullptr) WithDrawTip->SetActive(reached);
  UserNetInfo& info = netData->userNetInfo();
  // Applies to the A/B test group when the balance reaches a tier other than the first.
  // isSetWDTime keeps the branch from running again once it is set, so later refreshes do not push
  // the saved time further away.
  if (Config::Instance().isABTest && !info.isSetWDTime && tier.index != 0 && reached) {
    const TimeManager* time = TimeManager::Instance();
    const DateTime now = time != nullptr ? time->ServerTime() : DateTime();
    // The wait is added in milliseconds and the clock's own UTC offset is kept. int64_t makes the
    // whole product 64 bits wide; in 32 bits it would overflow from 597 hours on.
    const DateTime next = DateTime::FromUnixMillis(
        now.UnixMillis() + int64_t{kWithdrawWaitHours} * 3600 * 1000, now.UtcOffsetSeconds());
    netData->SaveUserInfo("lastWDTime", next, false);
    netData->SaveUserInfo("isSetWDTime", true, true);
  }
  // The tip belongs to the step after the current one: at step 2 this shows 3, at step 10 it shows
  // 11, both on the withdrawal entry. OnClick later hides the same numbers, so the two methods
  // must change together.
  const int step = GameMgr::Instance().GuideStep();
  if (GameMgr::Instance().IsGuide && step == kGuideWithdrawIntro)
    MsgDispatcher::SendMsg(this, msg::MSG_GUIDE_SHOW, {kGuideWithdrawIntro + 1, GuideTargetOf(WithDraw)});
  if (GameMgr::Instance().IsGuide && step == kGuideWithdrawBar)
    MsgDispatcher::SendMsg(this, msg::MSG_GUIDE_SHOW, {kGuideWithdrawBar + 1, GuideTargetOf(WithDraw)});
}

// Takes two forms of message: {true} redraws all four badges from the stored data, while {false,
// location, count} changes the one badge of that location.
void PanelMain::RefreshHomeNum(const ParamList& args) {
  const bool* all = MsgArg<bool>(args, 0, msg::MSG_REFRESH_HOME_NUM);
  if (all == nullptr) return;
  if (*all) {
    const UserNetInfo& info = netData->userNetInfo();
    const UserCache0& day = netData->userCache0();
    // Either section may be absent from the configuration. The daily limit then counts as 0, so an
    // untouched counter of −1 shows no badge.
    const CommLucky_Turntable_Section* wheel = GetCommon->Lucky_Turntable_Section.get();
    const CommGolden_Egg_Section* egg = GetCommon->Golden_Egg_Section.get();
    SetBadge(PassRedTip, Text_PassRedTipCount, info.passRedNum);
    SetBadge(TurntableTip, Text_TurntableCount,
             LeftToday(day.turntableCount, wheel != nullptr ? wheel->daily_limit_times : 0));
    SetBadge(EggTip, Text_EggCount, LeftToday(day.eggCount, egg != nullptr ? egg->daily_limit_times : 0));
    SetBadge(TaskTip, Text_TaskCount, day.questsCount);
    return;
  }
  const std::optional<RewardLocation> location = LocationArg(args, 1);
  const int* count = MsgArg<int>(args, 2, msg::MSG_REFRESH_HOME_NUM);
  if (location && count != nullptr) ShowBadge(*location, *count);
}

// The count is shown as it comes, without the reading of −1 as the day's limit that the full
// redraw applies.
void PanelMain::ShowBadge(RewardLocation location, int count) {
  switch (location) {
    case RewardLocation::通关奖励:
      SetBadge(PassRedTip, Text_PassRedTipCount, count);
      break;
    case RewardLocation::大转盘:
      SetBadge(TurntableTip, Text_TurntableCount, count);
      break;
    case RewardLocation::任务:
      SetBadge(TaskTip, Text_TaskCount, count);
      break;
    case RewardLocation::砸金蛋:
      SetBadge(EggTip, Text_EggCount, count);
      break;
    default:
      break;  // no badge of its own
  }
}

// After a win the next level must be started by someone. If the packet dialog opens, this method
// returns and leaves that to it; on every other path it sends LOAD_NEXT_LEVEL itself.
void PanelMain::OnGameWin(const ParamList&) {
  if (Config::Instance().IsGiveRed()) {
    // One win counts for both quest types, and only for players who are given packets.
    for (std::string_view type : {QuestType::kEnemies, QuestType::kEnemies2}) DailyQuests::Report(type);
    if (DialogMgr::Instance().ShowDialog(DialogName::DialogRed, {RewardLocation::通关奖励, false}) != nullptr)
      return;
    // Without the packet dialog nothing else would start the next level: the game goes on.
    engine::LogError("PanelMain: the level-clear packet cannot be offered; the next level starts");
  } else if (GameMgr::Instance().IsGuide) {
    MsgDispatcher::SendMsg(this, msg::MSG_GUIDE_SHOW, {kGuideWithdrawDone});
  }
  // A player who gets no packet still plays on.
  MsgDispatcher::SendMsg(this, msg::LOAD_NEXT_LEVEL);
}

void PanelMain::AddPigPackage(const ParamList& args) {
  const auto* coupons = MsgArg<engine::Decimal>(args, 0, msg::MSG_ADD_PIG_PACKAGE);
  // isContinueAdd is part of the day's data; while it is false, rewards are not added to the piggy
  // bank.
  if (coupons == nullptr || !netData->userCache0().isContinueAdd) return;
  const CommPiggy_Bank_Section* pig = GetCommon->Piggy_Bank_Section.get();
  if (pig == nullptr) {
    engine::LogError("PanelMain: no piggy bank configuration; the reward is not added to it");
    return;
  }
  try {
    // Computed in full before anything is saved, so if the sum throws, the stored content stays as
    // it was. The catch keeps the exception from leaving the message handler.
    const engine::Decimal next =
        PigMoneyAfterFeed(netData->userNetInfo().pigMoney, *coupons, pig->piggy_ratio, pig->piggy_max);
    netData->SaveUserInfo("pigMoney", next, true);
  } catch (const std::exception& e) {
    engine::LogError(std::string("PanelMain: the piggy bank cannot take this reward: ") + e.what());
  }
}

// The lock makes OnAfloatRedClick ignore taps. A message without a bool leaves the last state
// standing.
void PanelMain::BlockBoardLock(const ParamList& args) {
  if (const bool* locked = MsgArg<bool>(args, 0, msg::MSG_BLOCKBOARD_LOCK)) LockedControl = *locked;
}

void PanelMain::InitDailyQuest(const ParamList&) {
  DailyQuests::CreateToday(GetCommon->Daily_Quest_Section.get());
}

// Changes no counter itself; it only asks for a full redraw, by message, so that other listeners
// to MSG_REFRESH_HOME_NUM hear of it as well.
void PanelMain::DayClear(const ParamList&) {
  MsgDispatcher::SendMsg(this, msg::MSG_REFRESH_HOME_NUM, {true});
}

// Floating packets.

void PanelMain::AddAfloatRedPackage(const ParamList& args) {
  // The argument is a position in the world. The packet appears there and flies to a free slot,
  // provided that the level, the chance and the slots allow it.
  const auto* position = MsgArg<engine::Vec3>(args, 0, msg::MSG_ADD_AFLOAT_RED_PACKAGE);
  if (position == nullptr || RedPackagePos == nullptr || Btn_AfloatRed == nullptr) return;
  if (dataManager->CurrentLevel() < 2) return;
  const CommPK_Section* pk = GetCommon->PK_Section.get();
  // float_redpack is a chance in percent: at 30 a roll of 29 goes on and a roll of 30 stops. At 0
  // no packet appears.
  if (pk == nullptr || engine().random().Range(0, 100) >= pk->float_redpack) return;
  engine::Node* slot = nullptr;
  // A slot is free when it has no children, and the first free one is taken. The template is
  // skipped because it may lie under the same parent and must not receive a packet.
  for (size_t i = 0; i < RedPackagePos->childCount() && slot == nullptr; ++i) {
    engine::Node* child = RedPackagePos->GetChild(i);
    if (child != Btn_AfloatRed && child->childCount() == 0) slot = child;
  }
  if (slot == nullptr) return;  // every slot holds a packet

  engine::Node* packet = engine().Instantiate(*Btn_AfloatRed, slot);
  // A copy of the inactive template starts inactive too, so it has to be switched on.
  packet->SetActive(true);
  packet->SetLocalEulerAngles({});
  packet->SetLocalScale(engine::Vec3{0, 0, 0});
  auto* rect = packet->GetComponent<engine::RectTransform>();
  // Places the packet where the world position appears on the screen, before the tweens start from
  // there. Without a camera or a rect it starts from where the copy was put.
  if (const engine::Camera* camera = engine::Camera::main(); camera != nullptr && rect != nullptr)
    rect->SetCanvasPosition(camera->WorldToScreenPoint(*position));
  engine::DOScale(packet, 1.0f, 1.0f).SetEase(engine::Ease::OutBack);
  // Local 0 on both axes is the slot's own origin. The axes have separate tweens of equal length,
  // and the vertical one eases with InBack, so it first pulls back before it heads for the slot.
  engine::DOLocalMoveX(packet, 0, 0.8f);
  // Callbacks hold handles, not plain pointers, because the panel or the packet can be destroyed
  // before they run.
  engine::Handle<PanelMain> self(this);
  engine::Handle<engine::Node> held(packet);
  engine::DOLocalMoveY(packet, 0, 0.8f).SetEase(engine::Ease::InBack).OnComplete([self, held] {
    if (self && held) self->Bob(held.Get());
  });
  if (auto* button = packet->GetComponent<engine::Button>()) {
    button->onClick.AddListener([self, held] {
      if (self && held) self->OnAfloatRedClick(held.Get());
    });
  }
  // Sent at the end, so that only a packet that was really made is counted.
  DotManager::Instance().sendEvent(kFloatShowEvent, DottingType::None);
}

// Lets a resting packet float. Each pass glides for two seconds to a new height and its completion
// starts the next pass, until the packet or the panel is gone.
void PanelMain::Bob(engine::Node* packet) {
  // Up to 0.1 world units either way: at 100 pixels per unit, between −10 and 10. The target is
  // measured from the slot and not from the last height, so the packet does not drift away.
  // Without a camera the offset is 0 and the packet rests in its slot.
  const float offset = engine().random().Range(-0.1f, 0.1f) * CanvasPixelsPerWorldUnit();
  engine::Handle<PanelMain> self(this);
  engine::Handle<engine::Node> held(packet);
  engine::DOLocalMoveY(packet, offset, 2.0f).OnComplete([self, held] {
    if (self && held) self->Bob(held.Get());
  });
}

// The sound answers every tap, even one that the lock or the level then turns away.
void PanelMain::OnAfloatRedClick(engine::Node* packet) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySounds(kFloatClickSound);
  if (LockedControl || dataManager->CurrentLevel() < 2) return;
  DotManager::Instance().sendEvent(kFloatClickEvent, DottingType::None);
  if (Config::Instance().IsGiveRed())
    DialogMgr::Instance().ShowDialog(DialogName::DialogRed, {RewardLocation::悬浮奖励});
  // Only remembered here. The packet stays in its slot until OnGetRedPackage hears of a 悬浮奖励
  // reward, so a dialog closed without one leaves it there to be tapped again.
  curAfloatRedPackage = packet;
}

// The fly to the balance.

void PanelMain::OnGetRedPackage(const ParamList& args) {
  // Each credited reward plays the fly, except 棋子奖励, which ends here, and a message without a
  // usable location.
  const std::optional<RewardLocation> location = LocationArg(args, 0);
  if (!location || *location == RewardLocation::棋子奖励) return;
  if (*location == RewardLocation::悬浮奖励) {
    engine::Node* packet = curAfloatRedPackage.Get();
    // Without a remembered packet there is no fly either, so a second 悬浮奖励 message for the same
    // packet does nothing.
    if (packet == nullptr) return;
    curAfloatRedPackage.Reset();
    engine().Destroy(packet);
  }
  Fly();
}

void PanelMain::Fly() {
  if (FlyRedPackage == nullptr) return;
  fly_.Kill();  // its OnKill hides the picture; the new fly shows it again
  engine::Node* picture = FlyRedPackage;
  ResetPlacement(picture);
  // The last fly ended shrunk and faded, so the scale, the colour and the alpha are set anew
  // before the picture is shown.
  picture->SetLocalScale(engine::Vec3{0, 0, 0});
  auto* image = picture->GetComponent<engine::Image>();
  if (image != nullptr) image->color = engine::Color{1, 1, 1, 1};
  picture->SetActive(true);
  // The fly ends at the balance text. Without that text the target is the picture's own position,
  // so it grows and fades on the spot.
  const engine::Vec3 target = Text_Money != nullptr ? Text_Money->node()->position() : picture->position();
  engine::Handle<engine::Node> held(picture);
  // Used for both the normal end and a Kill, so the picture does not stay visible when a fly is
  // cut short.
  const auto hide = [held] {
    if (held) held->SetActive(false);
  };
  fly_ = engine::DOSequence(picture);
  // Timeline in seconds: it grows to 1.5 from 0 to 0.5, moves from 0.5 to 2.0, shrinks from 1.0 to
  // 2.0 and fades from 1.5 to 2.0. All parts end together at 2.0; when changing one duration,
  // adjust the others to match.
  fly_.Insert(0, engine::DOScale(picture, 1.5f, 0.5f).SetEase(engine::Ease::OutElastic))
      .Insert(0.5f, engine::DOMove(picture, target, 1.5f).SetEase(engine::Ease::OutCirc))
      .Insert(1.0f, engine::DOScale(picture, 0.0f, 1.0f));
  if (image != nullptr) fly_.Insert(1.5f, engine::DOFade(image, 0.0f, 0.5f));
  fly_.OnComplete(hide).OnKill(hide);
}

}  // namespace candrel
