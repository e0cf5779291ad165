/*
 * Makes the score's screen effects. These are a number whose digits spin into new values, pictures
 * and numbers that fade in and float up, pictures that fade out while sliding to a point, and
 * sparkle splashes over a rectangle. Each effect is a sprite made through the dynamic manager. Its
 * logic reads its start and end game times and its coordinates from logic words that the Score_Add
 * functions set just after making it. The floating items share AddItem and FloatRunning, which
 * keep them hidden until the start time and remove them at the end time. A number's multi-sprite
 * owns a text buffer shared with its digit sprites, runs their logics itself and frees the buffer
 * when it is deleted.
 */
#include "game/hints/ScoreEffects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/MultiSprite.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "lib/std/ZepRand.h"

namespace {

// kShown is the running state of the number and the floating items; every logic here begins in
// state 0.
const DWORD kShown = 15;
const DWORD kFadeInMs = 300;
const int kTextSize = 32;
// Logic words of the number and the floating items.
enum { kVarX0 = 1, kVarX1 = 2, kVarY0 = 3, kVarY1 = 4, kVarPhase = 5, kVarShown = 28, kVarScoreEnd = 67 };

int ScoreScale(DWORD t0, DWORD t1, int a, int b) {
  return int(Utils_ScaleToRange(int64_t(t0), int64_t(t1), int64_t(a), int64_t(b), int64_t(g_dwGameTime)));
}

// The value is clamped before the BYTE cast, so 300 gives 255 and -5 gives 0 instead of wrapping.
BYTE Alpha(int n) { return BYTE(n < 0 ? 0 : n > 255 ? 255 : n); }

void FormatValue(char* s, int nValue, int nDigits) {
  char sFormat[16];
  // Builds a zero-padded format with its width clamped to 0..24. Six digits make "%06i", so 42
  // prints as 000042. The output is cut at kTextSize - 1 characters.
  snprintf(sFormat, sizeof(sFormat), "%%0%ii", nDigits < 0 ? 0 : nDigits > 24 ? 24 : nDigits);
  snprintf(s, kTextSize, sFormat, nValue);
}

CSprite* AddItem(int x, int y, int z, const char* sLogic, const char* sSetName, int nImage, DWORD dwStart,
                 DWORD dwEnd) {
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  // The sprite is made hidden, with its start time in SCORE_VAR_START and its end time in
  // kVarScoreEnd; FloatRunning shows it at the start time. A sprite with no logic is removed,
  // since those words are needed.
  CSprite* pSprite = pDyn ? pDyn->AddSprite(SCORE_ITEM_ID, x, y, z, sLogic, 0) : nullptr;
  if (!pSprite) return nullptr;
  if (!pSprite->GetLogic()) {
    pSprite->Remove();
    return nullptr;
  }
  pSprite->SetDrawFlag(VISUAL_HIDDEN);
  if (sSetName) pSprite->SetImage(sSetName, nImage);
  pSprite->GetLogic()->m_aryVars[SCORE_VAR_START] = dwStart;
  pSprite->GetLogic()->m_aryVars[kVarScoreEnd] = dwEnd;
  return pSprite;
}

// Common part of both floating items: false while it waits or once gone.
bool FloatRunning(CDynamic* pObj, CLogic* pLogic) {
  // The first run only moves to kShown and turns off hit testing, so nothing is drawn before the
  // second run.
  if (pLogic->GetState() == 0) {
    pLogic->SetState(kShown);
    pObj->SetFlag(DYN_NOHITTEST);
    return false;
  }
  // Until the start time the item stays hidden. From then on it is drawn with alpha, and at or
  // after the end time it removes itself. So the result is true only for times from the start up
  // to, but not including, the end.
  if (pLogic->GetState() != kShown || g_dwGameTime < pLogic->m_aryVars[SCORE_VAR_START]) return false;
  pObj->SetDrawFlag(VISUAL_ALPHA);
  pObj->ClearDrawFlag(VISUAL_HIDDEN);
  if (g_dwGameTime >= pLogic->m_aryVars[kVarScoreEnd]) {
    pObj->Remove();
    return false;
  }
  return true;
}

CSprite* AddSplash(int x, int y, const char* sSetName) {
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  CSprite* pSprite = pDyn ? pDyn->AddSprite(SCORE_SPLASH_ID, x, y, SCORE_SPLASH_Z, "AniAlphaForwardLogic", 0) : nullptr;
  if (!pSprite) return nullptr;
  pSprite->SetImage(sSetName);
  pSprite->SetAni("GAME_FORWARD50", 0);
  return pSprite;
}

void RandomSplash(const RECT& rect, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay, const char* sSetName) {
  for (int i = 0; i < nCount; i++) {
    const int x = Zep_GetRandom(int(rect.left), int(rect.right));
    const int y = Zep_GetRandom(int(rect.top), int(rect.bottom));
    // A sprite that fails is skipped, so fewer than nCount sparkles may be made.
    CSprite* pSprite = AddSplash(x, y, sSetName);
    if (!pSprite || !pSprite->GetLogic()) continue;
    // The sparkle starts when its delay is over, so its whole play is seen.
    pSprite->SetDrawFlag(VISUAL_HIDDEN);
    pSprite->GetLogic()->SetTimeDelay(DWORD(Zep_GetRandom(int(dwMinDelay), int(dwMaxDelay))));
  }
}

}  // namespace

