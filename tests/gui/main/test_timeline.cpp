// The timeline dock on its own: its title, the renumbering of the undo
// folders when a row goes, the automatic deletion by count and by free disk
// space, and the delete question. The free space comes from the dock's seam;
// the undo folders hold sparse files, so gigabytes cost no disk.

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "platform/paths.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr qint64 GB = 1073741824;

class TimelineDock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(m_Home.path() + QStringLiteral("/Varnelo Orvanta"));
        HDRTimelineDockWidget::s_FreeSpaceGB = [this](const QString &) { return m_FreeSpace(); };
    }
    void TearDown() override
    {
        HDRTimelineDockWidget::s_FreeSpaceGB = nullptr;
        HDRDialogSeams::s_Exec = nullptr;
    }

    // The next undo point: its folder with a marker and a sparse file of
    // that size, and its row.
    void AddPoint(qint64 bytes = 1000)
    {
        const int i = m_Dock.RowCount();
        const QString folder = HDRMainWindow::UndoFolderPath(i);
        QDir().mkpath(folder);
        QFile picture(folder + QStringLiteral("/undo.jpg"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        ASSERT_TRUE(picture.resize(bytes));
        QFile marker(folder + QStringLiteral("/.point"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write(QByteArray::number(i));
        std::vector<uint16_t> thumbnail(160 * 120 * 3, static_cast<uint16_t>(1000 * (i + 1)));
        m_Dock.AddItem(thumbnail.data(), 160, 120, i, QStringLiteral("Punkt %1").arg(i), true);
    }
    void AddPoints(int count, qint64 bytes = 1000)
    {
        for (int i = 0; i < count; ++i)
            AddPoint(bytes);
    }
    // The markers of the undo folders temp0, temp1, ... that exist.
    static QStringList Markers()
    {
        QStringList markers;
        for (int i = 0; QFileInfo(HDRMainWindow::UndoFolderPath(i)).isDir(); ++i) {
            QFile marker(HDRMainWindow::UndoFolderPath(i) + QStringLiteral("/.point"));
            markers << (marker.open(QIODevice::ReadOnly) ? QString::fromLatin1(marker.readAll()) : QString());
        }
        return markers;
    }

    testsupport::TempHome m_Home;
    std::function<double()> m_FreeSpace = [] { return 500.0; };
    HDRTimelineDockWidget m_Dock{QStringLiteral("Timeline Window"), nullptr};
};

} // namespace

namespace test_timeline {

// What befalls the entries of one folder from now on, as the kernel tells
// it: entries renamed away, and sub-folders opened (to be listed).
class CFolderEvents
{
public:
    explicit CFolderEvents(const QString &folder)
        : m_iFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_iFd >= 0)
            m_iWatch = ::inotify_add_watch(m_iFd, QFile::encodeName(folder).constData(), IN_MOVED_FROM | IN_OPEN);
    }
    ~CFolderEvents()
    {
        if (m_iFd >= 0)
            ::close(m_iFd);
    }
    bool Watching() const { return m_iWatch >= 0; }
    // Takes in the events so far.
    void Read()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t length = ::read(m_iFd, buffer, sizeof buffer);
            if (length <= 0)
                return;
            for (const char *p = buffer; p < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                m_bOverflow = m_bOverflow || (event->mask & IN_Q_OVERFLOW);
                if (event->mask & IN_MOVED_FROM)
                    ++m_iRenames;
                // A named event is one of the folder's entries, not the folder itself.
                if ((event->mask & IN_OPEN) && (event->mask & IN_ISDIR) && event->len > 0)
                    ++m_iFolderOpens;
                p += sizeof(inotify_event) + event->len;
            }
        }
    }

    int m_iRenames = 0;
    int m_iFolderOpens = 0;
    bool m_bOverflow = false;

private:
    int m_iFd = -1;
    int m_iWatch = -1;
};

} // namespace test_timeline

TEST_F(TimelineDock, TheTitleCountsThePointsTheirSizeAndTheFreeSpace)
{
    EXPECT_EQ(m_Dock.windowTitle(), "Timeline Window");
    AddPoint();
    EXPECT_EQ(m_Dock.windowTitle(), "Timeline Window - 1 Undo-Eintrag - 0.00 GB (500.00 GB verfügbar)");

    m_FreeSpace = [] { return 120.30; };
    AddPoint(GB / 4);
    AddPoint(GB / 5 - 2000);
    EXPECT_EQ(m_Dock.windowTitle(), "Timeline Window - 3 Undo-Einträge - 0.45 GB (120.30 GB verfügbar)");

    // An unknown free space is left out of the title.
    m_FreeSpace = [] { return -1.0; };
    m_Dock.SetTitle();
    EXPECT_EQ(m_Dock.windowTitle(), "Timeline Window - 3 Undo-Einträge - 0.45 GB ");

    m_Dock.Reset();
    EXPECT_EQ(m_Dock.RowCount(), 0);
    EXPECT_EQ(m_Dock.m_iCurrentLevel, -1);
    EXPECT_EQ(m_Dock.windowTitle(), "Timeline Window");
    // The folders stay: only closing the window removes them.
    EXPECT_EQ(Markers(), QStringList({"0", "1", "2"}));
}

