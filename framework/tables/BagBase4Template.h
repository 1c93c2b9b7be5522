#pragma once
// The base of the per-table managers: `class SkillTemplateMgr : public BagBase4Template<SkillTemplate,
// SkillTemplateMgr>`. `Instance()` makes the manager on first use; `AllItems()` is the table's records
// in file order, taken from TemplateMgr once and then reused (empty when the table is absent). The
// records belong to TemplateMgr and live as long as it does.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/singletons/Singleton.h"
#include "framework/tables/TemplateMgr.h"

namespace candrel {

template <TemplateRecord T1, class T2>
class BagBase4Template : public FrameWork::Singleton<T2> {
 public:
  const std::vector<T1*>& AllItems() {
    if (!mFilled) {
      mAllItems = TemplateMgr::Instance().GetTemplateList<T1>();
      mFilled = true;
    }
    return mAllItems;
  }
  void SetAllItems(std::vector<T1*> items) {
    mAllItems = std::move(items);
    mFilled = true;
  }

  /// AllItems()[index], or null beyond the end.
  T1* operator[](size_t index) {
    const std::vector<T1*>& items = AllItems();
    return index < items.size() ? items[index] : nullptr;
  }
  /// Writes into the current list without filling it first; false beyond its end.
  bool SetAt(size_t index, T1* item) {
    if (index >= mAllItems.size()) return false;
    mAllItems[index] = item;
    return true;
  }

  /// The first record (file order) whose Id equals `id`, or null; a negative id matches nothing.
  T1* FindItemById(std::int32_t id) {
    if (id < 0) return nullptr;
    for (T1* item : AllItems())
      if (item != nullptr && item->Id() == static_cast<std::uint32_t>(id)) return item;
    return nullptr;
  }

 protected:
  BagBase4Template() = default;

  std::vector<T1*> mAllItems;
  bool mFilled = false;
};

}  // namespace candrel
