#pragma once
// A particle effect node: plays its emitters (after the row's DelayTime), and removes itself when
// they have all stopped, or after the row's ContiueTime, calling its after-callback first; when its
// own emitter stops, the node goes without the callback. A node made by the ParticleFactory goes
// back to the factory's pool, any other is destroyed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/scene2d/ParticleSystem.h"

namespace candrel {

class ParticleTemplate;

class ParticleBase : public engine::Component, public engine::ParticleStopListener {
  ENGINE_COMPONENT(ParticleBase)
 public:
  /// Stores the row and the callback, collects the emitters and sets their stop actions.
  virtual void Init(ParticleTemplate* templ, engine::SmallFunction<void()> callBack);

  const std::vector<engine::Handle<engine::ParticleSystem>>& Particles() const { return mParticles; }
  ParticleTemplate* Template() const { return mTemplate; }
  engine::SmallFunction<void()>& AfterCallBack() { return mAfterCallBack; }

  void OnParticleSystemStopped() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Finish();
  /// Back to the factory's pool, or destroyed when the node is not pooled.
  void Dispose();

  float mElaspedTime = 0;
  std::vector<engine::Handle<engine::ParticleSystem>> mParticles;
  std::vector<engine::ParticleSystem*> mEmitterBuffer;  // Init's scratch list, kept for its capacity
  ParticleTemplate* mTemplate = nullptr;
  engine::SmallFunction<void()> mAfterCallBack;
  bool mInitialised = false;
  bool mFinished = false;
};

}  // namespace candrel
