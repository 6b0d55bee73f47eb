// Parallel image loader.

#include "model/imageloader.h"

#include "model/exposure.h"
#include "model/guiwait.h"
#include "model/modelmemory.h"
#include "model/picturefile.h"
#include "model/progressreport.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"

#include "platform/log.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

#include <cstdint>

// A value no allocation returns.
FIBITMAP *const CImageLoader::CHECK_MARKER = reinterpret_cast<FIBITMAP *>(std::uintptr_t(1));

// ---- CCheckedOpenings --------------------------------------------------------------

namespace {

// The active keeper; the load threads keep and take under the lock.
QMutex s_KeptMutex;
// This is set by the first live CCheckedOpenings and cleared by its destructor. Keep and Take
// reach that instance only through this pointer, under s_KeptMutex.
CCheckedOpenings *s_pCheckedOpenings = nullptr;

int64_t nanoseconds(const timespec &time)
{
    // For example, 2 s and 500 ns give 2000000500. Comparing nanoseconds lets a change within the
    // same second still differ.
    return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

CCheckedOpenings::CCheckedOpenings()
{
    QMutexLocker lock(&s_KeptMutex);
    // A second keeper made while one is active keeps m_bCurrent false, so its destructor does
    // nothing.
    if (s_pCheckedOpenings)
        return;
    s_pCheckedOpenings = this;
    m_bCurrent = true;
}

CCheckedOpenings::~CCheckedOpenings()
{
    QHash<QString, SKept> left;
    {
        QMutexLocker lock(&s_KeptMutex);
        if (!m_bCurrent)
            return;
        s_pCheckedOpenings = nullptr;
        // The kept reads are moved out under the lock and unloaded after it is released. Once the
        // pointer is cleared, Keep gives any later read back at once.
        left.swap(m_Kept);
    }
    for (const SKept &kept : std::as_const(left))
        CPictureFile::Unload(kept.m_Read.m_pBitmap);
}

CCheckedOpenings::SStamp CCheckedOpenings::SStamp::Of(const QString &path)
{
    SStamp stamp;
    struct stat info{};
    // A failed stat leaves m_bValid false, and Keep refuses to store a read with such a stamp.
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.m_Device = info.st_dev;
    stamp.m_Inode = info.st_ino;
    stamp.m_iSize = info.st_size;
    stamp.m_iModified = nanoseconds(info.st_mtim);
    stamp.m_iChanged = nanoseconds(info.st_ctim);
    stamp.m_bValid = true;
    return stamp;
}

bool CCheckedOpenings::Active()
{
    QMutexLocker lock(&s_KeptMutex);
    return s_pCheckedOpenings != nullptr;
}

void CCheckedOpenings::Keep(const QString &path, const SStamp &stamp, const CPictureFile::SRead &read)
{
    FIBITMAP *giveBack = read.m_pBitmap;
    {
        QMutexLocker lock(&s_KeptMutex);
        if (s_pCheckedOpenings && stamp.m_bValid) {
            // The same file queued twice: the later read is kept.
            const auto earlier = s_pCheckedOpenings->m_Kept.constFind(path);
            // If the path is already kept, the earlier bitmap is given back. Otherwise giveBack
            // becomes null, because the new read now belongs to the map. With no keeper or an
            // invalid stamp, the new read itself is given back.
            giveBack = earlier != s_pCheckedOpenings->m_Kept.constEnd() ? earlier->m_Read.m_pBitmap : nullptr;
            s_pCheckedOpenings->m_Kept.insert(path, SKept{stamp, read});
        }
    }
    CPictureFile::Unload(giveBack);
}

bool CCheckedOpenings::Take(const QString &path, CPictureFile::SRead *read)
{
    SKept kept;
    {
        QMutexLocker lock(&s_KeptMutex);
        if (!s_pCheckedOpenings)
            return false;
        const auto found = s_pCheckedOpenings->m_Kept.find(path);
        if (found == s_pCheckedOpenings->m_Kept.end())
            return false;
        // The entry leaves the map either way, so each kept read is taken at most once. A second
        // Take of the same path opens the file anew.
        kept = *found;
        s_pCheckedOpenings->m_Kept.erase(found);
    }
    // The file is stamped again outside the lock. Any difference in device, inode, size or either
    // time discards the kept read, and so does a failed stat, since only valid stamps are kept.
    if (SStamp::Of(path) == kept.m_Stamp) {
        *read = kept.m_Read;
        return true;
    }
    CPictureFile::Unload(kept.m_Read.m_pBitmap);
    return false;
}

// ---- CLoadThread -----------------------------------------------------------------

CLoadThread::CLoadThread(const QString &path, bool load) : m_strPath(path), m_bLoad(load) {}

CLoadThread::~CLoadThread() = default;

void CLoadThread::run()
{
    // PublishEnd follows Read so the result fields are complete before it. The loader calls
    // AcquireEnd before reading them.
    Read();
    PublishEnd();
}

void CLoadThread::Read()
{
    if (m_bLoad)
        LoadPicture();
    else
        Check();
}

namespace {

// A missing decoder is reported once by the loader; a cancel needs no report.
bool reportsNotAPicture(CPictureFile::EResult result)
{
    return result != CPictureFile::RESULT_NO_DECODER && result != CPictureFile::RESULT_CANCELLED;
}

} // namespace

void CLoadThread::Check()
{
    if (CCheckedOpenings::Active()) {
        CheckByOpening();
        return;
    }
    // Without a keeper only the format is identified. CHECK_MARKER records a readable file, and no
    // bitmap is held.
    const CPictureFile::SRead identified = CPictureFile::IdentifyFile(m_strPath);
    if (identified.m_eFormat != FIF_UNKNOWN)
        m_pBitmap = CImageLoader::CHECK_MARKER;
    else if (reportsNotAPicture(identified.m_eResult))
        ReportNotAPicture();
}

void CLoadThread::CheckByOpening()
{
    // Stamped before the read: a file changed while it is read is read again.
    const CCheckedOpenings::SStamp stamp = CCheckedOpenings::SStamp::Of(m_strPath);
    const CPictureFile::SRead read = CPictureFile::OpenFileInPlace(m_strPath);
    FREE_IMAGE_FORMAT format = read.m_eFormat;
    CPictureFile::EResult result = read.m_eResult;
    if (format == FIF_UNKNOWN && read.IsFenceFailure()) {
        // The decoder died before it told the format: asked alone, as the
        // plain check asks. The load then reports the failure as before.
        const CPictureFile::SRead identified = CPictureFile::IdentifyFile(m_strPath);
        format = identified.m_eFormat;
        result = identified.m_eResult;
    }
    if (format == FIF_UNKNOWN) {
        // The partial read is given back, and nothing is kept for a file that is not a picture.
        CPictureFile::Unload(read.m_pBitmap);
        if (reportsNotAPicture(result))
            ReportNotAPicture();
        return;
    }
    m_pBitmap = CImageLoader::CHECK_MARKER;
    // Keep takes over the read. If the keeper has ended in the meantime, the read is given back at
    // once.
    CCheckedOpenings::Keep(m_strPath, stamp, read);
}

void CLoadThread::ReportNotAPicture() const
{
    CProgressReport::AddMessage(1, tr("Datei ist kein Bild") + QStringLiteral(": ") + CExposure::ExtractFileName(m_strPath),
                                2);
}

FIBITMAP *CLoadThread::Accept(const CPictureFile::SRead &read) const
{
    if (read.IsFenceFailure())
        ReportNotAPicture();
    else if (read.m_pBitmap && !read.m_strDamage.isEmpty())
        // As an error: only errors keep the progress window open with its
        // log; a warning would vanish with the window unread.
        CProgressReport::AddMessage(1,
                                    tr("Datei ist unvollständig oder beschädigt") + QStringLiteral(": ")
                                        + CExposure::ExtractFileName(m_strPath),
                                    2);
    return read.m_pBitmap;
}

void CLoadThread::LoadPicture()
{
    const double start = MP_UI_GetActualTime();
    CPictureFile::SRead read;
    // A read kept by the check pass is used if the file is unchanged; otherwise the file is opened
    // anew.
    if (!CCheckedOpenings::Take(m_strPath, &read))
        read = CPictureFile::OpenFileInPlace(m_strPath);
    if (read.m_eFormat == FIF_UNKNOWN) {
        // Not a picture, or the decoder did not survive it: reported alike.
        if (reportsNotAPicture(read.m_eResult))
            ReportNotAPicture();
        return;
    }
    m_eFormat = read.m_eFormat;
    m_pBitmap = Accept(read);
    // Load times are logged only for JPEG and RAW files. The start time was taken before the Take
    // or the open.
    if (m_eFormat == FIF_JPEG || m_eFormat == FIF_RAW)
        PL_Log("%6.2f ms Load: %s", MP_UI_CalcTimeDifference(start), QFile::encodeName(m_strPath).constData());
    if (m_eFormat == FIF_RAW) {
        // The preview only steers the development; the full decode reports.
        FIBITMAP *preview = CPictureFile::Decode(m_strPath, FIF_RAW, RAW_PREVIEW);
        // m_fPreviewLuminance stays -1 for every other format, and for a RAW file whose preview
        // did not decode.
        m_fPreviewLuminance = MeasurePreviewLuminance(preview);
        if (preview)
            FreeImage_Unload(preview);
    }
}

float CLoadThread::MeasurePreviewLuminance(FIBITMAP *preview)
{
    if (!preview)
        return -1.0f;
    const int width = static_cast<int>(FreeImage_GetWidth(preview));
    const int height = static_cast<int>(FreeImage_GetHeight(preview));
    // The sampled mean (every 4th pixel of every 4th row) of a smaller
    // picture is not defined.
    if (width < 4 || height < 4)
        return -1.0f;
    auto *buffer = CModelMemory::AllocatePixels<uint16_t>(width, height, 3);
    if (!buffer)
        return -1.0f;
    float luminance = -1.0f;
    // In the calling thread: several load threads convert at once.
    if (CExposure::own_FreeImage_ConvertToRGB16(preview, buffer, false))
        luminance = MP_UI_GetAverageLuminance(buffer, static_cast<float>(width), static_cast<float>(height));
    CModelMemory::Release(buffer);
    // Any result outside 0..1, NaN included, becomes -1, the same value a missing preview gives.
    return luminance >= 0.0f && luminance <= 1.0f ? luminance : -1.0f;
}

// ---- CImageLoader ------------------------------------------------------------------

CImageLoader::CImageLoader() : m_iConcurrency(QThread::idealThreadCount()) {}

CImageLoader::~CImageLoader()
{
    DestroyThreads();
    // Only the pointers are dropped here; the bitmaps themselves are unloaded by the caller.
    m_vecBitmaps.clear();
    m_vecPreviewLuminance.clear();
    m_vecFormats.clear();
}

void CImageLoader::Enqueue(const QString &path, bool load)
{
    // The loader owns the thread. LoadNext or DestroyThreads deletes it.
    m_vecThreads.append(new CLoadThread(path, load));
}

bool CImageLoader::NotStarted(const CLoadThread *thread)
{
    // A null entry, already run and removed by LoadNext, counts as started.
    return thread && !thread->isRunning() && !thread->isFinished();
}

void CImageLoader::OpenProgress() const
{
    CProgressReport::OpenCategory(1, false);
    CProgressReport::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bilder laden"));
}

void CImageLoader::ReportStart(const CLoadThread *thread) const
{
    const QString action = thread->m_bLoad ? QCoreApplication::translate("CImageLoader", "Lade Bild")
                                           : QCoreApplication::translate("CImageLoader", "Prüfe Datei");
    CProgressReport::AddMessage(1, action + QStringLiteral(": ") + CExposure::ExtractFileName(thread->m_strPath), 0);
}

void CImageLoader::AppendResults(const CLoadThread *thread)
{
    thread->AcquireEnd();
    m_vecBitmaps.append(thread->m_pBitmap);
    m_vecPreviewLuminance.append(thread->m_fPreviewLuminance);
    m_vecFormats.append(thread->m_eFormat);
}

void CImageLoader::ReportMissingDecoder() const
{
    // This is reported before any thread starts, and only when something is queued.
    if (m_vecThreads.isEmpty() || CPictureFile::DecoderAvailable())
        return;
    CProgressReport::AddMessage(1,
                                QCoreApplication::translate("CImageLoader", "Das Programm zum Lesen der Bilder fehlt")
                                    + QStringLiteral(": ") + CPictureFile::DecoderPath(),
                                2);
}

void CImageLoader::Load()
{
    OpenProgress();
    CProgressReport::AddMessage(1, QCoreApplication::translate("CImageLoader", "Ladevorgang"), 0);
    ReportMissingDecoder();
    // Each pass starts up to m_iConcurrency threads that have not started yet, or all of them when
    // the value is 0 or less. It then waits for that wave in start order. For example, 10 files
    // with concurrency 4 run in waves of 4, 4 and 2.
    while (!AllFinished()) {
        QVector<CLoadThread *> wave;
        for (CLoadThread *thread : std::as_const(m_vecThreads)) {
            if (!NotStarted(thread))
                continue;
            ReportStart(thread);
            thread->start(QThread::InheritPriority);
            wave.append(thread);
            if (m_iConcurrency > 0 && wave.size() >= m_iConcurrency)
                break;
        }
        // Every thread of the wave, also one that finished before this walk.
        for (CLoadThread *thread : std::as_const(wave)) {
            CGuiWait::WaitFor(thread);
            UpdateProgressBar();
        }
    }
    // Results are appended only after every wave has finished, in queue order, with null entries
    // skipped.
    for (const CLoadThread *thread : std::as_const(m_vecThreads)) {
        if (thread)
            AppendResults(thread);
    }
    DestroyThreads();
}

void CImageLoader::LoadNext()
{
    MP_UI_SetTime();
    OpenProgress();
    for (qsizetype i = 0; i < m_vecThreads.size(); ++i) {
        CLoadThread *thread = m_vecThreads[i];
        if (!NotStarted(thread))
            continue;
        // The run's header and the decoder report are sent only when entry 0 is the one starting,
        // which is the first call on a fresh queue.
        if (i == 0) {
            CProgressReport::AddMessage(1, QCoreApplication::translate("CImageLoader", "Ladevorgang"), 0);
            ReportMissingDecoder();
        }
        ReportStart(thread);
        thread->start(QThread::InheritPriority);
        CGuiWait::WaitFor(thread);
        AppendResults(thread);
        UpdateProgressBar();
        // The entry is deleted at once and left null, so HasNext, AllFinished and
        // UpdateProgressBar count it as done and DestroyThreads only deletes a null.
        delete thread;
        m_vecThreads[i] = nullptr;
        // Only one thread runs per call.
        return;
    }
}

bool CImageLoader::HasNext() const
{
    for (const CLoadThread *thread : m_vecThreads) {
        if (NotStarted(thread))
            return true;
    }
    return false;
}

bool CImageLoader::AllFinished() const
{
    for (const CLoadThread *thread : m_vecThreads) {
        // Null entries count as finished.
        if (thread && !thread->isFinished())
            return false;
    }
    return true;
}

void CImageLoader::UpdateProgressBar() const
{
    if (m_vecThreads.isEmpty())
        return;
    qsizetype done = 0;
    for (const CLoadThread *thread : m_vecThreads) {
        if (!thread || thread->isFinished())
            ++done;
    }
    // For example, 3 of 8 entries finished or removed report 0.375.
    CProgressReport::AddMessage(1, static_cast<float>(done) / static_cast<float>(m_vecThreads.size()));
}

void CImageLoader::DestroyThreads()
{
    for (CLoadThread *thread : std::as_const(m_vecThreads)) {
        // Each remaining thread is waited for before it is deleted, so no running thread is
        // destroyed.
        if (thread)
            thread->WaitForEnd();
        delete thread;
    }
    m_vecThreads.clear();
}
