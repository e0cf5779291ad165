/*
 * Routes one screen's mouse events to its controls and runs their per-frame Update and Draw. A
 * press clears the focus, takes the first control in add order whose rectangle holds the point,
 * makes it the focus and calls its handler in rectangle-local coordinates. A release goes only to
 * the focus. Every walk shares the single m_nIterator cursor, so a walk started inside another
 * resets the outer one. For the same reason Update collects the controls flagged for removal and
 * removes them only after its walk, because RemoveControl shifts the array under the cursor.
 */
#include "lib/gui/ZepGuiMgr.h"

#include "platform/WinInput.h"

// Init sets both back to these values each time it runs.
int CZepGuiMgr::s_vkLeftButton = 1;
int CZepGuiMgr::s_vkRightButton = 2;

namespace {

// Focus time-out: consecutive updates with a focus and no mouse button
// down. One counter for every manager of the program.
int nClear = 0;

// At most this many controls flagged for removal are taken per Update.
const int kMaxRemovePerUpdate = 31;

}  // namespace

// Clear runs first so that the Term called by Init or the destructor walks an empty, null-filled
// list instead of garbage.
CZepGuiMgr::CZepGuiMgr() { Clear(); }

CZepGuiMgr::~CZepGuiMgr() { Term(); }

void CZepGuiMgr::Clear() {
  m_hWnd = nullptr;
  m_nNumControls = 0;
  for (CZepGuiCtrl*& p : m_apControls) p = nullptr;
  m_pFocus = nullptr;
  m_pHover = nullptr;
  m_pMouse = nullptr;
  m_nIterator = 0;
  m_pSoundMgr = nullptr;
  m_nSavedFocusID = 0;
  m_nSavedHoverID = 0;
  m_nSavedMouseID = 0;
}

// Term runs first, so initialising a second time deletes the owned controls and forgets the rest
// before the new window is taken.
bool CZepGuiMgr::Init(HWND hWnd, CZepSoundMgr* pSoundMgr) {
  Term();
  m_hWnd = hWnd;
  m_pSoundMgr = pSoundMgr;
  s_vkLeftButton = 1;
  s_vkRightButton = 2;
  return true;
}

// Deleting p does not touch the array, so the walk goes on. Controls that are not owned are only
// forgotten, when Clear nulls their slots.
void CZepGuiMgr::Term() {
  for (CZepGuiCtrl* p = GetFirstControl(); p; p = GetNextControl())
    if (p->IsFlagSet(ZEPGUI_FLAG_OWNED)) delete p;
  Clear();
}

bool CZepGuiMgr::AddControl(CZepGuiCtrl* pCtrl, bool bOwned) {
  if (!pCtrl || m_nNumControls >= ZEPGUI_MAX_CONTROLS || !pCtrl->IsValid()) return false;
  // A control already held would be walked, drawn and deleted twice.
  for (int i = 0; i < m_nNumControls; i++)
    if (m_apControls[i] == pCtrl) return false;
  if (bOwned) pCtrl->SetFlag(ZEPGUI_FLAG_OWNED);
  // A control that already has a window keeps it. The sound manager, however, is always replaced
  // by the manager's.
  if (!pCtrl->GetWnd()) pCtrl->SetWnd(m_hWnd);
  pCtrl->SetSoundMgr(m_pSoundMgr);
  m_apControls[m_nNumControls++] = pCtrl;
  return true;
}

bool CZepGuiMgr::RemoveControl(CZepGuiCtrl* pCtrl) {
  if (!pCtrl || m_nNumControls == 0) return false;
  int nIndex = -1;
  for (int i = 0; i < m_nNumControls; i++) {
    if (m_apControls[i] == pCtrl) {
      nIndex = i;
      break;
    }
  }
  if (nIndex < 0) return false;
  if (m_pFocus == pCtrl) m_pFocus = nullptr;
  if (m_pHover == pCtrl) m_pHover = nullptr;
  if (m_pMouse == pCtrl) m_pMouse = nullptr;
  // Later controls move down so the add order, which decides hit-testing, is kept. Removing index
  // 1 of 4 moves slots 2 and 3 into 1 and 2, nulls slot 3 and leaves the count at 3. The focus,
  // hover and mouse pointers are dropped before the delete so none of them dangles.
  for (int i = nIndex; i < m_nNumControls - 1; i++) m_apControls[i] = m_apControls[i + 1];
  m_apControls[--m_nNumControls] = nullptr;
  if (pCtrl->IsFlagSet(ZEPGUI_FLAG_OWNED)) delete pCtrl;
  return true;
}

bool CZepGuiMgr::RemoveControl(int nID) { return RemoveControl(GetControlFromID(nID)); }

