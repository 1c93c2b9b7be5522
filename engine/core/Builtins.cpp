/*
 * Hands the engine's own component classes to a registry, one call for each class. The Engine
 * constructor runs it once for the registry it owns.
 */
#include "engine/core/Builtins.h"

#include "engine/data/Resources.h"
#include "engine/scene2d/Animator.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/ClipRect2D.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/scene2d/Physics2D.h"
#include "engine/scene2d/ScreenBackdrop.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/scene2d/SpriteFade.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

// AudioSource is not in this list because the Engine constructor registers it itself, right after
// this call. A class that uses ENGINE_COMPONENT takes its type name from the class name, so
// renaming one also changes the name prefabs have to use.
void RegisterBuiltinComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<BoxCollider2D>();
  registry.Register<SpriteRenderer>();
  registry.Register<SpriteFade>();
  registry.Register<Animator>();
  registry.Register<ClipRect2D>();
  registry.Register<ScreenBackdrop>();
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
