// The benchmark's run: phases by elapsed time, the kernels and rows each
// phase runs, rates and Marks, and the panel's glide.

#include "model/benchmarkrun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_benchmarkrun {

namespace {

// Records one kernel call from the runner hook. It holds the kernel's name, whether the call
// opened or closed its chain, and a snapshot of its parameter rows.
struct SCall
{
    std::string name;
    bool first, last;
    std::vector<std::vector<float>> rows; // the first two values of p[0..7]
};

class BenchmarkRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // s_Runner is static, so the recorder is installed for each test and reset to nullptr in
        // TearDown. It copies values from the parameter rows at call time, because the rows change
        // with the elapsed time.
        CBenchmarkRun::s_Runner = [this](const char *name, uint16_t *, MP_Params &r, bool first, bool last) {
            SCall c{name, first, last, {}};
            for (int i = 0; i < 8; ++i)
                c.rows.push_back({r.p[i][0], r.p[i][1]});
            m_Calls.push_back(c);
        };
    }
    void TearDown() override { CBenchmarkRun::s_Runner = nullptr; }
    // The marks make chain edges visible: "X<" opened a chain, "X>" closed it, and "X<>" is a
    // chain of one kernel.
    std::vector<std::string> namesAt(double e)
    {
        m_Calls.clear();
        m_Run.RunKernels(e, m_Panel.data());
        std::vector<std::string> names;
        for (const SCall &c : m_Calls)
            names.push_back(c.name + (c.first ? "<" : "") + (c.last ? ">" : ""));
        return names;
    }

    CBenchmarkRun m_Run;
    // A 512 × 512 panel with three uint16 values per pixel.
    std::vector<uint16_t> m_Panel = std::vector<uint16_t>(512 * 512 * 3);
    std::vector<SCall> m_Calls;
};

using Names = std::vector<std::string>;

} // namespace

