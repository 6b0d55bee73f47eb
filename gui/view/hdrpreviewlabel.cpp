/*
 * Shows the preview picture stretched to the label's size and reports pointer activity to the rest
 * of the view. Mouse moves map the pointer to a picture pixel and emit it with its colour through
 * moveSignal. While an override cursor is set, the moves also drive a separate top-level magnifier
 * window. The wheel emits wheelZoom instead of scrolling. paintEvent draws the picture, then a
 * navigator while the owning scroll area is being dragged and the picture does not fit. While the
 * engine's animation mode is on, it also draws a scrolling film strip with captions;
 * m_iAnimationCounter advances on each such paint and is reset to 0 otherwise.
 */
#include "gui/view/hdrpreviewlabel.h"

#include "engine/MP_calc.h"
#include "engine/imaging/zoom.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposure.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <new>

namespace {

const char *const FILM_STRIP = ":/images/Filmstreifen.png";
const char *const CAPTION_FONT = "Arial";
// Where the platform has no Arial: the free font with Arial's metrics.
const char *const CAPTION_FONT_SUBSTITUTE = "Liberation Sans";
constexpr int DISPLAY_TEXT_POINTS = 20;
constexpr int STOP_TEXT_POINTS = 12;
constexpr int NAVIGATOR_MARGIN = 20;
constexpr float NAVIGATOR_SHARE = 0.35f;

void MapCaptionFont()
{
    // The static initialiser runs once per process, so the substitution is registered only once,
    // however many labels are built.
    static const bool mapped = [] {
        QFont::insertSubstitution(QLatin1String(CAPTION_FONT), QLatin1String(CAPTION_FONT_SUBSTITUTE));
        return true;
    }();
    (void)mapped;
}

// A text drawn in shadow colour, then in its colour moved 2 pixels up and left.
void DrawShadowedText(QPainter &painter, const QRect &rect, const QString &text, const QColor &color)
{
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.setPen(color);
    painter.drawText(rect.translated(-2, -2), Qt::AlignCenter, text);
}

} // namespace

_QPreviewLabel::_QPreviewLabel(_QScrollArea *scrollArea)
    : QLabel(scrollArea)
    , m_pScrollArea(scrollArea)
{
    MapCaptionFont();
    // The magnifier is a separate top-level window without a parent, so this label deletes it.
    m_pMagnifier = new QLabel(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    m_pMagnifier->setFixedSize(MAGNIFIER_SIZE, MAGNIFIER_SIZE);
    m_pMagnifier->hide();
    m_FilmStrip.load(QLatin1String(FILM_STRIP));
    setMouseTracking(true);
}

_QPreviewLabel::~_QPreviewLabel()
{
    delete m_pMagnifier;
}

QPoint _QPreviewLabel::PicturePosition(const QPoint &labelPoint) const
{
    const QPixmap picture = pixmap();
    // Both axes use the width ratio. A label 400 wide over a pixmap 200 wide gives s = 0.5, so the
    // point (100, 60) maps to (50, 30). A label of zero width maps every point to (0, 0).
    const float s = width() > 0 ? static_cast<float>(picture.width()) / static_cast<float>(width()) : 0.0f;
    return {static_cast<int>(static_cast<float>(labelPoint.x()) * s),
            static_cast<int>(static_cast<float>(labelPoint.y()) * s)};
}

QRect _QPreviewLabel::MagnifierBlock(const QSize &pictureSize, const QPoint &picturePos)
{
    // With 7 cells the reach is 3. In a 100 x 80 picture, the pixel (1, 50) gives x = clamp(1, 3,
    // 96) - 3 = 0 and y = clamp(50, 3, 76) - 3 = 47, a 7 x 7 block. A picture 5 wide gives x = 0
    // with width 5.
    static constexpr int reach = MAGNIFIER_CELLS / 2;
    auto origin = [](int pos, int size) {
        return size >= MAGNIFIER_CELLS ? std::clamp(pos, reach, size - reach - 1) - reach : 0;
    };
    return {origin(picturePos.x(), pictureSize.width()), origin(picturePos.y(), pictureSize.height()),
            std::clamp(pictureSize.width(), 0, MAGNIFIER_CELLS), std::clamp(pictureSize.height(), 0, MAGNIFIER_CELLS)};
}

void _QPreviewLabel::MagnifierCells(const QImage &block, quint32 *cells)
{
    // Forcing the top byte makes the background fully opaque.
    const quint32 background = 0xFF000000u | static_cast<quint32>(MP_UI_GetBackgroundColor());
    // Converting to ARGB32 makes pixel() return packed ARGB words, the same layout as the
    // background word.
    const QImage argb = block.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < MAGNIFIER_CELLS; ++y)
        for (int x = 0; x < MAGNIFIER_CELLS; ++x)
            cells[y * MAGNIFIER_CELLS + x] =
                x < argb.width() && y < argb.height() ? static_cast<quint32>(argb.pixel(x, y)) : background;
}

