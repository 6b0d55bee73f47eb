// The exposure series: lifecycle and registration, the exposure list, the
// master, the names and buffers the windows ask for, the memory reserve and
// change detection.

#include "model/exposureseries.h"

#include "tests/model/test_model_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <new>

using modeltest::KernelRecorder;
using modeltest::ModelTest;

namespace {

// A picture with buffers of the given sizes and luminance.
CExposure *makeExposure(int w, int h, int pw, int ph, float luminance, const char *path = "/pictures/pic.tif")
{
    // Builds the buffers through the shared helper and hands ownership to the caller. Tests either
    // pass the pointer to a series or keep it in a unique_ptr when the series refuses it.
    CExposure *e = modeltest::makeExposure(w, h, pw, ph).release();
    // This luminance drives master choice, sorting and the snapshots in the tests below.
    e->m_fAverageLuminance = luminance;
    e->SetFilePath(QString::fromUtf8(path));
    return e;
}

// The fixture adds nothing to ModelTest; it only gives these tests their suite name.
class ExposureSeries : public ModelTest
{
};

} // namespace

TEST_F(ExposureSeries, EmptySeriesHasDefinedAnswers)
{
    CExposureSeries series;
    // On an empty series every query answers with zero, null or an empty string for any index.
    // Sort, UpdateMaster, ExchangeExposures and Remove(nullptr, ...) change nothing.
    EXPECT_EQ(series.GetNumActive(), 0);
    series.Sort();
    series.UpdateMaster();
    EXPECT_EQ(series.m_pMaster, nullptr);
    EXPECT_TRUE(series.GetFileName(0).isEmpty());
    EXPECT_EQ(series.GetExposureBuffer(0), nullptr);
    EXPECT_EQ(series.GetAWeightBuffer(-3), nullptr);
    EXPECT_EQ(series.GetMWeightBuffer(7), nullptr);
    EXPECT_TRUE(series.GetMergedFilename(100).isEmpty());
    series.ExchangeExposures(0, 1);
    series.Remove(nullptr, true, true);
    EXPECT_EQ(series.GetCount(), 0);
    // The result part starts without buffers.
    EXPECT_EQ(series.m_iWidth, -1);
    EXPECT_EQ(series.m_pusBuffer, nullptr);
    EXPECT_EQ(series.m_fHDRDynamik, 1.0f);
}

TEST_F(ExposureSeries, RegistersAndEveryDestructorClearsTheCurrentSeries)
{
    // Each registering constructor makes itself the current series and takes the next slot of
    // IProject::s_ppPtr, here slot 0 and then slot 1.
    auto *first = new CExposureSeries();
    EXPECT_EQ(g_pExposureSeries, first);
    EXPECT_EQ(IProject::s_ppPtr[0], first);
    auto *second = new CExposureSeries();
    EXPECT_EQ(g_pExposureSeries, second);
    EXPECT_EQ(IProject::s_ppPtr[1], second);
    // Deleting the older series still clears the pointer (never dangling).
    delete first;
    EXPECT_EQ(g_pExposureSeries, nullptr);
    EXPECT_EQ(IProject::s_ppPtr[0], nullptr);
    delete second;
    EXPECT_EQ(IProject::s_ppPtr[1], nullptr);
}

TEST_F(ExposureSeries, BatchSeriesLeavesTheCurrentSeriesAndTheRegistryAlone)
{
    CExposureSeries document;
    {
        // A series built with false joins neither the current pointer nor any registry slot.
        // Destroying it at the end of this block leaves the document series current and in slot 0.
        CExposureSeries batch(false);
        EXPECT_EQ(g_pExposureSeries, &document);
        for (IProject *slot : IProject::s_ppPtr)
            EXPECT_NE(slot, static_cast<IProject *>(&batch));
    }
    EXPECT_EQ(g_pExposureSeries, &document);
    EXPECT_EQ(IProject::s_ppPtr[0], static_cast<IProject *>(&document));
}

