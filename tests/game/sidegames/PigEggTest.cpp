// The piggy bank and the golden egg over their shipped skins, with the scripted advert service and
// the local game server's call handling in-process behind the fake HTTP client (real cipher, real
// storage), so that every amount a test sees is one the server credited. The server clock is a time
// manager answered with a chosen time; time advances in fixed steps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Random.h"
#include "engine/data/Decimal.h"
#include "engine/ui/Image.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "game/dialogs/DialogGetPrize.h"
#include "game/sidegames/SideGameCounts.h"
#include "game/sidegames/goldenegg/DialogEgg.h"
#include "game/sidegames/piggybank/DialogRedPig.h"
#include "support/SideGameWorld.h"

namespace {

using candrel::DialogEgg;
using candrel::DialogMgr;
using candrel::DialogName;
using candrel::DialogRedPig;
using candrel::RewardLocation;
using candrel::UserNetData;
using engine::Decimal;

using testsupport::SideGameWorld;

// ---- piggy bank ----

TEST(DialogRedPigTest, CollectionAsksForTheWholeCouponsAsYuan) {
  // Ten thousand coupons make one yuan, and a fraction of a coupon is dropped before the division:
  // 36.9 becomes 36 and then 0.0036, not 0.00369. The 12345 row shows that whole coupons lose
  // nothing, and a bank of 0 asks for 0.
  struct Case {
    const char* coupons;
    const char* yuan;
  } cases[] = {{"12345", "1.2345"}, {"36.9", "0.0036"}, {"100", "0.01"}, {"0", "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DialogRedPig::CollectYuan(*Decimal::Parse(c.coupons)), *Decimal::Parse(c.yuan)) << c.coupons;
  }
  // The fill is savings over the cap, held between 0 and 1. 50000 of 200000 is 0.25, 300000 would
  // be 1.5 and stops at 1, and a negative amount stops at 0. A cap of 0 has to give 0 instead of
  // dividing by it.
  EXPECT_FLOAT_EQ(DialogRedPig::FillOf(Decimal(50000), 200000), 0.25f);
  EXPECT_FLOAT_EQ(DialogRedPig::FillOf(Decimal(300000), 200000), 1.0f);
  EXPECT_FLOAT_EQ(DialogRedPig::FillOf(Decimal(-5), 200000), 0.0f);
  EXPECT_FLOAT_EQ(DialogRedPig::FillOf(Decimal(5), 0), 0.0f);
}

// Opening can change the stored savings as well as display them: an empty bank that is open for
// collection is topped up to 100 in the record, while a bank that is still saving keeps its 0.
TEST(DialogRedPigTest, OpensInTheStateOfTheDayWithTheSavingsShown) {
  struct Case {
    bool saving;
    // These are the savings before opening, the text on the panel, and the record afterwards.
    // Rounding belongs to the text alone: 12345.6 reads as 12346 but stays 12345.6 in storage.
    const char* savings;
    const char* shown;
    const char* stored;
  } cases[] = {
      {false, "0", "100", "100"},  // an empty bank open for collection holds 100
      {false, "12345.6", "12346", "12345.6"},
      {true, "0", "0", "0"},  // saving: nothing is added
      {true, "4500", "4500", "4500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.saving ? "saving, " : "collect, ") + c.savings);
    SideGameWorld w;
    UserNetData& saved = UserNetData::Instance();
    // isContinueAdd decides the state: true means the bank is still saving, false means it may be
    // collected. Both values are set before Open because the test is about what opening makes of
    // them.
    saved.userCache0().isContinueAdd = c.saving;
    saved.userNetInfo().pigMoney = *Decimal::Parse(c.savings);
    auto* pig = w.Open<DialogRedPig>(DialogName::DialogRedPig);
    ASSERT_NE(pig, nullptr);
    // The two panels exclude each other, and each has its own amount text, so the row's state also
    // picks which text to read.
    EXPECT_EQ(SideGameWorld::Find(pig, "ReceiveBg")->activeSelf(), !c.saving);
    EXPECT_EQ(SideGameWorld::Find(pig, "UnclaimedBg")->activeSelf(), c.saving);
    EXPECT_EQ(SideGameWorld::TextOf(pig, c.saving ? "MoneyTxt2" : "MoneyTxt"), c.shown);
    EXPECT_EQ(saved.userNetInfo().pigMoney, *Decimal::Parse(c.stored));
    // The button is looked up while it is still hidden, then watched through the same pointer. The
    // two runs add up to 3.0 s, one stopping short of the moment it appears and one reaching it.
    engine::Node* close = SideGameWorld::Find(pig, "Btn_Close");
    w.Run(2.8);
    EXPECT_FALSE(close->activeSelf()) << "shown before three seconds";
    w.Run(0.2);
    EXPECT_TRUE(close->activeSelf());
  }
}

TEST(DialogRedPigTest, ACollectionIsCreditedOnceAndTheBankSavesAgainUntilServerMidnight) {
  SideGameWorld w;
  UserNetData& saved = UserNetData::Instance();
  saved.userCache0().isContinueAdd = false;
  saved.userNetInfo().pigMoney = Decimal(12345);
  auto* pig = w.Open<DialogRedPig>(DialogName::DialogRedPig);
  // Taken after opening and before the tap, so the later check measures just what the collection
  // adds to the counter.
  const int opened = saved.userNetInfo().openRedNum;
  w.Click(pig, "Btn_Pick");
  w.Click(pig, "Btn_Pick");  // a second tap: the bank is already paid out
  EXPECT_EQ(w.server().Count("en/get/server_reward"), 1);
  // 12345 coupons at 10000 to the yuan are 1.2345 yuan. The server keeps yuan while the prize
  // dialog below carries the same credit in coupons.
  EXPECT_EQ(w.server().Balance(), *Decimal::Parse("1.2345"));
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), w.server().Balance());
  ASSERT_NE(w.Prize(), nullptr);
  EXPECT_EQ(w.Prize()->money, Decimal(12345));
  EXPECT_EQ(w.Prize()->location, RewardLocation::储钱罐);
  // Paid out at the server's word, before the prize is taken.
  EXPECT_TRUE(saved.userCache0().isContinueAdd);
  EXPECT_TRUE(saved.userNetInfo().pigMoney.IsZero());
  // Two counters rise together here but live differently: the one in userCache0 belongs to the
  // daily record, the one in userNetInfo runs on across days. After midnight they read 1 and 2.
  EXPECT_EQ(saved.userCache0().pigCount, 1);
  EXPECT_EQ(saved.userNetInfo().pigCount, 1);
  EXPECT_EQ(saved.userNetInfo().openRedNum, opened + 1);
  EXPECT_EQ(candrel::SideGameCounts::Instance().pigCollections, 1);

  w.Click(w.Prize(), "Btn_GetPrize");
  EXPECT_TRUE(SideGameWorld::Find(pig, "UnclaimedBg")->activeSelf());
  EXPECT_EQ(SideGameWorld::TextOf(pig, "MoneyTxt2"), "0");
  w.Click(pig, "Btn_PickNext");
  EXPECT_TRUE(w.Toasted(DialogRedPig::kCollectedTip));
  // The collect button is clicked although the saving panel is showing, so the refusal has to come
  // from the bank's state and not just from the button being out of sight. The request count
  // staying at 1 proves it.
  w.Click(pig, "Btn_Pick");
  EXPECT_EQ(w.server().Count("en/get/server_reward"), 1) << "no second collection today";

  // Past the server's midnight the fresh daily record opens the bank again.
  w.Run(3);
  w.Click(pig, "Btn_Close", 1);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRedPig));
  w.Pass(65);
  EXPECT_FALSE(saved.userCache0().isContinueAdd);
  pig = w.Open<DialogRedPig>(DialogName::DialogRedPig);
  EXPECT_TRUE(SideGameWorld::Find(pig, "ReceiveBg")->activeSelf());
  // The first collection left the savings at zero, so reopening on the new day applies the top-up
  // to 100 again.
  EXPECT_EQ(SideGameWorld::TextOf(pig, "MoneyTxt"), "100");
  w.Click(pig, "Btn_Pick");
  EXPECT_EQ(w.server().Count("en/get/server_reward"), 2);
  // The second collection is worth 100 coupons, or 0.01 yuan, on top of the earlier balance:
  // 1.2345 + 0.01 = 1.2445.
  EXPECT_EQ(w.server().Balance(), *Decimal::Parse("1.2445"));
  EXPECT_EQ(saved.userCache0().pigCount, 1) << "today's count starts afresh";
  EXPECT_EQ(saved.userNetInfo().pigCount, 2);
}

