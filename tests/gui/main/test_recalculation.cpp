// The preview buttons and the options window that change the series or the
// merge behind the shown picture: the merge is made again and shown, and in
// the post-processing view the current chain runs on it again, so that what
// is shown and what is saved follow the change.

#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/postprocessing.h"

#include <FreeImage.h>
#include <QDoubleSpinBox>
#include <QToolButton>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace recalculation {

// An RGB16 picture, top row first.
struct SPicture
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint16_t> m_Pixels;
    bool operator==(const SPicture &) const = default;
};

enum ETurn { TURN_MIRROR, TURN_FLIP, TURN_LEFT, TURN_RIGHT };

// The picture as the turn leaves it: mirrored left to right, flipped upside
// down, or rotated a quarter turn counter-clockwise or clockwise.
SPicture Turned(const SPicture &in, ETurn turn)
{
    const bool quarter = turn == TURN_LEFT || turn == TURN_RIGHT;
    SPicture out;
    out.m_iWidth = quarter ? in.m_iHeight : in.m_iWidth;
    out.m_iHeight = quarter ? in.m_iWidth : in.m_iHeight;
    out.m_Pixels.resize(in.m_Pixels.size());
    for (int y = 0; y < out.m_iHeight; ++y)
        for (int x = 0; x < out.m_iWidth; ++x) {
            int sx = x;
            int sy = y;
            if (turn == TURN_MIRROR)
                sx = in.m_iWidth - 1 - x;
            else if (turn == TURN_FLIP)
                sy = in.m_iHeight - 1 - y;
            else if (turn == TURN_LEFT)
                sx = in.m_iWidth - 1 - y, sy = x;
            else
                sx = y, sy = in.m_iHeight - 1 - x;
            for (int c = 0; c < 3; ++c)
                out.m_Pixels[(size_t(y) * out.m_iWidth + x) * 3 + c] =
                    in.m_Pixels[(size_t(sy) * in.m_iWidth + sx) * 3 + c];
        }
    return out;
}

QImage Turned(const QImage &in, ETurn turn)
{
    QImage out = in;
    if (turn == TURN_MIRROR)
        out = in.mirrored(true, false);
    else if (turn == TURN_FLIP)
        out = in.mirrored(false, true);
    else
        out = in.transformed(QTransform().rotate(turn == TURN_LEFT ? -90 : 90));
    return out.convertToFormat(in.format());
}

SPicture ReadTiff16(const QString &path)
{
    SPicture picture;
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    if (!bitmap)
        return picture;
    if (FreeImage_GetImageType(bitmap) == FIT_RGB16) {
        picture.m_iWidth = static_cast<int>(FreeImage_GetWidth(bitmap));
        picture.m_iHeight = static_cast<int>(FreeImage_GetHeight(bitmap));
        for (int y = 0; y < picture.m_iHeight; ++y) {
            const auto *row =
                reinterpret_cast<const FIRGB16 *>(FreeImage_GetScanLine(bitmap, picture.m_iHeight - 1 - y));
            for (int x = 0; x < picture.m_iWidth; ++x)
                picture.m_Pixels.insert(picture.m_Pixels.end(), {row[x].red, row[x].green, row[x].blue});
        }
    }
    FreeImage_Unload(bitmap);
    return picture;
}

