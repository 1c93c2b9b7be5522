#pragma once
// One row of "Templates/states": the animation and priority of a state class.

#include <cstdint>
#include <string>

#include "framework/tables/TemplateBase.h"

namespace candrel {

class StateTemplate : public TemplateBase {
 public:
  /// Exact class name of the state ("Idle", "Run", "Skill", "Lick", "Hited", "Stuned", "Death", "Win").
  CANDREL_RECORD_PROPERTY(std::string, StateName);
  /// Animation of the state; for "Idle" the prefix of its two variants ending in "1" and "2".
  CANDREL_RECORD_PROPERTY(std::string, AnimName);
  /// A state replaces one of another class only when its priority is at least the other's.
  CANDREL_RECORD_PROPERTY(std::int32_t, Priority);

  static const PropertyTable& Properties();
};

}  // namespace candrel
