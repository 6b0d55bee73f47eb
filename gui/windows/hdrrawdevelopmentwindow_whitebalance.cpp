// The white-balance group of the loading-parameters window: presets, a
// colour strip from 1000 K to 16500 K and a temperature field, all ending in
// the one float temperature the loader reads.
#include "gui/windows/hdrrawdevelopmentwindow.h"

#include "engine/MP_calc.h"
#include "engine/imaging/diagrams.h"
#include "engine/imaging/stats.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrpixmapcreator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Fixed height of the preset list.
constexpr int LIST_HEIGHT = 160;
constexpr int PANEL_HEIGHT = 75;
constexpr int FIELD_WIDTH = 45;
// Room for the frame and the style sheet's padding beside five digits.
constexpr int FIELD_PADDING = 18;
// Keeps the caption "Farbtemperatur" from being squeezed by the grid's other columns.
constexpr int CAPTION_MIN_WIDTH = 100;
// The strip is as wide as the group less this margin, and as high as its picture.
constexpr int STRIP_MARGIN = 50;
// Alpha out of 255 for the row tint, so the preset text stays readable over it.
constexpr int ROW_BACKGROUND_ALPHA = 64;
// Row of the "automatisch" preset, which is the first entry in PRESETS. It gets no tint and makes
// the field hide its number.
constexpr int AUTOMATIC_ROW = 0;

// One visible preset row: the text goes through tr(), and the kelvin value is stored as
// Qt::UserRole data. -1 marks the automatic preset.
struct SPreset
{
    const char *m_pszText;
    int m_iKelvin;
};

// The order here is the order of the list rows. The first entry must stay "automatisch" because
// AUTOMATIC_ROW is 0.
const SPreset PRESETS[] = {
    {"automatisch", -1},         {"Kerzenschein", 1500},       {"Glühbirne 100 Watt", 2800},
    {"Halogenlampe", 3200},      {"Morgen-/Abendsonne", 5000}, {"Mittagssonne", 5700},
    {"bedeckter Himmel", 7000},  {"Blauer Himmel (Schatten)", 9000}};
// The hidden last row: chosen whenever the strip or the field set the
// temperature, so that no visible preset looks chosen.
const char *const CUSTOM_ROW_TEXT = "###invisible###";

// Without up and down buttons; the tool tip in the scheme's colours.
const char *const FIELD_STYLE_TAIL = "QSpinBox::up-button { width: 0px; height: 0px; } "
                                     "QSpinBox::down-button { width: 0px; height: 0px; }";
const char *const FIELD_TOOLTIP_STYLE = " QToolTip { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                                        "stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }";

// Paints a row's own background beneath the style sheet's transparent item,
// so the presets keep the tint of their temperature.
class CRowBackgroundDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills the row's Qt::BackgroundRole brush first, then lets the default painting draw text and
    // selection on top.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>())
            painter->fillRect(option.rect, background.value<QBrush>());
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// Asks the engine for the colour of a temperature and scales each channel by 255, truncating to
// int. The alpha is fixed at ROW_BACKGROUND_ALPHA.
QColor RowBackground(int kelvin)
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    MP_UI_GetRGBFromTemperatur(&r, &g, &b, static_cast<float>(kelvin));
    return QColor(static_cast<int>(255.0f * r), static_cast<int>(255.0f * g), static_cast<int>(255.0f * b),
                  ROW_BACKGROUND_ALPHA);
}

} // namespace

// ---- the strip and the field ----------------------------------------------------------------

HDRWhiteBalanceLabel::HDRWhiteBalanceLabel(QWidget *parent)
    : QLabel(parent)
{
}

// The base handler runs first, then any press on the strip, with any button, picks a temperature.
void HDRWhiteBalanceLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    EmitValueAt(event);
}

// Each move the label receives emits a new temperature, so dragging sweeps across the range.
void HDRWhiteBalanceLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    EmitValueAt(event);
}

