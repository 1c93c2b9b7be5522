// The UI widgets without a window: rect placement, layout groups, draw and raycast order, taps,
// buttons, the hollow mask, sliders and prefab settings. The fake device's screen is 1080 × 1920.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDrawList.h"

namespace {

using engine::UiRect;
using engine::Vec2;

// One frame at 60 Hz, in seconds. Tests that wait for a tween count frames with it: twelve ticks
// come to 0.2 s, enough for a 0.1 s move to finish.
constexpr float kStep = 1.0f / 60.0f;

// Compares each edge within a thousandth of a pixel, because the rects come out of float
// arithmetic. The checks are EXPECTs, so a wrong rect reports every field that is off, and `what`
// tells which table row it belongs to.
void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

/// Takes every pointer event it is sent, to check what the event system delivers.
class Recorder : public engine::Component, public engine::IPointerHandler {
  ENGINE_COMPONENT(Recorder)
 public:
  // Every bit is set, so HandledPointerEvents claims all kinds of events and the event system has
  // no reason to pass this component over for a parent.
  uint32_t handles = ~0u;
  // Kept in order of arrival, so a test can compare a whole sequence and catch a missing, extra or
  // misplaced event.
  std::vector<std::string> events;
  int lastClickCount = 0;
  uint32_t HandledPointerEvents() const override { return handles; }
  void OnPointerDown(const engine::PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(const engine::PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(const engine::PointerEventData& d) override {
    events.push_back("click");
    lastClickCount = d.clickCount;
  }
  void OnPointerEnter(const engine::PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(const engine::PointerEventData&) override { events.push_back("exit"); }
  void OnBeginDrag(const engine::PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(const engine::PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(const engine::PointerEventData&) override { events.push_back("end"); }
};

// Googletest builds a new fixture for each test, so every test starts with its own engine holding
// one root canvas and no widgets. The node pointers handed out are borrowed from the engine and
// last until the node is destroyed.
class Ui : public testing::Test {
 protected:
  engine::Engine engine;
  engine::Node* canvas = nullptr;

  void SetUp() override {
    canvas = engine.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  // Sets all five inputs of a rect, adding the RectTransform if the node lacks one. The size is
  // the span between the anchors plus `sizeDelta`, and `position` is the offset of the pivot from
  // the anchor point. For example, anchors 0 to 1 across 1080 pixels with a delta of -40 give a
  // width of 1040.
  static engine::RectTransform* Place(engine::Node* n, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                      Vec2 position, Vec2 sizeDelta) {
    auto* rt = n->GetComponent<engine::RectTransform>();
    if (rt == nullptr) rt = n->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  /// A node whose rect is `r` in canvas space, anchored at its parent's bottom-left corner.
  engine::Node* Panel(const char* name, engine::Node* parent, UiRect r) {
    engine::Node* n = engine.CreateNode(name, parent);
    const UiRect p = engine::UiFrameOf(*parent).local;
    const engine::UiFrame f = engine::UiFrameOf(*parent);
    // The parent's rect is relative to its own pivot, so its lower corner must be mapped to canvas
    // pixels before it can be subtracted from `r`. A child at (100, 150) in a parent whose corner
    // is at (100, 100) gets the anchored position (0, 50). The difference is used as a local
    // offset without rescaling, so the parent must be unscaled and unrotated.
    const Vec2 corner = f.toCanvas.Apply(p.min());
    Place(n, {0, 0}, {0, 0}, {0, 0}, {r.x - corner.x, r.y - corner.y}, {r.width, r.height});
    return n;
  }
  engine::Image* Picture(const char* name, engine::Node* parent, UiRect r) {
    return Panel(name, parent, r)->AddComponent<engine::Image>();
  }
  // With no parent the node becomes a root canvas, so its order is compared directly with that of
  // the fixture's canvas.
  engine::Node* RootCanvas(const char* name, int order) {
    engine::Node* n = engine.CreateNode(name);
    n->AddComponent<engine::Canvas>()->sortingOrder = order;
    return n;
  }
  /// Press and release at `p` in one frame; true when the world saw the press.
  bool Tap(Vec2 p) {
    // Both events are queued before the single Tick, so the press and the release are handled in
    // the same frame. The result has to be read before another Tick, since it describes the frame
    // just run. False means that the UI consumed the press.
    engine.input().Push({engine::PointerPhase::Down, p, 0});
    engine.input().Push({engine::PointerPhase::Up, p, 0});
    engine.Tick(kStep);
    return engine.input().GetMouseButtonDown();
  }
  // Queues the event without running a frame. Several calls before one Tick are therefore
  // delivered together, in the order they were pushed.
  void Push(engine::PointerPhase phase, Vec2 p) { engine.input().Push({phase, p, 0}); }
  // Builds a new list on each call, so changes to canvases and nodes show up without a Tick.
  std::vector<std::string> DrawOrder() {
    engine::UiDrawList list;
    list.Build(engine);
    std::vector<std::string> names;
    for (const engine::UiItem& item : list.items()) names.push_back(item.node->name());
    return names;
  }
  // Returns an empty name on a miss, so a failed hit shows as a mismatch instead of reading a null
  // node.
  std::string HitName(Vec2 p) {
    const engine::UiHit hit = engine.eventSystem().Raycast(p);
    return hit ? hit.node->name() : "";
  }
};

TEST_F(Ui, RectFollowsAnchorsPivotPositionAndSize) {
  // In the top left case the anchor is (0, 1920) and the position (20, -30) puts the pivot at (20,
  // 1890). That pivot is the rect's top left corner, so its lower edge is 1890 - 50 = 1840. In the
  // last case the anchors span 270 to 810 and 480 to 1440, and the offset (10, 20) moves that 540
  // by 960 span to (280, 500).
  const struct {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect want;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      {"top left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 100, 50}},
      {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {1020, 10, 50, 50}},
      {"pivot at its own corner",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {100, 100},
       {540, 960, 100, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 1040, 1860}},
      {"stretched across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 80}, {0, 1020, 1080, 80}},
      {"stretched over the middle",
       {0.25f, 0.25f},
       {0.75f, 0.75f},
       {0, 0},
       {10, 20},
       {0, 0},
       {280, 500, 540, 960}},
  };
  for (const auto& c : cases) {
    engine::Node* n = engine.CreateNode(c.what, canvas);
    const engine::RectTransform* rt = Place(n, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    // Read straight after placement with no Tick between, so the rect has to be worked out from
    // the current settings.
    ExpectRect(rt->Rect(), c.want, c.what);
    EXPECT_TRUE(rt->ContainsScreenPoint(c.want.center())) << c.what;
    // One pixel left of the left edge must miss, which catches a hit area that is wider than the
    // rect.
    EXPECT_FALSE(rt->ContainsScreenPoint({c.want.x - 1, c.want.y})) << c.what;
  }
}

TEST_F(Ui, ChildrenNestInTheirParentsRectAndNodesWithoutOneFillTheirParent) {
  engine::Node* box = Panel("Box", canvas, {100, 200, 400, 400});
  engine::Node* inner = engine.CreateNode("Inner", box);
  // The box is 400 wide and the delta takes off 20, leaving 380 centred in it, which is a margin
  // of 10 on each side.
  Place(inner, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  ExpectRect(inner->GetComponent<engine::RectTransform>()->Rect(), {110, 210, 380, 380});

  engine::Node* plain = engine.CreateNode("Plain", box);  // no RectTransform
  engine::Node* corner = engine.CreateNode("Corner", plain);
  // The plain node passes the box's rect on, so the top right anchor is the box's corner at (500,
  // 600). With the pivot on the same corner, a 50 pixel square starts at (450, 550).
  const auto* cornerRt = Place(corner, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  ExpectRect(cornerRt->Rect(), {450, 550, 50, 50});

  // Scaling reaches the grandchild through the node without a rect. Its corner is 350 from the
  // pivot on both axes, which halves to 175, so it lands at (100 + 175, 200 + 175) and its size
  // halves to 25.
  box->SetLocalScale({0.5f, 0.5f, 1});  // about the box's pivot, its bottom-left corner
  ExpectRect(cornerRt->Rect(), {275, 375, 25, 25});
  // The local rect is measured from the pivot at the centre, hence the negative half sizes, while
  // Rect() in the other checks counts from the screen's lower left corner.
  ExpectRect(engine::UiFrameOf(*canvas).local, {-540, -960, 1080, 1920}, "a root canvas covers the screen");
}

TEST_F(Ui, NodePositionsReadAsCanvasPixelsAndMovesShiftTheAnchoredPosition) {
  engine::Node* n = engine.CreateNode("Badge", canvas);
  engine::RectTransform* rt = Place(n, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50});
  engine.Tick(kStep);  // the root canvas settles at the screen centre
  // A node's position is its pivot, here the top left corner, so y is 1920 - 30 = 1890 and not the
  // rect's lower edge at 1840.
  EXPECT_NEAR(n->position().x, 20, 1e-3);
  EXPECT_NEAR(n->position().y, 1890, 1e-3);

  // Writing the node's position must feed back into the anchored position, or the next layout
  // would put the node back where it was. The move adds (10, -5) to (20, -30), and the rect's
  // lower edge becomes 1920 - 35 - 50 = 1835.
  n->SetLocalPosition(n->localPosition() + engine::Vec3{10, -5, 0});  // as a move tween does
  EXPECT_NEAR(rt->anchoredPosition().x, 30, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().y, -35, 1e-3);
  ExpectRect(rt->Rect(), {30, 1835, 100, 50});

  // The given point is where the pivot goes, in canvas pixels, whatever the anchors are. The
  // node's own position must agree at once, without a Tick.
  rt->SetCanvasPosition({500, 500});
  EXPECT_NEAR(rt->canvasPosition().x, 500, 1e-3);
  EXPECT_NEAR(rt->canvasPosition().y, 500, 1e-3);
  EXPECT_NEAR(n->position().y, 500, 1e-3);

  // A rect made from a document stands in place at once, before the frame's end lays it out.
  engine::JsonValue doc;
  std::string error;
  ASSERT_TRUE(engine::ParseJson(R"({"name": "Made", "components": [{"$type": "RectTransform",
      "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [40, -60]}]})",
                                doc, error))
      << error;
  auto tree = engine.resources().BuildTree(doc, error);
  ASSERT_NE(tree, nullptr) << error;
  // Ownership of the tree passes to the engine here, so from now on only the returned pointer may
  // be used. No Tick follows before the position is read, and 1920 - 60 gives 1860.
  engine::Node* made = engine.Adopt(std::move(tree), canvas);
  EXPECT_NEAR(made->position().x, 40, 1e-3);
  EXPECT_NEAR(made->position().y, 1860, 1e-3);
}

TEST_F(Ui, MoveTweensOnRectTransformsGoStraightToWhereTheyAreSentAcrossFrames) {
  engine::Node* area = engine.CreateNode("Area", canvas);
  Place(area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {10, 10});
  // A parent scale other than 1 makes local units differ from canvas pixels, so mixing up the two
  // spaces in the write-back would show as drift or a wrong end point.
  area->SetLocalScale({0.8f, 0.8f, 1});
  engine::Node* n = engine.CreateNode("Figure", area);
  engine::RectTransform* rt = Place(n, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // The canvas has to settle first, otherwise `start` would be read before the node stands at its
  // canvas position and the target would be off.
  engine.Tick(kStep);
  const float start = n->position().x;
  engine::DOMoveX(n, start + 400, 0.1f);
  float last = start;
  for (int f = 0; f < 12; ++f) {  // the rect transform writes the position back every frame
    engine.Tick(kStep);
    // Each frame may move forward or stand still, but not step back or pass the target. Twelve
    // frames last twice as long as the tween, so the later ones also check that the node stays
    // where it arrived.
    EXPECT_GE(n->position().x, last - 1e-3f) << "frame " << f;
    EXPECT_LE(n->position().x, start + 400 + 1e-3f) << "frame " << f;
    last = n->position().x;
  }
  EXPECT_NEAR(n->position().x, start + 400, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().x, 500, 1e-2) << "400 canvas pixels are 500 in the area's scaled space";

  // The second move starts from inside the first one's completion callback, so starting a tween
  // during the tween update has to work. Twenty frames are about 0.33 s, which covers both 0.1 s
  // moves. The callback holds a plain pointer, so the node must outlive the first move.
  engine::DOLocalMove(n, {-10, 0, 0}, 0.1f).OnComplete([n] { engine::DOLocalMove(n, {0, 0, 0}, 0.1f); });
  for (int f = 0; f < 20; ++f) engine.Tick(kStep);
  EXPECT_NEAR(n->localPosition().x, 0, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().x, 0, 1e-3);
}

// The parent's top right corner is (500, 500), so the child's corner is at (490, 490) and its rect
// starts 60 lower on both axes, at 430.
TEST_F(Ui, ACornerAnchoredChildFollowsItsParentWhenTheParentResizes) {
  engine::Node* skin = Panel("Skin", canvas, {100, 100, 400, 400});
  engine::Node* close = engine.CreateNode("Btn_Close", skin);
  const auto* rt = Place(close, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 60});
  ExpectRect(rt->Rect(), {430, 430, 60, 60});
  // The skin's pivot is its lower left corner, so it grows up and to the right and its far corner
  // moves to (900, 700). The child's rect is checked before the Tick, and its node position after
  // it.
  skin->GetComponent<engine::RectTransform>()->SetSize({800, 600});
  ExpectRect(rt->Rect(), {830, 630, 60, 60});
  engine.Tick(kStep);
  EXPECT_NEAR(close->position().x, 890, 1e-3) << "the node itself moved with the anchor";
  EXPECT_NEAR(close->position().y, 690, 1e-3);
}

TEST_F(Ui, GridLayoutFillsRowsFromTheTopLeftAndSkipsInactiveChildren) {
  engine::Node* grid = Panel("Grid", canvas, {0, 0, 1080, 1920});
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  // The order is left, right, top, bottom: the cells start 10 from the left and 20 below the top.
  layout->padding = {10, 10, 20, 20};
  layout->cellSize = {100, 80};
  layout->spacing = {5, 6};
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 3;
  std::vector<engine::RectTransform*> cells;
  for (int i = 0; i < 6; ++i) {
    engine::Node* cell = engine.CreateNode("Cell" + std::to_string(i), grid);
    cells.push_back(Place(cell, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}));
  }
  // An inactive child must give up its slot, not leave a gap, so Cell2 moves into the second
  // column of the first row.
  cells[1]->node()->SetActive(false);
  engine.Tick(kStep);  // laid out in LateUpdate
  const std::vector<int> shown = {0, 2, 3, 4, 5};
  for (size_t k = 0; k < shown.size(); ++k) {
    // The row and column come from the place among the shown cells, not from the child index.
    // Cell4 is fourth in `shown`, so k is 3, which gives column 0 of row 1 and a top edge of 1900
    // - 86 = 1814.
    const int column = static_cast<int>(k) % 3, row = static_cast<int>(k) / 3;
    const float x = 10 + column * 105.0f, top = 1920 - 20 - row * 86.0f;
    ExpectRect(cells[shown[k]]->Rect(), {x, top - 80, 100, 80}, "cell " + std::to_string(shown[k]));
  }

  layout->childAlignment = engine::TextAnchor::UpperCenter;
  layout->startCorner = engine::GridLayoutGroup::Corner::UpperRight;
  // Lays the children out at once, so the new settings can be checked without running a frame.
  layout->ApplyLayout();
  // Three cells and two gaps make a block of 3 × 100 + 2 × 5 = 310, centred in the 1060 left by
  // the padding, so it starts at 385. Filling from the right puts the first cell two steps of 105
  // along, at 595.
  const float blockLeft = 10 + (1060 - 310) / 2.0f;
  ExpectRect(cells[0]->Rect(), {blockLeft + 210, 1820, 100, 80}, "the first cell is at the right");
}

TEST_F(Ui, VerticalLayoutStacksChildrenWithSpacingPaddingAndAlignment) {
  engine::Node* list = Panel("List", canvas, {100, 100, 600, 1000});
  auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
  layout->padding = {10, 20, 30, 40};
  layout->spacing = 5;
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  // Rows keep their own width of 100 and are centred in the padded 570, so x is 110 + (570 - 100)
  // / 2 = 345. The first row's lower edge is 1100 - 30 - 50 = 1020, and each later row goes below
  // it by its own height plus 5.
  layout->childForceExpandWidth = false;
  std::vector<engine::RectTransform*> rows;
  for (float h : {50.0f, 60.0f, 70.0f})
    rows.push_back(Place(engine.CreateNode("Row", list), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, h}));
  layout->ApplyLayout();
  ExpectRect(rows[0]->Rect(), {345, 1020, 100, 50});
  ExpectRect(rows[1]->Rect(), {345, 955, 100, 60});
  ExpectRect(rows[2]->Rect(), {345, 880, 100, 70});

  layout->childForceExpandWidth = true;
  layout->childAlignment = engine::TextAnchor::LowerLeft;
  // The hidden row must take both its height and one gap out of the stack. Row 0 then starts at
  // 140 + 70 + 5 = 215, still above row 2 although the stack is now aligned to the bottom.
  rows[1]->node()->SetActive(false);
  layout->ApplyLayout();
  // Stack of 50 + 5 + 70 at the bottom of the padded rect (bottom edge at 100 + 40).
  ExpectRect(rows[2]->Rect(), {110, 140, 570, 70});
  ExpectRect(rows[0]->Rect(), {110, 215, 570, 50});
}

TEST_F(Ui, DrawOrderIsCanvasOrderThenHierarchyDepthFirst) {
  // Created before Low although it draws after it, so a list that followed creation order would
  // fail.
  engine::Node* high = RootCanvas("High", 10);
  Picture("HighA", high, {0, 0, 100, 100});
  engine::Node* low = RootCanvas("Low", 5);
  engine::Image* lowA = Picture("LowA", low, {0, 0, 100, 100});
  Picture("LowAChild", lowA->node(), {0, 0, 50, 50});
  Picture("LowB", low, {0, 0, 100, 100});
  engine::Node* nested = engine.CreateNode("Nested", high);
  // This order of 1 has no effect while `overrideSorting` is off. Once that is on, the nested
  // canvas sorts on its own, and 1 places it before Low at 5 and High at 10.
  nested->AddComponent<engine::Canvas>()->sortingOrder = 1;
  Picture("NestedA", nested, {0, 0, 10, 10});
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"LowA", "LowAChild", "LowB", "HighA", "NestedA"}))
      << "a nested canvas draws with the canvas above it";

  nested->GetComponent<engine::Canvas>()->overrideSorting = true;
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"NestedA", "LowA", "LowAChild", "LowB", "HighA"}));

  // Three ways of hiding are mixed here. LowAChild and LowB keep their images enabled, so they
  // vanish through the disabled canvas alone. NestedA is a sibling of HighA, not its child, so it
  // stays.
  low->GetComponent<engine::Canvas>()->SetEnabled(false);
  lowA->SetEnabled(false);
  high->Find("HighA")->SetActive(false);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"NestedA"}));
}

TEST_F(Ui, TheTopmostRaycastTargetTakesTheTap) {
  engine::Node* high = RootCanvas("High", 10);
  engine::Image* dialog = Picture("Dialog", high, {100, 100, 300, 300});
  // Fills the screen behind the other pictures on this canvas, so any point that falls through
  // them lands on a known name.
  Picture("Panel", canvas, {0, 0, 1080, 1920});
  engine::Image* back = Picture("Back", canvas, {100, 100, 100, 100});
  // Overlaps Back from x = 150 to 200, so the point (160, 120) lies in both and their order
  // decides.
  engine::Image* front = Picture("Front", canvas, {150, 100, 100, 100});
  Picture("Child", back->node(), {100, 150, 20, 20});

  EXPECT_EQ(HitName({120, 120}), "Dialog") << "a higher canvas is above, whatever the scene order";
  dialog->raycastTarget = false;
  EXPECT_EQ(HitName({160, 120}), "Front") << "a later sibling is above";
  EXPECT_EQ(HitName({110, 160}), "Child") << "a child is above its parent";
  front->node()->SetActive(false);
  EXPECT_EQ(HitName({160, 120}), "Back");
  // The group sits on Back, yet the point tested lies on its child, which shows that the setting
  // is inherited.
  back->node()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(HitName({110, 160}), "Panel") << "the group lets taps through its whole subtree";
  EXPECT_TRUE(engine.eventSystem().IsPointerOverUi({1000, 1000}));
  canvas->SetActive(false);
  EXPECT_FALSE(engine.eventSystem().IsPointerOverUi({1000, 1000}));
}

TEST_F(Ui, TapsOnUiAreConsumedAndTapsElsewhereReachTheWorld) {
  engine::Image* bar = Picture("Bar", canvas, {0, 1700, 1080, 220});
  EXPECT_FALSE(Tap({500, 1800}));
  EXPECT_TRUE(Tap({500, 800}));
  bar->raycastTarget = false;
  EXPECT_TRUE(Tap({500, 1800}));
  bar->raycastTarget = true;
  bar->color.a = 0;
  EXPECT_FALSE(Tap({500, 1800})) << "an invisible target still blocks";

  // A press that began in the world ends in the world, even released over the UI.
  Push(engine::PointerPhase::Down, {500, 800});
  // The press gets a frame of its own, so it already belongs to the world when the release
  // arrives. The bar is a raycast target again by then, and the release at y = 1800 falls on it.
  engine.Tick(kStep);
  EXPECT_TRUE(engine.input().GetMouseButton());
  Push(engine::PointerPhase::Up, {500, 1800});
  engine.Tick(kStep);
  EXPECT_TRUE(engine.input().GetMouseButtonUp());
  EXPECT_FALSE(engine.input().GetMouseButton());
}

TEST_F(Ui, AButtonClicksOnDownAndUpOverItself) {
  engine::Image* a = Picture("Btn_A", canvas, {100, 100, 200, 100});
  auto* buttonA = a->node()->AddComponent<engine::Button>();
  engine::Image* b = Picture("Btn_B", canvas, {400, 100, 200, 100});
  auto* buttonB = b->node()->AddComponent<engine::Button>();
  // The label covers part of the button and has no pointer handler of its own, so the event has to
  // climb to the nearest parent that takes it.
  auto* label = Panel("Label", a->node(), {120, 120, 100, 40})->AddComponent<engine::Text>();
  label->text = "OK";
  int clicksA = 0, clicksB = 0;
  buttonA->onClick.AddListener([&] { ++clicksA; });
  buttonB->onClick.AddListener([&] { ++clicksB; });

  Tap({150, 150});
  EXPECT_EQ(clicksA, 1);
  Tap({130, 130});
  EXPECT_EQ(clicksA, 2) << "a tap on the label reaches the button above it";

  Push(engine::PointerPhase::Down, {150, 150});
  Push(engine::PointerPhase::Up, {450, 150});
  engine.Tick(kStep);
  EXPECT_EQ(clicksA, 2);
  EXPECT_EQ(clicksB, 0) << "down on one button and up on another clicks neither";

  // The pointer leaves the button and returns within one press. What counts is that the release is
  // over the button that took the press, not the path between.
  Push(engine::PointerPhase::Down, {150, 150});
  Push(engine::PointerPhase::Move, {700, 700});
  Push(engine::PointerPhase::Up, {160, 150});
  engine.Tick(kStep);
  EXPECT_EQ(clicksA, 3) << "leaving and coming back still clicks";

  buttonA->interactable = false;
  // Turning off `interactable` stops the click but not the raycast, so the button's image still
  // consumes the tap.
  EXPECT_FALSE(Tap({150, 150})) << "the world still does not see it";
  EXPECT_EQ(clicksA, 3);
  buttonA->interactable = true;
  // The button's own flag is on again here, so it is the group on a parent that holds the click
  // back.
  canvas->AddComponent<engine::CanvasGroup>()->interactable = false;
  Tap({150, 150});
  EXPECT_EQ(clicksA, 3);
}

TEST_F(Ui, AClickListenerMayClearTheListenersAndDestroyTheButton) {
  engine::Image* a = Picture("Btn_Close", canvas, {100, 100, 200, 100});
  auto* button = a->node()->AddComponent<engine::Button>();
  int calls = 0;
  // The first listener clears the list it is being called from and then still uses its captured
  // `button`. The event therefore has to keep the running callbacks alive until the call ends, and
  // the second listener still runs. That one must not touch the button, which has been destroyed
  // by then.
  button->onClick.AddListener([&] {
    ++calls;
    button->onClick.RemoveAllListeners();
    engine.Destroy(button->node());
  });
  button->onClick.AddListener([&] { ++calls; });
  Tap({150, 150});
  EXPECT_EQ(calls, 2) << "the click runs over the listeners it started with";
  EXPECT_EQ(canvas->childCount(), 0u);
  // With the button gone nothing covers this point, so the same tap now reaches the world.
  EXPECT_TRUE(Tap({150, 150}));
}

TEST_F(Ui, PointerHandlersGetUpClickCountsAndDrags) {
  engine::Image* pad = Picture("Pad", canvas, {0, 0, 500, 500});
  auto* recorder = pad->node()->AddComponent<Recorder>();
  Tap({100, 100});
  // The second tap comes about 0.12 s after the first, which is close enough to raise the count.
  // The full second waited later starts it again at 1.
  engine.Tick(0.1f);
  Tap({100, 100});
  EXPECT_EQ(recorder->lastClickCount, 2) << "a quick second click counts as a double click";
  engine.Tick(1.0f);
  Tap({100, 100});
  EXPECT_EQ(recorder->lastClickCount, 1);

  // The taps above were recorded too, so they are dropped before the drag sequence is compared.
  recorder->events.clear();
  Push(engine::PointerPhase::Down, {100, 100});
  Push(engine::PointerPhase::Move, {105, 100});  // within the drag threshold
  Push(engine::PointerPhase::Move, {130, 100});
  Push(engine::PointerPhase::Move, {900, 100});  // drags go on outside the target
  Push(engine::PointerPhase::Up, {900, 100});
  engine.Tick(kStep);
  // The 5 pixel move leaves no event. The 30 pixel move gives both "begin" and "drag", and the
  // next one gives "drag" again. The release is delivered before the end of the drag, and no click
  // follows a drag.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
}

TEST_F(Ui, AHollowMaskLetsTapsThroughItsHoleOnly) {
  engine::Image* under = Picture("Btn_Under", canvas, {400, 800, 300, 300});
  int clicks = 0;
  under->node()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  engine::Node* guide = RootCanvas("Guide", 100);
  // The mark has a rect but no image, so it shapes the hole without taking taps itself.
  engine::Node* mark = Panel("Mark", guide, {450, 850, 100, 100});
  engine::Image* shade = Picture("Shade", guide, {0, 0, 1080, 1920});
  shade->color = {0, 0, 0, 0.7f};
  shade->raycastTarget = false;  // the mask blocks by itself
  auto* mask = shade->node()->AddComponent<engine::HollowOutMask>();
  mask->targetPath = "Guide/Mark";

  Tap({500, 900});
  EXPECT_EQ(clicks, 1) << "inside the hole the UI below takes the tap";
  // This point is inside Btn_Under, which reaches to (700, 1100), but outside the hole, which ends
  // at (550, 950). The button not counting the tap shows that the mask stopped it.
  EXPECT_FALSE(Tap({650, 1050})) << "outside the hole the mask takes it";
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Tap({100, 100}));

