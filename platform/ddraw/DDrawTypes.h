// The display device's records, flags and result codes. The records keep the
// field order of the classic display interface the engine is written
// against; pointer fields widen on a 64-bit host, so size fields are written
// as sizeof of the record.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

// Declares the display object, surface and palette classes, then the result codes, flag bits and
// fixed-layout records that those classes take and fill in. Success is DD_OK, which is 0, and
// every failure code listed here is negative, so testing the sign of an HRESULT separates the two.
// Each flag group is a bit mask that is OR-ed into a record's dwFlags or dwCaps field. A record
// with no pointer field has its size pinned by a static_assert. The two callback types carry one
// record and the caller's context pointer per call.
class DIRECTDRAW2;
class DIRECTDRAWSURFACE3;
class DIRECTDRAWPALETTE;
typedef DIRECTDRAW2* LPDIRECTDRAW2;
typedef DIRECTDRAWSURFACE3* LPDIRECTDRAWSURFACE3;
typedef DIRECTDRAWPALETTE* LPDIRECTDRAWPALETTE;

// ---- Result codes: 0 or a negated device error number. ----
#define DD_OK 0
// Error numbers are small negatives with gaps between them. A caller should compare against DD_OK
// or a named code, never against a range.
#define DDERR_GENERIC                      (-1)
#define DDERR_UNSUPPORTED                  (-3)
#define DDERR_INVALIDCAPS                  (-100)
#define DDERR_OUTOFMEMORY                  (-108)
#define DDERR_INVALIDMODE                  (-120)
#define DDERR_INVALIDOBJECT                (-130)
#define DDERR_INVALIDPIXELFORMAT           (-145)
#define DDERR_INVALIDRECT                  (-150)
#define DDERR_LOCKEDSURFACES               (-160)
#define DDERR_NO3D                         (-170)
#define DDERR_NOALPHAHW                    (-180)
#define DDERR_NOCOLORCONVHW                (-210)
#define DDERR_NOCOOPERATIVELEVELSET        (-212)
#define DDERR_NOEXCLUSIVEMODE              (-225)
#define DDERR_NOGDI                        (-240)
#define DDERR_NOMIRRORHW                   (-250)
#define DDERR_NOTFOUND                     (-255)
#define DDERR_NOOVERLAYHW                  (-260)
#define DDERR_NORASTEROPHW                 (-280)
#define DDERR_NOROTATEHW                   (-290)
#define DDERR_NOSTRETCHHW                  (-310)
#define DDERR_NOT8BITCOLOR                 (-320)
#define DDERR_NOTEXTUREHW                  (-330)
#define DDERR_NOVSYNCHW                    (-335)
#define DDERR_NOZBUFFERHW                  (-340)
#define DDERR_OUTOFCAPS                    (-360)
#define DDERR_OUTOFVIDEOMEMORY             (-380)
#define DDERR_PALETTEBUSY                  (-387)
#define DDERR_SURFACEBUSY                  (-430)
#define DDERR_SURFACEISOBSCURED            (-440)
#define DDERR_SURFACELOST                  (-450)
#define DDERR_SURFACENOTATTACHED           (-460)
#define DDERR_TOOBIGSIZE                   (-480)
#define DDERR_TOOBIGWIDTH                  (-490)
#define DDERR_VERTICALBLANKINPROGRESS      (-537)
#define DDERR_WASTILLDRAWING               (-540)
#define DDERR_XALIGN                       (-560)
#define DDERR_DIRECTDRAWALREADYCREATED     (-562)
#define DDERR_NODIRECTDRAWHW               (-563)
#define DDERR_PRIMARYSURFACEALREADYEXISTS  (-564)
#define DDERR_HWNDSUBCLASSED               (-570)
#define DDERR_HWNDALREADYSET               (-571)
#define DDERR_NOPALETTEHW                  (-573)
#define DDERR_EXCLUSIVEMODEALREADYSET      (-581)
#define DDERR_NOTFLIPPABLE                 (-582)
#define DDERR_WRONGMODE                    (-587)
#define DDERR_NO3D                         (-170)
#define DDERR_NOT8BITCOLOR                 (-320)
#define DDERR_SURFACEALREADYATTACHED       (-410)
#define DDERR_CANNOTDETACHSURFACE          (-20)

