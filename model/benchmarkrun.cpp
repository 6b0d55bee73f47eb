// The benchmark's phases, kernel chains, tallies and score.

#include "model/benchmarkrun.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "engine/openclmanager.h"
#include "model/kernelrecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// When set, it takes every kernel call instead of the OpenCL manager, so the chains can run
// without a device.
CBenchmarkRun::KernelRunner CBenchmarkRun::s_Runner;

namespace {

using kernelrecord::Curve;

// The closing scroll swings between 0 and this value along a cosine.
constexpr float kClosingEnd = 2047.0f;

// sinf of k x e formed in double precision and rounded to float.
float sinOf(double k, double e)
{
    // The product is formed in double, so a large elapsed time loses no digits before the rounding
    // to float; the sine itself uses the float overload.
    return std::sin(static_cast<float>(k * e));
}

float cosOf(double k, double e)
{
    return std::cos(static_cast<float>(k * e));
}

// A kernel's rows: the values set, then the layer row and the cleared geometry row.
struct SKernelRows
{
    MP_Params &record;
    // Each helper writes into the record's own rows. Rows a kernel does not set keep whatever the
    // earlier kernel of the same chain left.
    void value(int row, float v) { record.p[row][0] = v; }
    void pair(int row, float a, float b)
    {
        record.p[row][0] = a;
        record.p[row][1] = b;
    }
    void curve(int row, const Curve &y) { kernelrecord::setCurve(record.p[row], y); }
    void layerAndGeometry(int layerRow)
    {
        // Every kernel's rows end with these two: the layer row, then a cleared geometry row right
        // after it.
        kernelrecord::setLayer(record.p[layerRow]);
        kernelrecord::clearRow(record.p[layerRow + 1]);
    }
};

void runKernel(const char *name, uint16_t *panel, MP_Params &record, bool first, bool last)
{
    if (CBenchmarkRun::s_Runner) {
        CBenchmarkRun::s_Runner(name, panel, record, first, last);
        return;
    }
    // The panel is both source and target, PANEL by PANEL. The first and last flags mark where a
    // chain starts and ends.
    OpenCLManager::getInstance()->executeKernel(name, CBenchmarkRun::PANEL, CBenchmarkRun::PANEL, panel, panel, 6, 6,
                                                &record, -1, 0, 0, first, last);
}

// The record of a tick: cleared, then the engine's header fields.
void prepareRecord(MP_Params &record)
{
    // The record is cleared once per tick. The kernels of one chain then share it, each
    // overwriting only the rows it sets.
    std::memset(&record, 0, sizeof(MP_Params));
    record.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanzConvRGB(&record.lumr, &record.lumg, &record.lumb);
    record.lummin = 0.1f;
    record.lummax = 0.9f;
    record.previewscalingfactor = 1.0f;
    record.kernel_exponent = MP_UI_GetKernelExponent();
}

void sharpen(MP_Params &r, uint16_t *panel, float strength, bool first)
{
    SKernelRows k{r};
    k.value(0, strength);
    k.curve(1, kernelrecord::FLAT);
    k.layerAndGeometry(2);
    runKernel("MP_calcPixelSharpen", panel, r, first, true);
}

void colorIntensity(MP_Params &r, uint16_t *panel, float strength, bool first)
{
    SKernelRows k{r};
    k.value(0, strength);
    k.curve(1, kernelrecord::FLAT);
    k.layerAndGeometry(2);
    runKernel("MP_calcPixelColorIntensity", panel, r, first, false);
}

void rotate(MP_Params &r, uint16_t *panel, float angle, float twist, float zoom)
{
    SKernelRows k{r};
    k.value(0, angle);
    k.value(1, twist);
    k.value(2, zoom);
    k.pair(3, 0.5f, 0.5f);
    k.layerAndGeometry(4);
    runKernel("MP_calcPixelRotate", panel, r, true, false);
}

void structureLight(MP_Params &r, uint16_t *panel, double e)
{
    SKernelRows k{r};
    k.value(0, 0.6f);
    // The parameters follow sines of the elapsed time. For example, 0.85 + 0.15 sin ranges over
    // 0.7 .. 1.0, so each tick renders a slightly different frame.
    k.value(1, 0.85f + 0.15f * sinOf(0.0017, e));
    k.pair(2, 0.5f + 0.5f * sinOf(0.0009, e), 0.5f + 0.5f * cosOf(0.0009, e));
    k.layerAndGeometry(3);
    runKernel("MP_calcPixelPlastics", panel, r, true, false);
    colorIntensity(r, panel, 0.5f + 0.2f * sinOf(0.0015, e), false);
    sharpen(r, panel, 0.75f, false);
}

void geometry(MP_Params &r, uint16_t *panel, double e)
{
    rotate(r, panel, 0.5f + 0.05f * sinOf(0.0017, e), 0.5f + 0.15f * sinOf(0.0025, e), 0.1f + 0.1f * sinOf(0.0011, e));
    SKernelRows k{r};
    k.value(0, 0.45f + 0.25f * sinOf(0.0029, e));
    k.pair(1, 0.5f, 0.5f);
    k.layerAndGeometry(2);
    runKernel("MP_calcPixelLensCorrection", panel, r, false, true);
}

void contrastKernel(MP_Params &r, uint16_t *panel, const char *name, float radius, float strength, bool first)
{
    SKernelRows k{r};
    k.value(0, radius);
    k.value(1, strength);
    k.curve(2, kernelrecord::FLAT);
    k.layerAndGeometry(3);
    runKernel(name, panel, r, first, false);
}

void details(MP_Params &r, uint16_t *panel, double e)
{
    contrastKernel(r, panel, "MP_calcPixelLocalContrast", 0.1f, 0.5f + 0.5f * sinOf(0.0037, e), true);
    contrastKernel(r, panel, "MP_calcPixelColorContrast", 0.25f, 0.5f + 0.5f * sinOf(0.0025, e), false);
    sharpen(r, panel, 0.75f, false);
}

void hues(MP_Params &r, uint16_t *panel, double e)
{
    colorIntensity(r, panel, 0.5f + 0.25f * sinOf(0.0029, e), true);
    SKernelRows k{r};
    const double rates[6] = {0.0011, 0.0012, 0.0013, 0.0014, 0.0015, 0.0016};
    for (int i = 0; i < 6; ++i)
        k.value(i, 0.5f + 0.35f * sinOf(rates[i], e));
    k.layerAndGeometry(6);
    runKernel("MP_calcPixelHueShift", panel, r, false, false);
    sharpen(r, panel, 0.5f, false);
}

void sketch(MP_Params &r, uint16_t *panel, double e)
{
    SKernelRows k{r};
    k.value(0, 0.75f);
    k.value(1, 0.5f + 0.25f * sinOf(0.0027, e));
    const double rates[6] = {0.0011, 0.0013, 0.0015, 0.0017, 0.0019, 0.0021};
    Curve mask{};
    for (int j = 0; j < 6; ++j)
        mask[j] = 0.5f + 0.5f * sinOf(rates[j], e);
    k.curve(2, mask);
    k.layerAndGeometry(3);
    runKernel("MP_calcPixelPencilPaint", panel, r, true, true);
}

void closing(MP_Params &r, uint16_t *panel, double e)
{
    rotate(r, panel, 0.5f, 0.5f + 0.05f * sinOf(0.00031, e), 0.3f + 0.1f * sinOf(0.00043, e));
    SKernelRows k{r};
    k.value(0, 0.4f);
    k.value(1, 0.9f);
    k.pair(2, 0.5f + 0.35f * sinOf(0.00051, e), 0.5f + 0.35f * cosOf(0.00063, e));
    k.curve(3, kernelrecord::FLAT);
    k.layerAndGeometry(4);
    runKernel("MP_calcPixelWarp", panel, r, false, true);
}

} // namespace

