// The daily tasks over their shipped skin, with the scripted advert service and the local game
// server's own call handling in-process behind the fake HTTP client (real cipher, real storage), so
// that every claim a test sees is one the server credited. Time advances in fixed steps; the server
// clock is the time manager's, answered by the test.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/calls/RequestHandler.h"
#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/ScriptedAdSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/TimeUtils.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"
#include "game/dialogs/DialogGetPrize.h"
#include "game/dialogs/DialogRed.h"
#include "game/sidegames/tasks/DailyQuests.h"
#include "game/sidegames/tasks/DialogTask.h"
#include "game/sidegames/tasks/TaskItem.h"
#include "server/TimeUtils.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/CallServer.h"
#include "support/DialogGame.h"
#include "support/ProcessReset.h"
#include "support/Shown.h"
#include "support/SourceFile.h"
#include "support/Standins.h"
#include "support/World.h"

namespace {

using candrel::Daily_Quest;
using candrel::DailyQuests;
using candrel::DialogMgr;
using candrel::DialogName;
using candrel::RewardLocation;
using candrel::UserNetData;
using engine::Decimal;
namespace dev = candrel::devserver;

constexpr int kAppId = testsupport::CallServer::kAppId;
const candrel::CipherKeys kKeys = testsupport::CallServer::kKeys;
const std::string kBaseUrl = testsupport::CallServer::kBaseUrl;

// An empty component that serves as the receiver under which TaskWorld registers for the badge
// messages.
class Listener : public engine::Component, public candrel::IMsgReceiver {
  ENGINE_COMPONENT(Listener)
};

using LocalServer = testsupport::CallServer;

// Builds one task. Status is 0 in progress, 1 ready to claim and 2 claimed. Mind the order: the
// parameters take the progress before the status, while the record holds the status before the
// progress. An empty name falls back to the type, which is copied before it is moved from, because
// a braced list is evaluated from left to right.
Daily_Quest Quest(std::string type, int goal, bool bar = true, int done = 0, int status = 0,
                  std::string name = "") {
  return Daily_Quest{name.empty() ? type : std::move(name), std::move(type), bar, goal, status, done};
}

/// The shipped skins over a root canvas, a logged-in player known to the local server, the advert
/// manager on the scripted service, the time manager on a server clock the test sets, and the task
/// section as a test sets it.
class TaskWorld {
 public:
  explicit TaskWorld(std::vector<Daily_Quest> configured = {})
      : engine_(Settings()), server_(*standins_.http) {
    testsupport::SetUpDialogGame(engine_, standins_, server_);
    std::string error;
    EXPECT_TRUE(candrel::DataManager::Instance().LoadCommConfig(testsupport::FixtureCommonConfig(), error))
        << error;
    // Set after the fixture is loaded, so the test's own list is the one in force.
    SetSection(std::move(configured), 0);
    ads_ = engine_.CreateNode("Ads")->AddComponent<candrel::AdManager>();
    ads_->Init("test-channel");
    time_ = engine_.CreateNode("TimeManager")->AddComponent<candrel::TimeManager>();
    // The date is read when the manager asks and not here, which is why a test can still set
    // serverStart after construction. Left at its minimum value, it means the device's current
    // time.
    time_->SetServerDateFetch([this](candrel::TimeManager::ServerDateAnswer answer) {
      answer(serverStart.IsMinValue() ? candrel::TimeUtils::Now(*standins_.device) : serverStart);
    });
    const candrel::MsgReceiverRef me(engine_.CreateNode("Listener")->AddComponent<Listener>());
    candrel::MsgDispatcher::RegisterMsg(
        me, candrel::MsgNameDefine::MSG_REFRESH_HOME_NUM,
        [this](const candrel::ParamList& p) { badges.push_back(std::vector<std::any>(p.begin(), p.end())); });
  }

  /// The server's clock starts here (set before the first Run).
  candrel::DateTime serverStart;