TEST_F(ExposureSeries, AddExposureTakesSizesAndRefusesASecond)
{
    CExposureSeries series;
    CExposure *first = makeExposure(40, 30, 20, 15, 0.3f);
    // The first picture fixes the series' full and preview sizes.
    series.AddExposure(first);
    ASSERT_EQ(series.GetCount(), 1);
    EXPECT_EQ(series.m_iWidth, 40);
    EXPECT_EQ(series.m_iHeight, 30);
    EXPECT_EQ(series.m_iPreviewWidth, 20);
    EXPECT_EQ(series.m_iPreviewHeight, 15);
    EXPECT_TRUE(series.Exists(first));

    std::unique_ptr<CExposure> second(makeExposure(50, 50, 25, 25, 0.5f));
    // Through AddExposure a series holds one picture only. The second is refused without touching
    // the sizes, so the test keeps owning it.
    series.AddExposure(second.get());
    EXPECT_EQ(series.GetCount(), 1);
    EXPECT_FALSE(series.Exists(second.get()));
    EXPECT_EQ(series.m_iWidth, 40);
    EXPECT_EQ(series.GetNumActive(), 1);
    // GetNumActive counts only pictures whose m_bActive is set.
    first->m_bActive = false;
    EXPECT_EQ(series.GetNumActive(), 0);
}

TEST_F(ExposureSeries, UpdateMasterWithOneLoadedOrOneSyntheticPicture)
{
    {
        CExposureSeries series;
        // A lone loaded picture becomes master even when its luminance lies outside the usable
        // range.
        CExposure *dark = makeExposure(8, 6, 4, 3, 0.01f); // outside 0.07..0.9
        series.AddExposure(dark);
        series.UpdateMaster();
        EXPECT_EQ(series.m_pMaster, dark);
        EXPECT_TRUE(dark->m_bMaster);
    }
    {
        CExposureSeries series;
        CExposure *synthetic = makeExposure(8, 6, 4, 3, 0.4f);
        // A lone synthetic picture is not chosen, so the series has no master and the picture's
        // flag stays clear.
        synthetic->m_bSynthetic = true;
        series.AddExposure(synthetic);
        series.UpdateMaster();
        EXPECT_EQ(series.m_pMaster, nullptr);
        EXPECT_FALSE(synthetic->m_bMaster);
    }
}

// The choice among several candidates, on a list filled directly (a series
// itself takes one picture).
TEST_F(ExposureSeries, UpdateMasterPicksTheMiddleOfTheUsableRange)
{
    struct Case
    {
        std::vector<float> luminances;
        float master;
    };
    // The usable range here is 0.07 to 0.9, both ends included, and candidates in it are weighed
    // against 0.4. With none in range, the picture at index count / 2 of the sorted list wins: 3 /
    // 2 = 1 gives 0.02.
    const Case cases[] = {
        {{0.05f, 0.3f, 0.6f, 0.95f}, 0.3f},   // lo 1, hi 2: 0.6 is not nearer 0.4
        {{0.05f, 0.2f, 0.45f, 0.95f}, 0.45f}, // 0.45 is nearer 0.4 than 0.2
        {{0.01f, 0.02f, 0.95f}, 0.02f},       // none in range: count / 2
        {{0.07f, 0.9f, 0.5f}, 0.5f},          // both ends count; s = 2
        {{0.95f, 0.6f, 0.3f, 0.05f}, 0.3f},   // the candidates are sorted first
    };
    for (const Case &c : cases) {
        CExposureSeries series;
        // Appending to m_vecExposures directly bypasses AddExposure's one-picture limit.
        for (float l : c.luminances)
            series.m_vecExposures.append(makeExposure(4, 4, 2, 2, l));
        series.UpdateMaster();
        ASSERT_NE(series.m_pMaster, nullptr);
        EXPECT_EQ(series.m_pMaster->m_fAverageLuminance, c.master);
        int flags = 0;
        for (const CExposure *e : series.m_vecExposures)
            flags += e->m_bMaster ? 1 : 0;
        // Exactly one picture carries m_bMaster after the update.
        EXPECT_EQ(flags, 1);
    }
}