CBenchmarkRun::CBenchmarkRun()
{
    Reset();
}

int CBenchmarkRun::PhaseOf(double e)
{
    // Past the last phase the closing runs. Inside, phase i needs ((i - 1)·PHASE_MS, i·PHASE_MS)
    // strictly, so e = 0 or any exact phase boundary gives 0, which runs nothing.
    if (e > PHASES * PHASE_MS)
        return CLOSING;
    for (int i = 1; i <= PHASES; ++i)
        if (e > (i - 1) * PHASE_MS && e < i * PHASE_MS)
            return i;
    return 0;
}

float CBenchmarkRun::ScrollTarget(int phase)
{
    // Phase p scrolls to (p - 1)·PANEL, so phase 3 goes to 2·PANEL. Any other phase gives 0.
    return phase >= 1 && phase <= PHASES ? static_cast<float>((phase - 1) * PANEL) : 0.0f;
}

float CBenchmarkRun::Rate(const STally &tally)
{
    // The negated comparison also returns 0 for a NaN tick count.
    if (!(tally.m_fTicks > 0.0f))
        return 0.0f;
    // Mean milliseconds per tick, plus 0.001 so it is never zero. Example: 100 ticks in 2000 ms
    // give a mean of 20, 2000/20.001 ≈ 99.995, and 512·512·99.995 / 10⁶ ≈ 26.21.
    return 512.0f * (512.0f * (2000.0f / (tally.m_fTime / tally.m_fTicks + 0.001f))) / 1000000.0f;
}

