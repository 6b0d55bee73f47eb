// Main window: the exports of the current picture beside the result file:
// the web animation and the film of the wipe between the merged picture and
// the result, the depth map as a picture, the relief as a VRML world. The
// pictures are made in the model; here are the dialogs, the progress window,
// the files' places and the hand-over to the desktop.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "engine/imaging/zoom.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrsavepath.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrimagepreview.h"
#include "model/depthexport.h"
#include "model/exposure.h"
#include "model/exposureseries.h"
#include "model/exposureseriesexport.h"
#include "model/motionjpegfilm.h"
#include "model/options.h"
#include "model/resultwriter.h"
#include "model/webanimation.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

#include <cstring>
#include <memory>
#include <new>

namespace {

// Progress categories that the exports below open and report into; each export opens one category
// and sends its fractions and messages there.
constexpr unsigned SAVE_CATEGORY = 4;
constexpr unsigned ANIMATION_CATEGORY = 14;
constexpr unsigned VRML_CATEGORY = 15;
// Quality handed to the result writer for the depth map file; the VRML texture uses
// TEXTURE_QUALITY instead.
constexpr int DEPTH_MAP_QUALITY = 100;
constexpr int TEXTURE_QUALITY = 95;
// The film's frames are cut 3 % in from every side.
constexpr float FRAME_TRIM = 0.03f;

using Picture = std::unique_ptr<uint16_t[]>;

// Translates in the main window's context, so the exports' texts share the main window's
// translations.
QString Tr(const char *text)
{
    return QCoreApplication::translate("HDRMainWindow", text);
}

// Looks up program texts by key in the Program context; StampedName and ProgramTitle build file
// names and titles from it.
QString ProgramText(const char *key)
{
    return QCoreApplication::translate("Program", key);
}

// Translates the progress window titles in a context of their own.
QString ProgressTitle(const char *text)
{
    return QCoreApplication::translate("ProgressWindowTitle", text);
}

// "<folder>/<product><suffix>_<date>_<time>", the name every export of
// frames or files into a folder of its own takes.
QString StampedName(const QString &folder, const QString &suffix)
{
    // One reading of the clock, so the date and time parts of the name come from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    return folder + QLatin1Char('/') +
           webanimation::TimeStampedName(ProgramText("VERSION_NAME VARNELO") + suffix, now.date(), now.time());
}

// "<product> <version> - <build>".
QString ProgramTitle()
{
    // Used both as the web page's title and as the title handed to the VRML writer.
    return QStringLiteral("%1 %2 - %3")
        .arg(ProgramText("VERSION_NAME VARNELO"), ProgramText("VARNELO VERSION_NORMAL"),
             ProgramText("V1.14.02132"));
}

// An RGB16 picture, or null when the memory is not there; sizes in 64 bits.
Picture AllocatePicture(int width, int height)
{
    // Zero or negative sizes give null, which every caller treats like failed memory and uses to
    // return early.
    if (width <= 0 || height <= 0)
        return nullptr;
    // Three 16-bit values per pixel. The size_t casts keep width*height*3 out of int: 40000 x
    // 30000 x 3 is 3.6e9, past INT_MAX. With nothrow, a failed allocation gives null instead of
    // throwing.
    return Picture(new (std::nothrow) uint16_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 3]);
}

// The two pictures of the wipe, as the window holds them now.
struct SWipeSources
{
    // Owned by the window, not by this struct; valid only until the window recalculates its
    // buffers.
    uint16_t *m_pusResult = nullptr;
    uint16_t *m_pusMerged = nullptr;
    // The merged picture's size, which FetchWipeSources requires the result to share.
    QSize m_Size;
};

// Both pictures at the same size (and at expected when that is given); the
// pointers are fetched afresh, since a dialog's event loop may have
// recalculated them.
bool FetchWipeSources(HDRMainWindow &window, SWipeSources &sources, QSize expected = QSize())
{
    // The result's size is read on its own so that it can be compared with the merged picture's.
    int resultWidth = 0;
    int resultHeight = 0;
    sources.m_pusResult = window.GetActualResultBuffer(&resultWidth, &resultHeight);
    int width = 0;
    int height = 0;
    sources.m_pusMerged = window.GetActualHDRBuffer(&width, &height);
    sources.m_Size = QSize(width, height);
    // A default QSize is invalid, so the first fetch skips the expected test; later fetches pass
    // the first size, so the mix and output buffers allocated for it still fit.
    return sources.m_pusResult && sources.m_pusMerged && width > 0 && height > 0 &&
           QSize(resultWidth, resultHeight) == sources.m_Size && (!expected.isValid() || expected == sources.m_Size);
}

// The frames' wipes into the mix picture, each frame's only where it differs
// from the frame before unless effect passes change the mix.
webanimation::CWipeFrames WipeFrames(const SWipeSources &sources, uint16_t *mix, const webanimation::SEffects &effects)
{
    // The last argument is true as soon as any effect is set, and then every frame's mix is
    // rebuilt in full.
    return webanimation::CWipeFrames(mix, sources.m_pusResult, sources.m_pusMerged, sources.m_Size.width(),
                                     sources.m_Size.height(), !effects.None());
}

