#pragma once
// A pool of reusable copies of one template node. init makes `count` inactive copies under a
// parent; getObject hands out the first inactive one (activated); the recy* calls put copies back
// (deactivated). The pool never grows: when every copy is in use, getObject returns the first copy
// again, as it is. Copies are held weakly, so a copy destroyed by other code (or marked for
// destruction) is dropped from the pool by the next call that meets it. "Active" means the copy's
// own flag (activeSelf): a copy under an inactive parent is still in use.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace candrel {

class PoolManager {
 public:
  /// Copies made by init.
  int count = 10;

  /// Remembers `parent` (null: scene roots) and `templateNode`, deactivates the template and makes
  /// `count` copies named "<template name>@Pool<i>". `supplement` would let the pool grow; no caller
  /// uses it and pools never grow.
  void init(engine::Node* parent, engine::Node* templateNode, int supplement = 0);

  /// The first inactive copy, activated (renamed to `newName` when given), as its component T
  /// (T = engine::Node: the copy itself). With every copy active: the first copy, untouched. Null
  /// when the pool holds no live copy, or the copy has no T.
  template <class T = engine::Node>
  T* getObject(std::string_view newName = {}) {
    engine::Node* node = TakeNode(newName);
    if (node == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, engine::Node>) {
      return node;
    } else {
      return node->GetComponent<T>();
    }
  }

  /// Deactivates every active copy, moving it under `parent` when given.
  void recyAllObject(engine::Node* parent = nullptr);
  /// Deactivates the pooled copy of that name (moving it under `parent` when given).
  void recyTargetObject(engine::Node* copy, engine::Node* parent = nullptr);
  void recyTargetObject(std::string_view name, engine::Node* parent = nullptr);
  /// True when the named copy is in the pool and active.
  bool checkObjectActivity(std::string_view name);

  engine::Node* templateNode() const { return template_.Get(); }
  engine::Node* parent() const { return parent_.Get(); }
  /// Entries in pool order (dead copies included until a call meets them).
  size_t size() const { return pool.size(); }
  /// The copy under `name`, or null (absent or destroyed); does not prune.
  engine::Node* Peek(std::string_view name) const;
  /// The names in pool order.
  std::vector<std::string> Names() const;

 private:
  using Entry = std::pair<std::string, engine::Handle<engine::Node>>;

  static bool Dead(const engine::Handle<engine::Node>& h) { return !h || h->destroyPending(); }
  engine::Node* TakeNode(std::string_view newName);
  std::vector<Entry>::iterator FindEntry(std::string_view name);

  engine::Handle<engine::Node> template_;
  engine::Handle<engine::Node> parent_;
  /// Copy name → copy, in insertion order. Pools are small, so a list walk beats a hash here.
  std::vector<Entry> pool;
};

}  // namespace candrel
