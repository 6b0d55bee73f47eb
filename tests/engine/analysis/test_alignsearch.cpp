/*
 * Exercises the whole-picture alignment searches (translation, rotation, zoom, micro detail) and
 * the mesh alignment on synthetic pictures rendered from a smooth analytic scene. Each test
 * picture is built by mapping every pixel back to a scene point, so the true shift, angle or scale
 * is known exactly. Every search is fed the reference's smoothed threshold bitmap. Small wrappers
 * hide the long UI calls and gather the return code, before and after scores and the frame
 * rectangle into an Outcome. The return codes the tests rely on: 0 moved, -4 already congruent, -5
 * too little gain, -3 degenerate picture, -2 missing picture, -1 missing bitmap.
 */
#include "engine/MP_calc.h"
#include "engine/analysis/align.h"
#include "engine/analysis/alignsearch.h"
#include "engine/analysis/meshalign.h"
#include "engine/analysis/mtb.h"
#include "tests/support/testsupport.h"

#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using testsupport::Picture;

// Width and height shared by every test; the expected rectangles below are written in terms of
// them.
constexpr int kW = 160;
constexpr int kH = 120;

// A smooth scene with features of some 30 pixels, defined everywhere so that
// moved copies need no border rule; the three channels differ.
float scene(float x, float y)
{
    // The value stays in [0.05, 0.95] (0.5 ± 0.25 ± 0.2), so none of the three channel formulas in
    // render leaves 0..65535; channel 2, for example, spans 0.525 to 0.975.
    return 0.5f + 0.25f * std::sin(x * 0.21f + 2.0f * std::sin(y * 0.13f)) + 0.2f * std::cos(y * 0.17f - x * 0.05f);
}

// picture(x, y) = scene(source(x, y)).
Picture render(int w, int h, const std::function<void(float, float, float *, float *)> &source)
{
    Picture p = testsupport::makePicture(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sx = 0, sy = 0;
            // Inverse mapping: each destination pixel asks where it comes from in the scene, so
            // moved, rotated or zoomed pictures have no holes.
            source((float)x, (float)y, &sx, &sy);
            const float v = scene(sx, sy);
            uint16_t *px = p.at(x, y);
            // The cast truncates; v = 0.05 gives 3276 and v = 0.95 gives 62258.
            px[0] = (uint16_t)(65535.0f * v);
            px[1] = (uint16_t)(65535.0f * (0.9f * v + 0.05f));
            px[2] = (uint16_t)(65535.0f * (1.0f - 0.5f * v));
        }
    return p;
}

Picture reference()
{
    return render(kW, kH, [](float x, float y, float *sx, float *sy) { *sx = x; *sy = y; });
}

std::vector<uint8_t> referenceBitmap(const Picture &p)
{
    // One byte per pixel for the bitmap, plus a scratch buffer of the same size that the smoothing
    // pass needs.
    std::vector<uint8_t> bitmap((size_t)p.width * p.height), scratch(bitmap.size());
    MP_convertToMTB(p.data(), bitmap.data(), p.width, p.height, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, p.width, p.height, bitmap.data(), scratch.data());
    return bitmap;
}

struct Outcome
{
    // Sentinel defaults show which outputs a call never wrote; a rect still at -7, for instance,
    // means the rectangle was not touched.
    int result = 99;
    float before = -1.0f;
    float after = -1.0f;
    int rect[4] = {-7, -7, -7, -7};
};

Outcome scroll(const Picture &ref, Picture &picture, const std::vector<uint8_t> &bitmap, uint8_t *workspace = nullptr)
{
    Outcome o;
    // The picture is passed mutable because a successful search rewrites it in place with the
    // aligned result.
    o.result = MP_UI_buildAlignmentScroll(workspace, ref.data(), picture.data(), picture.width, picture.height,
                                          &o.before, 0.0f, 1.0f, &o.after, &o.rect[0], &o.rect[1], &o.rect[2],
                                          &o.rect[3], bitmap.data());
    return o;
}

Outcome rotate(const Picture &ref, Picture &picture, const std::vector<uint8_t> &bitmap, int mode)
{
    Outcome o;
    o.result = MP_UI_buildAlignmentRotate(1, nullptr, ref.data(), picture.data(), picture.width, picture.height,
                                          0.0f, 1.0f, 0.9f, mode, &o.before, &o.after, &o.rect[0], &o.rect[1],
                                          &o.rect[2], &o.rect[3], bitmap.data());
    return o;
}

