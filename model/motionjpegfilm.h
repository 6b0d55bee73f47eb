#pragma once
// A QuickTime film of JPEG frames (Photo-JPEG, one sample per frame, one
// second per frame in the movie's time), written byte by byte: a 36-byte
// head, the frames back to back, and a movie atom of fixed layout in which
// only the sample sizes vary.

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace motionjpegfilm {

inline constexpr int HEAD_BYTES = 36;
// The four characters that name the encoder in the sample description.
inline constexpr char VENDOR[] = "VrnO";
// The software-name item's text: exactly 13 characters.
inline constexpr char SOFTWARE[] = "Varnelo V1.14";
static_assert(sizeof(SOFTWARE) - 1 == 13);
inline constexpr int MOVIE_ATOM_BYTES = 723 + 13;

// "ftyp", "wide" and the head of "mdat" for mediaBytes of frames.
QByteArray Head(uint32_t mediaBytes);
// The "moov" atom for frames of the given sizes, width x height.
QByteArray MovieAtom(const std::vector<uint32_t> &sampleSizes, uint16_t width, uint16_t height);

// Writes the film of the JPEG files to path; a file that cannot be read
// counts as a sample of 0 bytes. False when the film could not be written.
bool WriteFilm(const QString &path, const QStringList &frameFiles, uint16_t width, uint16_t height);

} // namespace motionjpegfilm