CZepGuiCtrl* CZepGuiMgr::GetFirstControl() {
  m_nIterator = 0;
  return m_nNumControls > 0 ? m_apControls[0] : nullptr;
}

// Once the cursor reaches the count it stays there. With 2 controls, GetFirstControl gives [0],
// then [1], then null, and every later call is also null.
CZepGuiCtrl* CZepGuiMgr::GetNextControl() {
  if (m_nIterator >= m_nNumControls) return nullptr;
  m_nIterator++;
  return m_nIterator < m_nNumControls ? m_apControls[m_nIterator] : nullptr;
}

CZepGuiCtrl* CZepGuiMgr::GetControlFromID(int nID) {
  for (CZepGuiCtrl* p = GetFirstControl(); p; p = GetNextControl())
    if (p->GetID() == nID) return p;
  return nullptr;
}

CZepGuiCtrl* CZepGuiMgr::GetControlFromPoint(int x, int y) {
  for (CZepGuiCtrl* p = GetFirstControl(); p; p = GetNextControl())
    if (p->IsPointInRect(x, y)) return p;
  return nullptr;
}

bool CZepGuiMgr::EnableControl(int nID) {
  CZepGuiCtrl* p = GetControlFromID(nID);
  if (!p) return false;
  p->ClearDisabled();
  return true;
}

bool CZepGuiMgr::DisableControl(int nID) {
  CZepGuiCtrl* p = GetControlFromID(nID);
  if (!p) return false;
  p->SetDisabled();
  return true;
}

// A disabled control is refused and the old focus is kept. Null clears the focus. The old control
// hears ChangeFocus(false) before its focus flag goes.
void CZepGuiMgr::SetFocus(CZepGuiCtrl* pCtrl) {
  if (pCtrl == m_pFocus) return;
  if (pCtrl && pCtrl->IsDisabled()) return;
  if (m_pFocus) {
    m_pFocus->ChangeFocus(false);
    m_pFocus->ClearFlag(ZEPGUI_FLAG_FOCUS);
  }
  m_pFocus = pCtrl;
  if (m_pFocus) {
    m_pFocus->ChangeFocus(true);
    m_pFocus->SetFlag(ZEPGUI_FLAG_FOCUS);
  }
}

int CZepGuiMgr::Update() {
  int nCount = 0;
  CZepGuiCtrl* apRemove[kMaxRemovePerUpdate];
  int nRemove = 0;
  for (CZepGuiCtrl* p = GetFirstControl(); p; p = GetNextControl()) {
    if (p->Update()) nCount++;
    // Only 31 are taken per call. Any others stay flagged and are removed on a later Update.
    if (p->IsFlagSet(ZEPGUI_FLAG_REMOVE) && nRemove < kMaxRemovePerUpdate) apRemove[nRemove++] = p;
  }
  for (int i = 0; i < nRemove; i++) RemoveControl(apRemove[i]);

  // The fourth consecutive update with a focus and Button() false clears the focus: nClear 1, 2
  // and 3 keep it, 4 drops it. The next update then finds no focus and resets the count.
  if (m_pFocus && !Button()) {
    if (++nClear > 3) ClearFocus();
  } else {
    nClear = 0;
  }
  return nCount;
}

int CZepGuiMgr::Draw(bool bForce) {
  int nCount = 0;
  for (CZepGuiCtrl* p = GetFirstControl(); p; p = GetNextControl()) {
    if (bForce) p->SetDirty();
    if (!p->IsDirty()) continue;
    if (p->Draw()) nCount++;
    // The dirty flag is cleared whatever Draw answered; only true answers are counted.
    p->ClearDirty();
  }
  return nCount;
}

bool CZepGuiMgr::OnPress(PressFn pfn, unsigned short wKeys, int x, int y) {
  // The focus is dropped even when the press misses every control, so a press on empty space
  // leaves no focus.
  ClearFocus();
  CZepGuiCtrl* p = GetControlFromPoint(x, y);
  if (!p) return false;
  // A disabled or input-ignoring control takes the event but never gets the focus or the call.
  if (IgnoresInput(p)) return true;
  SetFocus(p);
  return (p->*pfn)(wKeys, x - p->GetRectLeft(), y - p->GetRectTop());
}

CZepGuiCtrl* CZepGuiMgr::GetDraggedControl() const {
  const CZepGuiSliderCtrl* pSlider = dynamic_cast<const CZepGuiSliderCtrl*>(m_pFocus);
  return pSlider && pSlider->IsDragging() ? m_pFocus : nullptr;
}

