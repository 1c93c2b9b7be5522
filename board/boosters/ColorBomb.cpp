/*
 * Gives the disco ball a random colour, collects the tiles of that colour and plays its blasts.
 * RandomColorBomb picks the picture and colour together, and Resolve and ShowFx then read that
 * colour. For a tapped ball, Resolve comes before ShowFx, as it stores the partner search that
 * ShowFx switches on. Rockets and bombs merge into a colour effect with a conversion, while a
 * second ball clears the whole board.
 */
#include "board/boosters/ColorBomb.h"

#include "board/model/Level.h"
#include "board/scene/GameScene.h"
#include "board/tiles/AutoKillPooled.h"
#include "board/tiles/GamePools.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "framework/audio/SoundConst.h"

namespace candrel {

bool ColorBomb::Configure(const engine::JsonValue& settings, std::string& error) {
  if (!ConfigureType(settings, {BoosterType::ColorBomb}, error)) return false;
  return engine::settings::StringList(settings, "sprites", sprites, error);
}

// The sprite list and the level's colours are matched by position. With 5 sprites and 4 colours, a
// draw of 4 has no colour and gives -1; whatever IsColor rejects becomes Block1.
void ColorBomb::RandomColorBomb(const Level& level) {
  randomIdx = sprites.empty() ? 0 : engine().random().Range(0, static_cast<int>(sprites.size()));
  if (!sprites.empty())
    if (auto* picture = GetComponent<engine::SpriteRenderer>()) picture->sprite = sprites[randomIdx];
  const int colour = randomIdx < static_cast<int>(level.availableColors.size())
                         ? static_cast<int>(level.availableColors[randomIdx])
                         : -1;
  randomType = IsColor(static_cast<BlockType>(colour)) ? static_cast<BlockType>(colour) : BlockType::Block1;
}

std::vector<engine::Node*> ColorBomb::Resolve(GameScene& scene, int idx, bool click) {
  std::vector<engine::Node*> tiles;
  // The `click` test comes first, so a ball caught in a blast never searches for a partner.
  const bool wholeBoard =
      click && GetCombo(scene, idx % scene.Width(), idx / scene.Width()) == ComboType::ColorBomb;
  for (int i = 0; i < static_cast<int>(scene.tileEntities.size()); ++i) {
    const auto* block =
        scene.tileEntities[i] != nullptr ? scene.tileEntities[i]->GetComponent<Block>() : nullptr;
    // The ball's own cell is named separately because the colour test looks at Block components. A
    // rocket or bomb partner does not widen the area here.
    if (wholeBoard || i == idx || (block != nullptr && block->type == randomType))
      AddTile(tiles, scene, i % scene.Width(), i / scene.Width());
  }
  return tiles;
}

void ColorBomb::ShowFx(GamePools& pools, GameScene& scene, int idx, bool click,
                       std::function<void()> callback) {
  if (!click) {  // a disco ball's blast shows nothing for the boosters it catches
    callback();
    return;
  }
  GamePools* p = &pools;
  GameScene* s = &scene;
  switch (comboType) {
    case ComboType::None:
      ShowColorFx(pools, scene, idx, randomType, Conversion::None, std::move(callback));
      return;
    case ComboType::Matching:
      // The colour is read when the merge ends; this ball stays on the board, and only its partner
      // is removed.
      Merge(scene, [this, p, s, idx, callback] {
        ShowColorFx(*p, *s, idx, randomType, Conversion::Rockets, callback);
      });
      return;
    case ComboType::Dynamite:
      Merge(scene, [this, p, s, idx, callback] {
        ShowColorFx(*p, *s, idx, randomType, Conversion::Bombs, callback);
      });
      return;
    case ComboType::ColorBomb:
      Merge(scene, [p, s, idx, callback] {
        PlaySound(SoundConst::kDiscoballLazer);
        const engine::Vec2 at = s->tilePositions[idx];
        engine::Node* effect = PlayPooledEffect(p->colorBombParticlesPool, {at.x, at.y, 0}, 4.0f);
        if (effect != nullptr) {
          // The colour effect uses the same pool, so its trails are hidden here and the swap part
          // is shown instead.
          if (engine::Node* trails = effect->Find("Trails"))
            for (size_t i = 0; i < trails->childCount(); ++i) trails->GetChild(i)->SetActive(false);
          if (engine::Node* swap = effect->Find("Swap")) {
            engine::Scheduler& timers = s->engine().scheduler();
            // Clears a switch-off timer left from an earlier use of this node; the new one fires
            // at 3.5 s, ahead of the 4 s given to the effect.
            timers.CancelAll(swap);
            swap->SetActive(true);
            timers.After(swap, 3.5, [swap] { swap->SetActive(false); });
          }
        }
        // The merge takes 0.2 s, so the board is cleared about 2.4 s after ShowFx was called. The
        // scene owns the timer, and the blast sound and shake come just before `callback`.
        s->engine().scheduler().After(s, 2.2, [s, callback] {
          PlaySound(SoundConst::kDiscoballPower);
          Rumble(*s);
          callback();
        });
      });
      return;
  }
}

}  // namespace candrel
