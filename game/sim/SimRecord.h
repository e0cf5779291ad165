// Words of the town's saved records: signed 32-bit, little-endian, written
// and read at a moving cursor. The caller of a Load has checked that the
// buffer holds the whole record.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/WinTypes.h"

inline BYTE* SimRecord_PutInt(BYTE* p, int32_t value) {
  uint32_t v = swap4bytes(static_cast<uint32_t>(value));
  std::memcpy(p, &v, 4);
  return p + 4;
}

inline const BYTE* SimRecord_GetInt(const BYTE* p, int32_t& value) {
  value = static_cast<int32_t>(ReadLE32(p));
  return p + 4;
}

inline const BYTE* SimRecord_GetDword(const BYTE* p, DWORD& value) {
  value = static_cast<DWORD>(ReadLE32(p));
  return p + 4;
}

// A flag is written as 0 or 1; any non-zero word reads as set.
inline const BYTE* SimRecord_GetBool(const BYTE* p, bool& value) {
  value = ReadLE32(p) != 0;
  return p + 4;
}
