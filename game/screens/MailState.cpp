/*
 * Shows a letter or a royalty check over the play screen as a pushed state. OpenLetter stores the
 * start point and the kind of letter, then pushes GAMESTATE_MAIL. Init builds a secondary engine
 * world tied to the main one plus a GUI manager, adds the dialog sprite run by MailDialogLogic,
 * and chooses the text. The logic moves through zoom, cover fade-in, reading with an OK button,
 * and fade-out. Commands and keys only ask for a step through s_nNewSubState, and the logic
 * applies the request on its next call. At the end it posts MAILCMD_CLOSED, whose handler pays the
 * letter's money and pops the state.
 */
#include "game/screens/MailState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/play/Bar.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/screens/MailMgr.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseSounds.h"
#include "lib/font/ZepText.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepStringUtils.h"
#include "platform/WinMessages.h"

namespace {

// kSubNone means no step is running or, for s_nNewSubState, that nothing has been asked for.
enum { kSubNone = 0, kSubZoom = 1, kSubFadeIn = 2, kSubRead = 3, kSubFadeOut = 4 };

// The dialog zooms to this point and the cover sprite appears there.
const int kCentreX = 512, kCentreY = 300;
const int kDialogZ = 2000, kCoverZ = 2005, kButtonZ = 2010;
const int kZoomFrames = 30;
const DWORD kZoomMs = 350, kFadeInMs = 500, kFadeOutMs = 500;
const DWORD kAfterZoomMs = 250, kAfterFadeInMs = 250, kAfterOkMs = 400;
const int kOkButtonDy = 82;
const int kButtonFlags = ZEPGUI_FLAG_FADEIN | ZEPGUI_FLAG_HILITEONHOVER;
// Limits the cover to this rectangle while it fades in; the clip is removed once fade-in ends.
const RECT kCoverClip = {229, 179, 782, 417};
const char* const kFallbackText = "You are doing a great job!";
const int kFallbackMoney = 100;

// The letter's sprites and the OK button live in this world, apart from the play sprites; OnUpdate
// draws it after the main world.
CTrov s_SecTrov;
CZepGuiMgr s_GuiMgr;
CMailItem s_MailItem;
int s_xStart = kCentreX, s_yStart = kCentreY;
bool s_bRoyaltyCheck = false;
// s_nCurSubState is the step running now; s_nNewSubState is a step asked for and taken up at the
// start of the dialog logic's next call.
int s_nCurSubState = kSubNone, s_nNewSubState = kSubNone;
bool s_bDoNextMail = false;
// The current step's times, on the game clock.
DWORD s_dwStart = 0, s_dwEnd = 0;
// The sprites are kept as brands and looked up when needed; 0 means there is none.
DWORD s_dwDialogBrand = 0, s_dwCoverBrand = 0;

// The name is built in one static buffer that each call overwrites, so a result must be used
// before the next call. Example: for a check and "COVER" it gives
// GAME_HOUSES_ICONS_ROYALTYCHECK_COVER.
const char* SetName(const char* sPart) {
  static char s_sName[64];
  snprintf(s_sName, sizeof(s_sName), "GAME_HOUSES_ICONS_%s_%s", s_bRoyaltyCheck ? "ROYALTYCHECK" : "MAIL", sPart);
  return s_sName;
}

// Image 0 of the cover set is the clean paper and image 1 is the one the text gets drawn on.
CImage* CoverImage(int n) {
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  CImageSet* pSet = pImages ? pImages->GetImageSet(SetName("COVER")) : nullptr;
  return pSet ? pSet->GetImage(n) : nullptr;
}

CDynamicMgr* SecDyn() { return s_SecTrov.IsValid() ? s_SecTrov.GetDynamicMgr() : nullptr; }

CSprite* CoverSprite() {
  CDynamicMgr* pDyn = SecDyn();
  return pDyn && s_dwCoverBrand ? pDyn->GetSpriteFromBrand(s_dwCoverBrand) : nullptr;
}

void RemoveCover() {
  // Reached from the dialog logic while the secondary world updates its objects. The cover goes
  // through RemoveDeferred, and its brand is cleared at once so CoverSprite gives null from then
  // on.
  if (CSprite* pCover = CoverSprite()) SecDyn()->RemoveDeferred(pCover);
  s_dwCoverBrand = 0;
}

bool Dialog_DrawMailTextToCoverImage() {
  CImage* pImage = CoverImage(1);
  if (!pImage) return false;
  ZepFontInfo_struct font;
  memset(&font, 0, sizeof(font));
  zep_strncpy(font.name, "MAIL", sizeof(font.name));
  font.nCharWidth64 = 0;
  // A check's base height is twice a letter's; the letter's FontAdj is added to either. Example: a
  // letter with FontAdj 50 gets 950.
  font.nCharHeight64 = (s_bRoyaltyCheck ? 1800 : 900) + s_MailItem.GetFontAdj();
  // Letters that carry money are written in black; the others get a different colour.
  font.dwColor = s_MailItem.GetMoney() != 0 ? 0x000000 : 0xC8050A;
  font.dwAlpha = 255;
  font.dwShadowColor = 0;
  font.dwShadowAlpha = 128;
  font.nFlags = s_bRoyaltyCheck ? 0x800 : 0x804;
  // The area of the cover image the text is laid out in differs between a check and a letter.
  RECT rc = s_bRoyaltyCheck ? RECT{31, 41, 532, 198} : RECT{31, 33, 532, 190};
  return Utils_DrawZepTextToImage(pImage, s_MailItem.GetString(), &rc, &font, 0);
}

bool Dialog_CleanCoverImage() {
  CImage* pWork = CoverImage(1);
  CImage* pClean = CoverImage(0);
  if (!pWork || !pClean) return false;
  // The clean paper is copied over the working image first, so drawing the text again never lays
  // it over older writing.
  Utils_CopyImage(pWork, pClean, true, true);
  return Dialog_DrawMailTextToCoverImage();
}

CZepGuiCtrl* Dialog_AddGuiButton(CSprite* pSprite, int nID, int dx, int dy, const char* sSet) {
  if (!pSprite) return nullptr;
  CZepGuiTrov32SpriteButtonCtrl* pCtrl = new CZepGuiTrov32SpriteButtonCtrl;
  // When the control cannot be made, it is deleted here and null returned. The letter then has no
  // button, but Enter and Escape still post MBCMD_OK.
  if (!pCtrl->Init(nID, pSprite->GetX() + dx, pSprite->GetY() + dy, kButtonZ, nID, &s_SecTrov, sSet, kButtonFlags) ||
      !s_GuiMgr.AddControl(pCtrl, true)) {
    Utils_LogTrace("CMailState - the button %i (%s) could not be made\n", nID, sSet);
    delete pCtrl;
    return nullptr;
  }
  return pCtrl;
}

void Dialog_RemoveGuiButton(int nID) { s_GuiMgr.RemoveControl(nID); }

void Dialog_FadeOutGuiButton(int nID) {
  if (CZepGuiCtrl* pCtrl = s_GuiMgr.GetControlFromID(nID)) pCtrl->SetFlag(ZEPGUI_FLAG_FADEOUT);
}

void Dialog_EndSubState(CSprite* pSprite) {
  // Only the zoom step has anything to undo when it ends: it clears the dialog's alpha drawing.
  if (s_nCurSubState == kSubZoom && pSprite) pSprite->ClearDrawFlag(VISUAL_ALPHA);
}

void Dialog_SetSubState_Zoom(CSprite* pSprite, CLogic* pLogic) {
  // The text is drawn onto the cover before the zoom starts, so the cover is ready when fade-in
  // adds it.
  Dialog_CleanCoverImage();
  s_dwStart = g_dwGameTime;
  s_dwEnd = g_dwGameTime + kZoomMs;
  // Taken from the sprite, which state 0 of the logic has just placed at s_xStart, s_yStart.
  s_xStart = pSprite->GetX();
  s_yStart = pSprite->GetY();
  pLogic->SetState(MAILLOGIC_ZOOM);
  HouseSounds_MailZoomIn();
}

void Dialog_SetSubState_FadeIn(CSprite* pSprite, CLogic* pLogic) {
  CDynamicMgr* pDyn = SecDyn();
  // The cover is added at the dialog's place, hidden, with an alpha value of 255. The fade-in step
  // then moves that value towards 0 and shows the cover.
  CSprite* pCover = pDyn ? pDyn->AddSprite(MAIL_COVER_SPRITE_ID, pSprite->GetX(), pSprite->GetY(), kCoverZ,
                                           "DoNothing", 0)
                         : nullptr;
  if (pCover) {
    s_dwCoverBrand = pCover->GetBrand();
    pCover->SetImage(SetName("COVER"), 1);
    pCover->SetClipRect(kCoverClip);
    pCover->SetAlphaValue(255);
    pCover->SetDrawFlag(VISUAL_ALPHA | VISUAL_HIDDEN);
  }
  s_dwStart = g_dwGameTime;
  s_dwEnd = g_dwGameTime + kFadeInMs;
  pLogic->SetState(MAILLOGIC_FADEIN);
  HouseSounds_MailCoverAppear();
}

void Dialog_SetSubState_Read(CSprite* pSprite, CLogic* pLogic) {
  Dialog_AddGuiButton(pSprite, MBCMD_OK, 0, kOkButtonDy, "GAME_BUTTONS_OK");
  HouseSounds_MailButtonAppear();
  pLogic->SetState(MAILLOGIC_READ);
}

void Dialog_SetSubState_FadeOut(CSprite* pSprite, CLogic* pLogic) {
  s_dwStart = g_dwGameTime;
  s_dwEnd = g_dwGameTime + kFadeOutMs;
  // The dialog begins alpha drawing here; the fade-out step then sets its value from Fade(0, 255)
  // on each call.
  pSprite->SetDrawFlag(VISUAL_ALPHA);
  pSprite->SetAlphaValue(255);
  pLogic->SetState(MAILLOGIC_FADEOUT);
  HouseSounds_MailFadeOut();
}

bool Dialog_SetSubState(CSprite* pSprite, int n) {
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  // Steps outside zoom..fade-out, or a sprite without a logic, are refused with false, and the
  // current step is then left as it is.
  if (!pLogic || n < kSubZoom || n > kSubFadeOut) return false;
  Dialog_EndSubState(pSprite);
  s_nCurSubState = n;
  switch (n) {
    case kSubZoom:
      Dialog_SetSubState_Zoom(pSprite, pLogic);
      break;
    case kSubFadeIn:
      Dialog_SetSubState_FadeIn(pSprite, pLogic);
      break;
    case kSubRead:
      Dialog_SetSubState_Read(pSprite, pLogic);
      break;
    // Only kSubFadeOut gets here, since the range was checked above.
    default:
      Dialog_SetSubState_FadeOut(pSprite, pLogic);
      break;
  }
  return true;
}

// Maps the game time between the current step's start and end onto the range nFrom..nTo.
BYTE Fade(int nFrom, int nTo) {
  return (BYTE)Utils_ScaleToRange((int)s_dwStart, (int)s_dwEnd, nFrom, nTo, (int)g_dwGameTime);
}

bool OpenLetter(int x, int y, bool bRoyalty) {
  // While the state manager holds a saved state, the letter is refused and the caller gets false.
  if (g_StateMgr.ExistSaveState()) {
    Utils_LogTrace("CMailState - the letter waits: another screen is up\n");
    return false;
  }
  s_xStart = x;
  s_yStart = y;
  s_bRoyaltyCheck = bRoyalty;
  // On success the state's Init runs with the start point and kind stored just above.
  if (g_StateMgr.PushState(GAMESTATE_MAIL, 0, nullptr, 0)) return true;
  Utils_LogTrace("CMailState - the letter screen cannot open\n");
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog sprite

int MailDialogLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 1;
  // A pending request is taken up first, so the switch below already sees the new logic state in
  // this same call.
  if (s_nNewSubState != kSubNone) {
    const int n = s_nNewSubState;
    s_nNewSubState = kSubNone;
    Dialog_SetSubState(pSprite, n);
  }
  // Read after any step change, so a step started just now is measured against its fresh end time.
  const bool bBefore = g_dwGameTime < s_dwEnd;
  switch (pLogic->GetState()) {
    // The first call puts the dialog at the start point on the first zoom image and starts the
    // zoom.
    case 0:
      pSprite->SetX(s_xStart);
      pSprite->SetY(s_yStart);
      pSprite->SetImage(SetName("ZOOM"), 1);
      Dialog_SetSubState(pSprite, kSubZoom);
      break;
    case MAILLOGIC_ZOOM:
      if (bBefore) {
        pSprite->SetX(Utils_ScaleToRange((int)s_dwStart, (int)s_dwEnd, s_xStart, kCentreX, (int)g_dwGameTime));
        pSprite->SetY(Utils_ScaleToRange((int)s_dwStart, (int)s_dwEnd, s_yStart, kCentreY, (int)g_dwGameTime));
        // The image moves from frame 1 to frame 30 while the position moves from the start point
        // to the centre.
        pSprite->SetImage(Utils_ScaleToRange((int)s_dwStart, (int)s_dwEnd, 1, kZoomFrames, (int)g_dwGameTime));
      } else {
        pSprite->SetX(kCentreX);
        pSprite->SetY(kCentreY);
        pSprite->SetImage(kZoomFrames);
        // Fade-in is only asked for here, so it begins on the call that follows the 250 ms delay.
        s_nNewSubState = kSubFadeIn;
        pLogic->SetTimeDelay(kAfterZoomMs);
      }
      break;
    case MAILLOGIC_FADEIN:
      if (CSprite* pCover = CoverSprite()) {
        if (bBefore) {
          pCover->SetAlphaValue(Fade(255, 0));
          pCover->ClearDrawFlag(VISUAL_HIDDEN);
        } else {
          // Once the cover is fully shown, the dialog under it is hidden and the cover alone
          // carries the letter.
          pSprite->SetDrawFlag(VISUAL_HIDDEN);
          pCover->SetClipRect((LONG)0x80000000, 0, 0, 0);  // no clip
          pCover->ClearDrawFlag(VISUAL_ALPHA | VISUAL_HIDDEN);
          pCover->SetAlphaValue(0);
          s_nNewSubState = kSubRead;
          pLogic->SetTimeDelay(kAfterFadeInMs);
        }
      } else {
        // Without a cover sprite (none could be added), the logic goes straight to reading.
        Dialog_SetSubState(pSprite, kSubRead);
      }
      break;
    case MAILLOGIC_FADEOUT: {
      CSprite* pCover = CoverSprite();
      if (bBefore) {
        const BYTE byAlpha = Fade(0, 255);
        pSprite->SetAlphaValue(byAlpha);
        if (pCover) {
          pCover->SetDrawFlag(VISUAL_ALPHA);
          pCover->SetAlphaValue(byAlpha);
        }
      } else {
        pSprite->SetDrawFlag(VISUAL_HIDDEN);
        Dialog_EndSubState(pSprite);
        s_nCurSubState = kSubNone;
        Dialog_RemoveGuiButton(MBCMD_OK);
        // Moves the logic to a state that none of the cases handles, so later calls do nothing.
        pLogic->SetState(11);
        // Posted, so closing runs after this logic has returned, outside the engine's update.
        PostMessage(g_hWnd, WM_COMMAND, MAILCMD_CLOSED, 0);
        RemoveCover();
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The state

bool CMailState::Do(int x, int y) { return OpenLetter(x, y, false); }

bool CMailState::DoRoyaltyCheck(int x, int y) {
  // Tested here too, so a check that is refused for this reason does not reach the statistics.
  if (g_StateMgr.ExistSaveState()) return false;
  g_GameStats.IncRoyaltyChecks();
  g_LevelStats.IncRoyaltyChecks();
  return OpenLetter(x, y, true);
}

const CMailItem& CMailState::GetShownLetter() { return s_MailItem; }
bool CMailState::IsRoyaltyCheck() { return s_bRoyaltyCheck; }
int CMailState::GetSubState() { return s_nCurSubState; }

CSprite* CMailState::GetSprite(int nID) {
  CDynamicMgr* pDyn = SecDyn();
  const DWORD dwBrand = nID == MAIL_DIALOG_SPRITE_ID ? s_dwDialogBrand : nID == MAIL_COVER_SPRITE_ID ? s_dwCoverBrand : 0;
  return pDyn && dwBrand ? pDyn->GetSpriteFromBrand(dwBrand) : nullptr;
}

BOOL CMailState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  if (!CBaseState::Init(dwID, nParam, pParam, dwFlags)) return 0;
  // The letter's world is built on the main one; when that fails, Init fails and the state does
  // not open.
  if (!g_pTrov || !s_SecTrov.InitAsSecondary(g_pTrov)) {
    Utils_LogTrace("CMailState::Init() - the letter's engine world cannot be made\n");
    return 0;
  }
  s_nCurSubState = s_nNewSubState = kSubNone;
  s_bDoNextMail = false;
  s_dwCoverBrand = 0;
  // Term before Init drops any GUI left over from an earlier letter.
  s_GuiMgr.Term();
  s_GuiMgr.Init(g_hWnd, nullptr);
  CSprite* pDialog = SecDyn() ? SecDyn()->AddSprite(MAIL_DIALOG_SPRITE_ID, kCentreX, kCentreY, kDialogZ,
                                                     "MailDialogLogic", 0)
                              : nullptr;
  if (!pDialog) {
    Utils_LogTrace("CMailState::Init() - the letter's sprite cannot be made\n");
    return 0;
  }
  s_dwDialogBrand = pDialog->GetBrand();
  // The play bar ignores the mouse while the letter is up; MAILCMD_CLOSED gives it back.
  if (g_Bar.IsInitialised()) g_Bar.SetIgnoreMouseEvents();

  if (s_bRoyaltyCheck) {
    // The amount is a multiple of 500. Example: a draw of 61 gives 30,500, written into the
    // localised check text.
    const int nAmount = Zep_GetRandom(40, 150) * 500;
    char sMoney[64];
    Utils_FormatMoneyString(sMoney, nAmount);
    char sText[256];
    zifsprintf(sText, "ZPS_ROYALTY_CHECK_TEXT", sMoney);
    s_MailItem.Init(sText, nAmount, 0, 9999, 0);
  } else if (CMailItem* pItem = g_MailMgr.GetRandomUnusedItemForLevel(g_nLevel)) {
    // Copy leaves the trigger behind. The use count rises on the manager's own letter, so IsUsed
    // keeps that letter from being chosen again and the count goes into the saved game.
    s_MailItem.Copy(*pItem);
    pItem->IncUseCount();
  } else {
    // Used when no letter fits the level: a fixed text with 100 money.
    s_MailItem.Init(kFallbackText, kFallbackMoney, 0, 9999, 0);
  }
  return 1;
}

void CMailState::Term() {
  s_GuiMgr.Term();
  // The OK button was made on s_SecTrov, so the GUI ends before that world does.
  s_SecTrov.Term();
  s_MailItem.Term();
  s_dwDialogBrand = s_dwCoverBrand = 0;
  CBaseState::Term();
  Clear();
}

void CMailState::Clear() {
  s_nCurSubState = s_nNewSubState = kSubNone;
  s_MailItem.Clear();
  s_GuiMgr.Clear();
  CBaseState::Clear();
}

BOOL CMailState::OnUpdate() {
  s_GuiMgr.Update();
  s_GuiMgr.Draw(false);
  // The main world is updated and drawn first, then the letter's world on top of it, and both are
  // shown with one swap. The letter's world draws only its dynamic objects.
  if (g_pTrov && g_pTrov->IsValid() && g_pTrov->IsDrawOK()) {
    g_pTrov->UpdateObjects(1);
    g_pTrov->DrawFixedObjects();
    g_pTrov->DrawDynamicObjects();
    if (s_SecTrov.IsValid()) {
      s_SecTrov.UpdateObjects(0);
      s_SecTrov.DrawDynamicObjects();
    }
    g_pTrov->FullSwap();
  }
  return 1;
}

BOOL CMailState::OnCommand(int, int nID, LPARAM) {
  switch (nID) {
    case MAILCMD_CLOSED: {
      // One more update draws the last frame before the state is popped.
      OnUpdate();
      if (g_Bar.IsInitialised()) g_Bar.ClearIgnoreMouseEvents();
      const int nMoney = s_MailItem.GetMoney();
      // Only positive money is paid, and it is posted, so the play screen takes it after the pop.
      if (nMoney > 0) PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_MAILMONEY, nMoney);
      g_StateMgr.PopState();
      return 1;
    }
    case MBCMD_OK: {
      // Only once, while the letter is read.
      if (s_nCurSubState != kSubRead || s_nNewSubState != kSubNone) return 1;
      CSprite* pDialog = SecDyn() ? SecDyn()->GetSpriteFromBrand(s_dwDialogBrand) : nullptr;
      Dialog_FadeOutGuiButton(MBCMD_OK);
      // Fade-out is asked for, and the dialog waits 400 ms before its next call so the button can
      // fade first.
      s_nNewSubState = kSubFadeOut;
      if (pDialog && pDialog->GetLogic()) pDialog->GetLogic()->SetTimeDelay(kAfterOkMs);
      return 1;
    }
    case MAILCMD_NEXT_LETTER: {
      CMailItem* pItem = nullptr;
      // The first press shows the first letter; later presses walk on with the manager's cursor.
      // Past the end, a bad click sounds and the shown letter stays.
      if (!s_bDoNextMail) {
        s_bDoNextMail = true;
        pItem = g_MailMgr.GetFirstItem();
      } else {
        pItem = g_MailMgr.GetNextItem();
      }
      if (pItem) {
        s_MailItem.Copy(*pItem);
        Sounds_Cheat();
      } else {
        Sounds_BadClick();
      }
      // The cover's writing is redrawn for whichever letter is now held.
      Dialog_CleanCoverImage();
      return 1;
    }
    default:
      return 0;
  }
}

BOOL CMailState::OnKeyDown(UINT nKey, LPARAM) {
  // Escape (27) and Enter (13) act as the OK button; Space (32) steps through the letters only in
  // dev mode.
  if (nKey == 27 || nKey == 13)
    PostMessage(g_hWnd, WM_COMMAND, MBCMD_OK, 0);
  else if (nKey == 32 && g_bDevMode)
    PostMessage(g_hWnd, WM_COMMAND, MAILCMD_NEXT_LETTER, 0);
  return 1;
}

BOOL CMailState::OnMouseMove(UINT nFlags, int x, int y) {
  s_GuiMgr.OnMouseMove((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CMailState::OnLButtonDown(UINT nFlags, int x, int y) {
  s_GuiMgr.OnLButtonDown((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CMailState::OnLButtonUp(UINT nFlags, int x, int y) {
  s_GuiMgr.OnLButtonUp((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CMailState::OnRePaint(bool bForce) {
  // The play screen is repainted underneath first.
  if (g_pPlayState) g_pPlayState->OnRePaint(bForce);
  // After a screen change or lost surfaces the game's pictures are made
  // anew: the letter's writing goes back onto its paper.
  if (s_nCurSubState != kSubNone) Dialog_CleanCoverImage();
  return 1;
}

BOOL CMailState::OnScreenChange() {
  if (!CBaseState::OnScreenChange()) return 0;
  Dialog_CleanCoverImage();
  return 1;
}

BOOL CMailState::OnRestore() {
  if (!CBaseState::OnRestore()) return 0;
  Dialog_CleanCoverImage();
  return 1;
}

// ---------------------------------------------------------------------------
// Joining the game

namespace {

CZepGameState* MakeMailState() { return new CMailState; }

// Ties the mail to the play code through g_PlayParts: game setup, the letter checks, showing a
// letter and the saved record all go through g_MailMgr or CMailState.
class CMailPlayPart : public CMailPart {
 public:
  // A new game: the letters of an earlier one (left over when that game
  // went on to the globe) do not carry into it.
  bool Init() override {
    g_MailMgr.Term();
    return g_MailMgr.Init();
  }
  void Term() override { g_MailMgr.Term(); }
  bool HasTriggeredLetter(int nLevel) override { return g_MailMgr.GetTriggeredItemForLevel(nLevel) != nullptr; }
  // Triggered letters count too, since the random picker tries them first.
  bool HasUnsentLetter(int nLevel) override { return g_MailMgr.GetRandomUnusedItemForLevel(nLevel) != nullptr; }
  void ShowLetter(int x, int y) override { CMailState::Do(x, y); }
  void ShowRoyaltyCheck(int x, int y) override { CMailState::DoRoyaltyCheck(x, y); }
  BYTE* Save(BYTE* p, const BYTE* pEnd) override { return g_MailMgr.Save(p, pEnd); }
  const BYTE* Load(const BYTE* p, const BYTE* pEnd) override { return g_MailMgr.Load(p, pEnd); }
};

CMailPlayPart s_Part;

}  // namespace

// Both the state maker and the logic name must be registered before a letter can open;
// Mail_Unregister clears both.
void Mail_Register() {
  CStateMgr::SetStateMaker(GAMESTATE_MAIL, MakeMailState);
  Logics_SetFunction("MailDialogLogic", MailDialogLogic);
}

void Mail_Unregister() {
  CStateMgr::SetStateMaker(GAMESTATE_MAIL, nullptr);
  Logics_SetFunction("MailDialogLogic", nullptr);
}

void Mail_InstallPlayPart() {
  // Installs the part only when no mail part is set, and uninstalling removes only this one.
  if (!g_PlayParts.pMail) g_PlayParts.pMail = &s_Part;
}

void Mail_UninstallPlayPart() {
  if (g_PlayParts.pMail == &s_Part) g_PlayParts.pMail = nullptr;
}
