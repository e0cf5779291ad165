// The text-drawing state and ZepDrawText on the global text object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/font/ZepDrawTextZepFontDirSurf.h"
#include "lib/std/ZepUTF.h"
#include "tests/lib/font/FontTestSupport.h"

using namespace fonttest;

namespace {

// Builds the stack in the order each part needs. The information store gets the game's font
// declarations, then the text object reads them together with the archive. Next comes a 200 x 80
// 32-bit surface cleared to 0, and last the drawing state bound to both. Members are destroyed in
// reverse order, so the state goes first and the archive outlives the text object that reads from
// it.
class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadInfo(m_Info, kGameFonts);
    ASSERT_TRUE(m_Text.Init(&m_Info, m_Archive.Rez(), "c:\\windows\\fonts\\", true));
    MakeSurface(m_Surf, 200, 80, 32);
    ASSERT_TRUE(m_State.Init(&m_Surf, &m_Text));
  }
  FontArchive m_Archive;
  CZepInfo m_Info;
  CZepText m_Text;
  CDirectSurf m_Surf;
  CZepDrawTextZepFontDirSurf m_State;
};

// After Init the rectangle covers the whole surface and is inclusive, so 200 x 80 gives right 199
// and bottom 79.
TEST_F(DrawTextTest, Defaults) {
  EXPECT_STREQ(m_State.GetFont(), "Arial");
  EXPECT_EQ(m_State.GetFontSize(), 10);
  EXPECT_EQ(m_State.GetTextFormat(), 17u);
  EXPECT_EQ(m_State.GetBkMode(), 1);
  EXPECT_EQ(m_State.GetTextOpacity(), 255);
  EXPECT_EQ(m_State.GetShadowOpacity(), 63);
  int l, t, r, b;
  m_State.GetRect(l, t, r, b);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(r, 199);
  EXPECT_EQ(b, 79);
  // Format 17 with centring on: centred both ways, wrapped at spaces.
  EXPECT_EQ(m_State.GetTextFlags(), 0u);
  // So a string lands in the middle of the surface, white.
  m_State.SetFontSize(20);
  // Full white shows as 253 per channel because coverage tops out at 254 of 256: 255 * 254 / 256
  // truncates to 253.
  EXPECT_TRUE(m_State.Draw("Centre"));
  Bounds cov = Coverage32(m_Surf);
  ASSERT_FALSE(cov.Empty());
  // The midpoints are compared with half the surface, 200 / 2 = 100 and 80 / 2 = 40, with a few
  // pixels of slack for glyph bearings.
  EXPECT_NEAR((cov.left + cov.right) / 2, 100, 3);
  EXPECT_NEAR((cov.top + cov.bottom) / 2, 40, 4);
  Bounds white = Scan(m_Surf, [](const BYTE* p) { return p[0] == 253 && p[1] == 253 && p[2] == 253; });
  EXPECT_GT(white.count, 0);
}

TEST_F(DrawTextTest, FormatBitsToTextFlags) {
  struct Case {
    unsigned format;
    bool centre, wrapChars, truePos, clip;
    unsigned flags;
  } cases[] = {
      {0x24, false, false, true, false, ZEPTEXT_LEFT | ZEPTEXT_NO_WRAP},  // single line, centred vertically
      {0x25, false, false, true, false, ZEPTEXT_NO_WRAP},
      {8, true, false, true, false, ZEPTEXT_LEFT},                  // bottom, but centring wins
      {8, false, false, true, false, ZEPTEXT_LEFT | ZEPTEXT_BOTTOM},
      {0, false, false, true, false, ZEPTEXT_LEFT | ZEPTEXT_TOP},
      {12, false, false, true, false, ZEPTEXT_LEFT},
      {2, true, true, false, true, ZEPTEXT_RIGHT | ZEPTEXT_WRAP_ON_CHARS | ZEPTEXT_LINE_BOX | ZEPTEXT_CLIP},
      {3 | 0x10, true, false, true, false, 0},
  };
  // Every row sets all four switches before reading, because GetTextFlags folds the current
  // switches into the format. A switch left unset would carry over from the previous row. For
  // example, format 8 gives only LEFT with centring on, and adds BOTTOM with centring off.
  for (const Case& c : cases) {
    m_State.SetTextFormat(c.format);
    m_State.SetCenterVertically(c.centre);
    m_State.SetWrapOnChars(c.wrapChars);
    m_State.SetTruePositioning(c.truePos);
    m_State.SetClipToRect(c.clip);
    EXPECT_EQ(m_State.GetTextFlags(), c.flags) << std::hex << c.format;
  }
}

