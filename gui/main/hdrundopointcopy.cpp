#include "gui/main/hdrundopointcopy.h"

#include "gui/main/hdrtimelinedockwidget.h"
#include "model/postprocessing.h"
#include "model/project.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const UNDO_DATA_FOLDER = "undo.varnelodata";

// The kinds of file a point holds; each sets a file's largest size and how
// many of its kind a point can have.
enum class EUndoFile
{
    SETTINGS,
    THUMBNAIL,
    UNDO_PICTURE,
    PICTURE_MAP,
    WEIGHT_MAP,
    PRESET_COPY,
};

struct SUndoFileRule
{
    // Digits in a map's name are its picture's number.
    QRegularExpression m_Pattern;
    EUndoFile m_eKind;
};

// The files of a point's own folder, or of its undo project's data folder.
std::span<const SUndoFileRule> Rules(bool dataFolder)
{
    static const SUndoFileRule point[] = {
        {QRegularExpression(QStringLiteral("\\Aundo\\.varneloProject\\z")), EUndoFile::SETTINGS},
        {QRegularExpression(QStringLiteral("\\Aundo\\.jpg\\z")), EUndoFile::UNDO_PICTURE},
        {QRegularExpression(QStringLiteral("\\Aundo\\.dat\\z")), EUndoFile::THUMBNAIL},
        {QRegularExpression(QStringLiteral("\\Adatetime\\.ini\\z")), EUndoFile::SETTINGS},
    };
    static const SUndoFileRule data[] = {
        {QRegularExpression(QStringLiteral("\\ACMap([0-9]{4})\\.dat\\z")), EUndoFile::PICTURE_MAP},
        {QRegularExpression(QStringLiteral("\\AMWMap([0-9]{4})\\.dat\\z")), EUndoFile::WEIGHT_MAP},
        {QRegularExpression(QStringLiteral("\\Avarnelopp_(v2|vu)_.*\\.ini\\z")), EUndoFile::PRESET_COPY},
    };
    return dataFolder ? std::span<const SUndoFileRule>(data) : std::span<const SUndoFileRule>(point);
}

// Bytes per pixel: the full-size RGB16 picture, the 16-bit weight map, the
// 8-bit RGB undo picture.
constexpr int PICTURE_MAP_BYTES = 6;
constexpr int WEIGHT_MAP_BYTES = 2;
constexpr int UNDO_PICTURE_BYTES = 3;
// Room for a file's own header beside its pixels: the compressed data
// files' length and zlib frame, a JPEG's markers and tables.
constexpr qint64 FILE_HEADER_MARGIN = 64 * 1024;

// A picture file of pixels at bytesPerPixel, with room for a compressed
// stream's growth (deflate adds less than 1/1024) and a header.
qint64 PictureFileLimit(qint64 pixels, int bytesPerPixel)
{
    return pixels * bytesPerPixel * 1025 / 1024 + FILE_HEADER_MARGIN;
}

qint64 SizeLimit(EUndoFile kind, const SUndoPointBounds &bounds)
{
    switch (kind) {
    case EUndoFile::SETTINGS:
        return IProject::SETTINGS_FILE_LIMIT;
    case EUndoFile::PRESET_COPY:
        return CPostProcessing::PRESET_FILE_LIMIT;
    case EUndoFile::THUMBNAIL:
        return HDRTimelineDockWidget::THUMBNAIL_BYTES;
    case EUndoFile::UNDO_PICTURE:
        return PictureFileLimit(bounds.m_iUndoPicturePixels, UNDO_PICTURE_BYTES);
    case EUndoFile::PICTURE_MAP:
        return PictureFileLimit(bounds.m_iPicturePixels, PICTURE_MAP_BYTES);
    case EUndoFile::WEIGHT_MAP:
        return PictureFileLimit(bounds.m_iPicturePixels, WEIGHT_MAP_BYTES);
    }
    return -1;
}

// Whether a file of that kind and name is one more than a point can hold:
// maps only of the series' pictures, preset copies only as many as the
// presets dock writes. taken counts the copies chosen so far.
bool BeyondCount(EUndoFile kind, const QRegularExpressionMatch &name, int taken, const SUndoPointBounds &bounds)
{
    switch (kind) {
    case EUndoFile::PICTURE_MAP:
    case EUndoFile::WEIGHT_MAP:
        return name.captured(1).toInt() >= bounds.m_iPictures;
    case EUndoFile::PRESET_COPY:
        return taken >= bounds.m_iPresetCopies;
    default:
        return false;
    }
}

