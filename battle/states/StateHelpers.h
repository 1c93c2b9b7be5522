#pragma once
// Inside the state classes (not for use outside battle/states): what several of them share.

namespace candrel {

class SkillTemplate;
class StateBase;

namespace detail {

/// The length of the state's own animation in the actor's skeleton; 0 when either is missing.
float OwnAnimationLength(StateBase& state);

/// A struck enemy (an actor whose parent is not the node "Player") lets a red packet float up from
/// its health bar's RedBagPos. Without a health bar or RedBagPos it starts at the actor itself.
void SendRedPackage(StateBase& state);

/// The row's HitedTime; 0 without a row.
float HitedTimeOf(const SkillTemplate* row);

}  // namespace detail
}  // namespace candrel
