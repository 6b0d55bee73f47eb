/*
 * Holds the active colour scheme (code, base colour, round flag) and turns the placeholder codes
 * of the base style sheet into concrete values. A fixed scheme takes each code's value from its
 * column in the code table. The free scheme computes colours from the base colour, from its
 * average grey or from fixed texts, chosen by the base's brightness class, and takes radii from
 * the round flag. Replacing with a known scheme also pushes the matching overlay colours to the
 * engine's drawing code through the MP_UI setters. SetScheme only stores the values;
 * setStyleSheetFromCSS reads the resource sheet, replaces the codes and applies the result to a
 * widget.
 */
#include "gui/base/hdrstylesheet.h"

#include "engine/MP_calc.h"

#include <QFile>
#include <QTextStream>
#include <QWidget>

#include <utility>

// A Qt resource path, so the sheet is read from the resources built into the program.
const char *const CStyleSheetEngine::BASE_STYLE_SHEET = ":/styles/style.css";

namespace {

// Where the free scheme takes a code's value from.
enum EFreeSource
{
    FREE_BASE,  // the base colour scaled by the factor of its brightness class
    FREE_GREY,  // the base's average grey scaled likewise
    FREE_TEXT,  // a fixed text by brightness class (dark, bright)
    FREE_RADIUS // a fixed text by the round flag (round, square)
};

struct SStyleCode
{
    const char *pszCode;
    // Indexed by fixed scheme code 0 to 6: the text put in place of the code in that scheme.
    const char *apszFixed[CStyleSheetEngine::FIXED_SCHEMES];
    EFreeSource eFree;
    // Used by FREE_BASE and FREE_GREY; IsBrightBase picks index 0 for a dark base and 1 for a
    // bright one.
    float afFactor[2];       // dark, bright
    const char *apszText[2]; // FREE_TEXT: dark, bright; FREE_RADIUS: round, square
};

// Every code with its values in all schemes. The rows stand in replacement
// order: within a family every stepped code comes before the bare one, or the
// bare code would eat the prefix of "STYLE_BACKGROUND+9" and leave "+9".
const SStyleCode s_StyleCodes[CStyleSheetEngine::CODE_COUNT] = {
    {"STYLE_BACKGROUND+9", {"bebebe", "9e9e99", "9e9e9e", "fefefe", "9e9eae", "aea7a7", "aea79e"}, FREE_BASE, {2.0f, 1.5f}, {}},
    {"STYLE_BACKGROUND+6", {"8e8e8e", "6e6e69", "6e6e6e", "eeeeee", "6e6e7e", "7e7777", "7e776e"}, FREE_BASE, {1.3f, 1.4f}, {}},
    {"STYLE_BACKGROUND+5", {"7e7e7e", "5e5e59", "5e5e5e", "dedede", "5e5e6e", "6e6767", "6e675e"}, FREE_BASE, {1.2f, 1.3f}, {}},
    {"STYLE_BACKGROUND+4", {"6e6e6e", "4e4e49", "4e4e4e", "cecece", "4e4e5e", "5e5757", "5e574e"}, FREE_BASE, {1.0f, 1.2f}, {}},
    {"STYLE_BACKGROUND+3", {"5e5e5e", "3e3e39", "3e3e3e", "bebebe", "3e3e4e", "4e4747", "4e473e"}, FREE_BASE, {0.85f, 1.1f}, {}},
    {"STYLE_BACKGROUND+2", {"4e4e4e", "2e2e29", "2e2e2e", "aeaeae", "2e2e3e", "3e3737", "3e372e"}, FREE_BASE, {0.65f, 1.0f}, {}},
    {"STYLE_BACKGROUND+1", {"3e3e3e", "1e1e19", "1e1e1e", "9e9e9e", "1e1e2e", "2e2727", "2e271e"}, FREE_BASE, {0.45f, 0.9f}, {}},
    {"STYLE_BACKGROUND", {"2e2e2e", "0e0e09", "0e0e0e", "8e8e8e", "0e0e1e", "1e1717", "1e170e"}, FREE_BASE, {0.2f, 0.8f}, {}},
    {"STYLE_BORDERCOLOR+3", {"3f3f3f", "2f2f29", "2f2f2f", "7f7f7f", "2f2f3f", "3f3737", "3f372e"}, FREE_BASE, {0.65f, 0.8f}, {}},
    {"STYLE_BORDERCOLOR+2", {"2f2f2f", "272721", "272727", "6f6f6f", "272737", "372f2f", "372f27"}, FREE_BASE, {0.55f, 0.7f}, {}},
    {"STYLE_BORDERCOLOR+1", {"1f1f1f", "1f1f19", "1f1f1f", "5f5f5f", "1f1f2f", "2f2727", "2f271e"}, FREE_BASE, {0.45f, 0.6f}, {}},
    {"STYLE_BORDERCOLOR", {"0f0f0f", "171711", "171717", "4f4f4f", "171727", "271f1f", "271f17"}, FREE_BASE, {0.35f, 0.5f}, {}},
    {"STYLE_BOXCOLOR+1", {"5e5e5e", "2e2e29", "2e2e2e", "eeeeee", "2e2e3e", "3e3737", "3e372f"}, FREE_BASE, {0.6f, 1.3f}, {}},
    {"STYLE_BOXCOLOR-1", {"3e3e3e", "1e1e19", "1e1e1e", "dedede", "1e1e2e", "2e2727", "2e271f"}, FREE_BASE, {0.4f, 1.1f}, {}},
    {"STYLE_BOXCOLOR", {"4e4e4e", "272721", "272727", "cecece", "272737", "372f2f", "372f27"}, FREE_BASE, {0.5f, 1.2f}, {}},
    {"STYLE_BORDERRADIUS-3", {"2px", "1px", "2px", "0px", "2px", "0px", "2px"}, FREE_RADIUS, {}, {"4px", "0px"}},
    {"STYLE_BORDERRADIUS-2", {"3px", "2px", "3px", "1px", "3px", "1px", "3px"}, FREE_RADIUS, {}, {"5px", "0px"}},
    {"STYLE_BORDERRADIUS-1", {"4px", "2px", "4px", "1px", "4px", "1px", "4px"}, FREE_RADIUS, {}, {"5px", "1px"}},
    {"STYLE_BORDERRADIUS+1", {"6px", "6px", "6px", "6px", "6px", "6px", "6px"}, FREE_RADIUS, {}, {"6px", "6px"}},
    {"STYLE_BORDERRADIUS", {"5px", "3px", "5px", "2px", "5px", "2px", "5px"}, FREE_RADIUS, {}, {"6px", "1px"}},
    {"STYLE_PROBARTEXTCOL", {"dfdfff", "e1e1d7", "e1e1e1", "212121", "e1e1f1", "f1e7e7", "f1e7df"}, FREE_TEXT, {}, {"f1e7df", "212121"}},
    {"STYLE_TEXTCOLOR-9", {"414141", "41413b", "414141", "070707", "414151", "514747", "51473f"}, FREE_GREY, {1.5f, 0.1f}, {}},
    {"STYLE_TEXTCOLOR-8", {"515151", "51514b", "515151", "0f0f0f", "515161", "615757", "61574f"}, FREE_GREY, {1.7f, 0.15f}, {}},
    {"STYLE_TEXTCOLOR-4", {"919191", "91918b", "919191", "171717", "9191a1", "a19797", "a1978f"}, FREE_GREY, {2.5f, 0.25f}, {}},
    {"STYLE_TEXTCOLOR-1", {"c1c1c1", "c1c1bb", "c1c1c1", "1f1f1f", "c1c1d1", "d1c7c7", "d1c7bf"}, FREE_GREY, {3.1f, 0.35f}, {}},
    {"STYLE_TEXTCOLOR+1", {"e1e1e1", "e1e1db", "e1e1e1", "2f2f2f", "e1e1f1", "f1e7e7", "f1e7df"}, FREE_GREY, {3.5f, 0.45f}, {}},
    {"STYLE_TEXTCOLOR+2", {"f1f1f1", "f1f1eb", "f1f1f1", "373737", "f1f1ff", "fff7f7", "fff7ef"}, FREE_GREY, {3.7f, 0.5f}, {}},
    {"STYLE_TEXTCOLOR", {"d1d1d1", "d1d1cb", "d1d1d1", "272727", "d1d1e1", "e1d7d7", "e1d7cf"}, FREE_GREY, {3.3f, 0.4f}, {}},
    {"STYLE_SELECTCOLOR", {"8f8f9f", "8f8f7f", "8f8f7f", "3f3f3f", "8f8f9f", "9f9797", "9f978f"}, FREE_BASE, {1.8f, 1.8f}, {}},
    {"STYLE_MAINCOLOR-2", {"6f6f7f", "4f4f3f", "4f4f4f", "bfbfbf", "4f4f5f", "5f5757", "5f574f"}, FREE_BASE, {1.0f, 1.1f}, {}},
    {"STYLE_MAINCOLOR-1", {"7f7f8f", "5f5f4f", "5f5f5f", "c7c7c7", "5f5f6f", "6f6767", "6f675f"}, FREE_BASE, {1.1f, 1.2f}, {}},
    {"STYLE_MAINCOLOR+1", {"9f9faf", "7f7f6f", "7f7f7f", "d7d7d7", "7f7f8f", "8f8787", "8f877f"}, FREE_BASE, {1.3f, 1.4f}, {}},
    {"STYLE_MAINCOLOR+2", {"afafbf", "8f8f7f", "8f8f8f", "dfdfdf", "8f8f9f", "9f9797", "9f978f"}, FREE_BASE, {1.4f, 1.5f}, {}},
    {"STYLE_MAINCOLOR+3", {"bfbfcf", "9f9f8f", "9f9f9f", "efefef", "9f9faf", "afa7a7", "afa79f"}, FREE_BASE, {1.5f, 1.6f}, {}},
    {"STYLE_MAINCOLOR+5", {"dfdfff", "bfbfaf", "bfbfbf", "ffffff", "bfbfcf", "cfc7c7", "cfc7bf"}, FREE_BASE, {1.7f, 1.8f}, {}},
    {"STYLE_MAINCOLOR", {"8f8f9f", "6f6f5f", "6f6f6f", "cfcfcf", "6f6f7f", "7f7777", "7f776f"}, FREE_BASE, {1.2f, 1.3f}, {}},
};

// Overlay colours of the fixed schemes: background, highlight opacity, line,
// fill, border. The highlight colour is always white.
struct SFixedOverlay
{
    int iBackground;
    float fOpacity;
    int iLine;
    int iFill;
    int iBorder;
};

// Indexed by fixed scheme code and read only through FixedOverlayColors.
const SFixedOverlay s_FixedOverlays[CStyleSheetEngine::FIXED_SCHEMES] = {
    {0x3E3E3E, 0.09f, 0xBFBFBF, 0xAFAFBF, 0x4F4F4F},
    {0x1E1E1E, 0.09f, 0x9F9F8F, 0x9F9F9F, 0x2F2F2F},
    {0x1E1E1E, 0.09f, 0x9F9F9F, 0x9F9F9F, 0x2F2F2F},
    {0x9E9E9E, 0.22f, 0x5F5F5F, 0x7F7F7F, 0x3F3F3F},
    {0x1E1E2E, 0.09f, 0x9F9FAF, 0x9F9F9F, 0x2F2F2F},
    {0x2E2727, 0.09f, 0xAF9F9F, 0x9F9F9F, 0x2F2F2F},
    {0x2E2727, 0.09f, 0xAF9F9F, 0x9F9F9F, 0x2F2F2F},
};

constexpr int HIGHLIGHT_COLOR = 0xFFFFFF;

void ApplyOverlayColors(const CStyleSheetEngine::SOverlayColors &colors)
{
    // These setters are global, so the last replacement on either path decides which overlays the
    // drawing code uses.
    MP_UI_SetBackgroundColor(colors.iBackground);
    MP_UI_SetHighlightColor(colors.iHighlight);
    MP_UI_SetHighlightOpacity(colors.fHighlightOpacity);
    MP_UI_SetLineColor(colors.iLine);
    MP_UI_SetFillColor(colors.iFill);
    MP_UI_SetBorderColor(colors.iBorder);
}

int ScaledChannel(int c, float factor)
{
    // Example: channel 100 with factor 1.5 gives 150, while 200 with 1.5 gives 300, clamped to
    // 255. The int conversion truncates, so 95 times 0.45, which is 42.75, gives 42.
    const float v = static_cast<float>(c) * factor;
    // Clamping before the conversion keeps huge and NaN products defined.
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<int>(v);
}

bool IsBrightBase(int r, int g, int b)
{
    // Integer average, so a channel sum of 384 is the lowest that counts as bright.
    return (r + g + b) / 3 > 127;
}

} // namespace

