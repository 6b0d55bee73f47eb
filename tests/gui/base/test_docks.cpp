/*
 * Checks the dock widgets: a dock's size, allowed areas, features and scroll area, and
 * highlighting. Highlighting frames the title with >> and << and, while an information dock
 * exists, copies the dock's help text into it. The information dock's size rules depend on whether
 * it sits at a side, at the bottom or floats. The information dock is reached through
 * g_pInfoDockWidget, which must be cleared when that dock is destroyed.
 */
#include "gui/base/hdrdockwidget.h"
#include "gui/base/hdrinfodockwidget.h"

#include <QApplication>
#include <QMainWindow>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CHelpDock : public HDRDockWidget
{
public:
    CHelpDock(const QString &title, QWidget *parent)
        : HDRDockWidget(title, parent)
    {
    }
    // The help text a highlighted dock hands to the information dock; the browser shows it as the
    // plain text "Vorgaben wählen".
    void GetInfoText(QString &text) override { text = QStringLiteral("<b>Vorgaben</b> wählen"); }
};

// The value Qt reports as the maximum width or height when no limit is set.
constexpr int UNLIMITED = 16777215;

} // namespace

TEST(Docks, HighlightTitlesTheDockAndFillsTheInformationDock)
{
    QMainWindow window;
    CHelpDock presets(QStringLiteral("Vorgaben"), &window);
    EXPECT_EQ(presets.windowTitle(), QStringLiteral("Vorgaben"));
    EXPECT_EQ(presets.width(), 312);
    EXPECT_EQ(presets.minimumWidth(), 312);
    // The content is 10 pixels narrower than the dock's 312.
    EXPECT_EQ(presets.ContentWidget()->width(), 302);
    EXPECT_EQ(presets.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(presets.features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(presets.widget(), presets.ScrollArea());
    EXPECT_EQ(presets.ScrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Without an information dock highlighting only re-titles.
    presets.SetHighlighted(true);
    EXPECT_EQ(presets.windowTitle(), QStringLiteral(">> Vorgaben <<"));

    {
        HDRInfoDockWidget info(QStringLiteral("Informationen"), &window);
        g_pInfoDockWidget = &info;
        EXPECT_EQ(info.allowedAreas(), Qt::AllDockWidgetAreas);
        EXPECT_TRUE(info.features().testFlag(QDockWidget::DockWidgetClosable));
        EXPECT_EQ(info.sizeHint(), QSize(1, 1));
        presets.SetHighlighted(true);
        EXPECT_EQ(info.CurrentText(), QStringLiteral("<b>Vorgaben</b> wählen"));
        EXPECT_TRUE(info.TextBrowser()->toPlainText().contains(QStringLiteral("Vorgaben wählen")));
        presets.SetHighlighted(false);
        EXPECT_EQ(presets.windowTitle(), QStringLiteral("Vorgaben"));
        EXPECT_EQ(info.CurrentText(), QStringLiteral("<b>Vorgaben</b> wählen")) << "un-highlighting keeps the text";

        info.SetHighlighted(true);
        EXPECT_EQ(info.windowTitle(), QStringLiteral(">> Informationen <<"));
        // Highlighting the information dock itself clears the text it held rather than keeping it.
        EXPECT_TRUE(info.CurrentText().isEmpty()) << "the information dock has no help of its own";

        info.SetSavedText(QStringLiteral("alt"));
        EXPECT_EQ(info.SavedText(), QStringLiteral("alt"));
        QSignalSpy closed(&info, &HDRInfoDockWidget::closeClicked);
        info.show();
        info.close();
        EXPECT_EQ(closed.count(), 1);
    }
    EXPECT_EQ(g_pInfoDockWidget, nullptr) << "the global pointer does not outlive its dock";
    // With the information dock gone, highlighting must take the title-only path again without
    // touching the destroyed dock.
    presets.SetHighlighted(true);
}

TEST(Docks, InformationDockSizeRulesFollowItsArea)
{
    QMainWindow window;
    window.resize(1000, 800);
    auto *info = new HDRInfoDockWidget(QStringLiteral("Informationen"), &window);
    window.addDockWidget(Qt::RightDockWidgetArea, info);
    // The dock is hidden before EnableFixedSize, so the call must leave the minimum as it was.
    info->hide();
    const QSize minimumBefore = info->minimumSize();
    info->EnableFixedSize(true);
    EXPECT_EQ(info->minimumSize(), minimumBefore) << "a hidden dock changes no size";

    window.show();
    info->show();
    QApplication::processEvents();
    // Docked at the right, the width is fixed at 312, and the height is at least 200 with no upper
    // limit.
    EXPECT_EQ(info->minimumWidth(), 312);
    EXPECT_EQ(info->maximumWidth(), 312);
    EXPECT_EQ(info->minimumHeight(), 200);
    EXPECT_EQ(info->maximumHeight(), UNLIMITED);

    window.addDockWidget(Qt::BottomDockWidgetArea, info);
    info->EnableFixedSize(true);
    // At the bottom, the rule turns: the height is fixed at 193, and the width is free from 1 to
    // unlimited.
    EXPECT_EQ(info->minimumHeight(), 193);
    EXPECT_EQ(info->maximumHeight(), 193);
    EXPECT_EQ(info->minimumWidth(), 1);
    EXPECT_EQ(info->maximumWidth(), UNLIMITED);

    info->setFloating(true);
    info->EnableFixedSize(true);
    // Floating, the dock is at least 312 x 200 with no maximum, so it can only be stretched.
    EXPECT_EQ(info->minimumSize(), QSize(312, 200));
    EXPECT_EQ(info->maximumSize(), QSize(UNLIMITED, UNLIMITED));
    info->resize(100, 100);
    EXPECT_GE(info->width(), 312) << "not below 312 x 200";
    EXPECT_GE(info->height(), 200);
    info->resize(700, 500);
    EXPECT_EQ(info->size(), QSize(700, 500)) << "stretchable both ways";
    QApplication::processEvents();
    // For 700 x 500, the content is 10 narrower and 30 lower, and the browser is another 10
    // narrower at the same height.
    EXPECT_EQ(info->ContentWidget()->size(), QSize(690, 470));
    EXPECT_EQ(info->TextBrowser()->size(), QSize(680, 470));

    info->EnableFixedSize(false);
    // Switched off, every limit goes: anything from 1 x 1 up to unlimited.
    EXPECT_EQ(info->minimumSize(), QSize(1, 1));
    EXPECT_EQ(info->maximumSize(), QSize(UNLIMITED, UNLIMITED));
}
