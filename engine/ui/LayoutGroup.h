#pragma once
// Layout groups place their active children (those with a RectTransform) inside their own rect,
// minus `padding`, every LateUpdate; ApplyLayout places them at once. A placed child gets anchors
// and pivot-relative position at the group's top-left corner and the size the group gives it; the
// child's pivot is kept. Inactive children take no room.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Places the children now.
  virtual void ApplyLayout() = 0;

 protected:
  void LateUpdate() override { ApplyLayout(); }
  bool ConfigureLayout(const JsonValue& settings, std::string& error);
  /// The active children with a RectTransform, in order (kept in a reused buffer).
  const std::vector<RectTransform*>& Children();
  /// Puts `child` at (x, y) from the group's top-left corner (y downwards), sized `size`.
  static void Place(RectTransform& child, Vec2 topLeft, Vec2 size);
  /// The group's own size.
  Vec2 Size() const;

 private:
  std::vector<RectTransform*> children_;
};

/// Cells of `cellSize` in rows and columns, `spacing` apart, filled from `startCorner` along
/// `startAxis`. The block of cells sits in the padded rect by `childAlignment`.
class GridLayoutGroup final : public LayoutGroup {
  ENGINE_COMPONENT(GridLayoutGroup)
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  /// Flexible: as many columns as fit the width.
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void ApplyLayout() override;
  bool Configure(const JsonValue& settings, std::string& error) override;
};

/// Children stacked from the top, `spacing` apart, each keeping its height. With
/// childForceExpandWidth each is as wide as the padded rect; otherwise each keeps its width and is
/// aligned left, centre or right by `childAlignment`, which also places the stack vertically.
class VerticalLayoutGroup final : public LayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;

  void ApplyLayout() override;
  bool Configure(const JsonValue& settings, std::string& error) override;
};

}  // namespace engine
