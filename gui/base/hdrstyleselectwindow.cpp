/*
 * A modal colour picker for the free scheme. The caller sets the starting colour and round flag
 * with SetData. On show, the dialog takes the brightness class from that colour, asks the engine
 * where the colour lies in the field, and paints the field and the swatch. Presses and drags on
 * the field, and toggling the bright box, repaint it and set the pending colour from the painter's
 * result; the round box sets the pending flag. Confirm copies the pending values to the ones
 * Color() and Border() return, while discarding or closing keeps those from SetData.
 */
#include "gui/base/hdrstyleselectwindow.h"

#include "gui/base/hdrtooltip.h"

#include "engine/MP_calc.h"
#include "engine/imaging/diagrams.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const char *const FRAME_STYLE = "QLabel { border-style: solid; border-width: 1px; border-color: black; }";
constexpr int GROUP_WIDTH = 550;
constexpr int BUTTON_WIDTH = 106;
constexpr int BUTTON_HEIGHT = 34;
// The clamp margin, so a press on or beyond an edge still reports a point just inside the field.
constexpr float EDGE = 0.001f;

// The free scheme's brightness test: channel average above 127.
bool IsBrightColor(int color)
{
    // A sum above 383 equals an integer channel average above 127, the same test as IsBrightBase
    // in the style-sheet engine. For example 0x808080 sums to 384 and is bright, while 0x7F7F7F
    // sums to 381 and is not.
    return ((color >> 16) & 0xFF) + ((color >> 8) & 0xFF) + (color & 0xFF) > 383;
}

// Shows an ARGB buffer on a label; the buffer only needs to live for the call.
void ShowBuffer(QLabel *label, const int *buffer, int width, int height)
{
    // The stride is four bytes per pixel, and the image wraps the buffer without copying;
    // QPixmap::fromImage makes the copy the label keeps.
    const QImage image(reinterpret_cast<const uchar *>(buffer), width, height, width * 4, QImage::Format_ARGB32);
    label->setPixmap(QPixmap::fromImage(image));
}

HDRStyleColorLabel *MakeFieldLabel(QWidget *parent, int width, int height, const QString &toolTip)
{
    auto *label = new HDRStyleColorLabel(parent);
    label->setFixedSize(width, height);
    // Scaled contents stretch the pixmap to the fixed size if the two differ.
    label->setScaledContents(true);
    label->setStyleSheet(QString::fromLatin1(FRAME_STYLE));
    label->setToolTip(HDRToolTipText(toolTip));
    return label;
}

QPushButton *MakeButton(QWidget *parent, const QString &text, const QString &toolTip)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    button->setToolTip(HDRToolTipText(toolTip));
    return button;
}

} // namespace

// ---- HDRStyleColorLabel -----------------------------------------------------

HDRStyleColorLabel::HDRStyleColorLabel(QWidget *parent)
    : QLabel(parent)
{
}

void HDRStyleColorLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    ReportPosition(event->position());
}

void HDRStyleColorLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    // Mouse tracking is not switched on here, so move events arrive only while a button is held;
    // only drags report.
    ReportPosition(event->position());
}

void HDRStyleColorLabel::ReportPosition(const QPointF &pos)
{
    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    // A zero size gives 0, which the clamp turns into 0.001. Example: at width 350 a press at x
    // 175 gives 0.5, and a drag to x -10 gives about -0.029, clamped to 0.001.
    const float x = w > 0.0f ? static_cast<float>(pos.x()) / w : 0.0f;
    const float y = h > 0.0f ? static_cast<float>(pos.y()) / h : 0.0f;
    emit valueSelected(MP_clamp(x, EDGE, 1.0f - EDGE), MP_clamp(y, EDGE, 1.0f - EDGE));
}

// ---- HDRStyleSelectWindow ---------------------------------------------------

