/*
 * Runs a modal box while a subclass carries out a server exchange. Init sets the box to the
 * working picture and its commands, runs Setup and then StartComm, which moves the sub-state to
 * busy or finished. Each frame OnUpdate draws the GUI, polls UpdateComm while busy and steps the
 * turning animation. Once finished, OnUpdate draws a last time and pops the state. Cancel, No and
 * Esc lead to DoExit, which calls the subclass's CancelComm while busy and otherwise marks the box
 * finished; the free NetBoxes_ helpers serve the drawing.
 */
#include "game/screens/WorkingNetCommBaseState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/StateMgr.h"
#include "lib/font/ZepText.h"
#include "lib/std/ZepTime.h"
#include "platform/WinMessages.h"

namespace {

const char* const kWorkingSet = "GAME_WORKING";
const char* const kAnimationSet = "GAME_WORKING_ANIMATION";
// Picture set and resource folder of the error box that DisplayComError loads and switches to.
const char* const kWorkingBoxSet = "GAME_MESSAGEBOXES";
const char* const kBoxFolder = "GAME_IMAGES_MESSAGEBOXES";
// The button row of this box stands 2 pixels higher than a plain box's.
const int kButtonRowRaise = 2;

}  // namespace

CDirectSurf* NetBoxes_BackSurface() {
  // IsValid is checked as well as the pointer, so an invalid Trov also gives null.
  CPageMgr* pPages = g_pTrov && g_pTrov->IsValid() ? g_pTrov->GetPageMgr() : nullptr;
  CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
  return pBack ? pBack->GetSurface() : nullptr;
}

void NetBoxes_RestoreBoxPicture(CMessageBoxDrawZepFontTrov32& draw, const char* sSet, int nFrame, int nBoxLeft,
                                int nBoxTop, const RECT& rcScreen) {
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  CImageSet* pSet = pImages ? pImages->GetImageSet(sSet) : nullptr;
  CImage* pImage = pSet ? pSet->GetImage(nFrame) : nullptr;
  if (!pImage) return;
  // Moves the screen rectangle into the picture's own coordinates and clips it to the picture's
  // size. Example: a box at 400,300 and rcScreen 450,320 to 470,340 give 50,20 to 70,40 in the
  // picture.
  RECT rc = {rcScreen.left - nBoxLeft, rcScreen.top - nBoxTop, rcScreen.right - nBoxLeft, rcScreen.bottom - nBoxTop};
  if (rc.left < 0) rc.left = 0;
  if (rc.top < 0) rc.top = 0;
  if (rc.right > pImage->GetWidth()) rc.right = pImage->GetWidth();
  if (rc.bottom > pImage->GetHeight()) rc.bottom = pImage->GetHeight();
  // When nothing of rcScreen overlaps the picture, nothing is drawn and the source rectangle is
  // never set.
  if (rc.left >= rc.right || rc.top >= rc.bottom) return;
  // The piece keeps its place in the picture drawn at the box's corner.
  draw.SetSrcRect(&rc);
  draw.Draw(nBoxLeft, nBoxTop, pSet, nFrame);
  // Cleared so later draws with the same object use whole frames again.
  draw.SetSrcRect(nullptr);
}

void NetBoxes_DrawFieldText(CDirectSurf* pTarget, const char* sText, const RECT& rc, const char* sFont,
                            int nHeight64, unsigned long dwInk, int nSpacing64) {
  if (!pTarget || !sText) return;
  const unsigned kFlags = ZEPTEXT_LEFT | ZEPTEXT_NO_WRAP | ZEPTEXT_LINE_BOX | ZEPTEXT_CLIP;
  const int nWidth = rc.right - rc.left;
  // Finds the first tail that fits: each pass drops one more leading byte and measures the rest
  // with ZEPTEXT_EXTENT. Example: width 100, whole text 130 wide, 112 after one byte, 96 after
  // two: the text is drawn from its third byte. A failed measurement also stops the search there.
  for (int nSkip = 0; sText[nSkip]; nSkip++) {
    // The measuring call leaves the text's extent in l..r, so each pass starts from fresh copies
    // of rc.
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // Measured only: no surface.
    if (!g_ZepText.Draw((CDirectSurf*)nullptr, sText + nSkip, l, t, r, b, sFont, 0, nHeight64, dwInk, 255, 0, 0,
                        0x777777, 100, 0, kFlags | ZEPTEXT_EXTENT, nSpacing64) ||
        r - l <= nWidth) {
      sText += nSkip;
      break;
    }
  }
  // When no tail fits, sText is still the start and the whole text is drawn, cut off by
  // ZEPTEXT_CLIP.
  int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  g_ZepText.Draw(pTarget, sText, l, t, r, b, sFont, 0, nHeight64, dwInk, 255, 0, 0, 0x777777, 100, 0, kFlags,
                 nSpacing64);
}

