// Worker jobs and their scheduler: waves, order, jobs that cannot start, and
// the work of the kinds the series runs (data files, previews, geometry,
// bands, brushes, searches that fail early).

#include "model/alignmentthreads.h"

#include "model/exposure.h"

#include "engine/MP_hdrdata.h"
#include "engine/MP_params.h"
#include "engine/imaging/compress.h"
#include "engine/imaging/zoom.h"

#include "tests/model/test_model_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

using modeltest::ModelTest;

namespace {

class Jobs : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Each test starts with multithreading and buffer compression on and panorama painting
        // off; TearDown sets the same values again, so a test that switches one of them cannot
        // pass it on to the next test.
        MP_UI_SetUseMultithreadingMode(1);
        MP_UI_SetBufferCompressionMode(1);
        MP_UI_SetPainterPanoramaMode(0);
    }
    void TearDown() override
    {
        // The observer is cleared first: it is a lambda that captures a test's local WaveRecorder
        // by reference, and any job run after that test would otherwise call into a destroyed
        // object.
        CAlignmentThread::SetRunObserver({});
        MP_UI_SetUseMultithreadingMode(1);
        MP_UI_SetBufferCompressionMode(1);
        MP_UI_SetPainterPanoramaMode(0);
        ModelTest::TearDown();
    }
};

// Save mode 8 (the lossy block transform) as every project is written.
class SaveModeHooks : public CDefaultDocumentHooks
{
public:
    int GetSaveMode() const override { return m_iMode; }
    // Read back through GetSaveMode; a test that wants another mode changes it before installing
    // the hooks with IDocumentHooks::SetCurrent.
    int m_iMode = 8;
};

// Start order and the largest number of jobs inside their work at once. Each
// job waits (a bounded time) until `gather` jobs have started, so a wave of
// that size is seen running together.
struct WaveRecorder
{
    std::mutex mutex;
    std::condition_variable changed;
    // Job indices in the order the jobs entered, appended under the mutex; the waves test reads
    // its last entry to see which job started last.
    std::vector<int> order;
    int running = 0;
    int maxRunning = 0;
    // With the default of 1 the wait below returns at once, because the entering job has already
    // pushed itself, so jobs run freely and maxRunning measures only real overlap.
    int gather = 1;

    void enter(const CAlignmentThread &job)
    {
        std::unique_lock<std::mutex> lock(mutex);
        order.push_back(job.m_iIndex);
        // Counts this job in before waiting, so maxRunning reaches the size of a wave only if all
        // of that wave's jobs are inside enter at the same moment.
        maxRunning = std::max(maxRunning, ++running);
        changed.notify_all();
        // The predicate is checked before any waiting, so with gather 32 and 33 jobs the 33rd sees
        // 33 entries and passes straight through. The 20-second bound turns a scheduler that never
        // runs 32 jobs at once into a smaller maxRunning and a failed check rather than a hung
        // test.
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return static_cast<int>(order.size()) >= gather; });
        --running;
    }
};

// Noise in the picture, distinct values in the manual map.
std::unique_ptr<CExposure> makePicture(int w, int h, int pw, int ph)
{
    auto e = modeltest::makeExposure(w, h, pw, ph);
    const testsupport::Picture noise = testsupport::makeNoisePicture(w, h, 17);
    std::memcpy(e->m_pusBuffer, noise.data(), noise.pixels.size() * sizeof(uint16_t));
    for (int i = 0; i < w * h; ++i)
        e->m_psManualWeightMap[i] = static_cast<int16_t>((i * 37) % 20001 - 10000);
    return e;
}

