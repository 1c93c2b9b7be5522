// The desktop's simulated advert service on its own thread: callbacks arrive from that thread, and
// loads asked for while it waits for a later one reach it whole (under ASan, a wait that kept a
// reference into the event list would read freed memory here).

#include "platform/desktop/SimulatedAdSdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class Listener : public engine::IAdListener {
 public:
  void OnLoaded(const std::string& placementId) override { Note("loaded " + placementId); }
  void OnLoadFailed(const std::string& placementId, const std::string&, const std::string&) override {
    Note("failed " + placementId);
  }
  void OnShown(const std::string& placementId, const engine::AdImpression&) override {
    Note("shown " + placementId);
  }
  void OnReward(const std::string&, const engine::AdImpression&, const std::string&) override {}
  void OnClosed(const std::string&, bool) override {}
  void OnClicked(const std::string&) override {}
  void OnShowFailed(const std::string&, const std::string&, const std::string&) override {}

  /// Waits (bounded, so a lost callback fails rather than hangs) until `count` callbacks came.
  std::vector<std::string> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return notes_.size() >= count; });
    return notes_;
  }
  bool OffTheCallersThread() const { return offCaller_; }

 private:
  void Note(std::string what) {
    std::lock_guard lock(mutex_);
    offCaller_ |= std::this_thread::get_id() != caller_;
    notes_.push_back(std::move(what));
    arrived_.notify_all();
  }

  std::thread::id caller_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> notes_;
  bool offCaller_ = false;
};

TEST(SimulatedAdSdk, LoadsAreAnsweredFromTheServicesOwnThread) {
  auto listener = std::make_shared<Listener>();
  platform::SimulatedAdSdk sdk(platform::SimulatedAdSettings{100, 0, 15, 5});  // every load fills at once
  for (int i = 0; i < 8; ++i) {
    const std::string id = "p" + std::to_string(i);
    sdk.SetListener(id, listener);
    sdk.Load(engine::AdFormat::Interstitial, id, {});
  }
  const std::vector<std::string> notes = listener->WaitFor(8);
  ASSERT_EQ(notes.size(), 8u);
  for (const std::string& note : notes) EXPECT_EQ(note.rfind("loaded p", 0), 0u) << note;
  EXPECT_TRUE(listener->OffTheCallersThread());
  EXPECT_TRUE(sdk.IsReady("p7"));
}

TEST(SimulatedAdSdk, LoadsAskedForWhileAVideoPlaysAreAnsweredWhole) {
  auto listener = std::make_shared<Listener>();
  // Loads fill at once; a video plays for an hour, so the service waits for its end meanwhile, and
  // each load added moves the list that wait is on.
  platform::SimulatedAdSdk sdk(platform::SimulatedAdSettings{100, 0, 3600, 5});
  sdk.SetListener("video", listener);
  sdk.Load(engine::AdFormat::RewardedVideo, "video", {});
  ASSERT_EQ(listener->WaitFor(1).size(), 1u);
  sdk.Show("video", "test");
  ASSERT_EQ(listener->WaitFor(2).back(), "shown video");
  for (int i = 0; i < 64; ++i) {
    const std::string id = "p" + std::to_string(i);
    sdk.SetListener(id, listener);
    sdk.Load(engine::AdFormat::Interstitial, id, {});
  }
  const std::vector<std::string> notes = listener->WaitFor(66);
  ASSERT_EQ(notes.size(), 66u);
  EXPECT_EQ(notes.back(), "loaded p63");
}

}  // namespace
