#include "engine/scene2d/Skeleton.h"

// Track time runs in windows: each advance covers (previous, now], the very first one [0, now] so
// that events at time 0 fire. The window ends are the stored float track times, so an event sits in
// exactly one window however the frames fall. A looping entry passes its animation again and again;
// pass k spans [k·end, (k+1)·end], its events fire in time order and then its completion. A step that
// spans many passes fires only the last kMaxPasses of them, so a long pause does not flood listeners.
//
// Listeners may do anything from inside a callback: start another animation (the entry stops being
// current and fires nothing more), add or remove listeners, destroy the node. The entry being
// advanced is held by a shared pointer for the whole advance, listeners are walked by index over the
// count they had when firing began, each callable is copied before it runs (an added listener may
// move the vector), and removals made while firing are only marked and swept afterwards.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/time/BlockPool.h"
#include "engine/time/Ease.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

constexpr int kMaxPasses = 16;
constexpr float kPi = 3.14159265358979f;

uint64_t NextListenerId() {
  static uint64_t next = 0;
  return ++next;
}

const std::pair<std::string_view, PoseKind> kPoses[] = {
    {"still", PoseKind::Still}, {"idle", PoseKind::Idle},     {"run", PoseKind::Run},
    {"dash", PoseKind::Dash},   {"strike", PoseKind::Strike}, {"hit", PoseKind::Hit},
    {"stun", PoseKind::Stun},   {"death", PoseKind::Death},   {"cheer", PoseKind::Cheer},
    {"lick", PoseKind::Lick},   {"card", PoseKind::Card},     {"banner", PoseKind::Banner},
};

bool FiniteNumber(const JsonValue* v, double& out) {
  if (v == nullptr || !v->IsNumber()) return false;
  const std::optional<double> d = v->AsDouble();
  if (!d || !std::isfinite(*d)) return false;
  out = *d;
  return true;
}

bool ParseAnimation(const std::string& name, const JsonValue& json, SkeletonAnimationData& out,
                    std::string& error) {
  const std::string where = "animation '" + name + "'";
  if (!json.IsObject()) {
    error = where + ": expected an object";
    return false;
  }
  out.name = name;
  double duration = 0;
  if (!FiniteNumber(json.Find("duration"), duration) || duration < 0) {
    error = where + ": \"duration\" must be a number of seconds, 0 or more";
    return false;
  }
  out.duration = static_cast<float>(duration);
  if (const JsonValue* pose = json.Find("pose"); pose != nullptr && !pose->IsNull()) {
    const auto it = std::find_if(std::begin(kPoses), std::end(kPoses), [&](const auto& entry) {
      return pose->IsString() && entry.first == pose->Text();
    });
    if (it == std::end(kPoses)) {
      error = where + ": unknown pose " + (pose->IsString() ? "'" + pose->Text() + "'" : WriteJson(*pose));
      return false;
    }
    out.pose = it->second;
  }
  std::string field;
  if (!settings::String(json, "sprite", out.sprite, field)) {
    error = where + ": " + field;
    return false;
  }
  const JsonValue* events = json.Find("events");
  if (events == nullptr || events->IsNull()) return true;
  if (!events->IsArray()) {
    error = where + ": \"events\" must be a list";
    return false;
  }
  for (size_t i = 0; i < events->Items().size(); ++i) {
    const JsonValue& e = events->Items()[i];
    const std::string at = where + " event " + std::to_string(i);
    const JsonValue* eventName = e.Find("name");
    if (!e.IsObject() || eventName == nullptr || !eventName->IsString() || eventName->Text().empty()) {
      error = at + ": expected {\"name\": text, \"time\": seconds}";
      return false;
    }
    double time = 0;
    if (!FiniteNumber(e.Find("time"), time)) {
      error = at + " ('" + eventName->Text() + "'): \"time\" must be a number of seconds";
      return false;
    }
    if (time < 0 || time > duration) {
      error = at + " ('" + eventName->Text() + "'): time " + e.Find("time")->Text() +
              " lies outside the animation (0 to " + json.Find("duration")->Text() + ")";
      return false;
    }
    out.events.push_back({eventName->Text(), static_cast<float>(time)});
  }
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
  return true;
}

