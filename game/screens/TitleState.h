// CTitleState: the title screen, the hub between games. The town plays by
// itself behind the logo, which drops in and shakes; the career, casual,
// options, exit and change-player buttons sit along the bottom, the extra
// column (more games, tell a friend) fades in on the right, and the player
// is greeted by name. Its commands open the mode box, the globe or level
// one, the options and profile boxes and the tell-a-friend form, and it
// takes the answers of those boxes.
#pragma once

#include "game/app/BaseState.h"

class CZepGuiMgr;

// Controls and commands of the title.
enum {
  TITLECMD_CAREER = 24201,
  TITLECMD_CASUAL = 24202,
  TITLECMD_CASUALLOCKED = 24203,
  TITLECMD_CHANGEPROFILE = 44075,
  TITLECMD_TELLFRIEND = 45165,
  TITLECMD_CONTINUE = 43078
};

// Sprite ids of the title.
enum { TITLE_SPRITE_LOGO = 1701 };

// Set when a town demolition starts: the logo shakes.
extern bool g_bTitleShakeLogo;
// The title music is running (kept from the title to the scores and back).
extern bool g_bIsPlayingTitleMusic;

class CTitleState : public CBaseState {
 public:
  CTitleState();
  ~CTitleState() override;

  using CBaseState::OnKeyDown;
  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnEnter(DWORD dwPrevID) override;
  BOOL OnExit(DWORD dwNextID) override;
  BOOL OnUpdate() override;
  BOOL OnPush(DWORD dwPushedID) override;
  BOOL OnPop(DWORD dwClosedID) override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nChar, LPARAM lKeyCode) override;
  BOOL OnMouseMove(UINT nFlags, int x, int y) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnLButtonUp(UINT nFlags, int x, int y) override;
  BOOL OnRePaint(bool bForce) override;

  // After a window/full-screen switch: 0 when the title's pictures cannot
  // be made again.
  BOOL OnScreenChange();
  BOOL OnRestore();

  void AddGuiControls();
  void UpdateGuiAfterUserDialog();
  void AddSpecialButtons();
  void DrawMainObjects();
  void DrawUserText();
  BOOL DoExternalScreen();
  void PlayMusicLoop();

  // Time spent in the title (ms, frame steps since Init).
  static unsigned long GetStateTime();
  static CZepGuiMgr& GetGui();
  // The greeting's text height (64ths of a pixel) for a profile name.
  static int GreetingHeight(const char* sName);
};

// The logo's logic ("TitleLogoLogic"): drops in, shakes, rests.
int TitleLogoLogic(class CDynamic* pObj);

// The title's state maker and logic in the game's tables (Screens.cpp), and
// the window/full-screen switch of the current title (game manager).
void Title_Register();
void Title_Unregister();
BOOL Title_OnScreenChange(class CZepGameState* pState);