// Savings, state and daily count may change only once the server has credited the money. If they
// were cleared when the request is sent, a refusal would cost the player the 5000 coupons.
TEST(DialogRedPigTest, ARefusedCollectionKeepsTheSavingsOpen) {
  SideGameWorld w;
  std::string error;
  ASSERT_TRUE(w.server().RefuseDevice(error)) << error;
  UserNetData& saved = UserNetData::Instance();
  saved.userCache0().isContinueAdd = false;
  saved.userNetInfo().pigMoney = Decimal(5000);
  auto* pig = w.Open<DialogRedPig>(DialogName::DialogRedPig);
  w.Click(pig, "Btn_Pick");
  EXPECT_EQ(w.Prize(), nullptr);
  EXPECT_TRUE(w.ToastedStartingWith("请求错误:"));
  EXPECT_FALSE(saved.userCache0().isContinueAdd);
  EXPECT_EQ(saved.userNetInfo().pigMoney, Decimal(5000));
  EXPECT_EQ(saved.userCache0().pigCount, 0);
  // The flag for a collection in progress has to drop on failure too; with it and the open panel
  // the bank is back where it was before the tap.
  EXPECT_FALSE(pig->collecting());
  EXPECT_TRUE(SideGameWorld::Find(pig, "ReceiveBg")->activeSelf());
}

