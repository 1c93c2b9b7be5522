#include "battle/skills/ParticleBase.h"

#include <utility>

#include "battle/skills/ParticleFactory.h"
#include "battle/tables/ParticleTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace candrel {

void ParticleBase::Init(ParticleTemplate* templ, engine::SmallFunction<void()> callBack) {
  mTemplate = templ;
  mAfterCallBack = std::move(callBack);
  mElaspedTime = 0;
  mInitialised = true;
  mFinished = false;
  mParticles.clear();

  // Emitters below the node destroy their own nodes when they stop; the node's own emitter reports
  // its stop to this component instead, which then lets the node go without the callback.
  engine::ParticleSystem* own = node()->GetComponent<engine::ParticleSystem>();
  mEmitterBuffer.clear();
  node()->GetComponentsInChildren(mEmitterBuffer);
  for (engine::ParticleSystem* emitter : mEmitterBuffer) {
    emitter->playOnAwake = false;
    emitter->stopAction =
        emitter == own ? engine::ParticleStopAction::Callback : engine::ParticleStopAction::Destroy;
    mParticles.emplace_back(emitter);
  }
  mEmitterBuffer.clear();
  if (mParticles.empty()) engine().Destroy(node());
}

// A node on its way out (without emitters, or taken by its own emitter's stop action) does
// nothing more: the frame frees it before anything else would run in a live game.

void ParticleBase::Start() {
  if (node()->destroyPending()) return;
  if (!mInitialised || mTemplate == nullptr || mParticles.empty()) {
    Dispose();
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
  if (mFinished || node()->destroyPending()) return;
  mFinished = true;
  Dispose();
}

void ParticleBase::Finish() {
  if (mFinished) return;
  mFinished = true;
  const engine::LifeRef life = node()->Life();
  if (mAfterCallBack) mAfterCallBack();
  // The callback may have destroyed the node, or returned it (which gives it a new identity).
  if (!life.Alive() || node()->destroyPending()) return;
  Dispose();
}

void ParticleBase::Dispose() {
  if (!ParticleFactory::Instance().Return(node())) engine().Destroy(node());
}

}  // namespace candrel
