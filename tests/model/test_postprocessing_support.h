/*
 * FakeDock and CountingHooks keep their state in public fields that tests set and read directly.
 * ChainTest's SetUp resets the chain's static state and then installs its own dock and hooks as
 * the current settings and hooks. TearDown detaches them before the fixture's members go away and
 * resets again, so no test sees another's state. The free functions build input pictures,
 * parameters and operators for those tests.
 */
#pragma once
// Helpers the chain tests share: a fake post-processing dock, fake document
// hooks that count what a full-size run asks of the main window, a fixture
// that puts the chain's process-wide state back, and operator builders.

#include "model/documenthooks.h"
#include "model/postprocessing.h"
#include "model/postprocessingsettings.h"

#include "tests/model/test_model_support.h"

#include <map>
#include <vector>

namespace modeltest {

// A film-type row at the neutral values: no pass runs for it.
inline SFilmType neutralFilm()
{
    SFilmType f;
    f.m_fBrightness = f.m_fContrast = f.m_fSaturation = 0.5f;
    f.m_fTemperature = 0.36f;
    f.m_fPalette.fill(0.5f);
    return f;
}

class FakeDock : public CDefaultPostProcessingSettings
{
public:
    bool HasDock() const override { return m_bDock; }
    int GetFilmTypeIndex() const override { return m_iFilmType; }
    float GetFilmIntensity() const override { return m_fIntensity; }
    float GetFilmGrain() const override { return m_fGrain; }
    bool GetFilmType(int row, SFilmType &filmType) const override
    {
        // A row outside the table returns false and leaves filmType untouched; with the default
        // four rows, only indexes 0 to 3 succeed.
        if (row < 0 || row >= static_cast<int>(m_Table.size()))
            return false;
        filmType = m_Table[static_cast<size_t>(row)];
        return true;
    }
    // A row never put in the map counts as unchecked; checking count first keeps at() from
    // throwing.
    bool IsOptimizeChecked(EOptimizeRow row) const override { return m_Checked.count(row) > 0 && m_Checked.at(row); }
    // Rows without a trend read as 0.
    float GetOptimizeTrend(EOptimizeRow row) const override { return m_Trends.count(row) ? m_Trends.at(row) : 0.0f; }
    // Each slider setter stores its value under its own row in m_Shown, so a test can read what
    // the dock would show.
    void SetOptimizeDenoiseSliderValueF(float v) override { m_Shown[EOptimizeRow::DeNoise] = v; }
    void SetOptimizeGammaSliderValueF(float v) override { m_Shown[EOptimizeRow::Gamma] = v; }
    void SetOptimizeContrastSliderValueF(float v) override { m_Shown[EOptimizeRow::Contrast] = v; }
    void SetOptimizeColorSliderValueF(float v) override { m_Shown[EOptimizeRow::Color] = v; }
    void SetOptimizeSharpenSliderValueF(float v) override { m_Shown[EOptimizeRow::Sharpen] = v; }

    bool m_bDock = true;
    int m_iFilmType = 0;
    float m_fIntensity = 1.0f;
    float m_fGrain = 0.0f;
    // Four neutral rows, so any film-type index from 0 to 3 finds a row that runs no pass.
    std::vector<SFilmType> m_Table = std::vector<SFilmType>(4, neutralFilm());
    std::map<EOptimizeRow, bool> m_Checked;
    std::map<EOptimizeRow, float> m_Trends;
    std::map<EOptimizeRow, float> m_Shown;
};

class CountingHooks : public CDefaultDocumentHooks
{
public:
    void EnableSaveProjectAction() override { ++m_iSaveEnabled; }
    // Returns the new count, as the interface's return value asks.
    int IncrementChangeCounter() override { return ++m_iChanged; }
    void SetAllUndoPointsUnselected() override { ++m_iUnselected; }
    void UpdateWindowTitle() override { ++m_iTitle; }
    void HandleStatisticValue(const QString &key, int value) override { m_Statistics.emplace_back(key, value); }
    void EnablePreviewRefresh() override { ++m_iRefresh; }
    void FatalOutOfMemory(const QString &title, const QString &text) override
    {
        ++m_iFatal;
        // Only the last message is kept; m_iFatal says how many there were.
        m_strFatal = title + QStringLiteral(": ") + text;
    }

