// Main window: handing the result to the family's other applications or to
// the external editor, and printing it. A hand-over saves the result as a
// 16-bit TIFF into a folder of this user and starts the chosen program with it.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "engine/imaging/zoom.h"
#include "engine/kernelthreads.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/main/hdrhandoverseams.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrpixmapcreator.h"
#include "model/exposureseries.h"
#include "model/familyapplications.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/privatefolder.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSettings>

namespace {

const QString SEND_TO_FOLDER = QStringLiteral("VarneloExport");
const QString SELECTED_KEY = QStringLiteral("Selected");

// One PostScript point per device unit, the unit CUPS lays pages out in: the
// picture's margin of 15 units is then about 5 mm beside the printer's own.
constexpr int PRINT_RESOLUTION_DPI = 72;
constexpr int PRINT_MARGIN = 15;

QString SelectedExternalPath()
{
    return PL_UserDataFolder() + QStringLiteral("/selectedexternal.ini");
}

// Removes the hand-over pictures of an earlier run from the folder.
void ClearSendToFolder(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.ti*")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        PL_LogLine("Remove File: " + path.toStdString());
        QFile::remove(path);
    }
}

} // namespace

// ---- The family applications ------------------------------------------------

void HDRMainWindow::LoadAllQuendraIniInformation()
{
    m_lQuendraDisplayNames.clear();
    m_lQuendraApplications.clear();
    for (const SFamilyApplication &application : CFamilyApplications::Find(PL_FamilyFolder())) {
        m_lQuendraDisplayNames.append(application.m_strDisplayName);
        m_lQuendraApplications.append(application.m_strApplication);
    }
    const std::string rule(61, '_');
    PL_LogLine(rule);
    PL_LogLine("Looking for installed Quendra products");
    for (const QString &name : m_lQuendraDisplayNames)
        PL_LogLine(name.toStdString());
    PL_LogLine(rule);
}

void HDRMainWindow::LoadSelectedQuendraVersionFromIni()
{
    if (!m_pQuendraComboBox)
        return;
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(SelectedExternalPath());
    if (!settings || !settings->contains(SELECTED_KEY))
        return;
    const QString selected = settings->value(SELECTED_KEY).toString();
    // The last equal entry wins.
    for (int i = 0; i < m_pQuendraComboBox->count(); ++i)
        if (m_pQuendraComboBox->itemText(i) == selected)
            m_pQuendraComboBox->setCurrentIndex(i);
}

void HDRMainWindow::SaveSelectedQuendraVersionToIni()
{
    if (!m_pQuendraComboBox)
        return;
    const int index = m_pQuendraComboBox->currentIndex();
    if (index < 0 || index >= m_lQuendraDisplayNames.size())
        return;
    QDir().mkpath(PL_UserDataFolder());
    const std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFileWithRoom(SelectedExternalPath());
    settings->setValue(SELECTED_KEY, m_lQuendraDisplayNames.at(index));
    if (settings->Sync() != QSettings::NoError)
        PL_Log("selectedexternal.ini could not be written: %s", qPrintable(SelectedExternalPath()));
}

void HDRMainWindow::SelectedQuendraComboBoxChanged(int)
{
    SaveSelectedQuendraVersionToIni();
}

// ---- Hand-over -----------------------------------------------------------------

void HDRMainWindow::sendResultImageToQuendra()
{
    if (!m_pQuendraComboBox)
        return;
    const int index = m_pQuendraComboBox->currentIndex();
    if (index >= 0 && index < m_lQuendraApplications.size())
        saveResultImageAndSendTo(m_lQuendraApplications.at(index));
}

void HDRMainWindow::sendResultImageTo()
{
    const int index = m_pOptionsWindow->m_iExternalIndex;
    if (index < 0 || index >= HDROptionsWindow::EXTERNAL_COUNT)
        return;
    saveResultImageAndSendTo(m_pOptionsWindow->GetExternal(static_cast<HDROptionsWindow::EExternals>(index)));
}

