/*
 * Shows the in-play help as a message box whose whole body is one picture of the "GAME_TIPS" set,
 * paged with Previous and Next. The page number lives in the globals g_nTipFrame and
 * g_nHighestTipFrame. PageFrame turns that page into a frame through a table chosen by play mode
 * and level, SetImageInfo loads the frame when it is not yet held, and DrawTheImage sizes and
 * centres the box around the picture. AddGuiControls then places the buttons along the box's
 * bottom edge. Paging reruns that same chain inside OnCommand, while closing pops the state and
 * posts PLAYCMD_HELPCLOSED.
 */
#include "game/screens/GameplayState.h"

#include <cstdio>

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/Sounds.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

// One-based page shown; Init resets it to 1 on every opening, so the help always starts on its
// first page.
int g_nTipFrame = 1;
// Last page; it bounds Next both in AddGuiControls, where it greys the button, and in OnCommand.
int g_nHighestTipFrame = CGameplayState::kMaxPages;

const int CGameplayState::s_aCareerFrames[kMaxPages + 1] = {0, 1, 2,  3,  4,  5,  6,  7,  8,  15,
                                                            16, 14, 9, 10, 17, 11, 12, 18, 19, 13};
// Page 8 tells what the top left of the bar shows: the deadline meter in
// the campaign, the clock of the time played on a casual map (frame 20), and
// nothing on the tutorial's levels (frame 21).
const int CGameplayState::s_aEndlessFrames[kMaxPages + 1] = {0, 1, 2,  3,  4,  5,  6,  7,  20, 15,
                                                             16, 14, 9, 10, 17, 11, 12, 18, 19, 13};
const int CGameplayState::s_aTutorialFrames[kMaxPages + 1] = {0, 1, 2,  3,  4,  5,  6,  7,  21, 15,
                                                              16, 14, 9, 10, 17, 11, 12, 18, 19, 13};
// Mode 1 reads entry 1 and any other mode reads entry 0; both hold kMaxPages, so every mode pages
// through all 19.
const int CGameplayState::s_aMaxFrames[2] = {kMaxPages, kMaxPages};

namespace {

const char* const kPageSet = "GAME_TIPS";
const char* const kPageFolder = "GAME_IMAGES_TIPS";
const int kGameplayButtonFlags = 640;

}  // namespace

void CGameplayState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_GAMEPLAY, 0, nullptr, 0);
}

int CGameplayState::GetMaxTipFrame(int nMode) {
  // Besides returning the count it stores it in g_nHighestTipFrame, which the Next bound reads.
  g_nHighestTipFrame = nMode == 1 ? s_aMaxFrames[1] : s_aMaxFrames[0];
  return g_nHighestTipFrame;
}

int CGameplayState::PageFrame(int nMode, int nLevel, int nPage) {
  // A page outside 1..19 falls back to frame 1 rather than reading past a table.
  if (nPage < 1 || nPage > kMaxPages) return 1;
  // Mode 0 uses the tutorial table up to level kLastTutorialLevel: page 8 is frame 21 on level 2
  // but frame 8 on level 5, while page 9 is frame 15 on both.
  if (nMode == 0) return nLevel <= kLastTutorialLevel ? s_aTutorialFrames[nPage] : s_aCareerFrames[nPage];
  if (nMode == 1) return s_aEndlessFrames[nPage];
  return 1;
}

void CGameplayState::SetImageInfo() {
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kPageSet);
  m_nBoxFrame = PageFrame(g_nPlayMode, g_nLevel, g_nTipFrame);
  // Without an image manager nothing is loaded, and DrawTheImage later finds no image and draws
  // nothing.
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  // A frame already held is not loaded again; the busy cursor covers only the load itself.
  if (pImages && !pImages->GetImage(kPageSet, m_nBoxFrame)) {
    SetThemeCursor(THEME_CURSOR_BUSY);
    pImages->LoadImage(kPageSet, m_nBoxFrame, g_pStateRezMgr, kPageFolder);
    SetThemeCursor(THEME_CURSOR_ARROW);
  }
}

BOOL CGameplayState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  g_nTipFrame = 1;
  g_nHighestTipFrame = s_aMaxFrames[g_nPlayMode == 1 ? 1 : 0];
  SetImageInfo();
  // Lifts the box 75 pixels above the screen centre; DrawTheImage adds this to the top.
  m_nBoxYAdjust = -75;
  SetupWithCommands(dwID, nParam, pParam, dwFlags, MBCMD_OK, MBCMD_CANCEL);
  Sounds_GameplayTip();
  return 1;
}

BOOL CGameplayState::BuildBox(bool bFromWorkPage) {
  // The page picture is the box: no title or text.
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  s_bResetControlBackgrounds = true;
  return BuildBoxFinish(bFromWorkPage);
}

