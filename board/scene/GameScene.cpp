// A move runs: tap → removal (at once, or tweened into the tapped cell for a group that forms a
// booster) → ApplyGravityAsync → gravity and refill → energy check → red packet check. Every timer,
// routine and tween is owned by the scene or by the tile it moves, so none outlives them.

#include "board/scene/GameScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "board/boosters/Booster.h"
#include "board/dressing/BgManager.h"
#include "board/dressing/BlockBoardTile.h"
#include "board/energy/EnergyMgr.h"
#include "board/model/GameUtils.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "board/tiles/TileEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/Animator.h"
#include "engine/scene2d/AnimatorTriggers.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/ClipRect2D.h"
#include "engine/scene2d/Physics2D.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/text/StringFormat.h"
#include "engine/time/Tween.h"
#include "framework/audio/SoundConst.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "game/GameMgr.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

// Null in gives null out, so an empty cell's slot can be passed straight in; the type tests
// further down rely on this.
template <class T>
T* Entity(const engine::Node* n) {
  return n != nullptr ? n->GetComponent<T>() : nullptr;
}

const Block* BlockOf(const engine::Node* n) {
  return Entity<Block>(n);
}

}  // namespace

// The chain stops at the first setting that fails, leaving the later members as they were. The
// node paths are only stored here; Awake turns them into pointers.
bool GameScene::Configure(const engine::JsonValue& s, std::string& error) {
  using namespace engine::settings;
  return Number(s, "blockFallSpeed", blockFallSpeed, error) &&
         Number(s, "horizontalSpacing", horizontalSpacing, error) &&
         Number(s, "verticalSpacing", verticalSpacing, error) && Number(s, "boardInset", boardInset, error) &&
         String(s, "backgroundSprite", backgroundSprite, error) && String(s, "bgMgr", bgMgrPath_, error) &&
         String(s, "levelLocation", levelLocationPath_, error) &&
         String(s, "cardLocation", cardLocationPath_, error) &&
         String(s, "gamePools", gamePoolsPath_, error) && String(s, "tileClip", tileClipPath_, error);
}

void GameScene::Awake() {
  // An empty path counts as "not set" and gives null silently, while a path that names no node is
  // logged.
  const auto find = [this](const std::string& path) -> engine::Node* {
    if (path.empty()) return nullptr;
    engine::Node* n = node()->Find(path);
    if (n == nullptr) engine::LogError("GameScene: no node at '" + path + "'");
    return n;
  };
  bgMgr = find(bgMgrPath_);
  levelLocation = find(levelLocationPath_);
  cardLocation = find(cardLocationPath_);
  // A node without a GamePools component leaves the pointer null with no message here; LoadLevel
  // tests it before a loaded level is accepted.
  if (engine::Node* pools = find(gamePoolsPath_)) gamePools = pools->GetComponent<GamePools>();
  if (engine::Node* clip = find(tileClipPath_)) {
    tileClip = clip->GetComponent<engine::ClipRect2D>();
    if (tileClip == nullptr) engine::LogError("GameScene: no ClipRect2D at '" + tileClipPath_ + "'");
  }
}

// Nothing is laid out here. The board appears when MSG_GAME_INIT arrives, and until then
// gameStarted keeps Update idle.
void GameScene::Start() {
  mainCamera = engine::Camera::main();
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_GAME_INIT, &GameScene::Init);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_GAME_RESTART, &GameScene::Restart);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ENERGY_DONE, &GameScene::EnergyDone);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_MATCH_RED_BAG, &GameScene::DestroyRedBag);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_GUIDE_MATCH_CLICK, &GameScene::GuideMatchClick);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_GUIDE_DONE, &GameScene::GuideDone);
}

void GameScene::Init(const ParamList&) {
  InitData();
}

void GameScene::Restart(const ParamList&) {
  RestartGame();
}

// Lays the level and configuration already in memory again, without reading any document.
void GameScene::RestartGame() {
  ResetLevelData();
  // The tap counters carry over; the packets on the old board (and any in flight) are gone.
  blockRedPackValue = CountRedBags();
}

// A message without arguments is ignored. The meter's refresh is sent a second later by a timer
// owned by this scene.
void GameScene::EnergyDone(const ParamList& args) {
  if (args.empty()) return;
  engine().scheduler().After(this, 1.0,
                             [this] { MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ENERGY_UI_INIT); });
}

