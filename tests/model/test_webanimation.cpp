// The wipe animation's frames and sizes, its effect passes and its web page.

#include "model/webanimation.h"

#include "engine/openclmanager.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace test_webanimation {

namespace {

using namespace webanimation;

// One picture size and target width (0 for none), with the web and film frame sizes expected for
// it.
struct SSizeCase
{
    int w, h, target;
    QSize web, film;
};

TEST(WebAnimation, FrameSizesFollowOrientationAndTarget)
{
    // Without a target, a landscape or square picture's web frame is cut to 1280 wide (4000 x 3000
    // becomes 1280 x 960) and a portrait's to 1024 high (3000 x 4000 becomes 768 x 1024). Smaller
    // pictures keep their size on the web. The film frame fits an 800 x 600 box, so a square one
    // is held by the 600 height. A target of 640 or 400 sets the width of both frames, while 1600
    // sets only the web frame's and the film stays 800 x 600.
    const SSizeCase cases[] = {
        {4000, 3000, 0, {1280, 960}, {800, 600}},
        {3000, 4000, 0, {768, 1024}, {450, 600}},
        {1000, 1000, 0, {1000, 1000}, {600, 600}},
        {1280, 720, 0, {1280, 720}, {800, 450}},
        {4000, 1000, 0, {1280, 320}, {800, 200}},
        {4000, 3000, 640, {640, 480}, {640, 480}},
        {4000, 3000, 400, {400, 300}, {400, 300}},
        {4000, 3000, 1600, {1600, 1200}, {800, 600}},
        {800, 1024, 0, {800, 1024}, {468, 600}},
        // A square picture counts as landscape: its width is limited to 1280.
        {2000, 2000, 0, {1280, 1280}, {600, 600}},
        {1281, 1281, 0, {1280, 1280}, {600, 600}},
        {1280, 1280, 0, {1280, 1280}, {600, 600}},
        // The limits themselves stay; one pixel above is scaled down.
        {1281, 720, 0, {1280, 719}, {800, 449}},
        {1000, 1024, 0, {1000, 1024}, {586, 600}},
        {1000, 1025, 0, {999, 1024}, {585, 600}},
        // A portrait wider than 1280 keeps 1024 rows, not 1280 columns.
        {1300, 1400, 0, {950, 1024}, {557, 600}},
    };
    for (const SSizeCase &c : cases) {
        EXPECT_EQ(WebFrameSize(c.w, c.h, c.target), c.web) << c.w << "x" << c.h << " t" << c.target;
        EXPECT_EQ(FilmFrameSize(c.w, c.h, c.target), c.film) << c.w << "x" << c.h << " t" << c.target;
    }
}

TEST(WebAnimation, WipeSplitsAndSources)
{
    // Width 7: the split columns of frames 1..4 and 10..13.
    const int expected[FRAME_COUNT] = {0, 1, 2, 4, 5, 0, 0, 0, 0, 0, 1, 2, 4, 5};
    // For width 7 the split is 1, 2, 4, 5 in frames 1 to 4 and the same again in frames 10 to 13;
    // every other frame has split 0.
    for (int i = 0; i < FRAME_COUNT; ++i)
        EXPECT_EQ(SplitColumn(i, 7), expected[i]) << i;

    // Result and merged samples differ (1000 versus 5000 plus the index), so each sample of the
    // mix shows which picture it came from.
    const int w = 7, h = 2;
    std::vector<uint16_t> result(w * h * 3), merged(w * h * 3), mix(w * h * 3);
    for (size_t i = 0; i < result.size(); ++i) {
        result[i] = uint16_t(1000 + i);
        merged[i] = uint16_t(5000 + i);
    }
    // Per frame: which picture each column shows ('r' result, 'm' merged).
    const char *columns[FRAME_COUNT] = {"mmmmmmm", "rmmmmmm", "rrmmmmm", "rrrrmmm", "rrrrrmm", "rrrrrrr", "rrrrrrr",
                                        "rrrrrrr", "rrrrrrr", "rrrrrrr", "mrrrrrr", "mmrrrrr", "mmmmrrr", "mmmmmrr"};
    // Columns left of the split show the result in frames 1 to 4 and the merged picture in frames
    // 10 to 13. Split 0 means all merged in frame 0 but all result in frames 5 to 9.
    for (int i = 0; i < FRAME_COUNT; ++i) {
        FillWipeFrame(mix.data(), result.data(), merged.data(), w, h, i);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    // Samples are stored as three interleaved channels per pixel, row by row.
                    const size_t at = (size_t(y) * w + x) * 3 + c;
                    EXPECT_EQ(mix[at], columns[i][x] == 'r' ? result[at] : merged[at]) << i << " " << x << "," << y;
                }
    }
}

