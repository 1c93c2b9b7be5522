#pragma once
// Reusable copies of prefab trees, for effects that come and go many times a second. Take hands out
// a parked copy of the original made new again (Engine::Reinstantiate), or a new copy when none is
// parked; Return parks a copy on an inactive shelf (Engine::Park). A returned copy is dead to
// everything that knew it: handles to it read empty and its timers, routines and tweens never run.
// A copy destroyed by other code (with its parent, say) simply drops out of the pool.

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace candrel {

class PrefabPool {
 public:
  /// A copy of `original` under `parent` (null: a root), as Engine::Instantiate would give it.
  engine::Node* Take(const engine::Node& original, engine::Node* parent);
  /// Parks `copy` for the next Take of its original. False, nothing done, for a node that is not a
  /// copy handed out by this pool (or is already being destroyed).
  bool Return(engine::Node* copy);
  /// Copies parked for `original`, and copies handed out and not yet returned.
  size_t ParkedCount(const engine::Node& original) const;
  size_t LentCount() const;

 private:
  struct Lent {
    engine::Handle<engine::Node> copy;
    engine::Handle<const engine::Node> original;
  };
  struct Shelf {
    engine::Handle<const engine::Node> original;  // empty once the original is freed: a free shelf
    std::vector<engine::Handle<engine::Node>> parked;
  };

  Shelf* ShelfFor(const engine::Node* original);
  Shelf& AddShelf(const engine::Node* original);
  engine::Node* ShelfNode(engine::Engine& engine);

  engine::Handle<engine::Node> shelfNode_;
  std::vector<Shelf> shelves_;
  std::vector<Lent> lent_;
};

}  // namespace candrel
