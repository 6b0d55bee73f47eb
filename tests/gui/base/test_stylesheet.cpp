/*
 * Checks the style sheet engine that replaces STYLE_ codes in Qt style sheet text with colours and
 * radii, for seven fixed schemes and a free scheme derived from one base colour. Expected values
 * come from a pipe-separated palette table and from code=value strings, which the helpers parse
 * into code/value lists. Helpers also build test texts in which colour codes sit behind "#" and
 * radius codes do not. Replacing codes also sets the engine's overlay colours (MP_UI_*), so the
 * fixture snapshots them before each test and restores them after. The global engine is reset on
 * both sides. The last tests load the base style sheet resource, check the codes and pictures it
 * uses, and apply it to real widgets.
 */
#include "gui/base/hdrstylesheet.h"

#include "engine/MP_calc.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

// The fixed palettes as the scheme table gives them; parsed rather than
// retyped so that a slip in the engine's table shows up code by code.
const char *const FIXED_PALETTES = R"(
| "STYLE_BACKGROUND+9" | bebebe | 9e9e99 | 9e9e9e | fefefe | 9e9eae | aea7a7 | aea79e |
| "STYLE_BACKGROUND+6" | 8e8e8e | 6e6e69 | 6e6e6e | eeeeee | 6e6e7e | 7e7777 | 7e776e |
| "STYLE_BACKGROUND+5" | 7e7e7e | 5e5e59 | 5e5e5e | dedede | 5e5e6e | 6e6767 | 6e675e |
| "STYLE_BACKGROUND+4" | 6e6e6e | 4e4e49 | 4e4e4e | cecece | 4e4e5e | 5e5757 | 5e574e |
| "STYLE_BACKGROUND+3" | 5e5e5e | 3e3e39 | 3e3e3e | bebebe | 3e3e4e | 4e4747 | 4e473e |
| "STYLE_BACKGROUND+2" | 4e4e4e | 2e2e29 | 2e2e2e | aeaeae | 2e2e3e | 3e3737 | 3e372e |
| "STYLE_BACKGROUND+1" | 3e3e3e | 1e1e19 | 1e1e1e | 9e9e9e | 1e1e2e | 2e2727 | 2e271e |
| "STYLE_BACKGROUND" | 2e2e2e | 0e0e09 | 0e0e0e | 8e8e8e | 0e0e1e | 1e1717 | 1e170e |
| "STYLE_BORDERCOLOR+3" | 3f3f3f | 2f2f29 | 2f2f2f | 7f7f7f | 2f2f3f | 3f3737 | 3f372e |
| "STYLE_BORDERCOLOR+2" | 2f2f2f | 272721 | 272727 | 6f6f6f | 272737 | 372f2f | 372f27 |
| "STYLE_BORDERCOLOR+1" | 1f1f1f | 1f1f19 | 1f1f1f | 5f5f5f | 1f1f2f | 2f2727 | 2f271e |
| "STYLE_BORDERCOLOR" | 0f0f0f | 171711 | 171717 | 4f4f4f | 171727 | 271f1f | 271f17 |
| "STYLE_BOXCOLOR+1" | 5e5e5e | 2e2e29 | 2e2e2e | eeeeee | 2e2e3e | 3e3737 | 3e372f |
| "STYLE_BOXCOLOR-1" | 3e3e3e | 1e1e19 | 1e1e1e | dedede | 1e1e2e | 2e2727 | 2e271f |
| "STYLE_BOXCOLOR" | 4e4e4e | 272721 | 272727 | cecece | 272737 | 372f2f | 372f27 |
| "STYLE_BORDERRADIUS-3" | 2px | 1px | 2px | 0px | 2px | 0px | 2px |
| "STYLE_BORDERRADIUS-2" | 3px | 2px | 3px | 1px | 3px | 1px | 3px |
| "STYLE_BORDERRADIUS-1" | 4px | 2px | 4px | 1px | 4px | 1px | 4px |
| "STYLE_BORDERRADIUS+1" | 6px | 6px | 6px | 6px | 6px | 6px | 6px |
| "STYLE_BORDERRADIUS" | 5px | 3px | 5px | 2px | 5px | 2px | 5px |
| "STYLE_PROBARTEXTCOL" | dfdfff | e1e1d7 | e1e1e1 | 212121 | e1e1f1 | f1e7e7 | f1e7df |
| "STYLE_TEXTCOLOR-9" | 414141 | 41413b | 414141 | 070707 | 414151 | 514747 | 51473f |
| "STYLE_TEXTCOLOR-8" | 515151 | 51514b | 515151 | 0f0f0f | 515161 | 615757 | 61574f |
| "STYLE_TEXTCOLOR-4" | 919191 | 91918b | 919191 | 171717 | 9191a1 | a19797 | a1978f |
| "STYLE_TEXTCOLOR-1" | c1c1c1 | c1c1bb | c1c1c1 | 1f1f1f | c1c1d1 | d1c7c7 | d1c7bf |
| "STYLE_TEXTCOLOR+1" | e1e1e1 | e1e1db | e1e1e1 | 2f2f2f | e1e1f1 | f1e7e7 | f1e7df |
| "STYLE_TEXTCOLOR+2" | f1f1f1 | f1f1eb | f1f1f1 | 373737 | f1f1ff | fff7f7 | fff7ef |
| "STYLE_TEXTCOLOR" | d1d1d1 | d1d1cb | d1d1d1 | 272727 | d1d1e1 | e1d7d7 | e1d7cf |
| "STYLE_SELECTCOLOR" | 8f8f9f | 8f8f7f | 8f8f7f | 3f3f3f | 8f8f9f | 9f9797 | 9f978f |
| "STYLE_MAINCOLOR-2" | 6f6f7f | 4f4f3f | 4f4f4f | bfbfbf | 4f4f5f | 5f5757 | 5f574f |
| "STYLE_MAINCOLOR-1" | 7f7f8f | 5f5f4f | 5f5f5f | c7c7c7 | 5f5f6f | 6f6767 | 6f675f |
| "STYLE_MAINCOLOR+1" | 9f9faf | 7f7f6f | 7f7f7f | d7d7d7 | 7f7f8f | 8f8787 | 8f877f |
| "STYLE_MAINCOLOR+2" | afafbf | 8f8f7f | 8f8f8f | dfdfdf | 8f8f9f | 9f9797 | 9f978f |
| "STYLE_MAINCOLOR+3" | bfbfcf | 9f9f8f | 9f9f9f | efefef | 9f9faf | afa7a7 | afa79f |
| "STYLE_MAINCOLOR+5" | dfdfff | bfbfaf | bfbfbf | ffffff | bfbfcf | cfc7c7 | cfc7bf |
| "STYLE_MAINCOLOR" | 8f8f9f | 6f6f5f | 6f6f6f | cfcfcf | 6f6f7f | 7f7777 | 7f776f |
)";

