#pragma once
// The blocking wait overlay: a clear full-screen mask that takes every tap, and a turning spinner.

#include "framework/views/DialogBase.h"

namespace engine {
class Node;
}

namespace candrel {

class DialogLoading : public DialogBase {
  ENGINE_COMPONENT(DialogLoading)
 public:
  /// Degrees a second the spinner turns (clockwise).
  static constexpr float kSpinSpeed = 360;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;
  void Update() override;

 private:
  engine::Node* spinner_ = nullptr;
};

}  // namespace candrel
