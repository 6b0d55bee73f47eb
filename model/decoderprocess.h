#pragma once
// One run of the picture decoder process: a shared-memory file for the
// answer, a start that passes nothing else on (no other descriptors, default
// signals), the wait with a wall-clock limit, the kill when the limit passes
// or the user cancels, and the answer read back. A caller on the GUI thread
// keeps the event loop turning while it waits, so the progress window lives.

#include "decoder/handover.h"

#include <FreeImage.h>
#include <QString>

struct SDecoderRun
{
    enum EEnd {
        END_ANSWERED,    // the decoder wrote a well-formed answer
        END_NO_DECODER,  // the executable is missing or cannot be started
        END_START_FAILED,
        END_CRASHED,     // a signal, an abort or a failing exit status
        END_LIMIT,       // CPU time or file size limit, or killed from outside
        END_TIME_LIMIT,  // the wall-clock limit passed; killed
        END_CANCELLED,   // the user cancelled; killed
        END_BAD_ANSWER,  // the answer was missing or malformed
    };

    EEnd m_eEnd = END_START_FAILED;
    SDecodeAnswer m_Answer;
    // The rebuilt bitmap of a DECODE_LOADED answer; the caller unloads it.
    FIBITMAP *m_pBitmap = nullptr;
    // What happened, for the diagnostic log.
    QString m_strCause;
};

class CDecoderProcess
{
public:
    // Runs decoder for the request and waits at most wallMilliseconds. With
    // pixelsInPlace a bitmap shows its pixels in a full-size block of the
    // pool, read from the answer straight into it, instead of a bitmap of
    // FreeImage's own; such a bitmap is given back with Unload.
    static SDecoderRun Run(const QString &decoder, const SDecodeRequest &request, int wallMilliseconds,
                           bool pixelsInPlace = false);
    // FreeImage_Unload, and for a bitmap that shows its pixels in a block of
    // the pool that block back to the pool too. Null does nothing.
    static void Unload(FIBITMAP *bitmap);
    // The bitmaps that still show their pixels in a block of the pool.
    static int AnswersInPlace();
};
