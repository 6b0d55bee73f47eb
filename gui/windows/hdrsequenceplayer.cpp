/*
 * Plays an exposure series as an animation in a modal dialog. A picture label blends the current
 * exposure into the next, and a timeline label shows a strip built from all exposures with a white
 * line at the play position. The player keeps the user's choices (position, speed, mode, blend,
 * weight) in m_PlayParam and derives the picture indices and blend factor from the position in
 * m_Metric. Both labels reach the player through playerOf and the series through the main window's
 * global. Showing the dialog resets playback, initialises the sequence and starts a timer. Each
 * tick advances the position while playing and not dragging, then Update rederives m_Metric and
 * redraws. A press or drag on the timeline emits a relative position that the player stores for
 * the next tick.
 */
#include "gui/windows/hdrsequenceplayer.h"

#include "engine/MP_calc.h"
#include "engine/imaging/sequenceview.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/windows/hdrviewerseams.h"
#include "model/exposure.h"
#include "model/exposureseries.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {

// Side of the square buttons and the height of each control row.
constexpr int kButton = 34;
// Width of the defaults and close buttons.
constexpr int kWideButton = 106;
// Fixed width of both percent sliders.
constexpr int kSliderWidth = 136;
constexpr int kViewMode = 1; // weight brightness
// Gradient stops for the sliders' groove, passed to HDRSlider as a style string.
const char *const kGroove = "stop:0 #3f3f3f, stop:1 #dfdfdf";

// Returns null when the label's base parent is not a CSequencePlayer, and every caller checks for
// that. const_cast is needed because BaseParent returns a const widget.
CSequencePlayer *playerOf(const _gui::CBaseLabel *label)
{
    return qobject_cast<CSequencePlayer *>(const_cast<QWidget *>(label->BaseParent()));
}

// Unpacks a 0xRRGGBB integer into an opaque colour; for example 0x336699 gives (0x33, 0x66, 0x99).
QColor lineColour(int mode)
{
    const int c = MP_UI_GetLineColor(mode);
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255);
}

// The one-pixel frame of both labels: light top and left, dark bottom and right.
void paintLabelFrame(QPainter &painter, const QRect &r)
{
    // Skips invalid rectangles so no lines are drawn for a widget with no room.
    if (!r.isValid())
        return;
    // save and restore return the caller's pen after the frame is drawn.
    painter.save();
    painter.setPen(lineColour(0));
    painter.drawLine(r.bottomRight(), r.bottomLeft());
    painter.drawLine(r.bottomRight(), r.topRight());
    painter.setPen(lineColour(1));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.restore();
}

