/*
 * Gives every alignment search its shared frame. CAlignWork places the bitmap, scratch and output
 * buffers. MP_alignPrepare converts and smooths the picture and rejects degenerate ones,
 * MP_alignMeasureBefore and MP_alignMeasureOutput score against the reference bitmap, and
 * MP_alignAccepts decides whether MP_alignAdoptOutput copies the output over the picture. A search
 * calls them in that order and reuses the one work bitmap for both measures.
 */
#include "engine/analysis/align_frame.h"

#include "engine/analysis/align.h"
#include "engine/analysis/mtb.h"

#include <cmath>
#include <cstring>

CAlignWork::CAlignWork(uint8_t *workspace, int w, int h)
{
    // A non-positive size leaves all three pointers null, so ready() is false and MP_alignPrepare
    // returns -1.
    const int64_t pixels = w > 0 && h > 0 ? static_cast<int64_t>(w) * h : 0;
    if (pixels <= 0)
        return;
    if (workspace != nullptr) {
        m_pBitmap = workspace;
        // Example w 4, h 2: bitmap bytes 0..7, scratch 8..15, output from byte 16 for 48 bytes
        // (three uint16 per pixel), 64 bytes in all.
        m_pScratch = workspace + pixels;
        m_pOutput = reinterpret_cast<uint16_t *>(workspace + 2 * pixels);
        return;
    }
    m_ownBitmap = MP_analysisArray<uint8_t>(pixels);
    m_ownScratch = MP_analysisArray<uint8_t>(pixels);
    m_ownOutput = MP_analysisArray<uint16_t>(pixels * 3);
    m_pBitmap = m_ownBitmap.get();
    m_pScratch = m_ownScratch.get();
    m_pOutput = m_ownOutput.get();
}

int MP_alignPrepare(CAlignWork &work, const uint16_t *referencePicture, const uint16_t *picture,
                    const uint8_t *referenceBitmap, int w, int h, bool requireSpread)
{
    if (referencePicture == nullptr || picture == nullptr)
        return -2;
    if (referenceBitmap == nullptr || !work.ready())
        return -1;
    float f17 = 1.0f;
    float f50 = 1.0f;
    float f83 = 1.0f;
    MP_convertToMTB(picture, work.bitmap(), w, h, &f17, &f50, &f83);
    if (f83 < 0.001f || f17 > 0.999f)
        return -3;
    if (requireSpread && std::fabs(f17 - f50) < 0.0001f && std::fabs(f83 - f50) < 0.0001f)
        return -3;
    MP_smoothMTB(2, w, h, work.bitmap(), work.scratch());
    return 0;
}

int MP_alignMeasureBefore(const CAlignWork &work, const uint8_t *referenceBitmap, int w, int h, float *before,
                          float *value)
{
    *value = MP_calcMTBcongruence(referenceBitmap, work.bitmap(), w, h);
    MP_alignWrite(before, *value);
    return *value >= MP_ALIGN_CONGRUENT ? -4 : 0;
}

float MP_alignMeasureOutput(CAlignWork &work, const uint8_t *referenceBitmap, int w, int h)
{
    // This overwrites the prepared bitmap of the picture, so it must run after the before measure
    // has used it.
    MP_convertToMTB(work.output(), work.bitmap(), w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, work.bitmap(), work.scratch());
    return MP_calcMTBcongruence(referenceBitmap, work.bitmap(), w, h);
}

bool MP_alignAccepts(float before, float after)
{
    // The gain must be strictly greater than the minimum improvement, while the equality floor is
    // inclusive.
    return after > before + MP_align_minimum_improvement && after >= MP_def_pic_min_equality;
}

void MP_alignAdoptOutput(const CAlignWork &work, uint16_t *picture, int w, int h)
{
    std::memcpy(picture, work.output(), static_cast<size_t>(w) * static_cast<size_t>(h) * 6);
}
