// Cached world transforms follow every change that affects them. Each case reads every node's world
// pose, makes one change and compares every node's pose, bit for bit, with one composed from scratch
// down the parent chain; the watched node must have moved, so a stale cache cannot pass.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using engine::Affine;
using engine::Node;
using engine::Vec3;

constexpr float kStep = 1.0f / 60.0f;

// The angles and scale are carried beside the matrix because the expected values add and multiply
// them down the chain instead of extracting them from the matrix.
struct Pose {
  Affine matrix;
  Vec3 euler, scale;
};

// Recurses to the root and composes on the way back, reading only local values so that no
// remembered world pose can slip into the expectation. In an unchanged Tree, Finger gets z angle 0
// + 30 + 0 + 0 = 30 and scale {2, 2, 1}. The checks compare floats exactly, so regrouping these
// products could fail them through rounding alone.
Pose Uncached(const Node& n) {
  const Affine local = Affine::FromTRS(n.localPosition(), n.localEulerAngles(), n.localScale());
  if (n.parent() == nullptr) return {local, n.localEulerAngles(), n.localScale()};
  const Pose p = Uncached(*n.parent());
  const Vec3 s = n.localScale();
  return {
      p.matrix * local, p.euler + n.localEulerAngles(), {p.scale.x * s.x, p.scale.y * s.y, p.scale.z * s.z}};
}

void ExpectSame(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_EQ(got.x, want.x) << what;
  EXPECT_EQ(got.y, want.y) << what;
  EXPECT_EQ(got.z, want.z) << what;
}

// root > arm > hand > finger, and a second root `stand` to move things under.
struct Tree {
  engine::Engine engine;
  Node *root, *arm, *hand, *finger, *stand;

  // Arm's turn and Hand's scale make a change above Finger alter more than a plain offset, and
  // Stand's own turn does the same for whatever is moved under it.
  Tree() {
    root = engine.CreateNode("Root");
    root->SetLocalPosition({5, 1, 0});
    arm = root->AddChild("Arm");
    arm->SetLocalPosition({10, 0, 0});
    arm->SetLocalEulerAngles({0, 0, 30});
    hand = arm->AddChild("Hand");
    hand->SetLocalPosition({4, 2, 0});
    hand->SetLocalScale({2, 2, 1});
    finger = hand->AddChild("Finger");
    finger->SetLocalPosition({1, 1, 0});
    stand = engine.CreateNode("Stand");
    stand->SetLocalPosition({-20, 7, 0});
    stand->SetLocalEulerAngles({0, 0, -45});
  }

  std::vector<const Node*> Nodes() const { return {root, arm, hand, finger, stand}; }
  // Reading each pose before the change gives the nodes something to remember. Without it a pose
  // could be computed for the first time after the change, and a missed invalidation would go
  // unnoticed.
  void Warm() const {
    for (const Node* n : Nodes()) {
      (void)n->position();
      (void)n->eulerAngles();
      (void)n->lossyScale();
    }
  }
  void ExpectFresh(const std::string& what) const {
    for (const Node* n : Nodes()) {
      const std::string at = what + ", " + n->name();
      const Pose want = Uncached(*n);
      const Affine got = n->LocalToWorld();
      for (int i = 0; i < 9; ++i) EXPECT_EQ(got.m[i], want.matrix.m[i]) << at << " m" << i;
      ExpectSame(got.t, want.matrix.t, at + " translation");
      // The expected position is the parent's matrix applied to the local position, not the
      // translation of the node's own matrix, since the two calculations may round differently.
      const Vec3 position = n->parent() != nullptr ? Uncached(*n->parent()).matrix.Apply(n->localPosition())
                                                   : n->localPosition();
      ExpectSame(n->position(), position, at + " position");
      ExpectSame(n->eulerAngles(), want.euler, at + " euler angles");
      ExpectSame(n->lossyScale(), want.scale, at + " scale");
    }
  }
};

