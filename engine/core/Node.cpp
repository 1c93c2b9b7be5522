/*
 * Keeps a tree of owned nodes consistent while it is edited: sibling order, activity, cached world
 * transforms and attached components. Activity flows down from a changed node, waking or putting
 * to sleep its components through the engine before its children are visited. Transform edits push
 * stale bits down, and a later read climbs through stale parents and rebuilds each pose from the
 * one above it. Moving a node combines both, so its world pose must be read while the old parent
 * is still in place. Hooks run for placed nodes, while a cloned tree stays silent until it is
 * placed.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Node::Node(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Node::~Node() {
  // Frees descendants before this node's own components. Left to member destruction, the order
  // would be reversed, because components_ is declared after children_.
  children_.clear();
  components_.clear();
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (placed_ && !destroying_) RefreshActivity();
}

// A node whose own state stays as it was has a subtree that already agrees with it (every change
// flows down from where it happens), so the walk stops there.
void Node::RefreshActivity() {
  // Reads the parent's already updated state, so a parent must be refreshed before its children.
  // An active node under an inactive parent stays inactive.
  const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may add or destroy components and children: walk by index and re-read the sizes.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now) {
      engine_->ActivateComponent(c);
    } else {
      engine_->DeactivateComponent(c);
    }
    if (activeInHierarchy_ != now) return;  // a hook flipped us again; that call finished the work
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity();
}

std::vector<std::unique_ptr<Node>>& Node::SiblingList() {
  return parent_ != nullptr ? parent_->children_ : engine_->roots();
}

size_t Node::SiblingCount() const {
  return const_cast<Node*>(this)->SiblingList().size();
}

int Node::GetSiblingIndex() const {
  auto& list = const_cast<Node*>(this)->SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  const int from = GetSiblingIndex();
  if (from < 0) return;
  // The list holds this node once `from` is valid, so the upper bound is at least 0 and the clamp
  // range is well formed.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < to) {
    // Shifts the nodes in between by one and keeps their order: moving A from 0 to 2 in A B C D
    // gives B C A D.
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  } else if (to < from) {
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
  }
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (destroying_ || parent == parent_) return;
  // IsChildOf counts the node itself, so this refuses both parenting a node to itself and making a
  // cycle.
  if (parent != nullptr && (parent->IsChildOf(this) || &parent->engine() != engine_)) {
    LogError("SetParent: '" + name_ + "' cannot move under '" + parent->name() + "'");
    return;
  }
  if (parent != nullptr && parent->destroying_) return;
  const Vec3 worldPos = position();
  const Vec3 worldEuler = eulerAngles();
  const Vec3 worldScale = lossyScale();

  // SiblingList follows parent_, so the old list has to be taken before parent_ changes and the
  // new one after.
  auto& from = SiblingList();
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership moves out first; erasing the entry while it still owned the node would free the node
  // in the middle of the move.
  std::unique_ptr<Node> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  SiblingList().push_back(std::move(self));
  if (parent == nullptr) persistent_ = false;
  // The node may land under a stale parent, and a stale node must have no fresh descendants.
  MarkStale(kAllStale);

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    const Vec3 ps = parent != nullptr ? parent->lossyScale() : Vec3::One();
    // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent scale is
    // 0 no local value can restore the world scale, so the world value itself is stored.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  if (placed_) RefreshActivity();
}

Node* Node::AddChild(std::string name) {
  return engine_->CreateNode(std::move(name), this);
}

// An empty path gives this node, and empty parts are skipped, so "a//b" equals "a/b". Each step
// takes the first live child of that name and never backtracks: with two children "a", a "b" under
// the second is not found.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == part && !child->destroying_) {
        next = child.get();
        break;
      }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<Node*>(current);
}

// Marking stops at a node already stale for `bits`: its descendants are stale too, since a node is
// only refreshed after its parent.
void Node::MarkStale(uint8_t bits) {
  stale_ |= bits;
  for (const auto& child : children_)
    if ((child->stale_ & bits) != bits) child->MarkStale(bits);
}

// Asking the parent for World() refreshes stale ancestors first, which keeps the rule that a fresh
// node has no stale parent. Only the world bit is cleared, since layout is recomputed separately.
void Node::RefreshWorld() const {
  const Affine local = Affine::FromTRS(localPosition_, localEuler_, localScale_);
  if (parent_ == nullptr) {
    world_ = {local, localEuler_, localScale_};
  } else {
    const WorldPose& p = parent_->World();
    world_ = {p.matrix * local,
              p.euler + localEuler_,
              {p.scale.x * localScale_.x, p.scale.y * localScale_.y, p.scale.z * localScale_.z}};
  }
  stale_ &= static_cast<uint8_t>(~kWorldStale);
  inverseFresh_ = false;
}

Affine Node::LocalToWorld() const {
  return World().matrix;
}

Vec3 Node::position() const {
  // Uses the parent's matrix alone, so reading the position does not rebuild this node's own pose.
  return parent_ != nullptr ? parent_->World().matrix.Apply(localPosition_) : localPosition_;
}

void Node::SetPosition(Vec3 world) {
  // Under a parent with a zero scale the inverse maps everything to the origin, so the local
  // position becomes 0.
  SetLocalPosition(parent_ != nullptr ? parent_->WorldInverse().Apply(world) : world);
}

Vec3 Node::eulerAngles() const {
  return World().euler;
}

void Node::SetEulerAngles(Vec3 world) {
  SetLocalEulerAngles(parent_ != nullptr ? world - parent_->World().euler : world);
}

Vec3 Node::lossyScale() const {
  return World().scale;
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  if (!component) {
    LogError("AddComponent: '" + name_ + "' was given no component");
    return nullptr;
  }
  Component* raw = component.get();
  raw->node_ = this;
  // A node being torn down (a hook of its own teardown adds one) keeps the component asleep; it is
  // freed with the node.
  if (destroying_) raw->destroying_ = true;
  raw->BindClass();
  components_.push_back(std::move(component));
  // Without this a remembered lookup, including a remembered null, would hide the new component.
  ForgetLookup();
  InvalidateLayout();  // a Canvas or RectTransform changes how the UI places this subtree
  if (placed_ && activeInHierarchy_ && !destroying_) engine_->ActivateComponent(raw);
  return raw;
}

// Erasing the entry destroys the component, and no disable hook is called from here.
void Node::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& p) { return p.get() == component; });
  if (it != components_.end()) components_.erase(it);
  ForgetLookup();
  InvalidateLayout();
}

std::unique_ptr<Node> Node::CloneTree() const {
  // The copy starts unplaced, with stale transforms and inactive in the hierarchy, so parent links
  // can be set directly below without SetParent's refresh work.
  auto copy = std::make_unique<Node>(*engine_, name_);
  copy->tag_ = tag_;
  copy->activeSelf_ = activeSelf_;
  copy->localPosition_ = localPosition_;
  copy->localEuler_ = localEuler_;
  copy->localScale_ = localScale_;
  copy->sortingLayer_ = sortingLayer_;
  copy->sortingOrder_ = sortingOrder_;
  for (const auto& c : components_) {
    if (c->destroying_) continue;
    std::unique_ptr<Component> clone = c->Clone();
    clone->node_ = copy.get();
    clone->BindClass();
    copy->components_.push_back(std::move(clone));
  }
  for (const auto& child : children_) {
    if (child->destroying_) continue;
    std::unique_ptr<Node> childCopy = child->CloneTree();
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

void Component::BindClass() {
  static uint32_t classesSeen = 0;
  class_ = ExactComponentClass();
  // Numbers start at 1 on first use, which leaves 0 to mean that the class has no index yet.
  if (class_ != nullptr && class_->index == 0) class_->index = ++classesSeen;
  frameHooks_ = FrameHooks();
}

uint8_t detail::AnswerComponentClass(std::vector<uint8_t>& answers, uint32_t index, bool (*isT)(Component*),
                                     Component* c) {
  // Asking about index 5 with two slots grows the table to six; the skipped slots hold 0, still
  // not asked.
  if (index >= answers.size()) answers.resize(index + 1, 0);
  answers[index] = isT(c) ? 2 : 1;
  return answers[index];
}

Engine& Component::engine() const {
  return node_->engine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside the scene just the flag is recorded.
  if (node_ == nullptr || !node_->placed_ || destroying_) return;
  if (enabled) {
    if (node_->activeInHierarchy_) node_->engine_->ActivateComponent(this);
  } else {
    node_->engine_->DeactivateComponent(this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ != nullptr && node_->activeInHierarchy_ && !destroying_;
}

}  // namespace engine
