#pragma once
// Lets ResourceMgr load audio clips: they come from the engine's audio backend, by resource path.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ports/AudioBackend.h"
#include "framework/resources/ResourceMgr.h"

namespace candrel {

template <>
struct ResourceLoader<engine::AudioClip> {
  static std::shared_ptr<engine::AudioClip> Load(engine::Resources& /*resources*/, std::string_view path) {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    std::string error;
    std::shared_ptr<engine::AudioClip> clip = e->audio().LoadClip(path, error);
    // A missing clip is reported by ResourceMgr; a broken one says what is wrong with it.
    if (!clip && !error.empty()) engine::LogWarning("audio: " + error);
    return clip;
  }
};

}  // namespace candrel
