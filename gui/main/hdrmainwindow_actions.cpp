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

constexpr int TOOL_BAR_ICON_SIZE = 32;
constexpr int SELECTOR_VISIBLE_ITEMS = 30;

void MakeCheckable(QAction *action, bool checked, bool enabled)
{
    action->setCheckable(true);
    action->setChecked(checked);
    action->setEnabled(enabled);
}

QToolBar *MakeToolBar(QMainWindow *window, const char *objectName, const QString &title)
{
    auto *bar = new QToolBar(window);
    bar->setObjectName(QLatin1String(objectName));
    bar->setWindowTitle(title);
    bar->setOrientation(Qt::Horizontal);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(TOOL_BAR_ICON_SIZE, TOOL_BAR_ICON_SIZE));
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    bar->toggleViewAction()->setEnabled(false);
    return bar;
}

} // namespace

QAction *HDRMainWindow::createAction(const char *iconName, const QString &text)
{
    return new QAction(QIcon::fromTheme(QLatin1String(iconName), QIcon()), text, this);
}

void HDRMainWindow::createActions()
{
    newProjectAct = createAction("newProject", tr("Startseite"));
    connect(newProjectAct, &QAction::triggered, this, &HDRMainWindow::newProject);

    openProjectAct = createAction("openProject", tr("Projekt öffnen..."));
    connect(openProjectAct, &QAction::triggered, this, &HDRMainWindow::openProject);

    // Follows the modified state.
    saveProjectAct = createAction("saveProject", tr("Projekt speichern"));
    saveProjectAct->setEnabled(false);
    connect(saveProjectAct, &QAction::triggered, this, &HDRMainWindow::saveProject);

    saveProjectAsAct = createAction("saveProjectAs", tr("Projekt speichern unter..."));
    saveProjectAsAct->setEnabled(false);
    connect(saveProjectAsAct, &QAction::triggered, this, &HDRMainWindow::saveProjectAs);

    loadImageAct = createAction("loadImage", tr("varnelo Einzelbild laden..."));
    connect(loadImageAct, &QAction::triggered, this, &HDRMainWindow::loadImage);

    batchBrowserAct = createAction("batchbrowser", tr("Bilddaten-Browser..."));
    connect(batchBrowserAct, &QAction::triggered, this, &HDRMainWindow::exposureSeriesBrowse);

    saveResultImageAct = createAction("saveResultImage", tr("Ergebnisbild speichern..."));
    saveResultImageAct->setEnabled(false);
    connect(saveResultImageAct, &QAction::triggered, this, &HDRMainWindow::saveResultImage);

    printResultImageAct = createAction("ErgebnisbildDrucken", tr("Ergebnisbild drucken..."));
    printResultImageAct->setEnabled(false);
    connect(printResultImageAct, &QAction::triggered, this, &HDRMainWindow::printResultImage);

    sendResultImageToQuendraAct = createAction(
        "sendResultImageToQuendra",
        HDRToolTipText(tr("Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Quendra'-Produktfamilie.")));
    sendResultImageToQuendraAct->setEnabled(false);
    sendResultImageToQuendraAct->setVisible(true);
    connect(sendResultImageToQuendraAct, &QAction::triggered, this, &HDRMainWindow::sendResultImageToQuendra);

    m_pQuendraComboBox = new QComboBox();
    for (const QString &name : m_lQuendraDisplayNames)
        m_pQuendraComboBox->addItem(name);
    m_pQuendraComboBox->setToolTip(
        HDRToolTipText(tr("Wählen Sie eine Anwendung der 'Quendra'-Produktfamilie für die Übertragung.")));
    m_pQuendraComboBox->adjustSize();
    m_pQuendraComboBox->setFixedWidth(m_pQuendraComboBox->width());
    m_pQuendraComboBox->setMaxVisibleItems(SELECTOR_VISIBLE_ITEMS);
    LoadSelectedQuendraVersionFromIni();
    connect(m_pQuendraComboBox, &QComboBox::currentIndexChanged, this, &HDRMainWindow::SelectedQuendraComboBoxChanged);

    sendResultImageToAct = createAction("sendResultImageTo", tr("Ergebnisbild extern öffnen"));
    sendResultImageToAct->setEnabled(false);
    sendResultImageToAct->setVisible(true);
    connect(sendResultImageToAct, &QAction::triggered, this, &HDRMainWindow::sendResultImageTo);

    setUndoAct = createAction("UndoSpeichern", tr("Undopunkt setzen"));
    setUndoAct->setEnabled(false);
    connect(setUndoAct, &QAction::triggered, this, &HDRMainWindow::setUndo);

    getUndoAct = createAction("UndoLaden", tr("Undopunkt holen"));
    getUndoAct->setEnabled(false);
    connect(getUndoAct, &QAction::triggered, this, &HDRMainWindow::getUndo);

    timelineWindowAct = createAction("Timeline", tr("Timeline"));
    MakeCheckable(timelineWindowAct, false, false);
    connect(timelineWindowAct, &QAction::triggered, this, &HDRMainWindow::OnTimelineWindowAct);

    sequencePlayerAct = createAction("SequencePlayer", tr("Bildsequenz Player"));
    sequencePlayerAct->setEnabled(false);
    connect(sequencePlayerAct, &QAction::triggered, this, &HDRMainWindow::sequencePlayer);

    panoramaViewerAct = createAction("panorama", tr("Panorama Viewer"));
    connect(panoramaViewerAct, &QAction::triggered, this, &HDRMainWindow::panoramaView);

    compareWindowAct = createAction("CompareWindow", tr("Compare Window"));
    MakeCheckable(compareWindowAct, false, true);
    connect(compareWindowAct, &QAction::triggered, this, &HDRMainWindow::OnCompareWindowAct);

    exitAct = createAction("ProgramQuit", tr("Beenden"));
    connect(exitAct, &QAction::triggered, this, &HDRMainWindow::exit);

    postProcessingAct = createAction("postProcessing", tr("Tonemapping/Post-Processing"));
    MakeCheckable(postProcessingAct, false, false);
    connect(postProcessingAct, &QAction::triggered, this, &HDRMainWindow::postProcessing);

    rawDevelopmentAct = createAction("rawdevelopment", tr("RAW-Entwicklung varnelo..."));
    connect(rawDevelopmentAct, &QAction::triggered, this, &HDRMainWindow::rawDevelopment);

    restoreDefaultWindowStateAct = createAction("ResetWindowPositions", tr("Fenster zurücksetzen"));
    connect(restoreDefaultWindowStateAct, &QAction::triggered, this, &HDRMainWindow::resetWindowState);

    propertiesAct = createAction("properties", tr("Einstellungen..."));
    connect(propertiesAct, &QAction::triggered, this, &HDRMainWindow::properties);

    batchProcessingAct = createAction("batch", tr("Stapelverarbeitung..."));
    connect(batchProcessingAct, &QAction::triggered, this, &HDRMainWindow::batchProcessing);

    homepageAct = createAction("Web", tr("Varnelo Homepage"));
    connect(homepageAct, &QAction::triggered, this, &HDRMainWindow::homepage);

    updatePageAct = createAction("Web", tr("Varnelo updatePage"));
    connect(updatePageAct, &QAction::triggered, this, &HDRMainWindow::updatePage);

    helpAct = createAction("Help", tr("Hilfe"));
    connect(helpAct, &QAction::triggered, this, &HDRMainWindow::help);

    statisticAct = createAction("Statistic", tr("Statistik"));
    connect(statisticAct, &QAction::triggered, this, &HDRMainWindow::statistic);

    benchmarkAct = createAction("Benchmark", tr("Benchmark"));
    connect(benchmarkAct, &QAction::triggered, this, &HDRMainWindow::benchmark);

    aboutAct = createAction("About", tr("Über Varnelo..."));
    connect(aboutAct, &QAction::triggered, this, &HDRMainWindow::about);

    showInfoAct = createAction("help", tr("Informationsfenster"));
    MakeCheckable(showInfoAct, false, false);
    connect(showInfoAct, &QAction::triggered, this, &HDRMainWindow::showInfoClicked);

    showExifAct = createAction("showExifInfo", tr("Exif"));
    MakeCheckable(showExifAct, false, false);
    connect(showExifAct, &QAction::triggered, this, &HDRMainWindow::showExifClicked);

    showHistogramAct = createAction("histogramm", tr("Histogramm"));
    MakeCheckable(showHistogramAct, false, false);
    connect(showHistogramAct, &QAction::triggered, this, &HDRMainWindow::showHistogramClicked);

    showFullscreenAct = createAction("HideInterface", tr("Interface ein/ausblenden"));
    MakeCheckable(showFullscreenAct, false, false);
    connect(showFullscreenAct, &QAction::triggered, this, &HDRMainWindow::showFullscreenClicked);

    showHistogramMenuAct = createAction("histogramm", tr("Histogramm"));
    MakeCheckable(showHistogramMenuAct, false, false);
    connect(showHistogramMenuAct, &QAction::triggered, this, &HDRMainWindow::showHistogramClicked);

    m_pStyleScheme->createActions(this);

    // No text until its first toggle names the frame colour.
    frameColorAct = createAction("FrameColor", QString());
    MakeCheckable(frameColorAct, true, false);
    connect(frameColorAct, &QAction::toggled, this, &HDRMainWindow::frameColorClicked);
}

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
    toolBar = MakeToolBar(this, "toolBar", tr("Werkzeugleiste"));
    // The preview places its own buttons on the image tool bar.
    toolBarImage = MakeToolBar(this, "toolBarImage", tr("Bildfunktionen"));
    // No menu offers to hide tool bars or docks.
    setContextMenuPolicy(Qt::NoContextMenu);
    setupToolBar(false);
}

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

void HDRMainWindow::SetImageActionsEnabled(bool enabled)
{
    for (QAction *action : {saveResultImageAct, printResultImageAct, sendResultImageToQuendraAct, sendResultImageToAct,
                            postProcessingAct, showExifAct, showHistogramAct, showHistogramMenuAct, showFullscreenAct})
        action->setEnabled(enabled);
}