Outcome zoom(const Picture &ref, Picture &picture, const std::vector<uint8_t> &bitmap, int mode)
{
    Outcome o;
    o.result = MP_UI_buildAlignmentZoom(1, nullptr, ref.data(), picture.data(), picture.width, picture.height,
                                        0.0f, 1.0f, 0.9f, mode, &o.before, &o.after, &o.rect[0], &o.rect[1],
                                        &o.rect[2], &o.rect[3], bitmap.data());
    return o;
}

// Every test starts at quality level 1 with the interpolation table of
// "Interpolation keine" (all weights 0: the table samplers take the nearest
// pixel), whatever ran before in the process; it ends with the level and the
// table the engine starts with.
class AlignSearch : public ::testing::Test
{
protected:
    // Nearest-pixel sampling makes the moved pixels exact copies, which is what the edge checks in
    // the translation test compare.
    void SetUp() override { setQuietly(1, 0); }
    void TearDown() override { setQuietly(1, 1); }
    static void setQuietly(unsigned level, int interpolation)
    {
        // Swallows the "Align Quality" line that setting the level logs, so tests that capture the
        // log see only their own output.
        testsupport::LogCapture quiet;
        MP_UI_SetAlignQualityValues(level);
        MP_UI_CalcZoomTable(interpolation);
    }
};

TEST_F(AlignSearch, CandidateAnglesAndScalesOfLevelOne)
{
    // Converts degrees to radians, the unit the angle function returns.
    const float degree = MP_PI / 180.0f;
    // At level 1 the angle grows with the square of the index, sign kept: 0.05° × v², e.g. 3 →
    // 0.45° and -10 → -5°.
    const struct { int v; float degrees; } angles[] = {{1, 0.05f}, {-1, -0.05f}, {2, 0.2f}, {3, 0.45f}, {-10, -5.0f}};
    for (const auto &a : angles)
        EXPECT_FLOAT_EQ(MP_alignRotationAngle(a.v, MP_align_rotate_anglesteps), a.degrees * degree) << a.v;
    // F = a(k): -1 gives 1.005, +1 0.995, ..., +-20 gives 0.9 and 1.1.
    const struct { int f; float scale; } scales[] = {{-1, 1.005f}, {1, 0.995f}, {-2, 1.01f}, {20, 0.9f}, {-20, 1.1f}};
    // Linear at level 1: scale = 1 − f/200, so positive f shrinks the picture.
    for (const auto &s : scales)
        EXPECT_FLOAT_EQ(MP_alignCoarseScale(s.f, MP_align_zoom_steps), s.scale) << s.f;
}

TEST_F(AlignSearch, IdenticalPictureIsAlreadyCongruent)
{
    const Picture ref = reference();
    const std::vector<uint8_t> bitmap = referenceBitmap(ref);
    // An exact copy, so every search must report -4 and leave the pixels untouched, which the last
    // check confirms.
    Picture p = ref;
    Outcome s = scroll(ref, p, bitmap);
    EXPECT_EQ(s.result, -4);
    EXPECT_GE(s.before, 0.99f);
    EXPECT_EQ(s.rect[0], 0);
    // On -4 the rectangle stays the full frame.
    EXPECT_EQ(s.rect[2], kW);
    EXPECT_EQ(rotate(ref, p, bitmap, 1).result, -4);
    EXPECT_EQ(zoom(ref, p, bitmap, 1).result, -4);
    EXPECT_EQ(MP_UI_buildAlignmentMicroDetail(nullptr, ref.data(), p.data(), kW, kH, 1, &s.before, &s.after,
                                              bitmap.data()),
              -4);
    EXPECT_EQ(testsupport::comparePictures(ref, p), "");
}