// The frame's wipe and effect passes into the mix picture; false when the
// mix is the frame before's (nothing to scale again).
bool RenderWipeFrame(webanimation::CWipeFrames &wipe, const SWipeSources &sources, uint16_t *mix,
                     const CExposureSeries &series, const webanimation::SEffects &effects, int frame)
{
    // When Fill reports no change, the mix and the scaled frame from the iteration before are left
    // as they are, and the caller saves that earlier output again.
    if (!wipe.Fill(frame))
        return false;
    const int width = sources.m_Size.width();
    const int height = sources.m_Size.height();
    webanimation::SEffectPicture picture;
    picture.m_pusMix = mix;
    picture.m_iWidth = width;
    picture.m_iHeight = height;
    // The full and depth map sizes let the effect passes relate the mix to the depth map, which
    // can have a size of its own.
    picture.m_iFullWidth = series.m_iWidth;
    picture.m_iFullHeight = series.m_iHeight;
    picture.m_iDepthMapWidth = series.m_iDepthMapWidth;
    picture.m_iDepthMapHeight = series.m_iDepthMapHeight;
    picture.m_pusDepthMap = series.m_pusDepthMap;
    // The frame index is passed through, so each pass can vary with the frame.
    webanimation::RunEffectPasses(picture, effects, frame);
    return true;
}

// The mix picture scaled into target, from the whole picture or trimmed.
void ScaleFrame(const uint16_t *mix, QSize size, uint16_t *target, QSize targetSize, bool trim)
{
    // Trim example: for a 1000 x 800 mix the window runs from x 30 to 970 and from y 24 to 776;
    // without trim it is the whole 0..1000 by 0..800.
    const auto w = static_cast<float>(size.width());
    const auto h = static_cast<float>(size.height());
    const float x0 = trim ? FRAME_TRIM * w : 0.0f;
    const float y0 = trim ? FRAME_TRIM * h : 0.0f;
    const float x1 = trim ? (1.0f - FRAME_TRIM) * w : w;
    const float y1 = trim ? (1.0f - FRAME_TRIM) * h : h;
    const auto tw = static_cast<float>(targetSize.width());
    // Zooms the window x0..x1 by y0..y1 of the mix into the target's width and height.
    MP_MT_zoomPreviewPicture(mix, target, tw, static_cast<float>(targetSize.height()), tw, w, h, x0, y0, x1, y1);
}

// The scaled frame in the middle of the black film canvas.
void PlaceOnCanvas(const uint16_t *frame, QSize size, uint16_t *canvas)
{
    using webanimation::FILM_HEIGHT;
    using webanimation::FILM_WIDTH;
    // Six bytes per pixel, three 16-bit values, black out the whole canvas for each frame, so the
    // borders around a smaller frame stay black.
    std::memset(canvas, 0, static_cast<size_t>(FILM_WIDTH) * FILM_HEIGHT * 6);
    // Centring: a 1200-wide frame on a 1280-wide canvas would start at column 40. This relies on
    // the fitted size not exceeding the canvas, since a negative offset would write outside it.
    const int left = (FILM_WIDTH - size.width()) / 2;
    const int top = (FILM_HEIGHT - size.height()) / 2;
    // Row by row, because the frame's rows are packed at its own width while the canvas rows are
    // FILM_WIDTH long; offsets count values, three per pixel, and each copy is width*6 bytes.
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(canvas + (static_cast<size_t>(top + y) * FILM_WIDTH + static_cast<size_t>(left)) * 3,
                    frame + static_cast<size_t>(y) * static_cast<size_t>(size.width()) * 3,
                    static_cast<size_t>(size.width()) * 6);
}

// An empty path when metadata is off or the series has no master, so the writer gets no file to
// copy metadata from.
QString MetadataSource(const CExposureSeries &series, bool metadata)
{
    return metadata && series.m_pMaster ? series.m_pMaster->m_strFilePath : QString();
}

