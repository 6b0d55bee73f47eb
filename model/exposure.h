#pragma once
// One picture of the document: the loaded file as a 16-bit RGB working
// picture at full and at preview size, its automatic and manual weight maps at
// both sizes, the figures the merge needs and the metadata of its file.
//
// IExposure holds only the two RGB16 buffers and their sizes; the series
// derives from it too (its IExposure part is the merged result). CExposure is
// the picture; CExposureBatch is the batch window's variant that keeps the
// buffers of one mode only. Whether an operation works on the preview or on
// the full size follows COptions' preview mode, read afresh at every use.
//
// Buffers are malloc blocks owned by their object; byte counts are size_t.

#include <FreeImage.h>
#include <QMap>
#include <QPixmap>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>

struct MP_Params;
class CExposure;

class IExposure
{
public:
    IExposure();
    virtual ~IExposure();
    IExposure(const IExposure &) = delete;
    IExposure &operator=(const IExposure &) = delete;

    // Allocates both RGB16 buffers zeroed (and the shared render buffer
    // while there is none). Buffers the object already holds are freed
    // first. A failure is reported once and keeps what was allocated.
    virtual bool CreateBuffer();
    // Zeroes both RGB16 buffers.
    virtual void ClearBuffer();

    // "Es steht nicht genügend Arbeitsspeicher zur Verfügung." in category 0
    // at level 2.
    static void SendOutOfMemMessage();
    // Fits the box (width, height) to a picture: a box within the picture
    // keeps the picture's aspect, any other box becomes the picture's size.
    // False only for a box with both sides below 1 (the natural size).
    static bool GetScaledSize(int &width, int &height, unsigned int pictureWidth,
                              unsigned int pictureHeight);
    // The same with this object's size in the current mode.
    bool GetScaledSize(int &width, int &height) const;

    // The shared ARGB render buffer with room for at least pixelCount pixels:
    // it grows (its contents lost) when a render needs more than it holds.
    // Null, with the old buffer kept, when it cannot grow.
    static uint8_t *GetRenderBuffer(size_t pixelCount);
    // Frees the shared render buffer: with the last picture, and for a test
    // that starts without one (a view drawn while no picture lived made one).
    static void ReleaseRenderBuffer();

    // ---- Views ------------------------------------------------------------------
    // Every view is drawn into the shared render buffer and handed over as a
    // pixmap made in the GUI thread (IDocumentHooks); a view without a picture,
    // or without room in the render buffer, is a null pixmap. Sizes are
    // limited to what can be displayed (MP_UI_CalcImageSize). Colour views
    // apply the display gamma when the gamma view is checked and the engine's
    // display-gamma flag is set.

    // The whole RGB16 buffer in w x h.
    static QPixmap CreatePixmap(uint16_t *buffer, unsigned int bufferWidth, unsigned int bufferHeight,
                                unsigned int w, unsigned int h);
    // The picture fitted into the box: drawn from the preview when a side is
    // below 500, else from the buffer of the current mode. A box with both
    // sides below 1 gives the picture at its size and measures the border
    // colour of what was drawn.
    QPixmap CreatePixmap(int w, int h);
    // The buffer with the weights of up to three exposures laid over it by
    // blend (0..1). An exposure whose maps of the current mode do not have
    // the buffer's size counts as missing.
    static QPixmap CreatePixmapWeighted(uint16_t *buffer, unsigned int bufferWidth, unsigned int bufferHeight,
                                        unsigned int w, unsigned int h, float blend, CExposure *e1, CExposure *e2,
                                        CExposure *e3);
    QPixmap CreatePixmapWeighted(int w, int h, float blend, CExposure *e1, CExposure *e2, CExposure *e3);
    // The histogram of the buffer in at most its own size; the switches draw
    // the luminance, red, green and blue curves and sum them up.
    static QPixmap CreateHistogram(uint16_t *buffer, unsigned int bufferWidth, unsigned int bufferHeight,
                                   unsigned int w, unsigned int h, bool luminance, bool red, bool green, bool blue,
                                   bool cumulative);
    // The histogram of this picture: a box with both sides below 0 becomes
    // the picture's size; counted from the buffer of the current mode when
    // both sides reach 500, else from the preview.
    QPixmap CreateHistogram(int w, int h, bool luminance, bool red, bool green, bool blue, bool cumulative);

    // The size of the current mode: preview size in preview mode.
    int CurrentWidth() const;
    int CurrentHeight() const;
    uint16_t *CurrentBuffer() const;

    int m_iWidth = -1;
    int m_iHeight = -1;
    uint16_t *m_pusBuffer = nullptr;
    int m_iPreviewWidth = -1;
    int m_iPreviewHeight = -1;
    uint16_t *m_pusPreviewBuffer = nullptr;

