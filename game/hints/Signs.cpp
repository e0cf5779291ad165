/*
 * Builds the picture and buttons of the five level signs. Each sign starts from the board set's
 * empty image, copies it onto the working image the sign sprite shows, then draws a header,
 * talk-topic text and a footer over it, with extra perfect and timing lines on a passed level.
 * Buttons go onto the play screen's GUI through SignLinks(), and Sign_Create makes the sign of a
 * given kind for the manager.
 */
#include "game/hints/Signs.h"

#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/SignMgr.h"
#include "game/hints/TalkMgr.h"
#include "game/sim/LevelMgr.h"
#include "lib/font/ZepText.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "lib/std/ZepStringUtils.h"

namespace {

// Where things go on the board.
const RECT kTextBox = {59, 118, 478, 293};
// Box for the line beside the perfect mark; its right edge is pulled in by GetPerfectTextRect.
const RECT kPerfectTextBox = {84, 300, 325, 430};
// Box for the developer's timing line on the pass sign.
const RECT kDevTextBox = {59, 430, 478, 445};
// Top-left point of the header picture on the board; the footer and perfect mark points follow the
// same form.
const int kHeaderX = 337, kHeaderY = 60;
const int kFooterX = 335, kFooterY = 410;
const int kPerfectX = 335, kPerfectY = 377;
// The perfect mark's picture, and the space kept between it and its line.
const char kPerfectSet[] = "GAME_SIGNS_PERFECT";
const int kPerfectGap = 6;
// The button row: alone in the middle, or a pair either side of it.
const int kButtonMidX = 512, kButtonLeftX = 412, kButtonRightX = 612;
// The sign's font.
const char kFontName[] = "Comic";
// Base character width and height handed to the font; each text's own adjustment is added to the
// height only.
const int kFontSize64 = 1300;
const UINT kFontFlags = ZEPTEXT_CLIP;
// Button control flags: hilite on hover, with the hover sound.
const int kButtonFlags = 640;
// The rating stars of the rate sign.
const int kStarsX = 505, kStarsY = 467;

CImageMgr* SignImages() { return g_Trov.GetImageMgr(); }

// Null when there is no image manager or the set lacks that image; callers then skip the drawing.
CImage* ImageOf(const char* sSet, int n) { return SignImages() ? SignImages()->GetImage(sSet, n) : nullptr; }

// Appends to the text in sOut (nSize bytes), cut on a character boundary
// when it does not fit.
void Append(char* sOut, size_t nSize, const char* sText) {
  const size_t nLen = strlen(sOut);
  // Nothing is appended unless at least one byte is free besides the terminator; the copy gets
  // only the space left after the current text.
  if (nLen + 1 < nSize) Utils_CopyUTF8(sOut + nLen, sText, nSize - nLen);
}

}  // namespace

// ---------------------------------------------------------------------------
// The common board

int CSignBase::Init() {
  // Term is virtual, so a kind with its own Term (the rate sign) has its leftovers removed here
  // too.
  Term();
  return 1;
}

CImageSet* CSignBase::GetImageSet() const { return SignImages() ? SignImages()->GetImageSet(SIGN_BOARD_SET) : nullptr; }

CImage* CSignBase::GetImage() const {
  CImageSet* pSet = GetImageSet();
  return pSet ? pSet->GetImage(1) : nullptr;
}

int CSignBase::CleanImage() {
  CImageSet* pSet = GetImageSet();
  CImage* pEmpty = pSet ? pSet->GetImage(0) : nullptr;
  CImage* pWork = pSet ? pSet->GetImage(1) : nullptr;
  if (!pEmpty || !pWork) return 0;
  // Copying the empty board over the working image wipes the previous text, so a redraw after a
  // restore or screen change does not draw over old words.
  return Utils_CopyImage(pWork, pEmpty, true, true) ? 1 : 0;
}

int CSignBase::DrawImage() {
  CleanImage();
  DrawHeaderGraphic();
  return 1;
}

int CSignBase::DrawHeaderGraphic() {
  int n = GetType();
  // A passed tutorial level uses header 11 instead of the pass header; every other sign uses its
  // kind number as the header index.
  if (n == SIGN_PASS && g_LevelMgr.IsTutorialLevel()) n = 11;
  return DrawSourceImageToSign("GAME_SIGNS_HEADERS", n, kHeaderX, kHeaderY, false);
}

int CSignBase::DrawFooterGraphic(const char* sSet, int n) {
  return DrawSourceImageToSign(sSet, n, kFooterX, kFooterY, false);
}

