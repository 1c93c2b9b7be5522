#pragma once
// Tweens: timed changes of a target's value (a node's transform, an alpha, any float through a
// setter) and sequences of them, ticked once per frame by the engine's TweenManager.
//
//   engine::DOScale(panel, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([] { ... });
//   engine::Sequence s = engine::DOSequence(owner);
//   s.Append(engine::DOMoveY(coin, 2.0f, 0.4f)).Join(engine::DOFade(image, 0.0f, 0.4f)).AppendCallback(fn);
//
// A tween is bound to its target and dies with it, silently. Handles are weak: every call on a
// dead handle is a no-op. Timing rules, callback order and re-entrancy are described at the top of
// TweenWorld.cpp, TweenStep.cpp and TweenSequence.cpp. Unless SetEase says otherwise a tween eases
// with the manager's default ease (OutQuad); shakes and sequences run linearly.
//
// The sources: TweenWorld/TweenStep/TweenSequence.cpp run the tweens (the internal TweenCore.h and
// TweenWorld.h hold their state), TweenRef.cpp and TweenManager.cpp are the handles and the manager,
// TweenNode/TweenPath/TweenShake/TweenValue.cpp are the tween kinds with their factories.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/Ease.h"

namespace engine {

class Node;
class TweenManager;

namespace detail {
struct TweenCore;
class TweenWorld;
}  // namespace detail

/// How a tween with several loops starts each new loop: from its start values again, by playing the
/// previous loop backwards, or (value tweens) by carrying on from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

/// A weak handle to a tween. Setters chain; on a dead handle they (and every control) do nothing.
class TweenRef {
 public:
  TweenRef() = default;

  /// `overshootOrAmplitude` and `period` are the ease's parameters (see engine::Evaluate).
  TweenRef& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
  /// Seconds on the tween's own clock before it starts; counted again by Restart.
  TweenRef& SetDelay(float seconds);
  /// `loops` plays in all (-1: forever).
  TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// True: the tween counts real time and ignores the engine's time scale.
  TweenRef& SetUpdate(bool ignoreTimeScale);
  /// False: the tween stays alive, paused at its end, after completing (for PlayBackwards).
  TweenRef& SetAutoKill(bool autoKill);
  /// The end value is an offset from the start value (captured when the tween starts).
  TweenRef& SetRelative(bool relative = true);
  /// Plays from the given value to the current one instead: the target jumps to the given value now.
  TweenRef& From(bool relative = false);
  /// A tag for KillTweensById.
  TweenRef& SetId(int64_t id);

  // Each callback setter replaces the callback set before it.
  TweenRef& OnStart(SmallFunction<void()> fn);         // once, when it first starts (after its delay)
  TweenRef& OnUpdate(SmallFunction<void()> fn);        // after every step that moved it
  TweenRef& OnStepComplete(SmallFunction<void()> fn);  // each time a loop ends playing forwards
  TweenRef& OnComplete(SmallFunction<void()> fn);      // when it reaches its end playing forwards
  TweenRef& OnRewind(SmallFunction<void()> fn);        // when backwards play (or Rewind) reaches 0
  TweenRef& OnKill(SmallFunction<void()> fn);          // when it is killed, except by its target's death

  /// Kills the tween; with `complete` it first jumps to its end and runs OnComplete.
  void Kill(bool complete = false);
  /// Jumps to the end (an endless tween: the end of its current loop) and completes.
  void Complete();
  TweenRef& Pause();
  TweenRef& Play();
  /// Back to the start values and playing forwards; the delay counts again with `includeDelay`.
  TweenRef& Restart(bool includeDelay = true);
  /// Back to the start values, paused.
  TweenRef& Rewind();
  TweenRef& PlayForward();
  TweenRef& PlayBackwards();
  /// Jumps to `seconds` (loops included, delay excluded); stays paused unless `andPlay`.
  TweenRef& Goto(float seconds, bool andPlay = false);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  /// Seconds played (excluding the delay); within the current loop when `includeLoops` is false.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one loop, or of all loops (infinity for an endless tween).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  friend bool operator==(const TweenRef& a, const TweenRef& b) {
    return a.manager_.SameAs(b.manager_) && a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 protected:
  friend class detail::TweenWorld;
  TweenRef(TweenManager* manager, uint32_t index, uint32_t generation);
  detail::TweenCore* Resolve() const;
  detail::TweenWorld* World() const;

  LifeRef manager_;
  uint32_t index_ = UINT32_MAX;
  uint32_t generation_ = 0;
};

/// A tween made of other tweens and callbacks laid out on a timeline. Items are added before the
/// sequence starts; an added tween belongs to the sequence and no longer plays by itself. A started
/// sequence may still grow at its end (Append, AppendCallback, AppendInterval) until its playhead
/// reaches the end, as long as it is not nested, plays once and keeps the linear ease: the new items
/// play as if they had been there from the start. Anything else on a started sequence is refused
/// (logged).
class Sequence : public TweenRef {
 public:
  Sequence() = default;

  /// At the current end of the timeline.
  Sequence& Append(const TweenRef& tween);
  /// At the start of the last appended tween.
  Sequence& Join(const TweenRef& tween);
  Sequence& Insert(float atSeconds, const TweenRef& tween);
  Sequence& AppendCallback(SmallFunction<void()> fn);
  Sequence& InsertCallback(float atSeconds, SmallFunction<void()> fn);
  Sequence& AppendInterval(float seconds);
  /// Moves everything already added later by `seconds`.
  Sequence& PrependInterval(float seconds);

