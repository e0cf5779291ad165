// Growable text buffers that keep short texts inside the object and move to
// the heap only for a longer text. Capacity never shrinks and a text never
// moves back from the heap.
#pragma once

#include <cstring>

template <unsigned N>
class CZepInfiniStringT {
 public:
  CZepInfiniStringT() : m_pHeap(nullptr), m_nCapacity(N - 1) { m_sInline[0] = 0; }
  explicit CZepInfiniStringT(unsigned n) : CZepInfiniStringT() {
    if (n > N - 1) EnsureBufferSize(n);
  }
  explicit CZepInfiniStringT(const char* text) : CZepInfiniStringT() { Set(text); }
  ~CZepInfiniStringT() { delete[] m_pHeap; }

  CZepInfiniStringT(const CZepInfiniStringT&) = delete;
  CZepInfiniStringT& operator=(const CZepInfiniStringT&) = delete;

  const char* Get() const { return m_pHeap ? m_pHeap : m_sInline; }
  char* GetNoConst() { return m_pHeap ? m_pHeap : m_sInline; }
  unsigned GetBufferSize() const { return m_nCapacity; }

  // Makes room for n characters (plus the terminator), keeping the text.
  unsigned EnsureBufferSize(unsigned n) {
    if (m_nCapacity < n) {
      char* pNew = new char[(size_t)n + 1];
      strcpy(pNew, Get());
      delete[] m_pHeap;
      m_pHeap = pNew;
      m_nCapacity = n;
    }
    return m_nCapacity;
  }

  const char* Set(const char* text) {
    if (!text) {
      GetNoConst()[0] = 0;
    } else {
      size_t nLen = strlen(text);
      EnsureBufferSize((unsigned)nLen);
      memmove(GetNoConst(), text, nLen + 1);
    }
    return Get();
  }

 private:
  char m_sInline[N];
  char* m_pHeap;
  unsigned m_nCapacity;
};

typedef CZepInfiniStringT<16> CZepInfiniString16;
typedef CZepInfiniStringT<32> CZepInfiniString32;
typedef CZepInfiniStringT<64> CZepInfiniString64;
typedef CZepInfiniStringT<128> CZepInfiniString128;
typedef CZepInfiniStringT<256> CZepInfiniString256;
typedef CZepInfiniStringT<1024> CZepInfiniString1024;
typedef CZepInfiniStringT<16384> CZepInfiniString16384;
typedef CZepInfiniStringT<65535> CZepInfiniString65535;
