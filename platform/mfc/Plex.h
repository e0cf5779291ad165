// CPlex: the block allocator under the lists and maps, and POSITION, the
// opaque iteration handle they hand out.
//
// A block is one allocation: a link to the next block, then the records.
// Blocks are chained at the front and only ever freed all together.
#pragma once

#include "platform/WinTypes.h"

struct tagPOSITION {};
// A pointer to a list node or map association; null means none.
typedef tagPOSITION* POSITION;
// The start value of a map iteration: before the first entry.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))

struct CPlex {
  CPlex* pNext;

  // Address of the first record (records follow the link directly).
  void* data() { return this + 1; }

  // Allocates a block of nMax records of cbElement bytes and puts it at the
  // front of the chain pHead.
  static CPlex* Create(CPlex*& pHead, UINT nMax, UINT cbElement);
  // Frees this block and every block after it (callers skip an empty chain).
  void FreeDataChain();
};

// Takes a record from a free list threaded through the records' pNext. An
// empty list first gets a new block of nBlockSize records, threaded so that
// its first record is handed out first.
template <class T>
T* PlexTakeFree(T*& pFreeList, CPlex*& pBlocks, int nBlockSize) {
  if (!pFreeList) {
    CPlex* pBlock = CPlex::Create(pBlocks, nBlockSize, sizeof(T));
    T* pRecord = static_cast<T*>(pBlock->data()) + (nBlockSize - 1);
    for (int i = nBlockSize - 1; i >= 0; i--, pRecord--) {
      pRecord->pNext = pFreeList;
      pFreeList = pRecord;
    }
  }
  T* pRecord = pFreeList;
  pFreeList = pFreeList->pNext;
  return pRecord;
}