TEST_F(AlignSearch, TranslationFindsTheShiftAndReportsTheFrame)
{
    const Picture ref = reference();
    const std::vector<uint8_t> bitmap = referenceBitmap(ref);
    // picture(x + 5, y - 3) = reference(x, y)
    Picture p = render(kW, kH, [](float x, float y, float *sx, float *sy) { *sx = x - 5; *sy = y + 3; });
    const Picture original = p;
    // Eight bytes per pixel of caller workspace exercise the path with a supplied buffer; every
    // other call passes nullptr.
    std::vector<uint8_t> workspace((size_t)kW * kH * 8);
    Outcome o = scroll(ref, p, bitmap, workspace.data());
    ASSERT_EQ(o.result, 0);
    EXPECT_LT(o.before, 0.9f);
    EXPECT_GT(o.after, 0.97f);
    // The frame of the moved picture in reference coordinates: shifted by (-5, +3), so left -5,
    // top 3, right kW - 5, bottom kH + 3.
    EXPECT_EQ(o.rect[0], -5);
    EXPECT_EQ(o.rect[1], 3);
    EXPECT_EQ(o.rect[2], kW - 5);
    EXPECT_EQ(o.rect[3], kH + 3);
    // The moved picture: rows and columns past the edge repeat the edge.
    EXPECT_EQ(p.at(10, 10)[0], original.at(15, 7)[0]);
    // (kW - 1, 0) maps to (kW + 4, -3), which is clamped to the corner (kW - 1, 0).
    EXPECT_EQ(p.at(kW - 1, 0)[1], original.at(kW - 1, 0)[1]);
    // (kW - 3, kH - 1) maps to (kW + 2, kH - 4); x is clamped to kW - 1.
    EXPECT_EQ(p.at(kW - 3, kH - 1)[2], original.at(kW - 1, kH - 4)[2]);

    // Without the gain the search asks for, nothing changes: -5, after set.
    Picture q = original;
    // A required equality above 1 cannot be reached by any score. The next test's SetUp restores
    // level 1, which resets this global to 0.5.
    MP_def_pic_min_equality = 1.5f;
    o = scroll(ref, q, bitmap);
    EXPECT_EQ(o.result, -5);
    EXPECT_GT(o.after, 0.97f);
    // On -5 the frame is reported as the full picture.
    EXPECT_EQ(o.rect[2], kW);
    EXPECT_EQ(testsupport::comparePictures(original, q), "");
}

TEST_F(AlignSearch, RotationAndScaleAreFound)
{
    const Picture ref = reference();
    const std::vector<uint8_t> bitmap = referenceBitmap(ref);
    const float cx = kW * 0.5f;
    const float cy = kH * 0.5f;
    // 1.25° is exactly a level 1 candidate: 0.05° × 5².
    const float phi = 1.25f * MP_PI / 180.0f;
    // Both search modes must find the same transforms.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // picture(rotated (x, y)) = reference(x, y)
        Picture p = render(kW, kH, [&](float x, float y, float *sx, float *sy) {
            *sx = cx + (x - cx) * std::cos(phi) + (y - cy) * std::sin(phi);
            *sy = cy - (x - cx) * std::sin(phi) + (y - cy) * std::cos(phi);
        });
        Outcome o = rotate(ref, p, bitmap, mode);
        ASSERT_EQ(o.result, 0);
        EXPECT_GT(o.after, o.before + 0.05f);
        // Rotated corners leave invalid borders, so the frame must shrink inside the picture on
        // all four sides.
        EXPECT_GT(o.rect[0], 0);
        EXPECT_LT(o.rect[2], kW);
        EXPECT_GT(o.rect[1], 0);
        EXPECT_LT(o.rect[3], kH);

        // picture(centre + 1.02 ((x, y) - centre)) = reference(x, y)
        Picture z = render(kW, kH, [&](float x, float y, float *sx, float *sy) {
            *sx = cx + (x - cx) / 1.02f;
            *sy = cy + (y - cy) / 1.02f;
        });
        o = zoom(ref, z, bitmap, mode);
        ASSERT_EQ(o.result, 0);
        EXPECT_GT(o.after, o.before + 0.05f);
        // The zoomed frame loses at least one pixel at each side.
        EXPECT_GE(o.rect[0], 1);
        EXPECT_LE(o.rect[2], kW - 1);
    }
}

TEST_F(AlignSearch, SelfCongruenceAndPredictedDirection)
{
    const Picture ref = reference();
    const std::vector<uint8_t> bitmap = referenceBitmap(ref);
    const float cx = kW * 0.5f;
    const float cy = kH * 0.5f;
    MP_align_use_self_congruence = 1;
    MP_align_zoom_predict_direction = 1;
    Picture z = render(kW, kH, [&](float x, float y, float *sx, float *sy) {
        *sx = cx + (x - cx) / 1.02f;
        *sy = cy + (y - cy) / 1.02f;
    });
    // The zoomed picture's own bitmap, which the self-congruence option compares the reference
    // against.
    const std::vector<uint8_t> own = referenceBitmap(z);
    std::vector<int> table(30000);
    // Identity score: scale 1, centre of the picture, angle 0. With self-congruence on, the zoom
    // search's before score must equal this exactly.
    const float identity = MP_buildAlignmentZoomSingle(table.data(), bitmap.data(), own.data(), kW, kH, 1.0f, cx, cy, 0.0f);
    Outcome o = zoom(ref, z, bitmap, 1);
    ASSERT_EQ(o.result, 0);
    // Before is the identity score and after the best share of the search.
    EXPECT_EQ(o.before, identity);
    EXPECT_GT(o.after, o.before + 0.05f);
    EXPECT_LE(o.after, 1.0f);
}

