/*
 * Gives board tiles their shared behaviour: Spawn and Explode pass the event to a callback if one
 * is set, and each activation restores the look. Block adds a randomly drawn picture.
 */
#include "board/tiles/TileEntity.h"

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/SpriteRenderer.h"

namespace candrel {
void TileEntity::Spawn() {
  if (onSpawn) onSpawn();
}

void TileEntity::Explode() {
  if (onExplode) onExplode();
}

// Pooled tiles are used again, so any fade, scaling or turn left from the last use is undone here.
void TileEntity::OnEnable() {
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetAlpha(1);
  node()->SetLocalScale(engine::Vec3::One());
  node()->SetLocalEulerAngles({});
}

bool TileEntity::Configure(const engine::JsonValue&, std::string&) {
  return true;
}

void Block::Init() {
  // Without pictures the renderer keeps the one it has.
  if (sprites.empty()) return;
  if (auto* sprite = GetComponent<engine::SpriteRenderer>())
    sprite->sprite = sprites[engine().random().Range(0, static_cast<int>(sprites.size()))];
}

bool Block::Configure(const engine::JsonValue& s, std::string& error) {
  return engine::settings::Enum(s, "type", type, kBlockTypeCount - 1, error) &&
         engine::settings::StringList(s, "sprites", sprites, error);
}

}  // namespace candrel
