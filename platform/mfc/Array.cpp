/*
 * Implements the CPtrArray operations that act on whole arrays or on the block itself. Each one
 * resizes through SetSize and then moves the raw pointer bytes.
 */
#include "platform/mfc/Array.h"

int CPtrArray::Append(const CPtrArray& src) {
  int nOldSize = m_nSize;
  int nSrcSize = src.m_nSize;  // src may be this array
  SetSize(m_nSize + nSrcSize, -1);
  // m_pData is read after SetSize, so when src is this array it names the grown block, whose first
  // nOldSize slots are the elements being repeated.
  if (nSrcSize > 0) memmove(m_pData + nOldSize, src.m_pData, static_cast<size_t>(nSrcSize) * sizeof(void*));
  return nOldSize;
}

void CPtrArray::Copy(const CPtrArray& src) {
  if (&src == this) return;
  SetSize(src.m_nSize, -1);
  if (src.m_nSize > 0) memcpy(m_pData, src.m_pData, static_cast<size_t>(src.m_nSize) * sizeof(void*));
}

void CPtrArray::FreeExtra() {
  if (m_nSize == m_nMaxSize) return;
  void** pNewData = nullptr;
  if (m_nSize != 0) {
    pNewData = AllocBlock(m_nSize);
    memcpy(pNewData, m_pData, static_cast<size_t>(m_nSize) * sizeof(void*));
  }
  if (m_pData) FreeBlock(m_pData);
  m_pData = pNewData;
  m_nMaxSize = m_nSize;
}

void CPtrArray::InsertAt(int nStartIndex, CPtrArray* pNewArray) {
  if (!pNewArray || pNewArray->GetSize() <= 0) return;
  int nCount = pNewArray->GetSize();
  InsertAt(nStartIndex, pNewArray->GetAt(0), nCount);
  for (int i = 0; i < nCount; i++) SetAt(nStartIndex + i, pNewArray->GetAt(i));
}
