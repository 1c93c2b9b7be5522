// The lucky wheel and the lottery over their shipped skins, against the local game server's call
// handling in-process: every amount shown is the one the server credited, the wheel and the reels are
// run to their end by stepping engine time, and the server clock is moved past midnight for the
// wheel's daily spins.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/data/Decimal.h"
#include "framework/views/DialogMgr.h"
#include "game/dialogs/DialogGetPrize.h"
#include "game/sidegames/SideGameCounts.h"
#include "game/sidegames/lottery/DialogLottery.h"
#include "game/sidegames/lottery/LotteryMgr.h"
#include "game/sidegames/lottery/ScollToDraw.h"
#include "game/sidegames/turntable/DialogTurntable.h"
#include "game/sidegames/turntable/TurnTable.h"
#include "server/records/CommConfigBean.h"
#include "support/SideGameWorld.h"

namespace {

using candrel::DialogLottery;
using candrel::DialogMgr;
using candrel::DialogName;
using candrel::DialogTurntable;
using candrel::RewardLocation;
using candrel::UserNetData;
using engine::Decimal;
using testsupport::SideGameWorld;

// Plays each dialog from outside: a test fixes the sector weights or the server's ad reward, opens
// the dialog, taps its button and steps time until the wheel or the reels rest. It then compares
// places that have to agree: the server's balance, the client's saved records, and the prize
// dialog or toast. The server credits yuan while the dialogs show coupons, ten thousand to the
// yuan, so 0.0837 appears as 837. SetWheel comes before Open in these tests, so the dialog opens
// with its configuration in place. The client's managers are singletons, and the absolute counts
// expected here rest on a new SideGameWorld starting them afresh.
constexpr const char* kVideoCheck = "en/check/imp_callback";

/// The wheel's section: `spins` a day, no adverts, and the weights that decide the sector.
void SetWheel(int spins, const std::vector<int>& weights) {
  // Works on a copy and hands it back, so sections not named here stay as they were. New section
  // objects are made because the copy still holds the same shared pointers as the stored config;
  // an edit through them would change the stored one too.
  candrel::DataManager& data = candrel::DataManager::Instance();
  candrel::CommConfigBean config = data.CommConfig();
  auto section = std::make_shared<candrel::CommLucky_Turntable_Section>();
  section->daily_limit_times = spins;
  section->turntable_weight = std::make_shared<candrel::TurnTableWeight>();
  // Position in the list is the sector number. The lottery tests pass an empty list, as they never
  // open the wheel.
  for (int w : weights) section->turntable_weight->weights.push_back({"", "", w});
  config.Lucky_Turntable_Section = section;
  config.Lottery_Section = std::make_shared<candrel::CommLottery_Section>();
  data.SetCommConfig(std::move(config));
}

/// Every weight on the one sector `index`.
std::vector<int> Only(std::size_t index) {
  // With zero on the other sectors the weighted draw has one outcome: Only(3) forces the
  // consolation sector. `index` must be below kSectorCount, since the vector does not check it.
  std::vector<int> weights(candrel::TurnTable::kSectorCount, 0);
  weights[index] = 100;
  return weights;
}

/// The last "MSG_REFRESH_HOME_NUM" sent: its three arguments.
struct Badge {
  // The defaults differ from what the tests expect (false, and counts of 0 or more), so a message
  // that never came fails the comparison instead of passing by chance.
  bool shown = true;
  std::string name;
  int count = -100;
};
Badge LastBadge(SideGameWorld& w) {
  const auto& sent = w.sent["MSG_REFRESH_HOME_NUM"];
  // No message yet, or one with another number of arguments, gives the default Badge.
  if (sent.empty() || sent.back().size() != 3) return {};
  const auto& p = sent.back();
  // any_cast wants the exact stored type and throws otherwise, so the sender has to pass a
  // std::string for the name, not a character pointer.
  return {std::any_cast<bool>(p[0]), std::any_cast<std::string>(p[1]), std::any_cast<int>(p[2])};
}

/// Taps start and runs the wheel until it rests and the result is out (at most `limit` seconds).
void SpinToTheEnd(SideGameWorld& w, DialogTurntable* wheel, double limit = 10) {
  w.Click(wheel, "Btn_Start", 0.5);
  // Stops at the first idle reading, so the wheel must already be turning when Click returns. A
  // spin that never began leaves the loop at once, and running into `limit` is not reported; the
  // caller notices by the missing prize.
  for (double t = 0; t < limit && !wheel->turnable_bg->IsIdle(); t += 0.05) w.Run(0.05);
  w.Run(0.2);
}

// ---- lucky wheel ----

TEST(DialogTurntableWorldTest, ASpinShowsTheServersAmountOrTheThanksToastAndCountsTheSpin) {
  // Each case credits the same 837 coupons; the sector decides only how they are announced.
  // Sectors 0, 1 and 6 open a prize dialog, sector 3 shows the toast.
  struct Case {
    std::size_t sector;
    bool prize;  // a prize dialog, else the consolation toast
  } cases[] = {{0, true}, {1, true}, {3, false}, {6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("sector " + std::to_string(c.sector));
    SideGameWorld w;
    SetWheel(5, Only(c.sector));
    w.server().rules.rewards.adReward = *Decimal::Parse("0.0837");  // 837 coupons
    UserNetData& saved = UserNetData::Instance();
    // Taken as a baseline, since the check further down is on the difference of one.
    const int opened = saved.userNetInfo().openRedNum;
    auto* wheel = w.Open<DialogTurntable>(DialogName::DialogTurntable);
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->turnable_bg, nullptr);
    EXPECT_EQ(wheel->currentCount, 5) << "a fresh day reads as the limit";
    EXPECT_EQ(SideGameWorld::TextOf(wheel, "number_tip"), "5");

    w.Click(wheel, "Btn_Start", 0.5);
    EXPECT_FALSE(wheel->turnable_bg->IsIdle()) << "the wheel turns once the server credited";
    // The spin is taken at the credit, not when the wheel rests: the dialog's count, the saved
    // copy, the label and the home badge already agree on 4 while it turns.
    EXPECT_EQ(wheel->currentCount, 4);
    EXPECT_EQ(saved.userCache0().turntableCount, 4);
    EXPECT_EQ(SideGameWorld::TextOf(wheel, "number_tip"), "4");
    const Badge badge = LastBadge(w);
    EXPECT_FALSE(badge.shown);
    EXPECT_EQ(badge.name, "大转盘");
    EXPECT_EQ(badge.count, 4);
    EXPECT_EQ(w.Prize(), nullptr) << "the result waits for the wheel";
    // Neither a second start nor a close while it turns.
    w.Click(wheel, "Btn_Start", 0);
    w.Click(wheel, "Btn_Off", 0);
    EXPECT_TRUE(DialogMgr::Instance().IsShowDialog(DialogName::DialogTurntable));

    for (double t = 0; t < 10 && !wheel->turnable_bg->IsIdle(); t += 0.05) w.Run(0.05);
    // The loop above also ends after ten seconds, so this tells a rested wheel from one still
    // turning. It is fatal because the angle and the prize mean nothing before the rest.
    ASSERT_TRUE(wheel->turnable_bg->IsIdle());
    w.Run(0.2);
    // The forced sector must be the one the wheel stops on. The sector's angle is narrowed to
    // float so that both sides carry the same precision.
    EXPECT_FLOAT_EQ(wheel->turnable_bg->Angle(),
                    static_cast<float>(candrel::TurnTable::Sectors()[c.sector].EndAngle()));
    // Still one call, so the start tapped during the turn asked the server for nothing.
    EXPECT_EQ(w.server().Count(kVideoCheck), 1);
    EXPECT_EQ(w.server().Balance(), *Decimal::Parse("0.0837"));
    EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), w.server().Balance());
    EXPECT_EQ(saved.userNetInfo().openRedNum, opened + 1);
    // Two fields share this name. The one in userNetInfo counts spins made and goes up, 1 then 2;
    // the one in userCache0 holds the spins left and goes down, 4 then 3.
    EXPECT_EQ(saved.userNetInfo().turntableCount, 1);
    candrel::SideGameCounts& counts = candrel::SideGameCounts::Instance();
    EXPECT_EQ(counts.spins, 1);
    if (c.prize) {
      ASSERT_NE(w.Prize(), nullptr);
      EXPECT_EQ(w.Prize()->money, Decimal(837));
      EXPECT_EQ(w.Prize()->location, RewardLocation::None);
      EXPECT_FALSE(w.Toasted(DialogTurntable::kThanksTip));
      EXPECT_TRUE(counts.unshownCoupons.IsZero());
      // Taking the prize only closes the dialog. The money came with the video check, so the
      // balance below has to stay at 0.0837.
      w.Click(w.Prize(), "Btn_GetPrize");
      EXPECT_EQ(w.Prize(), nullptr);
    } else {
      EXPECT_EQ(w.Prize(), nullptr);
      EXPECT_TRUE(w.Toasted(DialogTurntable::kThanksTip));
      EXPECT_EQ(counts.unshownCoupons, Decimal(837)) << "credited, never shown in a dialog";
    }
    EXPECT_EQ(w.server().Balance(), *Decimal::Parse("0.0837")) << "credited once";

