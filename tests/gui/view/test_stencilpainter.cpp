// The stencil painter: the view's zoom limits, wheel, pan and double click,
// the radar's rectangle or cross, and the window on a picture of its own:
// the state of its controls, placing a stencil, the options that change the
// picture, the delete-all question, recalculating, reopening, and a picture
// freed by its owner while the window is open.

#include "gui/view/hdrstencilpainter.h"

#include "gui/base/AK_GlobalGui.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrslider.h"
#include "gui/view/hdrradarlabel.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A painter stand-in with a picture of the given size; nothing here reads its pixels.
class CFakeHost : public IStencilPainterHost
{
public:
    CFakeHost(uint32_t w, uint32_t h)
    {
        m_Metric.Set(&m_usNoPixels, w, h);
        // Dark gray, so the white rectangle or cross that the radar test looks for can be told
        // apart from the picture beneath it.
        m_Pixmap.fill(Qt::darkGray);
    }
    const SImageMetric &ImageMetric() const override { return m_Metric; }
    QPixmap *GetPixmap(unsigned int) override { return &m_Pixmap; }
    bool ShowSources() const override { return false; }
    bool IsNewStencilMode() const override { return false; }
    bool IsMouseInside() const override { return true; }
    SStencilData NewStencilData() const override { return SStencilData(); }
    // The views read the visible part from here as fractions of the picture, so the radar test
    // moves and shrinks the drawn rectangle by changing m_ZoomRect between grabs.
    QRectF GetZoomRect() const override { return m_ZoomRect; }

    SImageMetric m_Metric;
    unsigned short m_usNoPixels = 0;
    QPixmap m_Pixmap{40, 30};
    QRectF m_ZoomRect{0.0, 0.0, 1.0, 1.0};
};