// One table line: the code from the first cell and its value under each fixed scheme, in column
// order, so values[scheme] is that scheme's replacement.
struct SPaletteRow
{
    QString code;
    QStringList values; // one per fixed scheme
};

// Splits the table into lines and each line on "|", dropping zero-length parts, so the leading and
// trailing bars and the blank first and last lines of the raw string vanish. Each cell is trimmed
// and unquoted, the first becomes the code, and the remaining cells are the values. A line with no
// cells would make takeFirst fail, so the table must hold only full rows.
std::vector<SPaletteRow> ParseRows(const char *table)
{
    std::vector<SPaletteRow> rows;
    for (const QString &line : QString::fromLatin1(table).split('\n', Qt::SkipEmptyParts)) {
        QStringList cells = line.split('|', Qt::SkipEmptyParts);
        for (QString &cell : cells)
            cell = cell.trimmed().remove('"');
        SPaletteRow row;
        row.code = cells.takeFirst();
        row.values = cells;
        rows.push_back(row);
    }
    return rows;
}

// Codes with their values for one free-scheme base, in the same form.
struct SFreeCase
{
    // Base colour channels, packed later as r<<16 | g<<8 | b; (100, 60, 30) becomes 0x643C1E.
    int r, g, b;
    // Passed as the engine's round flag; it changes only the STYLE_BORDERRADIUS values in these
    // cases.
    bool round;
    const char *pairs; // "CODE=value CODE=value ..."
};

