// The decoder's command line and the reading of FreeImage's messages.

#include "decoder/decoderprotocol.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

const char *const kModeNames[] = {"identify", "picture", "open", "metadata", "exif"};

template <typename T> bool parseNumber(const char *text, T &value)
{
    const char *end = text + std::char_traits<char>::length(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end;
}

std::string lowered(const std::string &text)
{
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool containsAny(const std::string &text, std::initializer_list<const char *> needles)
{
    const std::string low = lowered(text);
    for (const char *needle : needles) {
        if (low.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

// libtiff's notes on a table that locates pixels, cut short or wrong and
// so ignored or guessed ("Incorrect count for "StripOffsets"; tag ignored",
// "IO error during reading of "ColorMap"; tag ignored", "Bogus
// "StripByteCounts" field, ignoring and calculating from imagelength"): the
// pixels it would have located are missing. A table merely absent and
// computed is no damage.
bool isLostPixelTable(const std::string &message)
{
    return containsAny(message, {"stripoffsets", "stripbytecounts", "tileoffsets", "tilebytecounts", "colormap"})
           && containsAny(message, {"tag ignored", "ignoring", "incorrect", "io error"});
}

} // namespace

std::vector<std::string> SDecodeRequest::ToArguments() const
{
    const bool known = m_eMode >= DECODE_MODE_IDENTIFY && m_eMode <= DECODE_MODE_EXIF;
    return {kModeNames[known ? m_eMode : DECODE_MODE_IDENTIFY],
            m_strPath,
            std::to_string(m_iFormat),
            std::to_string(m_iFlags),
            std::to_string(m_uMaxPixels),
            std::to_string(m_uMemoryBytes),
            std::to_string(m_uCpuSeconds)};
}

bool SDecodeRequest::FromArguments(int argc, const char *const *argv)
{
    if (argc != 8)
        return false;
    const std::string mode = argv[1];
    if (mode == kModeNames[0])
        m_eMode = DECODE_MODE_IDENTIFY;
    else if (mode == kModeNames[1])
        m_eMode = DECODE_MODE_PICTURE;
    else if (mode == kModeNames[2])
        m_eMode = DECODE_MODE_OPEN;
    else if (mode == kModeNames[3])
        m_eMode = DECODE_MODE_METADATA;
    else if (mode == kModeNames[4])
        m_eMode = DECODE_MODE_EXIF;
    else
        return false;
    m_strPath = argv[2];
    return !m_strPath.empty() && parseNumber(argv[3], m_iFormat) && parseNumber(argv[4], m_iFlags)
           && parseNumber(argv[5], m_uMaxPixels) && parseNumber(argv[6], m_uMemoryBytes)
           && parseNumber(argv[7], m_uCpuSeconds);
}

int32_t DEC_LoaderFlags(int32_t format)
{
    return format == FIF_JPEG ? JPEG_ACCURATE | JPEG_EXIFROTATE : 0;
}

int32_t DEC_MetadataFlags(int32_t format)
{
    return format == FIF_RAW ? RAW_PREVIEW : FIF_LOAD_NOPIXELS;
}

bool DEC_ShowsExif(int32_t format)
{
    return format == FIF_JPEG || format == FIF_TIFF || format == FIF_PNG || format == FIF_GIF || format == FIF_RAW;
}

bool DEC_IsDamageMessage(const std::string &message)
{
    if (isLostPixelTable(message))
        return true;
    // libjpeg's warnings ("Premature end of JPEG file", "Corrupt JPEG data:
    // …"), the TIFF reader's note on strips it could not read ("parsing
    // error. Image may be incomplete or contain invalid data") and the like
    // of the other readers.
    return containsAny(message, {"premature end", "corrupt", "truncat", "unexpected end", "end of file",
                                 "read error", "not enough data", "extraneous bytes", "bad huffman",
                                 "parsing error", "incomplete", "invalid data", "seek error", "premature eol",
                                 "line length mismatch"});
}

bool DEC_IsMemoryMessage(const std::string &message)
{
    return containsAny(message, {"bad_alloc", "allocation failed", "out of memory", "lack of memory",
                                 "memory allocation"});
}
