/*
 * Builds the dock where the user picks an HDR merge operator, sets its parameter sliders, chooses
 * a preset or a smoothing step, and tunes the sigmoid compression. The constructor reads the
 * operator catalogue XML into SHDROperator entries. Each entry becomes a list row, with its kernel
 * name in the item's UserRole, and a page of sliders in a stacked widget whose index equals that
 * row. Slider pointers sit in m_pParameterSliders[row][slot] by catalogue slot, so preset tables,
 * the Glättung slot and GetParameterValues all address parameters by slot. User edits end in
 * operatorUpdated or operatorUpdatedForced, which the constructor forwards to the parent's slots
 * of the same name.
 */
#include "gui/main/hdroperatordockwidget.h"

#include "engine/imaging/diagrams.h"
#include "engine/imaging/stats.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/view/hdrimagepreview.h"
#include "model/documenthooks.h"
#include "model/exposureseries.h"
#include "platform/log.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Starts null; nothing in this file assigns it.
HDROperatorDockWidget *g_pHDROperatorDockWidget = nullptr;

// Empty unless SetCataloguePath ran earlier; an empty path makes the constructor read the embedded
// resource instead.
QString HDROperatorDockWidget::s_sCataloguePath;

// Each row is one preset entry. Column 0 is the operator list row it selects. Columns 1 to 5 are
// the values written into slider slots 0 to 4. Entry 0 has row -1, so it matches no operator;
// combo index i addresses entry i + 1.
const float HDROperatorDockWidget::HDRpresets[PRESET_COUNT][PRESET_COLUMNS] = {
    {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.01f, 0.0f, 0.2f, 0.5f, 0.0f},
    {1.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.0f},
    {1.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {1.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {1.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {2.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.0f},
    {2.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {2.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {2.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {3.0f, 0.01f, 0.2f, 0.0f, 0.5f, 0.25f},
    {3.0f, 0.01f, 0.2f, 0.0f, 0.5f, 0.5f},
    {3.0f, 0.01f, 0.2f, 0.1f, 0.5f, 1.0f},
    {4.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {4.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {4.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {5.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {5.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {5.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {6.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {6.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {6.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {7.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {7.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {7.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {8.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {8.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {8.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {9.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {9.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {9.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {10.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.0f},
    {10.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {10.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {10.0f, 0.01f, 0.5f, 0.1f, 0.5f, 0.75f},
    {11.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {11.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {11.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {12.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.25f},
    {12.0f, 0.01f, 0.5f, 0.0f, 0.5f, 0.5f},
    {12.0f, 0.01f, 0.5f, 0.1f, 0.5f, 1.0f},
    {13.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.25f},
    {13.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.5f},
    {13.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f},
    {14.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.25f},
    {14.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.5f},
    {14.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f},
    {15.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.25f},
    {15.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.5f},
    {15.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f},
    {16.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.25f},
    {16.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.5f},
    {16.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f},
    {17.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.25f},
    {17.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.5f},
    {17.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f},
    {18.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.25f},
    {18.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.5f},
    {18.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f},
    {19.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.25f},
    {19.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.5f},
    {19.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f},
    {20.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.25f},
    {20.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.5f},
    {20.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f},
};

namespace {

// Combo texts of entries 1 to 64.
const char *const PRESET_KEYS[HDROperatorDockWidget::PRESET_COUNT - 1] = {
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Durchschintt"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Entropie scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Entropie normal"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Entropie weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Entropie sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumDist scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumDist normal"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumDist weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumDist sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Farbmix scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Farbmix weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Farbmix sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumEntr scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumEntr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumEntr sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumRGB scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumRGB weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumRGB sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset linLum scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset linLum weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset linLum sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset logLum scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset logLum weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset logLum sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset quadLum scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset quadLum weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset quadLum sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Sat scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Sat weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Sat sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset absDist scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset absDist normal"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset absDist weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset absDist sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Detail scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Detail weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Detail sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset rgbDetail scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset rgbDetail weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset rgbDetail sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar sehr weich"),
};

// Translation context for every catalogue-derived string, so names, tooltips and units from the
// XML are looked up under this context rather than the class's.
const char *const CATALOGUE_CONTEXT = "HDROperators.xml";
const char *const EMBEDDED_CATALOGUE = ":/operators/HDROperators.xml";
// Offered are the operators up to this catalogue version.
constexpr int MAX_OPERATOR_VERSION = 200;
// Slot of the smoothing parameter; preset column 5 (slot 4) is the value that
// updateSmoothingComboBox matches against the step tables.
constexpr int GLAETTUNG_SLOT = 4;
constexpr int PRESET_SLOTS = 5;
constexpr int DOCK_HEIGHT = 90;
constexpr int GROUP_HEIGHT = 50;
constexpr int LIST_ROW_HEIGHT = 18;
constexpr int CURVE_WIDTH = 255;
constexpr int CURVE_HEIGHT = 150;
// Upper bound on luminance passes in optimizeSigmoidByValue.
constexpr int SIGMOID_PASSES = 10;
constexpr float SIGMOID_TOLERANCE = 0.01f;
constexpr float SMOOTHING_TOLERANCE = 0.01f;

// Glättung steps of the smoothing combo by the operator's row.
const float *SmoothingSteps(int row)
{
    // Each array has four steps matching the four named combo entries. Row 2 gets HALO, so a
    // slot-4 value of 0.25 selects step 1, the second named entry.
    static const float HALO[4] = {0.0f, 0.25f, 0.5f, 0.75f};
    static const float MIXED[4] = {0.1f, 0.25f, 0.5f, 1.0f};
    static const float FOCUS[4] = {0.25f, 0.35f, 0.5f, 1.0f};
    // Row 0 and "no current row" (-1) get no steps, which disables the smoothing combo.
    if (row <= 0)
        return nullptr;
    if (row == 1 || row == 2 || row == 10)
        return HALO;
    // Rows 3 to 9, 11 and 12 use MIXED; every row above 12 uses FOCUS.
    return row <= 12 ? MIXED : FOCUS;
}

QString TranslateCatalogue(const QString &text)
{
    // Converts to UTF-8 because translate() takes a C string; the returned text is the source when
    // no translation exists.
    return QCoreApplication::translate(CATALOGUE_CONTEXT, text.toUtf8().constData());
}

QString ToolTip(const QString &text)
{
    // Wraps the text as an HTML heading paragraph so Qt renders the tooltip as rich text.
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// Base-10 integer; text that does not parse counts as 0.
int ToInt(const QDomElement &element, const char *name)
{
    // A missing attribute also yields 0, so absent "order", "min", "max" or "grating" default to
    // zero.
    return element.attribute(QLatin1String(name)).toInt();
}

SHDRParameter ReadParameter(const QDomElement &element)
{
    SHDRParameter p;
    // Only the exact text "1" makes a parameter visible; a missing attribute defaults to "1",
    // while "true" or "yes" hide it.
    p.m_bVisible = element.attribute(QStringLiteral("visible"), QStringLiteral("1")) == QLatin1String("1");
    // Only type "slider" (or a missing type) produces a slider; createParameterGroup skips any
    // other type.
    p.m_bSlider = element.attribute(QStringLiteral("type"), QStringLiteral("slider")) == QLatin1String("slider");
    p.m_iOrder = ToInt(element, "order");
    p.m_sStyle = element.attribute(QStringLiteral("style"));
    p.m_sTooltip = element.attribute(QStringLiteral("tooltip"));
    p.m_sName = element.attribute(QStringLiteral("name"));
    p.m_sLow = element.attribute(QStringLiteral("low"));
    p.m_sHigh = element.attribute(QStringLiteral("high"));
    p.m_sUnit = element.attribute(QStringLiteral("unit"));
    p.m_iMin = ToInt(element, "min");
    p.m_iMax = ToInt(element, "max");
    // A default that does not parse becomes 0.0.
    p.m_fDefault = element.attribute(QStringLiteral("default")).toFloat();
    p.m_iGrating = ToInt(element, "grating");
    return p;
}

} // namespace

// ---- the operator list ----------------------------------------------------------

_QListWidgetWithContextMenu::_QListWidgetWithContextMenu(QWidget *parent)
    : QListWidget(parent)
{
}

// The item under the cursor is stored before the menu opens, so contextClick can report which row
// the reset action was chosen for.
void _QListWidgetWithContextMenu::contextMenuEvent(QContextMenuEvent *event)
{
    m_pContextItem = itemAt(event->pos());
    // Over empty list space no menu is shown, and m_pContextItem becomes null.
    if (m_pContextItem) {
        QMenu menu(this);
        menu.addAction(m_pResetAction);
        menu.exec(event->globalPos());
    }
    // The base handler still runs after the menu closes, so default context-menu handling is kept.
    QListWidget::contextMenuEvent(event);
}

void _QListWidgetWithContextMenu::contextClick()
{
    // The constructor connects the reset action's triggered signal here; the emitted item is then
    // reset through itemDoubleClicked.
    if (sender() == m_pResetAction)
        emit itemContextResetClicked(m_pContextItem);
}

// ---- catalogue ----------------------------------------------------------------------

void HDROperatorDockWidget::SetCataloguePath(const QString &path)
{
    // Only affects docks constructed afterwards, because the catalogue is read once in the
    // constructor.
    s_sCataloguePath = path;
}

// Returns visible operators in document order; an unreadable file or an XML parse error yields an
// empty vector, which leaves the list, the preset combo and the parameter stack empty.
std::vector<SHDROperator> HDROperatorDockWidget::ReadCatalogue(const QString &path)
{
    std::vector<SHDROperator> operators;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return operators;
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    const bool parsed = document.setContent(&file, &message, &line, &column);
    file.close();
    if (!parsed) {
        // The parser's message and position are logged so a broken catalogue can be located.
        PL_Log("ERROR in HDROperators.xml: %s at line %d column %d", qPrintable(message), line, column);
        return operators;
    }
    for (QDomElement op = document.documentElement().firstChildElement(QStringLiteral("operator")); !op.isNull();
         op = op.nextSiblingElement(QStringLiteral("operator"))) {
        // Operators with visible other than "1", or with a version above MAX_OPERATOR_VERSION, are
        // dropped; a missing version reads as 0 and is kept.
        if (op.attribute(QStringLiteral("visible"), QStringLiteral("1")) != QLatin1String("1") ||
            ToInt(op, "version") > MAX_OPERATOR_VERSION)
            continue;
        SHDROperator entry;
        entry.m_sName = op.attribute(QStringLiteral("name"));
        entry.m_sKernel = op.attribute(QStringLiteral("kernel"));
        for (QDomElement p = op.firstChildElement(QStringLiteral("parameter")); !p.isNull();
             p = p.nextSiblingElement(QStringLiteral("parameter")))
            entry.m_Parameters.push_back(ReadParameter(p));
        // The merge's table has room for MAX_PARAMETERS slots only.
        if (entry.m_Parameters.size() > static_cast<size_t>(MAX_PARAMETERS)) {
            // The whole operator is skipped, not truncated, so the list rows and stack pages for
            // the remaining operators stay aligned with the vector indices.
            PL_Log("ERROR in HDROperators.xml: operator %s has more than %d parameters", qPrintable(entry.m_sKernel),
                   MAX_PARAMETERS);
            continue;
        }
        operators.push_back(std::move(entry));
    }
    return operators;
}

// ---- construction -------------------------------------------------------------------

HDROperatorDockWidget::HDROperatorDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    // The catalogue is read before any widget is created, because the operator count drives the
    // preset filter, the list height and the slider table size.
    const std::vector<SHDROperator> operators =
        ReadCatalogue(s_sCataloguePath.isEmpty() ? QString::fromLatin1(EMBEDDED_CATALOGUE) : s_sCataloguePath);

    QVBoxLayout *layout = ContentLayout();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(14);
    layout->setContentsMargins(9, 11, 7, 11);

    m_pOperatorList = new _QListWidgetWithContextMenu(ContentWidget());
    m_pOperatorList->m_pResetAction =
        new QAction(QIcon::fromTheme(QStringLiteral("KontextMenuToDefault")),
                    _QListWidgetWithContextMenu::tr("zurücksetzen"), m_pOperatorList);
    connect(m_pOperatorList->m_pResetAction, &QAction::triggered, m_pOperatorList,
            &_QListWidgetWithContextMenu::contextClick);
    // Width is taken from the content widget at construction time, leaving 20 pixels of margin.
    m_pOperatorList->setFixedWidth(ContentWidget()->width() - 20);
    for (const SHDROperator &op : operators) {
        auto *item = new QListWidgetItem(TranslateCatalogue(op.m_sName), m_pOperatorList);
        item->setData(Qt::UserRole, op.m_sKernel);
    }
    // Must be set before createPresetGroup, which filters preset entries by this count.
    m_uiOperatorCount = static_cast<unsigned int>(operators.size());
    // Selecting row 0 happens before createParameterGroup connects currentRowChanged, so
    // operatorSelected and operatorUpdated do not fire during construction.
    if (m_uiOperatorCount > 0)
        m_pOperatorList->setCurrentRow(0);
    // One spare row of height: for example 21 operators give (21 + 1) * 18 = 396 pixels.
    m_pOperatorList->setFixedHeight(static_cast<int>(m_uiOperatorCount + 1) * LIST_ROW_HEIGHT);
    // Every row starts with all slots null; createParameterGroup fills only the slots that get a
    // slider, and SliderAt callers test for null.
    m_pParameterSliders.assign(m_uiOperatorCount, {});

    createPresetGroup();
    layout->addWidget(m_pPresetGroupBox);
    layout->addWidget(m_pOperatorList);
    layout->addSpacing(15);
    // The smoothing combo must exist before createParameterGroup connects operatorSelected, which
    // calls updateSmoothingComboBox.
    createSmoothingGroup();
    layout->addWidget(m_pSmoothingGroupBox);
    createParameterGroup(operators);
    layout->addWidget(m_pParameterGroupBox);
    createSigmoidGroup();
    layout->addWidget(m_pSigmoidGroupBox);
    createDepthmapGroup();
    layout->addWidget(m_pDepthmapGroupBox);

    // The string-based connects run only when the parent declares operatorUpdated(), so a parent
    // without it gets no runtime connection warning.
    if (parent && parent->metaObject()->indexOfSlot("operatorUpdated()") >= 0) {
        connect(this, SIGNAL(operatorUpdated()), parent, SLOT(operatorUpdated()));
        connect(this, SIGNAL(operatorUpdatedForced()), parent, SLOT(operatorUpdatedForced()));
    }

    // Uses the dock's width after the groups are laid out, replacing the fixed 282 set in
    // createPresetGroup.
    m_pPresetComboBox->setFixedWidth(width() - 40);
    m_pOperatorList->hide();
    m_pSmoothingGroupBox->hide();
    m_pParameterGroupBox->hide();
    // The collapsed dock shows only the groups left visible; the list, the smoothing, parameter
    // and sigmoid groups start hidden.
    setFixedHeight(DOCK_HEIGHT);
    m_pSigmoidGroupBox->hide();
    ContentWidget()->adjustSize();
}

HDROperatorDockWidget::~HDROperatorDockWidget() = default;

void HDROperatorDockWidget::createPresetGroup()
{
    // Runs after m_uiOperatorCount is set, since the entry filter below depends on it.
    m_pPresetGroupBox = new QGroupBox(tr("HDR Presets"), ContentWidget());
    m_pPresetGroupBox->setFixedHeight(GROUP_HEIGHT);
    m_pPresetGroupBox->setToolTip(ToolTip(tr("tooltip HDRPreset Groupbox")));
    auto *layout = new QVBoxLayout(m_pPresetGroupBox);
    layout->setContentsMargins(4, 1, 4, 5);
    m_pPresetComboBox = new QComboBox(m_pPresetGroupBox);
    m_pPresetComboBox->setFixedWidth(282);
    layout->addWidget(m_pPresetComboBox);
    // Entries whose operator row is not in the catalogue are left out. With 13 operators (rows 0
    // to 12), every entry for rows 13 to 20 is skipped.
    for (int entry = 1; entry < PRESET_COUNT; ++entry)
        if (static_cast<int>(HDRpresets[entry][0]) < static_cast<int>(m_uiOperatorCount))
            m_pPresetComboBox->addItem(tr(PRESET_KEYS[entry - 1]));
    m_pPresetComboBox->setMaxVisibleItems(41);
    // Called before the currentIndexChanged connection below, so the initial preset choice applies
    // no slider values and emits nothing.
    ResetPreset();
    connect(m_pPresetComboBox, &QComboBox::currentIndexChanged, this, &HDROperatorDockWidget::comboBoxIndexChanged);
}

void HDROperatorDockWidget::createSmoothingGroup()
{
    m_pSmoothingGroupBox = new QGroupBox(QString(), ContentWidget());
    m_pSmoothingGroupBox->setFixedHeight(GROUP_HEIGHT);
    m_pSmoothingGroupBox->setToolTip(ToolTip(tr("tooltip HDRSmoothing Groupbox")));
    auto *layout = new QVBoxLayout(m_pSmoothingGroupBox);
    layout->setContentsMargins(4, 1, 4, 5);
    m_pSmoothingComboBox = new QComboBox(m_pSmoothingGroupBox);
    layout->addWidget(m_pSmoothingComboBox);
    // The combo's item data carries the step value, which smoothingSelected writes into the
    // Glättung slider.
    connect(m_pSmoothingComboBox, &QComboBox::currentIndexChanged, this, &HDROperatorDockWidget::smoothingSelected);
}

HDRSlider *HDROperatorDockWidget::createParameterSlider(QWidget *page, const SHDRParameter &p)
{
    // A negative grating is clamped to 0 before the unsigned conversion, so it cannot wrap to a
    // huge step count.
    auto *slider = new HDRSlider(page, TranslateCatalogue(p.m_sName), TranslateCatalogue(p.m_sLow),
                                 TranslateCatalogue(p.m_sHigh), p.m_sUnit, p.m_iMin, p.m_iMax,
                                 HDRSlider::AUTOMATIC_STEP, static_cast<unsigned int>(std::max(p.m_iGrating, 0)),
                                 false, TranslateCatalogue(p.m_sStyle), false);
    slider->setToolTip(ToolTip(TranslateCatalogue(p.m_sTooltip)));
    // The catalogue default is both the start value and the centre, so SetToCenterValue in
    // ResetValues restores it.
    slider->SetValueF(p.m_fDefault);
    slider->SetCenterValueF(p.m_fDefault);
    connect(slider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::parameterSliderValueChanged);
    return slider;
}

void HDROperatorDockWidget::createParameterGroup(const std::vector<SHDROperator> &operators)
{
    m_pParameterGroupBox = new QGroupBox(QString(), ContentWidget());
    auto *layout = new QVBoxLayout(m_pParameterGroupBox);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pParameterStack = new QStackedWidget(m_pParameterGroupBox);
    layout->addWidget(m_pParameterStack);
    // Keeps the visible slider page equal to the selected row, which relies on one page being
    // added per operator in row order.
    connect(m_pOperatorList, &QListWidget::currentRowChanged, m_pParameterStack, &QStackedWidget::setCurrentIndex);
    connect(m_pOperatorList, &QListWidget::currentRowChanged, this, &HDROperatorDockWidget::operatorSelected);
    connect(m_pOperatorList, &QListWidget::itemDoubleClicked, this, &HDROperatorDockWidget::itemDoubleClicked);
    // A context-menu reset is handled exactly like a double click, which resets that row's
    // sliders.
    connect(m_pOperatorList, &_QListWidgetWithContextMenu::itemContextResetClicked, this,
            &HDROperatorDockWidget::itemDoubleClicked);
    m_pOperatorList->setMouseTracking(true);
    connect(m_pOperatorList, &QListWidget::itemEntered, this, &HDROperatorDockWidget::listItemEntered);

    for (size_t row = 0; row < operators.size(); ++row) {
        auto *page = new QWidget(m_pParameterStack);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        // A page is added even for operators without sliders, so page indices never drift from
        // list rows.
        m_pParameterStack->addWidget(page);
        const std::vector<SHDRParameter> &parameters = operators[row].m_Parameters;
        const int n = static_cast<int>(parameters.size());
        // Sliders stand in the catalogue's "order", each in its own slot.
        for (int order = 0; order < n; ++order) {
            // O(n²) scan. A parameter whose order lies outside 0..n-1 never gets a slider, and two
            // parameters with the same order are both added in slot order.
            for (int slot = 0; slot < n; ++slot) {
                const SHDRParameter &p = parameters[slot];
                if (p.m_iOrder != order || !p.m_bVisible || !p.m_bSlider)
                    continue;
                HDRSlider *slider = createParameterSlider(page, p);
                // Stored by catalogue slot, not display position, so preset columns and
                // GetParameterValues address the same parameter whatever the display order.
                m_pParameterSliders[row][slot] = slider;
                pageLayout->addWidget(slider);
            }
        }
    }
    // The #STYLE_BACKGROUND codes are resolved by the style sheet engine before Qt parses the
    // sheet.
    m_pParameterStack->setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(QStringLiteral(
        "QWidget { background-color: transparent; } QToolTip { background: qlineargradient(x1: 0, y1: 0, x2: 0, "
        "y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }")));
}

void HDROperatorDockWidget::createSigmoidGroup()
{
    m_pSigmoidGroupBox = new QGroupBox(tr("HDR-Dynamik"), ContentWidget());
    auto *layout = new QVBoxLayout(m_pSigmoidGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The centre of 0.5 set below is what ResetAllValues returns to.
    m_pSigmoidSlider = new HDRSlider(m_pSigmoidGroupBox, tr("Kompression"), tr("-"), tr("+"), QStringLiteral("%"),
                                     -100, 100, 10, 1, false, QStringLiteral(" "), false);
    m_pSigmoidSlider->SetValueF(0.5f);
    m_pSigmoidSlider->SetCenterValueF(0.5f);
    m_pSigmoidSlider->setToolTip(ToolTip(tr("HDR Dynamik Slider Tooltip")));
    connect(m_pSigmoidSlider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::sigmoidSliderValueChanged);
    layout->addWidget(m_pSigmoidSlider);

    auto *buttons = new QHBoxLayout();
    const auto button = [this](const QString &text, int width, const QString &tip) {
        auto *b = new QPushButton(text, m_pSigmoidGroupBox);
        b->setFixedSize(width, 20);
        b->setToolTip(ToolTip(tip));
        return b;
    };
    m_pSigmoidHighButton = button(tr("Hochkontrast"), 85, tr("Tooltip Sigmoid Hochkontrast Button"));
    m_pSigmoidOptimalButton = button(tr("Optimal"), 70, tr("Tooltip Sigmoid Optimal Button"));
    m_pSigmoidCompressedButton = button(tr("Komprimiert"), 85, tr("Tooltip Sigmoid Komprimiert Button"));
    buttons->addWidget(m_pSigmoidHighButton, 0, Qt::AlignLeft);
    buttons->addWidget(m_pSigmoidOptimalButton, 0, Qt::AlignHCenter);
    buttons->addWidget(m_pSigmoidCompressedButton, 0, Qt::AlignRight);
    layout->addLayout(buttons);
    // The "Hochkontrast" button uses power 6.0, "Optimal" 2.2 and "Komprimiert" 0.5, through the
    // handlers connected here.
    connect(m_pSigmoidHighButton, &QPushButton::clicked, this, &HDROperatorDockWidget::sigmoidDarkButtonClicked);
    connect(m_pSigmoidOptimalButton, &QPushButton::clicked, this, &HDROperatorDockWidget::sigmoidOptimalButtonClicked);
    connect(m_pSigmoidCompressedButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::sigmoidBrightButtonClicked);

    m_pSigmoidLabel = new QLabel(m_pSigmoidGroupBox);
    m_pSigmoidLabel->setFixedSize(CURVE_WIDTH, CURVE_HEIGHT);
    m_pSigmoidLabel->setToolTip(ToolTip(tr("tooltip HDR Dynamik Label Tooltip")));
    layout->addWidget(m_pSigmoidLabel);
    m_pDynamicLabel = new QLabel(m_pSigmoidGroupBox);
    m_pDynamicLabel->setFixedSize(CURVE_WIDTH, 20);
    m_pDynamicLabel->setToolTip(ToolTip(tr("tooltip HDR Dynamik anzeige")));
    layout->addWidget(m_pDynamicLabel);
    // Draws the curve for the initial slider value so the label is never empty.
    UpdateHDRSigmoidLabel();
}

// ---- results ------------------------------------------------------------------------

HDRSlider *HDROperatorDockWidget::SliderAt(int row, int slot) const
{
    // Returns null for rows outside the catalogue (including -1 when the list has no selection)
    // and for slots outside the table, so callers only need a null test.
    if (row < 0 || row >= static_cast<int>(m_uiOperatorCount) || slot < 0 || slot >= MAX_PARAMETERS)
        return nullptr;
    return m_pParameterSliders[static_cast<size_t>(row)][static_cast<size_t>(slot)];
}

QString HDROperatorDockWidget::GetKernelName()
{
    const QListWidgetItem *item = m_pOperatorList->currentItem();
    // Empty when no row is current, for example with an empty catalogue.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The caller's buffer must hold MAX_PARAMETERS * PARAMETER_COLUMNS floats. Only column 0 of each
// slot receives a slider value; slots without a slider, and every slot when no row is selected,
// stay 0.
void HDROperatorDockWidget::GetParameterValues(float *values)
{
    std::fill(values, values + MAX_PARAMETERS * PARAMETER_COLUMNS, 0.0f);
    const int row = m_pOperatorList->currentRow();
    for (int slot = 0; slot < MAX_PARAMETERS; ++slot)
        if (const HDRSlider *slider = SliderAt(row, slot))
            values[slot * PARAMETER_COLUMNS] = slider->GetValueF();
}

float HDROperatorDockWidget::GetSigmoidValue() const
{
    return m_pSigmoidSlider->GetValueF();
}

void HDROperatorDockWidget::ResetValues(unsigned int row)
{
    // Rows beyond the catalogue are ignored, so a stale row index is harmless.
    if (row >= m_uiOperatorCount)
        return;
    for (HDRSlider *slider : m_pParameterSliders[row]) {
        if (!slider)
            continue;
        // Blocks valueUpdated so a reset does not emit once per slider; callers emit
        // operatorUpdated once afterwards.
        const QSignalBlocker blocker(slider);
        slider->SetToCenterValue();
    }
}

void HDROperatorDockWidget::ResetAllValues()
{
    for (unsigned int row = 0; row < m_uiOperatorCount; ++row)
        ResetValues(row);
    // Selects row 1 when there are at least two operators, otherwise row 0.
    m_pOperatorList->setCurrentRow(m_uiOperatorCount >= 2 ? 1 : 0);
    // Not signal-blocked, unlike ResetValues; the label is redrawn explicitly next either way.
    m_pSigmoidSlider->SetToCenterValue();
    UpdateHDRSigmoidLabel();
}

void HDROperatorDockWidget::GetInfoText(QString &text)
{
    text = tr("HDROperatorDockWidget varnelo");
}

// ---- list and sliders ---------------------------------------------------------------

void HDROperatorDockWidget::DetachFromChangedPreset()
{
    // While values still match the chosen preset, the preset combo is left alone.
    if (!IsChangedToPreset())
        return;
    // Blocked so that moving to index 0 does not run comboBoxIndexChanged and overwrite the user's
    // sliders with entry 1's values.
    const QSignalBlocker blocker(m_pPresetComboBox);
    m_pPresetComboBox->setCurrentIndex(0);
}

// Reached through currentRowChanged, including from comboBoxIndexChanged. Detaching runs first so
// a preset whose sliders were already set for this row stays selected.
void HDROperatorDockWidget::operatorSelected(int)
{
    DetachFromChangedPreset();
    updateSmoothingComboBox();
    if (const QListWidgetItem *item = m_pOperatorList->currentItem())
        m_pParameterGroupBox->setTitle(item->text());
    emit operatorUpdated();
}

void HDROperatorDockWidget::parameterSliderValueChanged()
{
    DetachFromChangedPreset();
    updateSmoothingComboBox();
    emit operatorUpdated();
}

void HDROperatorDockWidget::itemDoubleClicked(QListWidgetItem *item)
{
    // A null item (such as a context menu opened over empty space) resets nothing but still emits
    // the update.
    const int row = item ? m_pOperatorList->row(item) : -1;
    if (row >= 0)
        ResetValues(static_cast<unsigned int>(row));
    DetachFromChangedPreset();
    updateSmoothingComboBox();
    emit operatorUpdated();
}

void HDROperatorDockWidget::listItemEntered(QListWidgetItem *item)
{
    if (!item)
        return;
    // One tooltip for the whole list, swapped as the mouse enters rows; it needs mouse tracking,
    // enabled in createParameterGroup. The key is "tooltip " plus the kernel name, looked up in
    // the catalogue context.
    m_pOperatorList->setToolTip(
        ToolTip(TranslateCatalogue(QStringLiteral("tooltip ") + item->data(Qt::UserRole).toString())));
}

// ---- presets and smoothing ----------------------------------------------------------

void HDROperatorDockWidget::ResetPreset()
{
    // Index 3 is table entry 4. If fewer than four entries were added, Qt leaves the combo with no
    // valid selection.
    m_pPresetComboBox->setCurrentIndex(3);
}

bool HDROperatorDockWidget::IsChangedToPreset()
{
    // With an empty combo the index is -1, giving entry 0 whose row -1 skips the slot loop, so the
    // result rests only on the current row.
    const int entry = m_pPresetComboBox->currentIndex() + 1;
    const int row = static_cast<int>(HDRpresets[entry][0]);
    bool departs = false;
    // Slots without a slider are not compared; values must equal the table exactly, so 0.2501
    // against 0.25 counts as departed.
    for (int slot = 0; row >= 0 && slot < PRESET_SLOTS; ++slot) {
        const HDRSlider *slider = SliderAt(row, slot);
        // Written so that an unordered comparison counts as a departure.
        if (slider && !(slider->GetValueF() == HDRpresets[entry][slot + 1]))
            departs = true;
    }
    // Selecting another operator departs from the preset even when every slider still matches.
    return m_pOperatorList->currentRow() != row || departs;
}

void HDROperatorDockWidget::comboBoxIndexChanged(int index)
{
    const int entry = index + 1;
    // Guards the -1 index Qt reports when the combo is cleared or has no selection.
    if (entry < 0 || entry >= PRESET_COUNT)
        return;
    const int row = static_cast<int>(HDRpresets[entry][0]);
    if (row < 0 || row >= static_cast<int>(m_uiOperatorCount))
        return;
    // Sliders are set before the row changes. setCurrentRow then runs operatorSelected, whose
    // DetachFromChangedPreset finds matching values and keeps this preset; the reverse order would
    // compare old values and reset the combo.
    for (int slot = 0; slot < PRESET_SLOTS; ++slot)
        if (HDRSlider *slider = SliderAt(row, slot))
            slider->SetValueF(HDRpresets[entry][slot + 1]);
    m_pOperatorList->setCurrentRow(row);
    // Called even when the row was already current, since then currentRowChanged does not fire and
    // operatorSelected would not refresh the smoothing combo.
    updateSmoothingComboBox();
    emit operatorUpdated();
}

void HDROperatorDockWidget::updateSmoothingComboBox()
{
    const QListWidgetItem *item = m_pOperatorList->currentItem();
    m_pSmoothingGroupBox->setTitle((item ? item->text() : QString()) + QStringLiteral(" ") + tr("Glättung"));
    // Rebuilding the combo must not reach smoothingSelected, which would write into the Glättung
    // slider and reset the preset combo.
    const QSignalBlocker blocker(m_pSmoothingComboBox);
    m_pSmoothingComboBox->clear();
    // Adding the first item to the empty combo makes index 0 current, so "individuell" stays
    // selected when no step matches.
    m_pSmoothingComboBox->addItem(tr("individuell"), -1.0f);
    const int row = m_pOperatorList->currentRow();
    const float *steps = SmoothingSteps(row);
    m_pSmoothingComboBox->setEnabled(steps != nullptr);
    if (!steps)
        return;
    const char *const names[4] = {QT_TR_NOOP("scharf"), QT_TR_NOOP("normal"), QT_TR_NOOP("weich"),
                                  QT_TR_NOOP("sehr weich")};
    for (int i = 0; i < 4; ++i)
        m_pSmoothingComboBox->addItem(tr(names[i]), steps[i]);
    // Operators whose catalogue has fewer than five parameters, or whose fifth parameter is not a
    // visible slider, keep "individuell".
    const HDRSlider *glaettung = SliderAt(row, GLAETTUNG_SLOT);
    if (!glaettung)
        return;
    const float x = glaettung->GetValueF();
    for (int i = 0; i < 4; ++i) {
        // Tolerance match: on row 2 (HALO) a slider value of 0.255 lies within 0.01 of 0.25 and
        // selects combo index 2.
        if (std::fabs(steps[i] - x) < SMOOTHING_TOLERANCE) {
            m_pSmoothingComboBox->setCurrentIndex(i + 1);
            break;
        }
    }
}

void HDROperatorDockWidget::smoothingSelected(int index)
{
    // Index 0 ("individuell") and -1 (cleared combo) change nothing and emit nothing.
    if (index < 1)
        return;
    if (HDRSlider *glaettung = SliderAt(m_pOperatorList->currentRow(), GLAETTUNG_SLOT))
        glaettung->SetValueF(m_pSmoothingComboBox->itemData(index).toFloat());
    {
        const QSignalBlocker blocker(m_pPresetComboBox);
        // The preset combo is moved to index 0 with signals blocked even if the new value happens
        // to match the chosen preset.
        m_pPresetComboBox->setCurrentIndex(0);
    }
    emit operatorUpdated();
}

// ---- sigmoid group ------------------------------------------------------------------

void HDROperatorDockWidget::sigmoidSliderValueChanged()
{
    UpdateHDRSigmoidLabel();
    // Sends the forced variant, unlike parameter changes, which send operatorUpdated.
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::SigmoidButtonClicked(const char *statisticKey, float power)
{
    // Counts one use of the button under its statistic key before running the optimisation.
    IDocumentHooks::Current().HandleStatisticValue(QLatin1String(statisticKey), 1);
    optimizeSigmoidByValue(power);
}

void HDROperatorDockWidget::sigmoidDarkButtonClicked()
{
    SigmoidButtonClicked("m_iHDRDynamicHighUsed", 6.0f);
}

void HDROperatorDockWidget::sigmoidOptimalButtonClicked()
{
    SigmoidButtonClicked("m_iHDRDynamicOptimalUsed", 2.2f);
}

void HDROperatorDockWidget::sigmoidBrightButtonClicked()
{
    SigmoidButtonClicked("m_iHDRDynamicCompressedUsed", 0.5f);
}

// Iterates because each slider change re-emits operatorUpdatedForced and the buffer's luminance is
// read again. Each pass sets the slider to (1 - L)^power; with L = 0.5, power 2.2 gives about
// 0.218, 6.0 gives about 0.016 and 0.5 gives about 0.707.
void HDROperatorDockWidget::optimizeSigmoidByValue(float power)
{
    // Starting at -1 means a first luminance of zero or above never satisfies the stop test on
    // pass one.
    float previous = -1.0f;
    for (int pass = 1;; ++pass) {
        int width = 0;
        int height = 0;
        // Without a main window or buffer the luminance is 0, so the slider becomes 1.0 for any
        // power, and the loop stops on pass two when 0 repeats.
        const unsigned short *buffer = g_pHDRMainWindow ? g_pHDRMainWindow->GetActualHDRBuffer(&width, &height) : nullptr;
        const float luminance = buffer ? MP_UI_GetAverageLuminanceFull(buffer, static_cast<float>(width),
                                                                       static_cast<float>(height))
                                       : 0.0f;
        m_pSigmoidSlider->SetValueF(std::pow(1.0f - luminance, power));
        sigmoidSliderValueChanged();
        // Stops once luminance moves by at most SIGMOID_TOLERANCE between passes, or after
        // SIGMOID_PASSES; a NaN difference also stops it because the comparison is negated.
        if (!(std::fabs(previous - luminance) > SIGMOID_TOLERANCE) || pass >= SIGMOID_PASSES)
            break;
        previous = luminance;
    }
}

void HDROperatorDockWidget::UpdateHDRSigmoidLabel()
{
    // A 255-pixel ARGB32 row is 1020 bytes, already 32-bit aligned, so QImage adds no padding and
    // a stride of CURVE_WIDTH pixels matches bits().
    QImage picture(CURVE_WIDTH, CURVE_HEIGHT, QImage::Format_ARGB32);
    MP_UI_argb_paintHDRsigmoidCurve(reinterpret_cast<uint32_t *>(picture.bits()), CURVE_WIDTH, CURVE_HEIGHT,
                                    CURVE_WIDTH, m_pSigmoidSlider->GetValueF());
    const HDRPixmapCreator creator(&picture);
    m_pSigmoidLabel->setPixmap(creator.pixmap);
}

void HDROperatorDockWidget::UpdateHDRContrastLabel()
{
    if (!g_pExposureSeries)
        return;
    const QToolButton *previewButton = g_pHDRImagePreview ? g_pHDRImagePreview->PreviewModeButton() : nullptr;
    // While the preview-mode button is checked and shown, a fixed notice replaces the ratio.
    if (previewButton && previewButton->isChecked() && !previewButton->isHidden()) {
        m_pDynamicLabel->setText(QStringLiteral("Dynamik: nur im Vollbild-Modus"));
        return;
    }
    const double v = g_pExposureSeries->m_fHDRDynamik;
    // The ratio is turned into stops as log2(v + 1): v = 255 gives "Dynamik: 255:1 ( 8.00 EV)",
    // the %5.2f padding the EV figure to five characters.
    const float ev = std::log(static_cast<float>(v) + 1.0f) / std::log(2.0f);
    m_pDynamicLabel->setText(QStringLiteral("Dynamik:") + QString::asprintf(" %.0lf:1 ", v) + QStringLiteral("(") +
                             QString::asprintf("%5.2f", static_cast<double>(ev)) + QStringLiteral(" EV)"));
}
