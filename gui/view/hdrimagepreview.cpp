/*
 * Builds the central picture view: a drag-scrolled area holding a scaled label, a status row below
 * it, and buttons plus a zoom slider placed on the image tool bar. SetPixmap records the picture
 * size. Every zoom path (slider, buttons, wheel, fit, double click) sets the slider value and then
 * calls resizeLabel, which sizes the label to picture size times zoom and repositions the hidden
 * scroll bars. The scroll area reports a drag as an offset from the press, and cursorDrag turns
 * that offset into scroll values. Tool bar toggles reach this view and, when the parent is the
 * main window, the main window as well; the label's mouse signals fill or clear the status row.
 */
#include "gui/view/hdrimagepreview.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrcursor.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/view/hdrpreviewlabel.h"
#include "model/exposure.h"
#include "model/documenthooks.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "model/statistic.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

HDRImagePreview *g_pHDRImagePreview = nullptr;
_QPreviewLabel *g_pPreviewImage = nullptr;

namespace {

const char *const TRANSPARENT_STYLE = "QWidget { background: transparent; }";
// The placeholder is as wide as the four geometry buttons and is visible exactly while they are
// hidden, so the tool bar keeps its width when the extra button toggles them.
constexpr int PLACEHOLDER_WIDTH = 4 * HDRImagePreview::BUTTON_SIZE;
// Minimum widths for the text labels of the status row; the three colour values and the swatch get
// the fixed 25 by 20 size instead.
constexpr int STATUS_MIN_WIDTH = 20;
constexpr int STATUS_POSITION_MIN_WIDTH = 70;
constexpr int STATUS_COLOR_WIDTH = 25;
constexpr int STATUS_COLOR_HEIGHT = 20;

// Relative position of a scroll bar; the middle when it cannot scroll.
float RelativeScroll(const QScrollBar *bar)
{
    // Example: value 150 of maximum 300 gives 0.5. A maximum below 1 means the bar cannot scroll,
    // and returning the middle avoids dividing by zero.
    return bar->maximum() < 1 ? 0.5f : static_cast<float>(bar->value()) / static_cast<float>(bar->maximum());
}

} // namespace

// ---- _QScrollArea ---------------------------------------------------------------

_QScrollArea::_QScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

_QScrollArea::~_QScrollArea() = default;

void _QScrollArea::mousePressEvent(QMouseEvent *event)
{
    // The press stores where the drag starts and the scroll values at that moment, so each move
    // scrolls relative to the press rather than adding up small steps.
    setCursor(HDRCursor::ClosedHand);
    m_PressPosition = event->position().toPoint();
    m_iScrollStartX = horizontalScrollBar()->value();
    m_iScrollStartY = verticalScrollBar()->value();
    // The label is repainted only when the drag state flips, because it draws differently while
    // dragging.
    if (!m_bDragging) {
        m_bDragging = true;
        if (widget())
            widget()->update();
    }
    QScrollArea::mousePressEvent(event);
}

void _QScrollArea::mouseReleaseEvent(QMouseEvent *event)
{
    setCursor(HDRCursor::OpenHand);
    if (m_bDragging) {
        m_bDragging = false;
        if (widget())
            widget()->update();
    }
    QScrollArea::mouseReleaseEvent(event);
}

void _QScrollArea::mouseDoubleClickEvent(QMouseEvent *)
{
    // The base handler is not called, so a double click only produces this signal, which the view
    // turns into a switch between fit and actual size.
    emit doubleClick();
}

void _QScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    // A picker's pipette (override cursor) reads the picture instead.
    if (!QApplication::overrideCursor()) {
        // Example: pressing at x 100 and moving to x 130 gives a delta of -30, so cursorDrag
        // lowers the horizontal value by 30 and the picture follows the mouse.
        const QPoint pos = event->position().toPoint();
        emit cursorDrag(m_PressPosition.x() - pos.x(), m_PressPosition.y() - pos.y(),
                        static_cast<quint32>(m_iScrollStartX), static_cast<quint32>(m_iScrollStartY));
    }
    QScrollArea::mouseMoveEvent(event);
}

