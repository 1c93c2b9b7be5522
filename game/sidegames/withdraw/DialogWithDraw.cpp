// Order of things: the payout list is loaded on opening, after a WeChat login and after every payout
// answer; each load recounts the tiers and repaints every cell, so the dialog always shows what the
// server last said. Only one payout request is in flight (isWithdrawing): it is cleared at once on a
// refusal that sends nothing or a failed answer, and after a confirmed payout only once the list that
// follows it has answered, so that a second tap never asks for a tier the server has just used up.
// Every server callback is bound to the dialog; an answer that arrives after it has gone changes the
// stored user record (CommHttpManager's own handling) and nothing here.

#include "game/sidegames/withdraw/DialogWithDraw.h"

#include <utility>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "framework/audio/AudioExtend.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/GameUtils.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"
#include "game/main/HomeRules.h"
#include "game/sidegames/SideGameCounts.h"
#include "game/sidegames/withdraw/WithDrawRules.h"
#include "server/records/CommConfigBean.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

/// The tutorial step at which the dialog points at its withdraw button, and the steps that follow.
constexpr int kGuideStep = 11;
constexpr int kGuideButtonStep = 12;
constexpr int kGuideDoneStep = 13;
/// The payout counts whose attribution events mark a player's progress.
constexpr int kMilestones[] = {1, 3, 5};

engine::Color ColorOf(std::string_view hex) {
  engine::Color c;
  engine::ParseHexColor(hex, c);
  return c;
}

// Parts that the skin lacks stay null after the lookups, so callers can switch them without a
// check of their own.
void SetActive(engine::Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

// The pointer is borrowed from the configuration and may be null, so each caller tests it and
// falls back to a default.
const CommWithdraw_New* Section() {
  return DataManager::Instance().CommConfig().Withdraw_New.get();
}

// The withdraw_id is no server id: callers pass WithdrawRecord(), which LoadWithDrawList sets to
// the number of paid payouts in the last list.
engine::JsonValue PayoutProperties(int record, const engine::Decimal& amount) {
  engine::JsonValue p = engine::JsonValue::MakeObject();
  p.Set("withdraw_id", engine::JsonValue::MakeInt(record));
  p.Set("withdraw_value", engine::JsonValue::MakeDecimal(amount));
  return p;
}

}  // namespace

// A part that is not found stays null, and the code that paints the cell tests for that. The limit
// and done texts are looked up by path below their parent nodes, so renaming a parent in the skin
// loses both.
void WithItem::Bind() {
  engine::Node* root = node();
  Type1 = root->Find("Type1");
  Type2 = root->Find("Type2");
  Type3 = root->Find("Type3");
  WithDrawOver = root->Find("WithDrawOver");
  WithdrawLimit = root->Find("WithdrawLimit");
  const auto text = [root](std::string_view path) -> engine::Text* {
    engine::Node* n = root->Find(path);
    return n != nullptr ? n->GetComponent<engine::Text>() : nullptr;
  };
  Text_Money = text("Text_Money");
  Text_Limit = text("WithdrawLimit/Text_Limit");
  Text_WithDrawOver = text("WithDrawOver/Text_WithDrawOver");
}

void DialogWithDraw::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogWithDraw);
}

void DialogWithDraw::OnDynamicLoad() {
  Content = FindNode("Content");
  mContent = FindNode("mContent");
  WithItemTemplate = FindNode("WithItem");
  WithdrawInfo = FindNode("WithdrawInfo");
  Text_CurValue = FindComponent<engine::Text>("Text_CurValue");
  Text_CurMoney = FindComponent<engine::Text>("Text_CurMoney");
  WDWaitTime = FindNode("WDWaitTime");
  Btn_WithDraw = FindNode("Btn_WithDraw");
  WDNow = FindNode("WDNow");
  ReviewTip = FindNode("ReviewTip");
  // The template itself is never shown. BuildCells copies it while it is inactive, so each copy
  // has to be activated there.
  SetActive(WithItemTemplate, false);
}

