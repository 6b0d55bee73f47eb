// Clone stencils and their collection: slider conversions, clamping, the
// order by radius, adding, deleting and selecting, hover and grab order,
// dragging, and the automatic source search with its re-search and failures.

#include "engine/MP_calc.h"
#include "model/stencils.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A view that shows the picture at a fixed place: 10 view pixels a picture
// pixel, from (20, 10).
class CFakeStencilView : public IStencilView
{
public:
    // Scales a relative radius by the shorter side of the view area. With the fixture's 80 x 60
    // picture that side is 600 view pixels, so 0.05 becomes 30 and 0.02 becomes 12.
    float RadiusRelToRadius(float radius) const override
    {
        return radius * static_cast<float>(std::min(AreaWidth(), AreaHeight()));
    }
    // Maps a relative position to view pixels, offset by (20, 10). The centre (0.5, 0.5) of an 80
    // x 60 picture lands at (420, 310).
    QPointF GetImagePos(const QPointF &rel) const override
    {
        return QPointF(20.0 + rel.x() * AreaWidth(), 10.0 + rel.y() * AreaHeight());
    }
    // Editing is on only when the smallest relative radius still spans at least 6 view pixels of
    // this area.
    bool IsStencilEditEnabled() const override { return RadiusRelToRadius(SStencilData::fRADIUS_REL_MIN) >= 6.0f; }
    bool ShowSources() const override { return m_bShowSources; }
    const SImageMetric &ImageMetric() const override { return m_Metric; }
    SStencilData NewStencilData() const override { return m_NewStencil; }
    // Counts change notices, so tests can check that an operation reported itself.
    void StencilsChanged() override { ++m_iChanged; }

    // Ten view pixels per picture pixel: 80 columns make an area 800 wide.
    double AreaWidth() const { return m_Metric.m_uWidth * 10.0; }
    double AreaHeight() const { return m_Metric.m_uHeight * 10.0; }

    // Set with a null pixel pointer gives sizes only, so the collection has nothing to search in.
    SImageMetric m_Metric;
    // Template for each added stencil; Add changes only its radius before each AddStencil.
    SStencilData m_NewStencil;
    bool m_bShowSources = false;
    int m_iChanged = 0;
};

class Stencils : public ::testing::Test
{
protected:
    // The ideal thread count is a global setting. It is saved here and set to 3 for every test,
    // and TearDown puts the saved value back so other suites see it unchanged.
    void SetUp() override
    {
        m_iThreads = MP_UI_GetIdealThreadCount();
        MP_UI_SetIdealThreadCount(3);
        // Sizes without pixels: nothing is searched.
        m_View.m_Metric.Set(nullptr, 80, 60);
    }
    void TearDown() override { MP_UI_SetIdealThreadCount(m_iThreads); }
    // A picture to search in, 80 x 60 of noise.
    void UsePicture() { m_View.m_Metric.Set(m_Noise.data(), 80, 60); }
    // Returns the index the new stencil ends up at once the collection has ordered it by radius. A
    // refused stencil returns 100, as the limit test shows.
    unsigned int Add(float x, float y, float radius)
    {
        m_View.m_NewStencil.m_fRadius = radius;
        return m_Stencils.AddStencil(QPointF(x, y));
    }
    float Radius(unsigned int i) const { return m_Stencils.GetStencilData(i).m_fRadius; }
    // The view pixel of a relative picture position.
    QPointF At(double x, double y) const { return m_View.GetImagePos(QPointF(x, y)); }
    // Passes the same point in both forms, view pixels and relative position; the collection's
    // hover and drag handling takes both.
    void Move(double x, double y, bool dragging)
    {
        m_Stencils.OnMouseMove(At(x, y), CImagePosRel(QPointF(x, y)), dragging);
    }

    testsupport::Picture m_Noise = testsupport::makeNoisePicture(80, 60, 7);
    CFakeStencilView m_View;
    // Members are built in declaration order, so m_View exists before the collection takes its
    // address.
    CStencilCollection m_Stencils{&m_View};
    int m_iThreads = 1;
};

} // namespace

