// How tweens run.
//
// Storage. Tweens live in a slot array addressed by index + generation; a handle resolves only
// while its generation matches and the tween is not killed. Killing only marks; the slot is freed
// (callbacks and captures destroyed, generation bumped) when the outermost manager call returns, so
// callbacks may create, kill or complete anything, their own tween included, and destroy nodes.
//
// Frames. Tick steps, in creation order, the tweens that existed when it began: a tween created
// during a frame takes its first step in the next tween phase. Before every step, and after every
// callback, the target is checked through its LifeRef; a dead target kills the tween without
// running any callback (OnKill included).
//
// Step versus apply. A step moves the playhead (loop index + position in the loop) by the frame's
// dt on the tween's clock (scaled, or real with SetUpdate(true)); apply evaluates the tween at the
// playhead: the loop's fraction, mirrored on odd Yoyo loops (the loop played backwards in time, so
// the ease runs backwards too), eased, then written to the target. The delay is counted first and
// only forwards. On the first step after the delay the tween starts: its start values are captured
// (so chained tweens start where the previous one ended) and OnStart runs. Time left over at a loop
// end carries into the next loop, and a frame that spans several loops visits each loop end (past
// 100 of them in one frame it jumps over the rest); the last loop end writes the exact end value.
// Then, in this order: OnUpdate, OnComplete, and, with autoKill (the default), the kill and OnKill.
// OnStepComplete runs at each loop end before the last. A zero-duration tween completes on its
// first step. Positions within 1e-6 s of a loop end or of a sequence item count as reached, so sums
// of float frame steps land on them.
//
// Backwards. PlayBackwards plays from the playhead towards 0; on reaching 0 the tween pauses and
// OnRewind runs (not OnComplete). A tween that never started, or that is already at 0, rewinds on
// its next step. PlayForward plays on towards the end. With SetAutoKill(false) a completed tween
// stays alive, paused at its end, until killed or until its target dies.
//
// Sequences. Items sit on a timeline: Append at the current end, Join at the start of the last
// appended tween, Insert at a given time; a tween's own delay shifts it later; callbacks are
// zero-length items. Moving the playhead forwards visits the items in timeline order and moves each
// one that the new position has reached to its own local time (clamped to its end), so a big step
// leaves every passed item at its exact end value; moving backwards visits them in reverse order
// back to their starts. A nested tween starts (captures its start values, runs OnStart) when the
// playhead first reaches it; its OnUpdate and OnComplete run as it moves and ends. A callback runs
// when the playhead reaches or crosses its time, once per pass, and again when backwards play
// crosses it. A Restart loop of a sequence silently resets every item to its start before the next
// pass. Nested tweens are skipped once their own target dies; the sequence dies with its owner.
// A sequence that has started may still grow at its end (Append, AppendCallback, AppendInterval)
// while it is top-level, plays once with the linear ease and its playhead is short of its end: the
// timeline gets longer and the playhead carries on into the new items, exactly as if they had been
// there from the start. Callbacks may do this too, so entries are found again by index after a call.
// Controls on a nested tween (Kill, Pause, Goto...) are ignored: the sequence drives it.
//
// Steady state. Stepping allocates nothing: nodes are written directly, paths and shakes keep
// their points in vectors sized at creation, and the frame loop reuses its vectors.

#include "engine/time/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace detail {
namespace {

constexpr double kEps = 1e-6;
constexpr int kMaxWraps = 100;
constexpr uint32_t kNoIndex = UINT32_MAX;

float Axis(Vec3 v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
void SetAxis(Vec3& v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

// Lerp that lands exactly on `b` at t = 1 (a + (b - a) alone may miss it by rounding).
float LerpExact(float a, float b, float t) {
  return t == 1.0f ? b : a + (b - a) * t;
}
Vec3 LerpExact(Vec3 a, Vec3 b, float t) {
  return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}

double Sanitize(float seconds, const char* what, const char* field) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  LogError(std::string(what) + ": invalid " + field + " " + std::to_string(seconds) + ", using 0");
  return 0;
}

}  // namespace

enum class Kind : uint8_t { Node, Float, Path, Shake, Sequence };
enum class Reach : uint8_t { None, End, Start };

struct SequenceCore;

struct TweenCore {
  explicit TweenCore(Kind k) : kind(k) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  /// Reads the start values from the (live) target.
  virtual void Capture() {}
  /// Writes the value at eased progress `eased` of loop `loop`.
  virtual void Apply(float /*eased*/, int64_t /*loop*/) {}
  /// Makes the tween run from its end value to the current one; false when the kind cannot.
  virtual bool MakeFrom(bool /*relative*/) { return false; }

  bool Infinite() const { return loops < 0 && duration > 0; }
  int64_t EffectiveLoops() const { return duration > 0 ? (loops < 0 ? 1 : loops) : 1; }
  bool LastLoop() const { return !Infinite() && completedLoops >= EffectiveLoops() - 1; }
  double Position() const { return static_cast<double>(completedLoops) * duration + loopPos; }
  double Total() const {
    return Infinite() ? std::numeric_limits<double>::infinity()
                      : duration * static_cast<double>(EffectiveLoops());
  }

  const Kind kind;
  LifeRef target;
  bool bound = false;
  uint32_t index = kNoIndex;
  SequenceCore* parent = nullptr;

  double duration = 0;
  double delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  bool ignoreTimeScale = false;
  bool autoKill = true;
  bool relative = false;
  bool fromApplied = false;
  bool hasId = false;
  int64_t id = 0;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onRewind, onKill;

  double delayElapsed = 0;
  int64_t completedLoops = 0;
  double loopPos = 0;
  bool delayDone = false;
  bool started = false;
  bool killed = false;
  bool playing = true;
  bool complete = false;
  bool backwards = false;
  bool lost = false;  // nested only: its target died, the sequence skips it
};

enum class NodeProp : uint8_t { Position, LocalPosition, LocalScale, LocalEuler, Euler };

struct NodeTween final : TweenCore {
  NodeTween(Node* n, NodeProp p, int a, Vec3 end)
      : TweenCore(Kind::Node), node(n), prop(p), axis(a), to(end) {}

