#pragma once
// The geometry painter's view: a picture fitted into an ARGB view (words
// 0xAARRGGBB, alpha 0xFF, rows viewWidth words apart) as MP_fitPictureInView
// fits it, the view background around it. Given geometry sets, the view shows
// the operator's mask as the kernels compute it: the picture darkened and a
// light veil where the operator acts.
//
// The mask comes from the engine's process-wide geometry tables, so the view
// holds the engine lock while it runs; the frame's rows are split into
// MP_idealThreadCount bands on the task pool and the call waits for them.

struct TaskFuncParams;

// Renders the view. intensity 0..1 weighs the veil (the painter passes 0.5:
// each channel (opacity x 65535 + c) / 1024). sets: the first count (at most
// 256) floats of an operator's geometry row; null shows the plain picture at
// full brightness, sets without a used one the darkened picture. Returns 1
// after drawing; 0 (view untouched) for a missing buffer or a size below 1;
// -1 (view untouched) when the mask tables cannot be allocated.
int MP_UI_previewGeometryViewGeometries(int viewWidth, int viewHeight, unsigned int *view, int width, int height,
                                        const unsigned short *picture, float intensity, const float *sets, int count);

// One band of view rows (y0..y1 - 1) of the geometry view.
void MP_task_previewGeometryView(TaskFuncParams params);

// The picture's frame relative to the view as MP_UI_previewCompareViewCalcValues
// gives it, computed in single precision without cutting to whole pixels.
// Every output may be null. Returns 1; sizes below 1 give (0, 0, 0, 0).
int MP_UI_previewGeometryViewCalcValues(int viewWidth, int viewHeight, int width, int height, float *left,
                                        float *top, float *right, float *bottom);
