#pragma once
// The settings: the sound, music and vibration switches (each with an "off" mark over its button),
// the account's name, id and the app version, WeChat binding, the update check, the feedback mail,
// the legal pages and the account deletion behind a confirmation panel. While open it listens for
// "MSG_WX_LOGIN" to refresh the account fields; it sends one itself when it opens.

#include <string>
#include <string_view>

#include "framework/bus/IMsgReceiver.h"
#include "framework/views/DialogBase.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace candrel {

class DialogSetting : public DialogBase, public IMsgReceiver {
  ENGINE_COMPONENT(DialogSetting)
 public:
  static constexpr std::string_view kSwitchClip = "Sound/UI/setting_select_deselect";
  static constexpr std::string_view kBoundTip = "您已绑定微信";
  static constexpr std::string_view kEmailPrefix = "反馈邮箱:";
  /// The interstitial's place name when the dialog closes.
  static constexpr std::string_view kAdPlace = "Setting";

  engine::Node* muteCancel = nullptr;
  engine::Node* musicCancel = nullptr;
  engine::Node* shockCancel = nullptr;
  engine::Node* Btn_Update = nullptr;
  engine::Node* Btn_WeChat = nullptr;
  engine::Node* Btn_Exit = nullptr;
  engine::Node* SureResetPanel = nullptr;
  engine::Text* userNametxt = nullptr;
  engine::Text* UserIdtxt = nullptr;
  engine::Text* Versiontxt = nullptr;
  engine::Text* Btn_Email = nullptr;
  engine::Image* ic_head = nullptr;

  /// The feedback mail's address: "mailto:" + the support address + "?subject=" + the subject
  /// "ID:{id}-Ver:{version}-Dec:{device}", percent-encoded.
  static std::string MailAddress(std::string_view email, int userId, std::string_view version,
                                 std::string_view device);

  void OnInit(const ViewArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnHideFront() override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;
  void OnDestroy() override;

 private:
  void RefreshInfo(const ParamList& paramList);
  void ShowMarks();
};

}  // namespace candrel