// The frames in order through one mix picture: each mix is FillWipeFrame's,
// though a frame rewrites only the columns that changed; a frame equal to
// the one before reports so. Filled whole, every frame is written afresh.
TEST(WebAnimation, WipeFramesInOrderFillWhatChanged)
{
    // Widths are 1, 7 and 13. At width 1 the split frames take nothing off, so runs of equal
    // frames appear.
    for (const int w : {1, 7, 13}) {
        const int h = 3;
        std::vector<uint16_t> result(size_t(w) * h * 3), merged(result.size()), expected(result.size());
        for (size_t i = 0; i < result.size(); ++i) {
            result[i] = uint16_t(1000 + i);
            merged[i] = uint16_t(5000 + i);
        }
        for (const bool whole : {false, true}) {
            // Starts filled with 7, so any sample that Fill leaves unwritten shows up against the
            // expected frame.
            std::vector<uint16_t> mix(result.size(), 7);
            // Empty at first, so frame 0 always counts as changed.
            std::vector<uint16_t> before;
            // The writer keeps the three buffers and the size and is called once per frame, in
            // order. With whole false it rewrites only what differs from the last frame it filled.
            CWipeFrames wipe(mix.data(), result.data(), merged.data(), w, h, whole);
            for (int i = 0; i < FRAME_COUNT; ++i) {
                FillWipeFrame(expected.data(), result.data(), merged.data(), w, h, i);
                // Frames 6 to 9 show the result alone, as frame 5 does; one
                // column wide, frames 1 to 4 and 10 to 13 split nothing off.
                const bool changed = whole || expected != before;
                before = expected;
                if (whole)
                    std::fill(mix.begin(), mix.end(), uint16_t(7)); // as an effect pass leaves it
                // Returns false for a frame equal to the one before (at width 1, frames 1 to 4
                // equal frame 0) and always true when filling whole.
                EXPECT_EQ(wipe.Fill(i), changed) << w << " " << whole << " " << i;
                EXPECT_EQ(mix, expected) << w << " " << whole << " " << i;
            }
        }
    }
}

struct SPassCase
{
    SEffects effects;
    std::vector<std::string> kernels;
};

TEST(WebAnimation, EffectPassesRunInOrderAndLeaveTheFrame)
{
    // Each case lists the kernel names expected, in call order; two of the settings run none.
    const SPassCase cases[] = {
        {{0, 0, 0, 0}, {}},
        {{1, 1, 0, 0}, {"MP_calcPixel3dlight", "MP_calcPixel3dfocallength"}},
        {{0, 8, 0, 1}, {"MP_calcPixel3draytrace", "MP_calcPixel3dstereo"}},
        {{0, 0, 0x20, 0}, {}},
        {{0, 0, 2, 1}, {"MP_calcPixel3drotation"}},
    };
    const int w = 5, h = 3;
    for (const SPassCase &c : cases) {
        std::vector<std::string> seen;
        std::vector<MP_KernelCall> calls;
        // The observer records each kernel call in order. It is cleared after the passes so later
        // tests run unobserved.
        OpenCLManager::setKernelCallObserver([&](const MP_KernelCall &call) {
            seen.push_back(call.name);
            calls.push_back(call);
            return true;
        });
        std::vector<uint16_t> mix(w * h * 3, 777);
        // The 5 x 3 frame is passed with a 10 x 6 size after it, and each kernel call then carries
        // a preview scaling factor of 0.5.
        RunEffectPasses({mix.data(), w, h, w * 2, h * 2, 0, 0, nullptr}, c.effects, 3);
        OpenCLManager::setKernelCallObserver(nullptr);
        EXPECT_EQ(seen, c.kernels);
        // No such kernels exist: the frame is as it was.
        EXPECT_EQ(mix, std::vector<uint16_t>(w * h * 3, 777));
        for (const MP_KernelCall &call : calls)
            EXPECT_FLOAT_EQ(call.params.previewscalingfactor, 0.5f) << call.name;
    }
}

TEST(WebAnimation, AnimatedRowsOfTheRotation)
{
    MP_KernelCall last;
    // Keeps only the last call, whose parameters the checks read.
    OpenCLManager::setKernelCallObserver([&](const MP_KernelCall &call) {
        last = call;
        return false;
    });
    // Three pixels with every channel set to 1, so a cleared channel shows as 0.
    std::vector<uint16_t> mix(3 * 3, 1);
    RunEffectPasses({mix.data(), 1, 3, 1, 3, 0, 0, nullptr}, {0, 0, 1 | 4 | 0x40 | 0x80, 3}, 7);
    OpenCLManager::setKernelCallObserver(nullptr);
    EXPECT_FLOAT_EQ(last.params.p[0][0], 0.0f);  // 0.5 - 7/14
    EXPECT_FLOAT_EQ(last.params.p[1][0], 0.5f);  // not animated
    EXPECT_FLOAT_EQ(last.params.p[2][0], 0.0f);
    EXPECT_FLOAT_EQ(last.params.p[3][0], 0.1f);
    EXPECT_FLOAT_EQ(last.params.p[5][0], 1.0f);  // anaglyph with a stereo mode
    EXPECT_FLOAT_EQ(last.params.p[6][0], 1.0f);
    EXPECT_FLOAT_EQ(last.params.p[7][0], 1.0f);
    EXPECT_FLOAT_EQ(last.params.p[8][1], 100.0f);
    // Stereo mode 3 clears the blue channel only.
    EXPECT_EQ(mix, (std::vector<uint16_t>{1, 1, 0, 1, 1, 0, 1, 1, 0}));
}

