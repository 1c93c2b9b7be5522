// The layering of the source tree, checked: every #include of every source file is read and held
// against one matrix of which folder may include which, and against the files that exist.
//
// A file's row is the longest `from` that is a prefix of its path. A quoted include is allowed when
// the path as written starts with one of the row's `may include` prefixes and with none of its
// `never` prefixes. The written path is what the compiler sees, so "tests/support/X.h" and
// "support/X.h" are different edges although they name the same file. Fixture sources below are
// written with "\n" inside ordinary string literals: a line of this file that began with #include
// would itself be read as one of its includes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/SourceFile.h"
#include "support/TempDir.h"

namespace {

constexpr std::string_view kAny = "";  // a prefix of every path

struct Row {
  std::string_view from;
  std::vector<std::string_view> mayInclude;
  std::vector<std::string_view> never;
};

// Dependencies point down only. The engine knows no game; its interfaces (engine/ports) and the rest
// of it never reach the stand-ins, which only the engine's default set-up creates. The game folders
// reach the outside world through the engine's interfaces, never through a stand-in, a platform
// adapter or an executable. "support/" is the test helpers (tests/support, on the tests' and the
// benchmarks' include path); the benchmarks build their worlds with them but include no test.
// clang-format off
const std::vector<Row> kMatrix = {
  // from                    may include                                             never
  {"engine/",               {"engine/"},                                            {"engine/standins/"}},
  {"engine/standins/",      {"engine/"},                                            {}},
  {"engine/core/Engine.cpp", {"engine/"},                                           {}},
  {"framework/",            {"framework/", "engine/"},                              {"engine/standins/"}},
  {"server/",               {"server/", "framework/", "engine/"},                   {"engine/standins/"}},
  {"services/",             {"services/", "server/", "framework/", "engine/"},      {"engine/standins/"}},
  {"economy/",              {"economy/", "services/", "server/", "framework/",
                             "engine/"},                                            {"engine/standins/"}},
  {"game/",                 {"game/", "economy/", "services/", "server/",
                             "framework/", "engine/"},                              {"engine/standins/"}},
  {"board/",                {"board/", "game/", "economy/", "services/", "server/",
                             "framework/", "engine/"},                              {"engine/standins/"}},
  {"battle/",               {"battle/", "game/", "economy/", "services/",
                             "server/", "framework/", "engine/"},                   {"engine/standins/"}},
  {"devserver/",            {"devserver/", "server/", "framework/", "engine/"},     {"engine/standins/"}},
  {"platform/",             {"platform/", "engine/"},                               {"engine/standins/"}},
  {"app/",                  {kAny},                                                 {"tests/", "support/"}},
  {"tools/",                {"tools/", "engine/"},                                  {}},
  {"bench/",                {kAny},                                                 {"tests/"}},
  {"fuzz/",                 {kAny},                                                 {"tests/", "support/"}},
  {"tests/",                {kAny},                                                 {"tests/"}},
};

// Platform libraries, included as <…>: only the adapters, the executables, the generators and the
// tests of the real window see them. The cipher library stays in the one file that wraps it (and the
// local server, the tests and the benchmarks that measure against it), out of every header.
struct Library {
  std::string_view prefix;
  std::vector<std::string_view> allowedIn;
};
const std::vector<Library> kLibraries = {
  // <prefix  allowed in
  {"SDL",     {"platform/", "app/", "tools/", "tests/app/", "tests/support/SoftwareCanvas.h"}},
  {"curl/",   {"platform/", "app/", "tools/", "tests/app/"}},
  {"fontconfig/", {"platform/"}},
  {"openssl/",  {"server/transport/AesCbcUtil.cpp", "devserver/", "tests/server/", "bench/", "fuzz/"}},
  {"httplib",   {"devserver/"}},
  {"sqlite3",   {"devserver/", "tests/devserver/"}},
};
// clang-format on

struct Include {
  int line = 0;         // 1-based
  bool angled = false;  // <…> rather than "…"
  std::string path;     // as written between the delimiters
};

struct Problem {
  std::string file;
  int line = 0;  // 0 when the problem is the file itself rather than one of its includes
  std::string message;
};

struct Report {
  std::vector<std::string> files;  // every source file read, sorted
  int includes = 0;
  std::vector<Problem> problems;  // in file and line order
};

// Whether a path from the source root names a file.
using FileExists = std::function<bool(const std::string&)>;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool StartsWithAny(std::string_view text, const std::vector<std::string_view>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](std::string_view prefix) { return StartsWith(text, prefix); });
}