// The QImage does not own the buffer, so the buffer must hold w × h pixels and stay alive while
// HDRPixmapCreator builds the pixmap.
QPixmap pixmapOf(unsigned int *buffer, int w, int h)
{
    QImage image(reinterpret_cast<uchar *>(buffer), w, h, w * 4, QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    return creator.pixmap;
}

// A spacer that takes spare width in a row, at the fixed button height.
QSpacerItem *stretch()
{
    return new QSpacerItem(0, kButton, QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A fixed gap one button wide, scaled by AdjustWidth.
QSpacerItem *gap()
{
    return new QSpacerItem(_gui::AdjustWidth(kButton), kButton, QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Creates a new horizontal row and appends it below the earlier rows.
QHBoxLayout *row(QVBoxLayout *layout)
{
    auto *r = new QHBoxLayout();
    _gui::AdjustLayout(r);
    layout->addLayout(r);
    return r;
}

} // namespace

// ---- picture label ------------------------------------------------------------

CSequenceImageLabel::CSequenceImageLabel(QWidget *parent)
    : _gui::CBaseLabel(parent)
{
    // With tracking on, Qt also delivers moves when no button is held.
    setMouseTracking(true);
}

// Hides the file name and forgets the picture's rectangle until the next Update.
void CSequenceImageLabel::Reset()
{
    m_bShowFileName = false;
    m_rcImage = QRectF();
}

void CSequenceImageLabel::Update()
{
    // Cleared first, so any early return leaves paintEvent drawing only the frame.
    m_rcImage = QRectF();
    const QRect contents = contentsRect();
    // A contents area of 6 pixels or less leaves no room inside the border.
    if (!contents.isValid() || contents.width() <= 6 || contents.height() <= 6)
        return;
    const float b = fBORDER_SIZE;
    // Shrinks the contents by fBORDER_SIZE on every side.
    QRectF area(contents.left() + b, contents.top() + b, contents.width() - 2 * b, contents.height() - 2 * b);
    const QSize source = CSequencePlayer::SourceSize();
    if (source.isEmpty())
        return;
    const QSizeF fitted = _hlp::MathAdjustAspect(area.size(), QSizeF(source));
    // Centres the fitted picture by half the spare room; for example, a height of 533 in 600 moves
    // it down 33.5. std::max stops a negative shift when the fitted size is larger than the area.
    area.translate(std::max(0.0, (area.width() - fitted.width()) / 2), std::max(0.0, (area.height() - fitted.height()) / 2));
    area.setSize(fitted);
    m_rcImage = area;
    const int w = qRound(fitted.width());
    const int h = qRound(fitted.height());
    // The pixel buffer is created for the rounded picture size; if that fails, nothing is drawn.
    if (w < 1 || h < 1 || !m_Buffer.Create(static_cast<unsigned int>(w * h)))
        return;
    const CSequencePlayer *player = playerOf(this);
    const CExposureSeries *series = CSequencePlayer::Series();
    if (!player || !series || !player->m_Metric.IsValid())
        return;
    // The current picture and the next one; m_fBlend sets how far the blend has moved toward the
    // next.
    const int i = static_cast<int>(player->m_Metric.m_uiImageIdx);
    const int j = static_cast<int>(player->m_Metric.m_uiNextImageIdx);
    const uint16_t *p1 = series->GetExposureBuffer(i), *p2 = series->GetExposureBuffer(j);
    const uint16_t *a1 = series->GetAWeightBuffer(i), *a2 = series->GetAWeightBuffer(j);
    const int16_t *m1 = series->GetMWeightBuffer(i), *m2 = series->GetMWeightBuffer(j);
    // The blend needs the picture, the A-weight and the M-weight of both frames.
    if (!p1 || !p2 || !a1 || !a2 || !m1 || !m2)
        return;
    // A nonzero result ends the update without setting a new pixmap.
    if (MP_UI_previewSequenceBlend(source.width(), source.height(), p1, a1, m1, p2, player->m_Metric.m_fBlend,
                                   player->m_PlayParam.m_fWeightBlend, a2, m2, w, h, m_Buffer, kViewMode,
                                   player->m_PlayParam.m_bImageBlend ? 1 : 0) != 0)
        return;
    setPixmap(pixmapOf(m_Buffer, w, h));
}

// Repaints only when the state really changes, since enter and leave events can repeat.
void CSequenceImageLabel::OnShowFileName(bool bState)
{
    if (m_bShowFileName == bState)
        return;
    m_bShowFileName = bState;
    repaint();
}

// The timeline sends the same request through SigShowFileName, so hovering either label shows the
// name.
void CSequenceImageLabel::enterEvent(QEnterEvent *event)
{
    OnShowFileName(true);
    _gui::CBaseLabel::enterEvent(event);
}

void CSequenceImageLabel::leaveEvent(QEvent *event)
{
    OnShowFileName(false);
    _gui::CBaseLabel::leaveEvent(event);
}

void CSequenceImageLabel::DrawBorder(QPainter &painter)
{
    paintLabelFrame(painter, contentsRect());
}

// Shows the file whose picture dominates the blend. With blend 0.7 the next picture's file is
// named; with 0.3 the current one is.
void CSequenceImageLabel::DrawFileName(QPainter &painter)
{
    const CSequencePlayer *player = playerOf(this);
    const CExposureSeries *series = CSequencePlayer::Series();
    if (!contentsRect().isValid() || !player || !series || !player->m_Metric.IsValid())
        return;
    const unsigned int index =
        player->m_Metric.m_fBlend < 0.5f ? player->m_Metric.m_uiImageIdx : player->m_Metric.m_uiNextImageIdx;
    const QString name = QFileInfo(series->GetFileName(static_cast<int>(index))).fileName();
    const QRect r = contentsRect().adjusted(16, 16, -16, -16);
    painter.setFont(QFont(QStringLiteral("Arial"), 16));
    painter.setPen(QColor(0x2e, 0x2e, 0x2e));
    // Drawn first in dark, one pixel down and right, so the white text on top stands out against
    // bright pictures.
    painter.drawText(r.translated(1, 1), Qt::AlignBottom | Qt::AlignHCenter, name);
    painter.setPen(Qt::white);
    painter.drawText(r, Qt::AlignBottom | Qt::AlignHCenter, name);
}

void CSequenceImageLabel::paintEvent(QPaintEvent *)
{
    // Without a pixmap, not even the frame is painted. Source composition copies the pixels,
    // including alpha, instead of blending them.
    const QPixmap shown = pixmap();
    if (!_gui::IsPixmapValid(&shown))
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawBorder(painter);
    if (m_rcImage.width() > 0 && m_rcImage.height() > 0) {
        painter.drawPixmap(m_rcImage.toRect(), shown);
        if (m_bShowFileName)
            DrawFileName(painter);
    }
}

// ---- timeline label ------------------------------------------------------------

CSequenceTimelineLabel::CSequenceTimelineLabel(QWidget *parent)
    : _gui::CBaseLabel(parent)
{
}

// Drops any pending strip rebuild and any drag, and forgets the strip rectangle.
void CSequenceTimelineLabel::Reset()
{
    m_bUpdateTimeline = false;
    m_bDragging = false;
    m_rcTimeline = QRectF();
}

// The flag makes this one Update rebuild the strip from every exposure. Other Update calls only
// repaint the position line.
void CSequenceTimelineLabel::OnUpdateTimeline()
{
    m_bUpdateTimeline = true;
    Update();
}

// The rectangle and the buffer are renewed on each call, so a resize is followed by the next
// Update.
void CSequenceTimelineLabel::Update()
{
    const QRect contents = contentsRect();
    if (!contents.isValid() || contents.width() <= 6 || contents.height() <= 6)
        return;
    const float b = fBORDER_SIZE;
    m_rcTimeline = QRectF(contents.left() + b, contents.top() + b, contents.width() - 2 * b, contents.height() - 2 * b);
    const int w = qRound(m_rcTimeline.width());
    const int h = qRound(m_rcTimeline.height());
    m_Buffer.Create(static_cast<unsigned int>(w * h));
    if (m_bUpdateTimeline) {
        const CExposureSeries *series = CSequencePlayer::Series();
        const CSequencePlayer *player = playerOf(this);
        const QSize source = CSequencePlayer::SourceSize();
        // The strip needs at least two pictures, a created buffer and a known source size.
        if (series && player && series->GetCount() > 1 && m_Buffer.IsCreated() && !source.isEmpty()) {
            // One entry per picture: a project series may hold more than three.
            std::vector<const uint16_t *> frames;
            for (int i = 0; i < series->GetCount(); ++i)
                frames.push_back(series->GetExposureBuffer(i));
            if (MP_UI_previewSequenceTimeline(source.width(), source.height(), w, h, static_cast<int>(frames.size()),
                                              frames.data(), m_Buffer, player->m_PlayParam.m_bImageBlend ? 1 : 0) == 0)
                setPixmap(pixmapOf(m_Buffer, w, h));
        }
        // Cleared even when the rebuild failed; only the next SigUpdateTimeline tries again.
        m_bUpdateTimeline = false;
    }
    repaint();
}

void CSequenceTimelineLabel::DrawBorder(QPainter &painter)
{
    paintLabelFrame(painter, contentsRect());
}

// Turns the 0–1 position into a pixel x. With x = 3, w = 600 and position 0.25, this gives 153. It
// returns -1 when there is no player or no strip.
float CSequenceTimelineLabel::GetTimelinePos() const
{
    const CSequencePlayer *player = playerOf(this);
    if (!player || !(m_rcTimeline.width() > 0) || !(m_rcTimeline.height() > 0))
        return -1.0f;
    const float x = static_cast<float>(m_rcTimeline.x());
    const float w = static_cast<float>(m_rcTimeline.width());
    return std::clamp(player->m_PlayParam.m_fPosition * w + x, x, x + w);
}

// The inverse of GetTimelinePos: with x = 3 and w = 600, a press at 303 gives 0.5. Points beyond
// either edge become 0 or 1.
float CSequenceTimelineLabel::GetTimelinePosRel(QPoint p) const
{
    if (!(m_rcTimeline.width() > 0) || !(m_rcTimeline.height() > 0))
        return 0.0f;
    return std::clamp(static_cast<float>((p.x() - m_rcTimeline.x()) / m_rcTimeline.width()), 0.0f, 1.0f);
}

// The right-most column and the bottom row are excluded. With l = 3 and w = 600, x from 3 to 601
// counts as a hit.
bool CSequenceTimelineLabel::IsHitting(QPoint p) const
{
    if (!(m_rcTimeline.width() > 0) || !(m_rcTimeline.height() > 0))
        return false;
    const int l = qRound(m_rcTimeline.x()), t = qRound(m_rcTimeline.y());
    const int w = qRound(m_rcTimeline.width()), h = qRound(m_rcTimeline.height());
    return l <= p.x() && p.x() < l + w - 1 && t <= p.y() && p.y() < t + h - 1;
}

// A negative x means there is no position to show.
void CSequenceTimelineLabel::DrawTimePos(QPainter &painter)
{
    const float x = GetTimelinePos();
    if (x < 0.0f)
        return;
    painter.setPen(QColor(255, 255, 255, 255));
    painter.drawLine(QPointF(x, m_rcTimeline.top()), QPointF(x, m_rcTimeline.top() + m_rcTimeline.height()));
}

void CSequenceTimelineLabel::paintEvent(QPaintEvent *)
{
    const QPixmap shown = pixmap();
    if (!_gui::IsPixmapValid(&shown))
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawBorder(painter);
    if (m_rcTimeline.width() > 0 && m_rcTimeline.height() > 0)
        painter.drawPixmap(m_rcTimeline.toRect(), shown);
    DrawTimePos(painter);
}

void CSequenceTimelineLabel::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A press inside the strip starts a drag and jumps there right away; presses on the frame are
    // ignored.
    if (IsHitting(p)) {
        m_bDragging = true;
        emit SigSequencePosRel(GetTimelinePosRel(p));
    }
    _gui::CBaseLabel::mousePressEvent(event);
}

void CSequenceTimelineLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Only an active drag moves the position; GetTimelinePosRel clamps points outside the strip to
    // its ends.
    if (m_bDragging)
        emit SigSequencePosRel(GetTimelinePosRel(event->position().toPoint()));
    _gui::CBaseLabel::mouseMoveEvent(event);
}

void CSequenceTimelineLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Ending the drag lets OnTimer advance the position again.
    m_bDragging = false;
    _gui::CBaseLabel::mouseReleaseEvent(event);
}

void CSequenceTimelineLabel::enterEvent(QEnterEvent *event)
{
    // Tells the picture label to show the file name while the pointer is over the timeline.
    emit SigShowFileName(true);
    _gui::CBaseLabel::enterEvent(event);
}

void CSequenceTimelineLabel::leaveEvent(QEvent *event)
{
    emit SigShowFileName(false);
    _gui::CBaseLabel::leaveEvent(event);
}

// ---- the player ------------------------------------------------------------------

CSequencePlayer::CSequencePlayer(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSmybol"), QIcon()));
    setWindowTitle(tr("Sequence Player"));
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowOpacity(1.0);
    const QRect screen = HDRViewerSeams::ScreenGeometry();
    // Each side is the screen's size in that direction times fWINDOW_SCALE; right − left + 1 is
    // the full pixel width.
    m_iWidth = static_cast<int>(static_cast<float>(screen.right() - screen.left() + 1) * fWINDOW_SCALE);
    m_iHeight = static_cast<int>(static_cast<float>(screen.bottom() - screen.top() + 1) * fWINDOW_SCALE);
    // The count is asked from the series each time, so it follows whatever the main window holds
    // at that moment.
    m_Metric.SetPictureCount([] {
        const CExposureSeries *series = Series();
        return series ? series->GetCount() : 0;
    });

    auto *layout = new QVBoxLayout(this);
    _gui::AdjustLayout(layout);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The timer exists before any control can start playback.
    CreateTimer();
    CreateUppderControls(layout);
    CreateImage(layout);
    CreatePlayControls(layout);
    CreateTimeline(layout);
    layout->addSpacing(_gui::AdjustHeight(17));
    CreatePageControls(layout);
    // These connections need both labels, so they come after the controls are created.
    connect(this, &CSequencePlayer::SigUpdateTimeline, m_pTimelineLabel, &CSequenceTimelineLabel::OnUpdateTimeline);
    connect(m_pTimelineLabel, &CSequenceTimelineLabel::SigShowFileName, m_pImageLabel,
            &CSequenceImageLabel::OnShowFileName);
    connect(m_pTimelineLabel, &CSequenceTimelineLabel::SigSequencePosRel, this, &CSequencePlayer::OnSequencePosRel);
    // Puts the play settings and the playback state to their defaults before the dialog first
    // shows.
    Clear();
}

// Every button is kButton high; width and checkability vary per use.
QPushButton *CSequencePlayer::iconButton(const char *icon, const QString &tooltip, int width, bool checkable)
{
    auto *button = new QPushButton(this);
    button->setFixedSize(width, kButton);
    button->setCheckable(checkable);
    button->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    button->setToolTip(HDRToolTipText(tooltip));
    return button;
}

// A 0–100 slider with its number hidden.
HDRSlider *CSequencePlayer::percentSlider(const QString &name, const QString &tooltip)
{
    auto *slider = new HDRSlider(this, name, QStringLiteral("-"), QStringLiteral("+"), QString(), 0, 100,
                                 HDRSlider::AUTOMATIC_STEP, 0, true, QLatin1String(kGroove), true);
    slider->setFixedWidth(kSliderWidth);
    slider->SetValueVisible(false);
    slider->setToolTip(HDRToolTipText(tooltip));
    return slider;
}

void CSequencePlayer::CreateUppderControls(QVBoxLayout *layout)
{
    QHBoxLayout *r = row(layout);
    r->addItem(stretch());
    m_pBlendButton = iconButton("SequenceEnableBlend", tr("tooltip Sequence Player Window Enable Image Blend"), kButton,
                                true);
    r->addWidget(m_pBlendButton, 0, Qt::AlignCenter);
    r->addItem(gap());
    m_pWeightSlider = percentSlider(tr("Gewichtung"), tr("tooltip Sequence Player Window Weight Blend"));
    // The slider's reset target is the default weight.
    m_pWeightSlider->SetResetToValueF(SPlayParam::fDEFAULT_WEIGHT_BLEND_REL);
    r->addWidget(m_pWeightSlider, 0, Qt::AlignCenter);
    r->addItem(stretch());
    connect(m_pBlendButton, &QPushButton::toggled, this, &CSequencePlayer::OnEnableImageBlend);
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnWeightBlendUpdated);
}

