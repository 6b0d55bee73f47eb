// Identification and decode of picture files through the decoder process.

#include "model/picturefile.h"

#include "model/decoderprocess.h"

#include "engine/MP_calc.h"
#include "engine/openclmanager.h"

#include "platform/log.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <optional>

namespace {

// The engine's largest picture: pixel counts above it have RGB16 buffers
// whose byte count no longer fits 32 bits.
constexpr uint64_t kMaxPicturePixels = static_cast<uint64_t>(MP_MAX_MODECHOICE_PIXELS);
// The engine's computed picture before the start-up sets its size.
constexpr double kFallbackPictureBytes = double(uint64_t(1) << 30);
constexpr int kWallMilliseconds = 60 * 1000;
// Multiplied by the ideal thread count in DefaultLimits: on 8 threads a decode may spend 480 CPU
// seconds inside its 60 s of wall time.
constexpr int kCpuSecondsPerCore = 60;

// Guards the two overrides below; Limits and DecoderPath copy the override out under it and
// release it before building the default.
QMutex s_Mutex;
// Empty until SetLimits installs an override; while set, Limits returns it instead of
// DefaultLimits.
std::optional<CPictureFile::SLimits> s_Limits;
// An empty path means no override, and DecoderPath then builds the path from the application
// folder.
QString s_strDecoderPath;

// The path is sent in the file system's 8-bit encoding. The CPU seconds are clamped to at least 1
// before the unsigned cast, so a limit of 0 or -5 sends 1 second instead of wrapping to a huge
// unsigned number.
SDecodeRequest makeRequest(EDecodeMode mode, const QString &path, FREE_IMAGE_FORMAT format, int flags,
                           const CPictureFile::SLimits &limits)
{
    SDecodeRequest request;
    request.m_eMode = mode;
    request.m_strPath = QFile::encodeName(path).toStdString();
    request.m_iFormat = format;
    request.m_iFlags = flags;
    request.m_uMaxPixels = limits.m_uMaxPixels;
    request.m_uMemoryBytes = limits.m_uMemoryBytes;
    request.m_uCpuSeconds = static_cast<uint32_t>(std::max(1, limits.m_iCpuSeconds));
    return request;
}

// A FIFO would block FreeImage's open, a folder opens and reads nothing.
bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

void logLine(const QString &path, const QString &text)
{
    PL_Log("Decoder: %s: %s", QFile::encodeName(path).constData(), text.toLocal8Bit().constData());
}

// Maps how the decoder process ended; only END_ANSWERED lets the caller go on to the answer's own
// outcome. A failed start, a crash and a malformed answer all fall out of the switch to
// RESULT_CRASHED, as would any value not listed.
CPictureFile::EResult resultOfEnd(SDecoderRun::EEnd end)
{
    switch (end) {
    case SDecoderRun::END_ANSWERED:
        return CPictureFile::RESULT_READ;
    case SDecoderRun::END_NO_DECODER:
        return CPictureFile::RESULT_NO_DECODER;
    case SDecoderRun::END_LIMIT:
    case SDecoderRun::END_TIME_LIMIT:
        return CPictureFile::RESULT_LIMIT;
    case SDecoderRun::END_CANCELLED:
        return CPictureFile::RESULT_CANCELLED;
    case SDecoderRun::END_START_FAILED:
    case SDecoderRun::END_CRASHED:
    case SDecoderRun::END_BAD_ANSWER:
        break;
    }
    return CPictureFile::RESULT_CRASHED;
}

// Used only after the decoder answered: running out of memory inside FreeImage counts as a limit,
// like the process limits, and DECODE_FAILED or any unlisted value reads as unreadable.
CPictureFile::EResult resultOfOutcome(EDecodeOutcome outcome)
{
    switch (outcome) {
    case DECODE_IDENTIFIED:
    case DECODE_LOADED:
        return CPictureFile::RESULT_READ;
    case DECODE_OUT_OF_MEMORY:
        return CPictureFile::RESULT_LIMIT;
    case DECODE_REFUSED:
        return CPictureFile::RESULT_REFUSED;
    case DECODE_FAILED:
        break;
    }
    return CPictureFile::RESULT_UNREADABLE;
}

// The index arrives in the decoder's answer, so it is range-checked against FreeImage's registered
// formats; if FreeImage_GetFIFCount() returned 37, both 37 and -1 would become FIF_UNKNOWN.
FREE_IMAGE_FORMAT knownFormat(int32_t format)
{
    return format >= 0 && format < FreeImage_GetFIFCount() ? static_cast<FREE_IMAGE_FORMAT>(format) : FIF_UNKNOWN;
}

// Runs the decoder and turns its end into a read; logs every cause and
// every message of FreeImage.
CPictureFile::SRead runDecoder(EDecodeMode mode, const QString &path, FREE_IMAGE_FORMAT format, int flags,
                               bool pixelsInPlace = false)
{
    CPictureFile::SRead read;
    // Checked before any process starts, so a missing path, a folder or a FIFO ends here without a
    // decoder run.
    if (!isRegularFile(path)) {
        read.m_eResult = CPictureFile::RESULT_NOT_A_FILE;
        logLine(path, QStringLiteral("not a regular file"));
        return read;
    }
    // Read once per run: an override set while a decode runs affects only the next one.
    const CPictureFile::SLimits limits = CPictureFile::Limits();
    const SDecoderRun run = CDecoderProcess::Run(CPictureFile::DecoderPath(),
                                                 makeRequest(mode, path, format, flags, limits),
                                                 limits.m_iWallMilliseconds, pixelsInPlace);
    if (!run.m_strCause.isEmpty())
        logLine(path, run.m_strCause);
    for (const std::string &message : run.m_Answer.m_vecMessages) {
        logLine(path, QStringLiteral("FreeImage: ") + QString::fromStdString(message));
        // Damage notes are gathered only when a bitmap came back, so the messages of a failed
        // decode are logged but never reported as damage; several notes are joined with "; ".
        if (run.m_pBitmap && DEC_IsDamageMessage(message))
            read.m_strDamage += (read.m_strDamage.isEmpty() ? QString() : QStringLiteral("; "))
                                + QString::fromStdString(message);
    }
    // The process end decides first; the answer's outcome, format and bitmap are read only when
    // the decoder answered.
    read.m_eResult = resultOfEnd(run.m_eEnd);
    if (read.m_eResult != CPictureFile::RESULT_READ)
        return read;
    read.m_eResult = resultOfOutcome(run.m_Answer.m_eOutcome);
    read.m_eFormat = knownFormat(run.m_Answer.m_iFormat);
    read.m_pBitmap = run.m_pBitmap;
    // For example: "refused, declared 100000 x 100000 pixels".
    if (read.m_eResult == CPictureFile::RESULT_REFUSED)
        logLine(path, QStringLiteral("refused, declared %1 x %2 pixels")
                          .arg(run.m_Answer.m_uDeclaredWidth)
                          .arg(run.m_Answer.m_uDeclaredHeight));
    else if (read.m_eResult == CPictureFile::RESULT_LIMIT)
        logLine(path, QStringLiteral("memory limit reached"));
    return read;
}

} // namespace

