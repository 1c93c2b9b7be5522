#pragma once
// Where the deployment settings come from, in order: the shipped data/settings.json, then the
// player's own settings.json in the user data folder, then the command line (--server). A missing or
// unusable shipped file stops the program; a player's file that cannot be used is reported and
// skipped, so the shipped values stay; a missing player's file is normal.

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "economy/GameSettings.h"

namespace candrel {

/// The name of the settings file, in the data folder and in the user data folder alike.
inline constexpr const char* kSettingsFileName = "settings.json";

/// The player's data folder: $XDG_DATA_HOME/candrel, else $HOME/.local/share/candrel; empty when
/// neither variable is set.
std::filesystem::path UserDataFolder();

/// Reads `dataFolder`/settings.json, lays `userFolder`/settings.json over it (when `userFolder` is
/// given and the file exists) and then the options' --server. False with `error` (naming the file and
/// the field) when the shipped settings cannot be used; a player's file that cannot be read or used
/// adds a line to `warnings` and changes nothing.
bool LoadGameSettings(const std::filesystem::path& dataFolder, const std::filesystem::path& userFolder,
                      const Options& options, GameSettings& out, std::vector<std::string>& warnings,
                      std::string& error);

}  // namespace candrel
