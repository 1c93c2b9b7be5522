// When image j wraps it sits on the top anchor, and the image `mid` places on (mid + 1 for an odd
// count, so that the centre is a whole place below the top) is the one at the centre height; the stop
// test asks which symbol that is. Heights are the images' anchored y.

#include "game/sidegames/lottery/ScollToDraw.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace candrel {

int ScollToDraw::CentreOf(int index) const {
  const int count = static_cast<int>(ArardImgArr.size());
  return (index + mid + (count % 2 == 1 ? 1 : 0)) % count;
}

void ScollToDraw::ResetReel(const std::vector<std::string>& pictures) {
  ArardImgArr.clear();
  for (std::size_t i = 0; i < node()->childCount(); ++i)
    if (auto* image = node()->GetChild(i)->GetComponent<engine::Image>()) ArardImgArr.push_back(image);
  const int count = static_cast<int>(ArardImgArr.size());
  mid = count / 2;
  AniPosV3.clear();
  progress.clear();
  for (int j = 0; j <= count; ++j) AniPosV3.push_back(static_cast<float>(mid - j) * intervalDis);
  for (int j = 0; j < count; ++j) progress.push_back(static_cast<float>(j));
  // A random deal: each picture once (pictures beyond the images are left out).
  std::vector<std::string> deck = pictures;
  for (int i = static_cast<int>(deck.size()) - 1; i > 0; --i)
    std::swap(deck[i], deck[engine().random().Range(0, i + 1)]);
  redIndex = bigIndex = -1;
  for (int j = 0; j < count; ++j) {
    if (j < static_cast<int>(deck.size())) {
      ArardImgArr[j]->sprite = deck[j];
      const std::string& p = deck[j];
      const std::string name = p.substr(p.find_last_of('/') + 1);
      if (name == "0") redIndex = j;
      if (name == "1") bigIndex = j;
    }
    Place(j);
  }
  isStopUpdatePos = true;
}

void ScollToDraw::Place(std::size_t image) {
  const float p = progress[image];
  const auto at = static_cast<std::size_t>(std::floor(p));
  const float t = p - std::floor(p);
  const float y = AniPosV3[at] + (AniPosV3[at + 1] - AniPosV3[at]) * t;
  if (auto* rect = ArardImgArr[image]->node()->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void ScollToDraw::DrawFun(bool isred, std::function<void()> callback) {
  engine::Scheduler& scheduler = engine().scheduler();
  scheduler.Cancel(slowTimer_);
  scheduler.Cancel(allowTimer_);
  scheduler.Cancel(snapTimer_);
  if (ArardImgArr.empty()) {
    if (callback) callback();
    return;
  }
  isAutoStop = false;
  isRed = isred;
  endCallback = std::move(callback);
  AniMoveSpeed = kFastSpeed;
  isStopUpdatePos = false;
  slowTimer_ = scheduler.After(this, kFastSeconds, [this] {
    AniMoveSpeed = kSlowSpeed;
    allowTimer_ = engine().scheduler().After(this, isRed ? kSlowSecondsRed : kSlowSecondsOther,
                                             [this] { isAutoStop = true; });
  });
}

bool ScollToDraw::StopsOn(int wrapped) const {
  const int centre = CentreOf(wrapped);
  if (isRed) return centre == redIndex || redIndex < 0;
  return centre != redIndex && centre != bigIndex;
}

void ScollToDraw::Update() {
  if (isStopUpdatePos || ArardImgArr.empty()) return;
  const float step = engine().time().deltaTime * AniMoveSpeed;
  const float last = static_cast<float>(ArardImgArr.size());
  for (std::size_t j = 0; j < ArardImgArr.size(); ++j) {
    progress[j] += step;
    if (progress[j] >= last) {
      progress[j] -= std::floor(progress[j]);
      Place(j);
      if (isAutoStop && StopsOn(static_cast<int>(j))) {
        // The reel rests with the wrapped image on the top anchor and every other one on its own,
        // whatever part of a place this frame's step carried it past: at a slow frame rate that part
        // would leave the centre symbol beyond snapping distance, between two symbols.
        const std::size_t count = ArardImgArr.size();
        for (std::size_t k = 0; k < count; ++k) {
          progress[k] = static_cast<float>((k + count - j) % count);
          Place(k);
        }
        StopReel();
        return;
      }
      continue;
    }
    Place(j);
  }
}

void ScollToDraw::StopReel() {
  isStopUpdatePos = true;
  isAutoStop = false;
  if (std::function<void()> callback = std::move(endCallback)) {
    endCallback = {};
    callback();
  }
  snapTimer_ = engine().scheduler().After(this, kSnapDelaySeconds, [this] {
    for (engine::Image* image : ArardImgArr) {
      auto* rect = image->node()->GetComponent<engine::RectTransform>();
      if (rect != nullptr && std::fabs(rect->anchoredPosition().y) <= kSnapDistance)
        rect->SetAnchoredPosition({rect->anchoredPosition().x, 0});
    }
  });
}

int ScollToDraw::CentreImage() const {
  for (std::size_t j = 0; j < ArardImgArr.size(); ++j) {
    auto* rect = ArardImgArr[j]->node()->GetComponent<engine::RectTransform>();
    if (rect != nullptr && std::fabs(rect->anchoredPosition().y) <= kSnapDistance) return static_cast<int>(j);
  }
  return -1;
}

}  // namespace candrel