// Static, so every box of every subclass writes the same buffers.
char CWorkingNetCommBaseState::m_sBuf[1024];
char CWorkingNetCommBaseState::m_sResponse[4096];
char CWorkingNetCommBaseState::m_sEncrypt[4096];

CWorkingNetCommBaseState::CWorkingNetCommBaseState()
    : m_nCommSubState(WORKING_SETUP), m_nWorkingFrame(5), m_nLastFrameTime(0), m_nCommSubStateTime(0) {
  m_szBodyText[0] = 0;
}

// The default and cancel commands are set again after StartComm, so whatever Setup or the subclass
// put in them is overwritten with OK and Cancel.
BOOL CWorkingNetCommBaseState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  m_szBodyText[0] = 0;
  m_nWorkingFrame = 5;
  m_nLastFrameTime = 0;
  m_sTitleText[0] = 0;
  m_sBodyText[0] = 0;
  SetSubState(WORKING_SETUP);
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kWorkingSet);
  m_nBoxFrame = 1;
  m_nDefaultCmd = MBCMD_OK;
  m_nCancelCmd = MBCMD_CANCEL;
  Setup(dwID, nParam, pParam, dwFlags);
  StartComm();
  m_nDefaultCmd = MBCMD_OK;
  m_nCancelCmd = MBCMD_CANCEL;
  return 1;
}

void CWorkingNetCommBaseState::Term() { Finish(); }

BOOL CWorkingNetCommBaseState::BuildBox(bool bFromWorkPage) {
  // Only the picture, its button and the animation: no title, no body.
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  return BuildBoxFinish(bFromWorkPage);
}

BOOL CWorkingNetCommBaseState::AddGuiControls() {
  // Only Cancel is shown. The height is lowered just while the base class places the button row
  // and is put back afterwards, so later drawing uses the true height.
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_CANCEL);
  m_nButton2 = 0;
  m_nBoxHeight -= kButtonRowRaise;
  BOOL bAdded = CMessageBoxState::AddGuiControls();
  m_nBoxHeight += kButtonRowRaise;
  return bAdded;
}

// Returns 1 only on the frame that pops the box. In the error box sub-state nothing is polled or
// animated; only the GUI and the box are drawn.
BOOL CWorkingNetCommBaseState::OnUpdate() {
  if (m_nCommSubState == WORKING_FINISHED) {
    if (CDirectSurf* pScratch = CMessageBoxDrawZepFontTrov32::GetScratchSurf()) m_MBDraw.SetDestSurf(pScratch);
    m_GuiMgr.Draw(true);
    // The box is deleted here: nothing of it is touched afterwards.
    g_StateMgr.PopState();
    return 1;
  }
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  if (m_nCommSubState == WORKING_BUSY) {
    UpdateComm();
    // Checked again because UpdateComm may have ended the exchange during this frame.
    if (m_nCommSubState == WORKING_BUSY) UpdateWorkingDisplay();
  }
  UpdateMBDisplay(true);
  return 0;
}

void CWorkingNetCommBaseState::UpdateWorkingDisplay() {
  const uint64_t now = Zep_GetSystemTime_MS();
  // At most one step per kAnimStepMs. The time is taken and the frame advanced even when the frame
  // cannot be drawn.
  if (now < m_nLastFrameTime + kAnimStepMs) return;
  m_nLastFrameTime = now;
  if (++m_nWorkingFrame > 5) m_nWorkingFrame = 1;
  if (!NetBoxes_BackSurface() || !g_pTrov->GetImageMgr()) return;
  CImageSet* pSet = g_pTrov->GetImageMgr()->GetImageSet(kAnimationSet);
  CImage* pImage = pSet ? pSet->GetImage(m_nWorkingFrame) : nullptr;
  if (!pImage) return;
  // The frame before is covered with the box's own picture first.
  const int w = pImage->GetWidth(), h = pImage->GetHeight();
  // The frame's size centred on kAnimX, kAnimY, with one spare pixel on the left and top and two
  // on the right and bottom. Example: a 20 by 20 frame gives 500,388 to 523,411.
  const RECT rc = {kAnimX - w / 2 - 1, kAnimY - h / 2 - 1, kAnimX + w / 2 + 2, kAnimY + h / 2 + 2};
  NetBoxes_RestoreBoxPicture(m_MBDraw, m_szBoxImageSet, m_nBoxFrame, m_nBoxLeft, m_nBoxTop, rc);
  m_MBDraw.DrawByCenter(kAnimX, kAnimY, pSet, m_nWorkingFrame);
}

