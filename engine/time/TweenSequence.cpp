// Sequences: building their timelines, moving their playheads over the items, and their handles.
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

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenWorld.h"

namespace engine {
namespace detail {

// ---- building ----

void TweenWorld::AddToSequence(SequenceCore& s, const TweenRef& ref, Place place, double at,
                               const char* what) {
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

void TweenWorld::AddCallback(SequenceCore& s, SmallFunction<void()> fn, bool append, double at) {
  if (!Editable(s, append ? "AppendCallback" : "InsertCallback", append)) return;
  Entry e;
  e.at = e.begin = e.end = append ? s.duration : at;
  e.callback = std::move(fn);
  s.duration = std::max(s.duration, e.end);
  InsertEntry(s, std::move(e));
}

void TweenWorld::AddInterval(SequenceCore& s, double seconds, bool prepend) {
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

// Before a sequence starts anything may be added. Once it plays, it may still grow at its end
// while that leaves what has played untouched: a top-level sequence playing once, linearly, whose
// playhead is short of its end (at the end it completes, or has just completed, in this step).
bool TweenWorld::Editable(SequenceCore& s, const char* what, bool atEnd) {
  if (!s.started) return true;
  if (atEnd && Growable(s)) return true;
  LogError(std::string("Sequence.") + what +
           (atEnd ? ": the sequence has already started and can no longer grow"
                  : ": the sequence has already started"));
  return false;
}

bool TweenWorld::Growable(const SequenceCore& s) {
  return s.parent == nullptr && !s.complete && s.loops == 1 && s.ease == Ease::Linear &&
         s.loopPos + kEps < s.duration;
}

void TweenWorld::InsertEntry(SequenceCore& s, Entry e) {
  auto it = std::upper_bound(s.entries.begin(), s.entries.end(), e.begin,
                             [](double begin, const Entry& other) { return begin < other.begin; });
  s.entries.insert(it, std::move(e));
}

// ---- the timeline's playhead ----

// A sequence's callback item. The callback may grow the sequence, which moves its entries, so the
// entry is found again by its index (growth only adds after it) to put the callback back.
void TweenWorld::CallEntry(SequenceCore& s, size_t i) {
  if (!s.entries[i].callback) return;
  SmallFunction<void()> fn = std::move(s.entries[i].callback);
  s.entries[i].callback = nullptr;
  Invoke(fn);
  if (i < s.entries.size() && !s.entries[i].callback) s.entries[i].callback = std::move(fn);
}

// Moves a sequence's playhead on its timeline to `c1`. False when the sequence can go no further.
bool TweenWorld::MoveContent(SequenceCore& s, double c1, bool forwardHint, bool fire) {
  const double c0 = s.content;
  const bool forward = c1 > c0 ? true : (c1 < c0 ? false : forwardHint);
  s.content = c1;
  // Callbacks may grow the sequence: entries are re-read by index after every call.
  auto& entries = s.entries;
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

void TweenWorld::MoveNested(TweenCore& item, double local, bool forward, bool fire) {
  if (!Usable(item)) return;
  if (!item.started) {
    if (!forward || !StartTween(item, fire)) return;
  }
  const double amount = forward ? local - item.Position() : item.Position() - local;
  Reach reach;
  if (!Advance(item, amount, forward, fire, reach)) return;
  if (reach == Reach::End && fire) Fire(item, &TweenCore::onComplete);
}

}  // namespace detail

using detail::Kind;
using detail::SequenceCore;
using detail::TweenCore;
using detail::TweenWorld;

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
Sequence& Sequence::AppendCallback(SmallFunction<void()> fn) {
  if (SequenceCore* s = AsSequence(Resolve())) World()->AddCallback(*s, std::move(fn), true, 0);
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, SmallFunction<void()> fn) {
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

Sequence DOSequence(const Object* owner) {
  return detail::Register<Sequence>(detail::CurrentWorld("DOSequence"), std::make_unique<SequenceCore>(),
                                    owner, 0, false);
}

}  // namespace engine