    // The next spin is counted the same way.
    w.server().rules.rewards.adReward = *Decimal::Parse("0.0163");
    SpinToTheEnd(w, wheel);
    EXPECT_EQ(w.server().Count(kVideoCheck), 2);
    // 0.0837 + 0.0163 = 0.1, which shows that the second credit adds to the first.
    EXPECT_EQ(w.server().Balance(), *Decimal::Parse("0.1"));
    EXPECT_EQ(wheel->currentCount, 3);
    EXPECT_EQ(LastBadge(w).count, 3);
    EXPECT_EQ(saved.userNetInfo().turntableCount, 2);
    if (c.prize) {
      ASSERT_NE(w.Prize(), nullptr);
      EXPECT_EQ(w.Prize()->money, Decimal(163));
    } else {
      // 837 + 163 = 1000: the consolation sector keeps adding up what it credited without a
      // dialog.
      EXPECT_EQ(counts.unshownCoupons, Decimal(1000));
    }
  }
}

TEST(DialogTurntableWorldTest, TheLastSpinThenOnlyTheToastUntilServerMidnightBringsTheDailySpinsBack) {
  SideGameWorld w;
  SetWheel(6, Only(0));
  UserNetData& saved = UserNetData::Instance();
  // Has to be written before Open. The label then reads 1 and not the limit of 6, so a saved count
  // wins over the configured one.
  saved.userCache0().turntableCount = 1;
  auto* wheel = w.Open<DialogTurntable>(DialogName::DialogTurntable);
  EXPECT_EQ(SideGameWorld::TextOf(wheel, "number_tip"), "1");
  SpinToTheEnd(w, wheel);
  ASSERT_NE(w.Prize(), nullptr);
  // This test sets no ad reward, so 300 coupons is the world's own reward of 0.03 yuan.
  EXPECT_EQ(w.Prize()->money, Decimal(300));
  EXPECT_EQ(saved.userCache0().turntableCount, 0) << "used up, not read back as a fresh day";
  EXPECT_EQ(LastBadge(w).count, 0);
  w.Click(w.Prize(), "Btn_GetPrize");

  const Decimal balance = w.server().Balance();
  for (int tap = 0; tap < 2; ++tap) w.Click(wheel, "Btn_Start", 1);
  EXPECT_TRUE(w.Toasted(DialogTurntable::kLimitTip));
  EXPECT_EQ(w.server().Count(kVideoCheck), 1) << "no video once the spins are used up";
  EXPECT_TRUE(wheel->turnable_bg->IsIdle());
  EXPECT_EQ(w.server().Balance(), balance);
  EXPECT_EQ(wheel->currentCount, 0);

  w.Run(3);
  w.Click(wheel, "Btn_Close", 1);
  // Closed before the clock moves, so the reset checked next cannot come from the dialog being
  // open.
  ASSERT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogTurntable));
  w.Pass(65);
  // -1 marks a day without a spin and is shown as the limit at the next Open, while a stored 0
  // means used up. Mixing the two would either give endless spins or none after midnight.
  EXPECT_EQ(saved.userCache0().turntableCount, -1);
  wheel = w.Open<DialogTurntable>(DialogName::DialogTurntable);
  EXPECT_EQ(wheel->currentCount, 6);
  EXPECT_EQ(SideGameWorld::TextOf(wheel, "number_tip"), "6");
  SpinToTheEnd(w, wheel);
  // One call from the last spin of the old day and one from this spin; the two refused taps added
  // none.
  EXPECT_EQ(w.server().Count(kVideoCheck), 2);
  EXPECT_EQ(wheel->currentCount, 5);
  ASSERT_NE(w.Prize(), nullptr);
}

