/*
 * Implements a base control and three derived controls: a push button, a two-state radio and a
 * slider. The base keeps the rectangle, its centre, flags, a sound id and a flash timer that
 * Update advances from the tick count. The subclasses react to mouse and focus events, change
 * their own state, call SetDirty and pass their command ids to PostCommand. Each subclass's Init
 * calls the base Init first, and each Clear resets the base's fields before its own.
 */
#include "lib/gui/ZepGuiCtrl.h"

#include "platform/WinMessages.h"
#include "platform/WinTime.h"

// ---------------------------------------------------------------------------
// CZepGuiCtrl

CZepGuiCtrl::CZepGuiCtrl() {
  // The rect is zeroed here, and Clear then sets its left edge to -1.
  m_Rect.left = m_Rect.top = m_Rect.right = m_Rect.bottom = 0;
  CZepGuiCtrl::Clear();
}

CZepGuiCtrl::~CZepGuiCtrl() {
  // Subclasses release what they hold in their own destructors; here only
  // the base's part is left.
  CZepGuiCtrl::Term();
}

void CZepGuiCtrl::Clear() {
  m_nID = -1;
  m_Rect.left = -1;
  m_nCenterX = -1;
  m_nCenterY = -1;
  m_nFlags = 0;
  m_hWnd = nullptr;
  m_pSoundMgr = nullptr;
  m_nSound = 0;
  m_dwFlashTimeLeft = 0;
  m_dwFlashPeriod = 0;
  m_dwFlashPhaseLeft = 0;
  m_dwLastFlashTick = 0;
}

void CZepGuiCtrl::Term() { Clear(); }

// Integer halves truncate: left 0 and right 5 give a centre x of 2.
void CZepGuiCtrl::CalcCenter(const RECT& rect, int* pX, int* pY) {
  *pX = rect.left + (rect.right - rect.left) / 2;
  *pY = rect.top + (rect.bottom - rect.top) / 2;
}

bool CZepGuiCtrl::Init(int nID, RECT rect, int nSound, int nFlags) {
  m_nID = nID;
  m_Rect = rect;
  m_nFlags = nFlags;
  m_pSoundMgr = nullptr;
  m_nSound = nSound;
  // The flash clock starts now, so the first UpdateFlashing measures from Init.
  m_dwLastFlashTick = GetTickCount();
  m_dwFlashTimeLeft = 0;
  m_dwFlashPeriod = 0;
  m_dwFlashPhaseLeft = 0;
  CalcCenter(m_Rect, &m_nCenterX, &m_nCenterY);
  SetDirty();
  return true;
}

bool CZepGuiCtrl::OnMouseMove(unsigned short, int, int) {
  // Only controls flagged to hilite on hover take the move.
  if (!IsFlagSet(ZEPGUI_FLAG_HILITEONHOVER)) return false;
  SetHilited();
  return true;
}

bool CZepGuiCtrl::OnLButtonDown(unsigned short, int, int) { return false; }
bool CZepGuiCtrl::OnRButtonDown(unsigned short, int, int) { return false; }
bool CZepGuiCtrl::OnLButtonUp(unsigned short, int, int) { return false; }
bool CZepGuiCtrl::OnRButtonUp(unsigned short, int, int) { return false; }
bool CZepGuiCtrl::OnLButtonDblClick(unsigned short, int, int) { return false; }
bool CZepGuiCtrl::OnRButtonDblClick(unsigned short, int, int) { return false; }

void CZepGuiCtrl::ChangeFocus(bool) { SetDirty(); }

bool CZepGuiCtrl::Update() {
  UpdateFlashing();
  return true;
}

bool CZepGuiCtrl::Draw() { return true; }

bool CZepGuiCtrl::PlayGuiSound(int nType) {
  if (!m_pSoundMgr || m_nSound == 0) return false;
  // The library's own sound interface plays nothing; classes that play
  // their click override this.
  return nType == ZEPGUI_SOUND_HOVER;
}

