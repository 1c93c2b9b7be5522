/*
 * Hands the one registry to five modules' registration functions in turn, then registers the
 * board's records, which take no registry and so are not tied to the one passed in.
 */
#include "app/RegisterGame.h"

#include "battle/BattleRegistry.h"
#include "board/BoardRegistry.h"
#include "board/model/Level.h"
#include "framework/FrameworkRegistry.h"
#include "game/dialogs/GameDialogs.h"
#include "game/startup/StartupViews.h"

namespace candrel {

void RegisterGame(engine::ComponentRegistry& registry) {
  RegisterFrameworkComponents(registry);
  RegisterBoardComponents(registry);
  RegisterBattleComponents(registry);
  RegisterGameDialogs(registry);
  RegisterStartupViews(registry);
  RegisterBoardRecords();
}

}  // namespace candrel
