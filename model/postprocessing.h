#pragma once
// A post-processing chain: the ordered operators of one preset, each naming
// the kernel it runs and holding the values of its controls, with the data
// of the preset (name, category, file, time stamp) and the settings the
// post-processing dock pushes into every chain (film type, grey-scale filter,
// structure data).
//
// All chains write into one of two process-wide RGB16 output pictures (full
// size and preview): the caller resamples the series' result into the
// picture of its mode with InitBuffer, runs Process on it in place and takes
// a pixmap, a histogram or the full-size picture for saving.
//
// No member is locked: one chain runs at a time, and a chain is not edited
// while the batch window runs it.

#include "engine/MP_params.h"
#include "platform/filewrite.h"

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

#include <cstdint>

class CExposureSeries;

// The values of one control of an operator; the layout depends on the type.
struct SParameter
{
    // Control types.
    enum
    {
        SLIDER = 0,   // [0] position 0..1
        POSITION = 1, // [0] x, [1] y
        SPLINE = 2,   // [0..11] six points x0, y0 .. x5, y5
        COLOR = 3,    // [0], [1] picker point, [2..4] red, green, blue
        LINE = 4,     // [0..3] x1, y1, x2, y2
        LAYER = 5,    // [0] blend mode (truncated), [1] opacity in percent
        GEOMETRY = 6  // 32 sets of 8 floats
    };

    int m_eType = SLIDER;
    float m_pfValues[MP_MAX_PARAMETERSETS] = {};
};

// One operator of a chain. Its parameter j becomes row j of the kernel
// record when it runs; only the first MP_MAX_PARAMETER rows reach a kernel.
struct SOperator
{
    // Operator families.
    enum
    {
        TONEMAPPING = 0,
        ENHANCE = 1,
        GEOMETRY = 2,
        EXPOSURE = 3,
        COLOR = 4,
        SMOOTH = 5,
        ARTWORK = 6
    };

    // Kernel name and its id, qHash of the name.
    void SetKernel(const QString &kernel);
    static unsigned int KernelId(const QString &kernel);

    QString m_strKernel;
    unsigned int m_uiId = 0;
    QString m_strName;
    int m_eType = TONEMAPPING;
    bool m_bActive = true;
    int m_iPrecalcSmooth = 0;
    bool m_bReadBWPoint = false;
    bool m_bCalcBW = false;
    bool m_bCalcGradation = false;
    // Kept on the dock's catalogue entries only; not stored in presets.
    bool m_bPano = false;
    QVector<SParameter> m_vecParameters;
};

// Progress of one kernel call of a chain: category -1 reports nothing.
struct SKernelProgress
{
    int category = -1;
    float start = 0.0f;
    float span = 0.0f;
};

class CPostProcessing
{
public:
    CPostProcessing();
    virtual ~CPostProcessing();

    void SetGreyScaleColor(float value);
    float GetGreyScaleColor() const;
    void SetGreyScaleSaturation(float value);
    float GetGreyScaleSaturation() const;
    // Type, five values, flag, four colours 0xRRGGBB; stored, never read.
    void SetStructureData(int type, float v0, float v1, float v2, float v3, float v4, bool flag, int c0,
                          int c1, int c2, int c3);
    void SetFilmTyp(int row);
    void SetAccordingExposureSeries(CExposureSeries *series);
    void SetSettingsPath(const QString &path);
    void SetCategory(const QString &category);
    void SetDisplayName(const QString &name);

    // The name as shown: a user preset's or, under "de_DE", the stored name;
    // otherwise its translation in the context "PPPreset".
    QString GetDisplayName() const;
    // The translated category, a blank and the display name; without a
    // category the display name alone.
    QString GetDisplayNameWithCategory() const;
    // Layer icon of a row of the operator list: 0 normal blend, 1 another
    // blend (the last layer parameter decides), 4 no layer or no such row.
    int GetLayerIconIndex(int row) const;

    // ---- Chain run --------------------------------------------------------------
    // Runs the active operators in place on the output picture of the mode,
    // with the film-type pass before or after them. width and height are the
    // full-size resolution, which sets the record's preview scaling. A
    // full-size run marks the document changed, reports progress in
    // category 5, clears m_bChanged and paints the cancel picture when a
    // cancel request is pending at its end.
    void Process(unsigned int width, unsigned int height, bool preview);
    // Film type, film intensity and grain from the post-processing dock, when
    // it exists.
    void SetProcessData();
    // Transfer flags of the device path.
    bool IsMainKernelNeeded(const SOperator &op) const;
    bool IsNextKernelCPU(unsigned int index) const;
    bool IsLastKernelCPU(unsigned int index) const;
    // The stop sign and "Berechnung abgebrochen" over a w x h RGB16 picture.
    static void AddCancelRequestToBuffer(unsigned short *picture, int w, int h);

