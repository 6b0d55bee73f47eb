// The presets dock in the real main window, as a user meets it: a picture is
// opened, a factory preset tile is clicked, the result is saved as a 16-bit
// TIFF and equals the model's own run of that preset. The test leaves
// screenshots of the start screen, the post-processing view and the docks in
// the build tree.

#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/view/hdrimagepreview.h"
#include "model/options.h"
#include "model/postprocessing.h"

#include <FreeImage.h>
#include <QScrollArea>

namespace {

using PresetsInWindow = DocumentTest;

QString ScreenshotFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    return folder;
}

void Screenshot(QWidget *widget, const char *name)
{
    QApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(ScreenshotFolder() + QLatin1Char('/') + QLatin1String(name)));
}

std::vector<uint16_t> ReadRgb16(const QString &path, int *width, int *height)
{
    std::vector<uint16_t> pixels;
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, path.toLocal8Bit().constData(), 0);
    if (!bitmap)
        return pixels;
    *width = static_cast<int>(FreeImage_GetWidth(bitmap));
    *height = static_cast<int>(FreeImage_GetHeight(bitmap));
    if (FreeImage_GetImageType(bitmap) == FIT_RGB16)
        for (int y = 0; y < *height; ++y) {
            const auto *row = reinterpret_cast<const FIRGB16 *>(FreeImage_GetScanLine(bitmap, *height - 1 - y));
            for (int x = 0; x < *width; ++x)
                pixels.insert(pixels.end(), {row[x].red, row[x].green, row[x].blue});
        }
    FreeImage_Unload(bitmap);
    return pixels;
}

} // namespace

TEST_F(PresetsInWindow, AClickedFactoryPresetIsShownAndSavedAsTheModelComputesIt)
{
    // The crop window offered before the save goes on without a crop or caption.
    CDialogAnswerer answerer([](QWidget *modal) {
        if (!CDialogAnswerer::PressButton(modal, QStringLiteral("Speichern")))
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
    });
    Screenshot(&W(), "start_screen.png");
    W().loadImage(Png(QStringLiteral("bild.png"), 61, 43));
    ASSERT_NE(Series(), nullptr);
    HDRPresetsDockWidget *dock = W().m_pPresetsDockWidget;
    ASSERT_GE(dock->m_vecPresetGroupBoxes.size(), 8);
    // Every factory preset is there, the first one applied.
    EXPECT_EQ(dock->m_vecPresetGroupBoxes[0]->title(), QStringLiteral("natural Naturnah"));
    EXPECT_EQ(W().m_pCurrentPostProcessing, dock->m_vecPresetGroupBoxes[0]->m_pPostProcessing);
    // The timer renders the other thumbnails.
    for (int i = 0; i < 50 && !dock->m_vecPresetGroupBoxes.last()->m_bPreviewDone; ++i)
        QTest::qWait(30);
    EXPECT_TRUE(dock->m_vecPresetGroupBoxes.last()->m_bPreviewDone);
    EXPECT_FALSE(dock->m_vecPresetGroupBoxes[2]->m_pLabel->pixmap().isNull());
    const QImage before = W().m_pImagePreview->grab().toImage();

    HDRPresetGroupBox *surreal = dock->m_vecPresetGroupBoxes[2];
    QTest::mouseClick(surreal->m_pLabel, Qt::LeftButton);
    EXPECT_EQ(W().m_pCurrentPostProcessing, surreal->m_pPostProcessing);
    EXPECT_TRUE(surreal->m_bCurrent);
    EXPECT_EQ(dock->GetSelectedPresetGroupBox(), surreal);
    EXPECT_NE(W().m_pImagePreview->grab().toImage(), before);
    Screenshot(&W(), "postprocessing_view.png");
    Screenshot(dock, "presets_dock.png");
    Screenshot(W().m_pPostProcessingDockWidget, "postprocessing_dock.png");

    const QString saved = m_Dir.path() + QStringLiteral("/ergebnis.tiff");
    HDRDialogSeams::s_SaveFileName = [&saved](QWidget *, const QString &, const QString &, const QString &,
                                              QString *) { return saved; };
    W().saveResultImageAct->trigger();
    HDRDialogSeams::s_SaveFileName = nullptr;
    int w = 0;
    int h = 0;
    const std::vector<uint16_t> pixels = ReadRgb16(saved, &w, &h);

    // The model's own run of the same preset file on the same picture.
    CPostProcessing chain;
    chain.SetSettingsPath(surreal->m_pPostProcessing->m_strSettingsPath);
    ASSERT_TRUE(chain.FromSettings());
    chain.SetAccordingExposureSeries(Series());
    const QSize size(Series()->CurrentWidth(), Series()->CurrentHeight());
    CPostProcessing::InitBuffer(Series()->CurrentBuffer(), size, size, false);
    chain.Process(static_cast<unsigned>(Series()->m_iWidth), static_cast<unsigned>(Series()->m_iHeight), false);
    ASSERT_EQ(QSize(w, h), size);
    ASSERT_EQ(CPostProcessing::GetBufferSize(), size);
    const uint16_t *expected = CPostProcessing::GetBuffer();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h * 3);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected));
    // The preset changes the picture.
    EXPECT_FALSE(std::equal(pixels.begin(), pixels.end(), Series()->CurrentBuffer()));
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

TEST_F(PresetsInWindow, ANewProjectReloadsThePresetsAndEmptiesTheThumbnails)
{
    CDialogAnswerer answerer;
    MP_UI_SetAskForSaveProjectMode(0);
    W().loadImage(Png(QStringLiteral("bild.png")));
    HDRPresetsDockWidget *dock = W().m_pPresetsDockWidget;
    HDRPresetGroupBox *first = dock->m_vecPresetGroupBoxes[0];
    ASSERT_FALSE(first->m_pLabel->pixmap().isNull());
    first->m_pPostProcessing->m_vecOperators.clear();
    first->m_pReloadButton->setEnabled(true);
    ASSERT_TRUE(W().newProject());
    EXPECT_FALSE(first->m_pPostProcessing->m_vecOperators.isEmpty());
    EXPECT_FALSE(first->m_pReloadButton->isEnabled());
    EXPECT_TRUE(first->m_pLabel->pixmap().isNull());
    EXPECT_FALSE(dock->m_PreviewTimer.isActive());
}

TEST_F(PresetsInWindow, EditingTheSelectedPresetEnablesItsResetAndSave)
{
    CDialogAnswerer answerer;
    W().loadImage(Png(QStringLiteral("bild.png")));
    HDRPresetGroupBox *first = W().m_pPresetsDockWidget->m_vecPresetGroupBoxes[0];
    ASSERT_FALSE(first->m_pReloadButton->isEnabled());
    W().m_pCurrentPostProcessing->m_bChanged = true;
    W().updateCurrentPostProcessing();
    EXPECT_TRUE(first->m_pReloadButton->isEnabled());
    EXPECT_TRUE(first->m_pSaveButton->isEnabled());
}