TEST(StencilData, SliderPositionsAndRadii)
{
    // The slider spans radii 0.009 to 0.05 linearly and clamps outside that range. For example,
    // 0.025 lies 0.016 into the 0.041 span, while 0.001 and 0.2 pin to 0 and 1.
    const struct
    {
        float radius, percent;
    } cases[] = {{0.009f, 0.0f}, {0.05f, 1.0f}, {0.001f, 0.0f}, {0.2f, 1.0f}, {0.025f, 0.016f / 0.041f}};
    for (const auto &c : cases)
        EXPECT_NEAR(SStencilData::RadiusRelToPercent(c.radius), c.percent, 1e-6f) << c.radius;
    // 0.009 + 0.5 * 0.041 = 0.0295; a NaN percent falls to the low end just like a negative one.
    EXPECT_FLOAT_EQ(SStencilData::PercentToRadiusRel(0.5f), 0.0295f);
    EXPECT_FLOAT_EQ(SStencilData::PercentToRadiusRel(-1.0f), 0.009f);
    EXPECT_FLOAT_EQ(SStencilData::PercentToRadiusRel(std::numeric_limits<float>::quiet_NaN()), 0.009f);
    EXPECT_FLOAT_EQ(SStencilData::PercentToRadiusRel(7.0f), 0.05f);
    // A default stencil searches for its source, has radius 0.025 and sits at the picture's
    // centre.
    const SStencilData d;
    EXPECT_TRUE(d.m_bBestMatch);
    EXPECT_EQ(d.m_fRadius, 0.025f);
    EXPECT_EQ(d.m_DstPos, QPointF(0.5, 0.5));
}

TEST_F(Stencils, AnEmptyCollection)
{
    EXPECT_EQ(m_Stencils.GetNumStencils(), 0u);
    // Reads past the end return default data instead of failing, even at index 4711.
    EXPECT_EQ(m_Stencils.GetStencilData(0).m_fRadius, 0.025f);
    EXPECT_EQ(m_Stencils.GetStencilData(4711).m_DstPos, QPointF(0.5, 0.5));
    EXPECT_EQ(m_Stencils.GetStencilRawData().m_uCount, 0u);
    // Selection calls on an empty collection select nothing and return false.
    m_Stencils.SelectOther(CStencilCollection::NONE, true);
    EXPECT_FALSE(m_Stencils.IsSelected());
    EXPECT_FALSE(m_Stencils.Select(0));
    EXPECT_FALSE(m_Stencils.Select(100));
    EXPECT_FALSE(m_Stencils.UpdateStencilData(0, true));
}

TEST_F(Stencils, LargerStencilsComeFirstAndTheNewOneIsFound)
{
    // Stencils are ordered by radius, largest first. 0.01 starts at 0, then 0.03 takes index 0 in
    // front of it, and 0.02 slots between them at 1.
    EXPECT_EQ(Add(0.1f, 0.1f, 0.01f), 0u);
    EXPECT_EQ(Add(0.5f, 0.5f, 0.03f), 0u) << "the larger stencil moves in front";
    EXPECT_EQ(Add(0.9f, 0.9f, 0.02f), 1u);
    EXPECT_EQ(Radius(0), 0.03f);
    EXPECT_EQ(Radius(1), 0.02f);
    EXPECT_EQ(Radius(2), 0.01f);
    const SStencilRawData &raw = m_Stencils.GetStencilRawData();
    ASSERT_EQ(raw.m_uCount, 3u);
    // The raw arrays follow the same order, so index 1 is the 0.02 stencil placed at 0.9.
    EXPECT_EQ(raw.m_afDstX[1], 0.9f);
    EXPECT_EQ(raw.m_afRadius[2], 0.01f);

    // r1 > r2 > r3 > r4; the first resized below r4 goes last.
    Add(0.3f, 0.3f, 0.015f);
    // The order is now 0.03, 0.02, 0.015, 0.01. Shrinking the front stencil to 0.012 and sorting
    // moves it between 0.015 and 0.01.
    SStencilData first = m_Stencils.GetStencilData(0);
    first.m_fRadius = 0.012f;
    m_Stencils.SetStencilData(0, first);
    m_Stencils.SortStencils();
    EXPECT_EQ(Radius(0), 0.02f);
    EXPECT_EQ(Radius(1), 0.015f);
    EXPECT_EQ(Radius(2), 0.012f);
    EXPECT_EQ(Radius(3), 0.01f);
}

TEST_F(Stencils, TheHundredAndFirstIsRefused)
{
    for (int i = 0; i < 100; ++i)
        ASSERT_LT(Add(0.5f, 0.5f, 0.025f), 100u);
    // The 101st stencil is refused and the returned index equals the count, 100. Although it is
    // larger, the refused 0.04 stencil did not push in front.
    EXPECT_EQ(Add(0.2f, 0.2f, 0.04f), 100u);
    EXPECT_EQ(m_Stencils.GetNumStencils(), 100u);
    EXPECT_EQ(Radius(0), 0.025f);
}

