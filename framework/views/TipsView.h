#pragma once
// One toast: a label over a rounded background that rises a little and fades out, then removes
// itself. The label shrinks to the text's measured width, so short tips get a short background.

#include <string_view>

#include "engine/core/Component.h"

namespace candrel {

class TipsView : public engine::Component {
  ENGINE_COMPONENT(TipsView)
 public:
  /// Seconds the toast rises, and seconds it then takes to fade.
  float riseSeconds = 1.2f;
  float fadeSeconds = 0.5f;
  float rise = 120;  // design pixels

  void StartTips(std::string_view content);
  bool Configure(const engine::JsonValue& settings, std::string& error) override;
};

}  // namespace candrel
