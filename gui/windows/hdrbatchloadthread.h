#pragma once
// Decodes one picture file of the batch folder scan through the fenced
// picture decoder: a camera RAW file as its embedded preview, a JPEG in
// FreeImage's fast mode, everything else as it is. The thread touches no
// shared state; the window reads m_pBitmap once finished() has arrived or
// after waiting for the thread.

#include "model/publishedthread.h"

#include <FreeImage.h>
#include <QString>
#include <QVector>

class HDRBatchLoadThread : public CPublishedThread
{
    Q_OBJECT

public:
    explicit HDRBatchLoadThread(const QString &path = QString());
    // Unloads a bitmap nobody took.
    ~HDRBatchLoadThread() override;

    // FreeImage's load flags for the batch: RAW_PREVIEW, JPEG_FAST, else 0.
    static int LoadFlags(FREE_IMAGE_FORMAT format);
    // Unloads the bitmap, if any, and clears it.
    void ReleaseBitmap();
    // Ends a scan's threads: waits for every one that runs, with its signals
    // blocked so that no finished() of it is queued afterwards, unloads the
    // bitmaps nobody took and leaves the thread objects to the event loop
    // to delete. Empties the list.
    static void StopAll(QVector<QThread *> &threads);

    QString m_sFilePath;
    // Null until loaded, and for a file that is no picture the decoder can
    // read whole (unknown, refused, crashed, damaged or vanished).
    FIBITMAP *m_pBitmap = nullptr;
    // The file decoded, but damaged: it was dropped all the same.
    bool m_bDamaged = false;
    // Handed to the picture's preparation; -1, none.
    float m_fPreviewLuminance = -1.0f;

protected:
    void run() override;

private:
    void Load();
};
