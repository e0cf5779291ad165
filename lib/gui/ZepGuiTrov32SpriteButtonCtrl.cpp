/*
 * Runs sprite buttons. Each control creates a sprite through the engine's dynamic-object manager,
 * keeps only its brand, and looks the sprite up again on every use. The registered logic runs for
 * each sprite and reads the control back from the logic's user pointer. It keeps the sprite on the
 * control's centre and turns the control's fade flags into timed alpha changes. Term removes the
 * sprite and cuts that pointer before Clear forgets the brand, so the logic never reaches a
 * control that is gone.
 */
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"

// True until the logic is registered, either by the first Init that takes an image set or by
// ZepGui_AddSpriteButtonLogic.
bool CZepGuiTrov32SpriteButtonCtrl::bOneShot = true;

// Between the ends, the offset is scaled by the output span over the input span: from 0 to 10 onto
// 0..100 with value 3 gives 3*100/10 = 30. A falling range subtracts from outFrom, so truncation
// leans toward outFrom. A zero span never reaches the division, since every value then returns at
// one of the clamps.
int ZepGui_ScaleToRange(int nFrom, int nTo, int nOutFrom, int nOutTo, int nValue) {
  if (nValue <= nFrom) return nOutFrom;
  if (nValue >= nTo) return nOutTo;
  // Here from < value < to. 64-bit steps, so wide ranges do not overflow.
  long long nSpan = static_cast<long long>(nTo) - nFrom;
  long long nOffset = static_cast<long long>(nValue) - nFrom;
  if (nOutTo > nOutFrom) return static_cast<int>(nOutFrom + nOffset * (static_cast<long long>(nOutTo) - nOutFrom) / nSpan);
  return static_cast<int>(nOutFrom - nOffset * (static_cast<long long>(nOutFrom) - nOutTo) / nSpan);
}

// Nothing is done for an object marked for removal, or for a logic whose control link Term has
// cut. A new sprite goes straight to the steady state. Each steady tick recentres the sprite on
// the control and consumes one fade flag, fade-in first when both are set.
int ZepGui_SpriteButtonLogic(CDynamic* pObj) {
  if (!pObj || pObj->IsFlagSet(DYN_REMOVE)) return 1;
  CLogic* pLogic = pObj->GetLogic();
  CZepGuiCtrl* pCtrl = pLogic ? static_cast<CZepGuiCtrl*>(pLogic->m_pUser1) : nullptr;
  if (!pCtrl) return 1;
  const DWORD dwNow = CTrovObj::GetTime();
  DWORD* aVars = pLogic->m_aryVars;
  // The fade times are kept as unsigned milliseconds; the scale works on
  // them as the signed values the clock gives for its first 24 days.
  const int nStart = static_cast<int>(aVars[ZEPGUI_SBVAR_FADESTART]);
  const int nEnd = static_cast<int>(aVars[ZEPGUI_SBVAR_FADEEND]);
  const int nNow = static_cast<int>(dwNow);

  switch (pLogic->GetState()) {
    case ZEPGUI_SBSTATE_NEW:
      pLogic->SetState(ZEPGUI_SBSTATE_STEADY);
      // fall through
    case ZEPGUI_SBSTATE_STEADY:
      pObj->SetX(pCtrl->GetCenterX());
      pObj->SetY(pCtrl->GetCenterY());
      if (pCtrl->IsFlagSet(ZEPGUI_FLAG_FADEIN)) {
        pCtrl->ClearFlag(ZEPGUI_FLAG_FADEIN);
        pObj->SetDrawFlag(VISUAL_HIDDEN);
        aVars[ZEPGUI_SBVAR_FADESTART] = dwNow;
        // Example: a fade-in started at 1000 ms ends at 1650; at 1325 the alpha is 255 -
        // 325*255/650 = 128.
        aVars[ZEPGUI_SBVAR_FADEEND] = dwNow + ZEPGUI_FADEIN_MS;
        pLogic->SetState(ZEPGUI_SBSTATE_FADEIN);
      } else if (pCtrl->IsFlagSet(ZEPGUI_FLAG_FADEOUT)) {
        pCtrl->ClearFlag(ZEPGUI_FLAG_FADEOUT);
        // The start lies 250 ms ahead, so any tick before it gets alpha 0 from the scale's lower
        // clamp.
        aVars[ZEPGUI_SBVAR_FADESTART] = dwNow + ZEPGUI_FADEOUT_DELAY_MS;
        aVars[ZEPGUI_SBVAR_FADEEND] = dwNow + ZEPGUI_FADEOUT_END_MS;
        pLogic->SetState(ZEPGUI_SBSTATE_FADEOUT);
        pLogic->SetTimeDelay(ZEPGUI_FADEOUT_DELAY_MS);
      }
      break;
    case ZEPGUI_SBSTATE_FADEIN:
      if (dwNow >= aVars[ZEPGUI_SBVAR_FADEEND]) {
        // Shown too: when a stalled frame jumps past the whole fade, no
        // step in between has taken the hidden flag off.
        pObj->ClearDrawFlag(VISUAL_ALPHA | VISUAL_HIDDEN);
        pLogic->SetState(ZEPGUI_SBSTATE_STEADY);
      } else {
        pObj->SetDrawFlag(VISUAL_ALPHA);
        pObj->SetAlphaValue(static_cast<BYTE>(ZepGui_ScaleToRange(nStart, nEnd, 255, 0, nNow)));
        pObj->ClearDrawFlag(VISUAL_HIDDEN);
      }
      break;
    case ZEPGUI_SBSTATE_FADEOUT:
      if (dwNow >= aVars[ZEPGUI_SBVAR_FADEEND]) {
        // After the fade-out the sprite stays hidden and the done state does no further work.
        pCtrl->SetFlag(ZEPGUI_FLAG_REMOVE);
        pObj->SetDrawFlag(VISUAL_HIDDEN);
        pLogic->SetState(ZEPGUI_SBSTATE_DONE);
      } else {
        pObj->SetDrawFlag(VISUAL_ALPHA);
        pObj->SetAlphaValue(static_cast<BYTE>(ZepGui_ScaleToRange(nStart, nEnd, 0, 255, nNow)));
        pObj->ClearDrawFlag(VISUAL_HIDDEN);
      }
      break;
    default:
      break;
  }
  return 1;
}

