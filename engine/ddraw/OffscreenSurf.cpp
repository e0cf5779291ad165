/*
 * Initialises an offscreen surface blank at a given size, from a file chosen by extension, or from
 * bytes chosen by a type code. Each form adds DDSCAPS_OFFSCREENPLAIN and sets the source colour
 * key only after a successful load and only when the key is not DDMGR_NO_KEY; PID loads take the
 * key themselves and their result is returned as is.
 */
#include "engine/ddraw/OffscreenSurf.h"

#include <cstring>
#include <strings.h>

#include "engine/core/ImageMgr.h"

BOOL COffscreenSurf::Init(CDirectDrawMgr* mgr, int width, int height, int depth, DWORD caps, DWORD key) {
  if (!CDirectSurf::Init(mgr, width, height, depth, caps | DDSCAPS_OFFSCREENPLAIN)) return 0;
  if (key != DDMGR_NO_KEY) SetSrcColorKey(key);
  return 1;
}

BOOL COffscreenSurf::Init(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps, DWORD key) {
  if (!path) return 0;
  caps |= DDSCAPS_OFFSCREENPLAIN;
  // Set before any loader runs, from whether a key was given.
  m_bDecodeKeyed = key != DDMGR_NO_KEY;
  const char* ext = std::strrchr(path, '.');
  BOOL ok;
  // No extension, an unmatched one, or a last "." inside a directory name all fall to InitRes,
  // whose result is returned without keying.
  if (!ext)
    return InitRes(mgr, path, caps);
  else if (strcasecmp(ext, ".BMP") == 0)
    ok = InitBmp(mgr, path, caps);
  else if (strcasecmp(ext, ".PCX") == 0)
    ok = InitPcx(mgr, path, caps);
  else if (strcasecmp(ext, ".PID") == 0)
    return InitPid(mgr, path, caps, key);  // the loader handles the key
  else if (strcasecmp(ext, ".PNG") == 0)
    ok = InitPng(mgr, path, caps, 0);
  else if (strcasecmp(ext, ".JPG") == 0)
    ok = InitJpg(mgr, path, caps, 0);
  else if (strcasecmp(ext, ".JP2") == 0)
    ok = InitJp2(mgr, path, caps);
  else if (strcasecmp(ext, ".TGA") == 0)
    ok = InitTga(mgr, path, caps);
  else if (g_sCustomImageExtension[0] && strcasecmp(ext, g_sCustomImageExtension) == 0)
    ok = InitCustom(mgr, path, caps);
  else
    return InitRes(mgr, path, caps);
  if (!ok) return 0;
  if (key != DDMGR_NO_KEY) SetSrcColorKey(key);
  return 1;
}

BOOL COffscreenSurf::Init(CDirectDrawMgr* mgr, const BYTE* bytes, int type, DWORD length, DWORD caps, DWORD key) {
  // Zero length or null bytes fail before m_bDecodeKeyed changes.
  if (length == 0 || !bytes) return 0;
  caps |= DDSCAPS_OFFSCREENPLAIN;
  m_bDecodeKeyed = key != DDMGR_NO_KEY;
  BOOL ok;
  switch (type) {
    case DSURF_TYPE_BMP: ok = InitBmp(mgr, bytes, length, caps); break;
    case DSURF_TYPE_PCX: ok = InitPcx(mgr, bytes, length, caps); break;
    case DSURF_TYPE_PID: return InitPid(mgr, bytes, length, caps, key);
    case DSURF_TYPE_JPG: ok = InitJpg(mgr, bytes, length, caps, 0); break;
    case DSURF_TYPE_PNG: ok = InitPng(mgr, bytes, length, caps, 0); break;
    case DSURF_TYPE_JP2: ok = InitJp2(mgr, bytes, length, caps); break;
    case DSURF_TYPE_TGA: ok = InitTga(mgr, bytes, length, caps); break;
    case DSURF_TYPE_CUSTOM: ok = InitCustom(mgr, bytes, length, caps); break;
    case DSURF_TYPE_KITIMAGE:
      ok = InitKitImage(mgr, reinterpret_cast<CKitImage*>(const_cast<BYTE*>(bytes)), length, caps);
      break;
    // An unknown type fails, unlike the path form, which falls back to InitRes.
    default: return 0;
  }
  if (!ok) return 0;
  if (key != DDMGR_NO_KEY) SetSrcColorKey(key);
  return 1;
}
