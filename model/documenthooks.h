#pragma once
// What the model needs of the open document that only the main window knows:
// the main window implements this interface and registers itself; tests
// register fakes. Without a registration the model talks to
// CDefaultDocumentHooks, which gives the main window's start state and does
// nothing. Later parts of the model add their hooks here, each with its
// default.
//
// Calls may come from worker threads (renders in jobs, data-file jobs), so an
// implementation must accept them from any thread.

#include <QImage>
#include <QPixmap>

class IDocumentHooks
{
public:
    virtual ~IDocumentHooks() = default;

    // ---- Display --------------------------------------------------------------
    // The pixmap of image, made in the GUI thread whichever thread asks (a
    // QPixmap may only be built there). The image's pixels must stay valid
    // until the call returns; the pixmap does not refer to them.
    virtual QPixmap CreatePixmap(const QImage &image) = 0;
    // The options window's box "HDR-Gamma in der Bildanzeige".
    virtual bool IsGammaViewChecked() const = 0;

    // ---- Project data files -----------------------------------------------------
    // Flags of the buffer-compression transform for the project's picture data
    // files (the project key "SaveMode"); must not change while data-file jobs
    // run.
    virtual int GetSaveMode() const = 0;

    // ---- Full-size chain run ------------------------------------------------------
    // These come from whichever thread runs the chain (the batch window's
    // processing thread too); the main window queues them to the GUI thread.
    // Their bodies here are the start state without a main window.

    // A full-size run changed the document: enable "Projekt speichern", add 1
    // to the change counter, unselect the timeline above 2, update the title.
    virtual void MarkDocumentChanged() {}
    // Offers a value to the usage statistics (which keep the largest).
    virtual void HandleStatisticValue(const QString &key, int value)
    {
        (void)key;
        (void)value;
    }
    // After a cancelled run: the preview's refresh button enabled, and its
    // next automatic disabling ignored.
    virtual void EnablePreviewRefresh() {}
    // No memory for a picture the program cannot do without: the critical
    // box "Kritischer Fehler", then the end of the program with exit code -1.
    // Here without a window: the text on the log, then the exit. Returns only
    // from a test's fake.
    virtual void FatalOutOfMemory();

    // The registered hooks, or the defaults. Null unregisters; the registered
    // object must outlive its registration.
    static IDocumentHooks &Current();
    static void SetCurrent(IDocumentHooks *hooks);
};

// The main window's start state: no gamma view, save mode 8. Pixmaps are made
// only in the application's GUI thread; any other thread, or a process
// without a GUI application, gets a null pixmap.
class CDefaultDocumentHooks : public IDocumentHooks
{
public:
    static constexpr int START_SAVE_MODE = 8;

    QPixmap CreatePixmap(const QImage &image) override;
    bool IsGammaViewChecked() const override;
    int GetSaveMode() const override;
};