HDRStyleSelectWindow::HDRStyleSelectWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSymbol")));
    setWindowTitle(tr("Interface Stil anpassen"));

    auto *outer = new QVBoxLayout;
    outer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MainLayout()->addLayout(outer, 0);

    auto *group = new QGroupBox(tr("Stil anpassen"), this);
    group->setFixedWidth(GROUP_WIDTH);
    auto *groupLayout = new QVBoxLayout;
    group->setLayout(groupLayout);

    auto *fieldRow = new QHBoxLayout;
    m_pColorSelectLabel = MakeFieldLabel(group, FIELD_WIDTH, FIELD_HEIGHT, tr("Tooltip ColorSelectLabel"));
    m_pColorLabel = MakeFieldLabel(group, SWATCH_SIZE, SWATCH_SIZE, tr("Tooltip ColorLabel"));
    fieldRow->addWidget(m_pColorSelectLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    fieldRow->addWidget(m_pColorLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
    groupLayout->addLayout(fieldRow);

    auto *checkRow = new QHBoxLayout;
    m_pBrightCheckBox = new QCheckBox(tr("helles Design"), group);
    m_pBrightCheckBox->setToolTip(HDRToolTipText(tr("Tooltip helles Design")));
    // Only the starting state; showEvent sets the box from the colour before every show.
    m_pBrightCheckBox->setChecked(true);
    m_pBorderCheckBox = new QCheckBox(tr("rundes Design"), group);
    m_pBorderCheckBox->setToolTip(HDRToolTipText(tr("Tooltip rundes Design")));
    // Starting state only; SetData overwrites it with the caller's flag.
    m_pBorderCheckBox->setChecked(true);
    checkRow->addWidget(m_pBrightCheckBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    checkRow->addWidget(m_pBorderCheckBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    groupLayout->addLayout(checkRow);
    outer->addWidget(group);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    m_pConfirmButton = MakeButton(this, tr("Übernehmen"), tr("tooltip Übernehmen"));
    m_pDiscardButton = MakeButton(this, tr("Verwerfen"), tr("tooltip Verwerfen"));
    buttonRow->addWidget(m_pConfirmButton, 0, Qt::AlignRight | Qt::AlignBottom);
    buttonRow->addWidget(m_pDiscardButton, 0, Qt::AlignRight | Qt::AlignBottom);
    outer->addLayout(buttonRow);

    // A field press or drag moves the point and repaints; the bright box repaints too, while the
    // round box only records the flag.
    connect(m_pColorSelectLabel, &HDRStyleColorLabel::valueSelected, this, &HDRStyleSelectWindow::styleColorSelected);
    connect(m_pBrightCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::brightCheckBoxClicked);
    connect(m_pBorderCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::borderCheckBoxClicked);
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::confirmClicked);
    connect(m_pDiscardButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::discardClicked);
}

void HDRStyleSelectWindow::SetData(int color, bool border)
{
    m_iColor = color;
    m_iNewColor = color;
    m_bBorder = border;
    m_bNewBorder = border;
    // Confirmed and pending values both start from the caller's, so a discard returns exactly
    // these. The bright box is left for showEvent.
    m_pBorderCheckBox->setChecked(border);
}

void HDRStyleSelectWindow::showEvent(QShowEvent *event)
{
    // The bright box must be set before the position search and the paint, since both take its
    // state as the brightness class.
    m_pBrightCheckBox->setChecked(IsBrightColor(m_iColor));
    // The engine writes the start position for this colour into m_fPosX and m_fPosY, searching a
    // grid of SEARCH_COLUMNS by SEARCH_ROWS.
    MP_UI_getStyleColorSelectPos(SEARCH_COLUMNS, SEARCH_ROWS, m_iColor, m_pBrightCheckBox->isChecked() ? 1 : 0,
                                 &m_fPosX, &m_fPosY);
    updateColorSelectLabel(m_fPosX, m_fPosY);
    // No help area: the plain dialog's show handling.
    QDialog::showEvent(event);
}

void HDRStyleSelectWindow::updateColorSelectLabel(float x, float y)
{
    // 350 by 150 zero-initialised ints; the swatch later reuses the first 150 by 150 of them.
    std::vector<int> buffer(static_cast<size_t>(FIELD_WIDTH) * FIELD_HEIGHT);
    // The painter's return value becomes the pending colour; it is not confirmed until
    // confirmClicked.
    m_iNewColor = MP_UI_paintStyleColorSelect(buffer.data(), FIELD_WIDTH, FIELD_HEIGHT, FIELD_WIDTH,
                                              m_pBrightCheckBox->isChecked() ? 1 : 0, x, y);
    ShowBuffer(m_pColorSelectLabel, buffer.data(), FIELD_WIDTH, FIELD_HEIGHT);

    // The pending colour is 0xRRGGBB with no alpha; setting the top byte makes the swatch opaque
    // in the ARGB32 image.
    const int swatch = static_cast<int>(0xFF000000u | static_cast<uint32_t>(m_iNewColor));
    // The swatch's 22,500 pixels fit in the 52,500 the field used; ShowBuffer reads them as 150
    // rows of 150.
    std::fill(buffer.begin(), buffer.begin() + SWATCH_SIZE * SWATCH_SIZE, swatch);
    ShowBuffer(m_pColorLabel, buffer.data(), SWATCH_SIZE, SWATCH_SIZE);
}

void HDRStyleSelectWindow::styleColorSelected(float x, float y)
{
    // The position is kept so that a later toggle of the bright box repaints at the same point.
    m_fPosX = x;
    m_fPosY = y;
    updateColorSelectLabel(x, y);
}

void HDRStyleSelectWindow::brightCheckBoxClicked()
{
    // Same position with the other brightness class, so the pending colour changes with the box.
    updateColorSelectLabel(m_fPosX, m_fPosY);
}

void HDRStyleSelectWindow::borderCheckBoxClicked()
{
    // Only the pending flag changes; nothing is repainted.
    m_bNewBorder = m_pBorderCheckBox->isChecked();
}

void HDRStyleSelectWindow::confirmClicked()
{
    // Only here do the values returned by Color() and Border() change.
    m_iColor = m_iNewColor;
    m_bBorder = m_bNewBorder;
    close();
}

void HDRStyleSelectWindow::discardClicked()
{
    // Color() and Border() keep what SetData set, which SwitchScheme treats as no change.
    close();
}

void HDRStyleSelectWindow::done(int r)
{
    // No help area to hand back.
    QDialog::done(r);
}
