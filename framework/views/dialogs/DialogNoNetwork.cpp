/*
 * Sets the dialog's type during set-up and closes it on the close button, after the base click
 * handling.
 */
#include "framework/views/dialogs/DialogNoNetwork.h"

#include "framework/audio/AudioExtend.h"

namespace candrel {

void DialogNoNetwork::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogNoNetwork);
}

void DialogNoNetwork::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  if (node->name() == AudioExtend::kCloseButton) Close();
}

}  // namespace candrel
