// Live components (active and enabled) sit in one flat list in the order they became live; leaving
// the list nulls the slot, and the list is compacted at the end of the frame, so hooks may enable,
// disable and destroy anything while the list is walked. Destroy only marks: the frame's last step
// runs OnDisable and OnDestroy for the marked subtrees and frees them, repeating until hooks stop
// marking more. Hooks of a teardown may add components (they stay asleep and die with the node) and
// may destroy more, DestroyImmediate included, even of an ancestor of what is being torn down: every
// OnDestroy runs at most once, and nothing is freed until the outermost teardown's hooks are done.
// Exceptions thrown by hooks are logged with the component's type and contained.

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Builtins.h"
#include "engine/core/Log.h"
#include "engine/scene2d/AudioSource.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/HeadlessTextMeasurer.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAttribution.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "engine/standins/ScriptedAdSdk.h"
#include "engine/time/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (...) {
    LogCurrentException(std::string(c->TypeName()) + "." + hook);
  }
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      device_(settings_.device ? std::move(settings_.device) : std::make_unique<FakeDevice>()),
      audio_(settings_.audio ? std::move(settings_.audio)
                             : std::make_unique<RecordingAudio>(settings_.dataRoot)),
      nativeBridge_(settings_.nativeBridge ? std::move(settings_.nativeBridge)
                                           : std::make_unique<RecordingNativeBridge>()),
      analytics_(settings_.analytics ? std::move(settings_.analytics)
                                     : std::make_unique<RecordingAnalytics>()),
      attribution_(settings_.attribution ? std::move(settings_.attribution)
                                         : std::make_unique<RecordingAttribution>()),
      textMeasurer_(settings_.textMeasurer ? std::move(settings_.textMeasurer)
                                           : std::make_unique<HeadlessTextMeasurer>()),
      http_(settings_.http ? std::move(settings_.http) : std::make_unique<FakeHttpClient>()),
      adSdk_(settings_.adSdk ? std::move(settings_.adSdk) : std::make_unique<ScriptedAdSdk>()),
      random_(std::make_unique<Random>(settings_.seed)),
      prefs_(std::make_unique<PlayerPrefs>(
          settings_.userDataDir.empty() ? std::filesystem::path() : settings_.userDataDir / "prefs.json")),
      resources_(std::make_unique<Resources>(*this, settings_.dataRoot)),
      tweens_(std::make_unique<TweenManager>()),
      eventSystem_(std::make_unique<EventSystem>(*this)),
      previous_(gCurrent) {
  gCurrent = this;
  RegisterBuiltinComponents(components_);
  input_.SetUiHandler([this](const PointerEvent& e) { return eventSystem_->HandlePointer(e); });
  components_.Register<AudioSource>();
}

Engine::~Engine() {
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  tweens_.reset();
  prefs_->FlushIfDirty();
  gCurrent = previous_;
}

Engine* Engine::Current() {
  return gCurrent;
}

void Engine::Tick(float dt) {
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup = time_.unscaledTime;
  ++time_.frameCount;
  scheduler_.BeginFrame(time_.frameCount, time_.time, time_.unscaledTime);
  routines_.BeginFrame(time_.frameCount, time_.time, time_.unscaledTime);
  audio_->Update(time_.unscaledTime);

  input_.BeginFrame();
  http_->Poll();
  RunUpdates(false);
  scheduler_.Tick();
  routines_.Tick();
  tweens_->Tick(time_.deltaTime, time_.unscaledDeltaTime);
  RunUpdates(true);
  FlushDestroyed();
  prefs_->FlushIfDirty();

  if (liveGaps_ > 0) {
    size_t kept = 0;
    for (Component* c : live_) {
      if (c == nullptr) continue;
      c->updateSlot_ = static_cast<int>(kept);
      live_[kept++] = c;
    }
    live_.resize(kept);
    liveGaps_ = 0;
  }
}