void _QPreviewLabel::UpdateMagnifier(const QPoint &picturePos, const QPoint &globalPos)
{
    constexpr int cellCount = MAGNIFIER_CELLS * MAGNIFIER_CELLS;
    constexpr int outputCount = MAGNIFIER_SIZE * MAGNIFIER_SIZE;
    const QPixmap picture = pixmap();
    // The buffers are allocated without throwing. If either allocation fails, or there is no
    // picture, the magnifier keeps its last image but still follows the pointer.
    std::unique_ptr<quint32[]> cells(new (std::nothrow) quint32[cellCount]);
    std::unique_ptr<quint32[]> output(new (std::nothrow) quint32[outputCount]);
    if (cells && output && !picture.isNull()) {
        MagnifierCells(picture.copy(MagnifierBlock(picture.size(), picturePos)).toImage(), cells.get());
        // The engine spreads the 7 x 7 cell words over the 105 x 105 output words.
        MP_UI_previewPixelGrid(MAGNIFIER_SIZE, MAGNIFIER_SIZE, MAGNIFIER_CELLS, MAGNIFIER_CELLS, cells.get(),
                               output.get());
        QImage image(reinterpret_cast<uchar *>(output.get()), MAGNIFIER_SIZE, MAGNIFIER_SIZE, MAGNIFIER_SIZE * 4,
                     QImage::Format_ARGB32);
        HDRPixmapCreator creator(&image);
        m_pMagnifier->setPixmap(creator.pixmap);
    }
    // The magnifier sits MAGNIFIER_OFFSET pixels right of and below the pointer, in screen
    // coordinates.
    m_pMagnifier->move(globalPos + QPoint(MAGNIFIER_OFFSET, MAGNIFIER_OFFSET));
}

void _QPreviewLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
}

void _QPreviewLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
}

void _QPreviewLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = PicturePosition(event->position().toPoint());
    const QPixmap picture = pixmap();
    QRgb rgb = 0;
    // Outside the picture, the reported colour is 0.
    if (picture.rect().contains(pos))
        rgb = picture.copy(pos.x(), pos.y(), 1, 1).toImage().pixel(0, 0);
    emit moveSignal(pos, rgb);
    // Another window picking colours sets the override cursor; the magnifier follows the pointer
    // only while it is set.
    if (QApplication::overrideCursor())
        UpdateMagnifier(pos, event->globalPosition().toPoint());
    else
        m_pMagnifier->hide();
    QLabel::mouseMoveEvent(event);
}

void _QPreviewLabel::wheelEvent(QWheelEvent *event)
{
    // The wheel zooms; the view does not scroll.
    emit wheelZoom(event->angleDelta().y(), PicturePosition(event->position().toPoint()));
    event->accept();
}

void _QPreviewLabel::enterEvent(QEnterEvent *event)
{
    // The magnifier shows on entry only while an override cursor is set.
    m_pMagnifier->setVisible(QApplication::overrideCursor() != nullptr);
    QLabel::enterEvent(event);
}

void _QPreviewLabel::leaveEvent(QEvent *event)
{
    emit leaveSignal();
    m_pMagnifier->hide();
    QLabel::leaveEvent(event);
}

void _QPreviewLabel::paintEvent(QPaintEvent *)
{
    const QPixmap picture = pixmap();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The whole picture is stretched over the label; Source mode copies it without blending.
    painter.drawPixmap(QRect(0, 0, width(), height()), picture, picture.rect());
    // The navigator appears only while the scroll area reports a drag and the label is wider or
    // taller than it.
    if (m_pScrollArea && m_pScrollArea->IsDragging()
        && (width() > m_pScrollArea->width() || height() > m_pScrollArea->height()))
        PaintNavigator(painter, picture);
    if (MP_UI_GetAnimMode())
        PaintAnimation(painter);
    else
        m_iAnimationCounter = 0;
}

