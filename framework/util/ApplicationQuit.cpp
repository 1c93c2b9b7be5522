/*
 * Keeps one process-wide callback, which SetHandler replaces and Quit runs, or logs a warning when
 * there is none.
 */
#include "framework/util/ApplicationQuit.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/singletons/ProcessState.h"

namespace candrel {
namespace {

std::function<void()>& Handler() {
  // Built on first use, so setting a handler during static initialisation does not depend on
  // initialisation order.
  static std::function<void()> handler;
  return handler;
}

void ForgetHandler() {
  Handler() = nullptr;
}

}  // namespace

void ApplicationQuit::SetHandler(std::function<void()> handler) {
  Handler() = std::move(handler);
  ProcessState::Register(&ForgetHandler);
}

void ApplicationQuit::Quit() {
  if (!Handler()) {
    engine::LogWarning("ApplicationQuit: quit requested, but this program has no way to end the game");
    return;
  }
  // A copy: the handler may replace itself.
  std::function<void()> handler = Handler();
  handler();
}

}  // namespace candrel
