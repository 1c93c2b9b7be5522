/*
 * Shows the consent notice and acts on the player's answer. The notice is a list of runs that
 * NoticeText joins into one rich-text string when the dialog opens; the links in it are only
 * coloured, and the opening is done by separate buttons in OnClick through AddressOf. Agreeing
 * reports the event, sends GO_MAIN and closes, while the close button reports the refusal and
 * quits.
 */
#include "game/dialogs/DialogRequest.h"

#include "economy/Config.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioExtend.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/ApplicationQuit.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {

const std::vector<DialogRequest::Segment>& DialogRequest::Notice() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<Segment> notice = {
      {"尊敬的用户：\n", ""},
      {"欢迎您进入《Candrel》！我们依据相关法律法规制定了", ""},
      {"《用户协议》", std::string(kAgreementTarget)},
      {"和", ""},
      {"《隐私政策》", std::string(kPrivacyTarget)},
      {"，以保障您的合法权益。\n在使用前，请您务必仔细阅读并理解", ""},
      {"《用户协议》", std::string(kAgreementTarget)},
      {"的全部条款。\n我们会按照", ""},
      {"《隐私政策》", std::string(kPrivacyTarget)},
      {"收集、使用和保护您的个人信息，您同意后方可开始游戏。", ""},
  };
  return notice;
}

std::string DialogRequest::NoticeText() {
  std::string text;
  for (const Segment& s : Notice())
    text += s.link.empty() ? s.text : "<color=" + std::string(kLinkColor) + ">" + s.text + "</color>";
  return text;
}

std::string DialogRequest::AddressOf(std::string_view target) {
  // The address is read from Config at each call, so the targets themselves hold no address.
  if (target == kAgreementTarget) return Config::Instance().USER_AGREEMENT();
  if (target == kPrivacyTarget) return Config::Instance().USER_PRIVACY_POLICY();
  return {};
}

void DialogRequest::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogRequest);
}

void DialogRequest::OnDynamicLoad() {
  m_Text_Show = FindComponent<engine::Text>("Text_show");
}

void DialogRequest::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  if (m_Text_Show) m_Text_Show->text = NoticeText();
}

void DialogRequest::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  if (name == "Btn_Yes") {
    DotManager::Instance().sendEvent("ysxy_agree", DottingType::Tga);
    MsgDispatcher::SendMsg(this, MsgNameDefine::GO_MAIN);
    Close();
  } else if (name == AudioExtend::kCloseButton) {
    // Sent before quitting, as nothing after Quit can be relied on to run.
    DotManager::Instance().sendEvent("ysxy_disagree", DottingType::Tga);
    ApplicationQuit::Quit();
  } else if (name == "Btn_Agreement_1" || name == "Btn_Agreement_2") {
    // The notice names each document twice, hence two buttons for each, both opening the same
    // address.
    SdkManager::Instance().OpenUrl(AddressOf(kAgreementTarget));
  } else if (name == "Btn_Privacy_1" || name == "Btn_Privacy_2") {
    SdkManager::Instance().OpenUrl(AddressOf(kPrivacyTarget));
  }
}

}  // namespace candrel