CStyleSheetEngine::CStyleSheetEngine(int iStyleCode, int iStyleColor, bool bStyleBorder)
    : m_iStyleCode(iStyleCode), m_iStyleColor(iStyleColor), m_bStyleBorder(bStyleBorder)
{
}

CStyleSheetEngine &CStyleSheetEngine::Global()
{
    // Created on first use and shared by every caller of Global(), including the scheme manager's
    // one-argument constructor.
    static CStyleSheetEngine s_Engine;
    return s_Engine;
}

void CStyleSheetEngine::Reset()
{
    // Restores the first-start scheme, the same defaults the settings readers fall back to.
    SetScheme(DEFAULT_STYLE_CODE, DEFAULT_STYLE_COLOR, DEFAULT_STYLE_BORDER);
}

void CStyleSheetEngine::SetScheme(int iStyleCode, int iStyleColor, bool bStyleBorder)
{
    // Values are stored unchecked; an unknown code later leaves the sheet's codes unreplaced and
    // the overlays untouched.
    m_iStyleCode = iStyleCode;
    m_iStyleColor = iStyleColor;
    m_bStyleBorder = bStyleBorder;
}

QString CStyleSheetEngine::ReplaceStyleSheetCodes(QString text) const
{
    // FREE_SCHEME takes the colour path; any other code goes to the fixed table, which ignores
    // codes outside 0..6.
    if (m_iStyleCode == FREE_SCHEME) {
        // The masks take the three 8-bit channels of the 0xRRGGBB value and drop any bits above
        // them.
        const int r = (m_iStyleColor >> 16) & 0xFF;
        const int g = (m_iStyleColor >> 8) & 0xFF;
        const int b = m_iStyleColor & 0xFF;
        return ReplaceStyleSheetCodefromColor(std::move(text), r, g, b, m_bStyleBorder);
    }
    return ReplaceStyleSheetCodesFixed(std::move(text), m_iStyleCode);
}

