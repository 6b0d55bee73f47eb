#pragma once
// The series written as numbered TIFF files for an image editor to stack: the
// pictures with their weights as transparency (the first one opaque), or
// exposures made from the finished picture with power curves, darkest first.

#include <QString>

#include <cstdint>
#include <vector>

namespace exposureexport {

// File k of a chosen name: "<base>_<kk>.<ending>", the ending being the text
// after the last "."; /pictures/church.tiff gives /pictures/church_01.tiff.
QString ExposureFileName(const QString &chosen, int k);
// Whether the name ends, case-sensitively, in ".tif" (8 bits) or ".tiff" (16 bits).
bool IsExposureFileName(const QString &name);

// The 16-bit transparency of a pixel with automatic weight a and manual weight m.
uint16_t Alpha16(uint16_t automatic, int16_t manual);

// Three, five or nine exposures: their count, the first exponent and the
// factor from one to the next.
enum EExposureChoice
{
    EXPOSURES_THREE = 0,
    EXPOSURES_FIVE = 1,
    EXPOSURES_NINE = 2
};
struct SExposureSteps
{
    int m_iCount;
    float m_fFirstExponent;
    float m_fFactor;
};
SExposureSteps StepsOf(EExposureChoice choice);

// trunc((v / 65535)^exponent x 65535) for every 16-bit v.
std::vector<uint16_t> ExposureCurve(float exponent);
// Every channel value of count values through the curve; a large picture in
// bands on the engine's task pool, under the engine lock.
void ApplyCurve(const uint16_t *source, uint16_t *target, size_t count, const std::vector<uint16_t> &curve);

enum EExposureFileResult
{
    EXPOSURE_FILE_WRITTEN,
    EXPOSURE_FILE_NO_MEMORY,
    EXPOSURE_FILE_ERROR
};

// One picture as an uncompressed TIFF, upright: ".tif" 8 bits BGRA, ".tiff"
// 16 bits RGBA; index 0 is opaque, the others take their weights as alpha.
// The file gets the metadata of metadataSource when that can be read.
// Failures are reported to progress category 4.
EExposureFileResult WriteExposureFile(const QString &path, const uint16_t *picture, const uint16_t *automaticWeights,
                                      const int16_t *manualWeights, int width, int height, int index,
                                      const QString &metadataSource);

} // namespace exposureexport
