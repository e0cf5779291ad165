/*
 * Renders text with FreeType onto a bitmap image, a 32-bit port or locked engine surface bits.
 * Every font opens its face on one shared library, and s_nFacesOpen counts the open faces so the
 * library is released only after the application has terminated it and the last face is unloaded.
 * Measuring walks the string with a 26.6 pen, adding kerning, advances and extra spacing. Draw
 * first measures the text at the origin to get its box and the most common glyph tops and bottoms.
 * It then walks the text again, translating each glyph, rendering it to grey and blending it
 * through CTarget with alpha and gamma. An optional custom handler is filled before each walk and
 * may consume characters, move the pen, or queue a colour, an alpha or a skipped glyph.
 */
#include "lib/font/ZepFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "platform/kitimage/KitImage.h"
#include "lib/std/ZepLog.h"
#include "lib/std/ZepUTF.h"
#include "platform/ddraw/DirectDrawSurface3.h"

FT_LibraryRec_* CZepFont::s_pLibrary = nullptr;
bool CZepFont::s_bLibraryInitialized = false;
// Counts faces loaded by every font together. Load and UnLoad keep it in step.
int CZepFont::s_nFacesOpen = 0;

namespace {

// Pen and box arithmetic is done in 64 bits, and results are saturated here when they go back into
// int fields.
int ClampFontInt(long long v) {
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return (int)v;
}

// Pen positions beyond this (in pixels) can't reach any target; their glyphs
// are not rendered, so FreeType never sees translations near its limits.
const long long kFarAway = 1LL << 22;

// Glyphs load without hinting unless the caller sets the hinting flag, so metrics measured and
// drawn with the same flags agree.
FT_Int32 LoadFlags(unsigned flags) { return (flags & ZEPFONT_FLAG_HINTING) ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING; }

// The value most later entries equal; a tie goes to the earliest entry.
int MostCommon(const std::vector<int>& values, const std::vector<char>& used) {
  // bestCount starts at -1, so the first used entry wins even with no repeats. With no used
  // entries the result is 0. For example, {5, 7, 5, 7} all used gives 5, because 7 only ties.
  int best = 0, bestCount = -1;
  for (size_t i = 0; i < values.size(); i++) {
    if (!used[i]) continue;
    int count = 0;
    for (size_t j = i + 1; j < values.size(); j++)
      if (used[j] && values[j] == values[i]) count++;
    if (count > bestCount) {
      bestCount = count;
      best = values[i];
    }
  }
  return best;
}

// One blended channel: c is the coverage 0..255.
inline BYTE BlendChannel(unsigned oldValue, unsigned colour, unsigned c) {
  // Full coverage returns the colour exactly. Otherwise, shifting by 8 stands in for dividing by
  // 255, so old 255, colour 255 and coverage 254 give 0 + 253 = 253, and the sum never exceeds
  // 255.
  if (c >= 255) return (BYTE)colour;
  return (BYTE)(((oldValue * (255 - c)) >> 8) + ((colour * c) >> 8));
}

}  // namespace

// Where the glyph pixels go: one of an image, a port or locked surface bits.
struct CZepFont::CTarget {
  // IMAGE and PORT32 are set directly by Draw. The surface kinds come from SetSurface according to
  // depth and pixel layout.
  enum { NONE, IMAGE, PORT32, SURF32, SURF24, SURF555, SURF565 };
  int nKind = NONE;
  CKitImage* pImage = nullptr;
  BYTE* pBits = nullptr;
  long nPitch = 0;
  int nWidth = 0;
  int nHeight = 0;
  bool bOrAlpha = false;  // a surface drawn by GL: coverage goes into the alpha byte too

  void SetSurface(BYTE* bits, long pitch, int width, int height, int depth, bool orAlpha) {
    pBits = bits;
    nPitch = pitch;
    nWidth = width;
    nHeight = height;
    bOrAlpha = orAlpha;
    // The kind starts as NONE, so null bits, an empty size or an unrecognised depth or 16-bit
    // layout make Blend draw nothing.
    nKind = NONE;
    if (!bits || width <= 0 || height <= 0) return;
    if (depth == 32) nKind = SURF32;
    else if (depth == 24) nKind = SURF24;
    else if (depth == 16 && CDirectSurf::s_dwRedLeftShift == 10 && CDirectSurf::s_dwGreenRightShift == 3)
      nKind = SURF555;
    else if (depth == 16 && CDirectSurf::s_dwRedLeftShift == 11 && CDirectSurf::s_dwGreenRightShift == 2)
      nKind = SURF565;
  }

