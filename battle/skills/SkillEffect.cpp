// Damage over time. The effect outlives the skill that placed it (the skill dies with its caster's
// Skill state), so it keeps the skill only as a weak handle and remembers the caster's node itself,
// so that hit particles meant for the caster still find it after the skill is gone. Its own timers
// and tweens are bound to its node; callbacks of tweens bound to the target check the effect first.

#include "battle/skills/SkillEffect.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/BattleRegistry.h"
#include "battle/actors/HitShake.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/skills/SkillBase.h"
#include "battle/states/StateBase.h"
#include "battle/states/StateMgr.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/ui/Image.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

constexpr float kFadeTime = 0.1f;
constexpr float kDogRunTime = 3.0f;

// -1 stands for "not set". It is exact in a float, so comparing with == is reliable.
bool IsNoTime(float seconds) {
  return seconds == -1.0f;
}

// A placed effect's node goes back to its pool; one made otherwise (a particle's, say) is destroyed.
void Dispose(engine::Node* node) {
  if (!ParticleFactory::Instance().ReturnEffect(node)) node->engine().Destroy(node);
}

std::string EffectName(const engine::Component& effect) {
  return std::string(effect.TypeName()) + " on '" + effect.node()->name() + "'";
}

}  // namespace

// SkillEffect

void SkillEffect::Init(SkillBase* skill, Player* target, SkillTemplate* templ,
                       engine::SmallFunction<void()> callBack) {
  mParentSkill = skill;
  // Remembered apart from the handle, which empties when the skill dies: Step still has to know
  // later whether there was a skill at all.
  mHasSkill = skill != nullptr;
  mCasterNode = skill != nullptr ? skill->CasterNode() : nullptr;
  mTarget = target;
  mSkillTemp = templ;
  mAfterSkillCallBack = std::move(callBack);
  CurTime = 0;
  DamageCount = 0;
  EveryDamageTime = 0;
  if (templ != nullptr) {
    // The strikes share the span evenly: a HitedTime of 2 s with 4 strikes gives one every 0.5 s.
    // An effect with its own ContinueTime divides that instead.
    const float span = IsNoTime(ContinueTime) ? templ->HitedTime() : ContinueTime;
    // The table promises at least one strike; a bad row must not give an endless interval.
    EveryDamageTime = span / static_cast<float>(std::max(templ->DamageCount(), 1));
  }
  detail::CollectGraphics<engine::Graphic>(*node(), mGraphics);
  for (const auto& graphic : mGraphics) engine::DOFade(graphic.Get(), 1.0f, kFadeTime);
  if (templ != nullptr) PlaySkillSound(templ->EffectSound());
  mInitialised = true;
}

SkillBase* SkillEffect::ParentSkill() const {
  return mParentSkill.Get();
}

Player* SkillEffect::Target() const {
  return mTarget.Get();
}

bool SkillEffect::Configure(const engine::JsonValue& settings, std::string& error) {
  return engine::settings::Number(settings, "ContinueTime", ContinueTime, error);
}

void SkillEffect::Update() {
  // Nothing runs before Init, since a Step without a target would end the effect at once.
  if (mInitialised) Step(engine().time().deltaTime);
}

