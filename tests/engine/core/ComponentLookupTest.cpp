// Component lookups answer by class record and per-class remembered answers instead of asking
// dynamic_cast each time; these cases pin the answers to what a dynamic_cast walk would give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Node;

// A base without its own class record, like Graphic.
class Shape : public Component {
 public:
  int id = 0;
};

class Square : public Shape {
  ENGINE_COMPONENT(Square)
 public:
  std::function<void()> onDestroy;

 protected:
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

// A class with its own record below one that has a record too (like Block below TileEntity).
class BigSquare : public Square {
  ENGINE_COMPONENT(BigSquare)
};

// Inherits Square's record without declaring its own: lookups must not take it for a Square-only
// answer or the other way round.
class PlainSquare : public Square {};

class Circle final : public Shape {
  ENGINE_COMPONENT(Circle)
};

// An interface beside Component, like IPointerHandler.
class Tinted {
 public:
  virtual ~Tinted() = default;
  int tint = 7;
};

class TintedSquare : public Square, public Tinted {
  ENGINE_COMPONENT(TintedSquare)
};

class NeverAdded final : public Component {
  ENGINE_COMPONENT(NeverAdded)
};

enum class Kind { Square, BigSquare, PlainSquare, Circle, TintedSquare };

Shape* Add(Node* n, Kind kind, int id) {
  Shape* s = nullptr;
  switch (kind) {
    case Kind::Square:
      s = n->AddComponent<Square>();
      break;
    case Kind::BigSquare:
      s = n->AddComponent<BigSquare>();
      break;
    case Kind::PlainSquare:
      s = n->AddComponent<PlainSquare>();
      break;
    case Kind::Circle:
      s = n->AddComponent<Circle>();
      break;
    case Kind::TintedSquare:
      s = n->AddComponent<TintedSquare>();
      break;
  }
  s->id = id;
  return s;
}

// The id of the component a lookup found, -1 for none.
int IdOf(const Component* c) {
  const auto* s = dynamic_cast<const Shape*>(c);
  return s != nullptr ? s->id : -1;
}

template <class T>
int Find(const Node& n) {
  if constexpr (std::is_base_of_v<Component, T>)
    return IdOf(n.GetComponent<T>());
  else
    return IdOf(dynamic_cast<const Component*>(n.GetComponent<T>()));
}

struct LookupCase {
  const char* name;
  std::vector<Kind> components;  // ids 0, 1, 2 … in this order
  int (*find)(const Node&);
  int expected;
};

const LookupCase kCases[] = {
    {"exact type", {Kind::Circle, Kind::Square}, Find<Square>, 1},
    {"exact type skips a derived class with its own record",
     {Kind::BigSquare, Kind::Circle},
     Find<Circle>,
     1},
    {"class record finds a derived class", {Kind::Circle, Kind::BigSquare}, Find<Square>, 1},
    {"derived class is not found for its base", {Kind::Square}, Find<BigSquare>, -1},
    {"base without a record", {Kind::Circle, Kind::Square}, Find<Shape>, 0},
    {"Component finds the first", {Kind::TintedSquare, Kind::Circle}, Find<Component>, 0},
    {"interface", {Kind::Square, Kind::Circle, Kind::TintedSquare}, Find<Tinted>, 2},
    {"interface absent", {Kind::Square, Kind::BigSquare}, Find<Tinted>, -1},
    {"several matches: the first", {Kind::Circle, Kind::TintedSquare, Kind::Square}, Find<Square>, 1},
    {"several matches of a base: the first", {Kind::Circle, Kind::Square}, Find<Shape>, 0},
    {"inherited record found for its base", {Kind::Circle, Kind::PlainSquare}, Find<Square>, 1},
    {"inherited record found for itself", {Kind::Square, Kind::PlainSquare}, Find<PlainSquare>, 1},
    {"inherited record is not its base's answer", {Kind::Square, Kind::BigSquare}, Find<PlainSquare>, -1},
    {"a type never added", {Kind::Square, Kind::Circle}, Find<NeverAdded>, -1},
    {"no components", {}, Find<Square>, -1},
};

TEST(ComponentLookup, FindsWhatADynamicCastWalkFinds) {
  Engine engine;
  // Twice: the second round answers from what the first remembered, on fresh nodes.
  for (int round = 0; round < 2; ++round) {
    for (const LookupCase& c : kCases) {
      Node* n = engine.CreateNode(c.name);
      for (size_t i = 0; i < c.components.size(); ++i) Add(n, c.components[i], static_cast<int>(i));
      EXPECT_EQ(c.find(*n), c.expected) << c.name << ", round " << round;
      // The clone's components are found the same way (a class without its own record clones as
      // its base, so those cases are left out).
      if (std::find(c.components.begin(), c.components.end(), Kind::PlainSquare) != c.components.end())
        continue;
      Node* copy = engine.Instantiate(*n);
      EXPECT_EQ(c.find(*copy), c.expected) << c.name << " (clone), round " << round;
    }
  }
}

TEST(ComponentLookup, InterfaceLookupReturnsTheInterfaceOfTheComponent) {
  Engine engine;
  Node* n = engine.CreateNode("n");
  n->AddComponent<Circle>();
  auto* tinted = n->AddComponent<TintedSquare>();
  EXPECT_EQ(n->GetComponent<Tinted>(), static_cast<Tinted*>(tinted));
  EXPECT_EQ(n->GetComponent<Tinted>()->tint, 7);
}

TEST(ComponentLookup, DestroyingComponentIsSkipped) {
  Engine engine;
  Node* n = engine.CreateNode("n");
  auto* first = n->AddComponent<Square>();
  auto* second = n->AddComponent<BigSquare>();
  first->id = 0;
  second->id = 1;
  std::vector<int> seen;
  first->onDestroy = [&] {
    seen.push_back(IdOf(n->GetComponent<Square>()));
    seen.push_back(IdOf(n->GetComponent<Shape>()));
    seen.push_back(static_cast<int>(n->GetComponents<Square>().size()));
  };
  engine.Destroy(first);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(n->GetComponent<Square>(), second);
}

TEST(ComponentLookup, ComponentAddedDuringAHookIsFound) {
  Engine engine;
  Node* n = engine.CreateNode("n");
  auto* square = n->AddComponent<Square>();
  square->id = 0;
  EXPECT_EQ(n->GetComponent<Tinted>(), nullptr);
  int found = -2;
  square->onDestroy = [&] {
    n->AddComponent<TintedSquare>()->id = 1;
    found = Find<Tinted>(*n);
  };
  engine.Destroy(square);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(found, 1);
}

TEST(ComponentLookup, ListsKeepTheOrderOfTheComponents) {
  Engine engine;
  Node* root = engine.CreateNode("root");
  Add(root, Kind::Circle, 0);
  Add(root, Kind::BigSquare, 1);
  Node* child = root->AddChild("child");
  Add(child, Kind::PlainSquare, 2);
  Add(child, Kind::TintedSquare, 3);
  Add(root, Kind::Square, 4);

  const auto ids = [](const auto& list) {
    std::vector<int> out;
    for (const auto* c : list) out.push_back(IdOf(c));
    return out;
  };
  EXPECT_EQ(ids(root->GetComponents<Square>()), (std::vector<int>{1, 4}));
  EXPECT_EQ(ids(root->GetComponents<Shape>()), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(ids(root->GetComponentsInChildren<Square>()), (std::vector<int>{1, 4, 2, 3}));
  EXPECT_EQ(ids(root->GetComponentsInChildren<Component>()), (std::vector<int>{0, 1, 4, 2, 3}));
  EXPECT_EQ(IdOf(root->GetComponentInChildren<PlainSquare>()), 2);
  EXPECT_EQ(IdOf(child->GetComponentInParent<Circle>()), 0);
  std::vector<int> tinted;
  for (const Tinted* t : root->GetComponentsInChildren<Tinted>())
    tinted.push_back(IdOf(dynamic_cast<const Component*>(t)));
  EXPECT_EQ(tinted, (std::vector<int>{3}));
}

// A node remembers its last lookup; the answer must follow every change of its component list, also
// when lookups of different types take turns.
TEST(ComponentLookup, RememberedAnswerFollowsTheComponentList) {
  Engine engine;
  Node* n = engine.CreateNode("n");
  EXPECT_EQ(Find<Square>(*n), -1);  // a remembered "none"
  auto* square = static_cast<Square*>(Add(n, Kind::Square, 0));
  EXPECT_EQ(Find<Square>(*n), 0);
  EXPECT_EQ(Find<Circle>(*n), -1);
  Add(n, Kind::Circle, 1);
  EXPECT_EQ(Find<Circle>(*n), 1);
  EXPECT_EQ(Find<Shape>(*n), 0);
  std::vector<int> seenWhileDestroyed;
  square->onDestroy = [&] {
    seenWhileDestroyed.push_back(Find<Square>(*n));
    seenWhileDestroyed.push_back(Find<Shape>(*n));
  };
  EXPECT_EQ(Find<Square>(*n), 0);  // asked just before the destroy: remembered
  engine.Destroy(square);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(seenWhileDestroyed, (std::vector<int>{-1, 1}));
  EXPECT_EQ(Find<Square>(*n), -1);
  EXPECT_EQ(Find<Shape>(*n), 1);
  Add(n, Kind::BigSquare, 2);
  EXPECT_EQ(Find<Square>(*n), 2);
  EXPECT_EQ(Find<Shape>(*n), 1);
}

}  // namespace
