/*
 * Plays click sounds and keeps the two audio switches in the player's profile. PlayClickSound gets
 * or creates a source on the clicked node through GetAudio, which applies the matching switch as a
 * mute, then gives it the click clip and plays it. The helpers return the source they were given,
 * so calls can be nested, and a null source passes through them harmlessly. OnUpdate and
 * OnComplete attach handlers through an AudioEventDriver on the source's node.
 */
#include "framework/audio/AudioExtend.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/text/StringUtil.h"
#include "framework/audio/AudioClipLoader.h"
#include "framework/audio/SoundConst.h"
#include "framework/audio/SoundManager.h"
#include "framework/resources/ProfileManager.h"
#include "framework/resources/ResourceMgr.h"

namespace candrel {
namespace {}  // namespace

// Compares without regard to case, so the saved "True" and the default "true" both mean on.
// Unreadable text also means on, with a warning.
bool AudioExtend::ReadSwitch(std::string_view key) {
  const std::string text = ProfileManager::Instance()->GetString(key, "true");
  if (engine::EqualsIgnoringCase(text, "true")) return true;
  if (engine::EqualsIgnoringCase(text, "false")) return false;
  engine::LogWarning("AudioExtend: '" + std::string(key) + "' holds '" + text +
                     "', not True or False; taken as on");
  return true;
}

bool AudioExtend::isOpenBg() {
  return ReadSwitch(kBgSourceKey);
}

void AudioExtend::SetOpenBg(bool open) {
  ProfileManager::Instance()->SaveString(kBgSourceKey, open ? "True" : "False");
}

bool AudioExtend::isOpenSound() {
  return ReadSwitch(kSoundSourceKey);
}

void AudioExtend::SetOpenSound(bool open) {
  ProfileManager::Instance()->SaveString(kSoundSourceKey, open ? "True" : "False");
}

engine::AudioSource* AudioExtend::GetAudio(engine::Node* node, bool isbgSource) {
  if (node == nullptr) return nullptr;
  engine::AudioSource* source = node->GetComponent<engine::AudioSource>();
  if (source == nullptr) {
    source = node->AddComponent<engine::AudioSource>();
    // A click source plays when clicked, not each time its button is shown.
    source->SetPlayOnAwake(false);
  }
  // The mute is refreshed on each call, so a source picks up a changed switch the next time it is
  // fetched here, not at the moment the switch is saved.
  source->SetMute(!(isbgSource ? isOpenBg() : isOpenSound()));
  return source;
}

engine::AudioSource* AudioExtend::SetClip(engine::AudioSource* source,
                                          std::shared_ptr<engine::AudioClip> clip) {
  // A null clip leaves the source's current clip in place, so a failed load doesn't clear it.
  if (source != nullptr && clip) source->SetClip(std::move(clip));
  return source;
}

// "BtnClick" is loaded as "Audio/BtnClick". Without a ResourceMgr the source comes back unchanged.
engine::AudioSource* AudioExtend::SetClip(engine::AudioSource* source, std::string_view name) {
  if (source == nullptr) return nullptr;
  ResourceMgr* resources = ResourceMgr::GetInstance();
  if (resources == nullptr) return source;
  return SetClip(source, resources->Load<engine::AudioClip>("Audio/" + std::string(name), true));
}

// The driver is looked up by node and watches one source at a time, so a call for another source
// on the same node redirects it, handlers included.
AudioEventDriver* AudioExtend::GetEventDriver(engine::AudioSource* source) {
  if (source == nullptr || source->node() == nullptr) return nullptr;
  AudioEventDriver* driver = source->node()->GetComponent<AudioEventDriver>();
  if (driver == nullptr) driver = source->node()->AddComponent<AudioEventDriver>();
  driver->audioSource = source;
  return driver;
}

// Replaces the earlier handler rather than adding to it; the same goes for OnComplete.
engine::AudioSource* AudioExtend::OnUpdate(engine::AudioSource* source,
                                           std::function<void(float, float)> handler) {
  if (AudioEventDriver* driver = GetEventDriver(source)) driver->onUpdate = std::move(handler);
  return source;
}

engine::AudioSource* AudioExtend::OnComplete(engine::AudioSource* source, std::function<void()> handler) {
  if (AudioEventDriver* driver = GetEventDriver(source)) driver->onComplete = std::move(handler);
  return source;
}

void AudioExtend::PlayClickSound(engine::Node* clicked) {
  if (clicked == nullptr) return;
  // The close sound comes in addition to the ordinary click below, and goes through SoundManager
  // rather than the node's own source.
  if (clicked->name() == kCloseButton)
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySounds(SoundConst::kCloseButton);
  engine::AudioSource* source = SetClip(GetAudio(clicked, false), kClickClip);
  if (source != nullptr && source->clip()) source->Play();
}

}  // namespace candrel
