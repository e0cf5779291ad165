// CRLESprite: a transparent image held as runs. Rows follow each other from
// the top with no row marker; each row is a sequence of codes:
//   b >= 0x80   skips b - 128 pixels;
//   b <  0x80   is followed by b literal pixels (bytes, or 16-bit pixels
//               stored low byte first once converted for a 16-bit target).
// A row ends as soon as its pixel count reaches or passes the width.
//
// A sprite item is the 32-byte image header (eight little-endian words)
// followed by the 8-bit runs and, with the palette flag, 256 entries of red,
// green and blue. Sprites serve 8-bit and 16-bit targets only.
//
// Files: RLESprite.cpp (format, loading, creation, saving, decoding),
// RLESpriteBlt.cpp (the drawing walks and effects over locked pixels),
// RLESpriteSurf.cpp (the surface forms).
#pragma once

#include <vector>

#include "engine/ddraw/SurfaceBits.h"
#include "engine/rle/ColorLookup.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"
#include "platform/ddraw/DDrawTypes.h"

class CDirectSurf;

// The 32-byte header that fronts image items and run-length sprites.
struct ImageDataHdr_struc {
  DWORD dwReserved;   // 0 when written
  DWORD dwFlags;      // RLEHDR_... below
  DWORD dwWidth;
  DWORD dwHeight;
  LONG nAdjustX;      // drawing offsets of the engine's image
  LONG nAdjustY;
  DWORD dwKeyIndex;   // low byte counts with RLEHDR_KEYINDEX
  DWORD dwReserved2;  // 0 when written
};

enum {
  RLEHDR_SIZE = 32,
  RLEHDR_PALETTE_SIZE = 768,
  RLEHDR_SPRITE = 0x20,     // the body is run data
  RLEHDR_COMPOSITE = 0x40,  // drawn with blit type 2, runs kept at 8 bits
  RLEHDR_PALETTE = 0x80,    // the data ends with the palette
  RLEHDR_KEYINDEX = 0x100,  // word 6 holds the key index
  RLEHDR_KEEP8BIT = 0x200,  // runs kept at 8 bits on 16-bit targets
  RLEHDR_WRITTEN = 0x3D     // the flags a saved sprite always carries
};

// Blit types.
enum {
  RLEBLT_NORMAL = 1,       // plain copy
  RLEBLT_COMPOSITE = 2,    // 8 -> 8: T[d * 256 + s]
  RLEBLT_DEST = 3,         // 8 -> 8: T[d * 256 + v]
  RLEBLT_SOURCE = 4,       // 8 -> 8: T[s * 256 + v]
  RLEBLT_FILL = 5,         // 8 -> 8: low byte of v
  RLEBLT_TRANSPORTER = 6,  // 8 -> 8: between the positions of d and s
  RLEBLT_LIGHT16 = 7,      // 8 -> 16: light table by source and darkened d
  RLEBLT_BLEND16 = 8,      // 16 -> 16: blend at level v >> 3
  RLEBLT_DOWNSAMPLE = 9,   // names the down-sample table; draws nothing
  RLEBLT_PROMOTE = 10,     // 8 -> 16: T[s]
  RLEBLT_PROMOTEBLEND = 11 // 8 -> 16: blend(d, T[s])
};

class CRLESprite {
 public:
  CRLESprite();
  ~CRLESprite();

  // ---- Loading, creation, saving ----
  // A sprite item in memory for a target of depth 8 or 16. 1, or 0 with
  // the sprite unchanged for another depth or data that is short, lies
  // about its sizes, or lacks the palette a 16-bit conversion needs.
  BOOL Load(const BYTE* bytes, DWORD size, BYTE depth);
  BOOL Load(LPCSTR path, BYTE depth);
  // New runs from the 8-bit runs given, each literal index replaced by its
  // 16-bit pixel through the palette. 0 without a palette.
  BOOL Convert8To16(const std::vector<BYTE>& runs, std::vector<BYTE>& converted) const;
  // Runs from 8-bit pixels (pitch -1: the width); key is the transparent
  // index, -1 for none. palette (256 entries) replaces the held one when
  // given. 0 for null pixels or a negative size.
  BOOL Create(const BYTE* pixels, int width, int height, int pitch, int key, const PALETTEENTRY* palette);
  // The same from an 8-bit surface.
  BOOL Create(CDirectSurf* surface, int key, const PALETTEENTRY* palette);
  // Writes a sprite item (8-bit runs only). A file being replaced is
  // written aside first, so a failed save leaves it as it was.
  BOOL Save(LPCSTR path, ImageDataHdr_struc header);
  BOOL Save(LPCSTR path, int adjustX, int adjustY);
  // Expands 8-bit runs into width x height bytes; skipped pixels get the
  // key index, or 0 without one.
  BOOL Decode(BYTE* buffer);