// The reset hangs on the add-money message and its location, not on the button. The message is
// sent directly here, without a tap or a server request, so nothing else can cause the change.
TEST(DialogRedPigTest, OnlyThePiggyBanksOwnRewardResetsTheBank) {
  SideGameWorld w;
  UserNetData& saved = UserNetData::Instance();
  saved.userCache0().isContinueAdd = false;
  saved.userNetInfo().pigMoney = Decimal(800);
  auto* pig = w.Open<DialogRedPig>(DialogName::DialogRedPig);
  for (RewardLocation other : {RewardLocation::砸金蛋, RewardLocation::None, RewardLocation::消除奖励})
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_ADD_MONEY, {other});
  EXPECT_FALSE(saved.userCache0().isContinueAdd);
  EXPECT_EQ(saved.userNetInfo().pigMoney, Decimal(800));
  EXPECT_TRUE(SideGameWorld::Find(pig, "ReceiveBg")->activeSelf());
  // The same message with the piggy bank's own location empties the savings and switches the panel
  // at once.
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_ADD_MONEY, {RewardLocation::储钱罐});
  EXPECT_TRUE(saved.userCache0().isContinueAdd);
  EXPECT_TRUE(saved.userNetInfo().pigMoney.IsZero());
  EXPECT_TRUE(SideGameWorld::Find(pig, "UnclaimedBg")->activeSelf());
}

TEST(DialogRedPigTest, ANewPlayerIsToldTheBankPaysTomorrow) {
  SideGameWorld w;
  // The first-login flag changes the answer of the same button: in the saving state it otherwise
  // toasts kCollectedTip, which would be untrue for a player who has not collected yet.
  candrel::DataManager::Instance().SetIsFirstLogin(true);
  UserNetData::Instance().userCache0().isContinueAdd = true;
  w.Click(w.Open<DialogRedPig>(DialogName::DialogRedPig), "Btn_PickNext");
  EXPECT_TRUE(w.Toasted(DialogRedPig::kFirstDayTip));
}

