#pragma once
// The lucky wheel's spinning part, on the node that turns ("turnable_bg"). startMove draws a sector
// by the remote weights; the wheel then speeds up to MaxSpeed, turns at that speed for RotateTime
// seconds and slows down evenly so that it rests on the drawn sector's EndAngle after StopRotateCount
// more turns, and reports the sector's type with "MSG_TURNTABLE_SUCCESS". Speeds are degrees per
// second of game time; the wheel turns clockwise (its angle falls).

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace candrel {

struct CommLucky_Turntable_Section;

/// One sector of the wheel: its angles in degrees (clockwise from the pointer), name and prize type.
struct TurnTableBean {
  static constexpr int TYPE_NORMAL = 1, TYPE_BIG = 2, TYPE_NORMAL2 = 3, TYPE_THANK = 4, TYPE_BIG2 = 5,
                       TYPE_NORMAL3 = 6, TYPE_SUPER = 7, TYPE_BIG3 = 8;

  int minAngle = 0;
  int maxAngle = 0;
  std::string name;
  int type = 0;

  /// The wheel's rotation that puts the pointer on this sector: its middle less 5, within 0..360.
  int EndAngle() const;
};

enum class RotateType { None = 0, Start = 1, Rotating = 2, Stop = 3, Done = 4, Count = 5 };

class TurnTable : public engine::Component {
  ENGINE_COMPONENT(TurnTable)
 public:
  static constexpr std::size_t kSectorCount = 8;
  /// The eight sectors in the order the remote weights follow.
  static const std::array<TurnTableBean, kSectorCount>& Sectors();
  /// The sector a draw 0..99 picks under the section's weights: the first whose running sum of weights
  /// exceeds the draw; sector 0 when none does, when there are no weights, or when the weights name
  /// a slot the wheel does not have.
  static std::size_t DrawSector(const CommLucky_Turntable_Section* section, int draw);

  RotateType mRotateState = RotateType::None;
  float Acceleration = 720;  // degrees per second, per second
  float MaxSpeed = 10;
  float RotateTime = 1;  // seconds at top speed
  int StopRotateCount = 2;
  float Deceleration = 0;
  float ElaspedTime = 0;
  float CurrentSpeed = 0;
  const TurnTableBean* mTableBean = nullptr;

  /// Draws a sector and starts turning; ignored unless the wheel is idle.
  void startMove();
  /// Idle: a spin may start (and the dialog may close).
  bool IsIdle() const { return mRotateState == RotateType::None || mRotateState == RotateType::Done; }
  /// The wheel's rotation now, in 0..360.
  float Angle() const;

  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Update() override;

 private:
  void Turn(float dt);
  void SetAngle(float degrees);
};

}  // namespace candrel