TEST_F(TimelineDock, ARestoreKeepsTheRowsThroughAReset)
{
    AddPoints(2);
    m_Dock.m_bRestore = true;
    m_Dock.Reset();
    EXPECT_EQ(m_Dock.RowCount(), 2);
    EXPECT_EQ(m_Dock.m_iCurrentLevel, -1);
    EXPECT_FALSE(m_Dock.m_bRestore);
}

TEST_F(TimelineDock, DeletingARowRenumbersTheFoldersAndToolTips)
{
    AddPoints(4);
    EXPECT_TRUE(m_Dock.m_lThumbnails[3]->m_bChecked);
    EXPECT_FALSE(m_Dock.m_lThumbnails[0]->m_bChecked);
    m_Dock.DeleteItem(1);
    EXPECT_EQ(Markers(), QStringList({"0", "2", "3"}));
    ASSERT_EQ(m_Dock.RowCount(), 3);
    EXPECT_EQ(m_Dock.m_iCurrentLevel, 2);
    for (int row = 0; row < 3; ++row) {
        const QString tip = m_Dock.m_lThumbnails[row]->toolTip();
        EXPECT_TRUE(tip.startsWith(QStringLiteral("<H3>") + m_Dock.m_lRowBoxes[row]->title() + "<br/></H3>")) << qPrintable(tip);
        EXPECT_TRUE(tip.endsWith(QStringLiteral("<img src = '") + HDRMainWindow::UndoFolderPath(row) +
                                 QStringLiteral("/undo.jpg'>")))
            << qPrintable(tip);
    }
    EXPECT_EQ(m_Dock.m_lRowBoxes[1]->title(), "Punkt 2");
    // Out of range: nothing happens.
    m_Dock.DeleteItem(3);
    m_Dock.DeleteItem(-1);
    EXPECT_EQ(m_Dock.RowCount(), 3);
}

