// What every booster shares: the cells an area may take, the combination check, the merge of a
// partner and the effects. Every delayed step is owned by the scene, or by the node it moves, so a
// blast stops with the board.

#include "board/boosters/Booster.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "board/boosters/Bomb.h"
#include "board/boosters/ColorBomb.h"
#include "board/boosters/Dynamite.h"
#include "board/boosters/RedBagBooster.h"
#include "board/scene/GameScene.h"
#include "board/tiles/AutoKillPooled.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "framework/audio/SoundConst.h"
#include "framework/audio/SoundManager.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

// The blast shake: about a twentieth of a cell (some 10 design pixels), over a quarter of a second.
constexpr float kRumbleAmplitude = 0.055f;
// Used by Rumble for every shake.
constexpr float kRumbleSeconds = 0.25f;
// The disco ball's lines: how thick they are, and how long one takes to reach its tile.
constexpr float kBeamThickness = 0.3f;
// Lines set off 1 s into the effect, so they land at 1.2 s, before the earliest blast at 1.5 s.
constexpr float kBeamSeconds = 0.2f;

// The index has to lie within tilePositions, as it is not checked here.
engine::Vec3 CellPosition(const GameScene& scene, int idx) {
  const engine::Vec2 p = scene.tilePositions[idx];
  return {p.x, p.y, 0};
}

const char* KindName(BoosterType t) {
  switch (t) {
    case BoosterType::HorizontalBomb:
      return "HorizontalBomb";
    case BoosterType::VerticalBomb:
      return "VerticalBomb";
    case BoosterType::Dynamite:
      return "Dynamite";
    case BoosterType::ColorBomb:
      return "ColorBomb";
    case BoosterType::RedBagBooster:
      return "RedBagBooster";
    case BoosterType::BoxBooster:
      return "BoxBooster";
  }
  return "?";
}

}  // namespace

void RegisterBoosterComponents(engine::ComponentRegistry& registry) {
  registry.Register<Bomb>();
  registry.Register<Dynamite>();
  registry.Register<ColorBomb>();
  registry.Register<RedBagBooster>();
  registry.Register<AutoKillPooled>();
}

bool Booster::Configure(const engine::JsonValue& settings, std::string& error) {
  return ConfigureType(settings,
                       {BoosterType::HorizontalBomb, BoosterType::VerticalBomb, BoosterType::Dynamite,
                        BoosterType::ColorBomb, BoosterType::RedBagBooster, BoosterType::BoxBooster},
                       error);
}

// Without a "type" key the current type stays. A value that is not an integer matches nothing and
// ends in the same error as a kind outside the list, which names each allowed number and kind.
bool Booster::ConfigureType(const engine::JsonValue& settings, std::initializer_list<BoosterType> allowed,
                            std::string& error) {
  const engine::JsonValue* v = settings.Find("type");
  if (v == nullptr) return true;
  const auto i = v->AsInt64();
  for (BoosterType t : allowed) {
    if (i && *i == static_cast<int64_t>(t)) {
      type = t;
      return true;
    }
  }
  error = "type: expected one of";
  for (BoosterType t : allowed)
    error += std::string(" ") + std::to_string(static_cast<int>(t)) + " (" + KindName(t) + ")";
  return false;
}

// Areas are built from overlapping rows, columns and squares, so the search at the end keeps a
// crossing tile from being listed twice. A node without a Block component passes the type check.
void Booster::AddTile(std::vector<engine::Node*>& tiles, GameScene& scene, int x, int y) {
  if (!scene.IsValidTileEntity(x, y)) return;
  engine::Node* n = scene.TileAt(x, y);
  if (n == nullptr) return;
  if (const auto* block = n->GetComponent<Block>();
      block != nullptr && (block->type == BlockType::Empty || block->type == BlockType::Collectable))
    return;
  if (std::find(tiles.begin(), tiles.end(), n) == tiles.end()) tiles.push_back(n);
}

void Booster::AddRow(std::vector<engine::Node*>& tiles, GameScene& scene, int y) {
  for (int x = 0; x < scene.Width(); ++x) AddTile(tiles, scene, x, y);
}

void Booster::AddColumn(std::vector<engine::Node*>& tiles, GameScene& scene, int x) {
  for (int y = 0; y < scene.Height(); ++y) AddTile(tiles, scene, x, y);
}