const Row* RowOf(std::string_view file) {
  const Row* best = nullptr;
  for (const Row& row : kMatrix) {
    if (StartsWith(file, row.from) && (best == nullptr || row.from.size() > best->from.size())) best = &row;
  }
  return best;
}

// The first folder of a path with its '/', or empty when the path has none.
std::string_view TopFolder(std::string_view path) {
  auto slash = path.find('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

bool IsKnownRoot(std::string_view folder) {
  if (folder == "support/") return true;
  return std::any_of(kMatrix.begin(), kMatrix.end(),
                     [&](const Row& row) { return TopFolder(row.from) == folder; });
}

std::string Join(const std::vector<std::string_view>& items) {
  std::string out;
  for (auto item : items) out += (out.empty() ? "" : ", ") + std::string(item);
  return out;
}

// The directive of one line, if it is `#include <path>` or `#include "path"` (blanks allowed around
// the '#'); false otherwise.
bool ParseDirective(std::string_view line, bool& angled, std::string& path) {
  std::size_t i = 0;
  const auto blanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  blanks();
  if (i >= line.size() || line[i] != '#') return false;
  ++i;
  blanks();
  if (line.substr(i, 7) != "include") return false;
  i += 7;
  blanks();
  if (i >= line.size() || (line[i] != '<' && line[i] != '"')) return false;
  angled = line[i] == '<';
  const std::size_t close = line.find(angled ? '>' : '"', ++i);
  if (close == std::string_view::npos) return false;
  path = std::string(line.substr(i, close - i));
  return true;
}

// Every #include directive of a source, in order: a line whose first non-blank character is '#'.
std::vector<Include> ParseIncludes(std::string_view source) {
  std::vector<Include> includes;
  int number = 0;
  for (std::size_t start = 0; start < source.size();) {
    const auto end = std::min(source.find('\n', start), source.size());
    ++number;
    bool angled = false;
    std::string path;
    if (ParseDirective(source.substr(start, end - start), angled, path))
      includes.push_back({number, angled, path});
    start = end + 1;
  }
  return includes;
}

// The file a quoted include names: "support/…" is found in tests/, everything else from the root.
std::string ResolveInclude(std::string_view path) {
  return StartsWith(path, "support/") ? "tests/" + std::string(path) : std::string(path);
}

std::vector<std::string> CheckLibrary(std::string_view file, const Include& include) {
  for (const Library& library : kLibraries) {
    if (StartsWith(include.path, library.prefix) && !StartsWithAny(file, library.allowedIn)) {
      return {"<" + include.path + "> is a platform library; only " + Join(library.allowedIn) +
              " include it"};
    }
  }
  return {};
}

std::vector<std::string> CheckQuoted(std::string_view file, const Include& include,
                                     const FileExists& exists) {
  std::string_view path = include.path;
  std::string_view top = TopFolder(path);
  if (top.empty() || !IsKnownRoot(top)) {
    return {"\"" + include.path + "\" is not written from the source root (folder/…/File.h)"};
  }
  std::vector<std::string> problems;
  if (const Row* row = RowOf(file)) {
    auto never = std::find_if(row->never.begin(), row->never.end(),
                              [&](std::string_view prefix) { return StartsWith(path, prefix); });
    if (never != row->never.end() || !StartsWithAny(path, row->mayInclude)) {
      std::string_view to = never != row->never.end() ? *never : top;
      problems.push_back("edge " + std::string(row->from) + " -> " + std::string(to) + " (\"" + include.path +
                         "\") is outside the layering");
    }
  }
  std::string resolved = ResolveInclude(path);
  if (!exists(resolved)) problems.push_back("\"" + include.path + "\" names no file (" + resolved + ")");
  return problems;
}

// What is wrong with one include of `file`; empty when it is allowed and resolves.
std::vector<std::string> CheckInclude(std::string_view file, const Include& include,
                                      const FileExists& exists) {
  return include.angled ? CheckLibrary(file, include) : CheckQuoted(file, include, exists);
}

bool IsSource(const std::filesystem::path& path) {
  static const std::vector<std::string> kExtensions = {".h",   ".hh",  ".hpp", ".inl",
                                                       ".ipp", ".cpp", ".cc",  ".cxx"};
  return std::find(kExtensions.begin(), kExtensions.end(), path.extension().string()) != kExtensions.end();
}

// Reads every C++ source under `root`, skipping hidden folders and build folders (those holding a
// CMakeCache.txt), and checks each include. A source in a folder without a row is itself a problem,
// so a new folder cannot slip past the matrix.
Report CheckTree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  Report report;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    if (it->is_directory()) {
      if (path.filename().string().starts_with(".") || fs::exists(path / "CMakeCache.txt")) {
        it.disable_recursion_pending();
      }
    } else if (it->is_regular_file() && IsSource(path)) {
      report.files.push_back(fs::relative(path, root).generic_string());
    }
  }
  std::sort(report.files.begin(), report.files.end());

  auto exists = [&](const std::string& relative) { return fs::is_regular_file(root / relative); };
  for (const std::string& file : report.files) {
    if (RowOf(file) == nullptr) {
      report.problems.push_back({file, 0, "its folder has no row in the layering matrix"});
      continue;
    }
    for (const Include& include : ParseIncludes(testsupport::ReadWholeFile(root / file))) {
      ++report.includes;
      for (std::string& message : CheckInclude(file, include, exists)) {
        report.problems.push_back({file, include.line, std::move(message)});
      }
    }
  }
  return report;
}

