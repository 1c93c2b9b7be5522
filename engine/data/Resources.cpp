/*
 * Turns extensionless resource paths into files below one root folder and parses them into text,
 * JSON or detached node trees. The loaders find their file through Locate, which vets the path as
 * text first and then the real place of the file it finds. LoadPrefab chains LoadJson and
 * BuildTree, and BuildTree calls itself for children and for nested prefabs. Components come from
 * the engine's registry by their "$type", so a type must be registered before a prefab that uses
 * it is built. Nothing is cached here: each load reads the disk again and makes a new asset.
 */
#include "engine/data/Resources.h"
#include "engine/data/DataPath.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"

namespace engine {

// Defined here because the header only forward-declares JsonValue and Node, and a unique_ptr needs
// the complete type to delete what it holds.
JsonAsset::JsonAsset() = default;
JsonAsset::~JsonAsset() = default;
PrefabAsset::~PrefabAsset() = default;

// An empty factory is refused here because Create calls what it finds without a check, and calling
// an empty std::function throws. For a taken name the first factory stays in place.
bool ComponentRegistry::Register(std::string name, Factory factory) {
  if (name.empty() || !factory) {
    LogError("component registry: a registration needs a name and a factory");
    return false;
  }
  if (Has(name)) {
    LogError("component registry: '" + name + "' is registered twice");
    return false;
  }
  factories_.emplace(std::move(name), std::move(factory));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  return it != factories_.end() ? it->second() : nullptr;
}

// The key is made from the member root_, as the parameter has already been moved from; this relies
// on root_ being declared before rootKey_. For example "game/../data" becomes "data".
Resources::Resources(Engine& engine, std::filesystem::path root)
    : engine_(engine), root_(std::move(root)), rootKey_(root_.lexically_normal().generic_string()) {}

// Resource paths come from tables and from the server's configuration too: only plain relative
// paths inside the data folder are accepted.
bool Resources::Check(std::string_view path) const {
  bool ok = !path.empty() && path.front() != '/' && path.find('\\') == std::string_view::npos &&
            path.find('\0') == std::string_view::npos && path.find(':') == std::string_view::npos;
  // Walks the parts between slashes: "a/../b" gives "a", ".." and "b", and is refused at the
  // second. Only a whole part counts, so "a..b" passes. After a trailing slash, start equals the
  // size, and substr still allows that and gives an empty part.
  for (size_t start = 0; ok && start <= path.size();) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part == "..") ok = false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (!ok) LogError("resources: refused the path '" + std::string(path) + "'");
  return ok;
}

bool Resources::Inside(std::string_view path, const std::filesystem::path& file) const {
  std::string error;
  if (RealPathInside(root_, file, error)) return true;
  LogError("resources: refused '" + std::string(path) + "': " + error);
  return false;
}

// The order of the extensions decides: with both 1.txt and 1.json present, LoadText takes 1.txt.
// The extension is appended, not swapped, so "a.b" looks for "a.b.txt". A file that Inside refuses
// ends the search, and a plain miss returns empty without a log line.
std::filesystem::path Resources::Locate(std::string_view path,
                                        std::initializer_list<std::string_view> extensions) const {
  if (!Check(path)) return {};
  for (std::string_view ext : extensions) {
    std::filesystem::path file = root_ / (std::string(path) + std::string(ext));
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
      return Inside(path, file) ? file : std::filesystem::path();
  }
  return {};
}

namespace {

// An empty file is a success with empty text: inserting no characters sets the fail bit on buffer,
// not the bad bit on the input, and only the latter is tested.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(buffer).str();
  return true;
}

}  // namespace

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) const {
  const auto file = Locate(path, {".txt", ".json", ".tsv", ".csv", ".xml", ".bytes"});
  if (file.empty()) return nullptr;
  auto asset = std::make_shared<TextAsset>();
  asset->path = std::string(path);
  if (!ReadFile(file, asset->text)) {
    LogError("resources: cannot read '" + file.string() + "'");
    return nullptr;
  }
  return asset;
}

std::shared_ptr<JsonAsset> Resources::LoadJson(std::string_view path) const {
  const auto file = Locate(path, {".json"});
  if (file.empty()) return nullptr;
  std::string text;
  if (!ReadFile(file, text)) {
    LogError("resources: cannot read '" + file.string() + "'");
    return nullptr;
  }
  auto asset = std::make_shared<JsonAsset>();
  asset->path = std::string(path);
  asset->value = std::make_unique<JsonValue>();
  std::string error;
  if (!ParseJson(text, *asset->value, error)) {
    LogError("resources: '" + std::string(path) + "' is not valid JSON: " + error);
    return nullptr;
  }
  return asset;
}

// Hands its errors back instead of logging them, so that BuildTree can put the node and prefab
// names in front and LoadPrefab logs one full message. "not found" also covers a refused path and
// an unreadable file.
std::unique_ptr<JsonValue> Resources::LoadJsonQuiet(std::string_view path, std::string& error) const {
  const auto file = Locate(path, {".json"});
  std::string text;
  if (file.empty() || !ReadFile(file, text)) {
    error = "not found";
    return nullptr;
  }
  auto value = std::make_unique<JsonValue>();
  if (!ParseJson(text, *value, error)) return nullptr;
  return value;
}

