/*
 * Three sprite logics drive the logo's pieces. On its first call (logic state 0), each one places
 * its sprite, picks its image set and moves to the running state. Each later call changes the
 * image, and every call sets the delay before the next one. The star keeps its image and delay in
 * file-level variables that its state 0 resets, so those values are shared by every sprite that
 * runs this logic.
 */
#include "game/screens/LogoLogics.h"

#include "engine/core/Dynamic.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "lib/std/ZepRand.h"

namespace {

// The logics' working state.
const DWORD kStateRun = 15;

int s_nStarImage = 0;
int s_nStarCount = 0;
int s_nStarDelay = 0;

}  // namespace

int LogoBallLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  switch (pLogic->GetState()) {
    case 0:
      pSprite->SetX(609);
      pSprite->SetY(398);
      pSprite->SetImage("LOGO_BALL", 5);
      pLogic->SetState(kStateRun);
      break;
    case kStateRun: {
      const int nShown = pSprite->GetImageNum();
      int nImage = Zep_GetRandom(1, 4);
      // At most two redraws, so a repeat of the shown image is less likely but still possible
      // after the third draw.
      for (int i = 0; i < 2 && nImage == nShown; i++) nImage = Zep_GetRandom(1, 4);
      pSprite->SetImage(nImage);
      break;
    }
    default:
      break;
  }
  pLogic->SetTimeDelay(20);
  return 1;
}

int LogoStarLogic(CDynamic* pObj) {
  // From each image the next: 0 -> 2 -> 1 -> 3 -> 0.
  static const int s_aryNext[4] = {2, 3, 1, 0};
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  switch (pLogic->GetState()) {
    case 0:
      s_nStarDelay = 0;
      s_nStarCount = 0;
      s_nStarImage = 0;
      pSprite->SetX(392);
      pSprite->SetY(285);
      pSprite->SetImage("LOGO_STAR", 0);
      pLogic->SetState(kStateRun);
      break;
    case kStateRun:
      s_nStarDelay++;
      s_nStarCount++;
      // The mask keeps the index inside the four-entry table. Example: from 0 the table gives 2,
      // then 1, then 3, then 0 again.
      s_nStarImage = s_aryNext[s_nStarImage & 3];
      pSprite->SetImage(s_nStarImage);
      break;
    default:
      break;
  }
  // The delay is 0 right after placing and then grows by one each call (1, 2, 3 ms...), so the
  // twinkle slows the longer it runs.
  pLogic->SetTimeDelay((DWORD)s_nStarDelay);
  return 1;
}

int LogoUrlLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  switch (pLogic->GetState()) {
    case 0:
      pSprite->SetX(512);
      pSprite->SetY(516);
      pSprite->SetImage("LOGO_URL", 1);
      pLogic->SetState(kStateRun);
      break;
    case kStateRun: {
      int nFirst = 0, nLast = 0;
      // Stops on the last image of the range; when the range cannot be read the image stays as it
      // is.
      if (pSprite->GetImageRange(nFirst, nLast) && pSprite->GetImageNum() < nLast) pSprite->IncImage();
      break;
    }
    default:
      break;
  }
  pLogic->SetTimeDelay(80);
  return 1;
}

int LogoStar_GetDelay() { return s_nStarDelay; }
int LogoStar_GetImage() { return s_nStarImage; }
