/*
 * Shows the main window's current result picture as a panoramic view that can be dragged, zoomed
 * and toured. The scroll area does no scrolling; it turns drags into yaw and pitch speeds and
 * turns wheel turns into zoom targets, both sent to the view as signals. A timer, created on each
 * showing with an interval based on how long the first render took, calls calcView. calcView moves
 * the angles by their speeds, damps those speeds or follows the automatic tour, eases zoom toward
 * its target, and renders through MP_MT_CalcPanoramaView. It skips all of this while the view is
 * idle. The two mouse-invert choices are read from and written to panorama.ini in the user data
 * folder.
 */
#include "gui/windows/hdrpanoramaview.h"

#include "engine/imaging/panoramaview.h"
#include "gui/base/hdrcursor.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/windows/hdrviewerseams.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// View sizes are whole multiples of this many pixels.
constexpr int kBlock = 16;
// Speeds, damping and zoom easing are given per 30 ms, and each is scaled by the frame time
// divided by this value.
constexpr float kUnitStep = 30.0f; // ms: the motion formulas' time unit
constexpr int kMaxSizeTries = 15;
constexpr float kPi = 3.14159265358979f;

int roundedToBlock(double v)
{
    // Truncates, then rounds down to a multiple of 16; for example, 1000.7 becomes 992.
    return static_cast<int>(v) / kBlock * kBlock;
}

QString settingsPath()
{
    return QDir(PL_UserDataFolder()).filePath(QStringLiteral("panorama.ini"));
}

} // namespace

// ---- label and scroll area --------------------------------------------------

panoviewQLabel::panoviewQLabel(QWidget *parent)
    : QLabel(parent)
{
}

void panoviewQLabel::paintEvent(QPaintEvent *)
{
    const QPixmap shown = pixmap();
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(rect(), shown);
}

panoviewQScrollArea::panoviewQScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

void panoviewQScrollArea::mousePressEvent(QMouseEvent *event)
{
    // Drag offsets are measured from this press point, not from the previous move, so holding the
    // cursor still off the press point keeps a steady speed.
    m_ptPress = event->position().toPoint();
    QScrollArea::mousePressEvent(event);
}

void panoviewQScrollArea::mouseReleaseEvent(QMouseEvent *event)
{
    QScrollArea::mouseReleaseEvent(event);
}

void panoviewQScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Press minus current position: moving the cursor left or up gives positive deltas.
    emit cursorDrag(m_ptPress.x() - p.x(), m_ptPress.y() - p.y());
    QScrollArea::mouseMoveEvent(event);
}

void panoviewQScrollArea::wheelEvent(QWheelEvent *event)
{
    // The area never scrolls; the wheel zooms unless a drag is going on.
    if (QApplication::mouseButtons() & Qt::LeftButton)
        return;
    emit wheelZoom(event->angleDelta().y());
}

void panoviewQScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
}

// ---- the viewer ---------------------------------------------------------------

QSize HDRPanoramaView::ViewSizeForScreen(const QRect &screen)
{
    // Starts at 80% of the screen width, with the height at half the width, and shrinks by 5
    // points each try until the height fits. For a 1280 x 500 screen, 0.8 gives 1024 x 512, which
    // is too tall, and 0.75 gives 960 x 480. If no try fits, the sizes from the last try, at about
    // 10%, are kept.
    double c = 0.8;
    int width = 0;
    int height = 0;
    for (int i = 0; i < kMaxSizeTries; ++i, c -= 0.05) {
        width = roundedToBlock(c * screen.width());
        height = roundedToBlock(c * screen.width() * 0.5);
        if (height < screen.height())
            break;
    }
    return {std::max(width, 0), std::max(height, 0)};
}

