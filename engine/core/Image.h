// CImage: one picture of the engine: an off-screen surface of the surface
// manager or a run-length sprite. Image sets own and number their images.
// Drawing an image for a visual turns the visual's position, clip rectangle
// and draw flags into exactly one blit onto the page's surface and records
// where the picture landed in the visual's drawn-location record.
#pragma once

#include "engine/core/TrovObj.h"
#include "platform/ddraw/DDrawTypes.h"

class CColorLookup;
class CDirectDrawMgr;
class CDirectSurf;
class CDirectSurfReColor;
class CPage;
class CRLESprite;
class CRezItm;
class CVisual;

// Image type codes (the loaders' codes; 3 is accepted but never decodes).
enum {
  IMAGE_TYPE_BMP = 1,
  IMAGE_TYPE_PCX = 2,
  IMAGE_TYPE_RID = 3,
  IMAGE_TYPE_PID = 4,
  IMAGE_TYPE_JPG = 5,
  IMAGE_TYPE_PNG = 6,
  IMAGE_TYPE_JP2 = 7,
  IMAGE_TYPE_TGA = 8,
  IMAGE_TYPE_CUSTOM = 9
};

// The blits an image draws with. The default forwards to the surfaces and
// the run-length sprite; tests put a recording one in its place.
class CImageBlitter {
 public:
  virtual ~CImageBlitter() {}
  virtual HRESULT BltFast(CDirectSurf* pDest, int x, int y, CDirectSurf* pSrc, RECT* pSrcRect, DWORD dwMode);
  virtual HRESULT Blt(CDirectSurf* pDest, RECT* pDestRect, CDirectSurf* pSrc, RECT* pSrcRect, DWORD dwFlags,
                      DDBLTFX* pFx);
  virtual int BltAlpha(CDirectSurf* pDest, RECT* pDestRect, CDirectSurf* pSrc, RECT* pSrcRect, int nAlpha,
                       const CDirectSurfReColor* pReColor);
  virtual int BltAlphaMask(CDirectSurf* pDest, RECT* pDestRect, CDirectSurf* pSrc, RECT* pSrcRect, int nAlpha,
                           const CDirectSurfReColor* pReColor);
  virtual int BltAdd(CDirectSurf* pDest, RECT* pDestRect, CDirectSurf* pSrc, RECT* pSrcRect,
                     const CDirectSurfReColor* pReColor);
  // Rectangles inclusive.
  virtual BOOL RleBlt(CRLESprite* pSprite, const RECT* pDestRect, CDirectSurf* pDest, const RECT* pSrcRect,
                      BOOL bMirror, BOOL bFlip);
};

class CImage : public CTrovObj {
 public:
  CImage(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CImage() override;

  BOOL IsValid() override { return m_nWidth > 0; }
  void Term() override;
  int GetType() override { return 10; }
  using CTrovObj::Init;
  // An image file by path (format from the extension).
  virtual BOOL Init(const char* sPath, BOOL bUseKey);
  // An archive item: the type code from the item's type.
  virtual BOOL Init(CRezItm* pItem, BOOL bUseKey);
  // Encoded bytes of a type code 1..9.
  virtual BOOL Init(const BYTE* pData, int nType, DWORD dwSize, BOOL bUseKey, BOOL bSysMem);
  // An empty surface.
  virtual BOOL Init(int nWidth, int nHeight, BOOL bUseKey, BOOL bSysMem);
  virtual void Clear();
  // After lost surfaces: restores the surface and reloads its pixels.
  virtual BOOL Restore(CRezItm* pItem, BOOL bUseKey);
  // Makes the image again from the item.
  virtual BOOL ReCreate(CRezItm* pItem, BOOL bUseKey);
  // Draws the image for the visual onto the page.
  virtual BOOL Draw(CVisual* pVisual, CPage* pPage);
  virtual int Invert(int nUnused);
  virtual int Mirror(int nUnused);
  virtual int Mirvert(int nUnused);

  // Draws the image once at a point without an engine object.
  BOOL Draw(CPage* pPage, int x, int y, DWORD dwDrawFlags);
  BOOL Draw(CPage* pPage, int x, int y, const RECT* pClipRect, DWORD dwDrawFlags);
  // Copies a surface image of the same size into this one.
  BOOL Copy(CImage* pSource);
  // Forgets the surface without releasing it (before re-creating images
  // after a change of screen mode).
  void SpecialClearSurface() { m_pSurface = nullptr; }

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetHalfWidth() const { return m_nHalfWidth; }
  int GetHalfHeight() const { return m_nHalfHeight; }
  void GetRect(RECT* pRect) const;
  CDirectSurf* GetSurface() const { return m_pSurface; }
  CRLESprite* GetRleSprite() const { return m_pRle; }
  BOOL IsRle() const { return m_pRle != nullptr; }
  DWORD GetBltFastTrans() const { return m_dwBltFastTrans; }
  int GetAdjX() const { return m_nOffsetX; }
  int GetAdjY() const { return m_nOffsetY; }
  void SetAdjX(int x) { m_nOffsetX = x; }
  void SetAdjY(int y) { m_nOffsetY = y; }

  // Run-length settings (0 without a sprite).
  int SetRleBlitType(int nType);
  int SetRleSfxValue(DWORD dwValue);
  int SetRleClut(CColorLookup* pTable);
  int GetRleBlitType() const;
  DWORD GetRleSfxValue() const;

  // Bytes the image takes, roughly; the record's 52 unless bPixelsOnly.
  DWORD GetImageMemory(BOOL bPixelsOnly) const;

  // The surface of a page (view or off-screen), null for others.
  static CDirectSurf* GetPageSurface(CPage* pPage);
  // The blits of every image (null: the surfaces' own).
  static void SetBlitter(CImageBlitter* pBlitter);
  static CImageBlitter* GetBlitter();
  // Whether an item name asks for system memory ("-sm", "-SM", "_sm", "_SM").
  static BOOL NameWantsSysMem(const char* sName);

 protected:
  CDirectDrawMgr* GetDDrawMgr() const;
  // Width, height and hot spot from the surface or sprite.
  void TakeSize(int nWidth, int nHeight);

  int m_nWidth;
  int m_nHeight;
  int m_nHalfWidth;
  int m_nHalfHeight;
  int m_nOffsetX;
  int m_nOffsetY;
  DWORD m_dwBltFastTrans;
  CDirectSurf* m_pSurface;
  CRLESprite* m_pRle;
};