void DialogWithDraw::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  // These flags belong to one opening. The review flag starts false and takes its real value only
  // when the list requested at the end of OnInit has answered.
  isWithdrawing = false;
  isWithDrawStatus = false;
  isShowGuide = false;
  wdlimit = 0;
  isNewData = Config::Instance().isNewData;

  UpdateUserRequest request;
  if (std::optional<std::string> udd = SdkManager::Instance().getUdd(); udd && !udd->empty())
    request.did = *udd;
  CommHttpManager::Instance().updateUserInfo(std::move(request), {}, this);

  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_WX_LOGIN);  // a re-opening registers once
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_WX_LOGIN, &DialogWithDraw::OnLoginWX);
  ShowMoney();
  DotManager::Instance().sendEvent("withdraw_page_show", DottingType::Tga);
  SetActive(WithdrawInfo, false);
  SetActive(WDWaitTime, false);  // no part of the game starts the wait-time display
  SetActive(ReviewTip, false);
  // The cells are built from the stored counts first, so the ladder is visible while the request
  // runs. The answer then only repaints them, which is why the building has to come before the
  // load.
  BuildCells();
  LoadWithDrawList();
}

void DialogWithDraw::OnShowed() {
  if (GameMgr::Instance().GuideStep() != kGuideStep) return;
  // Both branches have the type RectTransform pointer, so the std::any holds that type even when
  // the button is missing. A receiver casting to it then gets a null pointer rather than a type
  // mismatch.
  std::any target = Btn_WithDraw != nullptr ? Btn_WithDraw->GetComponent<engine::RectTransform>() : nullptr;
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_SHOW, {kGuideButtonStep, target});
}

// The old cells are removed and one copy of the template is made for each tier, in ladder order.
// cells_[i] must keep matching redpacks[i], because RefreshCells pairs the two by index.
void DialogWithDraw::BuildCells() {
  DataManager& data = DataManager::Instance();
  redpacks = data.CommWDConfig().withdrawlist;
  for (WithItem* cell : cells_) {
    cell->node()->SetActive(false);  // out of the grid now; freed at the end of the frame
    engine().Destroy(cell->node());
  }
  cells_.clear();
  if (Content != nullptr) {
    if (auto* grid = Content->GetComponent<engine::GridLayoutGroup>())
      grid->padding.top = isNewData ? kNewDataPadding : 0;
  }
  // The offer is worked out before the check for the template, since WithDraw and
  // BalanceHoldsOffer depend on it and not on the cells. A skin without cells therefore still has
  // a valid current tier.
  const CurrentTier tier = FindCurrentTier(redpacks, data.WithDrawCounts());
  currentTier_ = tier.index;
  currentRemaining_ = tier.remaining;
  if (WithItemTemplate == nullptr || Content == nullptr) {
    if (!redpacks.empty()) engine::LogError("DialogWithDraw: the skin has no tier cell template");
    return;
  }
  for (size_t i = 0; i < redpacks.size(); ++i) {
    engine::Node* copy = engine().Instantiate(*WithItemTemplate, Content);
    copy->SetName(std::to_string(i));
    copy->SetActive(true);
    auto* cell = copy->AddComponent<WithItem>();
    cell->Bind();
    if (cell->Text_Money != nullptr) cell->Text_Money->text = redpacks[i].amount.ToString() + "元";
    cells_.push_back(cell);
  }
  RefreshCells();
}

// The offered tier is found again before any cell is painted, because SetLimit compares each index
// with currentTier_. A tier without an entry in the counts has had no payout and keeps its full
// daily number.
void DialogWithDraw::RefreshCells() {
  const std::map<std::string, int>& counts = DataManager::Instance().WithDrawCounts();
  const CurrentTier tier = FindCurrentTier(redpacks, counts);
  currentTier_ = tier.index;
  currentRemaining_ = tier.remaining;
  for (size_t i = 0; i < cells_.size() && i < redpacks.size(); ++i) {
    const auto paid = counts.find(redpacks[i].CountKey());
    SetLimit(*cells_[i], static_cast<int>(i),
             redpacks[i].DailyRemaining(paid != counts.end() ? paid->second : 0));
  }
  SetActive(ReviewTip, isWithDrawStatus);
}

