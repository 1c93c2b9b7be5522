// The candrel command line: every option read into its field, every bad one refused with a message
// that names it, and a --help text that lists what the parser accepts.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

/// ParseArgs over `args` (without the program's name).
bool Parse(std::vector<std::string> args, candrel::Options& o, std::string& error) {
  // The program's name goes in before the pointers are taken, because inserting into the vector
  // moves its strings and would leave earlier c_str() pointers dangling. The strings live in this
  // by-value copy until ParseArgs returns.
  args.insert(args.begin(), "candrel");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return candrel::ParseArgs(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(CommandLine, NothingGivenKeepsTheDefaults) {
  candrel::Options o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error)) << error;
  EXPECT_FALSE(o.help || o.headless || o.bot || o.stats || o.report || o.secondsGiven || o.seedGiven);
  EXPECT_TRUE(o.data.empty());
  EXPECT_TRUE(o.font.empty());
}

TEST(CommandLine, EveryOptionIsReadIntoItsField) {
  candrel::Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--headless",      "--bot",
                     "--stats",         "--report",
                     "--seconds",       "2.5",
                     "--seed",          "18446744073709551615",
                     "--speed",         "3",
                     "--data",          "d",
                     "--screenshot",    "s.png",
                     "--script",        "run.txt",
                     "--font",          "f.ttf",
                     "--window",        "540x1170",
                     "--server",        "https://game.candrel.example:8443",
                     "--profile",       "p",
                     "--server-faults", "0.25"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless && o.bot && o.stats && o.report && o.secondsGiven && o.seedGiven);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.speed, 3);
  EXPECT_EQ(o.data, "d");
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(o.script, "run.txt");
  EXPECT_EQ(o.font, "f.ttf");
  EXPECT_EQ(o.windowWidth, 540);
  EXPECT_EQ(o.windowHeight, 1170);
  EXPECT_EQ(o.server, "https://game.candrel.example:8443");
  EXPECT_EQ(o.profile, "p");
  EXPECT_EQ(o.serverFaults, 0.25);
}

// The last list puts an unknown option after "-h": it would be refused if reading went on, so
// success proves that parsing stops there. "--bot" before it shows that help need not come first.
TEST(CommandLine, HelpStopsTheReadingWhereverItStands) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--bot", "-h", "--no-such-option"}}) {
    candrel::Options o;
    std::string error;
    EXPECT_TRUE(Parse(args, o, error)) << args.back() << ": " << error;
    EXPECT_TRUE(o.help) << args.back();
  }
}

TEST(CommandLine, BadArgumentsAreRefusedByName) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"data"}, "unexpected argument 'data'"},
      {{"--bot", "--seed"}, "--seed needs a value"},
      {{"--seed", "-3"}, "--seed expects a whole number"},
      {{"--seed", "12x"}, "--seed expects a whole number"},
      {{"--seed", ""}, "--seed expects a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed expects a whole number"},
      {{"--seconds", "0"}, "--seconds expects 0 < seconds <= 86400"},
      {{"--seconds", "86401"}, "--seconds expects 0 < seconds <= 86400"},
      {{"--seconds", "nan"}, "--seconds expects 0 < seconds <= 86400"},
      {{"--seconds", "5s"}, "--seconds expects 0 < seconds <= 86400"},
      {{"--speed", "101"}, "--speed expects 0 < speed <= 100"},
      {{"--data", ""}, "--data expects a folder"},
      {{"--script", ""}, "--script expects a file"},
      {{"--window", "540"}, "--window expects WIDTHxHEIGHT"},
      {{"--window", "540x1170x2"}, "--window expects WIDTHxHEIGHT"},
      {{"--window", "32x960"}, "--window expects WIDTHxHEIGHT"},
      {{"--profile", ""}, "--profile expects a folder"},
      {{"--server"}, "--server needs a value"},
      {{"--server-faults", "1.5"}, "--server-faults expects a share from 0 to 1"},
      {{"--server-faults", "0.1x"}, "--server-faults expects a share from 0 to 1"},
      {{"--server-faults", "nan"}, "--server-faults expects a share from 0 to 1"},
      {{"--server", "game.candrel.example"}, "--server: expected an http:// or https:// address"},
      {{"--server", "http://game.candrel.example"},
       "--server: \"http://game.candrel.example\": plain http is only"},
      {{"--server", "https://game.candrel.example?debug=1"},
       "--server: \"https://game.candrel.example?debug=1\" holds"},
  };
  for (const auto& c : cases) {
    candrel::Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.error;
    EXPECT_NE(error.find(c.error), std::string::npos)
        << "expected \"" << c.error << "\", got \"" << error << "\"";
  }
}

TEST(CommandLine, TheHelpListsEveryOptionAndOnlyOptionsThatAreRead) {
  const std::string usage = candrel::Usage();
  std::set<std::string> listed;  // each "-x" or "--word" that starts a word
  for (size_t i = 0; i < usage.size(); ++i) {
    if (usage[i] != '-' || (i > 0 && std::string(" ,(").find(usage[i - 1]) == std::string::npos)) continue;
    size_t end = usage.compare(i, 2, "--") == 0 ? i + 2 : i + 1;
    const size_t name = end;
    while (end < usage.size() && ((usage[end] >= 'a' && usage[end] <= 'z') ||
                                  (usage[end] == '-' && end > name && end + 1 < usage.size() &&
                                   usage[end + 1] >= 'a' && usage[end + 1] <= 'z')))
      ++end;
    if (end > name) listed.insert(usage.substr(i, end - i));
    i = end;
  }
  const std::set<std::string> accepted = {
      "-h",        "--help",    "--headless",    "--bot",           "--seconds",
      "--seed",    "--speed",   "--data",        "--screenshot",    "--script",
      "--font",    "--stats",   "--report",      "--window",        "--server",
      "--profile", "--gallery", "--gallery-dir", "--server-faults", "--skip-tutorial"};
  EXPECT_EQ(listed, accepted);
  for (const std::string& name : listed) {
    candrel::Options o;
    std::string error;
    EXPECT_TRUE(Parse({name}, o, error) || Parse({name, "1"}, o, error) ||
                Parse({name, "540x960"}, o, error) || Parse({name, "http://127.0.0.1:8072"}, o, error))
        << name << ": " << error;
  }
  for (const char* line : {"0.5 tap 24", "screenshot a.png", "0.5 bot", "2.0 quit"})
    EXPECT_NE(usage.find(line), std::string::npos) << line;
}

}  // namespace
