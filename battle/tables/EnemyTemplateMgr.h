#pragma once

#include <cstdint>

#include "battle/tables/EnemyTemplate.h"
#include "framework/tables/BagBase4Template.h"

namespace candrel {

class EnemyTemplateMgr : public BagBase4Template<EnemyTemplate, EnemyTemplateMgr> {
 public:
  /// The first row (file order) whose own skill ids contain `skillId`, or null.
  EnemyTemplate* FindEnemyBySkillId(std::int32_t skillId);
};

}  // namespace candrel
