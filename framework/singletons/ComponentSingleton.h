#pragma once
// Shared plumbing of the component singletons: the instance is a weak handle, valid only while the
// component lives in the current engine. Tests make one engine per test, so an instance from an
// engine that is gone (or not current) reads as absent and is found or made again. So they hold no
// process state and need no ProcessState reset.

#include "engine/core/Engine.h"

namespace candrel::detail {

template <class T>
T* LiveInCurrentEngine(const engine::Handle<T>& handle) {
  T* t = handle.Get();
  if (t == nullptr || t->node() == nullptr) return nullptr;
  return &t->engine() == engine::Engine::Current() ? t : nullptr;
}

}  // namespace candrel::detail
