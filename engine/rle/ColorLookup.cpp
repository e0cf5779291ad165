/*
 * Builds a lookup table as size bytes, copied from data or left zeroed.
 */
#include "engine/rle/ColorLookup.h"

#include <cstring>

CColorLookup::CColorLookup(const void* data, DWORD size) { Init(data, size); }

void CColorLookup::Init(const void* data, DWORD size) {
  m_aData.assign(size, 0);
  if (data != nullptr && size > 0) std::memcpy(m_aData.data(), data, size);
}
