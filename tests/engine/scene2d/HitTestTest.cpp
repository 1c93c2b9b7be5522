// The point query answers from the engine's list of enabled colliders; these cases pin it to the
// scene-walk rule: the topmost by sorting layer, then order, the earliest in the scene on a tie, over
// enabled colliders on active nodes only. Every case also asks with each collider as the hint.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene2d/Physics2D.h"

namespace {

using engine::BoxCollider2D;
using engine::Node;
using engine::Vec2;

// The rule written as a walk of the whole scene.
const BoxCollider2D* SceneWalk(const engine::Engine& e, Vec2 p) {
  const BoxCollider2D* best = nullptr;
  for (size_t i = 0; i < e.rootCount(); ++i)
    for (const BoxCollider2D* c : e.GetRoot(i)->GetComponentsInChildren<BoxCollider2D>()) {
      // The switch and the shape are tested here; leaving out inactive nodes rests with the
      // gathering call, which the test below gives true when it wants them as well.
      if (!c->enabled() || !c->OverlapPoint(p)) continue;
      const Node *n = c->node(), *b = best != nullptr ? best->node() : nullptr;
      // The comparisons are strict, so on a tie the collider met first stays. That makes the order
      // of the walk, roots by index and then each tree, part of the rule. The order counts only
      // between equal layers.
      if (b == nullptr || n->sortingLayer() > b->sortingLayer() ||
          (n->sortingLayer() == b->sortingLayer() && n->sortingOrder() > b->sortingOrder()))
        best = c;
    }
  return best;
}

// Builds the nodes of a case in the engine it is given. A box keeps its default size, which covers
// the node's own position but does not reach a point 1.5 away; the cases rely on both.
struct Scene {
  engine::Engine& e;
  Node* Box(const char* name, Vec2 at, int order, Node* parent = nullptr, int layer = 0) {
    Node* n = e.CreateNode(name, parent);
    n->SetLocalPosition({at.x, at.y, 0});
    n->SetSortingOrder(order);
    n->SetSortingLayer(layer);
    n->AddComponent<BoxCollider2D>();
    return n;
  }
};

// Each build runs on an empty engine, and the point is asked for once it returns, so changes made
// after a collider was added are part of what is tested.
struct Case {
  const char* what;
  std::function<void(Scene&)> build;  // may tick frames
  Vec2 point;
  const char* expected;  // the node hit, or null for none
};

// The descriptions also become the test names with spaces and punctuation dropped, so they must
// still differ after that.
const Case kCases[] = {
    {"higher order wins",
     [](Scene& s) {
       s.Box("low", {0, 0}, 1);
       s.Box("high", {0.4f, 0}, 5);
     },
     {0.2f, 0},
     "high"},
    {"higher layer beats higher order",
     [](Scene& s) {
       s.Box("order", {0, 0}, 9);
       s.Box("layer", {0, 0}, 0, nullptr, 1);
     },
     {0, 0},
     "layer"},
    {"a tie goes to the earlier root, whatever order they were enabled in",
     [](Scene& s) {
       Node* a = s.Box("a", {0, 0}, 2);
       s.Box("b", {0, 0}, 2);
       // Switching it off and on enables this collider after the other one. A list kept in the
       // order of enabling would then answer "b".
       a->SetActive(false);
       a->SetActive(true);
     },
     {0, 0},
     "a"},
    {"a tie goes to the parent before its child",
     [](Scene& s) {
       Node* parent = s.e.CreateNode("holder");
       s.Box("child", {0, 0}, 3, parent);
       // The parent's collider is added after the child's, so the order of creation is the reverse
       // of the scene's order.
       parent->AddComponent<BoxCollider2D>();
       parent->SetSortingOrder(3);
       parent->SetName("parent");
     },
     {0, 0},
     "parent"},
    {"a tie follows the sibling order after a move",
     [](Scene& s) {
       Node* holder = s.e.CreateNode("holder");
       s.Box("first", {0, 0}, 1, holder);
       // The move comes after both colliders exist, so ties have to be settled by where the
       // siblings stand at the time of the query.
       s.Box("second", {0, 0}, 1, holder)->SetAsFirstSibling();
     },
     {0, 0},
     "second"},
    {"a tie between cousins follows their ancestors' order",
     [](Scene& s) {
       Node* left = s.e.CreateNode("left");
       Node* right = s.e.CreateNode("right");
       // The two boxes lie at different depths, so neither depth nor their own sibling index can
       // settle the tie. It is decided where their branches part, at the roots "left" and "right",
       // and the move puts "right" first.
       s.Box("deep", {0, 0}, 1, s.e.CreateNode("mid", right)->AddChild("deeper"));
       s.Box("shallow", {0, 0}, 1, left);
       right->SetAsFirstSibling();
     },
     {0, 0},
     "deep"},
    {"two colliders on one node: the first wins a tie",
     [](Scene& s) {
       // Both colliders share the node's name, so here the comparison with the walk's pointer is
       // what tells them apart.
       s.Box("twice", {0, 0}, 1)->AddComponent<BoxCollider2D>()->size = {4, 4};
     },
     {0, 0},
     "twice"},
    {"two colliders on one node: the second alone under the point",
     [](Scene& s) {
       s.Box("twice", {0, 0}, 1)->AddComponent<BoxCollider2D>()->size = {4, 4};
     },
     {1.5f, 0},
     "twice"},
    {"an inactive node is passed over",
     [](Scene& s) {
       s.Box("low", {0, 0}, 1);
       s.Box("off", {0, 0}, 5)->SetActive(false);
     },
     {0, 0},
     "low"},
    {"a node under an inactive parent is passed over",
     [](Scene& s) {
       Node* holder = s.e.CreateNode("holder");
       s.Box("under", {0, 0}, 5, holder);
       s.Box("low", {0, 0}, 1);
       holder->SetActive(false);
     },
     {0, 0},
     "low"},
    {"a reactivated parent brings its child back",
     [](Scene& s) {
       Node* holder = s.e.CreateNode("holder");
       s.Box("under", {0, 0}, 5, holder);
       holder->SetActive(false);
       // Switching the parent back on must put the child's collider back in the engine's list,
       // though the child itself was never switched.
       holder->SetActive(true);
     },
     {0, 0},
     "under"},
    {"a disabled collider is passed over",
     [](Scene& s) {
       s.Box("low", {0, 0}, 1);
       s.Box("disabled", {0, 0}, 5)->GetComponent<BoxCollider2D>()->SetEnabled(false);
     },
     {0, 0},
     "low"},
    {"a destroyed node is gone after its frame",
     [](Scene& s) {
       s.Box("low", {0, 0}, 1);
       s.e.Destroy(s.Box("doomed", {0, 0}, 5));
       // Destroy only marks the node; the frame takes it out. Without this tick "doomed" would
       // still be hit, as a later case shows.
       s.e.Tick(0.1f);
     },
     {0, 0},
     "low"},
    {"a destroyed collider is gone after its frame",
     [](Scene& s) {
       s.Box("low", {0, 0}, 1);
       s.e.Destroy(s.Box("doomed", {0, 0}, 5)->GetComponent<BoxCollider2D>());
       s.e.Tick(0.1f);
     },
     {0, 0},
     "low"},
    {"a node marked for destruction still counts within its frame",
     [](Scene& s) {
       s.Box("low", {0, 0}, 1);
       s.e.Destroy(s.Box("doomed", {0, 0}, 5));
     },
     {0, 0},
     "doomed"},
    {"a copy of a collider is its own",
     [](Scene& s) {
       Node* original = s.Box("original", {5, 5}, 1);
       // The copy alone is moved under the point, and the original is removed without waiting for
       // a frame. A hit therefore needs the copy to have its own entry in the list.
       s.e.Instantiate(*original)->SetLocalPosition({0, 0, 0});
       s.e.DestroyImmediate(original);
     },
     {0, 0},
     "original"},  // the copy keeps the name
    {"nothing under the point",
     [](Scene& s) {
       s.Box("away", {3, 3}, 1);
     },
     {0, 0},
     nullptr},
};

class HitTest : public testing::TestWithParam<Case> {};

TEST_P(HitTest, AnswersAsTheSceneWalk) {
  engine::Engine e;
  Scene scene{e};
  GetParam().build(scene);
  const Vec2 p = GetParam().point;
  const BoxCollider2D* walk = SceneWalk(e, p);
  // The query names no engine and goes to the current one, which is the engine made above.
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(p);
  EXPECT_EQ(hit.collider, walk);
  if (GetParam().expected == nullptr) {
    EXPECT_FALSE(hit);
  } else {
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.node()->name(), GetParam().expected);
  }
  std::vector<BoxCollider2D*> all;
  // The true brings in colliders on inactive nodes, so the hints include ones that are switched
  // off or away from the point. A hint may speed up the search but must not change its answer.
  for (size_t i = 0; i < e.rootCount(); ++i) e.GetRoot(i)->GetComponentsInChildren(all, true);
  EXPECT_EQ(engine::Physics2D::RaycastNear(p, nullptr).collider, walk);
  for (const BoxCollider2D* hint : all)
    EXPECT_EQ(engine::Physics2D::RaycastNear(p, hint).collider, walk) << "hint on " << hint->node()->name();
}

// Test names may hold letters, digits and underscores, so the rest is dropped. The cast is needed
// because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, HitTest, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.what; *c != '\0'; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
});

TEST(HitTestList, ACollidersOwnEngineAnswersForIt) {
  engine::Engine first;
  first.CreateNode("one")->AddComponent<BoxCollider2D>();
  {
    engine::Engine second;  // current while it lives
    // The first engine has a box at this very point, so a hit here would mean that its list was
    // searched too.
    EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}));
    second.CreateNode("two")->AddComponent<BoxCollider2D>();
    EXPECT_EQ(engine::Physics2D::Raycast({0, 0}).node()->name(), "two");
  }
  // With the second engine gone the first is current again, and its collider must still be listed.
  EXPECT_EQ(engine::Physics2D::Raycast({0, 0}).node()->name(), "one");
}

}  // namespace
