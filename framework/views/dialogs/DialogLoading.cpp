#include "framework/views/dialogs/DialogLoading.h"

#include "engine/core/Engine.h"

namespace candrel {

void DialogLoading::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogLoading);
}

void DialogLoading::OnDynamicLoad() {
  spinner_ = FindNode("Spinner");
}

void DialogLoading::Update() {
  if (spinner_ == nullptr) return;
  // Real time: the overlay keeps turning while the game is paused under it.
  const engine::Vec3 e = spinner_->localEulerAngles();
  spinner_->SetLocalEulerAngles({e.x, e.y, e.z - kSpinSpeed * engine().time().unscaledDeltaTime});
}

}  // namespace candrel
