// The exposure series: lifecycle, the exposure list, the master and the
// access the windows use.

#include "model/exposureseries.h"

#include "model/modelmemory.h"
#include "model/options.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Set by a series built with registration and cleared by its destructor; an unregistered series
// never touches it.
CExposureSeries *g_pExposureSeries = nullptr;

namespace {

// Read from the options on every call, so the weight-map getters below follow the current mode.
bool previewMode()
{
    return COptions::getInstance()->m_bPreviewMode;
}

// Bubble sort by ascending average luminance: equal luminances keep their
// order.
void sortByLuminance(QVector<CExposure *> &exposures)
{
    // A strict greater-than keeps equal luminances in their order. There are count passes of n - 1
    // comparisons each, so n pictures cost about n squared comparisons.
    const qsizetype count = exposures.size();
    for (qsizetype pass = 0; pass < count; ++pass)
        for (qsizetype j = 0; j + 1 < count; ++j)
            if (exposures[j]->m_fAverageLuminance > exposures[j + 1]->m_fAverageLuminance)
                std::swap(exposures[j], exposures[j + 1]);
}

// The file name up to its last "." (the whole name without one).
QString baseName(const QString &fileName)
{
    // "IMG_1.tif" gives "IMG_1", and "a.b.c" gives "a.b".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

void zeroMap(int16_t *map, int width, int height)
{
    // A picture without this map is skipped.
    if (map)
        std::memset(map, 0, CModelMemory::PixelBytes(width, height, sizeof(int16_t)));
}

} // namespace

// ---- Lifecycle ----------------------------------------------------------------

CExposureSeries::CExposureSeries(bool bRegister)
    : IProject(bRegister), m_bRegistered(bRegister)
{
    m_vecExposures.reserve(MP_MAX_EXPOSURES);
    if (m_bRegistered)
        g_pExposureSeries = this;
}

CExposureSeries::~CExposureSeries()
{
    // The series owns its exposures and deletes each one; the master pointed into the list, so it
    // is cleared with it.
    for (CExposure *exposure : m_vecExposures)
        delete exposure;
    m_vecExposures.clear();
    m_pMaster = nullptr;
    CModelMemory::Release(m_pusDepthMap);
    // A reserve still held would be lost with the series.
    CModelMemory::Release(m_pDummyBuffer);
    // An unregistered series stops here and leaves the global pointer and CModelMemory alone.
    if (!m_bRegistered)
        return;
    // Whichever series it pointed to: it is never left dangling.
    g_pExposureSeries = nullptr;
    // The document closed: no picture is left to take the blocks it gave
    // back, the merged result's (freed here, before the base would) too.
    FreeRGB16Buffers();
    CModelMemory::DocumentClosed();
}

// ---- Exposure list ---------------------------------------------------------------

void CExposureSeries::AddExposure(CExposure *exposure)
{
    // A null exposure or a full list is ignored. The first exposure sets the series' full and
    // preview sizes; later ones are not compared with them.
    if (!exposure || m_vecExposures.size() >= MP_MAX_EXPOSURES)
        return;
    if (m_vecExposures.isEmpty()) {
        m_iWidth = exposure->m_iWidth;
        m_iHeight = exposure->m_iHeight;
        m_iPreviewWidth = exposure->m_iPreviewWidth;
        m_iPreviewHeight = exposure->m_iPreviewHeight;
    }
    m_vecExposures.append(exposure);
    // Each addition re-sorts by luminance, which also undoes the order left by any earlier
    // ExchangeExposures.
    Sort();
}

void CExposureSeries::Remove(CExposure *exposure, bool bDelete, bool bAllowMaster)
{
    // The master stays unless bAllowMaster is set. An exposure not in the list changes nothing and
    // is not deleted, even with bDelete.
    if (!bAllowMaster && exposure == m_pMaster)
        return;
    if (!Exists(exposure))
        return;
    if (exposure == m_pMaster) {
        exposure->m_bMaster = false;
        m_pMaster = nullptr;
    }
    m_vecExposures.removeOne(exposure);
    // Without bDelete, the caller keeps the exposure.
    if (bDelete)
        delete exposure;
    // A series of MP_MAX_EXPOSURES (1) is empty now; one that keeps pictures
    // chooses its master anew and is merged again.
    if (!m_vecExposures.isEmpty()) {
        UpdateMaster();
        HDR(false, true);
    }
}

bool CExposureSeries::Exists(const CExposure *exposure) const
{
    // The list holds non-const pointers, so contains() needs the cast; null is never found.
    return exposure && m_vecExposures.contains(const_cast<CExposure *>(exposure));
}

void CExposureSeries::ExchangeExposures(int i, int j)
{
    const int count = GetCount();
    // Out-of-range indices are ignored, and the list is not sorted again.
    if (i < 0 || j < 0 || i >= count || j >= count)
        return;
    std::swap(m_vecExposures[i], m_vecExposures[j]);
}

void CExposureSeries::Sort()
{
    sortByLuminance(m_vecExposures);
}

int CExposureSeries::GetNumActive() const
{
    return static_cast<int>(
        std::count_if(m_vecExposures.cbegin(), m_vecExposures.cend(), [](const CExposure *e) { return e->m_bActive; }));
}

// ---- Master ------------------------------------------------------------------------

void CExposureSeries::SetMaster(CExposure *exposure)
{
    if (!exposure)
        return;
    // A null exposure keeps the current master. Setting the same master again only refreshes its
    // flag; a new master rebuilds every synthetic exposure from it and loads its Exif, which
    // GetExif does once per picture.
    const bool bChanged = exposure != m_pMaster;
    if (m_pMaster)
        m_pMaster->m_bMaster = false;
    m_pMaster = exposure;
    m_pMaster->m_bMaster = true;
    if (bChanged) {
        UpdateSynthetics();
        m_pMaster->GetExif();
    }
}

void CExposureSeries::UpdateMaster()
{
    // Only non-synthetic exposures are candidates, and only their master flags are cleared; the
    // sorted copy leaves the list's own order alone.
    QVector<CExposure *> candidates;
    for (CExposure *exposure : m_vecExposures) {
        if (exposure->m_bSynthetic)
            continue;
        exposure->m_bMaster = false;
        candidates.append(exposure);
    }
    if (candidates.isEmpty())
        return;
    sortByLuminance(candidates);

    PL_Log("UpdateMaster()");
    const int count = static_cast<int>(candidates.size());
    // lo and hi become the first and last candidate with luminance in 0.07..0.9. Example 0.02,
    // 0.2, 0.45, 0.95: lo = 1, hi = 2, so s = 3 is odd and chosen = 1. Since 0.45 lies closer to
    // 0.4 than 0.2 does, the candidate at 2 is chosen.
    int lo = count - 1;
    int hi = 0;
    for (int j = 0; j < count; ++j) {
        const float luminance = candidates[j]->m_fAverageLuminance;
        PL_Log("Exposure: %d - Lum: %g", j, static_cast<double>(luminance));
        if (luminance >= 0.07f && luminance <= 0.9f) {
            lo = std::min(lo, j);
            hi = std::max(hi, j);
        }
    }
    // With no candidate in range, the middle one (count / 2) is taken. A single candidate always
    // gives hi >= lo and is chosen. An odd s means lo < hi, so chosen + 1 stays within the
    // candidates.
    int chosen = count / 2;
    if (hi >= lo) {
        const int s = lo + hi;
        chosen = s / 2;
        if (s % 2 != 0) {
            const float first = std::fabs(candidates[chosen]->m_fAverageLuminance - 0.4f);
            const float second = std::fabs(candidates[chosen + 1]->m_fAverageLuminance - 0.4f);
            if (second < first)
                ++chosen;
        }
    }
    SetMaster(candidates[chosen]);
}

void CExposureSeries::UpdateSynthetics()
{
    // Each synthetic exposure is rebuilt from the master at its own exposure value.
    for (CExposure *exposure : m_vecExposures)
        if (exposure->m_bSynthetic)
            exposure->Synthetic(m_pMaster, exposure->m_fExposureValue);
}

// ---- Access for the windows ---------------------------------------------------------

CExposure *CExposureSeries::At(int i) const
{
    if (m_vecExposures.isEmpty())
        return nullptr;
    // The index is clamped: -3 gives the first exposure and count + 5 the last; the result is null
    // only for an empty list.
    return m_vecExposures[std::clamp(i, 0, GetCount() - 1)];
}

QString CExposureSeries::GetFileName(int i) const
{
    const CExposure *exposure = At(i);
    return exposure ? CExposure::ExtractFileName(exposure->m_strFilePath) : QString();
}

uint16_t *CExposureSeries::GetExposureBuffer(int i) const
{
    const CExposure *exposure = At(i);
    return exposure ? exposure->CurrentBuffer() : nullptr;
}

uint16_t *CExposureSeries::GetAWeightBuffer(int i) const
{
    const CExposure *exposure = At(i);
    if (!exposure)
        return nullptr;
    return previewMode() ? exposure->m_pusPreviewWeightMap : exposure->m_pusWeightMap;
}

int16_t *CExposureSeries::GetMWeightBuffer(int i) const
{
    const CExposure *exposure = At(i);
    if (!exposure)
        return nullptr;
    return previewMode() ? exposure->m_psPreviewManualWeightMap : exposure->m_psManualWeightMap;
}

bool CExposureSeries::caseInsensitiveLessThan(const QString &a, const QString &b)
{
    // Compares lowered copies, so "b" and "A" sort as "A", "b".
    return a.toLower() < b.toLower();
}

QString CExposureSeries::GetMergedFilename(int maxLength) const
{
    QStringList names;
    // Synthetic exposures give no name.
    for (const CExposure *exposure : m_vecExposures)
        if (!exposure->m_bSynthetic)
            names.append(baseName(CExposure::ExtractFileName(exposure->m_strFilePath)));
    return MergedName(names, maxLength);
}

QString CExposureSeries::MergedName(QStringList names, int maxLength)
{
    if (names.isEmpty())
        return QString();
    // Names are sorted without case, but the common prefix is compared character by character with
    // case, so "img1" and "IMG2" share none.
    std::sort(names.begin(), names.end(), caseInsensitiveLessThan);
    qsizetype common = names.first().size();
    for (const QString &name : names) {
        common = std::min(common, name.size());
        qsizetype equal = 0;
        while (equal < common && name[equal] == names.first()[equal])
            ++equal;
        common = equal;
    }
    // "IMG_0012", "IMG_0013" and "IMG_0014" share "IMG_001" and give "IMG_0012_3_4". Over
    // maxLength, the middle names drop out: "IMG_0012_3___4".
    QString result = names.first();
    for (qsizetype k = 1; k < names.size(); ++k)
        result += QLatin1Char('_') + names[k].mid(common);
    if (result.size() > maxLength) {
        result = names.first();
        if (names.size() >= 2)
            result += QLatin1Char('_') + names[1].mid(common);
        if (names.size() > 2)
            result += QStringLiteral("___") + names.last().mid(common);
    }
    return result;
}

// ---- Buffers ---------------------------------------------------------------------------

bool CExposureSeries::CreateDummyBuffer()
{
    // Counts every call, including one whose allocation failed. Each call needs one
    // ClearDummyBuffer, and the buffer is freed on the last.
    if (!m_pDummyBuffer)
        m_pDummyBuffer = CModelMemory::Allocate(DUMMY_BUFFER_BYTES);
    ++m_iDummyBufferUses;
    return m_pDummyBuffer != nullptr;
}

void CExposureSeries::ClearDummyBuffer()
{
    // Calls beyond the count are ignored.
    if (m_iDummyBufferUses == 0)
        return;
    if (--m_iDummyBufferUses == 0)
        CModelMemory::Release(m_pDummyBuffer);
}

void CExposureSeries::RemoveFullSizeBuffer()
{
    // The full-size buffer is released only in preview mode.
    if (previewMode())
        CModelMemory::Release(m_pusBuffer);
}

void CExposureSeries::ClearManualWeightmaps()
{
    // Each picture's own sizes: they never exceed its maps, whatever the
    // series' sizes say.
    for (CExposure *exposure : m_vecExposures) {
        zeroMap(exposure->m_psManualWeightMap, exposure->m_iWidth, exposure->m_iHeight);
        zeroMap(exposure->m_psPreviewManualWeightMap, exposure->m_iPreviewWidth, exposure->m_iPreviewHeight);
    }
}
