/*
 * Tests for the _hlp helpers: ranged values, points and rectangles that clamp every assignment to
 * their range, the mapping of a relative rectangle into pixel coordinates, the rounding, cycling,
 * clamping and interpolation functions, the array and string helpers, and a buffer that only
 * grows. Each test builds its objects locally and checks them through their accessors and Qt
 * conversions, so the tests share no state and can run in any order.
 */
#include "gui/base/AK_Global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace _hlp;

// Ranged values, points and rectangles stay inside their ranges; ranges are
// set before values; extents are exclusive and never negative.
TEST(HlpRanged, ValuesPointsAndRectanglesKeepToTheirRanges)
{
    SRangedValue<int> v;
    v = 5;
    // An assignment before any SetRange is clamped into the default range, so the 5 is lost.
    EXPECT_EQ(v.Get(), 0) << "the default range is [0, 0]";
    v.SetRange(SRange<int>(0, 10));
    // 15 lies above the new maximum 10 and is stored as 10; the -3 below is stored as 0.
    v = 15;
    EXPECT_EQ(v.Get(), 10);
    v = -3;
    EXPECT_EQ(v.Get(), 0);
    v = 8;
    v.SetRange(SRange<int>(0, 4));
    EXPECT_EQ(static_cast<int>(v), 4) << "narrowing re-clamps at once";

    // SRange keeps its bounds in the order given and does not swap 9 and 2.
    SRange<int> unordered(9, 2);
    EXPECT_EQ(unordered.Min(), 9);
    EXPECT_EQ(unordered.Max(), 2);

    SRangedPoint<int> p;
    p.SetRange(0, 100, 0, 50);
    // Each axis clamps on its own: x 120 becomes 100 and y -4 becomes 0.
    p.Set(120, -4);
    EXPECT_EQ(QPoint(p), QPoint(100, 0));
    SRangedPoint<int> q;
    q.SetRange(0, 1000, 0, 1000);
    q.Set(100, 0);
    // p and q have different ranges but the same value (100, 0), and only the value takes part in
    // the comparison.
    EXPECT_TRUE(p == q) << "points compare values only";

    SRangedRect<int> r;
    r.SetRange(SRange<int>(0, 100), SRange<int>(0, 100));
    // The right edge 4 lies left of the left edge 10; the corners are kept as given, but Width
    // reports 0 rather than a negative extent.
    r.Set(10, 20, 4, 60);
    EXPECT_EQ(r.Width(), 0);
    EXPECT_TRUE(r.IsEmpty());
    // The QRect conversion passes both corners through unchanged, even for this inverted
    // rectangle.
    EXPECT_EQ(QRect(r).topLeft(), QPoint(10, 20));
    EXPECT_EQ(QRect(r).bottomRight(), QPoint(4, 60));

    r.Set(10, 20, 70, 60);
    // Width is Right minus Left, 70 - 10 = 60, and Height is 60 - 20 = 40.
    EXPECT_EQ(r.Width(), 60);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(QRect(r).width(), 61) << "Qt's width counts both corners";
    const SRangedRect<int> before = r;
    // InheritRange makes the current corners the range, x [10, 70] and y [20, 60], so Maximise
    // then leaves the rectangle equal to before.
    r.InheritRange();
    r.Maximise();
    EXPECT_TRUE(r == before);
    EXPECT_EQ(r.GetXRange().Min(), 10);
    EXPECT_EQ(r.GetYRange().Max(), 60);

    SRangedRect<int> other;
    // CopyRange takes r's ranges, so the Set below clamps (0, 0, 500, 500) to (10, 20, 70, 60).
    other.CopyRange(r);
    other.Set(0, 0, 500, 500);
    EXPECT_EQ(other.Left(), 10);
    EXPECT_EQ(other.Bottom(), 60);

    SRangedRectRel rel;
    // The relative variants use the range [0, 1]: -1 becomes 0 and 2 becomes 1, while 0.25 and 0.5
    // stay. The point and value below clamp the same way.
    rel.Set(-1.0f, 0.25f, 2.0f, 0.5f);
    EXPECT_EQ(rel.Left(), 0.0f);
    EXPECT_EQ(rel.Right(), 1.0f);
    SRangedPointRel rp(1.5f, 0.3f);
    EXPECT_EQ(rp.X(), 1.0f);
    EXPECT_EQ(rp.Y(), 0.3f);
    SRangedValueRel rv(-0.5f);
    EXPECT_EQ(rv.Get(), 0.0f);
}

