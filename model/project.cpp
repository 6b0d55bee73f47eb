// The project participant table.

#include "model/project.h"

#include "platform/settingsfile.h"

// A null slot is free; Save and Load skip null slots.
IProject *IProject::s_ppPtr[IProject::MAX_PARTICIPANTS] = {};
bool IProject::s_bSaving = false;
bool IProject::s_bLoading = false;

IProject::IProject() : IProject(true)
{
}

IProject::IProject(bool bRegister)
{
    if (!bRegister)
        return;
    // The first free slot is taken, so freed slots are reused and call order follows slots, not
    // construction. For example, with slots 0 and 1 taken and slot 0 freed, the next participant
    // lands in slot 0 and runs first.
    for (IProject *&slot : s_ppPtr) {
        if (!slot) {
            slot = this;
            return;
        }
    }
}

IProject::~IProject()
{
    for (IProject *&slot : s_ppPtr) {
        // Clearing only the first match is enough because the constructor enters an object at most
        // once.
        if (slot == this) {
            slot = nullptr;
            return;
        }
    }
}

bool IProject::Save(QSettings &settings, const QString &folder)
{
    s_bSaving = true;
    bool bSaved = true;
    // A failure only clears bSaved and never stops the loop.
    for (const IProject *participant : s_ppPtr)
        if (participant && !participant->SaveProject(settings, folder))
            bSaved = false;
    s_bSaving = false;
    return bSaved;
}

void IProject::Load(QSettings &settings, const QString &folder)
{
    s_bLoading = true;
    for (IProject *participant : s_ppPtr)
        if (participant)
            participant->LoadProject(settings, folder);
    s_bLoading = false;
}

std::unique_ptr<QSettings> IProject::OpenSettingsFile(const QString &path)
{
    return PL_ReadSettingsFile(path, SETTINGS_FILE_LIMIT);
}