TEST(DialogTurntableWorldTest, ASpinTheServerRefusesTurnsNothingAndKeepsTheSpin) {
  SideGameWorld w;
  SetWheel(5, Only(1));
  std::string error;
  ASSERT_TRUE(w.server().RefuseDevice(error)) << error;
  auto* wheel = w.Open<DialogTurntable>(DialogName::DialogTurntable);
  w.Click(wheel, "Btn_Start", 1);
  EXPECT_TRUE(wheel->turnable_bg->IsIdle());
  EXPECT_EQ(wheel->currentCount, 5);
  // The stored value is still -1, so the 5 on show is the limit read afresh and nothing was
  // written for the refused spin.
  EXPECT_EQ(UserNetData::Instance().userCache0().turntableCount, -1);
  EXPECT_TRUE(w.sent["MSG_REFRESH_HOME_NUM"].empty());
  EXPECT_EQ(candrel::SideGameCounts::Instance().spins, 0);
  // Long enough for a wheel that started late to finish, so a delayed prize would be caught too.
  w.Run(8);
  EXPECT_EQ(w.Prize(), nullptr);
}

// ---- lottery ----

int RedsAtTheCentre(DialogLottery* lottery) {
  int reds = 0;
  for (const candrel::ScollToDraw* reel : lottery->LotteryUI->Scrolls) {
    // A negative index means that no symbol sits at the centre. EXPECT in this helper records the
    // failure and the count goes on over the remaining reels.
    EXPECT_GE(reel->CentreImage(), 0) << "each reel rests on a symbol";
    if (reel->CentreImage() == reel->redIndex) {
      ++reds;
    } else {
      EXPECT_NE(reel->CentreImage(), reel->bigIndex) << "a plain stop never shows the big symbol";
    }
  }
  return reds;
}

