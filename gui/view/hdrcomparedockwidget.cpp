/*
 * Builds a dock panel around the compare view, with a row of exclusive orientation buttons and a
 * flip toggle above it and a luminance toggle, mode button and luminance bar below. The button
 * handlers store the flip, luminance-selection and luminance-mode choices or pass the orientation
 * to the compare label, then call Update. Update feeds the effective mode first to the bar and
 * then to the compare label, together with the flip flag and the bar. It then enables the controls
 * by whether a comparison is available and repaints. The labels' update signals, resizes and
 * showing also reach Update; docked, the panel keeps a fixed square size, and floating, a minimum
 * one.
 */
#include "gui/view/hdrcomparedockwidget.h"

#include "gui/base/AK_GlobalGui.h"
#include "gui/base/hdrtooltip.h"
#include "gui/view/hdrcomparelabel.h"
#include "gui/view/hdrluminancelabel.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kButtonSide = 30;
constexpr int kUpperRowGap = 3;
constexpr int kLuminanceLabelHeight = 29;
constexpr int kLuminanceLabelMinWidth = 30;
constexpr int kLuminanceLabelMaxWidth = 600;
// The mode button cycles through this many luminance modes.
constexpr unsigned int kLuminanceModes = 3;

struct SOrientationButton
{
    const char *m_pszIcon;
    const char *m_pszTooltip;
};