const SFreeCase FREE_CASES[] = {
    // Dark base (avg 63).
    {100, 60, 30, true,
     "STYLE_BACKGROUND+9=c8783c STYLE_BACKGROUND+6=824e27 STYLE_BACKGROUND+5=784824 STYLE_BACKGROUND+4=643c1e "
     "STYLE_BACKGROUND+3=553319 STYLE_BACKGROUND+2=412713 STYLE_BACKGROUND+1=2d1b0d STYLE_BACKGROUND=140c06 "
     "STYLE_BORDERCOLOR+3=412713 STYLE_BORDERCOLOR+2=372110 STYLE_BORDERCOLOR+1=2d1b0d STYLE_BORDERCOLOR=23150a "
     "STYLE_BOXCOLOR+1=3c2412 STYLE_BOXCOLOR-1=28180c STYLE_BOXCOLOR=321e0f "
     "STYLE_BORDERRADIUS-3=4px STYLE_BORDERRADIUS-2=5px STYLE_BORDERRADIUS-1=5px STYLE_BORDERRADIUS+1=6px STYLE_BORDERRADIUS=6px "
     "STYLE_PROBARTEXTCOL=f1e7df "
     "STYLE_TEXTCOLOR-9=5e5e5e STYLE_TEXTCOLOR-8=6b6b6b STYLE_TEXTCOLOR-4=9d9d9d STYLE_TEXTCOLOR-1=c3c3c3 "
     "STYLE_TEXTCOLOR+1=dcdcdc STYLE_TEXTCOLOR+2=e9e9e9 STYLE_TEXTCOLOR=cfcfcf STYLE_SELECTCOLOR=b46c36 "
     "STYLE_MAINCOLOR-2=643c1e STYLE_MAINCOLOR-1=6e4221 STYLE_MAINCOLOR+1=824e27 STYLE_MAINCOLOR+2=8c542a "
     "STYLE_MAINCOLOR+3=965a2d STYLE_MAINCOLOR+5=aa6633 STYLE_MAINCOLOR=784824"},
    // Bright base (avg 146); 180 x 1.3 = 233, 90 x 1.3 = 116 and 170 x 1.3 = 220 in float.
    {180, 90, 170, false,
     "STYLE_BACKGROUND+9=ff87ff STYLE_BACKGROUND+6=fc7eee STYLE_BACKGROUND+5=e974dc STYLE_BACKGROUND+4=d86ccc "
     "STYLE_BACKGROUND+3=c663bb STYLE_BACKGROUND+2=b45aaa STYLE_BACKGROUND+1=a25199 STYLE_BACKGROUND=904888 "
     "STYLE_BORDERCOLOR+3=904888 STYLE_BORDERCOLOR+2=7e3f77 STYLE_BORDERCOLOR+1=6c3666 STYLE_BORDERCOLOR=5a2d55 "
     "STYLE_BOXCOLOR+1=e974dc STYLE_BOXCOLOR-1=c663bb STYLE_BOXCOLOR=d86ccc "
     "STYLE_BORDERRADIUS-3=0px STYLE_BORDERRADIUS-2=0px STYLE_BORDERRADIUS-1=1px STYLE_BORDERRADIUS+1=6px STYLE_BORDERRADIUS=1px "
     "STYLE_PROBARTEXTCOL=212121 "
     "STYLE_TEXTCOLOR-9=0e0e0e STYLE_TEXTCOLOR-8=151515 STYLE_TEXTCOLOR-4=242424 STYLE_TEXTCOLOR-1=333333 "
     "STYLE_TEXTCOLOR+1=414141 STYLE_TEXTCOLOR+2=494949 STYLE_TEXTCOLOR=3a3a3a STYLE_SELECTCOLOR=ffa2ff "
     "STYLE_MAINCOLOR-2=c663bb STYLE_MAINCOLOR-1=d86ccc STYLE_MAINCOLOR+1=fc7eee STYLE_MAINCOLOR+2=ff87ff "
     "STYLE_MAINCOLOR+3=ff90ff STYLE_MAINCOLOR+5=ffa2ff STYLE_MAINCOLOR=e974dc"},
};

