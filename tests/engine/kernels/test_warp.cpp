// Geometry warps: rotation, horizon, frame, the radial warps, perspective and
// the mirrors, with the worked values of their mappings.

#include "tests/engine/kernels/test_geometry_support.h"

#include "engine/imaging/blur.h"

#include <gtest/gtest.h>

namespace test_warp {

namespace {

using namespace geometrytest;

using Warps = GeometryKernelTest;

// A picture with a pixel on its centre: width 38, height 24, centre (19, 12).
constexpr int kEvenW = 38;
constexpr int kEvenH = 24;

std::unique_ptr<MP_Params> warpRecord(const char *name, std::initializer_list<std::pair<int, float>> sliders = {})
{
    auto p = defaultRecord(name);
    for (const auto &s : sliders)
        p->p[s.first][0] = s.second;
    return p;
}

TEST_F(Warps, MirrorsMoveStoredValuesAndUndoThemselves)
{
    const Picture source = makeNoisePicture(37, 23, 3);
    auto record = defaultRecord("MP_calcPixelXFlip");
    const Picture x = runKernel("MP_calcPixelXFlip", source, *record, 3);
    const Picture y = runKernel("MP_calcPixelYFlip", source, *record, 3);
    for (int row = 0; row < source.height; ++row)
        for (int col = 0; col < source.width; ++col)
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(x.at(source.width - 1 - col, row)[c], source.at(col, row)[c]);
                ASSERT_EQ(y.at(col, source.height - 1 - row)[c], source.at(col, row)[c]);
            }
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelXFlip", x, *record, 2), source), "");
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelYFlip", y, *record, 8), source), "");
    // One column, one row: nothing to mirror.
    const Picture column = makeNoisePicture(1, 9, 4);
    const Picture line = makeNoisePicture(9, 1, 5);
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelXFlip", column, *record), column), "");
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelYFlip", line, *record), line), "");
    // Layer settings and masks in the record play no part.
    auto masked = copyRecord(*record);
    setLayer(*masked, 0, 5.0f, 40.0f);
    maskEverythingOut(*masked, 1);
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelXFlip", source, *masked), x), "");
}

TEST_F(Warps, IdentityMappingsReturnThePictureUpToRounding)
{
    const Picture source = makeNoisePicture(37, 23, 8);
    const Picture expected = roundTripPicture(source);
    // Perspective at its defaults; Magnet at strength 0.5 with zoom 0, and
    // with size 0 (nothing displaced, the centre pixel included).
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelPerspective", source, *defaultRecord("MP_calcPixelPerspective")),
                              expected),
              "");
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelMagnet", source, *warpRecord("MP_calcPixelMagnet", {{0, 0.5f}})),
                              expected),
              "");
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelMagnet", source, *warpRecord("MP_calcPixelMagnet", {{1, 0.0f}})),
                              expected),
              "");
    // Any other strength moves pixels.
    EXPECT_NE(comparePictures(runKernel("MP_calcPixelMagnet", source, *warpRecord("MP_calcPixelMagnet", {{0, 0.55f}})),
                              expected),
              "");
}

TEST_F(Warps, RotationsAtTheirDefaultsKeepTheCentreAndResampleTheRest)
{
    const Picture source = makeNoisePicture(kEvenW, kEvenH, 9);
    for (const char *name : {"MP_calcPixelRotate", "MP_calcPixelHorizon", "MP_calcPixelTwirl"}) {
        const Picture out = runKernel(name, source, *defaultRecord(name), 2);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out.at(19, 12)[c], roundTrip(source.at(19, 12)[c])) << name;
        // 0.9995 of the distance: the corner pixel samples a mix with its
        // inner neighbours.
        EXPECT_NE(out.at(0, 0)[0], roundTrip(source.at(0, 0)[0])) << name;
    }
    // Twirl outside its circle only zooms, like Rotate at its defaults.
    const Picture rotated = runKernel("MP_calcPixelRotate", source, *defaultRecord("MP_calcPixelRotate"));
    const Picture twirled = runKernel("MP_calcPixelTwirl", source, *warpRecord("MP_calcPixelTwirl", {{0, 1.0f}, {1, 1.0f}}));
    const float radius = 24.0f * (1.0f + 0.001f) * 0.5f;
    int inside = 0;
    for (int y = 0; y < kEvenH; ++y)
        for (int x = 0; x < kEvenW; ++x) {
            const float d = std::hypot((float)x - 19.0f, (float)y - 12.0f);
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs((int)twirled.at(x, y)[c] - (int)rotated.at(x, y)[c]);
                // Positions equal up to float rounding: a step of the 14-bit
                // weights at most.
                if (d >= radius)
                    ASSERT_LE(diff, 10) << x << "," << y;
                else
                    inside += diff > 10;
            }
        }
    EXPECT_GT(inside, 0) << "the twist turns the inside of the circle";
}

