#include "gui/main/hdrsavepath.h"

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("HDRMainWindow", text);
}

} // namespace

QString HDRChooseSavePath(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                          QString *selectedFilter, const FinalSavePath &finalPath, const MaySavePath &mayWrite)
{
    QString proposal = start;
    for (;;) {
        const QString name = HDRDialogSeams::GetSaveFileName(parent, caption, proposal, filter, selectedFilter,
                                                             QFileDialog::DontConfirmOverwrite);
        if (name.isEmpty())
            return name;
        const QString path = finalPath(name, selectedFilter ? *selectedFilter : QString());
        if (mayWrite(path))
            return path;
        // "Nein": back to the dialog with the refused name.
        proposal = path;
    }
}

bool HDRMayReplaceFile(QWidget *parent, const QString &path)
{
    const QFileInfo target(path);
    if (!target.exists() || target.isDir())
        return true;
    HDRMessageBox box(parent, QMessageBox::Warning, Tr("Warnung"),
                      Tr("„%1“ ist bereits vorhanden. Ersetzen?").arg(target.fileName()), Tr("Ja"), Tr("Nein"));
    HDRDialogSeams::Exec(box);
    return box.YesClicked();
}
