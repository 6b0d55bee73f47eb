// One batch load thread.

#include "gui/windows/hdrbatchloadthread.h"

#include "model/picturefile.h"

HDRBatchLoadThread::HDRBatchLoadThread(const QString &path) : m_sFilePath(path) {}

HDRBatchLoadThread::~HDRBatchLoadThread()
{
    ReleaseBitmap();
}

// RAW files decode only their embedded preview and JPEGs in fast mode; other formats use the
// default flags.
int HDRBatchLoadThread::LoadFlags(FREE_IMAGE_FORMAT format)
{
    if (format == FIF_RAW)
        return RAW_PREVIEW;
    if (format == FIF_JPEG)
        return JPEG_FAST;
    return 0;
}

void HDRBatchLoadThread::ReleaseBitmap()
{
    // Calling it again, as the destructor does after StopAll, does nothing.
    if (m_pBitmap)
        FreeImage_Unload(m_pBitmap);
    m_pBitmap = nullptr;
}

// Each entry is cast unchecked, so it must be an HDRBatchLoadThread; the earlier signal-blocking
// state is restored before deletion is queued.
void HDRBatchLoadThread::StopAll(QVector<QThread *> &threads)
{
    for (QThread *thread : std::as_const(threads)) {
        auto *load = static_cast<HDRBatchLoadThread *>(thread);
        const bool blocked = load->blockSignals(true);
        load->WaitForEnd();
        load->ReleaseBitmap();
        load->blockSignals(blocked);
        load->deleteLater();
    }
    threads.clear();
}

// The end is published whether or not a bitmap was loaded.
void HDRBatchLoadThread::run()
{
    Load();
    PublishEnd();
}

void HDRBatchLoadThread::Load()
{
    const CPictureFile::SRead identified = CPictureFile::IdentifyFile(m_sFilePath);
    // An unidentified file leaves the bitmap null without any decoding.
    if (identified.m_eFormat == FIF_UNKNOWN)
        return;
    CPictureFile::SRead read =
        CPictureFile::DecodeFile(m_sFilePath, identified.m_eFormat, LoadFlags(identified.m_eFormat));
    // A damaged file would enter the batch with made-up pixels: it is dropped
    // like an unreadable one, and the scan goes on.
    if (read.m_pBitmap && !read.m_strDamage.isEmpty()) {
        FreeImage_Unload(read.m_pBitmap);
        read.m_pBitmap = nullptr;
        m_bDamaged = true;
    }
    m_pBitmap = read.m_pBitmap;
}
