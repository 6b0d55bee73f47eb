// Sequence playback model: speed ranges and defaults by picture count, the
// position's pairs and fractions, the timer step's turns and wraps, and the
// mode names.

#include "model/sequenceplay.h"

#include <gtest/gtest.h>

// Each row gives a picture count and the speed range and default Init should derive from it. In
// the first three rows the default is 0.4 × n (2 → 0.8, 5 → 2, 100 → 40). For n = 5000 the default
// equals the 500 top of the range.
TEST(SequencePlayParam, SpeedRangeAndDefaultFollowThePictureCount)
{
    const struct
    {
        int n;
        float min, max, def;
    } cases[] = {{2, 0.2f, 5.0f, 0.8f}, {5, 0.4f, 10.0f, 2.0f}, {100, 1.0f, 200.0f, 40.0f},
                 {5000, 1.0f, 500.0f, 500.0f}};
    for (const auto &c : cases) {
        // A fresh object starts at speed 0, so the Init below replaces that speed with the default
        // rather than clamping it.
        SPlayParam p;
        EXPECT_EQ(p.m_fSpeed, 0.0f);
        p.Init(c.n);
        EXPECT_FLOAT_EQ(p.m_fSpeedMin, c.min) << c.n;
        EXPECT_FLOAT_EQ(p.m_fSpeedMax, c.max) << c.n;
        EXPECT_FLOAT_EQ(p.m_fSpeedDefault, c.def) << c.n;
        EXPECT_FLOAT_EQ(p.m_fSpeed, c.def) << c.n; // the first Init after Reset
    }
    // A user speed survives later Inits, clamped into the new range; n <= 1 resets.
    SPlayParam p;
    // The speed 150 lies inside the 1..200 range of 100 pictures. Init(5) narrows the range to
    // 0.4..10, so the speed is clamped down to 10.
    p.Init(100);
    p.m_fSpeed = 150.0f;
    p.Init(5);
    EXPECT_FLOAT_EQ(p.m_fSpeed, 10.0f);
    // Position and mode are moved off their reset values first, so the checks below show that
    // Init(1) resets all three fields.
    p.m_fPosition = 0.4f;
    p.SetPlayMode(SPlayParam::ePM_FORWARD);
    p.Init(1);
    EXPECT_EQ(p.m_fSpeed, 0.0f);
    EXPECT_EQ(p.m_fPosition, 0.0f);
    EXPECT_EQ(p.m_eMode, SPlayParam::ePM_PINGPONG);
}

TEST(SequencePlayParam, DefaultsModesAndPercent)
{
    SPlayParam p;
    EXPECT_TRUE(p.m_bImageBlend);
    EXPECT_EQ(p.m_fDirection, 1.0f);
    EXPECT_FLOAT_EQ(p.m_fWeightBlend, 0.75f);
    p.Init(100); // range 1..200: 1 % is 1.99
    // The default for 100 pictures is 40 and 1 % of the range is 1.99. A speed of 41.9 is off by
    // 1.9, which still counts as default. A speed of 42.1 is off by 2.1, which does not. Position
    // and direction play no part in the check.
    p.m_fSpeed = 41.9f;
    p.m_fPosition = 0.7f;
    p.m_fDirection = -1.0f;
    EXPECT_TRUE(p.IsDefault());
    p.m_fSpeed = 42.1f;
    EXPECT_FALSE(p.IsDefault());
    // SetDefault touches only the speed: the position and the backward direction set above survive
    // it.
    p.SetDefault();
    EXPECT_TRUE(p.IsDefault());
    EXPECT_FLOAT_EQ(p.m_fPosition, 0.7f);
    EXPECT_EQ(p.m_fDirection, -1.0f); // ping-pong keeps the backward run
    // Choosing no mode stops the run with direction 0, and ping-pong restarts it forward.
    p.SetPlayMode(SPlayParam::ePM_NONE);
    EXPECT_EQ(p.m_fDirection, 0.0f);
    p.SetPlayMode(SPlayParam::ePM_PINGPONG);
    EXPECT_EQ(p.m_fDirection, 1.0f);

    // The mapping is linear over min..max: (100.5 − 1) / (200 − 1) = 0.5, and the inverse gives 1
    // + 0.5 × 199 = 100.5. Values outside the range clamp, so 900 gives 1 and −3 gives the minimum
    // speed.
    EXPECT_FLOAT_EQ(p.SpeedToPercent(100.5f), 0.5f);
    EXPECT_FLOAT_EQ(p.SpeedToPercent(900.0f), 1.0f);
    EXPECT_FLOAT_EQ(p.PercentToSpeed(0.5f), 100.5f);
    EXPECT_FLOAT_EQ(p.PercentToSpeed(-3.0f), 1.0f);
    // With the maximum below the minimum the range is negative, and the conversion is expected to
    // give 0 instead of dividing by it.
    p.m_fSpeedMax = p.m_fSpeedMin - 1.0f;
    EXPECT_EQ(p.SpeedToPercent(5.0f), 0.0f);

    // ToString and FromString must agree for all four modes. Any string FromString does not
    // recognize yields ePM_NONE.
    for (auto mode : {SPlayParam::ePM_PINGPONG, SPlayParam::ePM_FORWARD, SPlayParam::ePM_BACKWARD,
                      SPlayParam::ePM_NONE})
        EXPECT_EQ(SPlayParam::FromString(SPlayParam::ToString(mode)), mode);
    EXPECT_EQ(SPlayParam::FromString("epm_forward"), SPlayParam::ePM_NONE);
    EXPECT_EQ(SPlayParam::FromString("loop"), SPlayParam::ePM_NONE);
}

