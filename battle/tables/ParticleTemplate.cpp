/*
 * Maps the particle table's columns to the row's fields. The table is built on the first call and
 * shared by later ones.
 */
#include "battle/tables/ParticleTemplate.h"

namespace candrel {

const PropertyTable& ParticleTemplate::Properties() {
  static const PropertyTable table = TemplateColumns<ParticleTemplate>({
      CANDREL_PROPERTY(ParticleTemplate, Path),
      CANDREL_PROPERTY(ParticleTemplate, Target),
      CANDREL_PROPERTY(ParticleTemplate, DelayTime),
      CANDREL_PROPERTY(ParticleTemplate, ContiueTime),
  });
  return table;
}

}  // namespace candrel
