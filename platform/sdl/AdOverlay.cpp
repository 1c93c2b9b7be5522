/*
 * Paints the advert service's current state over the scene and keeps mouse input from the game
 * while a full-screen advert plays. Draw takes one snapshot from Overlay and paints from back to
 * front: banner, native box, then the full-screen layer with its countdown. HandleEvent asks for a
 * fresh snapshot and passes left-button releases to Click. Both use CloseButton, so the drawn
 * cross and the clickable area stay the same.
 */
#include "platform/sdl/AdOverlay.h"

#include <string>

#include "platform/desktop/SimulatedAdSdk.h"

namespace platform {
namespace {

// Seven-segment digits, so the countdown needs no font.
void DrawDigit(SDL_Renderer* r, int digit, int x, int y, int w, int h) {
  // Bit i of a digit's entry lights parts[i], so the two tables must keep the same order. The
  // digit must be 0 to 9.
  static constexpr unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const int t = w / 5, half = h / 2;
  const SDL_Rect parts[7] = {
      {x, y, w, t},           {x + w - t, y, t, half}, {x + w - t, y + half, t, half}, {x, y + h - t, w, t},
      {x, y + half, t, half}, {x, y, t, half},         {x, y + half - t / 2, w, t}};
  for (int i = 0; i < 7; ++i)
    if (kSegments[digit] & (1 << i)) SDL_RenderFillRect(r, &parts[i]);
}

}  // namespace

void AdOverlay::Draw(SDL_Renderer* r) {
  const AdOverlayState state = sdk_.Overlay();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  if (state.bannerShown) {
    // A requested height of 100 draws 50 high; with no height recorded the default of 50 applies.
    const int h = state.bannerHeight > 0 ? state.bannerHeight / 2 : 50;  // screen pixels at half scale
    const SDL_Rect banner{0, height_ - h, width_, h};
    SDL_SetRenderDrawColor(r, 240, 240, 240, 235);
    SDL_RenderFillRect(r, &banner);
  }
  if (state.nativeShown) {
    const SDL_Rect native{40, state.nativeY / 2, width_ - 80, 160};
    SDL_SetRenderDrawColor(r, 250, 236, 200, 240);
    SDL_RenderFillRect(r, &native);
  }
  if (!state.fullScreen) return;
  const SDL_Rect all{0, 0, width_, height_};
  SDL_SetRenderDrawColor(r, 8, 8, 12, 235);
  SDL_RenderFillRect(r, &all);
  const SDL_Rect video{30, height_ / 2 - 150, width_ - 60, 300};
  SDL_SetRenderDrawColor(r, state.rewarded ? 60 : 40, 70, state.rewarded ? 110 : 60, 255);
  SDL_RenderFillRect(r, &video);
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  const std::string seconds = std::to_string(state.secondsLeft);
  int x = 30;
  for (char c : seconds) {
    DrawDigit(r, c - '0', x, 30, 24, 40);
    // Digits are 24 wide, so a step of 34 leaves a gap of 10. Overlay never reports negative
    // seconds, so no minus sign reaches DrawDigit.
    x += 34;
  }
  const SDL_Rect close = CloseButton();
  SDL_SetRenderDrawColor(r, 200, 200, 200, 255);
  SDL_RenderDrawRect(r, &close);
  SDL_RenderDrawLine(r, close.x + 12, close.y + 12, close.x + close.w - 12, close.y + close.h - 12);
  SDL_RenderDrawLine(r, close.x + close.w - 12, close.y + 12, close.x + 12, close.y + close.h - 12);
}

bool AdOverlay::HandleEvent(const SDL_Event& e) {
  if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP && e.type != SDL_MOUSEMOTION) return false;
  if (!sdk_.Overlay().fullScreen) return false;
  // Presses and motion are consumed too; only releasing the left button acts on the advert.
  if (e.type != SDL_MOUSEBUTTONUP || e.button.button != SDL_BUTTON_LEFT) return true;  // swallowed
  const SDL_Point at{e.button.x, e.button.y};
  const SDL_Rect close = CloseButton();
  // If the advert ended since the check above, Click returns false and the release is not claimed.
  return sdk_.Click(SDL_PointInRect(&at, &close));
}

}  // namespace platform
