#pragma once
// The energy meter's bookkeeping: cleared colour tiles add units to their colour, and after each move
// the leading colour fires its battle skill once it reaches the threshold. Units live only in memory
// and start empty at every board set-up.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/model/BoardTypes.h"
#include "engine/core/Math.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/singletons/Singleton.h"
#include "server/records/CommConfigBean.h"

namespace engine {
class ComponentRegistry;
class Node;
}  // namespace engine

namespace candrel {

class Block;
class GameScene;

class EnergyMgr : public FrameWork::Singleton<EnergyMgr>, public IMsgSender {
 public:
  /// Colour → units gathered since the last firing. The order matters: every check sorts it by units,
  /// highest first, keeping the previous order among equals; a new colour joins at the end. The first
  /// entry is the leading colour.
  std::vector<std::pair<BlockType, int>> BlockDic;
  /// A spark was launched since the last check.
  bool IsPlayEffect = false;
  /// World position of the meter, where sparks land.
  engine::Vec3 eVector3;
  /// The battle settings; read from the remote configuration on first use when unset.
  std::shared_ptr<const CommPK_Section> pkSection;

  /// At board set-up: remembers the meter's position and forgets every unit.
  void Init(engine::Vec3 vector3);
  /// One unit for the block's colour.
  void Enqueue(const Block& block);
  /// The leading colour, or Block2 while no units are held.
  BlockType GetBlockType() const;
  /// Flies `particles` (a pooled spark) from `position` to the meter in 0.8 s of real time and calls
  /// `callback` when it lands; the spark goes back to its pool after 1 s.
  void BlockEffect(engine::Node* particles, engine::Vec3 position, std::function<void()> callback);
  /// The decision step, once per move after gravity: refreshes the meter, plays the meter effect when
  /// sparks flew, and fires the leading colour's skill when it has reached the threshold. Delayed work
  /// is bound to `scene`.
  void Check(GameScene& scene);
  /// Empties one colour and lowers every other full colour to one unit short of the threshold.
  void ClearEnergy(BlockType blockType);

  /// Units held for `colour` (0 when it has none).
  int Units(BlockType colour) const;
  /// True when some colour holds a unit.
  bool HasUnits() const;
  /// Units that fire a skill: Energy::GUIDE_MAX_VALUE in the tutorial, else `pieces_for_pk`.
  int Threshold();
  /// The battle settings, or null before the remote configuration has arrived.
  const CommPK_Section* PkSection();

  std::string MsgSenderName() const override { return "EnergyMgr"; }

 private:
  friend class FrameWork::Singleton<EnergyMgr>;
  EnergyMgr() = default;
};

/// Registers the energy meter's and the board dressing's component types.
void RegisterEnergyComponents(engine::ComponentRegistry& registry);

}  // namespace candrel