TEST_F(ExposureSeries, SortAndExchangeOnALongerList)
{
    CExposureSeries series;
    for (float l : {0.6f, 0.2f, 0.6f, 0.1f})
        series.m_vecExposures.append(makeExposure(4, 4, 2, 2, l));
    CExposure *firstOfEqual = series.m_vecExposures[0];
    // Sort orders ascending by luminance and is stable, so the two 0.6 pictures keep their
    // relative order.
    series.Sort();
    EXPECT_EQ(series.m_vecExposures[0]->m_fAverageLuminance, 0.1f);
    EXPECT_EQ(series.m_vecExposures[1]->m_fAverageLuminance, 0.2f);
    EXPECT_EQ(series.m_vecExposures[2], firstOfEqual); // equal ones keep their order
    CExposure *a = series.m_vecExposures[0];
    CExposure *b = series.m_vecExposures[3];
    series.ExchangeExposures(0, 3);
    EXPECT_EQ(series.m_vecExposures[0], b);
    EXPECT_EQ(series.m_vecExposures[3], a);
    // Out-of-range indices, 4 on a four-picture list and -1, are ignored, and the list stays as
    // the valid swap left it.
    series.ExchangeExposures(0, 4);
    series.ExchangeExposures(-1, 2);
    EXPECT_EQ(series.m_vecExposures[0], b);
}

TEST_F(ExposureSeries, RemoveRules)
{
    CExposureSeries series;
    CExposure *picture = makeExposure(8, 6, 4, 3, 0.4f);
    series.AddExposure(picture);
    series.UpdateMaster();
    ASSERT_EQ(series.m_pMaster, picture);

    // The master stays without permission; a stranger changes nothing.
    series.Remove(picture, true, false);
    EXPECT_EQ(series.GetCount(), 1);
    std::unique_ptr<CExposure> stranger(makeExposure(8, 6, 4, 3, 0.4f));
    // A picture that is not in the list is neither removed nor deleted, and the unique_ptr still
    // frees it.
    series.Remove(stranger.get(), true, true);
    EXPECT_EQ(series.GetCount(), 1);

    // Removed without deleting: the picture survives without its master flag.
    series.Remove(picture, false, true);
    EXPECT_EQ(series.GetCount(), 0);
    EXPECT_EQ(series.m_pMaster, nullptr);
    EXPECT_FALSE(picture->m_bMaster);
    // Re-adding works because the list is empty again. UpdateMaster makes the picture master anew,
    // so the final Remove needs the master permission.
    series.AddExposure(picture);
    series.UpdateMaster();
    // Removed and deleted (the sanitizer sees a double delete otherwise).
    series.Remove(picture, true, true);
    EXPECT_EQ(series.GetCount(), 0);
    EXPECT_EQ(series.m_pMaster, nullptr);
}

TEST_F(ExposureSeries, SetMasterRebuildsSyntheticsOnlyWhenTheMasterChanges)
{
    CExposureSeries series;
    CExposure *picture = makeExposure(8, 6, 4, 3, 0.4f);
    picture->m_bSynthetic = true;
    series.AddExposure(picture);
    KernelRecorder recorder;
    series.SetMaster(picture);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelReExposePicture"});
    series.SetMaster(picture);
    series.SetMaster(nullptr);
    // Repeating the same master and passing nullptr both skip the rebuild, so the kernel ran once
    // in total.
    EXPECT_EQ(recorder.runs().size(), 1u);
    // Passing nullptr does not clear the current master's flag.
    EXPECT_TRUE(picture->m_bMaster);
}

