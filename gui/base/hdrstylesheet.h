#pragma once
// Style-sheet colour engine: turns style sheets written with style codes
// ("#STYLE_BACKGROUND+2", "STYLE_BORDERRADIUS-1") into concrete sheets for the
// active interface colour scheme, and sets the engine's overlay colours to
// match. Kept apart from the main window so that any window can be styled
// before the main window exists; the main window's style methods delegate here.

#include <QString>

class QWidget;

class CStyleSheetEngine
{
public:
    // Scheme code of the free scheme, derived from one base colour.
    static constexpr int FREE_SCHEME = 99;
    // Number of fixed schemes (codes 0 .. FIXED_SCHEMES - 1).
    static constexpr int FIXED_SCHEMES = 7;
    // Number of style codes the engine replaces.
    static constexpr int CODE_COUNT = 36;

    // The start values are those of a missing "stylecode.ini".
    static constexpr int DEFAULT_STYLE_CODE = 1;
    static constexpr int DEFAULT_STYLE_COLOR = 0x5F5F5F;
    static constexpr bool DEFAULT_STYLE_BORDER = true;

    // The engine's overlay colours that belong to a scheme.
    struct SOverlayColors
    {
        int iBackground = 0;
        int iHighlight = 0xFFFFFF;
        float fHighlightOpacity = 0.0f;
        int iLine = 0;
        int iFill = 0;
        int iBorder = 0;
    };

    CStyleSheetEngine() = default;
    CStyleSheetEngine(int iStyleCode, int iStyleColor, bool bStyleBorder);

    // The process-wide active scheme, read by every window that styles itself.
    static CStyleSheetEngine &Global();
    // Back to the start values (tests and a fresh start).
    void Reset();

    void SetScheme(int iStyleCode, int iStyleColor, bool bStyleBorder);
    int StyleCode() const { return m_iStyleCode; }
    int StyleColor() const { return m_iStyleColor; }
    bool StyleBorder() const { return m_bStyleBorder; }

    // The text converted for the active scheme; unchanged for an unknown scheme
    // code. For a known scheme it also sets the engine's overlay colours.
    QString ReplaceStyleSheetCodes(QString text) const;

    // The text with every code replaced by the palette derived from (r, g, b);
    // sets the engine's overlay colours.
    static QString ReplaceStyleSheetCodefromColor(QString text, int r, int g, int b, bool round);
    // The fixed palette of scheme iScheme (0..6); sets the overlay colours.
    // Any other scheme leaves the text and the overlay colours unchanged.
    static QString ReplaceStyleSheetCodesFixed(QString text, int iScheme);

    // (r, g, b) scaled by factor in single precision, truncated, clamped to
    // 0..255, as six lower-case hexadecimal digits.
    static QString RGBToHexString(int r, int g, int b, float factor);

    // Overlay colours of a fixed scheme (0..6) or of the free scheme's base.
    static SOverlayColors FixedOverlayColors(int iScheme);
    static SOverlayColors FreeOverlayColors(int r, int g, int b);

    // The base style sheet resource converted for the active scheme; false
    // (and text untouched) when the resource cannot be read.
    bool ConvertedBaseStyleSheet(QString &text) const;
    // Sets the converted base style sheet on target; without a readable
    // resource the widget keeps its sheet and false is returned.
    bool setStyleSheetFromCSS(QWidget *target) const;

    static const char *const BASE_STYLE_SHEET;

private:
    int m_iStyleCode = DEFAULT_STYLE_CODE;
    int m_iStyleColor = DEFAULT_STYLE_COLOR;
    bool m_bStyleBorder = DEFAULT_STYLE_BORDER;
};
