/*
 * Runs an actor's state machine and finds its skeleton. The machine exists from construction, but
 * it is given its first state only in Start, and Update then advances it each frame. A subclass
 * that overrides Start has to initialise the machine itself or call this one.
 */
#include "battle/actors/ActorBase.h"

#include "battle/states/StateNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/Skeleton.h"

namespace candrel {

ActorBase::ActorBase() : mStateMgr(std::make_unique<StateMgr>()) {}

// A copy is a new actor: its machine starts afresh when the copy starts.
ActorBase::ActorBase(const ActorBase& other)
    : engine::Component(other), mStateMgr(std::make_unique<StateMgr>()), skeletonPath_(other.skeletonPath_) {}

ActorBase::~ActorBase() = default;

engine::SkeletonAnimation* ActorBase::Skeleton() const {
  // The handle caches the lookup; once it no longer resolves, for instance after
  // SetSkeleton(nullptr), the next call searches again.
  if (engine::SkeletonAnimation* s = skeleton.Get()) return s;
  if (node() == nullptr) return nullptr;
  if (!skeletonPath_.empty()) {
    engine::Node* n = node()->Find(skeletonPath_);
    skeleton = n != nullptr ? n->GetComponent<engine::SkeletonAnimation>() : nullptr;
  } else {
    skeleton = node()->GetComponent<engine::SkeletonAnimation>();
    if (!skeleton) skeleton = node()->GetComponentInChildren<engine::SkeletonAnimation>(true);
  }
  return skeleton.Get();
}

void ActorBase::SetSkeleton(engine::SkeletonAnimation* s) {
  skeleton = s;
}

bool ActorBase::Configure(const engine::JsonValue& settings, std::string& error) {
  return engine::settings::String(settings, "skeleton", skeletonPath_, error);
}

void ActorBase::Start() {
  // A missing skeleton is only logged; the state machine starts regardless.
  if (Skeleton() == nullptr)
    engine::LogError("ActorBase: '" + node()->name() + "' has no skeleton" +
                     (skeletonPath_.empty() ? std::string() : " at '" + skeletonPath_ + "'"));
  mStateMgr->Init(this, StateNames::kIdle);
}

void ActorBase::Update() {
  mStateMgr->Tick(engine().time().deltaTime);
}

}  // namespace candrel