    int m_iSaveEnabled = 0;
    int m_iChanged = 0;
    int m_iUnselected = 0;
    int m_iTitle = 0;
    QString m_strFatal;
    int m_iRefresh = 0;
    int m_iFatal = 0;
    std::vector<std::pair<QString, int>> m_Statistics;
};

// The chain's process-wide state of a fresh program: no output pictures,
// no dock, the engine's chain settings at their start values.
class ChainTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, then the reset, and only then are the fakes installed as
        // current.
        ModelTest::SetUp();
        ResetChainState();
        IPostProcessingSettings::SetCurrent(&m_Dock);
        IDocumentHooks::SetCurrent(&m_Hooks);
    }
    void TearDown() override
    {
        // Cleared before the reset so the process-wide pointers never outlive m_Dock and m_Hooks,
        // which are destroyed with the fixture.
        IPostProcessingSettings::SetCurrent(nullptr);
        IDocumentHooks::SetCurrent(nullptr);
        ResetChainState();
        ModelTest::TearDown();
    }
    static void ResetChainState()
    {
        // Drops any output pictures, and the two sizes become empty, invalid QSizes.
        CPostProcessing::DeleteBuffer();
        CPostProcessing::_s_Size = QSize();
        CPostProcessing::_s_PreviewSize = QSize();
        MP_UI_SetFilmTypeAfterPPMode(1);
        MP_UI_SetTonemappingMultipleMode(0);
        MP_UI_SetTM3dIterations(0);
        MP_UI_SetAnimMode(0);
        MP_UI_SetIsBatchMode(0);
        MP_UI_SetIsCalculatingMode(0);
        MP_UI_SetIsCalculatingCancelRequest(0);
    }

    FakeDock m_Dock;
    CountingHooks m_Hooks;
};

// A picture whose three channels differ at every pixel.
inline std::vector<uint16_t> patternPicture(int w, int h)
{
    // Computed in size_t, so a large w times h does not overflow int.
    std::vector<uint16_t> picture(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row-major with three interleaved channels: for w = 4, pixel (1, 2) starts at (2*4 +
            // 1)*3 = 27.
            uint16_t *px = &picture[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
            // At x = 1, y = 0 the channels are 257, 9097 and 30401; the modulo keeps each sum
            // inside 16 bits.
            px[0] = static_cast<uint16_t>((x * 257 + y * 31) % 65536);
            px[1] = static_cast<uint16_t>((x * 97 + y * 263 + 9000) % 65536);
            px[2] = static_cast<uint16_t>((x * 401 + y * 7 + 30000) % 65536);
        }
    return picture;
}

inline SParameter parameter(int type, std::initializer_list<float> values)
{
    SParameter p;
    p.m_eType = type;
    int i = 0;
    // Values fill m_pfValues from index 0 in list order; later slots keep SParameter's own
    // defaults.
    for (float v : values)
        p.m_pfValues[i++] = v;
    return p;
}

inline SOperator makeOperator(const char *kernel, std::vector<SParameter> parameters, int type = SOperator::ENHANCE)
{
    SOperator op;
    op.SetKernel(QString::fromLatin1(kernel));
    // The name is the kernel text from its thirteenth character on, and it is empty for a kernel
    // of twelve characters or fewer.
    op.m_strName = QString::fromLatin1(kernel).mid(12);
    op.m_eType = type;
    // Parameters keep the order in which they are given.
    for (const SParameter &p : parameters)
        op.m_vecParameters.append(p);
    return op;
}

} // namespace modeltest