// Radius 1 covers 3 by 3 cells; those beyond the edge are dropped by AddTile.
void Booster::AddSquare(std::vector<engine::Node*>& tiles, GameScene& scene, int x, int y, int radius) {
  for (int row = y - radius; row <= y + radius; ++row)
    for (int col = x - radius; col <= x + radius; ++col) AddTile(tiles, scene, col, row);
}

// The lists are emptied first so that Partner cannot return a cell from an earlier tap. The result
// stays in the booster for ShowFx and Merge to use.
Booster::ComboType Booster::GetCombo(GameScene& scene, int x, int y) {
  colorBombs.clear();
  dynamites.clear();
  bombs.clear();
  const TileDef around[4] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
  for (const TileDef& cell : around) {
    if (!scene.IsValidTileEntity(cell.x, cell.y)) continue;
    engine::Node* n = scene.TileAt(cell.x, cell.y);
    if (n == nullptr) continue;
    if (n->GetComponent<ColorBomb>() != nullptr) {
      colorBombs.push_back(cell);
    } else if (n->GetComponent<Dynamite>() != nullptr) {
      dynamites.push_back(cell);
    } else if (n->GetComponent<Bomb>() != nullptr) {
      bombs.push_back(cell);
    }
  }
  // With a rocket above and a bomb to the left, both lists hold one cell, the type becomes
  // Dynamite and Partner returns the left cell.
  comboType = !colorBombs.empty()  ? ComboType::ColorBomb
              : !dynamites.empty() ? ComboType::Dynamite
              : !bombs.empty()     ? ComboType::Matching
                                   : ComboType::None;
  return comboType;
}

// Taking front() is sound because GetCombo sets a type only when its list has an entry; without a
// combination the result is a cell off the grid.
TileDef Booster::Partner() const {
  switch (comboType) {
    case ComboType::ColorBomb:
      return colorBombs.front();
    case ComboType::Dynamite:
      return dynamites.front();
    case ComboType::Matching:
      return bombs.front();
    case ComboType::None:
      break;
  }
  return {-1, -1};
}

// Needs a combination found by GetCombo, since the partner's cell comes from there.
void Booster::Merge(GameScene& scene, std::function<void()> next) {
  PlaySound(SoundConst::kSpecialItemMerged);
  const TileDef cell = Partner();
  engine::Node* partner = scene.TileAt(cell.x, cell.y);
  if (partner == nullptr) {  // the check that reported the combination found it a moment ago
    next();
    return;
  }
  partner->SetLocalScale(engine::Vec3{0.4f, 0.4f, 0.4f});
  GameScene* board = &scene;
  // The partner's cell is looked up again when the flight ends, and the partner is removed before
  // `next` runs, so the combined effect starts on a board without it. The target position is read
  // once, at the start.
  engine::DOMove(partner, node()->position(), 0.2f)
      .SetEase(engine::Ease::InBack)
      .OnComplete([board, partner, next = std::move(next)] {
        board->DestroyTileEntity(partner, board->IndexOf(partner), false, true);
        next();
      });
}