void CZepGuiCtrl::SetFlashing(unsigned long dwTotalMs, unsigned long dwPeriodMs) {
  // The phase starts full. m_dwLastFlashTick is not reset, so the first step is measured from the
  // last update and capped below.
  m_dwFlashTimeLeft = dwTotalMs;
  m_dwFlashPeriod = dwPeriodMs;
  m_dwFlashPhaseLeft = dwPeriodMs;
}

void CZepGuiCtrl::ClearFlashing() {
  m_dwFlashTimeLeft = 0;
  ClearFlag(ZEPGUI_FLAG_FLASHLIT);
  SetDirty();
}

void CZepGuiCtrl::UpdateFlashing() {
  if (m_dwFlashTimeLeft == 0) return;
  unsigned long dwNow = GetTickCount();
  // Unsigned 32-bit difference, so a wrapped clock still counts forward.
  unsigned long dwElapsed = static_cast<DWORD>(dwNow - m_dwLastFlashTick);
  // A long gap between updates counts as at most 100 ms, so it advances the flash by at most one
  // step.
  if (dwElapsed > 100) dwElapsed = 100;
  m_dwLastFlashTick = dwNow;
  // With period 200 and total 1000, each 100 ms update takes 100 from both counters, so the lit
  // flag toggles on every second update. Time beyond the phase is dropped when the phase restarts.
  if (dwElapsed < m_dwFlashTimeLeft) {
    m_dwFlashTimeLeft -= dwElapsed;
    if (dwElapsed < m_dwFlashPhaseLeft) {
      m_dwFlashPhaseLeft -= dwElapsed;
    } else {
      ToggleFlag(ZEPGUI_FLAG_FLASHLIT);
      SetDirty();
      m_dwFlashPhaseLeft = m_dwFlashPeriod;
    }
  } else {
    // When the time runs out, the control is left unlit.
    m_dwFlashTimeLeft = 0;
    ClearFlag(ZEPGUI_FLAG_FLASHLIT);
    SetDirty();
  }
}

void CZepGuiCtrl::SetRect(RECT rect, bool bRecentre) {
  m_Rect = rect;
  // Without recentring, the centre stays where it was, even if it now lies outside the new rect.
  if (bRecentre) CalcCenter(m_Rect, &m_nCenterX, &m_nCenterY);
}

void CZepGuiCtrl::SetCenter(int x, int y, bool bMoveRect) {
  // Moves the rect by the centre's shift: moving a centre of 5 to 8 takes a left edge of 0 to 3.
  if (bMoveRect) {
    int dx = x - m_nCenterX;
    int dy = y - m_nCenterY;
    m_Rect.left += dx;
    m_Rect.right += dx;
    m_Rect.top += dy;
    m_Rect.bottom += dy;
  }
  m_nCenterX = x;
  m_nCenterY = y;
}

bool CZepGuiCtrl::PostMessage(unsigned long dwMsg, unsigned long wParam, long lParam) {
  // Without a window nothing is sent, and false comes back.
  if (!m_hWnd) return false;
  return ::PostMessage(m_hWnd, static_cast<UINT>(dwMsg), static_cast<WPARAM>(wParam),
                       static_cast<LPARAM>(lParam)) == 0;
}

bool CZepGuiCtrl::SendMessage(unsigned long dwMsg, unsigned long wParam, long lParam) {
  if (!m_hWnd) return false;
  return ::SendMessage(m_hWnd, static_cast<UINT>(dwMsg), static_cast<WPARAM>(wParam),
                       static_cast<LPARAM>(lParam)) == 0;
}

// ---------------------------------------------------------------------------
// CZepGuiButtonCtrl

CZepGuiButtonCtrl::CZepGuiButtonCtrl() : m_nCommand(0), m_nPressed(0) {}

CZepGuiButtonCtrl::~CZepGuiButtonCtrl() { CZepGuiButtonCtrl::Term(); }

void CZepGuiButtonCtrl::Clear() {
  CZepGuiCtrl::Clear();
  m_nCommand = 0;
  m_nPressed = 0;
}

bool CZepGuiButtonCtrl::Init(int nID, RECT rect, int nCommand, int nSound, int nFlags) {
  CZepGuiCtrl::Init(nID, rect, nSound, nFlags);
  m_nCommand = nCommand;
  return true;
}