  // Replaces only the task section, in a copy of the whole configuration that is then set back.
  // The section is a new object, so a pointer taken from Section() before this call must not be
  // used after it. The one ratio is applied to both kinds of advert.
  void SetSection(std::vector<Daily_Quest> quests, int ratio) {
    candrel::DataManager& data = candrel::DataManager::Instance();
    candrel::CommConfigBean config = data.CommConfig();
    auto section = std::make_shared<candrel::CommDaily_Quest_Section>();
    section->banner_ad_ratio = section->inter_ad_ratio = ratio;
    section->quests = std::move(quests);
    config.Daily_Quest_Section = section;
    data.SetCommConfig(std::move(config));
  }
  const candrel::CommDaily_Quest_Section* Section() const {
    return candrel::DataManager::Instance().CommConfig().Daily_Quest_Section.get();
  }
  // Opens the dialog and gives it a second to settle. Where a test has made no list itself,
  // today's list exists by the time this returns. The result is null if the dialog is not up.
  candrel::DialogTask* OpenTasks() {
    DialogMgr::Instance().ShowDialog(DialogName::DialogTask);
    Run(1.0);  // past its opening
    return Tasks();
  }
  candrel::DialogTask* Tasks() const {
    return static_cast<candrel::DialogTask*>(DialogMgr::Instance().Get(DialogName::DialogTask));
  }
  candrel::DialogGetPrize* Prize() const {
    return static_cast<candrel::DialogGetPrize*>(DialogMgr::Instance().Get(DialogName::DialogGetPrize));
  }
  // Finds the row anew on each call. Rows are built again when the day changes, so a test should
  // ask again instead of keeping the pointer. Null means that the dialog is closed or has no such
  // task.
  candrel::TaskItem* Row(const std::string& type) const {
    candrel::DialogTask* tasks = Tasks();
    if (tasks == nullptr) return nullptr;
    for (candrel::TaskItem* row : tasks->Rows())
      if (row->quest().type == type) return row;
    return nullptr;
  }
  /// A tap on the row's button as the player makes it, then half a second.
  void TapRow(const std::string& type) {
    candrel::TaskItem* row = Row(type);
    ASSERT_NE(row, nullptr) << type;
    auto* button = row->Btn_Click->GetComponent<engine::Button>();
    // Invoke calls the handlers directly, so whether a real tap would get through has to be
    // checked first.
    ASSERT_TRUE(button->IsInteractable()) << type << " does not take taps";
    button->onClick.Invoke();
    // Half a second is enough for the scripted video, the server's credit and the prize dialog to
    // follow, unless the test holds the server back.
    Run(0.5);
  }
  void Run(double seconds) { engine_.RunFor(seconds, 0.1f); }
  bool Toasted(std::string_view text) const { return testsupport::Toasted(text); }
  int VideoShows() const { return testsupport::RewardedVideoShows(*sdk_); }
  /// The last task badge count sent.
  int LastTaskBadge() const {
    for (auto it = badges.rbegin(); it != badges.rend(); ++it)
      if (it->size() == 3 && std::any_cast<std::string>((*it)[1]) == "任务")
        return std::any_cast<int>((*it)[2]);
    return -100;
  }
  int TaskBadgeMessages() const {
    int n = 0;
    for (const auto& b : badges) n += b.size() == 3 && std::any_cast<std::string>(b[1]) == "任务";
    return n;
  }
  // Points into the saved list itself. A claim reorders that list and a new day replaces it, so
  // call this again after either. Null means no list yet or no task of that type.
  const Daily_Quest* Today(const std::string& type) const {
    const auto& quests = UserNetData::Instance().userCache0().quests;
    if (!quests) return nullptr;
    for (const Daily_Quest& q : *quests)
      if (q.type == type) return &q;
    return nullptr;
  }

