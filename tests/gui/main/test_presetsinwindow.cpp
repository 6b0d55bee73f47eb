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
#include "tests/model/catalogueoperator.h"

#include <FreeImage.h>
#include <QMessageBox>
#include <QScrollArea>

namespace {

using PresetsInWindow = DocumentTest;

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

// The crop window offered before the save goes on without a crop or caption.
void SaveUncropped(QWidget *modal)
{
    if (!CDialogAnswerer::PressButton(modal, QStringLiteral("Speichern")))
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
}

// The result as "Ergebnisbild speichern..." writes it to a 16-bit TIFF.
std::vector<uint16_t> SaveResult(HDRMainWindow &window, const QString &path, int *width, int *height)
{
    HDRDialogSeams::s_SaveFileName = [&path](QWidget *, const QString &, const QString &, const QString &,
                                             QString *) { return path; };
    window.saveResultImageAct->trigger();
    HDRDialogSeams::s_SaveFileName = nullptr;
    return ReadRgb16(path, width, height);
}

// The model's own full-size run of a preset file on the series' picture.
const uint16_t *ModelRun(const QString &presetPath, CExposureSeries *series)
{
    CPostProcessing chain;
    chain.SetSettingsPath(presetPath);
    EXPECT_TRUE(chain.FromSettings());
    chain.SetAccordingExposureSeries(series);
    const QSize size(series->CurrentWidth(), series->CurrentHeight());
    CPostProcessing::InitBuffer(series->CurrentBuffer(), size, size, false);
    chain.Process(static_cast<unsigned>(series->m_iWidth), static_cast<unsigned>(series->m_iHeight), false);
    EXPECT_EQ(CPostProcessing::GetBufferSize(), size);
    return CPostProcessing::GetBuffer();
}

} // namespace

TEST_F(PresetsInWindow, AClickedFactoryPresetIsShownAndSavedAsTheModelComputesIt)
{
    CDialogAnswerer answerer(SaveUncropped);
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

    int w = 0;
    int h = 0;
    const std::vector<uint16_t> pixels = SaveResult(W(), m_Dir.path() + QStringLiteral("/ergebnis.tiff"), &w, &h);

    // The model's own run of the same preset file on the same picture.
    const uint16_t *expected = ModelRun(surreal->m_pPostProcessing->m_strSettingsPath, Series());
    ASSERT_EQ(QSize(w, h), QSize(Series()->CurrentWidth(), Series()->CurrentHeight()));
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h * 3);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected));
    // The preset changes the picture.
    EXPECT_FALSE(std::equal(pixels.begin(), pixels.end(), Series()->CurrentBuffer()));
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

// A preset another user made with operators the panel does not offer: their
// moon picture and flake atlas are read the first time the preset runs.
TEST_F(PresetsInWindow, AnImportedPresetWithMoonAndSnowIsShownAndSavedAsTheModelComputesIt)
{
    CDialogAnswerer answerer(SaveUncropped);
    W().loadImage(Png(QStringLiteral("nacht.png"), 160, 120));
    ASSERT_NE(Series(), nullptr);
    HDRPresetsDockWidget *dock = W().m_pPresetsDockWidget;
    CPostProcessing night;
    night.m_strDisplayName = QStringLiteral("Winternacht");
    night.m_strCategory = QStringLiteral("user");
    night.m_uiTimeStamp = 1700000001;
    night.m_vecOperators = {modeltest::catalogueOperator("MP_calcPixelMoon", SOperator::ARTWORK),
                            modeltest::catalogueOperator("MP_calcPixelSnow", SOperator::ARTWORK)};
    const QString file = m_Dir.path() + QStringLiteral("/winternacht.ini");
    ASSERT_TRUE(night.ToSettings(file));

    HDRDialogSeams::s_OpenFileNames = [&file](QWidget *, const QString &, const QString &, const QString &,
                                              QString *) { return QStringList{file}; };
    QString summary;
    HDRDialogSeams::s_Exec = [&summary](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            summary = box->text();
        return 0;
    };
    const QImage before = W().m_pImagePreview->grab().toImage();
    const auto tiles = dock->m_vecPresetGroupBoxes.size();
    dock->m_pImportButton->click();
    HDRDialogSeams::s_OpenFileNames = nullptr;
    HDRDialogSeams::s_Exec = nullptr;
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Importierte Presets: winternacht.ini"))) << summary.toStdString();
    ASSERT_EQ(dock->m_vecPresetGroupBoxes.size(), tiles + 1);
    HDRPresetGroupBox *tile = dock->m_vecPresetGroupBoxes.last();

    QTest::mouseClick(tile->m_pLabel, Qt::LeftButton);
    EXPECT_EQ(W().m_pCurrentPostProcessing, tile->m_pPostProcessing);
    EXPECT_NE(MP_texturePointer[1], nullptr);
    EXPECT_NE(MP_texturePointer[32], nullptr);
    EXPECT_NE(W().m_pImagePreview->grab().toImage(), before);
    Screenshot(&W(), "moon_and_snow.png");

    int w = 0;
    int h = 0;
    const std::vector<uint16_t> pixels = SaveResult(W(), m_Dir.path() + QStringLiteral("/nacht.tiff"), &w, &h);
    const uint16_t *expected = ModelRun(tile->m_pPostProcessing->m_strSettingsPath, Series());
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Series()->CurrentWidth()) * Series()->CurrentHeight() * 3);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected));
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
