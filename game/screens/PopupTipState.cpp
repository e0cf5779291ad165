/*
 * Shows numbered tips over play in three forms: a message-box state pushed on the state manager, a
 * floating picture sprite, and a sign sprite run by a registered logic, with optional arrow
 * sprites. The static Do functions shift the point off its target and leave the title key, body
 * key, arrow point and direction in class statics. Init reads those statics to pick the frame,
 * place the box and load its words; BuildBox and AddGuiControls draw the words and the two
 * buttons, and OnCommand or a late click pops the state. PopupTip_Register installs the state
 * maker, both logics and the play screen's part.
 */
#include "game/screens/PopupTipState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/PopupTipSign.h"
#include "lib/font/ZepText.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

// The next box's text keys and arrow point, filled by Do and read by Init; direction 5 is the
// centre, which BoxCentre gives no offset.
char CPopupTipState::s_sTitleZifID[128] = "";
char CPopupTipState::s_sBodyZifID[128] = "";
int CPopupTipState::s_xArrowTip = 0;
int CPopupTipState::s_yArrowTip = 0;
int CPopupTipState::s_nArrowDir = 5;

namespace {

const char* const kTipBoxSet = "GAME_POPUPTIPS_DIALOGS";
const char* const kTipBoxFolder = "GAME_IMAGES_POPUPTIPS_DIALOGS";
// Flags passed to every button of the box.
const int kTipButtonFlags = 128;

// The tips there are: only the first, "how to play".
const struct {
  // Entry 0 has no name and is never used: GetTipItemInfo refuses tip numbers below 1, so kNumTips
  // is 2 and only tip 1 can be looked up.
  const char* sName;
  int w, h;
} s_aryTips[] = {{nullptr, 0, 0}, {"HOW_TO_PLAY", 0, 0}};
const int kNumTips = int(sizeof(s_aryTips) / sizeof(s_aryTips[0]));

// Null if the trov, its image manager, the set or the frame is missing, so callers need only one
// test.
CImage* ImageOf(const char* sSet, int n) {
  CImageMgr* pMgr = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  CImageSet* pSet = pMgr ? pMgr->GetImageSet(sSet) : nullptr;
  return pSet ? pSet->GetImage(n) : nullptr;
}

// The sign on screen, if any; DoSign uses it to allow only one sign at a time.
CSprite* SignSprite() {
  CDynamicMgr* pDyn = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  return pDyn ? pDyn->GetSpriteFromID(POPUPSIGN_SPRITE_ID) : nullptr;
}

bool InNormalPlay() { return PlayState_GetPlaySubState() == PLAYSUB_PLAY; }

// Records tip n in the user's profile as shown.
void MarkShown(int nTip) { g_User.SetTipDisplayed(nTip); }

// The play screen's door to the popup tips.
class CPopupTipPlayPart : public CPopupTipPart {
 public:
  bool Do(int nTip, int x, int y) override { return CPopupTipState::Do(nTip, x, y); }
  bool DoSprite(int nTip, int x, int y, int nAnchor) override {
    return CPopupTipState::DoSprite(nTip, x, y, nAnchor);
  }
  bool DoSign(int nTip) override { return CPopupTipState::DoSign(nTip); }
  void RemoveSignFade() override { CPopupTipState::RemoveSignFade(); }
  void OnScreenChange() override { CPopupTipState::OnScreenChange(); }
  void OnRestore() override { CPopupTipState::OnRestore(); }
};

// The one play part handed to the play screen by PopupTip_Register and taken back by
// PopupTip_Unregister.
CPopupTipPlayPart s_TipPart;

CZepGameState* MakePopupTipState() { return new CPopupTipState; }

}  // namespace

CPopupTipState::CPopupTipState() : m_dwOpenTick(0) {}
CPopupTipState::~CPopupTipState() {}

// ---------------------------------------------------------------------------
// Where the box goes