// ---- Surface capability bits. ----
// Bit 0x1 asks for a render target (a framebuffer the GL path draws into).
#define DDSCAPS_RENDERTARGET 0x00000001
#define DDSCAPS_ALPHA 0x00000002
// CreateSurface sets the back buffer bit on the second surface it makes for a DDSCAPS_FLIP
// request, together with DDSCAPS_RENDERTARGET.
#define DDSCAPS_BACKBUFFER 0x00000004
#define DDSCAPS_COMPLEX 0x00000008
#define DDSCAPS_FLIP 0x00000010
#define DDSCAPS_FRONTBUFFER 0x00000020
#define DDSCAPS_OFFSCREENPLAIN 0x00000040
#define DDSCAPS_OVERLAY 0x00000080
#define DDSCAPS_PALETTE 0x00000100
// A primary surface gets the window's picture size whatever width and height were asked for, and
// its frame is the window itself.
#define DDSCAPS_PRIMARYSURFACE 0x00000200
#define DDSCAPS_SYSTEMMEMORY 0x00000800
#define DDSCAPS_TEXTURE 0x00001000
#define DDSCAPS_VIDEOMEMORY 0x00004000
#define DDSCAPS_VISIBLE 0x00008000
#define DDSCAPS_ZBUFFER 0x00020000
// Our layer's own request: the maker writes every pixel before anything reads
// them, so the new surface's pixels need not be cleared. It is not kept in
// the surface's caps.
#define DDSCAPS_FILLEDBYMAKER 0x40000000

// ---- Surface description flags: which fields are valid. ----
#define DDSD_CAPS 0x00000001
// These say which DDSURFACEDESC fields hold data. CreateSurface reads dwWidth and dwHeight without
// looking at them: 0 in either takes the window's size.
#define DDSD_HEIGHT 0x00000002
#define DDSD_WIDTH 0x00000004
#define DDSD_PITCH 0x00000008
#define DDSD_BACKBUFFERCOUNT 0x00000020
#define DDSD_ZBUFFERBITDEPTH 0x00000040
#define DDSD_ALPHABITDEPTH 0x00000080
#define DDSD_LPSURFACE 0x00000800
#define DDSD_PIXELFORMAT 0x00001000
#define DDSD_CKDESTOVERLAY 0x00002000
#define DDSD_CKDESTBLT 0x00004000
#define DDSD_CKSRCOVERLAY 0x00008000
#define DDSD_CKSRCBLT 0x00010000
#define DDSD_MIPMAPCOUNT 0x00020000
#define DDSD_REFRESHRATE 0x00040000
#define DDSD_LINEARSIZE 0x00080000

// ---- Pixel format flags. ----
#define DDPF_ALPHAPIXELS 0x00000001
#define DDPF_ALPHA 0x00000002
#define DDPF_FOURCC 0x00000004
#define DDPF_PALETTEINDEXED8 0x00000020
// GetDisplayMode reports DDPF_RGB with a 32-bit count.
#define DDPF_RGB 0x00000040
#define DDPF_ZBUFFER 0x00000400

// ---- Blit flags (the ones with an effect, and the wait bit). ----
#define DDBLT_ALPHADEST 0x00000001       // destination alpha constant
#define DDBLT_ALPHASRC 0x00000020        // source alpha
#define DDBLT_COLORFILL 0x00000400
#define DDBLT_DDFX 0x00000800
#define DDBLT_KEYDEST 0x00002000
#define DDBLT_KEYSRC 0x00008000
#define DDBLT_ROP 0x00020000
#define DDBLT_WAIT 0x01000000
// Effects of the blit effects record (dwDDFX), with DDBLT_DDFX.
#define DDBLTFX_MIRRORLEFTRIGHT 0x00000002
#define DDBLTFX_MIRRORUPDOWN 0x00000004

// Fast-blit transfer flags.
#define DDBLTFAST_NOCOLORKEY 0x00000000
// DDBLTFAST_NOCOLORKEY is 0, so it cannot be tested with &. A transfer is unkeyed when neither key
// bit is set.
#define DDBLTFAST_SRCCOLORKEY 0x00000001
#define DDBLTFAST_DESTCOLORKEY 0x00000002
#define DDBLTFAST_WAIT 0x00000010