TEST_F(ExposureSeries, NamesOfThePictures)
{
    CExposureSeries series;
    series.AddExposure(makeExposure(8, 6, 4, 3, 0.4f, "/photos/2024/Sunset.final.tif"));
    // The merged name of a single picture is its file name without the last extension. GetFileName
    // keeps the extension and, on this one-picture list, answers even for index 5.
    EXPECT_EQ(series.GetMergedFilename(100), QStringLiteral("Sunset.final"));
    EXPECT_EQ(series.GetFileName(5), QStringLiteral("Sunset.final.tif"));
    series.m_vecExposures[0]->m_bSynthetic = true;
    // A synthetic picture yields no merged name.
    EXPECT_TRUE(series.GetMergedFilename(100).isEmpty());

    // The naming rule on longer lists.
    using L = QStringList;
    // The names are sorted case-insensitively first. The common beginning IMG_123 is written once,
    // and only the differing rest of each later name follows after "_".
    EXPECT_EQ(CExposureSeries::MergedName(L{"IMG_1236", "IMG_1234"}, 100), QStringLiteral("IMG_1234_6"));
    EXPECT_EQ(CExposureSeries::MergedName(L{"b", "A"}, 100), QStringLiteral("A_b"));
    EXPECT_EQ(CExposureSeries::MergedName(L{"noext"}, 100), QStringLiteral("noext"));
    // Common beginnings are case-sensitive.
    EXPECT_EQ(CExposureSeries::MergedName(L{"Img_1", "img_2"}, 100), QStringLiteral("Img_1_img_2"));
    // Too long: first, "_" second, "___" last.
    EXPECT_EQ(CExposureSeries::MergedName(L{"pic_01", "pic_02", "pic_03", "pic_04"}, 10),
              QStringLiteral("pic_01_2___4"));
    // In the four-name case the third name is left out, and each kept later name shows only its
    // tail after the shared pic_0. With two names, first name, separator and tail remain even
    // though they run past the limit of 5.
    EXPECT_EQ(CExposureSeries::MergedName(L{"verylongname_a", "verylongname_b"}, 5),
              QStringLiteral("verylongname_a_b"));
    // The comparison ignores case, so apple sorts before Banana.
    EXPECT_TRUE(CExposureSeries::caseInsensitiveLessThan("apple", "Banana"));
    EXPECT_FALSE(CExposureSeries::caseInsensitiveLessThan("Banana", "apple"));
}

TEST_F(ExposureSeries, BuffersOfTheCurrentMode)
{
    CExposureSeries series;
    CExposure *picture = makeExposure(8, 6, 4, 3, 0.4f);
    series.AddExposure(picture);
    // In preview mode each getter returns the picture's preview buffers.
    EXPECT_EQ(series.GetExposureBuffer(0), picture->m_pusPreviewBuffer);
    EXPECT_EQ(series.GetAWeightBuffer(0), picture->m_pusPreviewWeightMap);
    EXPECT_EQ(series.GetMWeightBuffer(0), picture->m_psPreviewManualWeightMap);
    COptions::getInstance()->m_bPreviewMode = false;
    // The index is not checked against the single picture: -2 and 9 still give its buffers.
    EXPECT_EQ(series.GetExposureBuffer(-2), picture->m_pusBuffer);
    EXPECT_EQ(series.GetAWeightBuffer(9), picture->m_pusWeightMap);
    EXPECT_EQ(series.GetMWeightBuffer(0), picture->m_psManualWeightMap);

    // The full-size manual map has 8 * 6 = 48 entries and the preview one 4 * 3 = 12.
    // ClearManualWeightmaps sets both to zero.
    std::fill_n(picture->m_psManualWeightMap, 48, int16_t(-7));
    std::fill_n(picture->m_psPreviewManualWeightMap, 12, int16_t(9));
    series.ClearManualWeightmaps();
    EXPECT_EQ(std::count(picture->m_psManualWeightMap, picture->m_psManualWeightMap + 48, 0), 48);
    EXPECT_EQ(std::count(picture->m_psPreviewManualWeightMap, picture->m_psPreviewManualWeightMap + 12, 0), 12);

    // Only preview mode gives the full-size result buffer up.
    series.m_iWidth = 8;
    series.m_iHeight = 6;
    ASSERT_TRUE(series.CreateBuffer());
    // Outside preview mode this call keeps the full-size buffer.
    series.RemoveFullSizeBuffer();
    EXPECT_NE(series.m_pusBuffer, nullptr);
    COptions::getInstance()->m_bPreviewMode = true;
    series.RemoveFullSizeBuffer();
    EXPECT_EQ(series.m_pusBuffer, nullptr);
    EXPECT_NE(series.m_pusPreviewBuffer, nullptr);
}