int CPopupTipState::ChooseDirection(int x, int y) {
  // Points 100 or more above or below y = 300 get a corner or top/bottom arrow; the rest get a
  // side arrow. Example: (450, 500) is below and within 100 of x = 400, so 2; (700, 100) is above
  // and right, so 9; (100, 320) is in the middle band and left, so 4.
  if (y - 300 >= 100 || 300 - y >= 100) {
    const bool bBelow = y > 300;
    if (x - 400 < 100 && 400 - x < 100) return bBelow ? 2 : 8;
    if (x > 400) return bBelow ? 3 : 9;
    return bBelow ? 1 : 7;
  }
  return x > 400 ? 6 : 4;
}

void CPopupTipState::OffsetFromTarget(int nDir, int w, int h, int& x, int& y) {
  // Corners move by 65% of the target's size, edges by all of it. Example: w = 100, h = 60,
  // direction 1 moves x by +65 and y by −39. A target of 0 x 0 leaves the point where it was.
  const int e = int(0.65 * w), f = int(0.65 * h);
  switch (nDir) {
    case 1: x += e, y -= f; break;
    case 2: y -= h; break;
    case 3: x -= e, y -= f; break;
    case 4: x += w; break;
    case 6: x -= w; break;
    case 7: x += e, y += f; break;
    case 8: y += h; break;
    case 9: x -= e, y += f; break;
    default: break;
  }
}

void CPopupTipState::BoxCentre(int nDir, int w, int h, int x, int y, int& cx, int& cy) {
  const int w2 = w / 2, h2 = h / 2;
  // Per direction, the sign of the half width and half height to add to the point. Direction 1
  // with a 300 x 200 frame at (100, 500) gives centre (250, 400). Direction 5 and any value
  // outside 0–9 give the point itself.
  static const int s_aSide[10][2] = {{0, 0}, {1, -1}, {0, -1}, {-1, -1}, {1, 0}, {0, 0}, {-1, 0}, {1, 1}, {0, 1}, {-1, 1}};
  const int n = (nDir >= 0 && nDir <= 9) ? nDir : 0;
  cx = x + s_aSide[n][0] * w2;
  cy = y + s_aSide[n][1] * h2;
}

// ---------------------------------------------------------------------------
// Starting the three forms

bool CPopupTipState::Do(const char* sTitleKey, const char* sBodyKey, int x, int y, int nDir, int w, int h,
                        bool bDarken) {
  // Another state is already pushed: reports success without opening a second box.
  if (g_StateMgr.ExistSaveState()) return true;
  // These are set from a static function, so they belong to the class and are already in place
  // when the new state reads them.
  m_bDoDarken = bDarken;
  if (nDir == POPUPTIP_DIR_AUTO) nDir = ChooseDirection(x, y);
  OffsetFromTarget(nDir, w, h, x, y);
  // Null keys are stored as empty strings.
  snprintf(s_sTitleZifID, sizeof(s_sTitleZifID), "%s", sTitleKey ? sTitleKey : "");
  snprintf(s_sBodyZifID, sizeof(s_sBodyZifID), "%s", sBodyKey ? sBodyKey : "");
  s_xArrowTip = x;
  s_yArrowTip = y;
  s_nArrowDir = nDir;
  m_nBodyFontSize = 14;
  m_nTitleFontSize = 24;
  return g_StateMgr.PushState(GAMESTATE_POPUPTIP, 0, nullptr, 0) != 0;
}

bool CPopupTipState::Do(int nTip, int x, int y) {
  // A held left button refuses the tip so the click in progress cannot land on the new box.
  if (nTip == 0 || macIsKeyDown(CZepGuiMgr::GetVkLeftButton()) || g_StateMgr.ExistSaveState()) return false;
  if (PlayState_Exist() && !InNormalPlay()) return false;
  char sTitle[64], sBody[64];
  int w = 0, h = 0;
  if (!GetTipItemInfo(nTip, sTitle, sBody, &w, &h)) return false;
  // Tip 1 is centred on the point; other tips choose their arrow from where the point lies.
  const int nDir = nTip == 1 ? 5 : POPUPTIP_DIR_AUTO;
  const bool bOpened = Do(sTitle, sBody, x, y, nDir, w, h, false);
  // The tip is marked shown once its catalogue entry is found, whether or not the push succeeded.
  MarkShown(nTip);
  return bOpened;
}

