/*
 * Works out which tiles a rocket clears and plays the matching blast. For a tapped rocket, Resolve
 * has to run before ShowFx, because it looks for a touching partner and stores the result in
 * comboType, which ShowFx then switches on. A lone rocket takes effect at once, while a
 * combination first merges the partner and continues in one of the ShowFx variants. Settings keep
 * `type` and `direction` in agreement.
 */
#include "board/boosters/Bomb.h"

#include "board/boosters/ColorBomb.h"
#include "board/scene/GameScene.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "framework/audio/SoundConst.h"

namespace candrel {

bool Bomb::Configure(const engine::JsonValue& settings, std::string& error) {
  if (!ConfigureType(settings, {BoosterType::HorizontalBomb, BoosterType::VerticalBomb}, error)) return false;
  // Direction follows the type first, so settings without a "direction" key still give a matching
  // pair.
  direction = type == BoosterType::HorizontalBomb ? Direction::Horizontal : Direction::Vertical;
  const engine::JsonValue* v = settings.Find("direction");
  if (v == nullptr) return true;
  const auto d = v->AsInt64();
  if (!d || (*d != 0 && *d != 1)) {
    error = "direction: expected 0 (Horizontal) or 1 (Vertical)";
    return false;
  }
  // The two keys can only contradict each other when "type" is written out. With "direction": 1
  // alone, the rocket becomes Vertical and its type is changed to VerticalBomb below.
  if (settings.Find("type") != nullptr && static_cast<Direction>(*d) != direction) {
    error = "direction: does not match type " + std::to_string(static_cast<int>(type));
    return false;
  }
  direction = static_cast<Direction>(*d);
  type = direction == Direction::Horizontal ? BoosterType::HorizontalBomb : BoosterType::VerticalBomb;
  return true;
}

std::vector<engine::Node*> Bomb::Resolve(GameScene& scene, int idx, bool click) {
  std::vector<engine::Node*> tiles;
  const int x = idx % scene.Width(), y = idx / scene.Width();
  // A rocket caught in a blast skips the search, so it clears just its own line and leaves
  // comboType as it was.
  const ComboType combo = click ? GetCombo(scene, x, y) : ComboType::None;
  if (horizontal()) {
    AddRow(tiles, scene, y);
  } else {
    AddColumn(tiles, scene, x);
  }
  if (combo == ComboType::Matching) {
    if (horizontal()) {
      AddColumn(tiles, scene, x);
    } else {
      AddRow(tiles, scene, y);
    }
  } else if (combo == ComboType::Dynamite) {
    // The rocket's own line is already listed, and AddTile drops repeats and cells off the grid.
    // On a full 9 by 9 board, a rocket at (4, 4) gets 27 tiles from rows and 27 from columns, less
    // 9 shared, so 45.
    if (horizontal()) {
      AddRow(tiles, scene, y - 1);
      AddRow(tiles, scene, y + 1);
      for (int col = x - 1; col <= x + 1; ++col) AddColumn(tiles, scene, col);
    } else {
      AddColumn(tiles, scene, x - 1);
      AddColumn(tiles, scene, x + 1);
      for (int row = y - 1; row <= y + 1; ++row) AddRow(tiles, scene, row);
    }
  }
  return tiles;
}

void Bomb::ShowFx(GamePools& pools, GameScene& scene, int idx, bool click, std::function<void()> callback) {
  if (!click) {
    ShowCaughtFx(pools, scene, idx, SoundConst::kBombSingle, false);
    callback();
    return;
  }
  // The merge finishes after this method has returned, so the lambdas carry pointers to the pools
  // and the scene.
  GamePools* p = &pools;
  GameScene* s = &scene;
  switch (comboType) {
    case ComboType::None:
      PlayLine(pools, scene, horizontal(), idx % scene.Width(), idx / scene.Width());
      PlaySound(SoundConst::kRocketSingle);
      Vibrate();
      callback();
      return;
    case ComboType::Matching:
      Merge(scene, [this, p, s, idx, callback] { ShowFxBomb(*p, *s, idx, callback); });
      return;
    case ComboType::Dynamite:
      Merge(scene, [this, p, s, idx, callback] { ShowFxDynamite(*p, *s, idx, callback); });
      return;
    case ComboType::ColorBomb: {
      // The partner leaves the board in the merge: take its colour first.
      const TileDef cell = Partner();
      const engine::Node* partner = scene.TileAt(cell.x, cell.y);
      const auto* disco = partner != nullptr ? partner->GetComponent<ColorBomb>() : nullptr;
      const BlockType colour = disco != nullptr ? disco->randomType : BlockType::Block1;
      Merge(scene, [this, p, s, idx, colour, callback] { ShowFxColorBomb(*p, *s, idx, colour, callback); });
      return;
    }
  }
}

void Bomb::ShowFxBomb(GamePools& pools, GameScene& scene, int idx, std::function<void()> callback) {
  PlayLine(pools, scene, true, idx % scene.Width(), idx / scene.Width());
  PlayLine(pools, scene, false, idx % scene.Width(), idx / scene.Width());
  PlaySound(SoundConst::kRocketPower);
  Vibrate();
  callback();
}

void Bomb::ShowFxDynamite(GamePools& pools, GameScene& scene, int idx, std::function<void()> callback) {
  PlayCrossLines(pools, scene, idx % scene.Width(), idx / scene.Width());
  PlaySound(SoundConst::kRocketPower);
  Rumble(scene);
  callback();
}

void Bomb::ShowFxColorBomb(GamePools& pools, GameScene& scene, int idx, BlockType colour,
                           std::function<void()> callback) {
  ShowColorFx(pools, scene, idx, colour, Conversion::Rockets, std::move(callback));
}

}  // namespace candrel