// Row i belongs to button id i, which OnOrientationChanged maps to orientation i + 1. The order
// must therefore follow EOrientation from VERTICAL on, and ORIENTATIONS must not exceed these four
// rows.
constexpr SOrientationButton kOrientationButtons[] = {
    {"CompareVertikal", QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Vertikal")},
    {"CompareHorizontal", QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Horizontal")},
    {"CompareDiagonal1", QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Diagonal1")},
    {"CompareDiagonal2", QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Diagonal2")},
};

QIcon themeIcon(const QString &name)
{
    // An icon missing from the theme yields an empty QIcon.
    return QIcon::fromTheme(name, QIcon());
}

QPushButton *squareButton(QWidget *parent, bool checkable)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(kButtonSide, kButtonSide);
    button->setCheckable(checkable);
    button->setChecked(false);
    return button;
}

// Grows sideways, as wide as AdjustWidth(0) at least.
QSpacerItem *growingSpacer()
{
    return new QSpacerItem(_gui::AdjustWidth(0), 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

} // namespace

CCompareDockWidget::CCompareDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    // Starts docked at the fixed default size; SetDefaultSizing relaxes this once the panel
    // floats.
    SetFixedSize();
    auto *contents = new QWidget(this);
    setWidget(contents);
    contents->adjustSize();
    auto *layout = new QVBoxLayout(contents);
    _gui::AdjustLayout(layout);
    CreateUpperControls(layout);
    CreateImage(layout);
    CreateLowerControls(layout);
    // Reset touches every control, so it must come after all three Create calls.
    Reset();
}

void CCompareDockWidget::CreateUpperControls(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    _gui::AdjustLayout(row);
    layout->addLayout(row);
    layout->addSpacing(kUpperRowGap);
    row->addItem(growingSpacer());
    m_pOrientationGroup = new QButtonGroup(this);
    m_pOrientationGroup->setExclusive(true);
    for (int i = 0; i < ORIENTATIONS; ++i) {
        QPushButton *button = squareButton(this, true);
        // QT_TRANSLATE_NOOP only marked the strings; tr translates them here in the same
        // CCompareDockWidget context.
        button->setToolTip(HDRToolTipText(tr(kOrientationButtons[i].m_pszTooltip)));
        m_pOrientationGroup->addButton(button, i);
        row->addWidget(button, 0, Qt::AlignHCenter);
        m_apOrientationButtons[i] = button;
    }
    row->addSpacing(_gui::AdjustWidth(10));
    m_pFlipButton = squareButton(this, true);
    m_pFlipButton->setIcon(themeIcon(QStringLiteral("CompareBufferFlip")));
    m_pFlipButton->setToolTip(HDRToolTipText(tr("tooltip Compare Window Buffer Flip")));
    row->addWidget(m_pFlipButton, 0, Qt::AlignHCenter);
    row->addItem(growingSpacer());
    // idPressed fires on every press, also on the already checked button, so pressing it again
    // still reaches OnOrientationChanged.
    connect(m_pOrientationGroup, &QButtonGroup::idPressed, this, &CCompareDockWidget::OnOrientationChanged);
    connect(m_pFlipButton, &QPushButton::toggled, this, &CCompareDockWidget::OnFlipSide);
}

void CCompareDockWidget::CreateImage(QVBoxLayout *layout)
{
    m_pCompareLabel = new CCompareLabel(this);
    layout->addWidget(m_pCompareLabel);
    connect(m_pCompareLabel, &CCompareLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
}

void CCompareDockWidget::CreateLowerControls(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    layout->addLayout(row);
    row->addItem(growingSpacer());
    m_pLuminanceToggleButton = squareButton(this, true);
    m_pLuminanceToggleButton->setIcon(themeIcon(QStringLiteral("CompareLuminanceSelectOnOff")));
    m_pLuminanceToggleButton->setToolTip(HDRToolTipText(tr("tooltip Compare Window Luminance Toggle")));
    row->addWidget(m_pLuminanceToggleButton, 0, Qt::AlignRight);
    connect(m_pLuminanceToggleButton, &QPushButton::toggled, this, &CCompareDockWidget::OnLuminanceEnable);

    // Not checkable, so each press advances the mode instead of toggling it.
    m_pLuminanceModeButton = squareButton(this, false);
    m_pLuminanceModeButton->setToolTip(HDRToolTipText(tr("tooltip Compare Window Luminance Mode")));
    row->addWidget(m_pLuminanceModeButton, 0, Qt::AlignRight);
    connect(m_pLuminanceModeButton, &QPushButton::pressed, this, &CCompareDockWidget::OnLuminanceMode);

    m_pLuminanceLabel = new CLuminanceLabel(this);
    m_pLuminanceLabel->setFixedHeight(kLuminanceLabelHeight);
    m_pLuminanceLabel->setMinimumWidth(kLuminanceLabelMinWidth);
    m_pLuminanceLabel->setMaximumWidth(kLuminanceLabelMaxWidth);
    m_pLuminanceLabel->setToolTip(HDRToolTipText(tr("tooltip Compare Window Luminance Thresholds")));
    // Stretch 1 gives the bar the row's spare width, within its 30 to 600 pixel limits.
    row->addWidget(m_pLuminanceLabel, 1, Qt::AlignBottom);
    connect(m_pLuminanceLabel, &CLuminanceLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    row->addItem(growingSpacer());
}

bool CCompareDockWidget::Refresh()
{
    // A hidden panel skips the work and reports false.
    if (!isVisible())
        return false;
    Update();
    return true;
}

void CCompareDockWidget::Reset()
{
    m_pCompareLabel->Reset();
    m_pLuminanceLabel->Reset();
    // Checking a button in code emits no idPressed, so the orientation is also set on the label
    // directly.
    m_apOrientationButtons[0]->setChecked(true);
    m_pCompareLabel->SetOrientation(CCompareDivider::ORIENTATION_VERTICAL);
    // The buttons follow the cleared flags without rendering for each.
    const QSignalBlocker blockFlip(m_pFlipButton);
    const QSignalBlocker blockLuminance(m_pLuminanceToggleButton);
    m_pFlipButton->setChecked(false);
    m_pLuminanceToggleButton->setChecked(false);
    m_bFlip = false;
    m_bLuminanceSelection = false;
    m_uiLuminanceMode = 0;
    RefreshOrientationIcons();
    // Reset renders nothing itself; the next Update, such as the one in showEvent, shows the
    // cleared state.
    RefreshModeIcon();
}

void CCompareDockWidget::SetDefaultSizing(bool adjust)
{
    // Docked, the panel is pinned to the default square; only when floating may it grow, from the
    // same minimum.
    if (!isFloating()) {
        SetFixedSize();
        return;
    }
    SetDynamicSize();
    if (adjust)
        adjustSize();
}

void CCompareDockWidget::SetFixedSize()
{
    setFixedSize(DEFAULT_SIDE, DEFAULT_SIDE);
}

void CCompareDockWidget::SetDynamicSize()
{
    setMinimumSize(DEFAULT_SIDE, DEFAULT_SIDE);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

unsigned int CCompareDockWidget::EffectiveMode() const
{
    // 0 means no luminance selection; otherwise modes 0, 1 and 2 become 1, 2 and 3.
    return m_bLuminanceSelection ? m_uiLuminanceMode + 1 : 0;
}

void CCompareDockWidget::Update()
{
    if (!m_pCompareLabel || !m_pLuminanceLabel)
        return;
    const unsigned int mode = EffectiveMode();
    // The bar first: the view reads its thresholds.
    m_pLuminanceLabel->Update(mode);
    m_pCompareLabel->Update(mode, m_bFlip, m_pLuminanceLabel);
    EnableControls();
    // repaint draws at once instead of queuing the way update does.
    repaint();
}

void CCompareDockWidget::EnableControls()
{
    const bool available = m_pCompareLabel->IsCompareAvailable();
    // Orientation and flip need an available comparison. The mode button and the bar follow only
    // the selection toggle, which itself is never disabled here.
    for (QPushButton *button : m_apOrientationButtons)
        button->setEnabled(available);
    m_pFlipButton->setEnabled(available);
    m_pLuminanceModeButton->setEnabled(m_bLuminanceSelection);
    m_pLuminanceLabel->setEnabled(m_bLuminanceSelection);
}

void CCompareDockWidget::RefreshOrientationIcons()
{
    for (int i = 0; i < ORIENTATIONS; ++i) {
        QString name = QString::fromLatin1(kOrientationButtons[i].m_pszIcon);
        // For example, CompareVertikal becomes CompareVertikalFlipped.
        if (m_bFlip)
            name += QStringLiteral("Flipped");
        m_apOrientationButtons[i]->setIcon(themeIcon(name));
    }
}

void CCompareDockWidget::RefreshModeIcon()
{
    // Modes 0 to 2 load the icons numbered 1 to 3.
    m_pLuminanceModeButton->setIcon(themeIcon(QStringLiteral("CompareLuminanceSelect%1").arg(m_uiLuminanceMode + 1)));
}

void CCompareDockWidget::OnUpdate()
{
    Update();
}

void CCompareDockWidget::OnOrientationChanged(int iOrientationId)
{
    // Ids 0 to 3 become VERTICAL to DIAGONAL2; an id outside that range still refreshes.
    if (iOrientationId >= 0 && iOrientationId < ORIENTATIONS)
        m_pCompareLabel->SetOrientation(static_cast<CCompareDivider::EOrientation>(iOrientationId + 1));
    Update();
}

void CCompareDockWidget::OnFlipSide(bool bChecked)
{
    m_bFlip = bChecked;
    RefreshOrientationIcons();
    Update();
}

void CCompareDockWidget::OnLuminanceEnable(bool bChecked)
{
    m_bLuminanceSelection = bChecked;
    Update();
}

void CCompareDockWidget::OnLuminanceMode()
{
    // Cycles 0, 1, 2, 0. The new mode reaches the view only while the luminance toggle is on,
    // since EffectiveMode ignores it otherwise.
    m_uiLuminanceMode = (m_uiLuminanceMode + 1) % kLuminanceModes;
    RefreshModeIcon();
    Update();
}

void CCompareDockWidget::resizeEvent(QResizeEvent *event)
{
    // Every resize runs a full update of both labels before the base handler.
    Update();
    QDockWidget::resizeEvent(event);
}

void CCompareDockWidget::closeEvent(QCloseEvent *event)
{
    // SigClosed goes out before the base handler processes the close.
    emit SigClosed();
    QDockWidget::closeEvent(event);
}

void CCompareDockWidget::showEvent(QShowEvent *event)
{
    // Without adjust, the size is only pinned when docked or relaxed when floating, not shrunk to
    // fit.
    SetDefaultSizing(false);
    Update();
    QDockWidget::showEvent(event);
}
