// The promise every delayed thing makes: once its owner is gone, nothing of it runs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Tween.h"

namespace {

// Touches its owner's state in every callback, so a call after the owner's death is a
// use-after-free that AddressSanitizer reports.
class Victim : public engine::Component {
  ENGINE_COMPONENT(Victim)
 public:
  std::vector<int> hits;
};

// Never finishes by itself, so it stops only when the engine drops it. It writes through the raw
// pointer after every wait, so one resume past the victim's death touches freed memory.
engine::Routine Pulse(Victim* v) {
  for (;;) {
    co_await engine::WaitForSeconds(0.1);
    v->hits.push_back(3);
  }
}

// Starts one of each kind of delayed work for the victim: a one-shot timer, a repeating timer, a
// routine and a tween. The counter belongs to the test, not to the victim, so it can still be read
// after the victim is freed.
void Arm(engine::Engine& e, Victim* v, int* outside) {
  e.scheduler().After(v, 0.5, [v, outside] {
    v->hits.push_back(1);
    ++*outside;
  });
  e.scheduler().Every(v, 0.1, [v, outside] {
    v->hits.push_back(2);
    ++*outside;
  });
  e.routines().Start(v, Pulse(v));
  // Tied to the node rather than the component, so the node's death must end it too.
  engine::DOMove(v->node(), {10, 0, 0}, 1.0f)
      .OnUpdate([v, outside] {
        v->hits.push_back(4);
        ++*outside;
      })
      .OnComplete([outside] { ++*outside; });
}

TEST(Lifetime, DestroyingAnOwnerStopsItsTimersRoutinesAndTweens) {
  for (const bool immediate : {false, true}) {
    engine::Engine e;
    engine::Node* n = e.CreateNode("Owner");
    auto* victim = n->AddComponent<Victim>();
    int outside = 0;
    Arm(e, victim, &outside);
    // At 0.25 s the 0.1 s timer has fired, while the 0.5 s one-shot and the 1 s tween are still
    // pending when the owner dies.
    e.RunFor(0.25, 0.05f);
    ASSERT_GT(outside, 0) << "everything was running";
    if (immediate) {
      e.DestroyImmediate(n);
    } else {
      e.Destroy(n);
      e.Tick(0.0f);  // the owner dies at the end of this frame
    }
    const int before = outside;
    // Long enough for the one-shot and the tween's completion to come due if either had survived.
    e.RunFor(2.0, 0.05f);
    EXPECT_EQ(outside, before) << (immediate ? "DestroyImmediate" : "Destroy");
    EXPECT_EQ(e.scheduler().PendingCount(), 0u);
    EXPECT_EQ(e.routines().RunningCount(), 0u);
  }
}

TEST(Lifetime, DestroyingTheOwnerFromItsOwnCallbackIsSafe) {
  engine::Engine e;
  engine::Node* n = e.CreateNode("Owner");
  auto* victim = n->AddComponent<Victim>();
  int outside = 0;
  Arm(e, victim, &outside);
  // The victim owns this timer as well, so the callback kills its own owner while the scheduler is
  // running it. It captures the engine and node, not the victim.
  e.scheduler().After(victim, 0.2, [&e, n] { e.DestroyImmediate(n); });
  e.RunFor(2.0, 0.05f);
  EXPECT_EQ(e.rootCount(), 0u);
  EXPECT_EQ(e.routines().RunningCount(), 0u);
}

// Counts live instances and OnDestroy calls by name; its hooks add or destroy things mid-teardown.
struct WreckLog {
  int alive = 0;
  std::map<std::string, int> destroyed;
};

class Wreck : public engine::Component {
  ENGINE_COMPONENT(Wreck)
 public:
  Wreck(WreckLog* log, std::string name) : log_(log), name_(std::move(name)) { ++log_->alive; }
  // Written out because a defaulted copy would skip the increment while the destructor still
  // decrements. The handle and the flag aren't copied and start at their defaults.
  Wreck(const Wreck& other) : Component(other), log_(other.log_), name_(other.name_) { ++log_->alive; }
  ~Wreck() override { --log_->alive; }

  engine::Handle<engine::Node> destroyFromOnDestroy;  // DestroyImmediate'd by OnDestroy
  bool addFromOnDisable = false;  // adds a component the way lazy getters do (AudioExtend::GetAudio)

 protected:
  void OnDisable() override {
    // The late component's own flag stays false, so adding doesn't repeat.
    if (addFromOnDisable) node()->AddComponent<Wreck>(log_, name_ + " (added late)");
  }
  void OnDestroy() override {
    // Counted before the call below, which may tear down the node this component sits on.
    ++log_->destroyed[name_];
    if (engine::Node* target = destroyFromOnDestroy.Get()) engine().DestroyImmediate(target);
  }