// Only a successful registration clears bOneShot; after a failed call the first sprite button
// still tries itself.
bool ZepGui_AddSpriteButtonLogic(CTrov* pTrov) {
  CLogicMgr* pLogics = pTrov ? pTrov->GetLogicMgr() : nullptr;
  if (!pLogics || !pLogics->AddLogic(ZepGui_SpriteButtonLogic, ZEPGUI_SPRITEBUTTON_LOGIC_NAME, 0)) return false;
  CZepGuiTrov32SpriteButtonCtrl::bOneShot = false;
  return true;
}

// ---------------------------------------------------------------------------
// CZepGuiTrov32SpriteButtonCtrl

CZepGuiTrov32SpriteButtonCtrl::CZepGuiTrov32SpriteButtonCtrl()
    : m_pTrov(nullptr), m_pImageSet(nullptr), m_dwSpriteBrand(0) {}

CZepGuiTrov32SpriteButtonCtrl::~CZepGuiTrov32SpriteButtonCtrl() { CZepGuiTrov32SpriteButtonCtrl::Term(); }

CSprite* CZepGuiTrov32SpriteButtonCtrl::GetSprite() {
  // A zero brand means no sprite was made or the brand was cleared; an engine that is no longer
  // valid is not asked.
  if (!m_pTrov || !m_dwSpriteBrand || !m_pTrov->IsValid()) return nullptr;
  CDynamicMgr* pDynamics = m_pTrov->GetDynamicMgr();
  return pDynamics ? pDynamics->GetSpriteFromBrand(m_dwSpriteBrand) : nullptr;
}

void CZepGuiTrov32SpriteButtonCtrl::Term() {
  if (CSprite* pSprite = GetSprite()) {
    pSprite->Remove();
    // The sprite lives until the end of the engine's pass: its logic must
    // no longer reach this control.
    if (CLogic* pLogic = pSprite->GetLogic())
      if (pLogic->m_pUser1 == static_cast<CZepGuiCtrl*>(this)) pLogic->m_pUser1 = nullptr;
  }
  Clear();
}