namespace {

template <class T>
bool LoadDocument(engine::Engine& e, const std::string& path, T& out) {
  auto asset = e.resources().LoadJson(path);
  if (!asset) {
    engine::LogError("GameScene: cannot load '" + path + "'");
    return false;
  }
  std::string error;
  if (!engine::FromJson(*asset->value, out, error)) {
    engine::LogError("GameScene: '" + path + "': " + error);
    return false;
  }
  return true;
}

}  // namespace

// Writes only to its arguments, so a failure leaves the running board alone. The scene references
// are tested here because ResetLevelData dereferences the pools, camera and both anchors without
// checks.
bool GameScene::LoadLevel(std::string_view levelPath, GameConfiguration& config, Level& loaded) {
  if (!LoadDocument(engine(), "game_configuration", config)) return false;
  const std::string path(levelPath);
  if (!LoadDocument(engine(), path, loaded)) return false;
  // Validate answers with the text of the problem; an empty text means the level is accepted.
  if (const std::string problem = loaded.Validate(); !problem.empty()) {
    engine::LogError("GameScene: '" + path + "': " + problem);
    return false;
  }
  if (gamePools == nullptr || mainCamera == nullptr || levelLocation == nullptr || cardLocation == nullptr) {
    engine::LogError("GameScene: the scene lacks its pools, camera or anchors");
    return false;
  }
  return true;
}

// Overwrites the thresholds that came with the configuration document, so it must run after
// gameConfig is assigned. Both rocket directions share one number. Without the remote section the
// document's values stay in force.
void GameScene::ApplyBoosterThresholds() {
  if (const CommBlast_Section* blast = GameMgr::Instance().BlastSection();
      blast != nullptr && blast->special_generate) {
    const Special& s = *blast->special_generate;
    gameConfig.boosterNeededMatches[static_cast<int>(BoosterType::VerticalBomb)] = s.rocket;
    gameConfig.boosterNeededMatches[static_cast<int>(BoosterType::HorizontalBomb)] = s.rocket;
    gameConfig.boosterNeededMatches[static_cast<int>(BoosterType::Dynamite)] = s.bomb;
    gameConfig.boosterNeededMatches[static_cast<int>(BoosterType::ColorBomb)] = s.disco_ball;
  } else {
    engine::LogError("GameScene: the remote board settings have not arrived");
  }
}

// Loads into locals and moves them into the members only on success, so a bad document cannot
// leave half a level behind. Guide steps up to and including 8 take the tutorial level; step 9
// takes the later one.
bool GameScene::InitData() {
  GameConfiguration config;
  Level loaded;
  if (!LoadLevel(GameMgr::Instance().GuideStep() <= 8 ? kTutorialLevel : kLaterLevels, config, loaded))
    return false;
  gameConfig = std::move(config);
  level = std::move(loaded);
  ResetLevelData();
  // Must follow ResetLevelData, which works out the block size and tilePositions that the
  // background cells use. The search by name keeps a second InitData from stacking another set of
  // cells.
  if (node()->Find("BackgroundPool") == nullptr) CreateBackgroundTiles();
  ApplyBoosterThresholds();
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ENERGY_UI_INIT);
  return true;
}

