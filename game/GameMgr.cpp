/*
 * Answers board, review and tutorial questions from the remote configuration and the user record,
 * keeping no copy of the guide step.
 */
#include "game/GameMgr.h"

#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"

namespace candrel {

const CommBlast_Section* GameMgr::BlastSection() const {
  if (blastSection) return blastSection.get();
  return DataManager::Instance().CommConfig().Blast_Section.get();
}

bool GameMgr::IsIosReview() const {
  const engine::Engine* e = engine::Engine::Current();
  // Without a current engine the version code looked up is 0.
  const int code = e != nullptr ? const_cast<engine::Engine*>(e)->device().VersionCode() : 0;
  return DataManager::Instance().CommConfig().IsIosReview(code);
}

int GameMgr::GuideStep() const {
  return UserNetData::Instance().userNetInfo().guideStep;
}

void GameMgr::SetGuideStep(int step) {
  UserNetData::Instance().SaveUserInfo("guideStep", step, true);
}

void GameMgr::InitGuide() {
  // Step 8 still restarts the tutorial, since 8 > 8 is false; step 9 becomes 13.
  if (GuideStep() > 8 || skipTutorial) {
    SetGuideStep(13);
  } else {
    DataManager::Instance().SetCurrentLevel(1);
    SetGuideStep(0);
    IsGuide = true;
  }
}

}  // namespace candrel
