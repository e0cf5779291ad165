// The font: gamma table, UTF-8 conversion, measuring, and glyphs blended into
// surfaces (32, 24 and 16 bits, and a device surface with its system-memory
// copy), images and ports. Pixel checks assert structure
// (coverage, bounds, channel order), not exact glyph bytes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/ddraw/DirectDrawMgr.h"
#include "platform/kitimage/KitImage.h"
#include "platform/ddraw/DirectDrawSurface3.h"
#include "tests/lib/font/FontTestSupport.h"

using namespace fonttest;

namespace {

class FontTest : public ::testing::Test {
 protected:
  // The FreeType library is initialised before Load, and TearDown undoes the two steps in reverse
  // order. Gamma 3000 is the 3.0 curve checked below.
  void SetUp() override {
    ASSERT_TRUE(CZepFont::InitFreeTypeLibrary());
    ASSERT_TRUE(m_Font.Load(kSans.c_str(), 0, 3000));
  }
  void TearDown() override {
    m_Font.UnLoad();
    CZepFont::TermFreeTypeLibrary();
  }
  // Draws white-on-black "Hg" at (10, 10) with the text top at y.
  bool DrawText(CDirectSurf& surf, const char* text, unsigned long colour, unsigned flags = 1) {
    // Sizes are in 64ths of a pixel (24 * 64 is 24 pixels). The INT_MIN..INT_MAX clip rectangle
    // lets every pixel through, and flag 1 places the text's top at y.
    return m_Font.Draw(nullptr, nullptr, &surf, text, 10, 10, 0, 24 * 64, colour, 255, flags, 0, INT_MIN, INT_MIN,
                       INT_MAX, INT_MAX);
  }
  CZepFont m_Font;
};

// Restores the 16-bit layout after a test that changes it.
class Scoped16BitLayout {
 public:
  // All six static shifts are saved before SetShiftsFromMasks changes them. The destructor then
  // restores them even when an ASSERT ends the test early, so later 16-bit tests do not inherit
  // this layout.
  Scoped16BitLayout(DWORD r, DWORD g, DWORD b)
      : m_aOld{CDirectSurf::s_dwRedLeftShift, CDirectSurf::s_dwGreenLeftShift, CDirectSurf::s_dwBlueLeftShift,
               CDirectSurf::s_dwRedRightShift, CDirectSurf::s_dwGreenRightShift, CDirectSurf::s_dwBlueRightShift} {
    CDirectSurf::SetShiftsFromMasks(r, g, b);
  }
  ~Scoped16BitLayout() {
    CDirectSurf::s_dwRedLeftShift = m_aOld[0];
    CDirectSurf::s_dwGreenLeftShift = m_aOld[1];
    CDirectSurf::s_dwBlueLeftShift = m_aOld[2];
    CDirectSurf::s_dwRedRightShift = m_aOld[3];
    CDirectSurf::s_dwGreenRightShift = m_aOld[4];
    CDirectSurf::s_dwBlueRightShift = m_aOld[5];
  }

