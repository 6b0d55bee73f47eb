// Composite looks built from other kernels: "Polfilter" (local and soft
// contrast, highlights, highlight colour, gradation, black/white stretch) and
// "Jahreszeit" (colour palette, colour temperature and highlights of a season).
//
// Each runs its inner kernels directly on a private copy of the record, into
// an intermediate picture of its own, and finally lays that picture over the
// source with its own layer blend and masks. The inner kernels overwrite the
// engine's shared tables, so the composite fills its own argument block only
// after the last of them has returned.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/analysis/analysis_common.h"
#include "engine/imaging/stats.h"
#include "engine/kernels/colour.h"
#include "engine/openclmanager.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int RGB16_BYTES = 6;
constexpr float FULL_OPACITY = 100.0f;
constexpr int SPLINE_POINTS = 6;
constexpr float SPLINE_X[SPLINE_POINTS] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

// "Polfilter" rows.
constexpr int POL_DETAILS_ROW = 0;
constexpr int POL_LIGHTS_ROW = 1;
constexpr int POL_COLOUR_ROW = 2;
// "Jahreszeit" row.
constexpr int YEAR_DAY_ROW = 0;

// ---------------------------------------------------------------------------
// Rows of the private record
// ---------------------------------------------------------------------------

void clearRow(MP_Params &rec, int row)
{
    std::memset(rec.p[row], 0, sizeof rec.p[row]);
}

void setSlider(MP_Params &rec, int row, float v)
{
    rec.p[row][0] = v;
}

// Blend mode 0 at 100 %.
void setNormalLayer(MP_Params &rec, int row)
{
    clearRow(rec, row);
    rec.p[row][0] = 0.0f;
    rec.p[row][1] = FULL_OPACITY;
}

// A curve through the six points (SPLINE_X[k], ys[k]).
void setSpline(MP_Params &rec, int row, const float *ys)
{
    for (int k = 0; k < SPLINE_POINTS; ++k) {
        rec.p[row][2 * k] = SPLINE_X[k];
        rec.p[row][2 * k + 1] = ys[k];
    }
}

// The layer row (mode 0, 100 %) and the geometry row after it: cleared, or a
// copy of the composite's raw geometry row.
void setLayerAndGeometry(MP_Params &rec, int layerRow, const float *geometry)
{
    setNormalLayer(rec, layerRow);
    if (geometry)
        std::memcpy(rec.p[layerRow + 1], geometry, sizeof rec.p[layerRow + 1]);
    else
        clearRow(rec, layerRow + 1);
}

// ---------------------------------------------------------------------------
// Final blend
// ---------------------------------------------------------------------------

struct LookArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pLook = nullptr; // the intermediate picture
};

void lookEffect(const LookArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *, float *e)
{
    const uint16_t *look = a.m_pLook + MP_pixelOffset(x, y, a.m_Base.m_iWidth);
    for (int i = 0; i < 3; ++i)
        e[i] = MP_readChannel(look[i]);
}

constexpr TaskFunc MP_Task_blendLook = MP_Task_pointFull<LookArgs, lookEffect>;

// The intermediate picture over the source into the destination: the layer
// blend and the masks of the composite's rows (masks prepared already), or a
// plain copy where neither asks for a blend.
void composeLook(const MP_KernelInfo &row, int width, int height, const uint16_t *source, uint16_t *dest,
                 const uint16_t *look, MP_Params *params)
{
    LookArgs a{};
    MP_setPointKernelArgs(&a.m_Base, row, width, height, source, dest, params);
    a.m_pLook = look;
    if (!MP_needsFullWorker(a.m_Base.m_Layer, params)) {
        MP_copyScratchToDest(dest, look, width, height, RGB16_BYTES);
        return;
    }
    const CKernelFrame frame(width, height, params, &a);
    frame.runMainPass(MP_Task_blendLook, MP_ProgressEvery::Never);
}

// What a composite run works on: its intermediate picture (RGB16 of the
// picture's size; null when it cannot be had) and its private record.
struct CompositeRun
{
    MP_HeapArray<uint16_t> m_pLook;
    std::unique_ptr<MP_Params> m_pRecord;
};