  // The mark's pivot is its lower left corner, so the hole now covers 100 to 200 on both axes and
  // the old place is closed again.
  mark->GetComponent<engine::RectTransform>()->SetCanvasPosition({100, 100});
  EXPECT_TRUE(Tap({120, 120})) << "the hole follows its target; nothing but the world is below";
  EXPECT_FALSE(Tap({500, 900}));

  mask->padding = {30, 30};
  EXPECT_TRUE(Tap({180, 180}));
  mark->SetActive(false);
  EXPECT_FALSE(Tap({120, 120})) << "without a target the mask blocks everywhere";
  mask->ClearHole();
  // The mark is still inactive, so the opening at (120, 120) must come from this fixed rect.
  mask->SetHole({0, 0, 200, 200});
  EXPECT_TRUE(Tap({120, 120}));
}

TEST_F(Ui, SliderClampsRoundsAndDrivesItsFill) {
  engine::Node* bar = Panel("Slider", canvas, {0, 0, 500, 40});
  engine::Node* fill = engine.CreateNode("Fill", bar);
  engine::RectTransform* fillRt = Place(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* slider = bar->AddComponent<engine::Slider>();
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The value stays at 0 when the range grows, so nothing is reported and `seen` begins with the
  // first SetValue.
  slider->SetMaxValue(10);
  slider->SetFillRect(fillRt);

  // 15 is clamped to 10, so setting 10 after it changes nothing. That is why four calls leave
  // three entries in `seen`.
  const struct { float set, want; } values[] = {{3.25f, 3.25f}, {-5, 0}, {15, 10}, {10, 10}};
  for (const auto& v : values) {
    slider->SetValue(v.set);
    EXPECT_FLOAT_EQ(slider->value(), v.want) << v.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{3.25f, 0, 10})) << "setting the same value again tells nobody";
  ExpectRect(fillRt->Rect(), {0, 0, 500, 40});
  slider->SetValue(2.5f);
  // The fill takes the value's share of the bar: 2.5 of 10 is a quarter of 500, so 125.
  ExpectRect(fillRt->Rect(), {0, 0, 125, 40});

  // Turning on whole numbers rounds the current value at once, with the half in 2.5 going up to 3.
  slider->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  slider->SetValue(6.6f);
  EXPECT_FLOAT_EQ(slider->value(), 7);
  slider->SetMaxValue(5);
  EXPECT_FLOAT_EQ(slider->value(), 5) << "a smaller range clamps the value";
  EXPECT_FLOAT_EQ(seen.back(), 5);

  // The image is added after the fill rect was set, so the slider has to look for it when the
  // value changes. With the maximum now 5, a value of 1 is a share of 0.2.
  auto* picture = fill->AddComponent<engine::Image>();
  picture->type = engine::ImageType::Filled;
  picture->fillMethod = engine::FillMethod::Horizontal;
  slider->SetValue(1);
  EXPECT_FLOAT_EQ(picture->fillAmount, 0.2f) << "a filled image takes the share as its fill amount";
}