// Splits on spaces and cuts each pair at its first "=", so "STYLE_BORDERRADIUS-3=4px" maps the
// code to "4px". A repeated code keeps its last value, which would make the size check against
// CODE_COUNT fail.
std::map<QString, QString> ParsePairs(const char *pairs)
{
    std::map<QString, QString> result;
    for (const QString &pair : QString::fromLatin1(pairs).split(' ', Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf('=');
        result[pair.left(eq)] = pair.mid(eq + 1);
    }
    return result;
}

bool IsRadiusCode(const QString &code)
{
    return code.startsWith("STYLE_BORDERRADIUS");
}

// One text holding every code in the given order, each behind "#" or not as
// its kind wants, separated so that each replacement can be read back.
QString TextOfCodes(const QStringList &codes)
{
    QStringList parts;
    for (const QString &code : codes)
        parts << (IsRadiusCode(code) ? QString("r: %1;").arg(code) : QString("c: #%1;").arg(code));
    return parts.join(' ');
}

// Codes in table order; the table is taken to hold each code exactly once, which
// FixedPalettesCodeByCode checks by count.
QStringList AllCodes()
{
    QStringList codes;
    for (const SPaletteRow &row : ParseRows(FIXED_PALETTES))
        codes << row.code;
    return codes;
}

struct SOverlaySnapshot
{
    // The engine's overlay state; line, fill and border are read and checked at index 1 only.
    int background, highlight, line, fill, border;
    float opacity;

    static SOverlaySnapshot Take()
    {
        return {MP_UI_GetBackgroundColor(), MP_UI_GetHighlightColor(), MP_UI_GetLineColor(1),
                MP_UI_GetFillColor(1), MP_UI_GetBorderColor(1), MP_UI_GetHighlightOpacity()};
    }
    void Restore() const
    {
        MP_UI_SetBackgroundColor(background);
        MP_UI_SetHighlightColor(highlight);
        MP_UI_SetLineColor(line);
        MP_UI_SetFillColor(fill);
        MP_UI_SetBorderColor(border);
        MP_UI_SetHighlightOpacity(opacity);
    }
};

// Highlight is expected to be white for every scheme the engine knows, so it is not a parameter.
void ExpectOverlay(int background, float opacity, int line, int fill, int border)
{
    EXPECT_EQ(MP_UI_GetBackgroundColor(), background);
    EXPECT_EQ(MP_UI_GetHighlightColor(), 0xFFFFFF);
    EXPECT_EQ(MP_UI_GetHighlightOpacity(), opacity);
    EXPECT_EQ(MP_UI_GetLineColor(1), line);
    EXPECT_EQ(MP_UI_GetFillColor(1), fill);
    EXPECT_EQ(MP_UI_GetBorderColor(1), border);
}

class StyleSheetEngine : public ::testing::Test
{
protected:
    // The snapshot is taken before Reset, so it holds the overlay as it was before this test, and
    // any overlay change made by Reset or by the test is undone in TearDown.
    void SetUp() override
    {
        m_overlay = SOverlaySnapshot::Take();
        CStyleSheetEngine::Global().Reset();
    }
    void TearDown() override
    {
        CStyleSheetEngine::Global().Reset();
        m_overlay.Restore();
    }

    SOverlaySnapshot m_overlay;
};

} // namespace

TEST_F(StyleSheetEngine, FixedPalettesCodeByCode)
{
    const std::vector<SPaletteRow> rows = ParseRows(FIXED_PALETTES);
    // A row count different from CODE_COUNT means the table and the engine disagree on which codes
    // exist, so the per-code loop would prove nothing.
    ASSERT_EQ(rows.size(), size_t(CStyleSheetEngine::CODE_COUNT));
    for (int scheme = 0; scheme < CStyleSheetEngine::FIXED_SCHEMES; ++scheme) {
        // The base colour and round flag are deliberately odd; the expectations are pure table
        // values, so fixed schemes must ignore them.
        CStyleSheetEngine engine(scheme, 0x123456, false);
        for (const SPaletteRow &row : rows) {
            SCOPED_TRACE(QString("scheme %1 %2").arg(scheme).arg(row.code).toStdString());
            // Each row must have one value per fixed scheme, otherwise values[scheme] would read
            // past the list.
            ASSERT_EQ(row.values.size(), CStyleSheetEngine::FIXED_SCHEMES);
            const QString text = TextOfCodes({row.code});
            QString expected = text;
            // Replacing the code inside its own text keeps the "#" or "r: " framing, so only the
            // code itself changes.
            expected.replace(row.code, row.values[scheme]);
            EXPECT_EQ(engine.ReplaceStyleSheetCodes(text), expected);
        }
    }
}

TEST_F(StyleSheetEngine, EveryCodeInOneTextInAnyOrder)
{
    // Bare codes first in the text: the engine's order, not the text's, must
    // keep "STYLE_BACKGROUND" from eating the prefix of "STYLE_BACKGROUND+9".
    QStringList codes = AllCodes();
    // Reversal puts the bare codes first, for example STYLE_BACKGROUND ahead of STYLE_BACKGROUND+1
    // through +9, because the table lists stepped forms before the bare one.
    std::reverse(codes.begin(), codes.end());
    const std::vector<SPaletteRow> rows = ParseRows(FIXED_PALETTES);
    for (int scheme = 0; scheme < CStyleSheetEngine::FIXED_SCHEMES; ++scheme) {
        QStringList expectedParts;
        // The expectation walks the rows backwards to match the reversed code order, using the
        // same framing as TextOfCodes.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            expectedParts << (IsRadiusCode(it->code) ? QString("r: %1;").arg(it->values[scheme])
                                                     : QString("c: #%1;").arg(it->values[scheme]));
        EXPECT_EQ(CStyleSheetEngine::ReplaceStyleSheetCodesFixed(TextOfCodes(codes), scheme), expectedParts.join(' '))
            << "scheme " << scheme;
    }
}