    // Live IExposure objects (pictures, batch pictures and series).
    static unsigned int m_uiInstances;
    // Shared 32-bit ARGB render buffer, freed with the last IExposure.
    static uint8_t *sm_pbRGBA;
    // Pixels sm_pbRGBA has room for.
    static size_t sm_uiRGBAPixels;
    // Colour around pictures in the preview (r, g, b).
    static uint8_t sm_pbBackgroundColor[3];

protected:
    void FreeRGB16Buffers();
    // As CreateBuffer; the full-size picture is zeroed only with
    // bZeroPicture (a conversion that fills it right after needs no zeros).
    bool CreatePictureBuffers(bool bZeroPicture);
    // The colour view of the whole buffer in the render buffer; w and h
    // become the drawn size. False (nothing drawn) without a picture or room.
    static bool RenderColourView(const uint16_t *buffer, unsigned int bufferWidth, unsigned int bufferHeight,
                                 unsigned int &w, unsigned int &h);
    // The render buffer as an image of w x h, handed over as a pixmap.
    static QPixmap HandOverRenderBuffer(int w, int h);
    // "HDR-Gamma in der Bildanzeige" checked and the engine's display gamma on.
    static int DisplayGammaFlag();
};

class CExposure : public IExposure
{
public:
    using ExifMap = QMap<unsigned int, QString>;

    CExposure();
    ~CExposure() override;

    // Unique for the life of the process: a picture made after another was
    // deleted may take over its address, never its identity.
    uint64_t GetIdentity() const { return m_uIdentity; }

    // Zeroed weight maps (the manual ones only while they do not exist, so
    // they survive a re-conversion), then IExposure::CreateBuffer; manual
    // maps it kept are zeroed only at the first clear in the life of the
    // object, as ClearBuffer does.
    bool CreateBuffer() override;
    // As CreateBuffer, for a conversion that fills the full-size picture
    // right after: that picture is not zeroed.
    bool CreateBufferToFill();
    // Zeroes the automatic maps; the manual maps only at the first clear in
    // the life of the object.
    void ClearBuffer() override;

    // Path, name and both sizes from a loaded bitmap; allocates nothing and
    // keeps no bitmap. A null bitmap: "Datei konnte nicht geladen werden."
    virtual bool Load(const QString &path, FIBITMAP *bitmap);
    // Buffers, conversion and import treatment; the bitmap is consumed.
    virtual bool Prepare(FIBITMAP *bitmap, float previewLuminance);
    // Converts the bitmap into new buffers with the import treatment of the
    // loading parameters and builds the preview. The bitmap is unloaded; the
    // caller's pointer must not be used afterwards. False when buffers cannot
    // be allocated or the bitmap's type cannot be converted.
    virtual bool ConvertToExposure(FIBITMAP *&bitmap, float previewLuminance);

    void SetFilePath(const QString &path);
    // The file name of a path written with either separator.
    static QString ExtractFileName(const QString &path);

    // Any supported FreeImage bitmap into an RGB16 buffer of its size, rows
    // top-down. multiThreaded uses the engine's row bands (one engine
    // operation at a time); false stays in the calling thread. Float pictures
    // lose their negative samples in place. True when it wrote the picture;
    // false (destination untouched) for no pixels or an unsupported type.
    static bool own_FreeImage_ConvertToRGB16(FIBITMAP *bitmap, uint16_t *destination,
                                             bool multiThreaded);

    // Matches a RAW development to the brightness of the camera's preview;
    // nothing for a negative luminance.
    void ReExposeRAWPrv(float previewLuminance);
    // Re-exposes both RGB16 buffers from m_fExposureValue to value.
    void ReExpose(float value);
    // This picture as source re-exposed to value (0.5 for a negative value),
    // in the buffer of the current mode; a null source reloads the file.
    bool Synthetic(const CExposure *source, float value);
    // Reads the file again into the existing buffers; the file must still
    // have the picture's size.
    bool Reload();
    // New preview size and preview buffers for the current full size; the
    // old buffers stay when the new ones cannot be allocated.
    bool RecalcPreview();

    // ---- Fixed preparations, in place on the full-size picture ----------------------
    // A picture type 1..9 (landscape, architecture, night shot, portrait, old
    // vaults, interiors, botany, water, macro): black/white point, then the
    // type's kernels. Below 1 nothing; above 9 only the engine settings are
    // changed and restored.
    void PrepareByImageType(int type);
    // Black/white point, the lights darkened twice by the brightness, black/white point.
    void PrepareOptimizeLights();
    // Black/white point from the luminance range.
    void PrepareAutomaticBW();

    // The automatic and manual weight maps of the current mode as a grey
    // picture; a box with both sides below 1 measures the border colour.
    QPixmap CreatePixmapFromWeightmap(int w, int h);

    // ---- Geometry, in place on both sizes -----------------------------------------
    // The RGB16 pictures and the manual weight maps are turned; the automatic
    // maps are left to the next merge. Without memory for the temporary copy
    // nothing changes.
    void Mirror();      // left to right
    void Flip();        // upside down
    void RotateRight(); // 90 degrees clockwise; the sizes swap
    void RotateLeft();  // 90 degrees anticlockwise; the sizes swap
    // Crops the full size to x0 <= x < x1, y0 <= y < y1 (the rectangle taken
    // within the picture; an empty one changes nothing). The preview gets the
    // new preview size (new buffers only when it grows) and a cleared manual
    // map; its picture is rebuilt by the caller.
    void Resize(int x0, int y0, int x1, int y1);

