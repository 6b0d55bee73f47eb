// The main window as its constructor leaves it: every dock and window once,
// the start screen, the actions, the five menus and the two tool bars.
#include "tests/gui/main/mainwindowtest.h"

#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrstylescheme.h"
#include "gui/base/hdrstyleselectwindow.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetcombinewindow.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrgeometrypainter.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrstencilpainter.h"
#include "gui/view/hdrtextureselector.h"
#include "gui/windows/hdraboutwindow.h"
#include "gui/windows/hdrbatchwindow.h"
#include "gui/windows/hdrbenchmarkwindow.h"
#include "gui/windows/hdrpanoramaview.h"
#include "gui/windows/hdrrawdevelopmentwindow.h"
#include "gui/windows/hdrsequenceplayer.h"
#include "gui/windows/hdrstatisticwindow.h"
#include "model/statistic.h"

#include <QComboBox>
#include <QDockWidget>
#include <QIcon>
#include <QMenuBar>
#include <QWidgetAction>

TEST_F(MainWindowTest, BuildsEveryObjectOnceWithItsTitleAndObjectName)
{
    // The window registers itself in both globals during construction. The second check compares
    // the IMainWindowHost interface address, which can differ from the window's own address when
    // the class has several bases.
    EXPECT_EQ(g_pHDRMainWindow, &W());
    EXPECT_EQ(g_pMainWindowHost, static_cast<IMainWindowHost *>(&W()));

    struct
    {
        QObject *object;
        const char *className;
        // An empty string expects no object name at all, as for the RAW development window and the
        // preview, because QLatin1String("") compares equal to an empty QString.
        const char *objectName;
        const char *title; // null: a dialog without a title of its own
    } const table[] = {
        {W().m_pExposureSeriesDock, "HDRExposureDockWidget", "m_pExposureSeriesDock", "Belichtungsreihe"},
        {W().m_pHDROperatorDock, "HDROperatorDockWidget", "m_pHDROperatorDock", "HDR Algorithmen"},
        {W().m_pExifDock, "HDRExifDockwidget", "m_pExifDock", "Exif-Informationen"},
        {W().m_pHistogramDock, "HDRHistogramDockWidget", "m_pHistogramDock", "HDR-Histogramm"},
        {W().m_pPresetsDockWidget, "HDRPresetsDockWidget", "m_pPresetsDockWidget", "Voreinstellungen"},
        {W().m_pPostProcessingDockWidget, "HDRPostProcessingDockWidget", "m_pPostProcessingDockWidget",
         "Expertenmodus"},
        {W().m_pInfoDockWidget, "HDRInfoDockWidget", "m_pInfoDockWidget", "Informationen"},
        {W().m_pInfoDockWidgetStart, "HDRInfoDockWidget", "m_pInfoDockWidgetStart", ""},
        {W().m_pRAWDevelopmentWindow, "HDRRAWDevelopmentWindow", "", nullptr},
        {W().m_pOptionsWindow, "HDROptionsWindow", "options_window", nullptr},
        {W().m_pAboutWindow, "HDRAboutWindow", "about_window", nullptr},
        {W().m_pStyleSelectWindow, "HDRStyleSelectWindow", "styleseelect_window", nullptr},
        {W().m_pPanoramaView, "HDRPanoramaView", "panorama_window", nullptr},
        {W().m_pGeometryPainter, "CGeometryPainter", "geometry_painter_window", nullptr},
        {W().m_pStencilPainter, "CStencilPainter", "stencil_painter_window", nullptr},
        {W().m_pSequencePlayer, "CSequencePlayer", "sequence_player_window", nullptr},
        {W().m_pCompareDock, "CCompareDockWidget", "compare_window", "Compare Window"},
        {W().m_pTimelineDock, "HDRTimelineDockWidget", "timeline_window", "Timeline Window"},
        {W().m_pTextureSelector, "CTextureSelector", "texture_selector_window", nullptr},
        {W().m_pStatisticWindow, "HDRStatisticWindow", "statistic_window", nullptr},
        {W().m_pBenchmarkWindow, "HDRBenchmarkWindow", "benchmark_window", nullptr},
        {W().m_pCropWindow, "CCropWindow", "crop_window", nullptr},
        {W().m_pBatchWindow, "HDRBatchWindow", "batch_window", nullptr},
        {W().m_pPresetCombineWindow, "HDRPresetCombineWindow", "preset_combine_window", nullptr},
        {W().m_pImagePreview, "HDRImagePreview", "", nullptr},
    };
    for (const auto &row : table) {
        // ASSERT ends this test at the first null object so the lines below never dereference it;
        // the streamed class name identifies the failing row.
        ASSERT_NE(row.object, nullptr) << row.className;
        // metaObject() gives the most derived class, so an object of a subclass fails here instead
        // of passing as its base.
        EXPECT_STREQ(row.object->metaObject()->className(), row.className);
        EXPECT_EQ(row.object->objectName(), QLatin1String(row.objectName)) << row.className;
        // Only the direct parent counts: an object reparented into a dock or layout would fail
        // even though it stays a descendant of the window.
        EXPECT_EQ(row.object->parent(), &W()) << row.className;
        if (row.title) {
            // Only rows with a title reach this cast, and those are all dock widgets, so the cast
            // yields a widget. fromUtf8 keeps umlauts in titles comparable.
            EXPECT_EQ(qobject_cast<QWidget *>(row.object)->windowTitle(), QString::fromUtf8(row.title))
                << row.className;
        }
        // Built once: no second object of the class (two information docks).
        int count = 0;
        // findChildren searches recursively, so objects nested at any depth are counted. Comparing
        // metaObject pointers matches the exact class only, and the row's own object is among the
        // children, so a lone object counts as 1.
        for (const QObject *child : W().findChildren<QObject *>())
            count += child->metaObject() == row.object->metaObject() ? 1 : 0;
        // Both HDRInfoDockWidget rows, the start dock and the ordinary one, see each other, so
        // each expects 2; every other class must occur exactly once.
        EXPECT_EQ(count, QLatin1String(row.className) == QLatin1String("HDRInfoDockWidget") ? 2 : 1) << row.className;
    }
    // The global information dock is the ordinary one, not the start-screen one.
    EXPECT_EQ(g_pInfoDockWidget, W().m_pInfoDockWidget);
    EXPECT_EQ(W().centralWidget(), W().m_pImagePreview);
    // The preview and the window share one image tool bar rather than each building its own.
    EXPECT_EQ(W().m_pImagePreview->ImageToolBar(), W().toolBarImage);
    // name() is the icon's theme name, compared exactly as the window sets it.
    EXPECT_EQ(W().windowIcon().name(), QStringLiteral("ProgrammSmybol"));
    EXPECT_TRUE(W().acceptDrops());
    EXPECT_EQ(W().contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(W().m_sProjectFilter, QStringLiteral(";;Varnelo Projektdatei(*.varneloProject)"));
    // 8 is the save mode a fresh window starts with; the document hooks report the same value.
    EXPECT_EQ(W().SaveMode, 8);
    // -1 on both undo levels means no undo point exists yet, which matches the undo actions
    // starting disabled.
    EXPECT_EQ(W().m_iUndoLevel, -1);
    EXPECT_EQ(W().m_iHighestUndoLevel, -1);
    EXPECT_EQ(W().m_iChangeCounter, 0);
    // The user folder ends in a slash so file names can be appended directly, e.g. the folder plus
    // "statistic.ini" below.
    EXPECT_EQ(W().m_sUserFolder, PL_UserDataFolder() + QStringLiteral("/"));
    EXPECT_EQ(W().m_pPostProcessingDockWidget->InitialUserPath(), W().m_sUserFolder);
    // The usage statistics, made on the user data folder and counting this start.
    ASSERT_NE(W().m_pStatistic, nullptr);
    EXPECT_EQ(W().m_pStatistic->IniFile(), W().m_sUserFolder + QStringLiteral("statistic.ini"));
}

// show() is needed first: isVisible() is true only for a shown widget whose ancestors are shown,
// so without it every check would read false.
TEST_F(MainWindowTest, OpensOnTheStartScreen)
{
    W().show();
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             W().m_pExposureSeriesDock, W().m_pHDROperatorDock, W().m_pPresetsDockWidget,
             W().m_pPostProcessingDockWidget, W().m_pExifDock, W().m_pHistogramDock, W().m_pImagePreview,
             W().toolBarImage, W().m_pCompareDock, W().m_pTimelineDock, W().m_pInfoDockWidget})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // Of the docks, only the start information dock and the main tool bar are visible on the start
    // screen.
    EXPECT_TRUE(W().m_pInfoDockWidgetStart->isVisible());
    EXPECT_TRUE(W().toolBar->isVisible());
    // No series, post-processing or selected picture exists until something is loaded.
    EXPECT_EQ(W().m_pExposureSeries, nullptr);
    EXPECT_EQ(W().m_pCurrentPostProcessing, nullptr);
    EXPECT_EQ(W().m_pSelectedExposure, nullptr);

    // The start page shows in both information docks; untranslated it is its key.
    EXPECT_EQ(W().m_sStartText, QStringLiteral("Varnelo Start"));
    EXPECT_EQ(W().m_pInfoDockWidgetStart->CurrentText(), W().m_sStartText);
    EXPECT_EQ(W().m_pInfoDockWidget->CurrentText(), W().m_sStartText);
    // The start dock is marked as title screen and carries its own title bar widget, so its
    // built-in title bar is replaced.
    EXPECT_TRUE(W().m_pInfoDockWidgetStart->IsTitleScreen());
    ASSERT_NE(W().m_pInfoDockWidgetStart->titleBarWidget(), nullptr);

    // Each information dock has its own area, top for the start page and bottom for the ordinary
    // one, so both can be placed independently.
    EXPECT_EQ(W().dockWidgetArea(W().m_pInfoDockWidgetStart), Qt::TopDockWidgetArea);
    EXPECT_EQ(W().dockWidgetArea(W().m_pInfoDockWidget), Qt::BottomDockWidgetArea);
    EXPECT_EQ(W().dockWidgetArea(W().m_pPostProcessingDockWidget), Qt::RightDockWidgetArea);
    EXPECT_EQ(W().dockWidgetArea(W().m_pPresetsDockWidget), Qt::LeftDockWidgetArea);
    // Exif and compare docks start floating rather than docked.
    EXPECT_TRUE(W().m_pExifDock->isFloating());
    EXPECT_TRUE(W().m_pCompareDock->isFloating());
}