// Phases span 10000 ms each. A time inside a phase runs that phase's chain, and a time exactly on
// a boundary runs nothing. 60000 lies past the last boundary and still runs rotate and warp.
TEST_F(BenchmarkRunTest, EachPhaseRunsItsChain)
{
    EXPECT_EQ(namesAt(5000.0),
              (Names{"MP_calcPixelPlastics<", "MP_calcPixelColorIntensity", "MP_calcPixelSharpen>"}));
    EXPECT_EQ(namesAt(15000.0), (Names{"MP_calcPixelRotate<", "MP_calcPixelLensCorrection>"}));
    EXPECT_EQ(namesAt(25000.0),
              (Names{"MP_calcPixelLocalContrast<", "MP_calcPixelColorContrast", "MP_calcPixelSharpen>"}));
    EXPECT_EQ(namesAt(35000.0),
              (Names{"MP_calcPixelColorIntensity<", "MP_calcPixelHueShift", "MP_calcPixelSharpen>"}));
    EXPECT_EQ(namesAt(45000.0), (Names{"MP_calcPixelPencilPaint<>"}));
    EXPECT_EQ(namesAt(60000.0), (Names{"MP_calcPixelRotate<", "MP_calcPixelWarp>"}));
    for (double bound : {0.0, 10000.0, 20000.0, 30000.0, 40000.0, 50000.0})
        EXPECT_TRUE(namesAt(bound).empty()) << bound;
    m_Calls.clear();
    m_Run.RunKernels(5000.0, nullptr); // no panel: nothing runs
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(BenchmarkRunTest, TheRowsMoveWithTime)
{
    namesAt(5000.0);
    ASSERT_EQ(m_Calls.size(), 3u);
    const SCall &plastics = m_Calls[0];
    EXPECT_FLOAT_EQ(plastics.rows[0][0], 0.6f);
    // The rows follow sine and cosine waves of the elapsed time, so a different time gives
    // different values.
    EXPECT_FLOAT_EQ(plastics.rows[1][0], 0.85f + 0.15f * std::sin(static_cast<float>(0.0017 * 5000.0)));
    EXPECT_FLOAT_EQ(plastics.rows[2][1], 0.5f + 0.5f * std::cos(static_cast<float>(0.0009 * 5000.0)));
    EXPECT_EQ(plastics.rows[3][0], 0.0f);   // normal blend
    EXPECT_EQ(plastics.rows[3][1], 100.0f); // at full opacity
    EXPECT_EQ(plastics.rows[4][0], 0.0f);   // no masks
    EXPECT_EQ(m_Calls[2].rows[0][0], 0.75f);
    namesAt(35000.0);
    EXPECT_FLOAT_EQ(m_Calls[1].rows[5][0], 0.5f + 0.35f * std::sin(static_cast<float>(0.0016 * 35000.0)));
    EXPECT_EQ(m_Calls[1].rows[6][1], 100.0f);
}

TEST(BenchmarkRun, RatesAndMarks)
{
    CBenchmarkRun run;
    // A rate is computed from ticks and time; an empty tally rates 0.
    EXPECT_NEAR(CBenchmarkRun::Rate({4.0f, 200.0f}), 10.49f, 0.005f);
    EXPECT_NEAR(CBenchmarkRun::Rate({1.0f, 100.0f}), 5.24f, 0.005f);
    EXPECT_EQ(CBenchmarkRun::Rate({}), 0.0f);
    // The ticks at 5000 and 6000 both fall in phase 1, giving 2 ticks and 100 time. The tick at
    // 15000 falls in phase 2.
    run.Tally(5000.0, 50.0f);
    run.Tally(6000.0, 50.0f);
    run.Tally(10000.0, 999.0f); // a bound counts nowhere
    run.Tally(15000.0, 100.0f);
    run.Tally(55000.0, 1.0f); // the closing animation is untimed
    EXPECT_EQ(run.PhaseTally(1).m_fTicks, 2.0f);
    EXPECT_EQ(run.PhaseTally(2).m_fTime, 100.0f);
    // Marks is 10 × the sum of the timed phases' rates. The boundary and closing ticks add
    // nothing.
    EXPECT_FLOAT_EQ(run.Marks(), 10.0f * (CBenchmarkRun::Rate({2.0f, 100.0f}) + CBenchmarkRun::Rate({1.0f, 100.0f})));
    run.Reset();
    EXPECT_EQ(run.Marks(), 0.0f);
}

TEST(BenchmarkRun, ThePanelGlidesToItsTarget)
{
    // A no-op runner lets RunKernels update only the scroll state; it is reset to nullptr at the
    // end.
    CBenchmarkRun::s_Runner = [](const char *, uint16_t *, MP_Params &, bool, bool) {};
    CBenchmarkRun run;
    std::vector<uint16_t> panel(512 * 512 * 3);
    run.RunKernels(15000.0, panel.data());
    EXPECT_EQ(run.ScrollTargetNow(), 512.0f);
    // A step of 10 moves 5 % of the 512 target, which is 25.6. A tiny step still moves one whole
    // pixel, and an oversized step stops at the target.
    run.MoveScroll(15000.0, 10.0f); // 5 % of 512
    EXPECT_FLOAT_EQ(run.Scroll(), 25.6f);
    run.MoveScroll(15000.0, 0.001f); // at least a pixel
    EXPECT_FLOAT_EQ(run.Scroll(), 26.6f);
    run.MoveScroll(15000.0, 1000.0f); // never past the target
    EXPECT_EQ(run.Scroll(), 512.0f);
    run.RunKernels(50000.0 + 1000.0, panel.data());
    // At 1000 ms past 50000, RunKernels sets the scroll directly to this cosine of the time.
    EXPECT_FLOAT_EQ(run.Scroll(), 2047.0f * (0.5f + 0.5f * std::cos(0.057f)));
    CBenchmarkRun::s_Runner = nullptr;
}

} // namespace test_benchmarkrun
