// Preparation of the geometry masks: in-place conversion of the geometry row,
// fixed-point term tables, the radial profile cache and the per-row set lists.
#include "engine/imaging/geometry.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"

#include <cmath>
#include <cstdlib>

int32_t *MP_geo_table[MP_MAX_GEOMETRYSETS] = {};
int32_t MP_geo_size[MP_MAX_GEOMETRYSETS] = {};
float *MP_geo_exponent2 = nullptr;
float MP_geo_exponent2_par[MP_MAX_GEOMETRYSETS * 3] = {-1.0f};
uint8_t *MP_geo_lineaddidx = nullptr;
uint8_t *MP_geo_linesubidx = nullptr;
int32_t *MP_geo_lineaddam = nullptr;
int32_t *MP_geo_linesubam = nullptr;
int32_t MP_geo_lineaddsize = 0;
int32_t MP_geo_preparedWidth = 0;
int32_t MP_geo_preparedHeight = 0;

namespace {

// A freshly allocated profile table holds nothing, whatever its cache key says.
bool s_profileValid[MP_MAX_GEOMETRYSETS] = {};

// One active set after conversion.
struct PreparedSet
{
    int m_iSlot;
    float m_fScaleX;    // horizontal term factor: 1 / half width in pixels
    float m_fScaleY;
    float m_fSharpness; // profile exponent sigma
    float m_fExponent;  // superquadric exponent n
    float m_fIntensity;
    float m_fCentreX;   // in pixels
    float m_fCentreY;
    bool m_bRebuildProfile;
};

// What the preparation's tasks read; it lives in the preparing call's frame.
struct GeometryJob
{
    int m_iWidth;
    int m_iHeight;
    int m_iPanorama;
    int m_iSetCount;
    PreparedSet m_sets[MP_MAX_GEOMETRYSETS];
    // Positions in m_sets of the additive and the subtractive sets, ascending.
    int m_iAddCount;
    int m_addSets[MP_MAX_GEOMETRYSETS];
    int m_iSubCount;
    int m_subSets[MP_MAX_GEOMETRYSETS];
};

void resetProfileCache()
{
    for (int i = 0; i < MP_MAX_GEOMETRYSETS * 3; ++i)
        MP_geo_exponent2_par[i] = 0.0f;
    MP_geo_exponent2_par[0] = -1.0f;
    for (bool &valid : s_profileValid)
        valid = false;
}

// Fixed-point term of a normalised distance d: d^n x 2^28 inside (d < 1 and
// the power below 1), the outside mark otherwise (also for NaN).
int32_t fixedTerm(float d, float n)
{
    if (!(d <= 1.0f))
        return MP_GEO_OUTSIDE;
    const float t = std::pow(d, n);
    if (!(t < 2.0f) || !(t >= 0.0f))
        return MP_GEO_OUTSIDE;
    return static_cast<int32_t>(t * static_cast<float>(MP_GEO_ONE));
}

float horizontalDistance(int x, const PreparedSet &set, int width, int panorama)
{
    const float fx = static_cast<float>(x);
    float d = std::fabs(fx - set.m_fCentreX);
    if (panorama) {
        // The set wraps around the left and right edges.
        const float left = std::fabs(static_cast<float>(x - width) - set.m_fCentreX);
        const float right = std::fabs(static_cast<float>(x + width) - set.m_fCentreX);
        d = left < d ? left : d;
        d = right < d ? right : d;
    }
    return d * set.m_fScaleX;
}

void taskProfiles(TaskFuncParams tp)
{
    const GeometryJob &job = *static_cast<const GeometryJob *>(tp.shared);
    for (int s = 0; s < job.m_iSetCount; ++s) {
        const PreparedSet &set = job.m_sets[s];
        if (!set.m_bRebuildProfile)
            continue;
        float *profile = MP_geo_exponent2 + static_cast<size_t>(set.m_iSlot) * MP_GEO_PROFILE_SIZE;
        const float shape = 1.0f / (MP_GEOMETRY_SHARPNESS_EXP * set.m_fExponent + 0.92f);
        for (int j = tp.y0; j < tp.y1; ++j) {
            const float r = std::pow(static_cast<float>(j) * MP_GEO_PROFILE_STEP, shape);
            profile[j] = std::pow(1.0f - r, set.m_fSharpness) * set.m_fIntensity;
        }
    }
}

// The band's range (y0..y1) is a range of columns here.
void taskColumns(TaskFuncParams tp)
{
    const GeometryJob &job = *static_cast<const GeometryJob *>(tp.shared);
    for (int s = 0; s < job.m_iSetCount; ++s) {
        const PreparedSet &set = job.m_sets[s];
        int32_t *terms = MP_geo_table[set.m_iSlot];
        for (int x = tp.y0; x < tp.y1; ++x)
            terms[2 * x] = fixedTerm(horizontalDistance(x, set, job.m_iWidth, job.m_iPanorama),
                                     set.m_fExponent);
    }
}

// Lists the sets of one direction whose vertical term covers row y.
int32_t listRow(const GeometryJob &job, const int *sets, int count, int y, uint8_t *out)
{
    int32_t n = 0;
    for (int k = 0; k < count; ++k) {
        const PreparedSet &set = job.m_sets[sets[k]];
        if (MP_geo_table[set.m_iSlot][2 * y + 1] <= MP_GEO_INSIDE_MAX)
            out[n++] = static_cast<uint8_t>(set.m_iSlot);
    }
    return n;
}

// Vertical terms of the band's rows, then the rows' set lists (which need only
// the terms of their own row).
void taskRows(TaskFuncParams tp)
{
    const GeometryJob &job = *static_cast<const GeometryJob *>(tp.shared);
    for (int s = 0; s < job.m_iSetCount; ++s) {
        const PreparedSet &set = job.m_sets[s];
        int32_t *terms = MP_geo_table[set.m_iSlot];
        for (int y = tp.y0; y < tp.y1; ++y) {
            const float d = std::fabs(static_cast<float>(y) - set.m_fCentreY) * set.m_fScaleY;
            terms[2 * y + 1] = fixedTerm(d, set.m_fExponent);
        }
    }
    for (int y = tp.y0; y < tp.y1; ++y) {
        const size_t line = static_cast<size_t>(y) * MP_MAX_GEOMETRYSETS;
        MP_geo_lineaddam[y] = listRow(job, job.m_addSets, job.m_iAddCount, y, MP_geo_lineaddidx + line);
        MP_geo_linesubam[y] = listRow(job, job.m_subSets, job.m_iSubCount, y, MP_geo_linesubidx + line);
    }
}

// Converts set i of the row in place and records it in the job.
PreparedSet convertSet(float *set, int slot, int width, int height)
{
    PreparedSet out{};
    out.m_iSlot = slot;
    out.m_fScaleX = 1.0f / ((0.999f * set[1] + 0.001f) * static_cast<float>(width));
    out.m_fScaleY = 1.0f / ((0.999f * set[2] + 0.001f) * static_cast<float>(height));
    out.m_fSharpness = (1.0f - set[3]) * 1.999f + 0.001f;
    const float g = 0.999f * set[4] + 0.001f;
    if (g < 0.5f) {
        out.m_fExponent = 2.0f * g + 1.0f;
    } else {
        const float t = 8.0f * (g - 0.5f);
        out.m_fExponent = t * t + 2.0f;
    }
    out.m_fIntensity = set[5];
    out.m_fCentreX = static_cast<float>(width) * set[6];
    out.m_fCentreY = static_cast<float>(height) * set[7];

    set[1] = out.m_fScaleX;
    set[2] = out.m_fScaleY;
    set[3] = out.m_fSharpness;
    set[4] = out.m_fExponent;
    set[6] = out.m_fCentreX;
    set[7] = out.m_fCentreY;
    return out;
}

// Whether the slot's profile must be built for this set; records the new key.
bool profileNeedsRebuild(const PreparedSet &set)
{
    float *key = MP_geo_exponent2_par + set.m_iSlot * 3;
    const bool same = s_profileValid[set.m_iSlot] && key[0] == set.m_fSharpness
                   && key[1] == set.m_fExponent && key[2] == set.m_fIntensity;
    if (same)
        return false;
    key[0] = set.m_fSharpness;
    key[1] = set.m_fExponent;
    key[2] = set.m_fIntensity;
    s_profileValid[set.m_iSlot] = true;
    return true;
}

template <typename T>
bool reallocate(T *&pointer, int64_t count)
{
    std::free(pointer);
    pointer = static_cast<T *>(std::malloc(static_cast<size_t>(count) * sizeof(T)));
    return pointer != nullptr;
}

} // namespace

