#pragma once
// Reads a list of picture files with FreeImage on several threads at once, or
// only checks that each is a picture FreeImage can read. One CLoadThread per
// file; waves of at most m_iConcurrency threads; results in queue order. For
// a camera RAW file the loader also measures the mean luminance of its
// embedded preview.

#include "model/picturefile.h"
#include "model/publishedthread.h"

#include <FreeImage.h>
#include <QHash>
#include <QString>
#include <QThread>
#include <QVector>

#include <sys/types.h>

// While one lives, the loader's check pass opens each file in full in its
// one decoder start and keeps the read for the loader's load of the same
// file: a file checked and then opened starts the decoder once. The load
// takes a kept read only while the file is as it was before the check read
// it (device, inode, size, modification and change times); a changed file
// is read again. Reads not taken are given back when it ends. Made by the
// caller that runs the check pass and the load one after the other; one at
// a time.
class CCheckedOpenings
{
public:
    CCheckedOpenings();
    ~CCheckedOpenings();
    CCheckedOpenings(const CCheckedOpenings &) = delete;
    CCheckedOpenings &operator=(const CCheckedOpenings &) = delete;

    // What tells a changed file from an unchanged one; all zero for a file
    // that cannot be examined.
    struct SStamp
    {
        dev_t m_Device = 0;
        ino_t m_Inode = 0;
        off_t m_iSize = 0;
        int64_t m_iModified = 0; // nanoseconds
        int64_t m_iChanged = 0;  // nanoseconds
        bool m_bValid = false;

        static SStamp Of(const QString &path);
        bool operator==(const SStamp &other) const = default;
    };

    static bool Active();
    // Keeps the read of a file stamped before the read; gives it back at
    // once when none is active.
    static void Keep(const QString &path, const SStamp &stamp, const CPictureFile::SRead &read);
    // The kept read of the file when the file is unchanged; false (the kept
    // read given back) otherwise.
    static bool Take(const QString &path, CPictureFile::SRead *read);

private:
    struct SKept
    {
        SStamp m_Stamp;
        CPictureFile::SRead m_Read;
    };
    QHash<QString, SKept> m_Kept;
    // False for one made while another was active: it keeps nothing.
    bool m_bCurrent = false;
};

class CLoadThread : public CPublishedThread
{
    Q_OBJECT

public:
    CLoadThread(const QString &path, bool load);
    ~CLoadThread() override;

    // The mean luminance of a RAW file's embedded preview; -1 when the
    // preview is missing, empty or cannot be converted.
    static float MeasurePreviewLuminance(FIBITMAP *preview);

    QString m_strPath;
    bool m_bLoad;
    FIBITMAP *m_pBitmap = nullptr;
    // The format the file was read in; FIF_UNKNOWN when it was not.
    FREE_IMAGE_FORMAT m_eFormat = FIF_UNKNOWN;
    float m_fPreviewLuminance = -1.0f;

protected:
    void run() override;

private:
    void Read();
    // The check mode: the format only.
    void Check();
    // The check mode while CCheckedOpenings keeps reads: the file opened in
    // full in the check's one decoder start, its read kept for the load.
    void CheckByOpening();
    // Identifies and decodes the file in one decoder start (JPEG accurate and
    // turned by its Exif orientation, RAW developed by default); a RAW
    // file's preview is measured afterwards.
    void LoadPicture();
    // The decoded bitmap; reports a file the decoder refused or could not
    // survive as not a picture, and warns of a damaged one that still
    // decoded.
    FIBITMAP *Accept(const CPictureFile::SRead &read) const;
    void ReportNotAPicture() const;
};

class CImageLoader
{
public:
    // The entry of a readable file in check mode. Not a bitmap: never unload
    // it.
    static FIBITMAP *const CHECK_MARKER;

    CImageLoader();
    ~CImageLoader();
    CImageLoader(const CImageLoader &) = delete;
    CImageLoader &operator=(const CImageLoader &) = delete;

    // Queues a file; load false only checks it. Nothing starts yet.
    void Enqueue(const QString &path, bool load);
    // Runs the whole queue in waves and returns when every thread has
    // finished; the results are appended in queue order and the queue is
    // emptied.
    void Load();
    // Runs the first thread that has not started and appends its results.
    // Call only when HasNext() is true.
    void LoadNext();
    bool HasNext() const;
    bool AllFinished() const;
    // Reports the share of finished (or removed) queue entries in category 1.
    void UpdateProgressBar() const;
    void DestroyThreads();

    int m_iConcurrency;
    QVector<CLoadThread *> m_vecThreads;
    // Loaded bitmaps or null; CHECK_MARKER or null in check mode. Their
    // pixels are the decoder's answer, shown in place: the caller gives
    // each back with CPictureFile::Unload.
    QVector<FIBITMAP *> m_vecBitmaps;
    QVector<float> m_vecPreviewLuminance;
    QVector<FREE_IMAGE_FORMAT> m_vecFormats;

private:
    static bool NotStarted(const CLoadThread *thread);
    void OpenProgress() const;
    // An error when files are queued and the picture decoder is missing.
    void ReportMissingDecoder() const;
    void ReportStart(const CLoadThread *thread) const;
    void AppendResults(const CLoadThread *thread);
};
