#pragma once
// The window radius of the morphology operators.

// trunc(9 x quality + 1.01): 1 at "Qualität" 0, 10 at 1 (quality 0..1).
int MP_morphologyRadius(float quality);
