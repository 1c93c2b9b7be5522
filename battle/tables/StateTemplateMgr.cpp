/*
 * Looks a state row up by a linear scan of the loaded rows, stepping over null entries.
 */
#include "battle/tables/StateTemplateMgr.h"

namespace candrel {

StateTemplate* StateTemplateMgr::FindStateByName(std::string_view name) {
  for (StateTemplate* state : AllItems())
    if (state != nullptr && state->StateName() == name) return state;
  return nullptr;
}

}  // namespace candrel
