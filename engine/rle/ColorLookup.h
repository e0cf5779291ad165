// CColorLookup: a table of the run-length sprites' effect blits. It owns a
// block of bytes; the sprites read it as bytes or as 16-bit entries and
// check its size against what their blit type reads.
#pragma once

#include <vector>

#include "platform/WinTypes.h"

class CColorLookup {
 public:
  CColorLookup() {}
  // A zeroed table of size bytes.
  explicit CColorLookup(DWORD size) : m_aData(size, 0) {}
  CColorLookup(const void* data, DWORD size);

  // Replaces the table with size bytes (copied from data, or zeroed when
  // data is null).
  void Init(const void* data, DWORD size);
  void Term() { m_aData.clear(); }

  BYTE* GetData() { return m_aData.empty() ? nullptr : m_aData.data(); }
  const BYTE* GetData() const { return m_aData.empty() ? nullptr : m_aData.data(); }
  const WORD* GetData16() const { return reinterpret_cast<const WORD*>(GetData()); }
  WORD* GetData16() { return reinterpret_cast<WORD*>(GetData()); }
  DWORD GetSize() const { return DWORD(m_aData.size()); }

 private:
  std::vector<BYTE> m_aData;
};
