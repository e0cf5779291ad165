// CZepGuiMgr: the controls of one screen (up to 64, kept in the order
// added). It routes the screen's mouse events to them, keeps the focus
// (the control that took the last press), the hover control (shown
// hilited) and the mouse control (under the pointer at the last move),
// updates and draws them once a frame and removes the ones that asked to be
// removed. Screens hold one as a member: Init on entry, Term on exit.
#pragma once

#include "lib/gui/ZepGuiCtrl.h"

#define ZEPGUI_MAX_CONTROLS 64

class CZepGuiMgr {
 public:
  CZepGuiMgr();
  ~CZepGuiMgr();
  CZepGuiMgr(const CZepGuiMgr&) = delete;
  CZepGuiMgr& operator=(const CZepGuiMgr&) = delete;

  // Forgets everything; deletes nothing.
  void Clear();
  bool Init(HWND hWnd, CZepSoundMgr* pSoundMgr);
  // Deletes the owned controls, then Clear.
  void Term();

  // False for null, a full manager or a control that is not valid; the
  // caller then keeps the control. bOwned hands it to the manager.
  bool AddControl(CZepGuiCtrl* pCtrl, bool bOwned);
  bool RemoveControl(CZepGuiCtrl* pCtrl);
  bool RemoveControl(int nID);

  CZepGuiCtrl* GetControlFromID(int nID);
  // The first control added whose rectangle holds the point (edges in).
  CZepGuiCtrl* GetControlFromPoint(int x, int y);
  // One iteration cursor, shared by every walk of the manager.
  CZepGuiCtrl* GetFirstControl();
  CZepGuiCtrl* GetNextControl();
  int GetNumControls() const { return m_nNumControls; }

  bool EnableControl(int nID);
  bool DisableControl(int nID);

  void SetFocus(CZepGuiCtrl* pCtrl);
  void ClearFocus() { SetFocus(nullptr); }
  CZepGuiCtrl* GetFocus() const { return m_pFocus; }
  void SetHoverControl(CZepGuiCtrl* pCtrl) { m_pHover = pCtrl; }
  CZepGuiCtrl* GetHoverControl() const { return m_pHover; }
  void SetMouseControl(CZepGuiCtrl* pCtrl) { m_pMouse = pCtrl; }
  CZepGuiCtrl* GetMouseControl() const { return m_pMouse; }

  // Once a frame: returns the number of controls whose Update answered true.
  int Update();
  // Draws the dirty controls (all with bForce); returns how many answered
  // true.
  int Draw(bool bForce);

  // The screen's mouse events in window coordinates; true when the GUI
  // took the event.
  bool OnMouseMove(unsigned short wKeys, int x, int y);
  bool OnLButtonDown(unsigned short wKeys, int x, int y);
  bool OnRButtonDown(unsigned short wKeys, int x, int y);
  bool OnLButtonUp(unsigned short wKeys, int x, int y);
  bool OnRButtonUp(unsigned short wKeys, int x, int y);
  bool OnLButtonDblClick(unsigned short wKeys, int x, int y);
  bool OnRButtonDblClick(unsigned short wKeys, int x, int y);

  // Remember the focus, hover and mouse controls by id, and find them again
  // after the screen rebuilt its controls.
  void SaveControlInfo();
  void RestoreControlInfo();

  static int GetVkLeftButton() { return s_vkLeftButton; }

  static int s_vkLeftButton;
  static int s_vkRightButton;

 private:
  typedef bool (CZepGuiCtrl::*PressFn)(unsigned short, int, int);
  bool OnPress(PressFn pfn, unsigned short wKeys, int x, int y);
  bool OnRelease(PressFn pfn, bool bLeft, unsigned short wKeys, int x, int y);
  // The focus while it is a slider being dragged, else null: it holds the
  // pointer until its release, wherever the pointer goes.
  CZepGuiCtrl* GetDraggedControl() const;
  static bool IgnoresInput(const CZepGuiCtrl* pCtrl) {
    return pCtrl->IsFlagSet(ZEPGUI_FLAG_DISABLED | ZEPGUI_FLAG_IGNOREINPUT);
  }

  HWND m_hWnd;
  int m_nNumControls;
  CZepGuiCtrl* m_apControls[ZEPGUI_MAX_CONTROLS];
  CZepGuiCtrl* m_pFocus;
  CZepGuiCtrl* m_pHover;
  CZepGuiCtrl* m_pMouse;
  int m_nIterator;
  CZepSoundMgr* m_pSoundMgr;
  int m_nSavedFocusID;
  int m_nSavedHoverID;
  int m_nSavedMouseID;
};
