#pragma once
// What the side games have paid out in this run, counted where the server's credit arrives: the
// headless bot reads it for its summary. Process-wide, reset with every other singleton.

#include "framework/singletons/Singleton.h"

namespace candrel {

class SideGameTally : public FrameWork::Singleton<SideGameTally> {
 public:
  int pigCollections = 0;  // piggy bank payouts the server credited
  int eggs = 0;            // golden eggs broken on a credited video
};

}  // namespace candrel
