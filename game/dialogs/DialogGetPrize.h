#pragma once
// The reward received: the credited coupons, whole, over the prize frame, and the button that takes
// them. Taking them tells the rest of the game that money arrived (the balance itself was set when the
// server credited it) and, for the packet of a level just won, moves on to the next level. Arguments:
// [0] the coupons (engine::Decimal), [1] the reward's RewardLocation, [2] opened from the main
// screen's saved level-clear packets (bool).

#include <string>
#include <string_view>

#include "engine/data/Decimal.h"
#include "framework/views/DialogBase.h"
#include "game/ads/RewardLocation.h"

namespace engine {
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace candrel {

class DialogGetPrize : public DialogBase {
  ENGINE_COMPONENT(DialogGetPrize)
 public:
  static constexpr std::string_view kOpenSound = "Sound/RedPackage/reward_open_redpack";
  /// The interstitial's place name when the reward is taken.
  static constexpr std::string_view kAdPlace = "GetPrize";
  /// The panel's anchored height over a native advert, and without one.
  static constexpr float kNativeBgY = 250;
  static constexpr float kPlainBgY = 0;

  /// "红包券×<size=35><color=#FFF000>1234</color></size>": the coupons without their fraction.
  static std::string MoneyText(const engine::Decimal& coupons);

  engine::Decimal money;
  RewardLocation location = RewardLocation::None;
  bool IsPassHome = false;
  bool isShowNative = false;

  engine::Node* Btn_GetPrize = nullptr;
  engine::Node* Pos = nullptr;
  engine::RectTransform* Bg = nullptr;
  engine::Text* moneyTxt = nullptr;

  /// How many prizes this dialog object has shown, this one included (a prize can replace another).
  std::uint64_t opening() const { return opening_; }

  void OnInit(const ViewArgs& args) override;
  void OnShowed() override;
  void OnClick(engine::Node* node) override;
  void OnHideDone() override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;

 private:
  void PlaceBg(float y);

  std::uint64_t opening_ = 0;  // counts the prizes this dialog object has shown
  bool taken_ = false;         // this opening's reward has been taken
  // A won level's prize was on show, untaken, when another prize replaced it: taking this one moves
  // the game on in its place.
  bool nextLevelOwed_ = false;
};

}  // namespace candrel
