// The promise every delayed thing makes: once its owner is gone, nothing of it runs.
#include <gtest/gtest.h>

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

engine::Routine Pulse(Victim* v) {
  for (;;) {
    co_await engine::WaitForSeconds(0.1);
    v->hits.push_back(3);
  }
}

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
    e.RunFor(0.25, 0.05f);
    ASSERT_GT(outside, 0) << "everything was running";
    if (immediate) {
      e.DestroyImmediate(n);
    } else {
      e.Destroy(n);
      e.Tick(0.0f);  // the owner dies at the end of this frame
    }
    const int before = outside;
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
  e.scheduler().After(victim, 0.2, [&e, n] { e.DestroyImmediate(n); });
  e.RunFor(2.0, 0.05f);
  EXPECT_EQ(e.rootCount(), 0u);
  EXPECT_EQ(e.routines().RunningCount(), 0u);
}

}  // namespace