// ---- golden egg ----

std::vector<candrel::EggAwardsPool> Pools(std::vector<std::pair<int, int>> bounds) {
  std::vector<candrel::EggAwardsPool> pools;
  // Every pool gets the same name because the tests tell pools apart by their position in the
  // list.
  for (const auto& [low, high] : bounds) pools.push_back({"pool", {low, high}});
  return pools;
}

TEST(DialogEggTest, TheResultWearsTheLookOfThePoolThatHoldsIt) {
  const auto pools = Pools({{100, 500}, {501, 2000}, {2001, 10000}});
  // Both ends of a pool belong to it, so 501 and 2000 both give 1. Amounts that no pool holds,
  // such as 50 or 10001, give 0, so a result of 0 does not prove that the amount lies within pool
  // 0.
  struct Case {
    const char* coupons;
    int pool;
  } cases[] = {{"800", 1},  {"100", 0},   {"500", 0},   {"500.5", 0}, {"501", 1}, {"2000", 1},
               {"2001", 2}, {"10000", 2}, {"10001", 0}, {"50", 0},    {"0", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(DialogEgg::PoolOf(*Decimal::Parse(c.coupons), pools), c.pool) << c.coupons;
  // A section short of pools: the missing ones hold nothing.
  EXPECT_EQ(DialogEgg::PoolOf(Decimal(3000), Pools({{100, 500}, {501, 2000}})), 0);
  EXPECT_EQ(DialogEgg::BoundsOf(Pools({{100, 500}}), 2), (std::pair<int, int>{0, 0}));
  // A stored count of -1 means that no play has been recorded today and stands for the full
  // allowance of 5. Any count from 0 up is the number of plays left, so 2 stays 2.
  EXPECT_EQ(DialogEgg::PlaysLeft(-1, 5), 5);
  EXPECT_EQ(DialogEgg::PlaysLeft(2, 5), 2);
  engine::Random random(3);
  // Made-up amounts stay below a pool's upper end, which would leave nothing to draw from when
  // both ends are 7. Such a pool has to give its single value.
  EXPECT_EQ(DialogEgg::MadeUpAmount(Pools({{7, 7}}), 0, random), 7);
}

// What a player would see on one egg, read from the node tree and not from the dialog's own
// records, so that a look which was chosen but never activated is noticed.
struct EggLooks {
  int pool = -1;     // the active prize look, -1 for none
  std::string text;  // its amount
  float scale = 0;   // its scale
};

// Reads the first three children of the egg's node, one look per pool in pool order. With no look
// active the result keeps pool -1, empty text and scale 0, which is how the tests recognise an
// unbroken or reset egg.
EggLooks LooksOf(DialogEgg* egg, int i) {
  EggLooks out;
  engine::Node* node = egg->eggs[static_cast<size_t>(i)];
  for (int p = 0; p < 3; ++p) {
    engine::Node* look = node->GetChild(static_cast<size_t>(p));
    if (!look->activeSelf()) continue;
    out.pool = p;
    out.scale = look->localScale().x;
    // The amount is the look's first child if it has one; otherwise it is searched for as Num
    // under the whole egg. If neither carries a Text, the text stays empty.
    engine::Node* num = look->childCount() > 0 ? look->GetChild(0) : nullptr;
    if (num == nullptr) num = node->Find("Num");
    if (auto* t = num != nullptr ? num->GetComponent<engine::Text>() : nullptr) out.text = t->text;
  }
  return out;
}

TEST(DialogEggTest, TheTappedEggBreaksOnTimeToShowTheCreditAndTheOthersShowTheOtherPools) {
  // The tapped egg takes pool 1, leaving pools 0 and 2 for the other two. The draw decides which
  // way round they go, so both outcomes are run, each in a world of its own.
  for (const int order : {0, 1}) {
    SCOPED_TRACE("order draw " + std::to_string(order));
    SideGameWorld w;
    // Set before the tap, since the server decides the credit. 0.08 yuan is 800 coupons, which
    // lies in 501 to 2000 and therefore gives the look of pool 1.
    w.server().rules.rewards.adReward = *Decimal::Parse("0.08");  // 800 coupons
    auto* egg = w.Open<DialogEgg>(DialogName::DialogEgg);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(SideGameWorld::TextOf(egg, "number_tip"), "剩余次数：<color=#60E000>5</color>");
    EXPECT_EQ(SideGameWorld::TextOf(egg, "PoolReward2"), "501～2000");
    w.Run(3);
    w.Click(egg, "Btn_Egg_1", 0);
    // The server answers within the frame or two.
    for (int i = 0; i < 10 && egg->btnCtrl; ++i) w.Run(0.05);
    // btnCtrl turning false marks the credit, and the break is timed from there. The loop above
    // stops at most one 0.05 s step later, which is why the checks below keep a small distance
    // from each event.
    ASSERT_FALSE(egg->btnCtrl) << "credited";
    EXPECT_FALSE(egg->isCanClose);
    EXPECT_TRUE(egg->halos[1]->activeSelf());
    EXPECT_FALSE(egg->halos[0]->activeSelf());
    EXPECT_EQ(SideGameWorld::TextOf(egg, "number_tip"), "剩余次数：<color=#60E000>4</color>");
    // The daily record holds plays left, so 5 becomes 4. The eggCount in userNetInfo, checked
    // further down, counts plays made and goes up to 1.
    EXPECT_EQ(UserNetData::Instance().userCache0().eggCount, 4);
    // The list must hold a message before back() may be called on it. The casts below need the
    // exact types that were sent: a name sent as a char pointer would throw instead of comparing
    // equal.
    ASSERT_FALSE(w.sent["MSG_REFRESH_HOME_NUM"].empty());
    const auto& badge = w.sent["MSG_REFRESH_HOME_NUM"].back();
    EXPECT_FALSE(std::any_cast<bool>(badge[0]));
    EXPECT_EQ(std::any_cast<std::string>(badge[1]), "砸金蛋");
    EXPECT_EQ(std::any_cast<int>(badge[2]), 4);

    // Counted from the credit, the runs end at 0.35, 0.45, 1.7, 2.0, 4.35 and 4.45 s, one on each
    // side of the events at 0.4, 1.9 and 4.4 s. Changing one run shifts all the later ones.
    w.Run(0.35);
    EXPECT_FALSE(egg->eggSui[1]->activeSelf()) << "the shell waits 0.4 s";
    w.Run(0.1);
    EXPECT_TRUE(egg->eggSui[1]->activeSelf());
    EXPECT_FALSE(egg->glows[1]->activeSelf());
    EXPECT_FALSE(egg->eggSui[0]->activeSelf()) << "the others wait for the tapped one's prize";
    // Closing does nothing during the break.
    w.Click(egg, "Btn_Close", 0);
    w.Click(egg, "Btn_Off", 0);
    EXPECT_TRUE(DialogMgr::Instance().IsShowDialog(DialogName::DialogEgg));

    w.Run(1.25);  // 1.7 s: the order and the two made-up amounts are drawn at 1.9 s
    EXPECT_EQ(LooksOf(egg, 1).pool, -1);
    // The numbers are used in the order queued: first the arrangement, then the amount for egg 0,
    // then the amount for egg 2. With order 1, egg 0 wears pool 2 and so needs 5000 first. They
    // must be in place before the draw at 1.9 s.
    w.random->QueueInt(order);
    w.random->QueueInt(order == 0 ? 300 : 5000);
    w.random->QueueInt(order == 0 ? 5000 : 300);
    w.Run(0.3);
    EXPECT_EQ(LooksOf(egg, 1).pool, 1);
    EXPECT_EQ(LooksOf(egg, 1).text, "800");
    w.Run(2.35);  // 4.35 s: every look has grown, the prize waits for 4.4 s
    // The tapped egg's look grows to 1.5 while the others stop at 1.0, which sets the real prize
    // apart from the made-up ones.
    EXPECT_FLOAT_EQ(LooksOf(egg, 1).scale, 1.5f);
    EXPECT_EQ(w.Prize(), nullptr);
    const int pool0 = order == 0 ? 0 : 2, pool2 = order == 0 ? 2 : 0;
    EXPECT_EQ(LooksOf(egg, 0).pool, pool0);
    EXPECT_EQ(LooksOf(egg, 2).pool, pool2);
    EXPECT_EQ(LooksOf(egg, 0).text, pool0 == 0 ? "300" : "5000");
    EXPECT_EQ(LooksOf(egg, 2).text, pool2 == 0 ? "300" : "5000");
    EXPECT_FLOAT_EQ(LooksOf(egg, 0).scale, 1.0f);
    EXPECT_FALSE(egg->isCanClose);
    w.Run(0.1);
    ASSERT_NE(w.Prize(), nullptr);
    EXPECT_EQ(w.Prize()->money, Decimal(800));
    EXPECT_EQ(w.Prize()->location, RewardLocation::None);
    EXPECT_TRUE(egg->isCanClose);
    EXPECT_TRUE(SideGameWorld::Find(egg, "Btn_again")->activeSelf());
    EXPECT_FALSE(SideGameWorld::Find(egg, "Tips")->activeSelf());
    // The balance is already 0.08 before the prize is taken, and the 300 and 5000 on the other
    // eggs have added nothing to it: they are for show.
    EXPECT_EQ(w.server().Balance(), *Decimal::Parse("0.08"));
    EXPECT_EQ(UserNetData::Instance().userNetInfo().eggCount, 1);
    EXPECT_EQ(candrel::SideGameCounts::Instance().eggs, 1);

    // Taking the prize resets the eggs for another play.
    w.Click(w.Prize(), "Btn_GetPrize");
    // The dialog stays open and takes taps again, with looks and shells hidden, so a second play
    // starts from the same state as the first.
    EXPECT_TRUE(egg->btnCtrl);
    EXPECT_EQ(LooksOf(egg, 1).pool, -1);
    EXPECT_FALSE(egg->eggSui[1]->activeSelf());
  }
}

TEST(DialogEggTest, MadeUpAmountsStayInsideTheirPools) {
  SideGameWorld w;
  w.server().rules.rewards.adReward = *Decimal::Parse("0.08");
  auto* egg = w.Open<DialogEgg>(DialogName::DialogEgg);
  w.Click(egg, "Btn_Egg_0", 5);
  ASSERT_TRUE(egg->shown(0).has_value());
  // No draws are queued here, so the check is on ranges. Egg 0 holds the credit of 800 in pool 1,
  // which leaves pools 0 and 2 for these two eggs.
  for (int i = 1; i < 3; ++i) {
    ASSERT_TRUE(egg->shown(i).has_value());
    const auto& s = *egg->shown(i);
    EXPECT_NE(s.pool, 1);
    // The upper limits are one below the pool's end, 499 for 500 and 9999 for 10000, because the
    // draw leaves out the end itself.
    const Decimal low(s.pool == 0 ? 100 : 2001), high(s.pool == 0 ? 499 : 9999);
    EXPECT_TRUE(s.amount >= low && s.amount <= high) << s.amount.ToString();
  }
}

TEST(DialogEggTest, ACreditOutsideEveryPoolShowsThePoolZeroLook) {
  SideGameWorld w;
  w.server().rules.rewards.adReward = *Decimal::Parse("1.5");  // 15000 coupons
  auto* egg = w.Open<DialogEgg>(DialogName::DialogEgg);
  w.Click(egg, "Btn_Egg_2", 3);
  EXPECT_EQ(LooksOf(egg, 2).pool, 0);
  // Only the look falls back to pool 0. The text keeps the credited 15000 and is not cut down to
  // that pool's 500, so the player reads what the server paid.
  EXPECT_EQ(LooksOf(egg, 2).text, "15000");
}

TEST(DialogEggTest, TheLastPlayWorksThenTapsOnlyToastUntilServerMidnight) {
  SideGameWorld w;
  // One play left. Using it stores 0, which must stay distinct from -1, since -1 would hand out
  // the full allowance again.
  UserNetData::Instance().userCache0().eggCount = 1;
  auto* egg = w.Open<DialogEgg>(DialogName::DialogEgg);
  EXPECT_EQ(egg->eggSprite, "Sprites/Dialog/Egg/img_egg2");
  w.Click(egg, "Btn_Egg_0", 5);
  ASSERT_NE(w.Prize(), nullptr);
  EXPECT_EQ(SideGameWorld::TextOf(egg, "number_tip"), "剩余次数：<color=#60E000>0</color>");
  EXPECT_EQ(UserNetData::Instance().userCache0().eggCount, 0);
  w.Click(w.Prize(), "Btn_GetPrize");
  // The count so far serves as the baseline: a tap that went on to play a video would raise it.
  const int checks = w.server().Count("en/check/imp_callback");
  w.Click(egg, "Btn_Egg_1");
  EXPECT_TRUE(w.Toasted(DialogEgg::kLimitTip));
  EXPECT_EQ(w.server().Count("en/check/imp_callback"), checks) << "no video";
  EXPECT_TRUE(egg->btnCtrl);

  w.Click(egg, "Btn_Close", 1);
  ASSERT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogEgg));
  w.Pass(65);
  // Midnight brings back -1, not 5. The allowance is worked out when the dialog opens, which is
  // why currentCount reads 5 while the record held -1.
  EXPECT_EQ(UserNetData::Instance().userCache0().eggCount, -1);
  egg = w.Open<DialogEgg>(DialogName::DialogEgg);
  EXPECT_EQ(egg->currentCount, 5);
  EXPECT_EQ(SideGameWorld::TextOf(egg, "number_tip"), "剩余次数：<color=#60E000>5</color>");
}