// The event is delivered directly and synchronously. button is the one that changed and buttons
// are those held afterwards, so a release passes Qt::NoButton as the held set.
void Send(QWidget *widget, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(p), widget->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Click(QWidget *widget, QPoint p)
{
    // The move comes before the press, so the view knows where the cursor is before the button
    // goes down, as with a real click.
    Send(widget, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    Send(widget, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(widget, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void Enter(QWidget *widget)
{
    // Local, scene and global positions are all (5, 5). Enlarge sends this so the painter sees the
    // mouse inside before it updates.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &enter);
}

} // namespace

TEST(StencilView, ZoomPanAndTheRadar)
{
    // 4000 x 3000 in a content of 1000 x 750.
    CFakeHost host(4000, 3000);
    CStencilLabel view(nullptr, &host);
    // The 6 pixels beyond the content are the 3-pixel border on each side, which gives the content
    // rectangle at (3, 3).
    view.setFixedSize(1006, 756);
    view.Update();
    EXPECT_EQ(view.RectContent(), QRectF(3, 3, 1000, 750));
    EXPECT_EQ(view.GetZoomRect(), QRectF(0, 0, 1, 1));
    EXPECT_TRUE(view.IsStencilEditEnabled()) << "0.009 x 750 >= 6";
    view.OnWheel(120, QPoint(500, 300));
    EXPECT_FLOAT_EQ(view.ZoomFactor(), 1.1f);
    // One step down would already undo the 1.1. The other four show that zooming out stops at 1.0.
    for (int i = 0; i < 5; ++i)
        view.OnWheel(-120, QPoint(500, 300));
    EXPECT_FLOAT_EQ(view.ZoomFactor(), 1.0f);
    // The request of 1000 is cut back to the upper limit, which is 40 for this picture.
    view.Zoom(1000.0f);
    EXPECT_FLOAT_EQ(view.ZoomFactor(), 40.0f);
    // Panned far right, the picture's right edge stops at the content's.
    Send(&view, QEvent::MouseButtonPress, QPoint(500, 300), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(view.IsPanning());
    Send(&view, QEvent::MouseMove, QPoint(-400000, 300), Qt::NoButton, Qt::LeftButton);
    view.Update();
    EXPECT_DOUBLE_EQ(view.RectImageAera().right(), view.RectContent().right());
    Send(&view, QEvent::MouseButtonRelease, QPoint(-400000, 300), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view.IsPanning());
    const QRectF visible = view.GetZoomRect();
    // At zoom 40 the visible part is 1/40 of the width. Pinned to the right edge, it spans 0.975
    // to 1.0 of the picture.
    EXPECT_NEAR(visible.right(), 1.0, 1e-9);
    EXPECT_NEAR(visible.width(), 1.0 / 40.0, 1e-9);
    // A double click on the picture outside any stencil shows it whole again.
    Send(&view, QEvent::MouseButtonDblClick, QPoint(500, 300), Qt::LeftButton, Qt::LeftButton);
    view.Update();
    EXPECT_FLOAT_EQ(view.ZoomFactor(), 1.0f);
    EXPECT_EQ(view.RectImageAera(), QRectF(3, 3, 1000, 750));

    // The radar: the visible part as a rectangle, as a cross when it is tiny.
    CRadarLabel radar(nullptr, &host);
    // After the 3-pixel border, 220 x 165 is left for the picture.
    radar.setFixedSize(226, 171);
    radar.Update();
    EXPECT_EQ(radar.RectImageAera(), QRectF(3, 3, 220, 165));
    // 3 + 0.5 x 220 = 113 and 3 + 0.6 x 165 = 102. 113 + 44 - 1 = 156 and 102 + 33 - 1 = 134 give
    // the far corner checked below.
    host.m_ZoomRect = QRectF(0.5, 0.6, 0.2, 0.2); // from (113, 102), 44 x 33 radar pixels
    QImage shown = radar.grab().toImage();
    EXPECT_EQ(shown.pixel(113, 102), qRgb(255, 255, 255)) << "the rectangle's corner";
    EXPECT_EQ(shown.pixel(156, 134), qRgb(255, 255, 255)) << "the opposite corner";
    EXPECT_NE(shown.pixel(135, 118), qRgb(255, 255, 255)) << "its inside";
    // The centre is 113 + 2.2 and 102 + 1.65, which rounds to (115, 104).
    host.m_ZoomRect = QRectF(0.5, 0.6, 0.02, 0.02); // 4.4 x 3.3 radar pixels about (115, 104)
    shown = radar.grab().toImage();
    EXPECT_EQ(shown.pixel(115, 104), qRgb(255, 255, 255)) << "the cross's centre";
    EXPECT_NE(shown.pixel(115, 101), qRgb(255, 255, 255));
    EXPECT_NE(shown.pixel(156, 134), qRgb(255, 255, 255)) << "no rectangle";
}

namespace {

class StencilPainter : public ::testing::Test
{
protected:
    // Resetting the seam keeps a lambda that captures this fixture from handling dialogs after the
    // fixture is gone.
    void TearDown() override { HDRDialogSeams::s_Exec = nullptr; }
    // Opens the painter on the owner's picture; look() runs while it is
    // shown, its questions get the answer given.
    bool Open(const std::function<void(CStencilPainter &)> &look, const QString &answer = QStringLiteral("Nein"))
    {
        bool opened = false;
        // Each dialog run goes through this lambda. Message boxes are answered at once and their
        // texts recorded. Any other dialog is taken to be the painter, which is shown while look()
        // runs.
        HDRDialogSeams::s_Exec = [&](QDialog *dialog) {
            if (auto *box = qobject_cast<HDRMessageBox *>(dialog)) {
                m_Questions << box->text();
                (answer == QStringLiteral("Ja") && box->YesButton() ? box->YesButton() : box->NoButton())->click();
                return 0;
            }
            opened = true;
            dialog->show();
            // The pending events are handled, so the painter is laid out and shown before look()
            // inspects it.
            QApplication::processEvents();
            look(m_Painter);
            dialog->hide();
            return static_cast<int>(QDialog::Accepted);
        };
        m_Painter.Show(m_Owner->data(), 90, 60);
        // false means Show returned without running a dialog.
        return opened;
    }
    // A view large enough to edit stencils on the small picture.
    static void Enlarge(CStencilPainter &p)
    {
        // This is larger than the default. The tests then expect stencil editing to be enabled for
        // the 90 x 60 picture.
        p.View()->setFixedSize(1406, 1006);
        Enter(&p);
        p.Update();
    }
    QPoint ViewPoint(CStencilPainter &p, double x, double y) const
    {
        // Stencil positions are stored as fractions of the picture, and this turns such a fraction
        // into view pixels for a click.
        return p.View()->GetImagePos(QPointF(x, y)).toPoint();
    }

    // It is held by pointer, so a test can free the picture while the painter is open.
    std::unique_ptr<testsupport::Picture> m_Owner =
        std::make_unique<testsupport::Picture>(testsupport::makeNoisePicture(90, 60, 3));
    CStencilPainter m_Painter{nullptr};
    QStringList m_Questions;
};

QRgb HighBytes(const uint16_t *p)
{
    // Each 16-bit channel keeps its high byte, so 0x8040 becomes 0x80, to compare with a pixel of
    // the 8-bit pixmap.
    return qRgb(p[0] >> 8, p[1] >> 8, p[2] >> 8);
}

} // namespace

TEST_F(StencilPainter, OpensOnlyOnAPicture)
{
    bool called = false;
    HDRDialogSeams::s_Exec = [&](QDialog *) {
        called = true;
        return 0;
    };
    // A null picture or a zero width must return before any dialog runs, and must leave no pixmap
    // behind.
    m_Painter.Show(nullptr, 90, 60);
    m_Painter.Show(m_Owner->data(), 0, 60);
    EXPECT_FALSE(called);
    EXPECT_EQ(m_Painter.GetPixmap(0), nullptr);
}

TEST_F(StencilPainter, APlacedStencilIsSearchedCountedAndKeptForTheNextOpening)
{
    Open([this](CStencilPainter &p) {
        EXPECT_EQ(p.StencilGroup()->title(), QStringLiteral("Korrektureinheiten  ( 0/100 )"));
        EXPECT_FALSE(p.RecalcAllButton()->isEnabled());
        EXPECT_FALSE(p.DeleteAllButton()->isEnabled());
        // Shown this small, stencils cannot be edited.
        ASSERT_FALSE(p.View()->IsStencilEditEnabled());
        EXPECT_FLOAT_EQ(p.StencilGroup()->Opacity(), 0.25f);
        EXPECT_FALSE(p.NewStencilButton()->isEnabled());
        // Zooming still works while editing is disabled.
        p.View()->OnWheel(120, QPoint(10, 10));
        EXPECT_FLOAT_EQ(p.View()->ZoomFactor(), 1.1f);

        Enlarge(p);
        ASSERT_TRUE(p.View()->IsStencilEditEnabled());
        EXPECT_TRUE(p.NewStencilButton()->isEnabled());
        p.NewStencilButton()->click();
        EXPECT_TRUE(p.IsNewStencilMode());
        EXPECT_TRUE(p.NewSizeSlider()->Slider()->isEnabled());
        // The click in new-stencil mode places one stencil and leaves that mode.
        Click(p.View(), ViewPoint(p, 0.3, 0.4));
        EXPECT_FALSE(p.IsNewStencilMode());
        EXPECT_FALSE(p.NewStencilButton()->isChecked());
        ASSERT_EQ(p.GetNumStencils(), 1u);
        const SStencilData placed = p.GetStencilData(0);
        EXPECT_NEAR(placed.m_DstPos.x(), 0.3, 0.01);
        EXPECT_TRUE(placed.m_bBestMatch);
        EXPECT_NE(placed.m_SrcPos, QPointF(0.5, 0.5)) << "the search found a source";
        EXPECT_EQ(p.StencilGroup()->title(), QStringLiteral("Korrektureinheiten  ( 1/100 )"));
        EXPECT_TRUE(p.DeleteAllButton()->isEnabled());
        // The stencil, grabbed by the press, is selected: its size can be changed.
        EXPECT_TRUE(p.SizeSlider()->Slider()->isEnabled());
        EXPECT_FALSE(p.BestMatchButton()->isEnabled());
        // New-stencil mode is switched on again just before closing, so the next opening shows
        // that reopening turns it off.
        p.NewStencilButton()->click();
    });
    // Reopening keeps the stencils but starts again unzoomed.
    Open([](CStencilPainter &p) {
        EXPECT_EQ(p.GetNumStencils(), 1u);
        EXPECT_FLOAT_EQ(p.View()->ZoomFactor(), 1.0f);
        EXPECT_FALSE(p.IsNewStencilMode());
        EXPECT_FALSE(p.NewStencilButton()->isChecked());
    });
    m_Painter.Clear();
    EXPECT_EQ(m_Painter.GetNumStencils(), 0u);
}

TEST_F(StencilPainter, TheOptionsChangeThePictureAndTheStencilsStay)
{
    Open([this](CStencilPainter &p) {
        const QImage plain = p.GetPixmap(0)->toImage();
        // The pixmap shows the picture at its own size, so pixel (10, 20) comes from sample (10,
        // 20).
        EXPECT_EQ(plain.pixel(10, 20), HighBytes(m_Owner->at(10, 20)));
        SStencilData d;
        d.m_bBestMatch = false;
        d.m_DstPos = QPointF(0.2, 0.5);
        d.m_SrcPos = QPointF(0.7, 0.5);
        d.m_fRadius = 0.05f;
        // A hand-placed stencil is set with best match off, so no search moves its source.
        p.SetStencilData(0, d);
        p.OnCreatePixmap();
        const QImage corrected = p.GetPixmap(0)->toImage();
        // The destination centre is 0.2 x 90 = 18 and 0.5 x 60 = 30. The source centre is 0.7 x 90
        // = 63, so pixel (18, 30) takes sample (63, 30).
        EXPECT_EQ(corrected.pixel(18, 30), HighBytes(m_Owner->at(63, 30))) << "the source's centre at the destination";
        EXPECT_EQ(p.GetPixmap(1)->toImage(), plain) << "the radar shows the picture as it came";

        // Switching stencils off restores the plain picture but keeps the stencil. The second
        // click turns them back on.
        p.StencilsActiveButton()->click();
        EXPECT_FALSE(p.AreStencilsApplied());
        EXPECT_EQ(p.GetPixmap(0)->toImage(), plain);
        EXPECT_EQ(p.GetNumStencils(), 1u);
        p.StencilsActiveButton()->click();

        EXPECT_FALSE(p.IntensitySlider()->isEnabled());
        p.VariationButton()->click();
        EXPECT_TRUE(p.IntensitySlider()->isEnabled());
        EXPECT_NE(p.GetPixmap(0)->toImage(), corrected);

        // The owner frees the picture: the window keeps its own.
        m_Owner.reset();
        // Switching the variation off again rebuilds the corrected picture after the owner's
        // picture is gone.
        p.VariationButton()->click();
        EXPECT_EQ(p.GetPixmap(0)->toImage(), corrected);

        p.Update();
        ASSERT_TRUE(p.DeleteAllButton()->isEnabled());
        p.DeleteAllButton()->click();
        // The question was answered "Nein", so nothing was deleted.
        EXPECT_EQ(p.GetNumStencils(), 1u) << "Nein";
    });
    EXPECT_EQ(m_Questions.value(0), QStringLiteral("Sollen alle Korrekturen wirklich gelöscht werden?"));
}

TEST_F(StencilPainter, RecalculatingAndDeletingAll)
{
    Open(
        [](CStencilPainter &p) {
            SStencilData d;
            d.m_DstPos = QPointF(0.3, 0.3);
            // This stencil keeps the default best match, so recalculating searches a new source
            // for it.
            p.SetStencilData(0, d);
            d.m_bBestMatch = false;
            d.m_DstPos = QPointF(0.7, 0.6);
            d.m_SrcPos = QPointF(0.2, 0.8);
            p.SetStencilData(1, d);
            // The update enables the buttons for the two stencils that were set directly.
            p.Update();
            testsupport::LogCapture log;
            p.RecalcAllButton()->click();
            EXPECT_TRUE(log.contains("OnRecalcAll: "));
            EXPECT_NE(p.GetStencilData(0).m_SrcPos, QPointF(0.5, 0.5));
            EXPECT_EQ(p.GetStencilData(1).m_SrcPos, QPointF(0.2f, 0.8f)) << "placed by hand";
            // With "Ja" given, delete-all removes both stencils, and recalculating is disabled
            // once none are left.
            p.DeleteAllButton()->click();
            EXPECT_EQ(p.GetNumStencils(), 0u);
            EXPECT_FALSE(p.RecalcAllButton()->isEnabled());
        },
        QStringLiteral("Ja"));
}
