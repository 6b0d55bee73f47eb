#pragma once
// The frame every alignment search shares: its three buffers (from the
// caller's workspace or its own), the conversion of the picture with the
// degenerate test, the measure after the transform and the acceptance.

#include "engine/analysis/analysis_common.h"

#include <cstdint>

// Room of the column tables of the rotation and scale scores.
constexpr int MP_ALIGN_TABLE_SIZE = 30000;
// A picture this congruent needs no alignment (result -4), and the
// translation search ends once it reaches it.
constexpr float MP_ALIGN_CONGRUENT = 0.99f;

// The picture's bitmap, the smoothing scratch and the output picture. With a
// workspace of 8 w h bytes they lie in it at offsets 0, w h and 2 w h;
// without one they are allocated and freed with the object.
class CAlignWork
{
public:
    CAlignWork(uint8_t *workspace, int w, int h);
    bool ready() const { return m_pBitmap != nullptr && m_pScratch != nullptr && m_pOutput != nullptr; }
    uint8_t *bitmap() const { return m_pBitmap; }
    uint8_t *scratch() const { return m_pScratch; }
    uint16_t *output() const { return m_pOutput; }

private:
    MP_HeapArray<uint8_t> m_ownBitmap;
    MP_HeapArray<uint8_t> m_ownScratch;
    MP_HeapArray<uint16_t> m_ownOutput;
    uint8_t *m_pBitmap = nullptr;
    uint8_t *m_pScratch = nullptr;
    uint16_t *m_pOutput = nullptr;
};

// Steps 1 to 4 of every search: -2 without the reference picture or the
// picture, -1 without the reference bitmap or a buffer, -3 for a degenerate
// picture (nearly black or white; with requireSpread also one of nearly a
// single tone); else 0 with the picture's smoothed bitmap in work.
int MP_alignPrepare(CAlignWork &work, const uint16_t *referencePicture, const uint16_t *picture,
                    const uint8_t *referenceBitmap, int w, int h, bool requireSpread);

// Step 5: the sampled congruence of the prepared bitmap, written to before;
// -4 when it is already congruent, else 0.
int MP_alignMeasureBefore(const CAlignWork &work, const uint8_t *referenceBitmap, int w, int h, float *before,
                          float *value);

// The sampled congruence of the output picture: converted, smoothed, compared.
float MP_alignMeasureOutput(CAlignWork &work, const uint8_t *referenceBitmap, int w, int h);

// Enough gain and enough congruence to keep the transform.
bool MP_alignAccepts(float before, float after);

// Copies the output picture over the picture.
void MP_alignAdoptOutput(const CAlignWork &work, uint16_t *picture, int w, int h);

inline void MP_alignWrite(float *out, float value)
{
    if (out != nullptr)
        *out = value;
}