 private:
  // Three left shifts and then three right shifts, in red, green, blue order; the destructor's
  // indices follow the same order.
  DWORD m_aOld[6];
};

TEST(FontGamma, Gamma3000IsACubeRootCurve) {
  CZepFont font;
  font.SetGamma(3000);
  EXPECT_EQ(font.Gamma(0), 0);
  // 128 / 255 is about 0.502, its cube root about 0.795, and 0.795 * 255 is about 202.6, which
  // truncates to 202. The endpoints stay at 0 and 255, and the table never falls.
  EXPECT_EQ(font.Gamma(128), 202);
  EXPECT_EQ(font.Gamma(254), 254);
  EXPECT_EQ(font.Gamma(255), 255);
  EXPECT_DOUBLE_EQ(font.GetGammaValue(), 3.0);
  for (int i = 1; i < 256; i++) EXPECT_GE(font.Gamma((unsigned char)i), font.Gamma((unsigned char)(i - 1)));
}

TEST(FontGamma, NegativeGammaKeepsTheTableInRange) {
  CZepFont font;
  font.SetGamma(-1000);  // from an information file; must not overflow the bytes
  for (int i = 0; i < 256; i++) EXPECT_LE(font.Gamma((unsigned char)i), 255);
}

TEST(FontLoad, RefusesBadArguments) {
  CZepFont font;
  // Load refuses gamma 0, a null path, a missing file, an empty memory buffer and bytes that are
  // not a font. After all of these the font is still unloaded, so UnLoad reports false.
  EXPECT_FALSE(font.Load(kSans.c_str(), 0, 0));
  EXPECT_FALSE(font.Load((const char*)nullptr, 0, 3000));
  EXPECT_FALSE(font.Load("/no/such/font.ttf", 0, 3000));
  const unsigned char junk[] = "not a font";
  EXPECT_FALSE(font.Load(junk, 0, 0, 3000));
  EXPECT_FALSE(font.Load(junk, (long)sizeof(junk), 0, 3000));
  EXPECT_FALSE(font.IsLoaded());
  EXPECT_FALSE(font.UnLoad());
}

TEST(FontLoad, FromMemoryLogsTheFamily) {
  gwtest::TempDir dir;
  CZepLog log;
  ASSERT_TRUE(log.Init(dir.File("font.log").c_str(), true, true));
  std::string bytes = ReadFont(kMono);
  CZepFont font;
  font.SetLog(&log);
  ASSERT_TRUE(font.Load((const unsigned char*)bytes.data(), (long)bytes.size(), 0, 3000));
  EXPECT_STREQ(font.GetFamilyName(), "DejaVu Sans Mono");
  EXPECT_STREQ(font.GetStyleName(), "Book");
  // rfind with position 0 is a starts-with check on the log's echo.
  EXPECT_EQ(std::string(log.GetEcho()).rfind("Load font family = DejaVu Sans Mono xMin=", 0), 0u) << log.GetEcho();
  EXPECT_TRUE(font.UnLoad());
  log.Term();
}

TEST(FontLoad, LibraryOutlivesItsTermWhileFacesAreOpen) {
  ASSERT_TRUE(CZepFont::InitFreeTypeLibrary());
  CZepFont font;
  ASSERT_TRUE(font.Load(kSans.c_str(), 0, 3000));
  // Term succeeds once and then reports false. Measuring still works afterwards, so an open face
  // keeps the library usable until UnLoad.
  EXPECT_TRUE(CZepFont::TermFreeTypeLibrary());
  EXPECT_FALSE(CZepFont::TermFreeTypeLibrary());
  int l, t, r, b;
  EXPECT_TRUE(font.GetBoundingRect("A", l, t, r, b, 0, 1024, 0, 0, 0, 0));
  EXPECT_TRUE(font.UnLoad());
}

TEST(FontUtf, StrictConversion) {
  struct Case {
    const char* text;
    bool ok;
    int count;
  } cases[] = {
      {"abc", true, 4},
      {"", true, 1},
      {"\xC3\xA9t\xC3\xA9", true, 4},       // été
      {"\xE2\x82\xAC", true, 2},            // euro sign
      {"\xF0\x9F\x98\x80", true, 2},        // beyond the BMP
      {"a\xC3", false, 0},                  // cut character
      {"\xC0\xAF", false, 0},               // overlong
      {"\xED\xA0\x80", false, 0},           // surrogate
      {"\xF4\x90\x80\x80", false, 0},       // beyond U+10FFFF
      {"\x80", false, 0},                   // lone continuation
      {"ok\xFF", false, 0},
  };
  // The count includes the terminator: "abc" gives 4, "" gives 1, and the three characters of été
  // give 4. A character beyond the BMP is one UTF-32 unit, hence 2. Malformed input returns null,
  // and its count is not checked.
  for (const Case& c : cases) {
    int count = -1;
    unsigned long* s = CZepFont::ConvertUTF8ToUTF32(c.text, &count);
    EXPECT_EQ(s != nullptr, c.ok) << c.text;
    if (s) {
      EXPECT_EQ(count, c.count) << c.text;
      EXPECT_EQ(CZepFont::strlenUTF32(s), c.count - 1);
    }
    delete[] s;
  }
  unsigned long* s = CZepFont::ConvertUTF8ToUTF32("\xC3\xA9", nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s[0], 0xE9u);
  unsigned long buf[3];
  // A limit of 1 leaves room only for the terminator, so buf[0] becomes 0.
  CZepFont::strcpyUTF32(buf, s, 1);
  EXPECT_EQ(buf[0], 0u);
  delete[] s;
  EXPECT_EQ(CZepFont::strlenUTF32(nullptr), 0);
}

TEST_F(FontTest, MeasuringOneCharacterUsesTheFaceBox) {
  int l, t, r, b, gl, gt, gr, gb;
  ASSERT_TRUE(m_Font.GetBoundingRect("i", l, t, r, b, 0, 64 * 64, 0, 0, 0, 0));
  ASSERT_TRUE(m_Font.GetBoundingRect("i", gl, gt, gr, gb, 0, 64 * 64, 0, 0, 2 | 1, 0));
  // The face reaches further left and right than a narrow "i".
  int wl, wt, wr, wb;
  ASSERT_TRUE(m_Font.GetBoundingRect("W", wl, wt, wr, wb, 0, 64 * 64, 0, 0, 0, 0));
  // Without flag 2 the left and right come from the face box, so the narrow "i" and the wide "W"
  // share the same l and r. Flag 2 gives each glyph its own edges. Flag 1 gives the ink's vertical
  // extent; without it, bottom is the face height converted from 64ths to pixels.
  EXPECT_EQ(l, wl);  // the face's edges, whatever the character
  EXPECT_EQ(r, wr);
  EXPECT_LT(l, gl);
  EXPECT_GT(r, gr);
  // Without flag 1 the vertical extent is the line box from the pen.
  EXPECT_EQ(t, 0);
  EXPECT_EQ(b, m_Font.GetHeight() / 64);
  EXPECT_GT(gt, t);
  EXPECT_LT(gb, b);
}

TEST_F(FontTest, ControlCharactersAloneMeasureWithTheStartValues) {
  int l, t, r, b;
  ASSERT_TRUE(m_Font.GetBoundingRect("\n\r\t", l, t, r, b, 0, 1024, 5, 5, 0, 0));
  // Only control characters: the extents keep their INT_MAX / INT_MIN start values, yet the call
  // still succeeds.
  EXPECT_EQ(l, INT_MAX);
  EXPECT_EQ(t, INT_MAX);
  EXPECT_EQ(r, INT_MIN);
  EXPECT_EQ(b, INT_MIN);
  // An empty string, a cut UTF-8 character and a negative size all fail.
  EXPECT_FALSE(m_Font.GetBoundingRect("", l, t, r, b, 0, 1024, 0, 0, 0, 0));
  EXPECT_FALSE(m_Font.GetBoundingRect("a\xC3", l, t, r, b, 0, 1024, 0, 0, 0, 0));
  EXPECT_FALSE(m_Font.GetBoundingRect("a", l, t, r, b, 0, -5, 0, 0, 0, 0));
  // Sizes beyond 4096 pixels are refused rather than rendered.
  EXPECT_TRUE(m_Font.GetBoundingRect("a", l, t, r, b, 0, ZEPFONT_MAX_SIZE64, 0, 0, 0, 0));
  EXPECT_FALSE(m_Font.GetBoundingRect("a", l, t, r, b, 0, ZEPFONT_MAX_SIZE64 + 1, 0, 0, 0, 0));
  // An INT_MAX first argument is refused as well.
  EXPECT_FALSE(m_Font.GetBoundingRect("a", l, t, r, b, INT_MAX, 1024, 0, 0, 0, 0));
}

TEST_F(FontTest, LeadingControlCharacterSkipsTheFirstCharacterRule) {
  int l1, t, r, b, l2;
  ASSERT_TRUE(m_Font.GetBoundingRect("i", l1, t, r, b, 0, 64 * 64, 0, 0, 0, 0));
  // The face-edge rule applies only when the text starts with a glyph. After a leading '\n', "i"
  // is measured with its own bearing, the same as with flag 2.
  ASSERT_TRUE(m_Font.GetBoundingRect("\ni", l2, t, r, b, 0, 64 * 64, 0, 0, 0, 0));
  int gl, gt, gr, gb;
  ASSERT_TRUE(m_Font.GetBoundingRect("i", gl, gt, gr, gb, 0, 64 * 64, 0, 0, 2, 0));
  EXPECT_EQ(l2, gl);  // its own bearing, not the face's left edge
  EXPECT_NE(l1, l2);
}

TEST_F(FontTest, MostCommonTopAndBottom) {
  int l, t, r, b, top = 0, bottom = 0;
  unsigned long text[] = {'x', 'x', 'h', 'x', 0};
  // The optional top and bottom outputs take the value shared by most characters, so three 'x'
  // outvote one 'h'.
  ASSERT_TRUE(m_Font.GetBoundingRect(text, l, t, r, b, 0, 1024, 0, 0, 3, 0, &top, &bottom));
  int xl, xt, xr, xb, xtop = 0, xbottom = 0;
  unsigned long x1[] = {'x', 0};
  ASSERT_TRUE(m_Font.GetBoundingRect(x1, xl, xt, xr, xb, 0, 1024, 0, 0, 3, 0, &xtop, &xbottom));
  EXPECT_EQ(top, xtop);  // three x against one h
  EXPECT_EQ(bottom, xbottom);
}

TEST_F(FontTest, DrawsInsideItsBoxInTheRightBytes) {
  CDirectSurf surf;
  MakeSurface(surf, 120, 60, 32);
  ASSERT_TRUE(DrawText(surf, "Hg", 0x00FF0000));  // red
  int l, t, r, b;
  // Without flag 2 the face's left edge lands at x and the face's right
  // edge closes the box.
  ASSERT_TRUE(m_Font.GetBoundingRect("Hg", l, t, r, b, 0, 24 * 64, 10, 10, 1, 0));
  Bounds cov = Coverage32(surf);
  ASSERT_FALSE(cov.Empty());
  // The text's top lands at y (flag 1), and every touched pixel lies in the
  // measured box (one pixel of slack for the anti-aliased edges).
  EXPECT_EQ(cov.top, 10);
  EXPECT_GT(cov.left, 10);
  EXPECT_LE(cov.right, 10 + (r - l) + 1);
  EXPECT_LE(cov.bottom, 10 + (b - t) + 1);
  // Red only, in the red byte; the alpha byte is left alone.
  int full = 0;
  BYTE* bits = surf.LockBytes(nullptr);
  for (int i = 0; i < 120 * 60; i++) {
    BYTE* p = bits + i * 4;
    EXPECT_EQ(p[PIXEL32_GREEN], 0);
    EXPECT_EQ(p[PIXEL32_BLUE], 0);
    EXPECT_EQ(p[PIXEL32_ALPHA], 0);
    EXPECT_LE(p[PIXEL32_RED], 253);  // coverage at most 254 of 256
    if (p[PIXEL32_RED] == 253) full++;
  }
  surf.Unlock();
  EXPECT_GT(full, 20);  // the stems of the H are fully covered

  // With flag 2 the first glyph's own left edge lands at x.
  CDirectSurf surf2;
  MakeSurface(surf2, 120, 60, 32);
  // With flag 2 the ink's left edge is within one pixel of x = 10.
  ASSERT_TRUE(DrawText(surf2, "Hg", 0x00FF0000, 1 | 2));
  Bounds cov2 = Coverage32(surf2);
  EXPECT_GE(cov2.left, 9);
  EXPECT_LE(cov2.left, 11);
}

TEST_F(FontTest, ClipRectangleLimitsThePixels) {
  CDirectSurf surf;
  MakeSurface(surf, 120, 60, 32);
  // The clip arguments are 20, 0, 30, 100, and coverage stays within columns 20 to 30.
  ASSERT_TRUE(m_Font.Draw(nullptr, nullptr, &surf, "HHHH", 10, 10, 0, 24 * 64, 0xFFFFFF, 255, 1 | 2, 0, 20, 0, 30, 100));
  Bounds cov = Coverage32(surf);
  ASSERT_FALSE(cov.Empty());
  EXPECT_GE(cov.left, 20);
  EXPECT_LE(cov.right, 30);
}

TEST_F(FontTest, NoAntiAliasingDrawsWholePixelsOnly) {
  CDirectSurf surf;
  MakeSurface(surf, 120, 60, 32);
  // Flag 32 turns off anti-aliasing, so every red byte is either 0 or the full-coverage value 253.
  ASSERT_TRUE(DrawText(surf, "Hg@", 0x00FFFFFF, 1 | 32));
  int touched = 0;
  BYTE* bits = surf.LockBytes(nullptr);
  for (int i = 0; i < 120 * 60; i++) {
    BYTE v = bits[i * 4];
    EXPECT_TRUE(v == 0 || v == 253) << int(v);
    if (v) touched++;
  }
  surf.Unlock();
  EXPECT_GT(touched, 0);
}

TEST_F(FontTest, Blends565And555From16BitFields) {
  for (int layout = 0; layout < 2; layout++) {
    // The scope object is rebuilt for each layout (0 is 565, 1 is 555) and restored at the end of
    // each pass. Drawn green may set only bits inside the green mask, and full coverage gives
    // exactly the mask: 0x07E0 or 0x03E0.
    Scoped16BitLayout scope(layout ? 0x7C00 : 0xF800, layout ? 0x03E0 : 0x07E0, 0x001F);
    CDirectSurf surf;
    MakeSurface(surf, 120, 60, 16);
    ASSERT_TRUE(DrawText(surf, "Hg", 0x0000FF00));  // green
    const WORD greenMask = layout ? 0x03E0 : 0x07E0;
    int touched = 0, full = 0;
    BYTE* bits = surf.LockBytes(nullptr);
    for (int y = 0; y < 60; y++)
      for (int x = 0; x < 120; x++) {
        WORD w;
        memcpy(&w, bits + surf.GetIndex(x, y), 2);
        if (!w) continue;
        touched++;
        EXPECT_EQ(w & ~greenMask, 0) << std::hex << w;
        if (w == greenMask) full++;
      }
    surf.Unlock();
    EXPECT_GT(touched, 0);
    EXPECT_GT(full, 10);
  }
}

TEST_F(FontTest, FullCoverageOverWhiteKeepsTheWhite16Bit) {
  Scoped16BitLayout scope(0xF800, 0x07E0, 0x001F);
  CDirectSurf surf;
  MakeSurface(surf, 120, 60, 16);
  // On the white 0xFFFF background the test needs more than ten pixels that blend to exactly
  // 0xF800, though the coverage weight is 254/256.
  surf.Fill(0xFFFF);
  ASSERT_TRUE(DrawText(surf, "H", 0x00FF0000));  // red on white
  int red = 0;
  BYTE* bits = surf.LockBytes(nullptr);
  for (int i = 0; i < 120 * 60; i++) {
    WORD w;
    memcpy(&w, bits + i * 2, 2);
    if (w == 0xF800) red++;  // fully covered: green and blue gone, red kept
  }
  surf.Unlock();
  EXPECT_GT(red, 10);
}

TEST_F(FontTest, DrawsIntoImagesBottomUpWithImageColourOrder) {
  CKitImage image(120, 60, 24);
  // Images take 0x00BBGGRR: this is blue.
  ASSERT_TRUE(m_Font.Draw(&image, nullptr, nullptr, "Hg", 10, 10, 0, 24 * 64, 0x00FF0000, 255, 1, 0, INT_MIN, INT_MIN,
                          INT_MAX, INT_MAX));
  int top = INT_MAX, touched = 0;
  for (int y = 0; y < 60; y++)
    for (int x = 0; x < 120; x++) {
      // Image rows are stored bottom-up, so row 59 - y is screen row y. The test expects the first
      // touched screen row to be 10.
      KITRGBQUAD q = image.GetPixelColor(x, 59 - y, false);
      if (!q.rgbRed && !q.rgbGreen && !q.rgbBlue) continue;
      touched++;
      EXPECT_EQ(q.rgbRed, 0);
      EXPECT_EQ(q.rgbGreen, 0);
      if (y < top) top = y;
    }
  EXPECT_GT(touched, 0);
  EXPECT_EQ(top, 10);  // row 10 from the top, not from the bottom
}

TEST_F(FontTest, DrawsIntoPortsKeepingTheTopByte) {
  std::vector<BYTE> pixels(120 * 60 * 4, 0);
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 0x77;
  // The port fields are pixels, width 120, height 60, pitch 120 * 4 and depth 32. Byte 0 of every
  // pixel is preset to 0x77 and must survive. The red colour must land only in byte 1, with bytes
  // 2 and 3 staying 0.
  DDPORT port = {pixels.data(), 120, 60, 120 * 4, 32};
  ASSERT_TRUE(m_Font.Draw(nullptr, &port, nullptr, "Hg", 10, 10, 0, 24 * 64, 0x00FF0000, 255, 1, 0, INT_MIN, INT_MIN,
                          INT_MAX, INT_MAX));
  int touched = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    EXPECT_EQ(pixels[i], 0x77);
    EXPECT_EQ(pixels[i + 2], 0);
    EXPECT_EQ(pixels[i + 3], 0);
    if (pixels[i + 1]) touched++;
  }
  EXPECT_GT(touched, 0);
}

