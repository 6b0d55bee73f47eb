// The usage statistics through the real main window: a start counts itself
// into statistic.ini of the user data folder; loading a picture, applying a
// preset tile and saving the result raise their counters in the file; the
// statistics window shows the report made from them at each opening.

#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/windows/hdrstatisticwindow.h"
#include "model/statistic.h"

#include <QDateTime>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>

namespace {

class StatisticInWindow : public DocumentTest
{
protected:
    QString Ini() const { return m_Home.path() + QStringLiteral("/Varnelo Orvanta/statistic.ini"); }
    QString Stored(const char *key) const
    {
        return QSettings(Ini(), QSettings::IniFormat).value(QLatin1String(key)).toString();
    }
    int StoredKeyCount() const { return static_cast<int>(QSettings(Ini(), QSettings::IniFormat).allKeys().size()); }

    // Opens the statistics window through its action and returns the text it
    // showed; the exit button closes it.
    QString OpenStatisticWindow(const char *screenshot = nullptr)
    {
        HDRStatisticWindow *window = W().m_pStatisticWindow;
        QString shown;
        QTimer::singleShot(0, window, [&] {
            shown = window->TextBrowser()->toPlainText();
            if (screenshot)
                Screenshot(window, screenshot);
            window->ExitButton()->click();
        });
        W().statisticAct->trigger();
        EXPECT_FALSE(window->isVisible());
        return shown;
    }
};

} // namespace

TEST_F(StatisticInWindow, AStartCountsItselfIntoTheUserFolder)
{
    EXPECT_EQ(StoredKeyCount(), 72);
    EXPECT_EQ(Stored("m_iProgramStarted"), QStringLiteral("1"));
    // The start-up layout restore is not the user's.
    EXPECT_EQ(Stored("m_iWindowsResetted"), QStringLiteral("0"));
    EXPECT_EQ(Stored("VERSION"), QStringLiteral("200"));

    // The next start goes on from what the file holds.
    m_pWindow.reset();
    QFile file(Ini());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nm_iProgramStarted=41\n");
    file.close();
    // Settings files are cached by size and time.
    file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    m_pWindow = std::make_unique<HDRMainWindow>(-1, QString());
    EXPECT_EQ(Stored("m_iProgramStarted"), QStringLiteral("42"));
    EXPECT_EQ(Stored("m_iImagesSaved"), QStringLiteral("0"));
    EXPECT_EQ(StoredKeyCount(), 72);
}

TEST_F(StatisticInWindow, LoadingApplyingAPresetAndSavingCountAndTheWindowShowsIt)
{
    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("bild.png"), 37, 23));
        ASSERT_NE(Series(), nullptr);
        EXPECT_EQ(Stored("m_iSingleImagesLoaded"), QStringLiteral("1"));
        // The series' full size in pixels.
        EXPECT_EQ(Stored("m_iLargestImageLoaded"), QString::number(Series()->m_iWidth * Series()->m_iHeight));
        EXPECT_EQ(Stored("m_iRawDevMotiv0"), QStringLiteral("1"));

        // Once the thumbnails are done, the tile's chain run alone writes the
        // file: it counts its duration.
        HDRPresetsDockWidget *dock = W().m_pPresetsDockWidget;
        ASSERT_GE(dock->m_vecPresetGroupBoxes.size(), 3);
        for (int i = 0; i < 50 && !dock->m_vecPresetGroupBoxes.last()->m_bPreviewDone; ++i)
            QTest::qWait(30);
        ASSERT_TRUE(QFile::remove(Ini()));
        HDRPresetGroupBox *tile = dock->m_vecPresetGroupBoxes[2];
        QTest::mouseClick(tile->m_pLabel, Qt::LeftButton);
        ASSERT_EQ(W().m_pCurrentPostProcessing, tile->m_pPostProcessing);
        EXPECT_EQ(StoredKeyCount(), 72);
        EXPECT_GE(Stored("m_iHighestPPCalcTime").toInt(), 0);
        EXPECT_EQ(Stored("m_iSingleImagesLoaded"), QStringLiteral("1"));

        // Saved from the HDR view, which offers no crop before the save.
        W().updateDockWidgets(HDRMainWindow::DW_HDR);
        const QString saved = m_Dir.path() + QStringLiteral("/ergebnis.tiff");
        HDRDialogSeams::s_SaveFileName = [&saved](QWidget *, const QString &, const QString &, const QString &,
                                                  QString *) { return saved; };
        W().saveResultImageAct->trigger();
        HDRDialogSeams::s_SaveFileName = nullptr;
        EXPECT_TRUE(QFileInfo::exists(saved));
        EXPECT_EQ(Stored("m_iImagesSaved"), QStringLiteral("1"));
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty()) << answerer.m_ProgressLogs.join('\n').toStdString();
    }

    HDRStatisticWindow *window = W().m_pStatisticWindow;
    EXPECT_EQ(window->TextBrowser()->size(), QSize(600, 600));
    EXPECT_TRUE(window->TextBrowser()->isReadOnly());
    EXPECT_TRUE(window->TextBrowser()->openExternalLinks());
    EXPECT_EQ(window->ExitButton()->size(), QSize(106, 34));
    EXPECT_EQ(window->ExitButton()->text(), QStringLiteral("Statistic Exit"));
    EXPECT_EQ(window->ExitButton()->toolTip(),
              QStringLiteral("<H3><p>tooltip StatistikWindow verlassen</p></H3><p></p>"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Statistic Window Title"));

    const QString first = OpenStatisticWindow("statistic_window.png");
    const QString megapixels = QString::asprintf("Größte geladene Bilddatei (in Megapixel): %6.2f",
                                                 Series()->m_iWidth * Series()->m_iHeight / 1e6);
    for (const QString &line : {QStringLiteral("Programmstarts: 1"), QStringLiteral("Einzelbilder eingeladen: 1"),
                                QStringLiteral("Ergebnisbilder gespeichert: 1"), megapixels,
                                QStringLiteral("Hilfe geöffnet: 0")})
        // The browser shows the report's HTML, where runs of blanks are one.
        EXPECT_TRUE(first.contains(line.simplified())) << line.toStdString() << "\n" << first.toStdString();
    // A count made while the window was closed shows at the next opening.
    W().HandleStatisticValue(QStringLiteral("m_iHelpOpened"), 1);
    const QString second = OpenStatisticWindow();
    EXPECT_TRUE(second.contains(QStringLiteral("Hilfe geöffnet: 1"))) << second.toStdString();
}