// One frame of the effect: the first call puts the target into its hit state, later ones add up
// time and strike whenever an interval is full. A call strikes at most once, and time beyond the
// interval is dropped: with 0.5 s and frames of 0.2 s the strike falls at 0.6 s and counting
// restarts from 0.
void SkillEffect::Step(float deltaTime) {
  Player* target = Target();
  if (target == nullptr || mSkillTemp == nullptr) {
    // Nothing left to strike: the exchange still has to end.
    OnEnd();
    return;
  }
  if (!mHitStatePushed) {
    mHitStatePushed = true;
    std::string error;
    // A state that can't be created is only logged; the strikes go on without it.
    HitedState = CreateHitState(mSkillTemp->HitedState(), mSkillTemp, error);
    if (HitedState)
      target->GetStateMgr().ToState(HitedState);
    else
      engine::LogError(EffectName(*this) + ": " + error);
    IsEnded = false;
  }
  // Tested before the clock moves, so the end comes one call after the last strike, and a row with
  // a count of 0 ends without striking.
  if (DamageCount >= static_cast<float>(mSkillTemp->DamageCount())) {
    OnEnd();
    return;
  }

  engine::Node* targetNode = target->node();
  CurTime += deltaTime;
  if (CurTime < EveryDamageTime) {
    // One shake at a time: while an interval fills, a new one starts only when the last is over.
    if (!TweenHited.IsActive()) {
      engine::Handle<SkillEffect> self(this);
      TweenHited = HitShakeOut(targetNode).OnComplete([self] {
        if (SkillEffect* e = self.Get()) e->TweenHited = {};
      });
    }
    return;
  }

  // The outward shake is stopped first, or it would go on moving the node against the shake back.
  TweenHited.Kill();
  HitShakeBack(targetNode);
  CurTime = 0;
  DamageCount += 1;
  target->SetCurHp(target->CurHp() - mSkillTemp->EveryDamage());
  engine::Node* at = targetNode->Find("HpFrame/HitedEffPos");
  ParticleTemplate* hit = mSkillTemp->GetHitedParticle();
  // The damage is already done here; without the marker node or a hit row, the particle, the sound
  // and the vibration are all left out.
  if (at != nullptr && hit != nullptr) {
    if (mHasSkill)
      ShiftHitParticle(
          ParticleFactory::Instance().CreateParticleFor<ParticleBase>(hit, at, mCasterNode.Get()));
    PlaySkillSound(mSkillTemp->HitedSound());
    SdkManager::Instance().vibrator(SdkManager::kShortVibrationMs);
  }
}

// Ends the exchange once, however many later frames call it. The flag is set before the callback,
// so a call back into here returns at once.
void SkillEffect::OnEnd() {
  if (IsEnded) return;
  IsEnded = true;
  if (mAfterSkillCallBack) mAfterSkillCallBack();
  if (IsNoTime(ContinueTime)) {
    DestroyEffect();
  } else {
    // The node stays for what is left of HitedTime: 2 s against a ContinueTime of 1.5 s leaves 0.5
    // s, while a negative rest removes it at once.
    const float linger = (mSkillTemp != nullptr ? mSkillTemp->HitedTime() : 0.0f) - ContinueTime;
    if (linger < 0)
      DestroyEffect();
    else
      engine().scheduler().After(this, linger, [this] { DestroyEffect(); });
  }
  // Looked up only now, because the callback may have removed the target. This clears any offset
  // the shakes left.
  if (Player* target = Target()) target->node()->SetLocalPosition({0, 0, 0});
}

// Fades out whatever graphics are still alive, then gives the node up; the flag keeps a second
// call from starting another fade.
void SkillEffect::DestroyEffect() {
  if (mDestroying) return;
  mDestroying = true;
  engine::Sequence fade = engine::DOSequence(node());
  bool any = false;
  for (const auto& graphic : mGraphics) {
    engine::Graphic* g = graphic.Get();
    if (g == nullptr) continue;
    engine::TweenRef out = engine::DOFade(g, 0.0f, kFadeTime);
    // The first fade is appended and the others joined to it, so three graphics still take 0.1 s
    // together, not 0.3 s.
    if (any)
      fade.Join(out);
    else
      fade.Append(out);
    any = true;
  }
  // With nothing to fade there is nothing to wait for: the empty sequence is dropped and the node
  // goes now.
  if (!any) {
    fade.Kill();
    Dispose(node());
    return;
  }
  fade.AppendCallback([self = engine::Handle<engine::Node>(node())] {
    if (engine::Node* n = self.Get()) Dispose(n);
  });
}

// DelaySkillEffect

bool DelaySkillEffect::Configure(const engine::JsonValue& settings, std::string& error) {
  // The base settings are read first; if they fail, DelayTime keeps its value.
  return SkillEffect::Configure(settings, error) &&
         engine::settings::Number(settings, "DelayTime", DelayTime, error);
}