// The crop window offered before a save goes on without a crop; every other
// box is answered as the answerer does by default.
void SaveUncropped(QWidget *modal)
{
    for (const char *text : {"Speichern", "Nein", "Ok"})
        if (CDialogAnswerer::PressButton(modal, QLatin1String(text)))
            return;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

class Recalculation : public DocumentTest
{
protected:
    void TearDown() override
    {
        HDRDialogSeams::s_SaveFileName = nullptr;
        DocumentTest::TearDown();
    }

    void Load(int width, int height, bool hdrView)
    {
        W().loadImage(Png(QStringLiteral("turn.png"), width, height));
        ASSERT_NE(Series(), nullptr);
        // Loading ends in the post-processing view.
        if (hdrView) {
            W().updateDockWidgets(HDRMainWindow::DW_HDR);
            W().showResultImage();
        }
        ASSERT_EQ(W().IsHDRView(), hdrView);
        WaitForThumbnails();
    }
    // The thumbnails of the presets dock are rendered by its timer while the
    // post-processing view shows them.
    void WaitForThumbnails()
    {
        if (W().IsHDRView())
            return;
        const QList<HDRPresetGroupBox *> &tiles = W().m_pPresetsDockWidget->m_vecPresetGroupBoxes;
        for (int i = 0; i < 200 && !tiles.isEmpty() && !tiles.last()->m_bPreviewDone; ++i)
            QTest::qWait(20);
    }
    QImage Shown() { return W().m_pImagePreview->Pixmap().toImage().convertToFormat(QImage::Format_RGB888); }
    // The picture "Ergebnisbild speichern..." would write.
    SPicture Result()
    {
        SPicture picture;
        const uint16_t *buffer = W().GetActualResultBuffer(&picture.m_iWidth, &picture.m_iHeight);
        if (buffer)
            picture.m_Pixels.assign(buffer, buffer + size_t(picture.m_iWidth) * picture.m_iHeight * 3);
        return picture;
    }
    SPicture Saved(const QString &name)
    {
        const QString path = m_Dir.path() + QLatin1Char('/') + name;
        HDRDialogSeams::s_SaveFileName = [path](QWidget *, const QString &, const QString &, const QString &,
                                                QString *) { return path; };
        W().saveResultImageAct->trigger();
        HDRDialogSeams::s_SaveFileName = nullptr;
        return ReadTiff16(path);
    }
    SPicture Merged()
    {
        SPicture picture{Series()->CurrentWidth(), Series()->CurrentHeight(), {}};
        const uint16_t *buffer = Series()->CurrentBuffer();
        picture.m_Pixels.assign(buffer, buffer + size_t(picture.m_iWidth) * picture.m_iHeight * 3);
        return picture;
    }
    // The model's own run of the current preset file on the merge.
    SPicture ChainRunOnMerge()
    {
        CPostProcessing chain;
        chain.SetSettingsPath(W().m_pCurrentPostProcessing->m_strSettingsPath);
        EXPECT_TRUE(chain.FromSettings());
        chain.SetAccordingExposureSeries(Series());
        const QSize size(Series()->CurrentWidth(), Series()->CurrentHeight());
        CPostProcessing::InitBuffer(Series()->CurrentBuffer(), size, size, false);
        chain.Process(static_cast<unsigned>(Series()->m_iWidth), static_cast<unsigned>(Series()->m_iHeight), false);
        return Result();
    }
    void ExpectEveryButtonTurnsWhatIsShownAndSaved(int resultTolerance, int shownTolerance);
};

// The largest difference of two channel values; -1 when the sizes differ.
int LargestDifference(const SPicture &a, const SPicture &b)
{
    if (a.m_iWidth != b.m_iWidth || a.m_iHeight != b.m_iHeight || a.m_Pixels.size() != b.m_Pixels.size())
        return -1;
    int largest = 0;
    for (size_t i = 0; i < a.m_Pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(a.m_Pixels[i]) - int(b.m_Pixels[i])));
    return largest;
}

int LargestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *rowA = a.constScanLine(y);
        const uchar *rowB = b.constScanLine(y);
        for (int i = 0; i < a.width() * 3; ++i)
            largest = std::max(largest, std::abs(int(rowA[i]) - int(rowB[i])));
    }
    return largest;
}