TEST_F(StyleSheetEngine, PlainSubstringMatching)
{
    struct Case
    {
        int scheme;
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {0, "a: #STYLE_BACKGROUND+2; b: #STYLE_BACKGROUND;", "a: #4e4e4e; b: #2e2e2e;"},
        {1, "border-radius: STYLE_BORDERRADIUS-1;", "border-radius: 2px;"},
        {3, "border-radius: STYLE_BORDERRADIUS-1;", "border-radius: 1px;"},
        // A step the table does not hold: the bare code goes, the step stays.
        {0, "#STYLE_BOXCOLOR+2", "#4e4e4e+2"},
        {0, "#STYLE_BACKGROUND-1", "#2e2e2e-1"},
        // Case-sensitive.
        {0, "#style_background; #Style_Background", "#style_background; #Style_Background"},
        // Recognised inside longer words as well.
        {0, "xSTYLE_MAINCOLORy", "x8f8f9fy"},
        {0, "STYLE_TEXTCOLOR+1STYLE_TEXTCOLOR", "e1e1e1d1d1d1"},
        {2, "", ""},
    };
    for (const Case &c : cases) {
        // Base colour 0 and round true are irrelevant for these fixed schemes; only the scheme
        // column matters.
        CStyleSheetEngine engine(c.scheme, 0, true);
        EXPECT_EQ(engine.ReplaceStyleSheetCodes(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << c.scheme << " " << c.text;
    }
}

TEST_F(StyleSheetEngine, UnknownSchemeLeavesTextAndOverlayAlone)
{
    const QString text = TextOfCodes(AllCodes());
    // Schemes past the fixed range, below zero, and 98 and 100, the neighbours of the 99 used
    // below for the free scheme.
    for (int scheme : {7, -1, 8, 98, 100, 1000}) {
        // Distinct marker values are set before every scheme, so any overlay write by that engine
        // shows up as a mismatch.
        MP_UI_SetBackgroundColor(0x010203);
        MP_UI_SetHighlightColor(0x040506);
        MP_UI_SetHighlightOpacity(0.5f);
        MP_UI_SetLineColor(0x070809);
        MP_UI_SetFillColor(0x0a0b0c);
        MP_UI_SetBorderColor(0x0d0e0f);
        CStyleSheetEngine engine(scheme, 0x808080, true);
        // The text is every code, and it must come back unchanged.
        EXPECT_EQ(engine.ReplaceStyleSheetCodes(text), text) << scheme;
        EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x010203);
        EXPECT_EQ(MP_UI_GetHighlightColor(), 0x040506);
        EXPECT_EQ(MP_UI_GetHighlightOpacity(), 0.5f);
        EXPECT_EQ(MP_UI_GetLineColor(1), 0x070809);
        EXPECT_EQ(MP_UI_GetFillColor(1), 0x0a0b0c);
        EXPECT_EQ(MP_UI_GetBorderColor(1), 0x0d0e0f);
    }
}

TEST_F(StyleSheetEngine, OverlayColoursFollowTheConvertedScheme)
{
    struct Case
    {
        int scheme;
        int color;
        int background;
        float opacity;
        int line, fill, border;
    };
    // Each row gives the overlay expected after one replacement: background, highlight opacity,
    // then line, fill and border at index 1. Only scheme 3 among the fixed schemes uses opacity
    // 0.22.
    const Case cases[] = {
        {0, 0, 0x3E3E3E, 0.09f, 0xBFBFBF, 0xAFAFBF, 0x4F4F4F},
        {1, 0, 0x1E1E1E, 0.09f, 0x9F9F8F, 0x9F9F9F, 0x2F2F2F},
        {2, 0, 0x1E1E1E, 0.09f, 0x9F9F9F, 0x9F9F9F, 0x2F2F2F},
        {3, 0, 0x9E9E9E, 0.22f, 0x5F5F5F, 0x7F7F7F, 0x3F3F3F},
        {4, 0, 0x1E1E2E, 0.09f, 0x9F9FAF, 0x9F9F9F, 0x2F2F2F},
        {5, 0, 0x2E2727, 0.09f, 0xAF9F9F, 0x9F9F9F, 0x2F2F2F},
        {6, 0, 0x2E2727, 0.09f, 0xAF9F9F, 0x9F9F9F, 0x2F2F2F},
        // Free scheme: a dark base is halved channel by channel, remainder dropped.
        {99, 0x5F5F5F, 0x2F2F2F, 0.09f, 0xAFAFAF, 0x9F9F9F, 0x2F2F2F},
        {99, 0x653D1F, 0x321E0F, 0.09f, 0xAFAFAF, 0x9F9F9F, 0x2F2F2F},
        {99, 0x80807F, 0x40403F, 0.09f, 0xAFAFAF, 0x9F9F9F, 0x2F2F2F},
        // A bright base is taken as it is.
        {99, 0xBFBFBF, 0xBFBFBF, 0.09f, 0x5F5F5F, 0x7F7F7F, 0x3F3F3F},
        {99, 0x808080, 0x808080, 0.09f, 0x5F5F5F, 0x7F7F7F, 0x3F3F3F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scheme);
        // A temporary engine is enough: the overlay is set as a side effect of replacing, even on
        // a text without codes.
        CStyleSheetEngine(c.scheme, c.color, true).ReplaceStyleSheetCodes("x");
        ExpectOverlay(c.background, c.opacity, c.line, c.fill, c.border);
    }
}

TEST_F(StyleSheetEngine, FreeSchemeCodeByCode)
{
    for (const SFreeCase &c : FREE_CASES) {
        const std::map<QString, QString> expected = ParsePairs(c.pairs);
        // Both free cases must list every code, or a code could go untested.
        ASSERT_EQ(expected.size(), size_t(CStyleSheetEngine::CODE_COUNT));
        const CStyleSheetEngine engine(CStyleSheetEngine::FREE_SCHEME, (c.r << 16) | (c.g << 8) | c.b, c.round);
        for (const auto &[code, value] : expected) {
            SCOPED_TRACE(QString("base %1,%2,%3 %4").arg(c.r).arg(c.g).arg(c.b).arg(code).toStdString());
            const QString text = TextOfCodes({code});
            QString want = text;
            want.replace(code, value);
            EXPECT_EQ(engine.ReplaceStyleSheetCodes(text), want);
            // The member and the static colour-based path must give identical text for the same
            // base and round flag.
            EXPECT_EQ(CStyleSheetEngine::ReplaceStyleSheetCodefromColor(text, c.r, c.g, c.b, c.round), want);
        }
    }
}

TEST_F(StyleSheetEngine, FreeSchemeWorkedValues)
{
    struct Case
    {
        int color;
        bool round;
        const char *code;
        const char *value;
    };
    // Single codes checked against hand-worked values. With 0x5F5F5F the sum is 285, so the base
    // is dark. With 0xBFBFBF the sum is 573, so it is bright, and STYLE_PROBARTEXTCOL switches
    // from f1e7df to 212121.
    const Case cases[] = {
        {0x5F5F5F, true, "STYLE_BACKGROUND", "131313"},
        {0x5F5F5F, true, "STYLE_BACKGROUND+9", "bebebe"},
        {0x5F5F5F, true, "STYLE_BORDERCOLOR", "212121"},
        {0x5F5F5F, true, "STYLE_TEXTCOLOR", "ffffff"},
        {0x5F5F5F, true, "STYLE_MAINCOLOR", "727272"},
        {0x5F5F5F, true, "STYLE_PROBARTEXTCOL", "f1e7df"},
        {0xBFBFBF, true, "STYLE_BACKGROUND", "989898"},
        {0xBFBFBF, true, "STYLE_TEXTCOLOR", "4c4c4c"},
        {0xBFBFBF, true, "STYLE_PROBARTEXTCOL", "212121"},
        {0xBFBFBF, true, "STYLE_BACKGROUND+9", "ffffff"},
        // Channel sum 383 (avg 127) is dark, 384 is bright.
        {0x80807F, true, "STYLE_BACKGROUND", "191919"},
        {0x80807F, true, "STYLE_PROBARTEXTCOL", "f1e7df"},
        {0x808080, true, "STYLE_BACKGROUND", "666666"},
        {0x808080, true, "STYLE_PROBARTEXTCOL", "212121"},
        // Radius codes follow the round flag.
        {0x5F5F5F, false, "STYLE_BORDERRADIUS", "1px"},
        {0x5F5F5F, false, "STYLE_BORDERRADIUS+1", "6px"},
        {0x5F5F5F, true, "STYLE_BORDERRADIUS", "6px"},
        {0xBFBFBF, false, "STYLE_BORDERRADIUS-3", "0px"},
    };
    for (const Case &c : cases) {
        const CStyleSheetEngine engine(CStyleSheetEngine::FREE_SCHEME, c.color, c.round);
        EXPECT_EQ(engine.ReplaceStyleSheetCodes(QString::fromLatin1(c.code)), QString::fromLatin1(c.value))
            << std::hex << c.color << " " << c.code;
    }
}

TEST_F(StyleSheetEngine, RGBToHexString)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int r, g, b;
        float factor;
        const char *expected;
    };
    const Case cases[] = {
        {0, 0, 0, 1.0f, "000000"},
        {1, 2, 3, 1.0f, "010203"},
        {200, 10, 0, 2.0f, "ff1400"},
        // Single-precision products, truncated.
        {180, 180, 180, 0.65f, "747474"},
        {90, 170, 180, 1.3f, "74dce9"},
        {190, 0, 0, 1.3f, "f60000"},
        // Clamped after scaling.
        {-5, 300, 128, 1.0f, "00ff80"},
        {255, 255, 255, -1.0f, "000000"},
        {1, 0, 1, 1e30f, "ff00ff"},
        {100, 100, 100, nan, "000000"},
        {2147483647, -2147483647, 7, 1.0f, "ff0007"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CStyleSheetEngine::RGBToHexString(c.r, c.g, c.b, c.factor), QString::fromLatin1(c.expected))
            << c.r << "," << c.g << "," << c.b << " x " << c.factor;
}

