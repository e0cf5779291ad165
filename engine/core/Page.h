// The engine's pages: CPage, the view page (CViewPage, the visible screen or
// the window's content) and the off-screen pages (CVirtPage: the work page
// every frame is composed on, the back page with the clean background, or a
// page made over a surface someone else owns).
//
// Pages create their surfaces through the engine's surface manager; a page
// removes its own surface again when it owns it. The view page's primary
// surface belongs to the surface manager.
#pragma once

#include "engine/core/TrovObj.h"

class CDirectSurf;
class CDirectDrawMgr;
class CRezItm;
class CVirtPage;

// Page object flags.
enum { PAGE_FLAG_SYSMEM = 0x10000, PAGE_FLAG_NOFIXED = 0x20000 };

// Page ids given by the page manager (and to pages made over a surface).
enum { PAGE_ID_VIEW = 0, PAGE_ID_WORK = 1, PAGE_ID_BACK = 2, PAGE_ID_GIVEN = 99 };

// Engine init errors recorded by the pages.
enum {
  PAGE_ERR_VIEWPAGE = 2001,
  PAGE_ERR_WORKPAGE = 2002,
  PAGE_ERR_BACKPAGE = 2003,
  PAGE_ERR_DDRAWMGR = 3001,
  PAGE_ERR_PRIMARY = 3002,
  PAGE_ERR_DDRAWMGR_OWN = 32000,  // + the surface manager's own code 1001-1005
  PAGE_ERR_WORKSIZE = 4001,
  PAGE_ERR_PAGESIZE = 4002,
  PAGE_ERR_WORKSURFACE = 4003,
  PAGE_ERR_PAGESURFACE = 4004
};

class CPage : public CTrovObj {
 public:
  CPage(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CPage() override;

  BOOL IsValid() override { return m_nWidth > 0 && CTrovObj::IsValid(); }
  using CTrovObj::Init;
  void Term() override { m_nWidth = 0; }
  int GetType() override { return 1; }
  // 0 for a width or height that is not positive; the depth is not tested.
  virtual BOOL Init(int nWidth, int nHeight, int nDepth);
  // As Init, and 0 unless the depth is 8, 16, 24 or 32.
  virtual BOOL SetResolution(int nWidth, int nHeight, int nDepth);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetDepth() const { return m_nDepth; }
  const RECT& GetPageRect() const { return m_rcPage; }

 protected:
  // The engine's surface manager (null without an engine).
  CDirectDrawMgr* GetDDrawMgr() const;
  // Records an engine init error (the engine keeps the first one).
  void SetInitError(DWORD dwCode) const;

  int m_nWidth;
  int m_nHeight;
  int m_nDepth;
  RECT m_rcPage;
};

class CViewPage : public CPage {
 public:
  CViewPage(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CPage(pTrov, dwID, dwFlags), m_pSurface(nullptr) {}
  ~CViewPage() override { CViewPage::Term(); }

  BOOL IsValid() override { return m_pSurface != nullptr && CPage::IsValid(); }
  int GetType() override { return 2; }
  using CPage::Init;
  // Starts the surface manager on the engine's window and makes the primary
  // surface (windowed: a plain one; full screen: a flipping one).
  BOOL Init(int nWidth, int nHeight, int nDepth) override;
  // Forgets the primary surface (the surface manager releases it).
  void Term() override;
  BOOL SetResolution(int nWidth, int nHeight, int nDepth) override;
  CDirectSurf* GetSurface() const { return m_pSurface; }

  // Shows the work page: full screen a flip, windowed one blit into the
  // window. Update and Display are the same.
  BOOL Update();
  BOOL Display() { return Update(); }
  // Shows a whole page. Answers the blit's result (0 success).
  HRESULT Display(CVirtPage* pPage);
  HRESULT DisplayWindowed(CVirtPage* pPage);
  // Shows a rectangle of a page at the same place.
  HRESULT Display(CVirtPage* pPage, RECT* pRect);
  HRESULT DisplayWindowed(CVirtPage* pPage, RECT* pRect);
  HRESULT Display(CVirtPage* pPage, RECT* pDest, RECT* pSrc);
  HRESULT DisplayWindowed(CVirtPage* pPage, RECT* pDest, RECT* pSrc);
  // Shows (x, y, x + cx, y + cy) of the page, windowed or not.
  HRESULT Display(CVirtPage* pPage, POINT ptTopLeft, SIZE size);
  // As the one above, clipped to both surfaces first so that it cannot
  // fail on an area partly off the page.
  HRESULT DisplaySafe(CVirtPage* pPage, CPoint& ptTopLeft, CSize& size);
  BOOL Restore();

 protected:
  BOOL IsEngineWindowed() const;
  // Starts the surface manager on the engine's window; 1 on success, else
  // 0 with the manager's own error code set. Tests replace it.
  virtual BOOL StartSurfaceMgr(CDirectDrawMgr* pMgr, BOOL bWindowed, int nWidth, int nHeight, int nDepth);

  CDirectSurf* m_pSurface;
};

class CVirtPage : public CPage {
 public:
  CVirtPage(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
      : CPage(pTrov, dwID, dwFlags), m_pSurface(nullptr), m_bOwnsSurface(1) {}
  ~CVirtPage() override { CVirtPage::Term(); }

  BOOL IsValid() override { return m_pSurface != nullptr && CPage::IsValid(); }
  int GetType() override { return 3; }
  using CPage::Init;
  // Makes the page's surface (see the page manager for which one).
  virtual BOOL Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags);
  // A page over a surface that stays its owner's (id 99).
  virtual BOOL Init(CDirectSurf* pSurface);
  // Decodes an image file (chosen by its extension) into the surface.
  virtual BOOL Load(const char* sPath);
  // Decodes an archive image item into the surface.
  virtual BOOL Load(CRezItm* pItem);
  void Term() override;
  BOOL SetResolution(int nWidth, int nHeight, int nDepth) override;

  CDirectSurf* GetSurface() const { return m_pSurface; }
  BOOL OwnsSurface() const { return m_bOwnsSurface; }
  // Whole-page and rectangle copies from another page; the blit's result
  // (0 success), or DDERR_INVALIDOBJECT without surfaces.
  HRESULT Copy(CVirtPage* pSource);
  HRESULT CopyRect(CVirtPage* pSource, RECT* pRect);
  BOOL Fill(DWORD dwColor);
  BYTE GetPixel(int x, int y);
  void SetPixel(int x, int y, BYTE value);
  BOOL CanDrawFixedObjects() const { return m_pSurface != nullptr && !(m_dwFlags & PAGE_FLAG_NOFIXED); }
  BOOL Restore();

  // Debug drawing of the dynamic manager (single bytes).
  void DrawRect(const RECT* pRect, BYTE value);
  void DrawCrossHair(int x, int y);
  int DrawString(const RECT* pRect, const char* sText);
  int DrawValue(const RECT* pRect, int nValue);

  // The image type number of an archive item type (0 for none).
  static int ImageTypeOfItem(DWORD dwItemType);

 protected:
  CDirectSurf* m_pSurface;
  int m_bOwnsSurface;
};