// Runs in two timed stages owned by the scene: the first sends a line to each target and converts
// the tiles it reaches, the second cleans up and reports back. Both are scheduled even when no
// effect node could be had, so `callback` does not depend on the picture.
void Booster::ShowColorFx(GamePools& pools, GameScene& scene, int idx, BlockType colour,
                          Conversion conversion, std::function<void()> callback) {
  // The targets are fixed now and copied into the timer; tiles that take this colour later are not
  // joined.
  std::vector<engine::Node*> targets;
  for (int i = 0; i < static_cast<int>(scene.tileEntities.size()); ++i) {
    engine::Node* n = scene.tileEntities[i];
    const auto* block = n != nullptr ? n->GetComponent<Block>() : nullptr;
    if (block != nullptr && block->type == colour) targets.push_back(n);
  }
  engine::Node* effect = PlayPooledEffect(pools.colorBombParticlesPool, CellPosition(scene, idx));
  engine::Node* trails = effect != nullptr ? effect->Find("Trails") : nullptr;
  if (effect != nullptr)
    if (engine::Node* swap = effect->Find("Swap")) swap->SetActive(false);
  // A pooled effect can come back with trails from its last use still switched on, so all of them
  // start hidden.
  if (trails != nullptr)
    for (size_t i = 0; i < trails->childCount(); ++i) trails->GetChild(i)->SetActive(false);
  auto* picture = GetComponent<engine::SpriteRenderer>();
  if (picture != nullptr) picture->SetAlpha(0);
  PlaySound(SoundConst::kDiscoballLazer);

  GameScene* board = &scene;
  engine::Scheduler& timers = engine().scheduler();
  timers.After(&scene, 1.0, [board, effect, trails, targets, colour, conversion] {
    for (size_t i = 0; i < targets.size(); ++i) {
      engine::Node* target = targets[i];
      const int cell = board->IndexOf(target);
      // A target that has left the board during the wait is passed over.
      if (cell < 0) continue;
      const engine::Vec3 to = CellPosition(*board, cell);
      // The board may change while the line is on its way, so the cell and the colour are checked
      // again on arrival and a tile that is gone or differs is left alone.
      const auto land = [board, target, colour, conversion] {
        const int at = board->IndexOf(target);
        const auto* block = at >= 0 ? target->GetComponent<Block>() : nullptr;
        if (conversion == Conversion::None || block == nullptr || block->type != colour) return;
        // Bombs give a fixed kind, while rockets draw a random direction for each tile.
        const BoosterType kind = conversion == Conversion::Bombs             ? BoosterType::Dynamite
                                 : board->engine().random().Range(0, 2) == 0 ? BoosterType::HorizontalBomb
                                                                             : BoosterType::VerticalBomb;
        board->Booster2Block(kind, target, at);
      };
      // With no trail to fly, the conversion still waits 0.2 s, the same time a line takes.
      if (trails == nullptr || trails->childCount() == 0) {
        board->engine().scheduler().After(board, 0.2, land);
        continue;
      }
      // The effect keeps the trails it grew, so a warm pool makes no nodes.
      while (trails->childCount() <= i) board->engine().Instantiate(*trails->GetChild(0), trails);
      engine::Node* trail = trails->GetChild(i);
      // A tween left from the node's previous use would otherwise pull on the line together with
      // the new one.
      engine::KillTweensOf(trail);
      trail->SetActive(true);
      // A line grows from the ball along the trail's x axis with a spark at its head; both stay on
      // the tile until the blast, so every tile of the colour is seen joined to the ball.
      const engine::Vec3 from = effect->position();
      // The factor below turns radians into degrees. For dx = 3 and dy = 4, the length is 5 and
      // the trail is turned by about 53.13 degrees.
      const float dx = to.x - from.x, dy = to.y - from.y;
      const float length = std::sqrt(dx * dx + dy * dy);
      trail->SetPosition(from);
      trail->SetLocalEulerAngles({0, 0, std::atan2(dy, dx) * 57.2957795f});
      engine::Node* head = trail->Find("Head");
      engine::Node* beam = trail->Find("Beam");
      auto* line = beam != nullptr ? beam->GetComponent<engine::SpriteRenderer>() : nullptr;
      // The beam sits at half the reached distance because it grows both ways from its middle.
      // With length 5 and k = 0.5, the head is at 2.5 and the beam is centred at 1.25 with a width
      // of 2.5.
      const auto reach = [head, beam, line, length](float k) {
        if (head != nullptr) head->SetLocalPosition({k * length, 0, 0});
        if (beam != nullptr) beam->SetLocalPosition({k * length / 2, 0, 0});
        if (line != nullptr) line->size = {k * length, kBeamThickness};
      };
      // Shrinks the line to nothing before the first tween step, or a reused trail could show its
      // old length.
      reach(0);
      engine::DOValue(trail, 0, 1, kBeamSeconds, reach).SetEase(engine::Ease::Linear).OnComplete(land);
    }
  });

  // Lines land at about 1.2 s, so converted boosters stay in view for about 1.1 s before they go
  // off; without a conversion the wait is 0.3 s.
  const double duration = conversion == Conversion::None ? 1.5 : 2.3;
  timers.After(&scene, duration, [board, effect, trails, picture, callback = std::move(callback)] {
    board->engine().scheduler().After(board, 0.1, [] { PlaySound(SoundConst::kDiscoballSingle); });
    Rumble(*board);
    // Brings back the picture hidden at the start, before `callback` can act on the board.
    if (picture != nullptr) picture->color = engine::Color{};
    if (trails != nullptr)
      for (size_t i = 0; i < trails->childCount(); ++i) {
        // Stops a line still growing, since its tween would keep moving a trail that is already
        // hidden.
        engine::KillTweensOf(trails->GetChild(i));
        trails->GetChild(i)->SetActive(false);
      }
    // A node from a pool goes back to it for the next blast; one without a PooledObject is just
    // switched off.
    if (effect != nullptr) {
      if (auto* pooled = effect->GetComponent<PooledObject>()) {
        pooled->Return();
      } else {
        effect->SetActive(false);
      }
    }
    callback();
  });
}

