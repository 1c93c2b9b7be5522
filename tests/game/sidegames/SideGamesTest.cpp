// The lucky wheel's draw, stop angles and spin, and the lottery's reels, with engine time advanced in
// fixed steps and the random draws scripted.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/sidegames/lottery/DialogLottery.h"
#include "game/sidegames/lottery/LotteryMgr.h"
#include "game/sidegames/lottery/ScollToDraw.h"
#include "game/sidegames/turntable/DialogTurntable.h"
#include "game/sidegames/turntable/TurnTable.h"
#include "server/records/CommConfigBean.h"
#include "support/World.h"

namespace {

using candrel::LotteryMgr;
using candrel::RotateType;
using candrel::TurnTable;
using engine::Decimal;

/// The engine with the shipped data and settings, nothing started.
class EngineWorld : public testsupport::World {
 public:
  EngineWorld() : World(testsupport::WorldSetup{}) {}
};

// An empty component that gives RegisterMsg a receiver to bind to. The handling itself sits in the
// lambda passed beside it.
class Listener : public engine::Component, public candrel::IMsgReceiver {
  ENGINE_COMPONENT(Listener)
};

// Builds a wheel section with one entry per weight, in the given order, so an index in the list is
// also a sector index. The daily limit is only filler for the draw tests.
std::shared_ptr<candrel::CommLucky_Turntable_Section> Weights(const std::vector<int>& weights) {
  auto section = std::make_shared<candrel::CommLucky_Turntable_Section>();
  section->daily_limit_times = 10;
  section->turntable_weight = std::make_shared<candrel::TurnTableWeight>();
  for (int w : weights) section->turntable_weight->weights.push_back({"", "", w});
  return section;
}

// A draw lands on the first sector whose running sum is greater than it. The shipped weights sum
// to 30, 40, 70, 75, 85, 95, 96 and 100, so 29 stays in sector 0, 30 moves on to sector 1, and 95
// skips to sector 6, whose sum is 96. The comparison is strict, so a sector of weight 0 is passed
// over even by a draw of 0. Whatever finds no sector on the wheel falls back to sector 0.
TEST(TurnTableTest, DrawFollowsTheRunningSumsOfTheWeights) {
  const std::vector<int> shipped = {30, 10, 30, 5, 10, 10, 1, 4};
  struct Case {
    std::vector<int> weights;
    int draw;
    std::size_t sector;
  } cases[] = {
      {shipped, 0, 0},
      {shipped, 29, 0},
      {shipped, 30, 1},
      {shipped, 69, 2},
      {shipped, 74, 3},
      {shipped, 75, 4},
      {shipped, 84, 4},
      {shipped, 95, 6},
      {shipped, 96, 7},
      {shipped, 99, 7},
      {{10, 10}, 50, 0},  // weights short of 100
      {{0, 0, 100}, 0, 2},
      {{}, 5, 0},                              // no weights at all
      {{0, 0, 0, 0, 0, 0, 0, 0, 100}, 50, 0},  // a ninth slot the wheel lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("draw " + std::to_string(c.draw));
    const auto section = Weights(c.weights);
    EXPECT_EQ(TurnTable::DrawSector(section.get(), c.draw), c.sector);
  }
  // A missing section takes the same fallback as an empty list of weights.
  EXPECT_EQ(TurnTable::DrawSector(nullptr, 50), 0u);
}

// The angles are whole degrees, 45 apart. A sector from 0 to 45 has its middle at 22.5, and five
// degrees less, cut to a whole number, gives 17.
TEST(TurnTableTest, EndAnglesSitFiveDegreesBeforeEachSectorsMiddle) {
  const int expected[] = {17, 62, 107, 152, 197, 242, 287, 332};
  for (std::size_t i = 0; i < TurnTable::kSectorCount; ++i) {
    const candrel::TurnTableBean& bean = TurnTable::Sectors()[i];
    EXPECT_EQ(bean.EndAngle(), expected[i]) << "sector " << i;
    // Types count from 1 while sectors count from 0. The success message carries the type, so the
    // two must not be mixed up.
    EXPECT_EQ(bean.type, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(TurnTable::Sectors()[3].name, "谢谢");
  // A sector whose middle is below 5 wraps to the top of the circle.
  EXPECT_EQ((candrel::TurnTableBean{0, 6, "", 1}.EndAngle()), 358);
}

TEST(TurnTableTest, SpinSpeedsUpTurnsStopsOnTheDrawnSectorAndReportsOnce) {
  // One draw each for sectors 0, 1, 4 and 7: 35 is below the running sum 40, and 80 is below 85.
  for (int draw : {0, 35, 80, 99}) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    EngineWorld w;
    candrel::DataManager& data = candrel::DataManager::Instance();
    // The configuration is copied, changed in one section and handed back whole, so its other
    // sections stay as they were.
    candrel::CommConfigBean config = data.CommConfig();
    config.Lucky_Turntable_Section = Weights({30, 10, 30, 5, 10, 10, 1, 4});
    data.SetCommConfig(std::move(config));
    auto random = std::make_unique<engine::ScriptedRandom>(7);
    // The draw must be queued and the random source installed before startMove, which uses it at
    // once.
    random->QueueInt(draw);
    w.engine().SetRandom(std::move(random));
    engine::Node* node = w.engine().CreateNode("turnable_bg");
    TurnTable* wheel = node->AddComponent<TurnTable>();
    // At 600 degrees per second squared, the wheel needs one second to reach 600 degrees per
    // second. RotateTime then holds it there for one more second, which gives the two phase
    // lengths checked below.
    wheel->MaxSpeed = 600;
    wheel->Acceleration = 600;
    wheel->RotateTime = 1;
    // The wheel starts at an angle that is none of the four expected stops, so the final angle has
    // to come from the drawn sector and not from where the wheel began.
    node->SetLocalEulerAngles({0, 0, 40});
    std::vector<int> results;
    candrel::MsgDispatcher::RegisterMsg(
        candrel::MsgReceiverRef(node->AddComponent<Listener>()),
        candrel::MsgNameDefine::MSG_TURNTABLE_SUCCESS,
        [&](const candrel::ParamList& p) { results.push_back(std::any_cast<int>(p[0])); });
    wheel->startMove();
    // The result is already fixed when startMove returns; the turning that follows only leads to
    // it.
    const candrel::TurnTableBean* drawn = wheel->mTableBean;
    // Addresses are compared, since the drawn bean is an entry of the shared sector table and not
    // a copy of it.
    ASSERT_EQ(drawn, &TurnTable::Sectors()[TurnTable::DrawSector(
                         candrel::DataManager::Instance().CommConfig().Lucky_Turntable_Section.get(), draw)]);
    // The time at which each state was first seen, in seconds. A state that was never entered
    // reads as 0 through operator[], which makes the phase checks fail.
    std::map<RotateType, double> entered;
    float last = wheel->Angle();
    double turned = 0;
    // Runs until the result is reported, or for at most 20 simulated seconds, so a wheel that
    // never stops fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 20 && results.empty(); ++frame) {
      w.Step(1.0f / 60.0f);
      if (!entered.count(wheel->mRotateState)) entered[wheel->mRotateState] = frame / 60.0;
      // The angle falls as the wheel turns clockwise, and 360 is added when it passes zero: from 5
      // to 355 is -350, so 10 degrees moved. A step of 10 degrees the other way would read as 350
      // and fail the limit of 180. At full speed a frame moves about 10 degrees, far below that
      // limit.
      float moved = last - wheel->Angle();
      if (moved < 0) moved += 360;
      EXPECT_LT(moved, 180) << "clockwise only";
      turned += moved;
      last = wheel->Angle();
      EXPECT_LE(wheel->CurrentSpeed, wheel->MaxSpeed);
    }
    EXPECT_NEAR(entered[RotateType::Rotating], 1.0, 0.05) << "a second of speeding up";
    EXPECT_NEAR(entered[RotateType::Stop] - entered[RotateType::Rotating], 1.0, 0.05);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], drawn->type);
    EXPECT_EQ(wheel->mRotateState, RotateType::None);
    EXPECT_FLOAT_EQ(wheel->Angle(), static_cast<float>(drawn->EndAngle()));
    EXPECT_GT(turned, 2 * 360) << "two more turns before resting";
    // Two more seconds at rest would reveal a second message or a wheel that drifts from its stop.
    w.RunFor(2);
    EXPECT_EQ(results.size(), 1u) << "reported once";
    EXPECT_FLOAT_EQ(wheel->Angle(), static_cast<float>(drawn->EndAngle()));
  }
}