std::shared_ptr<PrefabAsset> Resources::LoadPrefab(std::string_view path) const {
  auto json = LoadJson(path);
  if (!json) return nullptr;
  std::string error;
  std::unique_ptr<Node> root = BuildTree(*json->value, error);
  if (!root) {
    LogError("resources: prefab '" + std::string(path) + "': " + error);
    return nullptr;
  }
  auto asset = std::make_shared<PrefabAsset>();
  asset->path = std::string(path);
  asset->root = std::move(root);
  return asset;
}

std::unique_ptr<Node> Resources::BuildTree(const JsonValue& json, std::string& error) const {
  return BuildTree(json, error, 0);
}

// The first bad entry ends the build, and the unique_ptrs free the part already made. Names are
// put in front while the recursion unwinds: a bad child "Icon" of "Bar" reads "'Bar'/'Icon'
// components: expected an array".
std::unique_ptr<Node> Resources::BuildTree(const JsonValue& json, std::string& error, int depth) const {
  if (!json.IsObject()) {
    error = "a node must be an object";
    return nullptr;
  }
  std::string name = "Node";
  if (!settings::String(json, "name", name, error)) return nullptr;
  // A node may be another prefab: {"prefab": "Prefabs/EnergyBar", "name": ..., "position": ...}; its
  // own name, tag, transform and activity then override the nested prefab's.
  std::unique_ptr<Node> node;
  if (const JsonValue* nested = json.Find("prefab"); nested != nullptr && !nested->IsNull()) {
    if (!nested->IsString()) {
      error = "'" + name + "' prefab: expected a resource path";
      return nullptr;
    }
    // Depth counts prefab files inside prefab files, starting from 0, so a chain of 16 nested
    // files loads and a 17th is refused. This is what ends a prefab that names itself.
    if (depth >= 16) {
      error = "'" + name + "' prefab: nested too deeply (a prefab that contains itself?)";
      return nullptr;
    }
    auto file = LoadJsonQuiet(nested->Text(), error);
    if (!file) {
      error = "'" + name + "' prefab '" + nested->Text() + "': " + error;
      return nullptr;
    }
    node = BuildTree(*file, error, depth + 1);
    if (!node) {
      error = "'" + name + "' prefab '" + nested->Text() + "': " + error;
      return nullptr;
    }
    // Without a "name" key the variable still holds the default "Node", so the nested root's name
    // is taken, for the node and for later errors.
    if (json.Find("name") == nullptr) name = node->name();
    node->SetName(name);
  } else {
    node = std::make_unique<Node>(engine_, name);
  }
  const auto fail = [&](const std::string& what) {
    error = "'" + name + "' " + what;
    return nullptr;
  };
  // The readers leave absent keys alone, so starting from the node's current values keeps what a
  // nested prefab set. A "position" of [5, 2] over (1, 1, 3) gives (5, 2, 3).
  std::string tag = node->tag();
  Vec3 position, rotation, scale;
  int layer = node->sortingLayer(), order = node->sortingOrder();
  std::string field;
  position = node->localPosition();
  rotation = node->localEulerAngles();
  scale = node->localScale();
  if (!settings::String(json, "tag", tag, field) || !settings::Vector3(json, "position", position, field) ||
      !settings::Vector3(json, "rotation", rotation, field) ||
      !settings::Vector3(json, "scale", scale, field) || !settings::Integer(json, "layer", layer, field) ||
      !settings::Integer(json, "order", order, field))
    return fail(field);
  bool active = node->activeSelf();
  if (!settings::Boolean(json, "active", active, field)) return fail(field);
  node->SetActive(active);
  node->SetTag(tag);
  node->SetLocalPosition(position);
  node->SetLocalEulerAngles(rotation);
  node->SetLocalScale(scale);
  node->SetSortingLayer(layer);
  node->SetSortingOrder(order);

  // Components and children listed beside "prefab" are added after those the nested tree brought;
  // they do not replace them.
  if (const JsonValue* components = json.Find("components"); components != nullptr && !components->IsNull()) {
    if (!components->IsArray()) return fail("components: expected an array");
    for (const JsonValue& entry : components->Items()) {
      const JsonValue* type = entry.Find("$type");
      if (type == nullptr || !type->IsString()) return fail("components: every entry needs a \"$type\"");
      std::unique_ptr<Component> component = engine_.components().Create(type->Text());
      if (!component) return fail("components: unknown component type '" + type->Text() + "'");
      std::string why;
      // Configure runs before node_ is set, so it cannot rely on the owning node. A component that
      // fails is freed without having joined the node.
      if (!component->Configure(entry, why)) return fail(type->Text() + ": " + why);
      component->node_ = node.get();
      component->BindClass();
      node->components_.push_back(std::move(component));
    }
  }
  if (const JsonValue* children = json.Find("children"); children != nullptr && !children->IsNull()) {
    if (!children->IsArray()) return fail("children: expected an array");
    for (const JsonValue& entry : children->Items()) {
      // Children keep the same depth, since the document itself is finite and ends this recursion.
      std::unique_ptr<Node> child = BuildTree(entry, error, depth);
      if (!child) {
        error = "'" + name + "'/" + error;
        return nullptr;
      }
      // Ownership runs down through children_, and parent_ is a plain pointer back. It stays valid
      // when the tree is returned, because moving a unique_ptr does not move the Node.
      child->parent_ = node.get();
      node->children_.push_back(std::move(child));
    }
  }
  return node;
}

}  // namespace engine
