// Clickable link spots: rectangles of a dialog that open a web or mail
// address. Over a spot the cursor becomes a hand (a pressed hand while the
// left button is held); a left-button release over a spot opens its
// address. A spot may be tied to a dialog control, whose bounds (and, when
// the spot has no address, whose text) it takes when the dialog opens.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

typedef void* HCURSOR;

// Opens an address; TRUE when it was handed to the desktop.
typedef BOOL (*ZepClicksOpenerFn)(LPCSTR pszAddress);
// The bounds of a dialog control; FALSE when the dialog has no such control.
typedef BOOL (*ZepClicksBoundsFn)(HWND hDlg, int nControlID, RECT* pRect);

#define ZEPCLICKS_MAX_SPOTS 32
#define ZEPCLICKS_URL_SIZE 128
#define ZEPCLICKS_UNPLACED (-9999)

class CZepClickSpot {
 public:
  CZepClickSpot() { Clear(); }
  ~CZepClickSpot() { Term(); }

  void Clear();
  void Term() { Clear(); }
  BOOL Init(const RECT& rect, LPCSTR pszURL, int nControlID);
  BOOL IsValid() const { return m_Rect.left != ZEPCLICKS_UNPLACED; }

  LPCSTR GetURL() const { return m_szURL; }
  int GetControlID() const { return m_nControlID; }
  const RECT& GetRect() const { return m_Rect; }
  void SetRect(const RECT& rect) { m_Rect = rect; }
  // Keeps at most 127 characters.
  void SetURL(LPCSTR pszURL);
  // Edges are inside: left <= x <= right and top <= y <= bottom.
  BOOL IsPointInSpot(int x, int y) const;

 private:
  RECT m_Rect;
  char m_szURL[ZEPCLICKS_URL_SIZE];
  int m_nControlID;
};

class CZepClicks {
 public:
  // Which cursor the spots asked for last.
  enum { CURSOR_ARROW = 0, CURSOR_HAND = 1, CURSOR_PRESSED = 2 };

  CZepClicks();
  ~CZepClicks();
  CZepClicks(const CZepClicks&) = delete;
  CZepClicks& operator=(const CZepClicks&) = delete;

  // Null cursors mean the system's arrow and hand.
  BOOL Init(HINSTANCE hInstance, HCURSOR hArrow, HCURSOR hHand, HCURSOR hPressedHand);
  void Term();
  void Clear();

  // Each fills the next of the 32 spots; 0 when all are in use.
  BOOL AddSpot(const RECT& rect, LPCSTR pszURL, int nControlID);
  BOOL AddSpot(const RECT& rect, UINT nStringID, int nControlID);
  // By control: placed now when a dialog is bound, else by OnInitDialog.
  BOOL AddSpot(int nControlID, LPCSTR pszURL);
  BOOL AddSpot(int nControlID);  // the address is the control's text
  BOOL AddSpot(int nControlID, UINT nStringID);

  // Binds the dialog and places every unplaced spot that names a control;
  // 0 as soon as a named control is missing.
  BOOL OnInitDialog(HWND hDlg);
  BOOL OnMouseMove(int x, int y, UINT nFlags);
  BOOL OnLButtonDown(int x, int y, UINT nFlags);
  // Opens the address of the spot under the point.
  BOOL OnLButtonUp(int x, int y, UINT nFlags);
  // WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP: 1; anything else 0.
  BOOL OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);

  // Opens the spot's address; when the opener fails the error box shows
  // the caption and message. 0 for an index outside the spots in use.
  BOOL LaunchSpotURL(int nIndex, LPCSTR pszCaption, LPCSTR pszMessage);
  BOOL LaunchSpotURL(int nIndex, UINT nCaptionID, UINT nMessageID);
  int DisplayError(LPCSTR pszCaption, LPCSTR pszMessage, UINT nFlags);

  // The index of the first spot holding the point (-1 for none), after
  // setting the matching cursor.
  int SetCursor(int x, int y, UINT nFlags);

  int GetNumSpots() const { return m_nNumSpots; }
  const CZepClickSpot* GetSpot(int nIndex) const;
  HWND GetDialog() const { return m_hDlg; }
  int GetCursorKind() const { return m_nCursorKind; }

  // Replaceable services (null restores the default): the opener is
  // LaunchURL; control bounds come from the dialog layer.
  void SetOpener(ZepClicksOpenerFn pfnOpener);
  static void SetControlBoundsFunc(ZepClicksBoundsFn pfnBounds);

 private:
  BOOL OpenURL(LPCSTR pszURL, LPCSTR pszCaption, LPCSTR pszMessage);
  BOOL PlaceSpot(CZepClickSpot& spot);
  void ShowCursor(int nKind);

  HINSTANCE m_hInstance;
  HWND m_hDlg;
  HCURSOR m_hArrow;
  HCURSOR m_hHand;
  HCURSOR m_hPressedHand;
  CZepClickSpot m_Spots[ZEPCLICKS_MAX_SPOTS];
  int m_nNumSpots;
  int m_nCursorKind;
  ZepClicksOpenerFn m_pfnOpener;
};