// Raster operation codes the fills understand.
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Colour key flags.
#define DDCKEY_COLORSPACE 0x00000001
// SetColorKey uses only the low value of the key. It signals DDCKEY_DESTBLT and low/high ranges as
// unsupported, but still accepts them.
#define DDCKEY_DESTBLT 0x00000002
#define DDCKEY_DESTOVERLAY 0x00000004
#define DDCKEY_SRCBLT 0x00000008
#define DDCKEY_SRCOVERLAY 0x00000010

// Cooperative levels.
#define DDSCL_FULLSCREEN 0x00000001
// SetCooperativeLevel acts only when DDSCL_FULLSCREEN and DDSCL_EXCLUSIVE are both set. The other
// levels are accepted without effect.
#define DDSCL_ALLOWREBOOT 0x00000002
#define DDSCL_NOWINDOWCHANGES 0x00000004
#define DDSCL_NORMAL 0x00000008
#define DDSCL_EXCLUSIVE 0x00000010

// Flip and lock flags (accepted, without effect).
#define DDFLIP_WAIT 0x00000001
// Lock takes its flags but does not look at them, so the value 0 here changes nothing.
#define DDLOCK_SURFACEMEMORYPTR 0x00000000
#define DDLOCK_WAIT 0x00000001
#define DDWAITVB_BLOCKBEGIN 0x00000001

// The device capability bits this display reports.
#define DDCAPS_DEVICE_BITS 0x64420640u

// A key is a range from low to high. The surfaces key on dwColorSpaceLowValue alone.
struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
};
typedef DDCOLORKEY* LPDDCOLORKEY;

struct DDSCAPS {
  DWORD dwCaps;
};
typedef DDSCAPS* LPDDSCAPS;

// Each union gives several names to one DWORD. The record is eight DWORDs, 32 bytes, which the
// assert below checks.
struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  union {
    DWORD dwRGBBitCount;
    DWORD dwYUVBitCount;
    DWORD dwZBufferBitDepth;
    DWORD dwAlphaBitDepth;
  };
  union {
    DWORD dwRBitMask;
    DWORD dwYBitMask;
  };
  union {
    DWORD dwGBitMask;
    DWORD dwUBitMask;
  };
  union {
    DWORD dwBBitMask;
    DWORD dwVBitMask;
  };
  union {
    DWORD dwRGBAlphaBitMask;
    DWORD dwYUVAlphaBitMask;
    DWORD dwRGBZBitMask;
    DWORD dwYUVZBitMask;
  };
};
typedef DDPIXELFORMAT* LPDDPIXELFORMAT;

// lPitch shares storage with dwLinearSize, and dwRefreshRate shares storage with the mipmap count
// and z depth. Writing one of them therefore overwrites the others. lpSurface is the only pointer,
// so this record's size depends on the host and has no assert.
struct DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  union {
    LONG lPitch;
    DWORD dwLinearSize;
  };
  DWORD dwBackBufferCount;
  union {
    DWORD dwMipMapCount;
    DWORD dwZBufferBitDepth;
    DWORD dwRefreshRate;
  };
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  LPVOID lpSurface;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};
typedef DDSURFACEDESC* LPDDSURFACEDESC;

// Blit effects. The union members that would hold surface pointers are
// left out: nothing here blits through them, and the record keeps its size.
struct DDBLTFX {
  // The record holds 20 DWORDs, the fill union and two 8-byte colour keys: 84 + 16 = 100 bytes.
  DWORD dwSize;
  DWORD dwDDFX;
  DWORD dwROP;
  DWORD dwDDROP;
  DWORD dwRotationAngle;
  DWORD dwZBufferOpCode;
  DWORD dwZBufferLow;
  DWORD dwZBufferHigh;
  DWORD dwZBufferBaseDest;
  DWORD dwZDestConstBitDepth;
  DWORD dwZDestConst;
  DWORD dwZSrcConstBitDepth;
  DWORD dwZSrcConst;
  DWORD dwAlphaEdgeBlendBitDepth;
  DWORD dwAlphaEdgeBlend;
  DWORD dwReserved;
  DWORD dwAlphaDestConstBitDepth;
  DWORD dwAlphaDestConst;
  DWORD dwAlphaSrcConstBitDepth;
  DWORD dwAlphaSrcConst;
  union {
    // A colour fill reads its colour from this one DWORD under whichever name is used.
    DWORD dwFillColor;
    DWORD dwFillDepth;
    DWORD dwFillPixel;
  };
  DDCOLORKEY ddckDestColorkey;
  DDCOLORKEY ddckSrcColorkey;
};
typedef DDBLTFX* LPDDBLTFX;