TEST(HlpRanged, CombineRectsMapsARelativeWindowIntoPixels)
{
    SRangedRect<int> picture;
    picture.SetRange(SRange<int>(0, 1000), SRange<int>(0, 1000));
    picture.Set(100, 50, 300, 250);
    SRangedRectRel window;
    window.Set(0.25f, 0.5f, 0.75f, 1.0f);
    // Worked numbers: the picture spans 200 px from (100, 50). Left = 100 + 0.25 * 200 = 150, top
    // = 50 + 0.5 * 200 = 150, right = 100 + 0.75 * 200 = 250, bottom = 50 + 1.0 * 200 = 250. The
    // result keeps the picture's ranges.
    const SRangedRect<int> out = CombineRects(picture, window);
    EXPECT_EQ(out.Left(), 150);
    EXPECT_EQ(out.Top(), 150);
    EXPECT_EQ(out.Right(), 250);
    EXPECT_EQ(out.Bottom(), 250);
    EXPECT_EQ(out.GetXRange().Max(), 1000);
    EXPECT_EQ(out.GetYRange().Min(), 0);

    // Halves round away from zero.
    SRangedRectRel third;
    // 0.0025 * 200 = 0.5, so the left edge falls halfway between 100 and 101 and rounds to 101.
    third.Set(0.0025f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(CombineRects(picture, third).Left(), 101);
}

TEST(HlpNumeric, EdgeCasesOfTheNumericHelpers)
{
    // Without a digit count MathRound returns an integer and rounds halves away from zero for both
    // signs.
    EXPECT_EQ(MathRound(2.5f), 3);
    EXPECT_EQ(MathRound(-2.5f), -3);
    EXPECT_EQ(MathRound(2.49f), 2);
    // With a digit count it rounds to that many decimals: 2.449 gives 2.4 and -2.46 gives -2.5.
    EXPECT_FLOAT_EQ(MathRound(2.449f, 1), 2.4f);
    EXPECT_FLOAT_EQ(MathRound(-2.46f, 1), -2.5f);
    // Nine decimals leave 1.5 as it is, and zero decimals round it to 2.
    EXPECT_EQ(MathRound(1.5f, 9), 1.5f);
    EXPECT_EQ(MathRound(1.5f, 0), 2.0f);
    // MathCycle rises from the first value to the second and falls back over one period: 0.25
    // gives the halfway value 100, 0.5 the peak 200, and 1.0 or any whole number such as 7 the
    // start value 0.
    EXPECT_EQ(MathCycle(0, 200, 0.25f), 100);
    EXPECT_EQ(MathCycle(0, 200, 0.5f), 200);
    EXPECT_EQ(MathCycle(0, 200, 1.0f), 0);
    EXPECT_EQ(MathCycle(0, 200, 7.0f), 0);
    // Colours cycle per channel, alpha included. At 0.25 red is 0 + 200 / 2 = 100, green 10 + 100
    // / 2 = 60, blue 20 + 200 / 2 = 120 and alpha 55 + 200 / 2 = 155.
    const QColor peak = MathCycle(QColor(0, 10, 20, 55), QColor(200, 110, 220, 255), 0.5f);
    EXPECT_EQ(peak, QColor(200, 110, 220, 255));
    const QColor quarter = MathCycle(QColor(0, 10, 20, 55), QColor(200, 110, 220, 255), 0.25f);
    EXPECT_EQ(quarter, QColor(100, 60, 120, 155));
    // 500 of a 2000 maximum gives 0.25 and 0 gives 0. 3000, beyond the maximum, gives 1 when the
    // third argument is 0 but 0 when it is 0.5.
    EXPECT_EQ(MathLimitToMax(3000.0f, 2000.0f, 0.0f), 1.0f);
    EXPECT_EQ(MathLimitToMax(3000.0f, 2000.0f, 0.5f), 0.0f);
    EXPECT_EQ(MathLimitToMax(0.0f, 2000.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(MathLimitToMax(500.0f, 2000.0f, 0.0f), 0.25f);
    // The second size's aspect is fitted into the first. A 400x100 box with a 2:1 aspect gives
    // 200x100, and a 100x400 box gives 100x50. A zero target width returns the box unchanged.
    EXPECT_EQ(MathAdjustAspect(QSizeF(400, 100), QSizeF(200, 100)), QSizeF(200, 100));
    EXPECT_EQ(MathAdjustAspect(QSizeF(100, 400), QSizeF(200, 100)), QSizeF(100, 50));
    EXPECT_EQ(MathAdjustAspect(QSizeF(100, 400), QSizeF(0, 100)), QSizeF(100, 400));

    EXPECT_EQ(MathClamp(10, 0, 10), 10);
    EXPECT_EQ(MathClamp(-1, 0, 10), 0);
    EXPECT_EQ(MathClamp(1.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(MathClamp(NAN, 0.0f, 1.0f))) << "a NaN comes back unchanged";
    // 10 + 0.55 * 10 = 15.5 truncates to 15; the factor is clamped to [0, 1], so 2 gives 20 and -1
    // gives 10.
    EXPECT_EQ(MathLerp(10, 20, 0.55f), 15) << "the product truncates";
    EXPECT_EQ(MathLerp(10, 20, 2.0f), 20);
    EXPECT_EQ(MathLerp(10, 20, -1.0f), 10);
    EXPECT_FLOAT_EQ(MathLerp(1.0f, 3.0f, 0.25f), 1.5f);
    // MathPos is the inverse: (3 - 2) / (4 - 2) = 0.5, and a value beyond the end is clamped to 1.
    EXPECT_FLOAT_EQ(MathPos(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(MathPos(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(MathPos(3.0f, 3.0f, 3.0f), 0.0f) << "an empty span gives 0";
    EXPECT_EQ(MathPos(3.0f, 3.0f, 5.0f), 0.0f);
    EXPECT_EQ(MathMin(3u, 7u), 3u);
    EXPECT_EQ(MathMax(-1, -4), -1);
    EXPECT_EQ(MathAbs(-6), 6);

    int a = 1;
    int b = 2;
    // Swap takes pointers, so a and b become 2 and 1.
    Swap(&a, &b);
    EXPECT_EQ(a * 10 + b, 21);
    float grid[3][4];
    // ArrFill deduces the array's extent and fills every element, down to the last one of a
    // two-dimensional array.
    ArrFill(grid, 2.5f);
    EXPECT_EQ(grid[2][3], 2.5f);
    unsigned short row[5];
    ArrFill(row, static_cast<unsigned short>(9));
    EXPECT_EQ(row[4], 9);

    char text[8];
    // "42-abcdefgh" has 11 characters; the 8-byte buffer keeps the first 7 and the terminator.
    StrPrintF(text, sizeof(text), "%d-%s", 42, "abcdefgh");
    EXPECT_STREQ(text, "42-abcd") << "cut to the buffer, terminated";
}

TEST(HlpGrowingBuffer, GrowsOnlyAndZeroesNewStorage)
{
    CGrowingBuffer<unsigned int> buffer;
    EXPECT_FALSE(buffer.IsCreated());
    // A buffer that was never created converts to a null pointer.
    EXPECT_EQ(static_cast<unsigned int *>(buffer), nullptr);
    // Create(100) allocates 100 elements, all zeroed.
    unsigned int *first = buffer.Create(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[99], 0u);
    first[7] = 1234;
    EXPECT_EQ(buffer.Create(10), first) << "a smaller request keeps the storage";
    EXPECT_EQ(buffer.Size(), 100u);
    EXPECT_EQ(first[7], 1234u) << "and its contents";
    // Growing to 200 gives storage that is zeroed throughout, so the 1234 at index 7 is not
    // carried over.
    unsigned int *grown = buffer.Create(200);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(buffer.Size(), 200u);
    for (unsigned int i = 0; i < 200; ++i)
        ASSERT_EQ(grown[i], 0u);
    // A conversion to another element type yields the same address.
    auto *bytes = static_cast<unsigned char *>(buffer);
    EXPECT_EQ(static_cast<void *>(bytes), static_cast<void *>(grown));
    buffer.Destroy();
    EXPECT_FALSE(buffer.IsCreated());
    EXPECT_EQ(buffer.Size(), 0u);
    // Create(0) allocates nothing and leaves the buffer uncreated.
    EXPECT_EQ(buffer.Create(0), nullptr);
    EXPECT_FALSE(buffer.IsCreated());

    CGrowingBuffer<unsigned short> words;
    ASSERT_NE(words.Create(3), nullptr);
    // Size counts elements, so three unsigned shorts are 6 bytes and the memset reaches index 2.
    std::memset(static_cast<void *>(words), 0xFF, 6);
    EXPECT_EQ(static_cast<unsigned short *>(words)[2], 0xFFFF);
}
