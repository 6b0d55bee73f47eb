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
