/*
 * Turns a button press into a DialogMgr request: the configured name is parsed once into an enum
 * value, and Awake hooks up the click that later passes it on.
 */
#include "framework/views/DialogOpener.h"

#include "engine/core/Node.h"
#include "engine/data/Settings.h"
#include "engine/ui/Button.h"
#include "framework/views/DialogMgr.h"

namespace candrel {

bool DialogOpener::Configure(const engine::JsonValue& s, std::string& error) {
  std::string name;
  if (!engine::settings::String(s, "dialog", name, error)) return false;
  const auto parsed = ParseDialogName(name);
  if (!parsed || *parsed == DialogName::None) {
    error = "dialog: \"" + name + "\" is not a dialog name";
    return false;
  }
  dialog = *parsed;
  return true;
}

void DialogOpener::Awake() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) button = node()->AddComponent<engine::Button>();
  // The listener holds a handle, so a click after this component is gone opens nothing.
  engine::Handle<DialogOpener> self(this);
  button->onClick.AddListener([self] {
    if (self) DialogMgr::Instance().ShowDialog(self->dialog);
  });
}

}  // namespace candrel
