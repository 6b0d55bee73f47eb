#pragma once
// The decoder's answer in its shared-memory file: a fixed header, from the
// second page on the pixels as FreeImage holds them, then FreeImage's
// messages and the bitmap's description (type, size, masks, palette,
// transparency, background, resolution, ICC profile, every metadata tag of
// every model, thumbnail). The program rebuilds an equal FIBITMAP from it, so everything after
// the decode runs as if FreeImage had read the file in-process.

#include "decoder/decoderprotocol.h"

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDecodeAnswer
{
    EDecodeOutcome m_eOutcome = DECODE_FAILED;
    int32_t m_iFormat = -1;
    // The size the file declared (header-only load); 0 when not known.
    uint64_t m_uDeclaredWidth = 0;
    uint64_t m_uDeclaredHeight = 0;
    std::vector<std::string> m_vecMessages;
};

// Decoder side, while the decode runs: publishes the layout the file
// declares (from FreeImage's header-only load), so the program can lay out
// its bitmap meanwhile. False when the file cannot be written.
bool DEC_WriteDeclaration(int fd, FIBITMAP *header);
// Decoder side: reserves the file's pages for pixels of that many bytes, so
// that laying them out (slow for large pictures) overlaps the decode.
void DEC_ReservePixels(int fd, uint64_t bytes);
// Decoder side: writes the answer and the bitmap (null when there is none)
// into the file. False when the file cannot be written. A header-only
// bitmap with pixels (its pitch times its height bytes, scan lines as
// FreeImage lays them out) is handed over as the whole picture.
bool DEC_WriteAnswer(int fd, const SDecodeAnswer &answer, FIBITMAP *bitmap, const uint8_t *pixels = nullptr);
// Decoder side: lays out the answer's pixel area for a picture of that many
// bytes (zeros until written); false when it cannot. Scan lines are then
// written into it with DEC_WritePixels (copied by the system into the
// file's pages: no page of the file is faulted into this process), and the
// answer with DEC_WriteAnswerInPlace.
bool DEC_SizePixels(int fd, uint64_t bytes);
// Writes bytes at offset within the pixel area; false when not all were
// written.
bool DEC_WritePixels(int fd, uint64_t offset, const uint8_t *data, size_t bytes);
// Decoder side: as DEC_WriteAnswer for a header-only bitmap whose pixels
// were decoded into the mapped pixel area.
bool DEC_WriteAnswerInPlace(int fd, const SDecodeAnswer &answer, FIBITMAP *header);

// Program side, while the decoder runs: a bitmap laid out as the published
// declaration says, or null when there is none yet (or it is torn, or
// above maxPixels or maxBytes). Its pixels are not set.
FIBITMAP *DEC_PrepareDeclared(int fd, uint64_t maxPixels, uint64_t maxBytes);
// Program side: reads an answer from its bytes. A bitmap in it is rebuilt
// into *bitmap (the caller unloads it) unless it has more than maxPixels
// pixels; a prepared bitmap of the same layout is filled instead of a new
// one (it is taken over in any case). False, with nothing returned, when the
// bytes are not a well-formed answer: they come from a process that read a
// hostile file.
bool DEC_ReadAnswer(const uint8_t *data, size_t size, uint64_t maxPixels, SDecodeAnswer &answer, FIBITMAP **bitmap,
                    FIBITMAP *prepared = nullptr);
// Program side: as DEC_ReadAnswer, but a bitmap's pixels are not copied: the
// bitmap shows them where they lie in data (FreeImage does not own them), so
// data must stay mapped until the bitmap is unloaded.
bool DEC_ReadAnswerInPlace(uint8_t *data, size_t size, uint64_t maxPixels, SDecodeAnswer &answer, FIBITMAP **bitmap);
// Gives the block a bitmap shows its pixels in: called with the answer's
// pixel section (its offset and byte count in the answer, checked to lie
// inside it); returns the block filled with those bytes, or null, which
// fails the read.
using DEC_PixelPlacer = std::function<uint8_t *(uint64_t offset, uint64_t bytes)>;
// Program side: as DEC_ReadAnswerInPlace, but a bitmap shows its pixels in
// the block place gives; data need only stay mapped during the call. The
// caller keeps the block until the bitmap is unloaded, and takes it back
// itself when the read fails after place gave it.
bool DEC_ReadAnswerPlaced(const uint8_t *data, size_t size, uint64_t maxPixels, const DEC_PixelPlacer &place,
                          SDecodeAnswer &answer, FIBITMAP **bitmap);