 private:
  WreckLog* log_;
  std::string name_;
};

enum class Teardown { Deferred, Immediate, ParentDeferred, UnloadScene };

// Ends with one zero-length frame in which deferred destruction is carried out. ParentDeferred
// needs a node that has a parent.
void TakeDown(engine::Engine& e, engine::Node* node, Teardown how) {
  switch (how) {
    case Teardown::Deferred:
      e.Destroy(node);
      break;
    case Teardown::Immediate:
      e.DestroyImmediate(node);
      break;
    case Teardown::ParentDeferred:
      e.Destroy(node->parent());
      break;
    case Teardown::UnloadScene:
      e.UnloadScene();
      break;
  }
  e.Tick(0.0f);
}

TEST(Lifetime, ComponentAddedByOnDisableOfADyingNodeDiesWithIt) {
  for (Teardown how :
       {Teardown::Deferred, Teardown::Immediate, Teardown::ParentDeferred, Teardown::UnloadScene}) {
    SCOPED_TRACE(static_cast<int>(how));
    // Declared outside the engine's scope: each Wreck writes to it from its destructor, so it must
    // outlive the engine.
    WreckLog log;
    {
      engine::Engine e;
      engine::Node* child = e.CreateNode("Parent")->AddChild("Child");
      child->AddComponent<Wreck>(&log, "lazy")->addFromOnDisable = true;
      child->AddComponent<Wreck>(&log, "bystander");  // still to be disabled when the list grows
      const engine::Handle<engine::Node> handle(child);
      ASSERT_EQ(log.alive, 2);
      TakeDown(e, child, how);
      EXPECT_FALSE(handle.IsValid());
      EXPECT_EQ(log.alive, 0) << "the late component is freed with its node";
      EXPECT_EQ(log.destroyed["lazy"], 1);
      EXPECT_EQ(log.destroyed["bystander"], 1);
      EXPECT_EQ(log.destroyed.count("lazy (added late)"), 0u) << "it never woke, so it gets no OnDestroy";
      e.RunFor(0.1, 0.05f);
    }
    EXPECT_EQ(log.alive, 0);
  }
}

TEST(Lifetime, DestroyImmediateFromOnDestroyRunsEachOnDestroyOnce) {
  enum class Target { OwnNode, Parent };
  enum class Start { DestroyComponent, DestroyNode, DestroyImmediate };
  for (Target target : {Target::OwnNode, Target::Parent}) {
    for (Start start : {Start::DestroyComponent, Start::DestroyNode, Start::DestroyImmediate}) {
      SCOPED_TRACE("target " + std::to_string(static_cast<int>(target)) + ", start " +
                   std::to_string(static_cast<int>(start)));
      WreckLog log;
      {
        engine::Engine e;
        engine::Node* parent = e.CreateNode("Parent");
        parent->AddComponent<Wreck>(&log, "parent");
        engine::Node* child = parent->AddChild("Child");
        auto* wrecker = child->AddComponent<Wreck>(&log, "wrecker");
        child->AddComponent<Wreck>(&log, "sibling");
        wrecker->destroyFromOnDestroy = target == Target::OwnNode ? child : parent;
        const engine::Handle<engine::Node> parentHandle(parent);
        const engine::Handle<engine::Node> childHandle(child);

        switch (start) {
          case Start::DestroyComponent:
            e.Destroy(wrecker);
            break;
          case Start::DestroyNode:
            e.Destroy(child);
            break;
          case Start::DestroyImmediate:
            e.DestroyImmediate(child);
            break;
        }
        e.Tick(0.0f);

        const bool parentGone = target == Target::Parent;
        EXPECT_EQ(log.destroyed["wrecker"], 1);
        // Holds for DestroyComponent too, where only the wrecker was asked to go: its OnDestroy
        // takes the whole child node along.
        EXPECT_EQ(log.destroyed["sibling"], 1);
        EXPECT_EQ(log.destroyed["parent"], parentGone ? 1 : 0);
        // With target OwnNode the parent keeps its one Wreck, so 1 is left alive; with Parent all
        // three are gone.
        EXPECT_EQ(log.alive, parentGone ? 0 : 1);
        EXPECT_FALSE(childHandle.IsValid());
        EXPECT_EQ(parentHandle.IsValid(), !parentGone);
        EXPECT_EQ(e.rootCount(), parentGone ? 0u : 1u);
      }
      EXPECT_EQ(log.alive, 0);
      // An upper bound, since for OwnNode the parent goes only with the engine, and whether that
      // runs OnDestroy isn't fixed here.
      EXPECT_LE(log.destroyed["parent"], 1);
    }
  }
}

}  // namespace