TEST_F(Ui, CanvasGroupAlphasMultiplyAndFade) {
  auto* outer = canvas->AddComponent<engine::CanvasGroup>();
  engine::Image* picture = Picture("Picture", canvas, {0, 0, 10, 10});
  auto* inner = picture->node()->AddComponent<engine::CanvasGroup>();
  inner->SetAlpha(0.5f);
  engine::DOFade(outer, 0.5f, 1.0f);
  // Runs the whole one second fade, so the outer group ends at 0.5 and the product with the inner
  // 0.5 is 0.25. The draw list and AlphaAt must agree on it.
  engine.RunFor(1.0);
  engine::UiDrawList list;
  list.Build(engine);
  // An ASSERT, because the next check reads the first item and must not run on an empty list.
  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_NEAR(list.items()[0].alpha, 0.25f, 1e-4);
  EXPECT_NEAR(engine::CanvasGroup::AlphaAt(*picture->node()), 0.25f, 1e-4);
}

TEST_F(Ui, PrefabsConfigureTheWidgets) {
  engine::JsonValue doc;
  std::string error;
  ASSERT_TRUE(engine::ParseJson(R"({"name": "Dialog", "components": [{"$type": "Canvas", "sortingOrder": 200,
      "overrideSorting": true}, {"$type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
    "children": [
      {"name": "Bg", "components": [{"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [-100, -200]}, {"$type": "Image", "color": "#FF000080", "cornerRadius": 24}]},
      {"name": "Bar", "components": [{"$type": "RectTransform", "sizeDelta": [400, 30]},
          {"$type": "Slider", "maxValue": 4, "value": 9, "wholeNumbers": true, "fillRect": "Fill"}],
       "children": [{"name": "Fill", "components": [{"$type": "RectTransform"},
          {"$type": "Image", "fillMethod": "Radial360", "fillClockwise": false}]}]},
      {"name": "Title", "components": [{"$type": "Text", "text": "<size=40>Hi</size>", "alignment": "MiddleCenter",
          "wrap": false, "lineSpacing": 1.5, "fontStyle": "Bold", "raycastTarget": false,
          "outlineColor": [0, 0, 0.5, 1], "outlineWidth": 3}]},
      {"name": "Btn_Ok", "components": [{"$type": "Button", "interactable": false}]},
      {"name": "Grid", "components": [{"$type": "GridLayoutGroup", "cellSize": [90, 90], "padding": 8,
          "constraint": "FixedColumnCount", "constraintCount": 4, "childAlignment": "UpperCenter"}]},
      {"name": "Mask", "components": [{"$type": "HollowOutMask", "target": "Bg", "hole": [1, 2, 3, 4]}]}]})",
                                doc, error))
      << error;
  auto tree = engine.resources().BuildTree(doc, error);
  ASSERT_NE(tree, nullptr) << error;
  engine::Node* dialog = engine.Adopt(std::move(tree), canvas);
  EXPECT_EQ(dialog->GetComponent<engine::Canvas>()->sortingOrder, 200);
  EXPECT_FALSE(dialog->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  const auto* bg = dialog->Find("Bg")->GetComponent<engine::Image>();
  // The last two hex digits are the alpha: 80 in hex is 128, so 128 / 255.
  EXPECT_EQ(bg->color, (engine::Color{1, 0, 0, 128 / 255.0f}));
  // The dialog has no RectTransform and so fills the canvas. The picture is stretched over it with
  // 100 and 200 taken off, and the default centred pivot halves these into margins of 50 and 100.
  ExpectRect(dialog->Find("Bg")->GetComponent<engine::RectTransform>()->Rect(), {50, 100, 980, 1720});
  const auto* slider = dialog->Find("Bar")->GetComponent<engine::Slider>();
  // The document asks for 9, which the maximum of 4 clamps.
  EXPECT_FLOAT_EQ(slider->value(), 4);
  const auto* fill = dialog->Find("Bar/Fill")->GetComponent<engine::Image>();
  EXPECT_TRUE(fill->filled()) << "naming a fill method makes the image Filled";
  EXPECT_EQ(fill->effectiveFillOrigin(), engine::FillOrigin::Top);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f) << "the awoken slider drives its fill";
  const auto* title = dialog->Find("Title")->GetComponent<engine::Text>();
  EXPECT_EQ(title->alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(title->fontStyle, engine::FontStyle::Bold);
  EXPECT_FALSE(title->wrap);
  EXPECT_EQ(title->outlineColor, (engine::Color{0, 0, 0.5f, 1}));
  EXPECT_FLOAT_EQ(title->outlineWidth, 3);
  EXPECT_FALSE(dialog->Find("Btn_Ok")->GetComponent<engine::Button>()->interactable);
  const auto* grid = dialog->Find("Grid")->GetComponent<engine::GridLayoutGroup>();
  EXPECT_EQ(grid->constraintCount, 4);
  // The document gives the padding as the single number 8, and it has to reach the individual
  // sides.
  EXPECT_EQ(grid->padding.top, 8);
  auto* mask = dialog->Find("Mask")->GetComponent<engine::HollowOutMask>();
  // Bg is a sibling of the mask, so the name is not looked up among the mask's own children alone.
  EXPECT_EQ(mask->target(), dialog->Find("Bg")->GetComponent<engine::RectTransform>());
}

TEST_F(Ui, BadWidgetSettingsNameTheKey) {
  // Each message is a fragment that the error has to contain, so wording around it may change but
  // the key must stay. In the anchor case 0.6 exceeds 0.5 on x alone, which is enough to reject
  // it. "Left" is refused as a fill origin because it is paired with a vertical fill.
  const struct {
    const char* component;
    const char* message;
  } cases[] = {
      {R"({"$type": "RectTransform", "anchorMin": [2, 0]})", "anchorMin: expected [x, y]"},
      {R"({"$type": "RectTransform", "anchorMin": [0.6, 0], "anchorMax": [0.5, 1]})",
       "must not exceed anchorMax"},
      {R"({"$type": "RectTransform", "sizeDelta": "big"})", "sizeDelta"},
      {R"({"$type": "Image", "type": "Sliced"})", "type: expected one of Simple, Filled"},
      {R"({"$type": "Image", "color": "#12"})", "color: expected"},
      {R"({"$type": "Image", "color": [1, 2, 3]})", "color: expected"},
      {R"({"$type": "Image", "fillMethod": "Vertical", "fillOrigin": "Left"})", "fillOrigin"},
      {R"({"$type": "Image", "fillAmount": 1.5})", "fillAmount"},
      {R"({"$type": "Text", "alignment": "Middle"})", "alignment: expected UpperLeft"},
      {R"({"$type": "Text", "fontSize": 0})", "fontSize"},
      {R"({"$type": "Text", "lineSpacing": -1})", "lineSpacing"},
      {R"({"$type": "Text", "outlineWidth": 40})", "outlineWidth"},
      {R"({"$type": "Text", "outlineColor": "dark"})", "outlineColor: expected"},
      {R"({"$type": "CanvasGroup", "alpha": 2})", "alpha: expected a number from 0 to 1"},
      {R"({"$type": "Canvas", "sortingOrder": "top"})", "sortingOrder"},
      {R"({"$type": "Slider", "minValue": 5, "maxValue": 1})", "minValue: must not exceed maxValue"},
      {R"({"$type": "Slider", "direction": "Up"})", "direction"},
      {R"({"$type": "GridLayoutGroup", "constraintCount": 0})", "constraintCount"},
      {R"({"$type": "VerticalLayoutGroup", "padding": [1, 2]})", "padding"},
      {R"({"$type": "HollowOutMask", "hole": [0, 0, -1, 5]})", "hole"},
      {R"({"$type": "Button", "interactable": 1})", "interactable"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that an error from an earlier case cannot satisfy a later one.
    engine::JsonValue doc;
    std::string error;
    // The text must parse, so that the refusal checked next comes from the widget's settings and
    // not from broken JSON.
    ASSERT_TRUE(
        engine::ParseJson(std::string(R"({"name": "W", "components": [)") + c.component + "]}", doc, error));
    // One bad setting makes the whole build return null, so a caller gets no half-configured tree.
    EXPECT_EQ(engine.resources().BuildTree(doc, error), nullptr) << c.component;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.component << " gave: " << error;
  }
}

}  // namespace