// Lays the board in two passes: the first takes tiles from the pools and learns the block size
// from their sprites, the second places them once the camera size and the board's anchor are
// known. It ends in StartGame, which lets Update run.
void GameScene::ResetLevelData() {
  gameStarted = false;
  gameFinished = false;
  gameState.Reset();
  formingScore_ = 0;
  ++boardGeneration_;
  // A blast or a merge under way ends with the old tiles (a pooled tile stops moving), so nothing of
  // it is left to clear the flag.
  GameMgr::Instance().IsBombAnim = false;
  // The pools are reset before any new tile is requested; resetting them afterwards would take the
  // fresh tiles off the board as well.
  for (ObjectPool* pool : gamePools->AllPools()) pool->Reset();
  tileEntities.clear();
  tilePositions.clear();

  const int width = level.width, height = level.height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      engine::Node* tile = nullptr;
      // Cells are stored row by row: at width 7, column 2 of row 3 is 2 + 3 * 7 = 23. When the
      // pool gives nothing, a null is still pushed, otherwise every later index would shift.
      if (TileEntity* entity = gamePools->GetTileEntity(level, *level.tiles[x + y * width])) {
        tile = CreateBlock(entity->node());
        // One size serves the whole grid, and the last tile with a sprite decides it, so tile
        // sprites are expected to share their bounds.
        if (const auto* sprite = tile->GetComponent<engine::SpriteRenderer>()) {
          blockWidth = sprite->boundsSize().x;
          blockHeight = sprite->boundsSize().y;
        }
        // A provisional place; the second pass moves each tile to its final one.
        tile->SetPosition({(blockWidth + horizontalSpacing) * x, -(blockHeight + verticalSpacing) * y, 0});
        SetOrder(tile, y);
      }
      tileEntities.push_back(tile);
    }
  }

  // The distance between the centres of the first and last columns, hence width - 1 steps and not
  // width.
  const float span = (blockWidth + horizontalSpacing) * static_cast<float>(width - 1);
  const float screenW = static_cast<float>(engine::Screen::width());
  const float screenH = static_cast<float>(engine::Screen::height());
  // The factor screenH / screenW makes the view larger on taller screens, so the board keeps its
  // share of the width. With span 6, zoom 1 and a 1000 by 2000 screen, the size is 6 * 1 * 2 *
  // 0.47 = 5.64.
  const float size = span * gameConfig.GetZoomLevel() * (screenH / screenW) * 0.47f;
  // Ratio of the new camera size to the current one, so it has to be taken before orthographicSize
  // is overwritten below.
  scaleFactor = size / mainCamera->orthographicSize;
  levelLocation->SetPosition(cardLocation->position() * scaleFactor + engine::Vec3{0, 4.85f, 0});
  mainCamera->orthographicSize = size;

  // Centres the rows on levelLocation's height, so that node must be placed first. With 9 rows, a
  // step of 1 and the anchor at 2, lift is 4 + 2 = 6: the top row lies at 6, the bottom at -2, and
  // their middle at 2.
  const float lift =
      (blockHeight + verticalSpacing) * static_cast<float>(height - 1) / 2 + levelLocation->position().y;
  for (int i = 0; i < width * height; ++i) {
    const float x = (blockWidth + horizontalSpacing) * static_cast<float>(i % width) - span / 2;
    const float y = -(blockHeight + verticalSpacing) * static_cast<float>(i / width) + lift;
    if (engine::Node* tile = tileEntities[i]) tile->SetPosition({x, y, 0});
    // Recorded for empty cells too, since gravity and refill need a target there. The list stays
    // parallel to tileEntities.
    tilePositions.push_back({x, y});
  }
  BgManager* background = bgMgr != nullptr ? bgMgr->GetComponent<BgManager>() : nullptr;
  FitBoardArea(background);
  if (background == nullptr)
    engine::LogError("GameScene: no BgManager on the bgMgr node; the energy meter sits at the origin");
  EnergyMgr::Instance().Init(background != nullptr ? background->GetEnergyPosition(scaleFactor)
                                                   : engine::Vec3{});
  StartGame();
}

engine::Node* GameScene::CreateBlock(engine::Node* node) {
  if (auto* entity = Entity<TileEntity>(node)) entity->Spawn();
  return node;
}

// Asks the pools for a tile through a temporary RandomBlock request. The result may be null, in
// which case ApplyGravity leaves the cell empty.
engine::Node* GameScene::CreateNewBlock() {
  BlockTile random;
  random.type = BlockType::RandomBlock;
  TileEntity* entity = gamePools->GetTileEntity(level, random);
  return entity != nullptr ? CreateBlock(entity->node()) : nullptr;
}

void GameScene::CreateBackgroundTiles() {
  engine::Node* holder = engine().CreateNode("BackgroundPool", node());
  for (int i = 0; i < static_cast<int>(level.tiles.size()); ++i) {
    const auto* block = dynamic_cast<const BlockTile*>(level.tiles[i].get());
    // Only cells the level marks Empty go without a background. An entry that is not a BlockTile
    // fails the cast and still gets one.
    if (block != nullptr && block->type == BlockType::Empty) continue;
    engine::Node* cell = holder->AddChild("BackgroundTile");
    auto* sprite = cell->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = backgroundSprite;
    sprite->size = {blockWidth, blockHeight};
    cell->SetSortingLayer(kGameSortingLayer);
    // Tiles on the grid have orders from 1 upwards (height - row), so -2 lies beneath them within
    // a layer.
    cell->SetSortingOrder(-2);
    if (i < static_cast<int>(tilePositions.size()))
      cell->SetPosition({tilePositions[i].x, tilePositions[i].y, 0});
    cell->AddComponent<BlockBoardTile>()->Init(i);
  }
}

