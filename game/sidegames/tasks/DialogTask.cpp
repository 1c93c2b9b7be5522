/*
 * Shows today's tasks as rows copied from a hidden template and keeps them in step with the daily
 * record while the dialog is open. Opening takes two steps: OnInit fetches the remote section,
 * subscribes to the clock and list messages and removes old rows; OnShowed then draws for a banner
 * and builds the new rows. Each row gets its task and a callback that closes the dialog.
 * OnHideDone drops the banner and the subscriptions, so each showing has to start with OnInit
 * again.
 */
#include "game/sidegames/tasks/DialogTask.h"

#include <string>

#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioExtend.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/ads/AdManager.h"
#include "game/sidegames/ActivityEvents.h"
#include "game/sidegames/tasks/DailyQuests.h"
#include "game/sidegames/tasks/TaskItem.h"
#include "server/records/CommConfigBean.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

void SendTaskEvent(std::string_view name) {
  SendActivityEvent(RewardLocationName(RewardLocation::任务), name);
}

}  // namespace

void DialogTask::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogTask);
}

void DialogTask::OnDynamicLoad() {
  Text_Time = FindComponent<engine::Text>("Text_Time");
  TaskItem = FindNode("TaskItem");
  Content = FindNode("Content");
  if (TaskItem != nullptr) TaskItem->SetActive(false);
}

void DialogTask::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  dailyQuest = DataManager::Instance().CommConfig().Daily_Quest_Section.get();
  const TimeManager* time = TimeManager::Instance();
  if (Text_Time != nullptr)
    Text_Time->text = std::string(kTimePrefix) + (time != nullptr ? time->gotoTime0Show() : std::string());
  SendTaskEvent("activity_click_start");
  // Old subscriptions go first, so a dialog that is opened again does not handle each message
  // twice.
  MsgDispatcher::CancelAllOf(this);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::GOTOTIME0, &DialogTask::OnTime);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::INIT_DAILY_QUEST, &DialogTask::JudgeTaskInfo);
  ClearRows();
}

void DialogTask::OnShowed() {
  const int ratio = dailyQuest != nullptr ? dailyQuest->banner_ad_ratio : 0;
  StopBanner();
  // With a ratio of 30 a draw of 29 schedules the banner and a draw of 30 does not. Without a
  // section the ratio is 0 and no banner comes.
  if (engine().random().Range(0, 100) < ratio)
    bannerTimer_ = engine().scheduler().After(this, kBannerDelaySeconds, [] {
      if (AdManager* ads = AdManager::Instance()) ads->loadBanner();
    });
  BuildRows();
}

void DialogTask::OnTime(const ParamList& args) {
  const auto* left = MsgArg<std::string>(args, 0, MsgNameDefine::GOTOTIME0);
  if (left != nullptr && Text_Time != nullptr) Text_Time->text = std::string(kTimePrefix) + *left;
}

void DialogTask::JudgeTaskInfo(const ParamList&) {
  // BuildRows only appends, so without this the new list would stand below the old one.
  ClearRows();
  BuildRows();
}

std::vector<TaskItem*> DialogTask::Rows() const {
  // The namespace is needed: inside this class the plain name means the template node, not the
  // row's type.
  std::vector<candrel::TaskItem*> rows;
  if (Content == nullptr) return rows;
  for (size_t i = 0; i < Content->childCount(); ++i) {
    engine::Node* child = Content->GetChild(i);
    if (child == TaskItem || !child->activeSelf()) continue;
    if (auto* row = child->GetComponent<candrel::TaskItem>()) rows.push_back(row);
  }
  return rows;
}

void DialogTask::ClearRows() {
  // Rows() returns a list of its own, so destroying nodes does not disturb a walk over Content's
  // children.
  for (candrel::TaskItem* row : Rows()) engine().Destroy(row->node());
}

void DialogTask::BuildRows() {
  if (Content == nullptr || TaskItem == nullptr) return;
  UserNetData& saved = UserNetData::Instance();
  // A day whose list the main screen has not made yet gets it here.
  if (!saved.userCache0().quests) DailyQuests::CreateToday(dailyQuest);
  if (!saved.userCache0().quests) return;
  std::vector<Daily_Quest>& quests = *saved.userCache0().quests;
  // `quests` refers to the daily record's own list, so this reorders the record in memory. No save
  // follows, and a claim finds its task by type, not by position.
  DailyQuests::SortForDisplay(quests);
  // Rows keep a handle instead of a plain pointer, so a tap that comes after the dialog has gone
  // closes nothing.
  engine::Handle<DialogTask> self(this);
  for (const Daily_Quest& quest : quests) {
    engine::Node* row = engine().Instantiate(*TaskItem, Content);
    row->SetActive(true);
    auto* item = row->GetComponent<candrel::TaskItem>();
    if (item == nullptr) item = row->AddComponent<candrel::TaskItem>();
    item->InitData(quest, [self] {
      if (DialogTask* dialog = self.Get()) dialog->Close();
    });
  }
}

void DialogTask::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  if (node->name() != AudioExtend::kCloseButton) return;  // "Btn_Title" does nothing
  SendTaskEvent("activity_click_close");
  if (AdManager* ads = AdManager::Instance())
    ads->showInterPicAd(dailyQuest != nullptr ? dailyQuest->inter_ad_ratio : 0, kAdPlace);
  Close();
}

void DialogTask::StopBanner() {
  engine().scheduler().Cancel(bannerTimer_);
  bannerTimer_ = {};
  if (AdManager* ads = AdManager::Instance()) ads->cleanBannerAd();
}

void DialogTask::OnHideDone() {
  StopBanner();
  MsgDispatcher::CancelAllOf(this);
}

}  // namespace candrel