void Engine::RunFor(double seconds, float step) {
  if (!(step > 0)) return;
  double left = seconds;
  while (left > 1e-9) {
    const float dt = left < step ? static_cast<float>(left) : step;
    Tick(dt);
    left -= dt;
  }
}

void Engine::RunUpdates(bool late) {
  if (!late) {
    startBatch_.swap(startPending_);
    for (Handle<Component>& h : startBatch_) {
      Component* c = h.Get();
      if (c == nullptr || !c->live_ || c->started_) continue;
      c->started_ = true;
      Guarded(c, "Start", [c] { c->Start(); });
    }
    startBatch_.clear();
  }
  ++updating_;
  const bool outerLate = late && !latePass_;
  if (outerLate) {
    lateScreen_ = ScreenSize();
    latePass_ = true;
  }
  const size_t count = live_.size();  // components that go live during the walk wait a frame
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c == nullptr || !c->started_) continue;
    if ((c->frameHooks_ & (late ? Component::kLateUpdateHook : Component::kUpdateHook)) == 0) continue;
    if (late) {
      Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
    } else {
      Guarded(c, "Update", [c] { c->Update(); });
    }
  }
  if (outerLate) latePass_ = false;
  --updating_;
}

Node* Engine::CreateNode(std::string name, Node* parent) {
  auto node = std::make_unique<Node>(*this, std::move(name));
  return Adopt(std::move(node), parent);
}

Node* Engine::Adopt(std::unique_ptr<Node> tree, Node* parent) {
  if (!tree) return nullptr;
  if (parent != nullptr && parent->destroying_) parent = nullptr;
  Node* raw = tree.get();
  raw->parent_ = parent;
  raw->MarkStale(Node::kAllStale);  // a tree read while detached is placed under a new parent
  (parent != nullptr ? parent->children_ : roots_).push_back(std::move(tree));
  Place(raw);
  raw->RefreshActivity();
  return raw;
}

// Marks a detached tree as part of the scene; Adopt then lets activity flow down from its root.
void Engine::Place(Node* node) {
  node->placed_ = true;
  node->activeInHierarchy_ = false;
  for (auto& child : node->children_) Place(child.get());
}

Node* Engine::Instantiate(const Node& original, Node* parent) {
  return Adopt(original.CloneTree(), parent);
}

void Engine::ActivateComponent(Component* c) {
  if (c->destroying_ || c->node_ == nullptr || c->node_->destroying_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
  }
  if (c->destroying_ || !c->enabled_ || !c->node_->activeInHierarchy_ || c->live_) return;
  c->live_ = true;
  AddLive(c);
  if (!c->started_) startPending_.emplace_back(c);
  Guarded(c, "OnEnable", [c] { c->OnEnable(); });
}

