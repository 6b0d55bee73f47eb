// Turning, mirroring and cropping a picture in place, at both sizes.

#include "model/exposure.h"

#include "tests/model/test_model_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using modeltest::ModelTest;

namespace {

// Every value of every buffer differs; the manual maps count on from the
// pictures.
std::unique_ptr<CExposure> numberedPicture(int w, int h, int pw, int ph)
{
    // makeExposure provides the picture at w x h and the preview at pw x ph. The fills below cast
    // into 16 bits and wrap, giving each buffer a different arithmetic pattern.
    auto e = modeltest::makeExposure(w, h, pw, ph);
    for (int i = 0; i < w * h * 3; ++i)
        e->m_pusBuffer[i] = static_cast<uint16_t>(i * 7 + 1);
    for (int i = 0; i < w * h; ++i)
        e->m_psManualWeightMap[i] = static_cast<int16_t>(i * 3 - 1000);
    for (int i = 0; i < pw * ph * 3; ++i)
        e->m_pusPreviewBuffer[i] = static_cast<uint16_t>(i * 11 + 5);
    for (int i = 0; i < pw * ph; ++i)
        e->m_psPreviewManualWeightMap[i] = static_cast<int16_t>(i * 5 + 3);
    return e;
}

// Holds the four sizes and copies of the four buffers that geometry operations move. The defaulted
// == compares every member, vector contents included.
struct Snapshot
{
    int w, h, pw, ph;
    std::vector<uint16_t> picture, preview;
    std::vector<int16_t> manual, previewManual;
    bool operator==(const Snapshot &) const = default;
};

// Lengths are taken from the current sizes, so a snapshot after a rotation copies the buffers at
// their turned shape.
Snapshot snapshot(const CExposure &e)
{
    return {e.m_iWidth,
            e.m_iHeight,
            e.m_iPreviewWidth,
            e.m_iPreviewHeight,
            std::vector<uint16_t>(e.m_pusBuffer, e.m_pusBuffer + e.m_iWidth * e.m_iHeight * 3),
            std::vector<uint16_t>(e.m_pusPreviewBuffer, e.m_pusPreviewBuffer + e.m_iPreviewWidth * e.m_iPreviewHeight * 3),
            std::vector<int16_t>(e.m_psManualWeightMap, e.m_psManualWeightMap + e.m_iWidth * e.m_iHeight),
            std::vector<int16_t>(e.m_psPreviewManualWeightMap,
                                 e.m_psPreviewManualWeightMap + e.m_iPreviewWidth * e.m_iPreviewHeight)};
}

const uint16_t *pixel(const CExposure &e, int x, int y)
{
    // The picture is interleaved RGB, three samples per pixel, row-major from the top.
    return e.m_pusBuffer + (static_cast<size_t>(y) * e.m_iWidth + x) * 3;
}

// Adds nothing to ModelTest; it only names the geometry tests.
class ExposureGeometry : public ModelTest
{
};

} // namespace

TEST_F(ExposureGeometry, RotationsMoveEveryPixelWhereTheyShould)
{
    // 3 x 2: the top-left pixel becomes the top-right one of a 2 x 3 picture.
    auto e = numberedPicture(3, 2, 3, 2);
    const Snapshot before = snapshot(*e);
    e->RotateRight();
    ASSERT_EQ(e->m_iWidth, 2);
    ASSERT_EQ(e->m_iHeight, 3);
    EXPECT_EQ(e->m_iPreviewWidth, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // (x, y) -> (H - 1 - y, x)
            const uint16_t *moved = pixel(*e, 1 - y, x);
            EXPECT_EQ(std::vector<uint16_t>(moved, moved + 3),
                      std::vector<uint16_t>(&before.picture[(y * 3 + x) * 3], &before.picture[(y * 3 + x) * 3] + 3));
            // The turned manual map is 2 wide: row x, column 1 - y.
            EXPECT_EQ(e->m_psManualWeightMap[x * 2 + (1 - y)], before.manual[y * 3 + x]);
        }
    // RotateLeft after RotateRight must restore all four sizes and all four buffers exactly.
    e->RotateLeft();
    EXPECT_TRUE(snapshot(*e) == before);

    // RotateLeft: (x, y) -> (y, W - 1 - x); the top-left pixel ends bottom-left.
    e->RotateLeft();
    // With W = 3, (0, 0) goes to (0, 2).
    EXPECT_EQ(pixel(*e, 0, 2)[0], before.picture[0]);
    e->RotateRight();
    EXPECT_TRUE(snapshot(*e) == before);
}