// Maps x linearly onto the kelvin range. With the strip's 1000 K to 16500 K range and a width of
// 400, x = 100 gives 1000 + 15500 × 100/400 = 4875 K. Points dragged past either edge give values
// outside the range, which whiteBalanceSelected(float) clamps.
void HDRWhiteBalanceLabel::EmitValueAt(const QMouseEvent *event)
{
    const float x = static_cast<float>(event->position().x());
    const float w = static_cast<float>(width());
    emit valueSelected(HDRRAWDevelopmentWindow::LOWEST_KELVIN +
                       (HDRRAWDevelopmentWindow::HIGHEST_KELVIN - HDRRAWDevelopmentWindow::LOWEST_KELVIN) * x / w);
}

HDRWhiteBalanceSpinBox::HDRWhiteBalanceSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

// Runs the base focus handling first; gotFocus then reveals the number that the automatic style
// hides.
void HDRWhiteBalanceSpinBox::focusInEvent(QFocusEvent *event)
{
    QSpinBox::focusInEvent(event);
    emit gotFocus();
}

// ---- the group ----------------------------------------------------------------------------

QWidget *HDRRAWDevelopmentWindow::CreateWhiteBalanceGroup()
{
    // The group box is created first because the list, the delegate and CreateWhiteBalancePanel
    // all use it as their parent.
    m_pWhiteBalanceGroupBox = CreateGroupBox("Weißabgleich", "RAW WhiteBalance Groupbox", true);
    auto *column = new QVBoxLayout(m_pWhiteBalanceGroupBox);
    m_pWhiteBalanceList = new QListWidget(m_pWhiteBalanceGroupBox);
    m_pWhiteBalanceList->setFixedHeight(LIST_HEIGHT);
    m_pWhiteBalanceList->setToolTip(HDRToolTipText(tr("RAW WhiteBalance Listbox")));
    // The delegate is parented to the list, so the list deletes it.
    m_pWhiteBalanceList->setItemDelegate(new CRowBackgroundDelegate(m_pWhiteBalanceList));
    // Fills the rows before the list is laid out, so every row exists before ConnectWhiteBalance
    // hooks up currentRowChanged.
    FillWhiteBalanceList();
    column->addWidget(m_pWhiteBalanceList);
    column->addWidget(CreateWhiteBalancePanel());
    return m_pWhiteBalanceGroupBox;
}

void HDRRAWDevelopmentWindow::FillWhiteBalanceList()
{
    for (const SPreset &preset : PRESETS)
        m_pWhiteBalanceList->addItem(createListWidgetItem(tr(preset.m_pszText), preset.m_iKelvin));
    // The custom row must be the last row. SelectCustomWhiteBalanceRow and the guard in
    // whiteBalanceSelected(int) both find it as count() - 1.
    QListWidgetItem *custom = createListWidgetItem(QLatin1String(CUSTOM_ROW_TEXT), 0);
    m_pWhiteBalanceList->addItem(custom);
    custom->setHidden(true);
    // Starts after the automatic row, so "automatisch" keeps the plain background.
    for (int row = AUTOMATIC_ROW + 1; row < m_pWhiteBalanceList->count(); ++row) {
        QListWidgetItem *item = m_pWhiteBalanceList->item(row);
        item->setBackground(RowBackground(item->data(Qt::UserRole).toInt()));
    }
}

// The item has no parent; addItem hands ownership to the list.
QListWidgetItem *HDRRAWDevelopmentWindow::createListWidgetItem(const QString &text, int value)
{
    auto *item = new QListWidgetItem;
    item->setData(Qt::DisplayRole, text);
    item->setData(Qt::UserRole, value);
    return item;
}

