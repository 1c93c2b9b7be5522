#pragma once
// The shipped resource store: assets are found by path without extension under the data folder
// ("Levels/1" → data/Levels/1.json). This loader reads and parses; caching is the job of the one
// cached loader above it. Every failure is logged with the path and gives null, never a crash.
//
// Prefabs are JSON node trees:
//   {"name": "Tile", "tag": "Block", "active": true, "position": [0, 0, 0], "rotation": [0, 0, 0],
//    "scale": [1, 1, 1], "layer": 0, "order": 0,
//    "components": [{"$type": "BoxCollider2D", ...settings...}], "children": [ ...nodes... ]}
// Component types are looked up in the ComponentRegistry by name. A node may instead name another
// prefab ({"prefab": "Prefabs/EnergyBar", "position": [...]}) whose tree it then is.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Component;
class Engine;
class JsonValue;
class Node;

struct Asset {
  virtual ~Asset() = default;
  std::string path;
};

struct TextAsset : Asset {
  std::string text;
};

struct JsonAsset : Asset {
  JsonAsset();
  ~JsonAsset() override;
  std::unique_ptr<JsonValue> value;
};

/// A node tree kept detached as a template; Engine::Instantiate copies it into the scene.
struct PrefabAsset : Asset {
  std::unique_ptr<Node> root;
  ~PrefabAsset() override;
};

/// Type name → factory, for prefabs and for everything else created by class name.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  /// False (and logged) when the name is taken.
  bool Register(std::string name, Factory factory);
  template <class T>
  bool Register() {
    return Register(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
  }
  bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  /// Null when the name is unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

class Resources {
 public:
  Resources(Engine& engine, std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  /// The data folder as one normal text, made once: what tells caches of engines on different
  /// folders apart.
  const std::string& rootKey() const { return rootKey_; }
  /// The file behind `path` with the first extension found among `extensions`, or empty. A file whose
  /// real place (symbolic links followed) is outside the data folder is refused with a logged error.
  std::filesystem::path Locate(std::string_view path,
                               std::initializer_list<std::string_view> extensions) const;

  /// Text from .txt, .json, .tsv, .csv, .xml or .bytes.
  std::shared_ptr<TextAsset> LoadText(std::string_view path) const;
  std::shared_ptr<JsonAsset> LoadJson(std::string_view path) const;
  std::shared_ptr<PrefabAsset> LoadPrefab(std::string_view path) const;
  /// Builds a detached node tree from a prefab document; null with `error` set on bad input.
  std::unique_ptr<Node> BuildTree(const JsonValue& node, std::string& error) const;

 private:
  bool Check(std::string_view path) const;
  /// False (and logged) when `file`, found for `path`, really lies outside the data folder.
  bool Inside(std::string_view path, const std::filesystem::path& file) const;
  std::unique_ptr<Node> BuildTree(const JsonValue& node, std::string& error, int depth) const;
  std::unique_ptr<JsonValue> LoadJsonQuiet(std::string_view path, std::string& error) const;

  Engine& engine_;
  std::filesystem::path root_;
  std::string rootKey_;
};

}  // namespace engine
