// CTrovObj: the base of every engine object and manager: an id, a flag word
// and the owning engine. The two time statics are shared by every engine in
// the process (the last measured frame time and step).
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CTrov;

// The engine marks an absent rectangle or an unplaced position with this.
#define TROV_ABSENT ((LONG)0x80000000)

class CTrovObj : public CObject {
 public:
  CTrovObj() : m_dwID(0), m_dwFlags(0), m_pTrov(nullptr) {}
  CTrovObj(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : m_dwID(dwID), m_dwFlags(dwFlags), m_pTrov(pTrov) {}
  virtual ~CTrovObj();

  virtual BOOL IsValid() { return m_pTrov != nullptr && m_dwID != 0xFFFFFFFFu; }
  virtual BOOL Init() { return 1; }
  virtual void Term() {}
  virtual int GetType() { return 0; }

  CTrov* GetTrov() const { return m_pTrov; }
  DWORD GetID() const { return m_dwID; }
  void SetID(DWORD dwID) { m_dwID = dwID; }
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  void SetFlag(DWORD dwBits) { m_dwFlags |= dwBits; }
  void ClearFlag(DWORD dwBits) { m_dwFlags &= ~dwBits; }
  BOOL IsFlagSet(DWORD dwBits) const { return (m_dwFlags & dwBits) != 0; }

  static DWORD GetTime() { return s_timeCur; }

  // timeGetTime of the last measuring update pass, and the step between the
  // last two measuring passes (ms).
  static DWORD s_timeCur;
  static DWORD s_timeDelta;

 protected:
  DWORD m_dwID;
  DWORD m_dwFlags;
  CTrov* m_pTrov;
};