// One cache for every engine; the data folder is part of the key, so engines on different folders
// (tests) never see each other's files.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
  return cache;
}

std::shared_ptr<const SkeletonData> LoadThrough(Resources& resources, std::string_view path) {
  // Every new or pooled copy of a prefab asks again: the key is built in a kept buffer.
  static std::string key;
  key.assign(resources.rootKey());
  key += '\n';
  key += path;
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const SkeletonData> data;
  if (resources.Locate(path, {".json"}).empty()) {
    LogError("skeleton data '" + std::string(path) + "': no such file");
  } else if (auto json = resources.LoadJson(path)) {  // which logs a file that is not JSON
    std::string error;
    data = SkeletonData::Parse(*json->value, error);
    if (!data) LogError("skeleton data '" + std::string(path) + "': " + error);
  }
  cache.emplace(key, data);  // a failure is remembered too, so it is logged once
  return data;
}

}  // namespace

// ---- SkeletonData ----

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const JsonValue& document, std::string& error) {
  if (!document.IsObject()) {
    error = "a skeleton document must be an object";
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  std::string field;
  if (!settings::String(document, "sprite", data->sprite_, field) ||
      !uisettings::Vector2(document, "size", data->size_, field, 0, 1e5f)) {
    error = field;
    return nullptr;
  }
  const JsonValue* animations = document.Find("animations");
  if (animations == nullptr || !animations->IsObject()) {
    error = "\"animations\" must be an object of animations by name";
    return nullptr;
  }
  for (const JsonMember& member : animations->Members()) {
    if (data->FindAnimation(member.key) != nullptr) {
      error = "animation '" + member.key + "' is listed twice";
      return nullptr;
    }
    SkeletonAnimationData animation;
    if (!ParseAnimation(member.key, member.value, animation, error)) return nullptr;
    data->animations_.push_back(std::move(animation));
  }
  return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    LogError("skeleton data '" + std::string(path) + "': no engine to load it with");
    return nullptr;
  }
  return LoadThrough(engine->resources(), path);
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const SkeletonAnimationData& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

float SkeletonData::Duration(std::string_view name) const {
  const SkeletonAnimationData* a = FindAnimation(name);
  return a != nullptr ? a->duration : 0;
}

// ---- TrackEntry ----

float TrackEntry::animationEnd() const {
  return animation_ != nullptr ? animation_->duration : 0;
}

float TrackEntry::animationTime() const {
  const float end = animationEnd();
  if (end <= 0 || !(trackTime_ > 0)) return 0;
  if (!loop_) return std::min(trackTime_, end);
  const float t = std::fmod(trackTime_, end);
  return t >= 0 ? t : 0;
}

uint64_t TrackEntry::AddEventListener(const Object* owner, EventListener fn) {
  if (!fn) return 0;
  const uint64_t id = NextListenerId();
  Listening().push_back(
      {id, owner != nullptr ? owner->Life() : LifeRef(), owner != nullptr, std::move(fn), {}});
  return id;
}

uint64_t TrackEntry::AddCompleteListener(const Object* owner, CompleteListener fn) {
  if (!fn) return 0;
  const uint64_t id = NextListenerId();
  Listening().push_back(
      {id, owner != nullptr ? owner->Life() : LifeRef(), owner != nullptr, {}, std::move(fn)});
  return id;
}

TrackEntry::Listeners& TrackEntry::Listening() {
  return dispatching_ > 0 ? added_ : listeners_;
}

void TrackEntry::RemoveListener(uint64_t id) {
  if (id == 0) return;
  for (size_t i = 0; i < added_.size(); ++i) {
    if (added_[i].id != id) continue;
    added_.erase(added_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (listeners_[i].id != id) continue;
    if (dispatching_ > 0)
      listeners_[i].id = 0;  // swept once firing is over
    else
      listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void TrackEntry::Fire(const SkeletonEvent* event) {
  // Ends the dispatch even when a listener throws, so marked removals are still swept.
  struct Dispatch {
    TrackEntry& entry;
    explicit Dispatch(TrackEntry& e) : entry(e) { ++entry.dispatching_; }
    ~Dispatch() {
      if (--entry.dispatching_ != 0) return;
      Listeners& all = entry.listeners_;
      all.erase(std::remove_if(all.begin(), all.end(), [](const Listener& l) { return l.id == 0; }),
                all.end());
      std::move(entry.added_.begin(), entry.added_.end(), std::back_inserter(all));
      entry.added_.clear();
    }
  } dispatch(*this);
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count && current_; ++i) {
    Listener& l = listeners_[i];
    if (l.id == 0) continue;
    if (l.bound && !l.owner.Alive()) {
      l.id = 0;
      continue;
    }
    // Called in place: while firing, new listeners wait in added_ and removed ones are only
    // marked, so the vector neither moves nor drops the listener that runs.
    if (event != nullptr && l.onEvent)
      l.onEvent(*this, *event);
    else if (event == nullptr && l.onComplete)
      l.onComplete(*this);
  }
}

bool TrackEntry::FirePass(double pass, double from, double to, bool inclusive) {
  const double end = animation_->duration;
  const double base = pass * end;
  const auto inside = [&](double t) { return (inclusive ? t >= from : t > from) && t <= to; };
  for (const SkeletonEvent& e : animation_->events) {
    const double at = base + e.time;
    if (at > to) break;
    if (!inside(at)) continue;
    Fire(&e);
    if (!current_) return false;
  }
  if (inside(base + end)) {
    ++completions_;
    Fire(nullptr);
  }
  return current_;
}

void TrackEntry::Advance(float dt) {
  if (!current_) return;
  const float step = dt * timeScale_;
  if (!(step > 0) || !std::isfinite(step)) return;  // frozen (or a backward step, which is ignored)
  const bool first = !begun_;
  begun_ = true;
  const float before = trackTime_;
  trackTime_ += step;
  if (animation_ == nullptr) return;
  const double from = before, to = trackTime_;
  const double end = animation_->duration;
  if (end <= 0) {
    // Passed at once: a plain entry on its first advance, a looping one on every advance.
    if (!first && !loop_) return;
    for (const SkeletonEvent& e : animation_->events) {
      Fire(&e);
      if (!current_) return;
    }
    ++completions_;
    Fire(nullptr);
    return;
  }
  if (!loop_) {
    FirePass(0, from, to, first);
    return;
  }
  double pass = std::max(0.0, std::floor(from / end));
  const double last = std::floor(to / end);
  if (last - pass >= kMaxPasses) pass = last - kMaxPasses + 1;
  // Counted as well: with an absurdly short animation the pass numbers lose their unit steps.
  for (int n = 0; n < kMaxPasses && pass <= last; ++n, pass += 1)
    if (!FirePass(pass, from, to, first)) return;
}

// ---- SkeletonAnimation ----

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Graphic(other),
      skeletonPath(other.skeletonPath),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      timeScale(other.timeScale),
      data_(other.data_),
      loaded_(other.loaded_),
      loadedPath_(other.loadedPath_) {}

SkeletonAnimation::~SkeletonAnimation() {
  for (auto& [track, entry] : tracks_) entry->current_ = false;
}

const SkeletonData* SkeletonAnimation::data() const {
  if (!loaded_ || loadedPath_ != skeletonPath) {
    loaded_ = true;
    loadedPath_ = skeletonPath;
    data_.reset();
    if (!skeletonPath.empty()) {
      if (node() != nullptr)
        data_ = LoadThrough(node()->engine().resources(), skeletonPath);
      else
        data_ = SkeletonData::Load(skeletonPath);
    }
  }
  return data_.get();
}

void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  loaded_ = true;
  loadedPath_ = skeletonPath;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  started_ = true;
  // Every state change sets an animation: its entry comes from the block lists, not the heap.
  auto entry = std::allocate_shared<TrackEntry>(blockpool::Allocator<TrackEntry>());
  entry->name_ = std::string(name);
  entry->track_ = track;
  entry->loop_ = loop;
  entry->startedPass_ = advancing_ > 0 ? pass_ : 0;
  if (const SkeletonData* skeleton = data()) {
    entry->data_ = data_;
    entry->animation_ = skeleton->FindAnimation(name);
    if (entry->animation_ == nullptr)
      LogError("skeleton '" + skeletonPath + "' has no animation '" + std::string(name) + "'");
  } else {
    LogError("skeleton '" + skeletonPath + "': no data to play '" + std::string(name) + "' from");
  }
  auto& slot = tracks_[track];
  if (slot) slot->current_ = false;
  slot = entry;
  return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
  const auto it = tracks_.find(track);
  return it != tracks_.end() ? it->second : nullptr;
}

void SkeletonAnimation::ClearTrack(int track) {
  const auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  it->second->current_ = false;
  tracks_.erase(it);
}

void SkeletonAnimation::Advance(float dt) {
  const float step = dt * timeScale;
  if (!(step > 0) || !std::isfinite(step)) return;
  const uint64_t pass = ++pass_;
  const LifeRef self = Life();  // a listener may destroy the component outright
  struct Advancing {
    const LifeRef& self;
    int& depth;
    Advancing(const LifeRef& s, int& d) : self(s), depth(d) { ++depth; }
    ~Advancing() {
      if (self.Alive()) --depth;
    }
  } advancing(self, advancing_);
  // Walked by key: a listener may start or clear tracks while this runs.
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    const int track = it->first;
    const std::shared_ptr<TrackEntry> entry = it->second;
    if (entry->startedPass_ != pass) entry->Advance(step);
    if (!self.Alive()) return;
    it = tracks_.upper_bound(track);
  }
}

bool SkeletonAnimation::Configure(const JsonValue& s, std::string& error) {
  return ConfigureGraphic(s, error) && settings::String(s, "skeleton", skeletonPath, error) &&
         settings::String(s, "animation", startingAnimation, error) &&
         settings::Boolean(s, "loop", startingLoop, error) &&
         settings::Boolean(s, "poseMovesChildren", poseMovesChildren, error) &&
         uisettings::Number(s, "timeScale", timeScale, error, 0, 1000);
}

void SkeletonAnimation::Start() {
  if (!started_ && !startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::Update() {
  Advance(engine().time().deltaTime);
}

// ---- poses ----

namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float Smooth(float v) {
  v = Clamp01(v);
  return v * v * (3 - 2 * v);
}
// 0 → 1 → 0 over [0, 1], peaking at `peak`.
float Hump(float u, float peak) {
  if (u <= peak) return peak > 0 ? Smooth(u / peak) : 1;
  return peak < 1 ? 1 - Smooth((u - peak) / (1 - peak)) : 1;
}

}  // namespace

SkeletonPose PoseOf(const SkeletonAnimation& skeleton) {
  SkeletonPose pose;
  const std::shared_ptr<TrackEntry> entry = skeleton.GetCurrent(0);
  if (!entry || entry->animation() == nullptr) return pose;
  const float end = entry->animationEnd();
  // Phase through the animation; a zero-length one is always at its end.
  const float u = end > 0 ? Clamp01(entry->animationTime() / end) : 1;
  const float turn = 2 * kPi * u;
  switch (entry->animation()->pose) {
    case PoseKind::Still:
      break;
    case PoseKind::Idle: {
      const float breath = (1 - std::cos(turn)) / 2;
      pose.offset.y = 6 * std::sin(turn);
      pose.scale = {1 - 0.015f * breath, 1 + 0.03f * breath};
      break;
    }
    case PoseKind::Run: {
      const float bounce = std::fabs(std::sin(2 * turn));  // four strides a cycle
      pose.offset.y = 14 * bounce;
      pose.rotation = -6 + 2 * std::sin(2 * turn);
      pose.scale = {1 + 0.05f * (1 - bounce), 1 - 0.07f * (1 - bounce)};
      break;
    }
    case PoseKind::Dash: {
      const float lean = Hump(u, 0.25f);
      pose.offset.x = 36 * lean;
      pose.rotation = -14 * lean;
      pose.scale = {1 + 0.25f * lean, 1 - 0.12f * lean};
      break;
    }
    case PoseKind::Strike: {
      // Wind up (back and up), a quick lunge through the middle, then home again.
      const float windUp = u < 0.4f ? Smooth(u / 0.4f) : 1 - Smooth((u - 0.4f) / 0.1f);
      const float lunge = u < 0.4f ? 0 : Hump((u - 0.4f) / 0.6f, 0.2f);
      pose.offset = {-18 * windUp + 44 * lunge, 6 * windUp};
      pose.rotation = 10 * windUp - 12 * lunge;
      pose.scale = {1 - 0.05f * windUp + 0.15f * lunge, 1 + 0.04f * windUp - 0.08f * lunge};
      pose.flash = Clamp01(1 - std::fabs(u - 0.5f) / 0.12f);
      break;
    }
    case PoseKind::Hit: {
      const float recoil = Hump(u, 0.15f);
      pose.offset.x = -26 * recoil;
      pose.rotation = 8 * recoil;
      pose.scale = {1 + 0.12f * recoil, 1 - 0.16f * recoil};
      pose.flash = 0.85f * Clamp01(1 - u / 0.35f);
      break;
    }
    case PoseKind::Stun: {
      pose.rotation = 8 * std::sin(2 * turn);
      pose.offset.y = 3 * std::sin(4 * turn);
      break;
    }
    case PoseKind::Death: {
      // Falls over backwards with a small settle, sinks and fades.
      const float fall = Clamp01(u / 0.55f);
      const float settle = u > 0.55f ? std::sin(Clamp01((u - 0.55f) / 0.2f) * kPi) * 6 : 0;
      pose.rotation = 80 * fall * fall - settle;
      pose.offset = {-10 * Smooth(u / 0.55f), -28 * Smooth(u)};
      pose.alpha = 1 - 0.65f * Smooth((u - 0.3f) / 0.7f);
      break;
    }
    case PoseKind::Cheer: {
      const float hop = std::fabs(std::sin(turn));  // two hops a cycle
      pose.offset.y = 30 * hop;
      const float pop = 1 + 0.1f * hop;
      pose.scale = {pop, pop};
      break;
    }
    case PoseKind::Lick: {
      const float nod = (1 - std::cos(3 * turn)) / 2;  // three nods a cycle
      pose.rotation = -7 * nod;
      pose.offset = {5 * nod, -2 * nod};
      break;
    }
    case PoseKind::Card: {
      float s = 1;
      if (u < 0.2f)
        s = Evaluate(Ease::OutBack, Clamp01(u / 0.2f));
      else if (u > 0.85f)
        s = 1 - Smooth((u - 0.85f) / 0.15f);
      pose.scale = {s, s};
      pose.alpha = u < 0.2f ? Clamp01(u / 0.1f) : (u > 0.85f ? Clamp01(s) : 1);
      break;
    }
    case PoseKind::Banner: {
      if (u < 0.3f) pose.offset.y = 320 * (1 - Evaluate(Ease::OutBounce, Clamp01(u / 0.3f)));
      pose.alpha = 1 - Smooth((u - 0.8f) / 0.2f);
      break;
    }
  }
  return pose;
}

}  // namespace engine
