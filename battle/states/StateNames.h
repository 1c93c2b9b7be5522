#pragma once
// The names of the actors' state classes: what each class's StateType() returns, the rows of the
// states table and the keys of the state registry. Whoever asks which state an actor is in compares
// against these, so that a rename breaks the build rather than the battle.

#include <string_view>

namespace candrel::StateNames {

inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kRun = "Run";
inline constexpr std::string_view kSkill = "Skill";
inline constexpr std::string_view kLick = "Lick";
inline constexpr std::string_view kHited = "Hited";
inline constexpr std::string_view kStuned = "Stuned";
inline constexpr std::string_view kDeath = "Death";
inline constexpr std::string_view kWin = "Win";

}  // namespace candrel::StateNames