TEST_F(DrawTextTest, SingleCentredLine) {
  // Format 0x24 maps to LEFT | NO_WRAP, so the text starts near x = 10 and runs past the box's
  // right edge of 60 instead of wrapping.
  m_State.SetTextFormat(0x24);
  m_State.SetCenterVertically(false);
  m_State.SetFontSize(16);
  m_State.SetRect(10, 0, 60, 79);
  EXPECT_TRUE(m_State.Draw("a long line that does not wrap"));
  EXPECT_EQ(m_Text.GetLastNumLinesDrawn(), 1);
  Bounds cov = Coverage32(m_Surf);
  EXPECT_NEAR(cov.left, 10, 2);
  EXPECT_GT(cov.right, 60);
  EXPECT_NEAR((cov.top + cov.bottom) / 2, 40, 4);
}

TEST_F(DrawTextTest, BoxIsCutToTheSurfaceBeforeLayout) {
  m_State.SetFontSize(16);
  // The box reaches off the surface to -150, -40. It must be cut to 0, 0, 199, 79 before layout,
  // so the result matches, byte for byte, a second state left at its default whole-surface box.
  // 200 * 80 * 4 is the full 32-bit surface.
  m_State.SetRect(-150, -40, 199, 79);
  EXPECT_TRUE(m_State.Draw("Cut"));
  CDirectSurf other;
  MakeSurface(other, 200, 80, 32);
  CZepDrawTextZepFontDirSurf state;
  ASSERT_TRUE(state.Init(&other, &m_Text));
  state.SetFontSize(16);
  EXPECT_TRUE(state.Draw("Cut"));
  EXPECT_EQ(memcmp(m_Surf.LockBytes(nullptr), other.LockBytes(nullptr), 200 * 80 * 4), 0);
}

TEST_F(DrawTextTest, LongFontNamesAreCutOnCharacterBoundaries) {
  // Names are kept in at most 255 bytes plus the terminator, so 300 'x' become 255.
  std::string name(300, 'x');
  m_State.SetFont(name.c_str());
  EXPECT_EQ(strlen(m_State.GetFont()), 255u);
  // 254 bytes and a two-byte character: the character does not fit whole.
  std::string utf = std::string(254, 'a') + "\xC3\xA9" + "zz";
  m_State.SetFont(utf.c_str());
  // 254 bytes plus the 2-byte character would be 256, so the whole character is dropped. The
  // successful strict conversion below shows that no half character was left behind.
  EXPECT_EQ(std::string(m_State.GetFont()), std::string(254, 'a'));
  unsigned long* s = CZepFont::ConvertUTF8ToUTF32(m_State.GetFont(), nullptr);
  EXPECT_TRUE(s);
  delete[] s;
  // A name that fits stays whole.
  m_State.SetFont("Comic Sans MS");
  EXPECT_STREQ(m_State.GetFont(), "Comic Sans MS");
  // An unknown (cut) name still draws, in the default font.
  m_State.SetFont(utf.c_str());
  m_State.SetFontSize(16);
  m_State.Draw("still drawn");
  EXPECT_FALSE(Coverage32(m_Surf).Empty());
}

