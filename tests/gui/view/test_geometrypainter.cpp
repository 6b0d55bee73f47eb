// The geometry painter: shapes and their handles on an 800 x 500 view
// picture (centre, handles, the 22-pixel least radius, a centre kept on the
// picture, presses without a hover), and the window on a picker: the state of
// its controls, the commands and what they write into the picker, the reset
// question and a write-back asked for while one is running.

#include "gui/view/hdrgeometrypainter.h"

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrpositionpicker.h"
#include "gui/view/hdrgeometrylabel.h"
#include "gui/view/hdrgeometryshape.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace test_geometrypainter {

namespace {

// Sets the local and scene positions to the same point p. button is the one that changed and
// buttons is the set still held afterwards, and that pair is how the helpers below tell a hover, a
// press, a drag and a release apart.
QMouseEvent Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    return QMouseEvent(type, QPointF(p), QPointF(p), button, buttons, Qt::NoModifier);
}

// A move with nothing held. The shape reacts to a later press only after a move like this has put
// it into its hovered state.
void Hover(CGeometry &shape, QPoint p)
{
    shape.OnMouseMoveEvent(Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton));
}

void Press(CGeometry &shape, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    shape.OnMousePressEvent(Mouse(QEvent::MouseButtonPress, p, button, button));
}

void DragTo(CGeometry &shape, QPoint p)
{
    shape.OnMouseMoveEvent(Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton));
}

// After a release no button remains held, so buttons is NoButton while button names the one let
// go. The move test relies on this to send a right release that must be ignored.
void Release(CGeometry &shape, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    shape.OnMouseReleaseEvent(Mouse(QEvent::MouseButtonRelease, p, button, Qt::NoButton));
}

// A label whose picture lies at (15, 15) with 800 x 500 pixels.
class GeometryShapes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 830 x 530 leaves a 15-pixel margin around the frame 15..815 by 15..515, so the picture
        // is exactly 800 x 500 and label coordinates are picture coordinates plus (15, 15).
        m_Label.resize(830, 530);
        m_Label.PlaceImageFrame(15, 15, 815, 515);
        // Only shape 0 is used. After SetDefaults and Update it sits at the picture centre, (15 +
        // 400, 15 + 250) = (415, 265), with radii of a quarter of each side: 800 / 4 = 200 and 500
        // / 4 = 125.
        m_Shape = m_Label.Geometry(0);
        m_Shape->SetDefaults(true);
        m_Shape->Update();
    }
    // Looks a handle up by its flag bits instead of its index, so the tests don't depend on the
    // order of the HANDLES entries. With no match it falls back to handle 0, so a wrong flag shows
    // up as a failed position check.
    const CSizeHandle &Handle(unsigned int flags) const
    {
        for (int i = 0; i < CSizeControl::HANDLES; ++i)
            if (m_Shape->SizeControl().Handle(i).Flags() == flags)
                return m_Shape->SizeControl().Handle(i);
        return m_Shape->SizeControl().Handle(0);
    }
    // Hover the centre and press: selected, and moving from there.
    void Grab(QPoint p)
    {
        Hover(*m_Shape, m_Shape->GetCenter());
        Press(*m_Shape, p);
    }

    CGeometryLabel m_Label{nullptr};
    CGeometry *m_Shape = nullptr;
};

} // namespace

