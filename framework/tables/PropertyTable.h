#pragma once
// Properties set and read by name: the one mechanism behind table records (TemplateBase) and owned
// bag items (DataBase). A class lists its properties once, as a static table of getter/setter pairs:
//
//   const candrel::PropertyTable& ErrorCodeTemplate::Properties() {
//     static const auto table = candrel::TemplateColumns<ErrorCodeTemplate>({
//         CANDREL_PROPERTY(ErrorCodeTemplate, ErrorCode),   // ErrorCode() and SetErrorCode(v)
//         CANDREL_PROPERTY(ErrorCodeTemplate, Message),
//     });
//     return table;
//   }
//
// A property's type is its getter's (decayed) return type. A setter returns void, or bool when it
// may refuse a value (false: "cannot be stored"). CANDREL_READONLY_PROPERTY lists a getter only.
// Entries are generated for the listing class, so inherited getters and setters list as well.

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/tables/TemplateValue.h"

namespace candrel {

struct PropertyInfo {
  std::string_view name;
  ValueType type;
  /// The value of `object` (the listing class); nullopt for a type of kind Other.
  std::optional<TemplateValue> (*get)(const void* object) = nullptr;
  /// Stores `value` into `object`; false when the value is of another type or the setter refused
  /// it. Null for a read-only property.
  bool (*set)(void* object, const TemplateValue& value) = nullptr;
};

class PropertyTable {
 public:
  PropertyTable(std::initializer_list<PropertyInfo> properties) : properties_(properties) {}
  explicit PropertyTable(std::vector<PropertyInfo> properties) : properties_(std::move(properties)) {}

  std::span<const PropertyInfo> properties() const { return properties_; }
  /// The property named exactly `name`, or null.
  const PropertyInfo* Find(std::string_view name) const {
    for (const PropertyInfo& p : properties_)
      if (p.name == name) return &p;
    return nullptr;
  }

 private:
  std::vector<PropertyInfo> properties_;
};

namespace detail {

template <class C, auto Getter>
using PropertyTypeOf = std::remove_cvref_t<std::invoke_result_t<decltype(Getter), const C&>>;

template <class C, auto Getter>
std::optional<TemplateValue> GetProperty(const void* object) {
  return Box((static_cast<const C*>(object)->*Getter)());
}

template <class C, auto Getter, auto Setter>
bool SetProperty(void* object, const TemplateValue& value) {
  PropertyTypeOf<C, Getter> v{};
  if (!Unbox(value, v)) return false;
  C* target = static_cast<C*>(object);
  if constexpr (std::is_same_v<std::invoke_result_t<decltype(Setter), C&, decltype(v)>, bool>)
    return (target->*Setter)(std::move(v));
  else
    return (target->*Setter)(std::move(v)), true;
}

}  // namespace detail

template <class C, auto Getter, auto Setter>
PropertyInfo MakeProperty(std::string_view name) {
  using T = detail::PropertyTypeOf<C, Getter>;
  if constexpr (std::is_void_v<detail::StorageOf<T>>)  // no cell converts to it
    return PropertyInfo{name, ValueTypeOf<T>(), &detail::GetProperty<C, Getter>, nullptr};
  else
    return PropertyInfo{name, ValueTypeOf<T>(), &detail::GetProperty<C, Getter>,
                        &detail::SetProperty<C, Getter, Setter>};
}

template <class C, auto Getter>
PropertyInfo MakeReadOnlyProperty(std::string_view name) {
  using T = detail::PropertyTypeOf<C, Getter>;
  return PropertyInfo{name, ValueTypeOf<T>(), &detail::GetProperty<C, Getter>, nullptr};
}

/// `base` entries (generated for the listing class) followed by `own`.
inline PropertyTable JoinProperties(std::initializer_list<PropertyInfo> base,
                                    std::initializer_list<PropertyInfo> own) {
  std::vector<PropertyInfo> all(base);
  all.insert(all.end(), own.begin(), own.end());
  return PropertyTable(std::move(all));
}

}  // namespace candrel

#define CANDREL_PROPERTY(Class, Name) ::candrel::MakeProperty<Class, &Class::Name, &Class::Set##Name>(#Name)
#define CANDREL_READONLY_PROPERTY(Class, Name) ::candrel::MakeReadOnlyProperty<Class, &Class::Name>(#Name)

/// Declares, in a public section, a property `Name()` / `SetName(value)` over the member `mName`.
#define CANDREL_RECORD_PROPERTY(Type, Name) \
  const Type& Name() const {                \
    return m##Name;                         \
  }                                         \
  void Set##Name(Type value) {              \
    m##Name = std::move(value);             \
  }                                         \
  Type m##Name {}
