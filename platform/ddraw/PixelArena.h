// Memory for the pixels of surfaces. The game's pictures are many, mostly
// made together while it starts and kept for the run. Their pixels come one
// after another out of large regions that the kernel may back with huge
// pages (one page fault for 2 MiB instead of 512), and are not cleared when
// the maker writes every pixel itself. A freed buffer is reused for the next
// one of the same size; a region whose buffers are all freed goes back to
// the system. Thread-safe. Built with AddressSanitizer, every buffer is a
// heap block of its own, so that overruns are still caught.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"

struct CPixelArenaStats {
  size_t nRegions;      // regions held
  size_t nLiveBuffers;  // buffers handed out and not freed
  size_t nLiveBytes;    // their bytes
};

// nBytes of memory for pixels, 64-byte aligned; cleared to 0 when bClear,
// else as it comes. Null when nBytes is 0 or the memory is not there.
BYTE* PixelArena_Alloc(size_t nBytes, bool bClear);
// Gives back a buffer of PixelArena_Alloc with the size it was asked with.
void PixelArena_Free(BYTE* pBuffer, size_t nBytes);
CPixelArenaStats PixelArena_GetStats();
