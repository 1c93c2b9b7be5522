#pragma once
// Property maps for the attribution service, which takes only texts, and the records of its event
// history.

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"

namespace candrel {

struct ModifyDicValueType {
  /// One attribution event property.
  struct afEvent {
    std::string key;
    std::string value;
  };
  /// One attribution event with its properties.
  struct afEventModel {
    std::string key;
    std::vector<afEvent> list;
  };

  /// `properties` with every value turned into its text: a string as it is, a number as written,
  /// true and false as "true" and "false", null as "", an array or object as its JSON text. A null
  /// pointer or a value that is not an object gives an empty object.
  static engine::JsonValue GetKeysObjToStr(const engine::JsonValue* properties);
};

ENGINE_JSON_RECORD(ModifyDicValueType::afEvent, key, value)
ENGINE_JSON_RECORD(ModifyDicValueType::afEventModel, key, list)

}  // namespace candrel