TEST(TurnTableTest, ResultLabelsAndSpinsLeft) {
  const char* labels[] = {"normal", "big", "normal", "", "big", "normal", "super", "big"};
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(candrel::DialogTurntable::PrizeLabel(t), labels[t - 1]) << t;
  // -1 marks a count not yet set for the day, which is different from 0, where the spins are used
  // up.
  EXPECT_EQ(candrel::DialogTurntable::SpinsLeft(-1, 10), 10) << "a fresh day reads as the limit";
  EXPECT_EQ(candrel::DialogTurntable::SpinsLeft(3, 10), 3);
  EXPECT_EQ(candrel::DialogTurntable::SpinsLeft(0, 10), 0);
}

// The number of red reels steps up at exactly 300 and 500 coupons. The amounts are decimals, so
// 499.99 still gives two reds and is not rounded up to three.
TEST(LotteryTest, RedReelsByCreditedAmount) {
  struct Case {
    Decimal coupons;
    int reds;
    candrel::LotteryType level;
  } cases[] = {
      {Decimal(500), 3, candrel::LotteryType::财运亨通},
      {Decimal(12000), 3, candrel::LotteryType::财运亨通},
      {*Decimal::Parse("499.99"), 2, candrel::LotteryType::天降洪福},
      {Decimal(300), 2, candrel::LotteryType::天降洪福},
      {Decimal(299), 1, candrel::LotteryType::福星高照},
      {Decimal(0), 1, candrel::LotteryType::福星高照},
  };
  engine::Random random(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coupons.ToString());
    EXPECT_EQ(LotteryMgr::GetResult(c.coupons), c.level);
    // Which reels turn red is random but how many is not, so the sum is checked over many deals.
    for (int i = 0; i < 50; ++i) {
      const auto red = LotteryMgr::RedReels(c.coupons, random);
      EXPECT_EQ(red[0] + red[1] + red[2], c.reds);
    }
  }
}

