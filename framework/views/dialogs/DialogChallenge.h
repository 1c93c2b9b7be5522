#pragma once
// The challenge summary: a time, a kill count, an amount and a progress bar; "Btn_Close" closes it.
// The opener may hand the four values as arguments: [0] the time text, [1] the kill count (int),
// [2] the amount text, [3] the progress (float, 0..1); without them the skin's texts stay.

#include "framework/views/DialogBase.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace candrel {

class DialogChallenge : public DialogBase {
  ENGINE_COMPONENT(DialogChallenge)
 public:
  engine::Text* Text_Time = nullptr;
  engine::Text* Text_Kill = nullptr;
  engine::Text* Text_Money = nullptr;
  engine::Slider* Slider = nullptr;

  void OnInit(const ViewArgs& args) override;
  void OnClick(engine::Node* node) override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;
};

}  // namespace candrel
