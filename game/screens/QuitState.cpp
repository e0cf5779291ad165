#include "game/screens/QuitState.h"

#include "engine/core/ImageMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "platform/WinMessages.h"

bool CQuitState::m_bExitApp = false;
bool CQuitState::m_bEscDialog = false;

namespace {

const int kQuitBoxFrame = 36;
const int kQuitButtonFlags = 640;
// The plaque hung over the box's top edge, as the other questions have.
const char* const kQuitHeader = "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION";

}  // namespace

void CQuitState::LoadQuestion() {
  snprintf(m_sTitleText, sizeof(m_sTitleText), "%s", kQuitHeader);
  m_bTitleTextIsImageName = true;
  ZepInfoLoadString("ZPS_MSG_QUIT", m_sBodyText, (int)sizeof(m_sBodyText) - 1, "");
  m_nTextYAdjust = -30;
}

void CQuitState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  LoadQuestion();
  g_StateMgr.PushState(GAMESTATE_QUIT, 0, nullptr, 0);
}

BOOL CQuitState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", "GAME_MESSAGEBOXES");
  m_nBoxFrame = kQuitBoxFrame;
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(m_szBoxImageSet, m_nBoxFrame, g_pStateRezMgr, "GAME_IMAGES_MESSAGEBOXES");
  m_nDefaultCmd = m_nCancelCmd = MBCMD_CANCEL;
  m_bExitApp = m_bEscDialog = false;
  // The play screen may push the box without Do: the body is always the
  // same question.
  LoadQuestion();
  Setup(dwID, nParam, pParam, dwFlags);
  m_nDefaultCmd = m_nCancelCmd = MBCMD_CANCEL;
  return 1;
}

BOOL CQuitState::AddGuiControls() {
  if (m_nButton1 <= 0) return 0;
  m_GuiMgr.Init(g_hWnd, nullptr);
  s_bResetControlBackgrounds = false;
  const int x = m_nBoxLeft + m_nBoxWidth / 2, yCentre = m_nBoxTop + m_nBoxHeight / 2;
  // The two ways out side by side, and under them Cancel, the way back to
  // the town that Esc also takes.
  const struct {
    int nCommand;
    const char* sSet;
    int dx, dy;
  } kButtons[] = {{QUITCMD_TOTITLE, "QUIT_BUTTONS_QUITTOTITLE", -80, 55},
                  {QUITCMD_TODESKTOP, "QUIT_BUTTONS_QUITTODESKTOP", 80, 55},
                  {MBCMD_CANCEL, "GAME_BUTTONS_CANCEL", 0, 102}};
  for (const auto& b : kButtons) {
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    if (!pButton->Init(b.nCommand, x + b.dx, yCentre + b.dy, b.nCommand, g_pTrov, b.sSet, 0, kQuitButtonFlags) ||
        !m_GuiMgr.AddControl(pButton, true))
      delete pButton;
  }
  m_bControlsAdded = true;
  return 1;
}

BOOL CQuitState::OnCommand(int, int nCommand, LPARAM) {
  if (nCommand != MBCMD_CANCEL && nCommand != QUITCMD_TOTITLE && nCommand != QUITCMD_TODESKTOP) return 0;
  m_nButtonPressed = nCommand;
  OnUpdate();
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  if (nCommand == QUITCMD_TOTITLE) m_bExitApp = false;
  if (nCommand == QUITCMD_TODESKTOP) m_bExitApp = true;
  if (nCommand == MBCMD_CANCEL) m_bEscDialog = true;
  // The play screen reads the answer when the box pops.
  g_StateMgr.PopState();
  return 1;
}
