/*
 * Keeps a saved index into the remote list of picture pairs and puts the chosen pair on the
 * background and frame renderers. Awake finds the nodes and Start subscribes to two messages: one
 * shows the saved pair, the other moves on to the next. Both go through ShowPair, which checks the
 * entry before touching a picture. FitBoard is separate from the pairs and scales the frame around
 * a given board area.
 */
#include "board/dressing/BgManager.h"

#include <cmath>
#include <utility>

#include "board/dressing/BlockBoardLock.h"
#include "economy/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/DebugUtils.h"

namespace candrel {
namespace {

// Idx and SetIdx share this key; changing it sends players back to pair 0, the default.
constexpr const char* kIdxKey = "BG_IDX";

}  // namespace

bool BgManager::Configure(const engine::JsonValue& settings, std::string& error) {
  using engine::settings::String;
  if (!String(settings, "Background", backgroundPath_, error) ||
      !String(settings, "BlockBoard", blockBoardPath_, error) ||
      !String(settings, "Energy", energyPath_, error) ||
      !engine::settings::Number(settings, "FrameOpening", frameOpening, error))
    return false;
  // Written as a negation so that NaN is refused too. FitBoard divides by this share, so zero must
  // not get through.
  if (!(frameOpening > 0 && frameOpening <= 1)) {
    error = "FrameOpening: expected a share of the frame's width above 0 and at most 1";
    return false;
  }
  return true;
}

void BgManager::Awake() {
  const auto find = [this](const std::string& path) -> engine::Node* {
    engine::Node* n = node()->Find(path);
    if (n == nullptr) engine::LogError("BgManager: no node at '" + path + "'");
    return n;
  };
  engine::Node* bg = find(backgroundPath_);
  engine::Node* board = find(blockBoardPath_);
  // Either pointer stays null when its node or renderer is missing, and the methods below test for
  // that before drawing.
  Background = bg != nullptr ? bg->GetComponent<engine::SpriteRenderer>() : nullptr;
  BlockBoard = board != nullptr ? board->GetComponent<engine::SpriteRenderer>() : nullptr;
  Energy = find(energyPath_);
}

void BgManager::Start() {
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_BACKGROUND_INIT, &BgManager::InitBackground);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_BACKGROUND_SWITCH, &BgManager::SwitchBackground);
}

// A set pkSection wins over the remote configuration. The result is borrowed from its owner and
// may be null, so callers fetch it afresh and check it.
const CommPK_Section* BgManager::PKSection() const {
  if (pkSection) return pkSection.get();
  return DataManager::Instance().CommConfig().PK_Section.get();
}

int BgManager::Idx() const {
  return ProfileManager::Instance()->GetInt(kIdxKey, 0);
}

void BgManager::SetIdx(int idx) {
  ProfileManager::Instance()->SaveInt(kIdxKey, idx);
}

void BgManager::InitBackground(const ParamList&) {
  const CommPK_Section* pk = PKSection();
  if (pk == nullptr) {
    engine::LogError("BgManager: the remote battle settings have not arrived");
    return;
  }
  // A negative index can only come from a damaged preference; it starts over like a stale one.
  if (Idx() >= static_cast<int>(pk->pk_bkgs.size()) || Idx() < 0) SetIdx(0);
  ShowPair(Idx(), "游戏场景-初始化");
}

void BgManager::SwitchBackground(const ParamList&) {
  const CommPK_Section* pk = PKSection();
  if (pk == nullptr) {
    engine::LogError("BgManager: the remote battle settings have not arrived");
    return;
  }
  const int level = DataManager::Instance().CurrentLevel();
  if (level < 0) {
    engine::LogError("BgManager: the current level is not known yet; the background stays");
    return;
  }
  // The zero test must come first, since a remainder by zero is undefined. With a delta of 5,
  // level 10 moves on and level 11 does not; level 0 counts as a multiple.
  if (pk->bkg_change_delta == 0 || level % pk->bkg_change_delta != 0) return;
  int idx = Idx() + 1;
  // Wraps at the end of the list: with four pairs, 3 becomes 4 and then 0. The sign test catches a
  // damaged saved index, such as −7 stepping to −6.
  if (idx >= static_cast<int>(pk->pk_bkgs.size()) || idx < 0) idx = 0;
  // Saved before the entry is checked, so a malformed pair leaves the old pictures up and the next
  // switch moves past it.
  SetIdx(idx);
  ShowPair(idx, "游戏场景-切换");
}

bool BgManager::ShowPair(int idx, const char* what) {
  const CommPK_Section* pk = PKSection();
  if (pk == nullptr || idx < 0 || idx >= static_cast<int>(pk->pk_bkgs.size())) {
    engine::LogError("BgManager: no background pair " + std::to_string(idx));
    return false;
  }
  const std::string& entry = pk->pk_bkgs[idx];
  const size_t bar = entry.find('|');
  // Exactly one bar is accepted: "a|b" passes, while "ab" and "a|b|c" are refused. Returning
  // before either sprite is assigned keeps the background and frame from coming from different
  // pairs.
  if (bar == std::string::npos || entry.find('|', bar + 1) != std::string::npos) {
    engine::LogWarning("BgManager: background pair \"" + entry + "\" is not two names joined by '|'");
    return false;
  }
  const std::string scene = entry.substr(0, bar);
  const std::string frame = entry.substr(bar + 1);
  if (Background != nullptr) Background->sprite = std::string(kPicturePrefix) + scene;
  if (BlockBoard != nullptr) BlockBoard->sprite = std::string(kPicturePrefix) + frame;
  DebugUtils::Log(std::string(what) + " " + std::to_string(idx) + " " + scene + " " + frame, LogType::Normal,
                  LogColor::Yellow);
  return true;
}

engine::Vec3 BgManager::GetEnergyPosition(float scaleFactor) const {
  if (Energy == nullptr) {
    engine::LogError("BgManager: no energy node; the meter sits at the origin");
    return {};
  }
  return Energy->position() * scaleFactor;
}

void BgManager::FitBoard(engine::WorldRect area) {
  const engine::Vec2 size = area.max - area.min;
  const engine::Vec2 centre = (area.min + area.max) * 0.5f;
  if (BlockBoard != nullptr) {
    // The picture's size at scale 1 is `size` (SpriteRenderer), so the node's scale stays as it is.
    const engine::Vec3 s = BlockBoard->node()->lossyScale();
    // Dividing by the opening grows the picture until its hole matches the area, and dividing by
    // the node's scale cancels what drawing multiplies back in. For a width of 8, an opening of
    // 0.8 and a scale of 2, the size is 5, drawn 10 wide with a hole of 8. The same share serves
    // the height. A mirrored node counts by its absolute scale, and a zero scale is treated as 1.
    BlockBoard->size = {size.x / frameOpening / (s.x != 0 ? std::abs(s.x) : 1),
                        size.y / frameOpening / (s.y != 0 ? std::abs(s.y) : 1)};
    // Only x and y follow the board; the frame keeps its own depth.
    BlockBoard->node()->SetPosition({centre.x, centre.y, BlockBoard->node()->position().z});
  }
  // The lock gets the bare area, not the enlarged frame size, so its mask covers just the opening.
  if (auto* lock = node()->GetComponentInChildren<BlockBoardLock>(true)) lock->Cover(area);
}

}  // namespace candrel
