#pragma once
// Samples along a straight line through every pixel, the directional blur's
// and the directional sharpen's: sixteen neighbouring pixels summed at once.

#include <cstdint>

// The samples of pixel (x, y): the first at (x + m_fStartX, y + m_fStartY),
// each next one (m_fIncX, m_fIncY) further (positions added up in float),
// m_iCount of them. A sample's column and row are its position truncated
// (MP_truncIndex), limited to the picture.
struct MP_LineSamples
{
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fIncX = 0.0f;
    float m_fIncY = 0.0f;
    int m_iCount = 0;
};

// The pixels the lane sums take at once.
constexpr int MP_LINE_LANES = 16;

// The channel sums of the samples of the pixels x .. x + 15 of row y of an
// RGB16 picture (x + 15 < width): sums[3 j + c] of pixel x + j and channel c.
// Each pixel's positions take the additions of its own walk along the line,
// so each sums the same samples; the sums are exact (a count up to 32768).
void MP_sumLineSamplesLanes(const uint16_t *source, int width, int height, int x, int y,
                            const MP_LineSamples &line, int32_t *sums);
