// The GUI controls: the base CZepGuiCtrl and its three behaviours, the push
// button, the two-state radio and the slider. A control is a rectangle with
// an id and a word of flags; it reacts to the mouse events its manager
// forwards (in coordinates local to its rectangle), keeps its pressed,
// hilited, flashing and disabled look in its flags, and tells the game what
// happened by posting WM_COMMAND to its window. These classes draw nothing:
// the engine-drawn subclasses add pictures and sounds.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

// Control flags.
enum {
  ZEPGUI_FLAG_FOCUS = 0x1,            // the manager's focus control
  ZEPGUI_FLAG_OWNED = 0x2,            // deleted by the manager
  ZEPGUI_FLAG_DIRTY = 0x4,            // drawn at the manager's next Draw
  ZEPGUI_FLAG_DISABLED = 0x8,         // swallows presses, drawn disabled
  ZEPGUI_FLAG_RADIOSTAYON = 0x10,     // a click on a radio that is on leaves it on
  ZEPGUI_FLAG_FLASHLIT = 0x40,        // lit phase of flashing
  ZEPGUI_FLAG_HILITEONHOVER = 0x80,   // hilited while the pointer is over it
  ZEPGUI_FLAG_HILITED = 0x100,        // hilited
  ZEPGUI_FLAG_KEEPHILITE = 0x200,     // keeps the hilite after a click; hover sound
  ZEPGUI_FLAG_IGNOREINPUT = 0x400,    // every mouse event over it is swallowed
  ZEPGUI_FLAG_REMOVE = 0x800,         // removed at the manager's next Update
  ZEPGUI_FLAG_FADEIN = 0x1000,        // sprite buttons: fade in
  ZEPGUI_FLAG_FADEOUT = 0x2000        // sprite buttons: fade out, then remove
};

// Sound requests of PlayGuiSound.
enum { ZEPGUI_SOUND_CLICK = 0, ZEPGUI_SOUND_HOVER = 1 };

// The GUI library's own sound interface. The game never supplies one (it
// plays its button sounds through the engine), so it has no operations.
class CZepSoundMgr {
 public:
  virtual ~CZepSoundMgr() {}
};

class CZepGuiCtrl {
 public:
  CZepGuiCtrl();
  virtual ~CZepGuiCtrl();
  CZepGuiCtrl(const CZepGuiCtrl&) = delete;
  CZepGuiCtrl& operator=(const CZepGuiCtrl&) = delete;

  virtual bool Init(int nID, RECT rect, int nSound, int nFlags);
  virtual void Term();
  virtual void Clear();
  // Mouse events, in coordinates local to the rectangle.
  virtual bool OnMouseMove(unsigned short wKeys, int x, int y);
  virtual bool OnLButtonDown(unsigned short wKeys, int x, int y);
  virtual bool OnRButtonDown(unsigned short wKeys, int x, int y);
  virtual bool OnLButtonUp(unsigned short wKeys, int x, int y);
  virtual bool OnRButtonUp(unsigned short wKeys, int x, int y);
  virtual bool OnLButtonDblClick(unsigned short wKeys, int x, int y);
  virtual bool OnRButtonDblClick(unsigned short wKeys, int x, int y);
  virtual void ChangeFocus(bool bFocused);
  virtual bool Update();
  virtual bool Draw();
  // nType: ZEPGUI_SOUND_CLICK or ZEPGUI_SOUND_HOVER.
  virtual bool PlayGuiSound(int nType);

  bool IsValid() const { return m_nID != -1; }
  int GetID() const { return m_nID; }

  void SetFlag(int nBits) { m_nFlags |= nBits; }
  void ClearFlag(int nBits) { m_nFlags &= ~nBits; }
  void ToggleFlag(int nBits) { m_nFlags ^= nBits; }
  // Any of the bits set.
  bool IsFlagSet(int nBits) const { return (m_nFlags & nBits) != 0; }
  int GetFlags() const { return m_nFlags; }

  void SetDirty() { SetFlag(ZEPGUI_FLAG_DIRTY); }
  bool IsDirty() const { return IsFlagSet(ZEPGUI_FLAG_DIRTY); }
  void ClearDirty() { ClearFlag(ZEPGUI_FLAG_DIRTY); }
  void SetDisabled() { SetFlag(ZEPGUI_FLAG_DISABLED | ZEPGUI_FLAG_DIRTY); }
  void ClearDisabled() {
    ClearFlag(ZEPGUI_FLAG_DISABLED);
    SetDirty();
  }
  bool IsDisabled() const { return IsFlagSet(ZEPGUI_FLAG_DISABLED); }
  void SetHilited() { SetFlag(ZEPGUI_FLAG_HILITED | ZEPGUI_FLAG_DIRTY); }
  void ClearHilited() {
    ClearFlag(ZEPGUI_FLAG_HILITED);
    SetDirty();
  }
  bool IsHilited() const { return IsFlagSet(ZEPGUI_FLAG_HILITED); }

  // Flashing: the lit phase (flag 64) toggles every period until the total
  // time is used up; time is GetTickCount, at most 100 ms an update.
  void SetFlashing(unsigned long dwTotalMs, unsigned long dwPeriodMs);
  bool IsFlashing() const { return m_dwFlashTimeLeft != 0; }
  bool IsFlashingHilite() const { return IsFlashing() && IsFlagSet(ZEPGUI_FLAG_FLASHLIT); }
  void ClearFlashing();
  void UpdateFlashing();

