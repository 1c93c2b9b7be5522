#pragma once
// The advert service of headless runs and tests. What each load and each show does comes from a
// script (by default every load fills and every video is watched to its end); a step can be held and
// answered later by hand, so a test can fail or delay any step. Each callback is made on the
// service's own thread (one, started with the first callback and kept), and the call that caused it
// waits until it has run: the listener sees a foreign thread, as with a real service, yet the order
// of events stays exactly the script's.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ports/AdSdk.h"
#include "engine/standins/RecentLog.h"

namespace engine {

class ScriptedAdSdk : public IAdSdk {
 public:
  ScriptedAdSdk();
  ~ScriptedAdSdk() override;
  ScriptedAdSdk(const ScriptedAdSdk&) = delete;
  ScriptedAdSdk& operator=(const ScriptedAdSdk&) = delete;

  struct LoadResult {
    bool filled = true;
    std::string code = "4001";  // the failure's code and message when not filled
    std::string message = "no fill";
  };
  enum class ShowResult {
    Watched,           // shown, reward, closed with the reward
    ClosedEarly,       // shown, closed without a reward
    ClickedThenEarly,  // shown, clicked, closed without a reward
    RewardAfterClose,  // shown, closed without a reward, then the reward arrives
    Failed,            // the show fails
    Held,              // nothing yet: the test calls Shown, Reward, Close, Click itself
  };

  // The script.
  bool answerLoads = true;             // false: loads wait for AnswerLoad
  std::deque<LoadResult> loadResults;  // outcomes of the next answered loads; none left: filled
  std::deque<ShowResult> showResults;  // outcomes of the next shows; none left: Watched
  AdImpression impression;             // what every show reports (its adUnitId is the placement's)
  bool callFromOwnThread = true;       // false: callbacks on the caller's thread

  // What was asked.
  struct LoadCall {
    AdFormat format = AdFormat::RewardedVideo;
    std::string placementId;
    std::map<std::string, std::string> extra;
  };
  RecentLog<LoadCall> loads;
  RecentLog<std::string> shows;  // "placement@scenario"; banners "placement@banner", natives "placement@y"
  std::map<std::string, std::string> customMap;
  std::map<std::string, bool> bannerShown;   // by placement: currently on screen
  std::map<std::string, int> nativeShownAt;  // by placement: the y of the one on screen

  void Init(const std::map<std::string, std::string>& map) override { customMap = map; }
  void SetListener(const std::string& placementId, std::shared_ptr<IAdListener> listener) override;
  void Load(AdFormat format, const std::string& placementId,
            const std::map<std::string, std::string>& extra) override;
  bool IsReady(const std::string& placementId) override;
  void Show(const std::string& placementId, const std::string& scenario) override;
  void ShowBanner(const std::string& placementId, BannerPosition position) override;
  void HideBanner(const std::string& placementId) override;
  void RemoveBanner(const std::string& placementId) override;
  void ShowNative(const std::string& placementId, int y) override;
  void HideNative(const std::string& placementId) override;

  // Driving held steps by hand.
  /// Loads of `placementId` asked for and not answered yet.
  int HeldLoads(const std::string& placementId) const;
  /// Answers the oldest held load of `placementId`; false when none is held.
  bool AnswerLoad(const std::string& placementId, LoadResult result);
  bool AnswerLoad(const std::string& placementId) { return AnswerLoad(placementId, LoadResult()); }
  void Shown(const std::string& placementId);
  void Reward(const std::string& placementId);
  void Close(const std::string& placementId, bool rewarded);
  void Click(const std::string& placementId);
  /// Marks `placementId` ready without a load, or not ready (an advert that expired).
  void SetReady(const std::string& placementId, bool ready);

 private:
  class CallThread;
  void Call(const std::string& placementId, const std::function<void(IAdListener&)>& call);
  AdImpression ImpressionOf(const std::string& placementId) const;

  std::map<std::string, std::shared_ptr<IAdListener>> listeners_;
  std::map<std::string, std::deque<LoadCall>> held_;
  std::map<std::string, bool> ready_;
  std::map<std::string, std::string> userData_;  // the last load's "UserExtraData", by placement
  std::unique_ptr<CallThread> thread_;           // the callbacks' thread, once one was made
};

}  // namespace engine
