#pragma once
// Boosters are tiles that blast an area when set off. Each class gives its area (Resolve), plays
// its blast (ShowFx) and shares the rule of which cells an area may take (AddTile). The tapped
// booster looks for a touching partner first (GetCombo); a booster reached by a blast never does.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardTypes.h"
#include "board/tiles/TileEntity.h"

namespace engine {
class ComponentRegistry;
class Node;
}  // namespace engine

namespace candrel {

class GamePools;
class GameScene;

class Booster : public TileEntity {
 public:
  enum class ComboType : int32_t { None = 0, Matching = 1, Dynamite = 2, ColorBomb = 3 };

  BoosterType type = BoosterType::HorizontalBomb;
  /// Touching boosters by kind, filled by GetCombo in above, below, left, right order.
  std::vector<TileDef> colorBombs;
  std::vector<TileDef> dynamites;
  std::vector<TileDef> bombs;
  ComboType comboType = ComboType::None;

  /// The area of the booster standing in cell `idx`; `click` only for the booster the player tapped.
  virtual std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) = 0;
  /// Plays the blast and calls `callback` when it is to take effect. With `click` false, `idx` is the
  /// cell of a booster caught in this booster's blast, whose own effect is shown.
  virtual void ShowFx(GamePools& pools, GameScene& scene, int idx, bool click,
                      std::function<void()> callback) = 0;
  /// Appends the node in cell (x, y) when the cell is inside the grid, holds a tile that is not an
  /// Empty or Collectable block, and the node is not listed yet.
  virtual void AddTile(std::vector<engine::Node*>& tiles, GameScene& scene, int x, int y);

  /// Fills the three lists from the neighbours of (x, y) and sets `comboType`: a disco ball partner
  /// wins over a bomb, a bomb over a rocket. Red packets never combine.
  ComboType GetCombo(GameScene& scene, int x, int y);
  /// The partner's cell: the first entry of the winning list. Only meaningful when `comboType` is set.
  TileDef Partner() const;

  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  /// What the disco ball's colour effect turns the tiles of its colour into.
  enum class Conversion { None, Rockets, Bombs };

  void AddRow(std::vector<engine::Node*>& tiles, GameScene& scene, int y);
  void AddColumn(std::vector<engine::Node*>& tiles, GameScene& scene, int x);
  /// The square of half-width `radius` around (x, y), row by row.
  void AddSquare(std::vector<engine::Node*>& tiles, GameScene& scene, int x, int y, int radius);

  /// Reads "type" and checks it is one of `allowed`.
  bool ConfigureType(const engine::JsonValue& settings, std::initializer_list<BoosterType> allowed,
                     std::string& error);

  /// Shrinks the partner, flies it onto this booster in 0.2 s, removes it and then runs `next`.
  void Merge(GameScene& scene, std::function<void()> next);
  /// The disco ball's colour effect at the tapped booster's cell `idx` (this booster's picture is
  /// hidden meanwhile): trails fly to every tile of `colour` after 1 s and, with a conversion, turn
  /// them into boosters; `callback` runs after 1.5 s, or 2.3 s with a conversion.
  void ShowColorFx(GamePools& pools, GameScene& scene, int idx, BlockType colour, Conversion conversion,
                   std::function<void()> callback);
  /// A line effect across the cell (x, y); nothing for a cell outside the grid.
  static void PlayLine(GamePools& pools, GameScene& scene, bool horizontal, int x, int y);
  /// Horizontal lines on rows y − 1..y + 1 and vertical ones on columns x − 1..x + 1.
  static void PlayCrossLines(GamePools& pools, GameScene& scene, int x, int y);
  /// The bomb effect at a cell (its node kept for 2.5 s), its large variant switched on for 2.3 s
  /// when `large`; what they draw has burst and faded well before.
  static void PlayBombFx(GamePools& pools, GameScene& scene, int idx, bool large);
  /// The effect of the booster in cell `idx` when a rocket's or a bomb's blast sets it off: a rocket
  /// shows its line, a bomb its bomb effect with `bombSound` (and rumbles when `vibrateBomb`).
  static void ShowCaughtFx(GamePools& pools, GameScene& scene, int idx, std::string_view bombSound,
                           bool vibrateBomb);
  static void PlaySound(std::string_view path);
  static void Vibrate();
  /// A bomb's or a disco ball's blast: vibrates the device and shakes the board's camera briefly.
  static void Rumble(GameScene& scene);
};

/// A booster kind with no pool on the board: its area is its own cell and it shows nothing.
class BoxBooster : public Booster {
  ENGINE_COMPONENT(BoxBooster)
 public:
  BoxBooster() { type = BoosterType::BoxBooster; }
  std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) override;
  void ShowFx(GamePools&, GameScene&, int, bool, std::function<void()>) override {}
};

/// Registers the booster and effect components (Bomb, Dynamite, ColorBomb, RedBagBooster,
/// AutoKillPooled) for prefab documents.
void RegisterBoosterComponents(engine::ComponentRegistry& registry);

}  // namespace candrel
