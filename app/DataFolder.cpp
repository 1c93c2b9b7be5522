/*
 * Finds the data folder by trying candidates in order and keeping the first that holds all the
 * files a start needs. The check gives its finding as text, empty for a good folder, and the
 * search gathers those texts into one message.
 */
#include "app/DataFolder.h"

#include <system_error>

namespace candrel {

namespace fs = std::filesystem;

const std::vector<fs::path>& StartFiles() {
  // In the order StartGame reads them: the remote configuration, the board and battle scenes, then
  // the board's settings and the level every run starts on (past the tutorial: level 2's document).
  static const std::vector<fs::path> files = {
      "server/commonconfig.json", "Scenes/Game.json", "Anim/CombatScene.json",
      "Panel/PanelLoading.json",  "game_configuration.json", "Levels/2.json",
  };
  return files;
}

std::string CheckDataFolder(const fs::path& folder) {
  const std::string name = "the data folder '" + folder.string() + "'";
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  // These two errors mean that nothing is there, for example when the path runs through a plain
  // file, and get the simpler message below. Others, such as a refused permission, are reported in
  // the system's words.
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    return name + " cannot be read: " + ec.message();
  if (!fs::exists(status)) return name + " does not exist";
  if (!fs::is_directory(status)) return name + " is not a folder";
  for (const fs::path& file : StartFiles()) {
    if (!fs::is_regular_file(folder / file, ec)) return name + " lacks " + (folder / file).string();
  }
  return "";
}

std::vector<fs::path> DataFolderCandidates(const fs::path& executable, const fs::path& sourceTree) {
  std::vector<fs::path> candidates = {fs::path(".") / "data"};
  if (!executable.empty()) candidates.push_back(executable.parent_path() / "data");
  if (!sourceTree.empty()) candidates.push_back(sourceTree / "data");
  return candidates;
}

bool FindDataFolder(const std::vector<fs::path>& candidates, fs::path& found, std::string& error) {
  // Written as if the search will fail, then cleared at the first good folder; `found` stays
  // untouched on failure.
  error = "no data folder found (name one with --data DIR); tried:";
  for (const fs::path& folder : candidates) {
    const std::string problem = CheckDataFolder(folder);
    if (problem.empty()) {
      found = folder;
      error.clear();
      return true;
    }
    error += "\n  " + problem;
  }
  return false;
}

}  // namespace candrel