TEST(Utf8Cut, TableOfCuts) {
  struct Case {
    const char* src;
    size_t size;
    const char* out;
  } cases[] = {
      {"abc", 4, "abc"},         {"abcd", 4, "abc"},        {"ab\xC3\xA9", 4, "ab"},
      {"a\xC3\xA9", 4, "a\xC3\xA9"}, {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"}, {"\xF0\x9F\x98\x80", 4, ""},
      {"", 1, ""},               {nullptr, 3, ""},
  };
  // Each buffer is prefilled with 'Q' so a missing terminator would show. The size counts the
  // terminator: the euro pair in 5 bytes keeps one 3-byte euro, and the 4-byte character in 4
  // bytes keeps nothing.
  for (const Case& c : cases) {
    char buf[16];
    memset(buf, 'Q', sizeof(buf));
    ZepCopyUTF8Cut(buf, c.src, c.size);
    EXPECT_STREQ(buf, c.out);
  }
}

TEST_F(DrawTextTest, ShadowWithDefaultOpacity) {
  m_State.SetFontSize(24);
  m_State.SetShadowOffset(2, 2);
  m_State.SetShadowColor(0, 0, 255);
  m_State.SetTextColor(255, 0, 0);
  // Full red (253) with no blue under it means the text is drawn over the shadow and replaces it
  // wherever coverage is full.
  EXPECT_TRUE(m_State.Draw("HH"));
  // Shadow alpha 63: at most Gamma(62) of the colour, under the text.
  int maxBlue = 0, redFull = 0, blueUnderFullRed = 0;
  BYTE* bits = m_Surf.LockBytes(nullptr);
  for (int i = 0; i < 200 * 80; i++) {
    BYTE* p = bits + i * 4;
    if (p[2] > maxBlue) maxBlue = p[2];
    if (p[0] == 253) {
      redFull++;
      if (p[2] > 1) blueUnderFullRed++;
    }
  }
  m_Surf.Unlock();
  EXPECT_GT(maxBlue, 100);
  EXPECT_LE(maxBlue, 159);
  EXPECT_GT(redFull, 10);
  EXPECT_EQ(blueUnderFullRed, 0);
}

TEST_F(DrawTextTest, NotInitialisedOrNullArguments) {
  CZepDrawTextZepFontDirSurf state;
  EXPECT_FALSE(state.Draw("x"));
  EXPECT_FALSE(state.Init(nullptr, &m_Text));
  EXPECT_FALSE(state.Init(&m_Surf, nullptr));
  EXPECT_TRUE(state.Init(&m_Surf, &m_Text));
  state.Term();
  EXPECT_FALSE(state.Draw("x"));
  // Draw answers true whatever the text object said.
  EXPECT_TRUE(m_State.Draw(nullptr));
  // DoDrawText itself refuses null text.
  EXPECT_FALSE(m_State.DoDrawText(nullptr, 0, 0, 0xFFFFFF));
}

TEST_F(DrawTextTest, ZepDrawTextUsesTheGlobalTextObject) {
  // ZepDrawText works only through the global g_ZepText, so that object is initialised here and
  // terminated at the end. After Term the same kind of call fails. The size is passed as 20 * 64.
  ASSERT_TRUE(g_ZepText.Init(&m_Info, m_Archive.Rez(), nullptr, true));
  RECT rect = {0, 0, 199, 79};
  EXPECT_TRUE(ZepDrawText(&m_Surf, "Global", rect, "Primary", 0, 20 * 64, 0x00FF00, 255, 0, 0, 0, 0, 0, 0x40, 0));
  EXPECT_EQ(rect.right, 199);
  Bounds green = Scan(m_Surf, [](const BYTE* p) { return p[1] > 0 && p[0] == 0 && p[2] == 0; });
  EXPECT_GT(green.count, 0);
  // Every touched pixel is pure green, so the colour 0x00FF00 ends up only in the green byte and
  // the background stays black.
  EXPECT_EQ(green.count, Coverage32(m_Surf).count);
  EXPECT_FALSE(ZepDrawText(&m_Surf, nullptr, 0, 0, 10, 10, nullptr, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0, 0));
  g_ZepText.Term();
  EXPECT_FALSE(ZepDrawText(&m_Surf, "x", 0, 0, 10, 10, nullptr, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0, 0));
}

}  // namespace