void HDRMainWindow::saveResultImageAndSendTo(QString bundleId)
{
    int width = 0;
    int height = 0;
    if (!m_pExposureSeries || !GetActualResultBuffer(&width, &height))
        return;
    QString name = m_pExposureSeries->GetMergedFilename(100);
    if (name.isEmpty())
        name = tr("MyImage");

    const QString folder = PL_PrivateFolder(SEND_TO_FOLDER);
    if (folder.isEmpty()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                          SEND_TO_FOLDER + QStringLiteral(": ") + tr("Ordner konnte nicht angelegt werden."),
                          QString(), tr("Ok"));
        HDRDialogSeams::Exec(box);
        return;
    }
    const QString path = folder + name + QStringLiteral(".tiff");
    // The writer reports a failed save; the program is started all the same.
    // Backing out of the preview question hands nothing over and leaves the
    // earlier hand-over pictures where they are.
    const auto clearEarlier = [&folder, &path] {
        ClearSendToFolder(folder);
        if (QFileInfo::exists(path))
            QFile::remove(path);
    };
    if (!saveResultImage(path, true, clearEarlier))
        return;
    const QString nativeId = QDir::toNativeSeparators(bundleId);
    const QString nativePath = QDir::toNativeSeparators(path);
    CountUsage("m_iImagesExported");
    startExternalProgram(nativeId, {nativePath});
}

void HDRMainWindow::startExternalProgram(QString bundleId, QStringList files)
{
    bundleId.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (HDRHandOverSeams::OpenWithApplication(bundleId, files))
        return;
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                      bundleId + QStringLiteral(": ") + tr("App konnte nicht gestartet werden."), QString(), tr("Ok"));
    HDRDialogSeams::Exec(box);
}

// ---- Printing ---------------------------------------------------------------------

QPixmap HDRMainWindow::ResultPixmapForPrint()
{
    // Fetched after the print dialog: its event loop may have run other work.
    int width = 0;
    int height = 0;
    const unsigned short *picture = GetActualResultBuffer(&width, &height);
    if (!picture || width <= 0 || height <= 0)
        return QPixmap();
    // The scratch buffer is the engine's one shared buffer: no engine work
    // may free or reuse it while the picture is converted into it.
    const MP_EngineLock lock;
    auto *argb = static_cast<uint32_t *>(MP_UpdateBuffer(static_cast<int64_t>(width) * height * 4));
    if (!argb)
        return QPixmap();
    MP_UI_ConvertRGB48toARGB8888(width, height, picture, argb);
    QImage image(reinterpret_cast<uchar *>(argb), width, height, static_cast<qsizetype>(width) * 4,
                 QImage::Format_ARGB32);
    HDRPixmapCreator creator(&image);
    return creator.pixmap;
}

void HDRMainWindow::printResultImage()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(PRINT_RESOLUTION_DPI);
    int width = 0;
    int height = 0;
    GetActualResultBuffer(&width, &height);
    if (width > height)
        printer.setPageOrientation(QPageLayout::Landscape);
    if (HDRHandOverSeams::ExecPrintDialog(&printer) != QDialog::Accepted)
        return;

    const QPixmap pixmap = ResultPixmapForPrint();
    if (pixmap.isNull()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Nicht genug Arbeitsspeicher vorhanden."),
                          QString(), tr("Ok"));
        HDRDialogSeams::Exec(box);
        return;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Drucken nicht möglich."), QString(),
                          tr("Ok"));
        HDRDialogSeams::Exec(box);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect viewport = painter.viewport();
    QSize size = pixmap.size();
    size.scale(viewport.size(), Qt::KeepAspectRatio);
    painter.setViewport(viewport.x() + PRINT_MARGIN, viewport.y() + PRINT_MARGIN, size.width() - 2 * PRINT_MARGIN,
                        size.height() - 2 * PRINT_MARGIN);
    painter.setWindow(pixmap.rect());
    painter.drawPixmap(0, 0, pixmap);
    painter.end();
}
