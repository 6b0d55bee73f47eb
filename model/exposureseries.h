#pragma once
// The exposure series, the document of the picture model: the exposures that
// are merged into one high-dynamic-range picture (at most MP_MAX_EXPOSURES),
// the master among them, the HDR weighting operator chosen in the HDR
// operator dock, and the merged result, which is the series' IExposure part
// (result buffers at full and preview size). The series takes part in
// project files through IProject.
//
// One thread at a time uses a series; no member is locked.

#include "model/exposure.h"
#include "model/project.h"

#include "engine/MP_hdrdata.h"

#include <FreeImage.h>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// One picture file to load.
struct SExposure
{
    QString m_strFilePath;         // an entry with an empty path is skipped
    FIBITMAP *m_pBitmap = nullptr; // the loaded and rescaled bitmap
    float m_fPreviewLuminance = -1.0f; // the loader's RAW preview luminance, -1 without
};

class CExposureSeries : public IExposure, public IProject
{
public:
    // The values that decide a merge, kept to tell whether a merge is needed:
    // per exposure its identity, luminance, weight, flags and exposure value,
    // and the HDR operator's name and table. Pixels and painted weights are
    // not part of it.
    struct SState
    {
        SState();
        // Null pointers, zero values, false flags, empty name, zero table.
        void Clear();
        // The series' current values; entries beyond its exposures keep theirs.
        void Remember(const CExposureSeries *series);
        // True when every exposure now in the series, the name and the table
        // equal the snapshot exactly (a NaN never does). Exposures the series
        // lost since the snapshot are not compared.
        bool Compare(const CExposureSeries *series) const;

        CExposure *m_pExposures[MP_MAX_EXPOSURES];
        float m_fAverageLuminance[MP_MAX_EXPOSURES];
        float m_fGlobalWeight[MP_MAX_EXPOSURES];
        bool m_bActive[MP_MAX_EXPOSURES];
        bool m_bMaster[MP_MAX_EXPOSURES];
        bool m_bSynthetic[MP_MAX_EXPOSURES];
        float m_fExposureValue[MP_MAX_EXPOSURES];
        QString m_strHDRKernelName;
        float m_fHDRParameters[MP_HDR_PARAM_ROWS][MP_HDR_PARAM_COLUMNS];
    };

    // Bytes held back while pictures are loaded and converted.
    static constexpr size_t DUMMY_BUFFER_BYTES = 315000000;

    // A series registers as a project participant and becomes
    // g_pExposureSeries; with bRegister false (the batch window's series) it
    // does neither, and its destructor leaves g_pExposureSeries alone.
    explicit CExposureSeries(bool bRegister = true);
    ~CExposureSeries() override;

    // ---- Project (exposureseriesproject.cpp) -------------------------------------
    // The series' keys and the data files of its exposure. Saving never
    // changes the pictures in memory; a failed write keeps the old file and
    // is reported. Loading replaces what the series holds; a project with
    // unusable sizes or values, or read with an incompatible save mode, is
    // refused, and failed reads are reported.
    void SaveProject(QSettings &settings, const QString &folder) const override;
    void LoadProject(QSettings &settings, const QString &folder) override;
    // The transform flags data files are written with (0, 1, 2, 3, 4, 8, 12);
    // other flags decode them into garbage.
    static bool IsCompatibleSaveMode(int saveMode);

    // ---- Exposure list ---------------------------------------------------------
    // Appends an already loaded exposure (the batch window's pictures) while
    // the series has room, then sorts; an empty series takes its sizes first.
    // A full series changes nothing: the caller compares the counts.
    void AddExposure(CExposure *exposure);
    // Takes an exposure out (and deletes it with bDelete). The master only
    // with bAllowMaster; the series then forgets its master. Unknown pointers
    // change nothing.
    void Remove(CExposure *exposure, bool bDelete, bool bAllowMaster);
    bool Exists(const CExposure *exposure) const;
    // Swaps entries i and j; nothing unless both are valid indices.
    void ExchangeExposures(int i, int j);
    // Ascending average luminance; equal luminances keep their order.
    void Sort();
    int GetNumActive() const;
    int GetCount() const { return static_cast<int>(m_vecExposures.size()); }