void CSequencePlayer::CreateImage(QVBoxLayout *layout)
{
    QHBoxLayout *r = row(layout);
    m_pImageLabel = new CSequenceImageLabel(this);
    m_pImageLabel->setFixedSize(m_iWidth, m_iHeight);
    r->addWidget(m_pImageLabel);
}

void CSequencePlayer::CreatePlayControls(QVBoxLayout *layout)
{
    QHBoxLayout *r = row(layout);
    r->addItem(stretch());
    m_pModeGroup = new QButtonGroup(this);
    m_pModeGroup->setExclusive(true);
    // Button i becomes play mode i: OnModeChanged casts the id to EPlayMode, and UpdateControls
    // indexes m_apModeButtons by mode. The icon order must match that enum.
    const char *icons[3] = {"SequenceFlipFlop", "SequenceForward", "SequenceBackward"};
    const QString tips[3] = {tr("tooltip Sequence Player Window Mode PingPong"),
                             tr("tooltip Sequence Player Window Mode Forward"),
                             tr("tooltip Sequence Player Window Mode Backward")};
    for (int i = 0; i < 3; ++i) {
        m_apModeButtons[i] = iconButton(icons[i], tips[i], kButton, true);
        m_pModeGroup->addButton(m_apModeButtons[i], i);
        r->addWidget(m_apModeButtons[i], 0, Qt::AlignLeft);
    }
    r->addItem(gap());
    m_pPlayButton = iconButton("SequencePlay", tr("tooltip Sequence Player Window Play Pause"), 2 * kButton, false);
    r->addWidget(m_pPlayButton, 0, Qt::AlignCenter);
    r->addItem(gap());
    m_pSpeedSlider = percentSlider(tr("Geschwindigkeit"), tr("tooltip Sequence Player Window Speed"));
    r->addWidget(m_pSpeedSlider);
    r->addItem(stretch());
    connect(m_pModeGroup, &QButtonGroup::idPressed, this, &CSequencePlayer::OnModeChanged);
    connect(m_pPlayButton, &QPushButton::clicked, this, &CSequencePlayer::OnPlay);
    // A direct connection runs the slot at once, inside the slider's emit.
    connect(m_pSpeedSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnSpeedUpdated, Qt::DirectConnection);
}

