// CAniCmd: one command of an animation: what it does to the sprite's image
// and position, the sounds it may play, how long it waits and what comes
// next. Read from 20 bytes of an ANI item (ten little-endian 16-bit fields)
// and, with flag 2, the NUL-terminated sound list after them.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CSound;
class CSoundMgr;

// Command flags.
enum {
  ANICMD_FRAMEDELAY = 0x1,
  ANICMD_SOUNDS = 0x2,
  ANICMD_DIRECTIONAL = 0x4,
  ANICMD_VISIBLESOUND = 0x8
};

// Actions on the sprite's image.
enum {
  ANIACT_NONE = 0,
  ANIACT_INC = 1,
  ANIACT_DEC = 2,
  ANIACT_SET = 3,
  ANIACT_FIRST = 4,
  ANIACT_LAST = 5,
  ANIACT_ADD = 6,
  ANIACT_SUB = 7
};

// What happens after a command.
enum {
  ANISTATE_NEXT = 0,
  ANISTATE_UNTILIMAGE = 1,
  ANISTATE_UNTILFIRST = 2,
  ANISTATE_UNTILLAST = 3,
  ANISTATE_UNTILFIRSTPLUS1 = 4,
  ANISTATE_UNTILLASTMINUS1 = 5,
  ANISTATE_REPEAT = 6,
  ANISTATE_JUMPTO1 = 7,
  ANISTATE_RESTART = 8,
  ANISTATE_STOP = 9
};

// Coordinate modes.
enum { ANICOORD_NONE = 0, ANICOORD_ADJUST = 1, ANICOORD_MOVE = 2, ANICOORD_SET = 3 };

// The size of a command without its sound list.
const DWORD ANICMD_SIZE = 20;
// The longest sound name; a longer one finds no sound.
const int ANICMD_MAXSOUNDNAME = 127;

class CAniCmd : public CObject {
 public:
  // How sound names are found when an animation loads and how a picked
  // sound plays. They answer for the engine's sound manager; tests replace
  // them.
  typedef CSound* (*FindSoundFunc)(CSoundMgr* pSoundMgr, const char* pName);
  typedef void (*PlaySoundFunc)(CSound* pSound, int bDirectional, int x);

  CAniCmd();
  virtual ~CAniCmd();
  CAniCmd(const CAniCmd&) = delete;
  CAniCmd& operator=(const CAniCmd&) = delete;

  // Reads the command at pData, of which nSize bytes are left in the item.
  // Returns the bytes the command takes (20, plus the sound list and its
  // NUL), or 0 when the bytes end inside the command or its sound list.
  DWORD Init(CSoundMgr* pSoundMgr, const BYTE* pData, DWORD nSize);
  void Term();

  DWORD GetFlags() const { return m_wFlags; }
  int GetAction() const { return m_nAction; }
  int GetState() const { return m_nState; }
  int GetCoord() const { return m_nCoord; }
  int GetImage() const { return m_nImage; }
  int GetDelay() const { return m_nDelay; }
  int GetUser() const { return m_nUser; }
  int GetX() const { return m_nX; }
  int GetY() const { return m_nY; }
  int GetSpare() const { return m_wSpare; }
  BOOL IsTimeDelay() const { return !(m_wFlags & ANICMD_FRAMEDELAY); }
  BOOL IsFrameDelay() const { return (m_wFlags & ANICMD_FRAMEDELAY) != 0; }
  BOOL HasSounds() const { return (m_wFlags & ANICMD_SOUNDS) != 0; }
  BOOL IsDirectionalSound() const { return (m_wFlags & ANICMD_DIRECTIONAL) != 0; }
  BOOL IsVisibleSound() const { return (m_wFlags & ANICMD_VISIBLESOUND) != 0; }
  // Milliseconds: delay x 22 for frame delays, the delay for millisecond
  // delays, 22 for a delay of 0 or less.
  int GetEstimatedTime() const;
  // 20 plus the sound-list length of the command read last.
  static DWORD GetSizeOf() { return ANICMD_SIZE + s_strlen; }

  int GetNumSounds() const { return m_nNumSounds; }
  // Entry i of the sound list (null for a name no sound has).
  CSound* GetSoundAt(int i) const { return i >= 0 && i < m_nNumSounds ? m_ppSounds[i] : nullptr; }
  // One entry picked by the shared generator; null without sounds.
  CSound* GetSound() const;
  // Play the picked sound plainly, or panned by x; nothing when none.
  void PlaySound() const;
  void PlayDirectionalSound(int x) const;

  // The program-wide generator of sound picks: seeded from timeGetTime on
  // first use, seed = seed x 214013 + 2531011, answers bits 16..30.
  static int GetRandomNumber();
  static void SetRandomSeed(DWORD dwSeed);

  static FindSoundFunc s_pfnFindSound;
  static PlaySoundFunc s_pfnPlaySound;
  // The sound-list length (with its NUL) of the command read last.
  static DWORD s_strlen;

 protected:
  // Splits the list at every byte below 34 as a signed char and looks each
  // name up.
  void ReadSounds(CSoundMgr* pSoundMgr, const char* pList, DWORD nLength);

  WORD m_wFlags;
  int m_nAction;
  int m_nState;
  int m_nCoord;
  int m_nImage;
  int m_nDelay;
  int m_nUser;
  int m_nX;
  int m_nY;
  WORD m_wSpare;
  int m_nNumSounds;
  CSound** m_ppSounds;

  static DWORD s_lHold;
  static BOOL s_bSeeded;
};
