// The wipe frames, their effect passes and the web page of the animation.

#include "model/webanimation.h"

#include "engine/MP_params.h"
#include "engine/openclmanager.h"
#include "model/kernelrecord.h"
#include "platform/filewrite.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace webanimation {

namespace {

// A pixel is three 16-bit channels, so pointers step 3 uint16_t elements per pixel while byte
// counts use 6.
constexpr int kBytesPerPixel = 6;
constexpr float kPi = std::numbers::pi_v<float>;

// Copies columns [from, to) of a row.
void copyColumns(uint16_t *target, const uint16_t *source, size_t rowStart, int from, int to)
{
    // An empty range copies nothing; a split column of 0 makes the left part empty.
    if (to <= from)
        return;
    // rowStart and the offset count uint16_t elements and the length counts bytes: from 10 to 15
    // starts at rowStart + 30 and copies 30 bytes.
    const size_t offset = rowStart + static_cast<size_t>(from) * 3;
    std::memcpy(target + offset, source + offset, static_cast<size_t>(to - from) * kBytesPerPixel);
}

// ---- Effect passes ------------------------------------------------------------

// value when the flag's bit is set, otherwise the fixed value.
float animated(int flags, int bit, float fixed, float value)
{
    // Each pass's flags hold one bit per animated value; a clear bit keeps that value fixed in
    // every frame.
    return (flags & bit) ? value : fixed;
}

void setLayerAndMask(MP_Params &record, int layerRow)
{
    // The layer row follows the pass's own rows, and the row after it is cleared.
    kernelrecord::setLayer(record.p[layerRow]);
    kernelrecord::clearRow(record.p[layerRow + 1]);
}

void setLightColour(float *row)
{
    // Sets entries 2 to 4 of the row to 1.0.
    row[2] = row[3] = row[4] = 1.0f;
}

void lightingRows(MP_Params &r, int flags, float a)
{
    r.p[0][0] = 1.0f;
    // Bit 4 sweeps row 1 from 0 to 1 and back over the frames: a = 0 gives 0, a = π gives 1.
    r.p[1][0] = animated(flags, 4, 0.0f, 0.5f * std::sin(a - kPi / 2.0f) + 0.5f);
    r.p[2][0] = 0.5f;
    // Bits 1 and 2 move columns 0 and 1 of row 3 on a circle of radius 0.75 around (0.75, 0.75),
    // each ranging 0 to 1.5; a = 0 gives (0.75, 1.5).
    r.p[3][0] = animated(flags, 1, 0.5f, 0.75f * std::sin(a) + 0.75f);
    r.p[3][1] = animated(flags, 2, 0.5f, 0.75f * std::cos(a) + 0.75f);
    setLightColour(r.p[4]);
    setLayerAndMask(r, 5);
}

void rayTraceRows(MP_Params &r, int flags, float a)
{
    r.p[0][0] = 1.0f;
    // Unlike the lighting pass there is no offset, so row 1 runs from -0.5 (a = 0) to 0.5 (a = π).
    r.p[1][0] = animated(flags, 4, 0.0f, 0.5f * std::sin(a - kPi / 2.0f));
    r.p[2][0] = 0.5f;
    r.p[3][0] = 0.0f;
    r.p[4][0] = 0.3f;
    r.p[5][0] = 0.75f;
    // A circle of radius 0.5 around (0.5, 0.5), so both columns stay within 0 to 1.
    r.p[6][0] = animated(flags, 1, 0.5f, 0.5f * std::sin(a) + 0.5f);
    r.p[6][1] = animated(flags, 2, 0.5f, 0.5f * std::cos(a) + 0.5f);
    setLightColour(r.p[7]);
    setLayerAndMask(r, 8);
}

void focalLengthRows(MP_Params &r, int flags, float a)
{
    // Runs the other way from the lighting sweep: a = 0 gives 1, a = π gives 0.
    r.p[0][0] = animated(flags, 4, 0.0f, 0.5f * std::sin(a + kPi / 2.0f) + 0.5f);
    r.p[1][0] = 1.0f;
    // Negating a turns this point around its circle in the opposite direction to the lighting one.
    r.p[2][0] = animated(flags, 1, 0.5f, 0.6f * std::sin(-a) + 0.6f);
    r.p[2][1] = animated(flags, 2, 0.5f, 0.6f * std::cos(-a) + 0.6f);
    setLayerAndMask(r, 3);
}

void rotationRows(MP_Params &r, int flags, int stereoMode, int frame, float a)
{
    // 0.5 is 0 degrees: a full turn over the 14 frames.
    const float turn = 0.5f - static_cast<float>(frame) / static_cast<float>(FRAME_COUNT);
    // Bits 1, 2 and 4 each turn one row by the same amount; with 14 frames, frame 0 gives 0.5 and
    // frame 7 gives 0.
    r.p[0][0] = animated(flags, 1, 0.5f, turn);
    r.p[1][0] = animated(flags, 2, 0.5f, turn);
    r.p[2][0] = animated(flags, 4, 0.5f, turn);
    // Bit 8 swings row 3 between 0.2 and 0.8; without it the row stays at 0.1.
    r.p[3][0] = animated(flags, 8, 0.1f, 0.3f * std::sin(-a) + 0.5f);
    r.p[4][0] = 0.4f;
    // The rotation pass gets the stereo mode in row 5, which is why the separate stereo pass only
    // runs when no rotation bit is set.
    r.p[5][0] = stereoMode != 0 ? 1.0f : 0.0f;
    // Bit 0x40 takes precedence over 0x20: flags 0x60 give 1.0.
    r.p[6][0] = (flags & 0x40) ? 1.0f : ((flags & 0x20) ? 0.5f : 0.0f);
    r.p[7][0] = (flags & 0x80) ? 1.0f : 0.0f;
    setLayerAndMask(r, 8);
}

void stereoRows(MP_Params &r)
{
    r.p[0][0] = 0.5f;
    r.p[1][0] = 1.0f;
    r.p[2][0] = 0.5f;
    r.p[3][0] = 0.25f;
    setLayerAndMask(r, 4);
}

void runPass(const char *kernel, const SEffectPicture &picture, MP_Params &record)
{
    // Kernels that do not exist leave the picture as it is; the status tells nothing more.
    OpenCLManager::getInstance()->executeKernel(kernel, static_cast<uint32_t>(picture.m_iWidth),
                                                static_cast<uint32_t>(picture.m_iHeight), picture.m_pusMix,
                                                picture.m_pusMix, kBytesPerPixel, kBytesPerPixel, &record, -1, 0.0f,
                                                0.0f, true, true);
}

void clearChannel(uint16_t *mix, int width, int height, int channel)
{
    // The pixel count is formed in size_t so that large pictures do not overflow an int product.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixels; ++i)
        mix[i * 3 + static_cast<size_t>(channel)] = 0;
}

// Only these bits start the rotation pass; 0x20, 0x40 and 0x80 alone just shape its rows.
constexpr int kRotationBits = 1 | 2 | 4 | 8;

} // namespace

