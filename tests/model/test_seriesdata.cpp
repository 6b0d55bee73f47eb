// The series' data files: both encodings, round trips, and the failures a
// full disk, a cut or damaged file and a missing file cause.

#include "model/exposureseries.h"

#include "tests/model/test_model_support.h"
#include "tests/support/owndevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <vector>

using modeltest::ModelTest;

namespace {

// Every test starts and ends with compression mode 1 and level 1, so a test that switches to raw
// files does not pass that setting on to the next test.
class DataFiles : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        MP_UI_SetBufferCompressionMode(1);
        MP_UI_SetCompressionLevel(1);
    }
    void TearDown() override
    {
        MP_UI_SetBufferCompressionMode(1);
        MP_UI_SetCompressionLevel(1);
        ModelTest::TearDown();
    }

    // The helper uses EXPECT rather than ASSERT, so a file that cannot be opened fails the test
    // but still returns an empty array to compare against.
    QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    // An ASSERT failure here leaves only this helper, not the calling test.
    void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir m_Dir;
};

// This gives a byte view of the picture's 16-bit values for the char-based load and save calls.
const char *bytesOf(const testsupport::Picture &p)
{
    return reinterpret_cast<const char *>(p.data());
}

// The size is the count of 16-bit values times 2, so it includes every channel the picture stores.
size_t byteCount(const testsupport::Picture &p)
{
    return p.pixels.size() * sizeof(uint16_t);
}

} // namespace

TEST_F(DataFiles, CompressedAndRawRoundTrips)
{
    const testsupport::Picture picture = testsupport::makeNoisePicture(37, 23, 11);
    std::vector<int16_t> weights(37 * 23);
    // The expression i × 97 % 65535 − 32767 spreads the weights over the whole int16 range. For
    // example, i = 1 gives −32670.
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = static_cast<int16_t>(i * 97 % 65535 - 32767);
    // There are three 16-bit channels per pixel: 37 × 23 × 6 = 5106 bytes. The weight map has one
    // int16 per pixel, which is 1702 bytes.
    const qsizetype pictureBytes = 37 * 23 * 6;
    const qsizetype weightBytes = 37 * 23 * 2;

    for (int mode : {1, 0}) {
        MP_UI_SetBufferCompressionMode(mode);
        const QString pictureFile = m_Dir.filePath(QString("CMap%1.dat").arg(mode));
        const QString weightFile = m_Dir.filePath(QString("MWMap%1.dat").arg(mode));
        // SaveDataBuffer returns false on success and true on failure. LoadDataBuffer below uses
        // the opposite sense.
        EXPECT_FALSE(CExposureSeries::SaveDataBuffer(bytesOf(picture), pictureBytes, pictureFile));
        EXPECT_FALSE(CExposureSeries::SaveDataBuffer(reinterpret_cast<const char *>(weights.data()), weightBytes,
                                                     weightFile));
        const QByteArray stored = fileBytes(pictureFile);
        if (mode == 1) {
            // qCompress: the uncompressed length, 4 bytes big-endian, first.
            ASSERT_GE(stored.size(), 4);
            const uint32_t length = (uint32_t(uchar(stored[0])) << 24) | (uint32_t(uchar(stored[1])) << 16)
                                    | (uint32_t(uchar(stored[2])) << 8) | uint32_t(uchar(stored[3]));
            // The 4-byte big-endian prefix holds the length before compression, here 5106.
            EXPECT_EQ(length, uint32_t(pictureBytes));
            EXPECT_EQ(qUncompress(stored), QByteArray(bytesOf(picture), pictureBytes));
        } else {
            // Raw mode stores the bytes exactly as they are in memory.
            EXPECT_EQ(stored, QByteArray(bytesOf(picture), pictureBytes));
            EXPECT_EQ(fileBytes(weightFile).size(), weightBytes);
        }

        // The target buffers are filled with a different picture and with the value 5 first, so
        // the comparisons can pass only if the load overwrote them.
        testsupport::Picture back = testsupport::makePicture(37, 23, 1, 2, 3);
        std::vector<int16_t> weightsBack(weights.size(), 5);
        EXPECT_TRUE(CExposureSeries::LoadDataBuffer(reinterpret_cast<char *>(back.data()), pictureBytes, pictureFile));
        EXPECT_TRUE(CExposureSeries::LoadDataBuffer(reinterpret_cast<char *>(weightsBack.data()), weightBytes,
                                                    weightFile));
        EXPECT_EQ(testsupport::comparePictures(back, picture), "") << mode;
        EXPECT_EQ(weightsBack, weights) << mode;
    }
}

TEST_F(DataFiles, FullDeviceFailsTheSave)
{
    const testsupport::Picture picture = testsupport::makeNoisePicture(64, 64, 3);
    // A full device of the test's own, where the suite may make one; it
    // keeps its node.
    const QString full = m_Dir.filePath("full");
    if (testsupport::MakeOwnDevice(full, testsupport::FULL_DEVICE_MINOR)) {
        const testsupport::SNode node = testsupport::NodeOf(full);
        for (int mode : {1, 0}) {
            MP_UI_SetBufferCompressionMode(mode);
            // A write to the full device must report failure in both modes.
            EXPECT_TRUE(CExposureSeries::SaveDataBuffer(bytesOf(picture), byteCount(picture), full)) << mode;
            // The node must stay the same. A save that replaced the path with a new file would
            // change it and lose the device.
            EXPECT_EQ(testsupport::NodeOf(full), node) << mode;
        }
    }
    // Missing parent folders make the save fail; they are not created.
    EXPECT_TRUE(CExposureSeries::SaveDataBuffer(bytesOf(picture), byteCount(picture),
                                                m_Dir.filePath("missing/folder/CMap0000.dat")));
}

