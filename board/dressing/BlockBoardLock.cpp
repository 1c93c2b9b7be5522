/*
 * Shows or hides a dimming mask over the board and sets the flag that holds taps, both driven by
 * one message. Awake places the canvas, finds the mask and remembers its full alpha, which Lock
 * later fades to. Cover converts a world area into canvas space to lay the mask over it.
 */
#include "board/dressing/BlockBoardLock.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/Camera.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/GameMgr.h"

namespace candrel {

bool BlockBoardLock::Configure(const engine::JsonValue& settings, std::string& error) {
  return engine::settings::String(settings, "Mask", maskPath_, error);
}

void BlockBoardLock::Awake() {
  node()->SetSortingLayer(kSortingLayer);
  node()->SetSortingOrder(kSortingOrder);
  auto* canvas = GetComponent<engine::Canvas>();
  if (canvas == nullptr) canvas = node()->AddComponent<engine::Canvas>();
  canvas->sortingLayer = kSortingLayer;
  canvas->sortingOrder = kSortingOrder;
  Mask = node()->Find(maskPath_);
  if (Mask == nullptr) {
    engine::LogError("BlockBoardLock: no mask at '" + maskPath_ + "'");
    return;
  }
  dim_ = Mask->GetComponent<engine::Image>();
  // Taken here, before any fade alters the image, because Lock restores this value.
  if (dim_ != nullptr) dimAlpha_ = dim_->alpha();
}

void BlockBoardLock::Start() {
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_BLOCKBOARD_LOCK, &BlockBoardLock::Lock);
}

void BlockBoardLock::Lock(const ParamList& args) {
  const bool* locked = MsgArg<bool>(args, 0, MsgNameDefine::MSG_BLOCKBOARD_LOCK);
  if (locked == nullptr) return;
  if (Mask != nullptr) {
    // Must be read before SetActive changes the state. A second lock message while the mask is up
    // then does not replay the fade; it goes straight to full alpha.
    const bool fadeIn = *locked && !Mask->activeSelf();
    Mask->SetActive(*locked);
    if (dim_ != nullptr) {
      // A fade still running would overwrite the alpha set next.
      engine::KillTweensOf(dim_);
      dim_->SetAlpha(fadeIn ? 0 : dimAlpha_);
      if (fadeIn) engine::DOFade(dim_, dimAlpha_, kFadeInSeconds);
    }
  }
  // Set outside the mask check, so taps are held and freed even when no mask was found.
  GameMgr::Instance().IsSkilling = *locked;
}

void BlockBoardLock::Cover(engine::WorldRect area) {
  const engine::Camera* camera = engine::Camera::main();
  auto* rect = Mask != nullptr ? Mask->GetComponent<engine::RectTransform>() : nullptr;
  if (camera == nullptr || rect == nullptr) {
    engine::LogError("BlockBoardLock: the mask needs a RectTransform and the scene a main camera");
    return;
  }
  // Canvas space is the screen in design pixels, as the camera's screen points are.
  const engine::Vec2 a = camera->WorldToScreenPoint({area.min.x, area.min.y, 0});
  const engine::Vec2 b = camera->WorldToScreenPoint({area.max.x, area.max.y, 0});
  // Screen corners (100, 200) and (500, 700) give a 400 × 500 mask centred on (300, 450).
  rect->SetSize(b - a);
  rect->SetCanvasPosition((a + b) * 0.5f);
}

}  // namespace candrel
