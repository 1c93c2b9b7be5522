#pragma once
// The application's own end, asked for by game code (a confirmed account reset). The program that
// runs the game installs what ending means (its frame loop stops); without a handler a request is
// logged and the game goes on.

#include <functional>

namespace candrel {

class ApplicationQuit {
 public:
  /// Replaces the handler; an empty one removes it. Forgotten by ProcessState::ResetAll.
  static void SetHandler(std::function<void()> handler);
  /// Runs the handler once per call.
  static void Quit();
};

}  // namespace candrel
