// The text object: font declarations from information files (two passes,
// alternates, system fonts, fallback), the layout (breaks, wrapping,
// alignment, extent) and drawing with a shadow.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/lib/font/FontTestSupport.h"

using namespace fonttest;

namespace {

std::vector<std::string> Names(CZepText& text) {
  std::vector<std::string> out;
  for (CZepTextFont* f = text.GetFirstFont(); f; f = f->Next()) out.push_back(f->GetName());
  return out;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadInfo(m_Info, std::string(kGameFonts) +
                         "[font]\nname=MonoChars\nfile=fonts/mono.ttf\nwrap_on_chars=true\n"
                         "[text]\nid=Greeting\nval=Hello there\n");
    ASSERT_TRUE(m_Text.Init(&m_Info, m_Archive.Rez(), "c:\\windows\\fonts\\", true));
  }
  // Lays text out in the mono font without drawing; returns the visible
  // lines as the layout drew them onto a scratch surface.
  std::vector<std::string> Lines(const char* text, int boxWidth, unsigned flags, const char* font = "Mono") {
    LineRecorder rec;
    m_Text.SetCustomCharHandler(&rec, font);
    CDirectSurf surf;
    surf.InitMemory(400, 200, 32);
    int l = 0, t = 0, r = boxWidth, b = 199;
    EXPECT_TRUE(m_Text.Draw(&surf, text, l, t, r, b, font, 0, 16 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0, flags | 4, 0));
    m_Text.SetCustomCharHandler(nullptr, font);
    EXPECT_EQ((int)rec.m_aLines.size(), m_Text.GetLastNumLinesDrawn());
    return rec.Visible();
  }
  // Width of a text in the mono font as the layout measures it.
  int Width(const char* text) {
    int l, t, r, b;
    EXPECT_TRUE(m_Text.GetFont("Mono")->GetFont()->GetBoundingRect(text, l, t, r, b, 0, 16 * 64, 0, 0, 2, 0));
    return r - l;
  }

  FontArchive m_Archive;
  CZepInfo m_Info;
  CZepText m_Text;
};

TEST(TextFonts, DefaultPassFirstAlternatesOnlyInTheSecond) {
  gwtest::TempDir dir;
  CZepLog log;
  ASSERT_TRUE(log.Init(dir.File("text.log").c_str(), true, false));
  FontArchive archive;
  CZepInfo info;
  LoadInfo(info,
           "[font]\nname=Arial\nfile=fonts/arial.ttf\n"
           // A system font: looked for in the system folder, which this
           // platform does not have; its alternate comes from the archive.
           "[font]\nname=Tahoma\nfile=tahoma.ttf\nsystem=true\naltfile=fonts/primary.ttf\n"
           "[font]\nname=Lost\nfile=fonts/nothere.ttf\n"
           "[font]\nname=Broken\nfile=fonts/broken.ttf\naltfile=fonts/alsonothere.ttf\n"
           // A default font that fails: its alternate is never tried.
           "[font]\nname=BadDefault\nfile=fonts/none.ttf\ndefault=true\naltfile=fonts/comic.ttf\naltname=Rescued\n"
           "[font]\nname=Primary\nfile=fonts/primary.ttf\ndefault=true\n"
           "[font]\nfile=fonts/mono.ttf\n");
  CZepText text;
  text.SetLog(&log);
  ASSERT_TRUE(text.Init(&info, archive.Rez(), "c:\\windows\\fonts\\", true));
  EXPECT_FALSE(text.Init(&info, archive.Rez(), nullptr, true));
  EXPECT_STREQ(text.GetSystemFontFolder(), "c:\\windows\\fonts\\");
  // The default declared last is loaded first; an unnamed font is named
  // after its family and style.
  EXPECT_EQ(Names(text), (std::vector<std::string>{"Primary", "Arial", "Tahoma", "DejaVu Sans Mono Book"}));
  ASSERT_TRUE(text.GetDefaultFont());
  EXPECT_STREQ(text.GetDefaultFont()->GetName(), "Primary");
  EXPECT_STREQ(text.GetFont("Tahoma")->GetFont()->GetFamilyName(), "DejaVu Sans");
  log.Term();
  std::string sLog;
  ASSERT_TRUE(gwtest::ReadFile(dir.File("text.log"), sLog));
  EXPECT_NE(sLog.find("CZepText::LoadFontsFromInfoFile bLoadDefaultFonts = 1\n"), std::string::npos);
  EXPECT_NE(sLog.find("CZepText::LoadFontsFromInfoFile bLoadDefaultFonts = 0\n"), std::string::npos);
  EXPECT_NE(sLog.find("failed to load font tahoma.ttf\n"), std::string::npos);
  EXPECT_NE(sLog.find("failed to load font fonts/nothere.ttf\n"), std::string::npos);
  EXPECT_NE(sLog.find("failed to load font fonts/broken.ttf\n"), std::string::npos);
  EXPECT_NE(sLog.find("failed to alternate font fonts/broken.ttf\n"), std::string::npos);
  EXPECT_NE(sLog.find("failed to load font fonts/none.ttf\n"), std::string::npos);
  EXPECT_EQ(sLog.find("Rescued"), std::string::npos);
  EXPECT_NE(sLog.find("Load font family = DejaVu Sans xMin="), std::string::npos);
  // The pass order shows in the log: the default pass comes first.
  EXPECT_LT(sLog.find("bLoadDefaultFonts = 1"), sLog.find("bLoadDefaultFonts = 0"));
}

