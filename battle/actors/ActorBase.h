#pragma once
// Every figure of the battle strip (hero, enemy, judge, dog) is an actor: a component with its own
// state machine, started with the actor (default Idle) and ticked every frame with the engine's
// scaled frame time.

#include <memory>
#include <string>

#include "battle/states/StateMgr.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SkeletonAnimation;
}  // namespace engine

namespace candrel {

class ActorBase : public engine::Component {
  ENGINE_COMPONENT(ActorBase)
 public:
  ActorBase();
  ActorBase(const ActorBase& other);
  ~ActorBase() override;

  StateMgr& GetStateMgr() { return *mStateMgr; }
  const StateMgr& GetStateMgr() const { return *mStateMgr; }

  /// The actor's skeleton: the node at the "skeleton" path below the actor (empty: the actor's own
  /// node, else its first descendant with one), looked up when first needed; null when none.
  engine::SkeletonAnimation* Skeleton() const;
  void SetSkeleton(engine::SkeletonAnimation* s);

  /// Setting "skeleton": path of the skeleton's node below the actor.
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  /// mStateMgr.Init(this, Idle).
  void Start() override;
  /// mStateMgr.Tick(scaled frame time).
  void Update() override;

  std::unique_ptr<StateMgr> mStateMgr;

 private:
  mutable engine::Handle<engine::SkeletonAnimation> skeleton;
  std::string skeletonPath_;
};

}  // namespace candrel