TEST_F(GeometryShapes, ANewShapeIsCentredWithAllHandlesOnItsOutline)
{
    EXPECT_EQ(m_Shape->GetCenter(), QPoint(415, 265));
    EXPECT_EQ(m_Shape->GetRadius(), QPoint(200, 125));
    // Flags are side bits: 1 left, 2 top, 4 right, 8 bottom, and a corner ORs its two sides. For
    // example, 6 = top | right lies at (415 + 200, 265 - 125) = (615, 140).
    const struct
    {
        unsigned int flags;
        QPoint pos;
    } handles[] = {{3, {215, 140}}, {6, {615, 140}}, {12, {615, 390}}, {9, {215, 390}},
                   {1, {215, 265}}, {2, {415, 140}}, {4, {615, 265}}, {8, {415, 390}}};
    for (const auto &h : handles) {
        EXPECT_EQ(Handle(h.flags).Pos(), h.pos) << h.flags;
        EXPECT_TRUE(Handle(h.flags).IsVisible()) << h.flags;
    }
    // The safe boundary is the handle rectangle grown by 8 pixels on each side: 215 - 8 = 207, 140
    // - 8 = 132, 615 + 8 = 623, 390 + 8 = 398.
    const _hlp::SRangedRect<int> safe = m_Shape->GetSafeBoundery();
    EXPECT_EQ(QRect(QPoint(safe.Left(), safe.Top()), QPoint(safe.Right(), safe.Bottom())),
              QRect(QPoint(207, 132), QPoint(623, 398)));
}

TEST_F(GeometryShapes, APressWithoutAHoverDoesNothing)
{
    Press(*m_Shape, m_Shape->GetCenter());
    EXPECT_EQ(m_Shape->State(), CGeometry::IDLE);
    // 12 pixels straight right still counts as on the centre, but (9, 9) is about 12.7 pixels off
    // and does not, so the hover distance lies between the two.
    Hover(*m_Shape, m_Shape->GetCenter() + QPoint(12, 0));
    EXPECT_EQ(m_Shape->State(), CGeometry::HOVERED);
    Hover(*m_Shape, m_Shape->GetCenter() + QPoint(9, 9));
    EXPECT_EQ(m_Shape->State(), CGeometry::IDLE) << "13 pixels away";
}

TEST_F(GeometryShapes, ShrinkingStopsAt22PixelsAndHidesNoHandleThere)
{
    QSignalSpy written(m_Shape, &CGeometry::SigUpdateGeometry);
    // A press and release on the hovered centre selects the shape and writes once, even though the
    // shape did not move.
    Grab(m_Shape->GetCenter());
    Release(*m_Shape, m_Shape->GetCenter());
    ASSERT_EQ(m_Shape->State(), CGeometry::SELECTED);
    ASSERT_EQ(written.count(), 1);
    // Hover the right handle, press it and drag it past the centre.
    const QPoint right = Handle(4).Pos();
    // The offset (3, 2) shows that a point near the handle, not only its exact position, hovers
    // it. Without that hover the press below would move the shape instead of resizing it.
    Hover(*m_Shape, right + QPoint(3, 2));
    ASSERT_TRUE(Handle(4).IsHovered());
    Press(*m_Shape, right + QPoint(3, 2));
    EXPECT_EQ(m_Shape->State(), CGeometry::RESIZING);
    // Dragging the right edge past the centre to x 100 would give a negative radius. The radius
    // stops at 22, while the centre and the vertical radius stay put.
    DragTo(*m_Shape, QPoint(100, 300));
    m_Shape->Update();
    EXPECT_EQ(m_Shape->GetRadius(), QPoint(22, 125)) << "the other axis stays";
    EXPECT_EQ(m_Shape->GetCenter(), QPoint(415, 265));
    EXPECT_TRUE(Handle(4).IsVisible());
    Release(*m_Shape, QPoint(100, 300));
    EXPECT_EQ(m_Shape->State(), CGeometry::SELECTED);
    EXPECT_EQ(written.count(), 2);
    // sizeh is the horizontal radius as a fraction of the 800-pixel picture width: 22 / 800 =
    // 0.0275, against 200 / 800 = 0.25 at the start.
    EXPECT_FLOAT_EQ(m_Shape->GetData().sizeh, 22.0f / 800.0f);
    // A stored radius of 20 pixels hides that axis's handles.
    SGeometryData small = m_Shape->GetData();
    // A value set through SetData skips the drag's 22-pixel floor. At 20 pixels the handles on the
    // horizontal axis, the right edge 4 and the corner 3, are hidden, while the top handle 2
    // stays.
    small.sizeh = 20.0f / 800.0f;
    m_Shape->SetData(small);
    m_Shape->Update();
    EXPECT_FALSE(Handle(4).IsVisible());
    EXPECT_FALSE(Handle(3).IsVisible());
    EXPECT_TRUE(Handle(2).IsVisible());
}

