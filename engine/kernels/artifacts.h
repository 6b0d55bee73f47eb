#pragma once
// The number of box scales of the artefact removal.

// n = trunc(1 + 8 x spread) for "Streuung" 0..1, at most 9.
int MP_removeArtifactsScales(float spread);