TEST_F(Stencils, DeletingSelectsThePreviousOrTheLast)
{
    Add(0.1f, 0.1f, 0.03f);
    Add(0.2f, 0.2f, 0.02f);
    Add(0.3f, 0.3f, 0.01f);
    // Radii are 0.03, 0.02, 0.01. Deleting index 0 leaves no previous stencil, so the selection
    // goes to the last one, index 1.
    ASSERT_TRUE(m_Stencils.Select(0));
    m_Stencils.DeleteSelected();
    EXPECT_EQ(m_Stencils.GetNumStencils(), 2u);
    EXPECT_EQ(Radius(0), 0.02f);
    EXPECT_EQ(m_Stencils.SelectedIdx(), 1u);
    // Deleting index 1 now selects the stencil before it, index 0.
    m_Stencils.DeleteSelected();
    EXPECT_EQ(m_Stencils.SelectedIdx(), 0u);
    EXPECT_EQ(Radius(0), 0.02f);
    EXPECT_GE(m_View.m_iChanged, 2);
    // Next and previous wrap around the stencils that exist.
    Add(0.5f, 0.5f, 0.01f);
    // The first argument is the starting point. Going next from 1 of two stencils wraps to 0, and
    // going backward from NONE lands on the last, 1.
    m_Stencils.SelectOther(1, true);
    EXPECT_EQ(m_Stencils.SelectedIdx(), 0u);
    m_Stencils.SelectOther(CStencilCollection::NONE, false);
    EXPECT_EQ(m_Stencils.SelectedIdx(), 1u);
}

TEST_F(Stencils, UpdateKeepsDestinationsOnThePictureAndSourcesInside)
{
    SStencilData d;
    d.m_fRadius = 0.2f;
    d.m_DstPos = QPointF(1.7, -0.3);
    d.m_SrcPos = QPointF(0.0, 1.0);
    m_Stencils.SetStencilData(0, d);
    // Radius 0.2 is clamped to the slider's top value, 0.05. The destination is clamped to the
    // picture: x to its last column, 79/80, and y to 0.
    m_Stencils.UpdateAll();
    // On 80 x 60 the radius is 0.05 * 60 = 3 pixels, which is 0.0375 of the width and 0.05 of the
    // height. The source (0, 1) is therefore pulled in to (0.0375, 0.95).
    const SStencilData wide = m_Stencils.GetStencilData(0);
    EXPECT_EQ(wide.m_fRadius, 0.05f);
    EXPECT_EQ(wide.m_DstPos, QPointF(79.0f / 80.0f, 0.0));
    // Landscape: the radius counts along the height.
    EXPECT_EQ(wide.m_SrcPos, QPointF(0.05f * 60.0f / 80.0f, 1.0f - 0.05f));
    // Portrait: along the width.
    m_View.m_Metric.Set(nullptr, 60, 80);
    m_Stencils.SetStencilData(0, d);
    m_Stencils.UpdateAll();
    // On 60 x 80 the same 3 pixels are 0.05 of the width and 3/80 = 0.0375 of the height.
    EXPECT_EQ(m_Stencils.GetStencilData(0).m_SrcPos, QPointF(0.05f, 1.0f - 0.05f * 60.0f / 80.0f));
}

TEST_F(Stencils, HoverPrefersTheSelectedThenTheSmallerAndPressGrabsTheDestination)
{
    m_View.m_bShowSources = true;
    Add(0.5f, 0.5f, 0.05f);  // 30 view pixels
    Add(0.52f, 0.5f, 0.02f); // 12 view pixels, drawn on top
    // The big stencil's source moves to 0.2, so only destinations lie under the pointer.
    SStencilData big = m_Stencils.GetStencilData(0);
    big.m_SrcPos = QPointF(0.2, 0.5);
    m_Stencils.SetStencilData(0, big);
    // At 0.51 the pointer sits at view x 428, 8 pixels from both centres (420 and 436), so it is
    // inside both circles.
    Move(0.51, 0.5, false);
    EXPECT_EQ(m_Stencils.MouseOverIdx(), 1u) << "the smaller, later stencil";
    ASSERT_TRUE(m_Stencils.Select(0));
    Move(0.51, 0.5, false);
    EXPECT_EQ(m_Stencils.MouseOverIdx(), 0u) << "the selected one first";

    // A press grabs only while nothing is selected; the destination wins.
    m_Stencils.Deselect();
    SStencilData small = m_Stencils.GetStencilData(1);
    small.m_SrcPos = QPointF(0.52, 0.5);
    m_Stencils.SetStencilData(1, small);
    Move(0.52, 0.5, false);
    ASSERT_EQ(m_Stencils.MouseOverIdx(), 1u);
    // The small stencil's source lies exactly on its destination and hover names the source. Even
    // so, the press below selects the destination.
    EXPECT_EQ(m_Stencils.Slot(1).MouseOverElement(), CStencilElement::eSource);
    m_Stencils.OnMousePress(1, QPointF(0.52, 0.5), true);
    EXPECT_TRUE(m_Stencils.Slot(1).Destination().IsSelected());
    EXPECT_FALSE(m_Stencils.Slot(1).Source().IsSelected());
    // Dragging the destination moves it alone, by the grab offset.
    Move(0.6, 0.4, true);
    EXPECT_NEAR(m_Stencils.GetStencilData(1).m_DstPos.x(), 0.6, 1e-6);
    EXPECT_EQ(m_Stencils.GetStencilData(1).m_SrcPos, QPointF(0.52, 0.5));
    // Moving a destination keeps the source's search flag.
    EXPECT_TRUE(m_Stencils.GetStencilData(1).m_bBestMatch);
}

