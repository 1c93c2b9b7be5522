#pragma once
// One reel of the lottery. Its images ride down a ladder of anchor heights, 150 apart, and wrap from
// the bottom anchor to the top one. DrawFun spins the reel fast, then slower, and then lets it stop on
// the next wrap that brings the wanted symbol to the centre: the red one for a red stop; for a non-red
// stop any symbol but the red and the big one. Motion uses the frame's game time.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Scheduler.h"

namespace engine {
class Image;
}

namespace candrel {

class ScollToDraw : public engine::Component {
  ENGINE_COMPONENT(ScollToDraw)
 public:
  static constexpr float kFastSpeed = 12, kSlowSpeed = 7;
  static constexpr double kFastSeconds = 2, kSlowSecondsRed = 1, kSlowSecondsOther = 1.5;
  static constexpr double kSnapDelaySeconds = 0.1;
  static constexpr float kSnapDistance = 30;

  std::vector<engine::Image*> ArardImgArr;
  int mid = 0;
  float intervalDis = 150;
  float AniMoveSpeed = 8;
  std::vector<float> progress;
  std::vector<float> AniPosV3;
  int redIndex = -1;
  int bigIndex = -1;
  bool isRed = false;
  bool isAutoStop = false;  // stopping is allowed (the spin's timed phases are over)
  bool isStopUpdatePos = true;
  std::function<void()> endCallback;

  /// Lays the reel's images (its child images) on the anchors and deals them `pictures` in a random
  /// order, each once, remembering where the red ("…/0") and the big ("…/1") symbol went.
  void ResetReel(const std::vector<std::string>& pictures);
  /// Spins to a red (`isred`) or a non-red stop; `callback` runs once when the reel has stopped.
  void DrawFun(bool isred, std::function<void()> callback);
  /// The image whose symbol sits at the reel's centre now, or −1 while none is within snapping
  /// distance.
  int CentreImage() const;
  bool Rolling() const { return !isStopUpdatePos; }

 protected:
  void Update() override;

 private:
  void Place(std::size_t image);
  /// Whether the image that has just wrapped ends the spin.
  bool StopsOn(int wrapped) const;
  void StopReel();
  int CentreOf(int index) const;

  engine::TimerId slowTimer_, allowTimer_, snapTimer_;
};

}  // namespace candrel
