#pragma once
// The game's data folder: where it is looked for when --data does not name it, and the check that a
// folder holds what a game start reads, so that a wrong folder is reported with the missing path
// before any window opens.

#include <filesystem>
#include <string>
#include <vector>

namespace candrel {

/// What a game start reads from the data folder before its first frame, relative to the folder.
const std::vector<std::filesystem::path>& StartFiles();

/// Empty when `folder` holds every start file; otherwise what is wrong, naming the missing path.
std::string CheckDataFolder(const std::filesystem::path& folder);

/// The folders tried in order without --data: ./data, data/ beside the program `executable` (when
/// known), then `sourceTree`/data (when given).
std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& executable,
                                                        const std::filesystem::path& sourceTree);

/// The first of `candidates` that passes CheckDataFolder; false with `error` listing each one tried
/// and what it lacks.
bool FindDataFolder(const std::vector<std::filesystem::path>& candidates, std::filesystem::path& found,
                    std::string& error);

}  // namespace candrel