  // Blends one pixel at (x, y) (top-down) with coverage c. r, g, b are the
  // colour channels.
  void Blend(int x, int y, unsigned r, unsigned g, unsigned b, unsigned c) {
    // Pixels outside the target are dropped silently, so callers may pass glyph pixels that
    // overhang the edges.
    if (x < 0 || y < 0 || x >= nWidth || y >= nHeight) return;
    switch (nKind) {
      case IMAGE: {
        // Image rows are addressed from the bottom, so y = 0 maps to row nHeight - 1.
        long ky = (long)nHeight - y - 1;
        KITRGBQUAD q = pImage->GetPixelColor(x, ky, false);
        q.rgbRed = BlendChannel(q.rgbRed, r, c);
        q.rgbGreen = BlendChannel(q.rgbGreen, g, c);
        q.rgbBlue = BlendChannel(q.rgbBlue, b, c);
        pImage->SetPixelColor(x, ky, q, false);
        break;
      }
      case PORT32: {
        // Alpha, red, green, blue; the top byte stays.
        BYTE* p = pBits + y * nPitch + (long)x * 4;
        p[1] = BlendChannel(p[1], r, c);
        p[2] = BlendChannel(p[2], g, c);
        p[3] = BlendChannel(p[3], b, c);
        break;
      }
      case SURF32: {
        BYTE* p = pBits + y * nPitch + (long)x * 4;
        BYTE a = Pixel32_Alpha(p);
        // With bOrAlpha, coverage is ORed into the alpha byte, so alpha can only grow where text
        // lands.
        if (bOrAlpha) a = (BYTE)(a | c);
        Pixel32_Set(p, BlendChannel(Pixel32_Red(p), r, c), BlendChannel(Pixel32_Green(p), g, c),
                    BlendChannel(Pixel32_Blue(p), b, c), a);
        break;
      }
      case SURF24: {
        // Blue, green, red, as the surface conversions store them.
        BYTE* p = pBits + y * nPitch + (long)x * 3;
        p[0] = BlendChannel(p[0], b, c);
        p[1] = BlendChannel(p[1], g, c);
        p[2] = BlendChannel(p[2], r, c);
        break;
      }
      case SURF555:
      case SURF565: {
        WORD* p = reinterpret_cast<WORD*>(pBits + y * nPitch + (long)x * 2);
        const bool b565 = nKind == SURF565;
        // Green has 6 bits in 565 and 5 in 555. Channels are widened to 8 bits by shifting left,
        // so a 5-bit 31 becomes 248 before blending.
        const unsigned gBits = b565 ? 6 : 5, gMask = (1u << gBits) - 1, gShift = 8 - gBits;
        const unsigned rPos = b565 ? 11 : 10;
        unsigned w = *p;
        unsigned rr, gg, bb;
        // Full coverage writes the colour straight into the packed word, skipping the widen, blend
        // and narrow round trip.
        if (c >= 255) {
          rr = r;
          gg = g;
          bb = b;
        } else {
          rr = BlendChannel(((w >> rPos) & 31) << 3, r, c);
          gg = BlendChannel(((w >> 5) & gMask) << gShift, g, c);
          bb = BlendChannel((w & 31) << 3, b, c);
        }
        *p = (WORD)(((rr >> 3) << rPos) | ((gg >> gShift) << 5) | (bb >> 3));
        break;
      }
      default:
        break;
    }
  }
};

// ---------------------------------------------------------------------------
// Custom character handler

CZepFontCustomCharHandler::CZepFontCustomCharHandler()
    : m_pImage(nullptr),
      m_pPort(nullptr),
      m_pSurf(nullptr),
      m_pText(nullptr),
      m_nStartX(0),
      m_nStartY(0),
      m_nCharWidth64(0),
      m_nCharHeight64(0),
      m_dwColor(0),
      m_nAlpha(0),
      m_nFlags(0),
      m_nCharSpacing64(0),
      m_nClipLeft(0),
      m_nClipTop(0),
      m_nClipRight(0),
      m_nClipBottom(0),
      m_nLength(0),
      m_bHasKerning(0),
      m_nBoxHeight(0),
      m_nBoxTop(0),
      m_nTextLeft(0),
      m_nTextTop(0),
      m_nTextRight(0),
      m_nTextBottom(0),
      m_nMostCommonTop(0),
      m_nMostCommonBottom(0),
      m_nPrevGlyph(0),
      m_pFont(nullptr),
      m_pCharTops(nullptr),
      m_pCharBottoms(nullptr),
      m_nBottomAdjust(0),
      m_nTopAdjust(0),
      m_dwPendingColor(0),
      m_bColorPending(0),
      m_nPendingAlpha(0),
      m_bAlphaPending(0),
      m_bSkipNextGlyph(0) {}

// The base handler claims no character, so the font processes every character itself.
bool CZepFontCustomCharHandler::Draw(unsigned long&, int&, int&, int&) { return false; }

// Returning false leaves the box and pen values to the font's own glyph measurement.
bool CZepFontCustomCharHandler::GetBoundingRect(unsigned long&, int&, int&, int&, int&, int&, int&, int&) {
  return false;
}

// ---------------------------------------------------------------------------
// Library and loading

bool CZepFont::InitFreeTypeLibrary() {
  // Repeated calls succeed without doing anything.
  if (s_bLibraryInitialized) return true;
  // A face loaded earlier may already have created the library. In that case this call only marks
  // it as started by the application.
  if (!s_pLibrary && FT_Init_FreeType(&s_pLibrary) != 0) {
    s_pLibrary = nullptr;
    return false;
  }
  s_bLibraryInitialized = true;
  return true;
}

bool CZepFont::TermFreeTypeLibrary() {
  // Returns false if the application had not started the library.
  if (!s_bLibraryInitialized) return false;
  s_bLibraryInitialized = false;
  // Faces still open belong to the library: it goes when the last of them
  // is unloaded.
  if (s_nFacesOpen == 0 && s_pLibrary) {
    FT_Done_FreeType(s_pLibrary);
    s_pLibrary = nullptr;
  }
  return true;
}

CZepFont::CZepFont() : m_bLoaded(false), m_pFace(nullptr), m_dGamma(0), m_pLog(nullptr), m_pHandler(nullptr) {
  // The gamma table stays all zero until a successful load sets a gamma.
  memset(m_aGammaTable, 0, sizeof(m_aGammaTable));
}

