/*
 * Maps between screen pixels and world units for an orthographic view, and runs the camera shake.
 * Both conversions start from eye(), the node's position plus the current shake offset, and scale
 * by half extents taken from orthographicSize and the device's aspect. Shake sets the amplitude
 * and timer, Update counts the timer down, and PlaceShake derives the offset from what is left.
 */
#include "engine/scene2d/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"

namespace engine {

int Screen::width() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->device().ScreenWidth() : 0;
}

int Screen::height() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->device().ScreenHeight() : 0;
}

Camera* Camera::main() {
  Engine* e = Engine::Current();
  if (e == nullptr) return nullptr;
  for (size_t i = 0; i < e->rootCount(); ++i)
    for (Camera* c : e->GetRoot(i)->GetComponentsInChildren<Camera>())
      if (c->enabled() && c->node()->CompareTag("MainCamera")) return c;
  return nullptr;
}

float Camera::aspect() const {
  const int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Vec3 eye = this->eye();
  if (w <= 0 || h <= 0) return {eye.x, eye.y, 0};
  // On a 1080 by 1920 screen with size 5, halfW is 2.8125, so pixel (1080, 1920) lies (2.8125, 5)
  // from the eye and pixel (540, 960) on it.
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {eye.x + (screen.x / w * 2 - 1) * halfW, eye.y + (screen.y / h * 2 - 1) * halfH, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Vec3 eye = this->eye();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // Avoids dividing by zero when the screen has no width or the size is 0.
  if (halfH <= 0 || halfW <= 0) return {};
  return {((world.x - eye.x) / halfW + 1) * 0.5f * w, ((world.y - eye.y) / halfH + 1) * 0.5f * h};
}

Vec3 Camera::eye() const {
  const Vec3 p = node()->position();
  return {p.x + shakeOffset_.x, p.y + shakeOffset_.y, p.z};
}

void Camera::Shake(float amplitude, float seconds) {
  const bool valid = amplitude > 0 && seconds > 0 && std::isfinite(amplitude) && std::isfinite(seconds);
  shakeAmplitude_ = valid ? amplitude : 0;
  shakeDuration_ = shakeLeft_ = valid ? seconds : 0;
  PlaceShake();
}

void Camera::AdvanceShake(float dt) {
  // A zero frame time leaves the shake where it is.
  if (shakeLeft_ <= 0 || !(dt > 0) || !std::isfinite(dt)) return;
  shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
  PlaceShake();
}

void Camera::PlaceShake() {
  if (shakeLeft_ <= 0) {
    shakeOffset_ = {0, 0};
    return;
  }
  // A jolt to one side at once, then two unrelated frequencies dying away on the square of the time
  // left, so the view settles softly instead of stopping dead.
  constexpr float kTwoPi = 6.28318531f;
  const float t = shakeDuration_ - shakeLeft_;
  // The return above keeps this from dividing by a zero duration. With half the time left, the
  // amplitude is down to a quarter.
  const float left = shakeLeft_ / shakeDuration_;
  const float a = shakeAmplitude_ * left * left;
  shakeOffset_ = {a * std::cos(kTwoPi * 17.0f * t), a * 0.8f * std::sin(kTwoPi * 23.0f * t)};
}

void Camera::Update() {
  AdvanceShake(engine().time().deltaTime);
}

bool Camera::Configure(const JsonValue& s, std::string& error) {
  // Read into a local so that a rejected size leaves the camera's own unchanged.
  float size = orthographicSize;
  if (!settings::Number(s, "orthographicSize", size, error)) return false;
  if (!(size > 0)) {
    error = "orthographicSize: expected a positive number";
    return false;
  }
  orthographicSize = size;
  return true;
}

}  // namespace engine