void GameScene::StartGame() {
  gameStarted = true;
  currentLimit = level.limit;
}

// Handles the hint clock first and then at most one press per frame. An open popup stops both,
// while the guide, a blast or a skill stops only the hint and the tap: accTime keeps growing, so a
// hint may show as soon as they end.
void GameScene::Update() {
  if (!gameStarted || gameFinished) return;
  // Popups need not report that they closed; a handle whose node is gone is dropped here, and that
  // frees the board.
  std::erase_if(popupStack, [](const engine::Handle<engine::Node>& h) { return !h.IsValid(); });
  if (!popupStack.empty()) return;

  GameMgr& mgr = GameMgr::Instance();
  accTime += engine().time().deltaTime;
  const CommBlast_Section* blast = mgr.BlastSection();
  if (blast != nullptr && accTime >= static_cast<float>(blast->tip_delay) && !mgr.IsGuide &&
      !mgr.IsBombAnim && !mgr.IsSkilling) {
    accTime = 0;
    HighlightRandomMatch();
  }

  if (!engine().input().GetMouseButtonDown()) return;
  // IsFastClick comes last, so a press already refused by a dialog or a flag never reaches it.
  if (DialogMgr::Instance().IsShowDialog() || mgr.IsGuide || mgr.IsBombAnim || mgr.IsSkilling ||
      GameUtils::IsFastClick(GameUtils::MIN_CLICK_DELAY_TIME))
    return;

  // From here the press counts as activity even if it hits no tile: the hint goes away and its
  // delay starts again.
  HideSuggestedHand();
  suggestedMatch = false;
  accTime = 0;
  for (engine::Node* hinted : suggestedMatchBlocks)
    if (hinted != nullptr && hinted->activeInHierarchy())
      if (auto* animator = hinted->GetComponent<engine::Animator>()) animator->SetTrigger("Reset");

  if (mainCamera == nullptr) return;
  const engine::Vec3 world = mainCamera->ScreenToWorldPoint(engine().input().mousePosition());
  // The cell's own tile is usually the answer: with it as the hint, colliders drawn below it are skipped.
  const engine::Vec2 at{world.x, world.y};
  const engine::RaycastHit2D hit = engine::Physics2D::RaycastNear(at, CellCollider(at));
  if (!hit || !hit.node()->CompareTag("Block")) return;
  engine::Node* tile = hit.node();

  // A tile that can be hit but is no longer in the grid is just removed. It costs no move, scores
  // nothing and triggers no gravity.
  if (IndexOf(tile) < 0) {
    if (auto* entity = Entity<TileEntity>(tile)) entity->Explode();
    ReturnToPool(tile);
    return;
  }
  // Boosters advance the tap counters here. Plain tiles do so in DestroyGroup, and only when they
  // have a group, so a wrong tap does not count.
  if (IsBoosterBlock(tile)) {
    ++blockRedPackLimit;
    ++blastRedPackLimit;
    ++blastInterLimit;
    ++mgr.BlockClickCount;
    DestroyBooster(tile, true);
  } else {
    DestroyBlock(tile);
  }
  DotManager::Instance().sendEvent("game_eliminate", DottingType::Tga);
}

// Appends to the list and does not clear it. Tiles already listed are marked as seen first, so
// successive calls can gather several groups without duplicates. A node that is off the grid or is
// no Block adds nothing.
void GameScene::GetMatches(engine::Node* go, std::vector<engine::Node*>& matchedTiles) const {
  const Block* self = BlockOf(go);
  const int idx = IndexOf(go);
  if (self == nullptr || idx < 0) return;
  matchSeen_.assign(tileEntities.size(), 0);
  for (const engine::Node* n : matchedTiles)
    if (const int listed = IndexOf(n); listed >= 0) matchSeen_[listed] = 1;
  MatchFrom(idx, self->type, matchedTiles);
}