// Reels are decided from left to right, and a flip is used only while the outcome is still open.
// For two reds, a first flip of 1 leaves the first reel plain, so the other two must be red
// without another flip. For one red, a first flip of 0 settles all three reels, while 1 passes the
// choice to a second flip between the remaining two.
TEST(LotteryTest, WhichReelsAreRedFollowsTheCoinFlips) {
  // Scripted flips (0 = red): each path through the reels, and the chance it stands for.
  struct Case {
    Decimal coupons;
    std::vector<int> flips;
    std::array<bool, 3> red;
  } cases[] = {
      {Decimal(300), {0, 0}, {true, true, false}},   // 1/4
      {Decimal(300), {0, 1}, {true, false, true}},   // 1/4
      {Decimal(300), {1}, {false, true, true}},      // 1/2
      {Decimal(100), {0}, {true, false, false}},     // 1/2
      {Decimal(100), {1, 0}, {false, true, false}},  // 1/4
      {Decimal(100), {1, 1}, {false, false, true}},  // 1/4
  };
  for (const Case& c : cases) {
    engine::ScriptedRandom random(1);
    for (int f : c.flips) random.QueueInt(f);
    EXPECT_EQ(LotteryMgr::RedReels(c.coupons, random), c.red) << c.coupons.ToString();
    // A flip left in the queue would mean that a reel was settled without using it.
    EXPECT_EQ(random.PendingInts(), 0u) << "one flip per undecided reel";
  }
}