    // ---- Master ------------------------------------------------------------------
    // Nothing for null or for the current master; otherwise moves the master
    // flag, rebuilds the synthetic exposures from the new master and reads its
    // metadata.
    void SetMaster(CExposure *exposure);
    // Chooses the master among the loaded (not synthetic) exposures: the
    // middle of those with a luminance in 0.07..0.9, the one nearer 0.4 on a
    // tie; the middle one when none is in range. Nothing without candidates.
    void UpdateMaster();
    // Rebuilds every synthetic exposure from the master.
    void UpdateSynthetics();

    // ---- Access for the windows ------------------------------------------------------
    // Index clamped into the list; an empty series gives an empty name and
    // null buffers. Buffers at preview size in preview mode.
    QString GetFileName(int i) const;
    uint16_t *GetExposureBuffer(int i) const;
    uint16_t *GetAWeightBuffer(int i) const;
    int16_t *GetMWeightBuffer(int i) const;
    // A file name made from the base names of the loaded exposures (see
    // MergedName); empty when every exposure is synthetic.
    QString GetMergedFilename(int maxLength) const;
    // The naming rule on a list of base names: sorted without regard to case,
    // their common beginning kept only in the first, joined by "_"; beyond
    // maxLength only the first, "_" the second and "___" the last.
    static QString MergedName(QStringList baseNames, int maxLength);
    static bool caseInsensitiveLessThan(const QString &a, const QString &b);

    // ---- Buffers -------------------------------------------------------------------------
    // The memory reserve: allocated by the first use, freed with the last. A
    // use counts also when the allocation failed (then false), so every
    // CreateDummyBuffer is paired with one ClearDummyBuffer.
    bool CreateDummyBuffer();
    void ClearDummyBuffer();
    // In preview mode, frees the full-size result buffer.
    void RemoveFullSizeBuffer();
    // Zeroes every exposure's manual weight maps at both sizes.
    void ClearManualWeightmaps();

    // ---- Change detection ----------------------------------------------------------------
    void RememberState();
    // True when the series differs from its snapshot; bClear clears the
    // snapshot afterwards (a cleared snapshot makes any exposure a change).
    bool HasStateChanged(bool bClear);

    // ---- Data files --------------------------------------------------------------------------
    // Writes length bytes to path through a temporary file, raw or (while the
    // engine's buffer-compression mode is on) as qCompress at the engine's
    // compression level. True on failure (the file could not be opened, a
    // short write, a failed flush or rename); the old file then stays.
    static bool SaveDataBuffer(const char *data, qsizetype length, const QString &path);
    // Fills data from such a file, never more than length bytes. True only
    // when all length bytes were read (and decoded); otherwise what was read
    // is copied and the rest of data keeps its content.
    static bool LoadDataBuffer(char *data, qsizetype length, const QString &path);

    // ---- Loading -------------------------------------------------------------------------------
    // A loaded bitmap at the size that scale (a linear factor, when above 0)
    // or the loading parameters' scaling percentage ask for, within the
    // smallest side and the largest pixel count a picture may have, with the
    // loading parameters' filter. Returns bitmap itself when the size stays or
    // FreeImage cannot rescale; otherwise the source is unloaded and the new
    // bitmap, with the source's metadata, returned. Null stays null.
    static FIBITMAP *RescaleFreeImage(FIBITMAP *bitmap, float scale);

    QVector<CExposure *> m_vecExposures;
    CExposure *m_pMaster = nullptr;
    QString m_strHDRKernelName;
    float m_fHDRParameters[MP_HDR_PARAM_ROWS][MP_HDR_PARAM_COLUMNS] = {};
    void *m_pDummyBuffer = nullptr;
    int m_iDummyBufferUses = 0;
    float m_fHDRDynamik = 1.0f;
    int m_iDepthMapWidth = 0;
    int m_iDepthMapHeight = 0;
    uint16_t *m_pusDepthMap = nullptr;
    SState m_State;

private:
    CExposure *At(int i) const;

    bool m_bRegistered;
};

// The current series; null while none exists.
extern CExposureSeries *g_pExposureSeries;
