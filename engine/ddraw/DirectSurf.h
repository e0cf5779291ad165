// CDirectSurf: the engine's 2D drawing surface, a wrapper around one device
// surface with its own description, size and depth bookkeeping, an optional
// system-memory copy that mirrors all drawing, a source colour key, an
// optional separate alpha plane, an alternate (recolouring) surface and
// lost-surface recovery.
//
// Files: DirectSurf.cpp (creation, locks, pixels, restore, attached
// surfaces, load dispatch), DirectSurfBlt.cpp (blits, fills, keys, tiling,
// flipping), DirectSurfPixels.cpp (pixel formats, conversions, PCX runs,
// scaling wrappers), DirectSurfLoad.cpp (image loaders, BMP writer),
// DirectSurfPid.cpp (the PID format).
//
// The display device keeps every surface at 32 bits. The 8, 16 and 24-bit
// paths work on memory surfaces (InitMemory): a pixel buffer of any of
// those depths without a device surface, which locks like any surface.
#pragma once

#include "engine/ddraw/DirectDrawMgr.h"

class CDirectPal;
class CDirectSurfLowFuncs;
class CDirectSurfReColor;
class CKitImage;

// Image type codes of the loaders.
enum {
  DSURF_TYPE_BMP = 1,
  DSURF_TYPE_PCX = 2,
  DSURF_TYPE_PID = 4,
  DSURF_TYPE_JPG = 5,
  DSURF_TYPE_PNG = 6,
  DSURF_TYPE_JP2 = 7,
  DSURF_TYPE_TGA = 8,
  DSURF_TYPE_CUSTOM = 9,
  DSURF_TYPE_KITIMAGE = 10
};

// Orientation of source rows in the copies.
enum { DSURF_TOPDOWN = 1, DSURF_BOTTOMUP = 2 };

// PNG alpha goes into the pixels' alpha bytes when 1 (the game sets it).
extern BYTE g_bLoadPngAlphaMasks;
// A ready kit image's alpha goes into the pixels when 1 (initially 1).
extern BYTE g_bLoadKitImageAlphaMasks;
// Wrappers gathered while enumerating attached surfaces.
extern CPtrArray g_collAttachs;

class CDirectSurf {
 public:
  typedef int (*RestoreCallback)(CDirectSurf* surface);

  CDirectSurf();
  virtual ~CDirectSurf();

  // ---- Creation and release ----
  virtual BOOL Init(CDirectDrawMgr* mgr, int width, int height, int depth, DWORD caps);
  virtual BOOL Init(CDirectDrawMgr* mgr, LPDDSURFACEDESC desc);
  // Wraps a device surface without owning it. Returns 1.
  virtual BOOL Init(LPDIRECTDRAWSURFACE3 surface);
  virtual CDirectSurf* Term();
  virtual BOOL IsValid();
  virtual int GetType() { return 0; }
  virtual BOOL OnRestore();
  virtual BOOL Create(CDirectDrawMgr* mgr);
  virtual BOOL ReCreate(bool keepAlternate);
  // A memory surface of 8, 16, 24 or 32 bits, cleared, with no device
  // surface behind it. 1, or 0 for another depth, a size of 0 or too big.
  BOOL InitMemory(int width, int height, int depth);
  BOOL IsMemorySurface() const { return m_pMemPixels != nullptr; }
  void CreateSysMemCopy();

