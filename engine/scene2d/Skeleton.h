#pragma once
// The skeletal animation stand-in. A skeleton data file (JSON under data/, loaded once and cached
// by path) lists the picture the skeleton is drawn with and its animations, each with a duration,
// a pose kind that tells the window how to move the picture, and its named events:
//
//   {"sprite": "Sprites/Actors/Hero", "size": [220, 260],
//    "animations": {"idle1": {"duration": 1.2, "pose": "idle"},
//                   "attack": {"duration": 0.9, "pose": "strike",
//                              "events": [{"name": "shoot", "time": 0.45}]},
//                   "card_red": {"duration": 1.2, "pose": "card", "sprite":
//                   "Sprites/Battle/Cards/card_red"}}}
//
// Pose names: "still", "idle", "run", "dash", "strike", "hit", "stun", "death", "cheer", "lick",
// "card", "banner".
//
// A SkeletonAnimation is a UI graphic (it draws inside its node's rect under a canvas and fades
// with DOFade). SetAnimation(track, name, loop) starts an animation on a track and returns its
// TrackEntry: the track's time, time scale, completion and event listeners. Tracks advance by the
// engine's scaled frame time in Update; events fire in time order as the track time passes them
// (every loop again), then completion listeners fire each time the end of the animation is passed.
// Listeners are bound to an owner and dropped once it dies. An entry replaced by a newer
// SetAnimation on its track stops advancing and firing, but stays readable by whoever holds it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/BlockPool.h"
#include "engine/ui/Image.h"

namespace engine {

/// How the window moves the picture while an animation plays.
enum class PoseKind { Still, Idle, Run, Dash, Strike, Hit, Stun, Death, Cheer, Lick, Card, Banner };

struct SkeletonEvent {
  std::string name;
  float time = 0;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;
  PoseKind pose = PoseKind::Still;
  /// The picture while this animation plays; empty: the skeleton's own.
  std::string sprite;
  std::vector<SkeletonEvent> events;  // sorted by time
};

class SkeletonData {
 public:
  /// Parses a skeleton document; null with `error` set when it is malformed (a missing or
  /// negative duration, an event outside its animation, an unknown pose).
  static std::shared_ptr<const SkeletonData> Parse(const JsonValue& document, std::string& error);
  /// Loads and caches "path" through the current engine's resources; null (logged once) on failure.
  static std::shared_ptr<const SkeletonData> Load(std::string_view path);

  const std::string& sprite() const { return sprite_; }
  Vec2 size() const { return size_; }
  /// Null when there is no such animation.
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  /// The animation's length in seconds; 0 when there is no such animation.
  float Duration(std::string_view name) const;
  const std::vector<SkeletonAnimationData>& animations() const { return animations_; }

 private:
  std::string sprite_;
  Vec2 size_;
  std::vector<SkeletonAnimationData> animations_;
};

/// One animation playing on a track. Held through shared pointers: a caller may keep the entry it
/// started and read it after the track has moved on.
class TrackEntry {
 public:
  using EventListener = SmallFunction<void(TrackEntry&, const SkeletonEvent&)>;
  using CompleteListener = SmallFunction<void(TrackEntry&)>;

  const std::string& animationName() const { return name_; }
  /// Null when the skeleton has no animation of that name (the entry then never completes).
  const SkeletonAnimationData* animation() const { return animation_; }
  int trackIndex() const { return track_; }
  bool loop() const { return loop_; }
  /// Seconds the entry has played, scaled by its time scale; keeps growing past the end.
  float trackTime() const { return trackTime_; }
  void SetTrackTime(float seconds) { trackTime_ = seconds; }
  /// The animation's duration (0 for a missing animation).
  float animationEnd() const;
  /// Where the pose is in the animation: trackTime wrapped for a looping entry, clamped otherwise.
  float animationTime() const;
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  /// The animation has played through at least once.
  bool IsComplete() const { return completions_ > 0; }
  /// Still the entry its track is playing.
  bool isCurrent() const { return current_; }

  /// Listens to the entry's events; the id removes it. Dropped silently once `owner` dies (a null
  /// owner binds to nothing).
  uint64_t AddEventListener(const Object* owner, EventListener fn);
  uint64_t AddCompleteListener(const Object* owner, CompleteListener fn);
  /// Removes an event or completion listener; unknown ids are ignored.
  void RemoveListener(uint64_t id);

