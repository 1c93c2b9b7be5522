#pragma once
// The payout of the balance to the player's WeChat wallet along the ladder of tiers of the
// withdrawal configuration. The dialog offers the first tier with payouts left today, shows every
// tier's cell (offered, done, or with its remaining payouts) and the balance, and asks the server
// for the payout; the server decides and answers with the new balance. Nothing is sent for a player
// without a bound WeChat account (the WeChat login starts instead and the dialog goes on when
// "MSG_WX_LOGIN" arrives), with too low a balance, or while a payout waits for review.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Decimal.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/views/DialogBase.h"
#include "server/records/CommConfigWithDraw.h"
#include "server/records/WithDraw.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace candrel {

/// The parts of one tier cell (a copy of the skin's "WithItem"; the cell is named by its index).
class WithItem : public engine::Component {
  ENGINE_COMPONENT(WithItem)
 public:
  engine::Node* Type1 = nullptr;
  engine::Node* Type2 = nullptr;
  engine::Node* Type3 = nullptr;
  engine::Node* WithDrawOver = nullptr;
  engine::Node* WithdrawLimit = nullptr;
  engine::Text* Text_Money = nullptr;
  engine::Text* Text_Limit = nullptr;
  engine::Text* Text_WithDrawOver = nullptr;

  /// Binds the parts among the cell's children.
  void Bind();
};

class DialogWithDraw : public DialogBase, public IMsgReceiver {
  ENGINE_COMPONENT(DialogWithDraw)
 public:
  static constexpr std::string_view kLowBalanceTip = "余额不足";
  static constexpr std::string_view kReviewTip = "正在审核中，请等待！";
  static constexpr std::string_view kFailPrefix = "提现失败：";
  static constexpr std::string_view kPaidTip = "现金奖励已到帐，请检查您的微信钱包，\n拆红包领取更多现金吧";
  static constexpr std::string_view kReviewSubmittedTip = "提现已经提交审核，请耐心等待";
  static constexpr std::string_view kLimitText = "剩余{0}次";
  static constexpr std::string_view kDoneText = "已完成";
  static constexpr std::string_view kRefreshText = "明天可重提";
  /// The amount's outline on the offered tier and on a done one.
  static constexpr std::string_view kCurrentOutline = "#256300";
  static constexpr std::string_view kDoneOutline = "#3E4F5B";
  /// The interstitial's place name when the dialog is closed.
  static constexpr std::string_view kAdPlace = "WithDraw";
  /// The tier grid's top padding in the newer layout.
  static constexpr float kNewDataPadding = 39;

  std::vector<WithdrawConfig> redpacks;
  engine::Decimal money;
  bool isWithdrawing = false;
  bool isWithDrawStatus = false;
  bool isShowGuide = false;
  bool isNewData = true;
  int wdlimit = 0;

  engine::Node* Content = nullptr;
  engine::Node* mContent = nullptr;
  engine::Node* WithItemTemplate = nullptr;  // the skin's "WithItem"
  engine::Node* WithdrawInfo = nullptr;
  engine::Text* Text_CurValue = nullptr;
  engine::Text* Text_CurMoney = nullptr;
  engine::Node* WDWaitTime = nullptr;
  engine::Node* Btn_WithDraw = nullptr;
  engine::Node* WDNow = nullptr;
  engine::Node* ReviewTip = nullptr;

  /// The tier offered now (index in `redpacks`) and its payouts left today.
  int CurrentTierIndex() const { return currentTier_; }
  int CurrentTierRemaining() const { return currentRemaining_; }
  /// The cells in ladder order.
  const std::vector<WithItem*>& Cells() const { return cells_; }
  /// Whether a tap on the withdraw button would ask the server for a payout now (bound, the balance
  /// holds the offered tier, nothing under review or in flight).
  bool CanRequest() const;
  /// Whether the balance holds the offered tier and no payout waits for review (a tap then asks for
  /// the payout, or starts the WeChat login first).
  bool BalanceHoldsOffer() const;

  void OnInit(const ViewArgs& args) override;
  void OnShowed() override;
  void OnClick(engine::Node* node) override;
  void OnHideFront() override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;
  void OnDestroy() override;

 private:
  void OnLoginWX(const ParamList& args);
  void BuildCells();
  /// Applies the current tier and each tier's remaining payouts to every cell.
  void RefreshCells();
  void SetLimit(WithItem& cell, int index, int remaining);
  void ShowMoney();
  void LoadWithDrawList(std::function<void()> followUp = {});
  void WithDraw();
  void OnWithDrawAnswer(const engine::Decimal& amount, int dailyCap, int remaining, bool autoPay,
                        bool success, const std::string& message,
                        const std::optional<WithDrawResponse>& answer);

  std::vector<WithItem*> cells_;
  int currentTier_ = 0;
  int currentRemaining_ = 0;
};

}  // namespace candrel
