#pragma once
// The record of one merge pass: the exposures that take part with their weight
// maps, the result picture and the values the band functions need. The series
// fills it in the calling thread; band jobs only read it and write their own
// lines of the outputs.

#include <cstdint>

struct FIBITMAP;

// The largest number of exposures in one series; the per-exposure arrays of
// the record have exactly this length.
#ifndef MP_MAX_EXPOSURES
#define MP_MAX_EXPOSURES 1
#endif

// Rows and columns of the weight kernel's parameter table.
constexpr int MP_HDR_PARAM_ROWS = 10;
constexpr int MP_HDR_PARAM_COLUMNS = 256;

struct MP_HDR_DATA
{
    int width;  // pixels of every picture and map of the pass
    int height; // rows
    uint16_t *exposure[MP_MAX_EXPOSURES];       // RGB16 picture of each active exposure
    uint16_t *weightmap[MP_MAX_EXPOSURES];      // automatic weights 1..65535
    int16_t *manualweightmap[MP_MAX_EXPOSURES]; // painted weights -32767..32767
    int synthetic[MP_MAX_EXPOSURES];            // 1 for a synthetic exposure
    float globalweight[MP_MAX_EXPOSURES];
    float luminance[MP_MAX_EXPOSURES]; // average luminance of each exposure
    uint16_t *master;                  // RGB16 picture of the master exposure
    uint16_t *output;                  // RGB16 result, written band by band
    uint16_t *depthmap;                // one value per pixel; null in the merge run
    float p[MP_HDR_PARAM_ROWS][MP_HDR_PARAM_COLUMNS]; // weight kernel parameters
    float previewscalingfactor;
    float sigmoid;         // "Kompression" slider value, 0..1
    FIBITMAP *floatbitmap; // FIT_RGBF target of the float fusion; null in the merge run
};
