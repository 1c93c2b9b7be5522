#pragma once
// The main screen: a full-screen panel over the board and the battle strip that shows the balance
// and the progress to the next withdrawal tier, the level, the side games' entry buttons with their
// badges and the saved level-clear packets. It takes the floating packets the battle throws out,
// flies a packet to the balance when a reward is confirmed, feeds the piggy bank, offers the
// level-clear packet after a won level, creates the day's task list, and on its first showing runs
// the update check and then the start-up offers.
//
// Only its buttons take pointer events: everything else in its skin lets taps through to the board.

#include <string_view>

#include "engine/core/Object.h"
#include "engine/time/Tween.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/views/PanelBase.h"

namespace engine {
class Node;
class Slider;
class Text;
}  // namespace engine

namespace candrel {

struct CommConfigBean;
class DataManager;
class UserNetData;
enum class RewardLocation;

class PanelMain : public PanelBase, public IMsgReceiver {
  ENGINE_COMPONENT(PanelMain)
 public:
  static constexpr std::string_view kSkinPath = "Panel/PanelMain";
  static constexpr std::string_view kFloatClickSound = "Sound/RedPackage/float_redpack_click";
  static constexpr std::string_view kFloatShowEvent = "Floating_redpack_show";
  static constexpr std::string_view kFloatClickEvent = "Floating_redpack_click";
  static constexpr std::string_view kHomeClickEvent = "home_page_click";
  /// Hours after a reached tier before the next withdrawal (test group A).
  static constexpr int kWithdrawWaitHours = 7;

  DataManager* dataManager = nullptr;
  UserNetData* netData = nullptr;
  const CommConfigBean* GetCommon = nullptr;
  /// The floating packet last tapped; empty once its reward is confirmed or it is gone.
  engine::Handle<engine::Node> curAfloatRedPackage;
  /// The battle has locked the board: floating packets do not open meanwhile.
  bool LockedControl = false;

  engine::Node* RedPackagePos = nullptr;
  engine::Node* WithDraw = nullptr;
  engine::Node* Btn_AfloatRed = nullptr;
  engine::Node* Btn_PassRed = nullptr;
  engine::Node* bottom = nullptr;
  engine::Text* Text_Gear = nullptr;
  engine::Text* Text_Money = nullptr;
  engine::Text* Text_Level = nullptr;
  engine::Text* Text_EggCount = nullptr;
  engine::Text* Text_TurntableCount = nullptr;
  engine::Text* Text_PassRedTipCount = nullptr;
  engine::Text* Text_TaskCount = nullptr;
  engine::Node* EggTip = nullptr;
  engine::Node* TurntableTip = nullptr;
  engine::Node* WithDrawTip = nullptr;
  engine::Node* PassRedTip = nullptr;
  engine::Node* TaskTip = nullptr;
  engine::Slider* Slider_WithDramSpeed = nullptr;
  engine::Node* FlyRedPackage = nullptr;

  void OnInit(const ViewArgs& args) override;
  void OnShowed() override;
  void OnClick(engine::Node* node) override;

  /// The running fly to the balance (dead when none runs).
  const engine::Sequence& flyAnimation() const { return fly_; }

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;
  void OnDynamicLoad() override;
  void OnDestroy() override;

 private:
  void InitData();
  void StartupOffers();

  void AddAfloatRedPackage(const ParamList& args);
  void SetCurrentLevel(const ParamList& args);
  void RefreshHomeNum(const ParamList& args);
  void RefreshHomeMoney(const ParamList& args);
  void OnGameWin(const ParamList& args);
  void AddPigPackage(const ParamList& args);
  void BlockBoardLock(const ParamList& args);
  void OnGetRedPackage(const ParamList& args);
  void InitDailyQuest(const ParamList& args);
  void DayClear(const ParamList& args);

  void ShowBadge(RewardLocation location, int count);
  void OnAfloatRedClick(engine::Node* packet);
  void Bob(engine::Node* packet);
  void Fly();

  engine::Sequence fly_;
  engine::TweenRef sliderTween_;
  bool showedOnce_ = false;
};

}  // namespace candrel