TEST_F(Warps, RotateAndHorizonShareTheBufferRotation)
{
    const Picture source = makeNoisePicture(37, 23, 10);
    auto rotate = warpRecord("MP_calcPixelRotate", {{0, 0.3f}, {1, 0.6f}, {2, 0.2f}});
    rotate->p[3][0] = 0.4f;
    rotate->p[3][1] = 0.55f;
    Picture turned = source;
    ASSERT_EQ(MP_UI_RotateBuffer(37, 23, turned.data(), turned.data(), 0, 1.0f - 0.3f, 0.6f, 0.2f, 0.4f, 0.55f), 0);
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelRotate", source, *rotate, 3), turned), "");

    auto horizon = warpRecord("MP_calcPixelHorizon", {{0, 0.8f}, {1, 0.1f}});
    Picture levelled = source;
    ASSERT_EQ(MP_UI_RotateBuffer(37, 23, levelled.data(), levelled.data(), 0, (((0.8f - 0.5f) / -18.0f) + 1.0f) + 0.5f,
                                 0.5f, 0.1f, 0.5f, 0.5f),
              0);
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelHorizon", source, *horizon, 2), levelled), "");
}

// The row of a picture's centre of brightness (red channel).
double meanRow(const Picture &p)
{
    double sum = 0.0;
    double weighted = 0.0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            sum += p.at(x, y)[0];
            weighted += (double)y * p.at(x, y)[0];
        }
    return sum > 0.0 ? weighted / sum : -1.0;
}

TEST_F(Warps, TurnsGoTheWayTheSlidersSay)
{
    // One bright pixel left of and above the centre (19, 12).
    Picture source = makePicture(kEvenW, kEvenH, 0, 0, 0);
    uint16_t *spot = source.at(9, 12);
    spot[0] = spot[1] = spot[2] = 65535;
    // Both ends of "Winkel" turn by half a turn: the spot lands right of the centre.
    for (float p : {0.0f, 1.0f}) {
        const Picture out = runKernel("MP_calcPixelRotate", source, *warpRecord("MP_calcPixelRotate", {{0, p}}));
        EXPECT_GT(out.at(29, 12)[0], 30000) << p;
        EXPECT_EQ(out.at(9, 12)[0], 0) << p;
    }
    // A quarter turn clockwise on the screen (rows grow downwards): above.
    const Picture quarter = runKernel("MP_calcPixelRotate", source, *warpRecord("MP_calcPixelRotate", {{0, 0.75f}}));
    EXPECT_GT(quarter.at(19, 2)[0], 30000);
    // Horizon at its ends: 10 degrees either way, the spot moving up or down.
    const Picture up = runKernel("MP_calcPixelHorizon", source, *warpRecord("MP_calcPixelHorizon", {{0, 1.0f}}));
    const Picture down = runKernel("MP_calcPixelHorizon", source, *warpRecord("MP_calcPixelHorizon", {{0, 0.0f}}));
    // 10 pixels from the centre at 10 degrees: 1.7 rows off the centre row.
    EXPECT_NEAR(meanRow(up), 12.0 - 1.74, 0.3);
    EXPECT_NEAR(meanRow(down), 12.0 + 1.74, 0.3);
}

TEST_F(Warps, FrameShrinksIntoBlackAndBlendsItLikeAnyResult)
{
    const Picture source = makeNoisePicture(kEvenW, kEvenH, 12);
    // Zoom 0 at 50 % opacity: the surround is the picture at half brightness,
    // the centre the picture itself.
    auto record = warpRecord("MP_calcPixelAddFrame", {{0, 0.0f}});
    setLayer(*record, 2, 0.0f, 50.0f);
    const Picture out = runKernel("MP_calcPixelAddFrame", source, *record, 3);
    for (int c = 0; c < 3; ++c) {
        const float v = (float)source.at(0, 0)[c] * k;
        EXPECT_NEAR(out.at(0, 0)[c], (int)(65535.0f * (v * 0.5f)), 1);
        EXPECT_EQ(out.at(19, 12)[c], roundTrip(source.at(19, 12)[c]));
    }
    // At 100 % the surround is black; zoom 1 keeps every pixel inside.
    const Picture framed = runKernel("MP_calcPixelAddFrame", source, *warpRecord("MP_calcPixelAddFrame", {{0, 0.0f}}));
    EXPECT_EQ(framed.at(0, 0)[0] + framed.at(0, 0)[1] + framed.at(0, 0)[2], 0);
    EXPECT_EQ(framed.at(19, 12)[1], source.at(19, 12)[1]);
    const Picture full = runKernel("MP_calcPixelAddFrame", source, *warpRecord("MP_calcPixelAddFrame", {{0, 1.0f}}));
    for (size_t i = 0; i < full.pixels.size(); i += 3)
        ASSERT_GT(full.pixels[i] + full.pixels[i + 1] + full.pixels[i + 2], 0) << i / 3;
}

