// Cached UI frames follow every change that affects them. Each case warms every frame of a small UI
// tree, makes one change and compares every node's frame, bit for bit, with one computed from
// scratch down the parent chain; the watched node must have moved, so a stale cache cannot pass.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::UiFrame;
using engine::UiRect;
using engine::Vec2;
using engine::Vec3;

constexpr float kStep = 1.0f / 60.0f;

// The frame without any cache: the root's, then each child's from its parent's.
UiFrame Uncached(const Node& n) {
  // The recursion stops only at a node for which IsUiRoot holds, and parent() is dereferenced
  // without a null check, so the chain above any node passed in has to reach such a root. Nothing
  // is stored on the way, so each call recomputes the whole chain.
  if (engine::IsUiRoot(n)) return engine::UiRootFrame(n);
  return engine::UiChildFrame(Uncached(*n.parent()), n);
}

// EXPECT_EQ on floats has no tolerance, so the cached path must give exactly the numbers of the
// direct one, and a NaN on either side fails. Both arrays must list the fields in the same order.
// In a failure message, values 0 to 5 are toCanvas a, b, c, d, tx, ty and 6 to 9 are local x, y,
// width, height.
void ExpectSameFrame(const UiFrame& got, const UiFrame& want, const std::string& what) {
  const float g[] = {got.toCanvas.a,  got.toCanvas.b, got.toCanvas.c, got.toCanvas.d,  got.toCanvas.tx,
                     got.toCanvas.ty, got.local.x,    got.local.y,    got.local.width, got.local.height};
  const float w[] = {want.toCanvas.a,  want.toCanvas.b, want.toCanvas.c, want.toCanvas.d,  want.toCanvas.tx,
                     want.toCanvas.ty, want.local.x,    want.local.y,    want.local.width, want.local.height};
  for (size_t i = 0; i < std::size(g); ++i) EXPECT_EQ(g[i], w[i]) << what << " value " << i;
}

// scene (plain) > canvas (Canvas) > panel > plain (no rect transform) > child (top-right corner) > leaf
//                                 > other
//                                 > list (vertical layout) > row0, row1 > mark, row2
struct Tree {
  // Not owned here: the device is handed over through the settings, and this pointer is taken
  // before the move because the unique_ptr is null afterwards. A case uses it to change the screen
  // height.
  engine::FakeDevice* device = nullptr;
  std::unique_ptr<engine::Engine> engine;
  Node *scene, *canvas, *panel, *plain, *child, *leaf, *other, *list, *row0, *row1, *mark;