  engine::Engine& engine() { return engine_; }
  LocalServer& server() { return server_; }
  engine::ScriptedAdSdk& sdk() { return *sdk_; }
  engine::FakeDevice& device() { return *standins_.device; }
  std::vector<std::vector<std::any>> badges;

 private:
  engine::EngineSettings Settings() { return testsupport::DialogEngineSettings(standins_, sdk_); }

  testsupport::ProcessReset reset_;
  testsupport::Standins standins_;
  // Must stay above engine_. Settings() fills it in while the engine is being built, and an
  // initializer that ran later would set it back to null.
  engine::ScriptedAdSdk* sdk_ = nullptr;
  engine::Engine engine_;
  LocalServer server_;
  candrel::AdManager* ads_ = nullptr;
  candrel::TimeManager* time_ = nullptr;
};

// The login task is ready from the start, so the badge begins at 1. Two reports bring the enemies
// to 2 of 3 and change nothing else; the third makes that task ready and the badge 2. A fourth
// report, or one for a task not on the list, has no effect.
TEST(DailyQuestsTest, ReportsCountToTheGoalOnceAndRaiseTheBadgeOnce) {
  TaskWorld w({Quest("quest_enemies", 3), Quest("quest_login", 1, false)});
  ASSERT_TRUE(DailyQuests::CreateToday(w.Section()));
  EXPECT_EQ(UserNetData::Instance().userCache0().questsCount, 1) << "the login task is ready at once";
  // Drops what creating the list sent, so that the count below covers the reports alone.
  w.badges.clear();
  struct Step {
    const char* type;
    int enemies;
    int status;
    int badge;
  } steps[] = {
      {"quest_enemies", 1, 0, 1},   {"quest_enemies", 2, 0, 1},
      {"quest_enemies", 3, 1, 2},   {"quest_enemies", 3, 1, 2},  // at its goal: nothing more
      {"quest_turntable", 3, 1, 2},                              // not on today's list
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.type);
    DailyQuests::Report(s.type);
    EXPECT_EQ(w.Today("quest_enemies")->curValue, s.enemies);
    EXPECT_EQ(w.Today("quest_enemies")->status, s.status);
    EXPECT_EQ(UserNetData::Instance().userCache0().questsCount, s.badge);
  }
  EXPECT_EQ(w.TaskBadgeMessages(), 1) << "the main screen hears of the ready task once";
  EXPECT_EQ(w.LastTaskBadge(), 2);
  w.Run(1);
  // Reads the server's copy and not the one in memory, which shows that the save really arrived.
  // The enemies are still first, as reports do not reorder the list.
  const candrel::UserCache0 stored = w.server().Cached<candrel::UserCache0>("table0");
  ASSERT_TRUE(stored.quests.has_value()) << "the list is saved";
  EXPECT_EQ(stored.quests->at(0).curValue, 3);
  EXPECT_EQ(stored.quests->at(0).status, 1);
  EXPECT_EQ(stored.questsCount, 2);
}

TEST(DailyQuestsTest, WithoutAListOrASectionNothingIsCounted) {
  TaskWorld w({Quest("quest_enemies", 3)});
  // A report made before there is a list is dropped and not kept for later: after the list is made
  // and one more report is sent, the count is 1 and not 2.
  DailyQuests::Report("quest_enemies");
  EXPECT_FALSE(UserNetData::Instance().userCache0().quests.has_value());
  EXPECT_FALSE(DailyQuests::CreateToday(nullptr));
  // A fresh record already holds 1 here, so this value alone does not show that a list was made.
  EXPECT_EQ(UserNetData::Instance().userCache0().questsCount, 1) << "the fresh record's count";
  ASSERT_TRUE(DailyQuests::CreateToday(w.Section()));
  DailyQuests::Report("quest_enemies");
  // Creating again on the same day is refused, and the progress already counted is kept.
  EXPECT_FALSE(DailyQuests::CreateToday(w.Section())) << "today's list stays";
  EXPECT_EQ(w.Today("quest_enemies")->curValue, 1);
}