TEST(TransformCache, CachedWorldPosesFollowEveryKindOfChange) {
  const struct {
    const char* what;
    std::function<void(Tree&)> change;
  } cases[] = {
      {"root moved",
       [](Tree& t) {
         t.root->SetLocalPosition({0, -3, 0});
       }},
      {"parent moved",
       [](Tree& t) {
         t.hand->SetLocalPosition({6, 2, 0});
       }},
      {"grandparent turned",
       [](Tree& t) {
         t.arm->SetLocalEulerAngles({0, 0, 75});
       }},
      {"parent scaled",
       [](Tree& t) {
         t.hand->SetLocalScale({0.5f, 3, 1});
       }},
      {"node moved in world space",
       [](Tree& t) {
         // The expectation is built from whatever local position this call stores, so the case
         // checks that cached and stored values agree, not that the node lands exactly on the
         // target.
         t.finger->SetPosition({1, 2, 3});
       }},
      {"parent turned in world space",
       [](Tree& t) {
         t.hand->SetEulerAngles({0, 0, 10});
       }},
      {"re-parented keeping its local pose", [](Tree& t) { t.hand->SetParent(t.stand, false); }},
      {"re-parented keeping its world pose, then the new parent moved",
       [](Tree& t) {
         // Keeping the world pose leaves Finger about where it was, so moving Stand afterwards by
         // (23, -4, 0) provides the clear movement that the final check needs.
         t.hand->SetParent(t.stand, true);
         t.stand->SetLocalPosition({3, 3, 0});
       }},
      {"made a root", [](Tree& t) { t.hand->SetParent(nullptr, false); }},
      {"moved while inactive, then shown",
       [](Tree& t) {
         // The change and a whole frame pass while the branch is inactive, and the poses must
         // still be current afterwards. Root has no turn or scale, so taking Arm's x from 10 to -4
         // shifts Finger by -14 in x.
         t.arm->SetActive(false);
         t.arm->SetLocalPosition({-4, 0, 0});
         t.engine.Tick(kStep);
         t.arm->SetActive(true);
       }},
  };
  for (const auto& c : cases) {
    // A new tree for each case keeps one change from affecting the next.
    Tree t;
    t.Warm();
    const Vec3 before = t.finger->position();
    c.change(t);
    t.ExpectFresh(c.what);
    EXPECT_NE(t.finger->position(), before) << c.what << ": the change should move the watched node";
  }
}

// World-space placement goes through the parent's inverse, which is kept between placements: after
// any change up the chain the next placement must use the new one, bit for bit.
TEST(TransformCache, WorldPlacementUsesTheParentsCurrentInverse) {
  const struct {
    const char* what;
    std::function<void(Tree&)> change;
  } cases[] = {
      {"parent moved",
       [](Tree& t) {
         t.hand->SetLocalPosition({6, -2, 0});
       }},
      {"grandparent turned",
       [](Tree& t) {
         t.arm->SetLocalEulerAngles({0, 0, 75});
       }},
      {"root scaled",
       [](Tree& t) {
         // Uneven scale above Arm's 30 degree turn shears the chain, so the inverse has to match
         // the full composed matrix.
         t.root->SetLocalScale({3, 0.5f, 1});
       }},
      {"parent re-parented", [](Tree& t) { t.hand->SetParent(t.stand, false); }},
      {"nothing", [](Tree&) {}},
  };
  const Vec3 target{2, -3, 0};
  for (const auto& c : cases) {
    Tree t;
    // This placement and the query after it both use Hand's inverse before the change, so there is
    // an old one to go stale. In the "nothing" case it stays valid and must give the same result
    // again.
    t.finger->SetPosition(target);
    (void)t.hand->InverseTransformPoint(target);
    c.change(t);
    t.finger->SetPosition(target);
    // Taken after the change and from local values only. The stored local position is compared,
    // because mapping it back to world space would add rounding of its own.
    const Affine inverse = Uncached(*t.hand).matrix.Inverse();
    ExpectSame(t.finger->localPosition(), inverse.Apply(target), c.what);
    ExpectSame(t.hand->InverseTransformPoint(target), inverse.Apply(target), c.what);
    t.ExpectFresh(c.what);
  }
}

TEST(TransformCache, AnInstantiatedCopyTakesItsNewParentsPose) {
  Tree t;
  t.Warm();
  // The source is warmed first, so any world pose carried over with the copy would still describe
  // the place under Arm.
  Node* copy = t.engine.Instantiate(*t.hand, t.stand);
  Node* finger = copy->Find("Finger");
  ASSERT_NE(finger, nullptr);
  // Moving the new parent after the copy also shows that the copied nodes follow changes made
  // above them.
  t.stand->SetLocalPosition({8, 8, 0});
  const Pose want = Uncached(*finger);
  ExpectSame(finger->position(), Uncached(*copy).matrix.Apply(finger->localPosition()), "copied finger");
  ExpectSame(finger->eulerAngles(), want.euler, "copied finger's euler angles");
}

}  // namespace
