#pragma once
// One red packet on offer. Its kind (the dialog's first argument) picks the packet's picture, whether
// opening it costs a rewarded video and whether the player may give it up (the close button shows
// three seconds in). Opening credits the packet (the newcomer's at once, the tutorial's level-clear
// packet through a server reward, every other through a server-checked video) and hands the amount
// to DialogGetPrize; giving up a level's own packet saves it for the main screen and moves the game on.
// A level-clear packet's second argument says it was opened from the main screen's saved ones.

#include <cstdint>
#include <string_view>

#include "engine/data/Decimal.h"
#include "engine/time/Scheduler.h"
#include "framework/views/DialogBase.h"
#include "game/ads/RewardLocation.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace candrel {

struct CommRedpack_Section;

class DialogRed : public DialogBase {
  ENGINE_COMPONENT(DialogRed)
 public:
  static constexpr std::string_view kPopupSound = "Sound/RedPackage/redpack_popup";
  /// The packet pictures and the open button ("…_1" plain, "…_2" with the video mark) live here.
  static constexpr std::string_view kSpriteFolder = "Sprites/Dialog/Red/";
  /// The interstitial's place name when a packet is given up.
  static constexpr std::string_view kAdPlace = "Red";
  static constexpr double kCloseDelaySeconds = 3;
  static constexpr double kBannerDelaySeconds = 1;
  /// What the newcomer packet gives: the balance it sets, in yuan, and the coupons it shows.
  static inline const engine::Decimal kNewcomerMoney = engine::Decimal::FromScaled(1, 1);
  static constexpr std::int64_t kNewcomerCoupons = 1000;
  /// The tutorial's level-clear packet as the server knows it (reward type, id; the server decides
  /// the amount).
  static constexpr std::string_view kGuideRewardType = "2";
  static constexpr int kGuideRewardId = 1;

  /// The packet picture's name for `kind` ("img_red_super", "img_red_large", "img_red_ordinary").
  static std::string_view PictureOf(RewardLocation kind);
  /// Whether opening `kind` costs a video (a level-clear packet is free during the tutorial).
  static bool NeedsVideo(RewardLocation kind, bool duringGuide);
  /// The daily task a rewarded packet of `kind` advances; empty for none.
  static std::string_view QuestOf(RewardLocation kind);

  RewardLocation redType = RewardLocation::None;
  bool isPassHome = false;
  /// The coupons credited, once known.
  engine::Decimal reward;

  engine::Image* Red_Bg = nullptr;
  engine::Node* Btn_Open = nullptr;
  engine::Node* Btn_Close = nullptr;
  engine::Node* WatchRV = nullptr;

  /// The red packet section of the remote configuration; null before it has arrived (no adverts
  /// are drawn then).
  static const CommRedpack_Section* Get_Section();

  void OnInit(const ViewArgs& args) override;
  void OnShowed() override;
  void OnClick(engine::Node* node) override;
  void OnHideDone() override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;

 private:
  /// The packet the player opened; a reward that arrives for it still counts after the dialog was
  /// opened again for another packet.
  struct Offer {
    RewardLocation kind = RewardLocation::None;
    bool isPassHome = false;
    std::uint64_t opening = 0;
  };

  void GiveUp();
  void Open();
  void Reward(const Offer& offer, const engine::Decimal& coupons);
  void StopBanner();

  std::uint64_t opening_ = 0;          // counts the openings of this dialog object
  std::uint64_t rewardedOpening_ = 0;  // the opening whose packet has been rewarded
  bool matchSent_ = false;             // the board's red-bag piece was told it is open
  bool serverPending_ = false;         // the tutorial packet's server reward is on its way
  engine::TimerId closeTimer_;
  engine::TimerId bannerTimer_;
};

}  // namespace candrel