void CBenchmarkRun::Reset()
{
    m_aTally = {};
    m_fScroll = 0.0f;
    m_fScrollTarget = 0.0f;
}

void CBenchmarkRun::RunKernels(double e, uint16_t *panel)
{
    const int phase = PhaseOf(e);
    if (phase >= 1 && phase <= PHASES)
        m_fScrollTarget = ScrollTarget(phase);
    else if (phase == CLOSING)
        m_fScroll = m_fScrollTarget =
            kClosingEnd * (0.5f + 0.5f * static_cast<float>(std::cos((e - PHASES * PHASE_MS) * 0.000057)));
    // The scroll target is updated before this test, so it still moves without a panel or between
    // phases.
    if (!panel || phase == 0)
        return;
    auto record = kernelrecord::makeRecord();
    prepareRecord(*record);
    switch (phase) {
    case 1:
        structureLight(*record, panel, e);
        break;
    case 2:
        geometry(*record, panel, e);
        break;
    case 3:
        details(*record, panel, e);
        break;
    case 4:
        hues(*record, panel, e);
        break;
    case 5:
        sketch(*record, panel, e);
        break;
    // Phases not handled above, the closing among them, run the closing chain.
    default:
        closing(*record, panel, e);
        break;
    }
}

void CBenchmarkRun::Tally(double e, float dt)
{
    const int phase = PhaseOf(e);
    // Only the timed phases are tallied, so the closing and the boundary ticks never reach the
    // score.
    if (phase < 1 || phase > PHASES)
        return;
    m_aTally[phase - 1].m_fTicks += 1.0f;
    m_aTally[phase - 1].m_fTime += dt;
}

void CBenchmarkRun::MoveScroll(double, float dt)
{
    // The step is the distance times 0.005·dt. Example: target 512, scroll 0 and dt 16 give 40.96.
    float step = (m_fScrollTarget - m_fScroll) * 0.005f * dt;
    if (step > 0.0f)
        m_fScroll = std::min(m_fScrollTarget, m_fScroll + std::max(step, 1.0f));
    else if (step < 0.0f)
        m_fScroll = std::max(m_fScrollTarget, m_fScroll + std::min(step, -1.0f));
}

float CBenchmarkRun::Marks() const
{
    float sum = 0.0f;
    for (const STally &t : m_aTally)
        sum += Rate(t);
    // Ten times the summed rates of all tallies, so a phase that was never ticked adds 0.
    return 10.0f * sum;
}