TEST(DialogLotteryWorldTest, APullIsCreditedOnceAndTheReelsShowItBeforeThePrize) {
  // The amounts sit on both sides of two thresholds: from 500 coupons three reds show, from 300 to
  // 499 two, and 299 gives one.
  struct Case {
    const char* yuan;
    int coupons;
    int reds;
  } cases[] = {
      {"0.05", 500, 3}, {"0.1234", 1234, 3}, {"0.0499", 499, 2}, {"0.03", 300, 2}, {"0.0299", 299, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yuan);
    SideGameWorld w;
    SetWheel(5, {});
    w.server().rules.rewards.adReward = *Decimal::Parse(c.yuan);
    UserNetData& saved = UserNetData::Instance();
    const int opened = saved.userNetInfo().openRedNum;
    auto* lottery = w.Open<DialogLottery>(DialogName::DialogLottery);
    ASSERT_NE(lottery, nullptr);
    ASSERT_NE(lottery->LotteryUI, nullptr);
    ASSERT_EQ(lottery->LotteryUI->Scrolls.size(), candrel::LotteryMgr::kReels);

    w.Click(lottery, "Btn_Open", 0.5);
    EXPECT_TRUE(lottery->isRolling);
    EXPECT_EQ(w.server().Count(kVideoCheck), 1);
    // The money is already on the server while the reels turn; they only act out an amount that is
    // settled.
    EXPECT_EQ(w.server().Balance(), *Decimal::Parse(c.yuan));
    EXPECT_EQ(saved.userNetInfo().openRedNum, opened + 1);
    EXPECT_EQ(candrel::SideGameCounts::Instance().lotteryPlays, 1);
    // A second pull and a close wait for the reels.
    w.Click(lottery, "Btn_Open", 0);
    w.Click(lottery, "Btn_Close", 0);
    EXPECT_TRUE(DialogMgr::Instance().IsShowDialog(DialogName::DialogLottery));
    EXPECT_EQ(w.server().Count(kVideoCheck), 1);

    // The last reel starts 0.8 s after the credit and turns at least three seconds.
    w.Run(3.2);
    // The half second of the pull and these 3.2 s make 3.7 s, just short of the 0.8 + 3 = 3.8 s
    // that the last reel needs.
    EXPECT_TRUE(lottery->isRolling);
    EXPECT_EQ(w.Prize(), nullptr);
    // The reels have only a least time, so the wait ends at the prize and not after a fixed span.
    for (double t = 0; t < 5 && w.Prize() == nullptr; t += 0.05) w.Run(0.05);
    ASSERT_NE(w.Prize(), nullptr);
    EXPECT_FALSE(lottery->isRolling);
    EXPECT_EQ(w.Prize()->money, Decimal(c.coupons));
    EXPECT_EQ(w.Prize()->location, RewardLocation::None);
    EXPECT_TRUE(candrel::SideGameCounts::Instance().unshownCoupons.IsZero());
    w.Run(0.2);  // the reels snap their centre symbols
    EXPECT_EQ(RedsAtTheCentre(lottery), c.reds);

    w.Click(w.Prize(), "Btn_GetPrize");
    EXPECT_EQ(w.Prize(), nullptr);
    EXPECT_EQ(w.server().Balance(), *Decimal::Parse(c.yuan)) << "credited once";
    EXPECT_EQ(w.server().Count(kVideoCheck), 1);
  }
}