// Exactly one of Type1, Type2 and Type3 is shown. With tier 1 offered and 0, 2 and 3 payouts
// remaining, the cells become Done, Current and Open; only the done one hides its limit and shows
// WithDrawOver.
void DialogWithDraw::SetLimit(WithItem& cell, int index, int remaining) {
  const TierCellLook look = TierCellLookOf(index, currentTier_, remaining);
  const bool done = look == TierCellLook::Done;
  SetActive(cell.WithdrawLimit, !done);
  if (cell.Text_Limit != nullptr) cell.Text_Limit->text = engine::StringFormat(kLimitText, remaining);
  SetActive(cell.Type1, look == TierCellLook::Open);
  SetActive(cell.Type2, look == TierCellLook::Current);
  SetActive(cell.Type3, done);
  SetActive(cell.WithDrawOver, done);
  if (cell.Text_Money != nullptr && look != TierCellLook::Open) {
    cell.Text_Money->outlineColor = ColorOf(done ? kDoneOutline : kCurrentOutline);
    // An outline of no width would leave the colour just set invisible, so it gets a width of 2. A
    // width that the skin has set is kept.
    if (cell.Text_Money->outlineWidth <= 0) cell.Text_Money->outlineWidth = 2;
  }
  const CommWithdraw_New* section = Section();
  if (cell.Text_WithDrawOver != nullptr)
    cell.Text_WithDrawOver->text =
        std::string(section != nullptr && section->withdraw_refresh ? kRefreshText : kDoneText);
}

// The field money is only the amount last read for display or for a tap. The checks for a payout
// read CurMoney() again, so a balance changed elsewhere is not missed.
void DialogWithDraw::ShowMoney() {
  money = DataManager::Instance().CurMoney();
  if (Text_CurValue != nullptr) Text_CurValue->text = RedpackAndMoney::GetRedPackByMoney(money).Format(0);
  if (Text_CurMoney != nullptr) Text_CurMoney->text = engine::StringFormat("≈{0:f2}元", money);
}

// The login only reloads the list for the account. It does not resume the payout that led to it,
// so the player has to tap the button again.
void DialogWithDraw::OnLoginWX(const ParamList&) {
  LoadWithDrawList();
}

void DialogWithDraw::LoadWithDrawList(std::function<void()> followUp) {
  CommHttpManager::Instance().GetWithDrawList(
      [this, followUp = std::move(followUp)](bool success, const std::string&,
                                             std::optional<WithDrawListResponse> answer) {
        // The follow-up runs before the answer is judged, so it also runs when the load fails. The
        // one passed after a payout clears isWithdrawing; below the early return, a failed load
        // would leave the button blocked.
        if (followUp) followUp();
        // Without a list the cells keep what the last one said.
        if (!success || !answer || !answer->GetUserWithdrawResp) return;
        const WithDrawTally tally = CountWithDraws(*answer->GetUserWithdrawResp);
        DataManager& data = DataManager::Instance();
        // The counts and the review flag must be stored before RefreshCells, which reads both to
        // choose the offered tier and to show ReviewTip. The home screen is told last, when the
        // new state is complete.
        data.WithDrawCounts() = tally.paidByAmount;
        data.SetWithdrawRecord(tally.paid);
        isWithDrawStatus = tally.underReview;
        RefreshCells();
        MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_REFRESH_HOME_MONEY);
      },
      this);
}

