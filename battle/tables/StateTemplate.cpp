/*
 * Builds the column list of a state row once, on the first call, and returns that same table
 * afterwards.
 */
#include "battle/tables/StateTemplate.h"

namespace candrel {

const PropertyTable& StateTemplate::Properties() {
  static const PropertyTable table = TemplateColumns<StateTemplate>({
      CANDREL_PROPERTY(StateTemplate, StateName),
      CANDREL_PROPERTY(StateTemplate, AnimName),
      CANDREL_PROPERTY(StateTemplate, Priority),
  });
  return table;
}

}  // namespace candrel
