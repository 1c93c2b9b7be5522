#pragma once
// A bag of owned items (T1 derives from DataBase<T2>), in insertion order, holding at most BagSize
// entries. Adding an item whose TemplateId is already held raises that entry's Number instead.
// SortBagByProperty orders the items by a property read by name (T1::Properties()); its order is
// not meant to be stable, and it stays safe with the comparator's loose notion of "equal".

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/tables/DataBase.h"
#include "framework/tables/TemplateValue.h"

namespace candrel {

template <class T1, TemplateRecord T2>
requires std::derived_from<T1, DataBase<T2>>
class BagBase4Data {
 public:
  enum class SortType { Ascending = 0, Descending = 1 };

  virtual ~BagBase4Data() = default;

  const std::vector<std::unique_ptr<T1>>& AllItems() const { return mAllItems; }
  std::uint32_t BagSize() const { return mBagSize; }
  void SetBagSize(std::uint32_t value) { mBagSize = value; }

  /// False (the item dropped) when the bag is full or `item` is null. Merges into an entry of the
  /// same TemplateId, else appends.
  virtual bool AddItem(std::unique_ptr<T1> item) {
    if (!item || mAllItems.size() >= mBagSize) return false;
    if (T1* held = FindItemByTemplateId(item->TemplateId())) {
      held->SetNumber(held->Number() + item->Number());
      return true;
    }
    mAllItems.push_back(std::move(item));
    return true;
  }
  /// Takes `number` from the first entry with `id`: below its Number subtracts, equal removes the
  /// entry, above changes nothing and gives false.
  virtual bool RemoveItemById(std::uint32_t id, std::uint32_t number) {
    return Remove(IndexOf([&](const T1& item) { return item.Id() == id; }), number);
  }
  virtual bool RemoveItemByTemplateId(std::uint32_t templateId, std::uint32_t number) {
    return Remove(IndexOf([&](const T1& item) { return item.TemplateId() == templateId; }), number);
  }
  virtual bool ContainsById(std::uint32_t id) const { return FindItemById(id) != nullptr; }
  virtual bool ContainsByTemplateId(std::uint32_t id) const { return FindItemByTemplateId(id) != nullptr; }
  T1* FindItemById(std::uint32_t id) const {
    const size_t at = IndexOf([&](const T1& item) { return item.Id() == id; });
    return at < mAllItems.size() ? mAllItems[at].get() : nullptr;
  }
  T1* FindItemByTemplateId(std::uint32_t id) const {
    const size_t at = IndexOf([&](const T1& item) { return item.TemplateId() == id; });
    return at < mAllItems.size() ? mAllItems[at].get() : nullptr;
  }

  /// Sorts by the property `PropertyName` (see CompareForSort); an unknown name leaves the order.
  virtual void SortBagByProperty(std::string_view PropertyName, SortType type) {
    const PropertyInfo* property = T1::Properties().Find(PropertyName);
    if (property == nullptr) return;
    const int sign = type == SortType::Descending ? -1 : 1;
    // Read each value once; a merge sort never steps outside the list, whatever the comparator says.
    std::vector<std::pair<std::optional<TemplateValue>, std::unique_ptr<T1>>> keyed;
    keyed.reserve(mAllItems.size());
    for (auto& item : mAllItems) {
      auto value = property->get(static_cast<const void*>(item.get()));
      keyed.emplace_back(std::move(value), std::move(item));
    }
    MergeSort(keyed,
              [&](const auto& x, const auto& y) { return sign * CompareForSort(x.first, y.first) < 0; });
    for (size_t i = 0; i < keyed.size(); ++i) mAllItems[i] = std::move(keyed[i].second);
  }

 protected:
  template <class Pred>
  size_t IndexOf(Pred pred) const {
    for (size_t i = 0; i < mAllItems.size(); ++i)
      if (pred(*mAllItems[i])) return i;
    return mAllItems.size();
  }
  bool Remove(size_t at, std::uint32_t number) {
    if (at >= mAllItems.size()) return false;
    T1& item = *mAllItems[at];
    if (number < item.Number()) {
      item.SetNumber(item.Number() - number);
      return true;
    }
    if (number == item.Number()) {
      mAllItems.erase(mAllItems.begin() + static_cast<std::ptrdiff_t>(at));
      return true;
    }
    return false;
  }
  template <class V, class Less>
  static void MergeSort(std::vector<V>& items, Less less) {
    std::vector<V> buffer(items.size());
    for (size_t width = 1; width < items.size(); width *= 2) {
      for (size_t lo = 0; lo < items.size(); lo += 2 * width) {
        const size_t mid = std::min(lo + width, items.size()), hi = std::min(lo + 2 * width, items.size());
        size_t a = lo, b = mid, out = lo;
        while (a < mid && b < hi)
          buffer[out++] = std::move(less(items[b], items[a]) ? items[b++] : items[a++]);
        while (a < mid) buffer[out++] = std::move(items[a++]);
        while (b < hi) buffer[out++] = std::move(items[b++]);
      }
      items.swap(buffer);
    }
  }

  std::vector<std::unique_ptr<T1>> mAllItems;
  std::uint32_t mBagSize = UINT32_MAX;
};

}  // namespace candrel