int ScoreNumberLogic(CDynamic* pObj) {
  CMultiSprite* pNumber = dynamic_cast<CMultiSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pNumber || !pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  // The first run sets DYN_CALLONDELETE, which brings this call when the sprite is deleted. The
  // text buffer the digits share is freed here, once.
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    delete[] static_cast<char*>(pLogic->m_pUser1);
    pLogic->m_pUser1 = nullptr;
    return 1;
  }
  if (pLogic->GetState() == 0) {
    pLogic->SetState(kShown);
    pObj->SetFlag(DYN_NOHITTEST | DYN_CALLONDELETE);
    // kVarShown remembers the value that was laid out, so a later change in SCORE_VAR_VALUE is
    // noticed below.
    v[kVarShown] = v[SCORE_VAR_VALUE];
    // A zeroed kTextSize-byte buffer, owned by the number and pointed to by each digit's m_pUser1.
    char* s = new char[kTextSize]();
    pLogic->m_pUser1 = s;
    FormatValue(s, int(v[SCORE_VAR_VALUE]), int(v[SCORE_VAR_COUNT]));
    const int nLen = int(strlen(s));
    for (int i = 0; i < nLen; i++) {
      // The digits are centred on the number's x. With a step of 20, three digits and x at 100,
      // they stand at 80, 100 and 120.
      const int x = pObj->GetX() + SCORE_DIGIT_STEP / 2 - nLen * SCORE_DIGIT_STEP / 2 + SCORE_DIGIT_STEP * i;
      CSprite* pDigit = pNumber->AddSprite(SCORE_DIGIT_ID, x, pObj->GetY(), 1000, "ScoreDigitLogic", 0);
      if (!pDigit || !pDigit->GetLogic()) continue;
      // Each digit keeps its character code and its place in the text.
      pDigit->GetLogic()->m_aryVars[SCORE_VAR_DIGIT] = DWORD(BYTE(s[i]));
      pDigit->GetLogic()->m_aryVars[SCORE_VAR_INDEX] = DWORD(i);
      pDigit->GetLogic()->m_pUser1 = s;
    }
  }
  if (pLogic->GetState() != kShown || !pLogic->m_pUser1) return 1;
  char* s = static_cast<char*>(pLogic->m_pUser1);
  // Only the digit sprites made on the first run exist. A digit whose index lies past the new text
  // gets code 0.
  if (v[SCORE_VAR_VALUE] != v[kVarShown]) {
    v[kVarShown] = v[SCORE_VAR_VALUE];
    FormatValue(s, int(v[SCORE_VAR_VALUE]), int(v[SCORE_VAR_COUNT]));
    const int nLen = int(strlen(s));
    // From the first digit that changes on, every digit spins, 150 ms after
    // the one before it.
    bool bChanged = false;
    DWORD n = 0;
    for (CSprite* pDigit = pNumber->GetFirstSprite(); pDigit; pDigit = pNumber->GetNextSprite()) {
      CLogic* pDigitLogic = pDigit->GetLogic();
      if (!pDigitLogic) continue;
      const int i = int(pDigitLogic->m_aryVars[SCORE_VAR_INDEX]);
      const DWORD c = (i >= 0 && i < nLen) ? DWORD(BYTE(s[i])) : 0;
      if (!bChanged && pDigitLogic->m_aryVars[SCORE_VAR_DIGIT] == c) continue;
      bChanged = true;
      // n counts the digits set spinning. When the sprites come in index order, 0199 turning to
      // 0200 leaves index 0 alone, starts index 1 at once, index 2 after 150 ms and index 3 after
      // 300 ms.
      pDigitLogic->m_aryVars[SCORE_VAR_START] = g_dwGameTime + n++ * 150;
      pDigitLogic->m_aryVars[SCORE_VAR_DIGIT] = c;
      pDigitLogic->SetState(SCORE_DIGIT_WAIT);
    }
  }
  // The number runs its digits' logics itself every frame, after any restarts set above.
  pNumber->UpdateSpriteLogics();
  return 1;
}

