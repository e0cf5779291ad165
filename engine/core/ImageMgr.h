// CImageMgr: the engine's image sets by name.
// Skeleton: for now it holds the two settings that image loading reads (the
// source colour key and the registered custom format); the full image
// manager comes later.
#pragma once

#include "engine/core/TrovObj.h"
#include "platform/WinTypes.h"

class CDirectSurfCustomImageDecoderBase;

// The registered custom image decoder (not owned), its extension with the
// dot (at most four significant characters) and its archive type code.
extern CDirectSurfCustomImageDecoderBase* g_pCustomImageDecoder;
extern char g_sCustomImageExtension[8];
extern DWORD g_nCustomImageType;

class CImageMgr : public CTrovObj {
 public:
  typedef WORD (*RgbToWordFunc)(BYTE r, BYTE g, BYTE b);

  explicit CImageMgr(CTrov* pTrov = nullptr, DWORD dwID = 0, DWORD dwFlags = 0)
      : CTrovObj(pTrov, dwID, dwFlags), m_bValid(0) {}
  ~CImageMgr() override {}

  BOOL Init() override {
    m_bValid = 1;
    return 1;
  }
  void Term() override { m_bValid = 0; }
  // Started (the colour key may be set); a manager made without an engine
  // (tools, tests) counts too.
  BOOL IsValid() override { return m_bValid; }
  int GetType() override { return 18; }

  // The key applied to images loaded from now on; 0 means no key.
  static DWORD GetSourceColorKey() { return s_dwSrcColorKey; }

  // Sets the key from a colour for a view page of nDepth bits: 24 and more
  // give (r << 24) | (g << 16) | (b << 8); 16 gives the packed word
  // (pfnRgbToWord, 5-6-5 when none is given); 8 gives the index of the first
  // palette entry of that colour (pPalette: 4 bytes an entry, red, green,
  // blue, flags). Returns 0 and sets nothing when the manager is not valid,
  // the depth is 0 or unsupported, or no palette entry matches.
  BOOL SetSourceColorKey(BYTE r, BYTE g, BYTE b, int nDepth, const BYTE* pPalette = nullptr,
                         int nPaletteEntries = 0, RgbToWordFunc pfnRgbToWord = nullptr);

  // Registers the one custom image decoder for the whole engine; 0 for null.
  static BOOL AddCustomImageFormat(CDirectSurfCustomImageDecoderBase* pDecoder);
  static CDirectSurfCustomImageDecoderBase* GetCustomImageDecoder() { return g_pCustomImageDecoder; }
  static DWORD GetCustomImageType() { return g_nCustomImageType; }

  static DWORD s_dwSrcColorKey;

 private:
  BOOL m_bValid;
};
