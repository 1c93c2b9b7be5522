/*
 * Turns a unit count into a fill frame and animates up to it with a routine. SetMaxValue derives
 * the units per frame, SetValue clamps the count and restarts the routine, and ShowFrame draws
 * each step and moves the water along. The last frame shown is remembered, so a growing value
 * continues from there instead of from empty.
 */
#include "board/energy/EnergyAnim.h"

#include <algorithm>

#include "board/dressing/WaterAnim.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"

namespace candrel {

bool EnergyAnim::Configure(const engine::JsonValue& settings, std::string& error) {
  return engine::settings::String(settings, "water", waterPath_, error);
}

void EnergyAnim::Awake() {
  for (int c = 0; c < kColorCount; ++c) {
    frames[c].clear();
    for (int f = 1; f <= m_MaxFrames; ++f)
      frames[c].push_back(engine::StringFormat("Sprites/Energy/{0}/{1}", c + 1, f));
  }
  image = GetComponent<engine::Image>();
  if (image == nullptr) engine::LogError("EnergyAnim: no Image on '" + node()->name() + "'");
  engine::Node* w = waterPath_.empty() ? nullptr : node()->Find(waterPath_);
  water = w != nullptr ? w->GetComponent<WaterAnim>() : nullptr;
  if (water == nullptr) engine::LogError("EnergyAnim: no WaterAnim at '" + waterPath_ + "'");
}

void EnergyAnim::SetBlockType(BlockType blockType) {
  if (!IsColor(blockType)) {
    engine::LogError("EnergyAnim: kind " + std::to_string(static_cast<int>(blockType)) + " is not a colour");
    return;
  }
  m_BlockType = blockType;
  if (water != nullptr) water->SetBlockType(blockType);
}

void EnergyAnim::SetMaxValue(int maxValue) {
  if (maxValue < 1) {
    engine::LogError("EnergyAnim: threshold " + std::to_string(maxValue) + " is below 1");
    return;
  }
  m_MaxValue = maxValue;
  // A threshold of 30 gives 3 units per frame. A threshold of 3 would give 0, and the floor of 1
  // keeps SetValue from dividing by zero.
  m_Factor = std::max(1, m_MaxValue / m_MaxFrames);
  m_Value = std::min(m_Value, m_MaxValue);
}

void EnergyAnim::SetValue(int value) {
  m_Value = std::clamp(value, 0, m_MaxValue);
  const int limit = m_Value / m_Factor;
  // Continues when the value reaches further than the last frame, otherwise replays from 0. With
  // factor 3 and last frame 3, a value of 21 gives limit 7 and plays frames 3 to 6.
  const int start = m_LastFrames < limit ? m_LastFrames : 0;
  // The earlier fill must end first, or two routines would set frames in turn.
  engine().routines().Stop(fill_);
  fill_ = engine().routines().Start(this, PlayFill(start, limit));
}

engine::Routine EnergyAnim::PlayFill(int start, int limit) {
  // The start frame shows at once, even when the value reaches no frame at all.
  ShowFrame(start);
  for (int frame = start + 1; frame < limit; ++frame) {
    co_await engine::WaitForSeconds(kFrameSeconds);
    ShowFrame(frame);
  }
}

void EnergyAnim::ShowFrame(int frame) {
  // The frame can pass the last picture: threshold 35 has factor 3, so value 35 asks for frame 10
  // and gets 9.
  int shown = std::min(frame, m_MaxFrames - 1);
  // Small thresholds need this jump: at threshold 3, value 3 plays frames 0, 1 and 2, and frame 2
  // is drawn as picture 9.
  if (frame >= m_MaxValue - 1) shown = m_MaxFrames - 1;  // the last unit shows the meter full
  const std::vector<std::string>& pictures = frames[static_cast<int>(m_BlockType)];
  if (image != nullptr && shown < static_cast<int>(pictures.size())) image->sprite = pictures[shown];
  if (water != nullptr) water->Move(shown);
  m_LastFrames = shown;
}

}  // namespace candrel