TEST(TextFonts, SystemFontsAreLookedForInTheWindowsFolder) {
  // The folder is kept as given: plant a file under that very name in the
  // working folder and the system font loads from it.
  gwtest::TempDir dir;
  char old[4096];
  ASSERT_TRUE(getcwd(old, sizeof(old)));
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  ASSERT_TRUE(gwtest::WriteFile("c:\\windows\\fonts\\tahoma.ttf", ReadFont(kSerif)));
  CZepInfo info;
  LoadInfo(info, "[font]\nname=Tahoma\nfile=tahoma.ttf\nsystem=TRUE\n");
  CZepText text(&info, nullptr, "c:\\windows\\fonts", true);
  ASSERT_EQ(chdir(old), 0);
  ASSERT_TRUE(text.GetFont("tahoma"));
  EXPECT_STREQ(text.GetFont("tahoma")->GetFont()->GetFamilyName(), "DejaVu Serif");
}

TEST(TextFonts, MissingFontFilesFailClearly) {
  CZepInfo info;
  LoadInfo(info, "[font]\nname=Primary\nfile=fonts/primary.ttf\ndefault=true\n");
  // No archive and no such file on disk.
  CZepText text(&info, nullptr, nullptr, true);
  EXPECT_EQ(text.GetFirstFont(), nullptr);
  CDirectSurf surf;
  MakeSurface(surf, 40, 20, 32);
  int l = 0, t = 0, r = 39, b = 19;
  EXPECT_FALSE(text.Draw(&surf, "x", l, t, r, b, nullptr, 0, 1024, 0xFFFFFF, 255, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(text.LoadFont(nullptr, "x", false, 0, false, false, 3000));
  // Without a store there is nothing to load, and that is fine.
  CZepText empty;
  EXPECT_TRUE(empty.Init(nullptr, nullptr, nullptr, true));
  EXPECT_TRUE(empty.LoadFontsFromInfoFile(true));
  CZepInfo noFonts;
  LoadInfo(noFonts, "[text]\nid=a\nval=b\n");
  CZepText none(&noFonts, nullptr, nullptr, false);
  EXPECT_FALSE(none.LoadFontsFromInfoFile(false));
}

TEST_F(TextTest, FontNamesIgnoreCaseAndUnknownNamesFallBack) {
  EXPECT_EQ(m_Text.GetFont("ARIAL"), m_Text.GetFont("arial"));
  EXPECT_EQ(m_Text.GetFont("comic sans ms"), m_Text.GetFont("Comic Sans MS"));
  EXPECT_EQ(m_Text.GetFont("Nope"), nullptr);
  auto draw = [&](const char* font, CDirectSurf& surf) {
    MakeSurface(surf, 200, 50, 32);
    int l = 0, t = 0, r = 199, b = 49;
    EXPECT_TRUE(m_Text.Draw(&surf, "Valley Pride", l, t, r, b, font, 0, 20 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0, 0, 0));
  };
  CDirectSurf unknown, primary, arial, none;
  draw("No Such Font", unknown);
  draw("Primary", primary);
  draw("Arial", arial);
  draw(nullptr, none);
  auto same = [](CDirectSurf& a, CDirectSurf& b) {
    return memcmp(a.LockBytes(nullptr), b.LockBytes(nullptr), 200 * 50 * 4) == 0;
  };
  EXPECT_TRUE(same(unknown, primary));
  EXPECT_TRUE(same(none, primary));
  EXPECT_FALSE(same(unknown, arial));  // bold draws differently
}

TEST_F(TextTest, LineBreaks) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo", {"one", "two"}},
      {"one\n\rtwo", {"one", "two"}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"one\n", {"one", ""}},
      {"one\r\rtwo", {"one", "", "two"}},
      {"one", {"one"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, 399, 0), c.lines) << c.text;
}

TEST_F(TextTest, Wrapping) {
  const int w3 = Width("abc");
  struct Case {
    const char* text;
    int box;
    unsigned flags;
    const char* font;
    std::vector<std::string> lines;
  } cases[] = {
      // The spaces before the cut stay; the rest starts with the next word.
      {"word   next", Width("word  "), 0, "Mono", {"word  ", "next"}},
      {"aa bb cc", Width("aa bb"), 0, "Mono", {"aa bb", "cc"}},
      // A first word wider than the box is not broken, even though the
      // later words would fit on lines of their own.
      {"Extraordinary a b", Width("Extra"), 0, "Mono", {"Extraordinary a b"}},
      // Wrapping at characters: five in a box three wide.
      {"abcde", w3, 0x20, "Mono", {"abc", "de"}},
      {"abcde", w3, 0, "MonoChars", {"abc", "de"}},
      // No wrapping: one overhanging line.
      {"aa bb cc dd", Width("aa"), 0x10, "Mono", {"aa bb cc dd"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, c.box, c.flags, c.font), c.lines) << c.text;
  }
  Lines("Extraordinary a b", Width("Extra"), 0);
  EXPECT_TRUE(m_Text.GetLastOverflow());
  Lines("aa bb", Width("aa bb"), 0);
  EXPECT_FALSE(m_Text.GetLastOverflow());
}

TEST_F(TextTest, ExtentWithoutDrawing) {
  // Extent of a laid-out text, no target.
  int l = 10, t = 10, r = 190, b = 90;
  ASSERT_TRUE(m_Text.Draw((CDirectSurf*)nullptr, "Hello\nthere", l, t, r, b, "Primary", 0, 20 * 64, 0xFFFFFF, 255, 0,
                          0, 0, 0, 0, 0x40, 0));
  EXPECT_EQ(m_Text.GetLastNumLinesDrawn(), 2);
  EXPECT_GT(l, 10);
  EXPECT_LT(r, 190);
  EXPECT_GT(t, 10);
  EXPECT_LT(b, 90);
  EXPECT_GT(b - t, 30);  // two lines of 20 pixels
  // The same text drawn: its pixels lie within that extent, centred in the box.
  CDirectSurf surf;
  MakeSurface(surf, 200, 100, 32);
  int dl = 10, dt = 10, dr = 190, db = 90;
  ASSERT_TRUE(m_Text.Draw(&surf, "Hello\nthere", dl, dt, dr, db, "Primary", 0, 20 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0,
                          0, 0));
  EXPECT_EQ(dl, 10);  // without 0x40 the box arguments stay
  Bounds cov = Coverage32(surf);
  ASSERT_FALSE(cov.Empty());
  EXPECT_GE(cov.left, l - 1);
  EXPECT_LE(cov.right, r + 1);
  EXPECT_GE(cov.top, t - 1);
  EXPECT_LE(cov.bottom, b + 1);
  EXPECT_NEAR((cov.left + cov.right) / 2, 100, 3);
  EXPECT_NEAR((cov.top + cov.bottom) / 2, 50, 6);
  // With a surface and 0x40 it draws too.
  CDirectSurf surf2;
  MakeSurface(surf2, 200, 100, 32);
  int el = 10, et = 10, er = 190, eb = 90;
  ASSERT_TRUE(m_Text.Draw(&surf2, "Hello\nthere", el, et, er, eb, "Primary", 0, 20 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0,
                          0x40, 0));
  EXPECT_EQ(el, l);
  EXPECT_EQ(eb, b);
  EXPECT_EQ(Coverage32(surf2).count, cov.count);
}

TEST_F(TextTest, Alignment) {
  auto bounds = [&](unsigned flags) {
    CDirectSurf surf;
    MakeSurface(surf, 200, 100, 32);
    int l = 10, t = 10, r = 190, b = 90;
    EXPECT_TRUE(m_Text.Draw(&surf, "Hi", l, t, r, b, "Primary", 0, 20 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0, flags, 0));
    return Coverage32(surf);
  };
  Bounds topLeft = bounds(1 | 4), bottomRight = bounds(2 | 8);
  EXPECT_NEAR(topLeft.left, 10, 2);
  EXPECT_NEAR(topLeft.top, 10, 1);
  EXPECT_NEAR(bottomRight.right, 190, 2);
  EXPECT_LE(bottomRight.bottom, 90);
  EXPECT_GE(bottomRight.bottom, 80);
  // A box given upside down is put in order.
  CDirectSurf surf;
  MakeSurface(surf, 200, 100, 32);
  int l = 190, t = 90, r = 10, b = 10;
  ASSERT_TRUE(m_Text.Draw(&surf, "Hi", l, t, r, b, "Primary", 0, 20 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0, 1 | 4, 0));
  EXPECT_EQ(Coverage32(surf).left, topLeft.left);
}

TEST_F(TextTest, ShadowIsDrawnFirst) {
  CDirectSurf surf;
  MakeSurface(surf, 200, 60, 32);
  int l = 0, t = 0, r = 199, b = 59;
  // Red text over a blue shadow two pixels down and right.
  ASSERT_TRUE(m_Text.Draw(&surf, "HHH", l, t, r, b, "Primary", 0, 30 * 64, 0xFF0000, 255, 2, 2, 0x0000FF, 255, 0, 0, 0));
  Bounds shadowOnly = Scan(surf, [](const BYTE* p) { return p[2] > 200 && p[0] == 0; });
  Bounds textOnTop = Scan(surf, [](const BYTE* p) { return p[0] == 253 && p[2] < 3; });
  EXPECT_GT(shadowOnly.count, 10);
  EXPECT_GT(textOnTop.count, 10);
  // Where the text covers fully, the text wins: blue shows only where the
  // text is not.
  BYTE* bits = surf.LockBytes(nullptr);
  int overlapsWithBlue = 0;
  for (int i = 0; i < 200 * 60; i++)
    if (bits[i * 4] == 253 && bits[i * 4 + 2] > 3) overlapsWithBlue++;
  surf.Unlock();
  EXPECT_EQ(overlapsWithBlue, 0);
  EXPECT_GT(shadowOnly.right, textOnTop.right);
  EXPECT_GT(shadowOnly.bottom, textOnTop.bottom);
}

TEST_F(TextTest, ClipToTheBox) {
  CDirectSurf surf;
  MakeSurface(surf, 200, 60, 32);
  int l = 50, t = 10, r = 80, b = 50;
  ASSERT_TRUE(m_Text.Draw(&surf, "Overhanging", l, t, r, b, "Primary", 0, 20 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0,
                          0x800, 0));
  Bounds cov = Coverage32(surf);
  ASSERT_FALSE(cov.Empty());
  EXPECT_GE(cov.left, 50);
  EXPECT_LE(cov.right, 80);
  EXPECT_TRUE(m_Text.GetLastOverflow());
}

TEST_F(TextTest, DrawByIdMatchesIgnoringCaseAndBlanks) {
  CDirectSurf surf;
  MakeSurface(surf, 200, 60, 32);
  int l = 0, t = 0, r = 199, b = 59;
  EXPECT_TRUE(m_Text.DrawByID(&surf, "  GREETING ", l, t, r, b, "Primary", 0, 20 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0,
                              0, 0));
  EXPECT_FALSE(Coverage32(surf).Empty());
  EXPECT_FALSE(m_Text.DrawByID(&surf, "NoSuchText", l, t, r, b, "Primary", 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(m_Text.DrawByID(&surf, nullptr, l, t, r, b, "Primary", 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0, 0));
  CZepText noStore;
  EXPECT_FALSE(noStore.DrawByID(&surf, "Greeting", l, t, r, b, nullptr, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(TextTest, RefusesBadTexts) {
  CDirectSurf surf;
  MakeSurface(surf, 60, 20, 32);
  int l = 0, t = 0, r = 59, b = 19;
  EXPECT_FALSE(m_Text.Draw(&surf, nullptr, l, t, r, b, nullptr, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(m_Text.Draw(&surf, "x", l, t, r, b, nullptr, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(m_Text.Draw(&surf, "bad \xC3", l, t, r, b, nullptr, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(m_Text.Draw(&surf, "", l, t, r, b, nullptr, 0, 1024, 0, 255, 0, 0, 0, 0, 0, 0, 0));
  // Only line breaks: laid out, nothing drawn.
  EXPECT_TRUE(m_Text.Draw(&surf, "\n\n", l, t, r, b, nullptr, 0, 1024, 0xFFFFFF, 255, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(m_Text.GetLastNumLinesDrawn(), 2);
  EXPECT_TRUE(Coverage32(surf).Empty());
}

TEST_F(TextTest, CustomCharHandlersByFont) {
  CZepFontCustomCharHandler handler;
  EXPECT_TRUE(m_Text.SetCustomCharHandler(&handler, "Arial"));
  EXPECT_FALSE(m_Text.SetCustomCharHandler(&handler, "Nope"));
  EXPECT_EQ(m_Text.GetCustomCharHandler("arial"), &handler);
  EXPECT_EQ(m_Text.GetCustomCharHandler(nullptr), nullptr);  // the first font, Primary
  EXPECT_TRUE(m_Text.SetCustomCharHandler(&handler, nullptr));
  EXPECT_EQ(m_Text.GetCustomCharHandler(nullptr), &handler);
  EXPECT_TRUE(m_Text.SetCustomCharHandler(nullptr, nullptr));
  EXPECT_EQ(m_Text.GetCustomCharHandler("Arial"), nullptr);
}

TEST_F(TextTest, WrappingWithAndWithoutHandlerAgree) {
  // A handler that takes nothing makes the layout measure every candidate on
  // its own; the one-pass measuring must lay out exactly the same.
  const char* texts[] = {"The quick brown fox jumps over the lazy dog again and again",
                         "AVAWAY To Wo Ta Te\nsecond line  with   spaces", "Unbreakable_long_word then short",
                         "a b c d e f g h i j k l m n o p"};
  for (const char* text : texts)
    for (int box : {40, 77, 120, 333})
      for (unsigned flags : {0u, 0x20u, 0x1000u, 0x1020u})
        for (int spacing : {0, -40}) {
          auto draw = [&](CZepFontCustomCharHandler* handler, int& lines, int extent[4]) {
            m_Text.SetCustomCharHandler(handler, "Primary");
            CDirectSurf surf;
            surf.InitMemory(400, 300, 32);
            int l = 0, t = 0, r = box, b = 299;
            EXPECT_TRUE(m_Text.Draw(&surf, text, l, t, r, b, "Primary", 0, 14 * 64, 0xFFFFFF, 255, 0, 0, 0, 0, 0,
                                    flags | 0x40, spacing));
            lines = m_Text.GetLastNumLinesDrawn();
            extent[0] = l;
            extent[1] = t;
            extent[2] = r;
            extent[3] = b;
            m_Text.SetCustomCharHandler(nullptr, "Primary");
            std::vector<BYTE> px(surf.LockBytes(nullptr), surf.LockBytes(nullptr) + 400 * 300 * 4);
            return px;
          };
          CZepFontCustomCharHandler nothing;
          int fastLines, slowLines, fast[4], slow[4];
          std::vector<BYTE> a = draw(nullptr, fastLines, fast), b = draw(&nothing, slowLines, slow);
          EXPECT_EQ(fastLines, slowLines) << text << " box=" << box << " flags=" << flags;
          EXPECT_TRUE(a == b) << text << " box=" << box << " flags=" << flags;
          for (int i = 0; i < 4; i++) EXPECT_EQ(fast[i], slow[i]);
        }
}

}  // namespace
