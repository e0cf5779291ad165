// CZepFont: one TrueType face rasterised with FreeType, measuring and drawing
// UTF-32 text at sizes in 64ths of a pixel (72 dpi, so 64ths of a point too).
//
// Drawing always goes through our own anti-aliased blender into the pixels of
// a kit image, a drawing port or an engine surface (and its system-memory
// copy). Surfaces never hand out a GL pixel buffer for text: the game draws
// every glyph on the CPU.
//
// Units: sizes, pen positions and kerning in 26.6 fixed point; rectangles
// returned in whole pixels (divided by 64, truncated toward zero).
#pragma once

#include "platform/WinTypes.h"

class CKitImage;
class CDirectSurf;
class CZepLog;
class CZepFont;
struct DDPORT;

struct FT_LibraryRec_;
struct FT_FaceRec_;

// Font flags (measuring and drawing).
enum {
  ZEPFONT_FLAG_GLYPH_VERTICAL = 0x1,    // vertical extents from the glyphs; drawing: text top at y
  ZEPFONT_FLAG_GLYPH_HORIZONTAL = 0x2,  // horizontal extents from the glyphs' bearings
  ZEPFONT_FLAG_HINTING = 0x4,
  ZEPFONT_FLAG_SNAP_BOTTOM = 0x8,  // snap by the most common glyph bottom
  ZEPFONT_FLAG_SNAP_TOP = 0x10,    // snap by the most common glyph top (without 8)
  ZEPFONT_FLAG_NO_ANTI_ALIAS = 0x20
};

// Largest character width or height measured or drawn (4096 pixels, in
// 64ths); larger sizes fail like sizes FreeType refuses.
enum { ZEPFONT_MAX_SIZE64 = 4096 * 64 };

// A hook that may take over single characters of one font. The font fills
// the public fields before a measuring or drawing pass.
class CZepFontCustomCharHandler {
 public:
  CZepFontCustomCharHandler();
  virtual ~CZepFontCustomCharHandler() {}

  // True when the handler drew the character itself.
  virtual bool Draw(unsigned long& ch, int& index, int& x64, int& y64);
  // True when the handler measured the character itself (it then sets the
  // four bounds).
  virtual bool GetBoundingRect(unsigned long& ch, int& index, int& x64, int& y64, int& left, int& top, int& right,
                               int& bottom);

  // Filled by the font.
  CKitImage* m_pImage;
  DDPORT* m_pPort;
  CDirectSurf* m_pSurf;
  const unsigned long* m_pText;
  int m_nStartX, m_nStartY;
  int m_nCharWidth64, m_nCharHeight64;
  unsigned long m_dwColor;
  BYTE m_nAlpha;
  unsigned m_nFlags;
  int m_nCharSpacing64;
  int m_nClipLeft, m_nClipTop, m_nClipRight, m_nClipBottom;
  int m_nLength;
  BYTE m_bHasKerning;
  int m_nBoxHeight, m_nBoxTop;
  int m_nTextLeft, m_nTextTop, m_nTextRight, m_nTextBottom;
  int m_nMostCommonTop, m_nMostCommonBottom;
  unsigned m_nPrevGlyph;
  CZepFont* m_pFont;
  int* m_pCharTops;
  int* m_pCharBottoms;

  // The handler's own outputs.
  int m_nBottomAdjust;
  int m_nTopAdjust;
  unsigned long m_dwPendingColor;
  BYTE m_bColorPending;
  BYTE m_nPendingAlpha;
  BYTE m_bAlphaPending;
  BYTE m_bSkipNextGlyph;
};

class CZepFont {
 public:
  CZepFont();
  ~CZepFont();
  CZepFont(const CZepFont&) = delete;
  CZepFont& operator=(const CZepFont&) = delete;

  static bool InitFreeTypeLibrary();
  static bool TermFreeTypeLibrary();
  static bool IsFreeTypeLibraryInitialized() { return s_bLibraryInitialized; }

  // The memory block must outlive the font. False for gamma 0, no path or
  // data, a length that is not positive, or a face FreeType can't open.
  bool Load(const char* path, int faceIndex, int gamma);
  bool Load(const unsigned char* data, long length, int faceIndex, int gamma);
  bool UnLoad();
  bool IsLoaded() const { return m_bLoaded; }

