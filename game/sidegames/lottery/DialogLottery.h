#pragma once
// The lottery: three reels, each pull paid for by a rewarded video. The server credits the video's
// reward, and the reels then stop on as many red symbols as the amount deserves (three from 500
// coupons, two from 300, else one) before the prize dialog shows it. Above the reels, the shared pool
// figure that the time manager keeps moving.

#include <string_view>

#include "engine/data/Decimal.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/views/DialogBase.h"
#include "game/ads/RewardLocation.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace candrel {

class LotteryMgr;
struct CommLottery_Section;

class DialogLottery : public DialogBase, public IMsgReceiver {
  ENGINE_COMPONENT(DialogLottery)
 public:
  /// The interstitial's place name on close.
  static constexpr std::string_view kAdPlace = "Lottery";
  /// When reels 1 and 2 start after the credit, in seconds.
  static constexpr double kReelDelaySeconds[] = {0, 0.4, 0.8};

  /// The pool figure as shown: a whole number.
  static std::string PoolText(const engine::Decimal& pool);

  LotteryMgr* LotteryUI = nullptr;
  engine::Node* RuleBG = nullptr;
  engine::Text* Text_Pool = nullptr;
  RewardLocation location = RewardLocation::老虎机;
  bool isRolling = false;
  /// Real seconds after which a pull whose video brought no credit stops holding the dialog.
  static constexpr double kPullWaitSeconds = 60;
  /// The coupons of the pull under way.
  engine::Decimal reward;

  static const CommLottery_Section* Get_Section();

  void OnInit(const ViewArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnHideDone() override;
  /// "MSG_LOTTERY": the pool figure moved.
  void RefreshUI(const ParamList& args);

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;

 private:
  void Pull();
  void Credited(const engine::Decimal& coupons);
  void ShowPool(const engine::Decimal& pool);
  std::uint64_t pulls_ = 0;         // pulls asked for
  std::uint64_t creditedPull_ = 0;  // the last pull whose credit came
};

}  // namespace candrel
