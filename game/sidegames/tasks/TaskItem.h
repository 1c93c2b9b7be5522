#pragma once
// One row of the task dialog: the task's title with its goal, the progress (bar and "x/y" text, only
// for a task that counts), and a button whose picture and label follow the task's state. Tapping it:
// in progress, the dialog closes so that the player can go and do the task; claimed, a toast; ready,
// a rewarded video whose server credit claims the task (the row then shows it claimed and moves to
// the end of the list).

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "server/records/CommConfigBean.h"

namespace engine {
class Button;
class Image;
class Node;
class Slider;
class Text;
}  // namespace engine

namespace candrel {

class TaskItem : public engine::Component {
  ENGINE_COMPONENT(TaskItem)
 public:
  static constexpr std::string_view kClaimedTip = "今日已领取，请明日再来！";
  /// The button's picture and label for each state (in progress, ready, claimed).
  static constexpr std::array<std::string_view, 3> BtnSprites = {
      "Sprites/Dialog/Task/btn_go", "Sprites/Dialog/Task/btn_claim", "Sprites/Dialog/Task/btn_done"};
  static constexpr std::array<std::string_view, 3> kButtonLabels = {"去完成", "领取", "已领取"};

  engine::Text* Text_Title = nullptr;
  engine::Text* Text_Progress = nullptr;
  engine::Slider* Slider_Load = nullptr;
  engine::Node* Btn_Click = nullptr;

  /// Shows `quest`; `closeDialog` closes the task dialog. The row node takes the task's type as name.
  void InitData(const Daily_Quest& quest, std::function<void()> closeDialog);

  const Daily_Quest& quest() const { return quest_; }
  /// The state the button stands for (0, 1 or 2).
  int status() const { return quest_.status; }
  /// Whether a claim's video is under way (the button does not take taps meanwhile).
  bool claiming() const { return claiming_; }
  /// Real seconds after which a claim whose video brought no credit gives the button back.
  static constexpr double kClaimWaitSeconds = 60;

  /// The button's tap, by the state it shows.
  void OnButton();

 private:
  void Bind();
  void ShowState();
  void Claim();
  void SetButtonUsable(bool usable);

  Daily_Quest quest_;
  std::function<void()> closeDialog_;
  bool bound_ = false;
  bool claiming_ = false;
  std::uint64_t claims_ = 0;  // claims asked for: a late release of an earlier one does nothing
};

}  // namespace candrel