// Negative sizes become 0.
CompositeRun startComposite(int *width, int *height, const MP_Params *params)
{
    *width = std::max(*width, 0);
    *height = std::max(*height, 0);
    CompositeRun run;
    run.m_pLook = MP_analysisArray<uint16_t>(MP_pictureBytes(*width, *height, RGB16_BYTES) / 2);
    if (run.m_pLook)
        run.m_pRecord = std::make_unique<MP_Params>(*params);
    return run;
}

// ---------------------------------------------------------------------------
// "Polfilter"
// ---------------------------------------------------------------------------

// The curve of both contrast steps: strong in the midtones, none at the ends.
constexpr float CONTRAST_CURVE[SPLINE_POINTS] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};

// The window table the execution manager would fill for the local contrast at
// its full radius: the composite's own record holds that of its own size.
void fillFullRadiusWindow(MP_Params &rec)
{
    const float psf = rec.previewscalingfactor;
    const int scaled = MP_truncIndex((float)MP_truncIndex((float)MP_MAX_KERNEL_HEIGHT * psf) * rec.unit_kernel_multiplier);
    OpenCLManager::getInstance()->setKernelSuperquadricTable(std::max(1, scaled), &rec);
}

// The recipe into the intermediate picture; false when its first step could
// not run (the intermediate picture would hold nothing defined).
bool renderPolfilter(int width, int height, uint16_t *source, uint16_t *look, int inBPP, int outBPP,
                     MP_Params &rec, float details, float lights, float colour)
{
    setSlider(rec, 0, 1.0f);
    setSlider(rec, 1, 0.75f * details + 0.25f);
    setSpline(rec, 2, CONTRAST_CURVE);
    setLayerAndGeometry(rec, 3, nullptr);
    fillFullRadiusWindow(rec);
    if (MP_calcPixelLocalContrast(width, height, source, look, inBPP, outBPP, &rec) != 0)
        return false;

    setSlider(rec, 0, 1.0f);
    setSlider(rec, 1, 0.5f - 0.15f * details);
    setSpline(rec, 2, CONTRAST_CURVE);
    setLayerAndGeometry(rec, 3, nullptr);
    MP_calcPixelSoftContrast(width, height, source, look, inBPP, outBPP, &rec);

    setSlider(rec, 0, 1.0f);
    setSlider(rec, 1, 0.0f);
    setSlider(rec, 2, lights);
    setSlider(rec, 3, 0.5f);
    setLayerAndGeometry(rec, 4, nullptr);
    MP_calcPixelLightShadow(width, height, look, look, inBPP, outBPP, &rec);

    setSlider(rec, 0, colour);
    setSlider(rec, 1, 0.5f);
    setLayerAndGeometry(rec, 2, nullptr);
    MP_calcPixelColorLightShadow(width, height, look, look, inBPP, outBPP, &rec);

    const float b = 1.0f - 0.4f * lights;
    const float gradation[SPLINE_POINTS] = {0.0f, 0.2f * b, 0.4f * b, 0.6f * b, 0.8f * b, 1.0f};
    setSpline(rec, 0, gradation);
    setLayerAndGeometry(rec, 1, nullptr);
    MP_calcPixelGradationLagrange(width, height, look, look, inBPP, outBPP, &rec);

    setLayerAndGeometry(rec, 0, nullptr);
    MP_UI_GetMinMaxLuminance(look, &rec.lummin, &rec.lummax, (float)width, (float)height);
    MP_calcPixelautomaticbwpoint(width, height, look, look, inBPP, outBPP, &rec);
    return true;
}

// ---------------------------------------------------------------------------
// "Jahreszeit"
// ---------------------------------------------------------------------------

constexpr int KEY_DATES = 5;
constexpr int PALETTE_ROWS = 8;
// Slider positions of the target controls at the key dates "Tag" 0, 0.25,
// 0.5, 0.75 and 1: the eight colour palette sliders, the temperature and the
// highlight adjustment.
constexpr float SEASON_TABLE[PALETTE_ROWS + 2][KEY_DATES] = {
    {0.25f, 0.5f, 0.5f, 0.95f, 0.25f},  {0.28f, 0.55f, 0.57f, 0.92f, 0.28f}, {0.3f, 0.8f, 0.62f, 0.8f, 0.3f},
    {0.4f, 0.85f, 0.58f, 0.65f, 0.4f},  {0.5f, 0.55f, 0.5f, 0.43f, 0.5f},    {0.5f, 0.5f, 0.5f, 0.42f, 0.5f},
    {0.46f, 0.5f, 0.5f, 0.47f, 0.46f},  {0.4f, 0.5f, 0.5f, 0.5f, 0.4f},      {0.28f, 0.4f, 0.5f, 0.39f, 0.28f},
    {0.1f, 0.45f, 0.5f, 0.25f, 0.1f},
};
constexpr int SEASON_TEMPERATURE = PALETTE_ROWS;
constexpr int SEASON_LIGHTS = PALETTE_ROWS + 1;

