// Zim scripts draw real text through the text object, end to end: the
// script's text command looks its text up by id and the font draws it into
// the canvas.
#include <gtest/gtest.h>

#include <string>

#include "platform/kitimage/KitImage.h"
#include "lib/image/ZepZimDecoder.h"
#include "lib/image/ZimDependancyInformation.h"
#include "lib/image/ZimProcessor.h"
#include "tests/lib/font/FontTestSupport.h"

using namespace fonttest;

namespace {

class ZimTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadInfo(m_Info, std::string(kGameFonts) +
                         "[text]\nid=GREETING\nval=Welcome\n"
                         "[text]\nid=LONG\nval=A rather long sign text\nscale_font_to_fit_rect_enabled=true\n"
                         "[text]\nid=MOVED\nval=Moved\nxmin_abs=50\nfont_color_red=0\nfont_color_green=255\n");
    ASSERT_TRUE(m_Text.Init(&m_Info, m_Archive.Rez(), "c:\\windows\\fonts\\", true));
  }
  // Pixels of the canvas that are not black, in script coordinates.
  template <class Pred>
  Bounds Scan(const CKitImage& image, Pred pred) {
    Bounds b;
    for (int y = 0; y < (int)image.GetHeight(); y++)
      for (int x = 0; x < (int)image.GetWidth(); x++) {
        KITRGBQUAD q = image.GetPixelColor(x, (long)image.GetHeight() - 1 - y, false);
        if (pred(q)) b.Add(x, y);
      }
    return b;
  }
  static bool Lit(const KITRGBQUAD& q) { return q.rgbRed || q.rgbGreen || q.rgbBlue; }

  FontArchive m_Archive;
  CZepInfo m_Info;
  CZepText m_Text;
};

TEST_F(ZimTextTest, TextCommandDrawsRealText) {
  const std::string script =
      "ZIM 1.0\n"
      "startsize 160 40\n"
      "text GREETING 0 0 159 39 Primary 1280 1280 255 0 0 255\n";
  CKitImage image;
  CZimDependancyInformation deps;
  ASSERT_EQ(CreateImageFromZimData(m_Archive.Rez(), script.data(), (int)script.size(), image, 8, 24, &m_Text, &deps),
            2);
  Bounds lit = Scan(image, Lit);
  ASSERT_GT(lit.count, 50);
  // Red, as the script asked, centred in the canvas.
  Bounds red = Scan(image, [](const KITRGBQUAD& q) { return q.rgbRed && !q.rgbGreen && !q.rgbBlue; });
  EXPECT_EQ(red.count, lit.count);
  EXPECT_NEAR((lit.left + lit.right) / 2, 80, 3);
  EXPECT_NEAR((lit.top + lit.bottom) / 2, 20, 4);
  ASSERT_TRUE(deps.GetFirstTextID());
  EXPECT_STREQ(deps.GetFirstTextID(), "GREETING");
}

TEST_F(ZimTextTest, PerTextOverridesAndScalingToFit) {
  const std::string script =
      "ZIM 1.0\n"
      "startsize 200 60\n"
      "text MOVED 0 0 199 29 Primary 1280 1280 255 0 0 255\n"
      "text LONG 10 30 70 59 Primary 2560 2560 255 255 255 255\n";
  CKitImage image;
  ASSERT_EQ(CreateImageFromZimData(m_Archive.Rez(), script.data(), (int)script.size(), image, 8, 24, &m_Text,
                                   nullptr),
            3);
  // The override moved the box's left edge to 50 and made the text green.
  Bounds green = Scan(image, [](const KITRGBQUAD& q) { return q.rgbGreen && !q.rgbRed; });
  ASSERT_GT(green.count, 0);
  EXPECT_GE(green.left, 50);
  // The long text shrank until it fits its box (it would not at 40 pixels).
  Bounds white = Scan(image, [](const KITRGBQUAD& q) { return q.rgbRed && q.rgbGreen && q.rgbBlue; });
  ASSERT_GT(white.count, 0);
  EXPECT_GE(white.left, 9);
  EXPECT_LE(white.right, 71);
  EXPECT_GE(white.top, 29);
}

TEST_F(ZimTextTest, DecoderRendersScriptsWithTheTextObject) {
  CZepZimDirectSurfCustomImageDecoder decoder(m_Archive.Rez(), &m_Text);
  std::string script =
      "ZIM 1.0\n"
      "startsize 120 30\n"
      "text GREETING 0 0 119 29 Arial 1024 1024 255 255 0 255\n";
  CKitImage image;
  ASSERT_TRUE(decoder.Decode(image, (unsigned char*)&script[0], (unsigned)script.size()));
  Bounds yellow = Scan(image, [](const KITRGBQUAD& q) { return q.rgbRed && q.rgbGreen && !q.rgbBlue; });
  EXPECT_GT(yellow.count, 20);
  // A text id with no text draws nothing and the script still runs.
  script = "ZIM 1.0\nstartsize 20 20\ntext NOTHING 0 0 19 19 Arial 1024 1024\n";
  CKitImage empty;
  ASSERT_TRUE(decoder.Decode(empty, (unsigned char*)&script[0], (unsigned)script.size()));
  EXPECT_EQ(Scan(empty, Lit).count, 0);
}

}  // namespace
