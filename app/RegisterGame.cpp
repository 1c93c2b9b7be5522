/*
 * Runs each module's own registration: components go into the registry passed in, while the
 * board's records are registered without it.
 */
#include "app/RegisterGame.h"

#include "battle/BattleRegistry.h"
#include "board/BoardRegistry.h"
#include "board/model/Level.h"
#include "framework/FrameworkRegistry.h"

namespace candrel {

void RegisterGame(engine::ComponentRegistry& registry) {
  RegisterFrameworkComponents(registry);
  RegisterBoardComponents(registry);
  RegisterBattleComponents(registry);
  RegisterBoardRecords();
}

}  // namespace candrel
