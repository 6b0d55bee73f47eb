/*
 * Reads machine figures from the operating system: physical memory as sysconf's page count times
 * page size, available memory from the MemAvailable line of /proc/meminfo, falling back to
 * physical memory, file-system space through statvfs, and wall-clock time through gettimeofday.
 * The memory and disk figures are 0 when the system cannot give them.
 */
#include "platform/sysinfo.h"

#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

uint64_t PL_PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Multiplied in 64 bits: 2,000,000 pages of 4096 bytes give 8,192,000,000.
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

uint64_t PL_AvailableMemoryBytes()
{
    FILE *f = std::fopen("/proc/meminfo", "r");
    if (f) {
        char line[256];
        unsigned long long kb = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f)) {
            // Only the MemAvailable line matches, since other lines fail on the literal prefix.
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
                found = true;
                break;
            }
        }
        std::fclose(f);
        if (found)
            return static_cast<uint64_t>(kb) * 1024u;
    }
    return PL_PhysicalMemoryBytes();
}

namespace {

// The file system's figures for path; false when it cannot be asked.
bool FileSystemOf(const char *path, struct statvfs &st)
{
    std::memset(&st, 0, sizeof st);
    return path && *path && statvfs(path, &st) == 0;
}

} // namespace

uint64_t PL_FreeDiskBytes(const char *path)
{
    struct statvfs st;
    if (!FileSystemOf(path, st))
        return 0;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize.
    return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
}

uint64_t PL_DiskBlockBytes(const char *path)
{
    struct statvfs st;
    return FileSystemOf(path, st) ? static_cast<uint64_t>(st.f_frsize) : 0;
}

double PL_TimeOfDayMs()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // For example, 10 s and 500 µs give 10000.5 ms.
    return static_cast<double>(tv.tv_sec) * 1000.0 + static_cast<double>(tv.tv_usec) / 1000.0;
}
