#include "framework/views/DialogShowStyle.h"

// Each style is a set of value tweens bound to the skin node. A closing animation builds the same
// tweens as the opening, jumps them to their end (the skin shows its open state), and plays them
// backwards: the callback is on the finishing tween's rewind. Starting either direction first kills
// what runs on the skin, so an opening that interrupts a closing keeps the dialog, and a second
// closing does not call its callback twice.

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace candrel {
namespace {

constexpr float kTravel = 1000;  // design pixels the "From" styles start away
constexpr float kTurn = 360;     // degrees: a whole turn, so the dialog ends upright

}  // namespace

ShowStyleTweens TweensOf(DialogShowStyle style) {
  ShowStyleTweens t;
  const int v = static_cast<int>(style);
  switch (style) {
    case DialogShowStyle::Normal:
    case DialogShowStyle::Custom:
      return t;
    case DialogShowStyle::NormalAlpha:
      t.fade = true;
      return t;
    case DialogShowStyle::CenterToBig:
    case DialogShowStyle::CenterToBigAlpha:
      t.scale = true;
      t.fade = style == DialogShowStyle::CenterToBigAlpha;
      return t;
    case DialogShowStyle::SomeplaceToBig:
    case DialogShowStyle::SomeplaceToBigAlpha:
      t.move = t.randomStart = t.scale = true;
      t.fade = style == DialogShowStyle::SomeplaceToBigAlpha;
      return t;
    case DialogShowStyle::CenterToBigRotate:
    case DialogShowStyle::CenterToBigRotateAlpha:
      t.scale = t.rotate = true;
      t.fade = style == DialogShowStyle::CenterToBigRotateAlpha;
      return t;
    default:
      break;
  }
  // FromTop (8) .. FromRightRotateAlpha (23): pairs of (plain, Alpha) for top, down, left, right,
  // first moving only, then turning as well.
  t.move = true;
  const int i = v - static_cast<int>(DialogShowStyle::FromTop);
  const int side = (i / 2) % 4;
  const engine::Vec2 offsets[] = {{0, kTravel}, {0, -kTravel}, {-kTravel, 0}, {kTravel, 0}};
  t.from = offsets[side];
  t.rotate = i >= 8;
  t.fade = (i % 2) == 1;
  // FromTopRotate and FromDownRotate fade like their Alpha twins.
  if (style == DialogShowStyle::FromTopRotate || style == DialogShowStyle::FromDownRotate) t.fade = true;
  return t;
}

void StartShowDialog(engine::Node* skin, DialogShowStyle style, float duration, bool isClockwise, bool open,
                     std::function<void()> done) {
  const ShowStyleTweens t = TweensOf(style);
  if (skin == nullptr || (!t.move && !t.scale && !t.rotate && !t.fade)) {
    if (done) done();
    return;
  }
  engine::KillTweensOf(skin);
  skin->SetActive(true);
  std::vector<engine::TweenRef> tweens;
  engine::TweenRef finishing;
  if (t.move) {
    engine::Vec2 from = t.from;
    if (t.randomStart) {
      auto* rect = skin->GetComponent<engine::RectTransform>();
      const engine::Vec2 size = rect != nullptr ? rect->size() : engine::Vec2{};
      engine::Random& random = skin->engine().random();
      from = {random.Range(0.0f, size.x), random.Range(0.0f, size.y)};
    }
    const engine::Vec3 z = skin->localPosition();
    if (open) skin->SetLocalPosition({from.x, from.y, z.z});  // the tween moves it from the next frame
    finishing = engine::DOValue(skin, 0, 1, duration, [skin, from, z](float k) {
                  skin->SetLocalPosition({from.x * (1 - k), from.y * (1 - k), z.z});
                }).SetEase(engine::Ease::InOutSine);
    tweens.push_back(finishing);
  }
  if (t.scale) {
    if (open) skin->SetLocalScale({0, 0, 1});
    engine::TweenRef scale = engine::DOValue(skin, 0, 1, duration, [skin](float s) {
                               skin->SetLocalScale({s, s, 1});
                             }).SetEase(engine::Ease::Linear);
    if (!t.move) finishing = scale;
    tweens.push_back(scale);
  }
  if (t.rotate) {
    if (open) skin->SetLocalEulerAngles({});
    const float turn = isClockwise ? -kTurn : kTurn;  // positive z turns counter-clockwise
    tweens.push_back(engine::DOValue(skin, 0, turn, duration, [skin](float a) {
                       skin->SetLocalEulerAngles({0, 0, a});
                     }).SetEase(engine::Ease::InOutSine));
  }
  if (t.fade) {
    auto* group = skin->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = skin->AddComponent<engine::CanvasGroup>();
    if (open) group->SetAlpha(0);
    engine::TweenRef fade = engine::DOValue(skin, 0, 1, duration, [group](float a) {
                              group->SetAlpha(a);
                            }).SetEase(engine::Ease::OutQuad);
    if (!t.move && !t.scale) finishing = fade;
    tweens.push_back(fade);
  }
  // The callback is held once, by the finishing tween; the others only move values.
  if (open) {
    finishing.OnComplete([done = std::move(done)] {
      if (done) done();
    });
  } else {
    for (engine::TweenRef& tween : tweens) tween.SetAutoKill(false).Goto(duration).PlayBackwards();
    finishing.OnRewind([skin, done = std::move(done)] {
      engine::KillTweensOf(skin);
      if (done) done();
    });
  }
}

}  // namespace candrel