void OpenWithDesktop(const QString &path)
{
    // Hands the file to the desktop's default handler for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ReportFrame(int frame)
{
    // Frame k reports (k+1)/FRAME_COUNT*0.995, so the last frame reaches 0.995 and 1.0 is left for
    // the step after the loop.
    HDRProgressThread::AddMessage(ANIMATION_CATEGORY,
                                  static_cast<float>(frame + 1) / webanimation::FRAME_COUNT * 0.995f);
}

// The film's caption over the whole frame, in the small size on a box.
SCropData FilmCaption(const QString &title, const QString &author)
{
    // Reset first, so that every field not set below keeps its default.
    SCropData caption;
    caption.Reset();
    caption.m_bHasSelection = true;
    // A rectangle in fractions of the frame: 0..1 on both axes covers the whole frame.
    caption.m_Rect = SCropRect{0.0f, 0.0f, 1.0f, 1.0f};
    caption.m_fAspect = -1.0f;
    caption.m_bCaptionAtBottom = true;
    caption.m_bCaptionBackground = true;
    caption.m_iCaptionSize = 0;
    caption.m_strFont = QStringLiteral("Arial");
    // The heading that webanimation builds from the title and author is the caption's text.
    caption.m_strText = webanimation::Heading(title, author);
    return caption;
}

QString FilmPath(QString path)
{
    // Case-insensitive: "film.MOV" is kept as it is, while "film" becomes "film.mov".
    if (!path.endsWith(QStringLiteral(".mov"), Qt::CaseInsensitive))
        path += QStringLiteral(".mov");
    return path;
}

void RemoveFilmFrames(const QStringList &frames)
{
    // Only files that exist are removed, so names whose save failed are skipped; each attempt is
    // logged with 1 or 0 for success.
    for (const QString &frame : frames)
        if (QFile::exists(frame)) {
            const bool removed = QFile::remove(frame);
            PL_LogLine(QStringLiteral("Removed: %1 - %2").arg(removed ? 1 : 0).arg(frame).toStdString());
        }
}

} // namespace

// Builds a folder holding numbered JPEG frames of the wipe and an HTML page, then opens the page.
// The buffers are allocated before any dialog, so when memory is short no dialog appears at all.
void HDRMainWindow::CalcWebAnim(bool metadata, int, int quality, int width, int focalFlags, int lightFlags,
                                int rotationFlags, int stereoMode, QString author, QString title)
{
    if (!m_pExposureSeries)
        return;
    // Clears the engine's buffer before the sources are fetched and the working pictures are
    // allocated.
    MP_ClearBuffer();
    SWipeSources sources;
    if (!FetchWipeSources(*this, sources))
        return;
    const QSize size = sources.m_Size;
    const QSize frameSize = webanimation::WebFrameSize(size.width(), size.height(), width);
    const Picture mix = AllocatePicture(size.width(), size.height());
    const Picture output = AllocatePicture(frameSize.width(), frameSize.height());
    // The mix holds full-size frames and the output holds the web-sized ones; if either is
    // missing, the run ends silently.
    if (!mix || !output)
        return;

    // Cancelling the folder dialog yields an empty string and ends the run.
    const QString folder = HDRDialogSeams::GetExistingDirectory(this, Tr("Speicherpfad auswählen"),
                                                                DialogStartFolder(HDROptionsWindow::PATH_RESULTS));
    if (folder.isEmpty())
        return;
    SCropResult crop;
    crop.Reset();
    // The crop window fills crop; cancelling it ends the run before anything is counted or
    // written.
    m_pCropWindow->Show(crop);
    // The dialogs ran event loops, so the series may be gone or the buffers recalculated;
    // refetching against the first size keeps the allocated pictures valid.
    if (crop.m_bCancelled || !m_pExposureSeries || !FetchWipeSources(*this, sources, size))
        return;
    // A crop is passed to the writer only when it has a selection or a text; otherwise the frames
    // get none.
    const SCropData *cropData =
        (crop.m_Data.m_bHasSelection || !crop.m_Data.m_strText.isEmpty()) ? &crop.m_Data : nullptr;

    // Counted only once every dialog has been accepted.
    CountUsage("m_iWebAnimCreated");
    HDRProgressThread progress(1, 0u);
    HDRProgressThread::OpenCategory(ANIMATION_CATEGORY, false);
    HDRProgressThread::SetTitle(ProgressTitle("Web-Animation"));

    // Two runs within one second share the folder: the later one replaces the files.
    const QString animationFolder = StampedName(folder, QStringLiteral("_html"));
    // The frames go into an ImageSequence subfolder; mkpath creates it together with its stamped
    // parent.
    const QString frameFolder = animationFolder + QStringLiteral("/ImageSequence");
    QDir().mkpath(frameFolder);

    const webanimation::SEffects effects{focalFlags, lightFlags, rotationFlags, stereoMode};
    const QString source = MetadataSource(*m_pExposureSeries, metadata);
    webanimation::CWipeFrames wipe = WipeFrames(sources, mix.get(), effects);
    // Every frame is saved even when RenderWipeFrame returned false; that frame repeats the
    // previous output.
    for (int frame = 0; frame < webanimation::FRAME_COUNT; ++frame) {
        if (RenderWipeFrame(wipe, sources, mix.get(), *m_pExposureSeries, effects, frame))
            ScaleFrame(mix.get(), size, output.get(), frameSize, width > 0);
        // Zero-padded names: frame 7 is saved as ImageSequence/0007.jpg.
        CResultWriter::SaveImageFile(frameFolder + QString::asprintf("/%04d.jpg", frame), output.get(), quality,
                                     false, frameSize.width(), frameSize.height(), source, cropData, m_pCropWindow);
        ReportFrame(frame);
    }

    webanimation::SWebPage page;
    page.m_strPageTitle = ProgramTitle();
    page.m_strTitle = title;
    page.m_strAuthor = author;
    // The page's date and time strings are taken separately from the folder stamp, in Qt's text
    // format.
    page.m_strDate = QDate::currentDate().toString(Qt::TextDate);
    page.m_strTime = QTime::currentTime().toString(Qt::TextDate);
    page.m_strCreatedWith = Tr("Erstellt mit");
    page.m_strHomepage = m_sHomepageURL;
    const QString pagePath = animationFolder + QStringLiteral("/Web.html");
    // The page is opened only when it was written; the progress still ends at 1.0 either way.
    if (webanimation::WriteWebPage(pagePath, page)) {
        HDRProgressThread::AddMessage(ANIMATION_CATEGORY, 1.0f);
        OpenWithDesktop(pagePath);
    }
    HDRProgressThread::AddMessage(ANIMATION_CATEGORY, 1.0f);
    // Closes the progress window once the category has reached 1.0.
    progress.Quit();
}

