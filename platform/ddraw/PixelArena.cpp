/*
 * Hands out pixel buffers, either as plain heap blocks (under AddressSanitizer) or from one
 * process-wide CArena. In the arena, sizes are rounded to 64 bytes and buffers are cut in order
 * from 32 MiB anonymous regions aligned to 2 MiB. A freed buffer goes on a free list for its
 * rounded size and is reused first. Each region counts its live buffers, so the last free of a
 * region gives its memory back. Buffers above 8 MiB after rounding get a mapping each and use the
 * lock only for counting. Free must get the size Alloc got, since both round it the same way to
 * choose the path and the list.
 */
#include "platform/ddraw/PixelArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define GW_PIXEL_ARENA_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GW_PIXEL_ARENA_HEAP 1
#endif
#endif

#ifdef GW_PIXEL_ARENA_HEAP

// Each buffer is a heap block of its own; calloc gives the zeroing that fresh arena memory gives
// for free.
BYTE* PixelArena_Alloc(size_t nBytes, bool bClear) {
  if (nBytes == 0) return nullptr;
  return static_cast<BYTE*>(bClear ? calloc(nBytes, 1) : malloc(nBytes));
}
void PixelArena_Free(BYTE* pBuffer, size_t) { free(pBuffer); }
CPixelArenaStats PixelArena_GetStats() { return {0, 0, 0}; }

#else

