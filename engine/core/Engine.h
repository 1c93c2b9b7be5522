#pragma once
// The engine: one scene of nodes, the clocks, and the per-frame work. Engine::Tick(dt) is one frame,
// always in this order:
//   1. clocks advance (game time by dt × timeScale, real time by dt); frameCount increases; the
//      audio backend is brought to the new real time (delayed sounds start, ended ones stop);
//   2. input: queued pointer events go to the UI handler, the rest become this frame's pointer state;
//   3. HTTP: the client's transfers advance and each finished request's callback runs (IHttpClient);
//   4. Start for components enabled since the last frame, then Update for every live component;
//   5. timers that are due (scheduler);
//   6. routines whose waits are over;
//   7. tweens;
//   8. LateUpdate for every live component;
//   9. deferred destruction of what Destroy marked during the frame;
//  10. saved preferences changed during the frame are written.
// Work created during a frame (a component, a timer, a routine's next step, a tween) starts in a later
// frame at the earliest. One engine is current at a time; game code reaches it through
// Engine::Current().

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/ports/AdSdk.h"
#include "engine/ports/Analytics.h"
#include "engine/ports/Attribution.h"
#include "engine/ports/AudioBackend.h"
#include "engine/ports/Device.h"
#include "engine/ports/HttpClient.h"
#include "engine/ports/NativeBridge.h"
#include "engine/ports/TextMeasurer.h"
#include "engine/time/Routine.h"
#include "engine/time/Scheduler.h"

namespace engine {

class BoxCollider2D;
class EventSystem;
class TweenManager;

struct EngineSettings {
  std::filesystem::path dataRoot = "data";  // shipped resources
  std::filesystem::path userDataDir;        // saved preferences and logs; empty: no persistence
  uint64_t seed = 0;
  std::unique_ptr<IDevice> device;  // null: a FakeDevice
  // Null: the recording stand-ins of engine/standins/.
  std::unique_ptr<IAudioBackend> audio;
  std::unique_ptr<INativeBridge> nativeBridge;
  std::unique_ptr<IAnalyticsSdk> analytics;
  std::unique_ptr<IAttributionSdk> attribution;
  std::unique_ptr<ITextMeasurer> textMeasurer;  // null: a HeadlessTextMeasurer
  std::unique_ptr<IHttpClient> http;            // null: a FakeHttpClient
  std::unique_ptr<IAdSdk> adSdk;                // null: a ScriptedAdSdk
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine, or null when none exists.
  static Engine* Current();

  /// One frame of `dt` real seconds.
  void Tick(float dt);
  /// Ticks fixed steps of `step` seconds until `seconds` have passed (the last step may be shorter).
  void RunFor(double seconds, float step = 1.0f / 60.0f);

  const Time& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

  Scheduler& scheduler() { return scheduler_; }
  RoutineRunner& routines() { return routines_; }
  TweenManager& tweens() { return *tweens_; }
  Input& input() { return input_; }
  PlayerPrefs& prefs() { return *prefs_; }
  ComponentRegistry& components() { return components_; }
  Resources& resources() { return *resources_; }
  IDevice& device() { return *device_; }
  /// The device's screen size in pixels. While the LateUpdate pass runs it is the size read once as
  /// the pass began (every rect transform lays itself out then, and the screen cannot change within
  /// a pass); at any other time it is read from the device.
  Vec2 ScreenSize() const {
    if (latePass_) return lateScreen_;
    return {static_cast<float>(device_->ScreenWidth()), static_cast<float>(device_->ScreenHeight())};
  }
  IAudioBackend& audio() { return *audio_; }
  INativeBridge& nativeBridge() { return *nativeBridge_; }
  IAnalyticsSdk& analytics() { return *analytics_; }
  IAttributionSdk& attribution() { return *attribution_; }
  ITextMeasurer& textMeasurer() { return *textMeasurer_; }
  IHttpClient& http() { return *http_; }
  IAdSdk& adSdk() { return *adSdk_; }
  /// The UI's pointer handling, installed as the input's UI handler (engine/EventSystem.h).
  EventSystem& eventSystem() { return *eventSystem_; }
  Random& random() { return *random_; }
  /// Replaces the generator (tests install a ScriptedRandom).
  void SetRandom(std::unique_ptr<Random> random) { random_ = std::move(random); }
  const EngineSettings& settings() const { return settings_; }