void CSequencePlayer::CreateTimeline(QVBoxLayout *layout)
{
    QHBoxLayout *r = row(layout);
    m_pTimelineLabel = new CSequenceTimelineLabel(this);
    m_pTimelineLabel->setFixedSize(m_iWidth, m_iHeight / 10);
    r->addWidget(m_pTimelineLabel);
}

void CSequencePlayer::CreatePageControls(QVBoxLayout *layout)
{
    QHBoxLayout *r = row(layout);
    m_pDefaultButton = iconButton("SetDefault", tr("tooltip Sequence Player Window Defaults"), kWideButton, false);
    r->addWidget(m_pDefaultButton, 0, Qt::AlignLeft);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(kWideButton, kButton);
    m_pCloseButton->setToolTip(HDRToolTipText(tr("tooltip Sequence Player Window Close")));
    r->addWidget(m_pCloseButton, 0, Qt::AlignRight);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &CSequencePlayer::OnDefault);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CSequencePlayer::OnFinish);
}

CExposureSeries *CSequencePlayer::Series()
{
    // Returns null when there is no main window.
    return g_pHDRMainWindow ? g_pHDRMainWindow->m_pExposureSeries : nullptr;
}

// The size of the first exposure stands for the whole series. It is empty when there is no series,
// no picture, or a null first entry.
QSize CSequencePlayer::SourceSize()
{
    const CExposureSeries *series = Series();
    if (!series || series->GetCount() < 1 || !series->m_vecExposures.front())
        return {};
    const CExposure *first = series->m_vecExposures.front();
    return {first->CurrentWidth(), first->CurrentHeight()};
}