  Tree() {
    engine::EngineSettings settings;
    auto fake = std::make_unique<engine::FakeDevice>();
    device = fake.get();
    settings.device = std::move(fake);
    engine = std::make_unique<engine::Engine>(std::move(settings));
    scene = engine->CreateNode("Scene");
    canvas = scene->AddChild("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Anchors and pivot all sit at the top-left corner, so the panel's own top-left corner lies
    // 100 right of and 200 below the canvas's.
    panel = Rect(canvas, "Panel", {0, 1}, {0, 1}, {0, 1}, {100, -200}, {400, 300});
    plain = panel->AddChild("Plain");
    child = Rect(plain, "Child", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 40});
    leaf = Rect(child, "Leaf", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    other = Rect(canvas, "Other", {1, 0}, {1, 0}, {1, 0}, {-50, 50}, {200, 200});
    list = Rect(canvas, "List", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 600});
    // Mark sits under row1, and row1's place depends on the height of row0 plus this gap, so a
    // change to row0 reaches mark only by way of the layout group.
    list->AddComponent<engine::VerticalLayoutGroup>()->spacing = 10;
    row0 = Rect(list, "Row0", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
    row1 = Rect(list, "Row1", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
    mark = Rect(row1, "Mark", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    Rect(list, "Row2", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
    // The three rows are built at the same spot, so the group gets one frame to place them before
    // a test reads a starting position.
    engine->Tick(kStep);
  }

  // Equal lo and hi pin the node to one point of its parent; different ones, as for the leaf,
  // stretch it along with the parent.
  static Node* Rect(Node* parent, const char* name, Vec2 lo, Vec2 hi, Vec2 pivot, Vec2 at, Vec2 size) {
    Node* n = parent->AddChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(lo, hi);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return n;
  }
  // The component is dereferenced unchecked, so the node must have one. Plain starts without, and
  // child loses its own in the case that destroys it.
  static RectTransform& Rt(Node* n) { return *n->GetComponent<RectTransform>(); }

  void All(const Node& n, std::vector<const Node*>& out) const {
    out.push_back(&n);
    for (size_t i = 0; i < n.childCount(); ++i) All(*n.GetChild(i), out);
  }
  // Gathered again on each call, parents before children, so a re-parented node is found under its
  // new parent.
  std::vector<const Node*> Nodes() const {
    std::vector<const Node*> out;
    All(*scene, out);
    return out;
  }
  // The frames are thrown away; the reads matter, because a change made before anything was cached
  // could not expose a stale entry.
  void Warm() const {
    for (const Node* n : Nodes()) (void)engine::UiFrameOf(*n);
  }
  void ExpectFresh(const std::string& what) const {
    for (const Node* n : Nodes())
      ExpectSameFrame(engine::UiFrameOf(*n), Uncached(*n), what + ", " + n->name());
  }
};

TEST(LayoutCache, CachedFramesFollowEveryKindOfChange) {
  const struct {
    const char* what;
    // A pointer to member, since the table is built before any Tree exists; t.*c.watched picks the
    // node from the current case's tree.
    Node* Tree::*watched;
    std::function<void(Tree&)> change;
  } cases[] = {
      {"parent moved", &Tree::leaf,
       [](Tree& t) {
         t.panel->SetLocalPosition(t.panel->localPosition() + Vec3{30, -20, 0});
       }},
      {"parent resized", &Tree::leaf,
       [](Tree& t) {
         Tree::Rt(t.panel).SetSize({500, 350});
       }},
      {"parent's pivot changed", &Tree::leaf,
       [](Tree& t) {
         Tree::Rt(t.panel).SetPivot({0.5f, 0.5f});
       }},
      {"anchors changed", &Tree::leaf,
       [](Tree& t) {
         Tree::Rt(t.child).SetAnchors({0, 0}, {0, 0});
       }},
      {"anchored position changed", &Tree::leaf,
       [](Tree& t) {
         Tree::Rt(t.child).SetAnchoredPosition({-40, -5});
       }},
      {"size delta changed", &Tree::leaf,
       [](Tree& t) {
         Tree::Rt(t.leaf).SetSizeDelta({4, 4});
       }},
      {"stretched to its parent", &Tree::leaf, [](Tree& t) { Tree::Rt(t.child).StretchToParent(); }},
      {"moved to a canvas point", &Tree::leaf,
       [](Tree& t) {
         Tree::Rt(t.child).SetCanvasPosition({300, 300});
       }},
      {"re-parented keeping its local pose", &Tree::leaf,
       [](Tree& t) { t.child->SetParent(t.other, false); }},
      {"parent scaled", &Tree::leaf,
       [](Tree& t) {
         t.panel->SetLocalScale({0.5f, 0.5f, 1});
       }},
      {"node without a rect transform turned", &Tree::leaf,
       [](Tree& t) {
         // Plain has no rect transform to report the turn, yet the leaf two levels below must
         // still follow it.
         t.plain->SetLocalEulerAngles({0, 0, 90});
       }},
      {"node without a rect transform moved", &Tree::leaf,
       [](Tree& t) {
         t.plain->SetLocalPosition({15, 25, 0});
       }},
      {"moved while inactive, then shown", &Tree::leaf,
       [](Tree& t) {
         // The panel moves while hidden and a whole frame passes before it is shown, so a change
         // dropped for inactive nodes would surface here.
         t.panel->SetActive(false);
         Tree::Rt(t.panel).SetAnchoredPosition({140, -260});
         t.engine->Tick(kStep);
         t.panel->SetActive(true);
         t.engine->Tick(kStep);
       }},
      {"a move tween on the node", &Tree::leaf,
       [](Tree& t) {
         // Four steps of 1/60 s make about 0.067 s of the 0.1 s tween, so the frames are compared
         // while it is still running.
         engine::DOMoveX(t.child, t.child->position().x + 120, 0.1f);
         for (int f = 0; f < 4; ++f) t.engine->Tick(kStep);  // part way
       }},
      {"a move tween run to its end", &Tree::leaf,
       [](Tree& t) {
         engine::DOLocalMove(t.child, t.child->localPosition() + Vec3{-30, 0, 0}, 0.1f);
         // Twelve steps make 0.2 s, twice the tween's length, so the last frames pass after it has
         // finished.
         for (int f = 0; f < 12; ++f) t.engine->Tick(kStep);
       }},
      {"screen resized", &Tree::leaf, [](Tree& t) { t.device->screenHeight = 1600; }},
      {"a canvas added above the root canvas", &Tree::leaf,
       [](Tree& t) { t.scene->AddComponent<engine::Canvas>(); }},
      {"a rect transform added", &Tree::leaf, [](Tree& t) { t.plain->AddComponent<RectTransform>(); }},
      {"a rect transform destroyed", &Tree::leaf,
       [](Tree& t) {
         // Only the component goes; the node stays, and the leaf must then be framed under a
         // parent without a rect transform.
         t.engine->Destroy(&Tree::Rt(t.child));
         t.engine->Tick(kStep);
       }},
      {"a layout row hidden", &Tree::mark,
       [](Tree& t) {
         t.row0->SetActive(false);
         t.engine->Tick(kStep);
       }},
      {"a layout row resized", &Tree::mark,
       [](Tree& t) {
         Tree::Rt(t.row0).SetSizeDelta({200, 80});
         t.engine->Tick(kStep);
       }},
      {"a layout group padded", &Tree::mark,
       [](Tree& t) {
         t.list->GetComponent<engine::VerticalLayoutGroup>()->padding.top = 30;
         t.engine->Tick(kStep);
       }},
      {"a layout group resized", &Tree::mark,
       [](Tree& t) {
         Tree::Rt(t.list).SetSize({300, 400});
         t.engine->Tick(kStep);
       }},
  };
  for (const auto& c : cases) {
    // A new tree for each case keeps one change from leaking into the next.
    Tree t;
    t.Warm();
    // Held by value, so the change cannot alter it before the comparison below.
    const UiRect before = Tree::Rt(t.*c.watched).Rect();
    c.change(t);
    t.ExpectFresh(c.what);
    EXPECT_NE(Tree::Rt(t.*c.watched).Rect(), before) << c.what << ": the change should move the watched node";
    t.engine->Tick(kStep);  // the rect transforms write their positions back
    t.ExpectFresh(std::string(c.what) + ", a frame later");
  }
}

TEST(LayoutCache, AMoveMadeBeforeAFrameIsCountedOnceThroughCachedReads) {
  Tree t;
  RectTransform& rt = Tree::Rt(t.child);
  const Vec2 start = rt.anchoredPosition();
  t.Warm();
  // This bypasses the anchored position, which has to pick up the offset: from (-10, -10) it
  // should read (2, -17).
  t.child->SetLocalPosition(t.child->localPosition() + Vec3{12, -7, 0});  // as a move tween does
  // Frame 0 is checked before any tick, frames 1 and 2 after one and two. An offset applied twice
  // would give x = 14 and a lost one -10; the small tolerance only absorbs float rounding.
  for (int f = 0; f < 3; ++f) {
    EXPECT_NEAR(rt.anchoredPosition().x, start.x + 12, 1e-4) << "frame " << f;
    EXPECT_NEAR(rt.anchoredPosition().y, start.y - 7, 1e-4) << "frame " << f;
    t.ExpectFresh("frame " + std::to_string(f));
    t.engine->Tick(kStep);
  }
}

}  // namespace