TEST_F(GeometryShapes, ADraggedCentreStaysOnThePictureAndOnlyTheActionButtonEndsTheMove)
{
    QSignalSpy written(m_Shape, &CGeometry::SigUpdateGeometry);
    Grab(m_Shape->GetCenter() + QPoint(4, 3));
    ASSERT_EQ(m_Shape->State(), CGeometry::MOVING);
    // The point lies left of and below the picture. The centre is clamped to the picture, not the
    // label, so its data becomes 0 and 1 and its label position the picture corner (15, 15 + 500).
    DragTo(*m_Shape, QPoint(-300, 1000));
    EXPECT_EQ(m_Shape->GetData().centerx, 0.0f);
    EXPECT_EQ(m_Shape->GetData().centery, 1.0f);
    EXPECT_EQ(m_Shape->GetCenter(), QPoint(15, 515));
    // A right release while moving changes neither the state nor the picker. Nothing is written
    // until the left button lets go.
    Release(*m_Shape, QPoint(-300, 1000), Qt::RightButton);
    EXPECT_EQ(m_Shape->State(), CGeometry::MOVING);
    EXPECT_EQ(written.count(), 0);
    Release(*m_Shape, QPoint(-300, 1000));
    EXPECT_EQ(m_Shape->State(), CGeometry::SELECTED);
    EXPECT_EQ(written.count(), 1);
}

TEST_F(GeometryShapes, APressOnAHandleThatWasNotHoveredStartsAMove)
{
    Grab(m_Shape->GetCenter());
    Release(*m_Shape, m_Shape->GetCenter());
    // Straight from the centre to the handle with the button already down.
    Press(*m_Shape, Handle(6).Pos());
    // The last hover was the centre's, so the press on handle 6 moved the shape rather than
    // resizing it.
    EXPECT_EQ(m_Shape->State(), CGeometry::MOVING);
    // Outside the safe boundary a press lets go of everything.
    Release(*m_Shape, Handle(6).Pos());
    // This point is far to the lower right of the shape and beyond its safe boundary, so the press
    // deselects it and it returns to IDLE.
    Press(*m_Shape, QPoint(700, 450));
    EXPECT_EQ(m_Shape->State(), CGeometry::IDLE);
}

// ---- the window --------------------------------------------------------------------------------

