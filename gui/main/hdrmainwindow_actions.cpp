// Main window: the actions, the family application selector, the five menus
// and the two tool bars.
#include "gui/main/hdrmainwindow.h"

#include "gui/base/hdrstylescheme.h"
#include "gui/base/hdrtooltip.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Edge length in pixels of every tool bar icon; MakeToolBar passes it as a square QSize, so icons
// are 32 by 32.
constexpr int TOOL_BAR_ICON_SIZE = 32;
// Number of entries the product-family selector lists before its drop-down list starts to scroll.
constexpr int SELECTOR_VISIBLE_ITEMS = 30;

// The action is made checkable before setChecked is called, because QAction ignores setChecked on
// an action that is not checkable; the enabled flag is set independently of the checked state.
void MakeCheckable(QAction *action, bool checked, bool enabled)
{
    action->setCheckable(true);
    action->setChecked(checked);
    action->setEnabled(enabled);
}

// Builds a tool bar owned by the window but does not place it; restoreDefaultWindowState adds both
// bars with addToolBar. The object name is what QMainWindow uses to identify the bar when saving
// and restoring its state.
QToolBar *MakeToolBar(QMainWindow *window, const char *objectName, const QString &title)
{
    auto *bar = new QToolBar(window);
    bar->setObjectName(QLatin1String(objectName));
    bar->setWindowTitle(title);
    bar->setOrientation(Qt::Horizontal);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(TOOL_BAR_ICON_SIZE, TOOL_BAR_ICON_SIZE));
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // With its toggle-view action disabled, the bar cannot be hidden through that action.
    bar->toggleViewAction()->setEnabled(false);
    return bar;
}

} // namespace