void CSequencePlayer::Show()
{
    // Blocks until the dialog is closed, since exec runs a modal loop.
    exec();
}

// Clear also restores the user's play settings. showEvent calls only Reset, so settings survive
// from one opening to the next.
void CSequencePlayer::Clear()
{
    m_PlayParam.Reset();
    Reset();
}

void CSequencePlayer::Reset()
{
    m_bPlaying = false;
    m_fImageTime = 0.0f;
    m_Metric.Reset();
}

bool CSequencePlayer::IsEnabled() const
{
    const CExposureSeries *series = Series();
    return series && series->GetCount() > 1;
}

// With one picture or none there is nothing to play, and m_Metric stays as Reset left it. The
// speed slider's reset target follows the default speed chosen for this count.
void CSequencePlayer::InitSequence()
{
    const int n = m_Metric.PictureCount();
    if (n <= 1)
        return;
    m_PlayParam.Init(n);
    m_pSpeedSlider->SetResetToValueF(m_PlayParam.SpeedToPercent(m_PlayParam.m_fSpeedDefault));
    m_Metric.Init(n);
    Update(true, true);
    emit SigUpdateTimeline();
}

void CSequencePlayer::Update(bool bControls, bool bImage)
{
    // m_Metric is rederived from the position first, so both labels read fresh indices.
    m_Metric.Update(m_PlayParam.m_fPosition);
    if (bImage)
        m_pImageLabel->Update();
    // The timeline always repaints because its position line moves on every tick.
    m_pTimelineLabel->Update();
    if (bControls)
        UpdateControls();
}