namespace {

const size_t kAlign = 64;
const size_t kHugePage = size_t(2) << 20;
// Region size; a buffer above a quarter of it gets a mapping of its own.
const size_t kRegion = size_t(32) << 20;
const size_t kOwnMapping = kRegion / 4;

size_t Rounded(size_t n, size_t nTo) { return (n + nTo - 1) / nTo * nTo; }

// Anonymous memory aligned to a huge page, offered to the kernel for huge
// pages. Fresh pages read as 0.
BYTE* MapRegion(size_t nBytes) {
  // One extra huge page lets an aligned start be found inside the span. For example, a start 0.5
  // MiB past a 2 MiB boundary trims 1.5 MiB in front and 0.5 MiB behind.
  const size_t nSpan = nBytes + kHugePage;
  void* p = mmap(nullptr, nSpan, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t nStart = reinterpret_cast<uintptr_t>(p);
  const uintptr_t nAligned = Rounded(nStart, kHugePage);
  if (nAligned > nStart) munmap(p, nAligned - nStart);
  const uintptr_t nTail = nAligned + nBytes;
  const uintptr_t nEnd = nStart + nSpan;
  if (nEnd > nTail) munmap(reinterpret_cast<void*>(nTail), nEnd - nTail);
  BYTE* pRegion = reinterpret_cast<BYTE*>(nAligned);
  // Only advice: the kernel may ignore it, and the result is not checked.
  madvise(pRegion, nBytes, MADV_HUGEPAGE);
  return pRegion;
}

// nUsed is the bump offset from pBase; nLive counts the buffers handed out from this region and
// not yet freed.
struct CRegion {
  BYTE* pBase;
  size_t nUsed;
  size_t nLive;
};

class CArena {
 public:
  BYTE* Alloc(size_t nBytes, bool bClear) {
    // For example, 100 bytes become 128. The free lists and the bump step both use this rounded
    // size, so every buffer cut from a 2 MiB-aligned region starts 64-byte aligned.
    const size_t n = Rounded(nBytes, kAlign);
    // Above 8 MiB the buffer gets its own mapping, rounded up to huge pages; Free works out the
    // same length to unmap it.
    if (n > kOwnMapping) {
      BYTE* p = MapRegion(Rounded(n, kHugePage));
      if (p) Count(+1, nBytes);
      return p;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto itFree = m_Free.find(n);
    // Reused buffers keep their old pixels, so only they need the memset when bClear is set.
    if (itFree != m_Free.end() && !itFree->second.empty()) {
      BYTE* p = itFree->second.back();
      itFree->second.pop_back();
      RegionOf(p)->nLive++;
      CountLocked(+1, nBytes);
      if (bClear) memset(p, 0, nBytes);
      return p;
    }
    CRegion* pRegion = m_pCurrent;
    // A region without room is left as it is: its unused tail is not used again, and the region
    // stays in m_Regions until its live count falls to 0.
    if (!pRegion || kRegion - pRegion->nUsed < n) {
      BYTE* pBase = MapRegion(kRegion);
      if (!pBase) return nullptr;
      // std::map nodes never move, so m_pCurrent and the pointers that RegionOf returns stay valid
      // while other regions are added or erased.
      pRegion = &m_Regions[reinterpret_cast<uintptr_t>(pBase)];
      *pRegion = {pBase, 0, 0};
      m_pCurrent = pRegion;
    }
    // Past the bump pointer the region was never written, or was given
    // back to the system when it last emptied: it reads as 0.
    BYTE* p = pRegion->pBase + pRegion->nUsed;
    pRegion->nUsed += n;
    pRegion->nLive++;
    CountLocked(+1, nBytes);
    return p;
  }

  void Free(BYTE* p, size_t nBytes) {
    if (!p) return;
    const size_t n = Rounded(nBytes, kAlign);
    if (n > kOwnMapping) {
      munmap(p, Rounded(n, kHugePage));
      Count(-1, nBytes);
      return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    CountLocked(-1, nBytes);
    CRegion* pRegion = RegionOf(p);
    if (!pRegion) return;
    // Not the last live buffer: this one waits on the list for its rounded size until the next
    // Alloc of that size.
    if (--pRegion->nLive > 0) {
      m_Free[n].push_back(p);
      return;
    }
    // The region is empty: forget its free buffers and give its memory back.
    for (auto& entry : m_Free) {
      std::vector<BYTE*>& list = entry.second;
      for (size_t i = list.size(); i-- > 0;) {
        if (list[i] >= pRegion->pBase && list[i] < pRegion->pBase + kRegion) {
          list[i] = list.back();
          list.pop_back();
        }
      }
    }
    // The current region keeps its mapping for the next bump allocations. MADV_DONTNEED drops its
    // used pages so they read as 0 again, which keeps the rule that bump memory needs no clearing.
    if (pRegion == m_pCurrent) {
      madvise(pRegion->pBase, Rounded(pRegion->nUsed, 4096), MADV_DONTNEED);
      pRegion->nUsed = 0;
      return;
    }
    munmap(pRegion->pBase, kRegion);
    m_Regions.erase(reinterpret_cast<uintptr_t>(pRegion->pBase));
  }

  CPixelArenaStats Stats() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return {m_Regions.size(), m_nLiveBuffers, m_nLiveBytes};
  }

 private:
  CRegion* RegionOf(BYTE* p) {
    // Regions are keyed by base address. The last region starting at or below p holds p only if p
    // lies within kRegion of its base.
    auto it = m_Regions.upper_bound(reinterpret_cast<uintptr_t>(p));
    if (it == m_Regions.begin()) return nullptr;
    --it;
    CRegion& region = it->second;
    return p < region.pBase + kRegion ? &region : nullptr;
  }
  void Count(int nSign, size_t nBytes) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    CountLocked(nSign, nBytes);
  }
  void CountLocked(int nSign, size_t nBytes) {
    if (nSign > 0) {
      m_nLiveBuffers++;
      m_nLiveBytes += nBytes;
    } else {
      m_nLiveBuffers--;
      m_nLiveBytes -= nBytes;
    }
  }

  std::mutex m_Mutex;
  std::map<uintptr_t, CRegion> m_Regions;
  CRegion* m_pCurrent = nullptr;
  std::unordered_map<size_t, std::vector<BYTE*>> m_Free;
  size_t m_nLiveBuffers = 0;
  size_t m_nLiveBytes = 0;
};

// Never destroyed: surfaces held by other objects with static lifetime may
// be freed after this file's statics would have gone.
CArena& Arena() {
  static CArena* s_pArena = new CArena;
  return *s_pArena;
}

}  // namespace

BYTE* PixelArena_Alloc(size_t nBytes, bool bClear) { return nBytes ? Arena().Alloc(nBytes, bClear) : nullptr; }
void PixelArena_Free(BYTE* pBuffer, size_t nBytes) { Arena().Free(pBuffer, nBytes); }
CPixelArenaStats PixelArena_GetStats() { return Arena().Stats(); }

#endif
