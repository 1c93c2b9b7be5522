/*
 * Stamps the caller's properties with the game they come from and sends them, written out as JSON,
 * on the Tga channel.
 */
#include "game/sidegames/ActivityEvents.h"

#include <string>

#include "services/DotManager.h"

namespace candrel {

void SendActivityEvent(std::string_view type, std::string_view name, engine::JsonValue properties) {
  properties.Set("activity_type", engine::JsonValue::MakeString(std::string(type)));
  DotManager::Instance().sendEvent(name, DottingType::Tga, engine::WriteJson(properties));
}

}  // namespace candrel