namespace {

const testsupport::Picture &ShownPicture()
{
    // Built once on first use and kept for the whole run, so the pointer PictureSource returns
    // stays valid after the call.
    static const testsupport::Picture picture = testsupport::makeGradientPicture(60, 40);
    return picture;
}

// Matches the callback SetPictureSource takes: it fills the size through the out-parameters and
// returns the pixels. A source returning null keeps the painter closed, as the first window test
// shows.
const unsigned short *PictureSource(int *width, int *height)
{
    *width = ShownPicture().width;
    *height = ShownPicture().height;
    return ShownPicture().data();
}

class GeometryPainter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGeometryPainter::SetPictureSource(&PictureSource);
        // Every point's default is (0, 0), so after the reset unused sets read back a direction of
        // 0, the same value a deleted or reset set shows.
        for (unsigned i = 0; i < static_cast<unsigned>(HDRPositionPicker::POINTS); ++i)
            m_Picker.SetDefaultValue(0.0f, 0.0f, i);
        m_Picker.ResetToDefaultValues();
        QObject::connect(&m_Picker, &HDRPositionPicker::valueUpdated, [this] { ++m_iWritten; });
    }
    void TearDown() override
    {
        // Both hooks are statics shared by all tests. Their lambdas capture locals of one test and
        // must not run in the next.
        HDRDialogSeams::s_Exec = nullptr;
        CGeometryPainter::SetPictureSource(nullptr);
    }
    // Opens the painter on the picker; look() runs while it is shown and the
    // questions it asks get the answer given.
    bool Open(const std::function<void(CGeometryPainter &)> &look, const QString &answer = QStringLiteral("Nein"))
    {
        bool opened = false;
        // Every dialog run goes through this hook. A HDRMessageBox records its question and is
        // answered by clicking Yes for "Ja" and No otherwise, returning 0. Any other dialog is
        // taken as the painter: it is shown and given a pass of events so its layout and pixmap
        // exist, handed to look, then hidden and reported accepted.
        HDRDialogSeams::s_Exec = [&](QDialog *dialog) {
            if (auto *box = qobject_cast<HDRMessageBox *>(dialog)) {
                m_Questions << box->text();
                (answer == QStringLiteral("Ja") ? box->YesButton() : box->NoButton())->click();
                return 0;
            }
            opened = true;
            dialog->show();
            QApplication::processEvents();
            look(m_Painter);
            dialog->hide();
            return static_cast<int>(QDialog::Accepted);
        };
        // opened becomes true only if Show ran a dialog other than a question through the hook
        // before returning.
        m_Painter.Show(&m_Picker, QStringLiteral("Vignettierung"));
        return opened;
    }
    void SetSet(unsigned index, float direction, float exponent = 0.5f)
    {
        // Gives every set the same values except direction and exponent, plus a centre x of 0.1
        // times the index. That lets sets be told apart after a delete shifts them: set 4 reads
        // 0.4.
        m_Picker.SetGeometry(direction, 0.1f, 0.2f, 0.5f, exponent, 1.0f, 0.1f * index, 0.3f, index);
    }
    float Direction(unsigned index) const
    {
        float v[8];
        // All eight values are written, and Direction keeps the first. Adding shows 1 for the
        // positive kind and 2 for the negative one.
        m_Picker.GetGeometry(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], index);
        return v[0];
    }
    float CentreX(unsigned index) const
    {
        float v[8];
        m_Picker.GetGeometry(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], index);
        return v[6];
    }

    CGeometryPainter m_Painter{nullptr};
    HDRPositionPicker m_Picker{HDRPositionPicker::eGeometry, QStringLiteral("Geometrie"), nullptr};
    int m_iWritten = 0;
    QStringList m_Questions;
};

} // namespace

TEST_F(GeometryPainter, OpensOnlyOnAPickerWithAPicture)
{
    bool called = false;
    HDRDialogSeams::s_Exec = [&](QDialog *) {
        called = true;
        return 0;
    };
    m_Painter.Show(nullptr, QStringLiteral("x"));
    // A source that yields no pixels is treated like no picker: Show returns without running any
    // dialog, and Refresh then reports false.
    CGeometryPainter::SetPictureSource([](int *, int *) -> const unsigned short * { return nullptr; });
    m_Painter.Show(&m_Picker, QStringLiteral("x"));
    EXPECT_FALSE(called);
    EXPECT_FALSE(m_Painter.Refresh());
}

