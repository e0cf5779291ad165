/*
 * The in-game menu box, built on CMessageBoxState. Init names the box picture, loads it when the
 * engine's image manager exists, and hands setup to SetupWithCommands. BuildBox sets the shared
 * reset flag so controls drawn then take their backgrounds afresh, and AddGuiControls clears it
 * again once it has made one button for each entry of kButtons. OnCommand accepts only menu
 * results, pops the box and posts the choice to the play screen.
 */
#include "game/screens/MenuState.h"

#include "engine/core/ImageMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "platform/WinMessages.h"

namespace {

const int kMenuBoxFrame = 3;
const int kMenuButtonFlags = 640;

struct MenuButton {
  int nCommand;
  const char* sSet;
  int nControlID;
  int nTop;  // centre y below the box's top
};
// Every button is centred on the box's middle column, and entries lie 43 pixels apart: with the
// box top at 100, Resume is centred at y 220 and Help at y 392.
const MenuButton kButtons[] = {
    {MENUCMD_RESUME, "GAME_BUTTONS_INGAMEMENU_RESUME", 1, 120},
    {MENUCMD_QUITSAVE, "GAME_BUTTONS_INGAMEMENU_QUITSAVE", 1, 163},
    {MENUCMD_RESTART, "GAME_BUTTONS_INGAMEMENU_RESTART", 1, 206},
    {MENUCMD_OPTIONS, "GAME_BUTTONS_INGAMEMENU_OPTIONS", 2, 249},
    {MENUCMD_HELP, "GAME_BUTTONS_INGAMEMENU_HELP", 2, 292},
};

// Any other command makes OnCommand return 0 and leaves the box open.
bool IsMenuResult(int nCommand) {
  return (nCommand >= MENUCMD_ENDGAME && nCommand <= MENUCMD_RESUME) || nCommand == MENUCMD_QUITSAVE ||
         nCommand == MENUCMD_RESETTIPS || nCommand == MENUCMD_RESTART;
}

}  // namespace

void CMenuState::Do(bool bDarken) {
  // Only one state can be pushed over play, so the call does nothing while one is already saved.
  if (g_StateMgr.ExistSaveState()) return;
  // Stored before the push, since Do is static and the new state does not exist yet.
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_MENU, 0, nullptr, 0);
}

BOOL CMenuState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", "GAME_MESSAGEBOXES");
  m_nBoxFrame = kMenuBoxFrame;
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(m_szBoxImageSet, m_nBoxFrame, g_pStateRezMgr, "GAME_IMAGES_MESSAGEBOXES");
  SetupWithCommands(dwID, nParam, pParam, dwFlags, MENUCMD_RESUME, MENUCMD_RESUME);
  return 1;
}

BOOL CMenuState::BuildBox(bool bFromWorkPage) {
  // The box's picture carries its own heading: no title or body is drawn.
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  s_bResetControlBackgrounds = true;
  return BuildBoxFinish(bFromWorkPage);
}

BOOL CMenuState::AddGuiControls() {
  if (m_nButton1 <= 0) return 0;
  m_GuiMgr.Init(g_hWnd, nullptr);
  s_bResetControlBackgrounds = false;
  const int x = m_nBoxLeft + m_nBoxWidth / 2;
  for (const MenuButton& b : kButtons) {
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    // A button that fails its Init or is refused by m_GuiMgr is deleted here; the others stay with
    // m_GuiMgr.
    if (!pButton->Init(b.nControlID, x, m_nBoxTop + b.nTop, b.nCommand, g_pTrov, b.sSet, 0, kMenuButtonFlags) ||
        !m_GuiMgr.AddControl(pButton, true))
      delete pButton;
  }
  // Set even when some buttons failed to join.
  m_bControlsAdded = true;
  return 1;
}

BOOL CMenuState::OnCommand(int, int nCommand, LPARAM) {
  if (!IsMenuResult(nCommand)) return 0;
  m_nButtonPressed = nCommand;
  // The update runs with the pressed command recorded, before the box is popped.
  OnUpdate();
  // Play comes back at once only for Resume (and the tips reset); the other
  // choices open something over it or leave it.
  if (nCommand == MENUCMD_RESUME || nCommand == MENUCMD_RESETTIPS)
    if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  // Posted rather than sent, so the play screen acts on the choice only after this state is gone;
  // lParam carries the command.
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_MENUBUTTON, (LPARAM)nCommand);
  return 1;
}
