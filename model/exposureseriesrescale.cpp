// Rescaling of loaded bitmaps to the size the loading parameters ask for.

#include "model/exposureseries.h"

#include "model/importsettings.h"
#include "model/picturefile.h"
#include "model/rescaling.h"

#include "engine/MP_calc.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Far beyond any scaling the loading parameters offer; keeps the conversion
// to an integer defined.
constexpr float kMaxPercent = 1.0e6f;
// The smallest side a rescaled picture has when nothing had to shrink it.
constexpr int kKeptMinSide = 500;

} // namespace

SRescaleTarget MP_CalcRescaleTarget(unsigned int width, unsigned int height, float factor)
{
    // Whole percent; a factor that is not a number or not positive gives the
    // smallest size, and the products are taken in 64 bits.
    const float percentF = factor * 100.0f;
    const uint64_t percent = percentF >= 0.0f ? static_cast<uint64_t>(std::fmin(percentF, kMaxPercent)) : 0;
    SRescaleTarget target;
    target.width = static_cast<float>(uint64_t(width) * percent / 100);
    target.height = static_cast<float>(uint64_t(height) * percent / 100);
    if (target.width < 1.0f)
        target.width = 1.0f;
    if (target.height < 1.0f)
        target.height = 1.0f;
    if (target.width < MP_RESCALE_MIN_SIDE || target.height < MP_RESCALE_MIN_SIDE) {
        const float ratio = std::fmin(target.width / MP_RESCALE_MIN_SIDE, target.height / MP_RESCALE_MIN_SIDE);
        target.width /= ratio;
        target.height /= ratio;
    }
    while (target.width * target.height / 1000000.0f > MP_RESCALE_MAX_MEGAPIXELS) {
        target.width *= 0.995f;
        target.height *= 0.995f;
    }
    return target;
}

bool MP_RescaleTargetKeepsMinimum(const SRescaleTarget &target)
{
    // The sides are rescaled to their integer parts; the enlargement makes
    // the smaller one 500.25, which only the shrinking steps bring below 500.
    return static_cast<int>(target.width) >= kKeptMinSide && static_cast<int>(target.height) >= kKeptMinSide;
}

bool MP_RescaleRaisesToMinimum(unsigned int width, unsigned int height)
{
    return std::min(width, height) < static_cast<unsigned int>(kKeptMinSide);
}

bool MP_RescaleSidesInRatio(unsigned int width, unsigned int height)
{
    const uint64_t shorter = std::min(width, height);
    const uint64_t longer = std::max(width, height);
    return shorter > 0 && longer <= shorter * MP_RESCALE_MAX_SIDE_RATIO;
}

// Within the ratio, the enlargement to the smallest side stays within the memory reserve.
static_assert(double(MP_RESCALE_MIN_SIDE) * MP_RESCALE_MIN_SIDE * MP_RESCALE_MAX_SIDE_RATIO * 6 <=
              double(CExposureSeries::DUMMY_BUFFER_BYTES));

FREE_IMAGE_FILTER MP_RescaleFilter(int method)
{
    static const FREE_IMAGE_FILTER filters[] = {FILTER_BOX,     FILTER_BILINEAR,   FILTER_BSPLINE,
                                                FILTER_BICUBIC, FILTER_CATMULLROM, FILTER_LANCZOS3};
    return method >= 0 && method < 6 ? filters[method] : FILTER_BILINEAR;
}

FIBITMAP *CExposureSeries::RescaleFreeImage(FIBITMAP *bitmap, float scale, bool *pbTooNarrow)
{
    if (pbTooNarrow)
        *pbTooNarrow = false;
    const IImportSettings &settings = IImportSettings::Current();
    const FREE_IMAGE_FILTER filter = MP_RescaleFilter(settings.GetScalingMethod());
    const float factor =
        scale > 0.0f ? scale : static_cast<float>(std::sqrt(settings.GetScalingPercent() * 0.01));
    if (!bitmap)
        return nullptr;

    const unsigned int width = FreeImage_GetWidth(bitmap);
    const unsigned int height = FreeImage_GetHeight(bitmap);
    const SRescaleTarget target = MP_CalcRescaleTarget(width, height, factor);
    if (std::fabs(target.width - static_cast<float>(width)) < 1.0f
        && std::fabs(target.height - static_cast<float>(height)) < 1.0f)
        return bitmap;
    // A strip such as 100000 x 1 or 64 x 65536 would be enlarged to
    // gigabytes, for minutes, only to be refused: it is left at its own size.
    // The ratio is judged before the enlargement, which stretches it a little,
    // and only where a side is below 500: raising a side of exactly 500 to
    // the smallest side (500.25) is no enlargement.
    if ((MP_RescaleRaisesToMinimum(width, height) && !MP_RescaleSidesInRatio(width, height))
        || !MP_RescaleTargetKeepsMinimum(target)) {
        if (pbTooNarrow)
            *pbTooNarrow = true;
        PL_Log("ReScaling Image: %u,%u -> %f,%f refused", width, height, target.width, target.height);
        return bitmap;
    }

    PL_Log("ReScaling Image: %u,%u -> %f,%f", width, height, target.width, target.height);
    const double start = MP_UI_GetActualTime();
    FIBITMAP *rescaled = FreeImage_Rescale(bitmap, static_cast<int>(target.width), static_cast<int>(target.height),
                                           filter);
    PL_Log("ReScaling finsihed - %11.4f ms", MP_UI_CalcTimeDifference(start));
    if (!rescaled)
        return bitmap;
    PL_Log("Clone Metadata");
    FreeImage_CloneMetadata(rescaled, bitmap);
    PL_Log("Unload Source Image");
    CPictureFile::Unload(bitmap);
    return rescaled;
}