TEST_F(AlignSearch, DegenerateAndMissingInput)
{
    const Picture ref = reference();
    const std::vector<uint8_t> bitmap = referenceBitmap(ref);
    Picture black = testsupport::makePicture(kW, kH, 0, 0, 0);
    Picture white = testsupport::makePicture(kW, kH, 65535, 65535, 65535);
    Picture grey = testsupport::makePicture(kW, kH, 30000, 30000, 30000);
    // All-black and all-white pictures are refused by every search with -3.
    EXPECT_EQ(scroll(ref, black, bitmap).result, -3);
    EXPECT_EQ(scroll(ref, white, bitmap).result, -3);
    // One tone: all three fractions equal, which only the translation refuses.
    EXPECT_EQ(scroll(ref, grey, bitmap).result, -3);
    // A flat grey passes the rotation's check even though the translation refuses it.
    EXPECT_NE(rotate(ref, grey, bitmap, 1).result, -3);
    EXPECT_EQ(rotate(ref, black, bitmap, 1).result, -3);
    EXPECT_EQ(zoom(ref, white, bitmap, 1).result, -3);

    Picture p = ref;
    Outcome o;
    EXPECT_EQ(MP_UI_buildAlignmentScroll(nullptr, nullptr, p.data(), kW, kH, &o.before, 0, 1, &o.after, &o.rect[0],
                                         &o.rect[1], &o.rect[2], &o.rect[3], bitmap.data()),
              -2);
    EXPECT_EQ(o.rect[2], kW); // the rectangle is reset before any test
    // A null bitmap is reported as -1, ahead of any search.
    EXPECT_EQ(MP_UI_buildAlignmentScroll(nullptr, ref.data(), p.data(), kW, kH, &o.before, 0, 1, &o.after, &o.rect[0],
                                         &o.rect[1], &o.rect[2], &o.rect[3], nullptr),
              -1);
    EXPECT_EQ(MP_UI_buildAlignmentRotate(1, nullptr, ref.data(), nullptr, kW, kH, 0, 0, 0, 1, &o.before, &o.after,
                                         &o.rect[0], &o.rect[1], &o.rect[2], &o.rect[3], bitmap.data()),
              -2);
    EXPECT_EQ(MP_UI_buildAlignmentZoom(1, nullptr, ref.data(), p.data(), kW, kH, 0, 0, 0, 1, &o.before, &o.after,
                                       &o.rect[0], &o.rect[1], &o.rect[2], &o.rect[3], nullptr),
              -1);
    EXPECT_EQ(MP_UI_buildAlignmentDetail(nullptr, nullptr, p.data(), kW, kH, 1, 0, 0, 0.9f, 64, &o.before, &o.after,
                                         bitmap.data()),
              -2);

    // Tiny pictures: no division by zero, no read outside.
    for (int size : {1, 2, 3}) {
        Picture t = testsupport::makeGradientPicture(size, size);
        Picture r = testsupport::makeNoisePicture(size, size, 3);
        const std::vector<uint8_t> rb = referenceBitmap(r);
        scroll(r, t, rb);
        rotate(r, t, rb, 1);
        zoom(r, t, rb, 0);
        MP_UI_buildAlignmentMicroDetail(nullptr, r.data(), t.data(), size, size, 1, &o.before, &o.after, rb.data());
    }
    // A score without samples is 0.
    EXPECT_EQ(MP_buildAlignmentZoomSingle(nullptr, bitmap.data(), bitmap.data(), kW, kH, 1000.0f, -1000, -1000, 0.0f), 0.0f);
    std::vector<int> table(30000);
    EXPECT_EQ(MP_buildAlignmentZoomSingle(table.data(), bitmap.data(), bitmap.data(), kW, kH, 1000.0f, -1000, -1000, 0.0f), 0.0f);
}

