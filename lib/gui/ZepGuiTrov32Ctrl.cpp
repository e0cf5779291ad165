/*
 * Provides engine-drawn versions of the push button, radio and slider. Each one takes its size
 * from the first image of an image set and draws by handing the engine a tile in every Draw. The
 * unlit slider instead keeps a sprite, which it finds again by its brand. The button and radio
 * pick their frame through ZepGui_ChooseFrame from the pressed or on state, the hilite, the
 * flashing phase and the disabled flag. The button and radio play their sounds by name through the
 * engine's sound manager; the slider plays none.
 */
#include "lib/gui/ZepGuiTrov32Ctrl.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"

// The rectangle is inclusive. w=5 at x=10 gives left 8 and right 12, which is five pixels centred
// on 10. w=4 gives 8 to 11, so the centre falls half a pixel right of x.
RECT ZepGui_CenteredRect(int x, int y, int w, int h) {
  RECT rc;
  rc.left = x - w / 2;
  rc.top = y - h / 2;
  rc.right = rc.left + w - 1;
  rc.bottom = rc.top + h - 1;
  return rc;
}

bool ZepGui_GetFirstImageSize(CImageSet* pSet, int* pWidth, int* pHeight) {
  CImage* pImage = pSet ? pSet->GetFirstImage() : nullptr;
  // On a null or empty set the outputs are left unwritten.
  if (!pImage) return false;
  *pWidth = pImage->GetWidth();
  *pHeight = pImage->GetHeight();
  return true;
}

bool ZepGui_PlayEngineSound(CTrov* pTrov, const char* pName) {
  CSoundMgr* pSounds = pTrov ? pTrov->GetSoundMgr() : nullptr;
  if (!pSounds) return false;
  // The result of PlaySound is not consulted; true means only that a sound manager was there.
  pSounds->PlaySound(pName);
  return true;
}

int ZepGui_ChooseFrame(CZepGuiCtrl* pCtrl, bool bPressedOrOn) {
  int nFrame;
  if (bPressedOrOn) {
    nFrame = ZEPGUI_FRAME_PRESSED;
    // Showing the pressed or on frame also stops any flashing.
    pCtrl->ClearFlashing();
  } else {
    nFrame = pCtrl->IsHilited() || pCtrl->IsFlashingHilite() ? ZEPGUI_FRAME_HILITED : ZEPGUI_FRAME_NORMAL;
  }
  // Disabled overrides every other frame, including pressed.
  if (pCtrl->IsDisabled()) nFrame = ZEPGUI_FRAME_DISABLED;
  return nFrame;
}

bool ZepGui_PlayButtonSound(CZepGuiCtrl* pCtrl, CTrov* pTrov, int nType) {
  if (!pTrov) return false;
  // Any type other than hover plays the click. Hover plays only with flag 0x200. The answer is
  // true whenever pTrov is given, even when nothing played.
  if (nType != ZEPGUI_SOUND_HOVER)
    ZepGui_PlayEngineSound(pTrov, ZEPGUI_SOUND_NAME_CLICK);
  else if (pCtrl->IsFlagSet(ZEPGUI_FLAG_KEEPHILITE))
    ZepGui_PlayEngineSound(pTrov, ZEPGUI_SOUND_NAME_HOVER);
  return true;
}

