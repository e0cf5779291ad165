#include "game/screens/BasicEditCtrl.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "platform/WinTime.h"

void CBasicEditCtrl::Clear() {
  m_nCtrlID = 0;
  m_nMaxLength = 0;
  m_dwBlinkMS = 0;
  m_szText[0] = 0;
  m_szTextWithCursor[0] = 0;
  m_dwNextBlink = 0;
  m_bCursorOn = m_bFocus = m_bDirty = false;
  m_nX = m_nY = 0;
}

bool CBasicEditCtrl::Init(int nID, int x, int y, int nMaxLength, DWORD dwBlinkMS) {
  Clear();
  m_nCtrlID = nID;
  m_nX = x;
  m_nY = y;
  // The buffer holds 511 characters whatever the owner asks for.
  m_nMaxLength = nMaxLength < 0 ? 0 : (nMaxLength > kBufferSize - 1 ? kBufferSize - 1 : nMaxLength);
  m_dwBlinkMS = dwBlinkMS;
  m_bDirty = true;
  return true;
}

int CBasicEditCtrl::GetLength() const { return (int)strlen(m_szText); }

const char* CBasicEditCtrl::GetTextWithCursor() {
  if (!m_bFocus || !m_bCursorOn) return m_szText;
  snprintf(m_szTextWithCursor, sizeof(m_szTextWithCursor), "%s_", m_szText);
  return m_szTextWithCursor;
}

bool CBasicEditCtrl::AddChar(char c) {
  const int n = GetLength();
  if (n >= m_nMaxLength || c == 0) return false;
  m_szText[n] = c;
  m_szText[n + 1] = 0;
  ForceCursorOn();
  return true;
}

bool CBasicEditCtrl::DeleteLastChar() {
  const int n = GetLength();
  if (n == 0) return false;
  m_szText[n - 1] = 0;
  ForceCursorOn();
  return true;
}

bool CBasicEditCtrl::OnTypedChar(unsigned nChar) {
  bool bChanged = false;
  if (nChar == 8)
    bChanged = DeleteLastChar();
  else if (nChar >= 32 && nChar <= 126)
    bChanged = AddChar((char)nChar);
  if (bChanged && g_pTrov && g_pTrov->GetSoundMgr()) g_pTrov->GetSoundMgr()->PlaySound("GAME_TICK");
  return bChanged;
}

void CBasicEditCtrl::AppendText(const char* s) {
  if (!s) return;
  const size_t n = strlen(m_szText);
  snprintf(m_szText + n, sizeof(m_szText) - n, "%s", s);
  m_bDirty = true;
}

void CBasicEditCtrl::ForceCursorOn() {
  m_bCursorOn = true;
  m_dwNextBlink = GetTickCount() + m_dwBlinkMS;
  m_bDirty = true;
}

void CBasicEditCtrl::ToggleCursor() {
  m_bCursorOn = !m_bCursorOn;
  m_bDirty = true;
}

void CBasicEditCtrl::UpdateCursor() {
  const DWORD dwNow = GetTickCount();
  // Compared as a difference, so the tick count may wrap.
  if ((int32_t)(dwNow - m_dwNextBlink) < 0) return;
  ToggleCursor();
  m_dwNextBlink = dwNow + m_dwBlinkMS;
}