  Vec3 Read() const {
    switch (prop) {
      case NodeProp::Position:
        return node->position();
      case NodeProp::LocalPosition:
        return node->localPosition();
      case NodeProp::LocalScale:
        return node->localScale();
      case NodeProp::LocalEuler:
        return node->localEulerAngles();
      case NodeProp::Euler:
        return node->eulerAngles();
    }
    return {};
  }
  void Write(Vec3 v) {
    switch (prop) {
      case NodeProp::Position:
        node->SetPosition(v);
        break;
      case NodeProp::LocalPosition:
        node->SetLocalPosition(v);
        break;
      case NodeProp::LocalScale:
        node->SetLocalScale(v);
        break;
      case NodeProp::LocalEuler:
        node->SetLocalEulerAngles(v);
        break;
      case NodeProp::Euler:
        node->SetEulerAngles(v);
        break;
    }
  }
  void WriteValue(Vec3 v) {
    if (axis < 0) {
      Write(v);
      return;
    }
    Vec3 current = Read();
    SetAxis(current, axis, Axis(v, axis));
    Write(current);
  }

  void Capture() override {
    if (fromApplied) return;
    from = Read();
    if (relative) to = from + to;
  }
  void Apply(float eased, int64_t loop) override {
    if (loopType == LoopType::Incremental && loop > 0) {
      WriteValue(from + (to - from) * (static_cast<float>(loop) + eased));
    } else {
      WriteValue(LerpExact(from, to, eased));
    }
  }
  bool MakeFrom(bool isRelative) override {
    const Vec3 current = Read();
    from = isRelative ? current + to : to;
    to = current;
    fromApplied = true;
    WriteValue(from);
    return true;
  }

  Node* node;
  NodeProp prop;
  int axis;  // -1: all three
  Vec3 from;
  Vec3 to;
};

struct FloatTween final : TweenCore {
  FloatTween(std::function<float()> get, std::function<void(float)> set, float start, float end)
      : TweenCore(Kind::Float), getter(std::move(get)), setter(std::move(set)), from(start), to(end) {}

  void Capture() override {
    if (fromApplied) return;
    if (getter) from = getter();
    if (relative) to = from + to;
  }
  void Apply(float eased, int64_t loop) override {
    if (!setter) return;
    if (loopType == LoopType::Incremental && loop > 0) {
      setter(from + (to - from) * (static_cast<float>(loop) + eased));
    } else {
      setter(LerpExact(from, to, eased));
    }
  }
  bool MakeFrom(bool isRelative) override {
    if (getter) {
      const float current = getter();
      from = isRelative ? current + to : to;
      to = current;
    } else {
      std::swap(from, to);
    }
    fromApplied = true;
    if (setter) setter(from);
    return true;
  }

  std::function<float()> getter;
  std::function<void(float)> setter;
  float from;
  float to;
};

struct PathTween final : TweenCore {
  PathTween(Node* n, std::vector<Vec3> pts) : TweenCore(Kind::Path), node(n), points(std::move(pts)) {
    path.reserve(points.size() + 1);
    lengths.reserve(points.size() + 1);
  }

  void Capture() override {
    const Vec3 start = node->position();
    path.clear();
    lengths.clear();
    path.push_back(start);
    for (const Vec3& p : points) path.push_back(relative ? start + p : p);
    double total = 0;
    lengths.push_back(0);
    for (size_t i = 1; i < path.size(); ++i) {
      total += Distance(path[i - 1], path[i]);
      lengths.push_back(total);
    }
  }
  void Apply(float eased, int64_t /*loop*/) override {
    if (path.size() < 2) {
      if (!path.empty()) node->SetPosition(path.back());
      return;
    }
    if (eased == 1.0f) {
      node->SetPosition(path.back());
      return;
    }
    const double total = lengths.back();
    const double distance = static_cast<double>(eased) * total;
    // The segment holding `distance`; beyond either end (overshooting eases) the end segment extends.
    size_t i =
        static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), distance) - lengths.begin());
    i = std::clamp<size_t>(i, 1, path.size() - 1) - 1;
    const double length = lengths[i + 1] - lengths[i];
    const float f = length > 0 ? static_cast<float>((distance - lengths[i]) / length) : 1.0f;
    node->SetPosition(LerpExact(path[i], path[i + 1], f));
  }

  Node* node;
  std::vector<Vec3> points;
  std::vector<Vec3> path;       // the start position, then the points
  std::vector<double> lengths;  // distance along the path to each point
};

struct ShakeTween final : TweenCore {
  ShakeTween(Node* n, Vec3 s, int v, float r, bool f, int count)
      : TweenCore(Kind::Shake), node(n), strength(s), vibrato(v), randomness(r), fadeOut(f), shakes(count) {
    offsets.reserve(static_cast<size_t>(shakes) + 2);
  }

  void Capture() override {
    start = node->localPosition();
    Engine* engine = Engine::Current();
    Random& random = engine != nullptr ? engine->random() : node->engine().random();
    offsets.clear();
    offsets.push_back({});
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    float angle = 0;
    for (int i = 1; i <= shakes; ++i) {
      angle = i == 1 ? random.Range(0.0f, 360.0f) : angle + 180.0f + random.Range(-randomness, randomness);
      const float amp = fadeOut ? static_cast<float>(shakes - i + 1) / static_cast<float>(shakes) : 1.0f;
      Vec3 offset{std::cos(angle * kDegToRad) * strength.x * amp,
                  std::sin(angle * kDegToRad) * strength.y * amp, 0};
      if (strength.z != 0) offset.z = random.Range(-1.0f, 1.0f) * strength.z * amp;
      offsets.push_back(offset);
    }
    offsets.push_back({});
  }
  void Apply(float eased, int64_t /*loop*/) override {
    if (eased >= 1.0f || eased <= 0.0f || offsets.size() < 2) {
      node->SetLocalPosition(start);
      return;
    }
    const size_t segments = offsets.size() - 1;
    const float x = eased * static_cast<float>(segments);
    const size_t i = std::min(static_cast<size_t>(x), segments - 1);
    node->SetLocalPosition(start + LerpExact(offsets[i], offsets[i + 1], x - static_cast<float>(i)));
  }

