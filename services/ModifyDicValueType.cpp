#include "services/ModifyDicValueType.h"

namespace candrel {

engine::JsonValue ModifyDicValueType::GetKeysObjToStr(const engine::JsonValue* properties) {
  engine::JsonValue texts = engine::JsonValue::MakeObject();
  if (properties == nullptr || !properties->IsObject()) return texts;
  for (const engine::JsonMember& m : properties->Members()) {
    std::string text;
    switch (m.value.kind()) {
      case engine::JsonValue::Kind::Null:
        break;
      case engine::JsonValue::Kind::Bool:
        text = m.value.BoolValue() ? "true" : "false";
        break;
      case engine::JsonValue::Kind::Number:
      case engine::JsonValue::Kind::String:
        text = m.value.Text();
        break;
      case engine::JsonValue::Kind::Array:
      case engine::JsonValue::Kind::Object:
        text = engine::WriteJson(m.value);
        break;
    }
    texts.Set(m.key, engine::JsonValue::MakeString(std::move(text)));
  }
  return texts;
}

}  // namespace candrel