  // Scene.
  /// A new node: a child of `parent`, or a root of the scene when `parent` is null.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  /// Places a detached tree (from Node::CloneTree or a prefab) under `parent` and runs its hooks.
  Node* Adopt(std::unique_ptr<Node> tree, Node* parent);
  /// A copy of `original` under `parent` (null: a root), its hooks run.
  Node* Instantiate(const Node& original, Node* parent = nullptr);
  // Pools. A parked copy is dead to the scene (hooks run as for a destruction, every handle to it
  // reads empty, its timers, routines and tweens die unrun) but keeps its memory for Reinstantiate.
  /// Switches the node off, runs OnDestroy below it and retires every identity in its subtree, then
  /// moves it under `shelf` (an inactive holder; null: a root). False, nothing done, for a node that
  /// is already being destroyed.
  bool Park(Node* node, Node* shelf);
  /// Makes the parked copy `parked` of `original` what Instantiate(original, parent) would return:
  /// names, flags, transforms and every component rebuilt from the original, its hooks run anew.
  /// Components added to the copy after the original's own keep their members and are woken again
  /// as new. Null, nothing changed, when the copy is not parked (it is active or being destroyed) or
  /// its tree no longer matches the original's (classes of components, children).
  Node* Reinstantiate(Node& parked, const Node& original, Node* parent);
  /// Marks a node (with its subtree) or a component for destruction at the end of the frame.
  void Destroy(Node* node);
  void Destroy(Component* component);
  /// Destroys at once. Not for use on a node whose component is running right now, except from the
  /// hooks of a teardown (OnDisable, OnDestroy): the node is then freed when that teardown ends.
  void DestroyImmediate(Node* node);
  /// Keeps a root node (and what hangs below it) alive across UnloadScene.
  void DontDestroyOnLoad(Node* node);
  /// Destroys every root node that is not kept across scenes.
  void UnloadScene();
  size_t rootCount() const { return roots_.size(); }
  Node* GetRoot(size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
  /// A name without "/" finds the first active node of that name anywhere; a path "a/b" starts
  /// at a root named "a".
  Node* Find(std::string_view nameOrPath) const;
  /// The first component of type T on a node active in the hierarchy (any node with includeInactive).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

 private:
  friend class Node;
  friend class Component;
  friend class BoxCollider2D;
  friend struct Physics2D;

  std::vector<std::unique_ptr<Node>>& roots() { return roots_; }
  void Place(Node* node);
  void RunOnDestroy(Node* node);
  void RunOnDestroy(Component* component);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void AddLive(Component* c);
  void RemoveLive(Component* c);
  void RunUpdates(bool late);
  void FlushDestroyed();
  void DestroyNow(Node* node);
  void DestroyNow(Component* component);
  void PrepareDestroy(Node* node);
  void FreeCondemned();
  static bool Rebuildable(const Node& copy, const Node& original);
  void Retire(Node* node);
  void Rebuild(Node& copy, const Node& original, bool root);

  EngineSettings settings_;
  std::unique_ptr<IDevice> device_;
  std::unique_ptr<IAudioBackend> audio_;
  std::unique_ptr<INativeBridge> nativeBridge_;
  std::unique_ptr<IAnalyticsSdk> analytics_;
  std::unique_ptr<IAttributionSdk> attribution_;
  std::unique_ptr<ITextMeasurer> textMeasurer_;
  std::unique_ptr<IHttpClient> http_;
  std::unique_ptr<IAdSdk> adSdk_;
  std::unique_ptr<Random> random_;
  Time time_;
  Input input_;
  std::unique_ptr<PlayerPrefs> prefs_;
  ComponentRegistry components_;
  std::unique_ptr<Resources> resources_;
  Scheduler scheduler_;
  RoutineRunner routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<EventSystem> eventSystem_;
  // Colliders enabled on active nodes, for hit tests (engine/scene2d/Physics2D.h). Declared before the
  // roots so that it outlives every collider.
  std::vector<BoxCollider2D*> colliders_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Component*> live_;  // active, enabled components with a frame hook; null slots are gaps
  size_t liveGaps_ = 0;
  std::vector<Handle<Component>> startPending_;
  std::vector<Handle<Component>> startBatch_;
  std::vector<Handle<Node>> destroyNodes_;
  std::vector<Handle<Component>> destroyComponents_;
  // Torn down (hooks run) but not yet freed: freeing waits for the outermost teardown.
  std::vector<Handle<Node>> condemnedNodes_;
  std::vector<Handle<Component>> condemnedComponents_;
  int tearingDown_ = 0;
  int updating_ = 0;
  bool latePass_ = false;  // the LateUpdate pass is running: ScreenSize answers lateScreen_
  Vec2 lateScreen_;
  Engine* previous_ = nullptr;
};

}  // namespace engine