  // ---- Fields ----
  POSITION GetID() const { return m_id; }
  void SetID(POSITION id) { m_id = id; }
  LPDIRECTDRAWSURFACE3 GetSurface() const { return m_pSurface; }
  LPDIRECTDRAWSURFACE3 SysMemCopy_GetSurface() const { return m_pSysMemCopy; }
  LPDDSURFACEDESC GetDescription() { return &m_ddsd; }
  BOOL UpdateDescription();
  const RECT& GetRect() const { return m_rect; }
  int GetWidth() const { return int(m_ddsd.dwWidth); }
  int GetHeight() const { return int(m_ddsd.dwHeight); }
  int GetPitch() const { return m_ddsd.lPitch; }
  int GetDepth() const { return m_nDepth; }
  int GetMemWidth() const { return m_nMemWidth; }
  int GetMemPixelWidth() const { return m_nMemPixelWidth; }
  BYTE* GetAlphaMask() const { return m_pAlphaMask; }
  DWORD GetSrcColorKey() const { return m_dwSrcColorKey; }
  BOOL IsTransparent() const { return m_bTransparent; }
  void SetFlag(DWORD flag) { m_dwFlags |= flag; }
  DWORD GetFlags() const { return m_dwFlags; }
  long GetLineIndex(int row) const { return long(row) * m_ddsd.lPitch; }
  long GetIndex(int x, int y) const { return long(y) * m_ddsd.lPitch + long(x) * m_nMemPixelWidth; }
  int GetSrcRowStride() const { return m_nSrcRowStride; }
  void SetSrcRowStride(int stride) { m_nSrcRowStride = stride; }
  void SetRestoreCallback(RestoreCallback callback) { m_pRestoreCallback = callback; }
  CDirectSurf* GetAlternateSurface() const { return m_pAlternate; }
  // Hands over an owned alternate surface (the recolouring blits make it).
  void SetAlternateSurface(CDirectSurf* surface);

  // ---- Locking and pixels ----
  BYTE* LockBytes(LPRECT rect = nullptr);
  WORD* LockBytes16(LPRECT rect = nullptr) { return reinterpret_cast<WORD*>(LockBytes(rect)); }
  BYTE* SysMemCopy_LockBytes(LPRECT rect = nullptr);
  WORD* SysMemCopy_LockBytes16(LPRECT rect = nullptr) { return reinterpret_cast<WORD*>(SysMemCopy_LockBytes(rect)); }
  BYTE* Internal_LockBytes(LPDIRECTDRAWSURFACE3 surface, LPRECT rect);
  void Unlock();
  void SysMemCopy_Unlock();
  void Internal_Unlock(LPDIRECTDRAWSURFACE3 surface);
  // The drawing buffer of the pixel loops: the copy when it is in use,
  // else the surface. WorkUnlock unlocks it and carries the copy over.
  BYTE* WorkLockBytes();
  void WorkUnlock();
  BOOL UsingSysMemCopy() const { return m_pSysMemCopy && !m_bForceSysMemCopyOff; }
  BYTE GetPixel(int x, int y);
  void SetPixel(int x, int y, BYTE value);
  HRESULT GetDC(DDPORT** port);
  HRESULT ReleaseDC(DDPORT* port);
  BOOL IsLost();
  BOOL IsSystemMemory();
  BOOL IsVideoMemory();

  // ---- Copy switch ----
  void SetAndSaveForceSysMemCopyOff(BOOL off) {
    m_bSavedForceSysMemCopyOff = m_bForceSysMemCopyOff;
    m_bForceSysMemCopyOff = off;
  }
  void RestoreForceSysMemCopyOff() { m_bForceSysMemCopyOff = m_bSavedForceSysMemCopyOff; }

  // ---- Restore, palette, attached surfaces ----
  HRESULT Restore();
  BOOL SetPalette(CDirectPal* palette, DWORD flags);
  void EnumAttachedSurfaces();
  CDirectSurf* GetAttachedSurface(int index);
  int GetNumAttachedSurfaces() const { return m_aAttached.GetSize(); }

  // ---- Kernel table ----
  static void SetLowFuncs(int choice);
  static CDirectSurfLowFuncs* GetLowFuncs() { return s_pLowFuncs; }

  // ---- Loading (dispatch) and saving ----
  BOOL Load(CDirectDrawMgr* mgr, const BYTE* bytes, int type, DWORD size, DWORD key);
  BOOL Load(CDirectDrawMgr* mgr, LPCSTR path, DWORD key);
  BOOL Save(LPCSTR path, int format, CDirectPal* palette, BOOL flag);

