// Main window: its layout between runs ("window.ini"), the last dialog folder
// ("lastsaveformat.ini"), the keyboard shortcuts of the bundle and the
// texture files of the post-processing operators.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/ShortcutHelper.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/texturefiles.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

QString WindowIniPath()
{
    return PL_UserDataFolder() + QStringLiteral("/window.ini");
}

// Names the same file as LastSaveFormatPath in the save code, so the folder keys such as
// "lastDialogPath" and the "lastSavedFormat" index live side by side in one INI, and each write
// here rewrites that shared file.
QString FolderIniPath()
{
    return PL_UserDataFolder() + QStringLiteral("/lastsaveformat.ini");
}

// The INI writer replaces the file through a temporary copy; a failure
// leaves the old file and is logged.
void SyncAndReport(CSettingsFile &settings, const char *what)
{
    // The "what" text only names the file in the log; the path printed comes from the settings
    // object itself.
    if (settings.Sync() != QSettings::NoError)
        PL_Log("%s could not be written: %s", what, qPrintable(settings.Path()));
}

// A stored dock size only when both halves are there and fit a widget.
bool ReadSize(const QSettings &settings, const QString &group, QSize &size)
{
    // Keys take the form "<group>/width", e.g. "infodock/width", matching what
    // persistentWindowState writes.
    const QString w = group + QStringLiteral("/width");
    const QString h = group + QStringLiteral("/height");
    if (!settings.contains(w) || !settings.contains(h))
        return false;
    const uint width = settings.value(w).toUInt();
    const uint height = settings.value(h).toUInt();
    // Clamping before the cast keeps an oversized stored number from wrapping to a negative int; a
    // stored 4000000000 becomes QWIDGETSIZE_MAX.
    constexpr uint LIMIT = QWIDGETSIZE_MAX;
    size = QSize(static_cast<int>(std::min(width, LIMIT)), static_cast<int>(std::min(height, LIMIT)));
    return true;
}

// An absent key leaves the action's current check state untouched rather than unchecking it.
void ReadChecked(const QSettings &settings, const char *key, QAction *action)
{
    if (settings.contains(QLatin1String(key)))
        action->setChecked(settings.value(QLatin1String(key)).toBool());
}

// Geometry is restored before the dock layout, and the dock sizes after it. Version 0 here must
// match the saveState(0) on the save side, or restoreState ignores the stored layout.
void RestoreWindowState(HDRMainWindow &window, const QSettings &settings)
{
    if (settings.contains(QStringLiteral("window/geometry")))
        window.restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    if (settings.contains(QStringLiteral("window/state")))
        window.restoreState(settings.value(QStringLiteral("window/state")).toByteArray(), 0);
    QSize size;
    if (ReadSize(settings, QStringLiteral("presetsdock"), size))
        window.m_pPresetsDockWidget->resize(size);
    ReadChecked(settings, "infoact/checked", window.showInfoAct);
    if (ReadSize(settings, QStringLiteral("infodock"), size))
        window.m_pInfoDockWidget->resize(size);
    ReadChecked(settings, "exifact/checked", window.showExifAct);
    // One stored value drives both the toolbar and the menu action; only the toolbar action's
    // state is saved.
    if (settings.contains(QStringLiteral("histogramact/checked"))) {
        const bool checked = settings.value(QStringLiteral("histogramact/checked")).toBool();
        window.showHistogramAct->setChecked(checked);
        window.showHistogramMenuAct->setChecked(checked);
    }
    // The state is changed through toggle() and only when the stored value differs from the
    // current one, so an equal value triggers nothing.
    if (settings.contains(QStringLiteral("framecoloract/checked")) &&
        settings.value(QStringLiteral("framecoloract/checked")).toBool() != window.frameColorAct->isChecked())
        window.frameColorAct->toggle();
    if (settings.contains(QStringLiteral("imagepreview/additional/checked")))
        window.m_pImagePreview->ExtraFunctionsButton()->setChecked(
            settings.value(QStringLiteral("imagepreview/additional/checked")).toBool());
    ReadChecked(settings, "comparewindowact/checked", window.compareWindowAct);
    ReadChecked(settings, "timelinewindowact/checked", window.timelineWindowAct);
}


} // namespace

