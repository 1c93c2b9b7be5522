#pragma once
// One row of "Templates/enemys": the hero (Id 1, first row) or an enemy. Own skills and the remote
// configuration entry are looked up on first use and kept; a missing configuration entry is searched
// again on the next call, so the configuration must arrive before the first lookup that should use it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/tables/TemplateBase.h"
#include "server/records/CommConfigBean.h"

namespace candrel {

class SkillTemplate;

class EnemyTemplate : public TemplateBase {
 public:
  CANDREL_RECORD_PROPERTY(std::string, Name);
  /// The actor's `name` in the remote configuration's role lists.
  CANDREL_RECORD_PROPERTY(std::string, NameInConfig);
  CANDREL_RECORD_PROPERTY(std::string, Description);
  /// Maximum health when the remote configuration has no entry for the actor.
  CANDREL_RECORD_PROPERTY(std::int32_t, Hp);
  /// Comma-separated own skill ids; an enemy uses the first.
  CANDREL_RECORD_PROPERTY(std::string, SkillId);
  CANDREL_RECORD_PROPERTY(std::string, ModelPath);
  CANDREL_RECORD_PROPERTY(std::string, IconPath);

  static const PropertyTable& Properties();

  /// SkillId parsed, kept. An entry that is not a decimal integer is logged as an error naming the
  /// actor and the entry, and left out.
  const std::vector<std::int32_t>& GetOwnSkillId();
  /// The skill row of each own id, in order (null for an id the skill table lacks); kept.
  const std::vector<SkillTemplate*>& GetOwnSkills();
  /// The first own skill whose Id is `id`, or null.
  SkillTemplate* GetSkillById(std::int32_t id);

  /// The first role named NameInConfig in the configuration's heros, then enemies; null without one.
  const CommRole* EnemyConfig();
  /// EnemyConfig's total_blood, otherwise Hp.
  std::int32_t MaxHp();

 private:
  std::optional<std::vector<std::int32_t>> OwnSkillId;
  std::optional<std::vector<SkillTemplate*>> OwnSkill;
  // Shares ownership of the configuration section so it outlives a replaced configuration.
  std::shared_ptr<const CommRole> mEnemyConfig;
};

}  // namespace candrel
