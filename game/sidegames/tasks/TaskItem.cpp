// The claim's money path: AdManager checks the watched video with the server; only its credit,
// handed to DailyQuests, claims the task. The credit is written down even when the row or its dialog
// has gone meanwhile; the row itself is touched only while it lives.

#include "game/sidegames/tasks/TaskItem.h"

#include <algorithm>

#include "economy/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "framework/views/LogicTips.h"
#include "game/ads/AdManager.h"
#include "game/sidegames/tasks/DailyQuests.h"

namespace candrel {
namespace {

template <class T>
T* ChildComponent(engine::Node* root, std::string_view path) {
  engine::Node* n = root->Find(path);
  return n != nullptr ? n->GetComponent<T>() : nullptr;
}

}  // namespace

void TaskItem::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Node* row = node();
  Text_Title = ChildComponent<engine::Text>(row, "Text_Title");
  Text_Progress = ChildComponent<engine::Text>(row, "Text_Progress");
  Slider_Load = ChildComponent<engine::Slider>(row, "Slider_Load");
  Btn_Click = row->Find("Btn_Click");
  if (Text_Title == nullptr || Text_Progress == nullptr || Slider_Load == nullptr || Btn_Click == nullptr)
    engine::LogError("TaskItem: the row template lacks a title, progress, bar or button");
  if (auto* button = Btn_Click != nullptr ? Btn_Click->GetComponent<engine::Button>() : nullptr) {
    engine::Handle<TaskItem> self(this);
    button->onClick.AddListener([self] {
      if (TaskItem* item = self.Get()) item->OnButton();
    });
  }
}

void TaskItem::InitData(const Daily_Quest& quest, std::function<void()> closeDialog) {
  Bind();
  quest_ = quest;
  closeDialog_ = std::move(closeDialog);
  claiming_ = false;
  node()->SetName(quest_.type);
  if (Text_Title != nullptr) Text_Title->text = quest_.Title();
  const int goal = std::max(quest_.maxValue, 0);
  const int done = std::clamp(quest_.curValue, 0, goal);
  if (Slider_Load != nullptr) {
    Slider_Load->node()->SetActive(quest_.hasProgressBar);
    Slider_Load->SetMaxValue(static_cast<float>(std::max(goal, 1)));
    Slider_Load->SetValue(static_cast<float>(done));
  }
  if (Text_Progress != nullptr) Text_Progress->text = std::to_string(done) + "/" + std::to_string(goal);
  ShowState();
  SetButtonUsable(true);
}

void TaskItem::ShowState() {
  const size_t state = static_cast<size_t>(std::clamp(quest_.status, 0, 2));
  if (Btn_Click == nullptr) return;
  if (auto* image = Btn_Click->GetComponent<engine::Image>()) image->sprite = std::string(BtnSprites[state]);
  if (auto* label = ChildComponent<engine::Text>(Btn_Click, "Label"))
    label->text = std::string(kButtonLabels[state]);
}

void TaskItem::SetButtonUsable(bool usable) {
  if (auto* button = Btn_Click != nullptr ? Btn_Click->GetComponent<engine::Button>() : nullptr)
    button->interactable = usable;
}

void TaskItem::OnButton() {
  if (claiming_) return;
  switch (quest_.status) {
    case DailyQuests::kInProgress:
      if (closeDialog_) closeDialog_();
      break;
    case DailyQuests::kReady:
      Claim();
      break;
    default:
      LogicTips::AddTips(kClaimedTip);
      break;
  }
}

void TaskItem::Claim() {
  AdManager* ads = AdManager::Instance();
  if (ads == nullptr) {
    engine::LogError("TaskItem: no advert manager to show the claim's video");
    return;
  }
  // The advert manager refuses these with its own toast and calls nothing back: nothing to wait for.
  Config& config = Config::Instance();
  if (config.IsGiveRed() && !config.IsMaxRv()) {
    claiming_ = true;
    SetButtonUsable(false);
    // A video that brings no credit (closed early, the server check failed) calls nothing back
    // either: after a while the button works again.
    const std::uint64_t claim = ++claims_;
    engine().scheduler().After(
        this, kClaimWaitSeconds,
        [this, claim] {
          if (claim != claims_ || !claiming_) return;
          claiming_ = false;
          SetButtonUsable(true);
        },
        engine::Clock::Realtime);
  }
  engine::Handle<TaskItem> self(this);
  const std::string type = quest_.type;
  ads->checkAd(
      [self, type](const engine::Decimal& coupons) {
        const bool claimed = DailyQuests::Instance().Claimed(type, coupons);
        TaskItem* item = self.Get();
        if (item == nullptr) return;
        item->claiming_ = false;
        if (claimed) item->quest_.status = DailyQuests::kClaimed;
        item->ShowState();
        item->SetButtonUsable(true);
        item->node()->SetAsLastSibling();
      },
      [self] {
        if (TaskItem* item = self.Get()) {
          item->claiming_ = false;
          item->SetButtonUsable(true);
        }
      },
      RewardLocation::任务);
}

}  // namespace candrel