// The record counts 79 DWORDs across its scalars, four eight-entry rop tables and ddsCaps: 79 × 4
// = 316 bytes. GetCaps zeroes it and fills only dwSize and dwCaps.
struct DDCAPS {
  DWORD dwSize;
  DWORD dwCaps;
  DWORD dwCaps2;
  DWORD dwCKeyCaps;
  DWORD dwFXCaps;
  DWORD dwFXAlphaCaps;
  DWORD dwPalCaps;
  DWORD dwSVCaps;
  DWORD dwAlphaBltConstBitDepths;
  DWORD dwAlphaBltPixelBitDepths;
  DWORD dwAlphaBltSurfaceBitDepths;
  DWORD dwAlphaOverlayConstBitDepths;
  DWORD dwAlphaOverlayPixelBitDepths;
  DWORD dwAlphaOverlaySurfaceBitDepths;
  DWORD dwZBufferBitDepths;
  DWORD dwVidMemTotal;
  DWORD dwVidMemFree;
  DWORD dwMaxVisibleOverlays;
  DWORD dwCurrVisibleOverlays;
  DWORD dwNumFourCCCodes;
  DWORD dwAlignBoundarySrc;
  DWORD dwAlignSizeSrc;
  DWORD dwAlignBoundaryDest;
  DWORD dwAlignSizeDest;
  DWORD dwAlignStrideAlign;
  DWORD dwRops[8];
  DDSCAPS ddsCaps;
  DWORD dwMinOverlayStretch;
  DWORD dwMaxOverlayStretch;
  DWORD dwMinLiveVideoStretch;
  DWORD dwMaxLiveVideoStretch;
  DWORD dwMinHwCodecStretch;
  DWORD dwMaxHwCodecStretch;
  DWORD dwReserved1;
  DWORD dwReserved2;
  DWORD dwReserved3;
  DWORD dwSVBCaps;
  DWORD dwSVBCKeyCaps;
  DWORD dwSVBFXCaps;
  DWORD dwSVBRops[8];
  DWORD dwVSBCaps;
  DWORD dwVSBCKeyCaps;
  DWORD dwVSBFXCaps;
  DWORD dwVSBRops[8];
  DWORD dwSSBCaps;
  DWORD dwSSBCKeyCaps;
  DWORD dwSSBFXCaps;
  DWORD dwSSBRops[8];
  DWORD dwReserved4;
  DWORD dwReserved5;
  DWORD dwReserved6;
};
typedef DDCAPS* LPDDCAPS;

// CreatePalette always fails, so these entries are never sent to a device.
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;

// If a field is added to or removed from one of these records, the build stops here instead of the
// record's layout changing silently.
static_assert(sizeof(DDCOLORKEY) == 8, "colour key record");
static_assert(sizeof(DDPIXELFORMAT) == 32, "pixel format record");
static_assert(sizeof(DDBLTFX) == 100, "blit effects record");
static_assert(sizeof(DDCAPS) == 316, "capabilities record");
static_assert(sizeof(PALETTEENTRY) == 4, "palette entry");

// EnumDisplayModes passes the same DDSURFACEDESC to every call and ignores the HRESULT the
// callback returns.
typedef HRESULT (*LPDDENUMMODESCALLBACK)(LPDDSURFACEDESC pDesc, LPVOID pContext);
typedef HRESULT (*LPDDENUMSURFACESCALLBACK)(LPDIRECTDRAWSURFACE3 pSurface, LPDDSURFACEDESC pDesc,
                                            LPVOID pContext);
