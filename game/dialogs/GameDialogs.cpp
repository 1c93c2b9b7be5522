/*
 * Names the component classes of the game's dialogs, main panel and side games to the registry
 * passed in, so that they can be created through it. It keeps no state of its own; the concrete
 * headers are included here so that the declaring header needs only a forward declaration.
 */
#include "game/dialogs/GameDialogs.h"

#include "engine/data/Resources.h"
#include "game/dialogs/DialogGM.h"
#include "game/dialogs/DialogGetPrize.h"
#include "game/dialogs/DialogRed.h"
#include "game/dialogs/DialogRequest.h"
#include "game/dialogs/DialogSetting.h"
#include "game/dialogs/DialogUpdate.h"
#include "game/dialogs/UpdateDownload.h"
#include "game/main/PanelMain.h"
#include "game/sidegames/goldenegg/DialogEgg.h"
#include "game/sidegames/goldenegg/EggYoyo.h"
#include "game/sidegames/lottery/DialogLottery.h"
#include "game/sidegames/lottery/LotteryMgr.h"
#include "game/sidegames/lottery/ScollToDraw.h"
#include "game/sidegames/piggybank/DialogRedPig.h"
#include "game/sidegames/tasks/DialogTask.h"
#include "game/sidegames/tasks/TaskItem.h"
#include "game/sidegames/turntable/DialogTurntable.h"
#include "game/sidegames/turntable/TurnTable.h"
#include "game/sidegames/withdraw/DialogWithDraw.h"

namespace candrel {

// Goes beyond the dialogs: PanelMain and helper components such as TaskItem, TurnTable, LotteryMgr
// and EggYoyo are registered here too. A new component of this kind needs both its include above
// and its own Register line.
void RegisterGameDialogs(engine::ComponentRegistry& registry) {
  registry.Register<DialogSetting>();
  registry.Register<DialogUpdate>();
  registry.Register<DialogRequest>();
  registry.Register<DialogGM>();
  registry.Register<UpdateDownload>();
  registry.Register<DialogRed>();
  registry.Register<DialogGetPrize>();
  registry.Register<PanelMain>();
  registry.Register<DialogTask>();
  registry.Register<TaskItem>();
  registry.Register<TurnTable>();
  registry.Register<DialogTurntable>();
  registry.Register<ScollToDraw>();
  registry.Register<LotteryMgr>();
  registry.Register<DialogLottery>();
  registry.Register<DialogRedPig>();
  registry.Register<DialogEgg>();
  registry.Register<EggYoyo>();
  registry.Register<DialogWithDraw>();
}

}  // namespace candrel
