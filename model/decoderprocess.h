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
    // pixelsInPlace a bitmap shows its pixels where the decoder wrote them
    // (its answer stays mapped) instead of a copy; such a bitmap is given
    // back with Unload.
    static SDecoderRun Run(const QString &decoder, const SDecodeRequest &request, int wallMilliseconds,
                           bool pixelsInPlace = false);
    // FreeImage_Unload, and for a bitmap that shows its answer's pixels the
    // answer's mapping too. Null does nothing.
    static void Unload(FIBITMAP *bitmap);
    // The bitmaps that still show an answer's pixels.
    static int AnswersInPlace();
};
