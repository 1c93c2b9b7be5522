#pragma once
// The local server's cipher settings as a JSON file:
//   {"iv": "<16 characters>", "apps": [{"app_id": 72, "key": "<16 characters>"}, ...],
//    "wechat": [{"appid": "wx...", "secret": "..."}, ...]}
// The "wechat" list (optional) is what the WeChat OAuth stand-in knows; without it no bind succeeds.
// Errors name the file and what is wrong with it, never a key or the IV.

#include <filesystem>
#include <string>

#include "devserver/Wire.h"

namespace candrel::devserver {

/// Reads `file` into `keys`; false with `error` when it cannot be read or its keys are unusable
/// (`keys` is then untouched).
bool LoadServerKeys(const std::filesystem::path& file, ServerKeys& keys, std::string& error);

}  // namespace candrel::devserver
