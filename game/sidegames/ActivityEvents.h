#pragma once
// The side games' analytics events ("activity_click_start", "activity_click_rv", …): each carries
// the game it comes from as "activity_type" beside its own properties.

#include <string_view>

#include "engine/data/Json.h"

namespace candrel {

/// Sends `name` to the analytics service with `properties` and "activity_type" = `type`.
void SendActivityEvent(std::string_view type, std::string_view name,
                       engine::JsonValue properties = engine::JsonValue::MakeObject());

}  // namespace candrel
