#pragma once
// A button that opens a dialog by name: {"$type": "DialogOpener", "dialog": "DialogChallenge"} on a
// node with a Button. A name that is no dialog is refused when the prefab loads.

#include <string>

#include "engine/core/Component.h"
#include "framework/views/ViewTypes.h"

namespace candrel {

class DialogOpener : public engine::Component {
  ENGINE_COMPONENT(DialogOpener)
 public:
  DialogName dialog = DialogName::None;

  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;
};

}  // namespace candrel
