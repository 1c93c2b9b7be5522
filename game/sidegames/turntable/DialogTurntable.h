#pragma once
// The lucky wheel: a few spins a day, each paid for by a rewarded video. The server credits the
// video's reward; the wheel then spins to a sector drawn by the remote weights, which decides only how
// the credit is presented (the prize dialog with the amount, or a consolation toast for "谢谢": the
// credit stands). Starting and closing wait while the wheel turns.

#include <string_view>

#include "engine/data/Decimal.h"
#include "engine/time/Scheduler.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/views/DialogBase.h"
#include "game/ads/RewardLocation.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace candrel {

class TurnTable;
struct CommLucky_Turntable_Section;

class DialogTurntable : public DialogBase, public IMsgReceiver {
  ENGINE_COMPONENT(DialogTurntable)
 public:
  static constexpr std::string_view kTurnSound = "Sound/UI/ui_turntable_turn";
  static constexpr std::string_view kLimitTip = "今日已达到上限,请明日再来";
  static constexpr std::string_view kThanksTip = "很遗憾什么也没抽到";
  static constexpr std::string_view kQuest = "quest_turntable";
  /// The interstitial's place name on close.
  static constexpr std::string_view kAdPlace = "Turntable";
  static constexpr double kCloseDelaySeconds = 3;
  static constexpr double kBannerDelaySeconds = 0.5;

  /// The result's label for a prize type: "big", "super", "normal", or empty for "谢谢".
  static std::string_view PrizeLabel(int type);
  /// Spins left today from the daily record's count (−1: none used yet, read as the limit).
  static int SpinsLeft(int turntableCount, int limit);

  RewardLocation location = RewardLocation::大转盘;
  int limitCount = 0;
  int currentCount = 0;
  /// The coupons of the last credited spin.
  engine::Decimal reward;

  TurnTable* turnable_bg = nullptr;
  engine::Text* number_tip = nullptr;
  engine::Node* Btn_Off = nullptr;
  engine::Node* Btn_Close = nullptr;

  static const CommLucky_Turntable_Section* Get_Section();

  void OnInit(const ViewArgs& args) override;
  void OnShowed() override;
  void OnClick(engine::Node* node) override;
  void OnHideDone() override;
  /// "MSG_TURNTABLE_SUCCESS": the wheel stopped on a sector of this type.
  void win(const ParamList& args);

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;

 private:
  void StartSpin();
  void Credited(const engine::Decimal& coupons);
  void ShowResult(int type, const engine::Decimal& coupons);
  void StopBanner();

  bool resultOwed_ = false;  // a spin is turning whose result is still to be shown
  engine::TimerId closeTimer_;
  engine::TimerId bannerTimer_;
};

}  // namespace candrel
