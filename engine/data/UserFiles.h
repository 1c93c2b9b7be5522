#pragma once
// Files written to disk by the engine on the game's behalf: always whole (a crash leaves the old file
// or the new one, never a mix), and, for names that come from outside, only inside the user data
// folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Writes `bytes` to `file` atomically: "<file>.tmp" is written and fsynced, renamed over `file`, and
/// the folder fsynced. On failure `file` is left as it was, the temporary file is removed, and `error`
/// says what failed. The folder must exist.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

/// Where the relative name `relative` lies inside the folder `root`. Refused (nullopt, `error` says
/// why) when `root` is empty or `relative` is empty, absolute, names a folder, holds a ".." part or a
/// NUL byte, or when the part of the way that exists leads out of `root` through a link.
std::optional<std::filesystem::path> UserFilePath(const std::filesystem::path& root,
                                                  std::string_view relative, std::string& error);

/// WriteFileAtomically to UserFilePath(root, relative), making the folders missing on the way. The
/// file's path, or nullopt with `error` set (nothing written, an existing file unchanged).
std::optional<std::filesystem::path> WriteUserFile(const std::filesystem::path& root,
                                                   std::string_view relative, std::string_view bytes,
                                                   std::string& error);

}  // namespace engine