TEST(DailyQuestsTest, EachRewardedPacketAdvancesTheTaskOfItsKind) {
  const struct Case {
    RewardLocation kind;
    const char* type;
  } cases[] = {
      {RewardLocation::通关奖励, "quest_getRedpack_levelpass"},
      {RewardLocation::悬浮奖励, "quest_getRedpack_floating"},
      {RewardLocation::棋子奖励, "quest_getRedpack_pieces"},
      {RewardLocation::消除奖励, "quest_getRedpack_blast"},
  };
  std::vector<Daily_Quest> all;
  // A goal of 2 keeps each task in progress after one packet, so the check sees a plain step from
  // 0 to 1.
  for (const Case& c : cases) all.push_back(Quest(c.type, 2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each kind gets its own world, so no progress carries over from the case before.
    TaskWorld w(all);
    ASSERT_TRUE(DailyQuests::CreateToday(w.Section()));
    DialogMgr::Instance().ShowDialog(DialogName::DialogRed, {c.kind, false});
    w.Run(0.5);
    auto* red = static_cast<candrel::DialogRed*>(DialogMgr::Instance().Get(DialogName::DialogRed));
    ASSERT_NE(red, nullptr);
    // Opening the packet is what asks for the reward; showing the dialog alone does not advance a
    // task.
    red->OnClick(red->Btn_Open);
    w.Run(0.5);
    ASSERT_NE(w.Prize(), nullptr) << "the server credited the packet";
    // The other three kinds must stay at 0, which catches a packet counted for the wrong task.
    for (const Case& other : cases)
      EXPECT_EQ(w.Today(other.type)->curValue, other.type == c.type ? 1 : 0) << other.type;
  }
}

// Ready tasks come first, then those in progress, then the claimed ones, and tasks of equal status
// keep their order in the list. The goal replaces {x} in a title, with a space on either side. The
// golden egg task has 9 of 3 but status 0: its text is capped at 3/3 and its button still sends
// the player off, because the status and not the count chooses the button.
TEST(DialogTaskTest, RowsShowReadyTasksFirstWithTheirGoalsProgressAndButtons) {
  TaskWorld w;
  std::vector<Daily_Quest> today = {Quest("quest_enemies", 5, true, 2, 0, "击败{x}个敌人"),
                                    Quest("quest_login", 1, false, 0, 2, "每日登录"),
                                    Quest("quest_turntable", 3, true, 3, 1, "转{x}次转盘"),
                                    Quest("quest_goldenEgg", 3, true, 9, 0)};
  // Saved before the dialog opens, so the rows come from this list; the configured section is
  // empty.
  UserNetData::Instance().SaveDayQuests(today);
  candrel::DialogTask* tasks = w.OpenTasks();
  ASSERT_NE(tasks, nullptr);
  std::vector<std::string> order;
  for (candrel::TaskItem* row : tasks->Rows()) order.push_back(row->node()->name());
  EXPECT_EQ(order,
            (std::vector<std::string>{"quest_turntable", "quest_enemies", "quest_goldenEgg", "quest_login"}));

  const struct Case {
    const char* type;
    const char* title;
    const char* progress;
    bool bar;
    const char* sprite;
    const char* label;
  } cases[] = {
      {"quest_turntable", "转 3 次转盘", "3/3", true, "Sprites/Dialog/Task/btn_claim", "领取"},
      {"quest_enemies", "击败 5 个敌人", "2/5", true, "Sprites/Dialog/Task/btn_go", "去完成"},
      {"quest_goldenEgg", "quest_goldenEgg", "3/3", true, "Sprites/Dialog/Task/btn_go", "去完成"},
      {"quest_login", "每日登录", "0/1", false, "Sprites/Dialog/Task/btn_done", "已领取"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    candrel::TaskItem* row = w.Row(c.type);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Text_Title->text, c.title);
    EXPECT_EQ(row->Text_Progress->text, c.progress);
    EXPECT_EQ(row->Slider_Load->node()->activeSelf(), c.bar);
    EXPECT_EQ(row->Btn_Click->GetComponent<engine::Image>()->sprite, c.sprite);
    EXPECT_EQ(row->Btn_Click->Find("Label")->GetComponent<engine::Text>()->text, c.label);
  }
  EXPECT_FLOAT_EQ(w.Row("quest_enemies")->Slider_Load->normalizedValue(), 0.4f);
  // rfind with position 0 tests whether the text starts with this prefix.
  EXPECT_EQ(tasks->Text_Time->text.rfind("距离任务结束：", 0), 0u);
}

TEST(DialogTaskTest, TheCountdownFollowsTheServerClock) {
  TaskWorld w;
  // Two hours before midnight in the device's own time zone, so the expected countdown does not
  // depend on where the test runs.
  w.serverStart = candrel::FrameWork::TimeUtils::FromLocal(2026, 3, 2, 22, 0, 0, w.device());
  w.Run(1.05);
  candrel::DialogTask* tasks = w.OpenTasks();
  ASSERT_NE(tasks, nullptr);
  const std::string before = tasks->Text_Time->text;
  // About two seconds have passed since 22:00:00, so the countdown stands just under two hours.
  // The last digit is left open, as it depends on the exact moment of the refresh.
  EXPECT_EQ(before.rfind("距离任务结束：01:59:5", 0), 0u) << before;
  w.Run(1.0);
  EXPECT_NE(tasks->Text_Time->text, before) << "it moves every second";
  EXPECT_EQ(tasks->Text_Time->text, "距离任务结束：" + candrel::TimeManager::Instance()->gotoTime0Show());
}

// The reward is in the server's money unit, and the dialog shows it as coupons at 10000 to one:
// 0.0321 becomes 321.
TEST(DialogTaskTest, AReadyTaskIsClaimedOnceWithTheServersCredit) {
  TaskWorld w({Quest("quest_login", 1, false), Quest("quest_enemies", 5)});
  w.server().rules.rewards.adReward = *Decimal::Parse("0.0321");
  w.OpenTasks();
  UserNetData& saved = UserNetData::Instance();
  // Taken before the claim, since only the increase by one matters and not the starting value.
  const int openRedNum = saved.userNetInfo().openRedNum;
  ASSERT_EQ(saved.userCache0().questsCount, 1);
  w.TapRow("quest_login");
  ASSERT_NE(w.Prize(), nullptr);
  EXPECT_EQ(w.Prize()->money, Decimal(321)) << "the coupons the server credited";
  EXPECT_EQ(w.Prize()->location, RewardLocation::任务);
  EXPECT_EQ(w.server().Balance(), *Decimal::Parse("0.0321"));
  EXPECT_EQ(w.Today("quest_login")->status, 2);
  EXPECT_EQ(saved.userCache0().quests->back().type, "quest_login") << "claimed tasks go last";
  // questsCount is the number of tasks ready to claim, shown on the badge, while questCount below
  // counts claims. A claim lowers the first and raises the second.
  EXPECT_EQ(saved.userCache0().questsCount, 0);
  EXPECT_EQ(w.LastTaskBadge(), 0);
  EXPECT_EQ(saved.userCache0().questCount, 1);
  EXPECT_EQ(saved.userNetInfo().questCount, 1);
  EXPECT_EQ(saved.userNetInfo().openRedNum, openRedNum + 1);
  EXPECT_EQ(DailyQuests::Instance().claimsThisRun(), 1);
  // Looked up after the claim, since claiming moves the task to the end of the list.
  candrel::TaskItem* row = w.Row("quest_login");
  EXPECT_EQ(row->status(), 2);
  EXPECT_EQ(row->Btn_Click->GetComponent<engine::Image>()->sprite, "Sprites/Dialog/Task/btn_done");
  EXPECT_EQ(w.Tasks()->Rows().back(), row);

  w.Prize()->OnClick(w.Prize()->Btn_GetPrize);
  w.Run(1.0);
  // A claimed row still takes taps, but it answers with a tip and starts neither a video nor a
  // request.
  w.TapRow("quest_login");
  EXPECT_TRUE(w.Toasted(candrel::TaskItem::kClaimedTip));
  EXPECT_EQ(w.VideoShows(), 1) << "a claimed task shows no second video";
  EXPECT_EQ(w.server().Balance(), *Decimal::Parse("0.0321"));
  EXPECT_EQ(DailyQuests::Instance().claimsThisRun(), 1);
  w.Run(2);
  // Counted after two more seconds, so a late second request for credit would show up as well.
  EXPECT_EQ(w.server().Count("en/check/imp_callback"), 1);
}

TEST(DialogTaskTest, WithoutAVideoTheTaskStaysReadyAndItsButtonUsable) {
  TaskWorld w({Quest("quest_login", 1, false)});
  // One scripted result covers one showing. The first video fails, and the second tap, with
  // nothing left in the script, gets a video that plays through.
  w.sdk().showResults.push_back(engine::ScriptedAdSdk::ShowResult::Failed);
  w.OpenTasks();
  w.TapRow("quest_login");
  EXPECT_EQ(w.Prize(), nullptr);
  EXPECT_EQ(w.Today("quest_login")->status, 1);
  // After a failed video the button is back within the half second of TapRow, without the long
  // wait that a video closed early needs.
  EXPECT_TRUE(w.Row("quest_login")->Btn_Click->GetComponent<engine::Button>()->IsInteractable());
  w.TapRow("quest_login");
  ASSERT_NE(w.Prize(), nullptr) << "the second try is watched";
  EXPECT_EQ(w.Today("quest_login")->status, 2);
}

// A closed-early video and a refused one call nothing back: the row must not stay dead.
TEST(DialogTaskTest, AClaimWithoutACreditGivesTheButtonBackAndARefusedOneHoldsNothing) {
  TaskWorld w({Quest("quest_login", 1, false)});
  w.sdk().showResults.push_back(engine::ScriptedAdSdk::ShowResult::ClosedEarly);
  w.OpenTasks();
  w.TapRow("quest_login");
  EXPECT_EQ(w.Prize(), nullptr);
  const auto usable = [&] {
    return w.Row("quest_login")->Btn_Click->GetComponent<engine::Button>()->IsInteractable();
  };
  // Nothing has called back yet, so the row still counts as claiming and only its own time limit
  // can free it.
  EXPECT_TRUE(w.Row("quest_login")->claiming());
  // One second past the limit, so that rounding in the fixed steps cannot leave the row just short
  // of it.
  w.Run(candrel::TaskItem::kClaimWaitSeconds + 1);
  EXPECT_FALSE(w.Row("quest_login")->claiming());
  EXPECT_TRUE(usable());
  // With the day's videos used up the advert manager refuses at once, with its toast.
  candrel::UserNetData::Instance().SaveUserCache0("curRvCount", 100000);
  w.TapRow("quest_login");
  // A refusal at once must not start the waiting period: the row is free again already after
  // TapRow's half second.
  EXPECT_FALSE(w.Row("quest_login")->claiming());
  EXPECT_TRUE(usable());
  EXPECT_EQ(w.Today("quest_login")->status, 1);
}

// For a task still in progress, the button closes the task dialog instead of starting a claim, so
// no video is shown.
TEST(DialogTaskTest, ATaskInProgressSendsThePlayerToDoIt) {
  TaskWorld w({Quest("quest_enemies", 5)});
  w.OpenTasks();
  w.TapRow("quest_enemies");
  w.Run(1.0);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogTask));
  EXPECT_EQ(w.VideoShows(), 0);
}