// Same frame pipeline as the web animation, but every frame is trimmed, centred on a fixed film
// canvas with a caption, stored as temporary JPEGs and packed into one .mov file.
void HDRMainWindow::CalcVideoAnim(bool metadata, int, int quality, int width, int focalFlags, int lightFlags,
                                  int rotationFlags, int stereoMode, QString author, QString title)
{
    using webanimation::FILM_HEIGHT;
    using webanimation::FILM_WIDTH;
    if (!m_pExposureSeries)
        return;
    MP_ClearBuffer();
    SWipeSources sources;
    if (!FetchWipeSources(*this, sources))
        return;
    const QSize size = sources.m_Size;
    // The fitted size must fit inside FILM_WIDTH x FILM_HEIGHT for PlaceOnCanvas to stay within
    // the canvas.
    const QSize fitted = webanimation::FilmFrameSize(size.width(), size.height(), width);
    const Picture mix = AllocatePicture(size.width(), size.height());
    const Picture scaled = AllocatePicture(fitted.width(), fitted.height());
    // The canvas is always the film's fixed size, whatever size the source has.
    const Picture canvas = AllocatePicture(FILM_WIDTH, FILM_HEIGHT);
    if (!mix || !scaled || !canvas)
        return;

    // The proposal has no suffix: the folder, the product name and the time stamp only.
    const QString proposed = StampedName(DialogStartFolder(HDROptionsWindow::PATH_RESULTS), QString());
    // ".mov" belongs to the name before an existing film is replaced.
    const QString film = HDRChooseSavePath(
        this, Tr("Video speichern"), proposed, QStringLiteral(";;Quicktime (*.mov)"), nullptr,
        [](const QString &chosen, const QString &) { return FilmPath(chosen); },
        [this](const QString &path) { return HDRMayReplaceFile(this, path); });
    // An empty path means the save dialog was cancelled or replacement was declined; the series
    // and buffers are checked again after the dialog, as in CalcWebAnim.
    if (film.isEmpty() || !m_pExposureSeries || !FetchWipeSources(*this, sources, size))
        return;

    CountUsage("m_iVideoCreated");
    // Built once and given to every frame, so the same caption appears on each.
    const SCropData caption = FilmCaption(title, author);
    HDRProgressThread progress(1, 0u);
    HDRProgressThread::OpenCategory(ANIMATION_CATEGORY, false);
    HDRProgressThread::SetTitle(ProgressTitle("Video"));

    // The frames go into the user data folder under fixed names, so each run overwrites the last
    // run's frames before removing them.
    const QString userFolder = PL_UserDataFolder();
    QDir().mkpath(userFolder);
    const webanimation::SEffects effects{focalFlags, lightFlags, rotationFlags, stereoMode};
    const QString source = MetadataSource(*m_pExposureSeries, metadata);
    QStringList frames;
    webanimation::CWipeFrames wipe = WipeFrames(sources, mix.get(), effects);
    for (int frame = 0; frame < webanimation::FRAME_COUNT; ++frame) {
        if (RenderWipeFrame(wipe, sources, mix.get(), *m_pExposureSeries, effects, frame)) {
            // Film frames are always trimmed, unlike the web frames.
            ScaleFrame(mix.get(), size, scaled.get(), fitted, true);
            PlaceOnCanvas(scaled.get(), fitted, canvas.get());
        }
        // The path is recorded whether or not the save succeeds, so the film writer and the
        // cleanup see every frame name.
        frames << userFolder + QString::asprintf("/%04d.jpg", frame);
        CResultWriter::SaveImageFile(frames.back(), canvas.get(), quality, false, FILM_WIDTH, FILM_HEIGHT, source,
                                     &caption, m_pCropWindow);
        ReportFrame(frame);
    }

    // On failure, the file error text is reported at level 2, the same form the VRML export uses.
    if (!motionjpegfilm::WriteFilm(film, frames, FILM_WIDTH, FILM_HEIGHT))
        HDRProgressThread::AddMessage(ANIMATION_CATEGORY, CResultWriter::FileErrorText(film), 2);
    // The temporary frames are removed whether or not the film was written.
    RemoveFilmFrames(frames);
    HDRProgressThread::AddMessage(ANIMATION_CATEGORY, 1.0f);
    OpenWithDesktop(film);
    progress.Quit();
}

