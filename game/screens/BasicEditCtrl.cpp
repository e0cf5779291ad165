/*
 * Keeps the field's text as UTF-8 bytes in a fixed buffer, with the maximum length counted in
 * bytes. Every edit goes through ForceCursorOn, which shows the cursor, restarts its blink period
 * and marks the field dirty for the owner to redraw. UpdateCursor flips the cursor each time the
 * period runs out. Typed input splits two ways: OnTypedChar takes ASCII and Backspace, and
 * OnTypedCodePoint takes anything beyond ASCII.
 */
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
  // The second buffer is one byte longer, so 511 characters, the cursor mark and the terminator
  // all fit.
  snprintf(m_szTextWithCursor, sizeof(m_szTextWithCursor), "%s_", m_szText);
  return m_szTextWithCursor;
}

bool CBasicEditCtrl::AddChar(char c) {
  const int n = GetLength();
  // The length and the maximum are both in bytes, so a field holding multi-byte characters has
  // fewer characters than the maximum.
  if (n >= m_nMaxLength || c == 0) return false;
  m_szText[n] = c;
  m_szText[n + 1] = 0;
  ForceCursorOn();
  return true;
}

bool CBasicEditCtrl::AddCodePoint(unsigned long ch) {
  char sBytes[4];
  int nBytes = 0;
  // Zero, values past the Unicode range and surrogate halves are refused. Example: 0xE9 becomes
  // 0xC0|3 = 0xC3 followed by 0x80|0x29 = 0xA9.
  if (ch == 0 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
  if (ch < 0x80) {
    sBytes[nBytes++] = char(ch);
  } else if (ch < 0x800) {
    sBytes[nBytes++] = char(0xC0 | (ch >> 6));
    sBytes[nBytes++] = char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    sBytes[nBytes++] = char(0xE0 | (ch >> 12));
    sBytes[nBytes++] = char(0x80 | ((ch >> 6) & 0x3F));
    sBytes[nBytes++] = char(0x80 | (ch & 0x3F));
  } else {
    sBytes[nBytes++] = char(0xF0 | (ch >> 18));
    sBytes[nBytes++] = char(0x80 | ((ch >> 12) & 0x3F));
    sBytes[nBytes++] = char(0x80 | ((ch >> 6) & 0x3F));
    sBytes[nBytes++] = char(0x80 | (ch & 0x3F));
  }
  const int n = GetLength();
  // The check comes after encoding, so a character that would only partly fit is left out
  // entirely.
  if (n + nBytes > m_nMaxLength) return false;
  memcpy(m_szText + n, sBytes, size_t(nBytes));
  m_szText[n + nBytes] = 0;
  ForceCursorOn();
  return true;
}

bool CBasicEditCtrl::DeleteLastChar() {
  int n = GetLength();
  if (n == 0) return false;
  // Back over the continuation bytes to the character's first byte.
  n--;
  while (n > 0 && (static_cast<unsigned char>(m_szText[n]) & 0xC0) == 0x80) n--;
  m_szText[n] = 0;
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

bool CBasicEditCtrl::OnTypedCodePoint(unsigned long ch) {
  // Only values from 0x80 up are handled here; plain ASCII comes through OnTypedChar.
  const bool bChanged = ch >= 0x80 && AddCodePoint(ch);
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
  // Restarting the period keeps the cursor visible for a full blink right after each edit.
  m_dwNextBlink = GetTickCount() + m_dwBlinkMS;
  m_bDirty = true;
}

void CBasicEditCtrl::ToggleCursor() {
  m_bCursorOn = !m_bCursorOn;
  m_bDirty = true;
}

void CBasicEditCtrl::UpdateCursor() {
  // Example: with the next blink at 0xFFFFFFF0 and now at 0x10, the difference is 0x20, which is
  // positive, so the cursor toggles.
  const DWORD dwNow = GetTickCount();
  // Compared as a difference, so the tick count may wrap.
  if ((int32_t)(dwNow - m_dwNextBlink) < 0) return;
  ToggleCursor();
  m_dwNextBlink = dwNow + m_dwBlinkMS;
}
