#pragma once
// Colour matrices of the picture import: 3 x 3 per colour space, row after
// row. A picture is taken as sRGB and converted through XYZ into the space
// chosen in the loading parameters.

// Number of target spaces, in the order of the loading parameters' list:
// sRGB, Adobe RGB, ProPhoto RGB, Apple RGB, Best RGB, Wide Gamut RGB,
// Colormatch RGB, NTSC RGB, PAL/SECAM RGB.
constexpr int MP_COLORSPACE_COUNT = 9;
constexpr int MP_COLORSPACE_MATRIX = 9;

// RGB -> XYZ; only the first (sRGB) is used.
extern const float ColorSpacesRGBXYZ[MP_COLORSPACE_MATRIX];
// XYZ -> RGB of each target space.
extern const float ColorSpacesXYZRGB[MP_COLORSPACE_COUNT * MP_COLORSPACE_MATRIX];
