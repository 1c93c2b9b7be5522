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
#include "game/sidegames/withdraw/DialogWithDraw.h"

namespace candrel {

void RegisterGameDialogs(engine::ComponentRegistry& registry) {
  registry.Register<DialogSetting>();
  registry.Register<DialogUpdate>();
  registry.Register<DialogRequest>();
  registry.Register<DialogGM>();
  registry.Register<UpdateDownload>();
  registry.Register<DialogRed>();
  registry.Register<DialogGetPrize>();
  registry.Register<PanelMain>();
  registry.Register<DialogWithDraw>();
}

}  // namespace candrel
