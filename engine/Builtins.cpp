#include "engine/Builtins.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Physics2D.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"

namespace engine {

void RegisterBuiltinComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<BoxCollider2D>();
  registry.Register<SpriteRenderer>();
  registry.Register<Animator>();
  registry.Register<Image>();
  registry.Register<Text>();
}

}  // namespace engine
