/*
 * Tests the energy meter from counting cleared tiles to firing a skill. Units are queued by colour
 * in EnergyMgr, and a check then ranks the colours, refreshes the meter and, once the leader
 * reaches the threshold, announces the skill and empties all colours. Sparks, the fill animation
 * and the water are visual and run on their own timers, so many tests step the clock to just
 * before and just after a deadline. EnergyMgr is a process-wide instance, which is why MeterWorld
 * destroys it before setting up. The last test runs the whole path on a real board, from a cleared
 * group to the restarted meter.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "board/dressing/WaterAnim.h"
#include "board/energy/Energy.h"
#include "board/energy/EnergyAnim.h"
#include "board/energy/EnergyMgr.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/ui/Image.h"
#include "support/BoardWorld.h"

namespace {

using candrel::BlockType;
using testsupport::BoardWorld;

// The number in the block type is also the skill number and the picture number: Block1 fires skill
// 1 and shows pictures ending in 1.
constexpr BlockType kRed = BlockType::Block1;
constexpr BlockType kBlue = BlockType::Block2;

/// What the meter tells the battle and the board.
struct Recorder : engine::Object, candrel::MsgAutoCancel {
  std::vector<int> skills;
  std::vector<BlockType> done;
  // Both handlers capture this, so a recorder must not move once built; MeterWorld keeps it behind
  // a pointer. The casts need the exact type that was sent, an int for the skill and a BlockType
  // for the colour, and throw on anything else.
  Recorder() {
    candrel::MsgDispatcher::RegisterMsg(
        candrel::MsgReceiverRef(this), candrel::MsgNameDefine::MSG_ADD_SKILL_TO_STACK,
        [this](const candrel::ParamList& p) { skills.push_back(std::any_cast<int>(p.at(0))); });
    candrel::MsgDispatcher::RegisterMsg(
        candrel::MsgReceiverRef(this), candrel::MsgNameDefine::MSG_ENERGY_DONE,
        [this](const candrel::ParamList& p) { done.push_back(std::any_cast<BlockType>(p.at(0))); });
  }
};

// Compares x and y but not depth, and names the node when it fails.
void ExpectAt(const engine::Node* n, engine::Vec3 p) {
  EXPECT_NEAR(n->position().x, p.x, 1e-4) << n->name();
  EXPECT_NEAR(n->position().y, p.y, 1e-4) << n->name();
}

// Pooled objects stay children of the pool's node whether in use or not, so the active flag is
// what marks those in use.
std::vector<engine::Node*> ActiveObjects(const candrel::ObjectPool* pool) {
  std::vector<engine::Node*> out;
  for (size_t i = 0; i < pool->node()->childCount(); ++i)
    if (pool->node()->GetChild(i)->activeSelf()) out.push_back(pool->node()->GetChild(i));
  return out;
}

/// The real board (the tutorial level unless told otherwise) with the meter and the board
/// background next to it, set up through "MSG_GAME_INIT".
class MeterWorld {
 public:
  // The section is in place before MSG_GAME_INIT, so the first set-up already shows the wanted
  // threshold, as in "0/10". The recorder also joins before that message, so nothing announced
  // during set-up is lost. The tutorial flag is left to the tests, which set it afterwards.
  explicit MeterWorld(int piecesForPk, int guideStep = 8) : world_(Options(guideStep)) {
    candrel::EnergyMgr::DestroyInstance();
    auto pk = std::make_shared<candrel::CommPK_Section>();
    pk->pieces_for_pk = piecesForPk;
    candrel::EnergyMgr::Instance().pkSection = pk;
    engine::Engine& e = world_.engine();
    if (!e.components().Has("Energy")) candrel::RegisterEnergyComponents(e.components());
    engine::Node* board = world_.scene().node();
    background_ = e.Instantiate(*e.resources().LoadPrefab("Prefabs/BoardBackground")->root, board);
    // The bar hangs beside the board, under the same parent, while the background is a child of
    // the board.
    bar_ = e.Instantiate(*e.resources().LoadPrefab("Prefabs/EnergyBar")->root, board->parent());
    world_.scene().bgMgr = background_;
    world_.Step(0);  // the meter registers its messages
    recorder_ = std::make_unique<Recorder>();
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_GAME_INIT);
  }

  BoardWorld& world() { return world_; }
  candrel::GameScene& scene() { return world_.scene(); }
  candrel::EnergyMgr& energy() { return candrel::EnergyMgr::Instance(); }
  candrel::Energy& meter() { return *bar_->GetComponent<candrel::Energy>(); }
  candrel::EnergyAnim& fill() { return *meter().slider; }
  Recorder& recorder() { return *recorder_; }
  engine::Node* energyNode() { return background_->Find("Energy"); }
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    // The cast relies on the test engine running with the recording audio. The filter keeps the
    // meter's clips, such as power_add and power_reach, apart from the other sounds of the board.
    for (const auto& p : static_cast<engine::RecordingAudio&>(world_.engine().audio()).plays.entries())
      if (p.clip.find("power_") != std::string::npos) out.push_back(p.clip);
    return out;
  }

  // Queues units without sending a spark, so a check after this fills the meter but plays no meter
  // effect.
  void Add(BlockType colour, int units) {
    candrel::Block block;
    block.type = colour;
    for (int i = 0; i < units; ++i) energy().Enqueue(block);
  }
  void Check() { energy().Check(scene()); }

 private:
  static BoardWorld::Options Options(int guideStep) {
    BoardWorld::Options o;
    o.guideStep = guideStep;
    o.init = false;
    return o;
  }

  BoardWorld world_;
  engine::Node* background_ = nullptr;
  engine::Node* bar_ = nullptr;
  // Declared last and so destroyed first, while the world it listens in still exists.
  std::unique_ptr<Recorder> recorder_;
};

TEST(EnergyMgrCheck, EqualUnitsKeepTheOrderTheyHadWhenTheyTied) {
  // R and B add one unit of red or blue; '|' is a check. Threshold 10: nothing fires.
  const struct {
    // The ranking changes at a check, not while units arrive. In "BRRRRRRBBBBB|" red is ahead 6 to
    // 1 for a while, but at the check both have 6 and blue, which entered first, leads. In the
    // last case the third check sees red at 7 against 6 and puts it in front, so the 7 to 7 tie at
    // the fourth keeps red.
    const char* moves;
    BlockType leader;
  } cases[] = {
      {"RRRRRRBBBBBB|", kRed},       // red entered the order first
      {"BBBBBBRRRRRR|", kBlue},      // and here blue
      {"BRRRRRRBBBBB|", kBlue},      // one blue unit first is enough
      {"RBBB|RRRRRBBB|", kBlue},     // blue led at the earlier check and red only drew level
      {"RBBB|RRRRRBBB|R|B|", kRed},  // red went ahead at one check, blue only drew level again
  };
  for (const auto& c : cases) {
    MeterWorld w(10);
    for (const char* m = c.moves; *m != 0; ++m) {
      if (*m == '|') {
        w.Check();
      } else {
        w.Add(*m == 'R' ? kRed : kBlue, 1);
      }
    }
    EXPECT_EQ(w.energy().GetBlockType(), c.leader) << c.moves;
    EXPECT_TRUE(w.recorder().skills.empty()) << c.moves;
  }
}

TEST(EnergyMgrCheck, TheLeaderFiresAtTheThresholdAndEveryColourStartsOver) {
  MeterWorld w(10);
  // Blue is queued first, so red has to win by its count and not by the order in which the colours
  // entered.
  w.Add(kBlue, 7);
  w.Add(kRed, 9);
  w.Check();
  EXPECT_TRUE(w.recorder().skills.empty()) << "9 of 10";
  w.Add(kRed, 1);
  w.Check();
  EXPECT_EQ(w.recorder().skills, std::vector<int>{1}) << "red's skill, at once outside the tutorial";
  EXPECT_EQ(w.recorder().done, std::vector<BlockType>{kRed});
  EXPECT_FALSE(w.energy().HasUnits()) << "blue's 7 units went with the firing";
  EXPECT_EQ(w.energy().Units(kBlue), 0);
  EXPECT_EQ(w.energy().GetBlockType(), kBlue) << "an empty meter names Block2";
  EXPECT_EQ(w.meter().text->text, "10/10") << "the refresh before the firing showed the full meter";
  EXPECT_EQ(w.meter().foreground->sprite, "Sprites/Energy/img_energy_foreground_1");
  EXPECT_EQ(w.sounds(), std::vector<std::string>{"Sound/Match/power_reach"});
  w.Check();
  EXPECT_EQ(w.recorder().skills.size(), 1u) << "nothing is left to fire";
}

// In the tutorial 3 units are enough although the section asks for 10, and the same 3 units do
// nothing outside it. The units go at the check in both modes; what the tutorial delays is the
// skill.
TEST(EnergyMgrCheck, TheTutorialFillsAtThreeAndTheSkillFollowsOneAndAHalfSecondsLater) {
  const struct {
    bool guide;
    int units;
    bool fires;
  } cases[] = {{true, 2, false}, {true, 3, true}, {false, 3, false}, {false, 10, true}};
  for (const auto& c : cases) {
    MeterWorld w(10);
    candrel::GameMgr::Instance().IsGuide = c.guide;
    w.Add(kBlue, c.units);
    w.Check();
    EXPECT_EQ(w.energy().HasUnits(), !c.fires) << "units are spent at the check itself";
    if (c.guide) {
      EXPECT_TRUE(w.recorder().skills.empty());
      // The two runs end at 1.45 s and 1.55 s, on either side of the 1.5 s delay.
      w.world().RunFor(1.45);
      EXPECT_TRUE(w.recorder().skills.empty()) << "the tutorial waits 1.5 s";
      w.world().RunFor(0.1);
    }
    EXPECT_EQ(w.recorder().skills, c.fires ? std::vector<int>{2} : std::vector<int>{})
        << c.guide << " " << c.units;
    EXPECT_EQ(w.recorder().done, c.fires ? std::vector<BlockType>{kBlue} : std::vector<BlockType>{});
  }
}

TEST(EnergyMgrCheck, TheMeterEffectPlaysOnlyWhenASparkFlewSinceTheLastCheck) {
  MeterWorld w(10);
  const candrel::ObjectPool* effects = w.scene().gamePools->energyDoneParticlesPool;
  // Counted before anything happens, so the test depends on the increase and not on how many
  // effects the pool starts with.
  const size_t idle = ActiveObjects(effects).size();
  w.Add(kRed, 2);
  w.Check();
  EXPECT_EQ(ActiveObjects(effects).size(), idle) << "units without a spark";
  EXPECT_TRUE(w.sounds().empty());

  // The check follows at once, with the spark still in the air: launching it is enough to earn the
  // effect, and landing is not needed.
  w.energy().BlockEffect(w.scene().gamePools->blockEnergyParticlesPool->GetObject(), {1, 1, 0}, [] {});
  w.Check();
  const std::vector<engine::Node*> shown = ActiveObjects(effects);
  ASSERT_EQ(shown.size(), idle + 1);
  engine::Node* effect = shown.back();
  ExpectAt(effect, w.energy().eVector3);
  EXPECT_TRUE(effect->Find("LightEffect")->activeSelf());
  EXPECT_EQ(w.sounds(), std::vector<std::string>{"Sound/Match/power_add"});
  // Stops at 0.75 s and then 0.85 s, around the moment the light goes out.
  w.world().RunFor(0.75);
  EXPECT_TRUE(effect->Find("LightEffect")->activeSelf());
  w.world().RunFor(0.1);
  EXPECT_FALSE(effect->Find("LightEffect")->activeSelf()) << "the light goes out after 0.8 s";

  w.Check();
  EXPECT_EQ(w.sounds().size(), 1u) << "the spark was already paid for";
}

TEST(EnergyMgrSpark, ASparkLandsOnTheMeterIn08RealSecondsAndCallsBack) {
  MeterWorld w(10);
  // On scaled time the flight would last 0.8 / 0.25 = 3.2 s, so a landing within 0.82 s shows that
  // it runs on real time.
  w.world().engine().SetTimeScale(0.25f);  // the flight ignores the game's time scale
  engine::Node* spark = w.scene().gamePools->blockEnergyParticlesPool->GetObject();
  const engine::Vec3 from{1, 2, 0};
  int landed = 0;
  w.energy().BlockEffect(spark, from, [&] { ++landed; });
  ExpectAt(spark, from);
  EXPECT_TRUE(spark->Find("Trail")->activeSelf());
  EXPECT_TRUE(w.energy().IsPlayEffect);
  w.world().RunFor(0.4);
  EXPECT_EQ(landed, 0);
  // The curve bows towards the control point below and left of the start, so half-way the spark is
  // off the straight line, on that side.
  const engine::Vec3 to = w.energy().eVector3, at = spark->position();
  // Cross products with the line from start to target: the sign tells the side, and zero means on
  // the line. The first uses the spark's offset from the start, the second the direction (-1, -1)
  // towards the control point. Their product is positive when both lie on the same side, whichever
  // way the target lies.
  const float side = (to.x - from.x) * (at.y - from.y) - (to.y - from.y) * (at.x - from.x);
  const float control = (to.x - from.x) * (-1.0f) - (to.y - from.y) * (-1.0f);
  EXPECT_GT(side * control, 0) << "not on the straight line";
  w.world().RunFor(0.42);
  EXPECT_EQ(landed, 1);
  ExpectAt(spark, to);
}

/// The frame the fill picture shows, from its picture path ".../{colour}/{1..10}".
int FrameOf(const candrel::EnergyAnim& fill) {
  // Files count from 1 and frames from 0, so a path ending in "/4" is frame 3.
  const std::string& s = fill.image->sprite;
  return std::stoi(s.substr(s.rfind('/') + 1)) - 1;
}

/// Sets the value and records each frame the picture shows, with the time it showed up.
std::vector<std::pair<int, double>> Play(MeterWorld& w, int value) {
  // One second in 60 steps, which is ample for the ten frames at 30 ms each. A frame is noted when
  // it differs from the last one noted, and the first entry is what shows right after SetValue,
  // before time passes.
  std::vector<std::pair<int, double>> shown;
  w.fill().SetValue(value);
  double t = 0;
  shown.emplace_back(FrameOf(w.fill()), t);
  for (int i = 0; i < 60; ++i) {
    w.world().Step(1.0f / 60);
    t += 1.0 / 60;
    if (FrameOf(w.fill()) != shown.back().first) shown.emplace_back(FrameOf(w.fill()), t);
  }
  return shown;
}

TEST(EnergyAnimFill, FramesStepEvery30MsUpToTheValuesFrameAndTheLastUnitShowsFull) {
  // One frame stands for threshold / 10 units, rounded down but at least 1, and the last frame is
  // value / units - 1, not below 0. At threshold 30, 14 units give 14 / 3 = 4 and end on frame 3,
  // while 20 give 6 and end on frame 5. At threshold 5, 4 units end on frame 3; the fifth would be
  // frame 4, but a full meter jumps to frame 9.
  const struct {
    int threshold;
    std::vector<int> values;
    std::vector<std::vector<int>> frames;  // per value
  } cases[] = {
      {30, {14}, {{0, 1, 2, 3}}},                      // 3 units a frame
      {5, {4, 5}, {{0, 1, 2, 3}, {3, 9}}},             // 5/10 rounds to 0, raised to 1 unit a frame
      {30, {0}, {{0}}},                                // frame 0 shows even for no units
      {30, {20, 9}, {{0, 1, 2, 3, 4, 5}, {0, 1, 2}}},  // a lower value starts over
      {10, {40}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},    // held at the threshold
  };
  for (const auto& c : cases) {
    // The values of a case play on the same meter, so the second run starts from what the first
    // left: 5 after 4 goes on from frame 3, while 9 after 20 begins again at 0.
    MeterWorld w(c.threshold);
    w.fill().SetBlockType(kBlue);
    w.fill().SetMaxValue(c.threshold);
    for (size_t v = 0; v < c.values.size(); ++v) {
      const auto shown = Play(w, c.values[v]);
      std::vector<int> frames;
      for (size_t i = 0; i < shown.size(); ++i) {
        frames.push_back(shown[i].first);
        if (i > 0) {
          // The small allowance covers rounding in the summed step times.
          EXPECT_GE(shown[i].second - shown[i - 1].second, 0.03 - 1e-9) << c.threshold;
        }
      }
      EXPECT_EQ(frames, c.frames[v]) << "threshold " << c.threshold << ", value " << c.values[v];
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(w.fill().image->sprite.rfind("Sprites/Energy/2/", 0), 0u) << "blue's frames";
  }
}

// At threshold 5 one frame is one unit, so 3 units stop on frame 2 and the water takes the height
// with that index. A full meter hides the water and puts it back at height 0, and a later value
// below full has to bring it back.
TEST(EnergyAnimFill, TheWaterFollowsTheFrameAndHidesWhenTheMeterIsFull) {
  MeterWorld w(5);
  w.fill().SetBlockType(BlockType::Block4);
  w.fill().SetMaxValue(5);
  candrel::WaterAnim& water = *w.fill().water;
  EXPECT_EQ(water.GetComponent<engine::Image>()->sprite, "Sprites/Energy/Water/4");
  Play(w, 3);
  EXPECT_TRUE(water.node()->activeSelf());
  EXPECT_FLOAT_EQ(water.node()->localPosition().y, candrel::WaterAnim::LOCATION_Y[2]);
  Play(w, 5);
  EXPECT_FALSE(water.node()->activeSelf());
  EXPECT_FLOAT_EQ(water.node()->localPosition().y, candrel::WaterAnim::LOCATION_Y[0]);
  Play(w, 0);
  EXPECT_TRUE(water.node()->activeSelf());
}

TEST(EnergyMeter, EachSetUpPreviewsTheNextColourOfTheOrder) {
  MeterWorld w(10);
  // The section is copied and the copy changed, so the configuration object that others may hold
  // keeps its order.
  auto blast = std::make_shared<candrel::CommBlast_Section>(*candrel::GameMgr::Instance().BlastSection());
  blast->power_piece_order = {3, 7, 5};
  candrel::GameMgr::Instance().blastSection = blast;
  // Setting up the world may already have used entries of the order, so the walk is put back to
  // its start.
  w.meter().idx = 0;
  const struct {
    const char* msg;
    BlockType colour;
    int picture;
  } cases[] = {
      {candrel::MsgNameDefine::MSG_ENERGY_UI_INIT, BlockType::Block3, 3},
      {candrel::MsgNameDefine::MSG_ENERGY_UI_INIT, kBlue, 2},  // 7 is no colour
      {candrel::MsgNameDefine::MSG_GUIDE_DONE, BlockType::Block5, 5},
      {candrel::MsgNameDefine::MSG_ENERGY_UI_INIT, BlockType::Block3, 3},  // round again
  };
  // These units are still held during the set-ups below, which show 0 all the same: a set-up
  // previews a colour and does not look at what is queued.
  w.Add(kRed, 4);
  for (const auto& c : cases) {
    candrel::MsgDispatcher::SendMsg(nullptr, c.msg);
    EXPECT_EQ(w.fill().m_BlockType, c.colour) << c.picture;
    EXPECT_EQ(w.fill().m_Value, 0);
    EXPECT_EQ(w.meter().text->text, "0/10");
    EXPECT_EQ(w.meter().foreground->sprite,
              "Sprites/Energy/img_energy_foreground_" + std::to_string(c.picture));
  }
}

// First Block5 has 2 units and red 3, so red leads with "3/4" and nothing fires. Four more give
// Block5 6 units, which takes the lead and fires, while the text and the fill value are held at 4.
TEST(EnergyMeter, ARefreshShowsTheLeaderCappedAtTheThresholdAndAnEmptyMeterStays) {
  MeterWorld w(4);
  const std::string before = w.meter().text->text;
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_ENERGY_UI_REFRESH);
  EXPECT_EQ(w.meter().text->text, before) << "no units held";
  w.Add(BlockType::Block5, 2);
  w.Add(kRed, 3);
  w.Check();
  EXPECT_EQ(w.meter().text->text, "3/4");
  EXPECT_EQ(w.fill().m_BlockType, kRed);
  EXPECT_EQ(w.meter().foreground->sprite, "Sprites/Energy/img_energy_foreground_1");
  w.Add(BlockType::Block5, 4);
  w.Check();  // the refresh comes before the firing empties the meter
  EXPECT_EQ(w.recorder().skills, std::vector<int>{5});
  EXPECT_EQ(w.meter().text->text, "4/4") << "6 units show as the threshold";
  EXPECT_EQ(w.fill().m_Value, 4);
  EXPECT_EQ(w.fill().m_BlockType, BlockType::Block5);
  EXPECT_EQ(w.meter().foreground->sprite, "Sprites/Energy/img_energy_foreground_5");
}

// Both cases clear the same 4 tiles. In the tutorial they pass its threshold of 3, which takes the
// place of the 10 in the section, and the skill waits 1.5 s. In normal play they exactly meet the
// 4 asked for, and the skill comes with the check.
TEST(EnergyOnTheBoard, ClearedTilesSparkToTheMeterAndTheMoveFiresTheSkill) {
  // The tutorial's scripted clear of the L at cell 5 (4 tiles of colour 0) while the tutorial runs,
  // and the player's own tap on the same board once it is over.
  const struct {
    bool guide;
    int piecesForPk;
    const char* full;
    double fireDelay;
  } cases[] = {{true, 10, "3/3", 1.5}, {false, 4, "4/4", 0}};
  for (const auto& c : cases) {
    MeterWorld w(c.piecesForPk);
    candrel::GameScene& s = w.scene();
    ASSERT_EQ(w.world().ColourAt(5), 0);
    EXPECT_EQ(w.meter().text->text, c.guide ? "0/10" : "0/4") << "set up before the tutorial flag";
    // The flag is set after the world, so the first text still names the section's threshold, and
    // the clear below already runs under the tutorial's rules.
    candrel::GameMgr::Instance().IsGuide = c.guide;
    if (c.guide) {
      s.DestroyBlock(s.tileEntities[5]);
    } else {
      w.world().Tap(5);
    }
    // Collected while the sparks fly, so that the same nodes can be checked at the meter later.
    const std::vector<engine::Node*> sparks = ActiveObjects(s.gamePools->blockEnergyParticlesPool);
    EXPECT_EQ(sparks.size(), 4u) << "every tile of the leading colour sends a spark";
    // The units count as soon as the tiles clear, before a spark lands. Tile colour 0 on the board
    // is Block1 in the meter.
    EXPECT_EQ(w.energy().Units(kRed), 4);

    w.world().RunFor(0.76);
    EXPECT_TRUE(w.recorder().skills.empty()) << "the check comes 0.8 s into the move";
    // Now 0.86 s into the move, past both the 0.8 s flight and the check, so the sparks have
    // arrived and the meter is full.
    w.world().RunFor(0.1);
    for (engine::Node* spark : sparks) ExpectAt(spark, w.energy().eVector3);
    EXPECT_EQ(w.meter().text->text, c.full);
    EXPECT_EQ(ActiveObjects(s.gamePools->energyDoneParticlesPool).size(), 1u) << "the meter effect";
    if (c.fireDelay > 0) {
      EXPECT_TRUE(w.recorder().skills.empty());
      // The wait counts from the check at 0.8 s, so the skill is due at 2.3 s and this run ends at
      // about 2.41 s.
      w.world().RunFor(c.fireDelay + 0.05);
    }
    EXPECT_EQ(w.recorder().skills, std::vector<int>{1});
    EXPECT_EQ(w.recorder().done, std::vector<BlockType>{kRed});

    // The board answers the firing by starting the meter over a second later, on the next colour.
    w.world().RunFor(1.05);
    // The tutorial case started from "0/10" and now reads "0/3", because this set-up is the first
    // to run with the flag on.
    EXPECT_EQ(w.meter().text->text, c.guide ? "0/3" : "0/4");
    EXPECT_EQ(w.meter().foreground->sprite, "Sprites/Energy/img_energy_foreground_2");
  }
}

}  // namespace
