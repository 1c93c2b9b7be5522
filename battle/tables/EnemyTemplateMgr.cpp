/*
 * Finds which enemy owns a skill by scanning the rows in order; the first match wins when several
 * list the same id.
 */
#include "battle/tables/EnemyTemplateMgr.h"

#include <algorithm>

namespace candrel {

EnemyTemplate* EnemyTemplateMgr::FindEnemyBySkillId(std::int32_t skillId) {
  for (EnemyTemplate* enemy : AllItems()) {
    if (enemy == nullptr) continue;
    const std::vector<std::int32_t>& ids = enemy->GetOwnSkillId();
    if (std::find(ids.begin(), ids.end(), skillId) != ids.end()) return enemy;
  }
  return nullptr;
}

}  // namespace candrel