void Engine::DeactivateComponent(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  RemoveLive(c);
  Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::AddLive(Component* c) {
  // Most components (sprites, colliders, tiles) have neither frame hook: the frame walk skips them.
  if (c->frameHooks_ == 0) return;
  c->updateSlot_ = static_cast<int>(live_.size());
  live_.push_back(c);
}

void Engine::RemoveLive(Component* c) {
  if (c->updateSlot_ >= 0 && static_cast<size_t>(c->updateSlot_) < live_.size() &&
      live_[c->updateSlot_] == c) {
    live_[c->updateSlot_] = nullptr;
    ++liveGaps_;
  }
  c->updateSlot_ = -1;
}

// Parking retires identities only after OnDisable and OnDestroy have run, so a hook still sees its
// own handles; anything they scheduled on the node dies with the old identity.
bool Engine::Park(Node* node, Node* shelf) {
  if (node == nullptr || node->destroyPending_ || node->destroying_ || !node->placed_) return false;
  if (shelf != nullptr && (shelf->destroying_ || shelf->IsChildOf(node))) shelf = nullptr;
  node->SetActive(false);
  if (node->destroyPending_ || node->destroying_) return false;  // a hook destroyed it
  ++tearingDown_;
  RunOnDestroy(node);
  --tearingDown_;
  if (node->destroyPending_ || node->destroying_) return false;
  Retire(node);
  node->SetParent(shelf, false);
  return true;
}

void Engine::Retire(Node* node) {
  node->Renew();
  for (const auto& c : node->components_) c->Renew();
  for (const auto& child : node->children_) Retire(child.get());
}

bool Engine::Rebuildable(const Node& copy, const Node& original) {
  if (copy.destroyPending_ || copy.destroying_ || copy.components_.size() < original.components_.size() ||
      copy.children_.size() != original.children_.size())
    return false;
  for (size_t i = 0; i < original.components_.size(); ++i) {
    Component& a = *copy.components_[i];
    const Component& b = *original.components_[i];
    // RebuildFrom makes the class that declares ENGINE_COMPONENT: it must be the exact class.
    if (b.destroying_ || typeid(a) != typeid(b) || a.ExactComponentClass() == nullptr) return false;
  }
  for (size_t i = 0; i < original.children_.size(); ++i)
    if (original.children_[i]->destroying_ || !Rebuildable(*copy.children_[i], *original.children_[i]))
      return false;
  return true;
}

void Engine::Rebuild(Node& copy, const Node& original, bool root) {
  copy.name_ = original.name_;
  copy.tag_ = original.tag_;
  copy.activeSelf_ = root ? false : original.activeSelf_;
  copy.localPosition_ = original.localPosition_;
  copy.localEuler_ = original.localEuler_;
  copy.localScale_ = original.localScale_;
  copy.sortingLayer_ = original.sortingLayer_;
  copy.sortingOrder_ = original.sortingOrder_;
  copy.ForgetLookup();
  copy.MarkStale(Node::kAllStale);
  for (size_t i = 0; i < copy.components_.size(); ++i) {
    Component* c = copy.components_[i].get();
    if (i < original.components_.size()) {
      c->RebuildFrom(*original.components_[i]);
      c->node_ = &copy;
      c->BindClass();
    } else {
      c->awoken_ = c->started_ = c->live_ = c->destroyed_ = false;
      c->updateSlot_ = -1;
    }
  }
  for (size_t i = 0; i < copy.children_.size(); ++i)
    Rebuild(*copy.children_[i], *original.children_[i], false);
}

Node* Engine::Reinstantiate(Node& parked, const Node& original, Node* parent) {
  if (!parked.placed_ || parked.activeSelf_ || parked.activeInHierarchy_ || !Rebuildable(parked, original))
    return nullptr;
  if (parent != nullptr && (parent->destroying_ || parent->IsChildOf(&parked))) parent = nullptr;
  Rebuild(parked, original, true);
  if (parked.parent_ != parent) {
    parked.SetParent(parent, false);
  } else {
    parked.SetAsLastSibling();  // where a new copy would be placed
  }
  parked.SetActive(original.activeSelf_);
  return &parked;
}

void Engine::Destroy(Node* node) {
  if (node == nullptr || node->destroyPending_ || node->destroying_) return;
  node->destroyPending_ = true;
  destroyNodes_.emplace_back(node);
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->destroying_) return;
  destroyComponents_.emplace_back(component);
}

void Engine::DestroyImmediate(Node* node) {
  if (node != nullptr) DestroyNow(node);
}

namespace {

// A drained batch's buffer goes back to its queue when nothing was queued meanwhile, so that the
// queue keeps its capacity from frame to frame instead of growing again after every flush.
template <class T>
void GiveBack(std::vector<T>& batch, std::vector<T>& queue) {
  if (!queue.empty()) return;
  batch.clear();
  queue.swap(batch);
}

}  // namespace

void Engine::FlushDestroyed() {
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    std::vector<Handle<Component>> components;
    components.swap(destroyComponents_);
    for (auto& h : components)
      if (Component* c = h.Get()) DestroyNow(c);
    GiveBack(components, destroyComponents_);
    std::vector<Handle<Node>> nodes;
    nodes.swap(destroyNodes_);
    for (auto& h : nodes)
      if (Node* n = h.Get()) DestroyNow(n);
    GiveBack(nodes, destroyNodes_);
  }
}

