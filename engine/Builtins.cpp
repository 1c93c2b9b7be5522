/*
 * Registers the engine's own component types with the registry it is given, one call per type, and
 * keeps no state of its own.
 */
#include "engine/Builtins.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/HollowOutMask.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Slider.h"
#include "engine/SpriteRenderer.h"

namespace engine {

// A type left out here still compiles without complaint, so a new built-in component has to be
// added by hand, together with the header that defines it.
void RegisterBuiltinComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<BoxCollider2D>();
  registry.Register<SpriteRenderer>();
  registry.Register<Animator>();
  registry.Register<Image>();
  registry.Register<Text>();
  registry.Register<RectTransform>();
  registry.Register<Canvas>();
  registry.Register<CanvasGroup>();
  registry.Register<Button>();
  registry.Register<Slider>();
  registry.Register<GridLayoutGroup>();
  registry.Register<VerticalLayoutGroup>();
  registry.Register<HollowOutMask>();
  registry.Register<SkeletonAnimation>();
  registry.Register<ParticleSystem>();
}

}  // namespace engine