QSize WebFrameSize(int width, int height, int targetWidth)
{
    // A target width keeps the aspect ratio: 4000 x 3000 at target 800 gives 800 x 600.
    if (targetWidth > 0)
        return {targetWidth, static_cast<int>(static_cast<float>(height) * static_cast<float>(targetWidth) /
                                              static_cast<float>(width))};
    // A portrait taller than 1024 is scaled to height 1024: 1500 x 3000 gives 512 x 1024.
    if (width < height && height > 1024)
        return {static_cast<int>(static_cast<float>(width) * 1024.0f / static_cast<float>(height)), 1024};
    // Otherwise a picture wider than 1280 is scaled to width 1280: 1920 x 1080 gives 1280 x 720,
    // and a square 2000 x 2000 gives 1280 x 1280.
    if (width > 1280)
        return {1280, static_cast<int>(static_cast<float>(height) * 1280.0f / static_cast<float>(width))};
    return {width, height};
}

QSize FilmFrameSize(int width, int height, int targetWidth)
{
    float w = 0.0f;
    float h = 0.0f;
    // The width is the target capped at FILM_WIDTH, or FILM_WIDTH when no target is given, even
    // for a smaller picture; the height follows the aspect ratio, truncated.
    if (targetWidth > 0) {
        w = static_cast<float>(targetWidth);
        h = std::trunc(static_cast<float>(height) * w / static_cast<float>(width));
        // Capping the width scales the height by the same factor.
        if (w > FILM_WIDTH) {
            h = std::trunc(h * static_cast<float>(FILM_WIDTH) / w);
            w = FILM_WIDTH;
        }
    } else {
        w = FILM_WIDTH;
        h = std::trunc(static_cast<float>(height) * static_cast<float>(FILM_WIDTH) / static_cast<float>(width));
    }
    // A height beyond FILM_HEIGHT shrinks both sides so that the frame fits; each step truncates,
    // so the aspect ratio can drift by a pixel.
    if (h > FILM_HEIGHT) {
        w = std::trunc(w * static_cast<float>(FILM_HEIGHT) / h);
        h = FILM_HEIGHT;
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

int SplitColumn(int frame, int width)
{
    // Frames 1 to 4 move the split from one fifth to four fifths of the width, and frames 10
    // onward repeat that; the others get 0. For width 1000, frame 3 gives 600, frame 10 gives 200
    // and frame 6 gives 0.
    if (frame >= 1 && frame <= 4)
        return static_cast<int>(static_cast<int64_t>(frame) * width / 5);
    if (frame >= 10 && frame < FRAME_COUNT)
        return static_cast<int>(static_cast<int64_t>(frame - 9) * width / 5);
    return 0;
}

void FillWipeFrame(uint16_t *mix, const uint16_t *result, const uint16_t *merged, int width, int height, int frame)
{
    // Frames up to 4 show the merged picture on the right, the later ones the result.
    const uint16_t *right = frame <= 4 ? merged : result;
    // With split 0 a row comes wholly from right: frame 0 shows only the merged picture and frames
    // 5 to 9 only the result. Frame 2 at width 1000 shows the result in columns 0 to 399 and the
    // merged picture from 400.
    const uint16_t *left = frame <= 4 ? result : merged;
    const int split = SplitColumn(frame, width);
    for (int y = 0; y < height; ++y) {
        // rowStart counts uint16_t elements, three per pixel.
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        copyColumns(mix, left, rowStart, 0, split);
        copyColumns(mix, right, rowStart, split, width);
    }
}

CWipeFrames::CWipeFrames(uint16_t *mix, const uint16_t *result, const uint16_t *merged, int width, int height,
                         bool wholeFrames)
    : m_pusMix(mix)
    , m_pusResult(result)
    , m_pusMerged(merged)
    , m_iWidth(width)
    , m_iHeight(height)
    , m_bWholeFrames(wholeFrames)
{
}

const uint16_t *CWipeFrames::ColumnSource(int frame, int x) const
{
    // Repeats FillWipeFrame's choice for one column: up to frame 4 the result lies left of the
    // split, later the merged picture does.
    const bool left = x < SplitColumn(frame, m_iWidth);
    return (frame <= 4) == left ? m_pusResult : m_pusMerged;
}

bool CWipeFrames::Fill(int frame)
{
    const int before = m_iFilled;
    m_iFilled = frame;
    // Whole-frame mode, or a negative previous frame, refills every column.
    if (m_bWholeFrames || before < 0) {
        FillWipeFrame(m_pusMix, m_pusResult, m_pusMerged, m_iWidth, m_iHeight, frame);
        return true;
    }
    // Each frame's columns show one picture left of its split column and one
    // right of it: between the four edges the pictures of both frames are
    // the same throughout a stretch.
    int edges[4] = {0, SplitColumn(before, m_iWidth), SplitColumn(frame, m_iWidth), m_iWidth};
    std::sort(edges, edges + 4);
    bool changed = false;
    for (int i = 0; i + 1 < 4; ++i) {
        const int from = edges[i];
        const int to = edges[i + 1];
        // A zero-width stretch from equal edges yields null and is skipped, as is one whose
        // picture is the same in both frames.
        const uint16_t *source = to > from ? ColumnSource(frame, from) : nullptr;
        if (!source || source == ColumnSource(before, from))
            continue;
        // Width 1000 from frame 2 to 3 gives edges 0, 400, 600 and 1000; only columns 400 to 599
        // change, from the merged picture to the result.
        for (int y = 0; y < m_iHeight; ++y)
            copyColumns(m_pusMix, source, static_cast<size_t>(y) * static_cast<size_t>(m_iWidth) * 3, from, to);
        changed = true;
    }
    // False when no column changed, as from frame 5 to 6, where both frames show only the result.
    return changed;
}

void RunEffectPasses(const SEffectPicture &picture, const SEffects &effects, int frame)
{
    // One record serves every pass; each rows function sets the rows its kernel reads before that
    // kernel runs.
    const std::unique_ptr<MP_Params> record = kernelrecord::makeRecord();
    MP_Params &r = *record;
    // A full size that is not given (0 or less) falls back to the working size.
    const int fullWidth = picture.m_iFullWidth > 0 ? picture.m_iFullWidth : picture.m_iWidth;
    const int fullHeight = picture.m_iFullHeight > 0 ? picture.m_iFullHeight : picture.m_iHeight;
    kernelrecord::setHeader(r, kernelrecord::scalingFactor(static_cast<unsigned>(fullWidth),
                                                           static_cast<unsigned>(fullHeight),
                                                           QSize(picture.m_iWidth, picture.m_iHeight)));
    // The depth map travels in the record, so every pass sees the same one.
    r.depthmapwidth = picture.m_iDepthMapWidth;
    r.depthmapheight = picture.m_iDepthMapHeight;
    r.depthmap = picture.m_pusDepthMap;
    // a turns through 2π over FRAME_COUNT frames; with 14 frames, frame 7 gives π.
    const float a = static_cast<float>(frame) / static_cast<float>(FRAME_COUNT) * 2.0f * kPi;

    if (effects.m_iLightFlags != 0) {
        // Bit 8 picks the ray-trace kernel instead of the lighting one; bits 1, 2 and 4 animate in
        // both.
        if (effects.m_iLightFlags & 8) {
            rayTraceRows(r, effects.m_iLightFlags, a);
            runPass("MP_calcPixel3draytrace", picture, r);
        } else {
            lightingRows(r, effects.m_iLightFlags, a);
            runPass("MP_calcPixel3dlight", picture, r);
        }
    }
    if (effects.m_iFocalFlags != 0) {
        focalLengthRows(r, effects.m_iFocalFlags, a);
        runPass("MP_calcPixel3dfocallength", picture, r);
    }
    if (effects.m_iRotationFlags & kRotationBits) {
        rotationRows(r, effects.m_iRotationFlags, effects.m_iStereoMode, frame, a);
        runPass("MP_calcPixel3drotation", picture, r);
    } else if (effects.m_iStereoMode != 0) {
        stereoRows(r);
        runPass("MP_calcPixel3dstereo", picture, r);
    }
    // After all passes, stereo modes 2 and 3 zero channel 1 or channel 2 of every pixel of the
    // mix.
    if (effects.m_iStereoMode == 2)
        clearChannel(picture.m_pusMix, picture.m_iWidth, picture.m_iHeight, 1);
    else if (effects.m_iStereoMode == 3)
        clearChannel(picture.m_pusMix, picture.m_iWidth, picture.m_iHeight, 2);
}

QString TimeStampedName(const QString &prefix, const QDate &date, const QTime &time)
{
    // The time's colons are dropped, so 09:05:30 becomes 090530 after the prefix and the eight
    // date digits.
    return prefix + QLatin1Char('_') +
           QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day()) + QLatin1Char('_') +
           time.toString(Qt::TextDate).remove(QLatin1Char(':'));
}

QString Heading(const QString &title, const QString &author)
{
    // Both parts give "title - author", one gives that part alone, neither gives an empty string
    // and no heading line is written.
    if (!title.isEmpty() && !author.isEmpty())
        return title + QStringLiteral(" - ") + author;
    return title.isEmpty() ? author : title;
}

QString WebPageText(const SWebPage &page)
{
    QStringList lines;
    // The script shows the preloaded frames in turn, waiting DelayMs (1000 ms) after each image
    // loads and wrapping after FRAME_COUNT frames.
    lines << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
          << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">") << QStringLiteral("<head>")
          << QStringLiteral(" <title>") + page.m_strPageTitle + QStringLiteral("</title>")
          << QStringLiteral("<SCRIPT language=\"JavaScript\">;") << QStringLiteral("var DelayMs = 1000;")
          << QStringLiteral("var AnimationArr = new Array ();") << QStringLiteral("    AnimationArr[0] = new Array ();")
          << QStringLiteral("    AnimationArr[0][1] = %1;").arg(FRAME_COUNT)
          << QStringLiteral("    AnimationArr[0][2] = 0;") << QStringLiteral("    AnimationArr[0][3] = null;")
          << QStringLiteral("function StartAnimation() {")
          << QStringLiteral("    for (var i = 0; i < AnimationArr.length; i++)") << QStringLiteral("        Next(i);")
          << QStringLiteral("}") << QStringLiteral("function ShowImage(idx) {")
          << QStringLiteral("    var ImageAnimator = window.document.getElementById(\"Animation\");")
          << QStringLiteral("    var CurrentImage = window.document.getElementById(\"FP\" + AnimationArr[0][2]);")
          << QStringLiteral("    ImageAnimator.onload = NextImage;")
          << QStringLiteral("    ImageAnimator.src = CurrentImage.src;") << QStringLiteral("}")
          << QStringLiteral("function Next(idx) {") << QStringLiteral("    AnimationArr[idx][2]++;")
          << QStringLiteral("    if (AnimationArr[idx][2] > AnimationArr[idx][1]-1)")
          << QStringLiteral("        AnimationArr[idx][2] = 0;") << QStringLiteral("    ShowImage(idx);")
          << QStringLiteral("}") << QStringLiteral("function NextImage(idx) {")
          << QStringLiteral("    if (isNaN(parseInt(idx)))") << QStringLiteral("        idx = 0;")
          << QStringLiteral("    AnimationArr[idx][3] = window.setTimeout('Next('+idx+')', DelayMs);")
          << QStringLiteral("}") << QStringLiteral("</SCRIPT>") << QStringLiteral("<style>")
          << QStringLiteral("    BR.clear {") << QStringLiteral("        height: 2px;")
          << QStringLiteral("        font-size: 2px;") << QStringLiteral("        clear: both;")
          << QStringLiteral("    }") << QStringLiteral("    #LoadAllImages {") << QStringLiteral("        display: none;")
          << QStringLiteral("    }");
    // The two style blocks are the same except that #resolution is hidden.
    for (const char *id : {"#ImageStart {", "#resolution {"}) {
        lines << QStringLiteral("    ") + QLatin1String(id) << QStringLiteral("        float: left;")
              << QStringLiteral("        margin: 0 0px;") << QStringLiteral("        padding: 3px;")
              << QStringLiteral("        border: 3px solid #808080;");
        if (QLatin1String(id) == QLatin1String("#resolution {"))
            lines << QStringLiteral("        display: none;");
        lines << QStringLiteral("    }");
    }
    lines << QStringLiteral("</style>") << QStringLiteral("</head>") << QStringLiteral("<body bgcolor=\"#272727\">")
          << QStringLiteral("<font face=Arial,Verdana>");
    // Title and author are HTML-escaped before they are joined, so the separator stays literal.
    const QString heading = Heading(page.m_strTitle.toHtmlEscaped(), page.m_strAuthor.toHtmlEscaped());
    if (!heading.isEmpty())
        lines << QStringLiteral(" <font size=\"6\" color=\"#cfcfcf\"> ") + heading + QStringLiteral("</br>");
    lines << QStringLiteral("<div id=\"frame\">") << QStringLiteral(" <br class=\"clear\" />")
          << QStringLiteral(" <div id=\"content\">") << QStringLiteral("  <br class=\"clear\"/>")
          << QStringLiteral("  <div id=\"images-container\">")
          << QStringLiteral("    <div id='ImageStart'><img src=\"ImageSequence/0000.jpg\" id=\"Animation\" "
                            "align=\"left\" valign=\"top\" /></div>")
          << QStringLiteral("    <div id='resolution'><img src=\"ImageSequence/0000.jpg\" /></div>")
          << QStringLiteral("    <br class=\"clear\"/>") << QStringLiteral("  </div>")
          << QStringLiteral(" <br class=\"clear\"/>") << QStringLiteral(" </div>")
          << QStringLiteral(" <br class=\"clear\"/>") << QStringLiteral("</div>");
    QString preload = QStringLiteral("<div id=\"LoadAllImages\">");
    // The script looks up "FP" plus its counter, so the preloaded ids must run from FP0 to one
    // below FRAME_COUNT, with four-digit file names.
    for (int k = 0; k < FRAME_COUNT; ++k)
        preload += QString::asprintf(" <img src=\"ImageSequence/%04d.jpg\" id=\"FP%d\"/>", k, k);
    lines << preload + QStringLiteral("</div>");
    const bool hasScheme = page.m_strHomepage.contains(QStringLiteral("://"));
    // A homepage without "://" gets the http scheme put in front of it.
    const QString address = hasScheme ? page.m_strHomepage : QStringLiteral("http://") + page.m_strHomepage;
    lines << QStringLiteral(" <font size=\"4\" color=\"#cfcfcf\">") + page.m_strDate + QStringLiteral(", ") +
                 page.m_strTime + QStringLiteral("</font></br></br>")
          << QStringLiteral(" <font size=\"5\" color=\"#cfcfcf\">") + page.m_strCreatedWith +
                 QStringLiteral(" <a href=\"") + address + QStringLiteral("\">") + page.m_strPageTitle +
                 QStringLiteral("</a></font></br>")
          << QStringLiteral("</font>") << QStringLiteral("</body>") << QStringLiteral("<SCRIPT language=\"JavaScript\">")
          << QStringLiteral("    window.onload = function() \t{") << QStringLiteral("        StartAnimation();")
          << QStringLiteral("    }") << QStringLiteral("</SCRIPT>") << QStringLiteral("</html>");
    // The lines are joined with newlines, and a final newline ends the text.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool WriteWebPage(const QString &path, const SWebPage &page)
{
    const QByteArray text = WebPageText(page).toUtf8();
    // The page is written as UTF-8 in write-through mode; the result is whatever PL_WriteFile
    // reports.
    return PL_WriteFile(path, text.constData(), text.size(), EFileLink::WriteThrough);
}

} // namespace webanimation
