// The loading road of the main window: from picture files to the shown
// document, and what a file that is no picture does to it.

#include "tests/gui/main/documenttest.h"

#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"

#include <FreeImage.h>
#include <QThread>

namespace {

using Loading = DocumentTest;

bool AnyContains(const QStringList &texts, const QString &part)
{
    return std::any_of(texts.begin(), texts.end(), [&part](const QString &t) { return t.contains(part); });
}

} // namespace

TEST_F(Loading, SmallPngBecomesOneSeriesInThePostProcessingView)
{
    CDialogAnswerer answerer;
    W().loadImage(Png(QStringLiteral("one.png")));
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(Series()->GetCount(), 1);
    EXPECT_EQ(LoadedName(), QStringLiteral("one.png"));
    EXPECT_EQ(g_pExposureSeries, Series());
    EXPECT_TRUE(W().postProcessingAct->isChecked());
    EXPECT_TRUE(W().m_pPresetsDockWidget->isVisible());
    EXPECT_FALSE(W().m_pExposureSeriesDock->isVisible());
    EXPECT_TRUE(W().saveProjectAsAct->isEnabled());
    EXPECT_TRUE(W().setUndoAct->isEnabled());
    // The first factory preset is applied, highlighted and current.
    HDRPresetGroupBox *first = W().m_pPresetsDockWidget->GetPresetGroupBox(0);
    EXPECT_EQ(W().m_pCurrentPostProcessing, first->m_pPostProcessing);
    EXPECT_TRUE(first->m_bCurrent);
    EXPECT_EQ(W().m_pPresetsDockWidget->GetSelectedPresetGroupBox(), first);
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

TEST_F(Loading, AFileThatIsNoPictureIsNamedAndTheOthersLoadInOrder)
{
    CDialogAnswerer answerer;
    const QString first = Png(QStringLiteral("b.png"));
    const QString second = Png(QStringLiteral("a.png"));
    W().loadExposureLatitude({TextFile(QStringLiteral("notes.txt")), first, second});
    ASSERT_NE(Series(), nullptr);
    // The series keeps one picture: the first readable one of the list.
    EXPECT_EQ(LoadedName(), QStringLiteral("b.png"));
    ASSERT_FALSE(answerer.m_ProgressLogs.isEmpty());
    EXPECT_TRUE(answerer.m_ProgressLogs.first().contains(QStringLiteral("Datei ist kein Bild: notes.txt")));
    EXPECT_FALSE(answerer.m_ProgressLogs.first().contains(QStringLiteral("Datei ist kein Bild: a.png")));
    // Both readable files reached the series, which could keep only one.
    EXPECT_TRUE(AnyContains(answerer.m_ProgressLogs, QStringLiteral("Es konnten nicht alle Bilder geladen werden.")));
}

TEST_F(Loading, NoReadablePictureLeavesTheStartScreen)
{
    // The check pass refuses a file of no picture type; one that only bears
    // a picture's extension fails when the series loads it.
    const struct
    {
        const char *file, *message;
    } cases[] = {{"notes.txt", "Datei ist kein Bild: notes.txt"},
                 {"broken.jpg", "broken.jpg: Datei konnte nicht geladen werden."}};
    for (const auto &c : cases) {
        CDialogAnswerer answerer;
        W().loadImage(TextFile(QLatin1String(c.file)));
        EXPECT_EQ(Series(), nullptr) << c.file;
        EXPECT_EQ(g_pExposureSeries, nullptr) << c.file;
        EXPECT_FALSE(W().postProcessingAct->isChecked()) << c.file;
        EXPECT_FALSE(W().saveProjectAsAct->isEnabled()) << c.file;
        ASSERT_EQ(answerer.m_ProgressLogs.size(), 1) << c.file;
        EXPECT_TRUE(answerer.m_ProgressLogs.first().contains(QLatin1String(c.message)))
            << qPrintable(answerer.m_ProgressLogs.first());
    }
}

TEST_F(Loading, ACancelledDialogAfterTheSaveQuestionLeavesTheStartScreen)
{
    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("one.png")));
    }
    ASSERT_NE(Series(), nullptr);
    ASSERT_TRUE(W().saveProjectAct->isEnabled()); // the load's merge is a change
    CDialogAnswerer answerer;                     // "Nein", then the file dialog cancelled
    W().loadImage();
    EXPECT_EQ(Series(), nullptr);
    EXPECT_FALSE(W().postProcessingAct->isChecked());
    ASSERT_EQ(answerer.m_DialogTexts.size(), 2);
    EXPECT_EQ(answerer.m_DialogTexts[0], QStringLiteral("Warnung Projekt nicht gespeichert. Speichern?"));
}