BOOL CWorkingNetCommBaseState::OnCommand(int, int nID, LPARAM) {
  // Once finished, commands are ignored, so nothing acts on a box that is about to be popped.
  if (m_nCommSubState == WORKING_FINISHED) return 0;
  if (nID != MBCMD_CANCEL && nID != MBCMD_NO) return 0;
  // One more frame is run before DoExit; commands other than Cancel and No return 0 and are not
  // handled here.
  OnUpdate();
  DoExit();
  return 1;
}

BOOL CWorkingNetCommBaseState::OnKeyDown(UINT nKey, LPARAM) {
  if (m_nCommSubState == WORKING_FINISHED) return 0;
  // Esc closes only the error box; a running exchange is not cancelled by
  // it (nothing acts on OK here).
  if (nKey == 27)
    PostMessage(g_hWnd, WM_COMMAND, m_nCommSubState == WORKING_ERRORBOX ? MBCMD_CANCEL : MBCMD_OK, m_nID);
  // Every key is reported as handled while the box is open.
  return 1;
}

BOOL CWorkingNetCommBaseState::OnRePaint(bool) {
  // The saved state under the box is painted first, then the dynamic objects, then the box itself,
  // so the box ends up on top.
  if (m_nCommSubState == WORKING_FINISHED || !g_pTrov || !g_pTrov->GetPageMgr()) return 0;
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  g_pTrov->DrawDynamicObjects();
  BuildBox(true);
  return 1;
}

void CWorkingNetCommBaseState::DoExit() {
  // While busy, the subclass's CancelComm stops the exchange. Otherwise (setup or error box) the
  // box is marked finished directly, and OnUpdate pops it on its next frame.
  if (m_nCommSubState == WORKING_BUSY)
    CancelComm();
  else
    SetSubState(WORKING_FINISHED);
}

void CWorkingNetCommBaseState::SetSubState(int nSubState) {
  m_nCommSubState = nSubState;
  // Records when the sub-state changed, in system milliseconds.
  m_nCommSubStateTime = Zep_GetSystemTime_MS();
}

// Rebuilds the box around another picture. The controls are marked not added and the GUI manager
// is torn down so that BuildBox adds them again. m_szBodyText becomes the body before the build.
void CWorkingNetCommBaseState::SetupNewBox(const char* sImageSet, int nFrame) {
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", sImageSet ? sImageSet : "");
  m_nBoxFrame = nFrame;
  m_bControlsAdded = false;
  m_GuiMgr.Term();
  if (CDirectSurf* pScratch = CMessageBoxDrawZepFontTrov32::GetScratchSurf()) m_MBDraw.SetDestSurf(pScratch);
  SetupTransitionFade();
  snprintf(m_sBodyText, sizeof(m_sBodyText), "%s", m_szBodyText);
  BuildBox(false);
}

void CWorkingNetCommBaseState::DisplayComError() {
  // The error sub-state comes first, so UpdateComm no longer runs and Esc posts Cancel. The body
  // is loaded with an empty default and at most 1023 characters, and the box picture is loaded
  // before the box is rebuilt on it.
  SetSubState(WORKING_ERRORBOX);
  snprintf(m_sTitleText, sizeof(m_sTitleText), "%s", "COMM_ERROR_HEADER");
  ZepInfoLoadString("ZPS_PARTY_ERROR_CANT_GET_ZEP_ID", m_sBodyText, 1023, "");
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(kWorkingBoxSet, 1, g_pStateRezMgr, kBoxFolder);
  SetupNewBox(kWorkingBoxSet, 1);
  Sounds_DialogPopup();
}