TEST(DialogTaskTest, ACreditArrivingAfterTheDialogClosedStillClaimsTheTaskOnce) {
  TaskWorld w({Quest("quest_login", 1, false)});
  w.OpenTasks();
  // The server now keeps its answers back. The video ends as usual, but the credit is still
  // pending when the dialog closes, so the claim has to finish without the row that began it.
  w.server().hold = true;
  w.TapRow("quest_login");
  DialogMgr::Instance().HideDialog(DialogName::DialogTask);
  w.Run(1.0);
  EXPECT_EQ(w.Tasks(), nullptr);
  // Holding ends before the release, so that calls made in response to the credit are answered as
  // usual.
  w.server().hold = false;
  w.server().ReleaseHeld();
  w.Run(0.5);
  EXPECT_EQ(w.Today("quest_login")->status, 2);
  EXPECT_EQ(UserNetData::Instance().userCache0().questCount, 1);
  ASSERT_NE(w.Prize(), nullptr) << "the credited coupons are shown";
  EXPECT_EQ(w.Prize()->money, Decimal(300));

  // Opened again, the claimed task cannot be claimed a second time.
  w.Prize()->OnClick(w.Prize()->Btn_GetPrize);
  w.Run(1.0);
  w.OpenTasks();
  // The task was saved as claimed although its row was gone, so the new row only answers the tap
  // with its tip and the count of videos stays at 1.
  w.TapRow("quest_login");
  EXPECT_EQ(w.VideoShows(), 1);
}