  // The tween settings again, returning the sequence so that chains keep it.
  Sequence& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0) {
    TweenRef::SetEase(ease, overshootOrAmplitude, period);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    TweenRef::SetDelay(seconds);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    TweenRef::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetUpdate(bool ignoreTimeScale) {
    TweenRef::SetUpdate(ignoreTimeScale);
    return *this;
  }
  Sequence& SetAutoKill(bool autoKill) {
    TweenRef::SetAutoKill(autoKill);
    return *this;
  }
  Sequence& SetId(int64_t id) {
    TweenRef::SetId(id);
    return *this;
  }
  Sequence& OnStart(SmallFunction<void()> fn) {
    TweenRef::OnStart(std::move(fn));
    return *this;
  }
  Sequence& OnUpdate(SmallFunction<void()> fn) {
    TweenRef::OnUpdate(std::move(fn));
    return *this;
  }
  Sequence& OnStepComplete(SmallFunction<void()> fn) {
    TweenRef::OnStepComplete(std::move(fn));
    return *this;
  }
  Sequence& OnComplete(SmallFunction<void()> fn) {
    TweenRef::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& OnRewind(SmallFunction<void()> fn) {
    TweenRef::OnRewind(std::move(fn));
    return *this;
  }
  Sequence& OnKill(SmallFunction<void()> fn) {
    TweenRef::OnKill(std::move(fn));
    return *this;
  }

 private:
  friend class detail::TweenWorld;
  Sequence(TweenManager* manager, uint32_t index, uint32_t generation)
      : TweenRef(manager, index, generation) {}
};

/// Owns every tween of one engine and steps them in the engine's tween phase.
class TweenManager : public Object {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// One tween phase: steps the tweens that exist now by `dt` (or `unscaledDt` with SetUpdate(true)).
  void Tick(float dt, float unscaledDt);

  /// Kills the tweens bound to `target` (not those inside sequences); returns how many.
  int Kill(const Object* target, bool complete = false);
  int KillById(int64_t id, bool complete = false);
  int KillAll(bool complete = false);
  /// True when a live tween (outside sequences) is bound to `target`.
  bool IsTweening(const Object* target) const;
  /// Live tweens outside sequences.
  size_t ActiveCount() const;

  /// The ease of tweens created from now on (sequences and shakes stay linear).
  void SetDefaultEase(Ease ease);
  Ease defaultEase() const;

 private:
  friend class TweenRef;
  friend class detail::TweenWorld;
  std::unique_ptr<detail::TweenWorld> world_;
};

// Node transform tweens. Positions, rotations (Euler degrees) and scales; "Local" ones work in the
// parent's space, the others in world space. A null node logs an error and gives a dead handle.
TweenRef DOMove(Node* node, Vec3 to, float duration);
TweenRef DOMoveX(Node* node, float to, float duration);
TweenRef DOMoveY(Node* node, float to, float duration);
TweenRef DOLocalMove(Node* node, Vec3 to, float duration);
TweenRef DOLocalMoveX(Node* node, float to, float duration);
TweenRef DOLocalMoveY(Node* node, float to, float duration);
TweenRef DOScale(Node* node, Vec3 to, float duration);
TweenRef DOScale(Node* node, float to, float duration);
TweenRef DOLocalRotate(Node* node, Vec3 eulerTo, float duration);
TweenRef DORotate(Node* node, Vec3 eulerTo, float duration);

/// From the node's world position through `points` (world) in straight lines, at constant speed.
TweenRef DOPath(Node* node, std::vector<Vec3> points, float duration);
/// The same, the points copied from the caller's storage (a path then takes nothing from the heap).
TweenRef DOPath(Node* node, std::span<const Vec3> points, float duration);

/// Shakes the local position `vibrato` times a second by up to `strength` (a float shakes x and y),
/// each new direction turned by 180° ± up to `randomness` degrees from the last, shrinking to
/// nothing with `fadeOut`; ends exactly at the start position. Draws from Engine::Current()->random().
TweenRef DOShakePosition(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true);
TweenRef DOShakePosition(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true);

/// Calls `setter` with values from `from` to `to`; bound to `owner` (null: bound to nothing).
TweenRef DOValue(const Object* owner, float from, float to, float duration,
                 SmallFunction<void(float)> setter);

namespace detail {
TweenRef MakeFloatTween(const Object* target, SmallFunction<float()> getter,
                        SmallFunction<void(float)> setter, float to, float duration, const char* what);
}  // namespace detail

/// Tweens the alpha of any Object subclass with `float alpha() const` and `void SetAlpha(float)`.
template <class T>
TweenRef DOFade(T* target, float toAlpha, float duration) {
  if (target == nullptr) return detail::MakeFloatTween(nullptr, {}, {}, toAlpha, duration, "DOFade");
  return detail::MakeFloatTween(
      target, [target] { return target->alpha(); }, [target](float a) { target->SetAlpha(a); }, toAlpha,
      duration, "DOFade");
}

/// An empty sequence in the current engine, bound to `owner` when one is given.
Sequence DOSequence(const Object* owner = nullptr);

/// Engine::Current()->tweens().Kill(target, complete).
int KillTweensOf(const Object* target, bool complete = false);
int KillTweensById(int64_t id, bool complete = false);
bool IsTweening(const Object* target);

}  // namespace engine