// The icon comes from the current icon theme by name and is empty if the theme has none, so the
// action then shows only its text. A null slot leaves the action unconnected, so the caller can
// connect a lambda or another signal itself. The window owns every action it creates.
QAction *HDRMainWindow::createAction(const char *iconName, const QString &text, void (HDRMainWindow::*slot)())
{
    auto *action = new QAction(QIcon::fromTheme(QLatin1String(iconName), QIcon()), text, this);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

void HDRMainWindow::createActions()
{
    // The lambda calls newProject() with no arguments, so the method does not have to match the
    // void() member-pointer type that createAction accepts; the next three actions are connected
    // the same way.
    newProjectAct = createAction("newProject", tr("Startseite"), nullptr);
    connect(newProjectAct, &QAction::triggered, this, [this] { newProject(); });
    openProjectAct = createAction("openProject", tr("Projekt öffnen..."), nullptr);
    connect(openProjectAct, &QAction::triggered, this, [this] { openProject(); });

    // Follows the modified state.
    saveProjectAct = createAction("saveProject", tr("Projekt speichern"), nullptr);
    connect(saveProjectAct, &QAction::triggered, this, [this] { saveProject(); });
    saveProjectAct->setEnabled(false);

    saveProjectAsAct = createAction("saveProjectAs", tr("Projekt speichern unter..."), nullptr);
    connect(saveProjectAsAct, &QAction::triggered, this, [this] { saveProjectAs(); });
    // Starts disabled, like the save action above it.
    saveProjectAsAct->setEnabled(false);

    loadImageAct = createAction("loadImage", tr("varnelo Einzelbild laden..."), nullptr);
    connect(loadImageAct, &QAction::triggered, this, [this] { loadImage(); });
    batchBrowserAct = createAction("batchbrowser", tr("Bilddaten-Browser..."), &HDRMainWindow::exposureSeriesBrowse);
    saveResultImageAct =
        createAction("saveResultImage", tr("Ergebnisbild speichern..."), &HDRMainWindow::saveResultImage);
    // Starts disabled; SetImageActionsEnabled switches it together with the other image actions
    // once the preview shows a series.
    saveResultImageAct->setEnabled(false);

    printResultImageAct =
        createAction("ErgebnisbildDrucken", tr("Ergebnisbild drucken..."), &HDRMainWindow::printResultImage);
    printResultImageAct->setEnabled(false);

    // Its text is the tool tip wrapped by HDRToolTipText. The action is visible from the start,
    // but setupToolBar only puts it on the tool bar when there is at least one family display
    // name.
    sendResultImageToQuendraAct = createAction(
        "sendResultImageToQuendra",
        HDRToolTipText(tr("Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Quendra'-Produktfamilie.")),
        &HDRMainWindow::sendResultImageToQuendra);
    sendResultImageToQuendraAct->setEnabled(false);
    sendResultImageToQuendraAct->setVisible(true);

    // Created without a parent; it gets one when setupToolBar adds it to the tool bar with
    // addWidget. Items are added in list order, so each item's index matches its position in
    // m_lQuendraDisplayNames.
    m_pQuendraComboBox = new QComboBox();
    for (const QString &name : m_lQuendraDisplayNames)
        m_pQuendraComboBox->addItem(name);
    m_pQuendraComboBox->setToolTip(
        HDRToolTipText(tr("Wählen Sie eine Anwendung der 'Quendra'-Produktfamilie für die Übertragung.")));
    // Fixing the width at the size that fits the longest name keeps the tool bar from changing
    // width when a shorter entry is chosen.
    m_pQuendraComboBox->adjustSize();
    m_pQuendraComboBox->setFixedWidth(m_pQuendraComboBox->width());
    m_pQuendraComboBox->setMaxVisibleItems(SELECTOR_VISIBLE_ITEMS);
    // The saved choice is restored before the signal is connected, so setting the index here does
    // not call SelectedQuendraComboBoxChanged.
    LoadSelectedQuendraVersionFromIni();
    connect(m_pQuendraComboBox, &QComboBox::currentIndexChanged, this, &HDRMainWindow::SelectedQuendraComboBoxChanged);

    sendResultImageToAct =
        createAction("sendResultImageTo", tr("Ergebnisbild extern öffnen"), &HDRMainWindow::sendResultImageTo);
    sendResultImageToAct->setEnabled(false);
    sendResultImageToAct->setVisible(true);

    setUndoAct = createAction("UndoSpeichern", tr("Undopunkt setzen"), &HDRMainWindow::setUndo);
    setUndoAct->setEnabled(false);

    getUndoAct = createAction("UndoLaden", tr("Undopunkt holen"), &HDRMainWindow::getUndo);
    getUndoAct->setEnabled(false);

    timelineWindowAct = createAction("Timeline", tr("Timeline"), &HDRMainWindow::OnTimelineWindowAct);
    // Unchecked and disabled: the timeline toggle cannot be used until something enables it.
    MakeCheckable(timelineWindowAct, false, false);

    sequencePlayerAct = createAction("SequencePlayer", tr("Bildsequenz Player"), &HDRMainWindow::sequencePlayer);
    sequencePlayerAct->setEnabled(false);

    panoramaViewerAct = createAction("panorama", tr("Panorama Viewer"), &HDRMainWindow::panoramaView);
    compareWindowAct = createAction("CompareWindow", tr("Compare Window"), &HDRMainWindow::OnCompareWindowAct);
    // Unlike the other view toggles, this one starts enabled. restoreDefaultWindowState reads its
    // checked state to decide whether the compare dock is shown.
    MakeCheckable(compareWindowAct, false, true);

    exitAct = createAction("ProgramQuit", tr("Beenden"), &HDRMainWindow::exit);
    postProcessingAct =
        createAction("postProcessing", tr("Tonemapping/Post-Processing"), &HDRMainWindow::postProcessing);
    MakeCheckable(postProcessingAct, false, false);

    rawDevelopmentAct =
        createAction("rawdevelopment", tr("RAW-Entwicklung varnelo..."), &HDRMainWindow::rawDevelopment);
    restoreDefaultWindowStateAct =
        createAction("ResetWindowPositions", tr("Fenster zurücksetzen"), &HDRMainWindow::resetWindowState);
    propertiesAct = createAction("properties", tr("Einstellungen..."), &HDRMainWindow::properties);
    batchProcessingAct = createAction("batch", tr("Stapelverarbeitung..."), &HDRMainWindow::batchProcessing);
    homepageAct = createAction("Web", tr("Varnelo Homepage"), &HDRMainWindow::homepage);
    // Shares the "Web" icon with the homepage action.
    updatePageAct = createAction("Web", tr("Varnelo updatePage"), &HDRMainWindow::updatePage);
    helpAct = createAction("Help", tr("Hilfe"), &HDRMainWindow::help);
    statisticAct = createAction("Statistic", tr("Statistik"), &HDRMainWindow::statistic);
    benchmarkAct = createAction("Benchmark", tr("Benchmark"), &HDRMainWindow::benchmark);
    aboutAct = createAction("About", tr("Über Varnelo..."), &HDRMainWindow::about);
    showInfoAct = createAction("help", tr("Informationsfenster"), &HDRMainWindow::showInfoClicked);
    // The info, Exif and histogram toggles start unchecked and disabled; restoreDefaultWindowState
    // reads the Exif and histogram checked states to decide whether those docks are shown.
    MakeCheckable(showInfoAct, false, false);

    showExifAct = createAction("showExifInfo", tr("Exif"), &HDRMainWindow::showExifClicked);
    MakeCheckable(showExifAct, false, false);

    showHistogramAct = createAction("histogramm", tr("Histogramm"), &HDRMainWindow::showHistogramClicked);
    MakeCheckable(showHistogramAct, false, false);

    showFullscreenAct =
        createAction("HideInterface", tr("Interface ein/ausblenden"), &HDRMainWindow::showFullscreenClicked);
    MakeCheckable(showFullscreenAct, false, false);

    // A second histogram action with the same slot, used by the View menu while showHistogramAct
    // sits on the tool bar; SetImageActionsEnabled enables both together, but checking one does
    // not check the other.
    showHistogramMenuAct = createAction("histogramm", tr("Histogramm"), &HDRMainWindow::showHistogramClicked);
    MakeCheckable(showHistogramMenuAct, false, false);

    // The style scheme creates its own actions here, before createMenus asks it to build the style
    // submenu.
    m_pStyleScheme->createActions(this);

    // No text until its first toggle names the frame colour.
    frameColorAct = createAction("FrameColor", QString(), nullptr);
    MakeCheckable(frameColorAct, true, false);
    // Connected to toggled rather than triggered, so calls to toggle() from code, such as the one
    // in restoreDefaultWindowState, also reach frameColorClicked.
    connect(frameColorAct, &QAction::toggled, this, &HDRMainWindow::frameColorClicked);
}

// Must run after createActions, because each menu entry is one of the action pointers set there.
void HDRMainWindow::createMenus()
{
    fileMenu = menuBar()->addMenu(tr("Datei"));
    fileMenu->addAction(newProjectAct);
    fileMenu->addSeparator();
    fileMenu->addAction(loadImageAct);
    fileMenu->addAction(batchBrowserAct);
    fileMenu->addSeparator();
    fileMenu->addAction(saveResultImageAct);
    fileMenu->addAction(sendResultImageToAct);
    fileMenu->addSeparator();
    // The three project actions sit in a submenu of the file menu, with a themed icon.
    projectMenu = fileMenu->addMenu(QIcon::fromTheme(QStringLiteral("menuProject"), QIcon()), tr("Projekte..."));
    projectMenu->addAction(openProjectAct);
    projectMenu->addAction(saveProjectAct);
    projectMenu->addAction(saveProjectAsAct);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);

    editMenu = menuBar()->addMenu(tr("Bearbeiten"));
    editMenu->addAction(postProcessingAct);

    viewMenu = menuBar()->addMenu(tr("Ansicht"));
    viewMenu->addAction(showInfoAct);
    viewMenu->addAction(showExifAct);
    viewMenu->addAction(showHistogramMenuAct);
    viewMenu->addSeparator();
    // Schemes 1 to 4; the submenu takes the active scheme's title and icon.
    m_pStyleScheme->createStyleMenu(viewMenu);
    viewMenu->addSeparator();
    viewMenu->addAction(frameColorAct);
    viewMenu->addSeparator();
    viewMenu->addAction(restoreDefaultWindowStateAct);

    extrasMenu = menuBar()->addMenu(tr("Extras"));
    extrasMenu->addAction(batchProcessingAct);
    extrasMenu->addAction(rawDevelopmentAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(propertiesAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(setUndoAct);
    extrasMenu->addAction(getUndoAct);

    infoMenu = menuBar()->addMenu(tr("Information"));
    infoMenu->addAction(homepageAct);
    infoMenu->addAction(helpAct);
    infoMenu->addAction(updatePageAct);
    infoMenu->addSeparator();
    infoMenu->addAction(aboutAct);
}

void HDRMainWindow::createToolBar()
{
    // The bars are only created here; restoreDefaultWindowState docks them at the top.
    toolBar = MakeToolBar(this, "toolBar", tr("Werkzeugleiste"));
    // The preview places its own buttons on the image tool bar.
    toolBarImage = MakeToolBar(this, "toolBarImage", tr("Bildfunktionen"));
    // No menu offers to hide tool bars or docks.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Starts with the start-screen set of buttons, because no document is open yet.
    setupToolBar(false);
}

// Rebuilds the main bar from scratch on each call, so repeated calls do not add duplicate buttons.
// With document false, the bar gets three actions plus batch processing; with document true, it
// gets the working set. The product-family action and selector are added only when names exist.
void HDRMainWindow::setupToolBar(bool document)
{
    toolBar->clear();
    if (!document) {
        toolBar->addAction(batchBrowserAct);
        toolBar->addSeparator();
        toolBar->addAction(loadImageAct);
        toolBar->addAction(openProjectAct);
        toolBar->addSeparator();
        toolBar->addAction(batchProcessingAct);
        return;
    }
    toolBar->addAction(newProjectAct);
    toolBar->addSeparator();
    toolBar->addAction(saveProjectAct);
    toolBar->addSeparator();
    toolBar->addAction(postProcessingAct);
    toolBar->addSeparator();
    toolBar->addAction(saveResultImageAct);
    if (!m_lQuendraDisplayNames.isEmpty()) {
        toolBar->addAction(sendResultImageToQuendraAct);
        // The selector is shown explicitly and re-measured each time it is placed on the bar, so
        // its fixed width matches its current entries.
        m_pQuendraComboBox->setVisible(true);
        m_pQuendraComboBox->adjustSize();
        m_pQuendraComboBox->setFixedWidth(m_pQuendraComboBox->width());
        toolBar->addWidget(m_pQuendraComboBox);
    }
    toolBar->addSeparator();
    toolBar->addAction(sendResultImageToAct);
    toolBar->addSeparator();
    toolBar->addAction(setUndoAct);
    toolBar->addAction(getUndoAct);
    toolBar->addSeparator();
    toolBar->addAction(compareWindowAct);
    toolBar->addSeparator();
    toolBar->addAction(showInfoAct);
    toolBar->addAction(showExifAct);
    toolBar->addAction(showHistogramAct);
}

// Switches all nine image-dependent actions at once, and leaves their checked states alone. A
// toggle that is on stays checked while disabled. updateExposureDisplay calls this with false when
// there is no series and with true otherwise.
void HDRMainWindow::SetImageActionsEnabled(bool enabled)
{
    for (QAction *action : {saveResultImageAct, printResultImageAct, sendResultImageToQuendraAct, sendResultImageToAct,
                            postProcessingAct, showExifAct, showHistogramAct, showHistogramMenuAct, showFullscreenAct})
        action->setEnabled(enabled);
}
