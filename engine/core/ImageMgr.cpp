#include "engine/core/ImageMgr.h"

#include <cstring>

#include "engine/core/CustomImageDecoder.h"

CDirectSurfCustomImageDecoderBase* g_pCustomImageDecoder = nullptr;
char g_sCustomImageExtension[8] = {0};
DWORD g_nCustomImageType = 0;

DWORD CImageMgr::s_dwSrcColorKey = 0;

BOOL CImageMgr::SetSourceColorKey(BYTE r, BYTE g, BYTE b, int nDepth, const BYTE* pPalette,
                                  int nPaletteEntries, RgbToWordFunc pfnRgbToWord) {
  if (!m_bValid || nDepth <= 0) return 0;
  if (nDepth >= 24) {
    s_dwSrcColorKey = (DWORD(r) << 24) | (DWORD(g) << 16) | (DWORD(b) << 8);
    return 1;
  }
  if (nDepth == 16) {
    if (pfnRgbToWord)
      s_dwSrcColorKey = pfnRgbToWord(r, g, b);
    else
      s_dwSrcColorKey = DWORD(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return 1;
  }
  if (nDepth == 8) {
    if (!pPalette) return 0;
    for (int i = 0; i < nPaletteEntries && i < 256; i++) {
      const BYTE* pEntry = pPalette + 4 * i;
      if (pEntry[0] == r && pEntry[1] == g && pEntry[2] == b) {
        s_dwSrcColorKey = DWORD(i);
        return 1;
      }
    }
  }
  return 0;
}

BOOL CImageMgr::AddCustomImageFormat(CDirectSurfCustomImageDecoderBase* pDecoder) {
  if (!pDecoder) return 0;
  g_pCustomImageDecoder = pDecoder;
  const char* pExt = pDecoder->GetExtension();
  memset(g_sCustomImageExtension, 0, sizeof(g_sCustomImageExtension));
  for (int i = 0; pExt && i < 4 && pExt[i]; i++) g_sCustomImageExtension[i] = pExt[i];
  g_nCustomImageType = pDecoder->GetType();
  return 1;
}
