// The light-compression table of the tone-compression functions.

#include "engine/kernels/tonecompression.h"

#include <cmath>

void MP_TaskPre_calcPixelLItable(TaskFuncParams task)
{
    // The exponent arrives through the frame's shared pointer, so the tasks read the caller's
    // local variable while runTablePass waits for them.
    const float q = *static_cast<const float *>(task.shared);
    for (int i = task.y0; i < task.y1; ++i)
        MP_litemp_table[i] = std::pow((float)i * MP_INV65535, q);
}

void MP_Pre_calcPixelLItable(float lightcompression)
{
    // q runs from 1.001 at compression 0 to 2.0 at compression 1; for example, 0.5 gives 0.4995 +
    // 1.001 = 1.5005.
    float exponent = lightcompression * 0.999f + 1.0f + 0.001f;
    const CKernelFrame frame(0, 0, nullptr, &exponent);
    frame.runTablePass(MP_TaskPre_calcPixelLItable);
}
