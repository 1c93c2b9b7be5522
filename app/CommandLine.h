#pragma once
// The candrel program's options: what the command line may say, how it is read, and the --help text
// that lists it. Reading only records what was asked; the program decides the defaults that depend
// on the machine (the data folder, a seed from the clock).

#include <cstdint>
#include <filesystem>
#include <string>

namespace candrel {

struct Options {
  bool help = false;  // print the usage and stop
  bool headless = false;
  bool bot = false;
  bool report = false;  // headless: a line of game seconds per CPU second after the summary
  double seconds = 120;
  bool secondsGiven = false;
  uint64_t seed = 1;
  bool seedGiven = false;  // without --seed the program seeds from the clock and prints the seed
  double speed = 1;
  std::filesystem::path data;  // empty: looked for (app/DataFolder.h)
  std::string screenshot;      // saved when a timed window run ends
  std::filesystem::path script;
  std::string font;                       // empty: found through fontconfig
  bool stats = false;                     // report frame costs and memory when the run ends
  int windowWidth = 0, windowHeight = 0;  // the window's size in screen points; 0: the default
  std::string server;  // the game server's base URL; empty: the local server, started in-process
  /// The user data folder (saved preferences, the local server's database, the player's settings);
  /// empty: the default one for window runs, none for headless and scripted runs.
  std::filesystem::path profile;
  /// The in-process local server spoils this share (0 to 1) of its answers at random, seeded with the
  /// run's seed: a soak of the game's error handling. 0: never.
  double serverFaults = 0;
  /// Start as a player past the tutorial: a fresh install's tutorial is marked done at start-up
  /// (developer runs and the scripted runs that begin at the board).
  bool skipTutorial = false;
  bool gallery = false;              // show every dialog skin and show style in turn (app/Gallery.h)
  std::filesystem::path galleryDir;  // the window gallery's screenshots; empty: ./gallery
};

/// Reads argv[1..argc) into `o`. False with `error` set (naming the option) on the first unknown
/// option, missing value or value out of range; `o` is then partly filled.
bool ParseArgs(int argc, const char* const* argv, Options& o, std::string& error);

/// The --help text: every option, and the syntax of a --script file.
std::string Usage();

}  // namespace candrel