int MP_geometryAllocBuffers(int width, int height)
{
    const int64_t pairs = width > height ? width : height;
    bool ok = pairs > 0 && height > 0 && pairs <= INT32_MAX / 2;
    for (int slot = 0; ok && slot < MP_MAX_GEOMETRYSETS; ++slot) {
        if (MP_geo_size[slot] >= pairs && MP_geo_table[slot] != nullptr)
            continue;
        MP_geo_size[slot] = 0;
        ok = reallocate(MP_geo_table[slot], pairs * 2);
        if (ok)
            MP_geo_size[slot] = static_cast<int32_t>(pairs);
    }
    if (ok && MP_geo_exponent2 == nullptr) {
        resetProfileCache();
        ok = reallocate(MP_geo_exponent2, int64_t(MP_MAX_GEOMETRYSETS) * MP_GEO_PROFILE_SIZE);
    }
    if (ok && MP_geo_lineaddsize < height) {
        MP_geo_lineaddsize = 0;
        const int64_t lists = int64_t(height) * MP_MAX_GEOMETRYSETS;
        ok = reallocate(MP_geo_lineaddidx, lists) && reallocate(MP_geo_linesubidx, lists)
          && reallocate(MP_geo_lineaddam, height) && reallocate(MP_geo_linesubam, height);
        if (ok)
            MP_geo_lineaddsize = height;
    }
    if (!ok) {
        PL_Log("MP_geometryAllocBuffers: no memory for the mask tables of %d x %d pixels", width,
               height);
        MP_geometryFreeBuffers();
        return -1;
    }
    return 0;
}