QString CStyleSheetEngine::ReplaceStyleSheetCodesFixed(QString text, int iScheme)
{
    // An unknown scheme leaves both the text and the overlay colours as they were.
    if (iScheme < 0 || iScheme >= FIXED_SCHEMES)
        return text;
    // Plain case-sensitive substring replacement in table order; the table's ordering keeps
    // stepped codes whole.
    for (const SStyleCode &code : s_StyleCodes)
        text.replace(QLatin1String(code.pszCode), QLatin1String(code.apszFixed[iScheme]), Qt::CaseSensitive);
    ApplyOverlayColors(FixedOverlayColors(iScheme));
    return text;
}

QString CStyleSheetEngine::ReplaceStyleSheetCodefromColor(QString text, int r, int g, int b, bool round)
{
    // Example: base 100,100,100 has average 100 and class 0 (dark), so STYLE_BACKGROUND with
    // factor 0.2 becomes 20 per channel, written as "141414".
    const int avg = (r + g + b) / 3;
    const int iClass = IsBrightBase(r, g, b) ? 1 : 0;
    // Colours first in table order, the radius codes last.
    for (const SStyleCode &code : s_StyleCodes) {
        QString value;
        switch (code.eFree) {
        case FREE_BASE:
            value = RGBToHexString(r, g, b, code.afFactor[iClass]);
            break;
        case FREE_GREY:
            value = RGBToHexString(avg, avg, avg, code.afFactor[iClass]);
            break;
        case FREE_TEXT:
            // FREE_TEXT ignores the base colour itself; only its class picks the dark or the
            // bright text.
            value = QLatin1String(code.apszText[iClass]);
            break;
        case FREE_RADIUS:
            // Radius codes are skipped here and replaced in the loop below.
            continue;
        }
        text.replace(QLatin1String(code.pszCode), value, Qt::CaseSensitive);
    }
    for (const SStyleCode &code : s_StyleCodes) {
        if (code.eFree == FREE_RADIUS)
            text.replace(QLatin1String(code.pszCode), QLatin1String(code.apszText[round ? 0 : 1]), Qt::CaseSensitive);
    }
    ApplyOverlayColors(FreeOverlayColors(r, g, b));
    return text;
}