// Only the three ends caused by the decoder's limits or its death count here; a cancel, a missing
// decoder or file, and a plain unreadable file do not.
bool CPictureFile::SRead::IsFenceFailure() const
{
    return m_eResult == RESULT_REFUSED || m_eResult == RESULT_LIMIT || m_eResult == RESULT_CRASHED;
}

// Every failure, whether a crash, a limit or a missing file, gives FIF_UNKNOWN, because
// IdentifyFile clears the format on any result other than RESULT_READ.
FREE_IMAGE_FORMAT CPictureFile::Identify(const QString &path)
{
    return IdentifyFile(path).m_eFormat;
}

// The caller owns the returned bitmap; the result and the damage notes are dropped.
FIBITMAP *CPictureFile::Decode(const QString &path, FREE_IMAGE_FORMAT format, int flags)
{
    return DecodeFile(path, format, flags).m_pBitmap;
}

CPictureFile::SRead CPictureFile::IdentifyFile(const QString &path)
{
    // An answer that names no format becomes RESULT_UNREADABLE, so RESULT_READ from here always
    // comes with a known format.
    SRead read = runDecoder(DECODE_MODE_IDENTIFY, path, FIF_UNKNOWN, 0);
    if (read.m_eResult != RESULT_READ)
        read.m_eFormat = FIF_UNKNOWN;
    else if (read.m_eFormat == FIF_UNKNOWN)
        read.m_eResult = RESULT_UNREADABLE;
    return read;
}

namespace {

CPictureFile::SRead decodeFile(const QString &path, FREE_IMAGE_FORMAT format, int flags, bool pixelsInPlace)
{
    // Shared by the plain and the in-place decode. An answer without a bitmap is downgraded, so
    // RESULT_READ here always comes with a bitmap.
    CPictureFile::SRead read = runDecoder(DECODE_MODE_PICTURE, path, format, flags, pixelsInPlace);
    if (!read.m_pBitmap && read.m_eResult == CPictureFile::RESULT_READ)
        read.m_eResult = CPictureFile::RESULT_UNREADABLE;
    return read;
}

} // namespace

