#pragma once
// Two buffer tools other engine parts build on: the running-sum box blur of a
// single 16-bit plane (weight maps, brush and mask planes, luminance planes),
// and the turn of an RGB16 picture about a centre with zoom and twist.

#include <cstdint>

struct MP_Params;
struct TaskFuncParams;

// ---------------------------------------------------------------------------
// Box blur
// ---------------------------------------------------------------------------
// Planes of width x height values, rows back to back. The record gives the
// total radius in p[0][0] and the pass count in p[1][0]; each pass averages 2n
// samples (n = radius / passes, at most width - 1) across and then down. Every
// pass reads the source and writes the destination, so passes compound only
// when both are the same plane. The byte counts are those of the callers (2);
// the blur always works in 16-bit values.
//
// Result 0 when done, and also (with nothing written) when the radius, the pass
// count or the limited half size is below 1, as on a plane one pixel wide.
// -1 when a working buffer cannot be allocated, -2 for a missing plane or
// record; nothing is written in either case. Single-threaded, keeps nothing:
// several threads may blur at once.

// Indices outside the plane read the nearest edge value.
int MP_BlurSignedShortBuffer(int width, int height, int16_t *source, int16_t *destination,
                             int bytesIn, int bytesOut, MP_Params *params);
int MP_BlurUnsignedShortBuffer(int width, int height, uint16_t *source, uint16_t *destination,
                               int bytesIn, int bytesOut, MP_Params *params);
// Across, indices outside the row wrap around (panoramas); down, they read the
// nearest edge row.
int MP_BlurUnsignedShortBufferWrapRows(int width, int height, uint16_t *source, uint16_t *destination,
                                       int bytesIn, int bytesOut, MP_Params *params);
// Indices outside the plane wrap around, across and down.
int MP_BlurSignedShortBufferNoClip(int width, int height, int16_t *source, int16_t *destination,
                                   int bytesIn, int bytesOut, MP_Params *params);
// The same two blurs of a plane in place as a multi-threaded engine
// operation: they hold the engine lock and cut rows, then columns, into
// bands on the pool; the values are those of the forms above. work, when
// given, is a plane of width x height values the blur may overwrite (a
// kernel passes memory it keeps between runs, so a small picture's blur
// touches no fresh pages); without it the blur allocates its own.
int MP_MT_BlurSignedShortBuffer(int width, int height, int16_t *plane, MP_Params *params,
                                int16_t *work = nullptr);
int MP_MT_BlurSignedShortBufferNoClip(int width, int height, int16_t *plane, MP_Params *params,
                                      int16_t *work = nullptr);

// ---------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------
// Turns the RGB16 picture about (width x centreX, height x centreY): angle 0.5
// keeps its orientation and every further 0.25 is a quarter turn; twist 0.5 is
// none, other values add (0.5 - twist) x 0.01 radian per pixel of distance from
// the centre; zoom magnifies by (1 + zoom) / 0.9995. With seamless != 0 the
// source wraps around; otherwise positions outside it give black. Source and
// destination may be the same buffer.
//
// A multi-threaded engine operation: holds the engine lock, and leaves the sine
// table it builds in MP_temp_table. Result 0 when done, -1 when the temporary
// picture cannot be allocated, -2 for a missing buffer (nothing written on
// either). A cancel request drops rows, which then come out black.
int MP_UI_RotateBuffer(int width, int height, uint16_t *source, uint16_t *destination,
                       int seamless, float angle, float twist, float zoom, float centreX,
                       float centreY);

// Band tasks of the rotation: the sine table, and the clipped and the wrapping
// row workers.
void MP_TaskPre1_RotateBuffer(TaskFuncParams params);
void MP_Task_RotateBuffer(TaskFuncParams params);
void MP_Task_RotateBufferSeemless(TaskFuncParams params);
