// A display surface: a 32-bit pixel buffer (bytes red, green, blue, alpha;
// alpha 255 opaque) mirrored in a GL rectangle texture that is uploaded only
// when the buffer changed. A surface made with caps bit 0x1, and the primary
// surface, also own a render target: a framebuffer object (for the primary,
// the window's default framebuffer) that the GL path of the blits draws into.
#pragma once

#include <cstddef>

#include "platform/ddraw/DDrawTypes.h"
#include "platform/ddraw/DrawnArea.h"

class CFrameKeeper;

// The render target of a surface.
struct DDRenderFrame {
  unsigned m_nFramebuffer;  // 0 for the window (primary surface)
  unsigned m_nTexture;      // colour image; for the primary a copy taken when it is a blit source
  int m_nTextureWidth;      // size of m_nTexture (the primary's copy follows the viewport)
  int m_nTextureHeight;
  bool m_bWindow;
};

// A small description of pixels handed out by GetDC: a 32-bit pixel map in
// the byte order alpha, red, green, blue. Ports of 16 bits (x-5-5-5 words in
// host order) are made only by code that owns such pixels; SetPixelV and
// GetPixel (PortPixels.h) understand both.
struct DDPORT {
  BYTE* pBits;
  int nWidth;
  int nHeight;
  int nPitch;
  int nBitsPerPixel;
};

