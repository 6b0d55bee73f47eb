// The snapshot of the values that decide a merge.

#include "model/exposureseries.h"

#include <algorithm>

// Starts from the same zeroed state that Clear leaves, so a fresh snapshot holds no exposure's
// values.
CExposureSeries::SState::SState()
{
    Clear();
}

// Resets every slot, not only the slots in use, and empties the kernel name. discardPictures in
// the project code calls this, and so does HasStateChanged when asked to.
void CExposureSeries::SState::Clear()
{
    std::fill(std::begin(m_uExposureIds), std::end(m_uExposureIds), 0);
    std::fill(std::begin(m_fAverageLuminance), std::end(m_fAverageLuminance), 0.0f);
    std::fill(std::begin(m_fGlobalWeight), std::end(m_fGlobalWeight), 0.0f);
    std::fill(std::begin(m_bActive), std::end(m_bActive), false);
    std::fill(std::begin(m_bMaster), std::end(m_bMaster), false);
    std::fill(std::begin(m_bSynthetic), std::end(m_bSynthetic), false);
    std::fill(std::begin(m_fExposureValue), std::end(m_fExposureValue), 0.0f);
    m_strHDRKernelName.clear();
    std::fill(&m_fHDRParameters[0][0], &m_fHDRParameters[0][0] + MP_HDR_PARAM_ROWS * MP_HDR_PARAM_COLUMNS, 0.0f);
}

// Copies at most MP_MAX_EXPOSURES exposures. Slots past the current count keep whatever they held
// before. The HDR parameter grid is copied as one run of rows times columns floats.
void CExposureSeries::SState::Remember(const CExposureSeries *series)
{
    const int count = std::min(series->GetCount(), MP_MAX_EXPOSURES);
    for (int i = 0; i < count; ++i) {
        const CExposure *exposure = series->m_vecExposures[i];
        m_uExposureIds[i] = exposure->GetIdentity();
        m_fAverageLuminance[i] = exposure->m_fAverageLuminance;
        m_fGlobalWeight[i] = exposure->m_fGlobalWeight;
        m_bActive[i] = exposure->m_bActive;
        m_bMaster[i] = exposure->m_bMaster;
        m_bSynthetic[i] = exposure->m_bSynthetic;
        m_fExposureValue[i] = exposure->m_fExposureValue;
    }
    m_strHDRKernelName = series->m_strHDRKernelName;
    std::copy(&series->m_fHDRParameters[0][0], &series->m_fHDRParameters[0][0] + MP_HDR_PARAM_ROWS * MP_HDR_PARAM_COLUMNS,
              &m_fHDRParameters[0][0]);
}

// Returns false at the first difference. Only the series' current exposures, up to
// MP_MAX_EXPOSURES, are checked, followed by the kernel name and every HDR parameter.
bool CExposureSeries::SState::Compare(const CExposureSeries *series) const
{
    // Floats compare exactly, so a NaN never equals its snapshot. Exposures
    // compare by identity: a replacement may sit at the freed address.
    const int count = std::min(series->GetCount(), MP_MAX_EXPOSURES);
    for (int i = 0; i < count; ++i) {
        const CExposure *exposure = series->m_vecExposures[i];
        if (m_uExposureIds[i] != exposure->GetIdentity() || m_fAverageLuminance[i] != exposure->m_fAverageLuminance
            || m_fGlobalWeight[i] != exposure->m_fGlobalWeight || m_bActive[i] != exposure->m_bActive
            || m_bMaster[i] != exposure->m_bMaster || m_bSynthetic[i] != exposure->m_bSynthetic
            || m_fExposureValue[i] != exposure->m_fExposureValue)
            return false;
    }
    if (m_strHDRKernelName != series->m_strHDRKernelName)
        return false;
    // Both grids are walked as flat arrays; this relies on the rows of the two-dimensional array
    // lying one after another.
    const float *stored = &m_fHDRParameters[0][0];
    const float *current = &series->m_fHDRParameters[0][0];
    for (int k = 0; k < MP_HDR_PARAM_ROWS * MP_HDR_PARAM_COLUMNS; ++k)
        if (stored[k] != current[k])
            return false;
    return true;
}

void CExposureSeries::RememberState()
{
    m_State.Remember(this);
}

// The comparison runs before the optional reset, so the result describes the snapshot as it was
// before bClear cleared it.
bool CExposureSeries::HasStateChanged(bool bClear)
{
    const bool bChanged = !m_State.Compare(this);
    if (bClear)
        m_State.Clear();
    return bChanged;
}
