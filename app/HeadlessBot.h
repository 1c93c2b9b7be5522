#pragma once
// A player for headless runs: it waits out the loading bar, gives the first run's consent by pressing
// the consent dialog's agree button, then every half second of game time it taps a playable group
// (now and then a booster instead) through the real input path, and it keeps the figures of the run.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/BotDialogs.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/bus/MsgDispatcher.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace candrel {

class Booster;
class CombatControl;
class Guide;
class GameScene;

class HeadlessBot : public engine::Object, public MsgAutoCancel {
 public:
  HeadlessBot(engine::Engine& engine, GameScene& scene, uint64_t seed);

  /// Called once per frame before the engine ticks.
  void BeforeFrame();
  /// Called once per frame after the engine ticked.
  void AfterFrame();
  std::string Summary() const;
  /// Game seconds from the bot's start until the board started; negative while it has not.
  double loadingSeconds() const { return loadingSeconds_; }

  /// The consent dialog's agree button when the dialog is on show, else null.
  static engine::Node* ConsentButton();

 private:
  void OnSkill(const ParamList& args);
  void OnWin(const ParamList& args);
  bool TapSomething();
  /// A floating packet of the main screen, or a red packet on the board, now and then; true when one
  /// was tapped.
  bool TapPacket();
  /// Opens the daily tasks when their badge shows ready ones, a minute into play and then at most once
  /// a minute.
  bool OpenTasks();
  /// Opens the piggy bank or the golden egg from the home screen when they can pay.
  bool OpenSideGame();
  /// The side games wait for a stretch of play first, so that a short run is all board and battle.
  static constexpr double kFirstSideGameSeconds = 100;
  static constexpr double kSideGameEverySeconds = 30;
  /// Before the board has started: gives the consent when it is asked. False once the board plays.
  bool Loading();
  /// While the tutorial runs the bot does only what it asks: it touches the hole the tutorial's mask
  /// leaves (the withdrawal bar, the tile, the meter, the withdraw button) and waits otherwise; the
  /// dialogs it opens are answered as always. True while the tutorial runs.
  bool PlayTutorial();
  engine::Handle<Guide> guide_;
  int tutorialTouches_ = 0;
  void Tap(int idx);

  engine::Engine& engine_;
  GameScene& scene_;
  BotDialogs dialogs_;
  int packetTaps_ = 0;
  double nextTaskVisit_ = 0;
  engine::Random random_;
  double nextTap_ = 0.5;
  double nextSideGame_ = 0;  // when the side games are next looked at
  double startedAt_ = 0;
  double loadingSeconds_ = -1;
  int consentFrame_ = -1;  // the frame the consent was last pressed in
  int taps_ = 0;
  int boosterTaps_ = 0;
  int combinations_ = 0;
  int hints_ = 0;
  bool hintShowing_ = false;
  std::map<int, int> boostersCreated_;
  std::map<int, int> boostersSetOff_;
  std::vector<std::pair<engine::LifeRef, int>> boostersSeen_;
  std::vector<std::pair<engine::LifeRef, int>> boostersNow_;  // kept for its capacity
  void WatchBattle();
  /// The booster of the tile in a cell, or null (the node remembers its last lookup, so asking every
  /// frame is cheap).
  const Booster* BoosterIn(int idx) const;

  // Buffers of TapSomething, kept for their capacity.
  std::vector<int> boosterCells_, groupCells_;
  std::vector<bool> grouped_;
  std::vector<engine::Node*> group_;

  std::vector<int> skills_;
  // The battle: skills cast per id, health lost by each side, levels won.
  engine::Handle<CombatControl> combat_;
  std::map<int, int> skillsCast_;
  std::vector<engine::LifeRef> castsSeen_;
  engine::LifeRef enemySeen_;
  int enemyHp_ = 0, heroHp_ = 0;
  long long damageDealt_ = 0, damageTaken_ = 0;
  int levelsWon_ = 0;
  size_t tipsSeen_ = 0;
  int reshuffles_ = 0;
};

}  // namespace candrel
