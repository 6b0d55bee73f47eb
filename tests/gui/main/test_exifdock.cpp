// The Exif dock on its own: sections sized to their tables' rows, hidden
// groups, the docked width, and a picture's markup shown as text.

#include "gui/base/hdrcollapsible.h"
#include "gui/main/hdrexifdockwidget.h"
#include "model/exposure.h"
#include "tests/gui/main/documenttest.h"
#include "tests/support/testsupport.h"

#include <QMainWindow>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A table of the picture model's layout with one row per tag.
QString Table(int rows)
{
    QString table = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\">");
    for (int i = 0; i < rows; ++i)
        table += QStringLiteral("<TR><TD width=\"125\">Tag%1</TD><TD width=\"200\">%1</TD><TD></TD></TR>").arg(i);
    return table + QStringLiteral("</table>");
}

class ExifDock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDock = new HDRExifDockwidget(QStringLiteral("Exif-Informationen"), &m_Window);
        m_Window.addDockWidget(Qt::RightDockWidgetArea, m_pDock);
        m_Window.resize(1200, 900);
        m_Window.show();
        m_pDock->show();
    }
    HDRCollapsible &Section(int i) { return *m_pDock->m_pSections[i]; }
    QStringList Shown()
    {
        QStringList shown;
        for (int i = 0; i < HDRExifDockwidget::SECTION_COUNT; ++i)
            if (!Section(i).isHidden())
                shown << QString::number(i);
        return shown;
    }

    QMainWindow m_Window;
    HDRExifDockwidget *m_pDock = nullptr;
};

} // namespace

TEST_F(ExifDock, SectionsFitTheirRowsAndTheDockedDockStaysNarrow)
{
    CExposure picture;
    picture.m_strFileName = QStringLiteral("storm.jpg");
    picture.m_bExifLoaded = true;
    picture.m_mapExifTitles = {{1, QStringLiteral("Exif - main info")},
                               {2, QStringLiteral("Exif - advanced info")},
                               {3, QStringLiteral("Exif GPS")}};
    picture.m_mapExifTables = {{1, Table(20)}, {2, Table(3)}, {3, Table(2)}};
    m_pDock->UpdateExif(&picture);
    QApplication::processEvents();

    EXPECT_EQ(m_pDock->windowTitle(), "Exif-Informationen: storm.jpg");
    EXPECT_EQ(Shown(), QStringList({"0", "1", "2"}));
    EXPECT_EQ(Section(0).height(), 365);
    EXPECT_EQ(Section(1).height(), 15 * 3 + 65);
    EXPECT_EQ(Section(2).height(), 50);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Section(i).width(), 580) << i;
    EXPECT_EQ(m_pDock->width(), 312);
    Screenshot(m_pDock, "exif_dock.png");

    // A click on a header resizes at once; a new project reopens the defaults.
    Section(0).collapseClicked();
    EXPECT_EQ(Section(0).height(), 50);
    Section(2).collapseClicked();
    EXPECT_EQ(Section(2).height(), 15 * 2 + 65);
    m_pDock->ShowDefaultCategories();
    EXPECT_TRUE(Section(0).IsOpened());
    EXPECT_FALSE(Section(2).IsOpened());

    // No metadata at all hides every section.
    CExposure bare;
    bare.m_bExifLoaded = true;
    m_pDock->UpdateExif(&bare);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(ExifDock, APicturesMarkupIsShownAsText)
{
    CExposure picture;
    picture.SetFilePath(testsupport::testDataFolder() + QStringLiteral("/exif.jpg"));
    m_pDock->UpdateExif(&picture);
    EXPECT_TRUE(m_pDock->m_pBrowsers[0]->toPlainText().contains(QStringLiteral("<b>a</b><tr>&")))
        << qPrintable(m_pDock->m_pBrowsers[0]->toPlainText());
    // Five tags, five rows: the "<tr>" of the description is not one.
    EXPECT_EQ(Section(0).height(), 15 * 5 + 65);
}
