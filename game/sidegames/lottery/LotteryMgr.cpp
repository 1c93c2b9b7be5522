/*
 * Turns a credited coupon amount into a prize level and a pattern of red reels, and builds the
 * reels those patterns are played on. GetResult sets the level and RedReels spreads the reds it
 * owes over the three reels. Init clones the template once per configured picture into each reel
 * and lets the reel deal them, so Configure has to have supplied the template path and picture
 * list beforehand.
 */
#include "game/sidegames/lottery/LotteryMgr.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Settings.h"
#include "engine/ui/RectTransform.h"
#include "game/sidegames/lottery/ScollToDraw.h"

namespace candrel {

LotteryType LotteryMgr::GetResult(const engine::Decimal& readpack) {
  if (readpack >= kThreeRedCoupons) return LotteryType::财运亨通;
  if (readpack >= kTwoRedCoupons) return LotteryType::天降洪福;
  return LotteryType::福星高照;
}

std::array<bool, LotteryMgr::kReels> LotteryMgr::RedReels(const engine::Decimal& coupons,
                                                          engine::Random& random) {
  const LotteryType level = GetResult(coupons);
  if (level == LotteryType::财运亨通) return {true, true, true};
  int left = level == LotteryType::天降洪福 ? 2 : 1;
  std::array<bool, kReels> red{};
  red[0] = random.Range(0, 2) == 0;
  if (red[0]) --left;
  // Two still owed with two reels left means both must be red. With 300 coupons and reel 0 not
  // red, left stays 2, reel 1 is forced and reel 2 takes the last; with reel 0 red, left is 1 and
  // reel 1 is a coin toss.
  if (left >= 2) {
    red[1] = true;
  } else if (left == 1) {
    red[1] = random.Range(0, 2) == 0;
  }
  if (red[1]) --left;
  red[2] = left >= 1;
  return red;
}

bool LotteryMgr::Configure(const engine::JsonValue& settings, std::string& error) {
  using namespace engine::settings;
  return String(settings, "Item", itemPath, error) && StringList(settings, "LotteryItem", LotteryItem, error);
}

void LotteryMgr::Init() {
  engine::Node* item = node()->Find(itemPath);
  if (item == nullptr) {
    engine::LogError("LotteryMgr: no symbol template at '" + itemPath + "'");
    return;
  }
  item->SetActive(false);
  Scrolls.clear();
  for (std::size_t r = 0; r < kReels; ++r) {
    engine::Node* reel = node()->Find("Scroll" + std::to_string(r));
    ScollToDraw* scroll = reel != nullptr ? reel->GetComponent<ScollToDraw>() : nullptr;
    if (scroll == nullptr) {
      engine::LogError("LotteryMgr: no reel Scroll" + std::to_string(r));
      continue;
    }
    while (reel->childCount() > 0) engine().DestroyImmediate(reel->GetChild(reel->childCount() - 1));
    for (std::size_t j = 0; j < LotteryItem.size(); ++j) {
      engine::Node* symbol = engine().Instantiate(*item, reel);
      symbol->SetName(std::to_string(j));
      symbol->SetActive(true);
      if (auto* rect = symbol->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({0, 150.0f * static_cast<float>(j)});
    }
    // Comes after the cloning because ResetReel collects its images from the reel's current
    // children.
    scroll->ResetReel(LotteryItem);
    Scrolls.push_back(scroll);
  }
}

}  // namespace candrel
