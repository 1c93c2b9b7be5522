/*
 * Covers resource loading with an optional table of held results, scene objects created from
 * prefabs, singletons that come from a prefab, and actions deferred to a later frame or time. The
 * tests write small files into the data folder and then load them by path without the extension.
 * Changing a file between two loads shows whether the answer came from the table or from disk. The
 * deferred tests advance the engine clock by hand, so an action can only run inside a tick.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/resources/ResourceMgr.h"
#include "framework/singletons/PrefabSingleton.h"
#include "framework/util/MonoHelper.h"
#include "support/FrameworkFixture.h"

namespace {

using candrel::MonoHelper;
using candrel::ResourceMgr;
using engine::LogLevel;
using engine::Node;

// Its prefab path follows from the class name, Prefabs/Shop. Tests that load it have to write that
// file first.
class Shop : public candrel::PrefabSingleton<Shop> {
  ENGINE_COMPONENT(Shop)
};
// Has no prefab unless a test writes Prefabs/Missing.json, so it serves the failing paths.
class Missing : public candrel::PrefabSingleton<Missing> {
  ENGINE_COMPONENT(Missing)
};

using ResourceCache = frameworktest::FrameworkTest;

TEST_F(ResourceCache, TheManagerSitsOnItsOwnPersistentNode) {
  ResourceMgr* mgr = ResourceMgr::GetInstance();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(mgr->node()->name(), "_ResourceMgr");
  EXPECT_EQ(ResourceMgr::GetInstance(), mgr);
  // Unloading the scene does not take the manager away, so the table it holds survives a scene
  // change.
  engine.UnloadScene();
  EXPECT_EQ(ResourceMgr::GetInstance(), mgr);
}

TEST_F(ResourceCache, CachedLoadsComeFromTheTable) {
  WriteData("Texts/Hello.txt", "first");
  ResourceMgr* mgr = ResourceMgr::GetInstance();
  auto cached = mgr->Load<engine::TextAsset>("Texts/Hello", true);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->text, "first");
  // The file changes after the first load; getting the same object back shows that the disk was
  // not read again.
  WriteData("Texts/Hello.txt", "second");
  EXPECT_EQ(mgr->Load<engine::TextAsset>("Texts/Hello", true), cached);
  EXPECT_EQ(mgr->Load<engine::TextAsset>("Texts/Hello", false), cached);  // held: the table answers
  // A request for another type gives null and neither replaces the held asset nor adds a second
  // entry, so the count stays at one.
  EXPECT_EQ(mgr->Load<engine::JsonAsset>("Texts/Hello", true), nullptr);  // held as another type
  EXPECT_EQ(mgr->CachedCount(), 1u);
}

TEST_F(ResourceCache, UncachedLoadsReadAgainAndAreNotKept) {
  WriteData("Texts/Live.txt", "first");
  ResourceMgr* mgr = ResourceMgr::GetInstance();
  EXPECT_EQ(mgr->Load<engine::TextAsset>("Texts/Live", false)->text, "first");
  WriteData("Texts/Live.txt", "second");
  // With caching off and nothing held under this path, every load reads the file, so the new text
  // shows up at once.
  EXPECT_EQ(mgr->Load<engine::TextAsset>("Texts/Live", false)->text, "second");
  EXPECT_FALSE(mgr->IsCached("Texts/Live"));
}

TEST_F(ResourceCache, AMissingResourceIsWarnedOnceWhenCached) {
  ResourceMgr* mgr = ResourceMgr::GetInstance();
  logs.Clear();
  EXPECT_EQ(mgr->Load<engine::JsonAsset>("Levels/404", true), nullptr);
  EXPECT_TRUE(logs.Contains("Resources中找不到资源：Levels/404"));
  // The failure itself is held under the path. The next cached load finds that entry and returns
  // null without searching or warning again.
  EXPECT_TRUE(mgr->IsCached("Levels/404"));
  logs.Clear();
  EXPECT_EQ(mgr->Load<engine::JsonAsset>("Levels/404", true), nullptr);
  EXPECT_TRUE(logs.entries().empty());
}

TEST_F(ResourceCache, CreateGameObjectPlacesACopyWithoutTheCloneSuffix) {
  // The prefab's own name carries "(Clone)" so that the suffix has to be stripped. The raw string
  // needs its own delimiter because that name contains a closing parenthesis followed by a quote,
  // which would end a plain one.
  WriteData("Prefabs/Box.json", R"json({"name": "Box(Clone)", "children": [{"name": "Lid"}]})json");
  ResourceMgr* mgr = ResourceMgr::GetInstance();
  Node* a = mgr->CreateGameObject("Prefabs/Box", true);
  // The second call gives a separate node, not the first one again, even though the prefab behind
  // both is cached.
  Node* b = mgr->CreateTransform("Prefabs/Box", true);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "Box");
  EXPECT_NE(a->Find("Lid"), nullptr);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(ResourceCache, CreateGameObjectOfAMissingPrefabWarnsAndGivesNull) {
  ResourceMgr* mgr = ResourceMgr::GetInstance();
  logs.Clear();
  EXPECT_EQ(mgr->CreateGameObject("Prefabs/Nothing", false), nullptr);
  // Two messages are logged, one from the failed load and one from the failed creation.
  EXPECT_TRUE(logs.Contains("从Resource创建对象失败：Prefabs/Nothing"));
  EXPECT_TRUE(logs.Contains("Resources中找不到资源：Prefabs/Nothing"));
}

TEST_F(ResourceCache, PrefabSingletonComesFromItsPrefab) {
  // The loader can build the "Shop" component named in the prefab only if the class is registered
  // with the engine.
  ASSERT_TRUE(engine.components().Register<Shop>());
  WriteData("Prefabs/Shop.json", R"({"name": "ShopPanel", "components": [{"$type": "Shop"}]})");
  Shop* shop = Shop::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->node()->name(), "ShopPanel");
  EXPECT_EQ(Shop::Instance(), shop);
  engine.UnloadScene();  // lives with its scene
  Shop* again = Shop::Instance();
  ASSERT_NE(again, nullptr);
  // The new object might reuse the old address, so the test asks the scene which Shop it holds
  // instead of comparing with the old pointer.
  EXPECT_EQ(engine.FindObjectOfType<Shop>(), again);
}

TEST_F(ResourceCache, PrefabSingletonPrefersTheSceneObject) {
  Shop* placed = engine.CreateNode("Placed")->AddComponent<Shop>();
  EXPECT_EQ(Shop::Instance(), placed);
  // The scene is searched first. No entry for the prefab shows that the load was not even tried.
  EXPECT_FALSE(ResourceMgr::GetInstance()->IsCached("Prefabs/Shop"));
}

TEST_F(ResourceCache, PrefabSingletonWithoutItsResourceStaysNull) {
  EXPECT_EQ(Missing::Instance(), nullptr);
  EXPECT_TRUE(logs.Contains("Resources中找不到资源：Prefabs/Missing"));
  EXPECT_EQ(Missing::Instance(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Missing>(), nullptr);
}

TEST_F(ResourceCache, PrefabSingletonWhosePrefabLacksTheComponentStaysNull) {
  WriteData("Prefabs/Missing.json", R"({"name": "Empty"})");
  EXPECT_EQ(Missing::Instance(), nullptr);
  // The prefab loads, but it lacks the component, so the node made from it must not be left behind
  // in the scene.
  EXPECT_EQ(engine.Find("Empty"), nullptr);
  EXPECT_EQ(logs.Count(LogLevel::Error), 1);
}

// --- deferred actions -----------------------------------------------------------------------------

class Deferred : public frameworktest::FrameworkTest {
 protected:
  static constexpr float kStep = 0.125f;  // exact in binary, so the clock sums are exact
  engine::Object owner;                   // outlives every scene of the test
};

TEST_F(Deferred, WithoutAPrefabTheHelperIsMadeOnANewNode) {
  MonoHelper* helper = MonoHelper::Instance();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->node()->name(), "MonoHelper");
  EXPECT_EQ(MonoHelper::Instance(), helper);
}

TEST_F(Deferred, WithAPrefabTheHelperComesFromIt) {
  ASSERT_TRUE(engine.components().Register<MonoHelper>());
  WriteData("Prefabs/MonoHelper.json", R"({"name": "Helpers", "components": [{"$type": "MonoHelper"}]})");
  EXPECT_EQ(MonoHelper::Instance()->node()->name(), "Helpers");
}

TEST_F(Deferred, RunNextFrameRunsOnceInTheNextFrame) {
  int runs = 0;
  MonoHelper::Instance()->RunNextFrame(&owner, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  engine.Tick(kStep);
  EXPECT_EQ(runs, 1);
  // Eight more frames of 0.125 s pass without a second run.
  engine.RunFor(1.0, kStep);
  EXPECT_EQ(runs, 1);
}

TEST_F(Deferred, RunNextFrameFromInsideAFrameWaitsForTheFollowingOne) {
  int runs = 0;
  MonoHelper* helper = MonoHelper::Instance();
  // The outer action runs in the first tick and queues the inner one. That must wait for the
  // second tick, otherwise an action that queues itself again would never let the frame end.
  helper->RunNextFrame(&owner, [&] { helper->RunNextFrame(&owner, [&] { ++runs; }); });
  engine.Tick(kStep);
  EXPECT_EQ(runs, 0);
  engine.Tick(kStep);
  EXPECT_EQ(runs, 1);
}

TEST_F(Deferred, RunWait4SecondsRunsOnceAfterThatMuchGameTime) {
  std::vector<double> at;
  MonoHelper::Instance()->RunWait4Seconds(&owner, 0.5, [&] { at.push_back(engine.time().time); });
  // Three ticks bring the clock to 0.375 s. The fourth reaches exactly 0.5 s, and the action runs
  // in that same frame rather than the one after.
  for (int i = 0; i < 3; ++i) engine.Tick(kStep);
  EXPECT_TRUE(at.empty());
  engine.Tick(kStep);
  EXPECT_EQ(at, (std::vector<double>{0.5}));
  engine.RunFor(2.0, kStep);
  EXPECT_EQ(at.size(), 1u);
}

TEST_F(Deferred, RunWait4SecondsCountsScaledTime) {
  engine.SetTimeScale(0.5f);
  int runs = 0;
  MonoHelper::Instance()->RunWait4Seconds(&owner, 0.5, [&] { ++runs; });
  // At half speed a tick of 0.125 s adds 0.0625 s of game time, so the wait takes eight ticks:
  // seven here and one more below.
  engine.RunFor(0.875, kStep);  // 0.4375 s of game time
  EXPECT_EQ(runs, 0);
  engine.Tick(kStep);  // 0.5 s of game time
  EXPECT_EQ(runs, 1);
}

TEST_F(Deferred, PendingActionsDieWithTheHelpersScene) {
  int runs = 0;
  MonoHelper::Instance()->RunNextFrame(&owner, [&] { ++runs; });
  MonoHelper::Instance()->RunWait4Seconds(&owner, 0.25, [&] { ++runs; });
  // The owner is still alive, so the loss of the helper, which goes with its scene, is what
  // cancels both actions.
  engine.UnloadScene();
  engine.RunFor(1.0, kStep);
  EXPECT_EQ(runs, 0);
  // A new helper serves later requests.
  MonoHelper::Instance()->RunNextFrame(&owner, [&] { ++runs; });
  engine.Tick(kStep);
  EXPECT_EQ(runs, 1);
}

}  // namespace