// With save true, every key is written and synced in one pass. Otherwise the stored state is read
// back and the info docks are shown to match the actions.
void HDRMainWindow::persistentWindowState(bool save)
{
    if (save) {
        const std::unique_ptr<CSettingsFile> file = PL_WriteSettingsFileWithRoom(WindowIniPath());
        CSettingsFile &settings = *file;
        settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
        settings.setValue(QStringLiteral("window/state"), saveState(0));
        settings.setValue(QStringLiteral("presetsdock/width"), m_pPresetsDockWidget->width());
        settings.setValue(QStringLiteral("presetsdock/height"), m_pPresetsDockWidget->height());
        settings.setValue(QStringLiteral("infoact/checked"), showInfoAct->isChecked());
        settings.setValue(QStringLiteral("infodock/width"), m_pInfoDockWidget->width());
        settings.setValue(QStringLiteral("infodock/height"), m_pInfoDockWidget->height());
        settings.setValue(QStringLiteral("exifact/checked"), showExifAct->isChecked());
        settings.setValue(QStringLiteral("histogramact/checked"), showHistogramAct->isChecked());
        settings.setValue(QStringLiteral("framecoloract/checked"), frameColorAct->isChecked());
        settings.setValue(QStringLiteral("imagepreview/additional/checked"),
                          m_pImagePreview->ExtraFunctionsButton()->isChecked());
        settings.setValue(QStringLiteral("comparewindowact/checked"), compareWindowAct->isChecked());
        settings.setValue(QStringLiteral("timelinewindowact/checked"), timelineWindowAct->isChecked());
        SyncAndReport(settings, "window.ini");
        return;
    }

    // Without a readable file nothing is restored; the info docks still follow their action.
    if (const std::unique_ptr<QSettings> file = PL_ReadSettingsFile(WindowIniPath()))
        RestoreWindowState(*this, *file);
    // With the info action enabled, the info dock follows its check and the start dock hides. With
    // it disabled, the info dock hides and the start dock shows.
    m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
    m_pInfoDockWidgetStart->setVisible(!showInfoAct->isEnabled());
}

// Empty when the INI cannot be read or the key is missing; ChooseResultPath in the save code
// treats empty as no remembered folder.
QString HDRMainWindow::pathfromFolderSettings(const QString &key) const
{
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(FolderIniPath());
    return settings ? settings->value(key).toString() : QString();
}

// Backslashes become slashes first so that lastIndexOf finds the folder split in either style.
// With toFolder, "C:\pics\a.jpg" is stored as "C:/pics"; a path without any slash is stored whole.
void HDRMainWindow::pathToFolderSettings(const QString &path, const QString &key, bool toFolder)
{
    QString stored = path;
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = stored.lastIndexOf(QLatin1Char('/'));
    if (toFolder && slash >= 0)
        stored.truncate(slash);
    // A longer path (typed into a file dialog) names no folder the system
    // opens; kept, it could make the file too large to be read.
    if (QFile::encodeName(stored).size() >= PATH_MAX) {
        PL_Log("Folder path too long to be kept: %s", qPrintable(stored.left(80)));
        return;
    }
    // The user data folder is created first so the INI has a folder to be written into.
    QDir().mkpath(PL_UserDataFolder());
    const std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFileWithRoom(FolderIniPath());
    settings->setValue(key, stored);
    SyncAndReport(*settings, "lastsaveformat.ini");
}