 private:
  friend class SkeletonAnimation;
  struct Listener {
    uint64_t id;
    LifeRef owner;
    bool bound;
    EventListener onEvent;
    CompleteListener onComplete;
  };
  // Every state change starts an entry and subscribes to it: the lists come from the block lists.
  using Listeners = std::vector<Listener, blockpool::Allocator<Listener>>;
  /// Where a new listener goes: the list itself, or while firing the list of those added since.
  Listeners& Listening();
  void Advance(float dt);
  void Fire(const SkeletonEvent* event);
  /// Fires what lies in one pass over the animation (pass k spans [k·end, (k+1)·end]) inside the
  /// window; false once the entry stopped being current.
  bool FirePass(double pass, double from, double to, bool inclusive);

  std::string name_;
  const SkeletonAnimationData* animation_ = nullptr;
  std::shared_ptr<const SkeletonData> data_;  // keeps `animation_` alive
  int track_ = 0;
  bool loop_ = false;
  bool current_ = true;
  float trackTime_ = 0;
  float timeScale_ = 1;
  int completions_ = 0;
  Listeners listeners_;
  Listeners added_;           // added while firing: they join the list when firing ends
  bool begun_ = false;        // the first advance also fires what sits at time 0
  int dispatching_ = 0;       // listeners removed while firing are swept afterwards
  uint64_t startedPass_ = 0;  // the owner's advance pass that created it: it waits for the next
};

class SkeletonAnimation : public Graphic {
  ENGINE_COMPONENT(SkeletonAnimation)
 public:
  SkeletonAnimation() { raycastTarget = false; }
  /// A copy keeps the data and the starting animation, not the tracks.
  SkeletonAnimation(const SkeletonAnimation& other);
  /// Its entries stop being current: nothing plays them any more.
  ~SkeletonAnimation() override;

  /// Skeleton data path; loaded on first use.
  std::string skeletonPath;
  /// Started on track 0 when the component starts, when set and nothing was started before.
  std::string startingAnimation;
  bool startingLoop = true;
  /// The pose moves the node's children with the picture (a label on a banner); otherwise they
  /// stay put (a health bar above a fighter).
  bool poseMovesChildren = false;
  /// Multiplies every track's time scale.
  float timeScale = 1;

  /// Null when the data is missing or malformed.
  const SkeletonData* data() const;
  void SetData(std::shared_ptr<const SkeletonData> data);

  /// Starts `name` on `track`, replacing what played there. A name the data lacks is logged and
  /// still gives an entry (it never completes), so callers need no special case.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  /// What `track` plays, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  /// The entry on track 0, or null.
  std::shared_ptr<TrackEntry> FirstTrack() const { return GetCurrent(0); }
  void ClearTrack(int track);

  /// Advances every track by `dt` seconds (times `timeScale`), firing events and completions. The
  /// engine calls it through Update with the scaled frame time; tests may call it directly. A step
  /// spanning several loops fires each pass in order (the last 16 at most); a zero or negative step
  /// does nothing; an entry started from a listener during the advance moves from the next one.
  void Advance(float dt);

  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  mutable std::shared_ptr<const SkeletonData> data_;
  mutable bool loaded_ = false;
  mutable std::string loadedPath_;  // a changed skeletonPath loads again
  std::map<int, std::shared_ptr<TrackEntry>> tracks_;
  bool started_ = false;  // an animation was started: the starting animation is not wanted
  uint64_t pass_ = 0;     // counts Advance calls, to hold back entries started inside one
  int advancing_ = 0;
};

/// Where the window draws a skeleton's picture: an offset in canvas pixels, a scale, a turn in
/// degrees, a flash towards white (0..1) and an alpha factor, from the pose kind of the animation on
/// track 0 and its time. A skeleton without a track stands still.
struct SkeletonPose {
  Vec2 offset;
  Vec2 scale{1, 1};
  float rotation = 0;
  float flash = 0;
  float alpha = 1;
};
SkeletonPose PoseOf(const SkeletonAnimation& skeleton);

}  // namespace engine
