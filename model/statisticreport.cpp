// The usage statistics as the HTML report of the statistics window: a title
// and 58 rows showing 33 of the counters.
#include "model/statistic.h"

#include "platform/productinfo.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace {

// Decides how CreateText renders a row; only Line, Megapixels and Seconds rows read a counter.
enum class ERowKind
{
    Line,       // caption: counter
    Megapixels, // a pixel count as ": %6.2f" megapixels
    Seconds,    // milliseconds as ": %.2f" seconds
    Blank,
    Heading
};

// One report row. Headings and blanks carry a null counter key, blanks also a null caption, and
// neither is ever looked up.
struct SReportRow
{
    ERowKind m_eKind;
    const char *m_pszCaption; // translation key in the context "Statistic"
    const char *m_pszCounter;
};

// Shared by every spacer row; runs of these rows make the gaps between sections.
constexpr SReportRow LINE_BREAK{ERowKind::Blank, nullptr, nullptr};

// clang-format off
const SReportRow REPORT_ROWS[] = {
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Programmstarts"), "m_iProgramStarted"},
    LINE_BREAK,
    {ERowKind::Heading, QT_TRANSLATE_NOOP("Statistic", "Laden & Speichern"), nullptr},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Einzelbilder eingeladen"), "m_iSingleImagesLoaded"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Ergebnisbilder gespeichert"), "m_iImagesSaved"},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Bestehende Projekte eingeladen"), "m_iProjectsLoaded"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Neue Projekte angelegt"), "m_iProjectsSaved"},
    LINE_BREAK,
    {ERowKind::Megapixels, QT_TRANSLATE_NOOP("Statistic", "Größte geladene Bilddatei (in Megapixel)"), "m_iLargestImageLoaded"},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "An Externe Programme übertragene Bilddateien"), "m_iImagesExported"},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Gesicherte Wiederherstellungspunkte"), "m_iUndoSaved"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Geladene Wiederherstellungspunkte"), "m_iUndoLoaded"},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Einzelbilder per Drag & Drop geladen"), "m_iDragDropLoadImage"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Projekte per Drag & Drop geladen"), "m_iDragDropLoadProject"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Ordner per Drag & Drop geladen"), "m_iDragDropLoadFolder"},
    LINE_BREAK,
    LINE_BREAK,
    {ERowKind::Heading, QT_TRANSLATE_NOOP("Statistic", "Post-Processing & Voreinstellungen"), nullptr},
    LINE_BREAK,
    {ERowKind::Seconds, QT_TRANSLATE_NOOP("Statistic", "Aufwendigste Berechnung (in Sekunden)"), "m_iHighestPPCalcTime"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Echtzeit Animationsmodus"), "m_iAnimModeUsed"},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen erzeugt"), "m_iPresetCreated"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen gelöscht"), "m_iPresetDeleted"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen importiert"), "m_iPresetsImported"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen exportiert"), "m_iPresetsExported"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen umbenannt"), "m_iPresetRenamed"},
    LINE_BREAK,
    LINE_BREAK,
    LINE_BREAK,
    {ERowKind::Heading, QT_TRANSLATE_NOOP("Statistic", "Modulnutzung"), nullptr},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Bilddaten-Browser geöffnet"), "m_iImageBrowserOpened"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Stapelverarbeitung geöffnet"), "m_iBatchProcessingOpened"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "EXIF-Informationen geöffnet"), "m_iExifViewed"},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Grenzpixelanzeige angesehen"), "m_iBorderPixelViewed"},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Einstellungen geöffnet"), "m_iOptionsOpened"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Hilfe geöffnet"), "m_iHelpOpened"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Homepage aufgerufen"), "m_iHomepageOpened"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Updatepage aufgerufen"), "m_iUpdatepageOpened"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "About Fenster angezeigt"), "m_iAboutOpened"},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Fenster zurückgesetzt"), "m_iWindowsResetted"},
    LINE_BREAK,
    LINE_BREAK,
    {ERowKind::Heading, QT_TRANSLATE_NOOP("Statistic", "Zusatzfunktionen"), nullptr},
    LINE_BREAK,
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe horizontal gespiegelt"), "m_iHMirrorClicked"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe vertikal gespiegelt"), "m_iVMirrorClicked"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach links rotiert"), "m_iRotateLeftClicked"},
    {ERowKind::Line, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach rechts rotiert"), "m_iRotateRightClicked"},
};
// clang-format on

