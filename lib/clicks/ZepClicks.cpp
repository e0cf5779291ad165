/*
 * Keeps up to 32 link spots and turns the dialog's mouse messages into cursor changes and opened
 * addresses. Rectangle spots are ready at once. Control spots are placed through the shared bounds
 * function, either at once when a dialog is bound or later by OnInitDialog through PlaceSpot.
 * Every mouse handler hit-tests through SetCursor, and a release opens the hit spot through
 * OpenURL, which uses the instance's opener or else LaunchURL.
 */
#include "lib/clicks/ZepClicks.h"

#include <cstring>

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/WinMisc.h"
#include "platform/host/HostWindow.h"

namespace {

// Our dialog layouts carry no geometry: a control that exists gets an
// empty rectangle, which no point lies in, until a layout with bounds
// answers through SetControlBoundsFunc.
BOOL DefaultControlBounds(HWND hDlg, int nControlID, RECT* pRect) {
  // A missing control answers FALSE, which makes AddSpot refuse the spot and makes OnInitDialog
  // stop.
  if (!GetDlgItem(hDlg, nControlID)) return FALSE;
  // The left edge 0 is not the unplaced marker, so the spot counts as placed and OnInitDialog
  // leaves it alone.
  SetRect(pRect, 0, 0, -1, -1);
  return TRUE;
}

// One pointer serves every CZepClicks: SetControlBoundsFunc called on any instance changes it for
// all of them.
ZepClicksBoundsFn s_pfnBounds = DefaultControlBounds;

void CopyURL(char* pszTarget, LPCSTR pszSource) {
  pszTarget[0] = 0;
  if (!pszSource) return;
  std::strncpy(pszTarget, pszSource, ZEPCLICKS_URL_SIZE - 1);
  // strncpy leaves no terminator when the source has 127 or more characters; this line supplies
  // one, so longer addresses are cut to 127.
  pszTarget[ZEPCLICKS_URL_SIZE - 1] = 0;
}

void LoadURLString(HINSTANCE hInstance, UINT nID, char* pszTarget) {
  pszTarget[0] = 0;
  LoadString(hInstance, nID, pszTarget, ZEPCLICKS_URL_SIZE);
  pszTarget[ZEPCLICKS_URL_SIZE - 1] = 0;
}

}  // namespace

// ---------------------------------------------------------------- spot

void CZepClickSpot::Clear() {
  ::SetRect(&m_Rect, ZEPCLICKS_UNPLACED, 0, 0, 0);
  m_szURL[0] = 0;
  m_nControlID = 0;
}

BOOL CZepClickSpot::Init(const RECT& rect, LPCSTR pszURL, int nControlID) {
  m_Rect = rect;
  SetURL(pszURL);
  m_nControlID = nControlID;
  return 1;
}

void CZepClickSpot::SetURL(LPCSTR pszURL) { CopyURL(m_szURL, pszURL); }

BOOL CZepClickSpot::IsPointInSpot(int x, int y) const {
  // IsValid comes first because the unplaced marker rectangle runs from -9999 to 0 on row 0, so a
  // point such as (0, 0) would otherwise hit an unplaced spot.
  return IsValid() && m_Rect.left <= x && x <= m_Rect.right && m_Rect.top <= y &&
         y <= m_Rect.bottom;
}

// ---------------------------------------------------------------- spots

CZepClicks::CZepClicks() : m_pfnOpener(nullptr) { Clear(); }

CZepClicks::~CZepClicks() { Term(); }

void CZepClicks::Clear() {
  m_hInstance = nullptr;
  m_hDlg = nullptr;
  m_hArrow = nullptr;
  m_hHand = nullptr;
  m_hPressedHand = nullptr;
  for (CZepClickSpot& spot : m_Spots) spot.Clear();
  m_nNumSpots = 0;
  m_nCursorKind = CURSOR_ARROW;
}

void CZepClicks::Term() { Clear(); }

