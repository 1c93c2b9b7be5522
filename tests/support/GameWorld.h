#pragma once
// The whole game as the app starts it: the board scene ("Scenes/Game") and the battle strip with its
// overlay under the scene's canvas, as the loading chain makes it, built from data/, past the tutorial
// at level 1, over the tests' own configuration. A won level goes straight on to the next
// (WinLoadsNextLevel stands in for the reward flow of the main screen). Board taps go through the
// real input path.

#include <functional>
#include <memory>
#include <vector>

#include "battle/CombatControl.h"
#include "battle/actors/Player.h"
#include "game/startup/PanelLoading.h"
#include "support/BoardWorld.h"
#include "support/WinLoadsNextLevel.h"
#include "support/World.h"

namespace testsupport {

class GameWorld : public World {
 public:
  struct Options {
    uint64_t seed = 1;
    /// Changes the battle configuration before the game starts.
    std::function<void(candrel::CommPK_Section&)> configure;
    /// Puts WinLoadsNextLevel on the battle; off for tests of the main screen's own flow.
    bool winLoadsNextLevel = true;
  };

  GameWorld() : GameWorld(Options{}) {}
  explicit GameWorld(Options options) : World(Setup(options)) {
    candrel::DataManager& data = candrel::DataManager::Instance();
    candrel::GameMgr::Instance().InitGuide();
    data.SetCurrentLevel(1);
    engine::Node* board = nullptr;
    if (auto prefab = engine().resources().LoadPrefab("Scenes/Game")) {
      board = engine().Instantiate(*prefab->root);
      if (options.winLoadsNextLevel) board->AddComponent<WinLoadsNextLevel>();
    }
    candrel::PanelLoading::CreateBattleView();
    Step(0);  // the scenes start: the board registers its messages, the strip places its fighters
    combat_ = engine().FindObjectOfType<candrel::CombatControl>();
    if (board != nullptr && board->Find("Board") != nullptr)
      scene_ = board->Find("Board")->GetComponent<candrel::GameScene>();
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_GAME_INIT);
  }

  /// Both scenes are up and the board is set.
  bool ready() const { return scene_ != nullptr && scene_->gameStarted && combat_.Get() != nullptr; }
  candrel::GameScene& scene() { return *scene_; }
  candrel::CombatControl* combat() { return combat_.Get(); }

  void Tap(int idx) { TapCell(*this, *scene_, idx); }
  /// Plays the board like a player: every half second of game time taps the largest group, until
  /// `done` holds or `limit` seconds pass; true when it held.
  bool PlayUntil(const std::function<bool()>& done, double limit) {
    for (double t = 0; t < limit; t += 0.5) {
      if (done()) return true;
      if (const std::vector<int> group = LargestGroup(); !group.empty()) Tap(group.front());
      RunFor(0.5 - 1.0 / 60.0);
    }
    return done();
  }
  /// The cells of the largest plain group on the board, empty when there is none.
  std::vector<int> LargestGroup() {
    std::vector<int> best;
    for (int i = 0; i < static_cast<int>(scene_->tileEntities.size()); ++i) {
      if (ColourAt(*scene_, i) < 0) continue;
      std::vector<engine::Node*> group;
      scene_->GetMatches(scene_->tileEntities[i], group);
      if (group.size() > best.size()) {
        best.clear();
        for (engine::Node* n : group) best.push_back(scene_->IndexOf(n));
      }
    }
    return best;
  }

 private:
  static WorldSetup Setup(const Options& options) {
    WorldSetup s;
    s.seed = options.seed;
    s.guideStep = 9;
    s.configureBattle = options.configure;
    return s;
  }

  candrel::GameScene* scene_ = nullptr;
  engine::Handle<candrel::CombatControl> combat_;
};

}  // namespace testsupport