  Node* node;
  Vec3 strength;
  int vibrato;
  float randomness;
  bool fadeOut;
  int shakes;
  Vec3 start;
  std::vector<Vec3> offsets;  // zero, the shake points, zero
};

struct Entry {
  double at = 0;     // where it was placed
  double begin = 0;  // where it starts playing (after a tween's delay)
  double end = 0;
  TweenCore* tween = nullptr;  // null: a callback
  std::function<void()> callback;
  bool passed = false;  // callbacks: the playhead is past it
};

struct SequenceCore final : TweenCore {
  SequenceCore() : TweenCore(Kind::Sequence) { ease = Ease::Linear; }
  std::vector<Entry> entries;  // sorted by begin, then by insertion
  double content = 0;          // the playhead on the timeline
  double lastAppendAt = 0;
};

using Callback = std::function<void()> TweenCore::*;

class TweenWorld {
 public:
  explicit TweenWorld(TweenManager& manager) : manager_(manager) {}
  ~TweenWorld() {
    shuttingDown_ = true;
    for (Slot& s : slots_) std::unique_ptr<TweenCore> gone = std::move(s.core);
  }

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

  TweenCore* Lookup(uint32_t index, uint32_t generation) const {
    if (shuttingDown_ || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    if (s.generation != generation || !s.core || s.core->killed) return nullptr;
    return s.core.get();
  }

  Ease defaultEase = Ease::OutQuad;

  void Tick(float dt, float unscaledDt) {
    Busy busy(*this);
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    if (!(unscaledDt >= 0) || !std::isfinite(unscaledDt)) unscaledDt = 0;
    const size_t count = active_.size();  // tweens added by callbacks wait for the next tick
    for (size_t i = 0; i < count; ++i) {
      TweenCore* t = slots_[active_[i]].core.get();
      if (t == nullptr || t->killed || t->parent != nullptr) continue;
      Step(*t, t->ignoreTimeScale ? unscaledDt : dt);
    }
  }

  // ---- controls (handles call these) ----

  bool Controllable(TweenCore& t, const char* what) {
    if (t.parent == nullptr) return true;
    LogWarning(std::string("Tween.") + what + ": ignored on a tween inside a sequence");
    return false;
  }

  void Kill(TweenCore& t, bool complete) {
    if (!Controllable(t, "Kill")) return;
    Busy busy(*this);
    if (complete && !t.complete) Complete(t);
    if (!t.killed) KillNow(t, !TargetOk(t));
  }

  void Complete(TweenCore& t) {
    if (!Controllable(t, "Complete")) return;
    Busy busy(*this);
    if (!Usable(t) || t.complete) return;
    if (!t.started && !StartTween(t, true)) return;
    if (t.Infinite()) t.loops = static_cast<int>(std::min<int64_t>(t.completedLoops + 1, INT32_MAX));
    t.backwards = false;
    Reach reach;
    if (!Advance(t, t.Total() - t.Position(), true, true, reach)) return;
    if (reach == Reach::End) Finish(t);
  }

  void Goto(TweenCore& t, float seconds, bool andPlay) {
    if (!Controllable(t, "Goto")) return;
    Busy busy(*this);
    if (!Usable(t)) return;
    if (!t.started && !StartTween(t, true)) return;
    const double target =
        std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0, t.Total());
    const double now = t.Position();
    if (t.complete && target >= now) return;
    const bool forward = target >= now;
    Reach reach;
    if (!Advance(t, std::abs(target - now), forward, true, reach)) return;
    t.playing = andPlay;
    if (reach == Reach::End) Finish(t);
  }

  void Restart(TweenCore& t, bool includeDelay) {
    if (!Controllable(t, "Restart")) return;
    Busy busy(*this);
    if (!Usable(t)) return;
    if (t.started && !JumpToStart(t)) return;
    t.complete = false;
    t.backwards = false;
    t.playing = true;
    t.delayElapsed = 0;
    t.delayDone = !includeDelay || t.delay <= 0;
  }

  void Rewind(TweenCore& t) {
    if (!Controllable(t, "Rewind")) return;
    Busy busy(*this);
    if (!Usable(t)) return;
    const bool moved = t.started && (t.Position() > 0 || t.complete);
    if (t.started && !JumpToStart(t)) return;
    t.complete = false;
    t.backwards = false;
    t.playing = false;
    t.delayElapsed = 0;
    t.delayDone = t.delay <= 0;
    if (moved) Fire(t, &TweenCore::onRewind);
  }

  void SetPlaying(TweenCore& t, bool playing, int direction /* -1 back, 0 keep, 1 forward */) {
    if (!Controllable(t, playing ? "Play" : "Pause")) return;
    if (!playing) {
      t.playing = false;
      return;
    }
    if (direction < 0) {
      t.backwards = true;
      t.complete = false;
      t.playing = true;
      return;
    }
    if (direction > 0) t.backwards = false;
    // Already sitting at the end: nothing left to play forwards.
    if (!t.backwards && t.started && !t.Infinite() && t.Position() >= t.Total() - kEps) t.complete = true;
    if (!t.complete) t.playing = true;
  }