// "file:line: message", the form compilers use, so an editor can jump to it.
std::string Describe(const Problem& problem) {
  std::string where = problem.line > 0 ? problem.file + ":" + std::to_string(problem.line) : problem.file;
  return where + ": " + problem.message;
}

std::vector<std::string> DescribeAll(const std::vector<Problem>& problems) {
  std::vector<std::string> out;
  for (const Problem& problem : problems) out.push_back(Describe(problem));
  return out;
}

bool AnyFile(const std::string&) {
  return true;
}

}  // namespace

TEST(IncludeParsing, ReadsDirectivesWithTheirLinesAndSkipsCommentsAndCode) {
  auto includes = ParseIncludes(
      "#include <vector>\n  #  include \"engine/core/Node.h\"\n// #include \"board/A.h\"\n"
      "int x;  // #include \"board/B.h\"\n#include\"game/GameMgr.h\"");
  ASSERT_EQ(includes.size(), 3u);
  EXPECT_EQ(includes[0].line, 1);
  EXPECT_TRUE(includes[0].angled);
  EXPECT_EQ(includes[0].path, "vector");
  EXPECT_EQ(includes[1].line, 2);
  EXPECT_FALSE(includes[1].angled);
  EXPECT_EQ(includes[1].path, "engine/core/Node.h");
  EXPECT_EQ(includes[2].line, 5);
  EXPECT_EQ(includes[2].path, "game/GameMgr.h");
}

struct EdgeCase {
  const char* file;
  const char* include;
  bool angled;
  bool allowed;
};

