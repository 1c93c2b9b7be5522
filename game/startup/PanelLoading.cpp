/*
 * Runs the loading chain and its progress bar side by side. Answers to the login and the reads go
 * through Claim, which raises index; BarRoutine turns index into a target and climbs towards it,
 * and a timer asks again when steps stop coming in. Restarts enter at StartLoad, which goes to the
 * login or, once that is done, straight to the reads. The handover comes from the bar reaching
 * 100, not from the last answer, so it may follow that answer by some time.
 */
#include "game/startup/PanelLoading.h"

#include <algorithm>
#include <map>
#include <optional>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "framework/audio/SoundConst.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "game/ads/AdManager.h"
#include "game/startup/NetWorkeTemp.h"
#include "server/records/CommConfigBean.h"
#include "server/records/CommConfigWithDraw.h"
#include "server/records/WithDraw.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {

namespace {

/// The server codes a failed login is reported with as they are.
constexpr std::string_view kReportedCodes[] = {"10000003", "10000027", "10000025"};

}  // namespace

int PanelLoading::TargetFor(int steps) {
  // The size is cast to int so that a negative count clamps to 0 instead of turning into a huge
  // unsigned number. Three steps give 60, and 9 steps give maxs[7], which is 100.
  return maxs[static_cast<size_t>(std::clamp(steps, 0, static_cast<int>(maxs.size()) - 1))];
}

std::string PanelLoading::LoadFailCategory(std::string_view message, bool noNetworkOpen) {
  // Without an underscore find returns npos and substr keeps the whole message, so "http" and
  // "http_500" both give "http".
  const std::string_view piece = message.substr(0, message.find('_'));
  for (std::string_view code : kReportedCodes)
    if (piece == code) return std::string(code);
  if (piece == "eee") return "Json错误";
  // The order matters: with the no-network dialog open, a message starting "http_" is reported as
  // "http", and without it as the category below.
  if (noNetworkOpen) return "http";
  if (piece == "http") return "网络错误";
  return "null";
}

bool PanelLoading::CreateBattleView() {
  engine::Engine* e = engine::Engine::Current();
  engine::Node* canvas = e != nullptr ? e->Find("Canvas") : nullptr;
  if (canvas == nullptr) {
    engine::LogError("PanelLoading: the scene has no \"Canvas\" to put the battle under");
    return false;
  }
  // Both prefabs are loaded before either is instantiated, so a failed load leaves nothing half
  // built under the canvas.
  auto battle = e->resources().LoadPrefab(kBattleResource);
  auto banners = e->resources().LoadPrefab(kBannerResource);
  if (!battle || !banners) {
    engine::LogError("PanelLoading: cannot load the battle view (" + std::string(kBattleResource) + ", " +
                     std::string(kBannerResource) + ")");
    return false;
  }
  engine::Node* combat = e->Instantiate(*battle->root, canvas);
  combat->SetName(std::string(kBattleName));
  ResetPlacement(combat);
  ResetPlacement(e->Instantiate(*banners->root, canvas));
  return true;
}

void PanelLoading::OnInitFront() {
  PanelBase::OnInitFront();
  type = PanelName::PanelLoading;
}

void PanelLoading::OnInitSkinFront() {
  SetMainSkinPath(std::string(kSkin));
}

void PanelLoading::OnDynamicLoad() {
  LoadSlider = FindComponent<engine::Slider>("LoadSlider");
  SliderExplain = FindComponent<engine::Text>("SliderExplain");
  Title = FindComponent<engine::Image>("Title");
  if (LoadSlider != nullptr) {
    LoadSlider->SetMinValue(0);
    LoadSlider->SetMaxValue(100);
  }
}

void PanelLoading::OnInit(const ViewArgs& args) {
  PanelBase::OnInit(args);
  InitData();
}

void PanelLoading::InitData() {
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_NETWORK_RETRY, &PanelLoading::OnRetryNetwork);
  NetWorkeTemp::Instance().Init();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMuisc(SoundConst::kBoardMusic);
  ShowProgress();
  engine().routines().Start(this, BarRoutine());
  StartLoad();
  // Real time keeps the check running when game time is slowed or paused. It looks once a second,
  // so a stalled chain is asked again up to about a second after kRetrySeconds has passed.
  engine().scheduler().Every(
      this, 1.0, [this] { CheckStalled(); }, engine::Clock::Realtime);
}

bool PanelLoading::Claim(Step step) {
  // done_ and index change together here, so index equals the number of steps marked done. A late
  // answer to a repeated request gets false and must leave the stored data alone.
  if (done_[step]) return false;
  done_[step] = true;
  ++index;
  lastStepAt_ = engine().time().realtimeSinceStartup;
  return true;
}

