// The operators that draw with textures the program ships, run through the
// chain as a user's preset runs them: nothing is put into the texture slots
// by hand, every texture is read from the program's own Contents folder the
// first time its operator asks for it.

#include "tests/model/catalogueoperator.h"
#include "tests/model/test_postprocessing_support.h"

#include "model/texturefiles.h"
#include "platform/paths.h"

#include <QTemporaryDir>

#include <algorithm>

using namespace modeltest;

namespace {

class ShippedTextures : public ChainTest
{
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        MP_UI_FreeTexturesData();
        CTextureFiles::RegisterLoader();
    }
    void TearDown() override
    {
        MP_UI_SetTextureLoader(nullptr);
        MP_UI_FreeTexturesData();
        MP_UI_SetIdealThreadCount(3);
        ChainTest::TearDown();
    }

    // The picture after a full-size run of op alone.
    std::vector<uint16_t> Run(const SOperator &op, int w, int h)
    {
        std::vector<uint16_t> picture = patternPicture(w, h);
        CPostProcessing::InitBuffer(picture.data(), QSize(w, h), QSize(), false);
        CPostProcessing chain;
        chain.m_vecOperators = {op};
        chain.Process(static_cast<unsigned>(w), static_cast<unsigned>(h), false);
        const uint16_t *out = CPostProcessing::GetBuffer();
        return std::vector<uint16_t>(out, out + picture.size());
    }
    // A failed kernel of a full-size run reaches the user as this warning.
    bool Failed() const
    {
        const std::vector<std::string> texts = m_Reporter.texts();
        return std::count(texts.begin(), texts.end(), "5/1 Es steht nicht genügend Arbeitsspeicher zur Verfügung.") > 0;
    }
};

struct SCase
{
    const char *m_pKernel;
    int m_iFamily;
    int m_iSlot; // the texture its defaults read
};

const SCase kCases[] = {
    {"MP_calcPixelMoon", SOperator::ARTWORK, 1},
    {"MP_calcPixelSnow", SOperator::ARTWORK, 32},
    {"MP_calcPixelAirBubbles", SOperator::ARTWORK, 40},
    {"MP_calcPixelSoapBubbles", SOperator::ARTWORK, 45},
    {"MP_calcPixelBokehBlur", SOperator::SMOOTH, 68},
    {"MP_calcPixelStructureFilmframe", SOperator::ARTWORK, 300},
    {"MP_calcPixelStructureStone", SOperator::EXPOSURE, 200},
    {"MP_calcPixelStructureProjection", SOperator::EXPOSURE, 340},
    {"MP_calcPixelStructureVignette", SOperator::EXPOSURE, 240},
    {"MP_calcPixelStructureTone", SOperator::EXPOSURE, 140},
    {"MP_calcPixelStructureLight", SOperator::EXPOSURE, 110},
    {"MP_calcPixelStructureDouble", SOperator::EXPOSURE, 280},
    {"MP_calcPixelStructureDust", SOperator::EXPOSURE, 61},
};

} // namespace

TEST_F(ShippedTextures, EveryOperatorChangesThePictureAtItsDefaultsWithAnyThreadCount)
{
    const int w = 640;
    const int h = 480;
    const std::vector<uint16_t> source = patternPicture(w, h);
    for (const SCase &c : kCases) {
        SCOPED_TRACE(c.m_pKernel);
        const SOperator op = catalogueOperator(c.m_pKernel, c.m_iFamily);
        ASSERT_FALSE(op.m_vecParameters.isEmpty());
        MP_UI_FreeTexturesData();
        ASSERT_EQ(MP_texturePointer[c.m_iSlot], nullptr);
        m_Reporter.clear();
        MP_UI_SetIdealThreadCount(1);
        const std::vector<uint16_t> one = Run(op, w, h);
        EXPECT_FALSE(Failed());
        EXPECT_NE(MP_texturePointer[c.m_iSlot], nullptr) << "slot " << c.m_iSlot;
        EXPECT_NE(one, source);
        MP_UI_SetIdealThreadCount(8);
        EXPECT_TRUE(Run(op, w, h) == one);
    }
}

// Pictures 1 to 3 pixels wide or high reduce to at least one pixel, also
// with the aperture the program ships.
TEST_F(ShippedTextures, BokehOnTinyPicturesWithAShippedAperture)
{
    SOperator op = catalogueOperator("MP_calcPixelBokehBlur", SOperator::SMOOTH);
    op.m_vecParameters[1].m_pfValues[0] = 1.0f; // "Unschärfe"
    for (const int side : {1, 2, 3}) {
        for (const auto &[w, h] : {std::pair{side, 40}, std::pair{40, side}}) {
            m_Reporter.clear();
            Run(op, w, h);
            EXPECT_FALSE(Failed()) << w << "x" << h;
        }
    }
}

// A missing file leaves its slot empty: the operator fails as before and the
// picture stays as it was; the loader is not asked again for that slot.
TEST_F(ShippedTextures, AMissingFileLeavesTheSlotEmpty)
{
    QTemporaryDir contents; // no textures folder
    PL_SetContentsFolder(contents.path());
    const SOperator moon = catalogueOperator("MP_calcPixelMoon", SOperator::ARTWORK);
    m_Reporter.clear();
    EXPECT_EQ(Run(moon, 37, 23), patternPicture(37, 23));
    EXPECT_TRUE(Failed());
    EXPECT_EQ(MP_texturePointer[1], nullptr);
    PL_SetContentsFolder(QString());
    EXPECT_EQ(MP_UI_GetTexturePointer(1), nullptr);
}
