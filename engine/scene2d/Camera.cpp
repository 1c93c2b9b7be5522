#include "engine/scene2d/Camera.h"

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
  const Vec3 eye = node()->position();
  if (w <= 0 || h <= 0) return {eye.x, eye.y, 0};
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {eye.x + (screen.x / w * 2 - 1) * halfW, eye.y + (screen.y / h * 2 - 1) * halfH, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Vec3 eye = node()->position();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  if (halfH <= 0 || halfW <= 0) return {};
  return {((world.x - eye.x) / halfW + 1) * 0.5f * w, ((world.y - eye.y) / halfH + 1) * 0.5f * h};
}

bool Camera::Configure(const JsonValue& s, std::string& error) {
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