bool PanelLoading::AllDone() const {
  return std::all_of(done_.begin(), done_.end(), [](bool d) { return d; });
}

void PanelLoading::CheckStalled() {
  // StartLoad resets lastStepAt_, which spaces the retries at least kRetrySeconds apart. AllDone
  // ends them while the bar is still climbing to 100.
  if (finished_ || AllDone() || engine().time().realtimeSinceStartup - lastStepAt_ < kRetrySeconds) return;
  engine::LogWarning("PanelLoading: no answer for " + std::to_string(static_cast<int>(kRetrySeconds)) +
                     " s; asking again for the missing steps");
  StartLoad();
}

engine::Routine PanelLoading::BarRoutine() {
  // A wait ends on the first frame past it, so at 60 frames a second each 0.03 s wait would last
  // two frames and a full bar 3.3 s: the time a wait overran counts towards the next percent, so the
  // bar climbs one percent per 0.03 s, no faster, and no slower while it has a target ahead. Time
  // spent waiting at the target is not saved up.
  double carried = 0;
  while (true) {
    max = TargetFor(index);
    const double waitedFrom = engine().time().time;
    // The wait is shortened by the time already carried: with 0.01 s carried it lasts 0.02 s.
    co_await engine::WaitForSeconds(kStepSeconds - carried);
    double elapsed = carried + (engine().time().time - waitedFrom);
    // Read again because answers may have raised index during the wait.
    max = TargetFor(index);
    // The small tolerance keeps rounding from costing a step. A 0.1 s frame with nothing carried
    // gains three percent and leaves 0.01 s, provided the target is at least three ahead.
    while (elapsed >= kStepSeconds - 1e-9 && progress < max) {
      ++progress;
      elapsed -= kStepSeconds;
    }
    // At the target the surplus is dropped; otherwise the bar would jump by the saved time once
    // the next step came in.
    carried = progress < max ? std::clamp(elapsed, 0.0, kStepSeconds) : 0.0;
    ShowProgress();
    // The target is 100 only after seven steps, so this exit also means the login and the six
    // reads were claimed.
    if (progress >= 100) break;
  }
  Finish();
}

void PanelLoading::ShowProgress() {
  if (LoadSlider != nullptr) LoadSlider->SetValue(static_cast<float>(progress));
  if (SliderExplain != nullptr) SliderExplain->text = engine::StringFormat("{0}%", progress);
}

void PanelLoading::Finish() {
  // Set before the handover, which also stops CheckStalled from asking again.
  finished_ = true;
  if (DataManager::Instance().IsFirstLogin()) {
    DotManager::Instance().sendEvent("new_Reg", DottingType::Tga);
    DialogMgr::Instance().ShowDialog(DialogName::DialogRequest);
  } else {
    MsgDispatcher::SendMsg(this, MsgNameDefine::GO_MAIN);
  }
}

void PanelLoading::OnRetryNetwork(const ParamList&) {
  StartLoad();
}

void PanelLoading::StartLoad() {
  // Starting counts as activity, so the new requests get a full kRetrySeconds before the next
  // restart.
  lastStepAt_ = engine().time().realtimeSinceStartup;
  if (done_[kLogin]) {
    StartReads();
    return;
  }
  CommHttpManager::Instance().login(
      [this](bool success, const std::string& message, std::optional<CommLoginResponse> record) {
        // A success without a record is handled as a failure.
        OnLogin(success && record.has_value(), message);
      },
      this);
}

void PanelLoading::OnLogin(bool success, const std::string& message) {
  // A failure claims no step and schedules nothing itself; the stall timer or the network's return
  // starts the login again.
  if (!success) {
    engine::JsonValue properties = engine::JsonValue::MakeObject();
    properties.Set(
        "Error", engine::JsonValue::MakeString(LoadFailCategory(message, NetWorkeTemp::Instance().IsOpen())));
    DotManager::Instance().sendEvent("load_server_fail", DottingType::Tga, engine::WriteJson(properties));
    engine::LogWarning("PanelLoading: the login failed (" + message + ")");
    return;
  }
  // After a restart two logins may both succeed. The second stops here, so the callback count is
  // lowered once and the reads are not started twice by it.
  if (!Claim(kLogin)) return;
  DataManager& data = DataManager::Instance();
  data.SetCallBackCount(data.CallBackCount() - 1);
  data.SetIsFirstLogin(data.UserInfo().is_register == 1);
  // The clock is set from the server's time once the login is in.
  if (TimeManager::Instance() == nullptr) {
    engine::Node* clock = engine().CreateNode("TimeManager");
    engine().DontDestroyOnLoad(clock);
    clock->AddComponent<TimeManager>()->SetServerDateFetch([](const TimeManager::ServerDateAnswer& answer) {
      CommHttpManager::Instance().GetServerDate(answer);
    });
  }
  // Started after the clock exists, because the user info answer passes the lottery data to it and
  // skips that when there is none.
  StartReads();
}

