/*
 * Reads the program's arguments into an Options in one pass from left to right, and holds the help
 * text. Each argument is tried as a request for help, then as a plain flag, then as an option that
 * takes the next argument as its value. The first problem ends the pass with a message, and what
 * was stored before it stays in the caller's Options.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "economy/GameSettings.h"

namespace candrel {
namespace {

/// `text` as a number in (0, max], or false.
bool ReadPositive(const char* text, double max, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  // strtod stops at the first character it cannot use, so `end` must have reached the terminator:
  // "5s" is refused. Infinity fails the upper bound and NaN fails the comparisons. `out` is
  // overwritten even when the result is false.
  return *text != '\0' && *end == '\0' && out > 0 && out <= max;
}

/// `text` as a whole number of digits only that fits in 64 bits, or false.
bool ReadWhole(const char* text, uint64_t& out) {
  if (*text == '\0') return false;
  // strtoull alone would accept leading spaces and a sign, and would wrap "-1" to
  // 18446744073709551615, so the characters are checked first.
  for (const char* c = text; *c != '\0'; ++c)
    if (*c < '0' || *c > '9') return false;
  // strtoull sets errno on overflow but does not clear it on success, and its overflow result
  // equals the largest valid value. Only a zeroed errno tells 18446744073709551615 from
  // 18446744073709551616.
  errno = 0;
  out = std::strtoull(text, nullptr, 10);
  return errno != ERANGE;
}

}  // namespace

bool ParseArgs(int argc, const char* const* argv, Options& o, std::string& error) {
  // The loop takes a non-empty `error` as failure after each value, so text left over from the
  // caller would make the first good value fail.
  error.clear();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Help wins at once: arguments after it are not read, so a mistake there goes unreported,
    // while one before it has already ended the pass.
    if (a == "--help" || a == "-h") {
      o.help = true;
      return true;
    }
    // Flags take no value and can only be switched on; null means the argument is none of them and
    // is tried as a value option below.
    bool* flag = a == "--headless"        ? &o.headless
                 : a == "--bot"           ? &o.bot
                 : a == "--stats"         ? &o.stats
                 : a == "--report"        ? &o.report
                 : a == "--gallery"       ? &o.gallery
                 : a == "--skip-tutorial" ? &o.skipTutorial
                                          : nullptr;
    if (flag != nullptr) {
      *flag = true;
      continue;
    }
    // Every name let through here needs its own branch in the chain below, because the last else
    // takes whatever is left as the font.
    if (a != "--seconds" && a != "--seed" && a != "--data" && a != "--speed" && a != "--screenshot" &&
        a != "--script" && a != "--font" && a != "--window" && a != "--server" && a != "--profile" &&
        a != "--gallery-dir" && a != "--server-faults") {
      error = (a.empty() || a[0] != '-' ? "unexpected argument '" : "unknown option '") + a + "'";
      return false;
    }
    if (i + 1 >= argc) {
      error = a + " needs a value";
      return false;
    }
    // Advancing i keeps the loop from reading the value as an option. The value is taken whatever
    // it looks like, so "--data --bot" names a folder called --bot.
    const char* v = argv[++i];
    if (a == "--seconds") {
      // Kept apart from the number, so that an explicit 120 can be told from the default 120.
      o.secondsGiven = true;
      if (!ReadPositive(v, 86400, o.seconds)) error = "--seconds expects 0 < seconds <= 86400";
    } else if (a == "--seed") {
      o.seedGiven = true;
      if (!ReadWhole(v, o.seed)) error = "--seed expects a whole number from 0 to 18446744073709551615";
    } else if (a == "--speed") {
      if (!ReadPositive(v, 100, o.speed)) error = "--speed expects 0 < speed <= 100";
    } else if (a == "--data") {
      o.data = v;
      if (o.data.empty()) error = "--data expects a folder";
    } else if (a == "--script") {
      o.script = v;
      if (o.script.empty()) error = "--script expects a file";
    } else if (a == "--screenshot") {
      o.screenshot = v;
      if (o.screenshot.empty()) error = "--screenshot expects a file";
    } else if (a == "--window") {
      // WxH, e.g. 540x1170 for a 9:19.5 phone.
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // Exactly three conversions must succeed: "540x" gives two, and "540x1170p" gives four
      // because `extra` picks up the p. Testing x refuses any other separator, as in "540*1170".
      if (std::sscanf(v, "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 ||
          h > 8192)
        error = "--window expects WIDTHxHEIGHT, each from 64 to 8192";
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--profile") {
      o.profile = v;
      if (o.profile.empty()) error = "--profile expects a folder";
    } else if (a == "--gallery-dir") {
      o.galleryDir = v;
      if (o.galleryDir.empty()) error = "--gallery-dir expects a folder";
    } else if (a == "--server-faults") {
      // Zero is a valid share but ReadPositive refuses it, so the number is parsed here. `end ==
      // v` catches text without a number, and the negated range test also refuses NaN.
      char* end = nullptr;
      o.serverFaults = std::strtod(v, &end);
      if (end == v || *end != '\0' || !(o.serverFaults >= 0 && o.serverFaults <= 1))
        error = "--server-faults expects a share from 0 to 1";
    } else if (a == "--server") {
      o.server = v;
      if (std::string problem = BaseUrlProblem(o.server); !problem.empty()) error = "--server: " + problem;
    } else {
      o.font = v;
    }
    // One exit serves all the value checks above; the refused value may already be stored in `o`.
    if (!error.empty()) return false;
  }
  return true;
}

// The raw literal begins right after its opening parenthesis, so the text has no blank first line.
// The limits quoted in it, such as 86400 seconds and speed 100, are written separately in
// ParseArgs, and the two must change together.
std::string Usage() {
  return R"(usage: candrel [options]
Plays Candrel in its window; without a display it says so and plays headless with the bot instead.

options:
  -h, --help         print this help and stop
  --headless         play without a window, at fixed steps of 1/60 s, and print a summary at the end
  --bot              the bot plays (a tap every half second); in the window too
  --seconds S        play S seconds of game time, 0 < S <= 86400 (headless: 120 unless given);
                     a window run ends after them and prints its peak memory
  --seed N           seed every random draw with N, a whole number; the same seed plays the same
                     game. Without it the seed comes from the clock and is printed, so that the
                     run can be repeated
  --speed X          window: game seconds per real second, 0 < X <= 100 (default 1)
  --data DIR         the game's data folder (default: ./data, else data/ beside the program,
                     else the source tree's data/)
  --screenshot FILE  window with --seconds: save the last frame as FILE (PNG) and FILE.json
  --script FILE      a scripted window run with the software renderer (see below); --seconds,
                     --speed, --bot and --screenshot do not apply to it
  --font FILE        the font of the window's texts (default: found through fontconfig; a font
                     that cannot be opened is replaced by one fontconfig finds)
  --window WxH       the window's size in screen points (default 540x960), e.g. 540x1170 for a
                     9:19.5 phone: the design area keeps its place and the background fills the rest
  --skip-tutorial    a new player starts past the tutorial, at the board (marked done on the server)
  --gallery          open every dialog skin in turn over the board, each with its show style, then
                     every show style on one dialog, and report what each laid out; headless:
                     no pictures; in the window: a screenshot of each into --gallery-dir
  --gallery-dir DIR  where the window's gallery saves its screenshots (default: ./gallery)
  --stats            when the run ends, print the main thread's CPU time per frame (p50, p99) and
                     the memory used
  --report           headless: after the summary, print the game seconds played per CPU second
  --server URL       the game server to talk to, e.g. https://game.example.com (default: the local
                     server, started in the game on 127.0.0.1); plain http only for 127.0.0.1 and
                     localhost. Other server settings: data/settings.json, overridden by
                     settings.json in the user data folder ($XDG_DATA_HOME/candrel, else
                     ~/.local/share/candrel)
  --server-faults P  the local server started in the game spoils each answer with chance P (0 to 1;
                     an HTTP 500, an error code, plain JSON, a cut body, a delay or a dropped
                     connection), drawn from --seed: a soak of the game's error handling.
                     Headless, the last 60 s of the run are fault-free, so the balance settles
  --profile DIR      the user data folder: saved preferences, the local server's database and the
                     player's settings.json (default: the one above for window runs; headless and
                     scripted runs keep nothing and start as a new player every time)

script (--script FILE): one command per line, "<seconds> <command>", done when the game time reaches
<seconds>; lines may come in any order; empty lines and lines starting with # are skipped, and the
run ends after the last command:
  0.5 tap 24            press and release on cell 24 (0 to 48, row by row from the top left)
  0.5 click 480 40      press and release at a point of the window, in window pixels (a dialog's
                        or a button's rect is in the screenshot's JSON)
  1.0 screenshot a.png  save the frame as a.png, and a.png.json: each cell's centre in pixels,
                        its colour and whether it holds a booster, and the battle's state
  0.5 bot               from then on the bot plays
  2.0 quit              end the run
With SDL_VIDEODRIVER=dummy a script needs no display and gives the same pixels for the same seed.
)";
}

}  // namespace candrel
