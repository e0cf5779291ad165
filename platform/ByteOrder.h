// Little-endian file data to host order. The archive, sound and animation
// readers pass every stored number through these.
#pragma once

#include <cstdint>
#include <cstring>

inline bool IsHostLittleEndian() {
  const uint16_t probe = 1;
  return *reinterpret_cast<const uint8_t*>(&probe) == 1;
}

inline uint16_t swap2bytes(uint16_t value) {
  if (IsHostLittleEndian()) return value;
  return static_cast<uint16_t>((value >> 8) | (value << 8));
}

inline uint32_t swap4bytes(uint32_t value) {
  if (IsHostLittleEndian()) return value;
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// A little-endian number stored at p (any alignment).
inline uint16_t ReadLE16(const void* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return swap2bytes(v);
}

inline uint32_t ReadLE32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return swap4bytes(v);
}
