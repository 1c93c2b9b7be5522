#pragma once
// A state of the battle's actors.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"

namespace candrel {

class Player;
class SkillBase;
class SkillTemplate;

/// Runs a skill object (SkillBase) made by the row's TypeName; its key-frames drive the skill.
class Skill : public StateBase {
 public:
  /// Fails (logged; ObjectSkill() null) when TypeName names no skill class.
  Skill(Player* target, SkillTemplate* templ, engine::SmallFunction<void()> endCallBack);
  /// Runs a skill object made by the caller instead of one made by TypeName.
  Skill(Player* target, SkillTemplate* templ, std::unique_ptr<SkillBase> skill,
        engine::SmallFunction<void()> endCallBack);
  ~Skill() override;
  std::string_view StateType() const override { return StateNames::kSkill; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
  std::span<const KeyFrameCallBack> KeyFrameCallBacks() const override;

  void Shoot(const std::string& eventName);
  void ShootStart(const std::string& eventName);
  void ShootEnd(const std::string& eventName);

  SkillBase* ObjectSkill() const { return mObjectSkill.get(); }
  SkillTemplate* SkillTemp() const { return mSkillTemp; }
  Player* Target() const;

 private:
  engine::Handle<Player> mTarget;
  SkillTemplate* mSkillTemp = nullptr;
  std::unique_ptr<SkillBase> mObjectSkill;
};

}  // namespace candrel
