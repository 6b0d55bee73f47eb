// The series in a project: its keys in the groups "ExposureSeries" and
// "Exposure0000", and the full-size picture and manual weight map of its
// exposure in the data files CMap0000.dat and MWMap0000.dat beside the
// project, moved by data-file jobs. Only exposure 0 is stored: a series
// holds at most MP_MAX_EXPOSURES (1) pictures.

#include "model/exposureseries.h"

#include "model/alignmentthreads.h"
#include "model/documenthooks.h"
#include "model/modelmemory.h"
#include "model/progressreport.h"

#include "engine/MP_calc.h"

#include "platform/inivalue.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVector>

#include <cmath>
#include <cstdint>

namespace {

constexpr unsigned int SAVE_CATEGORY = 9;
constexpr unsigned int LOAD_CATEGORY = 10;
// The one exposure a project stores.
constexpr int STORED_INDEX = 0;
// Bytes per pixel the thread estimates of the data-file jobs assume.
constexpr int DATA_JOB_BYTES_PER_PIXEL = 14;
constexpr int PREVIEW_JOB_BYTES_PER_PIXEL = 1;
// The largest picture the model takes: its byte counts still fit the
// 4-byte length of a compressed data file.
constexpr qint64 MAX_PIXELS = 715827882;

const char *const KEY_SIZE = "ExposureSeries/Size";
const char *const KEY_WIDTH = "ExposureSeries/Width";
const char *const KEY_HEIGHT = "ExposureSeries/Height";
const char *const KEY_WIDTH_PREVIEW = "ExposureSeries/WidthPrev";
const char *const KEY_HEIGHT_PREVIEW = "ExposureSeries/HeightPrev";
const char *const KEY_SCALING = "ExposureSeries/ScalingFactor";

QString tr(const char *text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

// "Dateifehler:", a blank and what could not be done.
QString fileError(const char *what)
{
    return tr("Dateifehler:") + QLatin1Char(' ') + tr(what);
}

// " ... 1/count" after a step that works through the exposures.
QString ofCount(const char *text, int count)
{
    return tr(text) + QStringLiteral(" ... %1/%2").arg(1).arg(count);
}

QString exposureKey(int index, const char *name)
{
    return QString::asprintf("Exposure%04i/", index) + QLatin1String(name);
}

QString dataFile(const QString &folder, const char *pattern, int index)
{
    return folder + QDir::separator() + QString::asprintf(pattern, index);
}

QString pictureFile(const QString &folder)
{
    return dataFile(folder, "CMap%04i.dat", STORED_INDEX);
}

QString weightMapFile(const QString &folder)
{
    return dataFile(folder, "MWMap%04i.dat", STORED_INDEX);
}

void logStep(const char *step)
{
    PL_Log("%s", QByteArray(61, '_').constData());
    PL_Log("%s", step);
}

// A scheduler sized from the memory a picture of the series needs, with the
// line every job wave announces.
int threadEstimate(int width, int height, int bytesPerPixel)
{
    const int estimate = MP_UI_getPossibleThreadsFromMemorySize(width, height, bytesPerPixel);
    CAlignmentScheduler::ReportThreads(estimate);
    return estimate;
}

int failedJobs(const CAlignmentScheduler &scheduler)
{
    int failed = 0;
    for (const CAlignmentThread *job : scheduler.m_vThreads)
        if (job->m_iResult != 0)
            ++failed;
    return failed;
}

// The series' keys as a project stores them.
struct SSeriesKeys
{
    int m_iSize = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iPreviewWidth = 0;
    int m_iPreviewHeight = 0;
    float m_fScalingFactor = 0.0f;

    void Read(const QSettings &settings)
    {
        m_iSize = settings.value(KEY_SIZE, 0).toInt();
        m_iWidth = settings.value(KEY_WIDTH, 0).toInt();
        m_iHeight = settings.value(KEY_HEIGHT, 0).toInt();
        m_iPreviewWidth = settings.value(KEY_WIDTH_PREVIEW, 0).toInt();
        m_iPreviewHeight = settings.value(KEY_HEIGHT_PREVIEW, 0).toInt();
        m_fScalingFactor = settings.value(KEY_SCALING, 0.0f).toFloat();
    }

    // Sizes the buffers of a picture can be made with: an edited or damaged
    // file must not size buffers below what the jobs and merges use.
    bool SizesUsable() const
    {
        return m_iWidth >= 1 && m_iHeight >= 1 && qint64(m_iWidth) * qint64(m_iHeight) <= MAX_PIXELS
               && m_iPreviewWidth >= 1 && m_iPreviewWidth <= m_iWidth && m_iPreviewHeight >= 1
               && m_iPreviewHeight <= m_iHeight;
    }
};

// The keys of the stored exposure.
struct SExposureKeys
{
    QString m_strFileName;
    QString m_strFilePath;
    bool m_bActive = false;
    bool m_bMaster = false;
    bool m_bSynthetic = false;
    float m_fGlobalWeight = 0.0f;
    float m_fExposureValue = 0.0f;
    float m_fAverageLuminance = 0.0f;

    void Read(const QSettings &settings, int index)
    {
        m_strFileName = settings.value(exposureKey(index, "FileName"), QString()).toString();
        m_strFilePath = settings.value(exposureKey(index, "FilePath"), QString()).toString();
        m_bActive = settings.value(exposureKey(index, "Active"), false).toBool();
        m_bMaster = settings.value(exposureKey(index, "Master"), false).toBool();
        m_bSynthetic = settings.value(exposureKey(index, "Synthetic"), false).toBool();
        m_fGlobalWeight = settings.value(exposureKey(index, "GlobalWeight"), 0.0f).toFloat();
        m_fExposureValue = settings.value(exposureKey(index, "ExposureValue"), 0.0f).toFloat();
        m_fAverageLuminance = settings.value(exposureKey(index, "AvgLuminance"), 0.0f).toFloat();
    }

    static void Write(QSettings &settings, int index, const CExposure &e)
    {
        settings.setValue(exposureKey(index, "FileName"), e.m_strFileName);
        settings.setValue(exposureKey(index, "FilePath"), e.m_strFilePath);
        settings.setValue(exposureKey(index, "Active"), e.m_bActive);
        settings.setValue(exposureKey(index, "Master"), e.m_bMaster);
        settings.setValue(exposureKey(index, "Synthetic"), e.m_bSynthetic);
        settings.setValue(exposureKey(index, "GlobalWeight"), PL_IniFloat(e.m_fGlobalWeight));
        settings.setValue(exposureKey(index, "ExposureValue"), PL_IniFloat(e.m_fExposureValue));
        settings.setValue(exposureKey(index, "AvgLuminance"), PL_IniFloat(e.m_fAverageLuminance));
    }

    // The merge weighs with these figures; an infinite or NaN value would
    // spread through every pixel of the result.
    bool ValuesUsable() const
    {
        return std::isfinite(m_fGlobalWeight) && std::isfinite(m_fExposureValue)
               && std::isfinite(m_fAverageLuminance);
    }

    void ApplyTo(CExposure &e) const
    {
        e.m_strFileName = m_strFileName;
        e.m_strFilePath = m_strFilePath;
        e.m_bActive = m_bActive;
        e.m_bMaster = m_bMaster;
        e.m_bSynthetic = m_bSynthetic;
        e.m_fGlobalWeight = m_fGlobalWeight;
        e.m_fExposureValue = m_fExposureValue;
        e.m_fAverageLuminance = m_fAverageLuminance;
    }
};

// Deletes every exposure and forgets the master. The result buffers go too:
// the next merge makes them only when there are none, so buffers of an
// earlier size must not survive. A cleared snapshot makes that merge run even
// when a new exposure lands at a freed address with equal values.
void discardPictures(CExposureSeries &series)
{
    for (CExposure *exposure : series.m_vecExposures)
        delete exposure;
    series.m_vecExposures.clear();
    series.m_pMaster = nullptr;
    CModelMemory::Release(series.m_pusBuffer);
    CModelMemory::Release(series.m_pusPreviewBuffer);
    series.m_State.Clear();
}

// The data files beside the keys hold buffers of the keys' sizes: every file
// there fits, and at least one is there to vouch for the sizes.
bool dataFilesFit(const SSeriesKeys &keys, const SExposureKeys &exposure, const QString &folder)
{
    const qsizetype pixels = qsizetype(keys.m_iWidth) * keys.m_iHeight;
    QVector<CExposureSeries::EDataFileFit> fits{CExposureSeries::CheckDataBuffer(pixels * 2, weightMapFile(folder))};
    // A synthetic picture has no picture file; one left from before is not read.
    if (!exposure.m_bSynthetic)
        fits.append(CExposureSeries::CheckDataBuffer(pixels * 6, pictureFile(folder)));
    return !fits.contains(CExposureSeries::DATA_FILE_CONTRADICTS) && fits.contains(CExposureSeries::DATA_FILE_FITS);
}

void reportNotLoaded(CExposureSeries &series)
{
    discardPictures(series);
    CProgressReport::AddMessage(LOAD_CATEGORY, tr("Projekt could not be loaded"), 2);
}

} // namespace

bool CExposureSeries::IsCompatibleSaveMode(int saveMode)
{
    switch (saveMode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 12:
        return true;
    default:
        return false;
    }
}

bool CExposureSeries::SaveProject(QSettings &settings, const QString &folder) const
{
    CProgressReport::AddMessage(SAVE_CATEGORY, tr("Speichere Projektdatei."), 0);
    CProgressReport::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt speichern"));
    const double start = MP_UI_GetActualTime();

    const int count = GetCount();
    settings.setValue(KEY_SIZE, static_cast<unsigned int>(count));
    settings.setValue(KEY_WIDTH, static_cast<unsigned int>(m_iWidth));
    settings.setValue(KEY_HEIGHT, static_cast<unsigned int>(m_iHeight));
    settings.setValue(KEY_WIDTH_PREVIEW, static_cast<unsigned int>(m_iPreviewWidth));
    settings.setValue(KEY_HEIGHT_PREVIEW, static_cast<unsigned int>(m_iPreviewHeight));
    settings.setValue(KEY_SCALING, PL_IniFloat(MP_UI_GetPreviewScalingFactor()));

    logStep("Save Project");
    MP_ClearBuffer();
    CAlignmentScheduler scheduler(threadEstimate(m_iWidth, m_iHeight, DATA_JOB_BYTES_PER_PIXEL));

    // A file this save rewrites is replaced only once its new content is
    // complete, so a failed write keeps the old one; only files the save
    // does not write are removed beforehand.
    const QString picture = pictureFile(folder);
    const QString weightMap = weightMapFile(folder);
    CExposure *stored = count > 0 ? m_vecExposures[STORED_INDEX] : nullptr;
    if (!stored || stored->m_bSynthetic)
        QFile::remove(picture);
    if (!stored)
        QFile::remove(weightMap);

    if (stored) {
        SExposureKeys::Write(settings, STORED_INDEX, *stored);
        CAlignmentThread *job = scheduler.Enqueue(eAT_SAVE_DATA);
        job->m_pExposure = stored;
        job->m_strPictureFile = picture;
        job->m_strWeightMapFile = weightMap;
        CProgressReport::AddMessage(SAVE_CATEGORY, ofCount("Belichtungsreihenbild wird komprimiert", count), 0,
                                    0.75f / static_cast<float>(count));
    }

    CProgressReport::AddMessage(SAVE_CATEGORY, tr("Bitte Geduld"), 1);
    scheduler.Process();

    const int failed = failedJobs(scheduler);
    for (int k = 0; k < failed; ++k)
        CProgressReport::AddMessage(SAVE_CATEGORY, fileError("Eine Datei konnte nicht geschrieben werden"), 2);
    if (failed == 0)
        CProgressReport::AddMessage(SAVE_CATEGORY, tr("Projekt gespeichert"), 0);
    PL_Log("%11.4f ms Save Project time", MP_UI_CalcTimeDifference(start));
    return failed == 0;
}

void CExposureSeries::LoadProject(QSettings &settings, const QString &folder)
{
    CProgressReport::OpenCategory(LOAD_CATEGORY, false);
    CProgressReport::AddMessage(LOAD_CATEGORY, tr("Lade Projektdatei."), 0);
    CProgressReport::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt laden"));
    const double start = MP_UI_GetActualTime();

    // The data-file jobs decode with this mode; with any other flags they
    // would turn the stored picture into garbage.
    if (!IsCompatibleSaveMode(IDocumentHooks::Current().GetSaveMode())) {
        CProgressReport::AddMessage(LOAD_CATEGORY, tr("Projektdateien sind nicht kompatibel."), 2);
        return;
    }

    SSeriesKeys keys;
    keys.Read(settings);
    SExposureKeys exposureKeys;
    const bool bHoldsExposure = keys.m_iSize > 0;
    if (bHoldsExposure) {
        exposureKeys.Read(settings, STORED_INDEX);
        if (!keys.SizesUsable() || !exposureKeys.ValuesUsable()) {
            reportNotLoaded(*this);
            return;
        }
        // Sizes the data files do not bear out: nothing is laid out for
        // them, and the series keeps what it held.
        if (!dataFilesFit(keys, exposureKeys, folder)) {
            CProgressReport::AddMessage(LOAD_CATEGORY, fileError("Eine Datei konnte nicht gelesen werden"), 2);
            return;
        }
    }

    // The project replaces whatever the series held.
    discardPictures(*this);
    m_iWidth = keys.m_iWidth;
    m_iHeight = keys.m_iHeight;
    m_iPreviewWidth = keys.m_iPreviewWidth;
    m_iPreviewHeight = keys.m_iPreviewHeight;
    MP_UI_SetPreviewScalingFactor(keys.m_fScalingFactor);
    logStep("Load Project");
    MP_ClearBuffer();

    if (bHoldsExposure) {
        auto *exposure = new CExposure();
        m_vecExposures.append(exposure);
        exposureKeys.ApplyTo(*exposure);
        exposure->m_iWidth = m_iWidth;
        exposure->m_iHeight = m_iHeight;
        exposure->m_iPreviewWidth = m_iPreviewWidth;
        exposure->m_iPreviewHeight = m_iPreviewHeight;
        if (!exposure->CreateBuffer()) {
            reportNotLoaded(*this);
            return;
        }
        exposure->ClearBuffer();
        if (exposureKeys.m_bMaster)
            m_pMaster = exposure;
    }

    CAlignmentScheduler loader(threadEstimate(m_iWidth, m_iHeight, DATA_JOB_BYTES_PER_PIXEL));
    if (bHoldsExposure) {
        CAlignmentThread *job = loader.Enqueue(eAT_LOAD_DATA);
        job->m_pExposure = m_vecExposures[STORED_INDEX];
        job->m_strPictureFile = pictureFile(folder);
        job->m_strWeightMapFile = weightMapFile(folder);
        CProgressReport::AddMessage(LOAD_CATEGORY, ofCount("Belichtungsreihenbild wird dekomprimiert", keys.m_iSize),
                                    0, 0.8f / static_cast<float>(keys.m_iSize));
    }
    CProgressReport::AddMessage(LOAD_CATEGORY, tr("Bitte Geduld"), 1);
    loader.Process();
    const int failed = failedJobs(loader);
    for (int k = 0; k < failed; ++k)
        CProgressReport::AddMessage(LOAD_CATEGORY, fileError("Eine Datei konnte nicht gelesen werden"), 2);
    CProgressReport::AddMessage(LOAD_CATEGORY, tr("Erzeuge Previewbilder"), 0, 0.8f);
    PL_Log("%11.4f ms time for Load", MP_UI_CalcTimeDifference(start));

    // Previews are not stored: they are made anew from the full-size pictures.
    CAlignmentScheduler previews(threadEstimate(m_iWidth, m_iHeight, PREVIEW_JOB_BYTES_PER_PIXEL));
    for (CExposure *exposure : m_vecExposures)
        previews.Enqueue(eAT_PREVIEW_LOADED)->m_pExposure = exposure;
    previews.Process();

    CProgressReport::AddMessage(LOAD_CATEGORY, tr("Erzeuge synthetische Bilder"), 0, 0.92f);
    UpdateSynthetics();
    // A picture that could not be read is no loaded project.
    if (failed == 0)
        CProgressReport::AddMessage(LOAD_CATEGORY, tr("Projekt geladen"), 0, 1.0f);
    PL_Log("%11.4f ms Zoom Previews", MP_UI_CalcTimeDifference(start));
}
