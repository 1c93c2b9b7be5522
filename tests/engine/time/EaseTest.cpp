/*
 * Checks the easing function against tables of values worked out independently, so an error in a
 * formula cannot hide in its own test. Each table row names a curve and its expected values, and
 * the loops match those by index to a list of sample times. Separate tests fix what the samples
 * leave open: exact end points, time outside 0 to 1, and how the two optional parameters act on
 * the Back, Elastic and Flash curves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/time/Ease.h"

namespace {

using engine::Ease;
using engine::Evaluate;

// Wide enough for float arithmetic and the tables' seven decimals, yet far below the gap between
// neighbouring curves at most sample times.
constexpr float kTol = 1e-5f;
// The times are mirrored around 0.5, so an In curve and its Out partner can be checked by eye:
// InQuad gives 0.01 at 0.1 and OutQuad 0.99 at 0.9.
constexpr std::array<float, 5> kTimes = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

struct Curve {
  Ease ease;
  std::array<double, 5> at;  // values at kTimes
};

// Worked out separately from Penner's equations in their (t, b, c, d) form with b = 0, c = 1, d = 1
// (Back s = 1.70158, Elastic a = 1 with p = 0.3, or 0.45 for InOut).
const Curve kPenner[] = {
    {Ease::Linear, {0.1000000, 0.2500000, 0.5000000, 0.7500000, 0.9000000}},
    {Ease::InSine, {0.0123117, 0.0761205, 0.2928932, 0.6173166, 0.8435655}},
    {Ease::OutSine, {0.1564345, 0.3826834, 0.7071068, 0.9238795, 0.9876883}},
    {Ease::InOutSine, {0.0244717, 0.1464466, 0.5000000, 0.8535534, 0.9755283}},
    {Ease::InQuad, {0.0100000, 0.0625000, 0.2500000, 0.5625000, 0.8100000}},
    {Ease::OutQuad, {0.1900000, 0.4375000, 0.7500000, 0.9375000, 0.9900000}},
    {Ease::InOutQuad, {0.0200000, 0.1250000, 0.5000000, 0.8750000, 0.9800000}},
    {Ease::InCubic, {0.0010000, 0.0156250, 0.1250000, 0.4218750, 0.7290000}},
    {Ease::OutCubic, {0.2710000, 0.5781250, 0.8750000, 0.9843750, 0.9990000}},
    {Ease::InOutCubic, {0.0040000, 0.0625000, 0.5000000, 0.9375000, 0.9960000}},
    {Ease::InQuart, {0.0001000, 0.0039062, 0.0625000, 0.3164062, 0.6561000}},
    {Ease::OutQuart, {0.3439000, 0.6835938, 0.9375000, 0.9960938, 0.9999000}},
    {Ease::InOutQuart, {0.0008000, 0.0312500, 0.5000000, 0.9687500, 0.9992000}},
    {Ease::InQuint, {0.0000100, 0.0009766, 0.0312500, 0.2373047, 0.5904900}},
    {Ease::OutQuint, {0.4095100, 0.7626953, 0.9687500, 0.9990234, 0.9999900}},
    {Ease::InOutQuint, {0.0001600, 0.0156250, 0.5000000, 0.9843750, 0.9998400}},
    {Ease::InExpo, {0.0019531, 0.0055243, 0.0312500, 0.1767767, 0.5000000}},
    {Ease::OutExpo, {0.5000000, 0.8232233, 0.9687500, 0.9944757, 0.9980469}},
    {Ease::InOutExpo, {0.0019531, 0.0156250, 0.5000000, 0.9843750, 0.9980469}},
    {Ease::InCirc, {0.0050126, 0.0317542, 0.1339746, 0.3385622, 0.5641101}},
    {Ease::OutCirc, {0.4358899, 0.6614378, 0.8660254, 0.9682458, 0.9949874}},
    {Ease::InOutCirc, {0.0101021, 0.0669873, 0.5000000, 0.9330127, 0.9898979}},
    {Ease::InBack, {-0.0143142, -0.0641366, -0.0876975, 0.1825903, 0.5911720}},
    {Ease::OutBack, {0.4088280, 0.8174097, 1.0876975, 1.0641366, 1.0143142}},
    {Ease::InOutBack, {-0.0375186, -0.0996818, 0.5000000, 1.0996818, 1.0375186}},
    {Ease::InElastic, {0.0019531, -0.0055243, -0.0156250, 0.0883883, -0.2500000}},
    {Ease::OutElastic, {1.2500000, 0.9116117, 1.0156250, 1.0055243, 0.9980469}},
    {Ease::InOutElastic, {0.0003392, 0.0119694, 0.5000000, 0.9880306, 0.9996608}},
    {Ease::InBounce, {0.0118750, 0.0273438, 0.2343750, 0.5273438, 0.9243750}},
    {Ease::OutBounce, {0.0756250, 0.4726562, 0.7656250, 0.9726562, 0.9881250}},
    {Ease::InOutBounce, {0.0300000, 0.1171875, 0.5000000, 0.8828125, 0.9700000}},
};

TEST(Ease, PennerCurvesMatchKnownValues) {
  for (const Curve& c : kPenner) {
    for (size_t i = 0; i < kTimes.size(); ++i) {
      EXPECT_NEAR(Evaluate(c.ease, kTimes[i]), c.at[i], kTol)
          << engine::EaseName(c.ease) << " at " << kTimes[i];
    }
  }
}

// The ends are compared exactly because some closed forms miss them. InExpo's 2^(10(t − 1)) is
// about 0.00098 at t = 0, so an animation using it raw would start slightly off its first value.
TEST(Ease, EveryPennerCurveStartsAtZeroAndEndsAtOneExactly) {
  for (const Curve& c : kPenner) {
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << engine::EaseName(c.ease);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << engine::EaseName(c.ease);
  }
  // Counts on the Penner curves being numbered from 0 with InOutBounce last. A curve added among
  // them without a table row makes this fail.
  EXPECT_EQ(sizeof(kPenner) / sizeof(kPenner[0]), static_cast<size_t>(Ease::InOutBounce) + 1)
      << "the table covers every Penner curve";
}

TEST(Ease, TimeOutsideTheUnitRangeIsClamped) {
  // Time is clamped, not the result: Back curves leave the 0 to 1 range on purpose in between, as
  // OutBack's 1.0877 at 0.5 shows.
  EXPECT_EQ(Evaluate(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(Ease::InBack, 1.5f), 1.0f);
  // NaN fails ordinary comparisons, so it could slip through a clamp built on them; the rule here
  // is that it counts as the start.
  EXPECT_EQ(Evaluate(Ease::InQuad, NAN), 0.0f);
}

struct Parameterised {
  Ease ease;
  // One slot serves two meanings: the overshoot s for Back curves and the amplitude a for Elastic
  // ones. The Back rows leave the period at 0.
  float overshootOrAmplitude;
  float period;
  float t;
  double expected;
};

// Worked out from the same closed forms: OutBack with s = 3; InElastic with a = 2, p = 0.5 (a >= 1
// shifts by p/2π·asin(1/a)); OutElastic with a = 0.5, p = 0.4 (an amplitude below 1 becomes 1).
const Parameterised kParameterised[] = {
    {Ease::OutBack, 3.0f, 0, 0.1f, 0.5140000},        {Ease::OutBack, 3.0f, 0, 0.5f, 1.2500000},
    {Ease::OutBack, 3.0f, 0, 0.9f, 1.0260000},        {Ease::InElastic, 2.0f, 0.5f, 0.25f, -0.0055243},
    {Ease::InElastic, 2.0f, 0.5f, 0.75f, -0.1767767}, {Ease::InElastic, 2.0f, 0.5f, 0.9f, 0.9781476},
    {Ease::OutElastic, 0.5f, 0.4f, 0.25f, 1.1250000}, {Ease::OutElastic, 0.5f, 0.4f, 0.75f, 0.9960938},
};

TEST(Ease, OvershootAmplitudeAndPeriodShapeTheCurves) {
  for (const Parameterised& c : kParameterised) {
    // Two rows by hand. OutBack with s = 3 at 0.5 is 1 + 0.25 × (4 × -0.5 + 3) = 1.25. OutElastic
    // at 0.25, its amplitude raised to 1, is 1 + 2^-2.5 × sin(135°) = 1.125.
    EXPECT_NEAR(Evaluate(c.ease, c.t, c.overshootOrAmplitude, c.period), c.expected, kTol)
        << engine::EaseName(c.ease) << " at " << c.t;
  }
}

struct FlashCase {
  Ease ease;
  float flashes;
  std::array<double, 7> at;  // at t = 0, 0.1, 0.25, 0.5, 0.75, 0.9, 1
};

// value = e(t)·flash(t) + (1 − e(t))·end·t, flash(t) the ramps up and down, end = 1 for an odd count.
const FlashCase kFlash[] = {
    {Ease::Flash, 1, {0, 0.1, 0.25, 0.5, 0.75, 0.9, 1}},
    {Ease::Flash, 2, {0, 0.2, 0.5, 1.0, 0.5, 0.2, 0}},
    {Ease::Flash, 3, {0, 0.3, 0.75, 0.5, 0.25, 0.7, 1}},
    {Ease::Flash, 4, {0, 0.4, 1.0, 0.0, 1.0, 0.4, 0}},
    {Ease::InFlash, 2, {0, 0.02, 0.125, 0.5, 0.375, 0.18, 0}},
    {Ease::InFlash, 3, {0, 0.12, 0.375, 0.5, 0.375, 0.72, 1}},
    {Ease::OutFlash, 2, {0, 0.18, 0.375, 0.5, 0.125, 0.02, 0}},
    {Ease::OutFlash, 3, {0, 0.28, 0.625, 0.5, 0.625, 0.88, 1}},
    {Ease::InOutFlash, 3, {0, 0.14, 0.5, 0.5, 0.5, 0.86, 1}},
    {Ease::InOutFlash, 4, {0, 0.08, 0.5, 0.0, 0.5, 0.08, 0}},
};

TEST(Ease, FlashBlinksTheGivenNumberOfTimesAndEndsByParity) {
  constexpr std::array<float, 7> ts = {0, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1};
  // The weight e is 1 for Flash, t for InFlash, 1 − t for OutFlash, and for InOutFlash rises to 1
  // at the middle and falls again. InFlash with three at 0.1 is thus 0.1 × 0.3 + 0.9 × 0.1 = 0.12.
  for (const FlashCase& c : kFlash) {
    for (size_t i = 0; i < ts.size(); ++i) {
      EXPECT_NEAR(Evaluate(c.ease, ts[i], c.flashes), c.at[i], kTol)
          << engine::EaseName(c.ease) << " ×" << c.flashes << " at " << ts[i];
    }
  }
}

TEST(Ease, FlashCountIsRoundedAndAtLeastOne) {
  // 2.6 rounds to 3, so both sides evaluate the same curve. With a single ramp the value equals
  // the time, which is why the next two checks expect 0.25.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.25f, 2.6f), Evaluate(Ease::Flash, 0.25f, 3.0f), kTol);
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.25f, 0.0f), 0.25, kTol) << "zero flashes counts as one";
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.25f, -7.0f), 0.25, kTol);
  // An even count ends on a downward ramp, so the curve finishes at 0 and not at 1.
  EXPECT_EQ(Evaluate(Ease::Flash, 1.0f), 0.0f) << "the default parameter rounds to two flashes";
}

}  // namespace
