/*
 * Fills the shared sine table over an index range, either directly or as one band of a pool task.
 */
#include "engine/imaging/warpmap.h"

#include "engine/kernelthreads.h"

void MP_fillSineTable(int first, int end)
{
    for (int i = first; i < end; ++i)
        MP_temp_table[i] = std::sin(static_cast<float>(i) * MP_INV65535 * 2.0f * MP_PI);
}

void MP_TaskPre1_sineTable(TaskFuncParams task)
{
    MP_fillSineTable(task.y0, task.y1);
}