  int KillMatching(const LifeToken* token, const int64_t* id, bool complete) {
    Busy busy(*this);
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
      TweenCore* t = slots_[active_[i]].core.get();
      if (t == nullptr || t->killed || t->parent != nullptr) continue;
      if (token != nullptr && (!t->bound || t->target.token() != token)) continue;
      if (id != nullptr && (!t->hasId || t->id != *id)) continue;
      Kill(*t, complete);
      ++killed;
    }
    return killed;
  }

  bool IsTweening(const LifeToken* token) const {
    for (uint32_t index : active_) {
      const TweenCore* t = slots_[index].core.get();
      if (t != nullptr && !t->killed && t->parent == nullptr && t->bound && t->target.token() == token &&
          t->target.Alive())
        return true;
    }
    return false;
  }

  size_t ActiveCount() const {
    size_t n = 0;
    for (uint32_t index : active_) {
      const TweenCore* t = slots_[index].core.get();
      n += (t != nullptr && !t->killed && t->parent == nullptr) ? 1 : 0;
    }
    return n;
  }

  bool IsPlaying(const TweenCore& t) const {
    const TweenCore& root = Root(t);
    return root.playing && !root.complete;
  }

  // ---- sequence building ----

  enum class Place { Append, Join, Insert };

  void AddToSequence(SequenceCore& s, const TweenRef& ref, Place place, double at, const char* what) {
    if (!Editable(s, what, place == Place::Append)) return;
    TweenCore* item = ref.Resolve();
    if (item == nullptr || ref.World() != this) {
      LogError(std::string("Sequence.") + what + ": the tween is not active");
      return;
    }
    if (item == &s || item->parent != nullptr || item->started) {
      LogError(std::string("Sequence.") + what + ": the tween already plays (on its own or in a sequence)");
      return;
    }
    for (const TweenCore* p = s.parent; p != nullptr; p = p->parent) {
      if (p == item) {
        LogError(std::string("Sequence.") + what + ": a sequence cannot contain itself");
        return;
      }
    }
    if (item->loops < 0) {
      LogWarning(std::string("Sequence.") + what + ": an endless tween plays once inside a sequence");
      item->loops = 1;
    }
    if (place == Place::Append) at = s.duration;
    if (place == Place::Join) at = s.lastAppendAt;
    item->parent = &s;
    Entry e;
    e.at = at;
    e.begin = at + item->delay;
    e.end = e.begin + item->Total();
    e.tween = item;
    s.duration = std::max(s.duration, e.end);
    if (place == Place::Append) s.lastAppendAt = at;
    InsertEntry(s, std::move(e));
  }

  void AddCallback(SequenceCore& s, std::function<void()> fn, bool append, double at) {
    if (!Editable(s, append ? "AppendCallback" : "InsertCallback", append)) return;
    Entry e;
    e.at = e.begin = e.end = append ? s.duration : at;
    e.callback = std::move(fn);
    s.duration = std::max(s.duration, e.end);
    InsertEntry(s, std::move(e));
  }

  void AddInterval(SequenceCore& s, double seconds, bool prepend) {
    if (!Editable(s, prepend ? "PrependInterval" : "AppendInterval", !prepend)) return;
    if (prepend) {
      for (Entry& e : s.entries) {
        e.at += seconds;
        e.begin += seconds;
        e.end += seconds;
      }
      s.lastAppendAt += seconds;
    }
    s.duration += seconds;
  }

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
  bool Usable(TweenCore& t) {
    if (t.lost || Root(t).killed) return false;
    if (TargetOk(t)) return true;
    if (t.parent != nullptr) {
      t.lost = true;
    } else {
      KillNow(t, true);
    }
    return false;
  }

  static void Invoke(std::function<void()>& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogError(std::string("tween callback threw: ") + e.what());
    } catch (...) {
      LogError("tween callback threw an unknown exception");
    }
  }

  static void Call(std::function<void()>& slot) {
    if (!slot) return;
    // Moved out while it runs, so the callback may replace itself or kill its tween safely.
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    Invoke(fn);
    if (!slot) slot = std::move(fn);
  }

  // A sequence's callback item. The callback may grow the sequence, which moves its entries, so the
  // entry is found again by its index (growth only adds after it) to put the callback back.
  static void CallEntry(SequenceCore& s, size_t i) {
    if (!s.entries[i].callback) return;
    std::function<void()> fn = std::move(s.entries[i].callback);
    s.entries[i].callback = nullptr;
    Invoke(fn);
    if (i < s.entries.size() && !s.entries[i].callback) s.entries[i].callback = std::move(fn);
  }

  bool Fire(TweenCore& t, Callback which) {
    if (!Usable(t)) return false;
    Call(t.*which);
    return Usable(t);
  }

  // Before a sequence starts anything may be added. Once it plays, it may still grow at its end
  // while that leaves what has played untouched: a top-level sequence playing once, linearly, whose
  // playhead is short of its end (at the end it completes, or has just completed, in this step).
  bool Editable(SequenceCore& s, const char* what, bool atEnd) {
    if (!s.started) return true;
    if (atEnd && Growable(s)) return true;
    LogError(std::string("Sequence.") + what +
             (atEnd ? ": the sequence has already started and can no longer grow"
                    : ": the sequence has already started"));
    return false;
  }

  static bool Growable(const SequenceCore& s) {
    return s.parent == nullptr && !s.complete && s.loops == 1 && s.ease == Ease::Linear &&
           s.loopPos + kEps < s.duration;
  }

  static void InsertEntry(SequenceCore& s, Entry e) {
    auto it = std::upper_bound(s.entries.begin(), s.entries.end(), e.begin,
                               [](double begin, const Entry& other) { return begin < other.begin; });
    s.entries.insert(it, std::move(e));
  }

  void KillNow(TweenCore& t, bool silent) {
    if (t.killed) return;
    t.killed = true;
    t.playing = false;
    dead_.push_back(t.index);
    if (t.kind == Kind::Sequence) {
      for (Entry& e : static_cast<SequenceCore&>(t).entries)
        if (e.tween != nullptr) KillNested(*e.tween, silent);
    }
    if (!silent && TargetOk(t)) Call(t.onKill);
  }

  void KillNested(TweenCore& t, bool silent) {
    t.killed = true;
    dead_.push_back(t.index);
    if (t.kind == Kind::Sequence) {
      for (Entry& e : static_cast<SequenceCore&>(t).entries)
        if (e.tween != nullptr) KillNested(*e.tween, silent);
    }
    if (!silent && !t.lost && TargetOk(t)) Call(t.onKill);
  }

  bool StartTween(TweenCore& t, bool fire) {
    t.started = true;
    t.delayDone = true;
    t.Capture();
    return fire ? Fire(t, &TweenCore::onStart) : Usable(t);
  }

  void Finish(TweenCore& t) {
    t.playing = false;
    if (!Fire(t, &TweenCore::onComplete)) return;
    if (t.autoKill) KillNow(t, false);
  }

  void Step(TweenCore& t, float dt) {
    if (!Usable(t) || !t.playing) return;
    Reach reach;
    if (!t.backwards) {
      double amount = dt;
      if (!t.delayDone) {
        t.delayElapsed += amount;
        if (t.delayElapsed + kEps < t.delay) return;
        amount = std::max(0.0, t.delayElapsed - t.delay);
        t.delayDone = true;
      }
      if (!t.started && !StartTween(t, true)) return;
      if (!Advance(t, amount, true, true, reach)) return;
      if (reach == Reach::End) Finish(t);
      return;
    }
    if (!t.started) {
      t.playing = false;
      Fire(t, &TweenCore::onRewind);
      return;
    }
    if (!Advance(t, dt, false, true, reach)) return;
    if (reach == Reach::Start) {
      t.playing = false;
      Fire(t, &TweenCore::onRewind);
    }
  }

  // Writes the value at the playhead. False when `t` can go no further.
  bool ApplyAt(TweenCore& t, bool forward, bool fire) {
    if (!Usable(t)) return false;
    double u = t.duration > 0 ? t.loopPos / t.duration : (forward ? 1.0 : 0.0);
    const bool mirrored = t.loopType == LoopType::Yoyo && (t.completedLoops % 2) == 1;
    if (mirrored) u = 1 - u;
    if (t.kind == Kind::Sequence) {
      double content = u * t.duration;
      if (t.ease != Ease::Linear)
        content = std::clamp(
            static_cast<double>(Evaluate(t.ease, static_cast<float>(u), t.overshoot, t.period)) * t.duration,
            0.0, t.duration);
      return MoveContent(static_cast<SequenceCore&>(t), content, forward != mirrored, fire);
    }
    t.Apply(Evaluate(t.ease, static_cast<float>(u), t.overshoot, t.period), t.completedLoops);
    return Usable(t);
  }

  // Moves the playhead `amount` seconds forwards or backwards, visiting every loop end on the way.
  bool Advance(TweenCore& t, double amount, bool forward, bool fire, Reach& reach) {
    reach = Reach::None;
    const double d = t.duration;
    double remaining = std::max(0.0, amount);
    const bool resetsContent = t.kind == Kind::Sequence && t.loopType != LoopType::Yoyo;
    if (forward) {
      for (int wraps = 0;; ++wraps) {
        if (t.loopPos >= d && !t.LastLoop()) {
          if (wraps >= kMaxWraps) SkipLoops(t, remaining, true);
          ++t.completedLoops;
          t.loopPos = 0;
          if (resetsContent && !MoveContent(static_cast<SequenceCore&>(t), 0, false, false)) return false;
        }
        const double space = d - t.loopPos;
        if (remaining + kEps < space) {
          t.loopPos += remaining;
          if (!ApplyAt(t, true, fire)) return false;
          break;
        }
        remaining = std::max(0.0, remaining - space);
        t.loopPos = d;
        if (!ApplyAt(t, true, fire)) return false;
        if (t.LastLoop()) {
          reach = Reach::End;
          t.complete = true;
          break;
        }
        if (fire && !Fire(t, &TweenCore::onStepComplete)) return false;
        if (remaining <= kEps) break;
      }
    } else {
      t.complete = false;
      for (int wraps = 0;; ++wraps) {
        if (t.loopPos <= 0 && t.completedLoops > 0) {
          if (wraps >= kMaxWraps) SkipLoops(t, remaining, false);
          --t.completedLoops;
          t.loopPos = d;
          if (resetsContent && !MoveContent(static_cast<SequenceCore&>(t), d, true, false)) return false;
        }
        if (remaining + kEps < t.loopPos) {
          t.loopPos -= remaining;
          if (!ApplyAt(t, false, fire)) return false;
          break;
        }
        remaining = std::max(0.0, remaining - t.loopPos);
        t.loopPos = 0;
        if (!ApplyAt(t, false, fire)) return false;
        if (t.completedLoops == 0) {
          reach = Reach::Start;
          break;
        }
        if (remaining <= kEps) break;
      }
    }
    if (fire && !Fire(t, &TweenCore::onUpdate)) return false;
    return true;
  }

  // A frame that spans more than kMaxWraps loops jumps over the whole loops in between (without their
  // OnStepComplete), so that a tiny loop under a huge step costs no more than kMaxWraps visits. The
  // loop count stays exact; the playhead lands where it would have.
  static void SkipLoops(TweenCore& t, double& remaining, bool forward) {
    if (t.duration <= 0 || remaining <= 2 * t.duration) return;
    int64_t n = static_cast<int64_t>(std::min(remaining / t.duration, 1e15)) - 1;
    if (forward && !t.Infinite()) n = std::min<int64_t>(n, t.EffectiveLoops() - 2 - t.completedLoops);
    if (!forward) n = std::min<int64_t>(n, t.completedLoops - 1);
    if (n <= 0) return;
    t.completedLoops += forward ? n : -n;
    remaining -= static_cast<double>(n) * t.duration;
  }

  bool JumpToStart(TweenCore& t) {
    t.completedLoops = 0;
    t.loopPos = 0;
    return ApplyAt(t, false, false);
  }

  // Moves a sequence's playhead on its timeline to `c1`. False when the sequence can go no further.
  bool MoveContent(SequenceCore& s, double c1, bool forwardHint, bool fire) {
    const double c0 = s.content;
    const bool forward = c1 > c0 ? true : (c1 < c0 ? false : forwardHint);
    s.content = c1;
    // Callbacks may grow the sequence: entries are re-read by index after every call.
    std::vector<Entry>& entries = s.entries;
    if (forward) {
      for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.begin > c1 + kEps) break;
        if (e.tween == nullptr) {
          if (e.passed) continue;
          e.passed = true;
          if (fire) {
            CallEntry(s, i);
            if (!Usable(s)) return false;
          }
          continue;
        }
        TweenCore& item = *e.tween;
        if (item.lost) continue;
        const double total = item.Total();
        const double local = c1 >= e.end - kEps ? total : std::max(0.0, c1 - e.begin);
        if (item.started && (item.complete || item.Position() >= local)) continue;
        MoveNested(item, local, true, fire);
        if (!Usable(s)) return false;
      }
    } else {
      for (size_t i = entries.size(); i-- > 0;) {
        Entry& e = entries[i];
        if (e.tween == nullptr) {
          if (!e.passed || e.begin < c1 - kEps) continue;
          e.passed = false;
          if (fire) {
            CallEntry(s, i);
            if (!Usable(s)) return false;
          }
          continue;
        }
        TweenCore& item = *e.tween;
        if (item.lost || !item.started) continue;
        const double local = c1 <= e.begin + kEps ? 0.0 : std::min(item.Total(), c1 - e.begin);
        if (!item.complete && item.Position() <= local) continue;
        MoveNested(item, local, false, fire);
        if (!Usable(s)) return false;
      }
    }
    return true;
  }

  void MoveNested(TweenCore& item, double local, bool forward, bool fire) {
    if (!Usable(item)) return;
    if (!item.started) {
      if (!forward || !StartTween(item, fire)) return;
    }
    const double amount = forward ? local - item.Position() : item.Position() - local;
    Reach reach;
    if (!Advance(item, amount, forward, fire, reach)) return;
    if (reach == Reach::End && fire) Fire(item, &TweenCore::onComplete);
  }

  void Reclaim() {
    if (dead_.empty()) return;
    ++depth_;
    while (!dead_.empty()) {
      size_t kept = 0;
      for (uint32_t index : active_) {
        const TweenCore* t = slots_[index].core.get();
        if (t != nullptr && !t->killed && t->parent == nullptr) active_[kept++] = index;
      }
      active_.resize(kept);
      reclaim_.swap(dead_);
      for (uint32_t index : reclaim_) {
        Slot& s = slots_[index];
        std::unique_ptr<TweenCore> gone = std::move(s.core);
        ++s.generation;
        free_.push_back(index);
        gone.reset();  // may run destructors of captured state that call back into the manager
      }
      reclaim_.clear();
    }
    --depth_;
  }

  TweenManager& manager_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> active_;  // top-level tweens in creation order (killed ones until reclaimed)
  std::vector<uint32_t> free_;
  std::vector<uint32_t> dead_;
  std::vector<uint32_t> reclaim_;
  int depth_ = 0;
  bool shuttingDown_ = false;

  friend class engine::TweenRef;
};

}  // namespace detail

