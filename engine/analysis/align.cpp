/*
 * Holds the alignment search settings as globals and sets them from a quality level.
 * MP_UI_SetAlignQualityValues first restores the values that every level shares, then copies one
 * column of s_alignLevels into the others, so each call rewrites every global in the block. A
 * level above 3 is treated as level 1.
 */
#include "engine/analysis/align.h"

#include "platform/log.h"

#include <climits>

// Start-up holds the level-1 column until the engine initialises again.
int MP_align_mulitpass_maxpasses = 5;
float MP_align_multipass_minimumimprove = 0.002f;
int MP_align_skip_on_no_change = 1;
int MP_align_use_self_congruence = 0;
int MP_align_pass_reduce = 0;
float MP_def_pic_min_equality = 0.5f;
float MP_align_minimum_improvement = 0.001f;
float MP_align_scroll_radius = 0.1f;
int MP_align_scroll_equallinesx_stop = INT_MAX;
int MP_align_scroll_equallinesy_stop = 30;
int MP_align_scroll_abtastrate = 37;
float MP_align_rotate_maxangle = 5.0f;
int MP_align_rotate_anglesteps = 10;
int MP_align_rotate_centersteps = 2;
int MP_align_rotate_abtastrate = 100;
int MP_align_rotate_abtastrateC = 100;
float MP_align_zoom_percent = 0.1f;
int MP_align_zoom_steps = 20;
int MP_align_zoom_centersteps = 3;
int MP_align_zoom_abtastrate = 100;
int MP_align_zoom_abtastrateC = 100;
int MP_align_zoom_predict_direction = 0;
int MP_align_detail_equallines_stop = 30;

namespace {

// One column of the level table; the values every level shares are set apart.
struct SAlignLevel
{
    int maxpasses;
    float scrollRadius;
    int scrollEqualLinesY;
    float rotateMaxAngle;
    int rotateAngleSteps;
    int rotateCenterSteps;
    int rotateRate;
    float zoomPercent;
    int zoomSteps;
    int zoomCenterSteps;
    int zoomRate;
    int detailEqualLines;
};

// Indexed by level 0..3, with each value growing with the level: maxpasses is 4, 5, 6, 7 and
// detailEqualLines is 20, 30, 60, 90. Aggregate initialisation is positional, so the value order
// must follow SAlignLevel's member order.
const SAlignLevel s_alignLevels[4] = {
    {4, 0.06f, 20, 4.0f, 8, 1, 80, 0.08f, 10, 2, 80, 20},
    {5, 0.1f, 30, 5.0f, 10, 2, 100, 0.1f, 20, 3, 100, 30},
    {6, 0.16f, 40, 6.0f, 12, 3, 100, 0.12f, 30, 4, 100, 60},
    {7, 0.24f, 50, 7.0f, 14, 4, 100, 0.15f, 40, 5, 100, 90},
};

// Restores the level-independent globals to their start-up values, so any of them changed since
// start-up is reset on the next level change.
void setCommonAlignValues()
{
    MP_align_multipass_minimumimprove = 0.002f;
    MP_align_skip_on_no_change = 1;
    MP_align_use_self_congruence = 0;
    MP_align_pass_reduce = 0;
    MP_def_pic_min_equality = 0.5f;
    MP_align_minimum_improvement = 0.001f;
    MP_align_scroll_equallinesx_stop = INT_MAX;
    MP_align_scroll_abtastrate = 37;
    MP_align_zoom_predict_direction = 0;
}

} // namespace

void MP_UI_SetAlignQualityValues(unsigned level)
{
    // The parameter is unsigned, so a negative level passed in converts to a large value and also
    // falls back to 1. For example, level 7 gives the same settings as level 1.
    if (level > 3)
        level = 1;
    setCommonAlignValues();
    const SAlignLevel &v = s_alignLevels[level];
    MP_align_mulitpass_maxpasses = v.maxpasses;
    MP_align_scroll_radius = v.scrollRadius;
    MP_align_scroll_equallinesy_stop = v.scrollEqualLinesY;
    MP_align_rotate_maxangle = v.rotateMaxAngle;
    MP_align_rotate_anglesteps = v.rotateAngleSteps;
    MP_align_rotate_centersteps = v.rotateCenterSteps;
    // The plain and the C rate of rotation, and below those of zoom, always take the same column
    // value.
    MP_align_rotate_abtastrate = v.rotateRate;
    MP_align_rotate_abtastrateC = v.rotateRate;
    MP_align_zoom_percent = v.zoomPercent;
    MP_align_zoom_steps = v.zoomSteps;
    MP_align_zoom_centersteps = v.zoomCenterSteps;
    MP_align_zoom_abtastrate = v.zoomRate;
    MP_align_zoom_abtastrateC = v.zoomRate;
    MP_align_detail_equallines_stop = v.detailEqualLines;
    PL_Log("Align Quality: %d", static_cast<int>(level));
}
