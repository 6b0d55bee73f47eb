#pragma once
// The sampled segment of the directional sharpen: the picture is averaged
// along a short segment parallel to the line the user drew.

#include "engine/MP_params.h"

struct MP_DirSharpenLine
{
    float m_fSpanX = 0.0f;  // a quarter of the line, in pixels
    float m_fSpanY = 0.0f;
    int m_iLength = 0;      // trunc(|span|)
    int m_iStep = 1;        // every step-th of the count positions is sampled
    int m_iCount = 1;       // positions along the span, at most 500 x preview scale
    float m_fAdd = 1.0f;    // step / count
    float m_fStartX = 0.0f; // the segment's start relative to the pixel
    float m_fStartY = 0.0f;
    float m_fIncX = 0.0f;   // from one sample to the next
    float m_fIncY = 0.0f;
};

// The segment of the line in row 1 (end points as fractions of the width and
// height) on a width x height picture.
MP_DirSharpenLine MP_calcDirSharpenLine(int width, int height, const MP_Params *params);