TEST_F(ExposureSeries, MemoryReserveCountsItsUses)
{
    CExposureSeries series;
    series.ClearDummyBuffer(); // nothing to clear
    // The reserve is counted. A second create returns the same block and raises
    // m_iDummyBufferUses, and the block is freed only when clears bring the count back to zero.
    EXPECT_TRUE(series.CreateDummyBuffer());
    void *reserve = series.m_pDummyBuffer;
    EXPECT_TRUE(series.CreateDummyBuffer());
    EXPECT_EQ(series.m_pDummyBuffer, reserve);
    series.ClearDummyBuffer();
    EXPECT_EQ(series.m_pDummyBuffer, reserve);
    series.ClearDummyBuffer();
    EXPECT_EQ(series.m_pDummyBuffer, nullptr);
    EXPECT_EQ(series.m_iDummyBufferUses, 0);

    size_t asked = 0;
    // The failure seam receives the requested byte count, and returning true makes that allocation
    // fail.
    CModelMemory::SetFailureSeam([&](size_t bytes) {
        asked = bytes;
        return true;
    });
    EXPECT_FALSE(series.CreateDummyBuffer());
    EXPECT_EQ(asked, 315000000u);
    // A failed create still counts as a use, so the following clear is needed to bring the count
    // back to zero.
    EXPECT_EQ(series.m_iDummyBufferUses, 1);
    series.ClearDummyBuffer();
    EXPECT_EQ(series.m_iDummyBufferUses, 0);
    // An empty function removes the seam for the code that follows.
    CModelMemory::SetFailureSeam({});
    // A reserve still held goes with the series.
    EXPECT_TRUE(series.CreateDummyBuffer());
}

// ---------------------------------------------------------------------------
// Change detection
// ---------------------------------------------------------------------------

TEST_F(ExposureSeries, SnapshotTellsEveryTrackedChange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Change
    {
        const char *what;
        std::function<void(CExposureSeries &, CExposure &)> apply;
    };
    // Each change runs on a fresh series right after its snapshot was taken. Comparison is exact,
    // so a step from 0.5 to 0.5000001, a tiny value in the last table cell [9][255] and a kernel
    // name that differs only in case are all reported.
    const Change changes[] = {
        {"weight 0.5 -> 0.5000001", [](CExposureSeries &, CExposure &e) { e.m_fGlobalWeight = 0.5000001f; }},
        {"luminance", [](CExposureSeries &, CExposure &e) { e.m_fAverageLuminance = 0.41f; }},
        {"active", [](CExposureSeries &, CExposure &e) { e.m_bActive = false; }},
        {"master", [](CExposureSeries &, CExposure &e) { e.m_bMaster = true; }},
        {"synthetic", [](CExposureSeries &, CExposure &e) { e.m_bSynthetic = true; }},
        {"exposure value", [](CExposureSeries &, CExposure &e) { e.m_fExposureValue = 0.6f; }},
        {"kernel name case", [](CExposureSeries &s, CExposure &) { s.m_strHDRKernelName = "mp_calcPixelHDRaverage"; }},
        {"table", [](CExposureSeries &s, CExposure &) { s.m_fHDRParameters[9][255] = 1e-30f; }},
        {"NaN weight", [nan](CExposureSeries &, CExposure &e) { e.m_fGlobalWeight = nan; }},
    };
    for (const Change &c : changes) {
        CExposureSeries series;
        CExposure *picture = makeExposure(4, 4, 2, 2, 0.4f);
        picture->m_fGlobalWeight = 0.5f;
        series.AddExposure(picture);
        series.m_strHDRKernelName = "MP_calcPixelHDRaverage";
        series.RememberState();
        EXPECT_FALSE(series.HasStateChanged(false)) << c.what;
        c.apply(series, *picture);
        EXPECT_TRUE(series.HasStateChanged(false)) << c.what;
    }

    // A NaN that is already in the snapshot never equals itself.
    CExposureSeries series;
    // NaN compares unequal to itself, so a snapshot holding one reports a change straight after
    // RememberState.
    series.m_fHDRParameters[0][0] = nan;
    series.RememberState();
    EXPECT_TRUE(series.HasStateChanged(false));
}