// The helper exists only for this call. Each SetCategory selects where the following names are
// looked up. "PaintToolBar" is selected with nothing read from it.
void HDRMainWindow::createShortcuts()
{
    m_pShortcutHelper = new CShortcutHelper(CShortcutHelper::DefaultPath());
    m_pShortcutHelper->SetCategory(QStringLiteral("Menu"));
    const std::pair<QAction *, const char *> menu[] = {
        {newProjectAct, "newProjectAct"},
        {openProjectAct, "openProjectAct"},
        {saveProjectAct, "saveProjectAct"},
        {saveProjectAsAct, "saveProjectAsAct"},
        {loadImageAct, "loadImageAct"},
        {saveResultImageAct, "saveResultImageAct"},
        {sendResultImageToAct, "sendResultImageToAct"},
        {setUndoAct, "setUndoAct"},
        {getUndoAct, "getUndoAct"},
        {exitAct, "exitAct"},
        {postProcessingAct, "postProcessingAct"},
        {rawDevelopmentAct, "rawDevelopmentAct"},
        {restoreDefaultWindowStateAct, "restoreDefaultWindowStateAct"},
        {propertiesAct, "propertiesAct"},
        {batchProcessingAct, "batchProcessingAct"},
        {homepageAct, "homepageAct"},
        {helpAct, "helpAct"},
        {aboutAct, "aboutAct"},
        {showInfoAct, "showInfoAct"},
        {showExifAct, "showExifAct"},
        {showHistogramMenuAct, "showHistogramMenuAct"},
        {showFullscreenAct, "showFullscreenAct"},
        {frameColorAct, "frameColorAct"},
    };
    // Each action's name string is the key looked up in the "Menu" category.
    for (const auto &[action, name] : menu)
        setShortcut(action, QLatin1String(name));

    m_pShortcutHelper->SetCategory(QStringLiteral("PaintToolBar"));

    m_pShortcutHelper->SetCategory(QStringLiteral("Other"));
    // CreateShortcut may return null. Then nothing is connected, and the matching zoom member
    // stays null.
    const auto zoom = [this](const char *name, void (HDRImagePreview::*slot)()) {
        QShortcut *shortcut =
            m_pShortcutHelper->CreateShortcut(this, QLatin1String(name), CShortcutHelper::MODIFIER_NONE);
        if (shortcut)
            connect(shortcut, &QShortcut::activated, m_pImagePreview, slot);
        return shortcut;
    };
    m_pZoomInShortcut = zoom("zoomIn", &HDRImagePreview::zoomInClicked);
    m_pZoomOutShortcut = zoom("zoomOut", &HDRImagePreview::zoomOutClicked);
    m_pZoomActualSizeShortcut = zoom("zoomActualSize", &HDRImagePreview::actualSizeClicked);

    // setShortcut uses this helper, so it may only run between its creation and this deletion.
    delete m_pShortcutHelper;
    m_pShortcutHelper = nullptr;
}

void HDRMainWindow::setShortcut(QAction *action, const QString &name)
{
    // An empty sequence means nothing is stored for the name; the action then keeps whatever
    // shortcut it already had.
    const QKeySequence sequence = m_pShortcutHelper->GetShortcut(name, CShortcutHelper::MODIFIER_NONE);
    if (!sequence.isEmpty())
        action->setShortcut(sequence);
}

void HDRMainWindow::LoadAllTextures()
{
    MP_UI_SetTextureNeeded(2, 1);
    MP_UI_SetTextureNeeded(3, 1);
    // Only entries flagged for start-up are read here, and LoadTexture still skips any of them
    // whose slot is not marked as needed.
    for (const STextureFile &file : CTextureFiles::Table())
        if (file.m_bStartUp)
            LoadTexture(file.m_strName, file.m_iSlot, file.m_iWidth, file.m_iHeight, CTextureFiles::BYTES_PER_PIXEL, 0);
    // "%g" is the standard stream's default formatting of a double.
    PL_Log("Texture Memory: %g MB", MP_UI_GetTextureMemory() / 1048576.0);
    // The other slots are read when a kernel first needs them.
    CTextureFiles::RegisterLoader();
}

// The file path is built from the name by CTextureFiles::Path, and the remaining arguments pass
// through to the reader unchanged.
void HDRMainWindow::LoadTexture(const QString &name, int slot, int width, int height, int bytesPerPixel, int type)
{
    if (!MP_UI_GetTextureNeeded(slot))
        return;
    CTextureFiles::Read(CTextureFiles::Path(name), slot, width, height, bytesPerPixel, type);
}

void HDRMainWindow::FreeAllTextures()
{
    MP_UI_FreeTexturesData();
}

float HDRMainWindow::GetCompressionValue() const
{
    // Without an operator dock, the base class IDocumentHooks supplies the value instead of the
    // sigmoid setting.
    return m_pHDROperatorDock ? m_pHDROperatorDock->GetSigmoidValue() : IDocumentHooks::GetCompressionValue();
}
