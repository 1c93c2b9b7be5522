/*
 * Drives a sprite's size and alpha from a single clock, time_. Play rewinds that clock and Advance
 * moves it on; both end in Apply, which works out the look afresh from time_ and the size saved in
 * Awake. Nothing builds up from frame to frame, so a replay starts from the same size.
 */
#include "engine/scene2d/SpriteFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// An absent key succeeds and leaves `out` as it was; a value that is not a string or matches no
// ease name fails with `error` set.
bool EaseSetting(const JsonValue& s, const char* key, Ease& out, std::string& error) {
  const JsonValue* v = uisettings::detail::Present(s, key);
  if (v == nullptr) return true;
  std::string_view name;
  if (uisettings::detail::IsString(*v, name))
    for (int e = 0; e <= static_cast<int>(Ease::InOutFlash); ++e)
      if (name == EaseName(static_cast<Ease>(e))) {
        out = static_cast<Ease>(e);
        return true;
      }
  error = std::string(key) + ": expected an ease name such as \"OutCubic\"";
  return false;
}

}  // namespace

void SpriteFade::Awake() {
  sprite_ = GetComponent<SpriteRenderer>();
  if (sprite_ != nullptr) baseSize_ = sprite_->size;
}

void SpriteFade::Play() {
  time_ = 0;
  finished_ = false;
  Apply();
}

void SpriteFade::Advance(float dt) {
  // The negated test also turns away a NaN step, which would otherwise stay in time_ until the
  // next Play.
  if (finished_ || !(dt > 0) || !std::isfinite(dt)) return;
  time_ += dt;
  Apply();
}

void SpriteFade::Update() {
  Advance(engine().time().deltaTime);
}

void SpriteFade::Apply() {
  if (sprite_ == nullptr) return;
  if (time_ < delay) {
    sprite_->size = baseSize_ * fromScale;
    sprite_->SetAlpha(0);
    return;
  }
  // With delay 0.1 and duration 0.4, time 0.3 gives t = 0.5; a zero duration goes straight to the
  // end without dividing.
  const float t = duration > 0 ? std::min((time_ - delay) / duration, 1.0f) : 1.0f;
  const float grow = Evaluate(scaleEase, t), fade = Evaluate(fadeEase, t);
  sprite_->size = baseSize_ * (fromScale + (toScale - fromScale) * grow);
  sprite_->SetAlpha(std::clamp(fromAlpha + (toAlpha - fromAlpha) * fade, 0.0f, 1.0f));
  finished_ = t >= 1;
}

bool SpriteFade::Configure(const JsonValue& s, std::string& error) {
  return uisettings::Number(s, "delay", delay, error, 0, 1e4f) &&
         uisettings::Number(s, "duration", duration, error, 0, 1e4f) &&
         uisettings::Number(s, "fromScale", fromScale, error, 0, 1e3f) &&
         uisettings::Number(s, "toScale", toScale, error, 0, 1e3f) &&
         uisettings::Number(s, "fromAlpha", fromAlpha, error, 0, 1) &&
         uisettings::Number(s, "toAlpha", toAlpha, error, 0, 1) &&
         EaseSetting(s, "scaleEase", scaleEase, error) && EaseSetting(s, "fadeEase", fadeEase, error);
}

}  // namespace engine
