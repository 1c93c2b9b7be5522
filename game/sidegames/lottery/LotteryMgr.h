#pragma once
// The lottery's reels: builds the symbols into each reel from one template and a list of pictures,
// and decides which reels stop on the red symbol for a credited amount. One per scene.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Decimal.h"

namespace engine {
class Random;
}

namespace candrel {

class ScollToDraw;

/// The three prize levels by credited coupons.
enum class LotteryType { 财运亨通 = 0, 天降洪福 = 1, 福星高照 = 2 };

class LotteryMgr : public engine::Component {
  ENGINE_COMPONENT(LotteryMgr)
 public:
  static constexpr std::size_t kReels = 3;
  static inline const engine::Decimal kThreeRedCoupons{500};
  static inline const engine::Decimal kTwoRedCoupons{300};

  /// 500 coupons or more: 财运亨通; 300 to below 500: 天降洪福; below: 福星高照.
  static LotteryType GetResult(const engine::Decimal& readpack);
  /// Which reels show red for `coupons`: all three from 500; otherwise two (from 300) or one red, reel
  /// 0 red with chance 1/2, reel 1 taking the reds still owed (one of them with chance 1/2), reel 2
  /// the last one owed.
  static std::array<bool, kReels> RedReels(const engine::Decimal& coupons, engine::Random& random);

  std::string itemPath = "Item";  // the symbol template, a child of this node
  std::vector<std::string> LotteryItem;
  std::vector<ScollToDraw*> Scrolls;

  /// Fills each reel ("Scroll0".."Scroll2") with one symbol per picture and deals them; again on every
  /// call (the reels keep that order until the next).
  void Init();

  bool Configure(const engine::JsonValue& settings, std::string& error) override;
};

}  // namespace candrel
