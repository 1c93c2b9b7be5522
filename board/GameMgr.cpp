/*
 * Picks the blast settings, with the manager's own section ahead of the shared config, and sets
 * the guide's start.
 */
#include "board/GameMgr.h"

#include "economy/DataManager.h"

namespace candrel {

const CommBlast_Section* GameMgr::BlastSection() const {
  if (blastSection) return blastSection.get();
  return DataManager::Instance().CommConfig().Blast_Section.get();
}

void GameMgr::InitGuide() {
  // Step 9 or later jumps to 13; step 8 restarts at 0.
  if (GuideStep() > 8) {
    SetGuideStep(13);
  } else {
    SetGuideStep(0);
    IsGuide = true;
  }
}

}  // namespace candrel
