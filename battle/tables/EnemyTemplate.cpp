/*
 * Turns one enemy row's text columns into usable data: skill ids, the skill rows behind them and
 * the matching remote role. The steps build on each other, ids feeding rows and rows feeding the
 * lookup by id, and each result is stored in the row, so later changes to the columns are not
 * picked up.
 */
#include "battle/tables/EnemyTemplate.h"

#include "battle/tables/SkillTemplate.h"
#include "battle/tables/SkillTemplateMgr.h"
#include "battle/tables/TableText.h"
#include "economy/DataManager.h"
#include "framework/util/DebugUtils.h"

namespace candrel {

const PropertyTable& EnemyTemplate::Properties() {
  static const PropertyTable table = TemplateColumns<EnemyTemplate>({
      CANDREL_PROPERTY(EnemyTemplate, Name),
      CANDREL_PROPERTY(EnemyTemplate, NameInConfig),
      CANDREL_PROPERTY(EnemyTemplate, Description),
      CANDREL_PROPERTY(EnemyTemplate, Hp),
      CANDREL_PROPERTY(EnemyTemplate, SkillId),
      CANDREL_PROPERTY(EnemyTemplate, ModelPath),
      CANDREL_PROPERTY(EnemyTemplate, IconPath),
  });
  return table;
}

const std::vector<std::int32_t>& EnemyTemplate::GetOwnSkillId() {
  if (!OwnSkillId) {
    std::vector<std::int32_t> ids;
    for (const std::string& entry : SplitText(mSkillId)) {
      if (std::optional<std::int32_t> id = ParseInt32(entry))
        ids.push_back(*id);
      else
        DebugUtils::Log(
            "enemy " + std::to_string(mId) + ": SkillId entry \"" + entry + "\" is not a decimal integer",
            LogType::Error);
    }
    OwnSkillId = std::move(ids);
  }
  return *OwnSkillId;
}

const std::vector<SkillTemplate*>& EnemyTemplate::GetOwnSkills() {
  if (!OwnSkill) {
    std::vector<SkillTemplate*> skills;
    // Unknown ids stay in as null, which keeps this list parallel to GetOwnSkillId; callers must
    // check entries.
    for (std::int32_t id : GetOwnSkillId()) skills.push_back(SkillTemplateMgr::Instance().FindItemById(id));
    OwnSkill = std::move(skills);
  }
  return *OwnSkill;
}

SkillTemplate* EnemyTemplate::GetSkillById(std::int32_t id) {
  // The sign test comes before the cast because -1 would turn into 4294967295 and could match a
  // real unsigned Id.
  for (SkillTemplate* skill : GetOwnSkills())
    if (skill != nullptr && id >= 0 && skill->Id() == static_cast<std::uint32_t>(id)) return skill;
  return nullptr;
}

const CommRole* EnemyTemplate::EnemyConfig() {
  if (mEnemyConfig) return mEnemyConfig.get();
  const std::shared_ptr<CommPK_Section>& section = DataManager::Instance().CommConfig().PK_Section;
  if (!section) return nullptr;
  for (const std::vector<CommRole>* roles : {&section->heros, &section->enemies})
    for (const CommRole& role : *roles)
      if (role.name == mNameInConfig) {
        // This aliasing shared_ptr points at the role but counts as an owner of the whole section,
        // so the vector holding the role stays alive.
        mEnemyConfig = std::shared_ptr<const CommRole>(section, &role);
        return mEnemyConfig.get();
      }
  return nullptr;
}

std::int32_t EnemyTemplate::MaxHp() {
  const CommRole* config = EnemyConfig();
  return config != nullptr ? config->total_blood : mHp;
}

}  // namespace candrel
