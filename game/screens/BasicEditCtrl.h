// CBasicEditCtrl: the single-line text field of the boxes that ask for typed
// text. It holds the text, a maximum length, the focus and a blinking
// cursor, and says when it needs redrawing; it draws nothing itself. The
// owning box feeds it the typed characters, calls UpdateCursor every frame
// and draws GetTextWithCursor at GetX, GetY (relative to the box).
#pragma once

#include "platform/WinTypes.h"

class CBasicEditCtrl {
 public:
  CBasicEditCtrl() { Clear(); }
  ~CBasicEditCtrl() { Term(); }

  void Clear();
  void Term() { Clear(); }
  bool Init(int nID, int x, int y, int nMaxLength, DWORD dwBlinkMS);

  const char* GetText() const { return m_szText; }
  int GetLength() const;
  // The text followed by "_" while focused in the cursor's visible phase.
  const char* GetTextWithCursor();
  // Appends one byte while the text is shorter than the maximum.
  bool AddChar(char c);
  // Appends a character (a code point) as its UTF-8 bytes, only whole and
  // only when all of them fit within the maximum length (in bytes).
  bool AddCodePoint(unsigned long ch);
  // Removes the last character, all the bytes of it.
  bool DeleteLastChar();
  // A character the player typed: Backspace (8) deletes the last one, 32 to
  // 126 is added, anything else is passed over; a change plays the tick.
  // True when the text changed.
  bool OnTypedChar(unsigned nChar);
  // A character beyond ASCII the player typed (a code point), added whole
  // when it fits; a change plays the tick. True when the text changed.
  bool OnTypedCodePoint(unsigned long ch);
  // Appends as much of s as the buffer holds (a paste; the maximum length
  // is not looked at).
  void AppendText(const char* s);
  void ForceCursorOn();
  void ToggleCursor();
  void UpdateCursor();

  void SetFocus(bool b) {
    m_bFocus = b;
    m_bDirty = true;
  }
  bool IsFocus() const { return m_bFocus; }
  bool IsDirty() const { return m_bDirty; }
  void SetDirty(bool b) { m_bDirty = b; }
  bool IsCursorOn() const { return m_bCursorOn; }
  int GetID() const { return m_nCtrlID; }
  int GetX() const { return m_nX; }
  int GetY() const { return m_nY; }

  static const int kBufferSize = 512;

 private:
  int m_nCtrlID;
  int m_nMaxLength;
  DWORD m_dwBlinkMS;
  char m_szText[kBufferSize];
  char m_szTextWithCursor[kBufferSize + 1];
  DWORD m_dwNextBlink;
  bool m_bCursorOn;
  bool m_bFocus;
  bool m_bDirty;
  int m_nX, m_nY;
};
