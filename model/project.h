#pragma once
// The participants of a project file: every object that writes and reads its
// own keys (the series and the docks) derives from IProject, and its IProject
// constructor enters it into a table of 8 slots. Save and Load hand the same
// settings and data folder to every participant in slot order.
//
// The table has no lock: participants register and unregister in the thread
// that builds or deletes them, never while a project is saved or loaded.

#include "platform/settingsfile.h"

#include <QSettings>
#include <QString>

#include <memory>

class IProject
{
public:
    static constexpr int MAX_PARTICIPANTS = 8;

    // Takes the first free slot; with all slots taken the object stays
    // unregistered, without a report.
    IProject();
    // Frees the object's slot; an unregistered object changes nothing.
    virtual ~IProject();
    IProject(const IProject &) = delete;
    IProject &operator=(const IProject &) = delete;

    // Each participant writes or reads its keys (and its files in folder) and
    // reports its own failures; a save tells whether all of it was written.
    virtual bool SaveProject(QSettings &settings, const QString &folder) const = 0;
    virtual void LoadProject(QSettings &settings, const QString &folder) = 0;

    // SaveProject / LoadProject of every registered participant, slot 0 first,
    // with s_bSaving / s_bLoading set while they run. Save is true when every
    // participant wrote all it had to (all are asked whatever one reports).
    static bool Save(QSettings &settings, const QString &folder);
    static void Load(QSettings &settings, const QString &folder);

    // The largest INI file of a project (the project file, "timeline.ini",
    // an undo point's "datetime.ini") that is read; its preset copies have
    // the presets' own limit.
    static constexpr qint64 SETTINGS_FILE_LIMIT = PL_SETTINGS_FILE_LIMIT;
    // A project's INI file for reading, or null when it is no regular file
    // of at most SETTINGS_FILE_LIMIT bytes: a pipe would hold the reader for
    // good and a huge file exhausts memory, so neither is opened.
    static std::unique_ptr<QSettings> OpenSettingsFile(const QString &path);

    static IProject *s_ppPtr[MAX_PARTICIPANTS];
    static bool s_bSaving;
    static bool s_bLoading;

protected:
    // bRegister false: an object that takes part in no project (the batch
    // window's series).
    explicit IProject(bool bRegister);
};