using detail::Kind;
using detail::SequenceCore;
using detail::TweenCore;
using detail::TweenWorld;

// ---- TweenManager ----

TweenManager::TweenManager() : world_(std::make_unique<TweenWorld>(*this)) {}
TweenManager::~TweenManager() {
  world_.reset();
}

void TweenManager::Tick(float dt, float unscaledDt) {
  world_->Tick(dt, unscaledDt);
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (target == nullptr || !world_) return 0;
  return world_->KillMatching(target->Token(), nullptr, complete);
}
int TweenManager::KillById(int64_t id, bool complete) {
  return world_ ? world_->KillMatching(nullptr, &id, complete) : 0;
}
int TweenManager::KillAll(bool complete) {
  return world_ ? world_->KillMatching(nullptr, nullptr, complete) : 0;
}
bool TweenManager::IsTweening(const Object* target) const {
  return target != nullptr && world_ && world_->IsTweening(target->Token());
}
size_t TweenManager::ActiveCount() const {
  return world_ ? world_->ActiveCount() : 0;
}
void TweenManager::SetDefaultEase(Ease ease) {
  world_->defaultEase = ease;
}
Ease TweenManager::defaultEase() const {
  return world_->defaultEase;
}

// ---- TweenRef ----

TweenRef::TweenRef(TweenManager* manager, uint32_t index, uint32_t generation)
    : manager_(manager->Life()), index_(index), generation_(generation) {}