void Engine::PrepareDestroy(Node* node) {
  node->destroying_ = true;
  node->InvalidateLayout();  // its components no longer count
  // OnDisable may add components: walk by index and re-read the size.
  for (size_t i = 0; i < node->components_.size(); ++i) {
    Component* c = node->components_[i].get();
    c->destroying_ = true;
    node->ForgetLookup();
    DeactivateComponent(c);
  }
  for (size_t i = 0; i < node->children_.size(); ++i) PrepareDestroy(node->children_[i].get());
}

void Engine::RunOnDestroy(Component* c) {
  if (!c->awoken_ || c->destroyed_) return;
  c->destroyed_ = true;
  Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
}

void Engine::RunOnDestroy(Node* node) {
  for (size_t i = 0; i < node->componentCount(); ++i) RunOnDestroy(node->GetComponentAt(i));
  for (size_t i = 0; i < node->childCount(); ++i) RunOnDestroy(node->GetChild(i));
}

void Engine::DestroyNow(Node* node) {
  if (node->destroying_) return;
  ++tearingDown_;
  PrepareDestroy(node);
  RunOnDestroy(node);
  --tearingDown_;
  condemnedNodes_.emplace_back(node);
  if (tearingDown_ == 0) FreeCondemned();
}

void Engine::DestroyNow(Component* c) {
  if (c->destroying_) return;
  ++tearingDown_;
  c->destroying_ = true;
  if (c->node_ != nullptr) {
    c->node_->InvalidateLayout();
    c->node_->ForgetLookup();
  }
  DeactivateComponent(c);
  RunOnDestroy(c);
  --tearingDown_;
  condemnedComponents_.emplace_back(c);
  if (tearingDown_ == 0) FreeCondemned();
}

// Handles skip what an earlier free already took with its node.
void Engine::FreeCondemned() {
  while (!condemnedNodes_.empty() || !condemnedComponents_.empty()) {
    std::vector<Handle<Component>> components;
    components.swap(condemnedComponents_);
    for (auto& h : components)
      if (Component* c = h.Get()) c->node_->RemoveComponent(c);
    GiveBack(components, condemnedComponents_);
    std::vector<Handle<Node>> nodes;
    nodes.swap(condemnedNodes_);
    for (auto& h : nodes) {
      Node* node = h.Get();
      if (node == nullptr) continue;
      auto& list = node->parent_ != nullptr ? node->parent_->children_ : roots_;
      auto it = std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; });
      if (it != list.end()) list.erase(it);  // frees the subtree
    }
    GiveBack(nodes, condemnedNodes_);
  }
}

void Engine::DontDestroyOnLoad(Node* node) {
  if (node == nullptr) return;
  while (node->parent_ != nullptr) node = node->parent_;
  node->persistent_ = true;
}

void Engine::UnloadScene() {
  for (size_t i = roots_.size(); i-- > 0;) {
    if (i < roots_.size() && !roots_[i]->persistent_) DestroyNow(roots_[i].get());
  }
}

Node* Engine::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& root : roots_)
      if (root->name() == first && !root->destroying_)
        if (Node* n = root->Find(nameOrPath.substr(slash + 1))) return n;
    return nullptr;
  }
  struct Search {
    static Node* Run(Node* n, std::string_view name) {
      if (!n->activeInHierarchy() || n->destroying_) return nullptr;
      if (n->name() == name) return n;
      for (size_t i = 0; i < n->childCount(); ++i)
        if (Node* hit = Run(n->GetChild(i), name)) return hit;
      return nullptr;
    }
  };
  for (const auto& root : roots_)
    if (Node* hit = Search::Run(root.get(), nameOrPath)) return hit;
  return nullptr;
}

}  // namespace engine
