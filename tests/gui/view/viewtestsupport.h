#pragma once
// A picture as loading leaves it, for the view tests: w x h of one colour
// with a half-size preview, named and marked master.

#include "model/exposure.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace viewtest {

inline void Fill(uint16_t *buffer, size_t pixels, uint16_t r, uint16_t g, uint16_t b)
{
    for (size_t i = 0; i < pixels; ++i) {
        buffer[i * 3] = r;
        buffer[i * 3 + 1] = g;
        buffer[i * 3 + 2] = b;
    }
}

inline CExposure *MasterPicture(int w, int h, uint16_t r, uint16_t g, uint16_t b, const QString &name)
{
    auto *picture = new CExposure();
    picture->m_iWidth = w;
    picture->m_iHeight = h;
    picture->m_iPreviewWidth = w / 2;
    picture->m_iPreviewHeight = h / 2;
    EXPECT_TRUE(picture->CreateBuffer());
    Fill(picture->m_pusBuffer, static_cast<size_t>(w) * h, r, g, b);
    Fill(picture->m_pusPreviewBuffer, static_cast<size_t>(w / 2) * (h / 2), r, g, b);
    picture->m_strFileName = name;
    picture->m_bMaster = true;
    return picture;
}

} // namespace viewtest
