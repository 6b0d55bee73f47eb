// Putting pictures into the series: one loaded bitmap, a list of files from
// the loader to the merged result, and synthetic exposures.

#include "model/exposureseries.h"

#include "model/documenthooks.h"
#include "model/imageloader.h"
#include "model/modelmemory.h"
#include "model/options.h"
#include "model/progressreport.h"

#include <QCoreApplication>

namespace {

constexpr const char *kContext = "CExposureSeries";
// A first picture must be larger than this on both sides.
constexpr int kMinSide = 499;

QString outOfMemoryText()
{
    return QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung.");
}

void reportOutOfMemory()
{
    CProgressReport::AddMessage(2, outOfMemoryText(), 2);
}

void reportFull(unsigned int category)
{
    CProgressReport::AddMessage(
        category, QCoreApplication::translate(kContext, "Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1);
}

void reportAbout(const QString &path, const char *text)
{
    CProgressReport::AddMessage(
        1, CExposure::ExtractFileName(path) + QStringLiteral(": ") + QCoreApplication::translate(kContext, text), 2);
}

} // namespace

// Returns whether the series is full afterwards, also when the picture was refused. A series
// already full refuses at once, before any exposure is made, so the bitmap and *pbTaken stay the
// caller's.
bool CExposureSeries::Add(const SExposure &entry, bool *pbTaken)
{
    if (pbTaken)
        *pbTaken = false;
    if (GetCount() >= MP_MAX_EXPOSURES) {
        reportFull(0);
        return true;
    }
    auto *exposure = new CExposure();
    // Every refusal deletes the new exposure. Out of memory is reported only when there was a
    // bitmap, so a file that simply failed to load gives no such message.
    const auto discard = [&](bool bOutOfMemory) {
        if (bOutOfMemory && entry.m_pBitmap)
            reportOutOfMemory();
        delete exposure;
        return GetCount() >= MP_MAX_EXPOSURES;
    };
    if (!exposure->Load(entry.m_strFilePath, entry.m_pBitmap))
        return discard(true);
    // The first picture sets the series' sizes and must have more than kMinSide pixels on both
    // sides: 500 x 3000 passes, 499 x 3000 is refused.
    if (m_vecExposures.isEmpty()) {
        // A picture too narrow to enlarge is left unscaled by the loading: too small all the same.
        if (exposure->m_iWidth <= kMinSide || exposure->m_iHeight <= kMinSide || entry.m_bTooNarrow) {
            reportAbout(entry.m_strFilePath, "Die geladene Bilddatei hat eine zu geringe Auflösung.");
            return discard(false);
        }
        // Result buffers of another size would be fused past their end.
        if (exposure->m_iWidth != m_iWidth || exposure->m_iHeight != m_iHeight
            || exposure->m_iPreviewWidth != m_iPreviewWidth || exposure->m_iPreviewHeight != m_iPreviewHeight)
            FreeRGB16Buffers();
        CModelMemory::PictureOpened(exposure->m_iWidth, exposure->m_iHeight);
        // Later pictures are held to these full sizes only; their preview sizes are not compared.
        m_iWidth = exposure->m_iWidth;
        m_iHeight = exposure->m_iHeight;
        m_iPreviewWidth = exposure->m_iPreviewWidth;
        m_iPreviewHeight = exposure->m_iPreviewHeight;
    } else if (exposure->m_iWidth != m_iWidth || exposure->m_iHeight != m_iHeight) {
        reportAbout(entry.m_strFilePath, "Die geladene Bilddatei hat nicht die passene Auflösung.");
        return discard(false);
    }
    // The metadata is copied before Prepare, which unloads the bitmap.
    exposure->KeepMetadata(entry.m_pBitmap, entry.m_eFormat);
    // Prepare unloads the bitmap on every way out.
    if (pbTaken)
        *pbTaken = true;
    // A failing Prepare is still reported as out of memory, and the caller already sees the bitmap
    // as taken.
    if (!exposure->Prepare(entry.m_pBitmap, entry.m_fPreviewLuminance))
        return discard(true);
    // Appended unsorted; AddSeries sorts once all files are in.
    m_vecExposures.append(exposure);
    return GetCount() >= MP_MAX_EXPOSURES;
}

// Runs in two progress categories: 1 while the loader reads the files, 2 while each bitmap is
// rescaled and added.
void CExposureSeries::AddSeries(QVector<SExposure> &entries)
{
    CProgressReport::OpenCategory(1, false);
    CProgressReport::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));
    // A failed reserve still counts as a use, so it is cleared before the return.
    if (!CreateDummyBuffer()) {
        reportOutOfMemory();
        ClearDummyBuffer();
        return;
    }

    CImageLoader loader;
    // Entries with an empty path are neither queued nor given a loader slot.
    for (const SExposure &entry : entries)
        if (!entry.m_strFilePath.isEmpty())
            loader.Enqueue(entry.m_strFilePath, true);
    // The new pictures replace the old: a full series would refuse them.
    if (!loader.m_vecThreads.isEmpty() && !m_vecExposures.isEmpty()) {
        // The master pointer is cleared before the exposures are deleted. The snapshot is cleared
        // too, so the next HasStateChanged sees a change.
        m_pMaster = nullptr;
        qDeleteAll(m_vecExposures);
        m_vecExposures.clear();
        m_State.Clear();
    }
    // Compared below to tell whether any picture came in.
    const int countBefore = GetCount();
    loader.Load();

