#pragma once
// The schedule of the iterative denoiser's min/max iterations.

// n = trunc(9 x iterations + 1) for "Iterationen" 0..1, at least 1.
int MP_deNoiseIterations(float iterations);
// Strength of iteration i (0..n-1) of n for the base strength S: S - i S / n.
float MP_deNoiseIterativeStrength(float base, int iteration, int iterations);
