/*
 * Arranges child rects in a grid or a vertical stack. Each ApplyLayout collects the children,
 * takes the group's frame less its padding, works out the size of the whole block and aligns it in
 * that space. It then gives Place a top-left corner for each child, with y counted downwards from
 * the group's top; Place alone converts this to anchors and pivot. Alignment moves the block as a
 * whole, so the block size must be known before the first child is placed.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/data/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {

bool LayoutGroup::ConfigureLayout(const JsonValue& s, std::string& error) {
  return uisettings::Padding(s, "padding", padding, error) &&
         uisettings::Anchor(s, "childAlignment", childAlignment, error);
}

// Refills one member buffer, so the returned reference is good only until the next call on this
// group. Children that are skipped here take no cell and leave no gap.
const std::vector<RectTransform*>& LayoutGroup::Children() {
  children_.clear();
  for (size_t i = 0; i < node()->childCount(); ++i) {
    Node* child = node()->GetChild(i);
    if (!child->activeSelf() || child->destroyPending()) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) children_.push_back(rt);
  }
  return children_;
}

// With both anchors on the parent's top left corner, the size delta is the size itself. The y sign
// flips because anchored positions grow upwards: top left (10, 20), size (100, 50) and pivot (0.5,
// 0.5) give (60, -45).
void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
  const Vec2 pivot = child.pivot();
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta(size);
  child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1 - pivot.y) * size.y)});
}

Vec2 LayoutGroup::Size() const {
  return UiFrameOf(*node()).local.size();
}

void GridLayoutGroup::ApplyLayout() {
  const std::vector<RectTransform*>& children = Children();
  if (children.empty()) return;
  const int count = static_cast<int>(children.size());
  const Vec2 size = Size();
  const float innerW = size.x - padding.left - padding.right;
  const float innerH = size.y - padding.top - padding.bottom;
  int columns = 1, rows = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      // Clamping to the child count keeps empty columns out of the block, which would otherwise
      // shift its alignment.
      columns = std::clamp(constraintCount, 1, count);
      // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
      rows = (count + columns - 1) / columns;
      break;
    case Constraint::FixedRowCount:
      rows = std::clamp(constraintCount, 1, count);
      columns = (count + rows - 1) / rows;
      break;
    case Constraint::Flexible: {
      const float step = cellSize.x + spacing.x;
      // n cells need n sizes but n - 1 gaps, so one extra spacing makes this a plain division:
      // width 320, cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from
      // rounding down to 2. A step of zero or less cannot be divided by, so all children go in one
      // row.
      const int fit = step > 0 ? static_cast<int>(std::floor((innerW + spacing.x + 0.001f) / step)) : count;
      columns = std::clamp(fit, 1, count);
      rows = (count + columns - 1) / columns;
      break;
    }
  }
  if (startAxis == Axis::Vertical && constraint != Constraint::FixedColumnCount) {
    // Filling down the columns: the row count is the binding one.
    if (constraint == Constraint::Flexible) {
      // Replaces the counts derived from the width; FixedRowCount already has the right ones.
      const float step = cellSize.y + spacing.y;
      const int fit = step > 0 ? static_cast<int>(std::floor((innerH + spacing.y + 0.001f) / step)) : count;
      rows = std::clamp(fit, 1, count);
      columns = (count + rows - 1) / rows;
    }
  }
  const float blockW = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
  const float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  // Spare space is shared out by the fraction: inner width 400, block 320 and fraction 0.5 move
  // the block 40 right. A block that is too large makes the spare negative and spills over by the
  // same rule.
  const float startX = padding.left + (innerW - blockW) * AnchorFractionX(childAlignment);
  const float startY = padding.top + (innerH - blockH) * AnchorFractionFromTop(childAlignment);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < count; ++i) {
    // Index 4 lands in column 1, row 1 when filling across 3 columns, and in column 2, row 0 when
    // filling down 2 rows.
    int column = startAxis == Axis::Horizontal ? i % columns : i / rows;
    int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
    // Mirrors the cell inside the block, so an incomplete last row gathers at the right: column 0
    // of 3 becomes 2.
    if (fromRight) column = columns - 1 - column;
    if (fromBottom) row = rows - 1 - row;
    const Vec2 at{startX + static_cast<float>(column) * (cellSize.x + spacing.x),
                  startY + static_cast<float>(row) * (cellSize.y + spacing.y)};
    Place(*children[static_cast<size_t>(i)], at, cellSize);
  }
}

// Spacing may be negative so that cells overlap, which is why ApplyLayout has to handle a step of
// zero or less.
bool GridLayoutGroup::Configure(const JsonValue& s, std::string& error) {
  constexpr float kBig = 1e5f;
  return ConfigureLayout(s, error) && uisettings::Vector2(s, "cellSize", cellSize, error, 0, kBig) &&
         uisettings::Vector2(s, "spacing", spacing, error, -kBig, kBig) &&
         uisettings::Named(s, "startCorner", startCorner,
                           {{"UpperLeft", Corner::UpperLeft},
                            {"UpperRight", Corner::UpperRight},
                            {"LowerLeft", Corner::LowerLeft},
                            {"LowerRight", Corner::LowerRight}},
                           error) &&
         uisettings::Named(s, "startAxis", startAxis,
                           {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}}, error) &&
         uisettings::Named(s, "constraint", constraint,
                           {{"Flexible", Constraint::Flexible},
                            {"FixedColumnCount", Constraint::FixedColumnCount},
                            {"FixedRowCount", Constraint::FixedRowCount}},
                           error) &&
         settings::Integer(s, "constraintCount", constraintCount, error, 1, 10000);
}

void VerticalLayoutGroup::ApplyLayout() {
  const std::vector<RectTransform*>& children = Children();
  if (children.empty()) return;
  const Vec2 size = Size();
  const float innerW = size.x - padding.left - padding.right;
  const float innerH = size.y - padding.top - padding.bottom;
  // The return on an empty list also protects this line: size() is unsigned, and 0 - 1 would wrap
  // to a huge number.
  float stack = spacing * static_cast<float>(children.size() - 1);
  for (const RectTransform* child : children) stack += child->size().y;
  float y = padding.top + (innerH - stack) * AnchorFractionFromTop(childAlignment);
  for (RectTransform* child : children) {
    // Read before Place, which rewrites the anchors and the size delta. The height goes back in
    // unchanged, so repeated passes keep it.
    const Vec2 own = child->size();
    const float width = childForceExpandWidth ? innerW : own.x;
    // A forced width equals the inner width, leaving no spare, so horizontal alignment matters
    // only for children that keep their own width.
    const float x = padding.left + (innerW - width) * AnchorFractionX(childAlignment);
    Place(*child, {x, y}, {width, own.y});
    y += own.y + spacing;
  }
}

bool VerticalLayoutGroup::Configure(const JsonValue& s, std::string& error) {
  return ConfigureLayout(s, error) && uisettings::Number(s, "spacing", spacing, error, -1e5f, 1e5f) &&
         settings::Boolean(s, "childForceExpandWidth", childForceExpandWidth, error);
}

}  // namespace engine
