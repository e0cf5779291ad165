// CAniProg: the player that runs one animation for one sprite, one command
// per Update call. Every sprite holds one. A program is inert until an
// animation is bound, runs until a stop command (state 9) and counts as
// finished once that command's delay has passed.
#pragma once

#include "engine/core/TrovObj.h"

class CAni;
class CAniCmd;
class CArchiver;
class CSprite;

// Size of the program's record in an engine save.
const DWORD ANIPROG_RECORD_SIZE = 160;

class CAniProg : public CTrovObj {
 public:
  CAniProg(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CAniProg() override;

  BOOL IsValid() override { return m_pSprite != nullptr; }
  int GetType() override { return 0; }
  using CTrovObj::Init;
  // Binds the sprite; no animation; report-once from engine flag 0x40.
  virtual BOOL Init(CSprite* pSprite);

  // Binds the animation (null unbinds) and starts at command 0. An
  // animation without commands is not bound.
  void SetAni(CAni* pAni);
  void ClearAni() { m_pAni = nullptr; }
  // Back to command 0; the remaining delay is kept unless bClearDelay.
  void ResetAni(BOOL bClearDelay);
  // Makes a command current (an index without one means command 0).
  void SetCommand(int nIndex);
  // The next command, wrapping after the last; nothing after a stop.
  void AdvanceCommand();
  // Runs at most one command; answers the user value to report, -1
  // without an animation.
  int Update(DWORD dwMs);

  BOOL IsFinished() const { return m_bFinished && m_dwDelay == 0; }
  BOOL HasAni() const { return m_pAni != nullptr; }
  CAni* GetAni() const { return m_pAni; }
  int GetCommandIndex() const { return m_nCommand; }
  DWORD GetRemainingDelay() const { return m_dwDelay; }
  BOOL IsDelayInMs() const { return m_bDelayMs; }
  int GetReportOnce() const { return m_nReportOnce; }

  // Engine save: phase 3 PreSave, 4 Save, 7 Load, 8 PostLoad.
  int Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra);

 protected:
  void RunCommand();
  BOOL ImageReached(int nState) const;

  CSprite* m_pSprite;
  CAni* m_pAni;
  CAniCmd* m_pCmd;
  int m_nCommand;
  DWORD m_dwDelay;
  int m_bDelayMs;
  int m_bFinished;
  int m_nReportOnce;
  int m_nUser;
  int m_nPrevUser;
  float m_fTimeFactor;
};