namespace {

// pTrov must be non-null; both Init overloads check it first.
CImageSet* FindSet(CTrov* pTrov, const char* pSetName) {
  CImageMgr* pImages = pTrov->GetImageMgr();
  return pImages ? pImages->GetImageSet(pSetName) : nullptr;
}

void AddTile(CTrov* pTrov, int x, int y, CImageSet* pSet, int nFrame) {
  CFixedMgr* pFixed = pTrov->GetFixedMgr();
  // The tile is added anew on each Draw. Without a fixed manager nothing is drawn and no error is
  // reported.
  if (pFixed) pFixed->AddTile(x, y, pSet, static_cast<DWORD>(nFrame), 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// CZepGuiTrov32ButtonCtrl

CZepGuiTrov32ButtonCtrl::CZepGuiTrov32ButtonCtrl() : m_pTrov(nullptr), m_pImageSet(nullptr) {}

CZepGuiTrov32ButtonCtrl::~CZepGuiTrov32ButtonCtrl() { CZepGuiTrov32ButtonCtrl::Term(); }

void CZepGuiTrov32ButtonCtrl::Term() { Clear(); }

void CZepGuiTrov32ButtonCtrl::Clear() {
  CZepGuiButtonCtrl::Clear();
  m_pTrov = nullptr;
  m_pImageSet = nullptr;
}

bool CZepGuiTrov32ButtonCtrl::Init(int nID, int x, int y, int nCommand, CTrov* pTrov, CImageSet* pSet, int nSound,
                                   int nFlags) {
  int w, h;
  if (!pTrov || !ZepGui_GetFirstImageSize(pSet, &w, &h)) return false;
  // The rectangle is centred on (x, y) and sized by the first image of the set. The base Init's
  // answer is not checked.
  CZepGuiButtonCtrl::Init(nID, ZepGui_CenteredRect(x, y, w, h), nCommand, nSound, nFlags);
  m_pTrov = pTrov;
  m_pImageSet = pSet;
  return true;
}

bool CZepGuiTrov32ButtonCtrl::Init(int nID, int x, int y, int nCommand, CTrov* pTrov, const char* pSetName,
                                   int nSound, int nFlags) {
  if (!pTrov || !pSetName) return false;
  CImageSet* pSet = FindSet(pTrov, pSetName);
  if (!pSet) return false;
  return Init(nID, x, y, nCommand, pTrov, pSet, nSound, nFlags);
}

int CZepGuiTrov32ButtonCtrl::GetFrame() { return ZepGui_ChooseFrame(this, IsPressed()); }

bool CZepGuiTrov32ButtonCtrl::Draw() {
  if (m_pTrov && m_pImageSet) AddTile(m_pTrov, m_nCenterX, m_nCenterY, m_pImageSet, GetFrame());
  return true;
}

bool CZepGuiTrov32ButtonCtrl::PlayGuiSound(int nType) { return ZepGui_PlayButtonSound(this, m_pTrov, nType); }

// ---------------------------------------------------------------------------
// CZepGuiTrov32RadioCtrl

CZepGuiTrov32RadioCtrl::CZepGuiTrov32RadioCtrl() : m_pTrov(nullptr), m_pImageSet(nullptr) {}

CZepGuiTrov32RadioCtrl::~CZepGuiTrov32RadioCtrl() { CZepGuiTrov32RadioCtrl::Term(); }

void CZepGuiTrov32RadioCtrl::Term() { Clear(); }

void CZepGuiTrov32RadioCtrl::Clear() {
  CZepGuiRadioCtrl::Clear();
  m_pTrov = nullptr;
  m_pImageSet = nullptr;
}

bool CZepGuiTrov32RadioCtrl::Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CTrov* pTrov,
                                  CImageSet* pSet, int nSound, int nFlags) {
  int w, h;
  if (!pTrov || !ZepGui_GetFirstImageSize(pSet, &w, &h)) return false;
  CZepGuiRadioCtrl::Init(nID, ZepGui_CenteredRect(x, y, w, h), nOffCommand, nOnCommand, nSound, nFlags);
  m_pTrov = pTrov;
  m_pImageSet = pSet;
  return true;
}

bool CZepGuiTrov32RadioCtrl::Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CTrov* pTrov,
                                  const char* pSetName, int nSound, int nFlags) {
  if (!pTrov || !pSetName) return false;
  CImageSet* pSet = FindSet(pTrov, pSetName);
  if (!pSet) return false;
  return Init(nID, x, y, nOffCommand, nOnCommand, pTrov, pSet, nSound, nFlags);
}

// Only state 1 shows the pressed frame; state 0 shows normal or hilited.
int CZepGuiTrov32RadioCtrl::GetFrame() { return ZepGui_ChooseFrame(this, GetState() == 1); }

bool CZepGuiTrov32RadioCtrl::Draw() {
  if (m_pTrov && m_pImageSet) AddTile(m_pTrov, m_nCenterX, m_nCenterY, m_pImageSet, GetFrame());
  return true;
}

bool CZepGuiTrov32RadioCtrl::PlayGuiSound(int nType) {
  // Hover requests are answered true without a sound; only the click needs the engine.
  if (nType != ZEPGUI_SOUND_CLICK) return true;
  if (!m_pTrov) return false;
  ZepGui_PlayEngineSound(m_pTrov, ZEPGUI_SOUND_NAME_CLICK);
  return true;
}

// ---------------------------------------------------------------------------
// CZepGuiTrov32SliderCtrl

CZepGuiTrov32SliderCtrl::CZepGuiTrov32SliderCtrl()
    : m_pTrov(nullptr),
      m_pImageSet(nullptr),
      m_pThumbSprite(nullptr),
      m_dwThumbBrand(0),
      m_nTrackImageX(0),
      m_nTrackImageY(0),
      m_bDrawTrackImage(false) {}

CZepGuiTrov32SliderCtrl::~CZepGuiTrov32SliderCtrl() { CZepGuiTrov32SliderCtrl::Term(); }

CSprite* CZepGuiTrov32SliderCtrl::GetThumbSprite() const {
  // The lookup goes by brand every time, and it gives null when there is no engine, no brand yet,
  // or the engine is not valid.
  if (!m_pTrov || !m_dwThumbBrand || !m_pTrov->IsValid()) return nullptr;
  CDynamicMgr* pDynamics = m_pTrov->GetDynamicMgr();
  return pDynamics ? pDynamics->GetSpriteFromBrand(m_dwThumbBrand) : nullptr;
}

void CZepGuiTrov32SliderCtrl::Term() {
  // The sprite must be removed here, because Clear only forgets the brand and would leave the
  // thumb in the engine.
  if (CSprite* pThumb = GetThumbSprite()) pThumb->Remove();
  Clear();
}

void CZepGuiTrov32SliderCtrl::Clear() {
  CZepGuiSliderCtrl::Clear();
  m_pTrov = nullptr;
  m_pImageSet = nullptr;
  m_pThumbSprite = nullptr;
  m_dwThumbBrand = 0;
  m_nTrackImageX = 0;
  m_nTrackImageY = 0;
  m_bDrawTrackImage = false;
}

bool CZepGuiTrov32SliderCtrl::Init(int nID, int nPressCommand, int nDragCommand, int nReleaseCommand,
                                   CTrov* pTrov, CImageSet* pSet, int x1, int y1, int x2, int y2, int nMinimum,
                                   int nMaximum, int nValue, int nTrackImageX, int nTrackImageY,
                                   bool bDrawTrackImage, HWND hWnd, int nSound, int nFlags) {
  int w, h;
  if (!pTrov || !ZepGui_GetFirstImageSize(pSet, &w, &h)) return false;
  RECT rc;
  // The rectangle runs from half a thumb before the track's start to half a thumb past its end. A
  // 20x10 thumb on the track (100,50)-(300,50) gives the rectangle (90,45)-(310,55).
  rc.left = x1 - w / 2;
  rc.top = y1 - h / 2;
  rc.right = x2 + w / 2;
  rc.bottom = y2 + h / 2;
  // If the base Init fails, the engine members are left unset.
  if (!CZepGuiSliderCtrl::Init(nID, rc, nPressCommand, nDragCommand, nReleaseCommand, x1, y1, x2, y2, nMinimum,
                               nMaximum, nValue, w, h, hWnd, nSound, nFlags))
    return false;
  m_pTrov = pTrov;
  m_pImageSet = pSet;
  m_nTrackImageX = nTrackImageX;
  m_nTrackImageY = nTrackImageY;
  m_bDrawTrackImage = bDrawTrackImage;
  m_pThumbSprite = nullptr;
  m_dwThumbBrand = 0;
  return true;
}

bool CZepGuiTrov32SliderCtrl::Init(int nID, int nPressCommand, int nDragCommand, int nReleaseCommand,
                                   CTrov* pTrov, const char* pSetName, int x1, int y1, int x2, int y2,
                                   int nMinimum, int nMaximum, int nValue, int nTrackImageX, int nTrackImageY,
                                   bool bDrawTrackImage, HWND hWnd, int nSound, int nFlags) {
  if (!pTrov || !pSetName) return false;
  CImageSet* pSet = FindSet(pTrov, pSetName);
  if (!pSet) return false;
  return Init(nID, nPressCommand, nDragCommand, nReleaseCommand, pTrov, pSet, x1, y1, x2, y2, nMinimum, nMaximum,
              nValue, nTrackImageX, nTrackImageY, bDrawTrackImage, hWnd, nSound, nFlags);
}

bool CZepGuiTrov32SliderCtrl::Draw() {
  if (!m_pTrov || !m_pImageSet) return true;
  if (m_bDrawTrackImage) {
    // In this mode the track image is drawn with the pressed frame at its own position, and the
    // thumb is drawn as a normal-frame tile each Draw; no sprite is kept.
    AddTile(m_pTrov, m_nTrackImageX, m_nTrackImageY, m_pImageSet, ZEPGUI_FRAME_PRESSED);
    AddTile(m_pTrov, m_nThumbX, m_nThumbY, m_pImageSet, ZEPGUI_FRAME_NORMAL);
    return true;
  }
  // The sprite is found by its brand each time: the engine may have removed
  // it (at the end of a scope) since the last draw; then it is made anew.
  m_pThumbSprite = GetThumbSprite();
  if (m_pThumbSprite) {
    m_pThumbSprite->SetX(m_nThumbX);
    m_pThumbSprite->SetY(m_nThumbY);
    return true;
  }
  // The brand is reset before the new sprite is made, so a failed AddSprite leaves no brand to
  // look up.
  m_dwThumbBrand = 0;
  CDynamicMgr* pDynamics = m_pTrov->GetDynamicMgr();
  m_pThumbSprite = pDynamics ? pDynamics->AddSprite(0, m_nThumbX, m_nThumbY, 0, "DoNothing", 0) : nullptr;
  if (m_pThumbSprite) {
    m_pThumbSprite->SetImage(m_pImageSet, ZEPGUI_FRAME_NORMAL);
    m_dwThumbBrand = m_pThumbSprite->GetBrand();
  }
  return true;
}

// The slider plays no sounds and answers false.
bool CZepGuiTrov32SliderCtrl::PlayGuiSound(int) { return false; }