bool CPopupTipState::GetTipItemInfo(int nTip, char* sTitleKey, char* sBodyKey, int* pWidth, int* pHeight) {
  // Outputs are emptied first, so a refused tip leaves callers with empty keys and a 0 x 0 size.
  // Both key buffers must hold 64 bytes.
  if (sTitleKey) sTitleKey[0] = 0;
  if (sBodyKey) sBodyKey[0] = 0;
  if (pWidth) *pWidth = 0;
  if (pHeight) *pHeight = 0;
  if (nTip <= 0 || nTip >= kNumTips || !sTitleKey || !sBodyKey) return false;
  // Tip 1 gives "ZPS_PT_TITLE_HOW_TO_PLAY" and "ZPS_PT_BODY_HOW_TO_PLAY".
  snprintf(sTitleKey, 64, "ZPS_PT_TITLE_%s", s_aryTips[nTip].sName);
  snprintf(sBodyKey, 64, "ZPS_PT_BODY_%s", s_aryTips[nTip].sName);
  if (pWidth) *pWidth = s_aryTips[nTip].w;
  if (pHeight) *pHeight = s_aryTips[nTip].h;
  return true;
}

bool CPopupTipState::DoSprite(int nTip, int x, int y, int nPlacement) {
  // Refused for tip 0, while a state is pushed, or outside normal play. Unlike Do, this form also
  // refuses when no play state exists.
  if (nTip == 0 || g_StateMgr.ExistSaveState() || !InNormalPlay()) return false;
  CImage* pImage = ImageOf("GAME_POPUPS", nTip);
  CDynamicMgr* pDyn = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  if (!pImage || !pDyn) return false;
  const int hw = pImage->GetWidth() / 2, hh = pImage->GetHeight() / 2;
  // Moves the point by half the image toward the keypad side. Example: a 120 x 80 image, placement
  // 3 at (500, 300) gives (560, 340). Placement 5, 100 and any other value leave it unchanged.
  switch (nPlacement) {
    case 1: x -= hw, y += hh; break;
    case 2: y += hh; break;
    case 3: x += hw, y += hh; break;
    case 4: x -= hw; break;
    case 6: x += hw; break;
    case 7: x -= hw, y -= hh; break;
    case 8: y -= hh; break;
    case 9: x += hw, y -= hh; break;
    default: break;
  }
  // Placement 100 hands the sprite to the logic named for following the cursor.
  const char* sLogic = nPlacement == 100 ? "PopupCursorHintLogic" : "PopupHintLogic";
  CSprite* pSprite = pDyn->AddSprite(POPUPTIP_SPRITE_ID, x, y, POPUPTIP_SPRITE_Z, sLogic, 0);
  if (!pSprite) return false;
  pSprite->SetImage("GAME_POPUPS", nTip);
  // The sprite starts with the hidden draw flag set.
  pSprite->SetDrawFlag(VISUAL_HIDDEN);
  Sounds_PopupTip();
  MarkShown(nTip);
  return true;
}

bool CPopupTipState::DrawTipTextToSign(int nTip) {
  // Frame 0 is the blank sign and frame 1 the one shown. Copying the blank over it each time keeps
  // text from piling up on redraws.
  CImage* pClean = ImageOf("GAME_POPUPS_SIGN", 0);
  CImage* pWork = ImageOf("GAME_POPUPS_SIGN", 1);
  CImage* pOk = ImageOf("GAME_POPUPS_BUTTONS_OK", 1);
  CImage* pDisable = ImageOf("GAME_POPUPS_BUTTONS_DISABLE", 1);
  if (!pClean || !pWork || !pOk || !pDisable || !pWork->Copy(pClean)) return false;
  // The pictures of the buttons stand where the real buttons will come.
  const int w2 = pWork->GetWidth() / 2, h2 = pWork->GetHeight() / 2;
  // The buttons' screen x positions 130 and 270 are turned into image x by taking away the sign's
  // left edge. Example: a 400-wide sign centred at 200 has left edge 0, so the OK picture goes at
  // 130.
  const int nLeft = POPUPSIGN_X - w2;
  Utils_ImageToImageBlitTrans(pWork, pOk, 130 - nLeft, h2 + 48);
  Utils_ImageToImageBlitTrans(pWork, pDisable, 270 - nLeft, h2 + 48);
  char sKey[32], sText[1024];
  snprintf(sKey, sizeof(sKey), "ZPS_POPUP_TIP_%i", nTip);
  ZepInfoLoadString(sKey, sText, 1023, "");
  // An empty or missing string fails, but the working frame already holds the blank sign with the
  // button pictures.
  if (!sText[0]) return false;
  ZepFontInfo_struct font;
  memset(&font, 0, sizeof(font));
  snprintf(font.name, sizeof(font.name), "%s", "Primary");
  font.nCharWidth64 = 0;
  font.nCharHeight64 = 1200;
  font.dwColor = 0xFFFFFF;
  font.dwAlpha = 255;
  font.nShadowDx = 1;
  font.nShadowDy = 1;
  font.dwShadowColor = 0;
  font.dwShadowAlpha = 128;
  font.nFlags = 0;
  RECT rc = {26, 36, 358, 115};
  return Utils_DrawZepTextToImage(pWork, sText, &rc, &font, 0);
}