TEST_F(ExposureGeometry, MirrorAndFlipTwiceRestoreAndTouchAllFourBuffers)
{
    // Odd sizes larger than the rotation's tiles.
    auto e = numberedPicture(131, 67, 37, 23);
    const Snapshot before = snapshot(*e);
    e->Mirror();
    // Mirror sends column 0 to column 130 in row 5; the blue sample is compared.
    EXPECT_EQ(pixel(*e, 130, 5)[2], before.picture[(5 * 131) * 3 + 2]);
    // The preview manual map is mirrored too: index 0 of the 37-wide preview moves to 36.
    EXPECT_EQ(e->m_psPreviewManualWeightMap[36], before.previewManual[0]);
    e->Mirror();
    EXPECT_TRUE(snapshot(*e) == before);
    e->Flip();
    // Flip sends row 0 to row 66 of the 67-row picture; the green sample is compared.
    EXPECT_EQ(pixel(*e, 4, 66)[1], before.picture[4 * 3 + 1]);
    // The preview moves too: its row 0 becomes row 22 of 23.
    EXPECT_EQ(e->m_pusPreviewBuffer[(22 * 37) * 3], before.preview[0]);
    e->Flip();
    EXPECT_TRUE(snapshot(*e) == before);
    // Four right turns must give back the original sizes and buffers.
    for (int i = 0; i < 4; ++i)
        e->RotateRight();
    EXPECT_TRUE(snapshot(*e) == before);
    // The automatic maps are left to the next merge.
    std::fill_n(e->m_pusWeightMap, 131 * 67, uint16_t(9));
    e->RotateRight();
    EXPECT_EQ(e->m_pusWeightMap[0], 9);
}

TEST_F(ExposureGeometry, WithoutMemoryNothingTurns)
{
    auto e = numberedPicture(5, 4, 5, 4);
    const Snapshot before = snapshot(*e);
    // The seam makes every allocation fail. The three operations are expected to leave all buffers
    // and sizes unchanged.
    CModelMemory::SetFailureSeam([](size_t) { return true; });
    e->RotateRight();
    e->Mirror();
    e->Flip();
    // An empty function switches the seam off again, so the snapshot and later tests allocate
    // normally.
    CModelMemory::SetFailureSeam({});
    EXPECT_TRUE(snapshot(*e) == before);
}

TEST_F(ExposureGeometry, ResizeCropsAndClearsThePreviewMap)
{
    auto e = numberedPicture(400, 300, 400, 300);
    const Snapshot before = snapshot(*e);
    uint16_t *previewBefore = e->m_pusPreviewBuffer;
    // The rectangle is left, top, right, bottom with the right and bottom edges excluded: 110 - 10
    // = 100 wide and 70 - 20 = 50 high.
    e->Resize(10, 20, 110, 70);
    ASSERT_EQ(e->m_iWidth, 100);
    ASSERT_EQ(e->m_iHeight, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            // New pixel (x, y) must equal old pixel (10 + x, 20 + y) of the 400-wide picture.
            ASSERT_EQ(pixel(*e, x, y)[0], before.picture[((20 + y) * 400 + 10 + x) * 3]) << x << "," << y;
            ASSERT_EQ(e->m_psManualWeightMap[y * 100 + x], before.manual[(20 + y) * 400 + 10 + x]);
        }
    // The preview shrinks within its allocation; its manual map is cleared.
    EXPECT_EQ(e->m_iPreviewWidth, 100);
    EXPECT_EQ(e->m_iPreviewHeight, 50);
    // The preview keeps the same allocation, because 100 x 50 fits into the former 400 x 300.
    EXPECT_EQ(e->m_pusPreviewBuffer, previewBefore);
    for (int i = 0; i < 100 * 50; ++i)
        ASSERT_EQ(e->m_psPreviewManualWeightMap[i], 0) << i;
}

TEST_F(ExposureGeometry, ResizeGrowsASmallPreviewAndRefusesEmptyRectangles)
{
    auto e = numberedPicture(400, 300, 40, 30);
    // The 40 x 30 preview grows to the 200 x 100 crop, and its manual map comes back zeroed.
    e->Resize(0, 0, 200, 100);
    EXPECT_EQ(e->m_iPreviewWidth, 200);
    EXPECT_EQ(e->m_iPreviewHeight, 100);
    for (int i = 0; i < 200 * 100; ++i)
        ASSERT_EQ(e->m_psPreviewManualWeightMap[i], 0) << i;

    const Snapshot before = snapshot(*e);
    // This rectangle has left equal to right, so it is empty.
    e->Resize(50, 50, 50, 80);  // empty
    e->Resize(90, 10, 20, 60);  // reversed
    // Left 300 is beyond the 200-wide picture left by the first crop.
    e->Resize(300, 0, 400, 50); // entirely outside
    EXPECT_TRUE(snapshot(*e) == before);
    // Reaching outside: cut to the picture.
    e->Resize(-20, 50, 1000, 1000);
    EXPECT_EQ(e->m_iWidth, 200);
    EXPECT_EQ(e->m_iHeight, 50);
    EXPECT_EQ(pixel(*e, 0, 0)[0], before.picture[(50 * 200) * 3]);
}
