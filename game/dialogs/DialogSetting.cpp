/*
 * Shows the account details and lets the player change the sound, music and vibration switches,
 * bind an account, open the legal pages, write a mail or delete the account. The switches live in
 * AudioExtend and Config, and ShowMarks redraws the marks from there after each change. The
 * account labels are filled by RefreshInfo, which listens for MSG_WX_LOGIN from OnInit until the
 * dialog hides. OnClick routes each button by its node name.
 */
#include "game/dialogs/DialogSetting.h"

#include <string>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "engine/core/Node.h"
#include "engine/text/StringFormat.h"
#include "engine/text/StringUtil.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioExtend.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/LogicTips.h"
#include "game/ads/AdManager.h"
#include "game/dialogs/DialogUpdate.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {}  // namespace

std::string DialogSetting::MailAddress(std::string_view email, int userId, std::string_view version,
                                       std::string_view device) {
  // The subject is put together first and encoded as a whole, so a space or an & in the version or
  // device cannot cut it short in the link. User 42 on version 1.0 with device abc gives
  // "ID:42-Ver:1.0-Dec:abc" before encoding.
  const std::string subject = engine::StringFormat("ID:{0}-Ver:{1}-Dec:{2}", userId, version, device);
  return engine::StringFormat("mailto:{0}?subject={1}", engine::PercentEncode(email),
                              engine::PercentEncode(subject));
}

void DialogSetting::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogSetting);
}

void DialogSetting::OnDynamicLoad() {
  muteCancel = FindNode("muteCancel");
  musicCancel = FindNode("musicCancel");
  shockCancel = FindNode("shockCancel");
  Btn_Update = FindNode("Btn_Update");
  Btn_WeChat = FindNode("Btn_WeChat");
  Btn_Exit = FindNode("Btn_Exit");
  SureResetPanel = FindNode("SureResetPanel");
  userNametxt = FindComponent<engine::Text>("userNametxt");
  UserIdtxt = FindComponent<engine::Text>("UserIdtxt");
  Versiontxt = FindComponent<engine::Text>("Versiontxt");
  Btn_Email = FindComponent<engine::Text>("Btn_Email");
  ic_head = FindComponent<engine::Image>("ic_head");
}

void DialogSetting::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_WX_LOGIN);  // a re-opening registers once
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_WX_LOGIN, &DialogSetting::RefreshInfo);
  // Sent after registering so that this dialog hears it too: opening fills the labels by the same
  // route as a login does.
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_WX_LOGIN);
  if (Btn_Email) Btn_Email->text = std::string(kEmailPrefix) + Config::Instance().Email();
  // A confirmation panel left open on the last visit must not greet the player on the next one.
  if (SureResetPanel) SureResetPanel->SetActive(false);
  ShowMarks();
}

// Each mark means "off", so it is active when its setting is false.
void DialogSetting::ShowMarks() {
  if (muteCancel) muteCancel->SetActive(!AudioExtend::isOpenSound());
  if (musicCancel) musicCancel->SetActive(!AudioExtend::isOpenBg());
  if (shockCancel) shockCancel->SetActive(!Config::Instance().isShock());
}

void DialogSetting::RefreshInfo(const ParamList&) {
  const CommLoginResponse& user = DataManager::Instance().UserInfo();
  // An empty name leaves the label as it was, while the ID and version are always rewritten.
  if (userNametxt && !user.name.empty()) userNametxt->text = user.name;
  if (UserIdtxt) UserIdtxt->text = std::to_string(user.ID);
  if (Versiontxt) Versiontxt->text = Config::Instance().AppVersion();
  // The avatar keeps the skin's picture: the game has no picture downloader for avatar_url.
}

void DialogSetting::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  SoundManager* sound = SoundManager::Instance();
  if (name == "Btn_Mute" || name == "Btn_Music" || name == "Btn_Shock") {
    // Played before the flip, so it runs under the setting held before the tap, and switching
    // sound off can still be heard.
    if (sound) sound->PlaySounds(kSwitchClip);
    if (name == "Btn_Mute") {
      // The saved switch and the running SoundManager are separate states. The manager is given
      // the value read back from the switch, so both agree; without a manager the switch alone
      // changes.
      AudioExtend::SetOpenSound(!AudioExtend::isOpenSound());
      if (sound) sound->SetSoundEnabled(AudioExtend::isOpenSound());
    } else if (name == "Btn_Music") {
      AudioExtend::SetOpenBg(!AudioExtend::isOpenBg());
      if (sound) sound->SetMusicEnabled(AudioExtend::isOpenBg());
    } else {
      Config::Instance().SetisShock(!Config::Instance().isShock());
    }
    ShowMarks();
  } else if (name == "Btn_Update") {
    DialogUpdate::Offer(true);
  } else if (name == "Btn_WeChat") {
    // An empty openid means no account is bound yet, so only then does the tap start a login.
    if (DataManager::Instance().UserInfo().openid.empty()) {
      SdkManager::Instance().Login();
    } else {
      LogicTips::AddTips(kBoundTip);
    }
  } else if (name == "Btn_UserAgreement") {
    SdkManager::Instance().OpenUrl(Config::Instance().USER_AGREEMENT());
  } else if (name == "Btn_PrivacyPolicy") {
    SdkManager::Instance().OpenUrl(Config::Instance().USER_PRIVACY_POLICY());
  } else if (name == "Btn_Email") {
    SdkManager::Instance().OpenUrl(
        MailAddress(Config::Instance().Email(), DataManager::Instance().UserInfo().ID,
                    Config::Instance().AppVersion(), SdkManager::Instance().getAndroidId()));
  } else if (name == "Btn_Exit") {
    // Only asks for confirmation; nothing is deleted until Btn_Ok.
    if (SureResetPanel) SureResetPanel->SetActive(true);
  } else if (name == "Btn_Ok") {
    // A confirmed deletion clears the saved preferences and quits; a refusal changes nothing.
    CommHttpManager::Instance().ResetUser(false);
  } else if (name == "Btn_No") {
    // Closes the whole dialog and not just the panel, which the next OnInit hides.
    Close();
  } else if (name == AudioExtend::kCloseButton) {
    const CommSetting_Up_Section* section = DataManager::Instance().CommConfig().Setting_Up_Section.get();
    // Without an advert manager or the section there is no interstitial, but the dialog closes
    // either way.
    if (AdManager* ads = AdManager::Instance(); ads && section)
      ads->showInterPicAd(section->inter_ad_ratio, kAdPlace);
    Close();
  }
}

void DialogSetting::OnHideFront() {
  // A hidden dialog need not follow logins; OnInit registers again on the next opening.
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_WX_LOGIN);
}

void DialogSetting::OnDestroy() {
  // The bus was given this object's pointer, so nothing may stay registered once it is gone, even
  // if it is destroyed without having been hidden.
  MsgDispatcher::CancelAllOf(this);
}

}  // namespace candrel
