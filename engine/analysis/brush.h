#pragma once
// Weight brushes: strokes that change a manual weight map (one signed 16-bit
// value per pixel, -32767..32767) around a point, and the brush cursor the
// preview draws.
//
// The shape and profile follow the engine's brush type (MP_UI_GetBrushTypeMode,
// read at each call): 0 paraboloid disc, 1 square pyramid, 2 flat square,
// 3 diamond, 4 horizontal bar, 5 vertical bar, 6 upward triangle, 7 downward
// triangle, 8 thin horizontal bar, 9 thin vertical bar; other types change
// nothing. The centre and radius are truncated to pixels; the float radius
// shapes the falloff.
//
// The mask operations work in the calling thread on the mask and their own
// memory (any number of worker jobs at once, one operation per mask at a
// time). A missing mask, a centre or radius that is not a finite number, or a
// radius of 32768 or more changes nothing.

#include <cstdint>

// Adds the stroke (strength 1: 32767 at the profile's peak), saturating at
// -32767 and 32767.
void MP_UI_BrushPaint(int width, int height, int16_t *mask, float x, float y, float radius,
                      float strength);
// Blends the mask under the brush toward a copy blurred with radius 35 (the
// patch wraps across the sides in the painter's panorama mode).
void MP_UI_BrushSmooth(int width, int height, int16_t *mask, float x, float y, float radius);
// Sets the mask under the brush to 0.
void MP_UI_BrushFlat(int width, int height, int16_t *mask, float x, float y, float radius);

// The same stroke with an explicit brush type, whatever the setting.
void MP_BrushPaintWithType(int type, int width, int height, int16_t *mask, float x, float y,
                           float radius, float strength);

// ---------------------------------------------------------------------------
// Cursor (GUI thread only)
// ---------------------------------------------------------------------------

// sx x sy ARGB words (alpha << 24 plus the colour), or null; the key it was
// drawn for. Type -1 until the first drawing.
extern uint32_t *MP_Brush_buffer;
extern int MP_Brush_type;
extern int MP_Brush_sx;
extern int MP_Brush_sy;
extern int MP_Brush_red;
extern int MP_Brush_grn;
extern int MP_Brush_blu;

// Draws the current brush shape into the cache unless it already holds this
// size, type and colour. A size below 2 pixels (or no memory) leaves the cache
// empty, so no cursor is drawn.
void MP_UI_BrushGenerateToBuffer(int sx, int sy, int red, int green, int blue);
// Frees the cursor (engine release).
void MP_BrushFreeCursor();