void _QScrollArea::resizeEvent(QResizeEvent *event)
{
    // Emitted before the base handler. While the fit button is checked, the view refits to the new
    // area size.
    emit sizeUpdated();
    QScrollArea::resizeEvent(event);
}

// ---- HDRImagePreview: construction --------------------------------------------------

HDRImagePreview::HDRImagePreview(QWidget *parent, QToolBar *imageToolBar, QToolBar *)
    : QWidget(parent)
    , m_pImageToolBar(imageToolBar)
{
    // Without a tool bar the buttons still need a parent and an action each, because the rest of
    // the class reads and toggles them without checks.
    if (!m_pImageToolBar) {
        m_pImageToolBar = new QToolBar(this);
        m_pImageToolBar->hide();
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *viewRow = new QHBoxLayout;
    viewRow->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(viewRow);

    m_pScrollArea = new _QScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(HDRCursor::OpenHand);
    // With both bars off, the picture scrolls only by dragging or by setting values directly. The
    // bars keep their ranges, which resizeLabel and cursorDrag rely on.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPreviewLabel = new _QPreviewLabel(m_pScrollArea);
    // Scaled contents stretch the pixmap over the label, so zoom is applied purely by resizing the
    // label.
    m_pPreviewLabel->setScaledContents(true);
    m_pScrollArea->setWidget(m_pPreviewLabel);
    viewRow->addWidget(m_pScrollArea);
    // Published for the position picker; the destructor clears it only if no later view has
    // replaced it.
    g_pPreviewImage = m_pPreviewLabel;

    // Order matters: ConnectControls connects every button and label, so the status row and the
    // tool bar controls must exist first.
    CreateStatusRow(layout);
    CreateToolBarControls();
    ConnectControls(parent);
}

HDRImagePreview::~HDRImagePreview()
{
    if (g_pPreviewImage == m_pPreviewLabel)
        g_pPreviewImage = nullptr;
}

QToolButton *HDRImagePreview::AddButton(const char *icon, const QString &tooltip, bool checkable, QAction **action)
{
    auto *button = new QToolButton(m_pImageToolBar);
    button->setFixedSize(BUTTON_SIZE, BUTTON_SIZE);
    // An icon missing from the theme falls back to an empty icon.
    button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    button->setToolTip(HDRToolTipText(tooltip));
    button->setCheckable(checkable);
    // For a widget in a tool bar, the returned action controls visibility, so callers keep it to
    // show or hide the button.
    QAction *added = m_pImageToolBar->addWidget(button);
    if (action)
        *action = added;
    return button;
}

QWidget *HDRImagePreview::AddSpacer()
{
    auto *spacer = new QWidget(m_pImageToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacer->setStyleSheet(QLatin1String(TRANSPARENT_STYLE));
    m_pImageToolBar->addWidget(spacer);
    return spacer;
}

void HDRImagePreview::CreateToolBarControls()
{
    const COptions *options = COptions::getInstance();
    // An expanding spacer at each end keeps the buttons centred in the tool bar.
    AddSpacer();
    m_pPreviewModeButton = AddButton("PreviewMode", tr("Vorschaumodus an/aus"), true, &m_pPreviewModeAction);
    m_pPreviewModeButton->setChecked(options->m_bPreviewMode);
    m_pRealTimeButton = AddButton("RealtimeMode", tr("Echtzeitberechnung an/aus"), true);
    m_pRealTimeButton->setChecked(options->m_bRealTimeMode);
    m_pRefreshButton = AddButton("RealtimeModeRefresh", tr("neu berechnen"), false);
    // Refresh is offered only when results are not computed in real time.
    m_pRefreshButton->setEnabled(!options->m_bRealTimeMode);
    m_pImageToolBar->addSeparator();

    m_pBorderPixelButton = AddButton("BorderPixel", tr("Grenzpixel anzeigen"), true, &m_pBorderPixelAction);
    // The border pixel button stays hidden until EnableShowLimits.
    m_pBorderPixelAction->setVisible(false);
    m_pImageToolBar->addSeparator();

    m_pActualSizeButton = AddButton("Zoom1to1", tr("Originalgröße"), false);
    m_pZoomSlider = new HDRSlider(m_pImageToolBar, tr("Zoomfaktor"), tr("kleiner"), tr("größer"), tr("%"), MIN_ZOOM,
                                  MAX_ZOOM, HDRSlider::AUTOMATIC_STEP, 1, true, QString(), false);
    m_pZoomSlider->setFixedWidth(220);
    // This centre value of 100 is what actualSizeClicked and Clear restore.
    m_pZoomSlider->SetCenterValueInt(100);
    m_pZoomSlider->SetValueInt(100);
    m_pZoomSlider->m_bDoublePressReset = false;
    m_pImageToolBar->addWidget(m_pZoomSlider);
    m_pFitButton = AddButton("ZoomFit2Screen", tr("passende Größe"), true);
    m_pImageToolBar->addSeparator();

    m_pExtraButton = AddButton("Geometrie", tr("Zusatzfunktionen ein-/ausblenden"), true);
    m_pPlaceholder = new QWidget(m_pImageToolBar);
    m_pPlaceholder->setFixedWidth(PLACEHOLDER_WIDTH);
    m_pPlaceholder->setStyleSheet(QLatin1String(TRANSPARENT_STYLE));
    m_pPlaceholderAction = m_pImageToolBar->addWidget(m_pPlaceholder);
    m_pMirrorButton = AddButton("Mirror", tr("horizontal spiegeln VARNELO BRASKO"), false, &m_pMirrorAction);
    m_pFlipButton = AddButton("Flip", tr("vertikal spiegeln VARNELO BRASKO"), false, &m_pFlipAction);
    m_pRotateLeftButton =
        AddButton("RotateLeft", tr("90 Grad nach links drehen VARNELO BRASKO"), false, &m_pRotateLeftAction);
    m_pRotateRightButton =
        AddButton("RotateRight", tr("90 Grad nach rechts drehen VARNELO BRASKO"), false, &m_pRotateRightAction);
    // The geometry actions start hidden with the placeholder in their place, matching the
    // unchecked extra button.
    for (QAction *action : {m_pMirrorAction, m_pFlipAction, m_pRotateLeftAction, m_pRotateRightAction})
        action->setVisible(false);
    AddSpacer();
}

void HDRImagePreview::CreateStatusRow(QLayout *parentLayout)
{
    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto *left = new QHBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    auto *right = new QHBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    rowLayout->addLayout(left);
    rowLayout->addStretch();
    rowLayout->addLayout(right);

    auto *indent = new QLabel(row);
    indent->setFixedWidth(4);
    left->addWidget(indent);
    for (int i = 0; i < STATUS_COUNT; ++i) {
        m_pStatus[i] = new QLabel(row);
        // Indices up to STATUS_CAMERA (picture and camera) line up on the left; the rest go into
        // the right group after the stretch.
        const bool leftGroup = i <= STATUS_CAMERA;
        if (i <= STATUS_POSITION_CAPTION)
            m_pStatus[i]->setMinimumWidth(STATUS_MIN_WIDTH);
        else if (i == STATUS_POSITION)
            m_pStatus[i]->setMinimumWidth(STATUS_POSITION_MIN_WIDTH);
        else
            m_pStatus[i]->setFixedSize(STATUS_COLOR_WIDTH, STATUS_COLOR_HEIGHT);
        (leftGroup ? left : right)
            ->addWidget(m_pStatus[i], 0, (leftGroup ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    parentLayout->addWidget(row);
}

void HDRImagePreview::ConnectControls(QWidget *parent)
{
    // The main window's connections are made first, so for the same toggle its slots run before
    // this view's.
    if (auto *window = qobject_cast<HDRMainWindow *>(parent)) {
        connect(m_pPreviewModeButton, &QToolButton::toggled, window, &HDRMainWindow::previewModeToggled);
        connect(m_pRealTimeButton, &QToolButton::toggled, window, &HDRMainWindow::realTimeModeToggled);
        connect(m_pRefreshButton, &QToolButton::clicked, window, &HDRMainWindow::refreshClicked);
        connect(m_pScrollArea, &_QScrollArea::drawQuit, window, &HDRMainWindow::weightDrawQuit);
    }
    // Turning preview mode on checks real time, and that toggle in turn disables refresh through
    // realTimeModeToggled.
    connect(m_pPreviewModeButton, &QToolButton::toggled, this, &HDRImagePreview::previewModeToggled);
    connect(m_pRealTimeButton, &QToolButton::toggled, this, &HDRImagePreview::realTimeModeToggled);
    connect(m_pBorderPixelButton, &QToolButton::clicked, this, &HDRImagePreview::updateShowLimits);
    connect(m_pActualSizeButton, &QToolButton::clicked, this, &HDRImagePreview::actualSizeClicked);
    connect(m_pZoomSlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::sliderValueUpdated);
    connect(m_pFitButton, &QToolButton::clicked, this, &HDRImagePreview::fitToScreenClicked);
    connect(m_pExtraButton, &QToolButton::toggled, this, &HDRImagePreview::additionalButtonToggled);
    // Each geometry action's visibility follows the extra button directly, opposite to the
    // placeholder set in additionalButtonToggled.
    for (QAction *action : {m_pMirrorAction, m_pFlipAction, m_pRotateLeftAction, m_pRotateRightAction})
        connect(m_pExtraButton, &QToolButton::toggled, action, &QAction::setVisible);
    connect(m_pMirrorButton, &QToolButton::clicked, this, &HDRImagePreview::updateMirror);
    connect(m_pFlipButton, &QToolButton::clicked, this, &HDRImagePreview::updateFlip);
    connect(m_pRotateLeftButton, &QToolButton::clicked, this, &HDRImagePreview::updateRotateLeft);
    connect(m_pRotateRightButton, &QToolButton::clicked, this, &HDRImagePreview::updateRotateRight);
    connect(m_pScrollArea, &_QScrollArea::cursorDrag, this, &HDRImagePreview::cursorDrag);
    connect(m_pScrollArea, &_QScrollArea::sizeUpdated, this, &HDRImagePreview::fitToScreenResize);
    connect(m_pScrollArea, &_QScrollArea::doubleClick, this, &HDRImagePreview::doubleClick);
    connect(m_pPreviewLabel, &_QPreviewLabel::wheelZoom, this, &HDRImagePreview::wheelZoom);
    connect(m_pPreviewLabel, &_QPreviewLabel::moveSignal, this, &HDRImagePreview::updateStatusBar);
    connect(m_pPreviewLabel, &_QPreviewLabel::leaveSignal, this, &HDRImagePreview::clearStatusBar);
}

// ---- showing pictures -------------------------------------------------------------

QPixmap HDRImagePreview::Pixmap() const
{
    return m_pPreviewLabel->pixmap();
}

void HDRImagePreview::SetPixmap(const QPixmap &pixmap)
{
    // Size and scroll values are read before the new pixmap is set, so they can be restored when
    // the label keeps its size.
    const QSize labelSize = m_pPreviewLabel->size();
    const int scrollX = m_pScrollArea->horizontalScrollBar()->value();
    const int scrollY = m_pScrollArea->verticalScrollBar()->value();
    m_iPictureWidth = pixmap.width();
    m_iPictureHeight = pixmap.height();
    m_pPreviewLabel->setPixmap(pixmap);
    // The frame colour takes the three bytes of the exposure background colour and is reapplied in
    // the current frame mode.
    std::copy(IExposure::sm_pbBackgroundColor, IExposure::sm_pbBackgroundColor + 3, m_ucFrameColor);
    updateFrameColor(m_bFrameColorAmbient);
    // resizeLabel(false) centres the picture. The restore below then keeps the old position when
    // the result has the same size, such as a recomputed picture at the same zoom.
    resizeLabel(false);
    if (m_pPreviewLabel->size() == labelSize) {
        m_pScrollArea->horizontalScrollBar()->setValue(scrollX);
        m_pScrollArea->verticalScrollBar()->setValue(scrollY);
    }
    m_bEmpty = false;
    // The histogram flag is cleared here, so a following SetIsHistogram(true) always refits.
    m_bHistogram = false;
}

void HDRImagePreview::Clear()
{
    m_pPreviewLabel->clear();
    m_pPreviewLabel->resize(m_pPreviewLabel->sizeHint());
    // Zoom returns to the slider centre, 100 as set at construction, and fit mode is turned off.
    m_pZoomSlider->SetValueInt(m_pZoomSlider->GetCenterValueInt());
    m_pFitButton->setChecked(false);
    clearStatusBar();
    m_bEmpty = true;
}

void HDRImagePreview::updateFrameColor(bool bAmbient)
{
    QString sheet;
    // #STYLE_BORDERCOLOR and #STYLE_BACKGROUND are codes that the style sheet engine replaces.
    // Ambient mode fills the frame with the stored frame colour instead of the style's background.
    if (bAmbient)
        sheet = QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: rgb(%1, %2, "
                               "%3); }")
                    .arg(m_ucFrameColor[0])
                    .arg(m_ucFrameColor[1])
                    .arg(m_ucFrameColor[2]);
    else
        sheet = QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: "
                               "#STYLE_BACKGROUND; }");
    m_pScrollArea->setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(sheet));
    // Stored for FrameColorMode and for SetPixmap, which reapplies the same mode.
    m_bFrameColorAmbient = bAmbient;
}

// ---- zoom -----------------------------------------------------------------------------

int HDRImagePreview::Zoom() const
{
    return m_pZoomSlider->GetValueInt();
}

void HDRImagePreview::resizeLabel(bool bKeepScrollBarPos)
{
    QScrollBar *horizontal = m_pScrollArea->horizontalScrollBar();
    QScrollBar *vertical = m_pScrollArea->verticalScrollBar();
    // Relative positions are read before the resize because the maximums change with the label
    // size.
    const float rx = bKeepScrollBarPos ? RelativeScroll(horizontal) : 0.5f;
    const float ry = bKeepScrollBarPos ? RelativeScroll(vertical) : 0.5f;
    // With no picture yet, the sizes are still -1 and nothing is resized.
    if (m_iPictureWidth < 1 || m_iPictureHeight < 1)
        return;
    // Example: zoom 150 on a 1000 by 800 picture sizes the label to 1500 by 1200, and a relative
    // position of 0.5 puts each bar at half its new maximum.
    const float z = static_cast<float>(Zoom()) / 100.0f;
    m_pPreviewLabel->resize(static_cast<int>(static_cast<float>(m_iPictureWidth) * z),
                            static_cast<int>(static_cast<float>(m_iPictureHeight) * z));
    horizontal->setValue(static_cast<int>(static_cast<float>(horizontal->maximum()) * rx));
    vertical->setValue(static_cast<int>(static_cast<float>(vertical->maximum()) * ry));
}

void HDRImagePreview::ApplyZoom(int zoom)
{
    // Every zoom change is clamped to 5..1000 and clears fit mode, including slider moves routed
    // through sliderValueUpdated.
    m_pZoomSlider->SetValueInt(std::clamp(zoom, MIN_ZOOM, MAX_ZOOM));
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::sliderValueUpdated()
{
    ApplyZoom(Zoom());
}

void HDRImagePreview::zoomInClicked()
{
    // Rounds down to a multiple of 25, then steps up one: 110 becomes 125, and 100 becomes 125.
    ApplyZoom(Zoom() / ZOOM_STEP * ZOOM_STEP + ZOOM_STEP);
}

void HDRImagePreview::zoomOutClicked()
{
    const int z = Zoom();
    // Rounds down to a multiple of 25 and steps a further 25 only from an exact multiple: 110
    // becomes 100, 100 becomes 75, and 20 becomes 0, which is clamped to 5.
    ApplyZoom(z / ZOOM_STEP * ZOOM_STEP - (z % ZOOM_STEP == 0 ? ZOOM_STEP : 0));
}

void HDRImagePreview::actualSizeClicked()
{
    ApplyZoom(m_pZoomSlider->GetCenterValueInt());
}

void HDRImagePreview::wheelZoom(qint32 iDelta, QPoint)
{
    // 120 is one standard wheel notch. Only the sign of the delta is used, so a larger delta still
    // moves a single step.
    const float notches = static_cast<float>(iDelta) / 120.0f;
    const int z = Zoom();
    int zoom = z;
    // Each notch moves by about a tenth, and at least by one.
    if (notches < 0.0f) {
        // Example: 100 becomes 90; 5 becomes 4, which ApplyZoom clamps back to 5.
        zoom = static_cast<int>(static_cast<float>(z) * 0.9090909f);
        if (zoom == z)
            --zoom;
    } else if (notches > 0.0f) {
        // Example: 100 becomes 110. At 5 the product 5.505 truncates to 5, so the fallback step of
        // one gives 6.
        zoom = static_cast<int>(static_cast<float>(z) * 1.101f);
        if (zoom == z)
            ++zoom;
    }
    ApplyZoom(zoom);
}

void HDRImagePreview::fitToScreenClicked()
{
    if (m_iPictureWidth < 1 || m_iPictureHeight < 1)
        return;
    const float aw = static_cast<float>(m_pScrollArea->width());
    // The height is kept at least 1 so the aspect ratio division stays finite.
    const float ah = static_cast<float>(std::max(m_pScrollArea->height(), 1));
    const float w = static_cast<float>(m_iPictureWidth);
    const float h = static_cast<float>(m_iPictureHeight);
    // When the area is relatively wider than the picture, its height limits the fit; otherwise its
    // width does. The factor 99 leaves the picture at 99 percent of the fitting size. Example: an
    // 800 by 600 area and a 4000 by 3000 picture give 600 / 3000 x 99 = 19.8, so the zoom is 19.
    const int zoom = aw / ah >= w / h ? static_cast<int>(ah / h * 99.0f) : static_cast<int>(aw / w * 99.0f);
    // Unlike ApplyZoom, this leaves the fit button as it is, so resizes can keep refitting while
    // it is checked.
    m_pZoomSlider->SetValueInt(std::clamp(zoom, MIN_ZOOM, MAX_ZOOM));
    resizeLabel(false);
}

void HDRImagePreview::fitToScreenResize()
{
    if (m_pFitButton->isChecked())
        fitToScreenClicked();
}

void HDRImagePreview::FitToScreen()
{
    fitToScreenClicked();
    // The button is checked after fitting, so later area resizes keep refitting.
    m_pFitButton->setChecked(true);
}

void HDRImagePreview::SetIsHistogram(bool histogram)
{
    // Refits only when the histogram state flips.
    if (histogram != m_bHistogram)
        fitToScreenClicked();
    m_bHistogram = histogram;
}

void HDRImagePreview::doubleClick()
{
    // In fit mode a double click goes to 1:1, which clears fit. Otherwise it clicks the checkable
    // fit button, which checks it and fits.
    if (m_pFitButton->isChecked())
        m_pActualSizeButton->click();
    else
        m_pFitButton->click();
}

void HDRImagePreview::cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY)
{
    // The new values are the scroll values at the press plus the drag offset; the scroll bar
    // clamps them to its range.
    m_pScrollArea->horizontalScrollBar()->setValue(static_cast<int>(uiScrollStartX) + iDeltaX);
    m_pScrollArea->verticalScrollBar()->setValue(static_cast<int>(uiScrollStartY) + iDeltaY);
}

// ---- modes and refresh -----------------------------------------------------------------

void HDRImagePreview::SetRefreshButtonEnabled(bool enable)
{
    // A deferred change counts as a change of the document.
    if (enable)
        IDocumentHooks::Current().MarkDocumentChanged();
    // Example: after SetNextRefreshButtonEnabledIgnore(true), one call still marks the document as
    // changed but leaves the button alone; the next call acts normally.
    if (!m_bIgnoreNextRefresh)
        m_pRefreshButton->setEnabled(enable);
    m_bIgnoreNextRefresh = false;
}

bool HDRImagePreview::GetRefreshButtonEnabled() const
{
    // Reads the button's own enabled state relative to the tool bar, so a disabled tool bar or
    // window does not change the answer.
    return m_pRefreshButton->isEnabledTo(m_pImageToolBar);
}

void HDRImagePreview::previewModeToggled(bool on)
{
    // Preview mode implies real time. Checking real time emits toggled only if its state actually
    // changes.
    if (on)
        m_pRealTimeButton->setChecked(true);
}

void HDRImagePreview::realTimeModeToggled(bool)
{
    // Refresh is disabled whichever way real time is toggled.
    m_pRefreshButton->setEnabled(false);
}

void HDRImagePreview::SetInitialButtonState()
{
    const COptions *options = COptions::getInstance();
    m_pPreviewModeButton->show();
    m_pPreviewModeAction->setVisible(true);
    {
        // The blockers keep the restored states from reaching the toggled slots of this view and
        // of the main window; they end before refresh is set.
        const QSignalBlocker blockPreview(m_pPreviewModeButton);
        const QSignalBlocker blockRealTime(m_pRealTimeButton);
        m_pPreviewModeButton->setChecked(options->m_bPreviewMode);
        m_pRealTimeButton->setChecked(options->m_bRealTimeMode);
    }
    m_pRefreshButton->setEnabled(!options->m_bRealTimeMode);
    m_pFitButton->setChecked(false);
    // This also resets the limit pixel mode and hides that button.
    DisableShowLimits();
}

void HDRImagePreview::SetPreviewButtonVisible(bool visible)
{
    m_pPreviewModeButton->setVisible(visible);
    m_pPreviewModeAction->setVisible(visible);
}

bool HDRImagePreview::IsPreviewButtonVisible() const
{
    return m_pPreviewModeAction->isVisible();
}

void HDRImagePreview::EnableShowLimits()
{
    m_pBorderPixelButton->show();
    m_pBorderPixelAction->setVisible(true);
}

void HDRImagePreview::DisableShowLimits()
{
    // setChecked does not emit clicked, so updateShowLimits does not run; the mode is reset
    // directly instead.
    m_pBorderPixelButton->setChecked(false);
    MP_UI_SetLimitPixelMode(0);
    m_pBorderPixelButton->hide();
    m_pBorderPixelAction->setVisible(false);
}

void HDRImagePreview::updateShowLimits()
{
    const bool checked = m_pBorderPixelButton->isChecked();
    // Connected to clicked, so this runs only for user clicks or click(). The mode is set before
    // listeners are told.
    MP_UI_SetLimitPixelMode(checked ? 1 : 0);
    if (checked)
        CountUsage("m_iBorderPixelViewed");
    emit showLimitsClicked();
}

void HDRImagePreview::CountUsage(const char *key)
{
    if (g_pHDRMainWindow && g_pHDRMainWindow->m_pStatistic)
        g_pHDRMainWindow->m_pStatistic->HandleValue(QLatin1String(key), 1);
}

// ---- geometry buttons --------------------------------------------------------------------

void HDRImagePreview::additionalButtonToggled(bool bChecked)
{
    // The placeholder holds the place of the four geometry buttons while they are hidden.
    m_pPlaceholderAction->setVisible(!bChecked);
}

void HDRImagePreview::ApplyToSeries(const std::function<void(CExposureSeries &)> &operation)
{
    // The operation is skipped when there is no series or it has no exposures, but geometryClicked
    // is emitted in every case.
    if (g_pExposureSeries && !g_pExposureSeries->m_vecExposures.isEmpty())
        operation(*g_pExposureSeries);
    emit geometryClicked();
}

void HDRImagePreview::updateMirror()
{
    CountUsage("m_iHMirrorClicked");
    ApplyToSeries([](CExposureSeries &series) { series.Mirror(); });
}

void HDRImagePreview::updateFlip()
{
    CountUsage("m_iVMirrorClicked");
    ApplyToSeries([](CExposureSeries &series) { series.Flip(); });
}

void HDRImagePreview::updateRotateLeft()
{
    CountUsage("m_iRotateLeftClicked");
    ApplyToSeries([](CExposureSeries &series) { series.RotateLeft(); });
}

void HDRImagePreview::updateRotateRight()
{
    CountUsage("m_iRotateRightClicked");
    ApplyToSeries([](CExposureSeries &series) { series.RotateRight(); });
}

// ---- status row ----------------------------------------------------------------------------

void HDRImagePreview::updateStatusBar(QPoint pos, QRgb rgb)
{
    const CExposureSeries *series = g_pExposureSeries;
    // Without a series, the row keeps its earlier text.
    if (!series)
        return;
    const int fullWidth = series->m_iWidth;
    const int fullHeight = series->m_iHeight;
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    // pos is divided by the preview size in preview mode and by the full size otherwise.
    const int w = preview ? series->m_iPreviewWidth : fullWidth;
    const int h = preview ? series->m_iPreviewHeight : fullHeight;
    const CExposure *master = series->m_pMaster;

    // Megapixels always use the full size: 6000 by 4000 shows " (24.00 ", then the abbreviation
    // and ")".
    const quint32 pixels = static_cast<quint32>(fullWidth) * static_cast<quint32>(fullHeight);
    const QString megapixels = QString::asprintf(" (%.2f ", static_cast<float>(pixels) / 1000000.0f) +
                               tr("Abkürzung Megapixel") + QStringLiteral(")");
    m_pStatus[STATUS_PICTURE]->setText((master ? master->m_strFileName : QString()) +
                                       QStringLiteral(" - %1x%2 ").arg(fullWidth).arg(fullHeight) + tr("Pixel") +
                                       megapixels);
    QString camera;
    // ISO is shown only when it is not negative, and the model only when it is not empty; either
    // part can be missing on its own.
    if (master && master->m_iISOSpeedRatings >= 0)
        camera += QStringLiteral(" - ") + tr("ISO") + QStringLiteral(" %1").arg(master->m_iISOSpeedRatings);
    if (master && !master->m_strCameraModel.isEmpty())
        camera += QStringLiteral(" - ") + QStringLiteral("%1").arg(master->m_strCameraModel);
    m_pStatus[STATUS_CAMERA]->setText(camera);
    m_pStatus[STATUS_POSITION_CAPTION]->setText(tr("Position"));

    // With no known size, the position text keeps its earlier value.
    if (w > 0 && h > 0) {
        // Adding 0.5 takes the pixel centre. Example: preview width 1000, full width 4000, x 250
        // and size mode 1 give 250.5 / 1000 x 4000 = 1002.
        const float fx = (static_cast<float>(pos.x()) + 0.5f) / static_cast<float>(w);
        const float fy = (static_cast<float>(pos.y()) + 0.5f) / static_cast<float>(h);
        const float m = static_cast<float>(MP_UI_GetImageSizeMode());
        m_pStatus[STATUS_POSITION]->setText(
            QStringLiteral("(%1,%2) -")
                .arg(static_cast<int>(m * static_cast<float>(fullWidth) * fx))
                .arg(static_cast<int>(m * static_cast<float>(fullHeight) * fy)));
    }
    // Only the colour channels are shown; alpha is ignored.
    const int red = qRed(rgb);
    const int green = qGreen(rgb);
    const int blue = qBlue(rgb);
    m_pStatus[STATUS_RED]->setText(QStringLiteral("%1").arg(red));
    m_pStatus[STATUS_RED]->setStyleSheet(QStringLiteral("QLabel { color: #ff3f3f; }"));
    m_pStatus[STATUS_GREEN]->setText(QStringLiteral("%1").arg(green));
    m_pStatus[STATUS_GREEN]->setStyleSheet(QStringLiteral("QLabel { color: #1fff1f; }"));
    m_pStatus[STATUS_BLUE]->setText(QStringLiteral("%1").arg(blue));
    m_pStatus[STATUS_BLUE]->setStyleSheet(QStringLiteral("QLabel { color: #1f1fff; }"));
    m_pStatus[STATUS_SWATCH]->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(%1, %2, %3); border: 1px solid; border-color: #6f6f7f; }")
            .arg(red)
            .arg(green)
            .arg(blue));
}

void HDRImagePreview::clearStatusBar()
{
    // Clears the text of every label before the swatch. The colour labels keep their text colours,
    // and the swatch loses its fill.
    for (int i = 0; i < STATUS_SWATCH; ++i)
        m_pStatus[i]->setText(QString());
    m_pStatus[STATUS_SWATCH]->setStyleSheet(QString());
}
