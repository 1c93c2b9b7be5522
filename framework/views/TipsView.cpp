/*
 * Animates a toast from StartTips until its node is destroyed. The label is fitted and filled
 * first; the rise and the fade are then set up together, with the fade delayed until the rise is
 * over. At the default settings the toast is gone after 1.2 + 0.5 = 1.7 seconds.
 */
#include "framework/views/TipsView.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/Settings.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace candrel {

bool TipsView::Configure(const engine::JsonValue& s, std::string& error) {
  // Stops at the first setting that fails, leaving the later fields as they were.
  return engine::settings::Number(s, "riseSeconds", riseSeconds, error) &&
         engine::settings::Number(s, "fadeSeconds", fadeSeconds, error) &&
         engine::settings::Number(s, "rise", rise, error);
}

void TipsView::StartTips(std::string_view content) {
  if (engine::Node* labelNode = node()->Find("Label")) {
    if (auto* label = labelNode->GetComponent<engine::Text>()) {
      const float width = engine().textMeasurer().Width(content, label->fontSize);
      // Only shrinks: a 300-wide label becomes 200 for text measuring 200, but stays 300 for text
      // measuring 400.
      if (auto* rect = labelNode->GetComponent<engine::RectTransform>();
          rect != nullptr && rect->size().x > width)
        rect->SetSize({width, rect->size().y});
      label->text = std::string(content);
    }
  }
  engine::Node* self = node();
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    const engine::Vec2 start = rect->anchoredPosition();
    engine::DOValue(rect, start.y, start.y + rise, riseSeconds, [rect, start](float y) {
      rect->SetAnchoredPosition({start.x, y});
    }).SetEase(engine::Ease::OutQuad);
  }
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    engine::DOFade(group, 0.0f, fadeSeconds).SetDelay(riseSeconds).OnComplete([self] {
      self->engine().Destroy(self);
    });
  } else {
    // Without a CanvasGroup there is no fade to end on, so a timer removes the node after the same
    // total time.
    engine().scheduler().After(this, riseSeconds + fadeSeconds, [self] { self->engine().Destroy(self); });
  }
}

}  // namespace candrel
