#pragma once
// The wipe animation between the merged picture and the finished result: 14
// frames in which the result slides in from the left, stays, and the merged
// picture slides back. The frames feed the web page animation and the film.
// Here are the frames, their optional 3-D effect passes, the frame sizes and
// the text of the web page; the windows ask for folders and write the files.

#include <QDate>
#include <QSize>
#include <QString>
#include <QTime>

#include <cstdint>

namespace webanimation {

inline constexpr int FRAME_COUNT = 14;
// The film's canvas.
inline constexpr int FILM_WIDTH = 800;
inline constexpr int FILM_HEIGHT = 600;

// The web frames: target width above 0 fixes the width; otherwise portrait
// pictures keep at most 1024 rows and the others at most 1280 columns.
QSize WebFrameSize(int width, int height, int targetWidth);
// The film frames: fitted into 800 x 600 by the target width or the full width.
QSize FilmFrameSize(int width, int height, int targetWidth);

// The column at which frame splits the picture (0 for frames that show one
// picture alone).
int SplitColumn(int frame, int width);
// Frame 0 is the merged picture alone, frames 1 to 4 the result sliding in
// from the left, 5 to 9 the result alone, 10 to 13 the merged picture
// sliding back in from the left. All three buffers are width x height RGB16.
void FillWipeFrame(uint16_t *mix, const uint16_t *result, const uint16_t *merged, int width, int height, int frame);

// What the caller asks of the 3-D effect passes (all 0: none).
struct SEffects
{
    int m_iFocalFlags = 0;
    int m_iLightFlags = 0;
    int m_iRotationFlags = 0;
    int m_iStereoMode = 0;

    bool None() const { return m_iFocalFlags == 0 && m_iLightFlags == 0 && m_iRotationFlags == 0 && m_iStereoMode == 0; }
};

// The frames 0, 1, .. in order into one mix picture, as FillWipeFrame fills
// them. A frame after the first rewrites only the columns whose picture
// differs from the frame before (a full copy of the picture per frame cost
// more than the rest of the frame), unless every frame is to be filled whole:
// the effect passes change the mix in place.
class CWipeFrames
{
public:
    CWipeFrames(uint16_t *mix, const uint16_t *result, const uint16_t *merged, int width, int height,
                bool wholeFrames);
    // The mix of frame; false when it is the frame before's, already there.
    bool Fill(int frame);

private:
    // The picture that column x of frame shows.
    const uint16_t *ColumnSource(int frame, int x) const;

    uint16_t *m_pusMix;
    const uint16_t *m_pusResult;
    const uint16_t *m_pusMerged;
    int m_iWidth;
    int m_iHeight;
    bool m_bWholeFrames;
    int m_iFilled = -1; // the frame the mix holds, -1 for none
};

// The picture the passes run on and the series it came from.
struct SEffectPicture
{
    uint16_t *m_pusMix = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    // The series' full size (for the preview scaling factor) and depth map.
    int m_iFullWidth = 0;
    int m_iFullHeight = 0;
    int m_iDepthMapWidth = 0;
    int m_iDepthMapHeight = 0;
    uint16_t *m_pusDepthMap = nullptr;
};

// Runs the passes the flags ask for on the frame's mix picture, in place,
// then clears the green (stereo mode 2) or blue (3) channel.
void RunEffectPasses(const SEffectPicture &picture, const SEffects &effects, int frame);

// "<prefix>_YYYYMMDD_HHMMSS" of the date and time given.
QString TimeStampedName(const QString &prefix, const QDate &date, const QTime &time);

// Title and author as one heading: "title - author", or whichever is set.
QString Heading(const QString &title, const QString &author);

// The variable texts of the page.
struct SWebPage
{
    // "<product> <version> - <build>", the page's title and link text.
    QString m_strPageTitle;
    QString m_strTitle;
    QString m_strAuthor;
    QString m_strDate;
    QString m_strTime;
    // Translated "Erstellt mit".
    QString m_strCreatedWith;
    // The program's homepage; "http://" is put before an address without scheme.
    QString m_strHomepage;
};

// "Web.html": 84 lines, 83 without a heading. Title and author are
// HTML-escaped so that any text keeps the markup whole.
QString WebPageText(const SWebPage &page);
// The page written to path, a name in a folder the user chose (a link to a
// file there is written through); false when it was not written.
bool WriteWebPage(const QString &path, const SWebPage &page);

} // namespace webanimation