void CGameplayState::DrawTheImage() {
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  CImageSet* pSet = pImages ? pImages->GetImageSet(kPageSet) : nullptr;
  CImage* pImage = pSet ? pSet->GetImage(m_nBoxFrame) : nullptr;
  // On a missing picture the previous box geometry stays as it was, so AddGuiControls places
  // buttons by that earlier box.
  if (!pImage || !pImage->GetSurface() || m_nScreenWidth <= 0) return;
  m_nBoxWidth = pImage->GetWidth();
  m_nBoxHeight = pImage->GetHeight();
  m_nBoxHalfWidth = m_nBoxWidth / 2;
  m_nBoxHalfHeight = m_nBoxHeight / 2;
  // Centres the picture on the screen centre plus the adjustments. For example, a 600 by 400
  // picture with centre (512, 384), x adjust 0 and y adjust -75 gives left 212 and top 109, and
  // m_rcBox then runs to (812, 509).
  m_nBoxLeft = m_nScreenCenterX + m_nBoxXAdjust - m_nBoxHalfWidth;
  m_nBoxTop = m_nScreenCenterY + m_nBoxYAdjust - m_nBoxHalfHeight;
  m_MBDraw.Draw(m_nBoxLeft, m_nBoxTop, pSet, m_nBoxFrame);
  SetRect(&m_rcBox, m_nBoxLeft, m_nBoxTop, m_nBoxLeft + m_nBoxWidth, m_nBoxTop + m_nBoxHeight);
}

BOOL CGameplayState::AddGuiControls() {
  m_GuiMgr.Init(g_hWnd, nullptr);
  s_bResetControlBackgrounds = false;
  const int c = m_nBoxLeft + m_nBoxWidth / 2, y = m_nBoxTop + m_nBoxHeight - 36;
  const struct {
    int nID, nCommand;
    const char* sSet;
    int x;
    bool bDisabled;
  } kButtons[] = {{1001, MBCMD_OK, "GAME_BUTTONS_TIPS_RESUME", c, false},
                  {1008, HELPCMD_NEXT, "GAME_BUTTONS_TIPS_NEXT", c + 155, g_nTipFrame >= g_nHighestTipFrame},
                  {1009, HELPCMD_PREVIOUS, "GAME_BUTTONS_TIPS_PREVIOUS", c - 155, g_nTipFrame <= 1}};
  for (const auto& b : kButtons) {
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    // A button that fails to initialise or to join the manager is deleted and skipped; the others
    // are still added and the method still returns 1.
    if (!pButton->Init(b.nID, b.x, y, b.nCommand, g_pTrov, b.sSet, 0, kGameplayButtonFlags) ||
        !m_GuiMgr.AddControl(pButton, true)) {
      delete pButton;
      continue;
    }
    if (b.bDisabled) pButton->SetDisabled();
  }
  m_bControlsAdded = true;
  return 1;
}

BOOL CGameplayState::OnKeyDown(UINT nKey, LPARAM) {
  // Enter, Esc and Space post the same OK command as Resume, with m_nID as its parameter, so keys
  // and the button close through one path in OnCommand.
  if (nKey == 13 || nKey == 27 || nKey == 32) PostMessage(g_hWnd, WM_COMMAND, MBCMD_OK, m_nID);
  return 1;
}

BOOL CGameplayState::OnCommand(int, int nCommand, LPARAM) {
  switch (nCommand) {
    case MBCMD_OK:
    case MBCMD_CANCEL:
    case HELPCMD_CLOSE: {
      // Records the pressed command and lets OnUpdate see it before the saved state beneath is
      // repainted and this state is popped.
      m_nButtonPressed = nCommand;
      OnUpdate();
      if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
      // The box is deleted here: nothing of it is touched afterwards.
      g_StateMgr.PopState();
      // nCommand is a parameter, so posting it after the pop reads nothing of the deleted box; the
      // listener learns whether OK, Cancel or Close ended the help.
      PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_HELPCLOSED, (LPARAM)nCommand);
      return 1;
    }
    case HELPCMD_NEXT:
    case HELPCMD_PREVIOUS: {
      const bool bNext = nCommand == HELPCMD_NEXT;
      // At a bound the click only sounds a refusal: Next on page 19 of 19, or Previous on page 1,
      // changes nothing.
      if (bNext ? g_nTipFrame >= g_nHighestTipFrame : g_nTipFrame <= 1) {
        Sounds_BadClick();
        return 1;
      }
      g_nTipFrame += bNext ? 1 : -1;
      m_nButtonPressed = nCommand;
      OnUpdate();
      // Rebuilds in order: load the new frame, rebuild the buttons so their greyed states follow
      // the new page, then draw the picture before the page copy and the controls.
      SetImageInfo();
      AddGuiControls();
      DrawTheImage();
      // The new buttons keep what lies under them from the new page.
      MessageBox_TakePageCopy();
      m_GuiMgr.Draw(true);
      UpdateMBDisplay(true);
      Sounds_GameplayTipNext();
      return 1;
    }
    default:
      return 0;
  }
}
