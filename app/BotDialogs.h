#pragma once
// The headless bot's hands on the dialogs. The dialog on top is answered as a player would, a moment
// after it has opened: the consent is given, a red packet is opened (its video watched), a prize is
// taken; a packet that will not open (no video, a refused reward) is tried twice more and then given
// up once its close button shows; an update offer is put off and any other dialog closed. It keeps
// the reward figures of the run for the summary: packets offered and opened by kind, the videos
// watched and the coupons credited.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Decimal.h"
#include "framework/views/ViewTypes.h"
#include "game/ads/RewardLocation.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace candrel {

class DialogBase;

class BotDialogs {
 public:
  explicit BotDialogs(engine::Engine& engine);

  /// Answers the dialog on top when its time has come; true while any dialog is open (the board
  /// waits then).
  bool BeforeFrame();
  /// Counts the packets and prizes that opened during the frame.
  void AfterFrame();
  /// The reward lines of the summary (each ending in a line break).
  std::string Summary() const;

  /// Presses and releases the pointer at the centre of the UI node `button`, as a finger would;
  /// false when it is not on show.
  static bool PressButton(engine::Engine& engine, const engine::Node* button);
  /// The button called `name` of `dialog` when it is on show, else null.
  static engine::Node* ButtonOf(const DialogBase* dialog, std::string_view name);

 private:
  /// The name of the button to press on `dialog` now, given the presses it has had; empty: wait.
  std::string_view Choice(DialogName name, const DialogBase& dialog) const;
  /// With no dialog open, now and then opens the wheel or the lottery from the main screen; true
  /// when it pressed one.
  bool VisitSideGame();

  engine::Engine& engine_;
  // The dialog being answered: which one (its opening, so that the same dialog object opened again
  // counts as new), since when, and how often it has been pressed.
  DialogName answering_ = DialogName::None;
  const DialogBase* answeringDialog_ = nullptr;
  double shownAt_ = 0;
  double lastPress_ = 0;
  int presses_ = 0;
  // The red packet and prize dialogs seen open at the end of the last frame.
  bool redOpen_ = false;
  engine::LifeRef prizeSeen_;  // the prize dialog and its opening last counted
  std::uint64_t prizeOpening_ = 0;
  std::map<RewardLocation, int> offered_, opened_;
  engine::Decimal coupons_;
  int videosAtStart_ = -1;
  double lastVisit_ = -1;  // set on the first frame without a dialog
  int visits_ = 0;
};

}  // namespace candrel