bool CPopupTipState::DoSign(int nTip) {
  if (nTip == 0 || g_StateMgr.ExistSaveState() || !InNormalPlay() || SignSprite()) return false;
  // The text goes onto the image before the sprite exists, so the sign never shows blank.
  if (!DrawTipTextToSign(nTip)) return false;
  CDynamicMgr* pDyn = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  // Created off screen at −999; its logic places it from there.
  CSprite* pSign = pDyn ? pDyn->AddSprite(POPUPSIGN_SPRITE_ID, -999, -999, POPUPSIGN_Z, "PopupTipSignLogic", 0) : nullptr;
  if (!pSign || !pSign->GetLogic()) {
    // A sprite without logic could not hold the tip number, so it is taken away again.
    if (pSign) pSign->Remove();
    return false;
  }
  // Kept in the logic so OnRestore can redraw this tip's text later.
  pSign->GetLogic()->m_aryVars[POPUPSIGN_VAR_TIP] = DWORD(nTip);
  MarkShown(nTip);
  return true;
}

bool CPopupTipState::AddTipArrow(int x, int y, int nDir) {
  char sSet[40];
  snprintf(sSet, sizeof(sSet), "GAME_POPUPS_ARROWS_DIR%i", nDir);
  CImage* pImage = ImageOf(sSet, 1);
  CDynamicMgr* pDyn = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  if (!pImage || !pDyn) return false;
  const int hw = pImage->GetWidth() / 2, hh = pImage->GetHeight() / 2;
  // Shifts the arrow by half its image away from the side it points to, the reverse of DoSprite,
  // so the arrow's tip sits on the point. Example: a 40 x 40 arrow, direction 3 at (300, 200) goes
  // to (280, 180).
  switch (nDir) {
    case 1: x += hw, y -= hh; break;
    case 2: y -= hh; break;
    case 3: x -= hw, y -= hh; break;
    case 4: x += hw; break;
    case 6: x -= hw; break;
    case 7: x += hw, y += hh; break;
    case 8: y += hh; break;
    case 9: x -= hw, y += hh; break;
    default: break;
  }
  CSprite* pArrow = pDyn->AddSprite(POPUPARROW_SPRITE_ID, x, y, POPUPARROW_Z, "PopupTipArrowLogic", 0);
  if (!pArrow || !pArrow->GetLogic()) {
    if (pArrow) pArrow->Remove();
    return false;
  }
  pArrow->SetImage(sSet, 1);
  // The arrow's logic keeps its direction in word 0.
  pArrow->GetLogic()->m_aryVars[0] = DWORD(nDir);
  return true;
}

void CPopupTipState::OnRestore() {
  if (CSprite* pSign = SignSprite())
    if (pSign->GetLogic()) DrawTipTextToSign(int(pSign->GetLogic()->m_aryVars[POPUPSIGN_VAR_TIP]));
}

void CPopupTipState::OnScreenChange() { OnRestore(); }

