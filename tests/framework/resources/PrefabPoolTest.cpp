/*
 * Checks a pool that lends copies of a prefab and takes them back for reuse. The fixture builds an
 * inactive template with one child; the tests take copies of it, change them or schedule work on
 * them, and return them. A reused copy must look newly made: prefab values restored, hooks run
 * from the start, old handles empty and old timers silent. The remaining cases cover what the pool
 * refuses and when it discards a copy instead of parking it.
 */
#include "framework/resources/PrefabPool.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/time/Tween.h"
#include "support/FrameworkFixture.h"

namespace {

using candrel::PrefabPool;
using engine::Node;

/// Settings from the prefab, state changed while it runs, and its hooks counted.
class Spark : public engine::Component {
  ENGINE_COMPONENT(Spark)
 public:
  float size = 1;  // a setting
  int hits = 0;    // state
  int awakes = 0, enables = 0, starts = 0, destroys = 0;

 protected:
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void Start() override { ++starts; }
  void OnDestroy() override { ++destroys; }
};

class PrefabPoolTest : public frameworktest::FrameworkTest {
 protected:
  void SetUp() override {
    prefab = engine.CreateNode("Spark");
    prefab->SetActive(false);  // a template: never runs itself
    prefab->SetLocalScale({2, 2, 1});
    // Differs from the class default of 1, so a copy reset to defaults and not to the prefab's
    // settings would be noticed.
    prefab->AddComponent<Spark>()->size = 5;
    Node* glow = prefab->AddChild("Glow");
    // The child is off in the template, so restoring a copy has to bring back active states below
    // the root too.
    glow->SetActive(false);
    glow->SetLocalPosition({0, 3, 0});
    parent = engine.CreateNode("Strip");
  }

  /// A copy of the prefab as a new copy would be: active, like the prefab with its root switched on.
  Node* TakeActive() {
    Node* n = pool.Take(*prefab, parent);
    n->SetActive(true);
    return n;
  }

  PrefabPool pool;
  Node* prefab = nullptr;
  Node* parent = nullptr;
};

TEST_F(PrefabPoolTest, AReturnedCopyComesBackInItsPrefabStateWithItsHooksRunAnew) {
  Node* first = TakeActive();
  engine.Tick(0.1f);
  Spark* spark = first->GetComponent<Spark>();
  spark->size = 9;
  spark->hits = 4;
  first->SetLocalPosition({7, 7, 0});
  first->SetLocalScale({0, 0, 0});
  first->Find("Glow")->SetActive(true);
  first->Find("Glow")->SetLocalPosition({1, 1, 0});
  first->SetName("Renamed");
  ASSERT_TRUE(pool.Return(first));
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool.ParkedCount(*prefab), 1u);

