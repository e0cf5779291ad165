// CMessageBoxDrawZepFontTrov32: composes the game's modal boxes onto the
// engine's back page (or a surface the caller chooses): images with or
// without the colour key, with a constant alpha or their own alpha bytes,
// image-set frames by their corner or centred on a point, text with an
// optional colour and shadow, darkened surfaces. UpdateDisplay then shows the
// composed back page. Main thread only.
//
// The class also keeps three shared surface slots (a scratch surface, an
// older scratch surface and a copy of the back page). This game never creates
// them: InitStatics leaves them empty, so a box drawer started with the
// shared surfaces refuses to start, and the boxes draw on the back page.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CDirectSurf;
class CImageSet;
class CTrov;
class CZepText;

class CMessageBoxDrawZepFontTrov32 {
 public:
  // The font of a text draw given no font name.
  static const char* const kDefaultFont;

  CMessageBoxDrawZepFontTrov32();
  ~CMessageBoxDrawZepFontTrov32();
  CMessageBoxDrawZepFontTrov32(const CMessageBoxDrawZepFontTrov32&) = delete;
  CMessageBoxDrawZepFontTrov32& operator=(const CMessageBoxDrawZepFontTrov32&) = delete;

  // ---- Set-up and settings ----
  // 1 when the engine is valid and has pages (and, with useStatics, the
  // shared scratch surface exists: never in this game).
  int Init(CTrov* pTrov, bool bBlitWithColourKey, bool bUseStatics, bool bCopyWork);
  // The box drawer stays initialised and the shared surfaces stay.
  void Term() {}
  bool IsInitialized() const { return m_bInitialized; }

  void SetBlitWithTransparency(bool bOn) { m_bBlitWithColourKey = bOn; }
  // The alpha is a transparency: 0 draws the source unchanged.
  void SetAlpha(bool bOn, unsigned char nAlpha) {
    m_bAlphaOn = bOn;
    m_nAlpha = nAlpha;
  }
  // Null: the engine's back page.
  void SetDestSurf(CDirectSurf* pSurf) { m_pDestSurf = pSurf; }
  // Null: the whole source. The rectangle is copied.
  void SetSrcRect(RECT* pRect);
  // Null: the source rectangle moved to the drawing position. A destination
  // rectangle only places the image; it never scales it.
  void SetDestRect(RECT* pRect);
  // Off with all four values above 0: UpdateDisplay copies only that
  // rectangle (full screen). Returns 1.
  int SetFlipping(bool bOn, int nLeft, int nTop, int nRight, int nBottom);
  void SetNeedToUpdateDisplay(bool bPending);
  void SetNeedToUpdateDisplay(bool bPending, RECT& rcChanged);
  bool GetNeedToUpdateDisplay() const { return m_bRedrawPending; }

  // ---- Drawing: 1 done, 0 not initialised or an input missing ----
  int Draw(int x, int y, CDirectSurf* pSource, bool bCopyAlphaMask);
  int Draw(int x, int y, CImageSet* pSet, int nNumber);
  int Draw(int x, int y, const char* sSetName, int nNumber);
  int DrawByCenter(int x, int y, CImageSet* pSet, int nNumber);
  int DrawByCenter(int x, int y, CDirectSurf* pSource);
  // Text in the box (left, top, right, bottom), UTF-8; fontName null takes
  // kDefaultFont. Does not mark a redraw.
  int DrawText(CDirectSurf* pTarget, const char* sText, int nLeft, int nTop, int nRight, int nBottom, int nFontSize,
               int nShadowDx, int nShadowDy, const char* sFontName, CZepText* pText, unsigned char nTextOpacity,
               unsigned char nShadowOpacity);
  int DrawColorText(CDirectSurf* pTarget, const char* sText, int nLeft, int nTop, int nRight, int nBottom,
                    int nFontSize, int nShadowDx, int nShadowDy, const char* sFontName, CZepText* pText,
                    unsigned char nTextOpacity, unsigned char nShadowOpacity, int nRed, int nGreen, int nBlue);
  int DrawColorShadowText(CDirectSurf* pTarget, const char* sText, int nLeft, int nTop, int nRight, int nBottom,
                          int nFontSize, int nShadowDx, int nShadowDy, const char* sFontName, CZepText* pText,
                          unsigned char nTextOpacity, unsigned char nShadowOpacity, int nRed, int nGreen, int nBlue,
                          int nShadowRed, int nShadowGreen, int nShadowBlue);
  int Darken(CDirectSurf* pSurf, int nPercent);
  int DarkenRect(CDirectSurf* pSurf, RECT* pRect, int nPercent);

  // ---- Display and shared surfaces ----
  // Shows the composed back page when a redraw is pending (or forced).
  int UpdateDisplay(bool bForce);
  int OnRePaint(bool bUnused, CTrov* pTrov);

  static CDirectSurf* GetScratchSurf() { return m_pScratchSurf; }
  static CDirectSurf* GetScratchSurfOld() { return m_pScratchSurfOld; }
  static CDirectSurf* GetBackPageCopySurf() { return m_pBackPageCopy; }
  static void InitStatics(CTrov* pTrov);
  static int TermStatics(CTrov* pTrov);
  static int RestoreStatics();
  static int OnScreenChangeStatics(CTrov* pTrov);

 protected:
  // The back page's surface, or null when the engine has no usable pages.
  CDirectSurf* GetBackSurf() const;
  bool EngineReady() const;
  // The three text forms.
  int DrawAnyText(CDirectSurf* pTarget, const char* sText, int nLeft, int nTop, int nRight, int nBottom,
                  int nFontSize, int nShadowDx, int nShadowDy, const char* sFontName, CZepText* pText,
                  unsigned char nTextOpacity, unsigned char nShadowOpacity, const int* pColour,
                  const int* pShadowColour);

  bool m_bInitialized;
  bool m_bRedrawPending;
  bool m_bBlitWithColourKey;
  bool m_bUseStatics;
  bool m_bCopyWork;
  bool m_bAlphaOn;
  RECT m_rcSrc;
  RECT m_rcDest;
  RECT* m_pSrcRect;
  RECT* m_pDestRect;
  CDirectSurf* m_pDestSurf;
  unsigned char m_nAlpha;
  bool m_bFastBlit;
  CTrov* m_pTrov;
  bool m_bFlipping;
  bool m_bLimitRect;
  RECT m_rcLimit;
  RECT m_rcChanged;
  bool m_bChangedMarked;

  static CDirectSurf* m_pScratchSurf;
  static CDirectSurf* m_pScratchSurfOld;
  static CDirectSurf* m_pBackPageCopy;
};