    CProgressReport::OpenCategory(2, false);
    CProgressReport::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildvorbereitung"));
    const int total = static_cast<int>(entries.size());
    // k walks the loader's result vectors, which hold only the queued paths, so it advances apart
    // from i. A missing slot gives a null bitmap, -1 and FIF_UNKNOWN.
    qsizetype k = 0;
    for (int i = 0; i < total; ++i) {
        SExposure &entry = entries[i];
        if (entry.m_strFilePath.isEmpty())
            continue;
        // The progress counts every entry: the third of four entries posts 0.75.
        CProgressReport::AddMessage(2,
                                    CExposure::ExtractFileName(entry.m_strFilePath) + QStringLiteral(": ")
                                        + QCoreApplication::translate(kContext, "Bild wird vorbereitet"),
                                    0, static_cast<float>(i + 1) / static_cast<float>(total));
        // A null bitmap stays null, and m_bTooNarrow is set for Add's size check.
        entry.m_pBitmap = RescaleFreeImage(loader.m_vecBitmaps.value(k), -1.0f, &entry.m_bTooNarrow);
        entry.m_fPreviewLuminance = loader.m_vecPreviewLuminance.value(k, -1.0f);
        entry.m_eFormat = loader.m_vecFormats.value(k, FIF_UNKNOWN);
        ++k;
        bool bTaken = false;
        const bool bFull = Add(entry, &bTaken);
        // A refused picture (too small, of another size) is not the series'.
        if (!bTaken && entry.m_pBitmap) {
            CPictureFile::Unload(entry.m_pBitmap);
            entry.m_pBitmap = nullptr;
        }
        // Add also returns true when this very picture filled the series. The bitmaps the loader
        // still holds from k on are then unloaded. When the last entry filled it, none are left
        // and only the full message is posted.
        if (!bFull)
            continue;
        reportFull(2);
        bool bLeftOver = false;
        for (qsizetype rest = k; rest < loader.m_vecBitmaps.size(); ++rest) {
            bLeftOver = true;
            if (loader.m_vecBitmaps[rest])
                CPictureFile::Unload(loader.m_vecBitmaps[rest]);
            loader.m_vecBitmaps[rest] = nullptr;
        }
        if (bLeftOver)
            CProgressReport::AddMessage(
                2, QCoreApplication::translate(kContext, "Es konnten nicht alle Bilder geladen werden."), 2);
        break;
    }

    UpdateMaster();
    // Sorting, alignment and the merge run only when a picture came in.
    if (GetCount() > countBefore) {
        Sort();
        ClearDummyBuffer();
        AlignAndOptimizeFromDialog(nullptr);
        IDocumentHooks::Current().HandleStatisticValue(QStringLiteral("m_iLargestImageLoaded"), m_iWidth * m_iHeight);
        // Not forced: the new exposures differ from the snapshot, so a merge is due.
        HDR(false, true);
    }
    ClearDummyBuffer();
}

// With an exposure, switches it between synthetic and loaded; with null, makes a new synthetic
// from the master. Returns whether the series is full in every case. The merge reruns only in
// real-time mode with bRecalc.
bool CExposureSeries::AddSynthetic(CExposure *exposure, float value, bool bAppend, bool bRecalc)
{
    const auto recalc = [&] {
        if (COptions::getInstance()->m_bRealTimeMode && bRecalc)
            HDR(false, true);
    };
    if (exposure) {
        // The master and exposures not in the series are left alone.
        if (exposure == m_pMaster || !Exists(exposure))
            return GetCount() >= MP_MAX_EXPOSURES;
        bool bDone = false;
        // A synthetic exposure turned back into a loaded one becomes a master candidate again, so
        // the master is chosen anew and the list resorted.
        if (exposure->m_bSynthetic) {
            bDone = exposure->Synthetic(nullptr, -1.0f);
            if (bDone) {
                UpdateMaster();
                Sort();
            }
        } else {
            bDone = exposure->Synthetic(m_pMaster, -1.0f);
        }
        // A failed switch removes and deletes the exposure. It cannot be the master here, so
        // bAllowMaster stays false.
        if (!bDone)
            Remove(exposure, true, false);
        else
            recalc();
        return GetCount() >= MP_MAX_EXPOSURES;
    }

    if (GetCount() >= MP_MAX_EXPOSURES)
        return true;
    // The reserve is held only while the synthetic picture is made.
    if (!CreateDummyBuffer()) {
        reportOutOfMemory();
        ClearDummyBuffer();
        return false;
    }
    auto *synthetic = new CExposure();
    const bool bMade = synthetic->Synthetic(m_pMaster, value);
    ClearDummyBuffer();
    if (!bMade) {
        delete synthetic;
        return GetCount() >= MP_MAX_EXPOSURES;
    }
    // bAppend puts the new synthetic at the end, otherwise at the front; the list is not resorted
    // here.
    if (bAppend)
        m_vecExposures.append(synthetic);
    else
        m_vecExposures.prepend(synthetic);
    recalc();
    return GetCount() >= MP_MAX_EXPOSURES;
}
