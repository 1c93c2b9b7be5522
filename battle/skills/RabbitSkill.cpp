/*
 * Enters and ends without doing anything; Shoot only logs an error and strikes nobody.
 */
#include "battle/skills/RabbitSkill.h"

#include "engine/core/Log.h"

namespace candrel {

bool RabbitSkill::EnterSkill(void* /*obj*/) {
  return true;
}

void RabbitSkill::Shoot() {
  engine::LogError("你大爷");
}

bool RabbitSkill::EndSkill(void* /*obj*/) {
  return true;
}

}  // namespace candrel