// Each geometry button of the preview, as its extra functions offer them:
// the merge is the turned merge; what is shown and saved is the turned
// picture, up to the tolerance of a chain whose local operators see the
// turned picture a little differently.
void Recalculation::ExpectEveryButtonTurnsWhatIsShownAndSaved(int resultTolerance, int shownTolerance)
{
    HDRImagePreview *preview = W().m_pImagePreview;
    // Wide enough for the whole image tool bar.
    W().resize(1800, 1000);
    QApplication::processEvents();
    preview->ExtraFunctionsButton()->setChecked(true);
    QApplication::processEvents();
    const struct
    {
        QToolButton *button;
        ETurn turn;
    } cases[] = {{preview->MirrorButton(), TURN_MIRROR},
                 {preview->FlipButton(), TURN_FLIP},
                 {preview->RotateLeftButton(), TURN_LEFT},
                 {preview->RotateRightButton(), TURN_RIGHT}};
    int file = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->toolTip().toStdString());
        ASSERT_TRUE(c.button->isVisible());
        const SPicture merged = Merged();
        const QImage shown = Shown();
        const SPicture result = Result();
        ASSERT_FALSE(result.m_Pixels.empty());
        QTest::mouseClick(c.button, Qt::LeftButton);
        WaitForThumbnails();
        EXPECT_TRUE(Merged() == Turned(merged, c.turn));
        const int shownDifference = LargestDifference(Shown(), Turned(shown, c.turn));
        EXPECT_TRUE(shownDifference >= 0 && shownDifference <= shownTolerance) << shownDifference;
        const SPicture saved = Saved(QStringLiteral("turned%1.tiff").arg(++file));
        EXPECT_TRUE(saved == Result());
        const int savedDifference = LargestDifference(saved, Turned(result, c.turn));
        EXPECT_TRUE(savedDifference >= 0 && savedDifference <= resultTolerance) << savedDifference;
        if (!W().IsHDRView())
            EXPECT_TRUE(saved == ChainRunOnMerge());
        EXPECT_FALSE(preview->RefreshButton()->isEnabled());
    }
}
} // namespace recalculation

using recalculation::Recalculation;

TEST_F(Recalculation, EachGeometryButtonTurnsTheShownAndSavedMergeInTheHDRView)
{
    CDialogAnswerer answerer(recalculation::SaveUncropped);
    Load(48, 32, true);
    ExpectEveryButtonTurnsWhatIsShownAndSaved(0, 0);
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

TEST_F(Recalculation, EachGeometryButtonTurnsTheShownAndSavedChainResultInThePostProcessingView)
{
    CDialogAnswerer answerer(recalculation::SaveUncropped);
    Load(48, 32, false);
    ASSERT_NE(W().m_pCurrentPostProcessing, nullptr);
    // The stale picture would differ by far more than one 8-bit step.
    ExpectEveryButtonTurnsWhatIsShownAndSaved(512, 2);
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

// A smaller preview size, applied in the options window, is merged and shown
// at once: in the HDR view the merge, in the post-processing view the chain's
// result on it.
TEST_F(Recalculation, AnAppliedPreviewSizeIsMergedAndShownInBothViews)
{
    for (const bool hdrView : {true, false}) {
        SCOPED_TRACE(hdrView ? "HDR view" : "post-processing view");
        CDialogAnswerer answerer([this](QWidget *modal) {
            HDROptionsWindow *options = W().m_pOptionsWindow;
            if (modal != options) {
                recalculation::SaveUncropped(modal);
                return;
            }
            options->m_pPreviewOneToOneButton->setChecked(false);
            options->m_pPreviewFastButton->setChecked(false);
            options->m_pPreviewSizeSpinBox->setEnabled(true);
            options->m_pPreviewSizeSpinBox->setValue(0.3);
            options->m_pOkButton->click();
        });
        MP_UI_SetPreviewSize(1.0f);
        // 0.4 megapixels: shown whole at a preview size of 1, in preview at 0.3.
        Load(800, 500, hdrView);
        ASSERT_EQ(Shown().size(), QSize(800, 500));
        W().propertiesAct->trigger();
        ASSERT_TRUE(W().m_pOptionsWindow->m_bApplied);
        WaitForThumbnails();
        const QSize preview(Series()->m_iPreviewWidth, Series()->m_iPreviewHeight);
        EXPECT_LT(preview.width(), 800);
        EXPECT_EQ(Shown().size(), preview);
        const recalculation::SPicture result = Result();
        EXPECT_EQ(QSize(result.m_iWidth, result.m_iHeight), preview);
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
    }
}