TEST_F(TimelineDock, OldPointsGoByCountAndByFreeSpaceButTheLastStays)
{
    const struct
    {
        const char *name;
        int points;
        qint64 bytes;
        int maximum;
        double minimumGB;
        std::function<double(double used)> free;
        int amount;
        QStringList left;
    } cases[] = {
        {"five allowed of seven", 7, 1000, 5, 1.0, [](double) { return 500.0; }, 2, {"2", "3", "4", "5", "6"}},
        {"within both limits", 3, 1000, 5, 1.0, [](double) { return 500.0; }, -1, {"0", "1", "2"}},
        {"free space never reached", 4, GB / 2, 1000, 3.0, [](double) { return 1.0; }, 4, {"3"}},
        {"free space reached after two", 4, GB / 2, 1000, 3.0, [](double used) { return 4.0 - used; }, 2,
         {"2", "3"}},
        {"one point is never deleted", 1, GB, 1, 3.0, [](double) { return 1.0; }, -1, {"0"}},
        {"disk query failed", 4, GB / 2, 1, 3.0, [](double) { return -1.0; }, -1, {"0", "1", "2", "3"}},
        {"nothing on disk", 3, 0, 1, 1.0, [](double) { return 500.0; }, -1, {"0", "1", "2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Dock.Reset();
        for (int i = 0; QFileInfo(HDRMainWindow::UndoFolderPath(i)).isDir(); ++i)
            HDRMainWindow::removeDir(HDRMainWindow::UndoFolderPath(i));
        m_FreeSpace = [this, &c] {
            return c.free(m_Dock.m_iCurrentLevel < 0 ? 0.0 : m_Dock.GetUsedHDDMemoryInGB());
        };
        AddPoints(c.points, c.bytes);
        EXPECT_EQ(m_Dock.GetAutoDeleteAmount(c.maximum, c.minimumGB), c.amount);
        m_Dock.AutoDeleteCheck(c.maximum, c.minimumGB, c.amount);
        EXPECT_EQ(Markers(), c.left);
        EXPECT_EQ(m_Dock.RowCount(), c.left.size());
        EXPECT_EQ(m_Dock.m_iCurrentLevel, c.left.size() - 1);
    }
}

// The clean-up's work grows with the points, not with their square: each
// folder kept is renamed once, and no folder is listed more than once (the
// used size is a running figure, not a walk over every point at each step).
TEST_F(TimelineDock, TheCleanUpRenamesEachKeptFolderOnceAndListsEachFolderAtMostOnce)
{
    constexpr int POINTS = 60;
    constexpr int MAXIMUM = 5;
    AddPoints(POINTS);
    test_timeline::CFolderEvents events(PL_UserDataFolder());
    ASSERT_TRUE(events.Watching());

    const int amount = m_Dock.GetAutoDeleteAmount(MAXIMUM, 1.0);
    EXPECT_EQ(amount, POINTS - MAXIMUM);
    m_Dock.AutoDeleteCheck(MAXIMUM, 1.0, amount);

    events.Read();
    ASSERT_FALSE(events.m_bOverflow);
    EXPECT_EQ(events.m_iRenames, MAXIMUM);
    EXPECT_LE(events.m_iFolderOpens, POINTS);
    EXPECT_EQ(Markers(), QStringList({"55", "56", "57", "58", "59"}));
    ASSERT_EQ(m_Dock.RowCount(), MAXIMUM);
    EXPECT_EQ(m_Dock.m_iCurrentLevel, MAXIMUM - 1);
    for (int row = 0; row < MAXIMUM; ++row) {
        EXPECT_EQ(m_Dock.m_lRowBoxes[row]->title(), QStringLiteral("Punkt %1").arg(POINTS - MAXIMUM + row));
        EXPECT_TRUE(m_Dock.m_lThumbnails[row]->toolTip().endsWith(HDRMainWindow::UndoFolderPath(row) +
                                                                   QStringLiteral("/undo.jpg'>")))
            << row;
    }
    // The used size fell with the points deleted.
    EXPECT_EQ(m_Dock.windowTitle(), "Timeline Window - 5 Undo-Einträge - 0.00 GB (500.00 GB verfügbar)");
    EXPECT_NEAR(m_Dock.GetUsedHDDMemoryInGB() * GB, MAXIMUM * 1000.0, 0.5);
}

namespace test_timeline {

// Counts the layout passes a widget's layout runs: each sets the geometry of
// the widgets it holds.
class CLayoutPasses : public QObject
{
public:
    explicit CLayoutPasses(QWidget *watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            ++m_iPasses;
        return false;
    }
    int m_iPasses = 0;
};

} // namespace test_timeline

// A timeline rebuilt row by row in a shown dock lays its rows out once at
// the end, not once per row (which took time in the square of the rows),
// and ends as rows added one by one do: the newest in view, the title whole.
TEST_F(TimelineDock, ARebuildLaysItsRowsOutOnceAndShowsTheNewest)
{
    constexpr int ROWS = 120;
    m_Dock.resize(HDRTimelineDockWidget::MIN_WIDTH, HDRTimelineDockWidget::FIXED_HEIGHT);
    m_Dock.show();
    AddPoint();
    QApplication::processEvents();
    test_timeline::CLayoutPasses passes(m_Dock.ScrollArea()->widget());

    m_Dock.Reset();
    m_Dock.BeginRebuild();
    std::vector<uint16_t> thumbnail(160 * 120 * 3, 1000);
    for (int i = 0; i < ROWS; ++i) {
        QDir().mkpath(HDRMainWindow::UndoFolderPath(i));
        m_Dock.AddItem(thumbnail.data(), 160, 120, i, QStringLiteral("Punkt %1").arg(i), false);
        QApplication::processEvents();
    }
    m_Dock.EndRebuild();
    QApplication::processEvents();

    EXPECT_LE(passes.m_iPasses, 4);
    ASSERT_EQ(m_Dock.RowCount(), ROWS);
    EXPECT_TRUE(m_Dock.m_lRowBoxes[ROWS - 1]->isVisible());
    const QScrollBar *bar = m_Dock.ScrollArea()->horizontalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(m_Dock.windowTitle().toStdString(), "Timeline Window - 120 Undo-Einträge - 0.00 GB (500.00 GB verfügbar)");
    m_Dock.hide();
}

TEST_F(TimelineDock, TheDeleteButtonAsksFirst)
{
    AddPoints(2);
    QStringList asked;
    bool yes = false;
    HDRDialogSeams::s_Exec = [&](QDialog *dialog) {
        auto *box = static_cast<HDRMessageBox *>(dialog);
        asked << box->windowTitle() + ": " + box->text();
        (yes ? box->YesButton() : box->NoButton())->click();
        return 0;
    };
    m_Dock.m_lDeleteButtons[0]->click();
    EXPECT_EQ(asked, QStringList("Löschen eines Undo-Punktes: Soll dieser Undo-Punkt wirklich gelöscht werden?"));
    EXPECT_EQ(m_Dock.RowCount(), 2);
    yes = true;
    m_Dock.m_lDeleteButtons[0]->click();
    EXPECT_EQ(m_Dock.RowCount(), 1);
    EXPECT_EQ(Markers(), QStringList({"1"}));
    // Pressing a thumbnail does nothing.
    QTest::mouseClick(m_Dock.m_lThumbnails[0], Qt::LeftButton);
    EXPECT_TRUE(m_Dock.m_lThumbnails[0]->m_bChecked);
}

TEST(UndoPicture, APictureShrinksToTheCanvasAndSitsInItsMiddle)
{
    const struct
    {
        int w, h, canvasW, canvasH;
        QRect place;
    } cases[] = {
        {6000, 4000, 640, 480, QRect(0, 26, 640, 427)},
        {400, 300, 640, 480, QRect(120, 90, 400, 300)},
        {640, 480, 640, 480, QRect(0, 0, 640, 480)},
        {4000, 6000, 640, 480, QRect(160, 0, 320, 480)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HDRMainWindow::UndoPictureRect(c.w, c.h, c.canvasW, c.canvasH), c.place) << c.w << "x" << c.h;
}
