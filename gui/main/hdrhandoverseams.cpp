/*
 * Routes the print dialog and the start of other programs through static hooks; a set hook
 * replaces the real call.
 */
#include "gui/main/hdrhandoverseams.h"

#include "platform/opener.h"

#include <QPrintDialog>

HDRHandOverSeams::PrintDialogAnswer HDRHandOverSeams::s_PrintDialog;
HDRHandOverSeams::OpenerAnswer HDRHandOverSeams::s_Opener;

int HDRHandOverSeams::ExecPrintDialog(QPrinter *printer)
{
    // An empty std::function tests false, so the real dialog runs and its exec() result is
    // returned.
    if (s_PrintDialog)
        return s_PrintDialog(printer);
    QPrintDialog dialog(printer);
    return dialog.exec();
}

bool HDRHandOverSeams::OpenWithApplication(const QString &identifier, const QStringList &files)
{
    if (s_Opener)
        return s_Opener(identifier, files);
    return PL_OpenWithApplication(identifier, files);
}