BOOL CZepClicks::Init(HINSTANCE hInstance, HCURSOR hArrow, HCURSOR hHand, HCURSOR hPressedHand) {
  // Init drops every spot and the bound dialog, so spots must be added after it.
  Clear();
  m_hInstance = hInstance;
  m_hArrow = hArrow;
  m_hHand = hHand;
  m_hPressedHand = hPressedHand;
  return 1;
}

void CZepClicks::SetOpener(ZepClicksOpenerFn pfnOpener) { m_pfnOpener = pfnOpener; }

void CZepClicks::SetControlBoundsFunc(ZepClicksBoundsFn pfnBounds) {
  s_pfnBounds = pfnBounds ? pfnBounds : DefaultControlBounds;
}

const CZepClickSpot* CZepClicks::GetSpot(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nNumSpots) return nullptr;
  return &m_Spots[nIndex];
}

BOOL CZepClicks::AddSpot(const RECT& rect, LPCSTR pszURL, int nControlID) {
  if (m_nNumSpots >= ZEPCLICKS_MAX_SPOTS) return 0;
  m_Spots[m_nNumSpots++].Init(rect, pszURL, nControlID);
  return 1;
}

BOOL CZepClicks::AddSpot(const RECT& rect, UINT nStringID, int nControlID) {
  char szURL[ZEPCLICKS_URL_SIZE];
  LoadURLString(m_hInstance, nStringID, szURL);
  return AddSpot(rect, szURL, nControlID);
}

BOOL CZepClicks::AddSpot(int nControlID, LPCSTR pszURL) {
  if (m_nNumSpots >= ZEPCLICKS_MAX_SPOTS) return 0;
  RECT rect;
  ::SetRect(&rect, ZEPCLICKS_UNPLACED, 0, 0, 0);
  // With no dialog bound, the spot keeps the unplaced marker for OnInitDialog; with a dialog
  // bound, a missing control refuses the spot.
  if (m_hDlg && !s_pfnBounds(m_hDlg, nControlID, &rect)) return 0;
  return AddSpot(rect, pszURL, nControlID);
}

BOOL CZepClicks::AddSpot(int nControlID) {
  char szURL[ZEPCLICKS_URL_SIZE];
  szURL[0] = 0;
  // Without a dialog the address stays empty, and PlaceSpot reads the control's text when the
  // dialog opens.
  if (m_hDlg) GetDlgItemText(m_hDlg, nControlID, szURL, ZEPCLICKS_URL_SIZE);
  return AddSpot(nControlID, szURL);
}

BOOL CZepClicks::AddSpot(int nControlID, UINT nStringID) {
  char szURL[ZEPCLICKS_URL_SIZE];
  LoadURLString(m_hInstance, nStringID, szURL);
  return AddSpot(nControlID, szURL);
}

BOOL CZepClicks::PlaceSpot(CZepClickSpot& spot) {
  RECT rect;
  if (!s_pfnBounds(m_hDlg, spot.GetControlID(), &rect)) return 0;
  spot.SetRect(rect);
  // An address given to AddSpot wins; the control's text is used only when the spot has none.
  if (spot.GetURL()[0] == 0) {
    char szURL[ZEPCLICKS_URL_SIZE];
    szURL[0] = 0;
    GetDlgItemText(m_hDlg, spot.GetControlID(), szURL, ZEPCLICKS_URL_SIZE);
    spot.SetURL(szURL);
  }
  return 1;
}

BOOL CZepClicks::OnInitDialog(HWND hDlg) {
  m_hDlg = hDlg;
  for (int i = 0; i < m_nNumSpots; ++i) {
    CZepClickSpot& spot = m_Spots[i];
    // Rectangle spots (control 0) and spots already placed are skipped; a failure leaves the later
    // spots unplaced.
    if (spot.IsValid() || spot.GetControlID() == 0) continue;
    if (!PlaceSpot(spot)) return 0;
  }
  return 1;
}