// Holds back the whole Step, so the hit state waits too. The frame that passes the delay counts in
// full: with 0.5 s and frames of 0.2 s, the third frame is the first to step.
void DelaySkillEffect::Update() {
  if (!Initialised()) return;
  const float dt = engine().time().deltaTime;
  if (!IsNoTime(DelayTime)) {
    DelayElaspedTime += dt;
    if (DelayElaspedTime < DelayTime) return;
  }
  Step(dt);
}

// DogsRush

bool DogsRush::Configure(const engine::JsonValue& settings, std::string& error) {
  return DelaySkillEffect::Configure(settings, error) &&
         engine::settings::String(settings, "targetPos", targetPosPath_, error) &&
         engine::settings::String(settings, "particles", particlesPath_, error);
}

engine::Node* DogsRush::targetPos() const {
  return node() != nullptr ? node()->Find(targetPosPath_) : nullptr;
}

engine::Node* DogsRush::particles() const {
  return node() != nullptr ? node()->Find(particlesPath_) : nullptr;
}

// The base Init comes first because it works out EveryDamageTime, which spaces the dogs below. If
// the goal node is missing no dog runs, but the strikes still go on.
void DogsRush::Init(SkillBase* skill, Player* target, SkillTemplate* templ,
                    engine::SmallFunction<void()> callBack) {
  SkillEffect::Init(skill, target, templ, std::move(callBack));
  engine::Node* self = node();
  engine::Node* goal = targetPos();
  if (goal == nullptr) {
    engine::LogError(EffectName(*this) + ": no target node '" + targetPosPath_ + "'");
    return;
  }
  engine::Node* trails = particles();

  // Each direct child except the goal and the trails node counts as a dog. Only their indexes are
  // shuffled, so the order of the children stays as it was.
  std::vector<size_t> dogs;
  for (size_t i = 0; i < self->childCount(); ++i) {
    const engine::Node* child = self->GetChild(i);
    if (child != goal && child != trails) dogs.push_back(i);
  }
  engine::Random& random = engine().random();
  const int count = static_cast<int>(dogs.size());
  for (int i = 0; i < count; ++i) {
    // Range leaves out its upper bound, so j is a valid index.
    const int j = random.Range(0, count);
    if (i != j) std::swap(dogs[static_cast<size_t>(i)], dogs[static_cast<size_t>(j)]);
  }

  // The dogs set off one strike interval apart: ContinueTime ÷ DamageCount, or HitedTime ÷
  // DamageCount for an effect without its own ContinueTime.
  const engine::Vec3 to = goal->position();
  // Held by value in each start callback, which runs later than this method.
  const std::string sound = templ != nullptr ? templ->EffectSound() : std::string();
  engine::Sequence run = engine::DOSequence(self);
  for (size_t k = 0; k < dogs.size(); ++k) {
    engine::Node* dog = self->GetChild(dogs[k]);
    engine::TweenRef move = engine::DOMove(dog, to, kDogRunTime)
                                .OnStart([dogHandle = engine::Handle<engine::Node>(dog),
                                          trailsHandle = engine::Handle<engine::Node>(trails), sound] {
                                  engine::Node* d = dogHandle.Get();
                                  engine::Node* t = trailsHandle.Get();
                                  if (d != nullptr && t != nullptr) {
                                    for (size_t i = 0; i < t->childCount(); ++i) {
                                      // A dog's trail is the first child of the trails node with
                                      // the same name; it is switched on when that dog sets off.
                                      if (t->GetChild(i)->name() == d->name()) {
                                        t->GetChild(i)->SetActive(true);
                                        break;
                                      }
                                    }
                                  }
                                  PlaySkillSound(sound);
                                });
    // An interval of 0.5 s starts the dogs at 0, 0.5 and 1 s; each runs for 3 s, so their runs
    // overlap.
    run.Insert(EveryDamageTime * static_cast<float>(k), move);
  }
}

}  // namespace candrel
