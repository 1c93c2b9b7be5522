/*
 * Works out which tiles a bomb removes and plays the matching effect. Resolve picks the area and
 * ShowFx the picture and sound, each branching on the combo with a neighbouring booster. A bomb
 * caught in another blast (click false) skips combos in both methods.
 */
#include "board/boosters/Dynamite.h"

#include "board/boosters/ColorBomb.h"
#include "board/scene/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "framework/audio/SoundConst.h"

namespace candrel {

std::vector<engine::Node*> Dynamite::Resolve(GameScene& scene, int idx, bool click) {
  std::vector<engine::Node*> tiles;
  const int x = idx % scene.Width(), y = idx / scene.Width();
  // A disco ball partner adds nothing to the area here; its case shares the plain 3 × 3, and
  // ShowFx starts the conversion into bombs. For a rocket at y = 4, rows 3 to 5 are added whole,
  // then three columns likewise.
  switch (click ? GetCombo(scene, x, y) : ComboType::None) {
    case ComboType::Dynamite:
      AddSquare(tiles, scene, x, y, 2);
      break;
    case ComboType::Matching:
      for (int row = y - 1; row <= y + 1; ++row) AddRow(tiles, scene, row);
      for (int col = x - 1; col <= x + 1; ++col) AddColumn(tiles, scene, col);
      break;
    case ComboType::None:
    case ComboType::ColorBomb:
      AddSquare(tiles, scene, x, y, 1);
      break;
  }
  return tiles;
}

void Dynamite::ShowFx(GamePools& pools, GameScene& scene, int idx, bool click,
                      std::function<void()> callback) {
  if (!click) {
    ShowCaughtFx(pools, scene, idx, SoundConst::kBombPower, true);
    callback();
    return;
  }
  // The merge lambdas copy these pointers, so the pools and the scene must outlive a running
  // merge.
  GamePools* p = &pools;
  GameScene* s = &scene;
  switch (comboType) {
    case ComboType::None:
      PlayBombFx(pools, scene, idx, false);
      PlaySound(SoundConst::kBombPower);
      PlaySound(SoundConst::kBombSingle);
      Rumble(scene);
      callback();
      return;
    case ComboType::Dynamite:
      Merge(scene, [p, s, idx, callback] {
        PlayBombFx(*p, *s, idx, true);
        PlaySound(SoundConst::kBombPower);
        Rumble(*s);
        // The big blast hands the callback to the scheduler with a delay of 2.0, while the other
        // cases here call it or pass it on directly.
        s->engine().scheduler().After(s, 2.0, callback);
      });
      return;
    case ComboType::Matching:
      Merge(scene, [p, s, idx, callback] {
        PlayCrossLines(*p, *s, idx % s->Width(), idx / s->Width());
        PlaySound(SoundConst::kRocketPower);
        Rumble(*s);
        callback();
      });
      return;
    case ComboType::ColorBomb: {
      const TileDef cell = Partner();
      const engine::Node* partner = scene.TileAt(cell.x, cell.y);
      const auto* disco = partner != nullptr ? partner->GetComponent<ColorBomb>() : nullptr;
      // Read before Merge starts, so the lambda carries a plain value and needs no partner node
      // later. Without a disco ball there, Block1 stands in.
      const BlockType colour = disco != nullptr ? disco->randomType : BlockType::Block1;
      Merge(scene, [this, p, s, idx, colour, callback] {
        ShowColorFx(*p, *s, idx, colour, Conversion::Bombs, callback);
      });
      return;
    }
  }
}

}  // namespace candrel