TEST_F(Stencils, ADraggedSourceLosesItsSearchAndStaysPut)
{
    UsePicture();
    m_View.m_bShowSources = true;
    Add(0.3f, 0.3f, 0.05f);
    const QPointF found = m_Stencils.GetStencilData(0).m_SrcPos;
    ASSERT_TRUE(m_Stencils.GetStencilData(0).m_bBestMatch);
    ASSERT_NE(found, QPointF(0.5, 0.5)) << "the search placed the source";
    // Grab the source off its centre and drag it.
    Move(found.x() + 0.01, found.y(), false);
    m_Stencils.OnMousePress(m_Stencils.MouseOverIdx(), QPointF(found.x() + 0.01, found.y()), true);
    ASSERT_TRUE(m_Stencils.Slot(0).Source().IsSelected());
    Move(0.81, 0.7, true);
    const SStencilData dragged = m_Stencils.GetStencilData(0);
    EXPECT_FALSE(dragged.m_bBestMatch);
    // The 0.01 grab offset carries over: the pointer at 0.81 puts the source centre at 0.80.
    // Dragging also clears the search flag.
    EXPECT_NEAR(dragged.m_SrcPos.x(), 0.8, 1e-6);
    // Without the flag no search moves it again, even when its destination moves.
    SStencilData moved = dragged;
    moved.m_DstPos = QPointF(0.6, 0.2);
    m_Stencils.SetStencilData(0, moved);
    m_Stencils.UpdateStencilData(0, false);
    EXPECT_EQ(m_Stencils.GetStencilData(0).m_SrcPos, dragged.m_SrcPos);
}

TEST_F(Stencils, ADestinationOverASourceSendsThatStencilSearching)
{
    UsePicture();
    Add(0.2f, 0.2f, 0.03f);
    Add(0.8f, 0.8f, 0.02f);
    const QPointF firstSource = m_Stencils.GetStencilData(0).m_SrcPos;
    // The second destination onto the first stencil's source.
    SStencilData second = m_Stencils.GetStencilData(1);
    second.m_DstPos = firstSource;
    m_Stencils.SetStencilData(1, second);
    // Moving the second destination onto the first source makes the two stencils collide.
    ASSERT_TRUE(m_Stencils.Slot(0).DetectCollision(m_Stencils.Slot(1)));
    // Updating stencil 1 sends stencil 0, whose flag is set, into a new search. That search moves
    // its source off the collision.
    m_Stencils.UpdateStencilData(1, false);
    const SStencilData first = m_Stencils.GetStencilData(0);
    EXPECT_TRUE(first.m_bBestMatch);
    EXPECT_NE(first.m_SrcPos, firstSource);
    EXPECT_FALSE(m_Stencils.Slot(0).DetectCollision(m_Stencils.Slot(1)));

    // A source placed by hand stays where it is.
    SStencilData byHand = m_Stencils.GetStencilData(0);
    byHand.m_bBestMatch = false;
    m_Stencils.SetStencilData(0, byHand);
    second.m_DstPos = byHand.m_SrcPos;
    m_Stencils.SetStencilData(1, second);
    // This is the same collision again, but with the flag cleared stencil 0's source stays put.
    m_Stencils.UpdateStencilData(1, false);
    EXPECT_EQ(m_Stencils.GetStencilData(0).m_SrcPos, byHand.m_SrcPos);
}

TEST_F(Stencils, AFailedSearchClearsTheFlagAndKeepsTheSource)
{
    UsePicture();
    SStencilData outside;
    outside.m_DstPos = QPointF(1.5, 0.5); // no stencil there: the search refuses it
    outside.m_SrcPos = QPointF(0.4, 0.6);
    m_Stencils.SetStencilData(0, outside);
    // Taken before the update, so exactly one change notice can be counted.
    const int changed = m_View.m_iChanged;
    // The update returns true even though the search failed. The flag drops and the source stays
    // at (0.4, 0.6).
    EXPECT_TRUE(m_Stencils.UpdateStencilData(0, true));
    const SStencilData after = m_Stencils.GetStencilData(0);
    EXPECT_FALSE(after.m_bBestMatch);
    EXPECT_EQ(after.m_SrcPos, QPointF(0.4, 0.6));
    EXPECT_EQ(m_View.m_iChanged, changed + 1);
}