TEST(DialogLotteryWorldTest, ARefusedPullCreditsNothingAndNeverLeavesThePullButtonDead) {
  SideGameWorld w;
  SetWheel(5, {});
  std::string error;
  ASSERT_TRUE(w.server().RefuseDevice(error)) << error;
  auto* lottery = w.Open<DialogLottery>(DialogName::DialogLottery);
  w.Click(lottery, "Btn_Open", 1);
  // Longer than a credited pull takes, so a wrongly given prize would have appeared. isRolling is
  // not checked yet, because an unanswered pull may hold the dialog until kPullWaitSeconds have
  // passed.
  w.Run(6);
  EXPECT_EQ(w.Prize(), nullptr);
  EXPECT_EQ(candrel::SideGameCounts::Instance().lotteryPlays, 0);
  EXPECT_TRUE(w.server().Balance().IsZero());
  for (const candrel::ScollToDraw* reel : lottery->LotteryUI->Scrolls) EXPECT_FALSE(reel->Rolling());
  // No credit came: after a while the pull stops holding the dialog and the button works again.
  w.Run(DialogLottery::kPullWaitSeconds);
  EXPECT_FALSE(lottery->isRolling);
  // With the day's videos used up the advert manager refuses at once: nothing is held at all.
  candrel::UserNetData::Instance().SaveUserCache0("curRvCount", 100000);
  w.Click(lottery, "Btn_Open", 1);
  // Down right after the tap, without the wait that the server's refusal needed, and so the close
  // that follows goes through.
  EXPECT_FALSE(lottery->isRolling);
  w.Click(lottery, "Btn_Close", 1);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogLottery));
}

}  // namespace
