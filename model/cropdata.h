#pragma once
// The crop and caption choices that travel from the crop window to the result
// file writer, and the pixel rectangle the writer cuts from them.

#include <QString>

// Edges relative to the picture, each 0..1.
struct SCropRect
{
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 1.0f;
    float m_fBottom = 1.0f;
};

struct SCropData
{
    // Restores the defaults below.
    void Reset();

    // The selection differs from the whole picture; set only in the copy the
    // crop window returns.
    bool m_bHasSelection = false;
    bool m_bCaptionAtBottom = true;
    // The caption is drawn on a translucent box.
    bool m_bCaptionBackground = false;
    // Width/height ratio the selection keeps; 0 or less means free, 1 square.
    float m_fAspect = -1.0f;
    // 0 small, 1 normal, 2 large.
    int m_iCaptionSize = 1;
    // Empty means no caption.
    QString m_strText;
    QString m_strFont = QStringLiteral("Arial");
    SCropRect m_Rect;
};

struct SCropResult
{
    // Cancelled, and the data's defaults.
    void Reset();

    bool m_bCancelled = true;
    SCropData m_Data;
};

// Pixel rectangle [left, right) x [top, bottom) of a picture.
struct SCropPixels
{
    int m_iLeft = 0;
    int m_iTop = 0;
    int m_iRight = 0;
    int m_iBottom = 0;

    int Width() const { return m_iRight - m_iLeft; }
    int Height() const { return m_iBottom - m_iTop; }
};

// The crop's relative rectangle on a width x height picture, narrowed around
// its centre to the aspect when that is above 0 (never widened). Products are
// truncated toward zero; the edges are clamped into the picture first. Logs
// the initial and final ratio when an aspect applies.
SCropPixels CropPixels(const SCropData &crop, int width, int height);