void CSequencePlayer::UpdateControls()
{
    // The blockers stop setChecked and SetValueFloat from emitting toggled or valueUpdated.
    // Otherwise those would call the On slots, which call Update(true, true) again. This blocker
    // lasts to the end of the method.
    const QSignalBlocker blend(m_pBlendButton);
    m_pBlendButton->setChecked(m_PlayParam.m_bImageBlend);
    {
        const QSignalBlocker weight(m_pWeightSlider);
        m_pWeightSlider->SetValueFloat(m_PlayParam.m_fWeightBlend);
    }
    // Mode buttons are not blocked because idPressed comes only from a real press. ePM_NONE leaves
    // the buttons as they are.
    if (m_PlayParam.m_eMode != SPlayParam::ePM_NONE)
        m_apModeButtons[static_cast<size_t>(m_PlayParam.m_eMode)]->setChecked(true);
    {
        const QSignalBlocker speed(m_pSpeedSlider);
        m_pSpeedSlider->SetValueFloat(m_PlayParam.SpeedToPercent(m_PlayParam.m_fSpeed));
    }
    // Enabled only while some setting differs from its default.
    m_pDefaultButton->setEnabled(!m_PlayParam.IsDefault());
}

void CSequencePlayer::CreateTimer()
{
    m_dLastTime = 0.0;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CSequencePlayer::OnTimer);
}

