/*
 * Drives the tip sign and its arrows as per-frame sprite logics, with each logic's state and
 * m_aryVars holding its step and its times. The sign slides down from under the top bar and gets
 * OK and Disable buttons once it rests. It then waits for a click, a GUI button, a change of play
 * sub-state or Space, and fades out over 500 ms. At the end it sets g_dwLastTipTime and removes
 * itself. Closing also moves every arrow sprite into its own fade-out, and the buttons live in
 * s_pGui if set, else in the play state's GUI.
 */
#include "game/screens/PopupTipSign.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/SignSlide.h"
#include "game/hints/TipMgr.h"
#include "game/play/PlayState.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/WinInput.h"

namespace {

// Set through PopupTipSign_SetGui; when null, Gui falls back to the play state's GUI.
CZepGuiMgr* s_pGui = nullptr;

const int kTipSignButtonZ = 2220;
const int kTipSignButtonFlags = 640;
const int kButtonY = 335;
// The sign is unseen above this line: it slides out from under the top bar.
const int kClipTop = 178;
const DWORD kWaitMs = 250;
const DWORD kSlideMs = 750;
const DWORD kDeafMs = 650;
const DWORD kTipSignFadeOutMs = 500;
const DWORD kButtonsFadeInMs = 300;

// The sign logic's words.
enum { kVarRemembered = 1, kVarStartY = 2, kVarStart = SIGNSLIDE_START_WORD, kVarEnd = SIGNSLIDE_END_WORD };

const DWORD kArrowFadeInAfterMs = 450;
const DWORD kArrowFadeInMs = 350;
const DWORD kArrowFadeOutMs = 275;
const DWORD kArrowBobMs = 50;
const DWORD kArrowBobSteps = 5;

// Gives the value between a and b that matches g_dwGameTime's place between t0 and t1, computed
// with 64-bit values.
int Scale(DWORD t0, DWORD t1, int a, int b) {
  return int(Utils_ScaleToRange(int64_t(t0), int64_t(t1), int64_t(a), int64_t(b), int64_t(g_dwGameTime)));
}

// Clamps to a byte: 300 gives 255 and -4 gives 0. In these fades 0 is fully seen and 255 unseen,
// since each fade-out runs from 0 to 255 before removal.
BYTE Alpha(int n) { return BYTE(n < 0 ? 0 : n > 255 ? 255 : n); }

CZepGuiMgr* Gui() {
  if (s_pGui) return s_pGui;
  return g_pPlayState ? g_pPlayState->GetZepGui() : nullptr;
}

CSprite* SpriteOf(DWORD dwID) {
  CDynamicMgr* pDyn = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  return pDyn ? pDyn->GetSpriteFromID(dwID) : nullptr;
}

bool PlayerDone() {
  const bool bLinks = g_pLogicLinks && (g_pLogicLinks->IsLeftClick() || g_pLogicLinks->IsGuiButtonClick() ||
                                        g_pLogicLinks->GetPlaySubState() != PLAYSUB_PLAY);
  // Space (key 32) also counts.
  return bLinks || macIsKeyDown(32);
}

}  // namespace

void PopupTipSign_SetGui(CZepGuiMgr* pGui) { s_pGui = pGui; }

void PopupTip_AddButtons(bool bFadeIn) {
  CZepGuiMgr* pGui = Gui();
  if (!pGui || !g_pTrov) return;
  const struct {
    int nID, x, nCommand;
    const char* sSet;
  } kButtons[] = {{POPUPSIGN_OK_ID, 130, PLAYCMD_TIPSIGN_OK, "GAME_POPUPS_BUTTONS_OK"},
                  {POPUPSIGN_DISABLE_ID, 270, PLAYCMD_TIPSIGN_DISABLE, "GAME_POPUPS_BUTTONS_DISABLE"}};
  // A button that fails is logged and deleted, and the other one is still tried.
  for (const auto& b : kButtons) {
    auto* pCtrl = new CZepGuiTrov32SpriteButtonCtrl;
    if (!pCtrl->Init(b.nID, b.x, kButtonY, kTipSignButtonZ, b.nCommand, g_pTrov, b.sSet, kTipSignButtonFlags) ||
        !pGui->AddControl(pCtrl, true)) {
      Utils_LogTrace("Popup tip sign: the button %i (%s) could not be made\n", b.nID, b.sSet);
      delete pCtrl;
    }
  }
  // With bFadeIn the buttons start at 255, unseen, ready for the fade-in states.
  if (bFadeIn) PopupTip_FadeButtons(255);
}

