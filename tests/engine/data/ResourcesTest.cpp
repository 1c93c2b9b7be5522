/*
 * Runs a real Engine on a temporary data folder and checks its resource loader: text, JSON and
 * prefab trees are found by paths without extensions, and paths leading out of the folder are
 * refused. Tests write their files first, load them, then look at the returned object, or at a
 * null result together with the captured log. Prefabs that use Marker need it registered before
 * loading, because the registry turns a "$type" name into a component.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Engine;
using engine::EngineSettings;

class Marker : public engine::Component {
  ENGINE_COMPONENT(Marker)
 public:
  int power = 0;
  // An absent "power" is accepted and leaves the default 0. A value that is not an integer fails
  // with a text that the loader puts after the type name, as in "Marker: power: expected an
  // integer".
  bool Configure(const engine::JsonValue& settings, std::string& error) override {
    const engine::JsonValue* p = settings.Find("power");
    if (p == nullptr) return true;
    const auto v = p->AsInt64();
    if (!v) {
      error = "power: expected an integer";
      return false;
    }
    power = static_cast<int>(*v);
    return true;
  }
};

class ResourcesTest : public testing::Test {
 protected:
  // Order matters: members are built top to bottom and MakeSettings reads dir.path() while engine
  // is being built, so dir must come first. It is also destroyed last, after the engine.
  testsupport::TempDir dir;
  Engine engine{MakeSettings()};
  testsupport::LogCapture logs;

  EngineSettings MakeSettings() {
    EngineSettings s;
    s.dataRoot = dir.path();
    return s;
  }
  void Write(const std::string& relative, const std::string& text) {
    const auto file = dir.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
};

TEST_F(ResourcesTest, LoadsTextAndJsonByPathWithoutExtension) {
  Write("Templates/skills.tsv", "Id\tName\n1\tStrike\n");
  Write("Levels/1.json", R"({"width": 7, "money": 0.30})");
  auto text = engine.resources().LoadText("Templates/skills");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "Id\tName\n1\tStrike\n");
  auto json = engine.resources().LoadJson("Levels/1");
  ASSERT_TRUE(json);
  // Text() gives the number as spelled in the file; going through a double would lose the trailing
  // zero of 0.30.
  EXPECT_EQ(json->value->Find("money")->Text(), "0.30");
}

TEST_F(ResourcesTest, MissingMalformedAndRefusedPathsGiveNullAndNameThePath) {
  EXPECT_FALSE(engine.resources().LoadJson("Levels/99"));
  Write("Levels/bad.json", R"({"width": 7,)");
  EXPECT_FALSE(engine.resources().LoadJson("Levels/bad"));
  EXPECT_TRUE(logs.Contains("'Levels/bad' is not valid JSON"));
  // A null alone could mean a missing file, so the log must show that the path itself was refused.
  // "Levels/../../x" goes down one folder and up two, ending above the data root.
  for (const char* path : {"../secret", "Levels/../../x", "/etc/passwd", "a\\b", "C:x"}) {
    logs.Clear();
    EXPECT_FALSE(engine.resources().LoadText(path)) << path;
    EXPECT_TRUE(logs.Contains("refused the path")) << path;
  }
}

TEST_F(ResourcesTest, PrefabBuildsTreeThroughTheRegistry) {
  ASSERT_TRUE(engine.components().Register<Marker>());
  EXPECT_FALSE(engine.components().Register<Marker>()) << "a name registers once";
  Write("Prefabs/Tile.json", R"({
    "name": "Tile", "tag": "Block", "position": [1, 2], "scale": [0.5, 0.5, 1], "order": 7,
    "components": [{"$type": "Marker", "power": 3}],
    "children": [{"name": "Glow", "active": false}]
  })");
  auto prefab = engine.resources().LoadPrefab("Prefabs/Tile");
  ASSERT_TRUE(prefab);
  // The checks look at the instantiated copy, so they cover both building the tree and copying its
  // components and children.
  engine::Node* copy = engine.Instantiate(*prefab->root);
  EXPECT_EQ(copy->tag(), "Block");
  EXPECT_EQ(copy->localPosition(), (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(copy->sortingOrder(), 7);
  ASSERT_NE(copy->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Marker>()->power, 3);
  ASSERT_NE(copy->Find("Glow"), nullptr);
  EXPECT_FALSE(copy->Find("Glow")->activeSelf());
}

TEST_F(ResourcesTest, NodesMayBeOtherPrefabsWithTheirOwnPlaceAndName) {
  engine.components().Register<Marker>();
  Write("Prefabs/Bar.json",
        R"({"name": "Bar", "position": [1, 1], "components": [{"$type": "Marker", "power": 2}],
                              "children": [{"name": "Fill"}]})");
  // Both entries start from Bar and override only the keys they give. Left swaps (1, 1) for (-3,
  // 0) but keeps Marker and Fill, while the second keeps its name and place and is only switched
  // off.
  Write("Prefabs/Hud.json", R"({"name": "Hud", "children": [
    {"prefab": "Prefabs/Bar", "name": "Left", "position": [-3, 0]},
    {"prefab": "Prefabs/Bar", "active": false}]})");
  auto prefab = engine.resources().LoadPrefab("Prefabs/Hud");
  ASSERT_TRUE(prefab);
  const engine::Node* left = prefab->root->Find("Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->localPosition(), (engine::Vec3{-3, 0, 0}));
  EXPECT_EQ(left->GetComponent<Marker>()->power, 2);
  EXPECT_NE(left->Find("Fill"), nullptr);
  const engine::Node* plain = prefab->root->Find("Bar");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->localPosition(), (engine::Vec3{1, 1, 0})) << "the nested prefab's own place is kept";
  EXPECT_FALSE(plain->activeSelf());

  // A prefab containing itself would expand forever; a nesting limit ends it and the whole load
  // fails.
  Write("Prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]})");
  EXPECT_FALSE(engine.resources().LoadPrefab("Prefabs/Loop"));
  EXPECT_TRUE(logs.Contains("nested too deeply"));
  Write("Prefabs/Dangling.json", R"({"name": "D", "children": [{"prefab": "Prefabs/Nowhere"}]})");
  EXPECT_FALSE(engine.resources().LoadPrefab("Prefabs/Dangling"));
  EXPECT_TRUE(logs.Contains("prefab 'Prefabs/Nowhere': not found"));
}

TEST_F(ResourcesTest, BadPrefabEntriesAreRejectedWithTheirPlace) {
  engine.components().Register<Marker>();
  const struct {
    const char* doc;
    const char* message;
  } cases[] = {
      {R"({"name": "A", "components": [{"$type": "Nope"}]})", "unknown component type 'Nope'"},
      {R"({"name": "A", "components": [{"$type": "Marker", "power": "x"}]})",
       "Marker: power: expected an integer"},
      {R"({"name": "A", "position": [1]})", "position: expected an array of 2 or 3 numbers"},
      {R"({"name": "A", "children": [{"name": "B", "active": 3}]})",
       "'A'/'B' active: expected true or false"},
      {R"([1, 2])", "a node must be an object"},
  };
  for (const auto& c : cases) {
    // Each round reuses the same path, so the expected messages appear only if a failed load is
    // not remembered.
    Write("Prefabs/Bad.json", c.doc);
    logs.Clear();
    EXPECT_FALSE(engine.resources().LoadPrefab("Prefabs/Bad")) << c.doc;
    EXPECT_TRUE(logs.Contains("prefab 'Prefabs/Bad'")) << c.doc;
    EXPECT_TRUE(logs.Contains(c.message)) << c.doc;
  }
}

// Links inside the data folder may point anywhere inside it, never out of it.
TEST_F(ResourcesTest, SymbolicLinksLeadingOutOfTheDataFolderAreRefused) {
  testsupport::TempDir outside;
  std::ofstream(outside.path() / "secret.txt", std::ios::binary) << "secret";
  std::ofstream(outside.path() / "level.json", std::ios::binary) << R"({"stolen": true})";
  Write("Texts/Inside.txt", "inside");
  namespace fs = std::filesystem;
  fs::create_symlink(outside.path() / "secret.txt", dir.path() / "Texts/Secret.txt");
  fs::create_directory_symlink(outside.path(), dir.path() / "Escape");
  fs::create_symlink(dir.path() / "Texts/Inside.txt", dir.path() / "Texts/Alias.txt");
  // A relative target is resolved from the folder holding the link, here the data root, so
  // "Levels/Inside" reaches Texts/Inside.txt.
  fs::create_directory_symlink("Texts", dir.path() / "Levels");  // relative, staying inside

  struct Case {
    const char* path;
    bool json;
  };
  // The paths cover a link to a file, and a linked folder used by both loaders. The targets exist,
  // so a null cannot be put down to a missing file.
  for (const Case c :
       {Case{"Texts/Secret", false}, Case{"Escape/secret", false}, Case{"Escape/level", true}}) {
    logs.Clear();
    const bool loaded = c.json ? engine.resources().LoadJson(c.path) != nullptr
                               : engine.resources().LoadText(c.path) != nullptr;
    EXPECT_FALSE(loaded) << c.path;
    EXPECT_TRUE(logs.Contains("outside the data folder")) << c.path;
    EXPECT_TRUE(logs.Contains(c.path)) << c.path;
  }
  logs.Clear();
  auto alias = engine.resources().LoadText("Texts/Alias");
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->text, "inside");
  auto viaFolder = engine.resources().LoadText("Levels/Inside");
  ASSERT_TRUE(viaFolder);
  EXPECT_EQ(viaFolder->text, "inside");
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

}  // namespace
