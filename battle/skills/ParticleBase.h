#pragma once
// A particle effect node: plays its emitters (after the row's DelayTime), and removes itself when
// they have all stopped, when its own emitter reports that it stopped, or after the row's
// ContiueTime, calling its after-callback first.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene2d/ParticleSystem.h"

namespace candrel {

class ParticleTemplate;

class ParticleBase : public engine::Component, public engine::ParticleStopListener {
  ENGINE_COMPONENT(ParticleBase)
 public:
  /// Stores the row and the callback, collects the emitters and sets their stop actions.
  virtual void Init(ParticleTemplate* templ, std::function<void()> callBack);

  const std::vector<engine::Handle<engine::ParticleSystem>>& Particles() const { return mParticles; }
  ParticleTemplate* Template() const { return mTemplate; }
  std::function<void()>& AfterCallBack() { return mAfterCallBack; }

  void OnParticleSystemStopped() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Finish();

  float mElaspedTime = 0;
  std::vector<engine::Handle<engine::ParticleSystem>> mParticles;
  ParticleTemplate* mTemplate = nullptr;
  std::function<void()> mAfterCallBack;
  bool mInitialised = false;
  bool mFinished = false;
};

}  // namespace candrel