TEST_F(StyleSheetEngine, GlobalSchemeStartsAsWithoutSettingsFile)
{
    CStyleSheetEngine &global = CStyleSheetEngine::Global();
    // Another scheme is set first, so the checks below prove Reset restores the defaults rather
    // than leaving the engine untouched.
    global.SetScheme(4, 0x112233, false);
    global.Reset();
    EXPECT_EQ(global.StyleCode(), 1);
    EXPECT_EQ(global.StyleColor(), 0x5F5F5F);
    EXPECT_TRUE(global.StyleBorder());
    // The defaults are scheme 1, so STYLE_BACKGROUND takes that column's 0e0e09.
    EXPECT_EQ(global.ReplaceStyleSheetCodes("#STYLE_BACKGROUND"), "#0e0e09");
}

// ---- The base style sheet resource ----------------------------------------

namespace {

QString ReadBaseSheet()
{
    // BASE_STYLE_SHEET is opened as a Qt file path. A failed open returns an empty string, which
    // the callers treat as a failure by asserting the text is not empty.
    QFile file(CStyleSheetEngine::BASE_STYLE_SHEET);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST_F(StyleSheetEngine, BaseSheetUsesCodesInTheirRightForm)
{
    const QString sheet = ReadBaseSheet();
    ASSERT_FALSE(sheet.isEmpty());
    const QStringList codes = AllCodes();
    // Set of valid codes, used to catch misspelled or stale codes in the sheet.
    const QSet<QString> known(codes.begin(), codes.end());

    QSet<QString> used;
    // Group 1 captures an optional "#" and group 2 the code with an optional signed step. A code
    // written with a step the table lacks therefore fails the known check.
    const QRegularExpression token("(#?)(STYLE_[A-Z]+(?:[+-][0-9]+)?)");
    for (auto it = token.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString code = m.captured(2);
        EXPECT_TRUE(known.contains(code)) << code.toStdString();
        // Colour codes stand behind "#", radius codes without it.
        EXPECT_EQ(m.captured(1).isEmpty(), IsRadiusCode(code)) << code.toStdString();
        used.insert(code);
    }
    QSet<QString> expected = known;
    // These six codes are valid but absent from the base sheet; every other code must appear at
    // least once, so used must equal the rest exactly.
    for (const char *unused : {"STYLE_BORDERCOLOR+2", "STYLE_TEXTCOLOR-9", "STYLE_TEXTCOLOR-8", "STYLE_TEXTCOLOR+2",
                               "STYLE_SELECTCOLOR", "STYLE_MAINCOLOR+5"})
        expected.remove(QString::fromLatin1(unused));
    EXPECT_EQ(used, expected);
}

TEST_F(StyleSheetEngine, BaseSheetConvertsCompletelyUnderEveryScheme)
{
    // All seven fixed schemes and the free scheme 99, each with both round flags; 0x635F67 is a
    // dark base, with a channel sum of 297.
    for (int scheme : {0, 1, 2, 3, 4, 5, 6, 99}) {
        for (bool round : {false, true}) {
            CStyleSheetEngine engine(scheme, 0x635F67, round);
            QString text;
            ASSERT_TRUE(engine.ConvertedBaseStyleSheet(text));
            // Any STYLE_ left over means a code the engine could not replace for that scheme.
            EXPECT_FALSE(text.contains("STYLE_")) << scheme;
        }
    }
}

TEST_F(StyleSheetEngine, BaseSheetPicturesExist)
{
    const QString sheet = ReadBaseSheet();
    QSet<QString> names;
    // Collects every resource path written as url(:/...) in the sheet.
    const QRegularExpression url("url\\((:/[^)]+)\\)");
    for (auto it = url.globalMatch(sheet); it.hasNext();)
        names.insert(it.next().captured(1));
    // Checkbox pictures in four states and two combobox arrows are added by name, so they are
    // checked whether or not the sheet's url() entries list them.
    for (const char *state : {"", "_hover", "_pressed", "_disabled"}) {
        names.insert(QString(":/checkbox_checked%1.png").arg(state));
        names.insert(QString(":/checkbox_unchecked%1.png").arg(state));
    }
    names.insert(":/combobox_downarrow.png");
    names.insert(":/combobox_downarrow_on.png");
    for (const QString &name : names) {
        QImage picture(name);
        // QImage stays null when the resource is missing or cannot be decoded.
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
    }
}

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry per-test state.
QStringList g_Warnings;

void CollectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings, criticals and fatals are kept; debug and info output is ignored.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_Warnings << message;
}

} // namespace

