/*
 * Holds the behaviour tiles share and the settings of plain blocks. Spawn and Explode forward to
 * optional callbacks, OnEnable restores a node's look, and a block reads its type and sprite list
 * in Configure so that Init can then pick a picture from that list.
 */
#include "board/TileEntity.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/SpriteRenderer.h"

namespace candrel {
namespace {

// A missing key succeeds and keeps the current value; `out` is written only after the range check
// has passed.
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

// Undoes what effects leave on a node, such as the 0.4 scale from a booster merge or the zero
// alpha from the colour effect.
void TileEntity::OnEnable() {
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetAlpha(1);
  node()->SetLocalScale(engine::Vec3::One());
  node()->SetLocalEulerAngles({});
}

bool TileEntity::Configure(const engine::JsonValue&, std::string&) {
  return true;
}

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

}  // namespace candrel
