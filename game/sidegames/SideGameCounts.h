#pragma once
// How often the side games were played during this run, for the headless run's summary: wheel spins
// and lottery pulls credited by the server, and the coupons credited that no prize dialog has shown
// (a spin that landed on "谢谢", or reels still running when the run ends).

#include "engine/data/Decimal.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

class SideGameCounts : public FrameWork::Singleton<SideGameCounts> {
 public:
  int spins = 0;
  int lotteryPlays = 0;
  engine::Decimal unshownCoupons;
};

}  // namespace candrel