TEST_F(Loading, TheImageFilterOffersEveryFileFirst)
{
    const QString filter = HDRMainWindow::BuildImageFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Alle Dateien (*.*);;JPEG (*.jpeg *.jpg *.jp2 *.jif);;")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral(";;others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)")));
    EXPECT_EQ(filter.count(QStringLiteral(";;")), 25);
    EXPECT_EQ(W().m_sImageFilter, filter);
}

TEST_F(Loading, LoadCategoriesGrowWithTheImportStages)
{
    struct SCase
    {
        bool alignment, shift, optimize, deghost;
        int stages;
    };
    const SCase cases[] = {{false, true, false, false, 0}, {true, false, false, false, 0},
                           {true, true, false, false, 1},  {true, true, true, true, 3},
                           {false, false, true, true, 2}};
    for (const SCase &c : cases) {
        class CSettings : public CDefaultImportSettings
        {
        public:
            explicit CSettings(const SCase &c)
                : m_Case(c)
            {
            }
            bool IsGroupChecked(EImportGroup group) const override
            {
                return (group == EImportGroup::Alignment && m_Case.alignment) ||
                       (group == EImportGroup::OptimizeExposure && m_Case.optimize) ||
                       (group == EImportGroup::DeGhosting && m_Case.deghost);
            }
            bool IsBoxChecked(EImportBox box) const override
            {
                return box == EImportBox::AlignShift ? m_Case.shift : false;
            }
            SCase m_Case;
        } settings(c);
        IImportSettings::SetCurrent(&settings);
        EXPECT_EQ(HDRMainWindow::ImportStageCount(), c.stages);
        IImportSettings::SetCurrent(nullptr);
    }
}

TEST_F(Loading, AMergeOutsideTheGuiThreadNeverMarksTheWindow)
{
    const QString path = Png(QStringLiteral("batch.png"));
    ASSERT_FALSE(W().saveProjectAct->isEnabled());
    bool merged = false;
    QThread *worker = QThread::create([&path, &merged] {
        CExposureSeries series(false);
        QVector<SExposure> entries{SExposure{path, nullptr, -1.0f}};
        series.AddSeries(entries);
        merged = series.GetCount() == 1 && series.HDR(true, true);
    });
    worker->start();
    worker->wait();
    delete worker;
    QCoreApplication::processEvents();
    EXPECT_TRUE(merged);
    EXPECT_FALSE(W().saveProjectAct->isEnabled());
    EXPECT_EQ(W().m_iChangeCounter, 0);
    EXPECT_EQ(g_pExposureSeries, nullptr);
}

TEST_F(Loading, ATruncatedPictureOpensAndTheUserIsToldOnceWhichFile)
{
    FIBITMAP *picture = FreeImage_Allocate(64, 48, 24);
    for (unsigned y = 0; y < 48; ++y) {
        BYTE *row = FreeImage_GetScanLine(picture, y);
        for (unsigned x = 0; x < 64 * 3; ++x)
            row[x] = BYTE(x * 5 + y * 11);
    }
    const QString sound = m_Dir.path() + QStringLiteral("/ganz.jpg");
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, picture, sound.toLocal8Bit().constData(), 90));
    FreeImage_Unload(picture);
    QFile file(sound);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString cut = m_Dir.path() + QStringLiteral("/abgeschnitten.jpg");
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(bytes.left(bytes.size() * 6 / 10));
    cutFile.close();

    const struct
    {
        const QString path;
        const char *message; // nullptr: none
    } cases[] = {{cut, "Datei ist unvollständig oder beschädigt: abgeschnitten.jpg"}, {sound, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CDialogAnswerer answerer;
        W().loadImage(c.path);
        // The picture opens whatever its state.
        ASSERT_NE(Series(), nullptr);
        EXPECT_EQ(LoadedName(), QFileInfo(c.path).fileName());
        if (!c.message) {
            EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
            continue;
        }
        // The progress window kept its log open until "continue".
        ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
        EXPECT_EQ(answerer.m_ProgressLogs.first().count(QString::fromUtf8(c.message)), 1);
        MP_UI_SetAskForSaveProjectMode(0);
        W().newProject();
        MP_UI_SetAskForSaveProjectMode(1);
    }
}
