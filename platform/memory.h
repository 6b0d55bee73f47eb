#pragma once
// Large picture blocks: touching a fresh block of tens of megabytes costs one
// page fault per 4 KB page, tens of thousands for one picture. Backed by huge
// pages, where the system allows them, it costs a few dozen.

#include <cstddef>

// Asks for huge pages under the block's pages; nothing changes where the
// system has none or the block is small. Call it before the block is first
// touched.
void PL_AdviseHugePages(void *block, size_t bytes);

// Full-size blocks (a picture, a bitmap of one): a block given back is kept
// for the next request of the same size, which then costs no page faults.
// Only a few are kept (at most 16, together at most 12 times the largest
// block asked for or given back since the last release; the oldest go
// first), and none while memory is short.
//
// A block of at least bytes, its pages advised for huge pages; a kept block
// of that size when there is one. Not cleared. Null when there is no memory.
void *PL_TakeBlock(size_t bytes);
// A fresh block of at least bytes, never a kept one, on a huge page and
// advised when large; of malloc's family. Not cleared. Null for 0 bytes or
// when there is no memory.
void *PL_AllocateBlock(size_t bytes);
// The same, zeroed: a large one as the system's zeroed pages, which nobody
// clears again. Of malloc's family; null when there is no memory.
void *PL_AllocateZeroedBlock(size_t bytes);
// A kept block of exactly that size, or null (then nothing is allocated):
// for a caller that gets fresh blocks zeroed elsewhere.
void *PL_TakeKeptBlock(size_t bytes);
// Hands back a block of PL_TakeBlock (or any block of malloc's family of at
// least bytes) with the size it was asked for; kept or freed. Null does
// nothing.
void PL_GiveBackBlock(void *block, size_t bytes);
// Frees every kept block.
void PL_ReleaseKeptBlocks();
// Frees every kept block whose size is none of the count sizes: for the
// caller that knows which sizes its open pictures still use (another picture
// size opened, the document closed). The largest of sizes is the measure of
// the kept bytes from now on.
void PL_ReleaseKeptBlocksExcept(const size_t *sizes, size_t count);