int CSignBase::DrawTalkTopicText(const char* sTopic) {
  CTalkTopic* pTopic = g_TalkMgr.FindTopic(sTopic);
  if (!pTopic) return 0;
  CTalkItem* pItem = pTopic->GetNextItem();
  // Each draw takes the topic's next item, starting over at the first when the topic runs out.
  if (!pItem) pItem = pTopic->GetFirstItem();
  if (!pItem) return 0;
  if (!DrawTextToSign(pItem->GetString(), kTextBox, pItem->GetFontAdj())) return 0;
  // The person's mood follows the topic only when its text was actually drawn.
  g_Person.SetMood(pTopic->GetMood());
  return 1;
}

int CSignBase::DrawSourceImageToSign(const char* sSet, int n, int x, int y, bool bKeyed) {
  CImage* pWork = GetImage();
  CImage* pSource = ImageOf(sSet, n);
  if (!pWork || !pSource) return 0;
  // With bKeyed the source is drawn with transparency, used for the perfect mark; headers and
  // footers are drawn opaque.
  const bool bOk = bKeyed ? Utils_ImageToImageBlitTrans(pWork, pSource, x, y) : Utils_ImageToImageBlit(pWork, pSource, x, y);
  return bOk ? 1 : 0;
}

int CSignBase::DrawText(const char* sText, const RECT& rcBox, int nFontAdj, int nCharSpacing) {
  CImage* pWork = GetImage();
  if (!sText || !pWork) return 0;
  ZepFontInfo_struct font;
  GetFontInfo(font);
  font.nCharHeight64 += nFontAdj;
  // A copy is passed because the drawing call takes a non-const rectangle.
  RECT rc = rcBox;
  return Utils_DrawZepTextToImage(pWork, sText, &rc, &font, nCharSpacing) ? 1 : 0;
}

int CSignBase::DrawTextToSign(const char* sText, int nFontAdj) { return DrawText(sText, GetTextRect(), nFontAdj, 0); }

int CSignBase::DrawTextToSign(const char* sText, const RECT& rcBox, int nFontAdj) {
  // Text in a caller's box is drawn with character spacing 25; the default text box uses 0.
  return DrawText(sText, rcBox, nFontAdj, 25);
}

RECT CSignBase::GetTextRect() const { return kTextBox; }

void CSignBase::GetFontInfo(ZepFontInfo_struct& font) const {
  memset(&font, 0, sizeof(font));
  zep_strncpy(font.name, kFontName, sizeof(font.name));
  font.nCharWidth64 = kFontSize64;
  font.nCharHeight64 = kFontSize64;
  // White text with a black shadow one pixel down and right, at shadow alpha 228.
  font.dwColor = 0xFFFFFF;
  font.dwAlpha = 255;
  font.nShadowDx = 1;
  font.nShadowDy = 1;
  font.dwShadowColor = 0;
  font.dwShadowAlpha = 228;
  font.nFlags = kFontFlags;
}

void CSignBase::PlayFallSound() { Sounds_SignFallStart(); }

int CSignBase::AddGuiButton(int nID, int x, int y, const char* sSet, bool bDisabled) {
  CZepGuiMgr* pGui = SignLinks()->GetPlayGui();
  // Without a play screen GUI no button is made and 0 is returned; the sign still shows.
  if (!pGui || !g_pTrov) return 0;
  char sLogic[] = "SignButtonLogic";
  CZepGuiTrov32SpriteButtonCtrl* pCtrl = new CZepGuiTrov32SpriteButtonCtrl;
  // The control id and its command are both nID, so a click reaches CSignMgr::OnCommand with that
  // id. On any failure the control is deleted here.
  if (!pCtrl->Init(nID, x, y, SIGN_BUTTON_Z, nID, g_pTrov, sSet, sLogic, kButtonFlags) || !pGui->AddControl(pCtrl, true)) {
    Utils_LogTrace("CSignBase::AddGuiButton() - the button %i (%s) could not be made\n", nID, sSet ? sSet : "");
    delete pCtrl;
    return 0;
  }
  if (bDisabled) pCtrl->SetDisabled();
  return 1;
}

// ---------------------------------------------------------------------------
// The five kinds

int CSignIntro::AddGuiButtons() {
  return AddGuiButton(SIGNCMD_INTRO_CONTINUE, kButtonMidX, 0, "GAME_BUTTONS_CONTINUE", false);
}

int CSignIntro::DrawImage() {
  CSignBase::DrawImage();
  const bool bPride = g_LevelMgr.IsValleyPrideLevel();
  DrawTalkTopicText(bPride ? "IntroWinner" : "Intro");
  // The footer is the level's goal picture; the pride level uses 50 and a bonus level 51.
  int nFooter = g_LevelMgr.GetLevel();
  if (bPride)
    nFooter = 50;
  else if (g_LevelMgr.IsBonusLevel())
    nFooter = 51;
  DrawFooterGraphic("GAME_SIGNS_GOALS", nFooter);
  return 1;
}

