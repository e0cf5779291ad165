// CMessageBoxState: the modal box every dialog of the game is built on, and
// the generic message box itself (state 5, "MESSAGEBOX").
//
// A box is a state pushed over the current screen: the screen underneath is
// drawn once more and frozen, and the box is composed over it on the engine's
// back page (a frame image, a title or header picture, body text, up to four
// buttons). While it is up the world stands still; when it closes the game
// clock goes back to its value at opening. A chosen button pops the box and
// then posts WM_COMMAND 42045 with the box id; the receiver reads the button
// from m_nButtonPressed.
//
// The next box's setup lives in class statics, so any code opens a box with
// one static call. Only one state can be pushed: while one is, a request is
// dropped. Subclasses reuse the statics, the layout steps, the keys, the
// mouse and the closing, and override Init, AddGuiControls, BuildBox and
// OnCommand.
#pragma once

#include "game/app/BaseState.h"
#include "game/app/CommandIds.h"
#include "lib/font/MessageBoxDrawZepFontTrov32.h"
#include "lib/gui/ZepGuiMgr.h"

class CImageSet;

// Commands of the box buttons and the box's answer.
enum {
  MBCMD_ONLINESUPPORT = 42031,
  MBCMD_NEXT = 42034,
  MBCMD_BACK = 42035,
  MBCMD_MOREGAMES = 42101,
  MBCMD_NOTHANKS = 42102,
  MBCMD_SUBMIT = 42103,
  MBCMD_SEND = 42120,
  MBCMD_CONTINUEGAME = 42121,
  MBCMD_NEWGAME = 42122
};

class CMessageBoxState : public CBaseState {
 public:
  // The button table: command ids and image sets by position (0: none).
  static const int kNumButtonTypes = 14;
  // How far above the box's foot the centres of its row of buttons stand:
  // the buttons' faces end on the panel, above the frame's bottom rail.
  static const int kButtonRowAboveFoot = 44;
  static const int s_aryButtonIDs[kNumButtonTypes];
  static const char s_aryButtonSets[kNumButtonTypes][64];

  // ---- The next box's setup (reset when a box ends) ----
  static int m_nID;
  static char m_sTitleText[256];
  static bool m_bTitleTextIsImageName;
  static char m_sBodyText[1024];
  static int m_nButton1, m_nButton2, m_nButton3, m_nButton4;
  static int m_nBoxID;
  static int m_nTitleFontSize;
  static int m_nBodyFontSize;
  static int m_nTextYAdjust;
  static int m_nBoxXAdjust, m_nBoxYAdjust;
  // Kept across boxes.
  static bool m_bDoDarken;
  static int m_nButtonPressed;

  CMessageBoxState();
  ~CMessageBoxState() override;

  // ---- Opening the generic box; each does nothing while a state is pushed ----
  // The body is the text of an information-file key (empty when missing).
  static void DoZif(int nID, const char* sTitle, const char* sBodyKey, int nButton1, int nButton2, int nButton3,
                    int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken);
  static void Do(int nID, const char* sTitle, const char* sBodyText, int nButton1, int nButton2, int nButton3,
                 int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken);
  // The body from a string resource.
  static void Do(int nID, const char* sTitle, UINT nBodyStringID, int nButton1, int nButton2, int nButton3,
                 int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken);
  // Title and body from string resources.
  static void Do(int nID, UINT nTitleStringID, UINT nBodyStringID, int nButton1, int nButton2, int nButton3,
                 int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken);

  // Position of a command in the button table (0 when absent), and back (0
  // outside the table).
  static int ButtonTypeToButtonIndex(int nCommand);
  static int ButtonIndexToButtonType(int nIndex);
  // Has no effect here; some boxes call it before they close or rebuild.
  static bool SetupTransitionFade() { return false; }

  // ---- The state ----
  using CBaseState::OnKeyDown;
  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnEnter(DWORD dwPrevID) override;
  BOOL OnExit(DWORD dwNextID) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnPaint() override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL OnMouseMove(UINT nFlags, int x, int y) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnLButtonUp(UINT nFlags, int x, int y) override;
  BOOL OnRePaint(bool bForce) override;
  // Creates the buttons of the setup on one row.
  virtual BOOL AddGuiControls();
  // Composes the whole box on the back page.
  virtual BOOL BuildBox(bool bFromWorkPage);

  // The common start of every box: false when the engine's pages are
  // missing or the state's own resources fail.
  BOOL Setup(DWORD dwStateID, int nParam, void* pParam, DWORD dwFlags);
  // Setup for a box of its own: its Enter and Esc commands are set before
  // (the frame may ask for them while it is built) and again after (the
  // setup clears them).
  BOOL SetupWithCommands(DWORD dwStateID, int nParam, void* pParam, DWORD dwFlags, int nDefaultCmd, int nCancelCmd);
  // Copies the screen to the back page and draws the frame; false (nothing
  // drawn) without engine, page or frame image.
  BOOL BuildBoxSetup(bool bFromWorkPage);
  // Adds and draws the controls and shows the result.
  BOOL BuildBoxFinish(bool bFromWorkPage);
  void UpdateMBDisplay(bool bForce) { m_MBDraw.UpdateDisplay(bForce); }
  void SetSubState(int nSubState);
  // The end of every box (Term runs it): releases, sets the game clock back
  // and resets the setup statics.
  void Finish();

  // The centre x of each of nCount buttons (1..4) on a box at nBoxLeft of
  // nBoxWidth, given the widths of the first and the last button.
  static void LayoutButtonRow(int nCount, int nBoxLeft, int nBoxWidth, int nFirstWidth, int nLastWidth, int* pX);
  // The width of frame 1 of a button image set; 108 when it is missing.
  static int ButtonWidth(const char* sSetName);

  const RECT& GetBoxRect() const { return m_rcBox; }
  int GetDefaultCmd() const { return m_nDefaultCmd; }
  int GetCancelCmd() const { return m_nCancelCmd; }
  CZepGuiMgr& GetGuiMgr() { return m_GuiMgr; }
  DWORD GetSavedGameTime() const { return m_dwSavedGameTime; }

 protected:
  static void StoreSetup(int nID, const char* sTitle, const char* sBody, int nButton1, int nButton2, int nButton3,
                         int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken);
  bool HasButton(int nCommand) const;
  // Hangs frame m_nBoxID of the header image set over the box's top edge,
  // where every box shows its plaque; false when the set or frame is
  // missing.
  bool DrawHeaderPlaque(CImageSet* pHeader);
  bool DrawHeaderPlaque(const char* sHeaderSet);

  char m_szBoxImageSet[256];
  int m_nBoxFrame;
  int m_nSubState;
  unsigned long m_dwSubStateTime;
  int m_nDefaultCmd;
  int m_nCancelCmd;
  int m_nScreenWidth, m_nScreenHeight;
  int m_nBoxWidth, m_nBoxHeight;
  int m_nScreenCenterX, m_nScreenCenterY;
  int m_nBoxHalfWidth, m_nBoxHalfHeight;
  int m_nBoxLeft, m_nBoxTop;
  RECT m_rcBox;
  CMessageBoxDrawZepFontTrov32 m_MBDraw;
  CZepGuiMgr m_GuiMgr;
  bool m_bControlsAdded;
  unsigned long m_dwSavedGameTime;
};