// Fixed page fields, so only the title and author vary between cases.
SWebPage page(const QString &title, const QString &author)
{
    SWebPage p;
    p.m_strPageTitle = QStringLiteral("Varnelo Orvanta 1.14 - V1.14.02132");
    p.m_strTitle = title;
    p.m_strAuthor = author;
    p.m_strDate = QStringLiteral("Sun Dec 13 2026");
    p.m_strTime = QStringLiteral("05:40:12");
    p.m_strCreatedWith = QStringLiteral("Erstellt mit");
    p.m_strHomepage = QStringLiteral("varnelo.example.org/");
    return p;
}

TEST(WebAnimation, PageLines)
{
    const QString text = WebPageText(page(QStringLiteral("Herbst"), QStringLiteral("Ina")));
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n')));
    // The text ends with one newline. Chopping it keeps split from adding an empty last line, so
    // the count covers real lines only.
    const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 84);
    EXPECT_EQ(lines[0], QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
    EXPECT_EQ(lines[1], QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    EXPECT_EQ(lines[3], QStringLiteral(" <title>Varnelo Orvanta 1.14 - V1.14.02132</title>"));
    EXPECT_EQ(lines[8], QStringLiteral("    AnimationArr[0][1] = 14;"));
    EXPECT_EQ(lines[53], QStringLiteral("        display: none;"));
    EXPECT_EQ(lines[59], QStringLiteral(" <font size=\"6\" color=\"#cfcfcf\"> Herbst - Ina</br>"));
    QString preload = QStringLiteral("<div id=\"LoadAllImages\">");
    // Fourteen preload images, numbered with four zero-padded digits in the file name and plainly
    // in the id; frame 3 is 0003.jpg with id FP3.
    for (int k = 0; k < 14; ++k)
        preload += QStringLiteral(" <img src=\"ImageSequence/%1.jpg\" id=\"FP%2\"/>")
                       .arg(k, 4, 10, QLatin1Char('0'))
                       .arg(k);
    EXPECT_EQ(lines[73], preload + QStringLiteral("</div>"));
    EXPECT_EQ(lines[74], QStringLiteral(" <font size=\"4\" color=\"#cfcfcf\">Sun Dec 13 2026, 05:40:12</font></br></br>"));
    EXPECT_EQ(lines[75], QStringLiteral(" <font size=\"5\" color=\"#cfcfcf\">Erstellt mit <a "
                                        "href=\"http://varnelo.example.org/\">Varnelo Orvanta 1.14 - V1.14.02132</a>"
                                        "</font></br>"));
    EXPECT_EQ(lines[78], QStringLiteral("<SCRIPT language=\"JavaScript\">"));
    EXPECT_EQ(lines[79], QStringLiteral("    window.onload = function() \t{"));
    EXPECT_EQ(lines[83], QStringLiteral("</html>"));
}

TEST(WebAnimation, HeadingLineOnlyWithTitleOrAuthor)
{
    // Without a title or author the heading line is left out, giving 83 lines where the frame's
    // div comes right after. With only one of them, the heading is that text alone with no " - ".
    struct SCase
    {
        const char *title, *author;
        int lines;
        const char *heading;
    } cases[] = {
        {"", "", 83, nullptr},
        {"Nur Titel", "", 84, "Nur Titel"},
        {"", "Ina", 84, "Ina"},
        // Written as UTF-8 and escaped: the letters stay and the markup holds.
        {"Grüße <1> & Co", "", 84, "Grüße &lt;1&gt; &amp; Co"},
    };
    for (const SCase &c : cases) {
        const QStringList lines =
            WebPageText(page(QString::fromUtf8(c.title), QString::fromUtf8(c.author))).chopped(1).split('\n');
        ASSERT_EQ(lines.size(), c.lines) << c.title;
        if (c.heading)
            EXPECT_EQ(lines[59], QStringLiteral(" <font size=\"6\" color=\"#cfcfcf\"> ") + QString::fromUtf8(c.heading) +
                                     QStringLiteral("</br>"));
        else
            EXPECT_EQ(lines[59], QStringLiteral("<div id=\"frame\">"));
    }
}

TEST(WebAnimation, TimeStampedNames)
{
    // The name gets an underscore, the date as eight digits, another underscore and the time as
    // six zero-padded digits.
    EXPECT_EQ(TimeStampedName(QStringLiteral("Varnelo Orvanta_html"), QDate(2026, 3, 4), QTime(7, 8, 9)),
              QStringLiteral("Varnelo Orvanta_html_20260304_070809"));
    // The heading joins title and author with " - ".
    EXPECT_EQ(Heading(QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("A - B"));
}

} // namespace

} // namespace test_webanimation
