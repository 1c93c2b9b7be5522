/*
 * Tracks use of each copy by its active flag alone: taking a copy sets the flag, recycling clears
 * it, and there is no separate free list. Each entry's key is the node's name at the moment the
 * entry was added, and recycling, activity checks and Peek all look copies up by that key. A
 * pooled copy must therefore be renamed through TakeNode, which keeps key and node name equal.
 * Calls that modify the pool also prune dead entries they meet, so positions in it are not stable
 * between calls.
 */
#include "framework/resources/PoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace candrel {

void PoolManager::init(engine::Node* parent, engine::Node* templateNode, int /*supplement*/) {
  if (templateNode == nullptr) {
    engine::LogError("PoolManager.init: no template node");
    return;
  }
  // A second init is refused while any entry remains, dead ones included; once pruning has emptied
  // the pool, init can run again.
  if (!pool.empty()) {
    engine::LogError("PoolManager.init: the pool of '" + templateNode->name() + "' is already set up");
    return;
  }
  parent_ = parent;
  template_ = templateNode;
  // Must come before the copying: the loop below never deactivates the copies, so they rely on the
  // template being inactive already.
  if (templateNode->activeSelf()) templateNode->SetActive(false);
  engine::Engine& e = templateNode->engine();
  for (int i = 0; i < count; ++i) {
    engine::Node* copy = e.Instantiate(*templateNode, parent);
    copy->SetName(templateNode->name() + "@Pool" + std::to_string(i));
    pool.emplace_back(copy->name(), copy);
  }
}

std::vector<PoolManager::Entry>::iterator PoolManager::FindEntry(std::string_view name) {
  return std::find_if(pool.begin(), pool.end(), [name](const Entry& e) { return e.first == name; });
}

engine::Node* PoolManager::TakeNode(std::string_view newName) {
  auto found = pool.end();
  bool anyDead = false;
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    if (Dead(it->second)) {
      anyDead = true;
      continue;
    }
    if (!it->second->activeSelf()) {
      found = it;
      break;
    }
  }
  engine::Handle<engine::Node> picked;
  const bool wasInactive = found != pool.end();
  // The handle is copied out because the erase below invalidates `found`.
  if (wasInactive) picked = found->second;
  // Dead entries met by the walk go now; a walk that stopped early leaves later ones for next time.
  if (anyDead) {
    // Pruning stops at the chosen copy. With [dead, active, inactive, dead] the walk ends at index
    // 2, the first entry goes, and [active, inactive, dead] remains.
    const auto end = wasInactive ? found : pool.end();
    const auto firstKept = std::remove_if(pool.begin(), end, [](const Entry& e) { return Dead(e.second); });
    pool.erase(firstKept, end);
  }
  if (!wasInactive) {
    // Every copy is in use: the pool does not grow, the first copy is handed out as it is.
    for (const Entry& e : pool)
      if (!Dead(e.second)) return e.second.Get();
    return nullptr;
  }

  engine::Node* node = picked.Get();
  // A copy that already bears the requested name skips the rename; otherwise FindEntry would match
  // its own entry and report the name as taken.
  if (!newName.empty() && newName != node->name()) {
    if (FindEntry(newName) != pool.end()) {
      engine::LogError("PoolManager.getObject: the name '" + std::string(newName) +
                       "' is taken in the pool of '" + node->name() + "'; the copy keeps its name");
    } else {
      auto it =
          std::find_if(pool.begin(), pool.end(), [node](const Entry& e) { return e.second.Get() == node; });
      // The entry is removed and added again under the new key, which moves it to the end: taking
      // A from [A, B, C] as X leaves [B, C, X].
      pool.erase(it);
      node->SetName(std::string(newName));
      pool.emplace_back(node->name(), node);
    }
  }
  // Activation comes after the rename, so hooks run by SetActive already see the new name.
  node->SetActive(true);
  return node;
}

void PoolManager::recyAllObject(engine::Node* parent) {
  std::erase_if(pool, [](const Entry& e) { return Dead(e.second); });
  // Re-read through handles: a hook run by SetActive may destroy other copies.
  for (size_t i = 0; i < pool.size(); ++i) {
    engine::Node* node = pool[i].second.Get();
    if (node == nullptr || !node->activeSelf()) continue;
    if (parent != nullptr) node->SetParent(parent);
    node->SetActive(false);
  }
}

void PoolManager::recyTargetObject(engine::Node* copy, engine::Node* parent) {
  if (copy == nullptr) return;
  recyTargetObject(std::string_view(copy->name()), parent);
}

void PoolManager::recyTargetObject(std::string_view name, engine::Node* parent) {
  auto it = FindEntry(name);
  // An unknown name is ignored silently.
  if (it == pool.end()) return;
  if (Dead(it->second)) {
    pool.erase(it);
    return;
  }
  engine::Node* node = it->second.Get();
  if (parent != nullptr) node->SetParent(parent);
  node->SetActive(false);
}

bool PoolManager::checkObjectActivity(std::string_view name) {
  auto it = FindEntry(name);
  if (it == pool.end()) return false;
  if (Dead(it->second)) {
    // Even this query can shrink the pool, which is why it is not const.
    pool.erase(it);
    return false;
  }
  return it->second->activeSelf();
}

engine::Node* PoolManager::Peek(std::string_view name) const {
  // Repeats the search of FindEntry, which is non-const and so cannot be called from here.
  auto it = std::find_if(pool.begin(), pool.end(), [name](const Entry& e) { return e.first == name; });
  return it == pool.end() || Dead(it->second) ? nullptr : it->second.Get();
}

std::vector<std::string> PoolManager::Names() const {
  std::vector<std::string> names;
  names.reserve(pool.size());
  for (const Entry& e : pool) names.push_back(e.first);
  return names;
}

}  // namespace candrel