// With the brand forgotten, GetSprite returns null, so a second Term leaves the sprite alone.
void CZepGuiTrov32SpriteButtonCtrl::Clear() {
  CZepGuiButtonCtrl::Clear();
  m_pTrov = nullptr;
  m_pImageSet = nullptr;
  m_dwSpriteBrand = 0;
}

// The control's rectangle is the first image's size centred on (x, y), the sprite sits at that
// same point, and the sprite takes the control's id. Without an engine, an image set or a sprite
// it returns false before the control stores the engine.
bool CZepGuiTrov32SpriteButtonCtrl::InitSprite(int nID, int x, int y, int z, int nCommand, CTrov* pTrov,
                                               CImageSet* pSet, const char* pLogicName, int nFlags) {
  int w, h;
  if (!pTrov || !ZepGui_GetFirstImageSize(pSet, &w, &h)) return false;
  CZepGuiButtonCtrl::Init(nID, ZepGui_CenteredRect(x, y, w, h), nCommand, 0, nFlags);
  CDynamicMgr* pDynamics = pTrov->GetDynamicMgr();
  CSprite* pSprite = pDynamics ? pDynamics->AddSprite(static_cast<DWORD>(nID), x, y, z, pLogicName, 0) : nullptr;
  if (!pSprite) return false;
  pSprite->SetImage(pSet);
  m_pTrov = pTrov;
  m_pImageSet = pSet;
  m_dwSpriteBrand = pSprite->GetBrand();
  if (CLogic* pLogic = pSprite->GetLogic()) pLogic->m_pUser1 = static_cast<CZepGuiCtrl*>(this);
  return true;
}

bool CZepGuiTrov32SpriteButtonCtrl::Init(int nID, int x, int y, int z, int nCommand, CTrov* pTrov, CImageSet* pSet,
                                         int nFlags) {
  int w, h;
  if (!pTrov || !ZepGui_GetFirstImageSize(pSet, &w, &h)) return false;
  // Engine and set are checked first, so a bad call does not use up the one-time registration.
  if (bOneShot) {
    bOneShot = false;
    if (CLogicMgr* pLogics = pTrov->GetLogicMgr())
      pLogics->AddLogic(ZepGui_SpriteButtonLogic, ZEPGUI_SPRITEBUTTON_LOGIC_NAME, 0);
  }
  return InitSprite(nID, x, y, z, nCommand, pTrov, pSet, ZEPGUI_SPRITEBUTTON_LOGIC_NAME, nFlags);
}

bool CZepGuiTrov32SpriteButtonCtrl::Init(int nID, int x, int y, int z, int nCommand, CTrov* pTrov,
                                         const char* pSetName, int nFlags) {
  if (!pTrov || !pSetName) return false;
  CImageMgr* pImages = pTrov->GetImageMgr();
  CImageSet* pSet = pImages ? pImages->GetImageSet(pSetName) : nullptr;
  if (!pSet) return false;
  return Init(nID, x, y, z, nCommand, pTrov, pSet, nFlags);
}

// The named logic is used as given; the one-time registration is skipped.
bool CZepGuiTrov32SpriteButtonCtrl::Init(int nID, int x, int y, int z, int nCommand, CTrov* pTrov,
                                         const char* pSetName, char* pLogicName, int nFlags) {
  if (!pTrov || !pSetName || !pLogicName) return false;
  CImageMgr* pImages = pTrov->GetImageMgr();
  CImageSet* pSet = pImages ? pImages->GetImageSet(pSetName) : nullptr;
  if (!pSet) return false;
  return InitSprite(nID, x, y, z, nCommand, pTrov, pSet, pLogicName, nFlags);
}

int CZepGuiTrov32SpriteButtonCtrl::GetFrame() { return ZepGui_ChooseFrame(this, IsPressed()); }

bool CZepGuiTrov32SpriteButtonCtrl::Draw() {
  // Without an image set, because the control was never initialised or was cleared, nothing is
  // drawn; the result is true either way.
  if (!m_pImageSet) return true;
  if (CSprite* pSprite = GetSprite()) pSprite->SetImage(m_pImageSet, GetFrame());
  return true;
}

bool CZepGuiTrov32SpriteButtonCtrl::PlayGuiSound(int nType) {
  return ZepGui_PlayButtonSound(this, m_pTrov, nType);
}
