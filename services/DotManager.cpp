#include "services/DotManager.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace candrel {

void DotManager::sendEvent(std::string_view name, DottingType type, std::string_view properties) {
  switch (type) {
    case DottingType::Af:
      sendAf(name, properties);
      break;
    case DottingType::None:
      sendAf(name, properties);
      TGAsendEvent(name, properties);
      break;
    case DottingType::Tga:
      TGAsendEvent(name, properties);
      break;
  }
}

void DotManager::TGAsendEvent(std::string_view name, std::string_view properties) {
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().Track(name, properties);
}

void DotManager::sendAf(std::string_view name, std::string_view properties) {
  if (engine::Engine* e = engine::Engine::Current()) e->attribution().TrackEvent(name, properties);
}

namespace {

std::string OneProperty(std::string_view key, engine::JsonValue value) {
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set(std::string(key), std::move(value));
  return engine::WriteJson(properties);
}

}  // namespace

void DotManager::Login(std::string_view userId) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  e->attribution().SetCustomerUserId(userId);
  e->analytics().Login(userId);
}

void DotManager::userSet(std::string_view key, engine::JsonValue value) {
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().UserSet(OneProperty(key, std::move(value)));
}

void DotManager::UserSetOnce(std::string_view key, engine::JsonValue value) {
  if (engine::Engine* e = engine::Engine::Current())
    e->analytics().UserSetOnce(OneProperty(key, std::move(value)));
}

void DotManager::TimeEvent(std::string_view name) {
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().TimeEvent(name);
}

}  // namespace candrel