// Each row is one edge; the forbidden ones are the faults the matrix exists to catch.
// clang-format off
const EdgeCase kEdges[] = {
  // file                                   include                            <>     allowed
  {"engine/time/Tween.cpp",                "engine/core/Node.h",               false, true},
  {"engine/core/Engine.cpp",               "engine/standins/FakeDevice.h",     false, true},
  {"engine/standins/RecordingAudio.h",     "engine/standins/RecentLog.h",      false, true},
  {"framework/bus/MsgDispatcher.cpp",      "engine/core/Log.h",                false, true},
  {"economy/DataManager.cpp",              "server/records/CommConfigBean.h",          false, true},
  {"economy/CommHttpManager.cpp",          "services/DotManager.h",            false, true},
  {"services/DotManager.cpp",              "server/records/CommConfigBean.h",          false, true},
  {"game/GameMgr.cpp",                     "services/DotManager.h",            false, true},
  {"board/scene/GameScene.cpp",            "game/GameMgr.h",                   false, true},
  {"battle/CombatControl.cpp",             "economy/DataManager.h",            false, true},
  {"devserver/Storage.cpp",                "server/records/CommConfigBean.h",          false, true},
  {"platform/sdl/SdlUi.cpp",                   "engine/ports/Renderer.h",          false, true},
  {"app/candrel.cpp",                      "engine/standins/FakeDevice.h",     false, true},
  {"app/candrel.cpp",                      "platform/sdl/SdlWindow.h",             false, true},
  {"tools/artgen/Raster.cpp",              "tools/artgen/Raster.h",            false, true},
  {"bench/BoardBench.cpp",                 "support/BoardWorld.h",             false, true},
  {"tests/board/scene/GameSceneTest.cpp",  "support/BoardWorld.h",             false, true},
  {"tests/game/GameMgrTest.cpp",           "app/RegisterGame.h",               false, true},
  {"platform/sdl/SdlUi.h",                     "SDL2/SDL.h",                       true,  true},
  {"tools/artgen/Output.cpp",              "SDL.h",                            true,  true},
  {"tests/app/UiRenderTest.cpp",           "SDL2/SDL_image.h",                 true,  true},
  {"board/scene/GameScene.cpp",            "vector",                           true,  true},
  {"platform/CurlHttpClient.cpp",          "curl/curl.h",                      true,  true},
  {"server/transport/AesCbcUtil.cpp",               "openssl/evp.h",                    true,  true},
  {"devserver/GameServer.cpp",             "httplib.h",                        true,  true},
  {"devserver/Storage.cpp",                "sqlite3.h",                        true,  true},
  {"app/candrel-server.cpp",               "devserver/GameServer.h",           false, true},
  {"engine/core/Engine.cpp",               "engine/standins/FakeHttpClient.h", false, true},

  {"engine/ui/Button.cpp",                 "framework/bus/MsgDispatcher.h",    false, false},
  {"engine/ports/Device.h",                "engine/standins/FakeDevice.h",     false, false},
  {"engine/core/Node.cpp",                 "engine/standins/RecordingAudio.h", false, false},
  {"framework/tables/Tables.cpp",          "server/records/CommConfigBean.h",          false, false},
  {"server/records/CommConfigBean.cpp",            "economy/DataManager.h",            false, false},
  {"services/DotManager.cpp",              "economy/DataManager.h",            false, false},
  {"services/SdkManager.cpp",              "game/GameMgr.h",                   false, false},
  {"game/GameMgr.cpp",                     "board/scene/GameScene.h",          false, false},
  {"battle/skills/Skill.cpp",              "board/scene/GameScene.h",          false, false},
  {"board/scene/GameScene.cpp",            "battle/CombatControl.h",           false, false},
  {"board/scene/GameScene.cpp",            "engine/standins/FakeDevice.h",     false, false},
  {"board/scene/GameScene.cpp",            "platform/sdl/SdlWindow.h",             false, false},
  {"battle/CombatControl.cpp",             "app/RegisterGame.h",               false, false},
  {"devserver/Storage.cpp",                "economy/DataManager.h",            false, false},
  {"devserver/GameServer.cpp",             "platform/CurlHttpClient.h",        false, false},
  {"server/transport/CommHttpClient.cpp",            "devserver/GameServer.h",           false, false},
  {"board/scene/GameScene.cpp",            "devserver/GameServer.h",           false, false},
  {"server/transport/CommHttpClient.cpp",            "httplib.h",                        true,  false},
  {"economy/DataManager.cpp",              "sqlite3.h",                        true,  false},
  {"platform/sdl/SdlUi.cpp",                   "framework/bus/MsgDispatcher.h",    false, false},
  {"tools/artgen/Raster.cpp",              "framework/util/Pool.h",            false, false},
  {"bench/BoardBench.cpp",                 "tests/support/BoardWorld.h",       false, false},
  {"fuzz/JsonFuzz.cpp",                    "support/BoardWorld.h",             false, false},
  {"app/candrel.cpp",                      "support/BoardWorld.h",             false, false},
  {"tests/board/scene/GameSceneTest.cpp",  "tests/support/BoardWorld.h",       false, false},
  {"engine/core/Node.cpp",                 "Node.h",                           false, false},
  {"board/scene/GameScene.cpp",            "../engine/core/Node.h",            false, false},
  {"board/scene/GameScene.cpp",            "data/Levels/1.h",                  false, false},
  {"board/scene/GameScene.cpp",            "SDL2/SDL.h",                       true,  false},
  {"engine/scene2d/Audio.cpp",             "SDL2/SDL_mixer.h",                 true,  false},
  {"framework/resources/ResourceMgr.cpp",  "curl/curl.h",                      true,  false},
  {"server/transport/CommHttpClient.cpp",           "curl/curl.h",                      true,  false},
  {"server/transport/AesCbcUtil.h",                 "openssl/evp.h",                    true,  false},
  {"economy/DataManager.cpp",             "openssl/evp.h",                    true,  false},
  {"server/transport/CommHttpClient.cpp",           "engine/standins/FakeHttpClient.h", false, false},
  {"server/transport/CommHttpClient.cpp",           "platform/CurlHttpClient.h",        false, false},
  {"tests/board/scene/GameSceneTest.cpp",  "SDL2/SDL.h",                       true,  false},
  {"bench/RenderBench.cpp",                "SDL2/SDL.h",                       true,  false},
};
// clang-format on