int CSignFail::AddGuiButtons() {
  const int a = AddGuiButton(SIGNCMD_FAIL_RETRY, kButtonLeftX, 0, "GAME_BUTTONS_RETRY", false);
  const int b = AddGuiButton(SIGNCMD_FAIL_QUIT, kButtonRightX, 0, "GAME_BUTTONS_QUIT", false);
  // Both buttons are tried even when the first fails; 1 means both were added.
  return a && b;
}

int CSignFail::DrawImage() {
  CSignBase::DrawImage();
  DrawTalkTopicText("Fail");
  return 1;
}

void CSignFail::PlayFallSound() { Sounds_LevelFail(); }

bool CSignPass::IsPerfect() {
  // Perfect needs career play, a non-tutorial level, and a finish time no longer than the level's
  // expert time.
  return g_nPlayMode == LEVEL_MODE_CAREER && !g_LevelMgr.IsTutorialLevel() &&
         g_dwLevelTime <= g_LevelMgr.GetLevelExpertTimeInMillis();
}

int CSignPass::AddGuiButtons() {
  // A level picked on the globe that is not the last of its hood offers continue and globe side by
  // side; otherwise continue stands alone in the middle.
  if (SignLinks()->IsGlobeSelectLevel() && !g_LevelMgr.IsLastHoodLevel()) {
    const int a = AddGuiButton(SIGNCMD_PASS_CONTINUE, kButtonLeftX, 0, "GAME_BUTTONS_CONTINUE", false);
    const int b = AddGuiButton(SIGNCMD_PASS_GLOBE, kButtonRightX, 0, "GAME_BUTTONS_GLOBE", false);
    return a && b;
  }
  return AddGuiButton(SIGNCMD_PASS_CONTINUE, kButtonMidX, 0, "GAME_BUTTONS_CONTINUE", false);
}

int CSignPass::DrawImage() {
  CSignBase::DrawImage();
  if (g_nPlayMode == LEVEL_MODE_CAREER)
    DrawTalkTopicText(g_LevelMgr.IsValleyPrideLevel() ? "PassWinner" : "Pass");
  else if (g_nPlayMode == LEVEL_MODE_ENDLESS)
    DrawEndlessPassText();
  if (IsPerfect()) {
    CTalkItem* pItem = g_TalkMgr.FindTopicItem("LevelPerfect");
    if (!pItem) {
      DrawSourceImageToSign(kPerfectSet, 1, kPerfectX, kPerfectY, true);
      // With no LevelPerfect text the mark is drawn alone and the function returns 0 there, so the
      // developer timing line is skipped.
      return 0;
    }
    DrawPerfectMark(pItem->GetString(), pItem->GetFontAdj());
  }
  if (g_bDevMode) {
    char sLevel[64] = "", sLeft[64] = "", sLine[192];
    Utils_FormatTimeFromMS(sLevel, g_dwLevelTime);
    Utils_FormatTimeFromMS(sLeft, SignLinks()->GetLevelTimer());
    snprintf(sLine, sizeof(sLine), "completion time: %s (remaining: %s)", sLevel, sLeft);
    DrawTextToSign(sLine, kDevTextBox, -100);
  }
  return 1;
}

void CSignPass::PlayFallSound() { Sounds_LevelPass(); }

RECT CSignPass::GetPerfectTextRect() {
  RECT rc = kPerfectTextBox;
  if (CImage* pMark = ImageOf(kPerfectSet, 1)) {
    const int nMarkLeft = kPerfectX - pMark->GetWidth() / 2 - kPerfectGap;
    // The box ends at the mark's left edge less the gap, but only when that edge falls inside the
    // box. Example: a mark 40 wide gives 335 - 20 - 6 = 309, inside 84 to 325, so the box ends at
    // 309.
    if (nMarkLeft < rc.right && nMarkLeft > rc.left) rc.right = nMarkLeft;
  }
  return rc;
}

int CSignPass::DrawPerfectMark(const char* sLine, int nFontAdj) {
  const int nMark = DrawSourceImageToSign(kPerfectSet, 1, kPerfectX, kPerfectY, true);
  const int nLine = sLine ? DrawTextToSign(sLine, GetPerfectTextRect(), nFontAdj) : 0;
  return nMark && nLine;
}