TEST(DialogTaskTest, ServerMidnightBringsANewListIntoTheOpenDialog) {
  TaskWorld w({Quest("quest_login", 1, false), Quest("quest_enemies", 2)});
  // Three seconds before midnight. The steps up to the check of the hour take 0.5, 1.0, 0.5 and
  // 0.3 seconds, which reaches about 23:59:59.3. Adding time to any of them could push the old
  // day's checks past midnight.
  w.serverStart = candrel::FrameWork::TimeUtils::FromLocal(2026, 3, 2, 23, 59, 57, w.device());
  w.Run(0.5);
  ASSERT_TRUE(DailyQuests::CreateToday(w.Section()));
  // Two reports reach the goal of 2, so a task that is ready but unclaimed is also there to be
  // reset when the day changes.
  DailyQuests::Report("quest_enemies");
  DailyQuests::Report("quest_enemies");
  w.OpenTasks();
  w.TapRow("quest_login");
  w.Prize()->OnClick(w.Prize()->Btn_GetPrize);
  w.Run(0.3);
  ASSERT_EQ(w.Today("quest_login")->status, 2);
  ASSERT_EQ(UserNetData::Instance().userCache0().questsCount, 1) << "the enemies are ready";
  ASSERT_EQ(candrel::TimeManager::Instance()->ServerTime().Hour(), 23) << "still the old day";
  // Brings the clock to about 00:00:00.8, just into the new day.
  w.Run(1.5);  // server midnight passes
  EXPECT_EQ(w.Today("quest_login")->status, 1) << "a new day's login is ready again";
  EXPECT_EQ(w.Today("quest_enemies")->curValue, 0);
  EXPECT_EQ(UserNetData::Instance().userCache0().questCount, 0);
  // The badge shows 1 both before and after midnight, but for different tasks: first the finished
  // enemies, then the new day's login.
  EXPECT_EQ(UserNetData::Instance().userCache0().questsCount, 1);
  EXPECT_EQ(w.LastTaskBadge(), 1);
  ASSERT_NE(w.Tasks(), nullptr);
  // Rows added without removing the old ones would make four here.
  EXPECT_EQ(w.Tasks()->Rows().size(), 2u) << "the rows were built again, once";
  EXPECT_EQ(w.Row("quest_login")->status(), 1);
  EXPECT_EQ(w.Row("quest_enemies")->Text_Progress->text, "0/2");
  DailyQuests::Report("quest_enemies");
  EXPECT_EQ(w.Today("quest_enemies")->curValue, 1) << "the new day counts from nothing";
}

}  // namespace