TEST_F(FontTest, RefusesWithoutTargetTextOrFont) {
  CDirectSurf surf;
  MakeSurface(surf, 20, 20, 32);
  // Drawing fails with no target at all, with empty text, with a cut UTF-8 character, and with a
  // font that was never loaded.
  EXPECT_FALSE(m_Font.Draw(nullptr, nullptr, nullptr, "a", 0, 0, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(m_Font.Draw(nullptr, nullptr, &surf, "", 0, 0, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(m_Font.Draw(nullptr, nullptr, &surf, "bad \xE2\x82", 0, 0, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0));
  CZepFont none;
  EXPECT_FALSE(none.Draw(nullptr, nullptr, &surf, "a", 0, 0, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0));
  // Far outside the target: nothing drawn, no harm.
  EXPECT_TRUE(m_Font.Draw(nullptr, nullptr, &surf, "far", INT_MAX - 10, INT_MIN + 10, 0, 1024, 0xFFFFFF, 255, 0, 0,
                          INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_TRUE(Coverage32(surf).Empty());
}

TEST_F(FontTest, HandlerMayTakeOverCharacters) {
  // Draws '#' itself as a filled 3 x 3 square and recolours the next glyph.
  class Marks : public CZepFontCustomCharHandler {
   public:
    // Returning true takes the character over: the handler paints a 3 x 3 square at the pen,
    // converting from 64ths to pixels, and moves the pen 10 pixels. It also sets a pending colour,
    // so the following 'H' is drawn blue, not red. 'H' itself returns false, so the handler runs
    // only once.
    bool Draw(unsigned long& ch, int&, int& x64, int& y64) override {
      if (ch != '#') return false;
      BYTE* bits = m_pSurf->LockBytes(nullptr);
      for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++) Pixel32_Set(bits + m_pSurf->GetIndex(x64 / 64 + x, y64 / 64 + y), 1, 2, 3, 0);
      m_pSurf->Unlock();
      x64 += 10 * 64;
      m_bColorPending = 1;
      m_dwPendingColor = 0x000000FF;  // blue for what follows
      m_nCalls++;
      return true;
    }
    int m_nCalls = 0;
  } marks;
  m_Font.SetCustomCharHandler(&marks);
  CDirectSurf surf;
  MakeSurface(surf, 120, 60, 32);
  ASSERT_TRUE(DrawText(surf, "#H", 0x00FF0000));
  EXPECT_EQ(marks.m_nCalls, 1);
  Bounds mark = Scan(surf, [](const BYTE* p) { return p[0] == 1 && p[1] == 2 && p[2] == 3; });
  EXPECT_EQ(mark.count, 9);
  Bounds blue = Scan(surf, [](const BYTE* p) { return p[2] > 3 && p[0] == 0; });
  Bounds red = Scan(surf, [](const BYTE* p) { return p[0] > 3; });
  EXPECT_GT(blue.count, 0);
  EXPECT_EQ(red.count, 0);
  m_Font.SetCustomCharHandler(nullptr);
}

TEST_F(FontTest, GlyphMask) {
  int w, rows, left, top, pitch;
  unsigned char* bits = nullptr;
  // The mask is a new[] buffer of rows * pitch bytes that the caller frees with delete[]. The
  // pitch is at least the width, and fully covered pixels hold 255 here, unlike the 253 seen on
  // surfaces.
  ASSERT_TRUE(m_Font.GetGlyphMask('H', 0, 32 * 64, w, rows, left, top, pitch, bits, 0));
  ASSERT_TRUE(bits);
  EXPECT_GT(w, 5);
  EXPECT_GT(rows, 10);
  EXPECT_GE(pitch, w);
  int full = 0;
  for (int i = 0; i < rows * pitch; i++)
    if (bits[i] == 255) full++;
  EXPECT_GT(full, 0);
  delete[] bits;
}

TEST_F(FontTest, HandlerCharactersBreakKerningPairs) {
  // '#' is measured by the handler as nothing at all.
  class Nothing : public CZepFontCustomCharHandler {
   public:
    // Claims '#' without adding any extent, so only the broken pair changes the width.
    bool GetBoundingRect(unsigned long& ch, int&, int&, int&, int&, int&, int&, int&) override { return ch == '#'; }
  } nothing;
  int l, t, r, b, kl, kt, kr, kb;
  ASSERT_TRUE(m_Font.GetBoundingRect("AV", kl, kt, kr, kb, 0, 64 * 64, 0, 0, 2, 0));
  m_Font.SetCustomCharHandler(&nothing);
  ASSERT_TRUE(m_Font.GetBoundingRect("A#V", l, t, r, b, 0, 64 * 64, 0, 0, 2, 0));
  m_Font.SetCustomCharHandler(nullptr);
  EXPECT_GT(r - l, kr - kl);  // "AV" is kerned closer; the handled '#' breaks the pair
}

TEST_F(FontTest, DrawsInto24BitSurfacesAsBlueGreenRed) {
  CDirectSurf surf;
  MakeSurface(surf, 120, 60, 24);
  // 24-bit pixels are stored blue, green, red, so red appears only in the third byte and the first
  // two stay 0.
  ASSERT_TRUE(DrawText(surf, "Hg", 0x00FF0000));  // red
  int touched = 0;
  BYTE* bits = surf.LockBytes(nullptr);
  for (int y = 0; y < 60; y++)
    for (int x = 0; x < 120; x++) {
      const BYTE* p = bits + surf.GetIndex(x, y);
      if (p[0] || p[1] || p[2]) touched++;
      EXPECT_EQ(p[0], 0);
      EXPECT_EQ(p[1], 0);
    }
  surf.Unlock();
  EXPECT_GT(touched, 0);
}

TEST_F(FontTest, DeviceSurfacesAndTheirSystemMemoryCopiesBothGetTheGlyphs) {
  // A device surface needs the SDL video subsystem. The inner scope destroys the surface and the
  // manager before the subsystem is shut down, and the surface is terminated before the manager.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  {
    CDirectDrawMgr mgr;
    ASSERT_TRUE(mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    CDirectSurf surf;
    ASSERT_TRUE(surf.Init(&mgr, 120, 60, 0, DDSCAPS_OFFSCREENPLAIN));
    surf.CreateSysMemCopy();
    ASSERT_TRUE(surf.SysMemCopy_GetSurface());
    ASSERT_TRUE(DrawText(surf, "Hg", 0x0000FF00));  // green
    std::vector<BYTE> main(120 * 60 * 4), copy(120 * 60 * 4);
    // 120 * 60 * 4 assumes a 32-bit device surface. Draw must write the glyphs to both the device
    // pixels and the system-memory copy, so the two match byte for byte.
    memcpy(main.data(), surf.GetSurface()->GetPixels(), main.size());
    memcpy(copy.data(), surf.SysMemCopy_GetSurface()->GetPixels(), copy.size());
    int green = 0;
    for (size_t i = 0; i < main.size(); i += 4)
      if (main[i + PIXEL32_GREEN]) green++;
    EXPECT_GT(green, 0);
    EXPECT_EQ(main, copy);
    surf.Term();
    mgr.Term(0);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(FontTest, PrefixBoundsMatchMeasuringEachPrefix) {
  const char* texts[] = {"AVAWAY To Wo", "a\nb c", "\tLeading control", "x", "  spaced  ", "i\x01V\x02"};
  for (const char* t : texts) {
    unsigned long* text = CZepFont::ConvertUTF8ToUTF32(t, nullptr);
    ASSERT_TRUE(text);
    const int n = CZepFont::strlenUTF32(text);
    for (unsigned flags : {0u, 2u, 2u | 4u}) {
      for (int spacing : {0, -300, 150}) {
        std::vector<int> l(n), tp(n), r(n), b(n);
        std::unique_ptr<bool[]> ok(new bool[n]);
        // One pass returns bounds and success for every prefix of the text. Each prefix k is
        // checked against a separate GetBoundingRect on its first k characters, across the flag
        // sets and spacings, including a negative spacing that pulls characters closer.
        ASSERT_TRUE(m_Font.GetPrefixBounds(text, n, 0, 23 * 64, flags, spacing, l.data(), tp.data(), r.data(),
                                           b.data(), ok.get()));
        for (int k = 1; k <= n; k++) {
          std::vector<unsigned long> prefix(text, text + k);
          prefix.push_back(0);
          int el = 0, et = 0, er = 0, eb = 0;
          bool eok = m_Font.GetBoundingRect(prefix.data(), el, et, er, eb, 0, 23 * 64, 0, 0, flags, spacing, nullptr,
                                            nullptr);
          EXPECT_EQ(ok[k - 1], eok) << t << " k=" << k;
          EXPECT_EQ(l[k - 1], el) << t << " k=" << k << " flags=" << flags << " spacing=" << spacing;
          EXPECT_EQ(tp[k - 1], et) << t << " k=" << k;
          EXPECT_EQ(r[k - 1], er) << t << " k=" << k << " flags=" << flags << " spacing=" << spacing;
          EXPECT_EQ(b[k - 1], eb) << t << " k=" << k;
        }
      }
    }
    delete[] text;
  }
  // Not with flag 1 or a handler.
  unsigned long one[] = {'a', 0};
  int l, t, r, b;
  bool ok;
  // Prefix bounds are refused with flag 1, and whenever any handler is set, even the default one.
  EXPECT_FALSE(m_Font.GetPrefixBounds(one, 1, 0, 1024, 1, 0, &l, &t, &r, &b, &ok));
  CZepFontCustomCharHandler handler;
  m_Font.SetCustomCharHandler(&handler);
  EXPECT_FALSE(m_Font.GetPrefixBounds(one, 1, 0, 1024, 0, 0, &l, &t, &r, &b, &ok));
  m_Font.SetCustomCharHandler(nullptr);
}

}  // namespace