void CPopupTipState::RemoveSignFade() {
  CSprite* pSign = SignSprite();
  if (!pSign || !pSign->GetLogic()) return;
  const DWORD dwState = pSign->GetLogic()->GetState();
  // A sign already fading is left alone, so a second request does not restart the fade.
  if (dwState != POPUPSIGN_FADE_START && dwState != POPUPSIGN_FADE) pSign->GetLogic()->SetState(POPUPSIGN_FADE_START);
}

void CPopupTipState::RemoveSignInstant() {
  CSprite* pSign = SignSprite();
  if (pSign && pSign->GetLogic()) pSign->GetLogic()->SetState(POPUPSIGN_REMOVE);
}

// ---------------------------------------------------------------------------
// The box

BOOL CPopupTipState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  // Start of the period in which clicks cannot close the box (see OnLButtonUp).
  m_dwOpenTick = GetTickCount();
  // A box that fails to open is still closed: the game clock it puts back
  // is the one of now.
  m_dwSavedGameTime = g_dwGameTime;
  // Opening a box counts as the time of the last tip.
  g_dwLastTipTime = g_dwGameTime;
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kTipBoxSet);
  // Frames are numbered by arrow direction, so direction 3 uses frame 3 of the set.
  m_nBoxFrame = s_nArrowDir;
  CImage* pFrame = nullptr;
  if (g_pTrov && g_pTrov->GetImageMgr())
    pFrame = g_pTrov->GetImageMgr()->LoadImage(m_szBoxImageSet, m_nBoxFrame, g_pStateRezMgr, kTipBoxFolder);
  // If the state's own load fails, the frame is looked for among images already loaded.
  if (!pFrame) pFrame = ImageOf(kTipBoxSet, m_nBoxFrame);
  if (!pFrame) {
    Utils_LogTrace("CPopupTipState::Init() - no box picture %i\n", m_nBoxFrame);
    return 0;
  }
  // The frame's arrow touches the point. Boxes are laid out about the
  // centre of the page, so the offset is taken from there.
  int cx = 0, cy = 0;
  BoxCentre(s_nArrowDir, pFrame->GetWidth(), pFrame->GetHeight(), s_xArrowTip, s_yArrowTip, cx, cy);
  // Without a back page the box is placed on a 1024 x 768 page.
  int nPageW = 1024, nPageH = 768;
  if (g_pTrov && g_pTrov->GetPageMgr() && g_pTrov->GetPageMgr()->GetBackPage()) {
    CDirectSurf* pBack = g_pTrov->GetPageMgr()->GetBackPage()->GetSurface();
    if (pBack) {
      nPageW = pBack->GetWidth();
      nPageH = pBack->GetHeight();
    }
  }
  // The adjustment is the box centre minus the page centre. Example: a centre of (250, 400) on
  // 1024 x 768 gives (−262, +16).
  m_nBoxXAdjust = cx - nPageW / 2;
  m_nBoxYAdjust = cy - nPageH / 2;
  // Title up to 250 characters, body up to 1000, both empty when the key is missing.
  ZepInfoLoadString(s_sTitleZifID, m_sTitleText, 250, "");
  m_bTitleTextIsImageName = false;
  ZepInfoLoadString(s_sBodyZifID, m_sBodyText, 1000, "");
  Setup(dwID, nParam, pParam, dwFlags);
  // Default and cancel both resume, so either way out simply closes the box.
  m_nDefaultCmd = m_nCancelCmd = POPUPTIP_CMD_RESUME;
  Sounds_PopupTip();
  return 1;
}

BOOL CPopupTipState::BuildBox(bool bFromWorkPage) {
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  // Set once the box background is built and before the words are drawn.
  s_bResetControlBackgrounds = true;
  CDirectSurf* pTarget = g_pTrov && g_pTrov->GetPageMgr() && g_pTrov->GetPageMgr()->GetBackPage()
                             ? g_pTrov->GetPageMgr()->GetBackPage()->GetSurface()
                             : nullptr;
  if (!pTarget) return 0;
  const int x = m_nBoxLeft, y = m_nBoxTop, W = m_nBoxWidth, H = m_nBoxHeight;
  // The title fills a band 35–70 pixels below the box top, 50 pixels in from each side; the body
  // is drawn with 44/24-pixel margins.
  m_MBDraw.DrawColorText(pTarget, m_sTitleText, x + 50, y + 35, x + W - 50, y + 70, m_nTitleFontSize, 2, 2, "Cartoon",
                         &g_ZepText, 255, 128, 255, 255, 255);
  m_MBDraw.DrawText(pTarget, m_sBodyText, x + 44, y + 24, x + W - 44, y + H - 24, m_nBodyFontSize, 1, 1, "Comic",
                    &g_ZepText, 255, 100);
  return BuildBoxFinish(bFromWorkPage);
}