TEST_F(GeometryPainter, AddingSelectsACentredShapeAndWritesItBack)
{
    const bool opened = Open([this](CGeometryPainter &p) {
        EXPECT_TRUE(p.Refresh());
        EXPECT_EQ(p.TitleLabel()->text(), QStringLiteral("Vignettierung"));
        // No sets: nothing to reset or to edit, room to add.
        EXPECT_FALSE(p.Label()->IsGeometryInUse());
        EXPECT_FALSE(p.ResetButton()->isEnabled());
        EXPECT_FALSE(p.Slider(0)->isEnabled());
        EXPECT_TRUE(p.AddPositiveButton()->isEnabled());
        EXPECT_FALSE(p.DeleteButton()->isEnabled());
        ASSERT_FALSE(p.Label()->pixmap().isNull());

        // With no sets, adding selects index 0, seeds the sliders at 50, 50 and 100, enables them
        // and the reset, and writes the picker once with a centred positive set.
        p.AddPositiveButton()->click();
        EXPECT_EQ(p.Label()->GetSelectedGeometry(), 0);
        EXPECT_EQ(p.Slider(0)->GetValueInt(), 50);
        EXPECT_EQ(p.Slider(1)->GetValueInt(), 50);
        EXPECT_EQ(p.Slider(2)->GetValueInt(), 100);
        EXPECT_TRUE(p.Slider(0)->isEnabled());
        EXPECT_TRUE(p.ResetButton()->isEnabled());
        EXPECT_EQ(m_iWritten, 1);
        EXPECT_EQ(Direction(0), 1.0f);
        EXPECT_EQ(CentreX(0), 0.5f);

        p.AddNegativeButton()->click();
        EXPECT_EQ(p.Label()->GetSelectedGeometry(), 1);
        EXPECT_EQ(Direction(1), 2.0f);
        // Invert flips the selected set between the two kinds, 2 to 1 here. Add, add and invert
        // make three writes in all.
        p.InvertButton()->click();
        EXPECT_EQ(Direction(1), 1.0f);
        EXPECT_EQ(m_iWritten, 3);
        // The display mode and the cursor over the window decide what the view shows.
        const QImage plain = p.Label()->pixmap().toImage();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&p, &enter);
        p.DisplayButton(CGeometryPainter::DISPLAY_ALL)->click();
        EXPECT_EQ(p.DisplayGeometriesMode(), 2u);
        const QImage veiled = p.Label()->pixmap().toImage();
        EXPECT_NE(veiled, plain);
        // Once all shapes are shown, the view's centre has a red of at most 127.
        EXPECT_LE(qRed(veiled.pixel(veiled.width() / 2, veiled.height() / 2)), 127);
    });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(m_Painter.Refresh()) << "closed";
}

TEST_F(GeometryPainter, DeletingShape3Of5SelectsTheNew3AndNeinWritesNothing)
{
    for (unsigned i = 0; i < 5; ++i)
        SetSet(i, i == 2 ? 2.0f : 1.0f);
    Open([this](CGeometryPainter &p) {
        ASSERT_TRUE(p.Label()->Geometry(4)->IsInUse());
        // Update after Select makes index 3 the painter's selection, so the delete below acts on
        // it.
        p.Label()->Geometry(3)->Select(true);
        p.Update();
        // Deleting index 3 of 0..4 moves set 4 down to 3, clears slot 4 and leaves the lower sets
        // as they were. The selection stays at 3, which is now the old set 4.
        p.DeleteButton()->click();
        EXPECT_EQ(p.Label()->GetHighestUsedGeometry(), 3);
        EXPECT_EQ(p.Label()->GetSelectedGeometry(), 3);
        EXPECT_FLOAT_EQ(CentreX(3), 0.4f) << "set 4 moved down";
        EXPECT_EQ(Direction(4), 0.0f);
        EXPECT_EQ(Direction(2), 2.0f);
        const int written = m_iWritten;
        // With "Nein" the reset asks once and then leaves the picker alone: no write, and set 0 is
        // still positive.
        p.ResetButton()->click();
        EXPECT_EQ(m_Questions.size(), 1);
        EXPECT_EQ(m_iWritten, written);
        EXPECT_EQ(Direction(0), 1.0f);
        // Duplicating centres the copy at the lowest unused index.
        p.DuplicateButton()->click();
        // Index 4 has been free since the delete, so the copy lands there, centred at x 0.5 rather
        // than at the original's 0.4.
        EXPECT_EQ(p.Label()->GetSelectedGeometry(), 4);
        EXPECT_EQ(CentreX(4), 0.5f);
    });
    EXPECT_EQ(m_Questions.value(0), QStringLiteral("Sollen alle Geometrien wirklich gelöscht werden?"));
}

