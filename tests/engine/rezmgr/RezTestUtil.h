// Small helpers shared by the archive tests: archives built with the writer.
#pragma once

#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "tools/rezwriter/RezWriter.h"

namespace reztest {

// Packs a type name such as "WAV" into the type value that lookups take.
inline DWORD T(const char* s) { return CRezMgr::StrToType(s); }

inline std::vector<BYTE> Bytes(CRezWriter& writer) {
  std::vector<BYTE> out;
  writer.WriteToMemory(out);
  return out;
}

// A null pointer gives an empty string, so a failed load compares unequal to real contents without
// crashing.
inline std::string Text(const BYTE* p, size_t n) { return p ? std::string(reinterpret_cast<const char*>(p), n) : ""; }

// A missing item yields "<missing>", which no test content equals.
inline std::string Load(CRezItm* pItm) {
  if (!pItm) return "<missing>";
  return Text(pItm->Load(), pItm->GetSize());
}

// Reads a little-endian 32-bit value at byte offset at; Put32 writes one back the same way.
inline DWORD Get32(const std::vector<BYTE>& b, size_t at) {
  return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

inline void Put32(std::vector<BYTE>& b, size_t at, DWORD v) {
  for (int i = 0; i < 4; i++) b[at + i] = BYTE(v >> (8 * i));
}

// Header fields at bytes 131 and 135, which the tests treat as the position and size of the root
// directory block.
inline DWORD RootPos(const std::vector<BYTE>& b) { return Get32(b, 131); }
inline DWORD RootSize(const std::vector<BYTE>& b) { return Get32(b, 135); }

}  // namespace reztest