void PopupTip_RemoveButtons() {
  CZepGuiMgr* pGui = Gui();
  if (!pGui) return;
  pGui->RemoveControl(POPUPSIGN_OK_ID);
  pGui->RemoveControl(POPUPSIGN_DISABLE_ID);
}

void PopupTip_FadeButtons(int nAlpha) {
  // The buttons' sprites are looked up by their control ids.
  for (DWORD id : {POPUPSIGN_OK_ID, POPUPSIGN_DISABLE_ID})
    if (CSprite* p = SpriteOf(id)) {
      p->SetAlphaValue(Alpha(nAlpha));
      p->SetDrawFlag(VISUAL_ALPHA);
    }
}

void PopupTip_FadeInButtonsFinish() {
  for (DWORD id : {POPUPSIGN_OK_ID, POPUPSIGN_DISABLE_ID})
    if (CSprite* p = SpriteOf(id)) {
      // At the end of the fade-in, alpha drawing is switched off so the buttons draw plain.
      p->SetAlphaValue(0);
      p->ClearDrawFlag(VISUAL_ALPHA);
    }
}

void PopupTip_RemoveArrows() {
  CDynamicMgr* pDyn = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  if (!pDyn) return;
  // Only arrows that have a logic are moved to fade-out.
  for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite())
    if (p->GetID() == POPUPARROW_SPRITE_ID && p->GetLogic()) p->GetLogic()->SetState(POPUPARROW_FADEOUT_START);
}

