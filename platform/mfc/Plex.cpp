/*
 * Allocates blocks as raw byte arrays with the link in front, and frees a whole chain by following
 * the links.
 */
#include "platform/mfc/Plex.h"

#include <cstddef>

CPlex* CPlex::Create(CPlex*& pHead, UINT nMax, UINT cbElement) {
  size_t nBytes = sizeof(CPlex) + static_cast<size_t>(nMax) * cbElement;
  CPlex* p = reinterpret_cast<CPlex*>(new unsigned char[nBytes]);
  p->pNext = pHead;
  pHead = p;
  return p;
}

void CPlex::FreeDataChain() {
  CPlex* p = this;
  while (p) {
    CPlex* pNext = p->pNext;
    // Freed as an unsigned char array to match Create.
    delete[] reinterpret_cast<unsigned char*>(p);
    p = pNext;
  }
}
