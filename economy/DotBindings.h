#pragma once
// What the analytics services learn from the player's state, which sits above them: the common
// properties of every analytics event, and what the attribution answer changes.

#include "engine/data/Json.h"
#include "services/AFModel.h"
#include "services/DotManager.h"

namespace candrel {

/// Installs AddCommonProperties into DotManager and ApplyAttributionAnswer into AfGet.
void InstallDotBindings();
/// Starts both services with the deployment settings: the analytics project id and the attribution
/// developer key (Config::Settings().analytics).
void StartDotServices();

/// Adds the common properties of the player's state to `properties`: those of the user record when one
/// is held (one with a server id), then the withdrawal total, the video counts, the previous login,
/// the login days, the level, the attribution status and the test group.
void AddCommonProperties(DotManager::CommonPropertiesWriter& properties);

/// The attribution answer's effects: the status kept in DataManager, one start-up result fewer
/// awaited (CallBackCount), the once-set user properties of the install's source, and the ad set
/// reported to the server.
void ApplyAttributionAnswer(const AFModel& answer);

}  // namespace candrel
