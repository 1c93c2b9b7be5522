#pragma once
// The developer panel: server and attribution switches, adverts off, skills cast at will, packets,
// a restart, a fresh daily record and a test eCPM. Opened only through Toggle, which a build whose
// developer panel is not allowed (a release build: the app's CANDREL_RELEASE option) refuses.

#include <string>
#include <string_view>

#include "framework/views/DialogBase.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace candrel {

class DialogGM : public DialogBase {
  ENGINE_COMPONENT(DialogGM)
 public:
  static constexpr std::string_view kReleaseServer = "正式服";
  static constexpr std::string_view kTestServer = "测试服";
  static constexpr std::string_view kAdsOn = "去广告";
  static constexpr std::string_view kAdsOff = "不去广告";
  static constexpr std::string_view kNonOrganic = "Non-Organic";
  /// Level-clear packets one tap of Btn_AddPassRed adds.
  static constexpr int kPassRedStep = 5;
  /// The eCPM one tap of Btn_EcpmUp or Btn_EcpmDown moves by.
  static constexpr int kEcpmStep = 10;

  /// Whether this build lets the panel open (off until the app says so).
  static bool Allowed() { return allowed_; }
  static void SetAllowed(bool allowed) { allowed_ = allowed; }
  /// Opens the panel, or closes it when open; false (nothing opens) when it is not allowed.
  static bool Toggle();

  engine::Text* InputECPM = nullptr;
  engine::Text* Tips = nullptr;
  engine::Node* Btn_ChangeServer = nullptr;
  engine::Node* Btn_ChangeOrg = nullptr;
  engine::Node* Btn_NoAd = nullptr;
  bool isNoAd = true;
  bool isOrganic = true;

  /// The test eCPM the server client sends with a video check: a whole or decimal number; empty is 0;
  /// anything else is refused (false) and the value held before stays.
  bool SetEcpm(std::string_view text);

  void OnInit(const ViewArgs& args) override;
  void OnClick(engine::Node* node) override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;

 private:
  static inline bool allowed_ = false;
  bool orgSent_ = false;
};

}  // namespace candrel
