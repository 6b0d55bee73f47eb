#pragma once
// Machine figures the engine sizes its work by.

#include <cstdint>

// Installed physical memory in bytes (0 if unknown).
uint64_t PL_PhysicalMemoryBytes();
// Memory that can be taken without pushing other programs out, in bytes:
// MemAvailable of the kernel, or the physical size when that is unknown.
uint64_t PL_AvailableMemoryBytes();
// Bytes free for an unprivileged user on the file system holding path; 0 if
// the path cannot be examined.
uint64_t PL_FreeDiskBytes(const char *path);
// The allocation unit of the file system holding path (the least a file or
// folder with any content takes) in bytes; 0 if the path cannot be examined.
uint64_t PL_DiskBlockBytes(const char *path);
// Wall-clock time of day in milliseconds since the epoch, with fractions.
double PL_TimeOfDayMs();
