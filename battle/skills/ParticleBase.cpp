#include "battle/skills/ParticleBase.h"

#include <utility>

#include "battle/tables/ParticleTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace candrel {

void ParticleBase::Init(ParticleTemplate* templ, std::function<void()> callBack) {
  mTemplate = templ;
  mAfterCallBack = std::move(callBack);
  mElaspedTime = 0;
  mInitialised = true;
  mParticles.clear();

  // The node's own emitter is first asked to report its stop to this component, then, met again
  // in the list below, switched to destroy its node like every other emitter. So the report never
  // comes from it: when the node's own emitter stops, the node goes without the callback.
  if (auto* own = node()->GetComponent<engine::ParticleSystem>())
    own->stopAction = engine::ParticleStopAction::Callback;
  for (engine::ParticleSystem* emitter : node()->GetComponentsInChildren<engine::ParticleSystem>()) {
    emitter->playOnAwake = false;
    emitter->stopAction = engine::ParticleStopAction::Destroy;
    mParticles.emplace_back(emitter);
  }
  if (mParticles.empty()) engine().Destroy(node());
}

// A node on its way out (without emitters, or taken by its own emitter's stop action) does
// nothing more: the frame frees it before anything else would run in a live game.

void ParticleBase::Start() {
  if (node()->destroyPending()) return;
  if (!mInitialised || mTemplate == nullptr || mParticles.empty()) {
    engine().Destroy(node());
    return;
  }
  auto playAll = [this] {
    for (const auto& emitter : mParticles)
      if (engine::ParticleSystem* p = emitter.Get()) p->Play();
  };
  if (mTemplate->DelayTime() == -1)
    playAll();
  else
    engine().scheduler().After(this, mTemplate->DelayTime(), playAll);
}

void ParticleBase::Update() {
  if (mFinished || node()->destroyPending()) return;
  // At most one finished emitter leaves the list per frame.
  for (auto it = mParticles.begin(); it != mParticles.end(); ++it) {
    engine::ParticleSystem* p = it->Get();
    if (p == nullptr || p->isStopped()) {
      mParticles.erase(it);
      break;
    }
  }
  if (mParticles.empty()) {
    Finish();
    return;
  }
  if (mTemplate == nullptr || mTemplate->ContiueTime() == -1) return;
  mElaspedTime += engine().time().deltaTime;
  float lifetime = static_cast<float>(mTemplate->ContiueTime());
  if (mTemplate->DelayTime() != -1) lifetime += static_cast<float>(mTemplate->DelayTime());
  if (mElaspedTime >= lifetime) Finish();
}

void ParticleBase::OnParticleSystemStopped() {
  if (!node()->destroyPending()) Finish();
}

void ParticleBase::Finish() {
  if (mFinished) return;
  mFinished = true;
  if (mAfterCallBack) mAfterCallBack();
  engine().Destroy(node());
}

}  // namespace candrel