CZepFont::~CZepFont() { UnLoad(); }

bool CZepFont::Load(const char* path, int faceIndex, int gamma) {
  (void)faceIndex;  // the first face of the file is opened
  // A zero gamma is refused before any face is opened.
  if (gamma == 0 || !path || !path[0]) return false;
  return LoadFace(path, nullptr, 0, gamma);
}

bool CZepFont::Load(const unsigned char* data, long length, int faceIndex, int gamma) {
  (void)faceIndex;
  if (gamma == 0 || !data || length <= 0) return false;
  return LoadFace(nullptr, data, length, gamma);
}

bool CZepFont::LoadFace(const char* path, const unsigned char* data, long length, int gamma) {
  // Any face already held is unloaded first, so s_nFacesOpen never counts this font twice.
  if (m_bLoaded) UnLoad();
  // The fonts open their faces with the shared library even before the
  // application started it, as a font of its own would.
  if (!s_pLibrary && FT_Init_FreeType(&s_pLibrary) != 0) {
    s_pLibrary = nullptr;
    return false;
  }
  FT_Face face = nullptr;
  // A memory face reads from the caller's buffer, so that buffer must stay valid until the face is
  // unloaded.
  FT_Error err = path ? FT_New_Face(s_pLibrary, path, 0, &face) : FT_New_Memory_Face(s_pLibrary, data, length, 0, &face);
  if (err != 0 || !face) {
    // If no face is open and the application never started the library, the library this call may
    // have just created is released again.
    if (s_nFacesOpen == 0 && !s_bLibraryInitialized) {
      FT_Done_FreeType(s_pLibrary);
      s_pLibrary = nullptr;
    }
    return false;
  }
  m_pFace = face;
  s_nFacesOpen++;
  SetGamma(gamma);
  if (m_pLog)
    m_pLog->printf("Load font family = %s xMin=%i yMin=%i xMax=%i yMax=%i maxAdvance=%i\n",
                   face->family_name ? face->family_name : "", (int)face->bbox.xMin, (int)face->bbox.yMin,
                   (int)face->bbox.xMax, (int)face->bbox.yMax, (int)face->max_advance_width);
  m_bLoaded = true;
  return true;
}

bool CZepFont::UnLoad() {
  if (!m_bLoaded) return false;
  FT_Done_Face(m_pFace);
  m_pFace = nullptr;
  m_bLoaded = false;
  // Releases the library when the last face closes after the application has terminated it. While
  // the application still holds it, it stays.
  if (--s_nFacesOpen == 0 && !s_bLibraryInitialized && s_pLibrary) {
    FT_Done_FreeType(s_pLibrary);
    s_pLibrary = nullptr;
  }
  return true;
}

void CZepFont::SetGamma(int gamma) {
  // Gamma is given in thousandths. 1000 gives an identity table. 2000 raises to the power 0.5, so
  // entry 64 becomes 255 * sqrt(64 / 255), about 127.7, stored as 127.
  m_dGamma = gamma / 1000.0;
  for (int i = 0; i < 256; i++) {
    double v = gamma != 0 ? 255.0 * pow(i / 255.0, 1000.0 / gamma) : 0.0;
    // A gamma from an information file may be negative: keep the table bytes.
    if (!(v >= 0.0)) v = 0.0;
    // The table stores bytes, so results above 255 are capped.
    if (v > 255.0) v = 255.0;
    m_aGammaTable[i] = (unsigned char)(int)v;
  }
}

bool CZepFont::HasGlyph(unsigned long ch) const {
  return m_bLoaded && m_pFace && FT_Get_Char_Index(m_pFace, ch) != 0;
}

const char* CZepFont::GetFamilyName() const { return m_pFace && m_pFace->family_name ? m_pFace->family_name : ""; }

const char* CZepFont::GetStyleName() const { return m_pFace && m_pFace->style_name ? m_pFace->style_name : ""; }

int CZepFont::GetLineSpacing() const {
  if (!m_pFace || !m_pFace->size) return 0;
  // The face's line height in 26.6 units, plus 10 percent. A height of 1280 (20 pixels) gives
  // 1408.
  return ClampFontInt((long long)m_pFace->size->metrics.height * 11 / 10);
}

int CZepFont::GetHeight() const {
  if (!m_pFace || !m_pFace->size) return 0;
  // The descender is negative, so this sum is the full ascender-to-descender height in 26.6 units.
  return ClampFontInt((long long)m_pFace->size->metrics.ascender - m_pFace->size->metrics.descender);
}

int CZepFont::ConvertFontUnitsTo64thPixels(int units) const {
  if (!m_pFace || !m_pFace->size || m_pFace->units_per_EM == 0) return 0;
  // Scales design units to 26.6 at the current size. 2048 units with 2048 units per em at 16
  // pixels per em gives 1024.
  double v = (double)units * m_pFace->size->metrics.x_ppem / m_pFace->units_per_EM * 64;
  return ClampFontInt((long long)v);
}

bool CZepFont::SetSize(int charWidth64, int charHeight64) {
  if (!m_pFace || charWidth64 < 0 || charHeight64 < 0) return false;
  // A size from a damaged information file could ask FreeType for glyph
  // bitmaps of gigabytes.
  if (charWidth64 > ZEPFONT_MAX_SIZE64 || charHeight64 > ZEPFONT_MAX_SIZE64) return false;
  // At 72 dpi, 64ths of a point equal 64ths of a pixel. FreeType treats a zero width or height as
  // equal to the other dimension.
  return FT_Set_Char_Size(m_pFace, charWidth64, charHeight64, 72, 72) == 0;
}