// Runs one data-file job of the picture and gives its result.
int runDataJob(EAlignmentType kind, CExposure *picture, const QString &pictureFile, const QString &weightFile)
{
    CAlignmentScheduler scheduler(1);
    CAlignmentThread *job = scheduler.Enqueue(kind);
    job->m_pExposure = picture;
    job->m_strPictureFile = pictureFile;
    job->m_strWeightMapFile = weightFile;
    // Process has returned by the time m_iResult is read, so the callers rely on it to wait for
    // the job.
    scheduler.Process();
    return job->m_iResult;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a comparison with a missing file
    // fails instead of reading garbage.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(Jobs, EmptySchedulerAndUnknownKinds)
{
    CAlignmentScheduler scheduler(4);
    EXPECT_TRUE(scheduler.AllFinished());
    scheduler.Process();
    // A kind value that none of the cases handles; like eAT_NONE, it must still count as finished
    // after Process and report 0.
    CAlignmentThread *unknown = scheduler.Enqueue(static_cast<EAlignmentType>(26));
    CAlignmentThread *none = scheduler.Enqueue(eAT_NONE);
    EXPECT_FALSE(scheduler.AllFinished());
    scheduler.Process();
    EXPECT_TRUE(scheduler.AllFinished());
    EXPECT_EQ(unknown->m_iResult, 0);
    EXPECT_EQ(none->m_iResult, 0);
    // The defaults of a new job.
    EXPECT_EQ(none->m_fCongruenceAfter, 1.0f);
    EXPECT_EQ(none->m_iIndex, -1);
    EXPECT_EQ(none->m_fStrength, 0.5f);
    EXPECT_EQ(none->m_fBrushRadius, 1.0f);

    testsupport::LogCapture log;
    // ReportThreads is static and only writes to the log, which LogCapture collects for the check
    // below.
    CAlignmentScheduler::ReportThreads(7);
    EXPECT_TRUE(log.contains("Using up to 7 threads at 32BIT"));
}

TEST_F(Jobs, ThirtyThreeJobsRunAsWavesOf32And1)
{
    WaveRecorder recorder;
    recorder.gather = 32;
    CAlignmentThread::SetRunObserver([&](const CAlignmentThread &job) { recorder.enter(job); });
    CAlignmentScheduler scheduler(1);
    // With multithreading on, the constructor argument 1 still yields 32 threads, so the argument
    // is not the thread count itself.
    EXPECT_EQ(scheduler.m_iMaxThreads, 32);
    for (int i = 0; i < 33; ++i)
        scheduler.Enqueue(eAT_NONE)->m_iIndex = i;
    scheduler.Process();
    EXPECT_EQ(recorder.maxRunning, 32);
    ASSERT_EQ(recorder.order.size(), 33u);
    // Index 32 is the last to start, so the 33rd job began only after the first wave of 32 had
    // started together.
    EXPECT_EQ(recorder.order.back(), 32); // the second wave
    EXPECT_TRUE(scheduler.AllFinished());

    // Jobs enqueued later run with the next Process; finished ones never again.
    scheduler.Enqueue(eAT_NONE)->m_iIndex = 33;
    scheduler.Process();
    EXPECT_EQ(recorder.order.size(), 34u);
}

TEST_F(Jobs, WithoutMultithreadingJobsRunOneAfterAnotherInOrder)
{
    // Switched off before the scheduler is built, because that is when m_iMaxThreads is fixed: 1
    // here despite the argument 8.
    MP_UI_SetUseMultithreadingMode(0);
    WaveRecorder recorder;
    CAlignmentThread::SetRunObserver([&](const CAlignmentThread &job) { recorder.enter(job); });
    CAlignmentScheduler scheduler(8);
    EXPECT_EQ(scheduler.m_iMaxThreads, 1);
    for (int i = 0; i < 5; ++i)
        scheduler.Enqueue(eAT_NONE)->m_iIndex = i;
    scheduler.Process();
    EXPECT_EQ(recorder.maxRunning, 1);
    // With one thread the jobs run in the order they were enqueued.
    EXPECT_EQ(recorder.order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Jobs, AJobThatCannotStartIsGivenUp)
{
    CAlignmentScheduler scheduler(1);
    CAlignmentThread *broken = scheduler.Enqueue(eAT_NONE);
    CAlignmentThread *fine = scheduler.Enqueue(eAT_NONE);
    // The scheduler gives this job up with result -1 and still runs the next one. AllFinished is
    // true even though the given-up job never finished.
    broken->setStackSize(1); // below any thread's minimum: creation fails
    scheduler.Process();
    EXPECT_EQ(broken->m_iResult, -1);
    EXPECT_FALSE(broken->isFinished());
    EXPECT_TRUE(fine->isFinished());
    EXPECT_TRUE(scheduler.AllFinished());
}

// ---------------------------------------------------------------------------
// Data files
// ---------------------------------------------------------------------------

namespace {

// Data-file jobs into a temporary project folder, with the picture and
// weight-map file names of exposure 0.
class DataJobs : public Jobs
{
protected:
    QString pictureFile() const { return m_Dir.filePath("CMap0000.dat"); }
    QString weightFile() const { return m_Dir.filePath("MWMap0000.dat"); }
    int save(CExposure *picture) const { return runDataJob(eAT_SAVE_DATA, picture, pictureFile(), weightFile()); }
    int load(CExposure *picture) const { return runDataJob(eAT_LOAD_DATA, picture, pictureFile(), weightFile()); }
    static std::vector<uint16_t> pixels(const CExposure &e)
    {
        // The size_t cast makes width * height * 3 a size_t product rather than an int product;
        // this gives the three channel values of each pixel.
        return std::vector<uint16_t>(e.m_pusBuffer, e.m_pusBuffer + size_t(e.m_iWidth) * e.m_iHeight * 3);
    }

    // A fresh temporary folder for each test, removed when the fixture is destroyed.
    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(DataJobs, RepeatedSavesStoreTheSameBytesAndLeaveThePicture)
{
    SaveModeHooks hooks;
    IDocumentHooks::SetCurrent(&hooks);
    auto picture = makePicture(37, 23, 19, 12);
    const std::vector<uint16_t> before = pixels(*picture);
    QByteArray first;
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(save(picture.get()), 0);
        const QByteArray stored = fileBytes(pictureFile());
        if (round == 0)
            first = stored;
        // Ten saves in a row in lossy mode 8 must write identical bytes, and the check after the
        // loop shows the picture in memory stays as it was.
        EXPECT_EQ(stored, first) << "save " << round;
    }
    EXPECT_EQ(pixels(*picture), before);

    // Loading gives the decoded form of what was stored.
    auto loaded = makePicture(37, 23, 19, 12);
    // The target's map is cleared so that the memcmp below proves the weight map came from the
    // file: 37 * 23 * 2 bytes, one int16 for each pixel.
    std::memset(loaded->m_psManualWeightMap, 0, 37 * 23 * 2);
    EXPECT_EQ(load(loaded.get()), 0);
    std::vector<uint16_t> expected = before;
    ASSERT_EQ(MP_UI_ConvertToCompress(expected.data(), 37, 23, 8), 0);
    // Because mode 8 is lossy, the expected pixels are the original run through one compress and
    // decompress round trip in the same mode.
    ASSERT_EQ(MP_UI_ConvertFromCompress(expected.data(), 37, 23, 8), 0);
    EXPECT_EQ(pixels(*loaded), expected);
    EXPECT_EQ(std::memcmp(loaded->m_psManualWeightMap, picture->m_psManualWeightMap, 37 * 23 * 2), 0);
}

TEST_F(DataJobs, WithoutMemoryForTheCopyTheSaveTransformsInPlaceOnce)
{
    SaveModeHooks hooks;
    hooks.m_iMode = 1; // byte planes: lossless, so the picture comes back exactly
    IDocumentHooks::SetCurrent(&hooks);
    auto picture = makePicture(37, 23, 19, 12);
    const std::vector<uint16_t> before = pixels(*picture);
    const size_t pictureBytes = 37 * 23 * 6;
    // Fails only allocations of 37 * 23 * 6 = 5106 bytes, the size of a copy of the whole picture
    // (three channels of two bytes), so the save has to fall back to working in the picture's own
    // buffer.
    CModelMemory::SetFailureSeam([pictureBytes](size_t bytes) { return bytes == pictureBytes; });
    const int result = save(picture.get());
    // Reset right after the save so that the checks that follow allocate normally.
    CModelMemory::SetFailureSeam({});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pixels(*picture), before);
    std::vector<uint16_t> planes = before;
    ASSERT_EQ(MP_UI_ConvertToCompress(planes.data(), 37, 23, 1), 0);
    // The stored file is the byte-plane form of the original compressed with qCompress, and the
    // picture in memory is back to its original values.
    EXPECT_EQ(qUncompress(fileBytes(pictureFile())),
              QByteArray(reinterpret_cast<const char *>(planes.data()), qsizetype(pictureBytes)));
}

TEST_F(DataJobs, SyntheticPicturesOnlyUseTheWeightMapFile)
{
    auto picture = makePicture(37, 23, 19, 12);
    picture->m_bSynthetic = true;
    EXPECT_EQ(save(picture.get()), 0);
    // A synthetic picture writes no CMap file, only the weight map.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files), QStringList{"MWMap0000.dat"});

    const std::vector<uint16_t> before = pixels(*picture);
    std::memset(picture->m_psManualWeightMap, 0, 37 * 23 * 2);
    EXPECT_EQ(load(picture.get()), 0);
    // The load restores only the weight map and leaves the pixels alone.
    EXPECT_EQ(pixels(*picture), before);
    EXPECT_EQ(picture->m_psManualWeightMap[5], static_cast<int16_t>(5 * 37 - 10000));

    // A weight-map file that cannot be written makes the save's result 1.
    EXPECT_EQ(runDataJob(eAT_SAVE_DATA, picture.get(), QString(), m_Dir.filePath("missing/MWMap0000.dat")), 1);
}

TEST_F(DataJobs, AFailedReadGivesTheLoadResult1)
{
    auto picture = makePicture(37, 23, 19, 12);
    ASSERT_EQ(save(picture.get()), 0);
    // Cut short, or missing.
    QFile cut(pictureFile());
    // Halving the stored picture file covers the cut-short case; the other two cases name files
    // that were never written: picture 0001 and weight map 0009.
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    const QString cases[][2] = {{pictureFile(), weightFile()},
                                {m_Dir.filePath("CMap0001.dat"), weightFile()},
                                {pictureFile(), m_Dir.filePath("MWMap0009.dat")}};
    for (const auto &files : cases)
        EXPECT_EQ(runDataJob(eAT_LOAD_DATA, picture.get(), files[0], files[1]), 1)
            << files[0].toStdString() << " " << files[1].toStdString();
}

// ---------------------------------------------------------------------------
// Pictures, maps and bands
// ---------------------------------------------------------------------------

TEST_F(Jobs, PreviewKindsScaleTheFullSizeIntoThePreview)
{
    auto picture = makePicture(37, 23, 19, 12);
    std::vector<uint16_t> expected(19 * 12 * 3);
    // The expected previews come from calling the engine's zoom functions directly, scaling the
    // whole 37 x 23 picture into 19 x 12.
    MP_UI_zoomPreviewPicture(picture->m_pusBuffer, expected.data(), 19, 12, 19, 37, 23, 0, 0, 37, 23);
    std::vector<uint16_t> expectedMap(19 * 12);
    MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(reinterpret_cast<uint16_t *>(picture->m_psManualWeightMap),
                                                     expectedMap.data(), 19, 12, 19, 37, 23, 0, 0, 37, 23);
    for (EAlignmentType kind : {eAT_PREVIEW, eAT_PREVIEW_LOADED, eAT_PREVIEW_WEIGHTMAP}) {
        // Both previews are zeroed before each kind, so a match proves that this kind wrote them.
        std::memset(picture->m_pusPreviewBuffer, 0, expected.size() * 2);
        std::memset(picture->m_psPreviewManualWeightMap, 0, expectedMap.size() * 2);
        CAlignmentScheduler scheduler(1);
        scheduler.Enqueue(kind)->m_pExposure = picture.get();
        scheduler.Process();
        // The weight-map kind must leave the zeroed picture preview unmatched, while all three
        // kinds must produce the map preview.
        const bool bPicture = kind != eAT_PREVIEW_WEIGHTMAP;
        EXPECT_EQ(std::memcmp(picture->m_pusPreviewBuffer, expected.data(), expected.size() * 2) == 0, bPicture)
            << kind;
        EXPECT_EQ(std::memcmp(picture->m_psPreviewManualWeightMap, expectedMap.data(), expectedMap.size() * 2), 0)
            << kind;
    }
}

TEST_F(Jobs, GeometryKindsTurnAndCropTheirPicture)
{
    auto picture = makePicture(3, 2, 3, 2);
    const uint16_t topLeft = picture->m_pusBuffer[0];
    CAlignmentScheduler scheduler(1);
    scheduler.Enqueue(eAT_ROTATE_RIGHT)->m_pExposure = picture.get();
    scheduler.Process();
    EXPECT_EQ(picture->m_iWidth, 2);
    // Turning right makes the 3 x 2 picture 2 wide, and the old top-left pixel lands at column 1
    // of row 0, value index 1 * 3.
    EXPECT_EQ(picture->m_pusBuffer[1 * 3], topLeft); // top right
    // The following jobs all work on the same picture, so they must run one at a time and in
    // order. Turning left undoes the turn, and the two mirrors and the two flips cancel each
    // other.
    MP_UI_SetUseMultithreadingMode(0); // one picture: one job at a time
    CAlignmentScheduler serial(1);
    for (EAlignmentType kind : {eAT_ROTATE_LEFT, eAT_MIRROR, eAT_MIRROR, eAT_FLIP, eAT_FLIP})
        serial.Enqueue(kind)->m_pExposure = picture.get();
    serial.Process();
    EXPECT_EQ(picture->m_iWidth, 3);
    EXPECT_EQ(picture->m_pusBuffer[0], topLeft);

    CAlignmentThread *crop = serial.Enqueue(eAT_RESIZE);
    crop->m_pExposure = picture.get();
    crop->m_iLeft = 1;
    crop->m_iTop = 0;
    crop->m_iRight = 3;
    crop->m_iBottom = 1;
    // Cropping to left 1, right 3, top 0, bottom 1 gives width 3 - 1 = 2 and height 1 - 0 = 1, so
    // right and bottom are exclusive.
    serial.Process();
    EXPECT_EQ(picture->m_iWidth, 2);
    EXPECT_EQ(picture->m_iHeight, 1);
}

TEST_F(Jobs, FusionBandsWriteOnlyTheirLines)
{
    const testsupport::Picture source = testsupport::makeNoisePicture(37, 23, 5);
    std::vector<uint16_t> weights(37 * 23, 32); // the weight at which one picture is copied exactly
    std::vector<int16_t> manual(37 * 23, 0);
    // The output is pre-filled with 7 so that untouched lines can be told apart from written ones.
    std::vector<uint16_t> output(37 * 23 * 3, 7);
    MP_HDR_DATA data{};
    data.width = 37;
    data.height = 23;
    data.exposure[0] = const_cast<uint16_t *>(source.data());
    data.weightmap[0] = weights.data();
    data.manualweightmap[0] = manual.data();
    data.output = output.data();
    CAlignmentScheduler scheduler(1);
    CAlignmentThread *band = scheduler.Enqueue(eAT_FUSION);
    band->m_pHDRData = &data;
    band->m_iLineStart = 5;
    band->m_iLineEnd = 9;
    scheduler.Process();
    for (int y = 0; y < 23; ++y) {
        const bool bInside = y >= 5 && y < 9;
        // Each line holds 37 * 3 values, that is 37 * 6 bytes.
        const bool bCopy = std::memcmp(&output[y * 37 * 3], &source.pixels[y * 37 * 3], 37 * 6) == 0;
        EXPECT_EQ(bCopy, bInside) << y;
        if (!bInside)
            EXPECT_EQ(output[y * 37 * 3], 7) << y;
    }
}

TEST_F(Jobs, BlurKindsFilterTheirMaps)
{
    MP_Params params{};
    params.p[0][0] = 1.0f;
    params.p[1][0] = 1.0f;
    std::vector<uint16_t> map(37 * 23, 1000), blurred(map.size(), 0);
    std::vector<int16_t> mask(37 * 23, -1000);
    CAlignmentScheduler scheduler(1);
    CAlignmentThread *weights = scheduler.Enqueue(eAT_BLUR_WEIGHTMAP);
    weights->m_iWidth = 37;
    weights->m_iHeight = 23;
    weights->m_pusSource = map.data();
    weights->m_pusTarget = blurred.data();
    weights->m_pParams = &params;
    CAlignmentThread *masks = scheduler.Enqueue(eAT_BLUR_MASK);
    masks->m_iWidth = 37;
    masks->m_iHeight = 23;
    masks->m_psMask = mask.data();
    masks->m_pParams = &params;
    scheduler.Process();
    EXPECT_EQ(weights->m_iResult, 0);
    // A uniform map of 1000 must come out uniform at exactly 896. The mask job in the same Process
    // needs only to have changed its first value.
    EXPECT_EQ(blurred, std::vector<uint16_t>(map.size(), 896));
    EXPECT_NE(mask[0], -1000);
}

TEST_F(Jobs, PanoramaBrushStrokeReachesTheOppositeBorder)
{
    for (int panorama : {0, 1}) {
        MP_UI_SetPainterPanoramaMode(panorama);
        std::vector<int16_t> mask(100 * 20, 0);
        CAlignmentScheduler scheduler(1);
        CAlignmentThread *stroke = scheduler.Enqueue(eAT_BRUSH_PAINT);
        stroke->m_iWidth = 100;
        stroke->m_iHeight = 20;
        stroke->m_psMask = mask.data();
        stroke->m_fBrushX = 5.0f;
        stroke->m_fBrushY = 10.0f;
        // With the centre at x = 5 and radius 8 on a mask 100 wide, the stroke itself reaches
        // columns 0 to 13 of row 10.
        stroke->m_fBrushRadius = 8.0f;
        stroke->m_fBrushStrength = 1.0f;
        scheduler.Process();
        EXPECT_GT(mask[10 * 100 + 5], 0) << panorama;
        // The copy at x = 105 covers the last columns; the one at -95 nothing.
        EXPECT_EQ(mask[10 * 100 + 99] > 0, panorama == 1) << panorama;
        EXPECT_EQ(mask[10 * 100 + 50], 0) << panorama;
    }
}

TEST_F(Jobs, SearchesThatFailEarlyLeaveTheWholePictureAsCrop)
{
    for (EAlignmentType kind : {eAT_ALIGN_SCROLL, eAT_ALIGN_ROTATE, eAT_ALIGN_ZOOM}) {
        CAlignmentScheduler scheduler(1);
        CAlignmentThread *search = scheduler.Enqueue(kind);
        search->m_iWidth = 40;
        search->m_iHeight = 30;
        search->m_iLeft = 5;
        search->m_iRight = 6;
        search->m_iPass = 1;
        scheduler.Process(); // no pictures: the search gives up at once
        // Whatever crop was preset (left 5, right 6), a failed search sets it to the whole 40 x 30
        // picture and returns a negative result.
        EXPECT_LT(search->m_iResult, 0) << kind;
        EXPECT_EQ(search->m_iLeft, 0) << kind;
        EXPECT_EQ(search->m_iTop, 0) << kind;
        EXPECT_EQ(search->m_iRight, 40) << kind;
        EXPECT_EQ(search->m_iBottom, 30) << kind;
    }
}
