/*
 * Drives a live engine through node creation, frames and destruction, and checks lookup,
 * transforms, hook order and object lifetime. The fixture gives each test a new engine and
 * journal. Probe components write their lifecycle hooks to the journal and count their updates, so
 * a test builds a tree, calls Tick and then reads both. Work placed in a Probe's onUpdate runs in
 * the middle of a frame, which is how adding, destroying and throwing during an update are
 * reached. Destroy takes effect in the next Tick, while DestroyImmediate and UnloadScene are
 * checked without waiting for one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using engine::Engine;
using engine::Handle;
using engine::Node;
using engine::Vec3;

// Records its hooks into a shared journal as "name:Hook".
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
 public:
  Probe() = default;
  Probe(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}

  int updates = 0;
  int lateUpdates = 0;
  // Runs inside Update, so it may change the scene or throw while the engine is still going
  // through its components.
  std::function<void()> onUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Counted before the callback, so an update whose callback throws still counts.
    ++updates;
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    // A default-constructed Probe has no journal and leaves no record; it still counts its
    // updates.
    if (journal_ != nullptr) journal_->push_back(name_ + ":" + hook);
  }
  std::vector<std::string>* journal_ = nullptr;
  std::string name_;
};

class SceneGraph : public testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the engine, whose teardown still runs hooks
  Engine engine;
};

TEST_F(SceneGraph, FindWalksChildPathsAndEngineFindSearchesActiveNodes) {
  Node* root = engine.CreateNode("CombatScene");
  Node* hp = root->AddChild("HpFrame");
  Node* eff = hp->AddChild("HitedEffPos");
  EXPECT_EQ(root->Find("HpFrame/HitedEffPos"), eff);
  EXPECT_EQ(root->Find("HpFrame/Missing"), nullptr);
  EXPECT_EQ(engine.Find("CombatScene/HpFrame/HitedEffPos"), eff);
  EXPECT_EQ(engine.Find("HitedEffPos"), eff);
  // Switches off the parent alone. The child's own flag is untouched, yet the name search must
  // skip it because an ancestor is inactive.
  hp->SetActive(false);
  EXPECT_EQ(engine.Find("HitedEffPos"), nullptr) << "name search skips inactive nodes";
  EXPECT_EQ(root->Find("HpFrame/HitedEffPos"), eff) << "path search finds inactive ones";
}

TEST_F(SceneGraph, WorldTransformComposesThroughParents) {
  Node* parent = engine.CreateNode("Parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  Node* child = parent->AddChild("Child");
  child->SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90 degrees to
  // (0,2,0) and shifts by 10 to (10,2,0).
  const Vec3 p = child->position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  child->SetPosition({4, 6, 0});
  EXPECT_NEAR(child->position().x, 4, 1e-4);
  EXPECT_NEAR(child->position().y, 6, 1e-4);
  // The world position (4,6) is (-6,6) from the parent, (6,6) once turned back by 90 degrees and
  // (3,3) after halving, so the child's local x must now be 3.
  EXPECT_NEAR(parent->InverseTransformPoint(child->position()).x, child->localPosition().x, 1e-4);
  EXPECT_FLOAT_EQ(child->eulerAngles().z, 90);
  EXPECT_FLOAT_EQ(child->lossyScale().x, 2);
}

TEST_F(SceneGraph, SetParentKeepsWorldPoseOrLocalPose) {
  Node* a = engine.CreateNode("A");
  a->SetLocalPosition({5, 5, 0});
  a->SetLocalScale({2, 2, 2});
  Node* b = engine.CreateNode("B");
  b->SetLocalPosition({1, 1, 0});
  b->SetParent(a, true);
  // Keeping the world pose rewrites the local one: under a parent at 5 with scale 2, world x 1
  // needs local x (1 - 5) / 2 = -2 and local scale 0.5.
  EXPECT_NEAR(b->position().x, 1, 1e-5);
  EXPECT_NEAR(b->lossyScale().x, 1, 1e-5);
  Node* c = engine.CreateNode("C");
  c->SetLocalPosition({1, 1, 0});
  c->SetParent(a, false);
  // The local position stays 1 and is read in the new parent's space: 5 + 2 * 1 = 7.
  EXPECT_NEAR(c->position().x, 7, 1e-5);
  EXPECT_EQ(a->childCount(), 2u);
  testsupport::LogCapture logs;
  a->SetParent(c);  // a cycle
  // The refused call leaves the node where it was, a root, and reports one error.
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
}

TEST_F(SceneGraph, SiblingIndexReorders) {
  Node* p = engine.CreateNode("P");
  Node* a = p->AddChild("a");
  Node* b = p->AddChild("b");
  Node* c = p->AddChild("c");
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  // The order goes from c, a, b to c, b, a, which leaves b in the middle without being moved
  // itself.
  a->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(2), a);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(SceneGraph, LifecycleHooksRunInOrder) {
  Node* n = engine.CreateNode("N");
  auto* probe = n->AddComponent<Probe>(&journal, "p");
  // Both hooks run inside AddComponent when the node is active; Start waits for the first Tick.
  EXPECT_EQ(journal, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  engine.Tick(0.1f);
  EXPECT_EQ(journal.back(), "p:Start");
  EXPECT_EQ(probe->updates, 1) << "Start and the first Update share a frame";
  EXPECT_EQ(probe->lateUpdates, 1);
  n->SetActive(false);
  engine.Tick(0.1f);
  EXPECT_EQ(probe->updates, 1);
  n->SetActive(true);
  probe->SetEnabled(false);
  engine.Tick(0.1f);
  EXPECT_EQ(probe->updates, 1);
  engine.Destroy(n);
  EXPECT_NE(journal.back(), "p:OnDestroy") << "Destroy is deferred to the end of the frame";
  engine.Tick(0.1f);
  // Reactivating the node repeats OnEnable but not Awake or Start. The second OnDisable comes from
  // SetEnabled, so destroying the already disabled probe adds OnDestroy alone.
  EXPECT_EQ(journal, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable",
                                               "p:OnEnable", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(SceneGraph, ComponentsUnderInactiveParentAwakeWhenActivated) {
  Node* parent = engine.CreateNode("Parent");
  parent->SetActive(false);
  Node* child = parent->AddChild("Child");
  child->AddComponent<Probe>(&journal, "c");
  // Adding a component under an inactive parent holds back even Awake, until the hierarchy becomes
  // active.
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(SceneGraph, ComponentAddedDuringUpdateStartsNextFrame) {
  Node* n = engine.CreateNode("N");
  auto* first = n->AddComponent<Probe>();
  Probe* second = nullptr;
  first->onUpdate = [&] {
    // The callback runs again in the second frame. Without the null check it would add another
    // probe and point second at that one, whose count would still be 0.
    if (second == nullptr) second = n->AddComponent<Probe>(&journal, "late");
  };
  engine.Tick(0.1f);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->updates, 0);
  engine.Tick(0.1f);
  EXPECT_EQ(second->updates, 1);
}

TEST_F(SceneGraph, DestroyedNodeHandlesReadEmptyAfterTheFrame) {
  Node* n = engine.CreateNode("N");
  Node* child = n->AddChild("Child");
  auto* probe = child->AddComponent<Probe>();
  Handle<Node> hn(n), hc(child);
  Handle<Probe> hp(probe);
  engine.Destroy(n);
  EXPECT_TRUE(hn.IsValid()) << "alive until the end of the frame";
  // The raw pointer may still be read here because no Tick has run since Destroy; after the Tick
  // below, only the handles may be asked.
  EXPECT_TRUE(n->destroyPending());
  engine.Tick(0.1f);
  EXPECT_FALSE(hn.IsValid());
  // Destroying the root takes its child and the child's component with it, so their handles empty
  // in the same frame.
  EXPECT_FALSE(hc.IsValid());
  EXPECT_FALSE(hp.IsValid());
  EXPECT_EQ(engine.rootCount(), 0u);
}

TEST_F(SceneGraph, DestroyingWhileUpdatingOthersIsSafe) {
  Node* a = engine.CreateNode("A");
  Node* b = engine.CreateNode("B");
  auto* pa = a->AddComponent<Probe>();
  auto* pb = b->AddComponent<Probe>();
  Handle<Node> hbNode(b);
  pa->onUpdate = [&] {
    // Goes through the handle because this runs in both frames: in the second one Get returns null
    // and nothing is destroyed twice.
    if (Node* target = hbNode.Get()) engine.DestroyImmediate(target);
  };
  Handle<Probe> hb(pb);
  engine.Tick(0.1f);
  EXPECT_FALSE(hb.IsValid());
  engine.Tick(0.1f);
  EXPECT_EQ(pa->updates, 2);
}

TEST_F(SceneGraph, GetComponentsInChildrenHonoursIncludeInactive) {
  Node* root = engine.CreateNode("Root");
  root->AddComponent<Probe>();
  Node* off = root->AddChild("Off");
  off->AddComponent<Probe>();
  off->SetActive(false);
  root->AddChild("On")->AddComponent<Probe>();
  // Counts the root's own probe and the one under On; passing true adds the one under Off.
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 3u);
  EXPECT_NE(engine.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(SceneGraph, InstantiateClonesTreeWithNewIdentities) {
  Node* original = engine.CreateNode("Tile");
  original->SetTag("Block");
  original->SetLocalPosition({1, 2, 3});
  original->AddChild("Child")->AddComponent<Probe>(&journal, "clone");
  // Drops the original's Awake and OnEnable, so what the journal holds at the end comes from the
  // copy.
  journal.clear();
  Node* copy = engine.Instantiate(*original);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->tag(), "Block");
  EXPECT_EQ(copy->localPosition(), (Vec3{1, 2, 3}));
  ASSERT_NE(copy->Find("Child"), nullptr);
  EXPECT_NE(copy->Find("Child")->GetComponent<Probe>(), original->Find("Child")->GetComponent<Probe>());
  // The copied probe carries over the journal pointer and the name, or nothing would be recorded
  // here. No Tick has run, so there is no Start yet.
  EXPECT_EQ(journal, (std::vector<std::string>{"clone:Awake", "clone:OnEnable"}));
}

TEST_F(SceneGraph, UnloadSceneKeepsPersistentRoots) {
  Node* keep = engine.CreateNode("MonoSingletionRoot");
  engine.DontDestroyOnLoad(keep);
  engine.CreateNode("Board");
  engine.UnloadScene();
  ASSERT_EQ(engine.rootCount(), 1u);
  EXPECT_EQ(engine.GetRoot(0), keep);
}

TEST_F(SceneGraph, HookExceptionsAreLoggedAndContained) {
  Node* n = engine.CreateNode("N");
  auto* p = n->AddComponent<Probe>();
  p->onUpdate = [] { throw std::runtime_error("boom"); };
  testsupport::LogCapture logs;
  engine.Tick(0.1f);
  EXPECT_TRUE(logs.Contains("Probe.Update threw: boom"));
  engine.Tick(0.1f);
  // A throw does not disable the component: it is updated again in the next frame.
  EXPECT_EQ(p->updates, 2);
}

}  // namespace