void _QPreviewLabel::PaintNavigator(QPainter &painter, const QPixmap &picture)
{
    const int areaWidth = m_pScrollArea->width();
    const int areaHeight = m_pScrollArea->height();
    // The navigator gets 35% of the visible area on each axis, never more than the picture itself.
    // IExposure::GetScaledSize then adjusts both values in place against the picture size.
    int nw = std::clamp(static_cast<int>(static_cast<float>(areaWidth) * NAVIGATOR_SHARE), 0, picture.width());
    int nh = std::clamp(static_cast<int>(static_cast<float>(areaHeight) * NAVIGATOR_SHARE), 0, picture.height());
    IExposure::GetScaledSize(nw, nh, static_cast<unsigned int>(picture.width()),
                             static_cast<unsigned int>(picture.height()));
    if (nw < 1 || nh < 1)
        return;
    QWidget *parent = parentWidget();
    // Aims at the lower left corner of the visible area, NAVIGATOR_MARGIN pixels in from each
    // edge, in label coordinates.
    const QPoint place = parent ? mapFrom(parent, QPoint(NAVIGATOR_MARGIN, areaHeight - nh - NAVIGATOR_MARGIN))
                                : QPoint(NAVIGATOR_MARGIN, 0);
    const int nx = place.x() < 0 ? NAVIGATOR_MARGIN : place.x();
    // If that spot lies too low in the label, the navigator is placed NAVIGATOR_MARGIN pixels
    // above the label's bottom instead.
    const int ny = place.y() <= height() - nh - 17 ? place.y() : height() - nh - NAVIGATOR_MARGIN;

    // A fast scale to twice the target size, then a smooth scale down to it.
    const QPixmap navigator = picture.scaled(2 * nw, 2 * nh, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                  .scaled(nw, nh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect box(nx, ny, nw, nh);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(box, navigator);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The whole navigator is dimmed by half; the part in view is drawn again below without the
    // shade.
    painter.fillRect(box, QColor(0, 0, 0, 128));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(QPen(QColor(31, 31, 31), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(QRect(QPoint(nx - 1, ny - 1), QPoint(nx + nw - 1, ny + nh - 1)));

    // The part of the picture on screen, bright and framed.
    QPoint a = parent ? mapFrom(parent, QPoint(0, 0)) : QPoint(0, 0);
    // The visible corners are clamped to the label before they are scaled down.
    a = QPoint(std::max(a.x(), 0), std::max(a.y(), 0));
    QPoint b = parent ? mapFrom(parent, QPoint(areaWidth, areaHeight)) : QPoint(width(), height());
    b = QPoint(std::min(b.x(), width()), std::min(b.y(), height()));
    const float lw = static_cast<float>(width());
    const float lh = static_cast<float>(height());
    // Label coordinates scale by nw / width: a label 1000 wide with nw = 200 and a visible span
    // from 250 to 750 gives vx1 = 50 and vx2 = 150.
    const int vx1 = static_cast<int>(static_cast<float>(a.x()) / lw * static_cast<float>(nw));
    const int vy1 = static_cast<int>(static_cast<float>(a.y()) / lh * static_cast<float>(nh));
    const int vx2 = static_cast<int>(static_cast<float>(nw) * (static_cast<float>(b.x()) / lw));
    const int vy2 = static_cast<int>(static_cast<float>(nh) * (static_cast<float>(b.y()) / lh));
    const QRect part(vx1, vy1, vx2 - vx1, vy2 - vy1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The same rectangle serves as source in the navigator pixmap and, shifted by (nx, ny), as
    // target.
    painter.drawPixmap(part.translated(nx, ny), navigator, part);
    painter.setPen(QPen(QColor(224, 224, 255), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(QRect(QPoint(nx + vx1, ny + vy1), QPoint(nx + vx2 - 1, ny + vy2 - 1)));
}

void _QPreviewLabel::PaintAnimation(QPainter &painter)
{
    const int sw = m_FilmStrip.width();
    const int sh = m_FilmStrip.height();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (sw > 0) {
        // The strip moves one pixel left per painted frame and wraps after its own width.
        const int shift = m_iAnimationCounter % sw;
        // The extra strip width covers the gap the shift opens on the right. For a strip 100 wide
        // over a label 250 wide, k runs from 0 to 3.
        for (int k = 0; k * sw < sw + width(); ++k) {
            painter.drawPixmap(k * sw - shift, 0, m_FilmStrip);
            painter.drawPixmap(k * sw - shift, height() - sh, m_FilmStrip);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int areaWidth = m_pScrollArea ? m_pScrollArea->width() : width();
    const int areaHeight = m_pScrollArea ? m_pScrollArea->height() : height();
    // g is how much higher the scroll area is than the label, or 0; it stretches both caption
    // rectangles, whose text is centred.
    const int g = std::max(areaHeight - height(), 0);
    // The captions start 30 pixels below the scroll area's top, mapped into label coordinates.
    const QPoint q = parentWidget() ? mapFrom(parentWidget(), QPoint(0, 30)) : QPoint(0, 30);
    const QRect displayRect(q, QPoint(q.x() + areaWidth, q.y() + g + 30));
    const QRect stopRect(q, QPoint(q.x() + areaWidth, q.y() + g + 72));

    QFont font(QLatin1String(CAPTION_FONT), DISPLAY_TEXT_POINTS);
    painter.setFont(font);
    // The first caption shows the global preview's display text, or nothing when there is no
    // preview.
    const QString display = g_pHDRImagePreview ? g_pHDRImagePreview->DisplayText() : QString();
    DrawShadowedText(painter, displayRect, display, Qt::white);
    font.setPointSize(STOP_TEXT_POINTS);
    painter.setFont(font);
    DrawShadowedText(painter, stopRect, tr("Leertaste zum stoppen"), QColor(255, 255, 192));
    ++m_iAnimationCounter;
}