// The empty test also guards the index below: currentTier_ means something only while redpacks has
// entries. A balance equal to the tier's amount is enough.
bool DialogWithDraw::BalanceHoldsOffer() const {
  if (isWithDrawStatus || redpacks.empty()) return false;
  return DataManager::Instance().CurMoney() >= redpacks[currentTier_].amount;
}

bool DialogWithDraw::CanRequest() const {
  return !isWithdrawing && BalanceHoldsOffer() && !DataManager::Instance().UserInfo().openid.empty();
}

void DialogWithDraw::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  if (name == "Btn_WithDraw") {
    WithDraw();
  } else if (name == "Btn_InfoTips") {
    SetActive(WithdrawInfo, true);
  } else if (name == "Btn_CloseInfo") {
    SetActive(WithdrawInfo, false);
  } else if (name == AudioExtend::kCloseButton) {
    // A second quick tap on the close button is dropped here, before it can ask for another ad or
    // close again.
    if (GameUtils::IsFastClick()) return;
    const CommWithdraw_New* section = Section();
    if (AdManager* ads = AdManager::Instance())
      ads->showInterPicAd(section != nullptr ? section->inter_ad_ratio : 0, kAdPlace);
    Close();
  }
}

// The refusals come in a fixed order: review, request in flight, no tiers, low balance, no WeChat
// account. A player with too low a balance thus gets the tip and is not sent to the login.
void DialogWithDraw::WithDraw() {
  if (isWithDrawStatus) {
    LogicTips::AddTips(kReviewTip);
    return;
  }
  if (isWithdrawing) return;
  if (redpacks.empty()) {
    engine::LogWarning("DialogWithDraw: no withdrawal tiers to offer");
    return;
  }
  // The flag is taken before anything else happens, so every later return that sends no request
  // has to clear it again, or the button stays dead until the dialog is reopened.
  isWithdrawing = true;
  if (GameMgr::Instance().GuideStep() == kGuideStep) {
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_HIDE, {kGuideButtonStep});
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_SHOW, {kGuideDoneStep});
    isShowGuide = true;
  }
  DataManager& data = DataManager::Instance();
  // The tier and its remaining count are copied because a list answer may move currentTier_ while
  // the request is under way. The answer must be booked against the tier that was asked for.
  const WithdrawConfig tier = redpacks[currentTier_];
  const int remaining = currentRemaining_;
  money = data.CurMoney();
  DotManager& dots = DotManager::Instance();
  dots.sendEvent("withdraw_page_click_apply", DottingType::Tga,
                 engine::WriteJson(PayoutProperties(data.WithdrawRecord(), tier.amount)));
  if (money < tier.amount) {
    LogicTips::AddTips(kLowBalanceTip);
    isWithdrawing = false;
    return;
  }
  if (data.UserInfo().openid.empty()) {
    isWithdrawing = false;
    SdkManager::Instance().Login();
    return;
  }
  dots.userSet("withdraw", engine::JsonValue::MakeBool(false));
  // The amount, cap, remaining count and automatic flag are captured by value, since the local
  // tier is gone when the answer arrives.
  CommHttpManager::Instance().RequestWithDraw(
      tier.amount,
      [this, amount = tier.amount, cap = tier.dayCap, remaining, autoPay = tier.IsAutoWithdraw()](
          bool success, const std::string& message, std::optional<WithDrawResponse> answer) {
        OnWithDrawAnswer(amount, cap, remaining, autoPay, success, message, answer);
      },
      this);
}

