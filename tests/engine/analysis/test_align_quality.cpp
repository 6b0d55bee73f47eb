/*
 * Checks that each align quality level loads a fixed set of engine search globals and writes
 * exactly one log line naming the level applied. The parametrised test walks levels 0 to 3 plus
 * two out-of-range requests, which both expect level 1's values and log "1". A second test shows
 * that engine start selects level 1 whatever level was set before.
 */
#include "engine/MP_calc.h"
#include "engine/analysis/align.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

// One row of expected globals per requested level; applied is the level the log names, and it
// differs from requested only for the out-of-range rows.
struct AlignLevelCase
{
    unsigned requested;
    int applied;
    int maxpasses;
    float scrollRadius;
    int equalLinesY;
    float maxAngle;
    int angleSteps;
    // Compared against both rotate sampling globals, which must agree at every level.
    int rotateRate;
    float zoomPercent;
    int zoomSteps;
    int detailStop;
};

// gtest calls this to name each parameter in failure output, so a failing case reads "level 4"
// rather than a byte dump.
void PrintTo(const AlignLevelCase &c, std::ostream *os)
{
    *os << "level " << c.requested;
}

class AlignQuality : public ::testing::TestWithParam<AlignLevelCase> {};

TEST_P(AlignQuality, LoadsTheLevelColumnAndLogsTheLevelUsed)
{
    const AlignLevelCase c = GetParam();
    // Capture starts before the call, and the final check expects this single line and nothing
    // else.
    testsupport::LogCapture log;
    MP_UI_SetAlignQualityValues(c.requested);
    EXPECT_EQ(MP_align_mulitpass_maxpasses, c.maxpasses);
    EXPECT_FLOAT_EQ(MP_align_scroll_radius, c.scrollRadius);
    EXPECT_EQ(MP_align_scroll_equallinesy_stop, c.equalLinesY);
    EXPECT_FLOAT_EQ(MP_align_rotate_maxangle, c.maxAngle);
    EXPECT_EQ(MP_align_rotate_anglesteps, c.angleSteps);
    EXPECT_EQ(MP_align_rotate_abtastrate, c.rotateRate);
    EXPECT_EQ(MP_align_rotate_abtastrateC, c.rotateRate);
    EXPECT_FLOAT_EQ(MP_align_zoom_percent, c.zoomPercent);
    EXPECT_EQ(MP_align_zoom_steps, c.zoomSteps);
    EXPECT_EQ(MP_align_detail_equallines_stop, c.detailStop);
    // Shared by every level.
    EXPECT_EQ(MP_align_scroll_equallinesx_stop, INT_MAX);
    EXPECT_EQ(MP_align_scroll_abtastrate, 37);
    EXPECT_FLOAT_EQ(MP_def_pic_min_equality, 0.5f);
    EXPECT_FLOAT_EQ(MP_align_minimum_improvement, 0.001f);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Align Quality: " + std::to_string(c.applied)});
}

// The last two rows request 4 and the largest unsigned value; both expect level 1's column, so any
// request above 3 falls back to level 1.
INSTANTIATE_TEST_SUITE_P(Levels, AlignQuality,
                         ::testing::Values(AlignLevelCase{0, 0, 4, 0.06f, 20, 4.0f, 8, 80, 0.08f, 10, 20},
                                           AlignLevelCase{1, 1, 5, 0.1f, 30, 5.0f, 10, 100, 0.1f, 20, 30},
                                           AlignLevelCase{2, 2, 6, 0.16f, 40, 6.0f, 12, 100, 0.12f, 30, 60},
                                           AlignLevelCase{3, 3, 7, 0.24f, 50, 7.0f, 14, 100, 0.15f, 40, 90},
                                           AlignLevelCase{4, 1, 5, 0.1f, 30, 5.0f, 10, 100, 0.1f, 20, 30},
                                           AlignLevelCase{0xFFFFFFFFu, 1, 5, 0.1f, 30, 5.0f, 10, 100, 0.1f, 20, 30}));

TEST(AlignQualityStart, EngineStartSelectsLevelOne)
{
    // Level 3 is set first so that the checks below can show MP_UI_Init overriding it; capture
    // starts afterwards so only the start's log is examined.
    MP_UI_SetAlignQualityValues(3);
    testsupport::LogCapture log;
    MP_UI_Init("", 2);
    MP_UI_Release();
    EXPECT_EQ(MP_align_mulitpass_maxpasses, 5);
    // Not part of the per-level table; the start sets it to 3.
    EXPECT_EQ(MP_align_zoom_centersteps, 3);
    EXPECT_TRUE(log.contains("Align Quality: 1"));
}

} // namespace
