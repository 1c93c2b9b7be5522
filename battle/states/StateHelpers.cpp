// What the state classes share.

#include "battle/states/StateHelpers.h"

#include "battle/actors/ActorBase.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/states/StateBase.h"
#include "battle/tables/SkillTemplate.h"
#include "battle/tables/StateTemplate.h"
#include "engine/core/Node.h"
#include "engine/scene2d/Skeleton.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"

namespace candrel::detail {

// Reads the length from the skeleton's data and not from a track, so the animation need not have
// been started.
float OwnAnimationLength(StateBase& state) {
  StateTemplate* row = state.Template();
  engine::SkeletonAnimation* skeleton = state.SkAnim();
  if (row == nullptr || skeleton == nullptr || skeleton->data() == nullptr) return 0;
  return skeleton->data()->Duration(row->AnimName());
}

void SendRedPackage(StateBase& state) {
  ActorBase* actor = state.Actor();
  if (actor == nullptr || actor->node() == nullptr) return;
  const engine::Node* parent = actor->node()->parent();
  if (parent != nullptr && parent->name() == "Player") return;
  engine::Vec3 position = actor->node()->position();
  if (auto* player = dynamic_cast<Player*>(actor))
    if (BloodSlider* blood = player->Blood())
      if (engine::Node* bag = blood->RedBagPos()) position = bag->position();
  // Sent on every hit: the boxed position is kept and written in place, so that a send allocates
  // nothing; a send from inside a handler of this one boxes its own.
  static ParamList& kept = *new ParamList{engine::Vec3{}};  // never freed: it may be used up to exit
  static bool sending = false;
  if (sending) {
    MsgDispatcher::SendMsg(actor, MsgNameDefine::MSG_ADD_AFLOAT_RED_PACKAGE, {position});
    return;
  }
  *std::any_cast<engine::Vec3>(&kept[0]) = position;
  sending = true;
  struct Done {
    ~Done() { sending = false; }
  } done;
  MsgDispatcher::SendMsg(actor, MsgNameDefine::MSG_ADD_AFLOAT_RED_PACKAGE, kept);
}

// Returning 0 for a null row lets callers do their time arithmetic without a check of their own.
float HitedTimeOf(const SkillTemplate* row) {
  return row != nullptr ? row->HitedTime() : 0.0f;
}

}  // namespace candrel::detail