TweenWorld* TweenRef::World() const {
  Object* m = manager_.Get();
  return m != nullptr ? static_cast<TweenManager*>(m)->world_.get() : nullptr;
}

TweenCore* TweenRef::Resolve() const {
  if (index_ == detail::kNoIndex) return nullptr;
  TweenWorld* w = World();
  return w != nullptr ? w->Lookup(index_, generation_) : nullptr;
}

namespace {
bool Timed(TweenCore& t, const char* what) {
  if (t.parent == nullptr) return true;
  LogWarning(std::string("Tween.") + what + ": ignored on a tween inside a sequence");
  return false;
}
}  // namespace

TweenRef& TweenRef::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenCore* t = Resolve()) {
    t->ease = ease;
    t->overshoot = overshootOrAmplitude;
    t->period = period;
  }
  return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
  if (TweenCore* t = Resolve(); t != nullptr && Timed(*t, "SetDelay")) {
    t->delay = detail::Sanitize(seconds, "Tween.SetDelay", "delay");
  }
  return *this;
}

TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
  if (TweenCore* t = Resolve(); t != nullptr && Timed(*t, "SetLoops")) {
    t->loops = loops < 0 ? -1 : std::max(1, loops);
    t->loopType = type;
  }
  return *this;
}

TweenRef& TweenRef::SetUpdate(bool ignoreTimeScale) {
  if (TweenCore* t = Resolve()) t->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

TweenRef& TweenRef::SetAutoKill(bool autoKill) {
  if (TweenCore* t = Resolve()) t->autoKill = autoKill;
  return *this;
}

TweenRef& TweenRef::SetRelative(bool relative) {
  if (TweenCore* t = Resolve()) {
    if (t->started) {
      LogWarning("Tween.SetRelative: the tween has already started");
    } else {
      t->relative = relative;
    }
  }
  return *this;
}

TweenRef& TweenRef::From(bool relative) {
  TweenCore* t = Resolve();
  if (t == nullptr) return *this;
  if (t->started || t->fromApplied) {
    LogWarning("Tween.From: the tween has already started");
  } else if (t->bound && !t->target.Alive()) {
    // Its next step kills it silently.
  } else if (!t->MakeFrom(relative)) {
    LogWarning("Tween.From: not available for this kind of tween");
  }
  return *this;
}

TweenRef& TweenRef::SetId(int64_t id) {
  if (TweenCore* t = Resolve()) {
    t->id = id;
    t->hasId = true;
  }
  return *this;
}

#define ENGINE_TWEEN_CALLBACK(Name, member)                  \
  TweenRef& TweenRef::Name(std::function<void()> fn) {       \
    if (TweenCore* t = Resolve()) t->member = std::move(fn); \
    return *this;                                            \
  }
ENGINE_TWEEN_CALLBACK(OnStart, onStart)
ENGINE_TWEEN_CALLBACK(OnUpdate, onUpdate)
ENGINE_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
ENGINE_TWEEN_CALLBACK(OnComplete, onComplete)
ENGINE_TWEEN_CALLBACK(OnRewind, onRewind)
ENGINE_TWEEN_CALLBACK(OnKill, onKill)
#undef ENGINE_TWEEN_CALLBACK

void TweenRef::Kill(bool complete) {
  if (TweenCore* t = Resolve()) World()->Kill(*t, complete);
}
void TweenRef::Complete() {
  if (TweenCore* t = Resolve()) World()->Complete(*t);
}
TweenRef& TweenRef::Pause() {
  if (TweenCore* t = Resolve()) World()->SetPlaying(*t, false, 0);
  return *this;
}
TweenRef& TweenRef::Play() {
  if (TweenCore* t = Resolve()) World()->SetPlaying(*t, true, 0);
  return *this;
}
TweenRef& TweenRef::PlayForward() {
  if (TweenCore* t = Resolve()) World()->SetPlaying(*t, true, 1);
  return *this;
}
TweenRef& TweenRef::PlayBackwards() {
  if (TweenCore* t = Resolve()) World()->SetPlaying(*t, true, -1);
  return *this;
}
TweenRef& TweenRef::Restart(bool includeDelay) {
  if (TweenCore* t = Resolve()) World()->Restart(*t, includeDelay);
  return *this;
}
TweenRef& TweenRef::Rewind() {
  if (TweenCore* t = Resolve()) World()->Rewind(*t);
  return *this;
}
TweenRef& TweenRef::Goto(float seconds, bool andPlay) {
  if (TweenCore* t = Resolve()) World()->Goto(*t, seconds, andPlay);
  return *this;
}

bool TweenRef::IsActive() const {
  return Resolve() != nullptr;
}
bool TweenRef::IsPlaying() const {
  const TweenCore* t = Resolve();
  return t != nullptr && World()->IsPlaying(*t);
}
bool TweenRef::IsComplete() const {
  const TweenCore* t = Resolve();
  return t != nullptr && t->complete;
}
bool TweenRef::IsBackwards() const {
  const TweenCore* t = Resolve();
  return t != nullptr && t->backwards;
}
float TweenRef::Elapsed(bool includeLoops) const {
  const TweenCore* t = Resolve();
  if (t == nullptr) return 0;
  return static_cast<float>(includeLoops ? t->Position() : t->loopPos);
}
float TweenRef::Duration(bool includeLoops) const {
  const TweenCore* t = Resolve();
  if (t == nullptr) return 0;
  return static_cast<float>(includeLoops ? t->Total() : t->duration);
}
int TweenRef::CompletedLoops() const {
  const TweenCore* t = Resolve();
  return t != nullptr ? static_cast<int>(std::min<int64_t>(t->completedLoops, INT32_MAX)) : 0;
}

// ---- Sequence ----

namespace {
SequenceCore* AsSequence(TweenCore* t) {
  return t != nullptr && t->kind == Kind::Sequence ? static_cast<SequenceCore*>(t) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const TweenRef& tween) {
  if (SequenceCore* s = AsSequence(Resolve()))
    World()->AddToSequence(*s, tween, TweenWorld::Place::Append, 0, "Append");
  return *this;
}
Sequence& Sequence::Join(const TweenRef& tween) {
  if (SequenceCore* s = AsSequence(Resolve()))
    World()->AddToSequence(*s, tween, TweenWorld::Place::Join, 0, "Join");
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, const TweenRef& tween) {
  if (SequenceCore* s = AsSequence(Resolve()))
    World()->AddToSequence(*s, tween, TweenWorld::Place::Insert,
                           detail::Sanitize(atSeconds, "Sequence.Insert", "time"), "Insert");
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (SequenceCore* s = AsSequence(Resolve())) World()->AddCallback(*s, std::move(fn), true, 0);
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (SequenceCore* s = AsSequence(Resolve()))
    World()->AddCallback(*s, std::move(fn), false,
                         detail::Sanitize(atSeconds, "Sequence.InsertCallback", "time"));
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* s = AsSequence(Resolve()))
    World()->AddInterval(*s, detail::Sanitize(seconds, "Sequence.AppendInterval", "interval"), false);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* s = AsSequence(Resolve()))
    World()->AddInterval(*s, detail::Sanitize(seconds, "Sequence.PrependInterval", "interval"), true);
  return *this;
}