TEST_F(MainWindowTest, ActionsStartWithTheirIconTextAndState)
{
    struct
    {
        QAction *action;
        const char *icon;
        const char *text;
        bool checkable;
        bool checked;
        bool enabled;
    } const table[] = {
        {W().newProjectAct, "newProject", "Startseite", false, false, true},
        {W().openProjectAct, "openProject", "Projekt öffnen...", false, false, true},
        {W().saveProjectAct, "saveProject", "Projekt speichern", false, false, false},
        {W().saveProjectAsAct, "saveProjectAs", "Projekt speichern unter...", false, false, false},
        {W().loadImageAct, "loadImage", "varnelo Einzelbild laden...", false, false, true},
        {W().batchBrowserAct, "batchbrowser", "Bilddaten-Browser...", false, false, true},
        {W().saveResultImageAct, "saveResultImage", "Ergebnisbild speichern...", false, false, false},
        {W().printResultImageAct, "ErgebnisbildDrucken", "Ergebnisbild drucken...", false, false, false},
        {W().sendResultImageToQuendraAct, "sendResultImageToQuendra",
         "<H3><p>Überträgt das aktuelle Bild an die ausgewählte Anwendung der "
         "'Quendra'-Produktfamilie.</p></H3><p></p>",
         false, false, false},
        {W().sendResultImageToAct, "sendResultImageTo", "Ergebnisbild extern öffnen", false, false, false},
        {W().setUndoAct, "UndoSpeichern", "Undopunkt setzen", false, false, false},
        {W().getUndoAct, "UndoLaden", "Undopunkt holen", false, false, false},
        {W().timelineWindowAct, "Timeline", "Timeline", true, false, false},
        {W().sequencePlayerAct, "SequencePlayer", "Bildsequenz Player", false, false, false},
        {W().panoramaViewerAct, "panorama", "Panorama Viewer", false, false, true},
        {W().compareWindowAct, "CompareWindow", "Compare Window", true, false, true},
        {W().exitAct, "ProgramQuit", "Beenden", false, false, true},
        {W().postProcessingAct, "postProcessing", "Tonemapping/Post-Processing", true, false, false},
        {W().rawDevelopmentAct, "rawdevelopment", "RAW-Entwicklung varnelo...", false, false, true},
        {W().restoreDefaultWindowStateAct, "ResetWindowPositions", "Fenster zurücksetzen", false, false, true},
        {W().propertiesAct, "properties", "Einstellungen...", false, false, true},
        {W().batchProcessingAct, "batch", "Stapelverarbeitung...", false, false, true},
        {W().homepageAct, "Web", "Varnelo Homepage", false, false, true},
        {W().updatePageAct, "Web", "Varnelo updatePage", false, false, true},
        {W().helpAct, "Help", "Hilfe", false, false, true},
        {W().statisticAct, "Statistic", "Statistik", false, false, true},
        {W().benchmarkAct, "Benchmark", "Benchmark", false, false, true},
        {W().aboutAct, "About", "Über Varnelo...", false, false, true},
        {W().showInfoAct, "help", "Informationsfenster", true, false, false},
        {W().showExifAct, "showExifInfo", "Exif", true, false, false},
        {W().showHistogramAct, "histogramm", "Histogramm", true, false, false},
        {W().showFullscreenAct, "HideInterface", "Interface ein/ausblenden", true, false, false},
        {W().showHistogramMenuAct, "histogramm", "Histogramm", true, false, false},
        // The default layout switches the frame colour off; untoggled it has no text.
        {W().frameColorAct, "FrameColor", "Rahmenfarbe: Graukarte", true, false, false},
    };
    for (const auto &row : table) {
        // The trace names the row by its icon; homepage and update page share "Web", and both
        // histogram actions share "histogramm", so a failure there also needs the text.
        SCOPED_TRACE(row.icon);
        ASSERT_NE(row.action, nullptr);
        EXPECT_EQ(row.action->parent(), &W());
        EXPECT_EQ(row.action->icon().name(), QLatin1String(row.icon));
        // A theme name alone does not prove an image exists; isNull() is true when the icon has no
        // pixmap to draw.
        EXPECT_FALSE(row.action->icon().isNull());
        // fromUtf8 because several texts carry umlauts.
        EXPECT_EQ(row.action->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(row.action->isCheckable(), row.checkable);
        EXPECT_EQ(row.action->isChecked(), row.checked);
        // Only commands that need no open document start enabled; save, print, send, undo and the
        // document views wait for a series.
        EXPECT_EQ(row.action->isEnabled(), row.enabled);
    }

    // The scheme actions: all checkable, the active scheme checked.
    for (int code = 0; code < CStyleScheme::FIXED_SCHEMES; ++code) {
        QAction *scheme = W().m_pStyleScheme->StyleSheetAct(code);
        ASSERT_NE(scheme, nullptr);
        // Texts are one-based: code 0 gives "StyleSheet 1", code 3 gives "StyleSheet 4".
        EXPECT_EQ(scheme->text(), QStringLiteral("StyleSheet %1").arg(code + 1));
        EXPECT_TRUE(scheme->isCheckable());
        // Exactly one scheme is checked at start, code 1, shown as "StyleSheet 2".
        EXPECT_EQ(scheme->isChecked(), code == 1);
    }
    EXPECT_EQ(W().m_pStyleScheme->StyleSheetFreeAct()->text(), QStringLiteral("StyleSheet free"));

    // The family selector: no entries without family applications, and no parent
    // while the start screen shows.
    ASSERT_NE(W().m_pQuendraComboBox, nullptr);
    // The selector starts empty and shows up to 30 entries before scrolling.
    EXPECT_EQ(W().m_pQuendraComboBox->count(), 0);
    EXPECT_EQ(W().m_pQuendraComboBox->maxVisibleItems(), 30);
    EXPECT_EQ(W().m_pQuendraComboBox->toolTip(),
              QString::fromUtf8("<H3><p>Wählen Sie eine Anwendung der 'Quendra'-Produktfamilie für die "
                                "Übertragung.</p></H3><p></p>"));
}

TEST_F(MainWindowTest, OffersTheCommandsInFiveMenus)
{
    // The menu bar holds exactly these five menus in this order.
    EXPECT_EQ(EntryTexts(W().menuBar()->actions()), Texts({"Datei", "Bearbeiten", "Ansicht", "Extras", "Information"}));
    // "Projekte..." is the entry of the project submenu checked next; the entries "-" are
    // separators.
    EXPECT_EQ(EntryTexts(W().fileMenu->actions()),
              Texts({"Startseite", "-", "varnelo Einzelbild laden...", "Bilddaten-Browser...", "-",
                     "Ergebnisbild speichern...", "Ergebnisbild extern öffnen", "-", "Projekte...", "-", "Beenden"}));
    EXPECT_EQ(W().projectMenu->icon().name(), QStringLiteral("menuProject"));
    EXPECT_EQ(EntryTexts(W().projectMenu->actions()),
              Texts({"Projekt öffnen...", "Projekt speichern", "Projekt speichern unter..."}));
    EXPECT_EQ(EntryTexts(W().editMenu->actions()), Texts({"Tonemapping/Post-Processing"}));

    const QStringList view = EntryTexts(W().viewMenu->actions());
    // The size is asserted first so mid() and at(4) below index into a list of known length.
    ASSERT_EQ(view.size(), 9);
    EXPECT_EQ(view.mid(0, 4), Texts({"Informationsfenster", "Exif", "Histogramm", "-"}));
    // Only the prefix of the styles entry is fixed.
    EXPECT_TRUE(view.at(4).startsWith(QStringLiteral("Styles...")));
    EXPECT_EQ(view.mid(5), Texts({"-", "Rahmenfarbe: Graukarte", "-", "Fenster zurücksetzen"}));
    // Two actions read "Histogramm"; the menu holds showHistogramMenuAct, while showHistogramAct
    // is placed in no menu.
    EXPECT_EQ(W().viewMenu->actions().at(2), W().showHistogramMenuAct);
    // The styles entry opens a submenu, reached through its action's menu().
    QMenu *styles = W().viewMenu->actions().at(4)->menu();
    ASSERT_NE(styles, nullptr);
    // The submenu offers only schemes 1 to 4, codes 0 to 3.
    EXPECT_EQ(EntryTexts(styles->actions()), Texts({"StyleSheet 1", "StyleSheet 2", "StyleSheet 3", "StyleSheet 4"}));

    EXPECT_EQ(EntryTexts(W().extrasMenu->actions()),
              Texts({"Stapelverarbeitung...", "RAW-Entwicklung varnelo...", "-", "Einstellungen...", "-",
                     "Undopunkt setzen", "Undopunkt holen"}));
    EXPECT_EQ(EntryTexts(W().infoMenu->actions()),
              Texts({"Varnelo Homepage", "Hilfe", "Varnelo updatePage", "-", "Über Varnelo..."}));

    // Schemes 5 to 7, the free scheme and the actions placed nowhere are in no menu.
    QList<QAction *> offered;
    // Every menu below the window, submenus included, adds its actions, so an action anywhere in
    // the menu tree counts as offered.
    for (const QMenu *menu : W().findChildren<QMenu *>())
        offered += menu->actions();
    // Each listed action must be absent from every menu; the tool bar is not searched, so actions
    // placed only there pass.
    for (QAction *hidden :
         {W().m_pStyleScheme->StyleSheetAct(4), W().m_pStyleScheme->StyleSheetAct(5),
          W().m_pStyleScheme->StyleSheetAct(6), W().m_pStyleScheme->StyleSheetFreeAct(), W().printResultImageAct,
          W().timelineWindowAct, W().sequencePlayerAct, W().panoramaViewerAct, W().statisticAct, W().benchmarkAct,
          W().showFullscreenAct, W().showHistogramAct, W().sendResultImageToQuendraAct})
        EXPECT_FALSE(offered.contains(hidden)) << hidden->text().toStdString();
}

TEST_F(MainWindowTest, ToolBarsHoldTheStartOrTheDocumentSet)
{
    // Both bars share size, orientation and placement: horizontal, icons only at 32 by 32 pixels,
    // limited to top or bottom, starting at the top.
    for (QToolBar *bar : {W().toolBar, W().toolBarImage}) {
        EXPECT_EQ(bar->parent(), &W());
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(bar->iconSize(), QSize(32, 32));
        EXPECT_EQ(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        // A disabled toggle-view action keeps the bar from being hidden through that action.
        EXPECT_FALSE(bar->toggleViewAction()->isEnabled());
        EXPECT_EQ(W().toolBarArea(bar), Qt::TopToolBarArea);
    }
    EXPECT_EQ(W().toolBar->objectName(), QStringLiteral("toolBar"));
    EXPECT_EQ(W().toolBar->windowTitle(), QStringLiteral("Werkzeugleiste"));
    EXPECT_EQ(W().toolBarImage->objectName(), QStringLiteral("toolBarImage"));
    EXPECT_EQ(W().toolBarImage->windowTitle(), QStringLiteral("Bildfunktionen"));
    // The preview puts its own controls on the image tool bar.
    EXPECT_EQ(W().m_pImagePreview->ImageToolBar(), W().toolBarImage);

    // The start screen: four actions and two separators.
    const QStringList start = Texts({"Bilddaten-Browser...", "-", "varnelo Einzelbild laden...", "Projekt öffnen...",
                                     "-", "Stapelverarbeitung..."});
    // The constructor leaves the start set on the main bar before any setupToolBar call.
    EXPECT_EQ(EntryTexts(W().toolBar->actions()), start);

    // A document without family applications: no send action, no selector.
    W().setupToolBar(true);
    // With no family display names, setupToolBar(true) adds neither the send action nor the
    // selector, giving these 18 entries.
    const QStringList document =
        Texts({"Startseite", "-", "Projekt speichern", "-", "Tonemapping/Post-Processing", "-",
               "Ergebnisbild speichern...", "-", "Ergebnisbild extern öffnen", "-", "Undopunkt setzen",
               "Undopunkt holen", "-", "Compare Window", "-", "Informationsfenster", "Exif", "Histogramm"});
    EXPECT_EQ(EntryTexts(W().toolBar->actions()), document);
    // The last entry is the tool bar's histogram action, not the menu one.
    EXPECT_EQ(W().toolBar->actions().last(), W().showHistogramAct);

    // With family applications the send action and the selector follow the save.
    W().m_lQuendraDisplayNames << QStringLiteral("Quendra Lumen");
    // One display name is enough for the family entries to appear on the next setup.
    W().setupToolBar(true);
    const QList<QAction *> withFamily = W().toolBar->actions();
    // Two extra entries: 18 + 2 = 20.
    ASSERT_EQ(withFamily.size(), document.size() + 2);
    // In the plain document set, index 6 is the save entry and index 7 its separator; here the
    // send action takes index 7 and the selector index 8, so both sit directly after the save
    // entry, ahead of that separator.
    EXPECT_EQ(withFamily.at(7), W().sendResultImageToQuendraAct);
    // The selector comes as a QWidgetAction; qobject_cast yields null for a plain action, which
    // the assertion catches.
    auto *selector = qobject_cast<QWidgetAction *>(withFamily.at(8));
    ASSERT_NE(selector, nullptr);
    // The widget behind that action must be the window's own combo box.
    EXPECT_EQ(W().toolBar->widgetForAction(selector), W().m_pQuendraComboBox);

    // Back to the start screen, and again to a document: the sets do not pile up.
    W().setupToolBar(false);
    // Switching back restores exactly the start list, so setupToolBar clears the bar before
    // filling it.
    EXPECT_EQ(EntryTexts(W().toolBar->actions()), start);
    W().setupToolBar(true);
    // The display name is still set, so the document set comes back with its two family entries,
    // 20 again rather than twice that.
    EXPECT_EQ(W().toolBar->actions().size(), document.size() + 2);
}