// Row 0 of the grid holds the low label, the caption, the field and the high label. Row 1 holds
// the colour strip across all four columns.
QWidget *HDRRAWDevelopmentWindow::CreateWhiteBalancePanel()
{
    auto *panel = new QWidget(m_pWhiteBalanceGroupBox);
    panel->setStyleSheet(QStringLiteral("background-color: transparent;"));
    panel->setFixedHeight(PANEL_HEIGHT);
    auto *grid = new QGridLayout(panel);

    // The range ends are shown as whole kelvin numbers.
    m_pWhiteBalanceLowLabel =
        new QLabel(QStringLiteral("%1K").arg(static_cast<int>(LOWEST_KELVIN)), panel);
    m_pWhiteBalanceLowLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_pWhiteBalanceLowLabel, 0, 0, Qt::AlignLeft | Qt::AlignBottom);

    m_pWhiteBalanceCaption = new QLabel(tr("Farbtemperatur"), panel);
    m_pWhiteBalanceCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceCaption->setMinimumWidth(CAPTION_MIN_WIDTH);
    grid->addWidget(m_pWhiteBalanceCaption, 0, 1, Qt::AlignRight | Qt::AlignVCenter);

    m_pWhiteBalanceSpinBox = new HDRWhiteBalanceSpinBox(panel);
    // 45 pixels, unless five digits of the interface's font need more.
    const int digits = m_pWhiteBalanceSpinBox->fontMetrics().horizontalAdvance(QStringLiteral("16500"));
    // If "16500" measures 30 pixels in the current font, 30 + 18 = 48 beats 45 and the field
    // becomes 48 wide.
    m_pWhiteBalanceSpinBox->setFixedWidth(std::max(FIELD_WIDTH, digits + FIELD_PADDING));
    m_pWhiteBalanceSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The field works in whole kelvin within the same range as the strip.
    m_pWhiteBalanceSpinBox->setRange(static_cast<int>(LOWEST_KELVIN), static_cast<int>(HIGHEST_KELVIN));
    m_pWhiteBalanceSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pWhiteBalanceSpinBox->setToolTip(HDRToolTipText(tr("RAW WhiteBalance Temperatur Slider")));
    grid->addWidget(m_pWhiteBalanceSpinBox, 0, 2, Qt::AlignLeft | Qt::AlignBottom);

    m_pWhiteBalanceHighLabel =
        new QLabel(QStringLiteral("%1K").arg(static_cast<int>(HIGHEST_KELVIN)), panel);
    m_pWhiteBalanceHighLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_pWhiteBalanceHighLabel, 0, 3, Qt::AlignRight | Qt::AlignBottom);

    m_pWhiteBalanceColorLabel = new HDRWhiteBalanceLabel(panel);
    m_pWhiteBalanceColorLabel->setScaledContents(true);
    // With scaled contents, the STRIP_WIDTH × STRIP_HEIGHT picture is stretched to the label's
    // width of GROUP_WIDTH − 50.
    m_pWhiteBalanceColorLabel->setFixedSize(GROUP_WIDTH - STRIP_MARGIN, STRIP_HEIGHT);
    m_pWhiteBalanceColorLabel->setStyleSheet(
        QStringLiteral("QLabel { border-style: solid; border-width: 2px; border-color: black; }"));
    grid->addWidget(m_pWhiteBalanceColorLabel, 1, 0, 1, 4, Qt::AlignHCenter | Qt::AlignTop);
    return panel;
}

// qOverload picks the int or the float overload of whiteBalanceSelected for the list and the
// strip. Both focus and value changes switch the field to plain text.
void HDRRAWDevelopmentWindow::ConnectWhiteBalance()
{
    connect(m_pWhiteBalanceList, &QListWidget::currentRowChanged, this,
            qOverload<int>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceSpinBox, &QSpinBox::editingFinished, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated);
    connect(m_pWhiteBalanceColorLabel, &HDRWhiteBalanceLabel::valueSelected, this,
            qOverload<float>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceSpinBox, &HDRWhiteBalanceSpinBox::gotFocus, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);
    connect(m_pWhiteBalanceSpinBox, &QSpinBox::valueChanged, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);
}

// Unchecks the group and selects "automatisch".
void HDRRAWDevelopmentWindow::ResetWhiteBalance()
{
    m_pWhiteBalanceGroupBox->setChecked(false);
    m_pWhiteBalanceList->setCurrentRow(AUTOMATIC_ROW);
    // Also when the row was chosen already: strip, field and temperature follow.
    whiteBalanceSelected(AUTOMATIC_ROW);
}

// ---- the ways to a temperature ---------------------------------------------------------------