void Sign_FormatEndlessTime(char* sOut, size_t nSize, DWORD dwMillis) {
  if (!sOut || nSize == 0) return;
  sOut[0] = 0;
  int h = 0, m = 0, s = 0;
  Utils_SplitTimeFromMs(dwMillis, &h, &m, &s);
  char sPart[127];
  if (h > 0) {
    // An hour part appears only for a nonzero hour count; exactly one uses the singular text.
    zifsprintf(sPart, h > 1 ? "ZPS_HOURS" : "ZPS_HOUR", h);
    Append(sOut, nSize, sPart);
  }
  // The comma goes in only when an hour part was written before it.
  if (strlen(sOut) > 1) Append(sOut, nSize, ", ");
  // Minutes and seconds always appear, singular only for exactly one, so zero reads as plural.
  // Example: 3605000 ms splits into 1 h, 0 min, 5 s.
  zifsprintf(sPart, m == 1 ? "ZPS_MINUTE" : "ZPS_MINUTES", m);
  Append(sOut, nSize, sPart);
  Append(sOut, nSize, " ");
  zifstrcpy(sPart, "ZPS_AND");
  Append(sOut, nSize, sPart);
  Append(sOut, nSize, " ");
  zifsprintf(sPart, s == 1 ? "ZPS_SECOND" : "ZPS_SECONDS", s);
  Append(sOut, nSize, sPart);
}

void Sign_FormatEndlessSentence(char* sOut, size_t nSize, DWORD dwMillis) {
  if (!sOut || nSize == 0) return;
  char sTime[128];
  Sign_FormatEndlessTime(sTime, sizeof(sTime), dwMillis);
  char sSentence[256];
  zifsprintf(sSentence, "ZPS_ENDLESS_LEVEL_TIME", sTime);
  // The sentence ends with one stop: the text's own, or ours.
  const size_t n = strlen(sSentence);
  // Checked at n greater than 0 so the last character is never the terminator, which strchr would
  // match.
  if (n > 0 && !strchr(".!?", sSentence[n - 1])) Append(sSentence, sizeof(sSentence), ".");
  Utils_CopyUTF8(sOut, sSentence, nSize);
}

int CSignPass::DrawEndlessPassText() {
  CTalkTopic* pTopic = g_TalkMgr.FindTopic("PassEndless");
  if (!pTopic) return 0;
  CTalkItem* pItem = pTopic->GetNextItem();
  if (!pItem) pItem = pTopic->GetFirstItem();
  if (!pItem) return 0;
  char sSentence[256];
  Sign_FormatEndlessSentence(sSentence, sizeof(sSentence), g_dwLevelTime);
  // The whole text is cut on a character boundary when it would not fit.
  char sWhole[512];
  Utils_CopyUTF8(sWhole, pItem->GetString(), sizeof(sWhole));
  // A blank line separates the topic's words from the time sentence.
  Append(sWhole, sizeof(sWhole), "\n\n");
  Append(sWhole, sizeof(sWhole), sSentence);
  return DrawTextToSign(sWhole, pItem->GetFontAdj());
}

int CSignGift::AddGuiButtons() {
  return AddGuiButton(SIGNCMD_GIFT_CONTINUE, kButtonMidX, 0, "GAME_BUTTONS_CONTINUE", false);
}

int CSignGift::DrawImage() {
  CSignBase::DrawImage();
  DrawTalkTopicText("Gift");
  DrawFooterGraphic("GAME_SIGNS_GIFTS", g_LevelMgr.GetCityID());
  return 1;
}

int CSignRate::Init() {
  if (!CSignBase::Init()) return 0;
  // Opening the rate sign resets the city's stored rating to 0 before the stars are shown.
  g_User.SetCityRating(g_LevelMgr.GetCityID(), 0);
  Unrate();
  if (CDynamicMgr* pDyn = g_Trov.GetDynamicMgr())
    pDyn->AddSprite(SIGN_RATING_SPRITE_ID, kStarsX, kStarsY, SIGN_RATING_Z, "SignRatingLogic", 0);
  return 1;
}

void CSignRate::Unrate() {
  // Removes the sprites with ids one below, at and one above the rating id, so no stars from an
  // earlier rating stay on screen.
  for (DWORD dwID = SIGN_RATING_SPRITE_ID - 1; dwID <= SIGN_RATING_SPRITE_ID + 1; dwID++) Utils_RemoveSpriteID(dwID, false);
}

void CSignRate::Term() {
  Unrate();
  // CSignBase::Term calls Clear as well, so Clear runs twice here.
  Clear();
  CSignBase::Term();
}

int CSignRate::AddGuiButtons() {
  return AddGuiButton(SIGNCMD_RATE_CONTINUE, kButtonMidX, 0, "GAME_BUTTONS_CONTINUE", false);
}

int CSignRate::DrawImage() {
  CSignBase::DrawImage();
  DrawTalkTopicText("Rate");
  DrawFooterGraphic("GAME_SIGNS_RATINGS", 1);
  return 1;
}

CSignBase* Sign_Create(int nKind) {
  switch (nKind) {
    case SIGN_INTRO: return new CSignIntro;
    case SIGN_FAIL: return new CSignFail;
    case SIGN_PASS: return new CSignPass;
    case SIGN_GIFT: return new CSignGift;
    case SIGN_RATE: return new CSignRate;
    // Any other kind gives null, which StartSign treats as a failed start.
    default: return nullptr;
  }
}