QString Translated(const char *context, const char *key)
{
    // Qt returns the key itself when no translation for it is installed, so the captions then
    // appear exactly as written in the table.
    return QCoreApplication::translate(context, key);
}

// The counter's text after the caption, with its colon.
QString CounterText(ERowKind kind, int counter)
{
    // Single precision, as the counters were always shown.
    if (kind == ERowKind::Megapixels)
        return QString::asprintf(": %6.2f", static_cast<double>(static_cast<float>(counter) / 1000000.0f));
    // Example: 2500 ms gives ": 2.50". Megapixels works the same way, with 12345678 pixels giving
    // ":  12.35" because the value is padded to six characters.
    if (kind == ERowKind::Seconds)
        return QString::asprintf(": %.2f", static_cast<double>(static_cast<float>(counter) / 1000.0f));
    // Plain counts print in full, negative ones with their sign.
    return QStringLiteral(": ") + QString::number(counter);
}

// "Varnelo Orvanta 1.14 - V1.14.02132 - ", from the program's names.
QString TitleLine()
{
    // Minor is padded to two digits and build to five: major 1, minor 4 and build 123 give
    // "V1.04.00123".
    const QString version = QStringLiteral("V%1.%2.%3")
                                .arg(PL_PRODUCT_VERSION_MAJOR)
                                .arg(PL_PRODUCT_VERSION_MINOR, 2, 10, QLatin1Char('0'))
                                .arg(PL_PRODUCT_VERSION_BUILD, 5, 10, QLatin1Char('0'));
    // Both names are translation keys in the context "Program"; the result ends in " - " so the
    // caller can append the translated word for the statistics directly.
    return Translated("Program", "VERSION_NAME VARNELO") + QLatin1Char(' ') +
           Translated("Program", "VARNELO VERSION_NORMAL") + QStringLiteral(" - ") + version + QStringLiteral(" - ");
}

} // namespace

// Rebuilds the whole report under the mutex, because CounterValue reads m_iCounters without
// locking; the HTML is kept in m_sText and also returned.
QString HDRStatistic::CreateText()
{
    const QMutexLocker lock(&m_Mutex);
    // Cleared first so that repeated calls do not pile one report on top of another.
    m_sText.clear();
    // The title uses font size 5 and ends with two line breaks; the rows switch to size 4, and
    // everything sits inside one centre tag.
    m_sText += QStringLiteral("<center>") + QStringLiteral("<font size=\"5\">");
    m_sText += TitleLine() + Translated("Statistic", "Statistik") + QStringLiteral("<br/><br/>");
    m_sText += QStringLiteral("</font>") + QStringLiteral("<font size=\"4\">");
    // Rows are emitted strictly in table order, each ending in one line break.
    for (const SReportRow &row : REPORT_ROWS) {
        switch (row.m_eKind) {
        case ERowKind::Blank:
            m_sText += QStringLiteral("<br/>");
            break;
        // A heading gets bold around its translated caption and no colon or number.
        case ERowKind::Heading:
            m_sText += QStringLiteral("<b>") + Translated("Statistic", row.m_pszCaption) + QStringLiteral("</b><br/>");
            break;
        // Line, Megapixels and Seconds rows all land here. CounterText picks the number format by
        // kind, and a counter key missing from the store's table shows 0.
        default:
            m_sText += Translated("Statistic", row.m_pszCaption) + CounterText(row.m_eKind, CounterValue(row.m_pszCounter)) +
                       QStringLiteral("<br/>");
            break;
        }
    }
    // Closes the size 4 font and the centre tag opened before the rows.
    m_sText += QStringLiteral("</font>") + QStringLiteral("</center>");
    return m_sText;
}
