#pragma once
// Large picture blocks: touching a fresh block of tens of megabytes costs one
// page fault per 4 KB page, tens of thousands for one picture. Backed by huge
// pages, where the system allows them, it costs a few dozen.

#include <cstddef>

// Asks for huge pages under the block's pages; nothing changes where the
// system has none or the block is small. Call it before the block is first
// touched.
void PL_AdviseHugePages(void *block, size_t bytes);
