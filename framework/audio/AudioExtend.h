#pragma once
// Click sounds and the settings dialog's two audio switches. The switches are saved texts,
// "BgSource" (music) and "soundSource" (sounds and clicks), written "True" or "False" and on when
// absent. A click plays "Audio/BtnClick" from an AudioSource on the clicked node itself, muted when
// "soundSource" is off; a click on a node named "Btn_Close" also plays "Sound/UI/BtnClose" through
// SoundManager.
//
// A button calls OnClick() of the AudioExtend on its node (or PlayClickSound(node) when it has none)
// from its click handler, before the handler's own work.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/scene2d/AudioSource.h"
#include "framework/audio/AudioEventDriver.h"

namespace candrel {

class AudioExtend : public engine::Component {
  ENGINE_COMPONENT(AudioExtend)
 public:
  static constexpr std::string_view kBgSourceKey = "BgSource";
  static constexpr std::string_view kSoundSourceKey = "soundSource";
  static constexpr std::string_view kClickClip = "BtnClick";
  static constexpr std::string_view kCloseButton = "Btn_Close";

  /// The music switch ("BgSource").
  static bool isOpenBg();
  static void SetOpenBg(bool open);
  /// The sound switch ("soundSource").
  static bool isOpenSound();
  static void SetOpenSound(bool open);

  /// The source on `node` (added, not playing on awake, when missing), muted unless the matching
  /// switch is on: isOpenBg() for a music source, isOpenSound() otherwise. Null for a null node.
  static engine::AudioSource* GetAudio(engine::Node* node, bool isbgSource);
  /// Sets the clip when there is one; returns `source`.
  static engine::AudioSource* SetClip(engine::AudioSource* source, std::shared_ptr<engine::AudioClip> clip);
  /// Sets the clip "Audio/" + `name` when it exists; returns `source`.
  static engine::AudioSource* SetClip(engine::AudioSource* source, std::string_view name);
  /// The AudioEventDriver on the source's node (added when missing), watching `source`.
  static AudioEventDriver* GetEventDriver(engine::AudioSource* source);
  static engine::AudioSource* OnUpdate(engine::AudioSource* source,
                                       std::function<void(float, float)> handler);
  static engine::AudioSource* OnComplete(engine::AudioSource* source, std::function<void()> handler);

  /// The click sound of a click on `clicked`.
  static void PlayClickSound(engine::Node* clicked);
  /// The click sound of a click on this node.
  void OnClick() { PlayClickSound(node()); }

 private:
  static bool ReadSwitch(std::string_view key);
};

}  // namespace candrel