// Depth first, up, down, left, right: a cell is listed when first reached, and only if a neighbour
// shares its colour (a lone tile is no group).
void GameScene::MatchFrom(int idx, BlockType type, std::vector<engine::Node*>& matchedTiles) const {
  const int x = idx % level.width, y = idx / level.width;
  const int nx[4] = {x, x, x - 1, x + 1};
  const int ny[4] = {y - 1, y + 1, y, y};
  int same[4] = {-1, -1, -1, -1};
  bool any = false;
  for (int k = 0; k < 4; ++k) {
    if (!IsValidTileEntity(nx[k], ny[k])) continue;
    const int cell = nx[k] + ny[k] * level.width;
    const Block* b = BlockOf(tileEntities[cell]);
    if (b != nullptr && b->type == type) {
      same[k] = cell;
      any = true;
    }
  }
  // Can only end the starting cell's search: any cell reached by recursion has at least the
  // neighbour it was reached from.
  if (!any) return;
  if (matchSeen_[idx] == 0) {
    matchSeen_[idx] = 1;
    matchedTiles.push_back(tileEntities[idx]);
  }
  // The mark is tested again here because an earlier branch may have listed the cell meanwhile. In
  // a 2 by 2 group tapped at its top left, the walk goes down, right, then up to the top right
  // cell, so the start's own right branch is skipped.
  for (const int cell : same)
    if (cell >= 0 && matchSeen_[cell] == 0) MatchFrom(cell, type, matchedTiles);
}

void GameScene::DestroyBlock(engine::Node* blockToDestroy) {
  // Taken out of the member while in use, so that a tap handled inside this one gets a list of its own.
  std::vector<engine::Node*> group = std::move(groupBuffer_);
  group.clear();
  GetMatches(blockToDestroy, group);
  DestroyGroup(blockToDestroy, group);
  // Handing the list back keeps its capacity for the next tap.
  groupBuffer_ = std::move(group);
}