namespace {

struct SMetricCase
{
    float position;
    unsigned int first, next;
    float fraction;
};

// The helper builds a metric over n pictures and checks the step count n × 255 − 254 and the step
// scale 0.001 / n. It then checks the pair and blend for each position. For n = 2 that is 256
// steps, for n = 5 1021 steps and for n = 100 25246 steps.
void expectPairs(int n, std::initializer_list<SMetricCase> cases)
{
    SSequenceMetric m;
    // The picture count is given as a callback. The shrink case below shows that Update reads it
    // again rather than keeping the count passed to Init.
    m.SetPictureCount([n] { return n; });
    m.Init(n);
    EXPECT_EQ(m.m_uiSteps, static_cast<unsigned int>(n * 255 - 254));
    EXPECT_FLOAT_EQ(m.m_fStepScale, 0.001f / static_cast<float>(n));
    for (const auto &c : cases) {
        m.Update(c.position);
        EXPECT_EQ(m.m_uiImageIdx, c.first) << n << " @ " << c.position;
        EXPECT_EQ(m.m_uiNextImageIdx, c.next) << n << " @ " << c.position;
        EXPECT_FLOAT_EQ(m.m_fBlend, c.fraction) << n << " @ " << c.position;
        EXPECT_TRUE(m.IsValid());
    }
}

} // namespace

TEST(SequenceMetric, PositionsMapToPairsAndFractions)
{
    // With 256 steps, position 254/256 is step 254 and blends 254/256. Step 255 gives a blend of
    // exactly 1. The last picture is never the first of a pair, so position 1.0 stays on pair (0,
    // 1).
    expectPairs(2, {{0.0f, 0, 1, 0.0f}, {254.0f / 256.0f, 0, 1, 254.0f / 256.0f}, {255.5f / 256.0f, 0, 1, 1.0f},
                    {1.0f, 0, 1, 1.0f}});
    // Each pair covers 255 steps. Position 0.1 × 1021 = 102.1 falls on step 102, so the blend is
    // 102/256 = 0.3984375. Position 0.25 gives 255.25, the start of pair (1, 2). Position 0.999
    // gives 1019.979, which is 254 steps into pair (3, 4).
    expectPairs(5, {{0.0f, 0, 1, 0.0f}, {0.1f, 0, 1, 0.3984375f}, {0.25f, 1, 2, 0.0f},
                    {0.999f, 3, 4, 254.0f / 256.0f}, {0.9995f, 3, 4, 1.0f}, {1.0f, 3, 4, 1.0f}});
    // n = 100, steps 25246: a = steps - 2 gives 254/256, the top two steps 1.
    expectPairs(100, {{0.5f, 49, 50, 128.0f / 256.0f}, {25244.5f / 25246.0f, 98, 99, 254.0f / 256.0f},
                      {25245.5f / 25246.0f, 98, 99, 1.0f}, {1.0f, 98, 99, 1.0f}});
}

