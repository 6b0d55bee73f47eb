#pragma once
// The picture label inside the central preview's scroll area: draws the
// picture at the label's size, reports the picture pixel and colour under the
// mouse, shows a magnifier while another window picks colours (override
// cursor), a navigator while the view is dragged and a running film strip
// while an animation plays.

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRgb>

class _QScrollArea;

class _QPreviewLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int MAGNIFIER_CELLS = 7;
    static constexpr int MAGNIFIER_SIZE = 105;
    static constexpr int MAGNIFIER_OFFSET = 10;

    explicit _QPreviewLabel(_QScrollArea *scrollArea);
    ~_QPreviewLabel() override;

    // The picture pixel under a label point: both coordinates times
    // pixmap width / label width, truncated.
    QPoint PicturePosition(const QPoint &labelPoint) const;
    // The block of at most 7 x 7 pixels the magnifier shows around a picture
    // pixel: centred on it, moved inside the picture at its edges; a picture
    // narrower or lower than the block gives all it has from 0.
    static QRect MagnifierBlock(const QSize &pictureSize, const QPoint &picturePos);
    // The 49 cell words, row by row, from that block; cells beyond a smaller
    // block take the opaque view background.
    static void MagnifierCells(const QImage &block, quint32 *cells);

    QLabel *Magnifier() const { return m_pMagnifier; }
    int AnimationCounter() const { return m_iAnimationCounter; }
    const QPixmap &FilmStrip() const { return m_FilmStrip; }

signals:
    void moveSignal(QPoint pos, QRgb rgb);
    void leaveSignal();
    void wheelZoom(qint32 iDelta, QPoint iPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void UpdateMagnifier(const QPoint &picturePos, const QPoint &globalPos);
    void PaintNavigator(QPainter &painter, const QPixmap &picture);
    void PaintAnimation(QPainter &painter);

    _QScrollArea *m_pScrollArea = nullptr;
    QLabel *m_pMagnifier = nullptr;
    QPixmap m_FilmStrip;
    int m_iAnimationCounter = 0;
};