  // ---- Fields ----
  int GetWidth() const { return m_size.cx; }
  int GetHeight() const { return m_size.cy; }
  DWORD GetMemSize() const { return DWORD(m_aRunData.size()); }
  const BYTE* GetRunData() const { return m_aRunData.empty() ? nullptr : m_aRunData.data(); }
  int GetKeyIndex() const { return m_nKeyIndex; }
  DWORD GetBlitType() const { return m_dwBlitType; }
  int GetSFXValue() const { return m_nSFXValue; }
  void SetSFXValue(int value) { m_nSFXValue = value; }
  void SetColorLookup(CColorLookup* lookup) { m_pColorLookup = lookup; }
  CColorLookup* GetColorLookup() const { return m_pColorLookup; }
  BOOL HasPalette() const { return !m_aPalette.empty(); }
  const PALETTEENTRY* GetPalette() const;
  int GetSrcBytesPerPixel() const { return m_nSrcBytesPerPixel; }
  int GetDstBytesPerPixel() const { return m_nDstBytesPerPixel; }
  // Effects on every other row, each result written on two rows.
  void SetLowQuality(BOOL on) { m_bLowQuality = on; }
  BOOL GetLowQuality() const { return m_bLowQuality; }

  // ---- Drawing ----
  // Draws the source rectangle (inclusive; columns count on the drawn
  // image, so mirrored column j shows sprite column width - 1 - j) at the
  // destination rectangle's left and top (its bottom when flipped), cut to
  // the surface. 1 when drawn (also for types that draw nothing), 0 when
  // refused: a source rectangle outside the sprite, a target that is not
  // 8 or 16 bits, or a blit type whose pixel sizes do not fit the runs and
  // the target.
  BOOL Blt(const RECT* dstRect, CDirectSurf* surface, const RECT* srcRect, BOOL mirror, BOOL flip);
  BOOL Blt(const RECT* dstRect, const CSurfaceBits& dest, const RECT* srcRect, BOOL mirror, BOOL flip);
  BOOL BltFast(CDirectSurf* surface, int x, int y, BOOL mirror, BOOL flip);
  BOOL BltFast(const CSurfaceBits& dest, int x, int y, BOOL mirror, BOOL flip);
  // A null lookup takes the class table of the type (types 2, 3, 4, 6, 7,
  // 10, 11) or keeps the current one.
  void SetBlitType(DWORD type, CColorLookup* lookup = nullptr);
  // The class table of type 2, 3, 4, 6, 7, 9 (down-sample) or 10 and 11.
  static void SetStaticLookup(CColorLookup* lookup, DWORD type);

  // The effect tables shared by all sprites (not owned).
  static CColorLookup* s_pCompositeLookup;
  static CColorLookup* s_pDestLookup;
  static CColorLookup* s_pSourceLookup;
  static CColorLookup* s_pTransporterLookup;
  static CColorLookup* s_p16BitLightFXLookup;
  static CColorLookup* s_pDownSampleLookup;
  static CColorLookup* s_p8to16BitPromotionLookup;
  // Destination pixels of one run, copied before an effect reads them.
  static BYTE s_nVideoBuffer[1280];

 protected:
  // The four walks over a clipped destination and source.
  void BltNormal(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, BOOL flip);
  void BltMirror(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, BOOL flip);
  void SFXBltNormal(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, BOOL flip);
  void SFXBltMirror(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, BOOL flip);
  void Walk(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, bool mirror, bool flip,
            bool effect);

  void NormalMemcpy(BYTE* dst, const BYTE* src, int bytes);
  void ReverseMemcpy(BYTE* dst, const BYTE* src, int bytes);
  void ApplySFX(BYTE* dst, const BYTE* src, int count);
  void ReverseApplySFX(BYTE* dst, const BYTE* src, int count);
  void ApplySFXLowQuality(BYTE* dst, const BYTE* src, int count, int pitch);
  void ReverseApplySFXLowQuality(BYTE* dst, const BYTE* src, int count, int pitch);
  // The effect of count pixels; step +1 or -1 destination pixels; a copy
  // of each result also goes pitch bytes further on when pitch is not 0.
  void ApplyEffect(BYTE* dst, const BYTE* src, int count, int step, int pitch);
  WORD Blend(WORD d, WORD s) const;
  // Whether the lookups the current type reads are present and big enough.
  bool HaveTables() const;

  BOOL m_bLowQuality;
  CSize m_size;
  std::vector<BYTE> m_aRunData;
  DWORD m_dwBlitType;
  int m_nSFXValue;
  CColorLookup* m_pColorLookup;
  std::vector<PALETTEENTRY> m_aPalette;  // 256 entries, or empty
  int m_nKeyIndex;
  BYTE m_nSrcBytesPerPixel;
  BYTE m_nDstBytesPerPixel;
  BOOL m_b555;
  const WORD* m_pRedBlend;
  const WORD* m_pGreenBlend;
  const WORD* m_pBlueBlend;
  int m_nEffectValue;  // the effect value clamped for the current blit

 private:
  CRLESprite(const CRLESprite&) = delete;
  CRLESprite& operator=(const CRLESprite&) = delete;
};