BOOL CPopupTipState::AddGuiControls() {
  m_GuiMgr.Init(g_hWnd, nullptr);
  s_bResetControlBackgrounds = false;
  // Both buttons sit 54 pixels above the box bottom.
  const int yRow = m_nBoxTop + m_nBoxHeight - 54;
  const struct {
    int nCommand, x;
    const char* sSet;
  } kButtons[] = {
      {POPUPTIP_CMD_RESUME, m_nBoxLeft + m_nBoxHalfWidth / 2 + 20, "GAME_POPUPTIPS_BUTTONS_RESUMEGAME"},
      {POPUPTIP_CMD_NOMORETIPS, m_nBoxLeft + m_nBoxHalfWidth + m_nBoxHalfWidth / 2 - 20,
       "GAME_POPUPTIPS_BUTTONS_DISABLETIPS"}};
  // Each button sits 20 pixels inward from a quarter of the width. Example: left 100 and half
  // width 200 put Resume at 220 and No more tips at 380.
  for (const auto& b : kButtons) {
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    // A button that fails to initialise or to join the GUI is deleted here; either way the other
    // button is still tried.
    if (!pButton->Init(b.nCommand, b.x, yRow, b.nCommand, g_pTrov, b.sSet, 0, kTipButtonFlags) ||
        !m_GuiMgr.AddControl(pButton, true))
      delete pButton;
  }
  m_bControlsAdded = true;
  return 1;
}

BOOL CPopupTipState::OnCommand(int, int nCommand, LPARAM) {
  // Other commands are left to the caller with 0.
  if (nCommand != POPUPTIP_CMD_RESUME && nCommand != POPUPTIP_CMD_NOMORETIPS) return 0;
  m_nButtonPressed = nCommand;
  // No more tips is saved in the user's profile before the box closes.
  if (nCommand == POPUPTIP_CMD_NOMORETIPS) g_User.SetDisableTips(true);
  OnUpdate();
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  return 1;
}

BOOL CPopupTipState::OnLButtonUp(UINT nFlags, int x, int y) {
  // The click goes to the buttons first.
  const bool bTaken = m_GuiMgr.OnLButtonUp((unsigned short)nFlags, x, y);
  // After the deaf period, a click the buttons did not take posts Resume. The difference of two
  // unsigned tick counts stays correct across the counter's wrap.
  if (GetTickCount() - m_dwOpenTick >= POPUPTIP_DEAF_MS && !bTaken)
    PostMessage(g_hWnd, WM_COMMAND, POPUPTIP_CMD_RESUME, 0);
  return 1;
}

// ---------------------------------------------------------------------------

void PopupTip_Register() {
  CStateMgr::SetStateMaker(GAMESTATE_POPUPTIP, MakePopupTipState);
  Logics_SetFunction("PopupTipSignLogic", PopupTipSignLogic);
  Logics_SetFunction("PopupTipArrowLogic", PopupTipArrowLogic);
  // The play screen reaches Do, DoSprite, DoSign and the rest through this part.
  g_PlayParts.pPopupTips = &s_TipPart;
}

void PopupTip_Unregister() {
  CStateMgr::SetStateMaker(GAMESTATE_POPUPTIP, nullptr);
  Logics_SetFunction("PopupTipSignLogic", nullptr);
  Logics_SetFunction("PopupTipArrowLogic", nullptr);
  // The play part is cleared only if it is still this one, so a part installed by someone else
  // survives.
  if (g_PlayParts.pPopupTips == &s_TipPart) g_PlayParts.pPopupTips = nullptr;
}