TEST_F(AlignSearch, ParallelSearchesGiveTheSerialResults)
{
    const Picture ref = reference();
    const std::vector<uint8_t> bitmap = referenceBitmap(ref);
    const Picture shifted = render(kW, kH, [](float x, float y, float *sx, float *sy) { *sx = x + 4; *sy = y - 2; });
    Picture serial = shifted;
    const Outcome expected = scroll(ref, serial, bitmap);
    ASSERT_EQ(expected.result, 0);
    // Each job gets its own copy to rewrite, while ref and bitmap are shared read-only by all
    // threads.
    std::vector<Picture> pictures(6, shifted);
    std::vector<QFuture<Outcome>> jobs;
    for (Picture &p : pictures)
        jobs.push_back(QtConcurrent::run([&ref, &bitmap, &p] { return scroll(ref, p, bitmap); }));
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Outcome o = jobs[i].result();
        EXPECT_EQ(o.result, 0);
        // Exact equality: parallel runs must match the serial run bit for bit, score and pixels.
        EXPECT_EQ(o.after, expected.after);
        EXPECT_EQ(testsupport::comparePictures(serial, pictures[i]), "");
    }
}

// ---------------------------------------------------------------------------
// Mesh
// ---------------------------------------------------------------------------

TEST_F(AlignSearch, MeshSizesOfTheWorkedPictures)
{
    EXPECT_EQ(MP_alignMeshPoints(3000, 2000, 64), 38);
    EXPECT_EQ(MP_alignMeshPoints(3000, 2000, 10), 101);
    EXPECT_EQ(MP_alignMeshPoints(10, 10, 64), 2);
    EXPECT_EQ(MP_alignMeshPoints(100, 100, 0), 100); // cells of at least 1: no division by zero
    // The template half size runs from 10 at 0 to 64 at 1.
    EXPECT_EQ(MP_alignTemplateHalfSize(0.0f), 10);
    EXPECT_EQ(MP_alignTemplateHalfSize(1.0f), 64);
    EXPECT_EQ(MP_alignTemplateSamples(10), 18);
    // 18 × 0.9 is 16.2, which the int cast truncates to 16.
    EXPECT_EQ((int)(18 * 0.9f), 16);
    EXPECT_EQ(MP_alignTemplateSamples(64), 545);
    // For a 3000 × 2000 picture the radius runs from 4 at 0 to 29 at 1.
    EXPECT_EQ(MP_alignMeshRadius(3000, 2000, 0.0f), 4);
    EXPECT_EQ(MP_alignMeshRadius(3000, 2000, 1.0f), 29);
}

TEST_F(AlignSearch, MeshRaisesTheCongruenceOfALocallyWarpedPicture)
{
    const Picture ref = reference();
    const std::vector<uint8_t> bitmap = referenceBitmap(ref);
    // A smooth local displacement of up to 4 pixels around the middle.
    auto bump = [](float x, float y, float *sx, float *sy) {
        // Centred on the picture middle (80, 60) with a Gaussian of sigma 30: the centre moves by
        // (4, -3), and 30 px away the weight is exp(-0.5) ≈ 0.61, about (2.4, -1.8).
        const float dx = x - 80.0f;
        const float dy = y - 60.0f;
        const float weight = std::exp(-(dx * dx + dy * dy) / (2.0f * 30.0f * 30.0f));
        *sx = x + 4.0f * weight;
        *sy = y - 3.0f * weight;
    };
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Picture p = render(kW, kH, bump);
        Outcome o;
        // The value 16 gives a dense mesh here; the call below passes 10000, which the comment
        // there says leaves only a 2 × 2 mesh.
        o.result = MP_UI_buildAlignmentDetail(nullptr, ref.data(), p.data(), kW, kH, mode, 0.2f, 1.0f, 0.9f, 16,
                                              &o.before, &o.after, bitmap.data());
        ASSERT_EQ(o.result, 0);
        EXPECT_GT(o.after, o.before + 0.02f);
    }
    // A mesh of 2 x 2 points has only border corners: nothing moves.
    Picture p = render(kW, kH, bump);
    const Picture original = p;
    Outcome o;
    o.result = MP_UI_buildAlignmentDetail(nullptr, ref.data(), p.data(), kW, kH, 1, 0.2f, 1.0f, 0.5f, 10000,
                                          &o.before, &o.after, bitmap.data());
    // With no point free to move, the result is -5, the scores are equal and the picture is
    // unchanged.
    EXPECT_EQ(o.result, -5);
    EXPECT_EQ(o.after, o.before);
    EXPECT_EQ(testsupport::comparePictures(original, p), "");
}

} // namespace