TEST_F(Warps, LensWarpsNeverReachOutsideThePicture)
{
    const Picture white = makePicture(37, 23, 65535, 65535, 65535);
    for (const char *name : {"MP_calcPixelLensCorrection", "MP_calcPixelChromaticMove"}) {
        const int positionRow = std::string(name) == "MP_calcPixelLensCorrection" ? 1 : 4;
        for (float strength : {0.0f, 0.2f, 1.0f}) {
            for (float pos : {0.0f, 0.5f, 1.0f}) {
                auto record = warpRecord(name, {{0, strength}});
                record->p[positionRow][0] = pos;
                record->p[positionRow][1] = 1.0f - pos;
                auto full = copyRecord(*record);
                forceFullWorker(*full, positionRow + 2);
                for (const MP_Params *r : {record.get(), full.get()}) {
                    const Picture out = runKernel(name, white, *r, 2);
                    EXPECT_EQ(comparePictures(out, white), "") << name << " " << strength << " " << pos;
                }
            }
        }
    }
    // The lens magnifies about the middle: a pixel near the edge shows what
    // lies nearer the middle.
    const Picture ramp = makeGradientPicture(37, 23);
    const Picture lens = runKernel("MP_calcPixelLensCorrection", ramp, *warpRecord("MP_calcPixelLensCorrection", {{0, 1.0f}}));
    EXPECT_GT(lens.at(0, 11)[0], ramp.at(0, 11)[0]);
    EXPECT_LT(lens.at(36, 11)[0], ramp.at(36, 11)[0]);
}

TEST_F(Warps, ChromaticShiftMagnifiesEachChannelByItsOwnFactor)
{
    // Equal offsets: one factor for all channels, so a grey picture stays grey.
    Picture grey = makeGradientPicture(37, 23);
    for (size_t i = 0; i < grey.pixels.size(); i += 3)
        grey.pixels[i + 1] = grey.pixels[i + 2] = grey.pixels[i];
    auto equal = warpRecord("MP_calcPixelChromaticMove", {{0, 0.6f}, {1, 0.4f}, {2, 0.4f}, {3, 0.4f}});
    const Picture out = runKernel("MP_calcPixelChromaticMove", grey, *equal, 3);
    for (size_t i = 0; i < out.pixels.size(); i += 3) {
        ASSERT_EQ(out.pixels[i], out.pixels[i + 1]) << i / 3;
        ASSERT_EQ(out.pixels[i], out.pixels[i + 2]) << i / 3;
    }
    // The defaults magnify red less than green and blue: fringes at the edges.
    const Picture fringed = runKernel("MP_calcPixelChromaticMove", grey, *defaultRecord("MP_calcPixelChromaticMove"));
    EXPECT_NE(fringed.at(0, 11)[0], fringed.at(0, 11)[1]);
    EXPECT_EQ(fringed.at(0, 11)[1], fringed.at(0, 11)[2]);
}

TEST_F(Warps, AirbagBulgesTheMiddle)
{
    const Picture ramp = makeGradientPicture(37, 23);
    // Exponent 1, zoom 0: each pixel samples about its own position.
    EXPECT_LE(maxDifference(runKernel("MP_calcPixelAirbag", ramp, *warpRecord("MP_calcPixelAirbag", {{0, 0.0f}})),
                            ramp),
              64);
    // Exponent 1.5 magnifies the middle: left of the centre the red ramp
    // (rising to the right) reads values nearer the centre.
    const Picture bulged = runKernel("MP_calcPixelAirbag", ramp, *warpRecord("MP_calcPixelAirbag", {{0, 1.0f}}));
    EXPECT_GT(bulged.at(12, 11)[0], ramp.at(12, 11)[0] + 500);
    EXPECT_LT(bulged.at(24, 11)[0], ramp.at(24, 11)[0] - 500);
    // The centre at a corner: distances up to 1.414 stay within the table.
    auto corner = warpRecord("MP_calcPixelAirbag", {{0, 1.0f}});
    corner->p[2][0] = 0.0f;
    corner->p[2][1] = 1.0f;
    runKernel("MP_calcPixelAirbag", ramp, *corner, 2);
}

} // namespace

} // namespace test_warp