int ScoreDigitLogic(CDynamic* pObj) {
  CSprite* pDigit = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pDigit || !pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case 0:
      pObj->SetFlag(DYN_NOHITTEST);
      pLogic->SetState(SCORE_DIGIT_IDLE);
      v[kVarShown] = v[SCORE_VAR_DIGIT];
      break;
    case SCORE_DIGIT_WAIT:
      if (g_dwGameTime >= v[SCORE_VAR_START]) {
        pDigit->SetAni("GAME_LETTERSPIN", 0);
        pLogic->SetState(SCORE_DIGIT_SPIN);
      }
      break;
    case SCORE_DIGIT_SPIN:
      pDigit->UpdateAni();
      if (pDigit->GetImageIndex() != 15 && pDigit->IsAniFinished()) pLogic->SetState(SCORE_DIGIT_IDLE);
      break;
    default:
      break;
  }
  return 1;
}

int ScoreAlphaOutLogic(CDynamic* pObj) {
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pLogic || !FloatRunning(pObj, pLogic)) return 1;
  DWORD* v = pLogic->m_aryVars;
  // The item fades in over its first 300 ms in place, then rises from Y0 to Y1 while fading out
  // until the end. With a start of 1000 and an end of 2000, it fades in until 1300 and rises from
  // 1300 to 2000.
  const DWORD dwFadeInEnd = v[SCORE_VAR_START] + kFadeInMs;
  if (v[kVarPhase] == 0) {
    pObj->SetAlphaValue(Alpha(ScoreScale(v[SCORE_VAR_START], dwFadeInEnd, 255, 0)));
    // kVarPhase moves to 1 once the fade-in time has passed, and it never goes back.
    if (g_dwGameTime >= dwFadeInEnd) v[kVarPhase] = 1;
  } else {
    pObj->SetAlphaValue(Alpha(ScoreScale(dwFadeInEnd, v[kVarScoreEnd], 0, 255)));
    pObj->SetY(ScoreScale(dwFadeInEnd, v[kVarScoreEnd], int(v[kVarY0]), int(v[kVarY1])));
  }
  return 1;
}

int ScoreAlphaDestLogic(CDynamic* pObj) {
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pLogic || !FloatRunning(pObj, pLogic)) return 1;
  DWORD* v = pLogic->m_aryVars;
  // Alpha, x and y all follow the whole span from start to end, with no fade-in.
  pObj->SetAlphaValue(Alpha(ScoreScale(v[SCORE_VAR_START], v[kVarScoreEnd], 0, 255)));
  pObj->SetX(ScoreScale(v[SCORE_VAR_START], v[kVarScoreEnd], int(v[kVarX0]), int(v[kVarX1])));
  pObj->SetY(ScoreScale(v[SCORE_VAR_START], v[kVarScoreEnd], int(v[kVarY0]), int(v[kVarY1])));
  return 1;
}

int Score_AddAlphaUpItem(int x, int y, int z, const char* sSetName, int nImage, int yEnd, DWORD dwStart, DWORD dwEnd) {
  CSprite* pSprite = AddItem(x, y, z, "ScoreAlphaOutLogic", sSetName, nImage, dwStart, dwEnd);
  // Returns 0 when the sprite or its logic could not be made.
  if (!pSprite) return 0;
  pSprite->GetLogic()->m_aryVars[kVarY0] = DWORD(y);
  pSprite->GetLogic()->m_aryVars[kVarY1] = DWORD(yEnd);
  return 1;
}

