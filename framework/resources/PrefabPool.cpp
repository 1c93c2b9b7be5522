// Shelves and lent copies know their original through a handle, so an original that was freed (and
// whose address a new one took) never hands out a copy of something else, and a copy of a freed
// original is destroyed when it comes back. Handles to parked copies are taken after Park, which
// gives the copy a new identity.

#include "framework/resources/PrefabPool.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace candrel {

PrefabPool::Shelf* PrefabPool::ShelfFor(const engine::Node* original) {
  for (Shelf& s : shelves_)
    if (s.original.Get() == original) return &s;
  return nullptr;
}

PrefabPool::Shelf& PrefabPool::AddShelf(const engine::Node* original) {
  for (Shelf& s : shelves_) {
    if (s.original) continue;
    for (const auto& h : s.parked)
      if (engine::Node* n = h.Get()) n->engine().Destroy(n);
    s.parked.clear();
    s.original = original;
    return s;
  }
  shelves_.push_back({original, {}});
  return shelves_.back();
}

engine::Node* PrefabPool::ShelfNode(engine::Engine& engine) {
  engine::Node* shelf = shelfNode_.Get();
  if (shelf == nullptr || shelf->destroyPending() || &shelf->engine() != &engine) {
    shelf = engine.CreateNode("PrefabPool");
    shelf->SetActive(false);
    shelfNode_ = shelf;
  }
  return shelf;
}

engine::Node* PrefabPool::Take(const engine::Node& original, engine::Node* parent) {
  engine::Engine& engine = original.engine();
  engine::Node* node = nullptr;
  if (Shelf* shelf = ShelfFor(&original)) {
    while (node == nullptr && !shelf->parked.empty()) {
      engine::Node* candidate = shelf->parked.back().Get();
      shelf->parked.pop_back();
      if (candidate == nullptr) continue;
      node = engine.Reinstantiate(*candidate, original, parent);
      if (node == nullptr) engine.Destroy(candidate);  // changed beyond its original's shape
    }
  }
  if (node == nullptr) node = engine.Instantiate(original, parent);
  std::erase_if(lent_, [](const Lent& l) { return !l.copy; });
  lent_.push_back({node, &original});
  return node;
}

bool PrefabPool::Return(engine::Node* copy) {
  if (copy == nullptr) return false;
  auto it = std::find_if(lent_.begin(), lent_.end(), [copy](const Lent& l) { return l.copy.Get() == copy; });
  if (it == lent_.end()) return false;
  const engine::Node* original = it->original.Get();
  *it = std::move(lent_.back());
  lent_.pop_back();
  engine::Engine& engine = copy->engine();
  if (original == nullptr) {  // nothing to make it new from again
    engine.Destroy(copy);
    return true;
  }
  if (!engine.Park(copy, ShelfNode(engine))) return false;
  Shelf* shelf = ShelfFor(original);
  (shelf != nullptr ? *shelf : AddShelf(original)).parked.emplace_back(copy);
  return true;
}

size_t PrefabPool::ParkedCount(const engine::Node& original) const {
  for (const Shelf& s : shelves_)
    if (s.original.Get() == &original)
      return static_cast<size_t>(std::count_if(s.parked.begin(), s.parked.end(),
                                               [](const auto& h) { return static_cast<bool>(h); }));
  return 0;
}

size_t PrefabPool::LentCount() const {
  return static_cast<size_t>(
      std::count_if(lent_.begin(), lent_.end(), [](const Lent& l) { return static_cast<bool>(l.copy); }));
}

}  // namespace candrel