TEST_F(GeometryPainter, ResetWithJaEmptiesThePicker)
{
    SetSet(0, 1.0f);
    Open(
        [this](CGeometryPainter &p) {
            p.ResetButton()->click();
            EXPECT_FALSE(p.Label()->IsGeometryInUse());
            EXPECT_EQ(Direction(0), 0.0f);
            EXPECT_EQ(m_iWritten, 1);
        },
        QStringLiteral("Ja"));
}

TEST_F(GeometryPainter, AllSlidersAreReadBackAndAFullBlockRefusesNewSets)
{
    // 32 sets make a full block, so adding and duplicating are refused while inverting the
    // selected set still works. The exponent 0.255 shows on slider 0 as 25.
    for (unsigned i = 0; i < 32; ++i)
        SetSet(i, 1.0f, 0.255f);
    Open([this](CGeometryPainter &p) {
        p.Label()->Geometry(5)->Select(true);
        p.Update();
        EXPECT_FALSE(p.AddPositiveButton()->isEnabled());
        EXPECT_FALSE(p.AddNegativeButton()->isEnabled());
        EXPECT_FALSE(p.DuplicateButton()->isEnabled());
        EXPECT_TRUE(p.InvertButton()->isEnabled());
        EXPECT_EQ(p.Slider(0)->GetValueInt(), 25);
        // Moving the sharpness slider also sets the exponent from its slider.
        p.Slider(1)->TriggerAction(QAbstractSlider::SliderSingleStepAdd);
        // A step on slider 1 writes every slider back. The exponent becomes slider 0's 25 / 100 =
        // 0.25 instead of the stored 0.255, and the sharpness rises above 0.5.
        const SGeometryData d = p.Label()->Geometry(5)->GetData();
        EXPECT_FLOAT_EQ(d.exponent, 0.25f);
        EXPECT_GT(d.sharpness, 0.5f);
        EXPECT_EQ(m_iWritten, 1) << "a finished slider step writes back";
    });
}

TEST_F(GeometryPainter, AWriteBackAskedForDuringOneFollowsIt)
{
    // The recalculation behind a write-back processes events; a shape
    // released meanwhile asks for the next write-back inside it.
    int depth = 0;
    int deepest = 0;
    int calls = 0;
    // Connected after the fixture's counter, this handler tracks how deep write-backs nest and
    // asks for another write-back from inside the first.
    QObject::connect(&m_Picker, &HDRPositionPicker::valueUpdated, [&] {
        ++depth;
        ++calls;
        deepest = std::max(deepest, depth);
        if (calls == 1)
            m_Painter.OnUpdateGeometry();
        --depth;
    });
    Open([](CGeometryPainter &p) { p.AddPositiveButton()->click(); });
    // Two write-backs arrive but never nest: the one asked for during the first runs after the
    // first has returned.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(deepest, 1);
}

TEST_F(GeometryPainter, EverySliderShowsItsWholeNameBesideItsValue)
{
    EXPECT_TRUE(Open([](CGeometryPainter &p) {
        const char *names[3] = {"Rundung", "Schärfe", "Stärke"};
        for (int i = 0; i < 3; ++i) {
            QLabel *name = nullptr;
            for (QLabel *label : p.Slider(i)->findChildren<QLabel *>())
                if (label->text() == QString::fromUtf8(names[i]))
                    name = label;
            const auto *value = p.Slider(i)->findChild<QSpinBox *>();
            ASSERT_TRUE(name && value) << names[i];
            // The name label may not be narrower than its text needs, and it must end left of the
            // spin box showing the value.
            EXPECT_GE(name->width(), name->sizeHint().width()) << names[i];
            EXPECT_LE(name->geometry().right(), value->x()) << names[i] << " lies under its value";
            EXPECT_GE(p.Slider(i)->width(), 200);
        }
    }));
}

} // namespace test_geometrypainter