int Score_AddAlphaDestItem(int x, int y, int z, const char* sSetName, int nImage, int xEnd, int yEnd, DWORD dwStart,
                           DWORD dwEnd) {
  CSprite* pSprite = AddItem(x, y, z, "ScoreAlphaDestLogic", sSetName, nImage, dwStart, dwEnd);
  if (!pSprite) return 0;
  DWORD* v = pSprite->GetLogic()->m_aryVars;
  v[kVarX0] = DWORD(x);
  v[kVarX1] = DWORD(xEnd);
  v[kVarY0] = DWORD(y);
  v[kVarY1] = DWORD(yEnd);
  return 1;
}

int Score_AddAlphaUpNumber(int x, int y, int z, const char* sSetName, int nValue, int yEnd, DWORD dwStart,
                           DWORD dwEnd, bool bMoney) {
  CImageMgr* pImages = g_Trov.GetImageMgr();
  CImageSet* pSet = (pImages && sSetName) ? pImages->GetImageSet(sSetName) : nullptr;
  CImage* pFirst = pSet ? pSet->GetFirstImage() : nullptr;
  // The first picture's width is used to place the text; without that picture nothing is made.
  if (!pFirst) return 0;
  char s[kTextSize];
  // llabs on a long long keeps INT_MIN from overflowing. No minus sign is written, so without
  // bMoney a negative value shows as its absolute value.
  const long long nAbs = llabs((long long)nValue);
  snprintf(s, sizeof(s), bMoney ? "$%lld" : "%lld", nAbs);
  const int nLen = int(strlen(s));
  // The text is centred on x using the first picture's width. With width 10, the text "$25" and x
  // at 100, it starts at 100 + 5 - 15 = 90. Each later picture stands one pixel past the width of
  // the one before it.
  int xPos = x + pFirst->GetWidth() / 2 - pFirst->GetWidth() * nLen / 2;
  for (int i = 0; i < nLen; i++) {
    // The '$' uses image 12, or image 13 for a negative value; a digit uses the image of its own
    // number.
    const int nIndex = s[i] == '$' ? (nValue < 0 ? 13 : 12) : s[i] - '0';
    CImage* pImage = pSet->GetImage(nIndex);
    // A missing picture is skipped without moving xPos.
    if (!pImage) continue;
    Score_AddAlphaUpItem(xPos, y, z, sSetName, nIndex, yEnd, dwStart, dwEnd);
    xPos += pImage->GetWidth() + 1;
  }
  // Returns 1 even when some pictures or items were not made.
  return 1;
}

void Score_AddRectangleSplash(const RECT& rect, int nRows, int nColumns) {
  // Nothing is made for fewer than one row or one column.
  if (nRows < 1 || nColumns < 1) return;
  const int nWidth = rect.right - rect.left + 1, nHeight = rect.bottom - rect.top + 1;
  // With several columns, the last one lands on rect.right. Left 0, right 99 and three columns
  // give a width of 100, dx of 50 and x at 0, 50 and 99. A single column is centred, at 50. Rows
  // are placed the same way.
  const int dx = nColumns == 1 ? nWidth / nColumns : nWidth / (nColumns - 1);
  const int dy = nRows == 1 ? nHeight / nRows : nHeight / (nRows - 1);
  for (int r = 0; r < nRows; r++) {
    const int y = nRows == 1 ? rect.top + nHeight / 2 : r == nRows - 1 ? int(rect.bottom) : rect.top + r * dy;
    for (int c = 0; c < nColumns; c++) {
      const int x =
          nColumns == 1 ? rect.left + nWidth / 2 : c == nColumns - 1 ? int(rect.right) : rect.left + c * dx;
      // These splashes are not hidden and get no delay, unlike those made by RandomSplash.
      Utils_UpdateSpriteLogicFunction(AddSplash(x, y, "GAME_SPLASH"));
    }
  }
}

void Score_AddRandomRectangleSplash(const RECT& rect, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay) {
  RandomSplash(rect, nCount, dwMinDelay, dwMaxDelay, "GAME_SPLASH");
}

void Score_AddRandomRectangleSplash_Green(const RECT& rect, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay) {
  RandomSplash(rect, nCount, dwMinDelay, dwMaxDelay, "GAME_SPLASH_GREEN");
}