// ---------------------------------------------------------------------------
// UTF-32 helpers

unsigned long* CZepFont::ConvertUTF8ToUTF32(const char* text, int* count) {
  if (count) *count = 0;
  if (!text) return nullptr;
  size_t n = strlen(text);
  // The byte count must fit in int, because the character count is returned as an int.
  if (n >= (size_t)INT_MAX) return nullptr;
  // UTF-32 never needs more units than UTF-8 has bytes, so n + 1 slots are always enough.
  std::vector<UTF32> units(n + 1);
  const UTF8* src = reinterpret_cast<const UTF8*>(text);
  UTF32* dst = units.data();
  // Strict conversion fails on any malformed byte. The whole text is then refused, with a null
  // result and a count of 0.
  if (ConvertUTF8toUTF32(&src, src + n, &dst, units.data() + n, strictConversion) != conversionOK) return nullptr;
  size_t chars = (size_t)(dst - units.data());
  unsigned long* out = new (std::nothrow) unsigned long[chars + 1];
  if (!out) return nullptr;
  for (size_t i = 0; i < chars; i++) out[i] = units[i];
  out[chars] = 0;
  // The count includes the terminator, so "ab" gives 3.
  if (count) *count = (int)chars + 1;
  return out;
}

unsigned long* CZepFont::strcpyUTF32(unsigned long* dst, const unsigned long* src) {
  unsigned long* d = dst;
  // Copies up to and including the terminator with no bound, so dst must hold all of src.
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

unsigned long* CZepFont::strcpyUTF32(unsigned long* dst, const unsigned long* src, int n) {
  if (n <= 0) return dst;
  int i = 0;
  // Copies at most n - 1 characters and always terminates, so n = 1 gives an empty string.
  for (; i < n - 1 && src[i]; i++) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

int CZepFont::strlenUTF32(const unsigned long* s) {
  if (!s) return 0;
  int n = 0;
  while (s[n]) n++;
  return n;
}

// ---------------------------------------------------------------------------
// Measuring

void CZepFont::FillHandler(CKitImage* image, DDPORT* port, CDirectSurf* surf, const unsigned long* text, int x, int y,
                           int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha,
                           unsigned flags, int charSpacing64, int clipLeft, int clipTop, int clipRight,
                           int clipBottom, int length) {
  // Writes through m_pHandler without checking it, so callers must have a handler set.
  CZepFontCustomCharHandler* h = m_pHandler;
  h->m_pImage = image;
  h->m_pPort = port;
  h->m_pSurf = surf;
  h->m_pText = text;
  h->m_nStartX = x;
  h->m_nStartY = y;
  h->m_nCharWidth64 = charWidth64;
  h->m_nCharHeight64 = charHeight64;
  h->m_dwColor = colour;
  h->m_nAlpha = alpha;
  h->m_nFlags = flags;
  h->m_nCharSpacing64 = charSpacing64;
  h->m_nClipLeft = clipLeft;
  h->m_nClipTop = clipTop;
  h->m_nClipRight = clipRight;
  h->m_nClipBottom = clipBottom;
  h->m_nLength = length;
  h->m_bHasKerning = FT_HAS_KERNING(m_pFace) ? 1 : 0;
  h->m_pFont = this;
}

bool CZepFont::GetBoundingRect(const char* text, int& left, int& top, int& right, int& bottom, int charWidth64,
                               int charHeight64, int x, int y, unsigned flags, int charSpacing64) {
  // The UTF-8 form does not ask for the most common top and bottom.
  unsigned long* text32 = ConvertUTF8ToUTF32(text, nullptr);
  if (!text32) return false;
  bool ok = GetBoundingRect(text32, left, top, right, bottom, charWidth64, charHeight64, x, y, flags, charSpacing64,
                            nullptr, nullptr);
  delete[] text32;
  return ok;
}

bool CZepFont::GetBoundingRect(const unsigned long* text, int& left, int& top, int& right, int& bottom,
                               int charWidth64, int charHeight64, int x, int y, unsigned flags, int charSpacing64,
                               int* mostCommonTop, int* mostCommonBottom) {
  // On any refusal the output edges are left untouched.
  if (!text || !text[0] || !m_bLoaded) return false;
  if (!SetSize(charWidth64, charHeight64)) return false;
  FT_Set_Transform(m_pFace, nullptr, nullptr);

  const int len = strlenUTF32(text);
  // The box starts inverted so the first glyph sets it. If every character is below 32 and none is
  // handled, the result stays left INT_MAX, right INT_MIN and the call still returns true.
  long long l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
  // The pen works in 26.6 units, so x = 10 starts it at 640.
  long long penX = (long long)x * 64, penY = (long long)y * 64;
  FT_UInt prev = 0;
  const bool kerning = FT_HAS_KERNING(m_pFace);
  const long long asc = m_pFace->size->metrics.ascender, desc = m_pFace->size->metrics.descender;
  const bool arrays = mostCommonTop || mostCommonBottom;
  std::vector<int> tops, bottoms;
  std::vector<char> used;
  if (arrays) {
    tops.assign((size_t)len, 0);
    bottoms.assign((size_t)len, 0);
    used.assign((size_t)len, 0);
  }
  if (m_pHandler) {
    FillHandler(nullptr, nullptr, nullptr, text, x, y, charWidth64, charHeight64, 0, 0, flags, charSpacing64, 0, 0, 0,
                0, len);
    m_pHandler->m_nTextLeft = x;
    m_pHandler->m_nTextTop = y;
    m_pHandler->m_nTextRight = x;
    m_pHandler->m_nTextBottom = y;
    // These arrays belong to this call. They are cleared again after the loop so the handler never
    // keeps a pointer into freed vectors.
    m_pHandler->m_pCharTops = arrays ? tops.data() : nullptr;
    m_pHandler->m_pCharBottoms = arrays ? bottoms.data() : nullptr;
  }

  for (int i = 0; i < len; i++) {
    unsigned long ch = text[i];
    if (m_pHandler) {
      m_pHandler->m_nPrevGlyph = prev;
      // The handler may move the pen through px and py. The values are read back whether or not it
      // claims the character.
      int index = i, px = ClampFontInt(penX), py = ClampFontInt(penY);
      int hl = ClampFontInt(l), ht = ClampFontInt(t), hr = ClampFontInt(r), hb = ClampFontInt(b);
      bool handled = m_pHandler->GetBoundingRect(ch, index, px, py, hl, ht, hr, hb);
      penX = px;
      penY = py;
      if (handled) {
        if (hl < l) l = hl;
        if (ht < t) t = ht;
        if (hr > r) r = hr;
        if (hb > b) b = hb;
        if (arrays) {
          // A handled character's top and bottom come from the running box edges plus the
          // handler's adjustments, not from a glyph.
          tops[i] = ClampFontInt(t + m_pHandler->m_nTopAdjust);
          bottoms[i] = ClampFontInt(b + m_pHandler->m_nBottomAdjust);
          used[i] = 1;
        }
        // Kerning never bridges a handled character, because the previous glyph is forgotten.
        prev = 0;
        continue;
      }
    }
    // Control characters take no space and leave prev intact, so a kerning pair is still applied
    // across them.
    if (ch < 32) continue;
    FT_UInt glyph = FT_Get_Char_Index(m_pFace, ch);
    if (kerning && prev && glyph) {
      FT_Vector delta;
      if (FT_Get_Kerning(m_pFace, prev, glyph, FT_KERNING_DEFAULT, &delta) == 0) penX += delta.x;
    }
    if (FT_Load_Glyph(m_pFace, glyph, LoadFlags(flags)) != 0) return false;
    const FT_Glyph_Metrics& m = m_pFace->glyph->metrics;
    // Division truncates toward zero, so a negative position of -70 gives -1, not -2.
    long long gl = (penX + m.horiBearingX) / 64;
    long long gr = (penX + m.horiBearingX + m.width) / 64;
    if (!(flags & ZEPFONT_FLAG_GLYPH_HORIZONTAL)) {
      // Without the horizontal-glyph flag, the first left and the last right edges come from the
      // face's bounding box instead of the glyph's ink.
      if (i == 0) gl = (penX + ConvertFontUnitsTo64thPixels(m_pFace->bbox.xMin)) / 64;
      if (i == len - 1) gr = (penX + ConvertFontUnitsTo64thPixels(m_pFace->bbox.xMax)) / 64;
    }
    long long gt, gb;
    // With the vertical flag, each top and bottom follows the glyph ink. Otherwise every character
    // spans the full line from the pen to ascender minus descender.
    if (flags & ZEPFONT_FLAG_GLYPH_VERTICAL) {
      gt = (asc + penY - m.horiBearingY) / 64;
      gb = (asc + penY - m.horiBearingY + m.height) / 64;
    } else {
      gt = penY / 64;
      // With ascender 960, descender -256 and pen y 0, the bottom is 1216 / 64 = 19.
      gb = (asc + penY - desc) / 64;
    }
    if (gl < l) l = gl;
    if (gt < t) t = gt;
    if (gr > r) r = gr;
    if (gb > b) b = gb;
    if (arrays) {
      // The per-character arrays keep 26.6 values, not pixels, so the most common top and bottom
      // reaching Draw are in 64ths.
      tops[i] = ClampFontInt(asc + penY - m.horiBearingY);
      bottoms[i] = ClampFontInt(asc + penY - m.horiBearingY + m.height);
      used[i] = 1;
    }
    penX += m_pFace->glyph->advance.x + charSpacing64;
    prev = glyph;
  }
  if (m_pHandler) {
    m_pHandler->m_pCharTops = nullptr;
    m_pHandler->m_pCharBottoms = nullptr;
  }
  if (mostCommonTop) *mostCommonTop = MostCommon(tops, used);
  if (mostCommonBottom) *mostCommonBottom = MostCommon(bottoms, used);
  left = ClampFontInt(l);
  top = ClampFontInt(t);
  right = ClampFontInt(r);
  bottom = ClampFontInt(b);
  return true;
}

bool CZepFont::GetPrefixBounds(const unsigned long* text, int length, int charWidth64, int charHeight64,
                               unsigned flags, int charSpacing64, int* lefts, int* tops, int* rights, int* bottoms,
                               bool* ok) {
  // Each output array must hold length entries. Handlers and the vertical flag are refused because
  // they need the full per-character walk.
  if (!text || length <= 0 || !m_bLoaded || m_pHandler || (flags & ZEPFONT_FLAG_GLYPH_VERTICAL)) return false;
  if (!SetSize(charWidth64, charHeight64)) return false;
  FT_Set_Transform(m_pFace, nullptr, nullptr);
  const bool kerning = FT_HAS_KERNING(m_pFace);
  const long long asc = m_pFace->size->metrics.ascender, desc = m_pFace->size->metrics.descender;
  const bool faceBox = !(flags & ZEPFONT_FLAG_GLYPH_HORIZONTAL);
  // The same steps as GetBoundingRect; only the right edge of the last
  // character depends on where the text is cut.
  long long penX = 0, l = INT_MAX, rightsBefore = INT_MIN;
  bool glyphs = false, failed = false;
  FT_UInt prev = 0;
  for (int i = 0; i < length; i++) {
    const unsigned long ch = text[i];
    // Characters that add no glyph repeat the previous right edge.
    long long r = rightsBefore;
    // After a failed load, later entries keep the last box with ok false, and the pen stops
    // advancing.
    if (!failed && ch >= 32) {
      FT_UInt glyph = FT_Get_Char_Index(m_pFace, ch);
      if (kerning && prev && glyph) {
        FT_Vector delta;
        if (FT_Get_Kerning(m_pFace, prev, glyph, FT_KERNING_DEFAULT, &delta) == 0) penX += delta.x;
      }
      if (FT_Load_Glyph(m_pFace, glyph, LoadFlags(flags)) != 0) {
        failed = true;
      } else {
        const FT_Glyph_Metrics& m = m_pFace->glyph->metrics;
        long long gl = (penX + m.horiBearingX) / 64;
        const long long gr = (penX + m.horiBearingX + m.width) / 64;
        if (faceBox && i == 0) gl = (penX + ConvertFontUnitsTo64thPixels(m_pFace->bbox.xMin)) / 64;
        const long long lastRight =
            faceBox ? (penX + ConvertFontUnitsTo64thPixels(m_pFace->bbox.xMax)) / 64 : gr;
        if (gl < l) l = gl;
        // The right edge of a prefix ending here is the larger of all earlier ink rights and this
        // character's own right. For example, earlier 20 and this 23 give 23, while the next
        // prefix builds only on ink rights.
        r = lastRight > rightsBefore ? lastRight : rightsBefore;
        if (gr > rightsBefore) rightsBefore = gr;
        glyphs = true;
        penX += m_pFace->glyph->advance.x + charSpacing64;
        prev = glyph;
      }
    }
    ok[i] = !failed;
    // Until a glyph appears, each entry is the inverted empty box.
    lefts[i] = glyphs ? ClampFontInt(l) : INT_MAX;
    tops[i] = glyphs ? 0 : INT_MAX;
    rights[i] = glyphs ? ClampFontInt(r) : INT_MIN;
    // Tops are 0 and bottoms are the line height in pixels, so ascender 960 and descender -256
    // give 19.
    bottoms[i] = glyphs ? ClampFontInt((asc - desc) / 64) : INT_MIN;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Drawing

bool CZepFont::Draw(CKitImage* image, DDPORT* port, CDirectSurf* surf, const char* text, int x, int y,
                    int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, unsigned flags,
                    int charSpacing64, int clipLeft, int clipTop, int clipRight, int clipBottom) {
  unsigned long* text32 = ConvertUTF8ToUTF32(text, nullptr);
  if (!text32) return false;
  bool ok = Draw(image, port, surf, text32, x, y, charWidth64, charHeight64, colour, alpha, flags, charSpacing64,
                 clipLeft, clipTop, clipRight, clipBottom);
  delete[] text32;
  return ok;
}

bool CZepFont::Draw(CKitImage* image, DDPORT* port, CDirectSurf* surf, const unsigned long* text, int x, int y,
                    int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, unsigned flags,
                    int charSpacing64, int clipLeft, int clipTop, int clipRight, int clipBottom) {
  if ((!image && !port && !surf) || !text || !text[0] || !m_bLoaded) return false;
  // No surface hands out a GL pixel buffer for text: every target is drawn
  // by the blender below.

  int mL, mT, mR, mB, mct = 0, mcb = 0;
  // Measured at the origin with no extra spacing and fixed flags, so mT to mB and the most common
  // values are offsets from the pen, independent of the caller's flags.
  if (!GetBoundingRect(text, mL, mT, mR, mB, charWidth64, charHeight64, 0, 0, 3, 0, &mct, &mcb)) return false;
  long long yy = y;
  // With the vertical flag, y names the top of the ink: boxTop then equals y exactly.
  if (flags & ZEPFONT_FLAG_GLYPH_VERTICAL) yy -= mT;
  const long long boxHeight = (long long)mB - mT;
  const long long boxTop = yy + mT;
  long long penX = (long long)x * 64, penY = yy * 64;
  if (flags & (ZEPFONT_FLAG_SNAP_BOTTOM | ZEPFONT_FLAG_SNAP_TOP)) {
    long long v = (flags & ZEPFONT_FLAG_SNAP_BOTTOM) ? mcb : mct;
    // Traced: a value of 100 gives f = 36, which is above 31, so penY drops by 36. A value of 70
    // gives f = 6, so penY rises by 6.
    long long f = v >= 0 ? v % 64 : 63 - ((-v) % 64);
    if (f > 31) penY -= f;
    else penY += f;
  }

  // The target.
  CTarget target;
  // The image is chosen over the port. A port becomes a target only when it is 32-bit with a pitch
  // covering its width. A surface, when given, replaces either choice via SetSurface.
  if (image) {
    if (!image->IsValid()) return false;
    target.nKind = CTarget::IMAGE;
    target.pImage = image;
    target.nWidth = (int)image->GetWidth();
    target.nHeight = (int)image->GetHeight();
  } else if (port) {
    if (port->pBits && port->nBitsPerPixel == 32 && port->nWidth > 0 && port->nHeight > 0 &&
        (long)port->nPitch >= (long)port->nWidth * 4) {
      target.nKind = CTarget::PORT32;
      target.pBits = port->pBits;
      target.nPitch = port->nPitch;
      target.nWidth = port->nWidth;
      target.nHeight = port->nHeight;
    }
  }
  bool locked = false;
  if (surf) {
    BYTE* bits = surf->LockBytes(nullptr);
    // A lock failure returns before anything is drawn. Every path after the lock leaves through
    // the unlock at the end.
    if (!bits) return false;
    locked = true;
    LPDIRECTDRAWSURFACE3 device = surf->GetSurface();
    target.SetSurface(bits, surf->GetPitch(), surf->GetWidth(), surf->GetHeight(), surf->GetDepth(),
                      device && device->HasRenderFrame());
  }
  // When the surface keeps a system-memory copy, each glyph is blended into that copy as well,
  // locking and unlocking it per glyph.
  const bool sysCopy = surf && surf->SysMemCopy_GetSurface();

  const int len = strlenUTF32(text);
  if (m_pHandler) {
    FillHandler(image, port, surf, text, x, y, charWidth64, charHeight64, colour, alpha, flags, charSpacing64,
                clipLeft, clipTop, clipRight, clipBottom, len);
    m_pHandler->m_nBoxHeight = ClampFontInt(boxHeight);
    m_pHandler->m_nBoxTop = ClampFontInt(boxTop);
    m_pHandler->m_nTextLeft = mL;
    m_pHandler->m_nTextTop = mT;
    m_pHandler->m_nTextRight = mR;
    m_pHandler->m_nTextBottom = mB;
    m_pHandler->m_nMostCommonTop = mct;
    m_pHandler->m_nMostCommonBottom = mcb;
    m_pHandler->m_pCharTops = nullptr;
    m_pHandler->m_pCharBottoms = nullptr;
  }

  const bool kerning = FT_HAS_KERNING(m_pFace);
  const long long asc = m_pFace->size->metrics.ascender;
  FT_UInt prev = 0;
  bool skip = false;
  unsigned long col = colour;
  unsigned char a = alpha;
  bool ok = true;
  for (int i = 0; i < len; i++) {
    unsigned long ch = text[i];
    if (m_pHandler) {
      m_pHandler->m_nPrevGlyph = prev;
      int index = i, px = ClampFontInt(penX), py = ClampFontInt(penY);
      bool handled = m_pHandler->Draw(ch, index, px, py);
      penX = px;
      penY = py;
      if (handled) {
        prev = 0;
        continue;
      }
      // Colour and alpha queued by the handler take effect only on unhandled characters, and they
      // last for the rest of the text.
      if (m_pHandler->m_bColorPending) {
        col = m_pHandler->m_dwPendingColor;
        m_pHandler->m_bColorPending = 0;
      }
      if (m_pHandler->m_bAlphaPending) {
        a = m_pHandler->m_nPendingAlpha;
        m_pHandler->m_bAlphaPending = 0;
      }
      // A skipped glyph still loads and advances the pen. Only its blending is left out.
      if (m_pHandler->m_bSkipNextGlyph) {
        skip = true;
        m_pHandler->m_bSkipNextGlyph = 0;
      }
    }
    if (ch < 32) continue;
    FT_UInt glyph = FT_Get_Char_Index(m_pFace, ch);
    // The pen is pulled left by the first glyph's bearing, or the face's minimum x, so the ink
    // starts at x. This happens only when the first character is 32 or above.
    if (i == 0) {
      FT_Set_Transform(m_pFace, nullptr, nullptr);
      if (FT_Load_Glyph(m_pFace, glyph, LoadFlags(flags)) != 0) {
        ok = false;
        break;
      }
      penX -= (flags & ZEPFONT_FLAG_GLYPH_HORIZONTAL) ? (long long)m_pFace->glyph->metrics.horiBearingX
                                                      : (long long)ConvertFontUnitsTo64thPixels(m_pFace->bbox.xMin);
    }
    if (kerning && prev && glyph) {
      FT_Vector delta;
      if (FT_Get_Kerning(m_pFace, prev, glyph, FT_KERNING_DEFAULT, &delta) == 0) penX += delta.x;
    }
    // DrawGlyph places a bitmap row at boxTop + boxHeight - bitmap top. This translation therefore
    // puts the baseline ascender units below penY in surface rows, turning FreeType's upward y
    // into the surface's downward rows.
    const long long ty = (boxTop + boxHeight) * 64 - asc - penY;
    // A glyph far outside any target is loaded untranslated and not drawn, but it still advances
    // the pen.
    const bool near = penX / 64 > -kFarAway && penX / 64 < kFarAway && ty / 64 > -kFarAway && ty / 64 < kFarAway;
    FT_Vector move;
    move.x = near ? (FT_Pos)penX : 0;
    move.y = near ? (FT_Pos)ty : 0;
    FT_Set_Transform(m_pFace, nullptr, &move);
    // A load failure ends the loop with false. Glyphs already blended stay on the target.
    if (FT_Load_Glyph(m_pFace, glyph, LoadFlags(flags)) != 0) {
      ok = false;
      break;
    }
    if (skip) {
      skip = false;
    } else if (near) {
      if (target.nKind != CTarget::NONE)
        DrawGlyph(target, m_pFace->glyph, col, a, flags, ClampFontInt(boxTop), ClampFontInt(boxHeight), clipLeft,
                  clipTop, clipRight, clipBottom);
      if (sysCopy) {
        BYTE* copyBits = surf->SysMemCopy_LockBytes(nullptr);
        if (copyBits) {
          CTarget copy;
          copy.SetSurface(copyBits, surf->GetPitch(), surf->GetWidth(), surf->GetHeight(), surf->GetDepth(), false);
          if (copy.nKind != CTarget::NONE)
            DrawGlyph(copy, m_pFace->glyph, col, a, flags, ClampFontInt(boxTop), ClampFontInt(boxHeight), clipLeft,
                      clipTop, clipRight, clipBottom);
          surf->SysMemCopy_Unlock();
        }
      }
    }
    penX += m_pFace->glyph->advance.x + charSpacing64;
    prev = glyph;
  }
  // The transform is cleared so later measuring or mask calls on this face are not offset.
  FT_Set_Transform(m_pFace, nullptr, nullptr);
  if (locked) surf->Unlock();
  return ok;
}

bool CZepFont::DrawGlyph(CTarget& target, void* glyphSlot, unsigned long colour, unsigned char alpha, unsigned flags,
                         int boxTop, int boxHeight, int clipLeft, int clipTop, int clipRight, int clipBottom) {
  FT_GlyphSlot slot = static_cast<FT_GlyphSlot>(glyphSlot);
  // Non-outline glyphs, such as embedded bitmaps, draw nothing and do not count as a failure.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(slot, &glyph) != 0) return false;
  // Passing destroy = 1 makes the conversion replace the outline glyph, so only the bitmap glyph
  // needs freeing.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(glyph);
    return false;
  }
  FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
  const FT_Bitmap& bm = bg->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || !bm.buffer) {
    FT_Done_Glyph(glyph);
    return true;
  }
  unsigned r, g, b;
  // Images take the colour as 0x00BBGGRR and other targets as 0x00RRGGBB, so 0x0000FF is red on an
  // image and blue elsewhere.
  if (target.nKind == CTarget::IMAGE) {
    r = colour & 0xFF;
    g = (colour >> 8) & 0xFF;
    b = (colour >> 16) & 0xFF;
  } else {
    r = (colour >> 16) & 0xFF;
    g = (colour >> 8) & 0xFF;
    b = colour & 0xFF;
  }
  const long long rowTop = (long long)boxTop + boxHeight - bg->top;
  const long long colLeft = bg->left;
  // A negative pitch means FreeType stored the rows bottom-up, so the source row index is flipped.
  const long pitch = bm.pitch < 0 ? -(long)bm.pitch : (long)bm.pitch;
  for (unsigned row = 0; row < bm.rows; row++) {
    const long long ty = rowTop + row;
    // Clip edges are inclusive on both sides, and the target size is checked too.
    if (ty < clipTop || ty > clipBottom || ty < 0 || ty >= target.nHeight) continue;
    const unsigned char* src = bm.buffer + (bm.pitch >= 0 ? (long)row : (long)(bm.rows - 1 - row)) * pitch;
    for (unsigned col = 0; col < bm.width; col++) {
      const long long tx = colLeft + col;
      if (tx < clipLeft || tx > clipRight || tx < 0 || tx >= target.nWidth) continue;
      unsigned v = src[col];
      // Without anti-aliasing, coverage is thresholded after alpha and gamma, then scaled again.
      // With alpha 255, identity gamma and v 200, the first step gives 199, which becomes 255, and
      // then 254.
      if (flags & ZEPFONT_FLAG_NO_ANTI_ALIAS) v = Gamma((unsigned char)((alpha * v) >> 8)) >= 128 ? 255 : 0;
      // Alpha scales coverage by shifting 8 bits, so full alpha and full coverage give 254 before
      // gamma.
      unsigned c = Gamma((unsigned char)((alpha * v) >> 8));
      if (c == 0) continue;
      target.Blend((int)tx, (int)ty, r, g, b, c);
    }
  }
  FT_Done_Glyph(glyph);
  return true;
}

bool CZepFont::GetGlyphMask(unsigned long ch, int charWidth64, int charHeight64, int& width, int& rows, int& left,
                            int& top, int& pitch, unsigned char*& bits, unsigned flags) {
  bits = nullptr;
  // On success the caller owns bits and frees it with delete[]. On any failure bits stays null.
  if (!m_bLoaded || !SetSize(charWidth64, charHeight64)) return false;
  FT_Set_Transform(m_pFace, nullptr, nullptr);
  if (FT_Load_Glyph(m_pFace, FT_Get_Char_Index(m_pFace, ch), LoadFlags(flags)) != 0) return false;
  if (m_pFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (FT_Render_Glyph(m_pFace->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = m_pFace->glyph->bitmap;
  const long p = bm.pitch < 0 ? -(long)bm.pitch : (long)bm.pitch;
  const size_t size = (size_t)bm.rows * (size_t)p;
  // A glyph with no pixels, such as a space, still gets a one-byte buffer, so success always
  // returns a non-null pointer.
  bits = new (std::nothrow) unsigned char[size ? size : 1];
  if (!bits) return false;
  if (size) memcpy(bits, bm.buffer, size);
  width = (int)bm.width;
  rows = (int)bm.rows;
  left = m_pFace->glyph->bitmap_left;
  top = m_pFace->glyph->bitmap_top;
  // The returned pitch is absolute. The rows are copied in FreeType's own order.
  pitch = (int)p;
  return true;
}