bool CZepGuiMgr::OnRelease(PressFn pfn, bool bLeft, unsigned short wKeys, int x, int y) {
  if (!m_pFocus) return false;
  // A knob let go past its track's end or off its line is released all the
  // same: the drag ends with its release command.
  if (GetControlFromPoint(x, y) != m_pFocus && !GetDraggedControl()) {
    // A press that is dragged off its control and let go elsewhere loses the focus and reaches no
    // handler, so a button posts nothing.
    ClearFocus();
    return false;
  }
  CZepGuiCtrl* p = m_pFocus;
  if (IgnoresInput(p)) return true;
  bool bAnswer = (p->*pfn)(wKeys, x - p->GetRectLeft(), y - p->GetRectTop());
  // Had the release removed the control, RemoveControl would have forgotten
  // it as focus and hover control.
  if (bLeft && m_pHover && m_pHover == m_pFocus && !m_pHover->IsFlagSet(ZEPGUI_FLAG_KEEPHILITE)) {
    m_pHover->ClearHilited();
    m_pHover = nullptr;
  }
  return bAnswer;
}

bool CZepGuiMgr::OnLButtonDown(unsigned short wKeys, int x, int y) {
  return OnPress(&CZepGuiCtrl::OnLButtonDown, wKeys, x, y);
}

bool CZepGuiMgr::OnRButtonDown(unsigned short wKeys, int x, int y) {
  return OnPress(&CZepGuiCtrl::OnRButtonDown, wKeys, x, y);
}

bool CZepGuiMgr::OnLButtonDblClick(unsigned short wKeys, int x, int y) {
  return OnPress(&CZepGuiCtrl::OnLButtonDblClick, wKeys, x, y);
}

bool CZepGuiMgr::OnRButtonDblClick(unsigned short wKeys, int x, int y) {
  return OnPress(&CZepGuiCtrl::OnRButtonDblClick, wKeys, x, y);
}

bool CZepGuiMgr::OnLButtonUp(unsigned short wKeys, int x, int y) {
  return OnRelease(&CZepGuiCtrl::OnLButtonUp, true, wKeys, x, y);
}

bool CZepGuiMgr::OnRButtonUp(unsigned short wKeys, int x, int y) {
  return OnRelease(&CZepGuiCtrl::OnRButtonUp, false, wKeys, x, y);
}

bool CZepGuiMgr::OnMouseMove(unsigned short wKeys, int x, int y) {
  // A knob being dragged follows the pointer wherever it goes, however far
  // one move takes it from the slider: past an end of the track the knob
  // stands at that end.
  if (CZepGuiCtrl* pDragged = GetDraggedControl()) {
    pDragged->OnMouseMove(wKeys, x - pDragged->GetRectLeft(), y - pDragged->GetRectTop());
    return true;
  }
  CZepGuiCtrl* p = GetControlFromPoint(x, y);
  // Returning here leaves m_pMouse and the hover as they were.
  if (p && p->IsFlagSet(ZEPGUI_FLAG_IGNOREINPUT)) return true;
  m_pMouse = p;
  // A hover control without flag 0x80 keeps its hilite when the pointer leaves.
  if (m_pHover && m_pHover->IsFlagSet(ZEPGUI_FLAG_HILITEONHOVER) && m_pHover != p) {
    m_pHover->ClearHilited();
    m_pHover = nullptr;
  }
  if (!p) return false;
  if (p->IsDisabled()) return true;
  if (p->OnMouseMove(wKeys, x - p->GetRectLeft(), y - p->GetRectTop()) && p->IsHilited()) {
    // The hover sound plays only when a control first becomes the hover, not on every move over
    // it.
    if (m_pHover != p) p->PlayGuiSound(ZEPGUI_SOUND_HOVER);
    m_pHover = p;
  }
  return true;
}

void CZepGuiMgr::SaveControlInfo() {
  m_nSavedFocusID = m_pFocus ? m_pFocus->GetID() : 0;
  m_nSavedHoverID = m_pHover ? m_pHover->GetID() : 0;
  m_nSavedMouseID = m_pMouse ? m_pMouse->GetID() : 0;
}

void CZepGuiMgr::RestoreControlInfo() {
  // An id of 0 or below means none was saved and leaves the pointer unchanged. An id no longer
  // present sets the pointer to null.
  if (m_nSavedFocusID > 0) m_pFocus = GetControlFromID(m_nSavedFocusID);
  if (m_nSavedHoverID > 0) m_pHover = GetControlFromID(m_nSavedHoverID);
  if (m_nSavedMouseID > 0) m_pMouse = GetControlFromID(m_nSavedMouseID);
  m_nSavedFocusID = 0;
  m_nSavedHoverID = 0;
  m_nSavedMouseID = 0;
}
