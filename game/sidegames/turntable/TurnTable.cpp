// The wheel turns in Update with the frame's game time. The stop is planned once, when the top-speed
// phase ends: from the angle a then, the wheel has a + StopRotateCount × 360 − EndAngle degrees left,
// and an even deceleration of speed² / (2 × distance) uses them up exactly; the last frame's overshoot
// is taken back by resting the wheel on EndAngle, so the pointer always shows the drawn sector.

#include "game/sidegames/turntable/TurnTable.h"

#include <algorithm>
#include <cmath>

#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Settings.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"

namespace candrel {

namespace {

// fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -450 leaves -90
// and becomes 270. Whole turns drop out, so 360 becomes 0.
float Normalised(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}

}  // namespace

// The halving is in whole degrees: the sector from 0 to 45 has its middle at 22 and rests at 17.
// The wrap below matters only for a sector whose middle is under 5 or over 365.
int TurnTableBean::EndAngle() const {
  const int middle = std::min(minAngle, maxAngle) + (maxAngle - minAngle) / 2;
  int angle = middle - 5;
  if (angle < 0) angle += 360;
  if (angle > 360) angle -= 360;
  return angle;
}

const std::array<TurnTableBean, TurnTable::kSectorCount>& TurnTable::Sectors() {
  // A row's position is the slot DrawSector returns, so reordering rows changes which weight
  // belongs to which prize. The array is static, which keeps the pointer held in mTableBean valid
  // between frames.
  static const std::array<TurnTableBean, kSectorCount> sectors = {{
      {0, 45, "普通奖励", TurnTableBean::TYPE_NORMAL},
      {45, 90, "大额奖励", TurnTableBean::TYPE_BIG},
      {90, 135, "普通奖励", TurnTableBean::TYPE_NORMAL2},
      {135, 180, "谢谢", TurnTableBean::TYPE_THANK},
      {180, 225, "大额奖励", TurnTableBean::TYPE_BIG2},
      {225, 270, "普通奖励", TurnTableBean::TYPE_NORMAL3},
      {270, 315, "超级奖励", TurnTableBean::TYPE_SUPER},
      {315, 360, "大额奖励", TurnTableBean::TYPE_BIG3},
  }};
  return sectors;
}

std::size_t TurnTable::DrawSector(const CommLucky_Turntable_Section* section, int draw) {
  if (section == nullptr || section->turntable_weight == nullptr) return 0;
  const std::size_t slot = section->turntable_weight->SlotForDraw(draw);
  return slot < kSectorCount ? slot : 0;
}

bool TurnTable::Configure(const engine::JsonValue& settings, std::string& error) {
  using namespace engine::settings;
  return Number(settings, "Acceleration", Acceleration, error) &&
         Number(settings, "MaxSpeed", MaxSpeed, error) && Number(settings, "RotateTime", RotateTime, error) &&
         Integer(settings, "StopRotateCount", StopRotateCount, error, 0, 100);
}

float TurnTable::Angle() const {
  return Normalised(node()->localEulerAngles().z);
}

void TurnTable::SetAngle(float degrees) {
  engine::Vec3 e = node()->localEulerAngles();
  e.z = Normalised(degrees);
  node()->SetLocalEulerAngles(e);
}

void TurnTable::startMove() {
  // Done is refused too: the sector's type is still to be reported in the next Update, and a new
  // draw here would replace mTableBean before that.
  if (mRotateState != RotateType::None && mRotateState != RotateType::Count) return;
  const CommLucky_Turntable_Section* section =
      DataManager::Instance().CommConfig().Lucky_Turntable_Section.get();
  mTableBean = &Sectors()[DrawSector(section, engine().random().Range(0, 100))];
  CurrentSpeed = 0;
  ElaspedTime = 0;
  mRotateState = RotateType::Start;
}

void TurnTable::Turn(float dt) {
  SetAngle(Angle() - CurrentSpeed * dt);
}

void TurnTable::Update() {
  const float dt = engine().time().deltaTime;
  switch (mRotateState) {
    case RotateType::Start:
      // The speed is capped before the turn, so a long frame cannot exceed MaxSpeed. With the
      // default 720 and 10, a frame of 1/60 second already adds 12 and ends this phase.
      CurrentSpeed += Acceleration * dt;
      if (CurrentSpeed >= MaxSpeed) {
        CurrentSpeed = MaxSpeed;
        ElaspedTime = 0;
        mRotateState = RotateType::Rotating;
      }
      Turn(dt);
      break;
    case RotateType::Rotating:
      // The wheel turns before the stop is planned, so the Angle() read below is where this frame
      // leaves it.
      Turn(dt);
      ElaspedTime += dt;
      if (ElaspedTime >= RotateTime) {
        ElaspedTime = 0;
        // At angle 100 with 2 turns and an EndAngle of 17, the distance is 803 degrees; from a
        // speed of 720 that gives a Deceleration of about -323 and a stop of about 2.2 seconds.
        float distance = Angle() + static_cast<float>(StopRotateCount) * 360.0f -
                         static_cast<float>(mTableBean->EndAngle());
        // With no extra turns, angle 10 and EndAngle 17 give -7, which becomes 353. It also keeps
        // the division below from meeting a zero distance.
        if (distance <= 0) distance += 360.0f;  // no turns asked for and the sector just passed
        Deceleration = -0.5f * CurrentSpeed * CurrentSpeed / distance;
        mRotateState = RotateType::Stop;
      }
      break;
    case RotateType::Stop:
      CurrentSpeed += Deceleration * dt;
      if (CurrentSpeed <= 0) {
        CurrentSpeed = 0;
        SetAngle(static_cast<float>(mTableBean->EndAngle()));
        mRotateState = RotateType::Done;
      } else {
        Turn(dt);
      }
      break;
    case RotateType::Done:
      // The state returns to None before the message goes out, so a receiver that calls startMove
      // while handling it is not refused.
      mRotateState = RotateType::None;
      MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_TURNTABLE_SUCCESS, {mTableBean->type});
      break;
    default:
      break;
  }
}

}  // namespace candrel