TEST_F(ExposureSeries, ReplacedExposureAndClearedSnapshotCountAsChanges)
{
    CExposureSeries series;
    CExposure *picture = makeExposure(4, 4, 2, 2, 0.4f);
    series.AddExposure(picture);
    series.RememberState();
    // Another object with the same values.
    series.Remove(picture, true, true);
    // The new picture has the same sizes, luminance and path but is a different object. The
    // snapshot tracks which exposure it saw, not only its values.
    series.AddExposure(makeExposure(4, 4, 2, 2, 0.4f));
    EXPECT_TRUE(series.HasStateChanged(false));

    series.RememberState();
    // Passing true clears the snapshot after comparing.
    EXPECT_FALSE(series.HasStateChanged(true)); // compared before the clear
    EXPECT_TRUE(series.HasStateChanged(false)); // a cleared snapshot has no exposure

    CExposureSeries empty;
    // Clearing an empty series' snapshot leaves nothing that differs, so it reports no change.
    empty.HasStateChanged(true);
    EXPECT_FALSE(empty.HasStateChanged(false));
}

TEST_F(ExposureSeries, APictureAtTheFreedAddressOfTheRememberedOneCountsAsAChange)
{
    CExposureSeries series;
    CExposure *picture = makeExposure(4, 4, 2, 2, 0.4f);
    series.AddExposure(picture);
    series.RememberState();
    // Removing without deleting keeps the memory, so the next picture can be built in the very
    // same block.
    series.Remove(picture, false, true);
    // What the allocator of a plain build often does by itself: the next
    // picture takes the freed block.
    picture->~CExposure();
    // Placement new builds a fresh object at the old address, and the series takes it like any
    // other picture.
    CExposure *successor = new (picture) CExposure();
    successor->m_iWidth = successor->m_iHeight = 4;
    successor->m_iPreviewWidth = successor->m_iPreviewHeight = 2;
    ASSERT_TRUE(successor->CreateBuffer());
    successor->m_fAverageLuminance = 0.4f;
    successor->SetFilePath(QStringLiteral("/pictures/pic.tif"));
    series.AddExposure(successor);
    ASSERT_EQ(static_cast<void *>(successor), static_cast<void *>(picture));
    // Identity is not judged by address alone, so a new object at the remembered address still
    // counts as a change.
    EXPECT_TRUE(series.HasStateChanged(false));
}

TEST_F(ExposureSeries, ALostExposureCountsAsUnchanged)
{
    CExposureSeries series;
    CExposure *picture = makeExposure(4, 4, 2, 2, 0.4f);
    series.AddExposure(picture);
    series.RememberState();
    // When the remembered picture is deleted and the list is left empty, no change is reported,
    // unlike the replacement cases above.
    series.Remove(picture, true, true);
    EXPECT_FALSE(series.HasStateChanged(false));
}
