#pragma once
// Plain structs mapped to JSON objects, one mechanism for server records, remote configuration, saved
// records, level documents and skins. A record lists its fields once, after its definition and in its
// own namespace:
//
//   struct Goal { int amount = 0; };
//   ENGINE_JSON_RECORD(Goal, amount)
//   struct BlockTile : LevelTile { int hp = 1; };
//   ENGINE_JSON_DERIVED_RECORD(BlockTile, LevelTile, hp)  // base fields come first
//
// Reading: missing and null keys keep the field's default (a null std::string reads as empty, a null
// optional or pointer as empty), unknown keys are skipped, numbers in strings are accepted, and a
// value that cannot convert fails the whole read with the field's path ("list[2].amount: expected
// integer, got string \"x\""). The target is replaced only when the read succeeds.
// Supported fields: bool, integers, enums (as integers), float, double, Decimal (from the number's own
// text), std::string, JsonValue (kept as is), std::vector, std::map / std::unordered_map keyed by
// string or integer, std::optional, nested records, and std::unique_ptr / std::shared_ptr: to a
// polymorphic base they carry a "$type" tag resolved through JsonTypes<Base>(), otherwise they hold
// one plain record.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/data/Json.h"

namespace engine {

/// The path of the value being read, and the first failure.
class JsonReadContext {
 public:
  class Scope {
   public:
    Scope(JsonReadContext& ctx, std::size_t mark) : ctx_(ctx), mark_(mark) {}
    ~Scope() { ctx_.path_.resize(mark_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    JsonReadContext& ctx_;
    std::size_t mark_;
  };

  Scope Field(std::string_view name);
  Scope Index(std::size_t index);
  /// Records "path: what" unless a failure is already recorded; returns false for `return Fail(..)`.
  bool Fail(std::string_view what);
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

/// One mapped field: the JSON key and type-erased accessors of a record.
struct JsonField {
  const char* name;
  bool (*read)(const JsonValue& value, void* record, JsonReadContext& ctx);
  void (*write)(const void* record, JsonValue& out);
};

struct JsonRecordInfo {
  const char* name;
  std::span<const JsonField> fields;
  // The base record's fields, for records declared with ENGINE_JSON_DERIVED_RECORD.
  bool (*readBase)(const JsonValue& object, void* record, JsonReadContext& ctx);
  void (*writeBase)(const void* record, JsonValue& object);
};

/// Looked up by argument-dependent lookup; a tag rather than a pointer so a derived type never finds
/// its base's table by conversion.
template <class T>
struct JsonRecordTag {};

template <class T>
concept JsonRecordType = requires {
  { EngineJsonRecordInfo(JsonRecordTag<T>{}) } -> std::same_as<const JsonRecordInfo&>;
};

template <JsonRecordType T>
const JsonRecordInfo& JsonRecordInfoOf() {
  return EngineJsonRecordInfo(JsonRecordTag<T>{});
}

/// Name → subclass table for one polymorphic base. Filled by one explicit registration function per
/// module, e.g. JsonTypes<LevelTile>().Register<BlockTile>("BlockTile").
template <class Base>
class JsonTypeRegistry {
 public:
  struct Entry {
    std::string tag;
    std::type_index type;
    std::unique_ptr<Base> (*create)();
    bool (*read)(const JsonValue& object, Base& target, JsonReadContext& ctx);
    void (*write)(const Base& source, JsonValue& object);
  };

  /// Registering the same pair again is harmless; a tag or type already registered to something else
  /// logs an error and returns false.
  template <class Derived>
  bool Register(std::string_view tag);

  const Entry* FindTag(std::string_view tag) const {
    for (const Entry& e : entries_) {
      if (e.tag == tag) return &e;
    }
    return nullptr;
  }
  const Entry* FindType(const std::type_info& type) const {
    for (const Entry& e : entries_) {
      if (e.type == std::type_index(type)) return &e;
    }
    return nullptr;
  }

 private:
  std::vector<Entry> entries_;
};

/// The one registry of `Base`.
template <class Base>
JsonTypeRegistry<Base>& JsonTypes() {
  static JsonTypeRegistry<Base> registry;
  return registry;
}

namespace json_detail {

// Non-template conversions, in Json.cpp.
bool ReadRecordFields(const JsonValue& object, void* record, const JsonRecordInfo& info,
                      JsonReadContext& ctx);
void WriteRecordFields(const void* record, const JsonRecordInfo& info, JsonValue& object);
bool ReadBool(const JsonValue& v, bool& out, JsonReadContext& ctx);
bool ReadInteger(const JsonValue& v, std::int64_t min, std::uint64_t max, std::int64_t* signedOut,
                 std::uint64_t* unsignedOut, JsonReadContext& ctx);
bool ReadIntegerKey(std::string_view key, std::int64_t min, std::uint64_t max, std::int64_t* signedOut,
                    std::uint64_t* unsignedOut, JsonReadContext& ctx);
bool ReadDouble(const JsonValue& v, double& out, JsonReadContext& ctx);
bool ReadFloat(const JsonValue& v, float& out, JsonReadContext& ctx);
bool ReadDecimal(const JsonValue& v, Decimal& out, JsonReadContext& ctx);
bool ReadString(const JsonValue& v, std::string& out, JsonReadContext& ctx);
bool FailExpected(const char* expected, const JsonValue& got, JsonReadContext& ctx);
const JsonValue* FindTypeTag(const JsonValue& v, const char* baseName, JsonReadContext& ctx);
bool FailUnknownTag(const JsonValue& tag, const char* baseName, JsonReadContext& ctx);
void LogUnregisteredType(const char* baseName, const std::type_info& type);
void LogTypeConflict(const char* baseName, std::string_view tag, const std::type_info& type);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
const char* RecordName() {
  if constexpr (JsonRecordType<T>) {
    return JsonRecordInfoOf<T>().name;
  } else {
    return typeid(T).name();
  }
}

template <class T>
bool JsonRead(const JsonValue& v, T& out, JsonReadContext& ctx);
template <class T>
JsonValue JsonWrite(const T& value);

template <class Base>
bool ReadPolymorphic(const JsonValue& v, std::unique_ptr<Base>& out, JsonReadContext& ctx) {
  const JsonValue* tag = FindTypeTag(v, RecordName<Base>(), ctx);
  if (!tag) return false;
  const auto* entry = JsonTypes<Base>().FindTag(tag->Text());
  if (!entry) return FailUnknownTag(*tag, RecordName<Base>(), ctx);
  std::unique_ptr<Base> result = entry->create();
  if (!entry->read(v, *result, ctx)) return false;
  out = std::move(result);
  return true;
}

template <class Base>
JsonValue WritePolymorphic(const Base& value) {
  const auto* entry = JsonTypes<Base>().FindType(typeid(value));
  if (!entry) {
    LogUnregisteredType(RecordName<Base>(), typeid(value));
    return JsonValue();
  }
  JsonValue object = JsonValue::MakeObject();
  object.Append("$type", JsonValue::MakeString(entry->tag));
  entry->write(value, object);
  return object;
}

template <class T>
bool JsonRead(const JsonValue& v, T& out, JsonReadContext& ctx) {
  if (v.IsNull()) {
    if constexpr (IsOptional<T>::value || IsSmartPointer<T>::value) {
      out.reset();
    } else if constexpr (std::is_same_v<T, std::string>) {
      out.clear();
    } else if constexpr (std::is_same_v<T, JsonValue>) {
      out = JsonValue();
    }
    return true;
  }
  if constexpr (std::is_same_v<T, bool>) {
    return ReadBool(v, out, ctx);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!JsonRead(v, raw, ctx)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_signed_v<T>) {
      std::int64_t x = 0;
      if (!ReadInteger(v, std::numeric_limits<T>::min(),
                       static_cast<std::uint64_t>(std::numeric_limits<T>::max()), &x, nullptr, ctx)) {
        return false;
      }
      out = static_cast<T>(x);
    } else {
      std::uint64_t x = 0;
      if (!ReadInteger(v, 0, std::numeric_limits<T>::max(), nullptr, &x, ctx)) return false;
      out = static_cast<T>(x);
    }
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    return ReadFloat(v, out, ctx);
  } else if constexpr (std::is_same_v<T, double>) {
    return ReadDouble(v, out, ctx);
  } else if constexpr (std::is_same_v<T, Decimal>) {
    return ReadDecimal(v, out, ctx);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadString(v, out, ctx);
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    out = v;
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!v.IsArray()) return FailExpected("array", v, ctx);
    T result;
    result.reserve(v.Size());
    const std::vector<JsonValue>& items = v.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      typename T::value_type element{};
      auto scope = ctx.Index(i);
      if (!JsonRead(items[i], element, ctx)) return false;
      result.push_back(std::move(element));
    }
    out = std::move(result);
    return true;
  } else if constexpr (IsMap<T>::value) {
    using Key = typename T::key_type;
    if (!v.IsObject()) return FailExpected("object", v, ctx);
    T result;
    for (const JsonMember& member : v.Members()) {
      auto scope = ctx.Field(member.key);
      Key key{};
      if constexpr (std::is_same_v<Key, std::string>) {
        key = member.key;
      } else if constexpr (std::is_integral_v<Key> && std::is_signed_v<Key>) {
        std::int64_t x = 0;
        if (!ReadIntegerKey(member.key, std::numeric_limits<Key>::min(),
                            static_cast<std::uint64_t>(std::numeric_limits<Key>::max()), &x, nullptr, ctx)) {
          return false;
        }
        key = static_cast<Key>(x);
      } else if constexpr (std::is_integral_v<Key>) {
        std::uint64_t x = 0;
        if (!ReadIntegerKey(member.key, 0, std::numeric_limits<Key>::max(), nullptr, &x, ctx)) return false;
        key = static_cast<Key>(x);
      } else {
        static_assert(kUnsupported<T>, "JSON object keys map to std::string or integer keys");
      }
      typename T::mapped_type value{};
      if (!JsonRead(member.value, value, ctx)) return false;
      result.insert_or_assign(std::move(key), std::move(value));
    }
    out = std::move(result);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type value{};
    if (!JsonRead(v, value, ctx)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsSmartPointer<T>::value) {
    using Element = typename T::element_type;
    if constexpr (std::is_polymorphic_v<Element>) {
      std::unique_ptr<Element> result;
      if (!ReadPolymorphic<Element>(v, result, ctx)) return false;
      out = std::move(result);
    } else {
      auto result = std::make_unique<Element>();
      if (!JsonRead(v, *result, ctx)) return false;
      out = std::move(result);
    }
    return true;
  } else if constexpr (JsonRecordType<T>) {
    return ReadRecordFields(v, &out, JsonRecordInfoOf<T>(), ctx);
  } else {
    static_assert(kUnsupported<T>, "type has no JSON mapping: declare it with ENGINE_JSON_RECORD");
    return false;
  }
}

template <class T>
JsonValue JsonWrite(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return JsonValue::MakeBool(value);
  } else if constexpr (std::is_enum_v<T>) {
    return JsonWrite(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return JsonValue::MakeInt(value);
  } else if constexpr (std::is_integral_v<T>) {
    return JsonValue::MakeUInt(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return JsonValue::MakeFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return JsonValue::MakeDouble(value);
  } else if constexpr (std::is_same_v<T, Decimal>) {
    return JsonValue::MakeDecimal(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return JsonValue::MakeString(value);
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    return value;
  } else if constexpr (IsVector<T>::value) {
    JsonValue array = JsonValue::MakeArray();
    for (const auto& element : value) array.Push(JsonWrite<typename T::value_type>(element));
    return array;
  } else if constexpr (IsMap<T>::value) {
    JsonValue object = JsonValue::MakeObject();
    for (const auto& [key, element] : value) {
      if constexpr (std::is_same_v<typename T::key_type, std::string>) {
        object.Append(key, JsonWrite(element));
      } else {
        object.Append(std::to_string(key), JsonWrite(element));
      }
    }
    return object;
  } else if constexpr (IsOptional<T>::value) {
    return value ? JsonWrite(*value) : JsonValue();
  } else if constexpr (IsSmartPointer<T>::value) {
    using Element = typename T::element_type;
    if (!value) return JsonValue();
    if constexpr (std::is_polymorphic_v<Element>) {
      return WritePolymorphic<Element>(*value);
    } else {
      return JsonWrite(*value);
    }
  } else if constexpr (JsonRecordType<T>) {
    JsonValue object = JsonValue::MakeObject();
    WriteRecordFields(&value, JsonRecordInfoOf<T>(), object);
    return object;
  } else {
    static_assert(kUnsupported<T>, "type has no JSON mapping: declare it with ENGINE_JSON_RECORD");
    return JsonValue();
  }
}

template <class Record, auto Member>
bool ReadField(const JsonValue& value, void* record, JsonReadContext& ctx) {
  return JsonRead(value, static_cast<Record*>(record)->*Member, ctx);
}

template <class Record, auto Member>
void WriteField(const void* record, JsonValue& out) {
  out = JsonWrite(static_cast<const Record*>(record)->*Member);
}

template <class Derived, class Base>
bool ReadBase(const JsonValue& object, void* record, JsonReadContext& ctx) {
  Base* base = static_cast<Derived*>(record);
  return ReadRecordFields(object, base, JsonRecordInfoOf<Base>(), ctx);
}

template <class Derived, class Base>
void WriteBase(const void* record, JsonValue& object) {
  const Base* base = static_cast<const Derived*>(record);
  WriteRecordFields(base, JsonRecordInfoOf<Base>(), object);
}

}  // namespace json_detail

template <class Base>
template <class Derived>
bool JsonTypeRegistry<Base>::Register(std::string_view tag) {
  static_assert(std::is_base_of_v<Base, Derived>, "a registered type derives from the registry's base");
  static_assert(JsonRecordType<Derived>, "a registered type is a JSON record");
  const Entry* byTag = FindTag(tag);
  const Entry* byType = FindType(typeid(Derived));
  if (byTag && byTag == byType) return true;
  if (byTag || byType) {
    json_detail::LogTypeConflict(json_detail::RecordName<Base>(), tag, typeid(Derived));
    return false;
  }
  entries_.push_back(Entry{std::string(tag), std::type_index(typeid(Derived)),
                           []() -> std::unique_ptr<Base> { return std::make_unique<Derived>(); },
                           [](const JsonValue& object, Base& target, JsonReadContext& ctx) {
                             return json_detail::ReadRecordFields(object, static_cast<Derived*>(&target),
                                                                  JsonRecordInfoOf<Derived>(), ctx);
                           },
                           [](const Base& source, JsonValue& object) {
                             json_detail::WriteRecordFields(static_cast<const Derived*>(&source),
                                                            JsonRecordInfoOf<Derived>(), object);
                           }});
  return true;
}

/// Reads `value` into a fresh T and moves it into `out`; on failure `out` is untouched and `error`
/// names the path. A null document gives a default T.
template <class T>
bool FromJson(const JsonValue& value, T& out, std::string& error) {
  T result{};
  JsonReadContext ctx;
  if (!json_detail::JsonRead(value, result, ctx)) {
    error = ctx.error();
    return false;
  }
  out = std::move(result);
  error.clear();
  return true;
}

template <class T>
bool FromJsonText(std::string_view text, T& out, std::string& error) {
  JsonValue document;
  if (!ParseJson(text, document, error)) return false;
  return FromJson(document, out, error);
}

template <class T>
JsonValue ToJson(const T& value) {
  return json_detail::JsonWrite(value);
}

template <class T>
std::string ToJsonText(const T& value) {
  return WriteJson(ToJson(value));
}

}  // namespace engine

// Field lists. ENGINE_JSON_FOR_EACH_ applies a macro to each argument (up to a few hundred).
#define ENGINE_JSON_PARENS_ ()
#define ENGINE_JSON_EXPAND_(...) ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND3_(...) \
  ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND2_(...) \
  ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND1_(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH_(macro, Type, ...) \
  __VA_OPT__(ENGINE_JSON_EXPAND_(ENGINE_JSON_FOR_EACH_HELPER_(macro, Type, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_HELPER_(macro, Type, field, ...) \
  macro(Type, field) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN_ ENGINE_JSON_PARENS_(macro, Type, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN_() ENGINE_JSON_FOR_EACH_HELPER_

#define ENGINE_JSON_FIELD_(Type, field)                                              \
  ::engine::JsonField{#field, &::engine::json_detail::ReadField<Type, &Type::field>, \
                      &::engine::json_detail::WriteField<Type, &Type::field>},

#define ENGINE_JSON_RECORD_INFO_(Type, readBase, writeBase, ...)                                     \
  inline const ::engine::JsonRecordInfo& EngineJsonRecordInfo(::engine::JsonRecordTag<Type>) {       \
    static const ::engine::JsonField fields[] = {ENGINE_JSON_FOR_EACH_(                              \
        ENGINE_JSON_FIELD_, Type, __VA_ARGS__)::engine::JsonField{nullptr, nullptr, nullptr}};       \
    static const ::engine::JsonRecordInfo info{                                                      \
        #Type, std::span<const ::engine::JsonField>(fields, sizeof(fields) / sizeof(fields[0]) - 1), \
        readBase, writeBase};                                                                        \
    return info;                                                                                     \
  }

/// Maps the listed fields of `Type`; the field names are the JSON keys.
#define ENGINE_JSON_RECORD(Type, ...) ENGINE_JSON_RECORD_INFO_(Type, nullptr, nullptr, __VA_ARGS__)

/// Like ENGINE_JSON_RECORD for a subclass of a record: `Base`'s fields are read and written first.
#define ENGINE_JSON_DERIVED_RECORD(Type, Base, ...)                              \
  ENGINE_JSON_RECORD_INFO_(Type, (&::engine::json_detail::ReadBase<Type, Base>), \
                           (&::engine::json_detail::WriteBase<Type, Base>), __VA_ARGS__)

/// Registers `Type` under its own name, for registration functions: ENGINE_JSON_REGISTER(LevelTile,
/// BlockTile).
#define ENGINE_JSON_REGISTER(Base, Type) ::engine::JsonTypes<Base>().template Register<Type>(#Type)