// ---- factories ----

namespace {

TweenWorld* CurrentWorld(const char* what) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    LogError(std::string(what) + ": no engine");
    return nullptr;
  }
  return TweenWorld::Of(engine->tweens());
}

// Sets the common fields of a new tween and registers it, bound to `target`.
template <class R = TweenRef>
R Register(TweenWorld* world, std::unique_ptr<TweenCore> core, const Object* target, double duration,
           bool defaultEase = true) {
  if (world == nullptr) return R();
  core->duration = duration;
  if (defaultEase) core->ease = world->defaultEase;
  return world->Add<R>(std::move(core), target);
}

TweenRef NodeTweenOf(Node* node, detail::NodeProp prop, int axis, Vec3 to, float duration, const char* what) {
  if (node == nullptr) {
    LogError(std::string(what) + ": no node");
    return {};
  }
  auto core = std::make_unique<detail::NodeTween>(node, prop, axis, to);
  return Register(TweenWorld::Of(node->engine().tweens()), std::move(core), node,
                  detail::Sanitize(duration, what, "duration"));
}

}  // namespace

TweenRef DOMove(Node* node, Vec3 to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::Position, -1, to, duration, "DOMove");
}
TweenRef DOMoveX(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::Position, 0, {to, 0, 0}, duration, "DOMoveX");
}
TweenRef DOMoveY(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::Position, 1, {0, to, 0}, duration, "DOMoveY");
}
TweenRef DOLocalMove(Node* node, Vec3 to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalPosition, -1, to, duration, "DOLocalMove");
}
TweenRef DOLocalMoveX(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalPosition, 0, {to, 0, 0}, duration, "DOLocalMoveX");
}
TweenRef DOLocalMoveY(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalPosition, 1, {0, to, 0}, duration, "DOLocalMoveY");
}
TweenRef DOScale(Node* node, Vec3 to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalScale, -1, to, duration, "DOScale");
}
TweenRef DOScale(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalScale, -1, {to, to, to}, duration, "DOScale");
}
TweenRef DOLocalRotate(Node* node, Vec3 eulerTo, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalEuler, -1, eulerTo, duration, "DOLocalRotate");
}
TweenRef DORotate(Node* node, Vec3 eulerTo, float duration) {
  return NodeTweenOf(node, detail::NodeProp::Euler, -1, eulerTo, duration, "DORotate");
}