// Writes the series' depth map at the map's own size, in the format picked in the save dialog.
void HDRMainWindow::SaveDepthMap()
{
    if (!m_pExposureSeries)
        return;
    // The merged file name proposes the base name; when it is empty, a fixed fallback is used.
    QString baseName = m_pExposureSeries->GetMergedFilename(100);
    if (baseName.isEmpty())
        baseName = Tr("MyImage");
    // The 16-bit TIFF filter is preselected.
    QString selected = QStringLiteral("TIFF 16-Bit (*.tiff)");
    const QString path = HDRDialogSeams::GetSaveFileName(
        this, Tr("Tiefenkarte speichern"),
        DialogStartFolder(HDROptionsWindow::PATH_RESULTS) + QLatin1Char('/') + baseName + QStringLiteral("_depthmap"),
        QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png)"), &selected);
    // The series is checked again because the dialog's event loop ran in between.
    if (path.isEmpty() || !m_pExposureSeries)
        return;
    // Remembers the chosen folder as the next start folder for results.
    RememberDialogFolder(path, HDROptionsWindow::PATH_RESULTS);

    HDRProgressThread progress(1, 0u);
    HDRProgressThread::OpenCategory(SAVE_CATEGORY, false);
    HDRProgressThread::AddMessage(SAVE_CATEGORY, Tr("Tiefenkarte wird gespeichert"), 0);
    HDRProgressThread::SetTitle(ProgressTitle("Tiefenkarte speichern"));
    HDRProgressThread::AddMessage(SAVE_CATEGORY, 0.0f);
    // The map is written at its own size, whatever the picture's.
    const int width = m_pExposureSeries->m_iDepthMapWidth;
    const int height = m_pExposureSeries->m_iDepthMapHeight;
    // A null result is split by size: with a positive size it means memory ran short, with zero
    // size there is no map.
    const Picture grey = depthexport::GreyFromGreen(m_pExposureSeries->m_pusDepthMap, width, height);
    if (grey) {
        // The base name is no picture: the file gets no copied metadata.
        CResultWriter::SaveImageFile(path, grey.get(), DEPTH_MAP_QUALITY, false, width, height, baseName, nullptr);
    } else if (width > 0 && height > 0) {
        HDRProgressThread::AddMessage(SAVE_CATEGORY, Tr("Nicht genug RAM zum Speichern verfügbar."), 0);
    } else {
        // No map at all: the writer's own report of a picture it cannot take.
        uint16_t none[3] = {};
        // A zero-sized picture is passed on purpose so the writer gives its own report; three zero
        // values keep the pointer valid.
        CResultWriter::SaveImageFile(path, none, DEPTH_MAP_QUALITY, false, 0, 0, baseName, nullptr);
    }
    HDRProgressThread::AddMessage(SAVE_CATEGORY, 1.0f);
    progress.Quit();
}