TEST(LayeringMatrix, AllowsTheDownwardEdgesAndRejectsTheOthers) {
  for (const EdgeCase& edge : kEdges) {
    auto problems = CheckInclude(edge.file, {1, edge.angled, edge.include}, AnyFile);
    EXPECT_EQ(problems.empty(), edge.allowed)
        << edge.file << " -> " << edge.include << (problems.empty() ? "" : ": " + problems.front());
  }
}

TEST(LayeringMatrix, NamesTheEdgeItRejects) {
  auto problems = CheckInclude("battle/skills/Skill.cpp", {3, false, "board/scene/GameScene.h"}, AnyFile);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "edge battle/ -> board/ (\"board/scene/GameScene.h\") is outside the layering");

  problems = CheckInclude("engine/ports/Device.h", {1, false, "engine/standins/FakeDevice.h"}, AnyFile);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "edge engine/ -> engine/standins/ (\"engine/standins/FakeDevice.h\") is outside the layering");
}

TEST(LayeringMatrix, ReportsAnIncludeThatNamesNoFile) {
  auto nothing = [](const std::string&) { return false; };
  auto problems = CheckInclude("tests/board/TileTest.cpp", {1, false, "support/Gone.h"}, nothing);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "\"support/Gone.h\" names no file (tests/support/Gone.h)");

  std::vector<std::string> looked;
  auto record = [&](const std::string& path) {
    looked.push_back(path);
    return true;
  };
  EXPECT_TRUE(CheckInclude("board/tiles/Tile.cpp", {1, false, "engine/core/Node.h"}, record).empty());
  EXPECT_EQ(looked, std::vector<std::string>{"engine/core/Node.h"});
}

TEST(LayeringTree, ReportsEveryFaultOfASmallTreeAndSkipsBuildAndHiddenFolders) {
  testsupport::TempDir root;
  auto write = [&](const std::string& relative, const std::string& text) {
    auto path = root.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  };
  write("engine/core/Node.h", "#pragma once\n#include \"engine/core/Missing.h\"\n");
  write("board/Tile.h", "#pragma once\n#include \"engine/core/Node.h\"\n");
  write("battle/Fight.cpp", "#include \"board/Tile.h\"\n#include <SDL2/SDL.h>\n#include <vector>\n");
  write("tests/support/World.h", "#pragma once\n");
  write("tests/board/TileTest.cpp", "#include \"tests/support/World.h\"\n#include \"support/World.h\"\n");
  write("stray/Thing.cpp", "int x;\n");
  write("data/notes.txt", "#include \"board/Nowhere.h\"\n");
  write("build/CMakeCache.txt", "");
  write("build/Generated.cpp", "#include \"board/Nowhere.h\"\n");
  write(".cache/Index.cpp", "#include \"board/Nowhere.h\"\n");

  Report report = CheckTree(root.path());

  EXPECT_EQ(report.files, (std::vector<std::string>{"battle/Fight.cpp", "board/Tile.h", "engine/core/Node.h",
                                                    "stray/Thing.cpp", "tests/board/TileTest.cpp",
                                                    "tests/support/World.h"}));
  EXPECT_EQ(report.includes, 7);
  EXPECT_EQ(
      DescribeAll(report.problems),
      (std::vector<std::string>{
          "battle/Fight.cpp:1: edge battle/ -> board/ (\"board/Tile.h\") is outside the layering",
          "battle/Fight.cpp:2: <SDL2/SDL.h> is a platform library; only platform/, app/, tools/, "
          "tests/app/, tests/support/SoftwareCanvas.h include it",
          "engine/core/Node.h:2: \"engine/core/Missing.h\" names no file (engine/core/Missing.h)",
          "stray/Thing.cpp: its folder has no row in the layering matrix",
          "tests/board/TileTest.cpp:1: edge tests/ -> tests/ (\"tests/support/World.h\") is outside the "
          "layering",
      }));
}

TEST(LayeringTree, TheSourceTreeKeepsItsLayers) {
  Report report = CheckTree(CANDREL_SOURCE_DIR);

  // The scan reached the tree: a reader that found nothing would pass vacuously.
  for (const char* known : {"engine/core/Engine.cpp", "battle/CombatControl.cpp", "app/RegisterGame.cpp",
                            "tests/support/BoardWorld.h", "tests/layering/LayeringTest.cpp"}) {
    EXPECT_NE(std::find(report.files.begin(), report.files.end(), known), report.files.end()) << known;
  }
  EXPECT_GT(report.includes, static_cast<int>(report.files.size()));

  std::string all;
  for (const Problem& problem : report.problems) all += Describe(problem) + "\n";
  EXPECT_TRUE(report.problems.empty()) << all;
}