// The check comes before the cell index is computed, because x = -1 would otherwise wrap to the
// end of the row above. On a board 9 wide, (4, 2) is cell 4 + 2 * 9 = 22.
void Booster::PlayLine(GamePools& pools, GameScene& scene, bool horizontal, int x, int y) {
  if (!scene.IsValidTileEntity(x, y)) return;
  PlayPooledEffect(horizontal ? pools.horizontalBombParticlesPool : pools.verticalBombParticlesPool,
                   CellPosition(scene, x + y * scene.Width()));
}

// PlayLine skips lines centred off the grid: in the top row, y = 0, only rows 0 and 1 are drawn.
void Booster::PlayCrossLines(GamePools& pools, GameScene& scene, int x, int y) {
  for (int row = y - 1; row <= y + 1; ++row) PlayLine(pools, scene, true, x, row);
  for (int col = x - 1; col <= x + 1; ++col) PlayLine(pools, scene, false, col, y);
}

void Booster::PlayBombFx(GamePools& pools, GameScene& scene, int idx, bool large) {
  engine::Node* effect = PlayPooledEffect(pools.dynamiteParticlesPool, CellPosition(scene, idx), 2.5f);
  engine::Node* variant = effect != nullptr ? effect->Find("Large") : nullptr;
  if (variant == nullptr) return;
  engine::Scheduler& timers = scene.engine().scheduler();
  // The node may be reused, and a switch-off timer from its earlier blast would cut this one
  // short.
  timers.CancelAll(variant);
  variant->SetActive(large);
  // The 2.3 s end before the node's 2.5 s are over, so the variant is off again by the time the
  // effect is given back.
  if (large) timers.After(variant, 2.3, [variant] { variant->SetActive(false); });
}

// Looks at the booster in the cell, not at the one whose blast caught it, so a rocket's line
// follows its own direction. Other kinds, and an empty or invalid cell, show nothing.
void Booster::ShowCaughtFx(GamePools& pools, GameScene& scene, int idx, std::string_view bombSound,
                           bool vibrateBomb) {
  engine::Node* n =
      idx >= 0 && idx < static_cast<int>(scene.tileEntities.size()) ? scene.tileEntities[idx] : nullptr;
  if (n == nullptr) return;
  if (const auto* rocket = n->GetComponent<Bomb>()) {
    PlayLine(pools, scene, rocket->direction == Bomb::Direction::Horizontal, idx % scene.Width(),
             idx / scene.Width());
    PlaySound(SoundConst::kRocketPower);
  } else if (n->GetComponent<Dynamite>() != nullptr) {
    PlayBombFx(pools, scene, idx, false);
    PlaySound(bombSound);
    if (vibrateBomb) Rumble(scene);
  }
}

void Booster::PlaySound(std::string_view path) {
  // Without a sound manager the blast plays silently.
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySounds(path);
}

void Booster::Vibrate() {
  SdkManager::Instance().vibrator(SdkManager::kBlastVibrationMs);
}

// A scene without a camera still gets the vibration.
void Booster::Rumble(GameScene& scene) {
  Vibrate();
  if (scene.mainCamera != nullptr) scene.mainCamera->Shake(kRumbleAmplitude, kRumbleSeconds);
}

std::vector<engine::Node*> BoxBooster::Resolve(GameScene& scene, int idx, bool) {
  std::vector<engine::Node*> tiles;
  // Goes through AddTile, so the cell has to pass the same checks as in larger areas.
  AddTile(tiles, scene, idx % scene.Width(), idx / scene.Width());
  return tiles;
}

}  // namespace candrel
