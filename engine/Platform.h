#pragma once
// The outside world the game reaches through the engine: sound, the app's native side and the
// analytics service. The platform supplies real implementations; headless runs and tests use the
// recording ones below, which keep what was asked of them.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  /// Starts a clip by resource path; returns a channel id (0 when nothing could play).
  virtual int PlayClip(std::string_view clip, bool loop, float volume) = 0;
};

class INativeBridge {
 public:
  virtual ~INativeBridge() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
};

class IAnalyticsSdk {
 public:
  virtual ~IAnalyticsSdk() = default;
  /// `properties` is a JSON object's text ("{}" for none).
  virtual void Track(std::string_view event, std::string_view properties) = 0;
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  /// `properties` is a JSON object's text of string values ("{}" for none).
  virtual void TrackEvent(std::string_view event, std::string_view properties) = 0;
};

/// Keeps the last requests (at most `kKeep`), so headless runs can report and tests can assert.
template <class Entry>
class RecentLog {
 public:
  static constexpr size_t kKeep = 256;
  void Add(Entry e) {
    if (entries_.size() == kKeep) entries_.pop_front();
    entries_.push_back(std::move(e));
    ++total_;
  }
  const std::deque<Entry>& entries() const { return entries_; }
  uint64_t total() const { return total_; }
  void Clear() {
    entries_.clear();
    total_ = 0;
  }

 private:
  std::deque<Entry> entries_;
  uint64_t total_ = 0;
};

class RecordingAudio : public IAudioBackend {
 public:
  struct Play {
    std::string clip;
    bool loop;
    float volume;
  };
  int PlayClip(std::string_view clip, bool loop, float volume) override {
    plays.Add({std::string(clip), loop, volume});
    return static_cast<int>(plays.total() % 1000000) + 1;
  }
  RecentLog<Play> plays;
};

class RecordingNativeBridge : public INativeBridge {
 public:
  void Vibrate(int64_t milliseconds) override { vibrations.Add(milliseconds); }
  RecentLog<int64_t> vibrations;
};

class RecordingAnalytics : public IAnalyticsSdk {
 public:
  struct Event {
    std::string name;
    std::string properties;
  };
  void Track(std::string_view event, std::string_view properties) override {
    events.Add({std::string(event), std::string(properties)});
  }
  RecentLog<Event> events;
};

class RecordingAttribution : public IAttributionSdk {
 public:
  void TrackEvent(std::string_view event, std::string_view properties) override {
    events.Add({std::string(event), std::string(properties)});
  }
  RecentLog<RecordingAnalytics::Event> events;
};

}  // namespace engine
