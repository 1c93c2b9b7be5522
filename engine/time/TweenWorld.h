#pragma once
// Inside the tweens (not for use outside engine/time): the world that owns every tween of one
// TweenManager, steps them and carries out what their handles ask. Its storage, controls and kills
// are in TweenWorld.cpp, the playhead in TweenStep.cpp, the sequences' timelines in TweenSequence.cpp.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/Ease.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenCore.h"

namespace engine::detail {

class TweenWorld {
 public:
  explicit TweenWorld(TweenManager& manager);
  ~TweenWorld();
  TweenWorld(const TweenWorld&) = delete;
  TweenWorld& operator=(const TweenWorld&) = delete;

  // Keeps freed slots away while any manager call is on the stack.
  class Busy {
   public:
    explicit Busy(TweenWorld& w) : w_(w) { ++w_.depth_; }
    ~Busy() {
      if (--w_.depth_ == 0) w_.Reclaim();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    TweenWorld& w_;
  };

  template <class R = TweenRef>
  R Add(std::unique_ptr<TweenCore> core, const Object* target) {
    if (shuttingDown_) return R();
    core->target = target != nullptr ? target->Life() : LifeRef();
    core->bound = target != nullptr;
    if (target != nullptr) MarkTarget(*target->Token());
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    core->index = index;
    slots_[index].core = std::move(core);
    active_.push_back(index);
    return R(&manager_, index, slots_[index].generation);
  }

  static TweenWorld* Of(TweenManager& m) { return m.world_.get(); }

  TweenCore* Lookup(uint32_t index, uint32_t generation) const;

  Ease defaultEase = Ease::OutQuad;

  void Tick(float dt, float unscaledDt);

  // ---- controls (handles call these) ----

  bool Controllable(TweenCore& t, const char* what);
  void Kill(TweenCore& t, bool complete);
  void Complete(TweenCore& t);
  void Goto(TweenCore& t, float seconds, bool andPlay);
  void Restart(TweenCore& t, bool includeDelay);
  void Rewind(TweenCore& t);
  void SetPlaying(TweenCore& t, bool playing, int direction /* -1 back, 0 keep, 1 forward */);
  int KillMatching(const LifeToken* token, const int64_t* id, bool complete);
  bool IsTweening(const LifeToken* token) const;
  size_t ActiveCount() const;
  bool IsPlaying(const TweenCore& t) const;

  // ---- sequence building (TweenSequence.cpp) ----

  enum class Place { Append, Join, Insert };

  void AddToSequence(SequenceCore& s, const TweenRef& ref, Place place, double at, const char* what);
  void AddCallback(SequenceCore& s, SmallFunction<void()> fn, bool append, double at);
  void AddInterval(SequenceCore& s, double seconds, bool prepend);

 private:
  struct Slot {
    std::unique_ptr<TweenCore> core;
    uint32_t generation = 0;
  };

  static const TweenCore& Root(const TweenCore& t) {
    const TweenCore* r = &t;
    while (r->parent != nullptr) r = r->parent;
    return *r;
  }
  static TweenCore& Root(TweenCore& t) {
    return const_cast<TweenCore&>(Root(static_cast<const TweenCore&>(t)));
  }

  static bool TargetOk(const TweenCore& t) { return !t.bound || t.target.Alive(); }

  // Whether `t` may go on: not killed (nor its sequence), target alive. A top-level tween whose target
  // died is killed silently; a nested one is marked lost and skipped by its sequence from then on.
  // Inline: every step asks it, several times.
  bool Usable(TweenCore& t) {
    if (t.lost || Root(t).killed) return false;
    return TargetOk(t) || Lose(t);
  }
  /// The target of `t` has died: marks or kills it; always false.
  bool Lose(TweenCore& t);

  static void Invoke(SmallFunction<void()>& fn);
  static void Call(SmallFunction<void()>& slot);
  static void CallEntry(SequenceCore& s, size_t i);
  bool Fire(TweenCore& t, Callback which);

  bool Editable(SequenceCore& s, const char* what, bool atEnd);
  static bool Growable(const SequenceCore& s);
  static void InsertEntry(SequenceCore& s, Entry e);

  void KillNow(TweenCore& t, bool silent);
  void KillNested(TweenCore& t, bool silent);

  // ---- the playhead (TweenStep.cpp) ----

  bool StartTween(TweenCore& t, bool fire);
  void Finish(TweenCore& t);
  void Step(TweenCore& t, float dt);
  bool ApplyAt(TweenCore& t, bool forward, bool fire);
  bool Advance(TweenCore& t, double amount, bool forward, bool fire, Reach& reach);
  static void SkipLoops(TweenCore& t, double& remaining, bool forward);
  bool JumpToStart(TweenCore& t);

  // ---- a sequence's timeline (TweenSequence.cpp) ----

  bool MoveContent(SequenceCore& s, double c1, bool forwardHint, bool fire);
  void MoveNested(TweenCore& item, double local, bool forward, bool fire);

  void Reclaim();
  /// Notes on the target's token that it may have tweens here (LifeToken::tweenWorld).
  void MarkTarget(const LifeToken& token) const;

  TweenManager& manager_;
  uint32_t id_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> active_;  // top-level tweens in creation order (killed ones until reclaimed)
  std::vector<uint32_t> free_;
  std::vector<uint32_t> dead_;
  std::vector<uint32_t> reclaim_;
  int depth_ = 0;
  bool shuttingDown_ = false;

  friend class engine::TweenRef;
};

// ---- for the factories ----

/// The tween world of the current engine; logs and gives null when there is none.
TweenWorld* CurrentWorld(const char* what);

/// Sets the common fields of a new tween and registers it, bound to `target`.
template <class R = TweenRef>
R Register(TweenWorld* world, std::unique_ptr<TweenCore> core, const Object* target, double duration,
           bool defaultEase = true) {
  if (world == nullptr) return R();
  core->duration = duration;
  if (defaultEase) core->ease = world->defaultEase;
  return world->Add<R>(std::move(core), target);
}

}  // namespace engine::detail
