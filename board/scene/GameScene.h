#pragma once
// The board's scene controller: loads a level, fills the grid with pooled tiles, fits the camera,
// and resolves taps, gravity and refill. It talks to the rest of the game through the message bus,
// the GameMgr flags and a few managers.

#include <memory>
#include <string_view>
#include <vector>

#include "board/model/BoardTypes.h"
#include "board/model/GameConfiguration.h"
#include "board/model/Level.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/bus/MsgDispatcher.h"

namespace engine {
class BoxCollider2D;
class Camera;
class ClipRect2D;
class Node;
}  // namespace engine

namespace candrel {

class BgManager;
class Block;
class Booster;
class GamePools;
class ObjectPool;
class TileEntity;

class GameScene : public engine::Component, public MsgAutoCancel, public IMsgSender {
  ENGINE_COMPONENT(GameScene)
 public:
  // Scene settings.
  engine::Node* bgMgr = nullptr;
  GamePools* gamePools = nullptr;
  float blockFallSpeed = 0.3f;
  float horizontalSpacing = 0;
  float verticalSpacing = 0;
  /// World units between the grid's outer tiles and the edge of the board's area (the frame's
  /// opening), the same on every side.
  float boardInset = 0;
  engine::Node* levelLocation = nullptr;
  engine::Node* cardLocation = nullptr;
  std::string backgroundSprite;
  /// The clip the tiles are drawn in (the tile pools sit under its node), or null.
  engine::ClipRect2D* tileClip = nullptr;

  // Board state.
  Level level;
  std::vector<engine::Node*> tileEntities;  // one slot per cell; null is an empty cell
  std::vector<engine::Vec2> tilePositions;
  GameState gameState;
  GameConfiguration gameConfig;
  bool gameStarted = false;
  bool gameFinished = false;
  float accTime = 0;
  float blockWidth = 0;
  float blockHeight = 0;
  bool suggestedMatch = false;
  std::vector<engine::Node*> suggestedMatchBlocks;
  engine::Node* suggestedHand = nullptr;
  int currentLimit = 0;
  bool applyingPenalty = false;
  float scaleFactor = 1;
  engine::Camera* mainCamera = nullptr;
  int blockRedPackValue = 0;
  int blockRedPackLimit = 0;
  int blastRedPackLimit = 0;
  int blastInterLimit = 0;
  /// Popups the board itself shows over the grid; taps wait while any is open.
  std::vector<engine::Handle<engine::Node>> popupStack;

  // Message handlers.
  void Init(const ParamList& args);
  void Restart(const ParamList& args);
  void RestartGame();
  void EnergyDone(const ParamList& args);
  /// "MSG_MATCH_RED_BAG": the player took the packet of the red packet tile last resolved
  /// (GameMgr.RedBagIdx); the tile goes and gravity fills its cell.
  void DestroyRedBag(const ParamList& args);
  /// "MSG_GUIDE_MATCH_CLICK" [1]: the tutorial's tile was touched; it is cleared as a tap would, the
  /// matching step ends, and the energy step shows a second later (and ends by itself after 2.5 s).
  void GuideMatchClick(const ParamList& args);
  /// "MSG_GUIDE_DONE": the board is laid anew on the level of every later game.
  void GuideDone(const ParamList& args);

  // Set-up.
  /// Loads the configuration and the level and lays the board out; false (logged) on bad documents.
  bool InitData();
  void ResetLevelData();
  /// Reads "game_configuration" and a level into the arguments; false (logged) on bad documents or a
  /// scene without its pools, camera or anchors.
  bool LoadLevel(std::string_view levelPath, GameConfiguration& config, Level& loaded);
  /// The booster thresholds from the remote board settings (kept, and logged, when they are absent).
  void ApplyBoosterThresholds();
  static constexpr std::string_view kTutorialLevel = "Levels/1";
  static constexpr std::string_view kLaterLevels = "Levels/2";
  engine::Node* CreateBlock(engine::Node* node);
  engine::Node* CreateNewBlock();
  void CreateBackgroundTiles();
  void StartGame();