  RECT GetRect() const { return m_Rect; }
  int GetRectLeft() const { return m_Rect.left; }
  int GetRectTop() const { return m_Rect.top; }
  int GetCenterX() const { return m_nCenterX; }
  int GetCenterY() const { return m_nCenterY; }
  // Edges included.
  bool IsPointInRect(int x, int y) const {
    return x >= m_Rect.left && x <= m_Rect.right && y >= m_Rect.top && y <= m_Rect.bottom;
  }
  void SetRect(RECT rect, bool bRecentre);
  void SetCenter(int x, int y, bool bMoveRect);
  void ExtendRectToRight(int dx) { m_Rect.right += dx; }

  HWND GetWnd() const { return m_hWnd; }
  void SetWnd(HWND hWnd) { m_hWnd = hWnd; }
  CZepSoundMgr* GetSoundMgr() const { return m_pSoundMgr; }
  void SetSoundMgr(CZepSoundMgr* pSoundMgr) { m_pSoundMgr = pSoundMgr; }

  // Queues (or sends) the message to the control's window; false without a
  // window.
  bool PostMessage(unsigned long dwMsg, unsigned long wParam, long lParam);
  bool SendMessage(unsigned long dwMsg, unsigned long wParam, long lParam);
  // WM_COMMAND with the id and lParam 0.
  bool PostCommand(int nCommand) { return PostMessage(273, static_cast<unsigned long>(nCommand), 0); }

 protected:
  static void CalcCenter(const RECT& rect, int* pX, int* pY);

  int m_nID;
  int m_nFlags;
  RECT m_Rect;
  int m_nCenterX;
  int m_nCenterY;
  HWND m_hWnd;
  CZepSoundMgr* m_pSoundMgr;
  int m_nSound;
  unsigned long m_dwFlashTimeLeft;
  unsigned long m_dwFlashPeriod;
  unsigned long m_dwFlashPhaseLeft;
  unsigned long m_dwLastFlashTick;
};

// Push button: looks pressed from the moment it takes the focus; a release
// over it plays the click and posts its command.
class CZepGuiButtonCtrl : public CZepGuiCtrl {
 public:
  CZepGuiButtonCtrl();
  ~CZepGuiButtonCtrl() override;

  using CZepGuiCtrl::Init;
  void Clear() override;
  bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
  bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
  void ChangeFocus(bool bFocused) override;
  virtual bool Init(int nID, RECT rect, int nCommand, int nSound, int nFlags);

  int GetCommand() const { return m_nCommand; }
  void SetCommand(int nCommand) { m_nCommand = nCommand; }
  bool IsPressed() const { return m_nPressed != 0; }

 protected:
  int m_nCommand;
  int m_nPressed;
};

// Two-state control: shown on while pressed; a release turns it on (or off,
// unless flag 16 keeps it on) and posts the matching command when not 0.
class CZepGuiRadioCtrl : public CZepGuiCtrl {
 public:
  CZepGuiRadioCtrl();
  ~CZepGuiRadioCtrl() override;

  using CZepGuiCtrl::Init;
  void Clear() override;
  bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
  bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
  void ChangeFocus(bool bFocused) override;
  virtual bool Init(int nID, RECT rect, int nOffCommand, int nOnCommand, int nSound, int nFlags);

  int GetState() const { return m_nState; }
  // No command is posted; false for a state other than 0 and 1.
  bool SetState(int nState);
  int ToggleState();
  bool IsPressed() const { return m_bPressed; }

 protected:
  int m_nOffCommand;
  int m_nOnCommand;
  int m_nState;
  int m_nPrevState;
  bool m_bPressed;
};

// Slider: a thumb dragged along the track from (x1, y1), the minimum, to
// (x2, y2), the maximum; commands for press, drag and release (-1 = none).
class CZepGuiSliderCtrl : public CZepGuiCtrl {
 public:
  CZepGuiSliderCtrl();
  ~CZepGuiSliderCtrl() override;

  using CZepGuiCtrl::Init;
  void Clear() override;
  bool OnMouseMove(unsigned short wKeys, int x, int y) override;
  bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
  bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
  void ChangeFocus(bool bFocused) override;
  virtual bool Init(int nID, RECT rect, int nPressCommand, int nDragCommand, int nReleaseCommand, int x1,
                    int y1, int x2, int y2, int nMinimum, int nMaximum, int nValue, int nThumbWidth,
                    int nThumbHeight, HWND hCursorWnd, int nSound, int nFlags);
  // The pointer is never confined here; kept as hooks.
  virtual void LockMouseCursor();
  virtual void UnLockMouseCursor();

  int GetVal() const { return m_nValue; }
  void SetVal(int nValue);
  void SetValFromPos(int x, int y);
  int GetThumbX() const { return m_nThumbX; }
  int GetThumbY() const { return m_nThumbY; }
  bool IsDragging() const { return m_nDragging != 0; }

 protected:
  int m_nPressCommand;
  int m_nDragCommand;
  int m_nReleaseCommand;
  int m_nX1;
  int m_nY1;
  int m_nX2;
  int m_nY2;
  int m_nMinimum;
  int m_nMaximum;
  int m_nThumbX;
  int m_nThumbY;
  int m_nThumbWidth;
  int m_nThumbHeight;
  int m_nHalfWidth;
  int m_nHalfHeight;
  int m_nDragging;
  int m_nDragOffsetX;
  int m_nDragOffsetY;
  HWND m_hCursorWnd;
  int m_nValue;
};