/// A reel of six images dealt the pictures "S/0".."S/5" (0 the red symbol, 1 the big one).
TEST(LotteryTest, AReelStopsOnRedOrOnAPlainSymbolAfterItsTimedPhases) {
  // A slow frame rate carries a stopping image up to a third of a place past its anchor.
  for (const float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
    for (const bool red : {true, false}) {
      for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(std::string(red ? "red" : "plain") + " seed " + std::to_string(seed) + " frame " +
                     std::to_string(dt));
        EngineWorld w;
        w.engine().SetRandom(std::make_unique<engine::Random>(seed));
        engine::Node* node = w.engine().CreateNode("Scroll0");
        node->AddComponent<engine::RectTransform>();
        std::vector<std::string> pictures;
        for (int i = 0; i < 6; ++i) {
          engine::Node* image = w.engine().CreateNode(std::to_string(i), node);
          image->AddComponent<engine::RectTransform>();
          image->AddComponent<engine::Image>();
          pictures.push_back("S/" + std::to_string(i));
        }
        // The test never fills ArardImgArr; the reel gathers its images itself, so the six
        // children must exist before this.
        auto* reel = node->AddComponent<candrel::ScollToDraw>();
        reel->ResetReel(pictures);
        // Both special symbols must have been dealt, or the checks on the centre image below would
        // mean nothing.
        ASSERT_GE(reel->redIndex, 0);
        ASSERT_GE(reel->bigIndex, 0);
        int stops = 0;
        double stoppedAt = 0;
        double t = 0;
        reel->DrawFun(red, [&] {
          ++stops;
          // t is advanced after each step, so this is the time at the start of the frame in which
          // the reel stopped.
          stoppedAt = t;
        });
        // Runs the full ten seconds even after the stop, so that a second callback would be
        // counted.
        for (; t < 10; t += dt) w.Step(dt);
        ASSERT_EQ(stops, 1);
        EXPECT_GE(stoppedAt, red ? 3.0 : 3.5) << "not before the timed phases end";
        EXPECT_LT(stoppedAt, (red ? 3.0 : 3.5) + 1.0) << "at the next qualifying wrap";
        const int centre = reel->CentreImage();
        ASSERT_GE(centre, 0);
        auto* rect = reel->ArardImgArr[centre]->node()->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->anchoredPosition().y, 0) << "snapped to the centre";
        if (red) {
          EXPECT_EQ(centre, reel->redIndex);
        } else {
          EXPECT_NE(centre, reel->redIndex);
          EXPECT_NE(centre, reel->bigIndex);
        }
        // Every image rests on its own anchor, the centre one at 0.
        const int count = static_cast<int>(reel->ArardImgArr.size());
        for (int j = 0; j < count; ++j) {
          auto* at =
              reel->ArardImgArr[static_cast<std::size_t>(j)]->node()->GetComponent<engine::RectTransform>();
          // The place of image j along the reel, counted so that the centre image gets mid. With
          // mid 2, centre 4 and six images, image 4 gets 2 and rests at 0, image 3 gets 1 and
          // rests one interval above, and image 0 gets 4 and rests two below. Adding count keeps
          // the remainder from going negative.
          const int progress = (reel->mid + j - centre + count) % count;
          EXPECT_FLOAT_EQ(at->anchoredPosition().y,
                          static_cast<float>(reel->mid - progress) * reel->intervalDis)
              << "image " << j;
        }
      }
    }
  }
}

}  // namespace
