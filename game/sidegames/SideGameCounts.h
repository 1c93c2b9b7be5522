#pragma once
// How often the side games were played during this run, for the headless run's summary: wheel spins
// and lottery pulls credited by the server.

#include "framework/singletons/Singleton.h"

namespace candrel {

class SideGameCounts : public FrameWork::Singleton<SideGameCounts> {
 public:
  int spins = 0;
  int lotteryPlays = 0;
};

}  // namespace candrel
