/*
 * Builds the histogram dock: five check boxes in one row over a fixed 270 by 160 label. The main
 * window draws into the label through LabelSize and SetPixmap. Every check-box toggle emits
 * updateHistogram, a press on the label emits showHistogram, and closing emits closeClicked.
 */
#include "gui/main/hdrhistogramdockwidget.h"

#include "gui/base/hdrtooltip.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Room for the dock's title bar below the content.
constexpr int TITLE_BAR_HEIGHT = 25;

} // namespace

_QLabel::_QLabel(QWidget *parent)
    : QLabel(parent)
{
}

// The signal follows the base handling and fires on any mouse button press.
void _QLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}

HDRHistogramDockWidget::HDRHistogramDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);

    // Luminance and the three colour boxes start checked, and the cumulative box starts unchecked.
    // Each tooltip key goes through tr, so the translation supplies the tooltip text.
    m_pLuminanceCheckBox = CreateCheckBox(tr("Luminanz"), true, nullptr, "tooltip Histogramm Luminanz");
    m_pRedCheckBox = CreateCheckBox(tr("R"), true, "QCheckBox { color: red; }", "tooltip Histogramm Rotanteil");
    m_pGreenCheckBox =
        CreateCheckBox(tr("G"), true, "QCheckBox { color: green; }", "tooltip Histogramm Grünanteil");
    m_pBlueCheckBox = CreateCheckBox(tr("B"), true, "QCheckBox { color: blue; }", "tooltip Histogramm Blauanteil");
    m_pCumulativeCheckBox = CreateCheckBox(tr("kumulativ"), false, nullptr, "tooltip Histogramm kumulativ");

    // The boxes lie side by side in one row above the label.
    auto *boxes = new QHBoxLayout();
    for (QCheckBox *box :
         {m_pLuminanceCheckBox, m_pRedCheckBox, m_pGreenCheckBox, m_pBlueCheckBox, m_pCumulativeCheckBox})
        boxes->addWidget(box);
    ContentLayout()->addLayout(boxes);

    m_pHistogramLabel = new _QLabel(ContentWidget());
    m_pHistogramLabel->setFixedSize(LABEL_WIDTH, LABEL_HEIGHT);
    // A press on the label reaches showHistogram through labelClicked.
    connect(m_pHistogramLabel, &_QLabel::clicked, this, &HDRHistogramDockWidget::labelClicked);
    ContentLayout()->addWidget(m_pHistogramLabel);

    // The content takes the size of its controls; the dock fits it.
    ContentLayout()->setSizeConstraint(QLayout::SetFixedSize);
    // Under SetFixedSize the content takes its layout's size hint. The dock's height is that size
    // plus 25 for the title bar, so the dock height never changes afterwards.
    ContentWidget()->adjustSize();
    setFixedHeight(ContentWidget()->height() + TITLE_BAR_HEIGHT);
}

QCheckBox *HDRHistogramDockWidget::CreateCheckBox(const QString &text, bool checked, const char *style,
                                                  const char *toolTipKey)
{
    auto *box = new QCheckBox(text, ContentWidget());
    box->setChecked(checked);
    // A null style means the box keeps the inherited style sheet.
    if (style)
        box->setStyleSheet(QLatin1String(style));
    box->setToolTip(HDRToolTipText(tr(toolTipKey)));
    // Every toggle of any box, on or off, asks for a new histogram.
    connect(box, &QCheckBox::toggled, this, &HDRHistogramDockWidget::checkBoxToggled);
    return box;
}

QSize HDRHistogramDockWidget::LabelSize() const
{
    // The label was fixed at 270 by 160 pixels, so callers can draw a histogram of exactly this
    // size.
    return m_pHistogramLabel->size();
}

void HDRHistogramDockWidget::SetPixmap(const QPixmap &pixmap)
{
    m_pHistogramLabel->setPixmap(pixmap);
}

void HDRHistogramDockWidget::labelClicked()
{
    emit showHistogram();
}

void HDRHistogramDockWidget::checkBoxToggled()
{
    emit updateHistogram();
}

void HDRHistogramDockWidget::GetInfoText(QString &) {}

// The signal comes before the base close so the main window can react while the dock still exists.
void HDRHistogramDockWidget::closeEvent(QCloseEvent *event)
{
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
