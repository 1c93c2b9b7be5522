/*
 * Fills the skin widgets found during set-up with whichever of the opener's arguments arrive in
 * the expected type, and closes the dialog on its close button.
 */
#include "framework/views/dialogs/DialogChallenge.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "framework/audio/AudioExtend.h"

namespace candrel {

void DialogChallenge::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogChallenge);
}

void DialogChallenge::OnDynamicLoad() {
  // A widget missing from the skin stays null here, so OnInit checks each pointer before writing.
  Text_Time = FindComponent<engine::Text>("Text_Time");
  Text_Kill = FindComponent<engine::Text>("Text_Kill");
  Text_Money = FindComponent<engine::Text>("Text_Money");
  Slider = FindComponent<engine::Slider>("Slider");
}

void DialogChallenge::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  // Each argument is used only when it has the expected type.
  if (const auto* time = args.size() > 0 ? std::any_cast<std::string>(&args[0]) : nullptr; time && Text_Time)
    Text_Time->text = *time;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a long here
  // leaves the skin's text.
  if (const auto* kills = args.size() > 1 ? std::any_cast<int>(&args[1]) : nullptr; kills && Text_Kill)
    Text_Kill->text = std::to_string(*kills);
  if (const auto* money = args.size() > 2 ? std::any_cast<std::string>(&args[2]) : nullptr;
      money && Text_Money)
    Text_Money->text = *money;
  // The match is exact: 0.5f moves the bar, while the double 0.5 is ignored.
  if (const auto* progress = args.size() > 3 ? std::any_cast<float>(&args[3]) : nullptr; progress && Slider)
    Slider->SetValue(*progress);
}

void DialogChallenge::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  if (node->name() == AudioExtend::kCloseButton) Close();
}

}  // namespace candrel
