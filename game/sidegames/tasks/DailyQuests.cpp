// Every change is saved as it is made, through UserNetData (whose uploads of one record coalesce), so
// a claim that the server credited is never lost with a dialog that closed meanwhile.

#include "game/sidegames/tasks/DailyQuests.h"

#include <algorithm>
#include <string>

#include "economy/UserNetData.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "game/ads/RewardLocation.h"
#include "game/sidegames/ActivityEvents.h"
#include "server/records/CommConfigBean.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

constexpr const char* kSender = "DailyQuests";

std::string ActivityType() {
  return std::string(RewardLocationName(RewardLocation::任务));
}

void SendEvent(std::string_view name, const engine::JsonValue& properties) {
  DotManager::Instance().sendEvent(name, DottingType::Tga, engine::WriteJson(properties));
}

// Maps a saved state to its place on screen. The saved numbers cannot be compared directly: ready
// is 1 but comes before in progress, which is 0. An unknown state ranks 2, with the claimed tasks
// at the end.
int StateRank(int status) {
  switch (status) {
    case DailyQuests::kReady:
      return 0;
    case DailyQuests::kInProgress:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

void DailyQuests::Report(std::string_view type) {
  UserNetData& saved = UserNetData::Instance();
  // The whole list is saved, not just the one task, and a `type` that the lookup does not find
  // causes no save.
  if (saved.GetDayQuests(type) != nullptr) saved.SaveDayQuests(*saved.userCache0().quests);
}

bool DailyQuests::CreateToday(const CommDaily_Quest_Section* section) {
  UserNetData& saved = UserNetData::Instance();
  // An existing list is settled before the section is looked at, so a second call neither resets
  // today's progress nor logs an error when the section is null.
  if (saved.userCache0().quests) return false;
  if (section == nullptr) {
    engine::LogError("DailyQuests: no daily task configuration; today's list is not made");
    return false;
  }
  // Works on a copy, so the clamping and the states set below do not alter the configuration
  // itself.
  std::vector<Daily_Quest> quests = section->quests;
  for (Daily_Quest& quest : quests) {
    // A negative goal counts as 0, which keeps the clamp's upper bound from falling below its
    // lower one. With goal 5 a configured 7 becomes 5; with goal -3 it becomes 0.
    quest.curValue = std::clamp(quest.curValue, 0, std::max(quest.maxValue, 0));
    if (!quest.hasProgressBar) quest.status = kReady;
  }
  saved.SaveDayQuests(std::move(quests));
  return true;
}

void DailyQuests::SortForDisplay(std::vector<Daily_Quest>& quests) {
  std::stable_sort(quests.begin(), quests.end(), [](const Daily_Quest& a, const Daily_Quest& b) {
    return StateRank(a.status) < StateRank(b.status);
  });
}

bool DailyQuests::Claimed(std::string_view type, const engine::Decimal& coupons) {
  UserNetData& saved = UserNetData::Instance();
  UserCache0& day = saved.userCache0();
  bool claimed = false;
  if (day.quests) {
    std::vector<Daily_Quest>& quests = *day.quests;
    auto it = std::find_if(quests.begin(), quests.end(),
                           [type](const Daily_Quest& q) { return q.type == type && q.status == kReady; });
    if (it != quests.end()) {
      // Copied out before the erase, which destroys the element and invalidates `it`. A ready task
      // in front of two others ends up third.
      Daily_Quest task = *it;
      task.status = kClaimed;
      quests.erase(it);
      quests.push_back(std::move(task));
      saved.SaveDayQuests(std::vector<Daily_Quest>(quests));
      claimed = true;
    }
  }
  if (!claimed) {
    engine::LogWarning("DailyQuests: a credited claim of " + std::string(type) +
                       " finds no ready task; only its prize is shown");
    DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, RewardLocation::任务, false});
    return false;
  }
  // Counted after the early return above, so credits that only show their prize are left out.
  ++claims_;

  SendActivityEvent(ActivityType(), "activity_click_rv");
  engine::JsonValue kind = engine::JsonValue::MakeObject();
  kind.Set("daily_task_value", engine::JsonValue::MakeString(std::string(type)));
  SendEvent("daily_task_type", kind);

  // Two fields with similar names: `questsCount` is the badge and goes down, say from 3 to 2 but
  // not below 0, while `questCount` further down counts today's claims and goes up.
  const int ready = std::max(0, day.questsCount - 1);
  saved.SaveUserCache0("questsCount", ready);
  MsgDispatcher::SendMsg(kSender, MsgNameDefine::MSG_REFRESH_HOME_NUM, {false, ActivityType(), ready});
  saved.SaveUserCache0("questCount", day.questCount + 1);

  DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, RewardLocation::任务, false});

  const UserNetInfo& info = saved.userNetInfo();
  // Both totals are worked out before the save, so the event reports the same numbers that are
  // saved: after 9 packets this one gets id 10.
  const int openRedNum = info.openRedNum + 1;
  const int total = info.questCount + 1;
  saved.SaveUserInfos({"openRedNum", "questCount"}, {openRedNum, total});
  engine::JsonValue reward = engine::JsonValue::MakeObject();
  reward.Set("activity_daily_num", engine::JsonValue::MakeInt(saved.userCache0().questCount));
  reward.Set("activity_type", engine::JsonValue::MakeString(ActivityType()));
  reward.Set("activity_total_num", engine::JsonValue::MakeInt(total));
  reward.Set("red_pack_number", engine::JsonValue::MakeDecimal(coupons));
  reward.Set("red_pack_id", engine::JsonValue::MakeInt(openRedNum));
  SendEvent("activity_reward_get", reward);
  return true;
}

}  // namespace candrel
