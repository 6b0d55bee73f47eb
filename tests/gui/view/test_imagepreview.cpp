// The central preview: zoom table, fitting, scroll positions, refresh button,
// status row, tool-bar modes and the picture label's coordinates, magnifier,
// navigator and film strip.

#include "engine/MP_calc.h"
#include "gui/base/hdrslider.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrpreviewlabel.h"
#include "model/exposure.h"
#include "model/exposureseries.h"
#include "model/options.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The default colour (10, 20, 30) is what the coordinate test reads back from the move signal.
QPixmap Filled(int w, int h, QColor color = QColor(10, 20, 30))
{
    QPixmap pixmap(w, h);
    pixmap.fill(color);
    return pixmap;
}

class ImagePreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Made first and destroyed last, the tool bar outlives the preview that puts its buttons
        // on it.
        m_pToolBar = std::make_unique<QToolBar>();
        m_pPreview = std::make_unique<HDRImagePreview>(nullptr, m_pToolBar.get(), nullptr);
        // Shown at a fixed size so the scroll area and label get real geometry for the size
        // checks.
        m_pPreview->resize(300, 200);
        m_pPreview->show();
    }
    void TearDown() override
    {
        m_pPreview.reset();
        m_pToolBar.reset();
        // The limit-pixel and animation modes and the options singleton are global, so each test's
        // changes are undone here.
        MP_UI_SetLimitPixelMode(0);
        MP_UI_SetAnimMode(0);
        COptions::destroy();
    }

    // The scroll area at an exact size (the test moves it out of its layout's reach).
    void SetAreaSize(int w, int h)
    {
        P().ScrollArea()->resize(w, h);
        QCoreApplication::processEvents();
        // The size is set again after the events, so a queued layout pass cannot leave the area at
        // another size.
        P().ScrollArea()->resize(w, h);
    }
    void SetZoom(int z) { P().ZoomSlider()->SetValueInt(z); }

    HDRImagePreview &P() { return *m_pPreview; }

    std::unique_ptr<QToolBar> m_pToolBar;
    std::unique_ptr<HDRImagePreview> m_pPreview;
};

} // namespace

TEST_F(ImagePreview, ZoomButtonsStepByQuartersWithinTheLimits)
{
    struct Case
    {
        int from;
        bool in;
        int to;
    };
    // Zooming in goes to the next multiple of 25 above the value and out to the next one below,
    // within 5 and 1000. For example, 110 gives 125 in and 100 out, 990 in stops at 1000, and 5
    // out stays 5.
    const Case cases[] = {{100, true, 125}, {110, true, 125}, {1000, true, 1000}, {990, true, 1000},
                          {100, false, 75}, {110, false, 100}, {5, false, 5},     {30, false, 25}};
    P().SetPixmap(Filled(40, 30));
    for (const Case &c : cases) {
        SetZoom(c.from);
        // Fit is checked before each click to show that any zoom button leaves fitting.
        P().FitButton()->setChecked(true);
        c.in ? P().zoomInClicked() : P().zoomOutClicked();
        EXPECT_EQ(P().Zoom(), c.to) << c.from << (c.in ? " in" : " out");
        EXPECT_FALSE(P().FitButton()->isChecked());
        // The label follows the zoom. At 125 % the 40 x 30 picture becomes 50 x 37, because the
        // integer division drops the half pixel.
        EXPECT_EQ(P().PreviewLabel()->size(), QSize(40 * c.to / 100, 30 * c.to / 100));
    }
    SetZoom(300);
    P().actualSizeClicked();
    EXPECT_EQ(P().Zoom(), 100);
}

