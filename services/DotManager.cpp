/*
 * Forwards events to the services of whichever engine is current at the moment of the call.
 * Nothing is stored or queued, so an event sent while there is no current engine is dropped
 * silently.
 */
#include "services/DotManager.h"

#include "engine/core/Engine.h"

namespace candrel {

void DotManager::sendEvent(std::string_view name, DottingType type, std::string_view properties) {
  switch (type) {
    case DottingType::Af:
      sendAf(name, properties);
      break;
    // None still sends: attribution is told first, then analytics, with the same name and
    // properties.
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

void DotManager::TimeEvent(std::string_view name) {
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().TimeEvent(name);
}

}  // namespace candrel
