/*
 * Keeps 66 integer counters in memory and mirrors them to an INI file. Each counter is bound by
 * its position to one key and one merge rule in the COUNTERS table. The constructor loads the file
 * and then rewrites it, so afterwards the file carries the header keys and every counter.
 * HandleValue finds a counter by its exact key, merges the value by that counter's rule and
 * rewrites the whole file. The public methods take the mutex themselves; readFile, writeFile and
 * CounterValue are only called with it already held.
 */
#include "model/statistic.h"

#include "platform/log.h"
#include "platform/productinfo.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QMutexLocker>
#include <QSettings>

#include <algorithm>
#include <climits>

namespace {

// Chooses how HandleValue merges a new value into a counter.
enum class ERule
{
    Sum, // adds the value
    Max  // keeps the largest value ever passed
};

// One table entry; its index is also the counter's index in m_iCounters.
struct SCounterKey
{
    const char *m_pszKey;
    ERule m_eRule;
};

// The counters in their order in the store, in the file and in matching.
constexpr std::array<SCounterKey, HDRStatistic::COUNTER_COUNT> COUNTERS = {{
    {"m_iProgramStarted", ERule::Sum},
    {"m_iExposureSeriesLoaded", ERule::Sum},
    {"m_iSingleImagesLoaded", ERule::Sum},
    {"m_iImagesSaved", ERule::Sum},
    {"m_iProjectsLoaded", ERule::Sum},
    {"m_iProjectsSaved", ERule::Sum},
    {"m_iUndoLoaded", ERule::Sum},
    {"m_iUndoSaved", ERule::Sum},
    {"m_iImagesExported", ERule::Sum},
    {"m_iExposureSeriesExported", ERule::Sum},
    {"m_iPanoramaViewerOpened", ERule::Sum},
    {"m_iHDRPainterOpened", ERule::Sum},
    {"m_iImageBrowserOpened", ERule::Sum},
    {"m_iBatchProcessingOpened", ERule::Sum},
    {"m_iDragDropLoadProject", ERule::Sum},
    {"m_iDragDropLoadImage", ERule::Sum},
    {"m_iDragDropLoadSeries", ERule::Sum},
    {"m_iDragDropLoadFolder", ERule::Sum},
    {"m_iImagesFromPlugin", ERule::Sum},
    {"m_iBenchmarkOpened", ERule::Sum},
    {"m_iHomepageOpened", ERule::Sum},
    {"m_iHelpOpened", ERule::Sum},
    {"m_iUpdatepageOpened", ERule::Sum},
    {"m_iAboutOpened", ERule::Sum},
    {"m_iOptionsOpened", ERule::Sum},
    {"m_iWindowsResetted", ERule::Sum},
    {"m_iHMirrorClicked", ERule::Sum},
    {"m_iVMirrorClicked", ERule::Sum},
    {"m_iRotateLeftClicked", ERule::Sum},
    {"m_iRotateRightClicked", ERule::Sum},
    {"m_iAlignScrollClicked", ERule::Sum},
    {"m_iAlignRotateClicked", ERule::Sum},
    {"m_iAlignZoomClicked", ERule::Sum},
    {"m_iAlignDetailClicked", ERule::Sum},
    {"m_iAlignMikroDetailClicked", ERule::Sum},
    {"m_iPresetCombinerOpened", ERule::Sum},
    {"m_iPresetCreated", ERule::Sum},
    {"m_iPresetDeleted", ERule::Sum},
    {"m_iPresetsImported", ERule::Sum},
    {"m_iPresetsExported", ERule::Sum},
    {"m_iExifViewed", ERule::Sum},
    {"m_iBorderPixelViewed", ERule::Sum},
    {"m_iLuminanceMapViewed", ERule::Sum},
    {"m_iLargestImageLoaded", ERule::Max},
    {"m_iExposureSeriesImagesLoaded", ERule::Sum},
    {"m_iSeriesHighestImageAmount", ERule::Max},
    {"m_iAnimModeUsed", ERule::Sum},
    {"m_iHDRDynamicHighUsed", ERule::Sum},
    {"m_iHDRDynamicOptimalUsed", ERule::Sum},
    {"m_iHDRDynamicCompressedUsed", ERule::Sum},
    {"m_iHighestPPCalcTime", ERule::Max},
    {"m_iPresetRenamed", ERule::Sum},
    {"m_iPresetResorted", ERule::Sum},
    {"m_iRawDevMotiv0", ERule::Sum},
    {"m_iRawDevMotiv1", ERule::Sum},
    {"m_iRawDevMotiv2", ERule::Sum},
    {"m_iRawDevMotiv3", ERule::Sum},
    {"m_iRawDevMotiv4", ERule::Sum},
    {"m_iRawDevMotiv5", ERule::Sum},
    {"m_iRawDevMotiv6", ERule::Sum},
    {"m_iRawDevMotiv7", ERule::Sum},
    {"m_iRawDevMotiv8", ERule::Sum},
    {"m_iRawDevMotiv9", ERule::Sum},
    {"m_iWebAnimCreated", ERule::Sum},
    {"m_iVideoCreated", ERule::Sum},
    {"m_iVrmlCreated", ERule::Sum},
}};

// Appended to the folder with no separator, so the folder must end in a slash.
const char *const INI_NAME = "statistic.ini";
const char *const TITLE = "This values are generated for support and debug purposes.";
const char *const VERSION_FAMILY = "Varnelo";
// The version of the file's layout, not of the program.
constexpr int FILE_VERSION = 200;

// A sum held at the ends of the 32-bit range: a hand-edited file may start
// a counter there.
int SaturatedSum(int counter, int value)
{
    // Example: a counter at INT_MAX - 1 plus 5 gives INT_MAX instead of wrapping to a negative
    // number; the 64-bit sum itself cannot overflow.
    const long long sum = static_cast<long long>(counter) + value;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// A stored value as a 32-bit decimal integer; anything else is 0.
int StoredCounter(const QVariant &stored)
{
    bool bOk = false;
    // Going through a string accepts stored numbers and stored text alike: "42" gives 42, while
    // "4.2" or "abc" fails the conversion and gives 0.
    const int value = stored.toString().toInt(&bOk);
    return bOk ? value : 0;
}

} // namespace

HDRStatistic::HDRStatistic(QString folder)
{
    // SetIniPath takes the mutex on its own, so it must run before the locker below exists.
    SetIniPath(std::move(folder));
    const QMutexLocker lock(&m_Mutex);
    // Reading before writing makes the rewrite carry the earlier counts rather than zeros.
    readFile();
    writeFile();
}

HDRStatistic::~HDRStatistic() = default;

void HDRStatistic::SetIniPath(QString folder)
{
    const QMutexLocker lock(&m_Mutex);
    m_sIniPath = std::move(folder);
}

QString HDRStatistic::IniFile() const
{
    const QMutexLocker lock(&m_Mutex);
    return m_sIniPath + QLatin1String(INI_NAME);
}

void HDRStatistic::FromSettings()
{
    const QMutexLocker lock(&m_Mutex);
    readFile();
}

void HDRStatistic::ToSettings()
{
    const QMutexLocker lock(&m_Mutex);
    writeFile();
}

void HDRStatistic::HandleValue(QString key, int value)
{
    const QMutexLocker lock(&m_Mutex);
    // Linear search in table order; the first exact match is merged and the loop ends, and an
    // unknown key changes no counter.
    for (size_t i = 0; i < COUNTERS.size(); ++i) {
        if (key != QLatin1String(COUNTERS[i].m_pszKey))
            continue;
        int &counter = m_iCounters[i];
        // Example: a Max counter holding 1200 keeps 1200 when 800 arrives, while a negative value
        // on a Sum counter lowers the count.
        if (COUNTERS[i].m_eRule == ERule::Sum)
            counter = SaturatedSum(counter, value);
        else
            counter = std::max(counter, value);
        break;
    }
    writeFile();
}

int HDRStatistic::CounterValue(const char *key) const
{
    // Same linear search by key text as HandleValue; the report calls it while CreateText already
    // holds the mutex.
    for (size_t i = 0; i < COUNTERS.size(); ++i)
        if (qstrcmp(COUNTERS[i].m_pszKey, key) == 0)
            return m_iCounters[i];
    return 0;
}

void HDRStatistic::readFile()
{
    // When no settings object comes back, every counter keeps its current value.
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(m_sIniPath + QLatin1String(INI_NAME));
    if (!settings)
        return;
    for (size_t i = 0; i < COUNTERS.size(); ++i) {
        const QString key = QLatin1String(COUNTERS[i].m_pszKey);
        if (settings->contains(key))
            m_iCounters[i] = StoredCounter(settings->value(key));
    }
}

void HDRStatistic::writeFile()
{
    const std::unique_ptr<CSettingsFile> file = PL_WriteSettingsFileWithRoom(m_sIniPath + QLatin1String(INI_NAME));
    CSettingsFile &settings = *file;
    // The six header keys are written on every sync, ahead of the counters, whatever the file held
    // before.
    settings.setValue(QStringLiteral("Title"), QLatin1String(TITLE));
    settings.setValue(QStringLiteral("VERSION_FAMILY"), QLatin1String(VERSION_FAMILY));
    settings.setValue(QStringLiteral("VERSION"), FILE_VERSION);
    settings.setValue(QStringLiteral("VERSION_MAJOR"), PL_PRODUCT_VERSION_MAJOR);
    settings.setValue(QStringLiteral("VERSION_MINOR"), PL_PRODUCT_VERSION_MINOR);
    settings.setValue(QStringLiteral("VERSION_BUILD"), PL_PRODUCT_VERSION_BUILD);
    for (size_t i = 0; i < COUNTERS.size(); ++i)
        settings.setValue(QLatin1String(COUNTERS[i].m_pszKey), m_iCounters[i]);
    // Counting must never disturb the user: no message, one line in the log.
    // A format error only means lines of the old file that could not be read;
    // the file is written all the same.
    if (settings.Sync() == QSettings::AccessError && !m_bWriteFailureLogged) {
        // The flag belongs to this store and is never cleared, so later failures of the same store
        // stay silent while the counters keep changing in memory.
        m_bWriteFailureLogged = true;
        PL_Log("statistic.ini could not be written: %s", qPrintable(settings.Path()));
    }
}