    // The film type of the chain on a picture of size, in place. width and
    // height are the full-size resolution; the preview flag is not used.
    void ProcessFilmType(unsigned int width, unsigned int height, bool preview, unsigned short *picture,
                         QSize size);
    // The optimiser's noise pass and its tone, contrast, colour and sharpness
    // pass; the preview flag only silences the log lines.
    void ProcessOptimizerPass1(unsigned int width, unsigned int height, bool preview, unsigned short *picture,
                               QSize size);
    void ProcessOptimizerPass2(unsigned int width, unsigned int height, bool preview, unsigned short *picture,
                               QSize size);
    // The mood assistant's seven axes, 0.5 neutral.
    void ProcessEmotion(unsigned int width, unsigned int height, bool preview, unsigned short *picture, QSize size,
                        float e1, float e2, float e3, float e4, float e5, float e6, float e7);

    // ---- Preset files -----------------------------------------------------------
    // The largest preset file that is read: more than twice a preset of every
    // operator of the catalogue with all 32 masks and every curve in use, each
    // value and the name at their widest (1.93 MB). A chain can hold any
    // number of operators (the dock adds copies, the combine window doubles a
    // preset), so a larger one is not written.
    static constexpr qint64 PRESET_FILE_LIMIT = qint64(4) << 20;

    // The bytes of the file ToSettings writes for the chain: exact unless a
    // name, category or kernel holds control characters, then at least as
    // many.
    qint64 SettingsFileSize() const;
    // Whether the chain's file stays within PRESET_FILE_LIMIT.
    bool FitsPresetFile() const;
    // Writes the chain into the file at the settings path (or the given one),
    // replacing its contents; false when the file could not be written or
    // would pass PRESET_FILE_LIMIT (the old file then stays). A copy inside a
    // project's folders replaces a link at its name (ReplaceName).
    bool ToSettings(EFileLink link = EFileLink::WriteThrough);
    bool ToSettings(const QString &path);
    // Reads the file at the settings path into the chain (name, category,
    // time stamp and operators), or appends the operators of the given file.
    // A missing or unreadable file reads as an empty one, and so does one
    // that is no regular file of at most PRESET_FILE_LIMIT bytes; false then.
    bool FromSettings();
    bool FromSettings(const QString &path);

    // ---- Shared output pictures ----------------------------------------------------
    // Resamples the whole source into the picture of the mode, at the box
    // fitted to the source's aspect (a box that does not fit: the source's
    // size). The picture is reallocated only when its size changes (the
    // preview picture only when it grows); without memory for it the
    // program ends (IDocumentHooks::FatalOutOfMemory).
    static void InitBuffer(unsigned short *source, const QSize &sourceSize, const QSize &targetSize, bool preview);
    // The preview's working memory made ready when a picture is opened: the
    // preview output picture at previewSize and the engine's scratch for the
    // chain's kernels, their pages touched, so the first slider move after
    // the opening costs what a later one does.
    static void ReservePreviewBuffers(const QSize &previewSize);
    // The picture of the mode; the background colour becomes the average of
    // its border (sampleBorder) or grey 46.
    static QPixmap CreatePixmap(bool sampleBorder, bool preview);
    // Histogram of the full-size picture in width x height.
    static QPixmap CreateHistogram(int width, int height, bool luminance, bool red, bool green, bool blue,
                                   bool cumulative);
    static unsigned short *GetBuffer();
    static QSize GetBufferSize();
    static void DeleteBuffer();

    QVector<SOperator> m_vecOperators;
    QString m_strDisplayName;
    QString m_strCategory;
    QString m_strSettingsPath;
    bool m_bAppendOnRead = false;
    bool m_bForceUpdate = false;
    bool m_bChanged = false;
    bool m_bGlobalChange = false;
    unsigned int m_uiTimeStamp = 0;
    float m_fGreyScaleColor = 0.0f;
    float m_fGreyScaleSaturation = 0.0f;
    int m_iStructureType = 0;
    float m_fStructureValues[5] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int m_iStructureColors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    bool m_bStructureFlag = false;
    int m_iFilmTyp = 0;
    // Taken from the dock at every run before use.
    float m_fFilmIntensity = 1.0f;
    float m_fFilmGrain = 0.0f;
    CExposureSeries *m_pAccordingExposureSeries = nullptr;

    static unsigned short *_s_pusBuffer;
    static QSize _s_Size;
    static unsigned short *_s_pusPreviewBuffer;
    static QSize _s_PreviewSize;

private:
    using SProgress = SKernelProgress;
    struct SRun;

    // The output picture of the mode at size, kept when it has that size
    // (the preview picture also when its block holds it); false (after the
    // fatal message) without memory for it.
    static bool EnsureOutputPicture(const QSize &size, bool preview);

    // Every kernel of the chain's passes goes through here, in place on
    // picture; a negative result counts as a failed kernel.
    int32_t RunKernel(const char *name, const QSize &size, unsigned short *picture, MP_Params *record,
                      SProgress progress = {}, bool upload = true, bool download = true);
    void RunOperator(SRun &run, int index);
    void RunPreSmoothing(SRun &run, int index, int geometryRow);
    void RunToneMapping(SRun &run, const SOperator &op, bool upload, bool download);
    void RunBWPointAndGradation(SRun &run, int index, int geometryRow);
    // Steps of a run under the engine lock; the run's time in milliseconds.
    double RunPasses(unsigned int width, unsigned int height, bool preview);
    void EndFullSizeRun();
    bool ReadPresetFile(const QString &path);

    // Kernels of the running chain that returned a negative result.
    int m_iFailedKernels = 0;
};