class DIRECTDRAWSURFACE3 {
 public:
  HRESULT GetSurfaceDesc(LPDDSURFACEDESC pDesc);
  HRESULT Lock(LPRECT pRect, LPDDSURFACEDESC pDesc, DWORD dwFlags, HANDLE hEvent);
  HRESULT Unlock(LPVOID pSurface);
  HRESULT GetCaps(LPDDSCAPS pCaps);
  HRESULT SetColorKey(DWORD dwFlags, LPDDCOLORKEY pKey);
  HRESULT GetAttachedSurface(LPDDSCAPS pCaps, LPDIRECTDRAWSURFACE3* ppSurface);
  HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE3 pSurface);
  HRESULT DeleteAttachedSurface(DWORD dwFlags, LPDIRECTDRAWSURFACE3 pSurface);
  HRESULT EnumAttachedSurfaces(LPVOID pContext, LPDDENUMSURFACESCALLBACK pCallback);
  HRESULT GetDC(DDPORT** ppPort);
  HRESULT ReleaseDC(DDPORT* pPort);
  // GL drawing into the render target: 1 and the target current, or 0.
  BOOL SetPBuffer();
  void DonePBuffer();
  // Frees the pixel buffer, the texture, the render target and the object
  // (and an attached back buffer with it). Returns 0.
  ULONG Release();

  HRESULT IsLost() { return DD_OK; }
  HRESULT Restore() { return DD_OK; }
  HRESULT GetBltStatus(DWORD) { return DD_OK; }
  HRESULT GetFlipStatus(DWORD) { return DD_OK; }
  HRESULT UpdateOverlay(LPRECT, LPDIRECTDRAWSURFACE3, LPRECT, DWORD, LPDDBLTFX) { return DD_OK; }
  HRESULT SetPalette(LPDIRECTDRAWPALETTE) { return DD_OK; }

  // The blit engine.
  HRESULT Blt(LPRECT pDestRect, LPDIRECTDRAWSURFACE3 pSrc, LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFX);
  HRESULT BltFast(DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE3 pSrc, LPRECT pSrcRect, DWORD dwTrans);
  HRESULT Flip(LPDIRECTDRAWSURFACE3 pTarget, DWORD dwFlags);
  HRESULT NewBlt(LPRECT pDestRect, LPDIRECTDRAWSURFACE3 pSrc, LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFX);
  // Draws rcSrc of the memory surface pSrc at rcDest (same size, inside
  // both) of this render target through an alpha plane: pPlane holds one
  // weight a source pixel, row after row, for the whole source. Each weight
  // w becomes w x byOpacity / 255; 1 or less leaves the picture, otherwise
  // the colour mixes by w / 255 and the source's own alpha is not used.
  // The source and its plane live in a texture of their own, made again
  // only when the pixels or the plane changed. False (nothing drawn) when
  // this is no render target or the source is one.
  bool BltAlphaPlane(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc, const BYTE* pPlane,
                     BYTE byOpacity);

  // Our own accessors.
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  BYTE* GetPixels() { return m_pPixels; }
  DWORD GetCapsBits() const { return m_dwCaps; }
  bool IsDirty() const { return m_bDirty; }
  bool IsKeyed() const { return m_bKeyed; }
  DWORD GetColorKey() const { return m_dwColorKey; }
  bool HasRenderFrame() const { return m_pFrame != nullptr; }
  bool IsPrimary() const { return (m_dwCaps & DDSCAPS_PRIMARYSURFACE) != 0; }
  bool IsBackBuffer() const { return (m_dwCaps & DDSCAPS_BACKBUFFER) != 0; }
  // Where the surface was drawn since its owner last reset the area (the
  // page manager, to refill the work page only there). Every blit, fill and
  // unlock adds its destination; pixels handed out whole (GetDC) and GL
  // drawing by others (SetPBuffer) make it the whole surface.
  CDrawnArea& GetDrawnArea() { return m_Drawn; }
  // Kept frames (FrameKeeper.h): this render target keeps its draws over
  // the background render target and carries them out where they changed
  // when it is read. False (nothing changes) unless both are render targets
  // of the same size.
  bool KeepFrames(DIRECTDRAWSURFACE3* pBackground);
  // Back to drawing at once; what the page holds is then unknown (its drawn
  // area is the whole page).
  void StopKeepingFrames();
  CFrameKeeper* GetFrameKeeper() const { return m_pKeeper; }
  // Whole-buffer uploads of memory surfaces into their textures (plane
  // textures included), since start.
  static unsigned long GetUploadCount() { return s_nUploads; }

 private:
  friend class DIRECTDRAW2;
  friend class CFrameKeeper;
  DIRECTDRAWSURFACE3();
  ~DIRECTDRAWSURFACE3();
  DIRECTDRAWSURFACE3(const DIRECTDRAWSURFACE3&) = delete;
  DIRECTDRAWSURFACE3& operator=(const DIRECTDRAWSURFACE3&) = delete;

  // Allocates the buffer (cleared) of nWidth x nHeight; false when too big
  // or out of memory.
  // bClear: the pixels start at 0; else they are what the memory held.
  bool AllocPixels(int nWidth, int nHeight, bool bClear);
  // Builds the render target when the caps ask for one and GL is there.
  void MakeRenderFrame();
  void FreeGL();
  // Makes this surface's render target current.
  void BindFrame();
  // Makes sure the texture mirrors the pixel buffer; binds it. With bKeyed
  // (and a key set) a second texture, whose pixels equal to the colour key
  // have alpha 0 so that a keyed blit hides them, is made and bound.
  void BindMemoryTexture(bool bKeyed = false);
  // Makes sure the plane texture holds the pixels with the plane's weights
  // as alpha, at least inside rcUsed (the plane is compared there); binds
  // it. False when it could not be made.
  bool BindPlaneTexture(const BYTE* pPlane, const RECT& rcUsed);
  bool PlaneMatches(const BYTE* pPlane, const RECT& rc) const;
  // Drops the GL names remembered from an older context.
  void ForgetOldGLNames();
  // The pixels changed (the textures are out of date).
  void Touch() {
    m_bDirty = true;
    m_nPixelChanges++;
    m_nVersion++;
  }
  // The pixels are about to change other than by a kept draw: a keeper that
  // drew from this surface in its frame, or keeps this surface's own
  // draws, carries its draws out first and draws directly from then on.
  void WillChange();
  // The pixels are about to be read: a keeper of this surface carries out
  // its draws first.
  void WillRead();
  // Binds the render target's colour image for sampling.
  void BindFrameTexture();
  // Binds a copy of the render target's image (top row first, one texel a
  // pixel) whose key pixels have alpha 0, for keyed blits; false when none
  // could be made.
  bool BindKeyedFrameCopy();
  // Reads the picture rows [nY, nY + nHeight) and columns [nX, nX + nWidth)
  // of the render target into pOut (top row first, tightly packed).
  void ReadFrame(int nX, int nY, int nWidth, int nHeight, BYTE* pOut);
  bool OwnsGLNames() const;

  void FillInMemory(const RECT& rcDest, DWORD dwColor);
  // dwMirror: the DDBLTFX_MIRROR... bits of the effects record.
  void CopyInMemory(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc, DWORD dwFlags, DWORD dwMirror);
  void ReadBack(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc);
  void FillGL(const RECT& rcDest, DWORD dwColor);
  void CopyGL(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc, DWORD dwFlags, LPDDBLTFX pFX);

  // Saved render target of SetPBuffer.
  unsigned m_nSavedFramebuffer;
  int m_nSavedWidth;
  int m_nSavedHeight;
  bool m_bSaved;
  DDRenderFrame* m_pFrame;
  RECT m_rcLock;
  BYTE* m_pPixels;
  int m_nWidth;
  int m_nHeight;
  unsigned m_nTexture;
  unsigned m_nGLSerial;  // context the GL names belong to
  bool m_bTextureValid;  // the texture has been defined at the buffer's size
  bool m_bTextureKeyed;  // the same for the keyed texture
  DWORD m_dwTextureKey;  // the key whose pixels the keyed texture hides
  unsigned m_nKeyedTexture;  // the pixels with the key pixels' alpha 0
  unsigned long m_nPlainAt;  // m_nPixelChanges when each texture was uploaded
  unsigned long m_nKeyedAt;
  unsigned m_nPlaneTexture;           // pixels with the alpha plane as alpha
  unsigned long m_nPixelChanges;      // counts Touch calls
  unsigned long m_nPlaneTextureChanges;  // m_nPixelChanges when the plane texture was made
  BYTE* m_pPlaneCopy;                 // the plane the plane texture was made from
  DDSURFACEDESC m_ddsd;
  bool m_bDirty;
  bool m_bKeyed;
  DWORD m_dwColorKey;
  DIRECTDRAWSURFACE3* m_pAttached;
  DIRECTDRAWSURFACE3* m_pAttachedTo;
  bool m_bOwnedByFront;  // a back buffer made together with its front surface
  DWORD m_dwCaps;
  DDPORT m_port;
  bool m_bPortOut;
  CDrawnArea m_Drawn;
  CFrameKeeper* m_pKeeper;         // owned; set while this page keeps frames
  unsigned long long m_nSerial;    // never the same for two surfaces
  unsigned long m_nVersion;        // changes with every change of the pixels
  unsigned long long m_nUsedIn;    // mark of the last kept frame that drew from it

  static unsigned long s_nUploads;
};
