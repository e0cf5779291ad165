// CScoresState: the scores screen (state 9, "SCORES"). Six large tabs pick
// the casual map, three small tabs the kind of board (local, daily,
// all-time). A board shows up to 20 rows of rank, name, workers, materials
// and time; the game just finished stands in a row of its own on top and is
// highlighted where it sits in the board. Menu, Enter, Space and Esc go back
// to the title.
#pragma once

#include <string>

#include "game/app/BaseState.h"

class CDirectSurf;

enum {
  SCORESCMD_MENU = 42075,
  SCORESCMD_CASUALSELECT = 42073,
  SCORESCMD_NOTHING = 42065
};

// The screen's spotlights belong to the show effects, which are not built
// into every program: the screen asks for them through this interface and
// goes without them (one log line) while none is installed.
class CScoresShowLinks {
 public:
  virtual ~CScoresShowLinks() {}
  virtual void AddSpotlights(int nCount) = 0;
};
extern CScoresShowLinks* g_pScoresShowLinks;

// Cleared when the scores screen ends.
extern bool g_bJustFinishedPartyGame;

// Blits frame nFrame of the named image set onto the work and back pages
// with its top-left corner at (x, y), with the colour key. DrawImageSpecialAlpha
// leaves out the last column and row of the picture. False when the image,
// its surface or a page is missing.
bool DrawImage(const char* sName, int nFrame, int x, int y, int nFlag);
bool DrawImageSpecialAlpha(const char* sName, int nFrame, int x, int y, int nFlag);

class CScoresState : public CBaseState {
 public:
  CScoresState();
  ~CScoresState() override;

  using CBaseState::OnKeyDown;
  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnEnter(DWORD) override { return 1; }
  BOOL OnExit(DWORD dwNextID) override;
  BOOL OnUpdate() override;
  BOOL OnPush(DWORD) override { return 1; }
  BOOL OnPop(DWORD dwPoppedID) override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL OnMouseMove(UINT nFlags, int x, int y) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnLButtonUp(UINT nFlags, int x, int y) override;
  BOOL OnRePaint(bool bFlag) override;

  // The tab under the point (hit boxes widened by 2 on every side; the
  // lower-numbered tab wins an overlap), 0 when none. No small tab answers
  // while the build removes the internet tabs.
  static int CheckLargeTabPos(int x, int y);
  static int CheckSmallTabPos(int x, int y);
  // The small tab a screen opens on, from the last game's ranks and the
  // first local board.
  static int ChooseFirstSmallTab();

  void SetViewLargeTab(int n);
  void SetViewSmallTab(int n);
  int GetViewLargeTab() const { return m_nViewLargeTab; }
  int GetViewSmallTab() const { return m_nViewSmallTab; }
  void DisplayScores(bool bTransition);

  // The top y of a board row (row 0 is the last game's own row).
  static int RowTop(int nRow);
  // The row of the board (1..20) highlighted as the last game, 0 when none;
  // nRank is the last game's rank on the shown board.
  static int FindHighlightRow(class CHighScoreMgr* pBoard, int nRank);
  // A board's text as the screen shows it: bytes that are no UTF-8, control
  // characters and characters the font cannot draw become the font's
  // replacement character ('?' when it has none).
  static std::string ShownText(const char* sText);
  // A board's count as the screen shows it: 0 below none, nMost above it.
  static int ShownCount(int nValue, int nMost);

 private:
  void AddGuiControls();
  void DisplayScoresNormal(bool bTransition);
  // The band of a row across the board: shaded by turns, gold with a
  // marker for the last game.
  void DrawRowBand(CDirectSurf* pSurf, int nRow, bool bHighlight);
  // A cell's text in (l, t)-(r, b), clipped to its column's room, which
  // starts at nRoomL.
  void DrawString(CDirectSurf* pSurf, const char* sText, int l, int t, int r, int b, unsigned nFormat,
                  bool bHighlight, int nRoomL);
  void DrawNum(CDirectSurf* pSurf, int nValue, int l, int t, int r, int b, unsigned nFormat, bool bHighlight,
               const char* sPrefix, const char* sSuffix, int nRoomL);

  int m_nViewSmallTab;
  int m_nViewLargeTab;
};