CPictureFile::SRead CPictureFile::DecodeFile(const QString &path, FREE_IMAGE_FORMAT format, int flags)
{
    return decodeFile(path, format, flags, false);
}

CPictureFile::SRead CPictureFile::DecodeFileInPlace(const QString &path, FREE_IMAGE_FORMAT format, int flags)
{
    return decodeFile(path, format, flags, true);
}

CPictureFile::SRead CPictureFile::OpenFileInPlace(const QString &path)
{
    // The identify and the decode happen in one decoder start, with pixels in place, so the bitmap
    // has to be given back through Unload.
    SRead read = runDecoder(DECODE_MODE_OPEN, path, FIF_UNKNOWN, 0, true);
    if (read.m_eResult != RESULT_READ)
        return read;
    // A file of no readable format, or one whose decode read nothing.
    if (read.m_eFormat == FIF_UNKNOWN || !read.m_pBitmap)
        read.m_eResult = RESULT_UNREADABLE;
    return read;
}

CPictureFile::SRead CPictureFile::ReadMetadata(const QString &path)
{
    SRead read = runDecoder(DECODE_MODE_METADATA, path, FIF_UNKNOWN, 0);
    // Both a known format and a bitmap are required, since this call always expects a header-only
    // bitmap.
    if (read.m_eResult == RESULT_READ && (read.m_eFormat == FIF_UNKNOWN || !read.m_pBitmap))
        read.m_eResult = RESULT_UNREADABLE;
    return read;
}

CPictureFile::SRead CPictureFile::ReadExif(const QString &path)
{
    SRead read = runDecoder(DECODE_MODE_EXIF, path, FIF_UNKNOWN, 0);
    // Only the format is required: for a format whose tables are not shown, the decoder sends no
    // bitmap.
    if (read.m_eResult == RESULT_READ && read.m_eFormat == FIF_UNKNOWN)
        read.m_eResult = RESULT_UNREADABLE;
    return read;
}

void CPictureFile::Unload(FIBITMAP *bitmap)
{
    // Both kinds of bitmap go back through the decoder process module, which tells an in-place
    // block from a plain one.
    CDecoderProcess::Unload(bitmap);
}

int CPictureFile::BitmapsInPlace()
{
    return CDecoderProcess::AnswersInPlace();
}

QString CPictureFile::DecoderPath()
{
    {
        QMutexLocker lock(&s_Mutex);
        if (!s_strDecoderPath.isEmpty())
            return s_strDecoderPath;
    }
    // Built outside the lock; cleanPath folds the "/..", so the path names the bin folder beside
    // the application folder.
    return QDir::cleanPath(PL_ApplicationFolder() + QStringLiteral("/../bin/")
                           + QString::fromLatin1(DEC_EXECUTABLE_NAME));
}

bool CPictureFile::DecoderAvailable()
{
    // Only checks that the path is an executable regular file; the decoder is not started.
    const QFileInfo info(DecoderPath());
    return info.isFile() && info.isExecutable();
}

CPictureFile::SLimits CPictureFile::DefaultLimits()
{
    const double engineBytes = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_CPU);
    SLimits limits;
    limits.m_uMaxPixels = kMaxPicturePixels;
    // When the engine reports no positive size, the 1 GiB constant is used and the limit becomes 2
    // GiB; an engine size of 3 GiB gives 6 GiB.
    limits.m_uMemoryBytes = static_cast<uint64_t>(2.0 * (engineBytes > 0.0 ? engineBytes : kFallbackPictureBytes));
    // A thread count of 0 or less still gives 60 CPU seconds.
    limits.m_iCpuSeconds = kCpuSecondsPerCore * std::max(1, QThread::idealThreadCount());
    limits.m_iWallMilliseconds = kWallMilliseconds;
    return limits;
}

CPictureFile::SLimits CPictureFile::Limits()
{
    {
        QMutexLocker lock(&s_Mutex);
        if (s_Limits)
            return *s_Limits;
    }
    return DefaultLimits();
}

// Passing null clears the override, and Limits falls back to DefaultLimits on its next call.
void CPictureFile::SetLimits(const SLimits *limits)
{
    QMutexLocker lock(&s_Mutex);
    if (limits)
        s_Limits = *limits;
    else
        s_Limits.reset();
}

void CPictureFile::SetDecoderPath(const QString &path)
{
    QMutexLocker lock(&s_Mutex);
    // An empty path clears the override, because DecoderPath treats an empty string as unset.
    s_strDecoderPath = path;
}