// The table's values for a "Tag" slider position, between two key dates.
struct SeasonValues
{
    float m_fValue[PALETTE_ROWS + 2];
};

SeasonValues seasonValuesOf(float day)
{
    const float g = day * 4.0f * 0.9999f;
    const int k = std::clamp((int)g, 0, KEY_DATES - 2);
    const float f = g - (float)k;
    SeasonValues v{};
    for (int i = 0; i < PALETTE_ROWS + 2; ++i)
        v.m_fValue[i] = (1.0f - f) * SEASON_TABLE[i][k] + f * SEASON_TABLE[i][k + 1];
    return v;
}

constexpr float FLAT_CURVE[SPLINE_POINTS] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// The recipe into the intermediate picture; every inner kernel applies the
// composite's raw masks itself. False when the first step could not run.
bool renderSeason(int width, int height, uint16_t *source, uint16_t *look, int inBPP, int outBPP, MP_Params &rec,
                  const SeasonValues &v, const float *geometry)
{
    for (int i = 0; i < PALETTE_ROWS; ++i)
        setSlider(rec, i, v.m_fValue[i]);
    setLayerAndGeometry(rec, PALETTE_ROWS, geometry);
    if (MP_calcPixelColorPalette(width, height, source, look, inBPP, outBPP, &rec) != 0)
        return false;

    setSlider(rec, 0, v.m_fValue[SEASON_TEMPERATURE]);
    setSpline(rec, 1, FLAT_CURVE);
    setLayerAndGeometry(rec, 2, geometry);
    MP_calcPixelColorTemperature(width, height, look, look, inBPP, outBPP, &rec);

    setSlider(rec, 0, 1.0f);
    setSlider(rec, 1, 0.0f);
    setSlider(rec, 2, v.m_fValue[SEASON_LIGHTS]);
    setSlider(rec, 3, 0.5f);
    setLayerAndGeometry(rec, 4, geometry);
    MP_calcPixelLightShadow(width, height, look, look, inBPP, outBPP, &rec);
    return true;
}

} // namespace

int32_t MP_calcPixelPolfilter(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t inBPP,
                              int32_t outBPP, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const float details = MP_getSliderValue(params, POL_DETAILS_ROW);
    const float lights = MP_getSliderValue(params, POL_LIGHTS_ROW);
    const float colour = MP_getSliderValue(params, POL_COLOUR_ROW);
    CompositeRun run = startComposite(&width, &height, params);
    if (!run.m_pLook)
        return -1;
    uint16_t *look = run.m_pLook.get();
    if (!renderPolfilter(width, height, source, look, inBPP, outBPP, *run.m_pRecord, details, lights, colour))
        return -1;
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelPolfilter>();
    if (MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return -1;
    composeLook(row, width, height, source, dest, look, params);
    return 0;
}

int32_t MP_calcPixelYeartime(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t inBPP,
                             int32_t outBPP, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const SeasonValues values = seasonValuesOf(MP_getSliderValue(params, YEAR_DAY_ROW));
    CompositeRun run = startComposite(&width, &height, params);
    if (!run.m_pLook)
        return -1;
    uint16_t *look = run.m_pLook.get();
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelYeartime>();
    float geometry[MP_MAX_PARAMETERSETS];
    std::memcpy(geometry, params->p[row.geometryRow], sizeof geometry);
    if (MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return -1;
    if (!renderSeason(width, height, source, look, inBPP, outBPP, *run.m_pRecord, values, geometry))
        return -1;
    // The last inner kernel prepared the same raw masks for the same size, so
    // the mask tables in force are the composite's own.
    composeLook(row, width, height, source, dest, look, params);
    return 0;
}