// A write stopped by the file-size limit (as a full disk would) fails, and
// the file saved before stays as it was.
TEST_F(DataFiles, FailedSaveKeepsTheOldFile)
{
    // The old picture is 100 × 100 × 6 = 60000 bytes, far above the 1000-byte limit set below.
    const testsupport::Picture old = testsupport::makePicture(100, 100, 7, 8, 9);
    const testsupport::Picture update = testsupport::makeNoisePicture(100, 100, 21);
    const QString path = m_Dir.filePath("CMap0000.dat");
    MP_UI_SetBufferCompressionMode(0);
    ASSERT_FALSE(CExposureSeries::SaveDataBuffer(bytesOf(old), byteCount(old), path));

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool bFailedRaw = CExposureSeries::SaveDataBuffer(bytesOf(update), byteCount(update), path);
    MP_UI_SetBufferCompressionMode(1);
    const bool bFailedCompressed = CExposureSeries::SaveDataBuffer(bytesOf(update), byteCount(update), path);
    // The limit and the handler are restored before any check runs, so a failed expectation cannot
    // leave them set for later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(bFailedRaw);
    EXPECT_TRUE(bFailedCompressed);
    // Both failed saves must leave the file exactly as the first save wrote it.
    EXPECT_EQ(fileBytes(path), QByteArray(bytesOf(old), qsizetype(byteCount(old))));
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files), QStringList{"CMap0000.dat"}); // no temporary left
}

TEST_F(DataFiles, CutDamagedOrMissingFilesFailAndKeepTheRest)
{
    const testsupport::Picture picture = testsupport::makeGradientPicture(64, 40);
    const qsizetype bytes = qsizetype(byteCount(picture));
    const QString path = m_Dir.filePath("CMap0000.dat");
    // Any buffer word still holding 0xBEEF after a load was never written.
    const std::vector<uint16_t> sentinel(picture.pixels.size(), 0xBEEF);

    for (int mode : {1, 0}) {
        MP_UI_SetBufferCompressionMode(mode);
        // Each mode first stores a whole file, which the steps below then cut or reuse.
        ASSERT_FALSE(CExposureSeries::SaveDataBuffer(bytesOf(picture), bytes, path));
        const QByteArray whole = fileBytes(path);

        // Cut in half: the part that was read arrives, the rest keeps its content.
        writeBytes(path, whole.left(whole.size() / 2));
        std::vector<uint16_t> back = sentinel;
        EXPECT_FALSE(CExposureSeries::LoadDataBuffer(reinterpret_cast<char *>(back.data()), bytes, path)) << mode;
        size_t arrived = 0;
        // This counts the leading words that arrived intact from the half file.
        while (arrived < back.size() && back[arrived] == picture.pixels[arrived])
            ++arrived;
        EXPECT_GT(arrived, 0u) << mode;
        EXPECT_LT(arrived, back.size()) << mode;
        // The first 8 words past the last matching one are not checked. Every word after them must
        // still hold the sentinel.
        for (size_t i = arrived + 8; i < back.size(); ++i)
            ASSERT_EQ(back[i], 0xBEEF) << mode << " at " << i;

        // A file for a smaller buffer fills only its part.
        std::vector<uint16_t> larger(picture.pixels.size() + 100, 0xBEEF);
        // The buffer here is 100 words longer than the stored picture. The load reports failure,
        // but the picture's part arrives and the first extra word keeps its sentinel.
        ASSERT_FALSE(CExposureSeries::SaveDataBuffer(bytesOf(picture), bytes, path));
        EXPECT_FALSE(CExposureSeries::LoadDataBuffer(reinterpret_cast<char *>(larger.data()),
                                                     qsizetype(larger.size() * 2), path));
        EXPECT_EQ(larger[picture.pixels.size() - 1], picture.pixels.back());
        EXPECT_EQ(larger[picture.pixels.size()], 0xBEEF);
    }

    // Damaged compressed data and a missing file.
    MP_UI_SetBufferCompressionMode(1);
    // This writes a 4-byte prefix followed by a body that cannot be uncompressed.
    writeBytes(path, QByteArray(4, '\0') + QByteArray(500, 'x'));
    std::vector<uint16_t> back = sentinel;
    EXPECT_FALSE(CExposureSeries::LoadDataBuffer(reinterpret_cast<char *>(back.data()), bytes, path));
    // Damaged compressed data writes nothing into the buffer. A missing file likewise fails and
    // leaves the buffer untouched.
    EXPECT_EQ(back, sentinel);
    EXPECT_FALSE(CExposureSeries::LoadDataBuffer(reinterpret_cast<char *>(back.data()), bytes,
                                                 m_Dir.filePath("nothing.dat")));
    EXPECT_EQ(back, sentinel);
}