void CZepClicks::ShowCursor(int nKind) {
  m_nCursorKind = nKind;
  HCURSOR hCursor = nKind == CURSOR_ARROW ? m_hArrow
                    : nKind == CURSOR_HAND ? m_hHand
                                           : m_hPressedHand;
  // Without a cursor of the spot's own, the system's arrow or hand.
  if (hCursor)
    HostCursor_Set(hCursor);
  else
    HostCursor_SetSystem(nKind == CURSOR_ARROW ? HOSTCURSOR_ARROW : HOSTCURSOR_HAND);
}

int CZepClicks::SetCursor(int x, int y, UINT nFlags) {
  for (int i = 0; i < m_nNumSpots; ++i) {
    if (m_Spots[i].IsPointInSpot(x, y)) {
      // Bit 1 is MK_LBUTTON, set while the left button is held; where spots overlap, the lowest
      // index wins.
      ShowCursor((nFlags & 1) ? CURSOR_PRESSED : CURSOR_HAND);
      return i;
    }
  }
  ShowCursor(CURSOR_ARROW);
  return -1;
}

BOOL CZepClicks::OnMouseMove(int x, int y, UINT nFlags) {
  SetCursor(x, y, nFlags);
  return 1;
}

BOOL CZepClicks::OnLButtonDown(int x, int y, UINT nFlags) {
  SetCursor(x, y, nFlags);
  return 1;
}

BOOL CZepClicks::OnLButtonUp(int x, int y, UINT nFlags) {
  // The hit test is done again at the release point, so the spot opened is the one under the
  // release, whichever spot was pressed.
  const int nSpot = SetCursor(x, y, nFlags);
  // A release has no texts for an error box: a refused or failed address
  // is only logged by the opener.
  if (nSpot >= 0) OpenURL(m_Spots[nSpot].GetURL(), nullptr, nullptr);
  return 1;
}

BOOL CZepClicks::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<int>(LOWORD(lParam));
  // y goes through short, so a point above the window reads as negative.
  const int y = static_cast<int>(static_cast<short>(HIWORD(lParam)));
  const UINT nFlags = static_cast<UINT>(wParam);
  switch (nMsg) {
    case WM_MOUSEMOVE:
      return OnMouseMove(x, y, nFlags);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(x, y, nFlags);
    case WM_LBUTTONUP:
      return OnLButtonUp(x, y, nFlags);
    default:
      return 0;
  }
}

BOOL CZepClicks::OpenURL(LPCSTR pszURL, LPCSTR pszCaption, LPCSTR pszMessage) {
  const ZepClicksOpenerFn pfnOpen = m_pfnOpener ? m_pfnOpener : LaunchURL;
  if (pfnOpen(pszURL)) return 1;
  // LaunchSpotURL turns null texts into "", so a failure through it always shows a box; the
  // release path passes nulls and shows none.
  if (pszCaption || pszMessage) DisplayError(pszCaption, pszMessage, MB_ICONEXCLAMATION);
  return 0;
}

BOOL CZepClicks::LaunchSpotURL(int nIndex, LPCSTR pszCaption, LPCSTR pszMessage) {
  if (nIndex < 0 || nIndex >= m_nNumSpots) return 0;
  return OpenURL(m_Spots[nIndex].GetURL(), pszCaption ? pszCaption : "",
                 pszMessage ? pszMessage : "");
}

BOOL CZepClicks::LaunchSpotURL(int nIndex, UINT nCaptionID, UINT nMessageID) {
  char szCaption[256];
  char szMessage[256];
  LoadString(m_hInstance, nCaptionID, szCaption, sizeof(szCaption));
  LoadString(m_hInstance, nMessageID, szMessage, sizeof(szMessage));
  return LaunchSpotURL(nIndex, static_cast<LPCSTR>(szCaption), static_cast<LPCSTR>(szMessage));
}

int CZepClicks::DisplayError(LPCSTR pszCaption, LPCSTR pszMessage, UINT nFlags) {
  return MessageBox(m_hDlg, pszMessage ? pszMessage : "", pszCaption ? pszCaption : "", nFlags);
}