void PanelLoading::StartReads() {
  CommHttpManager& calls = CommHttpManager::Instance();
  // SendPendingUploads takes no owner argument, unlike the calls below, so its callback checks
  // this handle in case the panel has gone by then.
  engine::Handle<PanelLoading> self(this);
  if (!done_[kUserInfo] || !done_[kTable0] || !done_[kTable21])
    UserNetData::Instance().SendPendingUploads([self] {
      if (self) self->ReadSavedRecords();
    });
  if (!done_[kWithdrawConfig])
    calls.getConfig<CommConfigWithDraw>(
        Config::NEW_WITHDRAW,
        [this](CommConfigWithDraw config) {
          if (Claim(kWithdrawConfig)) DataManager::Instance().SetCommWDConfig(std::move(config));
        },
        this);
  if (!done_[kCommonConfig])
    calls.getConfig<CommConfigBean>(
        Config::COMMONCONFIG,
        [this](CommConfigBean config) {
          // Claiming first keeps a repeated answer from putting a second battle under the canvas.
          // The configuration is stored before the battle is built.
          if (!Claim(kCommonConfig)) return;
          DataManager::Instance().SetCommConfig(std::move(config));
          CreateBattleView();
        },
        this);
  if (done_[kWithdrawList]) return;
  calls.GetWithDrawList(
      [this](bool success, const std::string&, std::optional<WithDrawListResponse> answer) {
        // The step counts even when the list could not be read, so a failed answer does not hold
        // the bar back; the earlier counts then stay as they are.
        if (!Claim(kWithdrawList)) return;
        if (success && answer && answer->GetUserWithdrawResp) {
          DataManager& data = DataManager::Instance();
          std::map<std::string, int>& counts = data.WithDrawCounts();
          counts.clear();
          int paid = 0;
          for (const std::optional<WithDrawResp>& entry : *answer->GetUserWithdrawResp) {
            if (!entry || entry->status != WithDrawResp::kStatusPaid) continue;
            // Paid entries are counted per value key and in total: two paid entries of one value
            // and an unpaid one give 2 for that key and a record of 2.
            ++counts[WithdrawConfig::KeyOf(entry->withdraw_value)];
            ++paid;
          }
          data.SetWithdrawRecord(paid);
        }
      },
      this);
}

void PanelLoading::ReadSavedRecords() {
  CommHttpManager& calls = CommHttpManager::Instance();
  if (!done_[kUserInfo])
    calls.getUserData<UserNetInfo>(
        Config::USER_INFO,
        [this](bool, std::optional<UserNetInfo> record) {
          // The success flag is ignored and the record may be empty; either way the step counts.
          if (!Claim(kUserInfo)) return;
          // Stored before the lines below, since the clock is given lotteryAll from this record.
          UserNetData::Instance().SetUserNetInfo(std::move(record));
          DataManager::Instance().SetStartDot(DataManager::Instance().UserInfo());
          if (AdManager* ads = AdManager::Instance()) ads->Init(SdkManager::Instance().getChannel());
          if (TimeManager* clock = TimeManager::Instance()) {
            clock->GetLotteryAll(UserNetData::Instance().userNetInfo().lotteryAll);
            clock->GetLotterySub();
          }
        },
        this);
  if (!done_[kTable0])
    calls.getCacheData<UserCache0>(
        Config::USER_TABLE0,
        [this](bool, std::optional<UserCache0> record) {
          if (!Claim(kTable0)) return;
          UserNetData::Instance().SetUserCache0(std::move(record));
          // The login answer has already set this flag, because the reads start after it.
          if (DataManager::Instance().IsFirstLogin())
            UserNetData::Instance().SaveUserCache0("isContinueAdd", true);
        },
        this);
  if (!done_[kTable21])
    calls.getCacheData<UserCache21>(
        Config::USER_TABLE21,
        [this](bool, std::optional<UserCache21> record) {
          if (Claim(kTable21)) UserNetData::Instance().SetUserCache21(std::move(record));
        },
        this);
}

}  // namespace candrel