bool CZepGuiButtonCtrl::OnLButtonDown(unsigned short, int, int) {
  // The pressed look lasts until the button goes up or the focus changes.
  m_nPressed = 1;
  SetDirty();
  return true;
}

bool CZepGuiButtonCtrl::OnLButtonUp(unsigned short, int, int) {
  // Every up posts the command, whether or not a down came before it.
  PlayGuiSound(ZEPGUI_SOUND_CLICK);
  PostCommand(m_nCommand);
  m_nPressed = 0;
  SetDirty();
  return true;
}

void CZepGuiButtonCtrl::ChangeFocus(bool bFocused) {
  // Gaining focus shows the button pressed, and losing it clears the pressed look.
  m_nPressed = bFocused ? 1 : 0;
  SetDirty();
}

// ---------------------------------------------------------------------------
// CZepGuiRadioCtrl

CZepGuiRadioCtrl::CZepGuiRadioCtrl()
    : m_nOffCommand(0), m_nOnCommand(0), m_nState(0), m_nPrevState(0), m_bPressed(false) {}

CZepGuiRadioCtrl::~CZepGuiRadioCtrl() { CZepGuiRadioCtrl::Term(); }

void CZepGuiRadioCtrl::Clear() {
  CZepGuiCtrl::Clear();
  m_nOffCommand = 0;
  m_nOnCommand = 0;
  m_nState = 0;
  m_nPrevState = 0;
  m_bPressed = false;
}

bool CZepGuiRadioCtrl::Init(int nID, RECT rect, int nOffCommand, int nOnCommand, int nSound, int nFlags) {
  CZepGuiCtrl::Init(nID, rect, nSound, nFlags);
  m_nOffCommand = nOffCommand;
  m_nOnCommand = nOnCommand;
  m_nState = 0;
  m_nPrevState = 0;
  m_bPressed = false;
  return true;
}

bool CZepGuiRadioCtrl::OnLButtonDown(unsigned short, int, int) {
  m_bPressed = true;
  // The state shows as on while the button is held, and the old state decides what the release
  // does.
  m_nPrevState = m_nState;
  m_nState = 1;
  SetDirty();
  return true;
}

bool CZepGuiRadioCtrl::OnLButtonUp(unsigned short, int, int) {
  // From off, a release turns the control on and posts the on command if one is set.
  if (m_nPrevState == 0) {
    m_nState = 1;
    if (m_nOnCommand != 0) {
      PlayGuiSound(ZEPGUI_SOUND_CLICK);
      PostCommand(m_nOnCommand);
    }
  } else if (!IsFlagSet(ZEPGUI_FLAG_RADIOSTAYON)) {
    m_nState = 0;
    if (m_nOffCommand != 0) {
      PlayGuiSound(ZEPGUI_SOUND_CLICK);
      PostCommand(m_nOffCommand);
    }
  }
  m_bPressed = false;
  SetDirty();
  return true;
}

void CZepGuiRadioCtrl::ChangeFocus(bool bFocused) {
  // Losing focus mid-press restores the state from before the press, and no command is posted.
  if (bFocused || !m_bPressed) return;
  m_nState = m_nPrevState;
  m_bPressed = false;
  SetDirty();
}

bool CZepGuiRadioCtrl::SetState(int nState) {
  // Asking for the current state succeeds without calling SetDirty; only 0 and 1 are accepted
  // otherwise.
  if (nState == m_nState) return true;
  if (nState != 0 && nState != 1) return false;
  m_nState = nState;
  SetDirty();
  return true;
}

int CZepGuiRadioCtrl::ToggleState() {
  // Returns the state after the change.
  SetState(m_nState ? 0 : 1);
  return m_nState;
}

// ---------------------------------------------------------------------------
// CZepGuiSliderCtrl

CZepGuiSliderCtrl::CZepGuiSliderCtrl() { CZepGuiSliderCtrl::Clear(); }

CZepGuiSliderCtrl::~CZepGuiSliderCtrl() { CZepGuiSliderCtrl::Term(); }

