#pragma once
// The blocker shown while the network cannot be reached; "Btn_Close" closes it.

#include "framework/views/DialogBase.h"

namespace candrel {

class DialogNoNetwork : public DialogBase {
  ENGINE_COMPONENT(DialogNoNetwork)
 public:
  void OnClick(engine::Node* node) override;

 protected:
  void OnInitFront() override;
};

}  // namespace candrel
