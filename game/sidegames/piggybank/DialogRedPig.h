#pragma once
// The piggy bank. During a saving day every credited video adds its share to the bank (the main
// screen feeds it); on a later day the bank opens for collection ("Btn_Pick"): the server credits the
// savings, the prize dialog shows what it credited, and the bank goes back to saving until the next
// server midnight brings a fresh daily record. Opened without arguments.

#include <cstdint>
#include <string_view>

#include "engine/data/Decimal.h"
#include "engine/time/Scheduler.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/views/DialogBase.h"
#include "game/ads/RewardLocation.h"

namespace engine {
class Image;
class Node;
class ParticleSystem;
class Text;
}  // namespace engine

namespace candrel {

struct CommPiggy_Bank_Section;
struct ServerRewardInfo;

class DialogRedPig : public DialogBase, public MsgAutoCancel {
  ENGINE_COMPONENT(DialogRedPig)
 public:
  static constexpr std::string_view kSpillSound = "Sound/UI/ui_piggybanks_spill";
  /// The interstitial's place name when the dialog closes.
  static constexpr std::string_view kAdPlace = "RedPig";
  /// The piggy bank as the server knows it (reward type, id); the request names the amount.
  static constexpr std::string_view kRewardType = "4";
  static constexpr int kRewardId = 2;
  static constexpr double kCloseDelaySeconds = 3;
  static constexpr double kBannerDelaySeconds = 0.5;
  /// The pig shakes for a second, and again with a shower of coins every three seconds.
  static constexpr float kShakeSeconds = 1;
  static constexpr float kShakeStrength = 10;
  static constexpr int kShakeVibrato = 10;
  static constexpr float kShakeRandomness = 180;
  static constexpr double kCoinEverySeconds = 3;
  /// What an empty bank holds when it opens for collection, in coupons.
  static constexpr std::int64_t kEmptyBankCoupons = 100;
  static constexpr std::string_view kFirstDayTip = "加油看视频累计奖励,明天即可全额领取哟";
  static constexpr std::string_view kCollectedTip = "今日已领取,请明日再来";

  /// The savings as a whole number of coupons ("{0:f0}").
  static std::string SavingsText(const engine::Decimal& coupons);
  /// The yuan a collection of `coupons` asks the server for: the whole coupons (the server credits
  /// nothing finer), 10,000 to the yuan; 12345 coupons are 1.2345 yuan.
  static engine::Decimal CollectYuan(const engine::Decimal& coupons);
  /// The share of the cap the bank holds, 0..1 (0 without a cap).
  static float FillOf(const engine::Decimal& coupons, int cap);

  RewardLocation location = RewardLocation::储钱罐;

  engine::Node* PigImg = nullptr;
  engine::ParticleSystem* CoinEffect = nullptr;
  engine::Node* ReceiveBg = nullptr;
  engine::Node* UnclaimedBg = nullptr;
  engine::Node* Btn_Close = nullptr;
  engine::Text* MoneyTxt = nullptr;
  engine::Text* MoneyTxt2 = nullptr;
  engine::Image* PigFill = nullptr;

  /// The piggy bank section of the remote configuration; null before it has arrived.
  static const CommPiggy_Bank_Section* Get_Section();

  /// Whether a collection is waiting for the server's answer.
  bool collecting() const { return collecting_; }

  void OnInit(const ViewArgs& args) override;
  void OnShowed() override;
  void OnClick(engine::Node* node) override;
  void OnHideDone() override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;

 private:
  void ShowState();
  void Collect();
  void OnAddMoney(const ParamList& args);
  void Shake();
  void StopBanner();

  bool collecting_ = false;
  engine::TimerId closeTimer_;
  engine::TimerId bannerTimer_;
  engine::TimerId coinTimer_;
};

}  // namespace candrel