  void SetGamma(int gamma);
  unsigned char Gamma(unsigned char i) const { return m_aGammaTable[i]; }
  double GetGammaValue() const { return m_dGamma; }

  // Whether the face has a picture for the character (a code point).
  bool HasGlyph(unsigned long ch) const;
  const char* GetFamilyName() const;
  const char* GetStyleName() const;
  // Of the size set by the last measure or draw, in 64ths.
  int GetLineSpacing() const;
  int GetHeight() const;
  int ConvertFontUnitsTo64thPixels(int units) const;

  // Strict UTF-8 to a new zero-terminated UTF-32 copy (delete[] by the
  // caller); null on a malformed sequence. count: characters plus one.
  static unsigned long* ConvertUTF8ToUTF32(const char* text, int* count);
  static unsigned long* strcpyUTF32(unsigned long* dst, const unsigned long* src);
  static unsigned long* strcpyUTF32(unsigned long* dst, const unsigned long* src, int n);
  static int strlenUTF32(const unsigned long* s);

  bool GetBoundingRect(const unsigned long* text, int& left, int& top, int& right, int& bottom, int charWidth64,
                       int charHeight64, int x, int y, unsigned flags, int charSpacing64, int* mostCommonTop,
                       int* mostCommonBottom);
  bool GetBoundingRect(const char* text, int& left, int& top, int& right, int& bottom, int charWidth64,
                       int charHeight64, int x, int y, unsigned flags, int charSpacing64);

  // The bounds GetBoundingRect(text cut to k characters, x 0, y 0, flags,
  // charSpacing64) answers, for every k from 1 to length, in one pass:
  // entry k - 1 of the four arrays, and ok[k - 1] its result. Flag 1 must
  // not be set and no handler may be attached (false otherwise, and when the
  // text is empty or the size is refused).
  bool GetPrefixBounds(const unsigned long* text, int length, int charWidth64, int charHeight64, unsigned flags,
                       int charSpacing64, int* lefts, int* tops, int* rights, int* bottoms, bool* ok);

  // Colours: 0x00BBGGRR on images, 0x00RRGGBB on ports and surfaces.
  bool Draw(CKitImage* image, DDPORT* port, CDirectSurf* surf, const unsigned long* text, int x, int y,
            int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, unsigned flags,
            int charSpacing64, int clipLeft, int clipTop, int clipRight, int clipBottom);
  bool Draw(CKitImage* image, DDPORT* port, CDirectSurf* surf, const char* text, int x, int y, int charWidth64,
            int charHeight64, unsigned long colour, unsigned char alpha, unsigned flags, int charSpacing64,
            int clipLeft, int clipTop, int clipRight, int clipBottom);

  // One character's 8-bit coverage (rows x pitch bytes, new[]; the caller
  // deletes it).
  bool GetGlyphMask(unsigned long ch, int charWidth64, int charHeight64, int& width, int& rows, int& left, int& top,
                    int& pitch, unsigned char*& bits, unsigned flags);

  void SetLog(CZepLog* log) { m_pLog = log; }
  void SetCustomCharHandler(CZepFontCustomCharHandler* handler) { m_pHandler = handler; }
  CZepFontCustomCharHandler* GetCustomCharHandler() const { return m_pHandler; }

 private:
  struct CTarget;
  bool SetSize(int charWidth64, int charHeight64);
  bool LoadFace(const char* path, const unsigned char* data, long length, int gamma);
  void FillHandler(CKitImage* image, DDPORT* port, CDirectSurf* surf, const unsigned long* text, int x, int y,
                   int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, unsigned flags,
                   int charSpacing64, int clipLeft, int clipTop, int clipRight, int clipBottom, int length);
  bool DrawGlyph(CTarget& target, void* glyphSlot, unsigned long colour, unsigned char alpha, unsigned flags,
                 int boxTop, int boxHeight, int clipLeft, int clipTop, int clipRight, int clipBottom);

  static FT_LibraryRec_* s_pLibrary;
  static bool s_bLibraryInitialized;
  static int s_nFacesOpen;

  bool m_bLoaded;
  FT_FaceRec_* m_pFace;
  double m_dGamma;
  unsigned char m_aGammaTable[256];
  CZepLog* m_pLog;
  CZepFontCustomCharHandler* m_pHandler;
};