QString CStyleSheetEngine::RGBToHexString(int r, int g, int b, float factor)
{
    // Each channel is scaled and clamped on its own, so one channel can reach 255 while the others
    // keep growing.
    const int value = ScaledChannel(r, factor) * 65536 + ScaledChannel(g, factor) * 256 + ScaledChannel(b, factor);
    // QString::number drops leading zeros, and rightJustified pads the result back to six digits;
    // for example 0x001414 prints as "1414" and becomes "001414".
    return QString::number(value, 16).rightJustified(6, QLatin1Char('0'));
}

CStyleSheetEngine::SOverlayColors CStyleSheetEngine::FixedOverlayColors(int iScheme)
{
    SOverlayColors colors;
    // Out of range, the struct's default values are returned as they are.
    if (iScheme < 0 || iScheme >= FIXED_SCHEMES)
        return colors;
    const SFixedOverlay &fixed = s_FixedOverlays[iScheme];
    colors.iBackground = fixed.iBackground;
    colors.iHighlight = HIGHLIGHT_COLOR;
    colors.fHighlightOpacity = fixed.fOpacity;
    colors.iLine = fixed.iLine;
    colors.iFill = fixed.iFill;
    colors.iBorder = fixed.iBorder;
    return colors;
}

CStyleSheetEngine::SOverlayColors CStyleSheetEngine::FreeOverlayColors(int r, int g, int b)
{
    SOverlayColors colors;
    colors.iHighlight = HIGHLIGHT_COLOR;
    // The free scheme uses 0.09 in both classes, while its background, line, fill and border
    // follow the class.
    colors.fHighlightOpacity = 0.09f;
    if (IsBrightBase(r, g, b)) {
        // A bright base becomes the background unchanged.
        colors.iBackground = ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
        colors.iLine = 0x5F5F5F;
        colors.iFill = 0x7F7F7F;
        colors.iBorder = 0x3F3F3F;
    } else {
        // A dark base is halved per channel: 100 gives 50, and 0x5F5F5F gives 0x2F2F2F.
        colors.iBackground = (((r >> 1) & 0xFF) << 16) | (((g >> 1) & 0xFF) << 8) | ((b >> 1) & 0xFF);
        colors.iLine = 0xAFAFAF;
        colors.iFill = 0x9F9F9F;
        colors.iBorder = 0x2F2F2F;
    }
    return colors;
}

bool CStyleSheetEngine::ConvertedBaseStyleSheet(QString &text) const
{
    QFile file(QString::fromLatin1(BASE_STYLE_SHEET));
    // On failure the output text is not touched, and the caller applies nothing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    // The whole sheet is read at once; the replacement below also sets the overlay colours as a
    // side effect.
    const QString raw = stream.readAll();
    file.close();
    // The sheet passes through 8 bits on its way, as it always has.
    text = QString::fromLatin1(ReplaceStyleSheetCodes(raw).toLatin1());
    return true;
}

bool CStyleSheetEngine::setStyleSheetFromCSS(QWidget *target) const
{
    // A null target fails before the file is read, so the overlay colours do not change either.
    if (!target)
        return false;
    QString text;
    if (!ConvertedBaseStyleSheet(text))
        return false;
    // Replaces the widget's whole style sheet; its child widgets pick it up through Qt's
    // style-sheet cascade.
    target->setStyleSheet(text);
    return true;
}