TEST(DialogEggTest, FifteenPlaysLeftShowTheFreshEgg) {
  SideGameWorld w;
  // The allowance has to be changed before the dialog opens, because opening picks the egg picture
  // from the plays left: 15 gives img_egg, while the single play in the test above gave img_egg2.
  w.SetSections(0, 15, {{100, 500}, {501, 2000}, {2001, 10000}});
  auto* egg = w.Open<DialogEgg>(DialogName::DialogEgg);
  EXPECT_EQ(egg->eggSprite, "Sprites/Dialog/Egg/img_egg");
  // The field alone would not show that the picture was applied, so the image on the first egg is
  // checked as well.
  auto* picture = egg->eggs[0]->GetComponent<engine::Image>();
  EXPECT_EQ(picture->sprite, "Sprites/Dialog/Egg/img_egg");
}

TEST(DialogEggTest, TakingTheDialogDownMidBreakStillShowsTheCredit) {
  SideGameWorld w;
  auto* egg = w.Open<DialogEgg>(DialogName::DialogEgg);
  w.Click(egg, "Btn_Egg_0", 1);
  ASSERT_FALSE(egg->isCanClose);
  // The manager takes the dialog down directly, past the isCanClose check that makes the dialog's
  // own buttons do nothing during a break. The server has already credited the play, so the prize
  // must still come up although the break never finishes.
  DialogMgr::Instance().HideDialog(DialogName::DialogEgg);
  w.Run(1);
  ASSERT_NE(w.Prize(), nullptr);
  EXPECT_EQ(w.Prize()->money, Decimal(300));
}

}  // namespace