void DialogWithDraw::OnWithDrawAnswer(const engine::Decimal& amount, int dailyCap, int remaining,
                                      bool autoPay, bool success, const std::string& message,
                                      const std::optional<WithDrawResponse>& answer) {
  UserNetData& saved = UserNetData::Instance();
  saved.SaveUserInfo("allmoney", saved.userNetInfo().allmoney + amount, true);
  DataManager& data = DataManager::Instance();
  DotManager& dots = DotManager::Instance();
  // The count is read before the list is loaded again, so the events of one answer carry the same
  // withdraw_id, the number paid before this payout.
  const int record = data.WithdrawRecord();
  if (!success || !answer) {
    // The player sees the reason after WithDrawFailReason has made it readable, while the event
    // below keeps the server's raw message.
    LogicTips::AddTips(std::string(kFailPrefix) + WithDrawFailReason(message));
    engine::JsonValue p = PayoutProperties(record, amount);
    p.Set("withdraw_fail_type", engine::JsonValue::MakeString(message));
    dots.sendEvent("withdraw_fail", DottingType::Tga, engine::WriteJson(p));
    isWithdrawing = false;
    return;
  }
  ++SideGameCounts::Instance().payouts;
  if (record == 0) dots.UserSetOnce("withdraw_first_time", engine::JsonValue::MakeInt(answer->t));
  engine::JsonValue af = PayoutProperties(record, amount);
  // A payout is money going out, so it is reported as negative revenue.
  af.Set("af_revenue", engine::JsonValue::MakeDecimal(-amount));
  af.Set("af_currency", engine::JsonValue::MakeString("CNY"));
  dots.sendEvent("new_withdraw_success", DottingType::Af, engine::WriteJson(af));
  engine::JsonValue ana = PayoutProperties(record, amount);
  // The second part is the payout's position within the day: a cap of 3 with 3 remaining before
  // the request gives 1, and with 1 remaining gives 3.
  ana.Set("withdraw_number",
          engine::JsonValue::MakeString(engine::StringFormat("{0}_{1}", amount, dailyCap - remaining + 1)));
  dots.sendEvent("withdraw_success", DottingType::Tga, engine::WriteJson(ana));
  dots.UserAdd("withdraw_count");
  dots.UserAdd("withdraw_cash", amount);
  dots.UserSetOnce("withdraw", engine::JsonValue::MakeBool(true));

  if (Daily_Quest* task = saved.GetDayQuests("quest_withdraw")) saved.SaveDayQuests(*task);
  if (Config::Instance().isABTest) {
    ++wdlimit;
    saved.SaveUserCache0("wdlimit", wdlimit);
    saved.SaveUserInfo("isSetWDTime", false, true);
  }
  // The answer's user record is already the stored one (CommHttpManager), with the new balance.
  data.SetCurMoney(answer->user_info.money);
  // The new balance is already in DataManager at this point; ShowMoney reads it from there, so
  // calling it any earlier would repaint the old amount.
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_REFRESH_HOME_MONEY);
  ShowMoney();

  // The count of paid payouts moves with the list that follows; the milestone is this payout's.
  const int paidNow = record + (autoPay ? 1 : 0);
  for (int milestone : kMilestones) {
    if (paidNow != milestone) continue;
    dots.sendEvent(engine::StringFormat("withdraw_over{0}", milestone), DottingType::Af);
    if (data.GetLoginDyas() == 0)
      dots.sendEvent(engine::StringFormat("DNU_withdraw_over{0}", milestone), DottingType::Af);
  }
  // The button stays blocked until this load answers, whether it succeeds or not. The follow-up
  // and the repaint run in the same callback, so no tap falls between them.
  LoadWithDrawList([this] { isWithdrawing = false; });
  LogicTips::AddTips(autoPay ? kPaidTip : kReviewSubmittedTip);
  // When the tutorial led to this tap, the dialog closes itself after the payout is accepted; a
  // failed answer has returned above and leaves it open.
  if (isShowGuide) Close();
}

// A hidden dialog no longer reacts to a login. OnInit registers the handler again at the next
// opening.
void DialogWithDraw::OnHideFront() {
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_WX_LOGIN);
}

void DialogWithDraw::OnDestroy() {
  // This drops whatever registrations are left, so that no message reaches the dialog once it is
  // destroyed.
  MsgDispatcher::CancelAllOf(this);
  DialogBase::OnDestroy();
}

}  // namespace candrel