  Node* again = TakeActive();
  EXPECT_EQ(again, first);  // the same memory, reused
  EXPECT_EQ(pool.ParkedCount(*prefab), 0u);
  EXPECT_EQ(again->parent(), parent);
  EXPECT_EQ(again->name(), "Spark");
  EXPECT_EQ(again->localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(again->localScale(), (engine::Vec3{2, 2, 1}));
  ASSERT_NE(again->Find("Glow"), nullptr);
  EXPECT_FALSE(again->Find("Glow")->activeSelf());
  EXPECT_EQ(again->Find("Glow")->localPosition(), (engine::Vec3{0, 3, 0}));
  Spark* reborn = again->GetComponent<Spark>();
  ASSERT_NE(reborn, nullptr);
  EXPECT_EQ(reborn->size, 5);
  EXPECT_EQ(reborn->hits, 0);
  // The counters are part of the component's state and were reset with it, hence 1 and not 2.
  // Start waits for the next tick, so it still reads 0 below.
  EXPECT_EQ(reborn->awakes, 1);
  EXPECT_EQ(reborn->enables, 1);
  EXPECT_EQ(reborn->starts, 0);
  engine.Tick(0.1f);
  EXPECT_EQ(reborn->starts, 1);
  // The prefab itself never ran.
  EXPECT_EQ(prefab->GetComponent<Spark>()->awakes, 0);
}

TEST_F(PrefabPoolTest, NothingScheduledOnAReturnedCopyRunsAndItsHandlesReadEmpty) {
  Node* copy = TakeActive();
  engine.Tick(0.1f);
  Spark* spark = copy->GetComponent<Spark>();
  engine::Handle<Node> nodeHandle(copy);
  engine::Handle<Spark> sparkHandle(spark);
  int timerRuns = 0, tweenEnds = 0;
  engine.scheduler().After(spark, 0.2, [&timerRuns] { ++timerRuns; });
  engine::DOLocalMove(copy, {5, 5, 0}, 0.2f).OnComplete([&tweenEnds] { ++tweenEnds; });
  const int destroysBefore = spark->destroys;

  ASSERT_TRUE(pool.Return(copy));
  // Read before the next take, which resets the counter along with the other state. Return itself
  // runs OnDestroy, exactly once.
  EXPECT_EQ(spark->destroys, destroysBefore + 1);  // gone as far as anyone can tell
  EXPECT_FALSE(nodeHandle);
  EXPECT_FALSE(sparkHandle);
  Node* again = TakeActive();  // reused at once, before the old work would be due
  ASSERT_EQ(again, copy);
  // One second is well past the 0.2 s at which both the timer and the tween would have ended.
  engine.RunFor(1.0);
  EXPECT_EQ(timerRuns, 0);
  EXPECT_EQ(tweenEnds, 0);
  EXPECT_EQ(again->localPosition(), (engine::Vec3{0, 0, 0}));
}

TEST_F(PrefabPoolTest, OnlyItsOwnLiveCopiesGoBack) {
  Node* stranger = engine.CreateNode("Stranger");
  EXPECT_FALSE(pool.Return(stranger));
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_FALSE(pool.Return(nullptr));

  Node* copy = TakeActive();
  ASSERT_TRUE(pool.Return(copy));
  EXPECT_FALSE(pool.Return(copy));  // already parked

  // A copy destroyed with its parent drops out: the next take makes a new one.
  Node* lent = TakeActive();
  EXPECT_EQ(pool.LentCount(), 1u);
  engine.Destroy(parent);
  engine.Tick(0.1f);
  // The copy was never returned; it died with its parent, and the pool no longer counts it as
  // lent.
  EXPECT_EQ(pool.LentCount(), 0u);
  parent = engine.CreateNode("Strip");
  Node* next = pool.Take(*prefab, parent);
  EXPECT_NE(next, nullptr);
  (void)lent;
}

TEST_F(PrefabPoolTest, ACopyChangedBeyondItsPrefabsShapeIsReplacedByANewOne) {
  Node* copy = TakeActive();
  copy->AddChild("Extra");
  engine::Handle<Node> old(copy);
  // Return accepts the altered copy, since it is one of the pool's own. That it is not reused
  // shows only at the next take.
  ASSERT_TRUE(pool.Return(copy));
  Node* next = TakeActive();
  // Just Glow, as in the prefab.
  EXPECT_EQ(next->childCount(), 1u);
  EXPECT_EQ(next->Find("Extra"), nullptr);
  EXPECT_EQ(next->GetComponent<Spark>()->awakes, 1);
  engine.Tick(0.1f);
  EXPECT_EQ(pool.ParkedCount(*prefab), 0u);
}

TEST_F(PrefabPoolTest, CopiesOfAFreedOriginalAreDestroyedNotKept) {
  Node* copy = TakeActive();
  engine::Handle<Node> handle(copy);
  engine.DestroyImmediate(prefab);
  prefab = nullptr;
  // Still true, as the pool knows the copy, but with the original gone nothing could ask for it
  // again. The handle emptying after the tick shows it was destroyed.
  EXPECT_TRUE(pool.Return(copy));
  engine.Tick(0.1f);
  EXPECT_FALSE(handle);
}

}  // namespace
