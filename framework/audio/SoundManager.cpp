// Set-up happens in Awake, so the channels exist as soon as Instance() returns. The music and the
// channel pool hang below the manager's node (unless the scene already has a "Music" node), so they
// go with the manager and its scene.

#include "framework/audio/SoundManager.h"

#include "engine/core/Engine.h"
#include "framework/audio/AudioClipLoader.h"
#include "framework/audio/AudioEventDriver.h"
#include "framework/audio/AudioExtend.h"
#include "framework/audio/SoundConst.h"
#include "framework/resources/ProfileManager.h"
#include "framework/resources/ResourceMgr.h"

namespace candrel {

// Plays named music and sound effects, loading each clip on first use and keeping it in one of two
// maps, one for music and one for effects. Awake builds what the rest relies on: a looping music
// source with its BgmCtrl, and a pool of channels modelled on the "Sounds" node. A play request
// passes the saved switch, then the clip lookup, and only then reaches the BgmCtrl or a pooled
// channel, so a refused request leaves current playback untouched.
void SoundManager::Awake() {
  engine::Engine& e = engine();
  engine::Node* musicNode = e.Find("Music");
  if (musicNode == nullptr) musicNode = e.CreateNode("Music", node());
  engine::AudioSource* music = musicNode->GetComponent<engine::AudioSource>();
  if (music == nullptr) music = musicNode->AddComponent<engine::AudioSource>();
  music->SetPlayOnAwake(false);
  music->SetLoop(true);
  music->SetVolume(0.8f);
  _music = music;
  BgmCtrl* bgm = musicNode->GetComponent<BgmCtrl>();
  if (bgm == nullptr) bgm = musicNode->AddComponent<BgmCtrl>();
  _bgmCtrl = bgm;

  engine::Node* poolNode = e.CreateNode("SoundsPool", node());
  engine::Node* sounds = e.Find("Sounds");
  if (sounds == nullptr) sounds = e.CreateNode("Sounds", poolNode);
  engine::AudioSource* source = sounds->GetComponent<engine::AudioSource>();
  if (source == nullptr) source = sounds->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  // A "Sounds" node found in the scene may sit elsewhere; moving it here ties it to the manager's
  // lifetime.
  sounds->SetParent(poolNode);
  _soundPool = std::make_shared<PoolManager>();
  SoundCtrl* channel = sounds->GetComponent<SoundCtrl>();
  if (channel == nullptr) channel = sounds->AddComponent<SoundCtrl>();
  // Must precede init: a copied SoundCtrl takes its pool pointer from the one it is copied from,
  // and needs it to return itself.
  channel->SetSoundManage(_soundPool);
  _soundPool->count = kSoundChannels;
  _soundPool->init(poolNode, sounds, 0);
}

// The caller picks the map, so the same name used as music and as an effect is cached once in
// each. The map's transparent comparison lets a hit avoid building a std::string.
std::shared_ptr<engine::AudioClip> SoundManager::Clip(ClipHash& hash, std::string_view name) {
  if (auto it = hash.find(name); it != hash.end()) return it->second;
  ResourceMgr* resources = ResourceMgr::GetInstance();
  if (resources == nullptr) return nullptr;
  // The hashes are the cache: a missing name is looked up (and reported) again next time.
  std::shared_ptr<engine::AudioClip> clip = resources->Load<engine::AudioClip>(name, false);
  if (clip) hash.emplace(std::string(name), clip);
  return clip;
}

void SoundManager::PlayMuisc(std::string_view name, float m) {
  if (!ProfileManager::Instance()->MusicState()) return;
  std::shared_ptr<engine::AudioClip> clip = Clip(_bgmClipHash, name);
  if (!clip) return;
  BgmCtrl* bgm = _bgmCtrl.Get();
  if (bgm == nullptr) return;
  bgm->play(std::move(clip), m);
  // Reached only after a real start; the early returns above leave the flag as it was.
  _isMusicPlaying = true;
}

void SoundManager::StopMuisc() {
  if (BgmCtrl* bgm = _bgmCtrl.Get()) bgm->stop();
  _isMusicPlaying = false;
}

SoundCtrl* SoundManager::PlaySounds(std::string_view name, bool isLoop, float volume, float duration) {
  return StartSound(name, duration, isLoop, volume, 0);
}

// Has no default arguments, so a shorter call such as PlaySounds(name, 2.0f) picks the other
// overload, where 2.0f converts to isLoop = true.
SoundCtrl* SoundManager::PlaySounds(std::string_view name, float duration, bool isLoop, float volume) {
  return StartSound(name, duration, isLoop, volume, 0);
}

SoundCtrl* SoundManager::DelayPlaySounds(std::string_view name, bool isLoop, float volume, float duration,
                                         float delay) {
  return StartSound(name, duration, isLoop, volume, delay);
}

SoundCtrl* SoundManager::StartSound(std::string_view name, float duration, bool isLoop, float volume,
                                    float delay) {
  if (!ProfileManager::Instance()->SoundState()) return nullptr;
  std::shared_ptr<engine::AudioClip> clip = Clip(_soundsClipHash, name);
  if (!clip || !_soundPool) return nullptr;
  // Taken only once the clip is known to exist, because a full pool hands out a channel that is
  // still playing.
  SoundCtrl* channel = _soundPool->getObject<SoundCtrl>();
  if (channel == nullptr) return nullptr;
  if (delay > 0) {
    channel->playDelayed(std::move(clip), duration, isLoop, _soundVolume * volume, delay);
  } else {
    // The product is fixed at the start: a factor of 0.5 and a volume of 0.8 give 0.4, whatever
    // the factor becomes later.
    channel->play(std::move(clip), duration, isLoop, _soundVolume * volume);
  }
  return channel;
}

void SoundManager::SetChangeMusicVolume(float value) {
  _musicVolume = value;
  if (BgmCtrl* bgm = _bgmCtrl.Get()) bgm->changeVolume(value);
}

void SoundManager::SetMusicEnabled(bool musicEnabled) {
  // Saved first because PlayMuisc reads this switch and would return early on the old value.
  ProfileManager::Instance()->SetMusicState(musicEnabled);
  if (musicEnabled) {
    PlayMuisc(SoundConst::kBoardMusic, 0);
  } else {
    StopMuisc();
  }
}

void SoundManager::SetSoundEnabled(bool soundEnabled) {
  ProfileManager::Instance()->SetSoundState(soundEnabled);
}

void RegisterAudioComponents(engine::ComponentRegistry& registry) {
  registry.Register<SoundCtrl>();
  registry.Register<BgmCtrl>();
  registry.Register<AudioExtend>();
  registry.Register<AudioEventDriver>();
}

}  // namespace candrel
