#pragma once
// One row of "Templates/particles": a particle effect the skills show.

#include <cstdint>
#include <string>

#include "framework/tables/TemplateBase.h"

namespace candrel {

class ParticleTemplate : public TemplateBase {
 public:
  /// Resource path of the particle node tree.
  CANDREL_RECORD_PROPERTY(std::string, Path);
  /// "Hero" (the caster), "Enemy" (the target), a scene node's name, or empty (scene root).
  CANDREL_RECORD_PROPERTY(std::string, Target);
  /// Whole seconds before the emitters start; -1 starts them at once.
  CANDREL_RECORD_PROPERTY(std::int32_t, DelayTime);
  /// Whole seconds until the particle removes itself; -1 keeps it until its emitters stop.
  CANDREL_RECORD_PROPERTY(std::int32_t, ContiueTime);

  static const PropertyTable& Properties();
};

}  // namespace candrel
