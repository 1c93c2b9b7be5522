/*
 * Builds the game's settings in layers on a local copy: shipped file, player's file, then command
 * line. ReadText loads each file and LayGameSettings applies it, so later layers override earlier
 * ones.
 */
#include "app/SettingsFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace candrel {

namespace fs = std::filesystem;

namespace {

// The file's whole text; false with `error` when it cannot be read.
bool ReadText(const fs::path& file, std::string& text, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  if (in) s << in.rdbuf();
  // An empty file sets the fail bit on s, not on in, so it passes here as empty text and
  // LayGameSettings judges it.
  if (!in || in.bad()) {
    error = file.string() + ": cannot be read";
    return false;
  }
  text = s.str();
  return true;
}

}  // namespace

fs::path UserDataFolder() {
  // A relative XDG_DATA_HOME such as "data" is ignored like an unset one, and HOME is tried next.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
    return fs::path(data) / "candrel";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return fs::path(home) / ".local" / "share" / "candrel";
  return {};
}

bool LoadGameSettings(const fs::path& dataFolder, const fs::path& userFolder, const Options& options,
                      GameSettings& out, std::vector<std::string>& warnings, std::string& error) {
  const fs::path shipped = dataFolder / kSettingsFileName;
  std::string text;
  GameSettings settings;
  if (!ReadText(shipped, text, error) || !LayGameSettings(text, shipped.string(), settings, error))
    return false;

  if (!userFolder.empty()) {
    const fs::path own = userFolder / kSettingsFileName;
    std::error_code ec;
    // With ec, a failed lookup reads as a missing file, without a warning.
    if (fs::exists(own, ec)) {
      std::string problem;
      if (!ReadText(own, text, problem) || !LayGameSettings(text, own.string(), settings, problem))
        warnings.push_back(problem + " (the file is skipped; the shipped settings apply)");
    }
  }

  if (!options.server.empty()) {
    // Unlike a bad player's file, a bad --server is fatal.
    if (std::string problem = BaseUrlProblem(options.server); !problem.empty()) {
      error = "--server: " + problem;
      return false;
    }
    settings.server_url = options.server;
  }
  // out is written only here, so a failed load leaves the caller's settings untouched.
  out = std::move(settings);
  error.clear();
  return true;
}

}  // namespace candrel
