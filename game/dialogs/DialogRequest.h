#pragma once
// The first-run consent: the notice with its links to the user agreement and the privacy policy.
// Agreeing goes on into the game ("GO_MAIN"); refusing quits.

#include <string>
#include <string_view>
#include <vector>

#include "framework/views/DialogBase.h"

namespace engine {
class Text;
}

namespace candrel {

class DialogRequest : public DialogBase {
  ENGINE_COMPONENT(DialogRequest)
 public:
  static constexpr std::string_view kAgreementTarget = "用户协议";
  static constexpr std::string_view kPrivacyTarget = "隐私政策";
  static constexpr std::string_view kLinkColor = "#2F7BEA";

  /// One run of the notice: plain text, or a link (its text and target).
  struct Segment {
    std::string text;
    std::string link;  // empty: plain text
  };
  /// The notice, in order.
  static const std::vector<Segment>& Notice();
  /// The notice as the text shows it: links in kLinkColor.
  static std::string NoticeText();
  /// The web address a link target opens; empty for an unknown target.
  static std::string AddressOf(std::string_view target);

  engine::Text* m_Text_Show = nullptr;

  void OnInit(const ViewArgs& args) override;
  void OnClick(engine::Node* node) override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;
};

}  // namespace candrel