TEST_F(ImagePreview, WheelMovesByATenthAndAtLeastOne)
{
    struct Case
    {
        int from;
        int delta;
        int to;
    };
    // One notch of 120 changes the zoom by a tenth of its value, but by at least 1: 100 goes to
    // 110 or 90, and 5 goes up to 6. 5 cannot go lower, 1000 cannot go higher, and a zero delta
    // does nothing.
    const Case cases[] = {{5, 120, 6}, {5, -120, 5}, {100, 120, 110}, {100, -120, 90}, {100, 0, 100}, {1000, 120, 1000}};
    for (const Case &c : cases) {
        SetZoom(c.from);
        P().wheelZoom(c.delta, QPoint(0, 0));
        EXPECT_EQ(P().Zoom(), c.to) << c.from << " " << c.delta;
    }
    // The label's wheel reaches the zoom without scrolling.
    SetZoom(100);
    P().SetPixmap(Filled(40, 30));
    QWheelEvent wheel(QPointF(5, 5), P().PreviewLabel()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the label, not the scroll area, the wheel raises the zoom from 100 to 110.
    QApplication::sendEvent(P().PreviewLabel(), &wheel);
    EXPECT_EQ(P().Zoom(), 110);
}

// A 4 x 3 picture in an area of 5 x 3 fits to the height, in 5 x 4 to the
// width: 400 x 300 in 100 x 60 gives 19 %, in 100 x 80 24 %.
TEST_F(ImagePreview, FitUsesTheLimitingSide)
{
    P().SetPixmap(Filled(400, 300));
    SetAreaSize(100, 60);
    P().fitToScreenClicked();
    // The result is just under 60 / 300 = 20 %. At 100 x 80 the width limits instead: 100 / 400 =
    // 25 % gives 24.
    EXPECT_EQ(P().Zoom(), 19);
    SetAreaSize(100, 80);
    P().fitToScreenClicked();
    EXPECT_EQ(P().Zoom(), 24);
    // At 24 % the label is 400 x 24 / 100 = 96 by 300 x 24 / 100 = 72.
    EXPECT_EQ(P().PreviewLabel()->size(), QSize(96, 72));

    // While fitted, a resize of the area fits again.
    P().FitToScreen();
    EXPECT_TRUE(P().FitButton()->isChecked());
    SetAreaSize(100, 60);
    // Back at 100 x 60, the fitted zoom returns to 19 without a click.
    EXPECT_EQ(P().Zoom(), 19);
}

TEST_F(ImagePreview, DoubleClickTogglesBetweenFittedAndActualSize)
{
    P().SetPixmap(Filled(400, 300));
    SetAreaSize(100, 60);
    // The double click is sent to the viewport. The first one fits, at 19 % as above, and the
    // second goes back to actual size.
    QTest::mouseDClick(P().ScrollArea()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(P().FitButton()->isChecked());
    EXPECT_EQ(P().Zoom(), 19);
    QTest::mouseDClick(P().ScrollArea()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(P().FitButton()->isChecked());
    EXPECT_EQ(P().Zoom(), 100);
}

TEST_F(ImagePreview, SameSizedPicturesKeepTheScrollPositionOthersAreCentred)
{
    SetAreaSize(100, 60);
    P().SetPixmap(Filled(400, 300));
    QScrollBar *bar = P().ScrollArea()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    // A new picture wider than the area starts centred, at half the scroll range.
    EXPECT_EQ(bar->value(), bar->maximum() / 2);
    bar->setValue(10);
    // Only the colour changes, so the position 10 is kept. The 300-pixel picture below differs in
    // size and is centred again.
    P().SetPixmap(Filled(400, 300, Qt::red));
    EXPECT_EQ(bar->value(), 10);
    P().SetPixmap(Filled(300, 300));
    EXPECT_EQ(bar->value(), bar->maximum() / 2);
    EXPECT_FALSE(P().IsEmpty());

    // Dragging by hand moves the view with the mouse.
    bar->setValue(10);
    P().cursorDrag(15, 0, 10, 0);
    // Starting from 10, this drag leaves the bar at 25.
    EXPECT_EQ(bar->value(), 25);

    // Clear drops the picture, so the preview counts as empty, and sets the zoom back to 100.
    P().Clear();
    EXPECT_TRUE(P().IsEmpty());
    EXPECT_TRUE(P().Pixmap().isNull());
    EXPECT_EQ(P().Zoom(), 100);
}

TEST_F(ImagePreview, LabelPointsBecomePicturePixels)
{
    P().SetPixmap(Filled(60, 40));
    SetZoom(200);
    P().zoomInClicked();
    P().actualSizeClicked();
    // Zoom in and actual size have moved the zoom, so it is set to 200 again and applied through
    // sliderValueUpdated before the size check.
    SetZoom(200);
    P().sliderValueUpdated();
    ASSERT_EQ(P().PreviewLabel()->size(), QSize(120, 80));
    // At 200 % each picture pixel covers 2 x 2 label pixels, so (101, 51) / 2 rounds down to (50,
    // 25).
    EXPECT_EQ(P().PreviewLabel()->PicturePosition(QPoint(101, 51)), QPoint(50, 25));

    QSignalSpy moves(P().PreviewLabel(), &_QPreviewLabel::moveSignal);
    QTest::mouseMove(P().PreviewLabel(), QPoint(101, 51));
    ASSERT_FALSE(moves.isEmpty());
    // The move signal carries the picture pixel under the mouse and its colour, here the fill
    // colour.
    EXPECT_EQ(moves.last().at(0).toPoint(), QPoint(50, 25));
    EXPECT_EQ(moves.last().at(1).value<QRgb>(), qRgb(10, 20, 30));
}

TEST_F(ImagePreview, IgnoreFlagKeepsTheButtonOnce)
{
    COptions::getInstance()->m_bRealTimeMode = false;
    P().SetInitialButtonState();
    P().SetRefreshButtonEnabled(true);
    EXPECT_TRUE(P().GetRefreshButtonEnabled());
    // The ignore flag swallows exactly the next call: the first false is dropped and the second
    // takes effect.
    P().SetNextRefreshButtonEnabledIgnore(true);
    P().SetRefreshButtonEnabled(false);
    EXPECT_TRUE(P().GetRefreshButtonEnabled());
    P().SetRefreshButtonEnabled(false);
    EXPECT_FALSE(P().GetRefreshButtonEnabled());
}

TEST_F(ImagePreview, ModeButtonsFollowEachOther)
{
    EXPECT_TRUE(P().PreviewModeButton()->isChecked());
    EXPECT_TRUE(P().RealTimeButton()->isChecked());
    EXPECT_FALSE(P().GetRefreshButtonEnabled());

    P().RealTimeButton()->setChecked(false);
    EXPECT_FALSE(P().GetRefreshButtonEnabled()); // disabled whatever the new state
    // Turning the preview mode off also unchecks real-time, and turning it on checks real-time
    // again.
    P().PreviewModeButton()->setChecked(false);
    EXPECT_FALSE(P().RealTimeButton()->isChecked());
    P().PreviewModeButton()->setChecked(true);
    EXPECT_TRUE(P().RealTimeButton()->isChecked());

    P().SetPreviewButtonVisible(false);
    EXPECT_FALSE(P().IsPreviewButtonVisible());
    // SetInitialButtonState shows the preview button again.
    P().SetInitialButtonState();
    EXPECT_TRUE(P().IsPreviewButtonVisible());
}

TEST_F(ImagePreview, BorderPixelButtonSwitchesTheLimitMode)
{
    QSignalSpy limits(&P(), &HDRImagePreview::showLimitsClicked);
    // Visibility is judged relative to the tool bar, which the test never shows. The button stays
    // hidden until EnableShowLimits.
    EXPECT_FALSE(P().BorderPixelButton()->isVisibleTo(m_pToolBar.get()));
    P().EnableShowLimits();
    EXPECT_TRUE(P().BorderPixelButton()->isVisibleTo(m_pToolBar.get()));
    // A click sets limit-pixel mode 1 and emits showLimitsClicked. DisableShowLimits undoes both,
    // unchecks the button and hides it.
    P().BorderPixelButton()->click();
    EXPECT_EQ(MP_UI_GetLimitPixelMode(), 1);
    EXPECT_EQ(limits.count(), 1);
    P().DisableShowLimits();
    EXPECT_EQ(MP_UI_GetLimitPixelMode(), 0);
    EXPECT_FALSE(P().BorderPixelButton()->isChecked());
    EXPECT_FALSE(P().BorderPixelButton()->isVisibleTo(m_pToolBar.get()));
}

TEST_F(ImagePreview, ExtraFunctionsSwapThePlaceholderForTheGeometryButtons)
{
    EXPECT_TRUE(P().PlaceholderAction()->isVisible());
    EXPECT_FALSE(P().MirrorAction()->isVisible());
    // Checking the extra functions swaps the placeholder for the mirror action. Each of the four
    // geometry buttons then emits geometryClicked once.
    P().ExtraFunctionsButton()->setChecked(true);
    EXPECT_FALSE(P().PlaceholderAction()->isVisible());
    EXPECT_TRUE(P().MirrorAction()->isVisible());

    QSignalSpy geometry(&P(), &HDRImagePreview::geometryClicked);
    for (QToolButton *b : {P().MirrorButton(), P().FlipButton(), P().RotateLeftButton(), P().RotateRightButton()})
        b->click();
    EXPECT_EQ(geometry.count(), 4);
}

// ---- status row ---------------------------------------------------------------

namespace {

class StatusRow : public ImagePreview
{
protected:
    void SetUp() override
    {
        ImagePreview::SetUp();
        MP_UI_SetImageSizeMode(1);
    }
    void TearDown() override
    {
        m_pSeries.reset();
        ImagePreview::TearDown();
    }
    // A series of 1024 x 512 with a 256 x 128 preview and a master picture.
    CExposure *MakeSeries()
    {
        // The full size is 4 times the preview on each axis, and the position test scales by that
        // factor.
        m_pSeries = std::make_unique<CExposureSeries>(true);
        m_pSeries->m_iWidth = 1024;
        m_pSeries->m_iHeight = 512;
        m_pSeries->m_iPreviewWidth = 256;
        m_pSeries->m_iPreviewHeight = 128;
        // The master is both appended to the exposures and set as m_pMaster. Its file name opens
        // the picture text.
        auto *master = new CExposure;
        master->m_strFileName = QStringLiteral("dusk.tif");
        master->m_bMaster = true;
        m_pSeries->m_vecExposures.append(master);
        m_pSeries->m_pMaster = master;
        return master;
    }
    QString Text(HDRImagePreview::EStatus which) { return P().StatusLabel(which)->text(); }

    std::unique_ptr<CExposureSeries> m_pSeries;
};

} // namespace

TEST_F(StatusRow, WithoutASeriesNothingChanges)
{
    // With no series the update touches no label, so the planted text stays.
    P().StatusLabel(HDRImagePreview::STATUS_PICTURE)->setText(QStringLiteral("old"));
    P().updateStatusBar(QPoint(3, 4), qRgb(1, 2, 3));
    EXPECT_EQ(Text(HDRImagePreview::STATUS_PICTURE), QStringLiteral("old"));
    EXPECT_EQ(Text(HDRImagePreview::STATUS_RED), QString());
}

TEST_F(StatusRow, PictureCameraPositionAndColour)
{
    CExposure *master = MakeSeries();
    // Preview mode: (31.5 / 256, 15.5 / 128) of the full size is (126, 62).
    P().updateStatusBar(QPoint(31, 15), qRgb(200, 100, 50));
    // 1024 x 512 = 524288 pixels, shown as 0.52 megapixels.
    EXPECT_EQ(Text(HDRImagePreview::STATUS_PICTURE),
              QString::fromUtf8("dusk.tif - 1024x512 Pixel (0.52 Abkürzung Megapixel)"));
    EXPECT_EQ(Text(HDRImagePreview::STATUS_CAMERA), QString()); // no ISO, no model
    EXPECT_EQ(Text(HDRImagePreview::STATUS_POSITION_CAPTION), QStringLiteral("Position"));
    EXPECT_EQ(Text(HDRImagePreview::STATUS_POSITION), QStringLiteral("(126,62) -"));
    EXPECT_EQ(Text(HDRImagePreview::STATUS_RED), QStringLiteral("200"));
    EXPECT_EQ(Text(HDRImagePreview::STATUS_GREEN), QStringLiteral("100"));
    EXPECT_EQ(Text(HDRImagePreview::STATUS_BLUE), QStringLiteral("50"));
    EXPECT_TRUE(P().StatusLabel(HDRImagePreview::STATUS_SWATCH)->styleSheet().contains(QStringLiteral("rgb(200, 100, 50)")));

    master->m_iISOSpeedRatings = 200;
    master->m_strCameraModel = QStringLiteral("EOS");
    // Outside preview mode the position is the pixel as given, (127, 63), with no scaling.
    COptions::getInstance()->m_bPreviewMode = false;
    P().updateStatusBar(QPoint(127, 63), qRgb(0, 0, 0));
    // ISO and camera model are each joined with " - ", and the text is empty when neither is set,
    // as above.
    EXPECT_EQ(Text(HDRImagePreview::STATUS_CAMERA), QStringLiteral(" - ISO 200 - EOS"));
    EXPECT_EQ(Text(HDRImagePreview::STATUS_POSITION), QStringLiteral("(127,63) -"));

    // Leaving the label clears the row.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(P().PreviewLabel(), &leave);
    // The loop covers every label whose enum value lies below STATUS_SWATCH. The swatch is checked
    // by its style sheet instead.
    for (int i = 0; i < HDRImagePreview::STATUS_SWATCH; ++i)
        EXPECT_EQ(P().StatusLabel(static_cast<HDRImagePreview::EStatus>(i))->text(), QString()) << i;
    EXPECT_EQ(P().StatusLabel(HDRImagePreview::STATUS_SWATCH)->styleSheet(), QString());
}

// ---- picture label ----------------------------------------------------------------

namespace {

// The magnifier's colour of cell (x, y): the middle of its 15 x 15 square.
QRgb Cell(const QImage &magnifier, int x, int y)
{
    // Cell x starts at x * 15, and adding 7 reads its middle pixel.
    return magnifier.pixel(x * 15 + 7, y * 15 + 7);
}

QPixmap IndexPixmap(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // Each pixel's red and green encode its x and y as x * 10 + 5 and y * 10 + 5, with blue 99, so
    // every magnified cell can be traced back to its source pixel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 10 + 5, y * 10 + 5, 99));
    return QPixmap::fromImage(image);
}

class Magnifier : public ImagePreview
{
protected:
    void TearDown() override
    {
        // Override cursors stack, so every one the test set is popped before the next test.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ImagePreview::TearDown();
    }
};

} // namespace

// A picture smaller than the 7 x 7 block shows its pixels in the top-left
// cells and the view background in the others.
TEST_F(Magnifier, TinyPictureShowsItsPixelsAndTheBackground)
{
    P().SetPixmap(IndexPixmap(4, 3));
    SetZoom(1000);
    P().sliderValueUpdated();
    // The override cursor is set before the move because without one the magnifier stays hidden,
    // as the clamping test shows.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    // At 1000 % the label point (25, 15) is picture pixel (2, 1).
    QTest::mouseMove(P().PreviewLabel(), QPoint(25, 15));
    const QImage shown = P().PreviewLabel()->Magnifier()->pixmap().toImage();
    // Seven cells of 15 pixels give 105 on each side.
    ASSERT_EQ(shown.size(), QSize(105, 105));
    // The view background of the colour scheme, set with the frame colour.
    const QRgb background = static_cast<QRgb>(MP_UI_GetBackgroundColor());
    // Alpha is masked off. Cell (2, 1), for example, must be red 25, green 15, blue 99, and cells
    // with x from 4 or y from 3 must be the background.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(Cell(shown, x, y) & 0xFFFFFFu,
                      x < 4 && y < 3 ? static_cast<QRgb>((x * 10 + 5) << 16 | (y * 10 + 5) << 8 | 99) : background)
                << x << "," << y;
    // Here the block is the whole 4 x 3 picture, not a 7 x 7 square around the mouse.
    EXPECT_EQ(_QPreviewLabel::MagnifierBlock(QSize(4, 3), QPoint(2, 1)), QRect(0, 0, 4, 3));
}

// From 7 x 7 on the block is centred on the mouse pixel and kept inside.
TEST_F(Magnifier, BlockIsClampedIntoThePicture)
{
    EXPECT_EQ(_QPreviewLabel::MagnifierBlock(QSize(20, 10), QPoint(0, 0)), QRect(0, 0, 7, 7));
    // The mouse pixel is the block's middle, so (10 - 3, 5 - 3) = (7, 2). At (19, 9) the block is
    // pushed back inside: 20 - 7 = 13 and 10 - 7 = 3.
    EXPECT_EQ(_QPreviewLabel::MagnifierBlock(QSize(20, 10), QPoint(10, 5)), QRect(7, 2, 7, 7));
    EXPECT_EQ(_QPreviewLabel::MagnifierBlock(QSize(20, 10), QPoint(19, 9)), QRect(13, 3, 7, 7));

    P().SetPixmap(IndexPixmap(20, 10));
    SetZoom(500);
    P().sliderValueUpdated();
    // Without an override cursor the magnifier stays hidden.
    QTest::mouseMove(P().PreviewLabel(), QPoint(2, 2));
    EXPECT_FALSE(P().PreviewLabel()->Magnifier()->isVisible());
    QApplication::setOverrideCursor(Qt::CrossCursor);
    // At 500 % the label point (3, 3) is pixel (0, 0), so the block is clamped to the top-left
    // corner.
    QTest::mouseMove(P().PreviewLabel(), QPoint(3, 3));
    const QImage shown = P().PreviewLabel()->Magnifier()->pixmap().toImage();
    // The mouse on the top-left pixel: the block (0, 0)..(6, 6).
    EXPECT_EQ(Cell(shown, 0, 0) & 0xFFFFFFu, static_cast<QRgb>(5 << 16 | 5 << 8 | 99));
    // Cell (6, 6) is pixel (6, 6): 6 * 10 + 5 = 65 for red and green.
    EXPECT_EQ(Cell(shown, 6, 6) & 0xFFFFFFu, static_cast<QRgb>(65 << 16 | 65 << 8 | 99));
    QEnterEvent enterEvent(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(P().PreviewLabel(), &enterEvent);
    // With the override cursor set, entering the label shows the magnifier and leaving hides it.
    EXPECT_TRUE(P().PreviewLabel()->Magnifier()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(P().PreviewLabel(), &leave);
    EXPECT_FALSE(P().PreviewLabel()->Magnifier()->isVisible());
}

// While dragging, a picture larger than the view gets the navigator; one
// that fits does not.
TEST_F(ImagePreview, NavigatorOnlyWhileDraggingALargerPicture)
{
    SetAreaSize(100, 80);
    auto render = [&] { return P().PreviewLabel()->grab().toImage(); };
    for (QSize size : {QSize(60, 40), QSize(400, 300)}) {
        P().SetPixmap(Filled(size.width(), size.height(), Qt::white));
        const QImage still = render();
        QTest::mousePress(P().ScrollArea()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
        ASSERT_TRUE(P().ScrollArea()->IsDragging());
        const QImage dragging = render();
        QTest::mouseRelease(P().ScrollArea()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
        EXPECT_FALSE(P().ScrollArea()->IsDragging());
        // The 60-pixel picture fits the 100-pixel area and renders the same while dragging; the
        // 400-pixel one does not.
        EXPECT_EQ(still == dragging, size.width() < 100) << size.width();
    }
}

TEST_F(ImagePreview, FilmStripRunsWhileAnimating)
{
    EXPECT_FALSE(P().PreviewLabel()->FilmStrip().isNull());
    P().SetPixmap(Filled(60, 40));
    MP_UI_SetAnimMode(1);
    // Each grab paints the label once, and with animation on each paint advances the counter by
    // one.
    P().PreviewLabel()->grab();
    P().PreviewLabel()->grab();
    EXPECT_EQ(P().PreviewLabel()->AnimationCounter(), 2);
    MP_UI_SetAnimMode(0);
    // With animation off, the next paint puts the counter back to 0.
    P().PreviewLabel()->grab();
    EXPECT_EQ(P().PreviewLabel()->AnimationCounter(), 0);
}

TEST_F(ImagePreview, NothingIsPaintedWithoutAPicture)
{
    P().Clear();
    const QImage before = P().PreviewLabel()->grab().toImage();
    MP_UI_SetAnimMode(1);
    P().PreviewLabel()->grab();
    // Without a picture, a paint does not advance the animation even with animation switched on.
    EXPECT_EQ(P().PreviewLabel()->AnimationCounter(), 0);
    (void)before;
}
