/*
 * Raw heap allocation for the analysis helpers, capped at installed memory, and the switch that
 * silences the estimators' timing lines.
 */
#include "engine/analysis/analysis_common.h"

#include "engine/MP_calc.h"
#include "platform/memory.h"
#include "platform/sysinfo.h"

void *MP_analysisAllocBytes(int64_t bytes, bool cleared)
{
    // A reported size of 0 switches the cap off.
    const uint64_t physical = PL_PhysicalMemoryBytes();
    if (bytes <= 0 || (physical != 0 && static_cast<uint64_t>(bytes) > physical))
        return nullptr;
    const size_t size = static_cast<size_t>(bytes);
    return cleared ? PL_AllocateZeroedBlock(size) : PL_AllocateBlock(size);
}

bool MP_estimateLogging()
{
    return MP_UI_GetAnimMode() != 1;
}