void MP_geometryFreeBuffers()
{
    for (int slot = 0; slot < MP_MAX_GEOMETRYSETS; ++slot) {
        std::free(MP_geo_table[slot]);
        MP_geo_table[slot] = nullptr;
        MP_geo_size[slot] = 0;
    }
    std::free(MP_geo_exponent2);
    MP_geo_exponent2 = nullptr;
    std::free(MP_geo_lineaddidx);
    std::free(MP_geo_linesubidx);
    std::free(MP_geo_lineaddam);
    std::free(MP_geo_linesubam);
    MP_geo_lineaddidx = MP_geo_linesubidx = nullptr;
    MP_geo_lineaddam = MP_geo_linesubam = nullptr;
    MP_geo_lineaddsize = 0;
    MP_geo_preparedWidth = 0;
    MP_geo_preparedHeight = 0;
    resetProfileCache();
}

int MP_calcPrepareGeometry(int width, int height, int row, MP_Params *params)
{
    if (params == nullptr)
        return 0;
    params->geometry_addam = 0;
    params->geometry_subam = 0;
    params->geometry_needed = 0;
    if (row < 0 || row >= MP_MAX_PARAMETER)
        return 0;

    // Which sets are active, before anything is converted or allocated.
    float *sets = params->p[row];
    int active[MP_MAX_GEOMETRYSETS];
    int activeCount = 0;
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i) {
        if (sets[i * MP_GEOMETRY_SET_FLOATS] != 0.0f)
            active[activeCount++] = i;
    }
    if (activeCount == 0)
        return 0;
    if (width < 1 || height < 1)
        return 0; // no pixel to mask

    MP_geo_preparedWidth = 0;
    MP_geo_preparedHeight = 0;
    if (MP_geometryAllocBuffers(width, height) != 0)
        return -1;

    GeometryJob job{};
    job.m_iWidth = width;
    job.m_iHeight = height;
    job.m_iPanorama = params->panoramamode;
    job.m_iSetCount = 0;
    job.m_iAddCount = 0;
    job.m_iSubCount = 0;
    bool anyProfile = false;
    for (int a = 0; a < activeCount; ++a) {
        const int i = active[a];
        float *set = sets + i * MP_GEOMETRY_SET_FLOATS;
        const float direction = set[0];
        if (direction == 1.0f) {
            params->geometry_addidx[params->geometry_addam++] = i;
            job.m_addSets[job.m_iAddCount++] = job.m_iSetCount;
        } else if (direction == 2.0f) {
            params->geometry_subidx[params->geometry_subam++] = i;
            job.m_subSets[job.m_iSubCount++] = job.m_iSetCount;
        }
        PreparedSet prepared = convertSet(set, i, width, height);
        prepared.m_bRebuildProfile = profileNeedsRebuild(prepared);
        anyProfile = anyProfile || prepared.m_bRebuildProfile;
        job.m_sets[job.m_iSetCount++] = prepared;
    }

    const int bands = MP_idealThreadCount > 0 ? MP_idealThreadCount : 1;
    TaskFuncParams tp;
    tp.params = params;
    tp.shared = &job;
    if (anyProfile)
        MP_QueueBands(taskProfiles, tp, 0, MP_GEO_PROFILE_SIZE, bands);
    MP_QueueBands(taskColumns, tp, 0, width, bands);
    MP_QueueBands(taskRows, tp, 0, height, bands);
    C_WaitTasks();

    params->geometry_needed = activeCount;
    // A cancel request drops tasks, leaving the tables partly built: then no
    // lookup may read them (the kernel queues nothing either).
    if (MP_UI_GetIsCalculatingCancelRequest() != 0)
        return 0;
    MP_geo_preparedWidth = width;
    MP_geo_preparedHeight = height;
    return 0;
}