void CZepGuiSliderCtrl::Clear() {
  CZepGuiCtrl::Clear();
  // -1 stands for no command, and each handler checks for it before posting.
  m_nPressCommand = m_nDragCommand = m_nReleaseCommand = -1;
  m_nX1 = m_nY1 = m_nX2 = m_nY2 = 0;
  m_nMinimum = m_nMaximum = 0;
  m_nThumbX = m_nThumbY = 0;
  m_nThumbWidth = m_nThumbHeight = 0;
  m_nHalfWidth = m_nHalfHeight = 0;
  m_nDragging = 0;
  m_nDragOffsetX = m_nDragOffsetY = 0;
  m_hCursorWnd = nullptr;
  m_nValue = 0;
}

bool CZepGuiSliderCtrl::Init(int nID, RECT rect, int nPressCommand, int nDragCommand, int nReleaseCommand,
                             int x1, int y1, int x2, int y2, int nMinimum, int nMaximum, int nValue,
                             int nThumbWidth, int nThumbHeight, HWND hCursorWnd, int nSound, int nFlags) {
  // The base Init runs before the checks, so a refused slider still keeps its id, rect and flags.
  CZepGuiCtrl::Init(nID, rect, nSound, nFlags);
  if (x1 == x2 && y1 == y2) return false;
  if (nMinimum >= nMaximum) return false;
  if (nThumbWidth <= 0 || nThumbHeight <= 0) return false;
  m_nPressCommand = nPressCommand;
  m_nDragCommand = nDragCommand;
  m_nReleaseCommand = nReleaseCommand;
  m_nX1 = x1;
  m_nY1 = y1;
  m_nX2 = x2;
  m_nY2 = y2;
  m_nMinimum = nMinimum;
  m_nMaximum = nMaximum;
  m_nThumbWidth = nThumbWidth;
  m_nThumbHeight = nThumbHeight;
  // The half sizes form the hit box around the thumb centre.
  m_nHalfWidth = nThumbWidth / 2;
  m_nHalfHeight = nThumbHeight / 2;
  m_hCursorWnd = hCursorWnd;
  m_nDragging = 0;
  // Clamps the value and places the thumb for it.
  SetVal(nValue);
  return true;
}

namespace {

// 64-bit intermediate products: a long track over a wide range must not
// overflow.
int ThumbFromValue(int a, int b, long long nOffset, long long nRange) {
  if (a == b) return a;
  // Scales the value offset onto the pixels from a to b inclusive: a track from 0 to 99 with the
  // range 0 to 9 puts value 5 at 5 * 100 / 10 = 50.
  if (a < b) return static_cast<int>(nOffset * (static_cast<long long>(b) - a + 1) / nRange + a);
  // A track running the other way counts down from a.
  return static_cast<int>(a - nOffset * (static_cast<long long>(a) - b + 1) / nRange);
}

// Along one axis: the value and thumb coordinate for pointer p on the track
// from a (minimum) to b (maximum).
void ValueFromPos(int p, int a, int b, int nMin, int nMax, int* pValue, int* pThumb) {
  // The range counts both ends, as in ThumbFromValue.
  long long nRange = static_cast<long long>(nMax) - nMin + 1;
  // Pointer 50 on a track from 0 to 99 with the range 0 to 9 gives 50 * 10 / 100 = 5, the inverse
  // of ThumbFromValue. Beyond either end, the value and the thumb clamp to that end.
  if (a < b) {
    if (p <= a) {
      *pValue = nMin;
      *pThumb = a;
    } else if (p >= b) {
      *pValue = nMax;
      *pThumb = b;
    } else {
      *pValue = static_cast<int>((static_cast<long long>(p) - a) * nRange / (static_cast<long long>(b) - a + 1) + nMin);
      *pThumb = p;
    }
  } else {
    // A track laid from a high a down to b still maps a to the minimum.
    if (p <= b) {
      *pValue = nMax;
      *pThumb = b;
    } else if (p >= a) {
      *pValue = nMin;
      *pThumb = a;
    } else {
      *pValue = static_cast<int>((static_cast<long long>(a) - p) * nRange / (static_cast<long long>(a) - b + 1) + nMin);
      *pThumb = p;
    }
  }
}

}  // namespace

