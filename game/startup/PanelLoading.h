#pragma once
// The loading panel: the login chain behind a progress bar. The login goes first; once it is in, six
// reads start together (the saved user info, the day's and the evening's cache tables, both
// configuration documents, the payout list), each counting one step when its answer has been taken
// over. The bar climbs one percent per 0.03 s towards the target of the steps counted so far, so a
// full bar takes three seconds at least; at 100 it hands over: the consent dialog on a first login,
// else "GO_MAIN".
//
// The uploads the last run left unanswered go out before the saved records are read, so the reads
// see them; the configuration and payout reads do not wait for them. A failed login is reported to
// analytics. The chain starts again on "MSG_NETWORK_RETRY" (the network back after an outage), and
// also when no step has come in for kRetrySeconds while some are missing (a server error or a lost
// answer would otherwise leave the bar waiting for good); a restart asks only for the steps still
// missing, and each step counts once however many answers it gets.

#include <array>
#include <string>
#include <string_view>

#include "engine/time/Routine.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/views/PanelBase.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace candrel {

class PanelLoading : public PanelBase, public MsgAutoCancel {
  ENGINE_COMPONENT(PanelLoading)
 public:
  static constexpr std::string_view kSkin = "Panel/PanelLoading";
  static constexpr std::string_view kBattleResource = "Anim/CombatScene";
  static constexpr std::string_view kBattleName = "CombatScene";
  /// The banners and skill cards over the battle; made with it.
  static constexpr std::string_view kBannerResource = "Anim/FullScreenAnim";
  static constexpr double kStepSeconds = 0.03;
  /// Seconds of real time without a completed step after which the missing steps are asked again.
  static constexpr double kRetrySeconds = 5;
  /// The bar's target after 0, 1 … 7 completed steps; past 7 it keeps the last.
  static constexpr std::array<int, 8> maxs = {0, 20, 40, 60, 70, 80, 90, 100};

  engine::Slider* LoadSlider = nullptr;
  engine::Text* SliderExplain = nullptr;
  engine::Image* Title = nullptr;

  /// Steps completed so far (the login and each of the six reads).
  int index = 0;
  int max = 0;
  int progress = 0;

  /// The bar's target for `steps` completed steps.
  static int TargetFor(int steps);
  /// The "Error" property of "load_server_fail" for a failed login's message.
  static std::string LoadFailCategory(std::string_view message, bool noNetworkOpen);
  /// Loads the battle strip under the scene's "Canvas"; false (logged) when it cannot.
  static bool CreateBattleView();

  void OnInit(const ViewArgs& args) override;
  /// (Re)starts the login chain.
  void StartLoad();
  void OnRetryNetwork(const ParamList& args);
  /// Whether the bar has reached 100 and handed over.
  bool finished() const { return finished_; }

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;
  void OnDynamicLoad() override;

 private:
  void InitData();
  engine::Routine BarRoutine();
  void ShowProgress();
  void Finish();
  void OnLogin(bool success, const std::string& message);
  void StartReads();
  void ReadSavedRecords();
  void CheckStalled();

  // The login and the six reads; each counts one step, once.
  enum Step {
    kLogin,
    kUserInfo,
    kTable0,
    kTable21,
    kWithdrawConfig,
    kCommonConfig,
    kWithdrawList,
    kStepCount
  };
  /// Marks `step` done and counts it; false when it was done already (its answer is then ignored).
  bool Claim(Step step);
  bool AllDone() const;

  std::array<bool, kStepCount> done_{};
  double lastStepAt_ = 0;  // real time of the last completed step, or of the chain's last start
  bool finished_ = false;
};

}  // namespace candrel