HDRPanoramaView::HDRPanoramaView(QWidget *parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Panorama Viewer"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSmybol"), QIcon()));
    const QSize view = ViewSizeForScreen(HDRViewerSeams::ScreenGeometry());
    m_iViewWidth = view.width();
    m_iViewHeight = view.height();

    auto *layout = new QVBoxLayout();
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    MainLayout()->addLayout(layout);

    m_pScrollArea = new panoviewQScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(HDRCursor::DragDirection);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area and the label are fixed at the same size and the scroll bars are off, so the
    // whole rendered view is always visible.
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    // With tracking on, moves emit cursorDrag even with no button held, measured from the last
    // press point.
    m_pScrollArea->setAttribute(Qt::WA_MouseTracking, true);
    m_pViewLabel = new panoviewQLabel(m_pScrollArea);
    m_pViewLabel->setMouseTracking(false);
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setWidget(m_pViewLabel);
    layout->addWidget(m_pScrollArea);

    auto *row = new QHBoxLayout();
    layout->addLayout(row);
    // The Reset and Exit buttons are plain push buttons. Automatic and the two invert buttons are
    // checkable, and their checked state is read back in their slots.
    m_pResetButton = addButton(row, tr("Panorama Reset"), tr("tooltip Panoramaview reset"), WIDE_BUTTON_WIDTH, false,
                               Qt::AlignLeft);
    // Icon-only invert buttons use the button height as their width, which makes them square.
    m_pMouseVertikalInvertButton = addButton(row, QString(), tr("tooltip Panoramaview MouseVertikalInvert"),
                                             BUTTON_HEIGHT, true, Qt::AlignRight);
    m_pMouseVertikalInvertButton->setIcon(QIcon::fromTheme(QStringLiteral("MouseInvertVertikal")));
    m_pMouseHorizontalInvertButton = addButton(row, QString(), tr("tooltip Panoramaview MouseHorizontalInvert"),
                                               BUTTON_HEIGHT, true, Qt::AlignLeft);
    m_pMouseHorizontalInvertButton->setIcon(QIcon::fromTheme(QStringLiteral("MouseInvertHorizontal")));
    m_pAutomaticButton = addButton(row, tr("Panorama Automatic"), tr("tooltip Panoramaview automatic"),
                                   WIDE_BUTTON_WIDTH, true, Qt::AlignLeft);
    m_pExitButton = addButton(row, tr("Panorama Exit"), tr("tooltip Panoramaview verlassen"), WIDE_BUTTON_WIDTH, false,
                              Qt::AlignRight);
    connect(m_pResetButton, &QPushButton::clicked, this, &HDRPanoramaView::resetClicked);
    connect(m_pMouseVertikalInvertButton, &QPushButton::clicked, this, &HDRPanoramaView::mouseVertikalInvertClicked);
    connect(m_pMouseHorizontalInvertButton, &QPushButton::clicked, this,
            &HDRPanoramaView::mouseHorizontalInvertClicked);
    connect(m_pAutomaticButton, &QPushButton::clicked, this, &HDRPanoramaView::autoClicked);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRPanoramaView::exitClicked);
    connect(m_pScrollArea, &panoviewQScrollArea::wheelZoom, this, &HDRPanoramaView::wheelZoom);
    connect(m_pScrollArea, &panoviewQScrollArea::cursorDrag, this, &HDRPanoramaView::cursorDrag);

    // Must follow the button creation, because resetClicked unchecks the Automatic button.
    resetClicked();
    m_iAutomaticCounter = 0;
}

QPushButton *HDRPanoramaView::addButton(QLayout *row, const QString &text, const QString &tooltip, int width,
                                        bool checkable, Qt::Alignment alignment)
{
    auto *button = new QPushButton(text, this);
    button->setFixedSize(width, BUTTON_HEIGHT);
    button->setCheckable(checkable);
    button->setToolTip(HDRToolTipText(tooltip));
    // The cast holds because every call passes the horizontal button row.
    static_cast<QHBoxLayout *>(row)->addWidget(button, 0, alignment | Qt::AlignBottom);
    return button;
}

bool HDRPanoramaView::isIdle() const
{
    // Any pending zoom, any remaining yaw or pitch speed, a forced redraw or a running tour keeps
    // the view busy. Otherwise calcView returns without rendering.
    return std::fabs(m_fZoom - m_fZoomTarget) < 0.01f && std::fabs(m_fYawSpeed) < 1e-4f &&
           std::fabs(m_fPitchSpeed) < 1e-4f && !m_bForceRedraw && !m_bAutomatic;
}