  // ---- Blits, fills and colour keys ----
  HRESULT Blt(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, DWORD flags, LPDDBLTFX effects);
  HRESULT Blt(CDirectSurf* source);
  HRESULT BltFast(int x, int y, CDirectSurf* source, LPRECT sourceRect, DWORD flags);
  HRESULT Internal_Blt(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, DWORD flags, LPDDBLTFX effects);
  HRESULT Internal_Blt(CDirectSurf* source);
  HRESULT Internal_BltFast(int x, int y, CDirectSurf* source, LPRECT sourceRect, DWORD flags);
  HRESULT SysMemCopy_Blt(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, DWORD flags, LPDDBLTFX effects);
  HRESULT SysMemCopy_Blt(CDirectSurf* source);
  HRESULT SysMemCopy_BltFast(int x, int y, CDirectSurf* source, LPRECT sourceRect, DWORD flags);
  HRESULT BltSysMemCopyToVid(LPRECT rect);
  BOOL FillRect(LPRECT rect, DWORD colour);
  BOOL Fill(DWORD colour);
  void Clear(BOOL white);
  HRESULT Flip(CDirectSurf* target);
  HRESULT WaitForFlip();
  void TileSurface(CDirectSurf* tile, BOOL useKey);
  HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key);
  HRESULT SetSrcColorKey(DWORD key);
  HRESULT SetColorKey(DWORD flags, DWORD key);
  HRESULT SetColorKey(DWORD flags, DWORD low, DWORD high);
  HRESULT SetDestColorKey(DWORD key);

  // ---- Alpha, additive and brightness blits, recolouring (DirectSurfAlpha.cpp) ----
  // Alpha arguments are transparencies: 0 draws the source unchanged, 255
  // nothing. A recolour chain is applied to scratch copies of the source.
  // 1 done, 0 refused, or the device's code when the device drew.
  int BltAlpha(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, int alpha,
               const CDirectSurfReColor* recolor = nullptr);
  int BltAlphaMask(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, int alpha,
                   const CDirectSurfReColor* recolor = nullptr);
  int Internal_BltAlphaMask(LPRECT destRect, LPDIRECTDRAWSURFACE3 destDevice, CDirectSurf* source,
                            LPDIRECTDRAWSURFACE3 sourceDevice, LPRECT sourceRect, int alpha);
  int BltAdd(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, const CDirectSurfReColor* recolor = nullptr);
  int BltCopyAlphaMask(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect);
  void CreateAlphaMask(BYTE value);
  void FillAlphaMask(BYTE value);
  int SetBrightness(int percent, LPRECT rect);
  int CombineMask() { return 1; }
  // Applies one recolour step to the whole surface (32 bits only). Always 1.
  int ReColor(const CDirectSurfReColor* step);
  // Makes the scratch surface of the recolouring blits when missing. Always 1.
  int CreateAlternateSurface();

  // ---- Pixel formats and conversions ----
  static WORD RgbToWord(BYTE r, BYTE g, BYTE b);
  static void WordToRgb(WORD w, BYTE* r, BYTE* g, BYTE* b);
  static int GetNearestColor(const PALETTEENTRY* palette, BYTE r, BYTE g, BYTE b);
  // The shifts of a 16-bit layout from its channel masks.
  static void SetShiftsFromMasks(DWORD redMask, DWORD greenMask, DWORD blueMask);
  static void CalculateAlphaLookups();
  // The source holds the surface's height rows; a source row is the source
  // row stride apart (tight rows when 0).
  BOOL ConvertCopyPixels(const BYTE* data, int sourceDepth, const PALETTEENTRY* palette, int orientation);
  BOOL CopyPixels(const BYTE* data, int orientation);
  BOOL ConvertCopyPixels16To8(const BYTE* data, const PALETTEENTRY* palette, int orientation);
  BOOL ConvertCopyPixels24To8(const BYTE* data, const PALETTEENTRY* palette, int orientation);
  BOOL ConvertCopyPixels8To16(const BYTE* data, const PALETTEENTRY* palette, int orientation);
  BOOL ConvertCopyPixels24To16(const BYTE* data, int orientation);
  BOOL ConvertCopyPixels8To24(const BYTE* data, const PALETTEENTRY* palette, int orientation);
  BOOL ConvertCopyPixels16To24(const BYTE* data, int orientation);
  BOOL ConvertCopyPixels8To32(const BYTE* data, const PALETTEENTRY* palette, int orientation);
  BOOL ConvertCopyPixels24To32(const BYTE* data, int orientation);
  static void NormalMemcpy(BYTE* dest, const BYTE* source, DWORD count);
  // Decode PCX runs from size bytes straight into the surface (8 or 24 bits).
  // lineLen: the bytes of one coded line (0: the width rounded up to even).
  BOOL UnpackPcxData8(const BYTE* data, DWORD size, int lineLen = 0);
  BOOL UnpackPcxData24(const BYTE* data, DWORD size, int lineLen = 0);
  // Decode PCX runs into a buffer of height rows, tightly packed (width
  // bytes, or 3 x width for 24 bits: plane values into bytes 0, 1, 2).
  // 0 when the data ends before the rows are complete.
  static BOOL UnpackPcxData8(BYTE* buffer, const BYTE* data, DWORD size, int width, int height, int lineLen = 0);
  static BOOL UnpackPcxData24(BYTE* buffer, const BYTE* data, DWORD size, int width, int height, int lineLen = 0);
  void Invert();
  int Scale(CDirectSurf* source, LPRECT sourceRect, int x, int y, float scale, int mode, DWORD key);
  int Rotate(CDirectSurf* source, LPRECT sourceRect, int x, int y, float angle, int mode, DWORD key);
  int ScaleAndRotate(CDirectSurf* source, LPRECT sourceRect, int x, int y, float angle, float scale, int mode,
                     DWORD key);
  int Scale(CDirectSurf* source, LPRECT sourceRect, LPRECT destRect, int mode, DWORD key);
  int DrawLine(int x1, int y1, int x2, int y2, int colour, DWORD key, LPRECT clipRect);
  void OutputDebugInfo(BOOL detailed);

  // ---- Image loaders (1 success, 0 failure) ----
  BOOL InitBmp(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps);
  BOOL InitBmp(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps);
  BOOL LoadBmp(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size);
  BOOL LoadBmp(CDirectDrawMgr* mgr, LPCSTR path);
  BOOL InitPcx(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps);
  BOOL InitPcx(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps);
  BOOL LoadPcx(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size);
  BOOL LoadPcx(CDirectDrawMgr* mgr, LPCSTR path);
  BOOL InitPid(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps, DWORD key);
  BOOL InitPid(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps, DWORD key);
  BOOL LoadPid(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD key);
  BOOL LoadPid(CDirectDrawMgr* mgr, LPCSTR path, DWORD key);
  BOOL InitJpg(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps, int depth);
  BOOL InitJpg(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps, int depth);
  BOOL LoadJpg(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, int depth);
  BOOL LoadJpg(CDirectDrawMgr* mgr, LPCSTR path, int depth);
  BOOL InitPng(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps, int depth);
  BOOL InitPng(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps, int depth);
  BOOL LoadPng(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, int depth);
  BOOL LoadPng(CDirectDrawMgr* mgr, LPCSTR path, int depth);
  BOOL InitJp2(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps);
  BOOL InitJp2(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps);
  BOOL LoadJp2(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size);
  BOOL LoadJp2(CDirectDrawMgr* mgr, LPCSTR path);
  BOOL InitTga(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps);
  BOOL InitTga(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps);
  BOOL LoadTga(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size);
  BOOL LoadTga(CDirectDrawMgr* mgr, LPCSTR path);
  BOOL InitCustom(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps);
  BOOL InitCustom(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps);
  BOOL LoadCustom(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size);
  BOOL LoadCustom(CDirectDrawMgr* mgr, LPCSTR path);
  // A ready kit image (size ignored).
  BOOL InitKitImage(CDirectDrawMgr* mgr, CKitImage* image, DWORD size, DWORD caps);
  BOOL LoadKitImage(CDirectDrawMgr* mgr, CKitImage* image, DWORD size);
  // A surface from a kit image of the display depth (or convertible to it).
  BOOL Init(CDirectDrawMgr* mgr, CKitImage* image);
  // Windows resources are not supported: always 0.
  BOOL InitRes(CDirectDrawMgr* mgr, LPCSTR name, DWORD caps);
  // BMP writer: 8, 16 and 24-bit surfaces. 0 on any failure, writes
  // included; a file being replaced is written aside and renamed over it.
  BOOL SaveBmp(LPCSTR path, CDirectPal* palette, BOOL append);
  BOOL SaveBmp8(LPCSTR path, CDirectPal* palette, BOOL append);
  BOOL SaveBmp16(LPCSTR path, CDirectPal* palette, BOOL append);
  BOOL SaveBmp24(LPCSTR path, CDirectPal* palette, BOOL append);

  // ---- Class-wide state ----
  static CDirectDrawMgr* s_pDDrawMgr;
  static CDirectSurfLowFuncs* s_pLowFuncs;
  static int s_nCurForceInstructionSet;
  static BOOL s_bUseMMXToVideoFor32Bit;
  static DWORD s_dwRedLeftShift, s_dwGreenLeftShift, s_dwBlueLeftShift;
  static DWORD s_dwRedRightShift, s_dwGreenRightShift, s_dwBlueRightShift;
  // 16-bit blend tables, [level 0..32][destination field][source field].
  static WORD s_wAlphaRedLookup[33 * 32 * 32];
  static WORD s_wAlphaGreenLookup[33 * 32 * 32];
  static WORD s_wAlphaBlueLookup[33 * 32 * 32];

 protected:
  // The common frame of the kit-decoded formats. bInit: make the surface
  // (else reload into it). nAlphaRule: 0 none, 1 into the pixels, 2 into
  // the alpha plane. bRaiseTo24: raise lower depths to 24 bits.
  BOOL InitFromKitImage(CDirectDrawMgr* mgr, CKitImage& image, bool bInit, DWORD caps, int nAlphaRule,
                        bool bRaiseTo24, bool bCheckValid);
  // The same from encoded bytes of one kit format (0 for no bytes).
  BOOL InitFromKitBytes(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD format, bool bInit, DWORD caps,
                        int nAlphaRule, bool bRaiseTo24);
  BOOL PcxCommon(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, bool bInit, DWORD caps);
  BOOL BmpCommon(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, bool bInit, DWORD caps);
  BOOL PidCommon(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, bool bInit, DWORD caps, DWORD key);
  // Reads a whole file; false when it can't be opened, is empty or short.
  static bool ReadWholeFile(LPCSTR path, BYTE*& data, DWORD& size);
  void ResetFromDescription();
  void ReleaseSurfaces();

  POSITION m_id;
  LPDIRECTDRAWSURFACE3 m_pSurface;
  LPDIRECTDRAWSURFACE3 m_pSurfaceAsCreated;
  LPDIRECTDRAWSURFACE3 m_pSysMemCopy;
  LPDIRECTDRAWSURFACE3 m_pSysMemCopyAsCreated;
  BOOL m_bForceSysMemCopyOff;
  BOOL m_bSavedForceSysMemCopyOff;
  DDSURFACEDESC m_ddsd;
  DDSURFACEDESC m_ddsdSysMemCopy;
  DWORD m_dwFlags;
  RECT m_rect;
  CPtrArray m_aAttached;
  int m_nDepth;
  int m_nMemWidth;
  int m_nMemPixelWidth;
  RestoreCallback m_pRestoreCallback;
  BOOL m_bTransparent;
  int m_nSrcRowStride;
  // Whether the decoders make pixels of the source colour key transparent:
  // cleared while an image that asked for no key loads ("-nt").
  BOOL m_bDecodeKeyed;
  DWORD DecodeKey() const;
  DWORD m_dwSrcColorKey;
  BYTE* m_pAlphaMask;
  CDirectSurf* m_pAlternate;
  BYTE* m_pMemPixels;  // memory surfaces only

 private:
  CDirectSurf(const CDirectSurf&) = delete;
  CDirectSurf& operator=(const CDirectSurf&) = delete;
};

// Calls of the alpha-plane blits that got past the transparency test.
extern int g_nBltAlphaMaskCallCount;
extern int g_nInternal_BltAlphaMaskCallCount;

// The surface wraps a device surface it does not own.
#define DSURF_FLAG_NOTOWNED 1u
