/*
 * Compares the kinds of singleton by where the instance comes from and how long it lasts. Plain
 * ones belong to the process and stay until they are destroyed. Component ones belong to the
 * current engine: they sit on a shared persistent root, register when they wake, or are found in
 * the scene and made if absent. The tests unload scenes, destroy nodes and nest a second engine to
 * see which instances survive.
 */
#include <gtest/gtest.h>

#include "framework/singletons/MonoSingleton.h"
#include "framework/singletons/Singleton.h"
#include "framework/singletons/SingletonGetMono.h"
#include "framework/singletons/SingletonMono.h"
#include "support/FrameworkFixture.h"

namespace {

using engine::Engine;
using engine::Node;

// The constructor is private and the base is a friend, so an instance can come only from the base.
// The static counter shows how often that happened.
class Tables : public candrel::FrameWork::Singleton<Tables> {
 public:
  static inline int made = 0;
  int loads = 0;

 private:
  friend class candrel::FrameWork::Singleton<Tables>;
  Tables() { ++made; }
};

// Derives from the Common base only, which lets a test reach it through the FrameWork base as
// well.
class Settings : public candrel::Common::Singleton<Settings> {
 public:
  int value = 3;
};

class AudioHub : public candrel::SingletonMono<AudioHub> {
  ENGINE_COMPONENT(AudioHub)
};
class Analytics : public candrel::SingletonMono<Analytics> {
  ENGINE_COMPONENT(Analytics)
};

// Counts its own hooks, to show that registering the instance does not replace the class's own
// work on waking and starting.
class GameScene : public candrel::SingletonGetMono<GameScene> {
  ENGINE_COMPONENT(GameScene)
 public:
  int awakes = 0;
  int starts = 0;

 protected:
  void OnAwake() override { ++awakes; }
  void OnStart() override { ++starts; }
};

class BoardView : public candrel::MonoSingleton<BoardView> {
  ENGINE_COMPONENT(BoardView)
};

using Singletons = frameworktest::FrameworkTest;

TEST_F(Singletons, PlainSingletonIsMadeOnFirstAccessAndKept) {
  // The instance and the counter belong to the process, not to the fixture, so both are put into a
  // known state first.
  Tables::DestroyInstance();
  Tables::made = 0;
  EXPECT_FALSE(Tables::HasInstance());
  Tables::Instance().loads = 4;
  EXPECT_EQ(Tables::made, 1);
  EXPECT_EQ(Tables::Instance().loads, 4);
  EXPECT_EQ(Tables::made, 1);
  Tables::DestroyInstance();
  // The stored 4 is gone and the counter reaches 2: access after a destroy builds a new object.
  EXPECT_EQ(Tables::Instance().loads, 0);
  EXPECT_EQ(Tables::made, 2);
  Tables::DestroyInstance();
}

TEST_F(Singletons, BothPlainBasesAreTheSameSingleton) {
  Settings::Instance().value = 9;
  // Both bases must lead to one stored instance. With separate storage the 9 set above would be
  // missing here.
  EXPECT_EQ(&candrel::FrameWork::Singleton<Settings>::Instance(), &Settings::Instance());
  EXPECT_EQ(candrel::Common::Singleton<Settings>::Instance().value, 9);
  // Keeps the changed value from reaching later users of the same process-wide object.
  Settings::DestroyInstance();
}

TEST_F(Singletons, SingletonMonoLivesOnOnePersistentRoot) {
  AudioHub* audio = AudioHub::Instance();
  Analytics* analytics = Analytics::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(analytics, nullptr);
  EXPECT_EQ(audio->node()->name(), "MonoSingletionRoot");
  EXPECT_EQ(audio->node(), analytics->node());
  EXPECT_EQ(AudioHub::Instance(), audio);

  engine.CreateNode("LevelRoot");
  engine.UnloadScene();
  EXPECT_EQ(engine.Find("LevelRoot"), nullptr);
  EXPECT_EQ(AudioHub::Instance(), audio);
  EXPECT_EQ(engine.Find("MonoSingletionRoot"), audio->node());
  // Only the persistent root is left, carrying both components.
  EXPECT_EQ(engine.rootCount(), 1u);
}

TEST_F(Singletons, SingletonMonoUsesAnExistingRootAndItsComponent) {
  Node* root = engine.CreateNode("MonoSingletionRoot");
  // A root placed by hand is used as it is, along with the component already on it; no second root
  // appears.
  AudioHub* placed = root->AddComponent<AudioHub>();
  EXPECT_EQ(AudioHub::Instance(), placed);
  EXPECT_EQ(engine.rootCount(), 1u);
}

TEST_F(Singletons, ComponentSingletonsBelongToTheCurrentEngine) {
  AudioHub* first = AudioHub::Instance();
  BoardView* firstBoard = BoardView::Instance();
  {
    // Constructing an engine makes it the current one, so the same calls now create and return
    // instances of their own.
    Engine second;
    AudioHub* other = AudioHub::Instance();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(&other->engine(), &second);
    EXPECT_NE(BoardView::Instance(), firstBoard);
  }
  // The second engine is gone; the first is current again and its instances still stand.
  EXPECT_EQ(AudioHub::Instance(), first);
  EXPECT_EQ(BoardView::Instance(), firstBoard);
}

TEST_F(Singletons, SingletonGetMonoRegistersTheFirstAwakeObject) {
  EXPECT_EQ(GameScene::Instance(), nullptr);
  // Adding the component to an active node wakes it at once, which registers it. Its start hook
  // waits for the next tick.
  GameScene* scene = engine.CreateNode("Scene")->AddComponent<GameScene>();
  EXPECT_EQ(GameScene::Instance(), scene);
  EXPECT_EQ(scene->awakes, 1);
  EXPECT_EQ(scene->starts, 0);
  engine.Tick(0.01f);
  EXPECT_EQ(scene->starts, 1);

  GameScene* second = engine.CreateNode("Scene2")->AddComponent<GameScene>();
  EXPECT_EQ(second->awakes, 1);  // its own hook still runs
  EXPECT_EQ(GameScene::Instance(), scene);

  // The second object is still alive, but it woke while the place was taken and is not promoted
  // now.
  engine.DestroyImmediate(scene->node());
  EXPECT_EQ(GameScene::Instance(), nullptr);  // no search: only a waking object registers
}

TEST_F(Singletons, SingletonGetMonoWaitsForAnInactiveObjectToWake) {
  Node* holder = engine.CreateNode("Holder");
  // A component on an inactive node does not wake, so nothing registers until the node is
  // activated.
  holder->SetActive(false);
  GameScene* scene = holder->AddComponent<GameScene>();
  EXPECT_EQ(GameScene::Instance(), nullptr);
  holder->SetActive(true);
  EXPECT_EQ(GameScene::Instance(), scene);
}

TEST_F(Singletons, MonoSingletonFindsTheSceneObjectOrMakesOne) {
  // The component sits on a child node, so the search must go deeper than the scene roots.
  BoardView* placed = engine.CreateNode("Board")->AddChild("View")->AddComponent<BoardView>();
  EXPECT_EQ(BoardView::Instance(), placed);
  EXPECT_EQ(engine.rootCount(), 1u);

  engine.UnloadScene();
  BoardView* made = BoardView::Instance();
  ASSERT_NE(made, nullptr);
  // With none in the scene, a root node named after the class is made to hold the component.
  EXPECT_EQ(made->node()->name(), "BoardView");
  EXPECT_EQ(made->node()->parent(), nullptr);
  EXPECT_EQ(BoardView::Instance(), made);
}

}  // namespace
