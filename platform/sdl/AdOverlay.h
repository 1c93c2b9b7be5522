#pragma once
// The simulated advert service on screen: a dark full-screen layer with the seconds left and a close
// button while a video or interstitial plays, and boxes for the banner and the native advert. Drawn
// by the window above the scene; its clicks go to the service and not to the game.

#include <SDL.h>

namespace platform {

class SimulatedAdSdk;

class AdOverlay {
 public:
  /// `sdk` must outlive the overlay. Sizes are the window's design pixels.
  AdOverlay(SimulatedAdSdk& sdk, int designWidth, int designHeight)
      : sdk_(sdk), width_(designWidth), height_(designHeight) {}
  void Draw(SDL_Renderer* renderer);
  /// True when the event was the overlay's (a click while a full-screen advert plays).
  bool HandleEvent(const SDL_Event& event);
  /// The close button, in design pixels.
  SDL_Rect CloseButton() const { return {width_ - 70, 20, 50, 50}; }

 private:
  SimulatedAdSdk& sdk_;
  int width_, height_;
};

}  // namespace platform
