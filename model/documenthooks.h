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
#include <QSize>
#include <QString>

class IDocumentHooks
{
public:
    virtual ~IDocumentHooks() = default;

    // ---- Cancelled chain run ------------------------------------------------------
    // The preview's refresh button enabled, and its next automatic disabling
    // ignored. May come from the batch window's thread; the window queues it.
    virtual void EnablePreviewRefresh() {}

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

    // ---- Document state a merge touches ------------------------------------------
    // Each has a do-nothing default, so a window or fake overrides only what it
    // shows. The "Projekt speichern" action.
    virtual void EnableSaveProjectAction() {}
    // Counts one more change of the document; returns the new count.
    virtual int IncrementChangeCounter() { return 0; }
    // Unselects every undo point of the timeline.
    virtual void SetAllUndoPointsUnselected() {}
    virtual void UpdateWindowTitle() {}
    // One change of the document: the save action on, the counter up, the
    // timeline unselected from the third change on, the title anew.
    void MarkDocumentChanged();
    // True while the post-processing view is shown; the compare window
    // follows the merge only in the HDR view.
    virtual bool IsPostProcessingDockVisible() const { return false; }
    virtual void UpdateCompareWindow() {}
    // The HDR operator dock's "Kompression" slider, relative 0..1.
    virtual float GetCompressionValue() const { return 0.5f; }

    // ---- Preview ---------------------------------------------------------------------
    // The preview's scroll area; an empty size while there is no preview.
    virtual QSize GetPreviewScrollAreaSize() const { return QSize(); }

    // ---- Usage statistics ---------------------------------------------------------------
    // Records a usage value when the program keeps statistics.
    virtual void HandleStatisticValue(const QString &key, int value)
    {
        (void)key;
        (void)value;
    }

    // ---- Fatal failure ------------------------------------------------------------------
    // No memory for the merged picture: the main window shows its critical
    // box and ends the process with -1 (the default writes the message and
    // ends it). A hook that returns (a test's fake) makes the merge stop
    // without a result.
    virtual void FatalOutOfMemory(const QString &title, const QString &text);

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
