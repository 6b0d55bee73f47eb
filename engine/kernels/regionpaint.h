#pragma once
// Region painting ("Pinselzeichnung", "Barock Gemälde"): the helpers other
// code needs besides the two registered entries.

#include "engine/MP_params.h"

// The depth cap of a growth path: int((brush^1.2 x 1000) x scale^2 + 1), with
// brush and scale read within 0..1, so 1..1001.
int MP_paintingDepthCap(float brush, float scale);

// The record of the relief stage of "Barock Gemälde", from the caller's
// record as it was before its geometry row was prepared: "Relief" stays in
// row 0, "Schärfe" 0.5, the light position 0.3 x + 0.35 (and y) from
// "Lichtquelle", the layer of row 4 and the unprepared mask of row 5 moved to
// the relief's rows 3 and 4.
void MP_makeOelbildReliefRecord(const MP_Params &caller, MP_Params *relief);
