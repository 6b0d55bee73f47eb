#pragma once
// Tuning values of the alignment searches, set per quality level. The searches
// and the series' alignment run only read them.

extern int MP_align_mulitpass_maxpasses;
extern float MP_align_multipass_minimumimprove;
extern int MP_align_skip_on_no_change;
extern int MP_align_use_self_congruence;
extern int MP_align_pass_reduce;
extern float MP_def_pic_min_equality;
extern float MP_align_minimum_improvement;
extern float MP_align_scroll_radius;
extern int MP_align_scroll_equallinesx_stop;
extern int MP_align_scroll_equallinesy_stop;
extern int MP_align_scroll_abtastrate;
extern float MP_align_rotate_maxangle;
extern int MP_align_rotate_anglesteps;
extern int MP_align_rotate_centersteps;
extern int MP_align_rotate_abtastrate;
extern int MP_align_rotate_abtastrateC;
extern float MP_align_zoom_percent;
extern int MP_align_zoom_steps;
extern int MP_align_zoom_centersteps;
extern int MP_align_zoom_abtastrate;
extern int MP_align_zoom_abtastrateC;
extern int MP_align_zoom_predict_direction;
extern int MP_align_detail_equallines_stop;

// Loads the values of quality level 0..3; any other level selects 1. Must not
// run while a search runs.
void MP_UI_SetAlignQualityValues(unsigned level);
