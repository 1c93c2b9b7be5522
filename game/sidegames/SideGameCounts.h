#pragma once
// How often the side games were played during this run, counted where the server's credit arrives,
// for the headless run's summary: wheel spins and lottery pulls, piggy-bank payouts and golden eggs
// broken, payouts confirmed, and the coupons credited that no prize dialog has shown (a spin that landed on
// "谢谢", or reels still running when the run ends). Process-wide, reset with every other singleton.

#include "engine/data/Decimal.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

class SideGameCounts : public FrameWork::Singleton<SideGameCounts> {
 public:
  int spins = 0;
  int lotteryPlays = 0;
  int pigCollections = 0;  // piggy bank payouts the server credited
  int eggs = 0;            // golden eggs broken on a credited video
  int payouts = 0;         // withdrawals the server confirmed
  engine::Decimal unshownCoupons;
};

}  // namespace candrel
