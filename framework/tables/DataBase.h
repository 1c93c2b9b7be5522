#pragma once
// An owned item that refers to a record of table T: its own Id, the record's TemplateId (setting it
// looks the record up), and a count. Derived item types list their properties with DataColumns so
// that bags can sort them by name:
//
//   class HeroItem : public DataBase<EnemyTemplate> {
//    public:
//     CANDREL_RECORD_PROPERTY(std::int32_t, Level);
//     static const PropertyTable& Properties();   // DataColumns<HeroItem>({CANDREL_PROPERTY(HeroItem,
//     Level)})
//   };

#include <cstdint>
#include <initializer_list>

#include "framework/tables/PropertyTable.h"
#include "framework/tables/TemplateMgr.h"

namespace candrel {

template <TemplateRecord T>
class DataBase {
 public:
  using TemplateType = T;

  virtual ~DataBase() = default;

  std::uint32_t Id() const { return mId; }
  void SetId(std::uint32_t value) { mId = value; }
  std::uint32_t TemplateId() const { return mTemplateId; }
  /// Also looks the record up (null, with an error logged, when the table does not hold it).
  void SetTemplateId(std::uint32_t value) {
    mTemplateId = value;
    mTemplate = TemplateMgr::Instance().GetTemplateById<T>(value);
  }
  /// The record of TemplateId, owned by TemplateMgr.
  T* Template() const { return mTemplate; }
  std::uint32_t Number() const { return mNumber; }
  void SetNumber(std::uint32_t value) { mNumber = value; }

  static const PropertyTable& Properties();

 protected:
  std::uint32_t mId = 0;
  std::uint32_t mTemplateId = 0;
  T* mTemplate = nullptr;
  std::uint32_t mNumber = 0;
};

/// The properties of item type `Item`: Id, TemplateId, Template (read-only) and Number, then `own`.
template <class Item>
PropertyTable DataColumns(std::initializer_list<PropertyInfo> own) {
  return JoinProperties({CANDREL_PROPERTY(Item, Id), CANDREL_PROPERTY(Item, TemplateId),
                         CANDREL_READONLY_PROPERTY(Item, Template), CANDREL_PROPERTY(Item, Number)},
                        own);
}

template <TemplateRecord T>
const PropertyTable& DataBase<T>::Properties() {
  static const PropertyTable table = DataColumns<DataBase<T>>({});
  return table;
}

}  // namespace candrel
