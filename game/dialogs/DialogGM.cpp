/*
 * Runs the developer panel: it shows the current server, user origin, advert switch and eCPM, and
 * changes them by button. OnDynamicLoad finds the nodes that OnInit and OnClick write to, so it
 * has to run first; parts it does not find are skipped. OnClick picks the action by node name and
 * hands it to the singleton that owns the value, or sends a message for the game to act on.
 */
#include "game/dialogs/DialogGM.h"

#include <string>

#include "economy/CommHttpManager.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Node.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/ApplicationQuit.h"
#include "framework/views/DialogMgr.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"

namespace candrel {
namespace {

// A missing button, "Label" child or Text component leaves everything as it is.
void SetLabel(engine::Node* button, std::string_view text) {
  if (button == nullptr) return;
  engine::Node* label = button->Find("Label");
  auto* t = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
  if (t != nullptr) t->text = std::string(text);
}

}  // namespace

// False means the panel is not allowed and nothing happened; true means it was opened or closed.
bool DialogGM::Toggle() {
  if (!allowed_) return false;
  DialogMgr& dialogs = DialogMgr::Instance();
  if (dialogs.IsShowDialog(DialogName::DialogGM)) {
    dialogs.HideDialog(DialogName::DialogGM);
  } else {
    dialogs.ShowDialog(DialogName::DialogGM);
  }
  return true;
}

void DialogGM::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogGM);
}

void DialogGM::OnDynamicLoad() {
  InputECPM = FindComponent<engine::Text>("InputECPM");
  Tips = FindComponent<engine::Text>("Tips");
  Btn_ChangeServer = FindNode("Btn_ChangeServer");
  Btn_ChangeOrg = FindNode("Btn_ChangeOrg");
  Btn_NoAd = FindNode("Btn_NoAd");
}

void DialogGM::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  DataManager& data = DataManager::Instance();
  if (Tips) {
    const std::string state = engine::StringFormat("关卡{0} 余额{1} 用户{2}", data.CurrentLevel(),
                                                   data.CurMoneyText(), data.UserInfo().ID);
    // GMTips is itself a format string, and the finished state text is its first argument.
    Tips->text = engine::StringFormat(GameMgr::Instance().GMTips, state);
  }
  const ProfileManager* profile = ProfileManager::Instance();
  SetLabel(Btn_ChangeServer, profile == nullptr || profile->ServerRelease() ? kReleaseServer : kTestServer);
  SetLabel(Btn_ChangeOrg, orgSent_ ? std::string(kNonOrganic) : data.Organic());
  const AdManager* ads = AdManager::Instance();
  // Despite its name, isNoAd is true while adverts are on; the label and SetIsShowAd rely on that
  // sense. Without an AdManager it counts as on.
  isNoAd = ads == nullptr || ads->IsShowAd();
  SetLabel(Btn_NoAd, isNoAd ? kAdsOn : kAdsOff);
  if (InputECPM) InputECPM->text = CommHttpManager::Instance().lastEcpm.Format(0);
}

bool DialogGM::SetEcpm(std::string_view text) {
  // Empty text counts as 0. Unreadable or negative text returns false and leaves lastEcpm and the
  // label alone.
  std::optional<engine::Decimal> value = text.empty() ? engine::Decimal(0) : engine::Decimal::Parse(text);
  if (!value || *value < engine::Decimal(0)) return false;
  // The same field TopVideoAd::HandleReward writes, so the next rewarded video replaces a value
  // set here.
  CommHttpManager::Instance().lastEcpm = *value;
  if (InputECPM) InputECPM->text = value->Format(0);
  return true;
}

void DialogGM::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  if (name == "Btn_ChangeServer") {
    if (ProfileManager* profile = ProfileManager::Instance()) {
      profile->SetServerRelease(!profile->ServerRelease());
      SetLabel(Btn_ChangeServer, profile->ServerRelease() ? kReleaseServer : kTestServer);
    }
    ApplicationQuit::Quit();
  } else if (name == "Btn_ChangeOrg") {
    // Only the first click sends the request; later ones just flip isOrganic.
    if (!orgSent_) {
      orgSent_ = true;
      UpdateUserRequest request;
      request.af_status = std::string(kNonOrganic);
      CommHttpManager::Instance().updateUserInfo(std::move(request));
      SetLabel(Btn_ChangeOrg, kNonOrganic);
    }
    isOrganic = !isOrganic;
  } else if (name == "Btn_NoAd") {
    isNoAd = !isNoAd;
    if (AdManager* ads = AdManager::Instance()) ads->SetIsShowAd(isNoAd);
    SetLabel(Btn_NoAd, isNoAd ? kAdsOn : kAdsOff);
  } else if (name.size() == 10 && name.compare(0, 9, "Btn_Skill") == 0 && name[9] >= '1' && name[9] <= '5') {
    // "Btn_Skill3" sends the int 3, so receivers must cast the std::any to int. The length and
    // digit checks keep out names such as "Btn_Skill12" and "Btn_Skill0".
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ADD_SKILL_TO_STACK, {std::any(name[9] - '0')});
  } else if (name == "Btn_AddPassRed") {
    UserNetData& saved = UserNetData::Instance();
    saved.SaveUserInfo("passRedNum", saved.userNetInfo().passRedNum + kPassRedStep, true);
  } else if (name == "Btn_RestartGame") {
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GAME_RESTART);
  } else if (name == "Btn_Cache0") {
    UserNetData& saved = UserNetData::Instance();
    // The blank record is stored and saved before the messages go out, so a receiver that reads it
    // finds the reset one.
    saved.SetUserCache0(UserCache0{});
    saved.saveUserCache0(saved.userCache0());
    MsgDispatcher::SendMsg(this, MsgNameDefine::INIT_DAILY_QUEST);
    MsgDispatcher::SendMsg(this, MsgNameDefine::DAY_CLEAR_0);
  } else if (name == "Btn_EcpmUp" || name == "Btn_EcpmDown") {
    engine::Decimal next =
        CommHttpManager::Instance().lastEcpm + engine::Decimal(name == "Btn_EcpmUp" ? kEcpmStep : -kEcpmStep);
    // SetEcpm refuses negative values, so without this clamp a step down from less than one step
    // would change nothing instead of ending at 0.
    if (next < engine::Decimal(0)) next = engine::Decimal(0);
    SetEcpm(next.Format(0));
  } else if (name == "Btn_Mask") {
    Close();
  }
}

}  // namespace candrel
