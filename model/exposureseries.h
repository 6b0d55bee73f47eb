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
#include <QSize>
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
    FREE_IMAGE_FORMAT m_eFormat = FIF_UNKNOWN; // the format the loader read the file in
    bool m_bTooNarrow = false; // the rescaling refused to enlarge it: too narrow to load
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
        // No exposures, zero values, false flags, empty name, zero table.
        void Clear();
        // The series' current values; entries beyond its exposures keep theirs.
        void Remember(const CExposureSeries *series);
        // True when every exposure now in the series, the name and the table
        // equal the snapshot exactly (a NaN never does). Exposures the series
        // lost since the snapshot are not compared.
        bool Compare(const CExposureSeries *series) const;

        // CExposure::GetIdentity of each exposure; 0 for none.
        uint64_t m_uExposureIds[MP_MAX_EXPOSURES];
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
    bool SaveProject(QSettings &settings, const QString &folder) const override;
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
    // Whether such a file, as it lies on disk, can hold length bytes: raw,
    // exactly that many; compressed, the length in front says so and the
    // stream is long enough for it. Checked before a project's buffers are
    // made, so that edited sizes cannot have gigabytes laid out.
    enum EDataFileFit { DATA_FILE_MISSING, DATA_FILE_FITS, DATA_FILE_CONTRADICTS };
    static EDataFileFit CheckDataBuffer(qsizetype length, const QString &path);

    // ---- Loading -------------------------------------------------------------------------------
    // A loaded bitmap at the size that scale (a linear factor, when above 0)
    // or the loading parameters' scaling percentage ask for, within the
    // smallest side and the largest pixel count a picture may have, with the
    // loading parameters' filter. Returns bitmap itself when the size stays,
    // FreeImage cannot rescale, or the picture is too narrow to enlarge: a
    // side below 500 and its sides further apart than the largest ratio, or
    // the target keeping a side below the smallest (a strip whose
    // enlargement exceeds the largest picture). The series refuses such a
    // picture as too small, unscaled; pbTooNarrow, when given, tells whether
    // it is one. Otherwise the source is unloaded and the new bitmap, with
    // the source's metadata, returned. Null stays null.
    static FIBITMAP *RescaleFreeImage(FIBITMAP *bitmap, float scale, bool *pbTooNarrow = nullptr);

    // ---- Merge run --------------------------------------------------------------------------------
    // Merges the active exposures into the result picture when bForce is set
    // or the series changed since its snapshot: the preview pass, and the
    // full-size pass when preview mode is off. True when it merged; false
    // when nothing changed, no exposure takes part, or no result buffer could
    // be had. The second flag is not used. Panorama, calculating and preview
    // modes are as before on every way out.
    bool HDR(bool bForce, bool);
    // Global weights by rule 1..7 (equal, luminance, congruence, luminance and
    // congruence, master dominant, light dominant, dark dominant); any other
    // rule changes nothing.
    void CalcGlobalHDRWeights(int rule);
    void CalcGlobalHDRWeightsEqual();
    void CalcGlobalHDRWeightsLuminance();
    void CalcGlobalHDRWeightsCongruence();
    void CalcGlobalHDRWeightsLuminanceCongruence();
    void CalcGlobalHDRWeightsMasterDominant();
    void CalcGlobalHDRWeightsLightDominant();
    void CalcGlobalHDRWeightsDarkDominant();
    // The luminance rule's weight of an average luminance L.
    static float LuminanceRuleWeight(float luminance);
    // The end row of fusion band k (1..FUSION_BANDS); a band starts where
    // the one before it ends.
    static constexpr int FUSION_BANDS = 32;
    static int FusionBandEnd(int k, int height);

    // ---- Geometry and preview ----------------------------------------------------------------------
    // Every picture turned, flipped, mirrored or cropped as one job each; the
    // result buffers are left to the next merge. Return 0.
    long RotateRight();
    long RotateLeft();
    long Flip();
    long Mirror();
    // Crops every picture to left <= x < right, top <= y < bottom.
    long Resize(int left, int top, int right, int bottom);
    // New preview sizes and buffers of every picture and of the series for
    // the engine's preview size.
    void RecalcPreview();
    // Rebuilds the previews when the preview size must change (in preview
    // scale mode it follows the preview's scroll area).
    void RecalcPreviewSeries();
    // The preview size in megapixels for a scroll area in scale mode m
    // (above 0); fitted receives the picture size shrunk into the area.
    static float ScrollAreaPreviewMegapixels(int width, int height, QSize area, int scaleMode,
                                             QSize *fitted = nullptr);
    // The depth map is never built: these have nothing to work on.
    void PrepareDepthMap(float radius);
    void CreateDepthMap(MP_HDR_DATA *data);
    void SetDenoiseSourceValue();

    // ---- Loading --------------------------------------------------------------------------------------
    // One exposure from a loaded bitmap; true when the series is full after.
    // The bitmap is taken over (converted and unloaded) once the picture is
    // accepted; a refused one stays the caller's, as *pbTaken tells.
    bool Add(const SExposure &entry, bool *pbTaken = nullptr);
    // Loads, adds, aligns and merges the files of the entries. A series that
    // holds pictures is emptied first when there is a file to load.
    void AddSeries(QVector<SExposure> &entries);
    // Switches an exposure between synthetic and loaded, or (null) makes a
    // new synthetic exposure from the master. True when the series is full.
    bool AddSynthetic(CExposure *exposure, float value, bool bAppend, bool bRecalc);

    // ---- Alignment, congruence, de-ghosting, exposure latitude ---------------------------------------
    // Aligns the pictures (all, or only the last argument) with the master.
    void Align(int detailFromPass, bool bShift, bool bRotate, bool bZoom, bool bDetail, bool bMicroDetail,
               float radius, float accuracy, bool bAutoCrop, int interpolation, bool bMultiPass,
               CExposure *only);
    // An automatic crop grown, one pixel per side and step (at most 1000
    // steps), until it is 500 pixels wide and high or reaches the picture's
    // edges; returns the steps taken.
    static int GrowAlignmentCrop(int &left, int &top, int &right, int &bottom, int width, int height);
    // How well a picture fits the series, 0..1; 0 for another size or file type.
    float CalcCongruence(CExposure *exposure);
    // Paints the areas where pictures differ from the master into their
    // manual weight maps and blurs them.
    void CalcDeGhostWeights(float strength);
    // The blur radius of the de-ghosted full-size maps (or preview maps).
    static float DeGhostBlurRadius(int width, int height, float strength);
    // Alignment, exposure optimisation, synthetics and de-ghosting as the
    // loading parameters say.
    void AlignAndOptimizeFromDialog(CExposure *exposure);
    // A dialog slider's relative value as the alignment takes it: 0.2..1.
    static float DialogSliderValue(float value);
    // Spreads the pictures' luminances over the series' range.
    void OptimizeLatitudeExpose();
    // A latitude range narrower than 0.1 widened (min^(5/3), max^0.6).
    static void WidenLatitude(float &min, float &max);
    // A full-size picture re-exposed in place from one exposure value to another.
    static void ReExposeFull(uint16_t *buffer, int width, int height, float from, float to);
    // Re-exposes synthetic pictures from the master and rebuilds every
    // preview from its full size.
    void RebuildPreviews();
    // The target luminance of measured picture k of m.
    static float LatitudeTarget(float min, float max, int k, int m, float exponent);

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
    // One pass of the merge at the size of the current preview mode.
    bool MergePass(bool bLast);
    // Rules 3 and 4: congruence (and luminance) weights.
    void CongruenceWeights(bool bWithLuminance);

    bool m_bRegistered;
};

// The current series; null while none exists.
extern CExposureSeries *g_pExposureSeries;
