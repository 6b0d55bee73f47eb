/*
 * describeTag renders one metadata tag as a line of text, and describeTags collects those lines
 * for every metadata model of a bitmap. compareBitmaps checks the layout fields first, then the
 * pixel, palette, transparency, background and profile blocks, then the tag lines, and last it
 * recurses into the thumbnails. Because the layout is compared first, the later memcmp calls can
 * take their lengths from a alone.
 */
#pragma once
// Compares two FreeImage bitmaps in everything FreeImage keeps of a decoded
// file: layout, pixels, palette, transparency, background, resolution, ICC
// profile, every metadata tag of every model (and its text form) and the
// thumbnail.

#include <FreeImage.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// One tag as text: key, description, id, type, count, length, value bytes
// and FreeImage's text of it.
inline std::string describeTag(FREE_IMAGE_MDMODEL model, FITAG *tag)
{
    std::ostringstream out;
    const char *key = FreeImage_GetTagKey(tag);
    const char *description = FreeImage_GetTagDescription(tag);
    // A null key or description is replaced by a placeholder, so no null pointer reaches the
    // stream.
    out << model << " " << (key ? key : "<no key>") << " [" << (description ? description : "<none>") << "] id "
        << FreeImage_GetTagID(tag) << " type " << FreeImage_GetTagType(tag) << " count " << FreeImage_GetTagCount(tag)
        << " length " << FreeImage_GetTagLength(tag) << " value";
    const auto *value = static_cast<const unsigned char *>(FreeImage_GetTagValue(tag));
    // Each value byte is written as a decimal number, up to the tag's length. A null value writes
    // none.
    for (unsigned i = 0; value && i < FreeImage_GetTagLength(tag); ++i)
        out << ' ' << int(value[i]);
    const char *text = FreeImage_TagToString(model, tag, nullptr);
    out << " text \"" << (text ? text : "") << "\"";
    return out.str();
}

inline std::vector<std::string> describeTags(FIBITMAP *bitmap)
{
    std::vector<std::string> out;
    // Models are walked in enum order, and their tags in the order FreeImage yields them. The
    // lists are then compared by position, so equal tags must also come in the same order.
    for (int m = FIMD_COMMENTS; m <= FIMD_CUSTOM; ++m) {
        const auto model = static_cast<FREE_IMAGE_MDMODEL>(m);
        FITAG *tag = nullptr;
        // FreeImage's search starts on the first tag even of an empty model.
        FIMETADATA *search =
            FreeImage_GetMetadataCount(model, bitmap) > 0 ? FreeImage_FindFirstMetadata(model, bitmap, &tag) : nullptr;
        if (!search)
            continue;
        // This is a do-while because FindFirst has already delivered the first tag.
        do {
            out.push_back(describeTag(model, tag));
        } while (FreeImage_FindNextMetadata(search, &tag));
        FreeImage_FindCloseMetadata(search);
    }
    return out;
}

// Empty when equal, otherwise the first difference.
inline std::string compareBitmaps(FIBITMAP *a, FIBITMAP *b)
{
    if (!a || !b)
        return a == b ? std::string() : "one bitmap is missing";
    const auto layout = [](FIBITMAP *b) {
        // The fifteen fields are reported by index. Field 1 is the width, so widths of 640 and 641
        // give "layout field 1: 640 vs 641".
        return std::array<unsigned, 15>{unsigned(FreeImage_GetImageType(b)), FreeImage_GetWidth(b),
                                        FreeImage_GetHeight(b), FreeImage_GetBPP(b), FreeImage_GetPitch(b),
                                        FreeImage_GetRedMask(b), FreeImage_GetGreenMask(b), FreeImage_GetBlueMask(b),
                                        FreeImage_GetDotsPerMeterX(b), FreeImage_GetDotsPerMeterY(b),
                                        FreeImage_GetColorsUsed(b), unsigned(FreeImage_IsTransparent(b)),
                                        FreeImage_GetTransparencyCount(b), unsigned(FreeImage_HasBackgroundColor(b)),
                                        unsigned(FreeImage_HasPixels(b))};
    };
    const auto shapeA = layout(a);
    const auto shapeB = layout(b);
    for (size_t i = 0; i < shapeA.size(); ++i) {
        if (shapeA[i] != shapeB[i])
            return "layout field " + std::to_string(i) + ": " + std::to_string(shapeA[i]) + " vs "
                   + std::to_string(shapeB[i]);
    }
    // Pitch and height already match, so pitch times height bytes covers both bitmaps, row padding
    // included.
    if (FreeImage_HasPixels(a)
        && std::memcmp(FreeImage_GetBits(a), FreeImage_GetBits(b), size_t(FreeImage_GetPitch(a)) * FreeImage_GetHeight(a)))
        return "pixels differ";
    // Equal layout means an equal count of colours used, so a palette length taken from a also
    // fits b.
    if (FreeImage_GetPalette(a)
        && std::memcmp(FreeImage_GetPalette(a), FreeImage_GetPalette(b), FreeImage_GetColorsUsed(a) * sizeof(RGBQUAD)))
        return "palettes differ";
    // The table holds one byte per entry, and its count already matched in the layout.
    if (FreeImage_GetTransparencyCount(a)
        && std::memcmp(FreeImage_GetTransparencyTable(a), FreeImage_GetTransparencyTable(b),
                       FreeImage_GetTransparencyCount(a)))
        return "transparency tables differ";
    RGBQUAD backA{}, backB{};
    // b is read only when a has a background colour, and the layout has already required b to have
    // one too.
    if (FreeImage_HasBackgroundColor(a) && FreeImage_GetBackgroundColor(a, &backA)
        && (!FreeImage_GetBackgroundColor(b, &backB) || std::memcmp(&backA, &backB, sizeof(RGBQUAD))))
        return "background colours differ";
    const FIICCPROFILE *iccA = FreeImage_GetICCProfile(a);
    const FIICCPROFILE *iccB = FreeImage_GetICCProfile(b);
    if (iccA->flags != iccB->flags || iccA->size != iccB->size
        || (iccA->size && std::memcmp(iccA->data, iccB->data, iccA->size)))
        return "ICC profiles differ";
    const std::vector<std::string> tagsA = describeTags(a);
    const std::vector<std::string> tagsB = describeTags(b);
    for (size_t i = 0; i < tagsA.size() || i < tagsB.size(); ++i) {
        const std::string ta = i < tagsA.size() ? tagsA[i] : "<none>";
        const std::string tb = i < tagsB.size() ? tagsB[i] : "<none>";
        if (ta != tb)
            return "tag " + std::to_string(i) + ": " + ta + " vs " + tb;
    }
    FIBITMAP *thumbA = FreeImage_GetThumbnail(a);
    FIBITMAP *thumbB = FreeImage_GetThumbnail(b);
    // Thumbnails are compared by recursion, so a thumbnail on one side only yields "thumbnail: one
    // bitmap is missing".
    if (thumbA || thumbB) {
        const std::string thumb = compareBitmaps(thumbA, thumbB);
        if (!thumb.empty())
            return "thumbnail: " + thumb;
    }
    return {};
}

} // namespace testsupport
