// Level flow: the move counter and its penalty, hints after a pause, and the reshuffle of a board
// the hint found stuck.

#include "board/GameScene.h"

namespace candrel {

void GameScene::ApplyPenalty() {}
engine::Routine GameScene::AnimateLimitDown(int) { co_return; }
void GameScene::HighlightRandomMatch() {}
void GameScene::ShowSuggestedHand() {}
void GameScene::HideSuggestedHand() {}
engine::Routine GameScene::RegenerateLevel() { co_return; }

}  // namespace candrel