// Scales the depth map into a grid sized by density, then writes the result as a JPEG texture and
// a VRML world into a stamped folder and opens the world.
void HDRMainWindow::ExportVrml(float density, float size, float heightScale, int baseMode, bool falloff,
                               float thickness)
{
    if (!m_pExposureSeries)
        return;
    const QString startFolder = DialogStartFolder(HDROptionsWindow::PATH_RESULTS);
    int width = 0;
    int height = 0;
    // Read here only to size the grid and to check that a result exists.
    const uint16_t *picture = GetActualResultBuffer(&width, &height);
    // The grid size follows the density together with the result's width and height.
    const QSize gridSize = depthexport::VrmlGridSize(density, width, height);
    // No grid is allocated without both a depth map and a result, so either missing gives the same
    // warning as short memory.
    const Picture grid = m_pExposureSeries->m_pusDepthMap && picture
                             ? AllocatePicture(gridSize.width(), gridSize.height())
                             : nullptr;
    if (!grid) {
        HDRMessageBox box(this, QMessageBox::Warning, Tr("Warnung"),
                          Tr("Zu wenig Speicher für den VRML-Export verfügbar."), QString(), Tr("Ok"));
        HDRDialogSeams::Exec(box);
        return;
    }
    // The map is scaled from its own size, which need not be the picture's.
    const auto mapWidth = static_cast<float>(m_pExposureSeries->m_iDepthMapWidth);
    const auto mapHeight = static_cast<float>(m_pExposureSeries->m_iDepthMapHeight);
    // The whole map, from 0,0 to its own width and height, is zoomed into the grid.
    MP_MT_zoomPreviewPicture(m_pExposureSeries->m_pusDepthMap, grid.get(), static_cast<float>(gridSize.width()),
                             static_cast<float>(gridSize.height()), static_cast<float>(gridSize.width()), mapWidth,
                             mapHeight, 0.0f, 0.0f, mapWidth, mapHeight);

    // The folder is asked for only after the grid exists, so a failure warns before any dialog.
    const QString folder = HDRDialogSeams::GetExistingDirectory(this, Tr("Speicherpfad auswählen"), startFolder);
    if (folder.isEmpty())
        return;
    int textureWidth = 0;
    int textureHeight = 0;
    // The texture is fetched again after the dialog, together with its current size.
    uint16_t *texture = GetActualResultBuffer(&textureWidth, &textureHeight);

    CountUsage("m_iVrmlCreated");
    HDRProgressThread progress(1, 0u);
    HDRProgressThread::OpenCategory(VRML_CATEGORY, false);
    HDRProgressThread::SetTitle(ProgressTitle("VRML Export"));
    const QString exportFolder = StampedName(folder, QStringLiteral("_vrml"));
    QDir().mkpath(exportFolder);
    HDRProgressThread::AddMessage(VRML_CATEGORY, 0.0f);
    // The texture is written first and reported as 0.05; the world writer's callback reports the
    // rest.
    CResultWriter::SaveImageFile(exportFolder + QStringLiteral("/texture.jpg"), texture, TEXTURE_QUALITY, false,
                                 textureWidth, textureHeight, QString(), nullptr);
    HDRProgressThread::AddMessage(VRML_CATEGORY, 0.05f);

    const QString worldPath = exportFolder + QStringLiteral("/vrml.wrl");
    depthexport::SVrmlShape shape;
    shape.m_fSize = size;
    shape.m_fHeightScale = heightScale;
    shape.m_iBase = baseMode;
    shape.m_bFalloff = falloff;
    shape.m_fThickness = thickness;
    depthexport::SVrmlCounts counts;
    // The counts are filled by the writer and logged only on success.
    if (depthexport::WriteVrmlFile(worldPath, grid.get(), gridSize.width(), gridSize.height(), shape, ProgramTitle(),
                                   [](float p) { HDRProgressThread::AddMessage(VRML_CATEGORY, p); }, &counts)) {
        PL_Log("VRML Export - %lld triganles / vertices %lld", static_cast<long long>(counts.m_iTriangles),
               static_cast<long long>(counts.m_iVertices));
        OpenWithDesktop(worldPath);
    } else {
        HDRProgressThread::AddMessage(VRML_CATEGORY, CResultWriter::FileErrorText(worldPath), 2);
    }
    progress.Quit();
}

// ---- Exposure series for the external editor ------------------------------------

namespace {

// Its own category for creating a series, separate from saving one.
constexpr unsigned CREATE_CATEGORY = 18;
// Writer quality for each created exposure file.
constexpr int EXPOSURE_QUALITY = 100;

// Translated in the series' context, so these texts share the series' translations.
QString SeriesText(const char *text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

// The name of the first file's series, asked for when none is given; empty
// when the dialog was cancelled.
QString ExposureSeriesName(HDRMainWindow &window, QString name)
{
    // A name given by the caller is used as it is, without a dialog.
    if (!name.isEmpty())
        return name;
    // Callers must have checked m_pExposureSeries, because it is dereferenced here.
    QString proposed = window.m_pExposureSeries->GetMergedFilename(100);
    if (proposed.isEmpty())
        proposed = Tr("MyImage");
    QString selected = QStringLiteral("TIFF 16-Bit (*.tiff)");
    name = HDRDialogSeams::GetSaveFileName(
        &window, Tr("Belichtungsreihe exportieren"),
        window.DialogStartFolder(HDROptionsWindow::PATH_RESULTS) + QLatin1Char('/') + proposed,
        QStringLiteral("TIF 8-Bit (*.tif);;TIFF 16-Bit (*.tiff)"), &selected);
    // The folder is remembered only when a name was chosen.
    if (!name.isEmpty())
        window.RememberDialogFolder(name, HDROptionsWindow::PATH_RESULTS);
    return name;
}

// Preview mode left for the files' full size, and entered again when done.
class CFullSizeForExport
{
public:
    // Switches only when preview mode is on and the preview is scaled below 1, and records that,
    // so Restore undoes only its own switch.
    explicit CFullSizeForExport(HDRImagePreview *preview)
        : m_pPreview(preview)
    {
        if (COptions::getInstance()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f) {
            m_pPreview->PreviewModeButton()->toggle();
            m_bSwitched = true;
        }
    }
    // Restore clears the flag, so an explicit Restore followed by destruction toggles back only
    // once.
    ~CFullSizeForExport() { Restore(); }
    void Restore()
    {
        if (m_bSwitched)
            m_pPreview->PreviewModeButton()->toggle();
        m_bSwitched = false;
    }

private:
    HDRImagePreview *m_pPreview;
    bool m_bSwitched = false;
};

// The HDR panel's dynamic slider shows a run's advance and gets its value
// back afterwards. Setting it sends no signal, so nothing is merged anew.
class CSliderAsProgress
{
public:
    // The integer value is stored at construction and restored as an integer; Show writes
    // fractions in between.
    explicit CSliderAsProgress(HDRSlider *slider)
        : m_pSlider(slider)
        , m_iRemembered(slider->GetValueInt())
    {
    }
    ~CSliderAsProgress() { Restore(); }
    CSliderAsProgress(const CSliderAsProgress &) = delete;
    CSliderAsProgress &operator=(const CSliderAsProgress &) = delete;
    // A fraction from 0 to 1, written as the slider's float value.
    void Show(float fraction) { m_pSlider->SetValueF(fraction); }
    void Restore() { m_pSlider->SetValueInt(m_iRemembered); }

private:
    HDRSlider *m_pSlider;
    int m_iRemembered;
};

// The exposure count the user chose; closing the box counts as five.
exposureexport::EExposureChoice AskExposureCount()
{
    QMessageBox box(QMessageBox::Question, SeriesText("Belichtungsreihe erzeugen"),
                    SeriesText("Belichtungsreihe erzeugen"));
    box.setInformativeText(SeriesText("Wie viele Belichtungen soll die Belichtungsreihe beinhalten?"));
    // Only the three and nine buttons are kept, since any other outcome, the five button included,
    // falls through to five.
    QPushButton *three = box.addButton(SeriesText("Drei (-2, 0 EV, +2)"), QMessageBox::ActionRole);
    box.addButton(SeriesText("Fünf (-2 .. 0 EV .. +2)"), QMessageBox::ActionRole);
    QPushButton *nine = box.addButton(SeriesText("Neun (-4 .. 0 EV .. +4)"), QMessageBox::ActionRole);
    box.setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(QStringLiteral(
        "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
        "min-width:200px; min-height: 20px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
        "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, "
        "y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; "
        "color: #STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
        "1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: "
        "1px solid #STYLE_MAINCOLOR+3; }")));
    // Placed relative to the primary screen's centre; without a screen the box keeps its default
    // place.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = screen->geometry().center();
        box.move(centre.x() - 50, centre.y() - 381);
    }
    HDRDialogSeams::Exec(box);
    if (box.clickedButton() == three)
        return exposureexport::EXPOSURES_THREE;
    if (box.clickedButton() == nine)
        return exposureexport::EXPOSURES_NINE;
    return exposureexport::EXPOSURES_FIVE;
}

