#include "board/dressing/BlockBoardLock.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/GameMgr.h"

namespace candrel {

bool BlockBoardLock::Configure(const engine::JsonValue& settings, std::string& error) {
  return engine::settings::String(settings, "Mask", maskPath_, error);
}

void BlockBoardLock::Awake() {
  node()->SetSortingLayer(kSortingLayer);
  node()->SetSortingOrder(kSortingOrder);
  Mask = node()->Find(maskPath_);
  if (Mask == nullptr) engine::LogError("BlockBoardLock: no mask at '" + maskPath_ + "'");
}

void BlockBoardLock::Start() {
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_BLOCKBOARD_LOCK, &BlockBoardLock::Lock);
}

void BlockBoardLock::Lock(const ParamList& args) {
  const bool* locked = MsgArg<bool>(args, 0, MsgNameDefine::MSG_BLOCKBOARD_LOCK);
  if (locked == nullptr) return;
  if (Mask != nullptr) Mask->SetActive(*locked);
  GameMgr::Instance().IsSkilling = *locked;
}

}  // namespace candrel
