// CAni: one loaded animation: the header's flags and name and its commands
// in file order.
//
// An ANI item is a 32-byte little-endian header (flags at 8, the number of
// commands at 12, the name's length at 16), the name without a terminator,
// then the commands (CAniCmd). The reader keeps every read inside the item:
// data shorter than its header, name, commands or sound lists claim, and an
// animation without commands, are refused with a reason (GetError).
#pragma once

#include "engine/core/AniCmd.h"
#include "platform/mfc/Array.h"

class CRezItm;
class CSoundMgr;

// The archive item type of animations ("ANI").
const DWORD ANI_REZTYPE = 0x414E49;
const DWORD ANI_HEADER_SIZE = 32;

class CAni : public CObject {
 public:
  CAni();
  virtual ~CAni();
  CAni(const CAni&) = delete;
  CAni& operator=(const CAni&) = delete;

  // From the bytes of an ANI item; 1 on success. On failure the animation
  // is left empty and GetError says why.
  BOOL Init(CSoundMgr* pSoundMgr, const BYTE* pData, DWORD nSize, DWORD dwFlags);
  // From an archive item of type ANI (its data is loaded and unloaded).
  BOOL Init(CSoundMgr* pSoundMgr, CRezItm* pItem, DWORD dwFlags);
  // From a file.
  BOOL Init(CSoundMgr* pSoundMgr, const char* pPath, DWORD dwFlags);
  void Term();

  DWORD GetFlags() const { return m_dwFlags; }
  int GetNumCommands() const { return m_Commands.GetSize(); }
  // Null outside 0 .. count - 1.
  CAniCmd* GetCommand(int nIndex) const;
  // The header's name; null when it was empty.
  const char* GetName() const { return m_pName; }
  float GetTimeDelayAdjust() const { return m_fTimeFactor; }
  int GetEstimatedTime() const { return m_nEstimatedTime; }
  const char* GetError() const { return m_pError; }

 protected:
  BOOL Fail(const char* pReason);

  DWORD m_dwFlags;
  CArray<CAniCmd*, CAniCmd*> m_Commands;
  char* m_pName;
  float m_fTimeFactor;
  int m_nEstimatedTime;
  const char* m_pError;
};