int PopupTipSignLogic(CDynamic* pObj) {
  CSprite* pSign = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  // Returns 1 in every case, including an object that is not a sprite or has no logic.
  if (!pSign || !pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  const DWORD dwNow = g_dwGameTime;
  switch (pLogic->GetState()) {
    case 0:
      pSign->SetX(POPUPSIGN_X);
      pSign->SetY(POPUPSIGN_START_Y);
      // The clip rect spans x 0..1023 and y 178..767.
      pSign->SetClipRect(0, kClipTop, 1023, 767);
      pSign->SetImage("GAME_POPUPS_SIGN", 1);
      v[kVarRemembered] = dwNow;
      pLogic->SetState(POPUPSIGN_SLIDE_START);
      break;
    case POPUPSIGN_SLIDE_START:
      SignSlide_Begin(pSign, v, kVarStartY, kWaitMs, kSlideMs);
      pLogic->SetState(POPUPSIGN_SLIDE);
      break;
    case POPUPSIGN_SLIDE:
      if (!SignSlide_Step(pSign, v, kVarStartY, POPUPSIGN_REST_Y, Sounds_PopupTipSignSlideIn,
                          Sounds_PopupTipSignSlideStop))
        break;
      // The buttons appear once the slide reports that it has landed, and the time is kept for the
      // deaf period.
      v[kVarRemembered] = dwNow;
      PopupTip_AddButtons(false);
      pLogic->SetState(POPUPSIGN_SHOWN);
      break;
    case POPUPSIGN_SHOWN:
      // For example, if the sign landed at 5000, input is ignored until 5650.
      if (dwNow >= v[kVarRemembered] + kDeafMs && PlayerDone()) pLogic->SetState(POPUPSIGN_CLOSE);
      break;
    case POPUPSIGN_CLOSE:
    // A close and an outside fade start share this set-up: arrows and buttons go at once, and the
    // sign fades over 500 ms.
    case POPUPSIGN_FADE_START:
      PopupTip_RemoveArrows();
      v[kVarStart] = dwNow;
      v[kVarEnd] = dwNow + kTipSignFadeOutMs;
      Sounds_PopupTipSignFadeOut();
      PopupTip_RemoveButtons();
      pLogic->SetState(POPUPSIGN_FADE);
      break;
    case POPUPSIGN_FADE: {
      // The fade-out runs from 0 to 255, and the buttons are given the same value.
      const int a = Scale(v[kVarStart], v[kVarEnd], 0, 255);
      pSign->SetAlphaValue(Alpha(a));
      pSign->SetDrawFlag(VISUAL_ALPHA);
      PopupTip_FadeButtons(a);
      if (dwNow < v[kVarEnd]) break;
      pLogic->SetState(POPUPSIGN_REMOVE);
      // On the frame the fade ends, the sign falls through and is removed at once.
      [[fallthrough]];
    }
    case POPUPSIGN_REMOVE:
      // This also runs on its own when the state is set straight to REMOVE, so the buttons and
      // arrows are removed here as well.
      g_dwLastTipTime = dwNow;
      pSign->Remove();
      PopupTip_RemoveButtons();
      PopupTip_RemoveArrows();
      break;
    case POPUPSIGN_BUTTONS_FADEIN_START:
      // Re-adds the buttons unseen; they fade in over 300 ms, after which the sign waits again
      // with a fresh 650 ms deaf period.
      PopupTip_AddButtons(true);
      v[kVarStart] = dwNow;
      v[kVarEnd] = dwNow + kButtonsFadeInMs;
      pLogic->SetState(POPUPSIGN_BUTTONS_FADEIN);
      break;
    case POPUPSIGN_BUTTONS_FADEIN:
      PopupTip_FadeButtons(Scale(v[kVarStart], v[kVarEnd], 255, 0));
      if (dwNow >= v[kVarEnd]) {
        PopupTip_FadeInButtonsFinish();
        v[kVarRemembered] = dwNow;
        pLogic->SetState(POPUPSIGN_SHOWN);
      }
      break;
    default:
      break;
  }
  return 1;
}

int PopupTipArrowLogic(CDynamic* pObj) {
  CSprite* pArrow = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pArrow || !pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  const DWORD dwNow = g_dwGameTime;
  switch (pLogic->GetState()) {
    case 0:
      // TipArrow_Begin is given the 450 ms wait and the state that follows it.
      TipArrow_Begin(pArrow, pLogic, kArrowFadeInAfterMs, POPUPARROW_FADEIN_START);
      break;
    case POPUPARROW_FADEIN_START:
      v[kVarStart] = dwNow;
      v[kVarEnd] = dwNow + kArrowFadeInMs;
      pLogic->SetState(POPUPARROW_FADEIN);
      break;
    case POPUPARROW_FADEIN:
      // The fade-in runs from 255 to 0, and alpha drawing stops once it ends.
      pArrow->SetAlphaValue(Alpha(Scale(v[kVarStart], v[kVarEnd], 255, 0)));
      if (dwNow >= v[kVarEnd]) {
        pArrow->ClearDrawFlag(VISUAL_ALPHA);
        pLogic->SetState(POPUPARROW_SHOWN);
      }
      break;
    case POPUPARROW_SHOWN:
      pArrow->UpdateAni();
      // Six pixels out along the arrow, six back, and so on.
      TipArrow_Bob(pArrow, pLogic, kArrowBobMs, kArrowBobSteps);
      break;
    case POPUPARROW_FADEOUT_START:
      v[kVarStart] = dwNow;
      v[kVarEnd] = dwNow + kArrowFadeOutMs;
      pLogic->SetState(POPUPARROW_FADEOUT);
      break;
    case POPUPARROW_FADEOUT:
      pArrow->SetAlphaValue(Alpha(Scale(v[kVarStart], v[kVarEnd], 0, 255)));
      pArrow->SetDrawFlag(VISUAL_ALPHA);
      // The arrow removes itself once it has fully faded.
      if (dwNow >= v[kVarEnd]) pArrow->Remove();
      break;
    default:
      break;
  }
  return 1;
}