// The rule that names a file, or null.
const SUndoFileRule *RuleOf(const QString &name, bool dataFolder, QRegularExpressionMatch *match)
{
    for (const SUndoFileRule &rule : Rules(dataFolder)) {
        *match = rule.m_Pattern.match(name);
        if (match->hasMatch())
            return &rule;
    }
    return nullptr;
}

// Copies a regular file of at most limit bytes, opened without following a
// link (so nothing swapped in after the listing is read either).
bool CopyRegularFile(const QString &source, const QString &target, qint64 limit)
{
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    QFile in;
    QFile out(target);
    bool copied = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= limit &&
                  in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) &&
                  out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!in.isOpen())
        ::close(fd);
    qint64 left = info.st_size;
    QByteArray chunk;
    while (copied && left > 0) {
        chunk = in.read(std::min<qint64>(left, qint64(1) << 20));
        copied = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        left -= chunk.size();
    }
    if (copied)
        copied = out.flush();
    if (!copied && out.isOpen())
        out.remove();
    return copied;
}

bool IsRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

// The blocks an entry takes, in bytes, the entry itself and never a link's target.
qint64 AllocatedBytes(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return qint64(info.st_blocks) * 512;
}

qint64 RoundUpToBlocks(qint64 bytes, qint64 blockBytes)
{
    return (bytes + blockBytes - 1) / blockBytes * blockBytes;
}

} // namespace

CUndoPointCopy::CUndoPointCopy(const QString &source, const SUndoPointBounds &bounds)
    : m_strSource(source)
    , m_bFolder(IsRealFolder(QFileInfo(source)))
{
    if (!m_bFolder) {
        PL_Log("Undo point: left out %s", qPrintable(source));
        return;
    }
    m_vecFolderAllocated.push_back(AllocatedBytes(source));
    Choose(source, QString(), false, bounds);
}

void CUndoPointCopy::Choose(const QString &folder, const QString &prefix, bool dataFolder,
                            const SUndoPointBounds &bounds)
{
    if (dataFolder) {
        m_Folders.push_back(prefix);
        m_vecFolderAllocated.push_back(AllocatedBytes(folder));
    }
    int presetCopies = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!dataFolder && entry.fileName() == QLatin1String(UNDO_DATA_FOLDER) && IsRealFolder(entry)) {
            Choose(entry.filePath(), entry.fileName() + QLatin1Char('/'), true, bounds);
            continue;
        }
        QRegularExpressionMatch name;
        const SUndoFileRule *rule = RuleOf(entry.fileName(), dataFolder, &name);
        const qint64 limit = rule ? SizeLimit(rule->m_eKind, bounds) : -1;
        if (!rule || entry.isSymLink() || !entry.isFile() || entry.size() > limit ||
            BeyondCount(rule->m_eKind, name, presetCopies, bounds)) {
            PL_Log("Undo point: left out %s", qPrintable(entry.filePath()));
            continue;
        }
        if (rule->m_eKind == EUndoFile::PRESET_COPY)
            ++presetCopies;
        m_Files.push_back({prefix + entry.fileName(), limit, entry.size(), AllocatedBytes(entry.filePath())});
    }
}

qint64 CUndoPointCopy::Bytes(qint64 blockBytes) const
{
    const qint64 block = std::max<qint64>(blockBytes, 1);
    qint64 bytes = 0;
    for (const qint64 folder : m_vecFolderAllocated)
        bytes += std::max(folder, block);
    for (const SFile &file : m_Files)
        bytes += std::max({file.m_iAllocated, RoundUpToBlocks(file.m_iSize, block), block});
    return bytes;
}

bool CUndoPointCopy::Copy(const QString &destination) const
{
    if (!m_bFolder || !QDir().mkpath(destination))
        return false;
    bool copied = true;
    for (const QString &folder : m_Folders)
        copied = QDir().mkpath(destination + QLatin1Char('/') + folder) && copied;
    for (const SFile &file : m_Files) {
        const QString source = m_strSource + QLatin1Char('/') + file.m_strName;
        const QString target = destination + QLatin1Char('/') + file.m_strName;
        if (!CopyRegularFile(source, target, file.m_iLimit)) {
            PL_Log("Undo point: could not copy %s", qPrintable(source));
            copied = false;
        }
    }
    return copied;
}
