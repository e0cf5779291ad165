/*
 * Counts the timer down once per frame. Update adds the clamped real-time step to a millisecond
 * accumulator, takes off one second for each full 1000 ms and posts the command at zero. Save and
 * Load keep the six fields in one order.
 */
#include "game/sim/SecTimer.h"

#include <initializer_list>

#include "game/app/GameApp.h"
#include "game/sim/SimRecord.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

void CSecTimer::Update() {
  if (m_dwSecondsLeft == 0 || m_bPaused) return;
  const DWORD dwNow = timeGetTime();
  DWORD dwStep = dwNow - m_dwLastTick;
  if (dwStep > SECTIMER_MAX_STEP) dwStep = SECTIMER_MAX_STEP;
  m_dwLastTick = dwNow;
  // m_dwLastTick has already moved on, so a frame that is too long is dropped and is not counted
  // later.
  if (dwStep > m_dwMaxStep) return;
  m_dwAccumulated += dwStep;
  if (m_dwAccumulated < 1000) return;
  // Whatever passes 1000 is dropped: steps of 950 and then 100 ms make 1050, one second passes and
  // the next second starts at 0.
  m_dwAccumulated = 0;
  m_dwSecondsLeft--;
  if (m_dwSecondsLeft == 0 && m_nCommand > 0) PostMessage(g_hWnd, WM_COMMAND, (WPARAM)m_nCommand, 0);
}

void CSecTimer::FormatTime(int* pnMinutes, int* pnSeconds) const {
  if (!pnMinutes || !pnSeconds) return;
  *pnMinutes = (int)(m_dwSecondsLeft / 60);
  *pnSeconds = (int)(m_dwSecondsLeft % 60);
}

BYTE* CSecTimer::Save(BYTE* p) const {
  if (!p) return nullptr;
  for (DWORD v : {m_dwSecondsLeft, m_dwMaxStep, (DWORD)m_nCommand, m_dwLastTick, m_dwAccumulated, (DWORD)m_bPaused})
    p = SimRecord_PutInt(p, (int32_t)v);
  return p;
}

const BYTE* CSecTimer::Load(const BYTE* p) {
  if (!p) return nullptr;
  int32_t nCommand = 0;
  p = SimRecord_GetDword(p, m_dwSecondsLeft);
  p = SimRecord_GetDword(p, m_dwMaxStep);
  p = SimRecord_GetInt(p, nCommand);
  m_nCommand = nCommand;
  p = SimRecord_GetDword(p, m_dwLastTick);
  p = SimRecord_GetDword(p, m_dwAccumulated);
  return SimRecord_GetBool(p, m_bPaused);
}