TEST_F(StyleSheetEngine, BaseSheetParsesOnRealWidgets)
{
    g_Warnings.clear();
    // The previous handler is kept so it can be reinstalled after the widgets are destroyed, which
    // lets warnings raised during destruction be caught too.
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    {
        QWidget window;
        // The layout and the widgets added to it become children of the window and are deleted
        // with it at the end of the scope.
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QPushButton("push"));
        layout->addWidget(new QCheckBox("check"));
        auto *combo = new QComboBox;
        combo->addItems({"a", "b"});
        layout->addWidget(combo);
        layout->addWidget(new QProgressBar);
        layout->addWidget(new QScrollBar(Qt::Vertical));
        layout->addWidget(new QSlider(Qt::Horizontal));
        layout->addWidget(new QSpinBox);
        layout->addWidget(new QLineEdit("text"));
        layout->addWidget(new QGroupBox("group"));
        // Applies the converted base sheet under scheme 0 to the window, so every listed widget
        // kind is styled.
        CStyleSheetEngine(0, 0, true).setStyleSheetFromCSS(&window);
        window.resize(300, 500);
        // Grabbing the window polishes and paints the widgets, which is where Qt reports style
        // sheet parse errors as warnings.
        const QImage image = window.grab().toImage();
        EXPECT_FALSE(image.isNull());
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_Warnings.isEmpty()) << g_Warnings.join('\n').toStdString();
}

TEST_F(StyleSheetEngine, SetStyleSheetFromCSS)
{
    QWidget widget;
    CStyleSheetEngine engine(0, 0, true);
    ASSERT_TRUE(engine.setStyleSheetFromCSS(&widget));
    // Scheme 0's STYLE_BACKGROUND is 2e2e2e in the table, so a converted background line must
    // appear.
    EXPECT_TRUE(widget.styleSheet().contains("background-color: #2e2e2e;"));
    EXPECT_FALSE(widget.styleSheet().contains("STYLE_"));

    // An unknown scheme sets the sheet with its codes as they are.
    CStyleSheetEngine unknown(42, 0, true);
    // An unknown scheme still reports success and sets the sheet, with the codes left in place.
    ASSERT_TRUE(unknown.setStyleSheetFromCSS(&widget));
    EXPECT_TRUE(widget.styleSheet().contains("#STYLE_BACKGROUND;"));

    // A null widget makes the call report failure.
    EXPECT_FALSE(engine.setStyleSheetFromCSS(nullptr));
}