void HDRRAWDevelopmentWindow::whiteBalanceSelected(int row)
{
    // The hidden custom row and anything past it change nothing by themselves.
    if (row < 0 || row >= m_pWhiteBalanceList->count() - 1)
        return;
    // Uses the row's kelvin data, which is -1 for "automatisch".
    updateWhiteBalanceColorLabel(m_pWhiteBalanceList->item(row)->data(Qt::UserRole).toFloat());
    // The field's range shows "automatisch" as 1000, its text hidden.
    m_pWhiteBalanceSpinBox->setValue(static_cast<int>(m_fWhiteBalanceTemperature));
    // This must come after setValue. setValue can emit valueChanged, which runs
    // whiteBalanceSpinboxChanged and makes the text black; styling last keeps the automatic number
    // hidden.
    SetWhiteBalanceFieldStyle(row == AUTOMATIC_ROW);
}

void HDRRAWDevelopmentWindow::whiteBalanceSelected(float kelvin)
{
    // Clamps drags past the strip's ends, for example 17000 becomes 16500.
    const float t = MP_clamp(kelvin, LOWEST_KELVIN, HIGHEST_KELVIN);
    updateWhiteBalanceColorLabel(t);
    // Selecting the custom row emits currentRowChanged into whiteBalanceSelected(int). That call
    // returns at its guard, so the temperature just set stays.
    SelectCustomWhiteBalanceRow();
    m_pWhiteBalanceSpinBox->setValue(static_cast<int>(m_fWhiteBalanceTemperature));
}

void HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated()
{
    // The field's range already holds the value inside the strip, so no clamp is needed.
    updateWhiteBalanceColorLabel(static_cast<float>(m_pWhiteBalanceSpinBox->value()));
    SelectCustomWhiteBalanceRow();
}

void HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged()
{
    // Holds no style codes: the number the user is about to edit shows.
    m_pWhiteBalanceSpinBox->setStyleSheet(QStringLiteral("QSpinBox { color: black; } ") +
                                          QLatin1String(FIELD_STYLE_TAIL));
}

// The hidden last row, so no visible preset stays highlighted.
void HDRRAWDevelopmentWindow::SelectCustomWhiteBalanceRow()
{
    m_pWhiteBalanceList->setCurrentRow(m_pWhiteBalanceList->count() - 1);
}

// Transparent text hides the 1000 shown for "automatisch". The engine replaces the #STYLE_ codes
// in the colour and the tool-tip parts with the current scheme's values.
void HDRRAWDevelopmentWindow::SetWhiteBalanceFieldStyle(bool automatic)
{
    const QString color = automatic ? QStringLiteral("QSpinBox { color: transparent; } ")
                                    : QStringLiteral("QSpinBox { color: #STYLE_TEXTCOLOR; } ");
    m_pWhiteBalanceSpinBox->setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(
        color + QLatin1String(FIELD_STYLE_TAIL) + QLatin1String(FIELD_TOOLTIP_STYLE)));
}

void HDRRAWDevelopmentWindow::updateWhiteBalanceColorLabel(float kelvin)
{
    // 0 at the lowest and 1 at the highest temperature. The automatic -1 gives (−1 − 1000) / 15500
    // ≈ −0.065, which lies left of the strip.
    const float position = (kelvin - LOWEST_KELVIN) / (HIGHEST_KELVIN - LOWEST_KELVIN);
    // One zeroed ARGB pixel per strip point, held on the stack.
    std::array<uint32_t, STRIP_WIDTH * STRIP_HEIGHT> strip{};
    // The temperature under the marker: the value itself for presets and whole
    // numbers, about -1 for "automatisch", whose marker lies off the strip.
    m_fWhiteBalanceTemperature = MP_UI_paintColorTemperatur(strip.data(), STRIP_WIDTH, STRIP_HEIGHT, STRIP_WIDTH,
                                                            LOWEST_KELVIN, HIGHEST_KELVIN, position);
    // The QImage only wraps the array, so the pixmap must be built before the strip goes out of
    // scope at the end of this method.
    QImage image(reinterpret_cast<const uchar *>(strip.data()), STRIP_WIDTH, STRIP_HEIGHT,
                 STRIP_WIDTH * static_cast<int>(sizeof(uint32_t)), QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    m_pWhiteBalanceColorLabel->setPixmap(creator.pixmap);
}