// A name whose ending no exposure file takes: the file error, nothing written.
bool RefuseUnknownEnding(const QString &name, unsigned category)
{
    // An accepted ending returns false and the caller goes on; otherwise a progress window of its
    // own shows the file error, and true stops the caller.
    if (exposureexport::IsExposureFileName(name))
        return false;
    HDRProgressThread progress(1, 0u);
    HDRProgressThread::OpenCategory(category, false);
    HDRProgressThread::AddMessage(category, CResultWriter::FileErrorText(name), 2);
    progress.Quit();
    return true;
}

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// Clears the engine's buffer before each file, then leaves the writing to exposureexport.
void HDRMainWindow::ExportExposureFile(const QString &path, unsigned short *picture, unsigned short *automaticWeights,
                                       short *manualWeights, int width, int height, int index,
                                       const QString &metadataSource)
{
    MP_ClearBuffer();
    exposureexport::WriteExposureFile(path, picture, automaticWeights, manualWeights, width, height, index,
                                      metadataSource);
}

void HDRMainWindow::exportExposureSeries(QString name)
{
    // An empty series has nothing to export, so no dialog opens.
    if (!m_pExposureSeries || m_pExposureSeries->m_vecExposures.isEmpty())
        return;
    name = ExposureSeriesName(*this, name);
    // The series is checked again after the name dialog.
    if (name.isEmpty() || !m_pExposureSeries || RefuseUnknownEnding(name, SAVE_CATEGORY))
        return;
    // Switched before the progress window opens and before the buffers are chosen.
    CFullSizeForExport fullSize(m_pImagePreview);

    HDRProgressThread progress(1, 0u);
    HDRProgressThread::OpenCategory(SAVE_CATEGORY, false);
    HDRProgressThread::AddMessage(SAVE_CATEGORY, Tr("Belichtungsreihe wird exportiert."), 0);
    HDRProgressThread::SetTitle(ProgressTitle("Belichtungsreihe exportieren"));
    HDRProgressThread::AddMessage(SAVE_CATEGORY, 0.0f);
    // Read after the switch: below 1, the full-size buffers and the series size are written;
    // otherwise the preview buffers and the preview size are used.
    const bool fullPictures = MP_UI_GetPreviewScalingFactor() < 1.0f;
    const QString source = m_pExposureSeries->m_pMaster ? m_pExposureSeries->m_pMaster->m_strFilePath : QString();
    const auto count = static_cast<int>(m_pExposureSeries->m_vecExposures.size());
    QStringList files;
    // File numbers start at 1 while the index passed to the writer starts at 0.
    for (int k = 1; k <= count; ++k) {
        CExposure *exposure = m_pExposureSeries->m_vecExposures[k - 1];
        const QString path = exposureexport::ExposureFileName(name, k);
        if (fullPictures)
            ExportExposureFile(path, exposure->m_pusBuffer, exposure->m_pusWeightMap, exposure->m_psManualWeightMap,
                               m_pExposureSeries->m_iWidth, m_pExposureSeries->m_iHeight, k - 1, source);
        else
            ExportExposureFile(path, exposure->m_pusPreviewBuffer, exposure->m_pusPreviewWeightMap,
                               exposure->m_psPreviewManualWeightMap, m_pExposureSeries->m_iPreviewWidth,
                               m_pExposureSeries->m_iPreviewHeight, k - 1, source);
        PL_LogLine("Exportiere " + path.toStdString());
        // With three exposures the progress reads about 0.33, 0.67 and 1.0.
        HDRProgressThread::AddMessage(SAVE_CATEGORY, static_cast<float>(k) / static_cast<float>(count));
        // Native separators, since these paths go to an external program.
        files << Native(path);
    }
    HDRProgressThread::AddMessage(SAVE_CATEGORY, 1.0f);
    // The preview state is restored before the editor is started.
    fullSize.Restore();
    const int editor = m_pOptionsWindow->m_iExternalIndex;
    CountUsage("m_iExposureSeriesExported");
    // An index outside 0..EXTERNAL_COUNT-1 skips the launch; the files are still written and
    // counted.
    if (editor >= 0 && editor < HDROptionsWindow::EXTERNAL_COUNT)
        startExternalProgram(Native(m_pOptionsWindow->GetExternal(static_cast<HDROptionsWindow::EExternals>(editor))),
                             files);
    progress.Quit();
}