// Has three outcomes: no group means a penalty and no gravity; a group too small for a booster
// goes at once; a larger one flies together and is replaced by the booster. The last two each
// spend one move and start one gravity routine.
void GameScene::DestroyGroup(engine::Node* blockToDestroy, const std::vector<engine::Node*>& group) {
  const int blockIdx = IndexOf(blockToDestroy);
  GameMgr& mgr = GameMgr::Instance();

  if (group.empty()) {
    if (auto* animator = blockToDestroy->GetComponent<engine::Animator>())
      animator->SetTrigger(engine::AnimatorTriggers::kNoMatches);
    SoundManager::Instance()->PlaySounds(SoundConst::kClickWrong);
    SdkManager::Instance().vibrator(SdkManager::kShortVibrationMs);
    ApplyPenalty();
    return;
  }
  SoundManager::Instance()->PlaySounds(SoundConst::kClickRight);
  SdkManager::Instance().vibrator(SdkManager::kShortVibrationMs);
  ++blockRedPackLimit;
  ++blastRedPackLimit;
  ++blastInterLimit;
  ++mgr.BlockClickCount;
  const int boosterType = CheckBooster(static_cast<int>(group.size()));
  if (boosterType < 0) {
    int score = 0;
    for (engine::Node* tile : group) {
      // The index has to be read before the tile leaves its slot. If a tile was already cleared as
      // another's neighbour, the index is -1 and both calls give 0, so nothing is scored twice.
      const int cell = IndexOf(tile);
      score += DestroyConnectedStones(cell);
      score += DestroyTileEntity(tile, cell, true, true);
    }
    gameState.score += score;
    PerformMove(true);
    engine().routines().Start(this, ApplyGravityAsync(0.2f));
    return;
  }

  // The group flies into the tapped cell, which then holds the new booster. Taps wait while it forms
  // (IsBombAnim), so one formation's score gathers in `formingScore_` at a time.
  mgr.IsBombAnim = true;
  const engine::Vec2 target = tilePositions[blockIdx];
  for (engine::Node* tile : group) {
    // Tiles keep their grid slots while they fly, which is how each finds its own cell, and the
    // stones around it, on arrival.
    engine::DOMove(tile, {target.x, target.y, 0}, 0.3f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([this, tile] {
          const int cell = IndexOf(tile);
          formingScore_ += DestroyConnectedStones(cell);
          formingScore_ += DestroyTileEntity(tile, cell, true, true);
        });
  }
  SoundManager::Instance()->PlaySounds(SoundConst::kSpecialItemCreated);
  // The timer must outlast the 0.3 s tweens. By 0.35 s the tiles have been scored and their slots
  // emptied, the tapped one included, so the booster can take that cell without overwriting a
  // tile.
  engine().scheduler().After(this, 0.35, [this, boosterType, blockIdx] {
    engine::Node* booster = nullptr;
    if (ObjectPool* pool = GetBoosterPool(boosterType)) booster = pool->GetObject();
    CreateBooster(booster, blockIdx);
    // Reads the gathered score and zeroes it in one step, so the next booster starts from nothing.
    UpdateScore(std::exchange(formingScore_, 0));
    PerformMove(true);
    engine().routines().Start(this, ApplyGravityAsync(0.3f));
  });
}

// Returns the tile's score without adding it to gameState; that is left to the caller. Type, score
// and position are all read before the node goes back to its pool, where it may be reused. A
// negative index or null tile is worth 0.
int GameScene::DestroyTileEntity(engine::Node* tileEntity, int tileIndex, bool /*playSound*/,
                                 bool playEffect) {
  if (tileIndex < 0 || tileEntity == nullptr) return 0;
  const Block* block = BlockOf(tileEntity);
  if (block != nullptr) ++gameState.collectedBlocks[block->type];
  const auto* entity = Entity<TileEntity>(tileEntity);
  const int score = entity != nullptr ? gameConfig.GetScore(*entity) : gameConfig.defaultTileScore;
  if (playEffect && block != nullptr && IsColor(block->type)) {
    const engine::Vec3 at = tileEntity->position();
    if (ObjectPool* pool = gamePools->BlockParticlesPool(block->type)) {
      if (engine::Node* effect = pool->GetObject()) {
        effect->SetPosition(at);
        // The effect returns to its pool by itself after a second, so nobody has to keep track of
        // it.
        if (auto* pooled = effect->GetComponent<PooledObject>()) pooled->ReturnAfter(1.0f);
      }
    }
    EnergyMgr& energy = EnergyMgr::Instance();
    energy.Enqueue(*block);
    // Each coloured tile is queued for the energy meter, but the flying spark is shown only when
    // its colour is the one the meter currently names.
    if (energy.GetBlockType() == block->type && gamePools->blockEnergyParticlesPool != nullptr)
      energy.BlockEffect(gamePools->blockEnergyParticlesPool->GetObject(), at, [] {});
  }
  if (auto* e = Entity<TileEntity>(tileEntity)) e->Explode();
  // The slot is emptied before the node is returned, so the grid does not point at a tile another
  // cell may receive.
  tileEntities[tileIndex] = nullptr;
  ReturnToPool(tileEntity);
  return score;
}

// Clears Ball and Stone tiles in the four adjacent cells only; it does not spread from one stone
// to the next. Neighbours beyond the edge fail the range test, so a corner cell looks at two.
int GameScene::DestroyConnectedStones(int idx) {
  if (idx < 0) return 0;
  const int x = idx % level.width, y = idx / level.width;
  const int nx[4] = {x, x, x - 1, x + 1};
  const int ny[4] = {y - 1, y + 1, y, y};
  int score = 0;
  for (int k = 0; k < 4; ++k) {
    if (!IsValidTileEntity(nx[k], ny[k])) continue;
    engine::Node* n = TileAt(nx[k], ny[k]);
    const Block* b = BlockOf(n);
    if (b != nullptr && (b->type == BlockType::Ball || b->type == BlockType::Stone))
      score += DestroyTileEntity(n, nx[k] + ny[k] * level.width, true, true);
  }
  return score;
}

// Only levels limited by moves count down, and the count stops at 0.
void GameScene::PerformMove(bool updateLimits) {
  if (updateLimits && level.limitType == LimitType::Moves) currentLimit = std::max(currentLimit - 1, 0);
}

void GameScene::UpdateScore(int score) {
  gameState.score += score;
}

// Gravity runs after `seconds` and the energy check at 0.8 s in total, whatever the delay, so
// `seconds` should not exceed 0.8. The red packet check follows at once for 0.2 and 0.1 s later
// for 0.3, at about 0.9 s.
engine::Routine GameScene::ApplyGravityAsync(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  ApplyGravity();
  co_await engine::WaitForSeconds(0.8 - seconds);
  EnergyMgr::Instance().Check(*this);
  // The small tolerance keeps a rounding remainder from costing an extra wait.
  if (seconds - 0.2f > 1e-6f) co_await engine::WaitForSeconds(seconds - 0.2);
  CheckRedPackLogic(true);
}

void GameScene::ApplyGravity() {
  const int width = level.width, height = level.height;
  // Stones never move and new tiles only fill cells that were empty, so the tile a cell holds now
  // tells whether it holds a stone; a cell is only asked when the answer matters.
  const auto isStone = [this](int idx) { return IsStoneBlock(tileEntities[idx]); };
  // Bottom up, each tile falls to the lowest empty cell below it short of a stone (empty blocks let
  // it pass). Those cells, met or left behind by the scan, come in rising order: a queue holds them,
  // emptied at a stone. What it holds at the top is the empty cells above the column's highest stone.
  openRows_.resize(static_cast<size_t>(std::max(height, 0)));
  refillCounts_.assign(static_cast<size_t>(std::max(width, 0)), 0);
  for (int x = 0; x < width; ++x) {
    size_t head = 0, tail = 0;
    for (int y = height - 1; y >= 0; --y) {
      const int idx = x + y * width;
      engine::Node* tile = tileEntities[idx];
      if (tile == nullptr) {
        // A row enters the queue at most once, either found empty or vacated by a fall, so
        // `height` slots are enough.
        openRows_[tail++] = y;
        continue;
      }
      if (head == tail) continue;  // nothing open below: it stays, and a stone here changes nothing
      // Cells still open beneath a stone are given up, because new tiles come only from the top
      // and cannot pass it.
      if (isStone(idx)) {
        head = tail = 0;
        continue;
      }
      if (IsEmptyBlock(tile)) continue;
      // Take a column, top to bottom, of A, empty, B, empty, empty. Rows 4 and 3 are queued; B
      // falls to 4 and queues row 2; row 1 is queued; A falls to 3 and queues row 0. Rows 2, 1 and
      // 0 remain, so three tiles are refilled.
      const int target = openRows_[head++];
      openRows_[tail++] = y;
      tileEntities[x + target * width] = tile;
      tileEntities[idx] = nullptr;
      FallTo(tile, tilePositions[x + target * width]);
    }
    refillCounts_[static_cast<size_t>(x)] = static_cast<int>(tail - head);
  }
  for (int x = 0; x < width; ++x) {
    int n = refillCounts_[static_cast<size_t>(x)];
    if (n == 0) continue;
    const engine::Vec2 top = tilePositions[x];
    // Stops at the highest stone, the same limit that bounded the count above, so n matches the
    // empty cells met here.
    for (int y = 0; y < height && !isStone(x + y * width); ++y) {
      const int idx = x + y * width;
      if (tileEntities[idx] == nullptr) {
        engine::Node* tile = CreateNewBlock();
        if (tile == nullptr) continue;
        // Start heights shrink as the target row sinks. For three empty cells in rows 0 to 2 the
        // tiles start 3, 2 and 1 steps above the top row, so each falls three steps and they do
        // not overlap.
        tile->SetPosition({top.x, top.y + (blockHeight + verticalSpacing) * static_cast<float>(n), 0});
        tile->SetLocalEulerAngles({});
        FallTo(tile, tilePositions[idx]);
        tileEntities[idx] = tile;
        --n;
      }
      // Tiles that were already there are included, since a fall may have changed their row.
      SetOrder(tileEntities[idx], y);
    }
  }
  SoundManager::Instance()->PlaySounds(SoundConst::kCubeLand);
  // Taps are accepted again from here, while the tiles may still be falling: the grid is already
  // final and the tweens only move the nodes to match it.
  GameMgr::Instance().IsBombAnim = false;
}

// The null test is essential: empty cells hold null, so a search for null would otherwise return
// the first empty cell.
int GameScene::IndexOf(const engine::Node* tile) const {
  if (tile == nullptr) return -1;
  for (size_t i = 0; i < tileEntities.size(); ++i)
    if (tileEntities[i] == tile) return static_cast<int>(i);
  return -1;
}

engine::Node* GameScene::TileAt(int x, int y) const {
  return IsValidTileEntity(x, y) ? tileEntities[x + y * level.width] : nullptr;
}

// Relies on the colours being the first five values of BlockType; a change in that order would
// alter the result silently.
bool GameScene::IsColorBlock(const engine::Node* n) {
  const Block* b = BlockOf(n);
  return b != nullptr && static_cast<int>(b->type) < 5;
}
bool GameScene::IsEmptyBlock(const engine::Node* n) {
  const Block* b = BlockOf(n);
  return b != nullptr && b->type == BlockType::Empty;
}
bool GameScene::IsStoneBlock(const engine::Node* n) {
  const Block* b = BlockOf(n);
  return b != nullptr && b->type == BlockType::Stone;
}
bool GameScene::IsBoosterBlock(const engine::Node* n) {
  return Entity<Booster>(n) != nullptr;
}
bool GameScene::IsRedBag(const engine::Node* n) {
  const Booster* b = Entity<Booster>(n);
  return b != nullptr && b->type == BoosterType::RedBagBooster;
}

const engine::BoxCollider2D* GameScene::CellCollider(engine::Vec2 world) const {
  const int width = level.width, height = level.height;
  const float pitchX = blockWidth + horizontalSpacing, pitchY = blockHeight + verticalSpacing;
  if (tilePositions.empty() || !(pitchX > 0) || !(pitchY > 0)) return nullptr;
  // Rounding picks the nearest column centre: with the first at -3 and a step of 1, a point at
  // -0.6 gives 2.4 and so column 2. Rows are subtracted the other way round because they run
  // downwards.
  const float fx = std::round((world.x - tilePositions[0].x) / pitchX);
  const float fy = std::round((tilePositions[0].y - world.y) / pitchY);
  // The range is tested on the floats, before the casts, as converting an out-of-range value to
  // int is undefined. The negated form also rejects NaN.
  if (!(fx >= 0 && fx < static_cast<float>(width) && fy >= 0 && fy < static_cast<float>(height)))
    return nullptr;
  const engine::Node* tile = TileAt(static_cast<int>(fx), static_cast<int>(fy));
  return tile != nullptr ? tile->GetComponent<engine::BoxCollider2D>() : nullptr;
}

// Uses the cell's resting place, so the answer holds even while its tile is falling or the cell is
// empty. A bad index or missing camera gives the zero point.
engine::Vec2 GameScene::CellScreenPoint(int idx) const {
  if (mainCamera == nullptr || idx < 0 || idx >= static_cast<int>(tilePositions.size())) return {};
  return mainCamera->WorldToScreenPoint({tilePositions[idx].x, tilePositions[idx].y, 0});
}

void GameScene::ReturnToPool(engine::Node* tile) {
  if (auto* pooled = tile->GetComponent<PooledObject>()) pooled->Return();
}

void GameScene::FallTo(engine::Node* tile, engine::Vec2 target) {
  // blockFallSpeed is passed as the tween's duration: a larger value means a slower fall, and long
  // and short falls take equal time.
  engine::DOMove(tile, {target.x, target.y, 0}, blockFallSpeed)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([tile] {
        // The tile may have been switched off by the time the callback runs, so the landing
        // animation is limited to active ones.
        if (tile->activeInHierarchy())
          if (auto* animator = tile->GetComponent<engine::Animator>())
            animator->SetTrigger(engine::AnimatorTriggers::kFalling);
      });
}

void GameScene::FitBoardArea(BgManager* background) {
  if (tilePositions.empty()) return;
  // The tile centres span the grid; the outer tiles' halves and the inset complete the area.
  const engine::Vec2 first = tilePositions.front(), last = tilePositions.back();
  // With centres from -3 to 3, a block width of 1 and an inset of 0.25, each side gains 0.75 and
  // the area spans -3.75 to 3.75.
  const float halfW = blockWidth / 2 + boardInset, halfH = blockHeight / 2 + boardInset;
  const engine::WorldRect area{{std::min(first.x, last.x) - halfW, std::min(first.y, last.y) - halfH},
                               {std::max(first.x, last.x) + halfW, std::max(first.y, last.y) + halfH}};
  if (tileClip != nullptr) tileClip->SetWorldRect(area);
  if (background != nullptr) background->FitBoard(area);
}

// Higher rows are drawn over lower ones: in a board 9 high, row 0 gets 9 and row 8 gets 1.
void GameScene::SetOrder(engine::Node* tile, int row) {
  if (tile != nullptr) tile->SetSortingOrder(level.height - row);
}

}  // namespace candrel