TEST(SequenceMetric, NoSeriesOrOnePictureShowsNothing)
{
    for (int n : {0, 1}) {
        SSequenceMetric m;
        // For n = 0 no count callback is set at all, so the metric has no series to read.
        if (n)
            m.SetPictureCount([] { return 1; });
        m.Init(n);
        m.Update(0.5f);
        // An index past the series is not taken: both indices stay 0.
        m.SetImageIdx(3);
        EXPECT_EQ(m.m_uiSteps, 0u);
        EXPECT_EQ(m.m_uiImageIdx, 0u);
        EXPECT_EQ(m.m_uiNextImageIdx, 0u);
        EXPECT_FALSE(m.IsValid());
        // Index 0 is valid only when there is one picture to show.
        EXPECT_EQ(m.IsIdxValid(0), n == 1);
    }
    // A series that shrank since Init still yields indices inside it.
    int n = 5;
    // Init sees five pictures, but the series has three by the time Update runs. The position 0.9
    // is expected to land on the last pair of three, (1, 2), fully blended.
    SSequenceMetric m;
    m.SetPictureCount([&n] { return n; });
    m.Init(5);
    n = 3;
    m.Update(0.9f);
    EXPECT_EQ(m.m_uiImageIdx, 1u);
    EXPECT_EQ(m.m_uiNextImageIdx, 2u);
    EXPECT_EQ(m.m_fBlend, 1.0f);
}

TEST(SequenceTimerStep, PingPongTurnsOtherModesWrap)
{
    // This equals the metric's step scale for five pictures, 0.0002.
    const float scale = 0.001f / 5.0f; // n = 5
    SPlayParam p;
    p.Init(5); // speed 2: 0.4 of the position per second
    p.m_fPosition = 0.99f;
    // One call moves the position by speed × scale × time: 2 × 0.0002 × 100 = 0.04. From 0.99 that
    // passes 1, so ping-pong stops at exactly 1 and turns the direction to −1. The next call then
    // comes back to 0.96.
    p.Advance(scale, 100.0f);
    EXPECT_EQ(p.m_fPosition, 1.0f);
    EXPECT_EQ(p.m_fDirection, -1.0f);
    p.Advance(scale, 100.0f);
    EXPECT_FLOAT_EQ(p.m_fPosition, 0.96f);

    // Forward and backward runs do not stop at the end they pass. 0.99 + 0.04 wraps to 0, and 0.01
    // − 0.04 wraps to 1.
    p.SetPlayMode(SPlayParam::ePM_FORWARD);
    p.m_fPosition = 0.99f;
    p.Advance(scale, 100.0f);
    EXPECT_EQ(p.m_fPosition, 0.0f);
    p.SetPlayMode(SPlayParam::ePM_BACKWARD);
    p.m_fPosition = 0.01f;
    p.Advance(scale, 100.0f);
    EXPECT_EQ(p.m_fPosition, 1.0f);
    // Ping-pong is left with the direction at −1 from the turn above. SetPlayMode(ePM_NONE) sets
    // the direction to 0, so the position stays at 0.3.
    p.SetPlayMode(SPlayParam::ePM_NONE);
    p.m_fPosition = 0.3f;
    p.Advance(scale, 100.0f);
    EXPECT_EQ(p.m_fPosition, 0.3f);

    // The accumulator collects time across calls. After the second 30 the redraw is due, and 10 of
    // the 60 stay in the accumulator for the next round.
    float accumulator = 0.0f;
    EXPECT_FALSE(MP_sequenceRedrawDue(accumulator, 30.0f));
    EXPECT_TRUE(MP_sequenceRedrawDue(accumulator, 30.0f));
    EXPECT_FLOAT_EQ(accumulator, 10.0f);
}