// Derives a bracketed series from the current result by applying an exposure curve per step, saves
// each step and opens them in the chosen editor.
void HDRMainWindow::createExposureSeries(QString name)
{
    if (!m_pExposureSeries)
        return;
    int width = 0;
    int height = 0;
    // Without a result there is nothing to derive, so not even the count question is asked.
    if (!GetActualResultBuffer(&width, &height))
        return;
    // The question's event loop can change the series, so it is checked again right after.
    const exposureexport::SExposureSteps steps = exposureexport::StepsOf(AskExposureCount());
    if (!m_pExposureSeries)
        return;
    name = ExposureSeriesName(*this, name);
    if (name.isEmpty() || !m_pExposureSeries || RefuseUnknownEnding(name, CREATE_CATEGORY))
        return;
    // Given back before the switch back to the preview merges again with it.
    CSliderAsProgress slider(m_pHDROperatorDock->m_pSigmoidSlider);
    // Switched after the slider has stored its value, while the explicit Restore calls below give
    // the slider back first.
    CFullSizeForExport fullSize(m_pImagePreview);

    HDRProgressThread progress(1, 0u);
    HDRProgressThread::OpenCategory(CREATE_CATEGORY, true);
    HDRProgressThread::SetTitle(ProgressTitle("Belichtungsreihe erzeugen"));
    HDRProgressThread::AddMessage(CREATE_CATEGORY, Tr("Belichtungsreihe wird erzeugt."), 0, 0.0f);
    // Fetched after the dialogs and the switch to full size.
    const uint16_t *picture = GetActualResultBuffer(&width, &height);
    const Picture exposure = picture ? AllocatePicture(width, height) : nullptr;
    if (!exposure) {
        // Without a working copy nothing is written and the editor not started.
        HDRProgressThread::AddMessage(CREATE_CATEGORY, Tr("Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 2);
        progress.Quit();
        return;
    }
    // Counts values, three per pixel, as ApplyCurve takes them.
    const size_t values = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    QStringList files;
    // The exponent grows geometrically: a first value of 0.25 with factor 2 over five steps would
    // give 0.25, 0.5, 1, 2 and 4.
    float exponent = steps.m_fFirstExponent;
    for (int k = 1; k <= steps.m_iCount; ++k) {
        // Slider positions for five steps: 0, 0.25, 0.5, 0.75, 1.
        slider.Show(static_cast<float>(k - 1) / static_cast<float>(steps.m_iCount - 1));
        // The curve writes into the copy, so the result buffer stays unchanged for the next step.
        exposureexport::ApplyCurve(picture, exposure.get(), values, exposureexport::ExposureCurve(exponent));
        const QString path = exposureexport::ExposureFileName(name, k);
        CResultWriter::SaveImageFile(path, exposure.get(), EXPOSURE_QUALITY, false, width, height, QString(), nullptr);
        PL_LogLine("Exportiere " + path.toStdString());
        HDRProgressThread::AddMessage(CREATE_CATEGORY, static_cast<float>(k) / static_cast<float>(steps.m_iCount));
        files << Native(path);
        exponent *= steps.m_fFactor;
    }
    HDRProgressThread::AddMessage(CREATE_CATEGORY, 1.0f);
    // The slider is given back before the switch to preview, so the merge that follows uses its
    // old value.
    slider.Restore();
    fullSize.Restore();
    const int editor = m_pOptionsWindow->m_iExternalIndex;
    CountUsage("m_iExposureSeriesExported");
    if (editor >= 0 && editor < HDROptionsWindow::EXTERNAL_COUNT)
        startExternalProgram(Native(m_pOptionsWindow->GetExternal(static_cast<HDROptionsWindow::EExternals>(editor))),
                             files);
    progress.Quit();
}
