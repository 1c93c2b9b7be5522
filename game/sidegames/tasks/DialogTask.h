#pragma once
// The daily tasks: one row per task of today's list (ready ones first, then those in progress, then
// the claimed ones), the time left until the tasks end at server midnight, and each ready task
// claimed with a rewarded video. A new day's list (or one made while the dialog is open) rebuilds
// the rows.

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Scheduler.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/views/DialogBase.h"
#include "game/ads/RewardLocation.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace candrel {

struct CommDaily_Quest_Section;
class TaskItem;

class DialogTask : public DialogBase, public IMsgReceiver {
  ENGINE_COMPONENT(DialogTask)
 public:
  static constexpr std::string_view kTimePrefix = "距离任务结束：";
  /// The interstitial's place name when the dialog closes.
  static constexpr std::string_view kAdPlace = "Task";
  static constexpr double kBannerDelaySeconds = 0.5;

  /// The remote task section; null before the configuration has arrived.
  const CommDaily_Quest_Section* dailyQuest = nullptr;
  RewardLocation location = RewardLocation::任务;

  engine::Text* Text_Time = nullptr;
  engine::Node* TaskItem = nullptr;  // the row template (hidden)
  engine::Node* Content = nullptr;   // the rows' parent

  /// The rows in their order on screen.
  std::vector<candrel::TaskItem*> Rows() const;

  void OnInit(const ViewArgs& args) override;
  void OnShowed() override;
  void OnClick(engine::Node* node) override;
  void OnHideDone() override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;

 private:
  void OnTime(const ParamList& args);
  void JudgeTaskInfo(const ParamList& args);
  void BuildRows();
  void ClearRows();
  void StopBanner();

  engine::TimerId bannerTimer_;
};

}  // namespace candrel
