#pragma once
// The base of every configuration table record. A record derives from TemplateBase, has a default
// constructor, and lists its columns in `static const PropertyTable& Properties()` built with
// TemplateColumns, which puts the inherited `Id` first. Values the record derives and caches (split
// lists, linked records) are plain members, never listed: the loader must not touch them.

#include <concepts>
#include <cstdint>
#include <initializer_list>

#include "framework/tables/PropertyTable.h"

namespace candrel {

class TemplateBase {
 public:
  virtual ~TemplateBase() = default;

  std::uint32_t Id() const { return mId; }
  void SetId(std::uint32_t value) { mId = value; }

 protected:
  std::uint32_t mId = 0;
};

/// The columns of `Record`: `Id`, then `own`.
template <class Record>
PropertyTable TemplateColumns(std::initializer_list<PropertyInfo> own) {
  return JoinProperties({CANDREL_PROPERTY(Record, Id)}, own);
}

/// What the table loader needs of a record type.
template <class T>
concept TemplateRecord = std::derived_from<T, TemplateBase> && std::default_initializable<T> && requires {
  { T::Properties() } -> std::same_as<const PropertyTable&>;
};

}  // namespace candrel
