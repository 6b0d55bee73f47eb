#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Below this a block holds too few huge pages to be worth a system call.
constexpr size_t kMinAdvisedBytes = size_t(8) << 20;

} // namespace

void PL_AdviseHugePages(void *block, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (!block || bytes < kMinAdvisedBytes)
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    // Only advice: where it is refused the pages stay small.
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
