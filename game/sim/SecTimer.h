// A countdown in whole seconds on the real-time clock (timeGetTime, not the
// game clock) that posts a command to the game window when it reaches zero.
// The owner sets the fields; nothing in play uses one yet.
#pragma once

#include "platform/WinTypes.h"

#define SECTIMER_RECORD_BYTES 24
#define SECTIMER_MAX_STEP 100

class CSecTimer {
 public:
  // The per-frame step: frames longer than m_dwMaxStep are not counted, and
  // a step counts at most 100 ms.
  void Update();
  // Minutes and seconds left; nothing unless both are given.
  void FormatTime(int* pnMinutes, int* pnSeconds) const;
  // Six words: the five counters, then the paused flag. Null in, null out.
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);

  DWORD m_dwSecondsLeft = 0;  // 0: stopped
  DWORD m_dwMaxStep = 0;      // ms
  int m_nCommand = 0;         // posted at zero; 0 or below: none
  DWORD m_dwLastTick = 0;     // timeGetTime at the last update
  DWORD m_dwAccumulated = 0;  // ms towards the next second
  bool m_bPaused = false;
};