// The tour sets both angles outright; its clock is never reset, so a
// restarted tour goes on where the last one stopped.
void HDRPanoramaView::tourStep()
{
    const float f = m_fFrameTime;
    // The tour phase depends on this counter and on the frame time, so a longer frame time makes
    // the tour move faster per tick.
    m_iAutomaticCounter += 4;
    const float a = static_cast<float>(m_iAutomaticCounter) * 1.3f;
    const float b = static_cast<float>(m_iAutomaticCounter) * 1.2f;
    // Yaw sweeps within about ±1.26π. Pitch, set below, stays within ±0.24 because it is the sum
    // of two terms of 0.12 each.
    m_fYaw = static_cast<float>(static_cast<double>(kPi * std::sin(a * 0.000473f * f / kUnitStep)) +
                                static_cast<double>(kPi * std::cos(a * 0.000179f * f / kUnitStep) * 0.7721f));
    m_fPitch = static_cast<float>(static_cast<double>(0.12f * std::cos(b * 0.0037f * f / kUnitStep)) +
                                  static_cast<double>(0.12f * std::sin(b * 0.0017f * f / kUnitStep)));
}

void HDRPanoramaView::render()
{
    int width = 0;
    int height = 0;
    const unsigned short *picture =
        g_pHDRMainWindow ? g_pHDRMainWindow->GetActualResultBuffer(&width, &height) : nullptr;
    // Sized to one 32-bit pixel per view pixel, with a row stride of m_iViewWidth below.
    unsigned int *view = m_ViewBuffer.Create(static_cast<unsigned int>(m_iViewWidth * m_iViewHeight));
    // No picture on screen: the label keeps what it shows.
    if (!picture || !view || width < 1 || height < 1)
        return;
    MP_MT_CalcPanoramaView(m_iViewWidth, m_iViewHeight, m_iViewWidth, width, height, picture, m_fYaw, m_fPitch,
                           m_fZoom, view);
    // The QImage borrows the view buffer without copying it, so the pixmap is created before the
    // next render reuses the buffer.
    QImage image(reinterpret_cast<uchar *>(view), m_iViewWidth, m_iViewHeight, m_iViewWidth * 4,
                 QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    SetPixmap(creator.pixmap);
}

void HDRPanoramaView::calcView()
{
    const double t0 = HDRViewerSeams::Now();
    // The zoom at entry is captured so that easing below starts from the value before this tick.
    const float z0 = m_fZoom;
    if (isIdle())
        return;
    const float f = m_fFrameTime;
    // For example, with a 30 ms frame time and the reset yaw speed of 0.003, yaw moves 0.003 per
    // tick.
    m_fYaw += m_fYawSpeed * f / kUnitStep;
    m_fPitch += m_fPitchSpeed * f / kUnitStep;
    // Reaching either pitch limit pins pitch to that limit and stops the vertical motion, so a
    // drag cannot tip the view over.
    if (m_fPitch <= -PITCH_LIMIT || m_fPitch >= PITCH_LIMIT) {
        m_fPitch = m_fPitch < 0.0f ? -PITCH_LIMIT : PITCH_LIMIT;
        m_fPitchSpeed = 0.0f;
    }
    if (m_bAutomatic) {
        tourStep();
    } else {
        // At a 30 ms frame time this is 0.95, so speeds lose 5% per tick. A frame time of 600 ms
        // or more would make damping zero or negative.
        const float damping = 1.0f - 0.05f * f / kUnitStep;
        m_fYawSpeed *= damping;
        m_fPitchSpeed *= damping;
    }
    // Covers 10% of the remaining gap per 30 ms. For example, zoom 1.3 with target 1.0 becomes
    // 1.27 after one 30 ms tick.
    m_fZoom = z0 + (m_fZoomTarget - z0) * 0.1f * f / kUnitStep;
    render();
    // This render time is also the measurement showEvent uses to choose the timer interval.
    m_pViewLabel->m_fRenderTime = static_cast<float>(HDRViewerSeams::Now() - t0);
    m_bForceRedraw = false;
}

void HDRPanoramaView::resetClicked()
{
    // Forcing a redraw makes the next calcView render even if nothing is moving. The starting zoom
    // of 1.3 then eases in to 1.0 while a small yaw speed drifts the view and dies out through
    // damping.
    m_bForceRedraw = true;
    m_fYaw = -1.57f;
    m_fPitch = 0.0f;
    m_fYawSpeed = 0.003f;
    m_fPitchSpeed = 0.0f;
    m_fZoom = 1.3f;
    m_fZoomTarget = 1.0f;
    m_bAutomatic = false;
    m_pAutomaticButton->setChecked(false);
}

// Called on any wheel or drag input, so manual control always ends the tour and unchecks its
// button.
void HDRPanoramaView::stopTour()
{
    m_bAutomatic = false;
    m_pAutomaticButton->setChecked(false);
}

void HDRPanoramaView::autoClicked()
{
    m_bAutomatic = m_pAutomaticButton->isChecked();
    if (!m_bAutomatic)
        return; // the view stays where the tour left it
    // Clears any drag motion so that only tourStep moves the angles, and brings the zoom back to
    // 1.
    m_fYawSpeed = 0.0f;
    m_fPitchSpeed = 0.0f;
    m_fZoomTarget = 1.0f;
}

void HDRPanoramaView::exitClicked()
{
    close();
}

void HDRPanoramaView::wheelZoom(qint32 iDelta)
{
    // The new target scales the current zoom, not the previous target. A delta of +120 gives a
    // factor of 1.48 and -120 gives 0.52, each clamped to ZOOM_MIN..ZOOM_MAX.
    m_fZoomTarget = std::clamp((static_cast<float>(iDelta) * 0.004f + 1.0f) * m_fZoom, ZOOM_MIN, ZOOM_MAX);
    stopTour();
}

void HDRPanoramaView::cursorDrag(qint32 iDeltaX, qint32 iDeltaY)
{
    // Dividing by the square root of the zoom slows panning when zoomed in; at zoom 4, speeds are
    // halved.
    const float s = std::sqrt(m_fZoom);
    const float dx = static_cast<float>(iDeltaX), dy = static_cast<float>(iDeltaY);
    // For example, a 150-pixel drag at zoom 1 gives a yaw speed of 2 × 150 / 15000 = 0.02 per 30
    // ms. Pitch uses half the divisor, so the same drag vertically moves twice as fast.
    m_fYawSpeed = 2.0f * (dx / (m_bMouseHorizontalInvert ? -15000.0f : 15000.0f)) / s;
    m_fPitchSpeed = 2.0f * (dy / (m_bMouseVertikalInvert ? 7500.0f : -7500.0f)) / s;
    stopTour();
}

void HDRPanoramaView::MouseInvertFromSettings()
{
    // With no readable settings file, the current invert choices and button states are kept.
    // Missing keys read as false.
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(settingsPath());
    if (!settings)
        return;
    m_bMouseVertikalInvert = settings->value(QStringLiteral("mousevertikalinvert"), false).toBool();
    m_bMouseHorizontalInvert = settings->value(QStringLiteral("mousehorizontalinvert"), false).toBool();
    m_pMouseVertikalInvertButton->setChecked(m_bMouseVertikalInvert);
    m_pMouseHorizontalInvertButton->setChecked(m_bMouseHorizontalInvert);
}

void HDRPanoramaView::MouseInvertToSettings()
{
    // Creates the user data folder first, so that a first save can create panorama.ini.
    QDir().mkpath(PL_UserDataFolder());
    const std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFileWithRoom(settingsPath());
    settings->setValue(QStringLiteral("mousevertikalinvert"), m_bMouseVertikalInvert);
    settings->setValue(QStringLiteral("mousehorizontalinvert"), m_bMouseHorizontalInvert);
}

void HDRPanoramaView::mouseVertikalInvertClicked()
{
    // Each toggle saves both invert choices at once.
    m_bMouseVertikalInvert = m_pMouseVertikalInvertButton->isChecked();
    MouseInvertToSettings();
}

void HDRPanoramaView::mouseHorizontalInvertClicked()
{
    m_bMouseHorizontalInvert = m_pMouseHorizontalInvertButton->isChecked();
    MouseInvertToSettings();
}

void HDRPanoramaView::SetPixmap(const QPixmap &pixmap)
{
    m_pViewLabel->setPixmap(pixmap);
}

void HDRPanoramaView::showEvent(QShowEvent *event)
{
    // Forcing a redraw guarantees that the call below renders, so the measured render time
    // reflects a real frame.
    m_bForceRedraw = true;
    calcView();
    // For example, a 20 ms render gives a 31 ms timer interval, and the motion formulas scale by
    // that same frame time.
    m_fFrameTime = 1.5f * m_pViewLabel->m_fRenderTime + 1.0f;
    delete m_pTimer; // one timer per showing
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRPanoramaView::calcView);
    m_pTimer->start(static_cast<int>(m_fFrameTime));
    // Read on every showing, so the invert buttons reflect the stored choices.
    MouseInvertFromSettings();
    QDialog::showEvent(event);
}

void HDRPanoramaView::done(int r)
{
    // Stops the ticks once the dialog finishes; the next showing creates a new timer.
    delete m_pTimer;
    m_pTimer = nullptr;
    QDialog::done(r);
}