  // Taps, gravity and refill.
  void GetMatches(engine::Node* go, std::vector<engine::Node*>& matchedTiles) const;
  void DestroyBlock(engine::Node* blockToDestroy);
  int DestroyTileEntity(engine::Node* tileEntity, int tileIndex, bool playSound, bool playEffect);
  int DestroyConnectedStones(int idx);
  void PerformMove(bool updateLimits);
  void UpdateScore(int score);
  engine::Routine ApplyGravityAsync(float seconds);
  void ApplyGravity();

  // Boosters (GameSceneBoosters.cpp).
  /// The booster a group of `numMatchedBlocks` earns, or −1.
  int CheckBooster(int numMatchedBlocks);
  ObjectPool* GetBoosterPool(int type) const;
  void CreateBooster(engine::Node* booster, int blockIdx);
  void DestroyBooster(engine::Node* blockToDestroy, bool click);
  void DestroyBoosterRecursive(engine::Node* blockToDestroy, std::vector<engine::Node*>& blocksToDestroy,
                               std::vector<engine::Node*>& usedBoosters, bool click);
  void Booster2Block(BoosterType type, engine::Node* block, int blockIdx);

  // Level flow: moves, penalties, hints and reshuffles (GameSceneFlow.cpp).
  void ApplyPenalty();
  engine::Routine AnimateLimitDown(int penalty);
  void HighlightRandomMatch();
  void ShowSuggestedHand();
  void HideSuggestedHand();
  engine::Routine RegenerateLevel();

  // Red packets and adverts on the board (GameSceneRedPack.cpp).
  /// After every move: drops a red packet tile, offers the clearing red packet and requests the
  /// board's interstitial when their remote thresholds and rolls allow. Does nothing while the battle
  /// holds the board or a blast runs.
  void CheckRedPackLogic(bool afterMove);
  /// The red packet tiles on the grid now.
  int CountRedBags() const;

  // Grid helpers.
  int Width() const { return level.width; }
  int Height() const { return level.height; }
  bool IsValidTileEntity(int x, int y) const {
    return x >= 0 && x < level.width && y >= 0 && y < level.height;
  }
  int IndexOf(const engine::Node* tile) const;
  engine::Node* TileAt(int x, int y) const;
  static bool IsColorBlock(const engine::Node* n);
  static bool IsEmptyBlock(const engine::Node* n);
  static bool IsStoneBlock(const engine::Node* n);
  static bool IsBoosterBlock(const engine::Node* n);
  static bool IsRedBag(const engine::Node* n);
  /// The screen point of a cell's tile, for scripted taps.
  engine::Vec2 CellScreenPoint(int idx) const;

  std::string MsgSenderName() const override { return "GameScene"; }
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ReturnToPool(engine::Node* tile);
  void FallTo(engine::Node* tile, engine::Vec2 target);
  void SetOrder(engine::Node* tile, int row);
  /// Clips the tiles to the board's area (the grid and its inset) and fits `background`'s frame
  /// around it (when there is one).
  void FitBoardArea(BgManager* background);
  /// The collider of the tile in the cell under a world point, by the grid's arithmetic; null when
  /// the point is off the grid or the cell is empty. Only a hint for the hit test.
  const engine::BoxCollider2D* CellCollider(engine::Vec2 world) const;
  void DestroyGroup(engine::Node* blockToDestroy, const std::vector<engine::Node*>& group);
  void MatchFrom(int idx, BlockType type, std::vector<engine::Node*>& matchedTiles) const;
  /// Flies a spark to `cell` and puts a red packet tile there when it arrives.
  engine::Routine DropRedBag(int cell);
  void PlaceRedBag(int cell);
  /// Resolves scene references named in the scene document.
  std::string bgMgrPath_, levelLocationPath_, cardLocationPath_, gamePoolsPath_, tileClipPath_;
  std::vector<int> openRows_;               // ApplyGravity's scratch: a column's empty rows, lowest first
  std::vector<int> refillCounts_;           // ApplyGravity's scratch: new tiles per column
  std::vector<engine::Node*> groupBuffer_;  // the tapped group's list, kept between taps
  int formingScore_ = 0;                    // the forming booster's group, scored as its tiles arrive
  mutable std::vector<uint8_t> matchSeen_;  // GetMatches' scratch: 1 where a cell is listed
  int boardGeneration_ = 0;                 // raised when the board is laid anew; drops in flight for an
                                            // older board land nowhere
};

}  // namespace candrel