    // Metadata: section titles and HTML tables per FreeImage metadata model,
    // read from the file on first use.
    std::pair<ExifMap, ExifMap> GetExif();
    // Keeps the metadata of the loaded bitmap for the first GetExif, where
    // it equals what a read of the file's header gives (TIFF and PNG read
    // without flags): that read then needs no decoder run.
    void KeepMetadata(FIBITMAP *bitmap, FREE_IMAGE_FORMAT format);
    void DropMetadata();
    void LoadExif();
    void ParseExif(FIBITMAP *bitmap);
    void ParseMetadata(FIBITMAP *bitmap, const char *title, FREE_IMAGE_MDMODEL model);
    // Capture time from the EXIF "DateTime" in seconds since 1980-01-01 in the
    // camera's local time; -1 when absent or not a valid date.
    void SetDateTime(FIBITMAP *bitmap);
    // Latitude and longitude in decimal degrees behind their references.
    QString GetGPSNSvalue() const;
    QString GetGPSWEvalue() const;
    void SetISOSpeedRatings(int iso);
    void SetExposureTime(float seconds);
    void SetCameraModel(const QString &model);
    // Stores each text that is not empty.
    void SetGPSData(const QString &latitudeRef, const QString &longitudeRef,
                    const QString &latitude, const QString &longitude);

    QString m_strFilePath;
    QString m_strFileName;
    ExifMap m_mapExifTitles;
    ExifMap m_mapExifTables;
    bool m_bExifLoaded = false;
    // The loaded bitmap's metadata on a 1 x 1 bitmap, until LoadExif reads it.
    FIBITMAP *m_pMetadata = nullptr;
    float m_fAverageLuminance = 0.0f;
    float m_fGlobalWeight = 0.5f;
    int m_iDateTime = -1;
    int m_iISOSpeedRatings = -1;
    QString m_strCameraModel;
    float m_fExposureTime = 0.0f;
    QString m_strGPSLatitudeRef;
    QString m_strGPSLongitudeRef;
    QString m_strGPSLatitude;
    QString m_strGPSLongitude;
    uint16_t *m_pusWeightMap = nullptr;
    int16_t *m_psManualWeightMap = nullptr;
    uint16_t *m_pusPreviewWeightMap = nullptr;
    int16_t *m_psPreviewManualWeightMap = nullptr;
    bool m_bManualWeightsCleared = false;
    bool m_bMaster = false;
    bool m_bActive = true;
    bool m_bSynthetic = false;
    float m_fExposureValue = 0.5f;
    bool m_bBuiltInPreviewMode = false;

protected:
    // Reports "file name: text" (text translated in the context "IExposure").
    static void ReportAbout(const QString &fileName, unsigned int category, const char *text,
                            unsigned int level);
    void Report(unsigned int category, const char *text, unsigned int level) const;
    // Runs a kernel in place on buffer (or from source into buffer) through the
    // execution manager and counts a negative result as a failed kernel.
    int RunKernel(const char *name, int width, int height, uint16_t *source, uint16_t *buffer,
                  MP_Params *record);
    // Frees both RGB16 buffers and both automatic weight maps; the manual maps
    // stay.
    void FreeConversionBuffers();
    // Converts into the full-size buffer (timed) and reports whether it wrote.
    bool ConvertIntoFullSize(FIBITMAP *bitmap);
    // The whole full-size picture into the preview buffer; the second form
    // times it.
    void ScaleFullSizeIntoPreview();
    void ZoomFullSizeIntoPreview();
    // The import treatment of the loading parameters on the full-size picture.
    void ApplyImportTreatment();
    void DeNoiseLuminanceHD(int quality);
    // Luminance range of the full-size picture into the record, then its
    // black/white point.
    void PrepareAutomaticBW(MP_Params &record);

    // Kernels of the running conversion that returned a negative result.
    int m_iFailedKernels = 0;

private:
    bool CreateBuffers(bool bZeroPicture);

    const uint64_t m_uIdentity;
};

class CExposureBatch : public CExposure
{
public:
    CExposureBatch();
    ~CExposureBatch() override;

    // The weight maps of the current mode only, then both RGB16 buffers.
    bool CreateBuffer() override;
    // Zeroes the automatic and the manual map of the current mode, every time.
    void ClearBuffer() override;
    // As CExposure's, without a message and with a 0.1-megapixel preview.
    bool Load(const QString &path, FIBITMAP *bitmap) override;
    bool Prepare(FIBITMAP *bitmap, float previewLuminance) override;
    // Without the loading parameters; the bitmap stays with the caller. False
    // for a picture 499 pixels or less wide or high.
    bool ConvertToExposure(FIBITMAP *&bitmap, float previewLuminance) override;
};