void CSequencePlayer::StartTimer()
{
    // The base time for the first tick's dt.
    m_dLastTime = HDRViewerSeams::Now();
    // The interval is truncated to whole milliseconds.
    m_pTimer->start(static_cast<int>(SPlayParam::fREFRESH_INTERVAL));
}

void CSequencePlayer::StopTimer()
{
    m_pTimer->stop();
}

void CSequencePlayer::OnTimer()
{
    // Ticks that arrive while hidden change nothing.
    if (!isVisible())
        return;
    const double now = HDRViewerSeams::Now();
    const float dt = static_cast<float>(now - m_dLastTime);
    m_dLastTime = now;
    // No advance while paused or while the user drags the timeline, so the drag position is not
    // overwritten.
    if (m_bPlaying && !m_pTimelineLabel->m_bDragging)
        m_PlayParam.Advance(m_Metric.m_fStepScale, dt);
    // The picture is blended again only when MP_sequenceRedrawDue says so; the timeline line moves
    // on every tick.
    Update(false, MP_sequenceRedrawDue(m_fImageTime, dt));
}

void CSequencePlayer::OnDefault()
{
    m_PlayParam.SetDefault();
    // Both controls and picture follow the restored defaults.
    Update(true, true);
}

void CSequencePlayer::OnFinish()
{
    // Closes the modal loop that Show started with exec.
    accept();
}

void CSequencePlayer::OnPlay()
{
    m_bPlaying = !m_bPlaying;
    if (m_bPlaying)
        m_dLastTime = HDRViewerSeams::Now(); // time spent paused does not jump the position
    Update(true, true);
}

void CSequencePlayer::OnEnableImageBlend(bool bState)
{
    m_PlayParam.m_bImageBlend = bState;
    Update(true, true);
    // Blending changes how the strip is built, so the timeline is rebuilt too.
    emit SigUpdateTimeline();
}

void CSequencePlayer::OnWeightBlendUpdated()
{
    m_PlayParam.m_fWeightBlend = m_pWeightSlider->GetValueFloat();
    Update(true, true);
}

void CSequencePlayer::OnModeChanged(int iButtonIdx)
{
    // Ids outside the three mode buttons leave the mode unchanged.
    if (iButtonIdx >= 0 && iButtonIdx <= 2)
        m_PlayParam.SetPlayMode(static_cast<SPlayParam::EPlayMode>(iButtonIdx));
    Update(true, true);
}

void CSequencePlayer::OnSpeedUpdated()
{
    // The slider's percent is turned back into a play speed.
    m_PlayParam.m_fSpeed = m_PlayParam.PercentToSpeed(m_pSpeedSlider->GetValueFloat());
    Update(true, true);
}

void CSequencePlayer::OnSequencePosRel(float fPosRel)
{
    // Stored only; the next timer tick's Update moves the picture there. It is ignored while
    // m_Metric is not valid.
    if (m_Metric.IsValid())
        m_PlayParam.m_fPosition = std::clamp(fPosRel, 0.0f, 1.0f);
}

void CSequencePlayer::showEvent(QShowEvent *event)
{
    // Playback state is reset on each showing. InitSequence already calls Update, and the extra
    // Update also covers series with one picture or none.
    Reset();
    InitSequence();
    Update(true, true);
    StartTimer();
    QDialog::showEvent(event);
}

void CSequencePlayer::hideEvent(QHideEvent *event)
{
    // The timer stops with the dialog, so no ticks run while it is closed.
    StopTimer();
    QDialog::hideEvent(event);
}
