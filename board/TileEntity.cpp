#include "board/TileEntity.h"

#include "board/Booster.h"
#include "board/GameScene.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/SpriteRenderer.h"

namespace candrel {
namespace {

template <class E>
bool ReadEnum(const engine::JsonValue& settings, const char* key, E& out, int max, std::string& error) {
  const engine::JsonValue* v = settings.Find(key);
  if (v == nullptr) return true;
  const auto i = v->AsInt64();
  if (!i || *i < 0 || *i > max) {
    error = std::string(key) + ": expected a kind from 0 to " + std::to_string(max);
    return false;
  }
  out = static_cast<E>(*i);
  return true;
}

}  // namespace

void TileEntity::Spawn() {
  if (onSpawn) onSpawn();
}

void TileEntity::Explode() {
  if (onExplode) onExplode();
}

void TileEntity::OnEnable() {
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetAlpha(1);
  node()->SetLocalScale(engine::Vec3::One());
  node()->SetLocalEulerAngles({});
}

bool TileEntity::Configure(const engine::JsonValue&, std::string&) { return true; }

void Block::Init() {
  if (sprites.empty()) return;
  if (auto* sprite = GetComponent<engine::SpriteRenderer>())
    sprite->sprite = sprites[engine().random().Range(0, static_cast<int>(sprites.size()))];
}

bool Block::Configure(const engine::JsonValue& settings, std::string& error) {
  if (!ReadEnum(settings, "type", type, kBlockTypeCount - 1, error)) return false;
  if (const engine::JsonValue* list = settings.Find("sprites")) {
    if (!list->IsArray()) {
      error = "sprites: expected a list of resource paths";
      return false;
    }
    sprites.clear();
    for (const engine::JsonValue& s : list->Items()) {
      if (!s.IsString()) {
        error = "sprites: expected a list of resource paths";
        return false;
      }
      sprites.push_back(s.Text());
    }
  }
  return true;
}

bool Booster::Configure(const engine::JsonValue& settings, std::string& error) {
  return ReadEnum(settings, "type", type, static_cast<int>(BoosterType::BoxBooster), error);
}

void Booster::AddTile(std::vector<engine::Node*>& tiles, GameScene& scene, int x, int y) {
  if (!scene.IsValidTileEntity(x, y)) return;
  engine::Node* n = scene.TileAt(x, y);
  if (n == nullptr) return;
  if (const auto* block = n->GetComponent<Block>();
      block != nullptr && (block->type == BlockType::Empty || block->type == BlockType::Collectable))
    return;
  if (std::find(tiles.begin(), tiles.end(), n) == tiles.end()) tiles.push_back(n);
}

std::vector<engine::Node*> BoxBooster::Resolve(GameScene& scene, int idx, bool) {
  std::vector<engine::Node*> tiles;
  AddTile(tiles, scene, idx % scene.Width(), idx / scene.Width());
  return tiles;
}

}  // namespace candrel