void CZepGuiSliderCtrl::SetVal(int nValue) {
  if (nValue < m_nMinimum) nValue = m_nMinimum;
  if (nValue > m_nMaximum) nValue = m_nMaximum;
  m_nValue = nValue;
  long long nRange = static_cast<long long>(m_nMaximum) - m_nMinimum + 1;
  // Before Init both limits are 0 and the range is 1, so only the value is set and the thumb stays
  // where it was.
  if (nRange <= 1) return;  // not initialised
  long long nOffset = static_cast<long long>(m_nValue) - m_nMinimum;
  m_nThumbX = ThumbFromValue(m_nX1, m_nX2, nOffset, nRange);
  m_nThumbY = ThumbFromValue(m_nY1, m_nY2, nOffset, nRange);
}

void CZepGuiSliderCtrl::SetValFromPos(int x, int y) {
  if (m_nMinimum >= m_nMaximum) return;  // not initialised
  // A vertical track follows y only; every other track follows x alone and leaves the thumb's y
  // untouched.
  if (m_nX1 == m_nX2)
    ValueFromPos(y, m_nY1, m_nY2, m_nMinimum, m_nMaximum, &m_nValue, &m_nThumbY);
  else
    ValueFromPos(x, m_nX1, m_nX2, m_nMinimum, m_nMaximum, &m_nValue, &m_nThumbX);
}

bool CZepGuiSliderCtrl::OnLButtonDown(unsigned short, int x, int y) {
  if (m_nPressCommand != -1) PostCommand(m_nPressCommand);
  m_nDragging = 1;
  SetDirty();
  // The added rect origin brings x and y into the frame that the track and thumb use.
  x += m_Rect.left;
  y += m_Rect.top;
  bool bOnThumb = x >= m_nThumbX - m_nHalfWidth && x <= m_nThumbX + m_nHalfWidth &&
                  y >= m_nThumbY - m_nHalfHeight && y <= m_nThumbY + m_nHalfHeight;
  // A press off the thumb jumps the value to the pointer, so the offset below is near zero along
  // the track.
  if (!bOnThumb) SetValFromPos(x, y);
  // The grab offset keeps the same point of the thumb under the pointer while dragging.
  m_nDragOffsetX = x - m_nThumbX;
  m_nDragOffsetY = y - m_nThumbY;
  LockMouseCursor();
  return true;
}

bool CZepGuiSliderCtrl::OnMouseMove(unsigned short, int x, int y) {
  // Moves outside a drag are not taken, and false comes back.
  if (!m_nDragging) return false;
  int nOldX = m_nThumbX;
  int nOldY = m_nThumbY;
  SetValFromPos(x + m_Rect.left - m_nDragOffsetX, y + m_Rect.top - m_nDragOffsetY);
  // The drag command is posted only when the thumb actually moved.
  if (m_nThumbX != nOldX || m_nThumbY != nOldY) {
    SetDirty();
    if (m_nDragCommand != -1) PostCommand(m_nDragCommand);
  }
  return true;
}

bool CZepGuiSliderCtrl::OnLButtonUp(unsigned short, int, int) {
  // A release without a press on this slider is ignored.
  if (!m_nDragging) return false;
  if (m_nReleaseCommand != -1) PostCommand(m_nReleaseCommand);
  m_nDragging = 0;
  SetDirty();
  UnLockMouseCursor();
  return true;
}

void CZepGuiSliderCtrl::ChangeFocus(bool bFocused) {
  // Losing focus mid-drag ends the drag without posting the release command or calling SetDirty.
  if (bFocused || !m_nDragging) return;
  UnLockMouseCursor();
  m_nDragging = 0;
}

// Has no body in this class, so locking the cursor does nothing here.
void CZepGuiSliderCtrl::LockMouseCursor() {}

void CZepGuiSliderCtrl::UnLockMouseCursor() {}
