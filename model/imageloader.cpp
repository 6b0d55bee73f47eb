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

#include <cstdint>

// A value no allocation returns.
FIBITMAP *const CImageLoader::CHECK_MARKER = reinterpret_cast<FIBITMAP *>(std::uintptr_t(1));

// ---- CLoadThread -----------------------------------------------------------------

CLoadThread::CLoadThread(const QString &path, bool load) : m_strPath(path), m_bLoad(load) {}

CLoadThread::~CLoadThread() = default;

void CLoadThread::run()
{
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
    const CPictureFile::SRead identified = CPictureFile::IdentifyFile(m_strPath);
    if (identified.m_eFormat != FIF_UNKNOWN)
        m_pBitmap = CImageLoader::CHECK_MARKER;
    else if (reportsNotAPicture(identified.m_eResult))
        ReportNotAPicture();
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
    const CPictureFile::SRead read = CPictureFile::OpenFileInPlace(m_strPath);
    if (read.m_eFormat == FIF_UNKNOWN) {
        // Not a picture, or the decoder did not survive it: reported alike.
        if (reportsNotAPicture(read.m_eResult))
            ReportNotAPicture();
        return;
    }
    m_eFormat = read.m_eFormat;
    m_pBitmap = Accept(read);
    if (m_eFormat == FIF_JPEG || m_eFormat == FIF_RAW)
        PL_Log("%6.2f ms Load: %s", MP_UI_CalcTimeDifference(start), QFile::encodeName(m_strPath).constData());
    if (m_eFormat == FIF_RAW) {
        // The preview only steers the development; the full decode reports.
        FIBITMAP *preview = CPictureFile::Decode(m_strPath, FIF_RAW, RAW_PREVIEW);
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
    return luminance >= 0.0f && luminance <= 1.0f ? luminance : -1.0f;
}

// ---- CImageLoader ------------------------------------------------------------------

CImageLoader::CImageLoader() : m_iConcurrency(QThread::idealThreadCount()) {}

CImageLoader::~CImageLoader()
{
    DestroyThreads();
    m_vecBitmaps.clear();
    m_vecPreviewLuminance.clear();
    m_vecFormats.clear();
}

void CImageLoader::Enqueue(const QString &path, bool load)
{
    m_vecThreads.append(new CLoadThread(path, load));
}

bool CImageLoader::NotStarted(const CLoadThread *thread)
{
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
        if (i == 0) {
            CProgressReport::AddMessage(1, QCoreApplication::translate("CImageLoader", "Ladevorgang"), 0);
            ReportMissingDecoder();
        }
        ReportStart(thread);
        thread->start(QThread::InheritPriority);
        CGuiWait::WaitFor(thread);
        AppendResults(thread);
        UpdateProgressBar();
        delete thread;
        m_vecThreads[i] = nullptr;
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
    CProgressReport::AddMessage(1, static_cast<float>(done) / static_cast<float>(m_vecThreads.size()));
}

void CImageLoader::DestroyThreads()
{
    for (CLoadThread *thread : std::as_const(m_vecThreads)) {
        if (thread)
            thread->WaitForEnd();
        delete thread;
    }
    m_vecThreads.clear();
}
