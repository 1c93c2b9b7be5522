#pragma once
// Whether a file found under a folder really lies inside it: a plain relative path can still leave
// the folder through a symbolic link, so the file's real place must be under the folder's real place.

#include <filesystem>
#include <string>

namespace engine {

/// True when `file` (an existing file under `root`) resolves to a place inside `root`; otherwise false
/// with `error` saying where it leads.
bool RealPathInside(const std::filesystem::path& root, const std::filesystem::path& file, std::string& error);

}  // namespace engine
