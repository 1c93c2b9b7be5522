// The engine calls Update and LateUpdate only on components whose class has them; a class that has
// them through a base, or that inherits its ENGINE_COMPONENT without declaring its own, still gets
// every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using engine::Component;

std::vector<std::string>* gCalls = nullptr;

class Quiet final : public Component {
  ENGINE_COMPONENT(Quiet)
};

class Ticker : public Component {
  ENGINE_COMPONENT(Ticker)
 protected:
  void Update() override { gCalls->push_back(std::string(TypeName()) + ".Update"); }
};

class LateTicker final : public Component {
  ENGINE_COMPONENT(LateTicker)

 private:
  void LateUpdate() override { gCalls->push_back("LateTicker.LateUpdate"); }
};

// Has Update only through its base.
class InheritsTick final : public Ticker {
  ENGINE_COMPONENT(InheritsTick)
};

// Declares no ENGINE_COMPONENT of its own, so the engine cannot know its hooks: it calls them all.
class UndeclaredLate : public Ticker {
 protected:
  void LateUpdate() override { gCalls->push_back("UndeclaredLate.LateUpdate"); }
};

TEST(FrameHooks, OnlyTheHooksAClassHasAreCalledAndUnknownClassesGetAll) {
  std::vector<std::string> calls;
  gCalls = &calls;
  engine::Engine engine;
  engine::Node* node = engine.CreateNode("n");
  node->AddComponent<Quiet>();
  node->AddComponent<Ticker>();
  node->AddComponent<LateTicker>();
  node->AddComponent<InheritsTick>();
  node->AddComponent<UndeclaredLate>();
  engine.Tick(0.01f);  // Start
  calls.clear();
  engine.Tick(0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Ticker.Update", "InheritsTick.Update",
                                             "Ticker.Update",  // UndeclaredLate's name is its base's
                                             "LateTicker.LateUpdate", "UndeclaredLate.LateUpdate"}));

  // Copies, and components made by name for prefabs, know their hooks too.
  engine::Node* other = engine.CreateNode("other");
  other->AddComponent<Quiet>();
  other->AddComponent<LateTicker>();
  other->AddComponent<InheritsTick>();
  engine.Instantiate(*other);
  node->SetActive(false);
  engine.Tick(0.01f);
  calls.clear();
  engine.Tick(0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"InheritsTick.Update", "InheritsTick.Update",
                                             "LateTicker.LateUpdate", "LateTicker.LateUpdate"}));
  gCalls = nullptr;
}

}  // namespace