TweenRef DOPath(Node* node, std::vector<Vec3> points, float duration) {
  if (node == nullptr) {
    LogError("DOPath: no node");
    return {};
  }
  if (points.empty()) LogWarning("DOPath: no points; the node stays where it is");
  auto core = std::make_unique<detail::PathTween>(node, std::move(points));
  return Register(TweenWorld::Of(node->engine().tweens()), std::move(core), node,
                  detail::Sanitize(duration, "DOPath", "duration"));
}

TweenRef DOShakePosition(Node* node, float duration, Vec3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  if (node == nullptr) {
    LogError("DOShakePosition: no node");
    return {};
  }
  const double d = detail::Sanitize(duration, "DOShakePosition", "duration");
  if (vibrato < 1) {
    LogError("DOShakePosition: vibrato " + std::to_string(vibrato) + " is below 1, using 1");
    vibrato = 1;
  }
  if (!std::isfinite(randomness)) randomness = 90;
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  const double count = std::clamp(std::round(static_cast<double>(vibrato) * d), 1.0, 100000.0);
  auto core = std::make_unique<detail::ShakeTween>(node, strength, vibrato, randomness, fadeOut,
                                                   static_cast<int>(count));
  core->ease = Ease::Linear;
  return Register(TweenWorld::Of(node->engine().tweens()), std::move(core), node, d, false);
}

TweenRef DOShakePosition(Node* node, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return DOShakePosition(node, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

TweenRef DOValue(const Object* owner, float from, float to, float duration,
                 std::function<void(float)> setter) {
  if (!setter) {
    LogError("DOValue: no setter");
    return {};
  }
  auto core = std::make_unique<detail::FloatTween>(nullptr, std::move(setter), from, to);
  return Register(CurrentWorld("DOValue"), std::move(core), owner,
                  detail::Sanitize(duration, "DOValue", "duration"));
}

namespace detail {
TweenRef MakeFloatTween(const Object* target, std::function<float()> getter,
                        std::function<void(float)> setter, float to, float duration, const char* what) {
  if (target == nullptr) {
    LogError(std::string(what) + ": no target");
    return {};
  }
  auto core = std::make_unique<FloatTween>(std::move(getter), std::move(setter), 0.0f, to);
  return Register(CurrentWorld(what), std::move(core), target, Sanitize(duration, what, "duration"));
}
}  // namespace detail

Sequence DOSequence(const Object* owner) {
  return Register<Sequence>(CurrentWorld("DOSequence"), std::make_unique<SequenceCore>(), owner, 0, false);
}

int KillTweensOf(const Object* target, bool complete) {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->tweens().Kill(target, complete) : 0;
}

int KillTweensById(int64_t id, bool complete) {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->tweens().KillById(id, complete) : 0;
}

bool IsTweening(const Object* target) {
  Engine* engine = Engine::Current();
  return engine != nullptr && engine->tweens().IsTweening(target);
}

}  // namespace engine
