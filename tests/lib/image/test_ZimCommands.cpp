// The Zim command set on small canvases, with images from an archive made in
// the test. A draw that succeeds records its image name; a failing one
// changes nothing and records nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lib/image/ZimTestSupport.h"

using zimtest::ColorA;
using zimtest::SameColor;
using zimtest::ZimRunner;

namespace {

// Background of every canvas built from kCanvas; a check against it shows that a pixel was left
// alone.
const KITRGBQUAD kBase = KitRGB(50, 50, 50);
// Header plus the two start lines, so a script made of kCanvas and one more command reports 3 when
// every line was run, whether or not that last command succeeded.
const char kCanvas[] = "ZIM 1.0\nstartsize 10 8\nfill 50 50 50\n";

// One expected colour at a canvas position, read back through ZimRunner::Px.
struct PixelCheck {
  int x, y;
  KITRGBQUAD c;
};

// sCommands is appended to kCanvas as it stands, so each of its lines must end with a newline of
// its own.
struct CommandCase {
  const char* sName;
  std::string sCommands;  // after a 10 x 8 canvas filled with kBase
  std::vector<PixelCheck> aChecks;
};

// Each case runs on a fresh ZimRunner, so no canvas or record carries over. The ASSERT stops the
// whole table at the first script that does not run past its start lines. The traces name the case
// and the pixel of any failed check.
void RunTable(const std::vector<CommandCase>& aCases) {
  for (const CommandCase& c : aCases) {
    SCOPED_TRACE(c.sName);
    ZimRunner run;
    // More than 2 means the startsize and fill lines ran and at least one of the case's commands
    // was counted; a negative result would mean the script itself was refused.
    ASSERT_GT(run.Run(kCanvas + c.sCommands), 2);
    for (const PixelCheck& p : c.aChecks) {
      SCOPED_TRACE(::testing::Message() << "pixel " << p.x << "," << p.y);
      EXPECT_TRUE(SameColor(run.Px(p.x, p.y), p.c));
    }
  }
}

// At 2 1 the 4 x 3 image covers columns 2..5 and rows 1..3. At -2 0 its columns 2 and 3 land on
// canvas columns 0 and 1. At 8 6 only a 2 x 2 corner fits. A position equal to the width or
// height, or far to the right, fails and records nothing. Positions off to the left, even INT_MIN
// on both axes, succeed though nothing shows.
TEST(ZimCommands, DrawTable) {
  // KEY.PNG's first and third pixels are expected in these colours; its middle one carries the 255
  // 0 255 key and must leave kBase showing.
  const KITRGBQUAD red = KitRGB(255, 0, 0), blue = KitRGB(0, 0, 255);
  // bDrawn is whether the image name reaches the dependency record, which is how a draw's success
  // is seen here. In the source-region case, offsets 1 1 and size 2 2 take image columns 1..2.
  // Because the image is 3 rows high, an offset of 1 from the bottom selects its top rows 0 and 1.
  const struct {
    const char* sName;
    const char* sCommand;
    bool bDrawn;
    std::vector<PixelCheck> aChecks;
  } aCases[] = {
      {"upright copy", "draw IMAGES/A.PNG 2 1", true,
       {{2, 1, ColorA(0, 0)}, {5, 3, ColorA(3, 2)}, {3, 2, ColorA(1, 1)}, {1, 1, kBase}, {6, 1, kBase}, {2, 4, kBase}}},
      {"x = W", "draw IMAGES/A.PNG 10 0", false, {{9, 0, kBase}}},
      {"y = H", "draw IMAGES/A.PNG 0 8", false, {{0, 7, kBase}}},
      {"left part off the canvas", "draw IMAGES/A.PNG -2 0", true,
       {{0, 0, ColorA(2, 0)}, {1, 2, ColorA(3, 2)}, {2, 0, kBase}}},
      {"wholly off to the left", "draw IMAGES/A.PNG -10 0", true, {{0, 0, kBase}}},
      {"far off", "draw IMAGES/A.PNG -2147483648 -2147483648", true, {{0, 0, kBase}}},
      {"far right", "draw IMAGES/A.PNG 2147483647 0", false, {{9, 0, kBase}}},
      // Past the bottom edge the image's bottom rows show.
      {"past right and bottom", "draw IMAGES/A.PNG 8 6", true,
       {{8, 6, ColorA(0, 1)}, {9, 7, ColorA(1, 2)}, {7, 7, kBase}}},
      // The vertical source offset counts from the image's bottom edge.
      {"source region", "draw IMAGES/A.PNG 0 0 false 1 1 2 2", true,
       {{0, 0, ColorA(1, 0)}, {1, 1, ColorA(2, 1)}, {2, 0, kBase}, {0, 2, kBase}}},
      {"missing image", "draw IMAGES/NONE.PNG 0 0", false, {{0, 0, kBase}}},
      {"missing position", "draw IMAGES/A.PNG 0", false, {{0, 0, kBase}}},
      {"drawtrans skips its key", "drawtrans IMAGES/KEY.PNG 0 0 255 0 255", true,
       {{0, 0, red}, {1, 0, kBase}, {2, 0, blue}}},
      {"drawtrans without its key", "drawtrans IMAGES/KEY.PNG 0 0 255 0", false, {{0, 0, kBase}}},
      {"drawaltmask of another size", "drawaltmask IMAGES/A.PNG IMAGES/SMALL.PNG 0 0", false, {{0, 0, kBase}}},
      {"drawaltmask without the switch draws colours", "drawaltmask IMAGES/A.PNG IMAGES/MASK.PNG 0 0", true,
       {{0, 0, ColorA(0, 0)}, {1, 0, ColorA(1, 0)}}},
  };
  // The result is 3 for drawn and refused commands alike, since a failing command still counts as
  // a line; success shows only in the record and the pixels.
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sName);
    ZimRunner run;
    ASSERT_EQ(run.Run(std::string(kCanvas) + c.sCommand + "\n"), 3);
    // The start lines record nothing, so a non-empty record means this draw succeeded.
    EXPECT_EQ(!run.Images().empty(), c.bDrawn);
    for (const PixelCheck& p : c.aChecks) {
      SCOPED_TRACE(::testing::Message() << "pixel " << p.x << "," << p.y);
      EXPECT_TRUE(SameColor(run.Px(p.x, p.y), p.c));
    }
  }
}

TEST(ZimCommands, DrawWithAlpha) {
  // Turns the alpha-mask switch on until the end of the test; with it off, as in DrawTable,
  // drawaltmask draws only colours.
  zimtest::ScopedAlphaMasks masks(true);
  ZimRunner run;

  // Alpha from the mask image (255, 0, 128, 255 by column), blended onto a
  // canvas without alpha.
  ASSERT_EQ(run.Run(std::string(kCanvas) + "drawaltmask IMAGES/A.PNG IMAGES/MASK.PNG 0 0\n"), 3);
  // The record lists newest first, so the mask's name was added after the colour image's.
  EXPECT_EQ(run.Images(), (std::vector<std::string>{"IMAGES/MASK.PNG", "IMAGES/A.PNG"}));
  // Column 0 of the mask is 255, so the image's own colour replaces the canvas.
  EXPECT_TRUE(SameColor(run.Px(0, 1), ColorA(0, 1)));
  // Column 1 has alpha 0 and leaves kBase. In column 2, red works out as 90 * 128 / 255 = 45 plus
  // 50 * 127 / 255 = 24, giving 69, where dividing the summed products, 17870 / 255, would give
  // 70.
  EXPECT_TRUE(SameColor(run.Px(1, 1), kBase));
  // (90, 70, 7) at alpha 128 over 50: each product divided separately.
  EXPECT_TRUE(SameColor(run.Px(2, 1), KitRGB(90 * 128 / 255 + 50 * 127 / 255, 70 * 128 / 255 + 50 * 127 / 255,
                                              7 * 128 / 255 + 50 * 127 / 255)));
  // Blending onto a canvas without alpha does not give it an alpha channel.
  EXPECT_FALSE(run.m_Image.AlphaIsValid());

  // Copying alpha needs a canvas with alpha.
  ASSERT_EQ(run.Run(std::string(kCanvas) + "createmask\ndraw IMAGES/MASK.PNG 0 0 true\n"), 4);
  // The copied alpha follows the mask's columns: 0 in column 1 and 128 in column 2.
  EXPECT_EQ(run.Alpha(1, 0), 0);
  EXPECT_EQ(run.Alpha(2, 2), 128);
  // Column 4 lies right of the 4-wide mask image, so it keeps the 255 that createmask set.
  EXPECT_EQ(run.Alpha(4, 0), 255);
  // Copying alpha does not blend: column 1 takes the image's 200 200 200 even though its alpha is
  // 0.
  EXPECT_TRUE(SameColor(run.Px(1, 0), KitRGB(200, 200, 200)));

  // drawtrans copying alpha: keyed pixels keep their colour but take the alpha.
  ASSERT_EQ(run.Run(std::string(kCanvas) + "createmask\ndrawtrans IMAGES/MASK.PNG 0 0 200 200 200 true\n"), 4);
  EXPECT_TRUE(SameColor(run.Px(0, 0), kBase));
  // Column 1 is keyed by its 200 200 200 colour, as the plain draw above shows, yet its alpha 0 is
  // still written.
  EXPECT_EQ(run.Alpha(1, 0), 0);
}

// setifcolorandonedge changes matching pixels only in the outermost rows and columns, so (1,1)
// stays. setifcolorandnearcolor changes matching pixels among the eight neighbours of a 9 9 9
// pixel, diagonals included. So (3,3) and (5,5) change, but (6,4), two columns away, does not.
TEST(ZimCommands, ColourTable) {
  // Three full-width rows of red 1, 2 and 3 at y 0..2; fill takes a colour followed by two
  // corners.
  const std::string sRows = "fill 1 0 0 0 0 9 0\nfill 2 0 0 0 1 9 1\nfill 3 0 0 0 2 9 2\n";
  // Short names for the expected colours; c123 is the colour the set commands write.
  const KITRGBQUAD r1 = KitRGB(1, 0, 0), r2 = KitRGB(2, 0, 0), r3 = KitRGB(3, 0, 0), c123 = KitRGB(1, 2, 3);
  // recolorrange maps the colour range 0..200 onto 0 0 0..100 100 100, so kBase 50 becomes 25 and
  // the 100 pixel becomes 50, while 250 lies outside and stays. With the range 50..50 only colour
  // 1 is written, and the region 1 0 9 7 leaves column 0 alone. translate 0 -1 moves row 1 into
  // row 0 and writes the fill 5 5 5 into row 7, where row 0 wraps to.
  RunTable({
      {"setifcolor is exact",
       "fill 255 0 255 0 0 0 0\nfill 255 0 254 1 0 1 0\nsetifcolor 255 0 255 1 2 3\n",
       {{0, 0, c123}, {1, 0, KitRGB(255, 0, 254)}, {2, 0, kBase}}},
      {"setifnotcolor", "fill 255 0 0 0 0 0 0\nsetifnotcolor 50 50 50 9 9 9\n",
       {{0, 0, KitRGB(9, 9, 9)}, {1, 1, kBase}}},
      {"fill orders its corners", "fill 255 0 0 3 3 0 0\n",
       {{0, 0, KitRGB(255, 0, 0)}, {3, 3, KitRGB(255, 0, 0)}, {4, 3, kBase}, {3, 4, kBase}}},
      {"fill clamps its region", "fill 1 2 3 -5 -5 100 100\n", {{0, 0, c123}, {9, 7, c123}}},
      {"flipinregion on two rows", sRows + "flipinregion 0 0 9 1\n", {{0, 0, r2}, {9, 1, r1}, {0, 2, r3}}},
      {"flipinregion on three rows", sRows + "flipinregion 0 0 9 2\n", {{0, 0, r3}, {5, 1, r2}, {9, 2, r1}}},
      {"flipinregion needs its region", sRows + "flipinregion 0 0 9\n", {{0, 0, r1}}},
      {"mirrorinregion", "fill 1 0 0 0 0 0 7\nfill 2 0 0 1 0 1 7\nmirrorinregion 0 0 2 0\n",
       {{0, 0, kBase}, {1, 0, r2}, {2, 0, r1}, {0, 1, r1}}},
      {"translate up wraps into the fill",
       "fill 7 7 7 0 0 9 0\nfill 8 8 8 0 1 9 1\ntranslate 0 -1 0 0 9 7 5 5 5\n",
       {{0, 0, KitRGB(8, 8, 8)}, {0, 6, kBase}, {0, 7, KitRGB(5, 5, 5)}}},
      {"translate without fill leaves the wrapped spot",
       "fill 7 7 7 0 0 0 7\nfill 8 8 8 9 0 9 7\ntranslate 1 0\n",
       {{0, 0, KitRGB(7, 7, 7)}, {1, 0, KitRGB(7, 7, 7)}, {9, 0, kBase}}},
      {"recolorrange maps the range",
       "fill 100 100 100 0 0 0 0\nfill 250 250 250 1 0 1 0\nrecolorrange 0 0 0 100 100 100 0 0 0 200 200 200\n",
       {{0, 0, kBase}, {1, 0, KitRGB(250, 250, 250)}, {2, 0, KitRGB(25, 25, 25)}}},
      {"recolorrange with an empty range sets colour 1",
       "fill 60 60 60 0 0 0 0\nrecolorrange 10 20 30 0 0 0 50 50 50 50 50 50 1 0 9 7\n",
       {{0, 0, KitRGB(60, 60, 60)}, {0, 1, kBase}, {1, 0, KitRGB(10, 20, 30)}}},
      {"setifcolorandonedge", "fill 9 9 9 4 4 4 4\nsetifcolorandonedge 50 50 50 1 2 3\n",
       {{0, 0, c123}, {9, 7, c123}, {5, 0, c123}, {0, 5, c123}, {1, 1, kBase}, {4, 4, KitRGB(9, 9, 9)}}},
      {"setifcolorandnearcolor", "fill 9 9 9 4 4 4 4\nsetifcolorandnearcolor 50 50 50 9 9 9 1 2 3\n",
       {{3, 3, c123}, {5, 5, c123}, {4, 3, c123}, {3, 5, c123}, {4, 4, KitRGB(9, 9, 9)}, {6, 4, kBase}}},
  });

  // translate 1 0 on the top row of a 101-wide canvas, with a colour.
  ZimRunner run;
  // On this 101-wide canvas the 9 9 9 pixel in column 100 wraps to column 0 and takes the fill
  // colour 0 255 0, while the 1 1 1 in column 0 moves to column 1; five lines are counted.
  ASSERT_EQ(run.Run("ZIM 1.0\nstartsize 101 2\nfill 50 50 50\nfill 9 9 9 100 0 100 0\nfill 1 1 1 0 0 0 0\n"
                    "translate 1 0 0 0 100 0 0 255 0\n"),
            5);
  EXPECT_TRUE(SameColor(run.Px(0, 0), KitRGB(0, 255, 0)));
  EXPECT_TRUE(SameColor(run.Px(1, 0), KitRGB(1, 1, 1)));
  // Column 99 held kBase and moved into column 100.
  EXPECT_TRUE(SameColor(run.Px(100, 0), kBase));
  // Row 1 lies outside the region 0 0 100 0 and does not move.
  EXPECT_TRUE(SameColor(run.Px(0, 1), kBase));

  // Near-colour needs a canvas wider and higher than 2.
  ASSERT_EQ(run.Run("ZIM 1.0\nstartsize 2 5\nfill 9 9 9 0 0 0 0\nsetifcolorandnearcolor 0 0 0 9 9 9 1 2 3\n"), 3);
  // Pixel (1,0) is black and sits beside the 9 9 9 at (0,0), but it keeps its colour on this
  // 2-wide canvas.
  EXPECT_TRUE(SameColor(run.Px(1, 0), KitRGB(0, 0, 0)));
}

// resamplepercent works in thousandths: 100 x 60 at 500 gives 50 x 30, and a width of 10 at 100
// gives 1. At 99, or at a negative or huge value, the size stays 10 x 8. resample accepts 8192 but
// not 0, -1 or 8193. rotate 90000 swaps the sides as rotateleft does, while rotate 45000 leaves 10
// x 8.
TEST(ZimCommands, SizeTable) {
  const struct {
    const char* sScript;
    DWORD nWidth, nHeight;
  } aCases[] = {
      {"startsize 100 60\nresamplepercent 500 500", 50, 30},
      {"startsize 10 8\nresample 20 16", 20, 16},
      {"startsize 10 8\nresample 20 16 TRANSPARENT", 20, 16},
      {"startsize 10 8\nresample 0 5", 10, 8},
      {"startsize 10 8\nresample 5 -1", 10, 8},
      {"startsize 10 8\nresample 8193 5", 10, 8},
      {"startsize 10 8\nresample 8192 1", 8192, 1},
      {"startsize 10 8\nresamplepercent -500 500", 10, 8},
      {"startsize 10 8\nresamplepercent 2147483647 1000", 10, 8},
      {"startsize 10 8\nresamplepercent 100 1000", 1, 8},
      {"startsize 10 8\nresamplepercent 99 1000", 10, 8},
      {"startsize 10 8\nrotateleft", 8, 10},
      {"startsize 10 8\nrotateright\nrotate180", 8, 10},
      {"startsize 10 8\nrotate 45000", 10, 8},
      {"startsize 10 8\nrotate 90000 BILINEAR TRANSPARENT 0 0 0 true false", 8, 10},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sScript);
    ZimRunner run;
    // A refused resize still counts as a line, so only the size checks tell success from failure.
    ASSERT_GT(run.Run(std::string("ZIM 1.0\n") + c.sScript + "\n"), 1);
    EXPECT_EQ(run.m_Image.GetWidth(), c.nWidth);
    EXPECT_EQ(run.m_Image.GetHeight(), c.nHeight);
  }
}

// On the 10 x 8 canvas, flip moves (0,0) to (0,7) and flipx moves it to (9,0).
TEST(ZimCommands, FlipAndMirrorTurnTheWholeCanvas) {
  ZimRunner run;
  ASSERT_EQ(run.Run(std::string(kCanvas) + "fill 1 2 3 0 0 0 0\nflip\n"), 4);
  EXPECT_TRUE(SameColor(run.Px(0, 7), KitRGB(1, 2, 3)));
  ASSERT_EQ(run.Run(std::string(kCanvas) + "fill 1 2 3 0 0 0 0\nflipx\n"), 4);
  EXPECT_TRUE(SameColor(run.Px(9, 0), KitRGB(1, 2, 3)));
}

// gamma accepts 100 and 5000 but not 50 or 5001. light accepts 20 and the pair -255 -100, but
// refuses 300, a second value of 101 and no value at all.
TEST(ZimCommands, LightAndGammaCheckTheirRanges) {
  const struct {
    const char* sCommand;
    bool bChanges;
  } aCases[] = {
      {"gamma 50", false},  {"gamma 100", true},  {"gamma 5001", false},  {"gamma 5000", true},
      {"light 300", false}, {"light 20", true},   {"light 20 101", false}, {"light -255 -100", true},
      {"light", false},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sCommand);
    ZimRunner run;
    ASSERT_EQ(run.Run(std::string("ZIM 1.0\nstartsize 4 4\nfill 100 100 100\n") + c.sCommand + "\n"), 3);
    // Every accepted case changes the 100 100 100 grey at (1,1), so an unchanged pixel shows a
    // refused command.
    EXPECT_EQ(!SameColor(run.Px(1, 1), KitRGB(100, 100, 100)), c.bChanges);
  }
}

TEST(ZimCommands, MaskCommands) {
  // A 4 x 2 black canvas with only (0,0) white, then createmask, which sets alpha 255 everywhere;
  // these five lines come before every case.
  const std::string sStart = "ZIM 1.0\nstartsize 4 2\nfill 0 0 0\nfill 255 255 255 0 0 0 0\ncreatemask\n";
  {
    SCOPED_TRACE("switch off: the mask commands fail");
    ZimRunner run;
    // All three commands fail, yet each still counts, giving 7.
    ASSERT_EQ(run.Run(sStart + "fillmask 7\nsetmaskifcolor 9 0 0 0\n"
                               "computemaskfromcolor 1 1 1 0 0 0 1 1 1 0 0 0 255 255 255\n"),
              7);
    ASSERT_TRUE(run.m_Image.AlphaIsValid());
    // Alpha stays at createmask's 255 because all three commands were refused.
    EXPECT_EQ(run.Alpha(0, 0), 255);
    EXPECT_EQ(run.Alpha(1, 0), 255);
  }
  // From here on the alpha-mask switch is on.
  zimtest::ScopedAlphaMasks masks(true);
  const struct {
    const char* sName;
    const char* sCommand;
    // (0,0) is white while (1,0) and (3,1) are black, so each case shows how one command treats
    // both colours.
    BYTE nWhite, nBlack, nLast;  // alpha of (0,0), (1,0) and (3,1)
  } aCases[] = {
      {"white and black", "computemaskfromcolor 1 1 1 0 0 0 1 1 1 0 0 0 255 255 255", 255, 0, 0},
      {"a zero divisor fails", "computemaskfromcolor 1 1 1 0 0 0 0 1 1 0 0 0 255 255 255", 255, 255, 255},
      {"a missing number fails", "computemaskfromcolor 1 1 1 0 0 0 1 1 1 0 0", 255, 255, 255},
      {"clamped at 0", "computemaskfromcolor 2 2 2 -3000 9 9 1 1 1 0 0 0 255 255 255", 0, 0, 0},
      {"clamped at 255, colour 1 only", "fillmask 7\ncomputemaskfromcolor 1 1 1 900 0 0 1 1 1 0 0 0", 7, 255, 255},
      {"fillmask region", "fillmask 7 1 0 3 0", 255, 7, 255},
      {"fillmask whole", "fillmask -5", 0, 0, 0},
      {"setmaskifcolor", "setmaskifcolor 9 0 0 0", 255, 9, 9},
      {"setmaskifcolor range", "setmaskifcolor 9 0 0 0 255 255 255 0 0 1 0", 9, 9, 255},
  };
  // In the clamp-at-0 case, white gives (510 - 3000) + (510 + 9) + (510 + 9) = -1452, and -1452 /
  // 3 = -484, which becomes 0. Given only colour 1 (twelve numbers), only exact 0 0 0 pixels
  // change: black gives (900 + 0 + 0) / 3 = 300, clamped to 255, while white keeps fillmask's 7.
  // fillmask -5 clamps to 0, and setmaskifcolor's region 0 0 1 0 leaves (3,1) at 255.
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sName);
    ZimRunner run;
    // At least the five start lines are counted, whether or not the case's own command was
    // accepted.
    ASSERT_GE(run.Run(sStart + c.sCommand + "\n"), 5);
    ASSERT_TRUE(run.m_Image.AlphaIsValid());
    EXPECT_EQ(run.Alpha(0, 0), c.nWhite);
    EXPECT_EQ(run.Alpha(1, 0), c.nBlack);
    EXPECT_EQ(run.Alpha(3, 1), c.nLast);
  }
}

// ---------------------------------------------------------------------------
// Text commands

const char kTextInfo[] =
    "[text]\nid=PLAIN\nval=Hello\n"
    "[text]\nid=MOVED\nval=Moved\nxmin_abs=5\nxmin_rel=1\nymax_rel=-2\nfont_name=Serif\nfont_size_x=128\n"
    "font_color_red=511\nfont_opacity=300\nhoriz_center=right\nword_wrap=false\n"
    "[text]\nid=PICTURE\nimage=IMAGES/A.PNG\nhoriz_center=LEFT\nvert_center=BOTTOM\nimage_adj_x=1\n"
    "[text]\nid=BIGTEXT\nval=Too long\nscale_font_to_fit_rect_enabled=true\n"
    "[text]\nid=STUCK\nval=Too long\nscale_font_to_fit_rect_enabled=true\nscale_font_to_fit_rect_increment=0\n"
    "[text]\nid=GROW\nval=Too long\nscale_font_to_fit_rect_enabled=true\n"
    "scale_font_to_fit_rect_increment=-2000000000\n"
    "[text_defaults]\nscale_font_to_fit_rect_min_font_size=64\n";

// RecordingText stores every call it receives; PLAIN sets only its text, so every other value
// comes from the script or the defaults.
TEST(ZimText, PassesTheScriptArgumentsAndDefaults) {
  zimtest::RecordingText text(kTextInfo);
  ZimRunner run;
  // The box is given as 8 6 1 2 and arrives as left 1, top 2, right 8, bottom 6.
  ASSERT_EQ(run.Run(std::string(kCanvas) + "text PLAIN 8 6 1 2 Sans 640 512\n", &text), 3);
  ASSERT_EQ(text.m_aCalls.size(), 1u);
  const zimtest::TextCall& c = text.m_aCalls[0];
  // PLAIN enables no scaling, so the text is drawn without a layout pass first.
  EXPECT_FALSE(c.bLayout);
  EXPECT_EQ(c.sID, "PLAIN");
  EXPECT_EQ(c.sFont, "Sans");
  EXPECT_EQ((std::vector<int>{c.l, c.t, c.r, c.b}), (std::vector<int>{1, 2, 8, 6}));
  EXPECT_EQ(c.nSizeX, 640);
  EXPECT_EQ(c.nSizeY, 512);
  // With no colour arguments, white text at opacity 85 and a black shadow at opacity 127 are used.
  EXPECT_EQ(c.nColor, 0xFFFFFFu);
  EXPECT_EQ(c.nOpacity, 85);
  EXPECT_EQ(c.nShadowOpacity, 127);
  EXPECT_EQ(c.nShadowColor, 0u);
  EXPECT_EQ(c.nFlags, 0u);
  // Drawing records the id in the dependency record.
  EXPECT_EQ(run.TextIDs(), (std::vector<std::string>{"PLAIN"}));

  // Every optional argument, in order.
  text.m_aCalls.clear();
  // NOTINFILE has no entry, so the script values stand. The box 0 0 100 100 is clamped to the
  // canvas, 0..9 by 0..7. Colours pack red into the low byte, so 1 2 3 gives 0x030201. LEFT and
  // top are read in any case, FALSE turns word wrap off, -3 is the spacing adjustment, and the
  // final True sets ZEPTEXT_FLAG_NO_ANTI_ALIAS.
  ASSERT_EQ(run.Run(std::string(kCanvas) +
                        "text NOTINFILE 0 0 100 100 \"Big Font\" 64 64 1 2 3 200 4 5 6 7 8 99 10 LEFT top FALSE -3 "
                        "True\n",
                    &text),
            3);
  ASSERT_EQ(text.m_aCalls.size(), 1u);
  const zimtest::TextCall& d = text.m_aCalls[0];
  EXPECT_EQ(d.sFont, "Big Font");
  EXPECT_EQ((std::vector<int>{d.l, d.t, d.r, d.b}), (std::vector<int>{0, 0, 9, 7}));
  EXPECT_EQ(d.nColor, 0x030201u);
  EXPECT_EQ(d.nOpacity, 200);
  EXPECT_EQ(d.nShadowX, 4);
  EXPECT_EQ(d.nShadowY, 5);
  EXPECT_EQ(d.nShadowColor, 0x080706u);
  EXPECT_EQ(d.nShadowOpacity, 99);
  EXPECT_EQ(d.nLineSpacing, 10);
  EXPECT_EQ(d.nFlags, (DWORD)(ZEPTEXT_FLAG_LEFT | ZEPTEXT_FLAG_TOP | ZEPTEXT_FLAG_NO_WORD_WRAP |
                              ZEPTEXT_FLAG_NO_ANTI_ALIAS));
  EXPECT_EQ(d.nSpacingAdj, -3);

  // textallimg: the whole canvas moved, not clamped.
  text.m_aCalls.clear();
  // textallimg takes the whole 10 x 8 canvas shifted by 2 and -3, so the box 0,0-9,7 becomes
  // 2,-3-11,4, partly off the canvas.
  ASSERT_EQ(run.Run(std::string(kCanvas) + "textallimg PLAIN 2 -3 Sans 64 64\n", &text), 3);
  ASSERT_EQ(text.m_aCalls.size(), 1u);
  const zimtest::TextCall& e = text.m_aCalls[0];
  EXPECT_EQ((std::vector<int>{e.l, e.t, e.r, e.b}), (std::vector<int>{2, -3, 11, 4}));
}

TEST(ZimText, FailsWithoutTextObjectOrArguments) {
  zimtest::RecordingText text(kTextInfo);
  ZimRunner run;
  // Each command lacks an argument (the y size, everything from the font on, or textallimg's y
  // offset), and each still counts as a line.
  for (const char* sCommand : {"text PLAIN 0 0 5 5 Sans 64", "text PLAIN 0 0 5", "textallimg PLAIN 1 Sans 64 64"}) {
    SCOPED_TRACE(sCommand);
    ASSERT_EQ(run.Run(std::string(kCanvas) + sCommand + "\n", &text), 3);
  }
  // Without a text object the command fails as well.
  ASSERT_EQ(run.Run(std::string(kCanvas) + "text PLAIN 0 0 5 5 Sans 64 64\n", nullptr), 3);
  // None of these reached the text object or recorded an id.
  EXPECT_TRUE(text.m_aCalls.empty());
  EXPECT_TRUE(run.TextIDs().empty());
  // A failed drawing still records the id.
  text.m_bResult = false;
  ASSERT_EQ(run.Run(std::string(kCanvas) + "text PLAIN 0 0 5 5 Sans 64 64\n", &text), 3);
  EXPECT_EQ(run.TextIDs(), (std::vector<std::string>{"PLAIN"}));
}

TEST(ZimText, InformationFileOverridesTheScript) {
  zimtest::RecordingText text(kTextInfo);
  ZimRunner run;
  // The lower-case id finds MOVED, so the lookup ignores case, and its entry replaces the script's
  // values. xmin_abs and xmin_rel put the left edge at 6, and ymax_rel -2 brings the bottom from 6
  // to 4. Red 511 keeps its low 8 bits, 0xFF, with green 2 and blue 3 from the script. Opacity 300
  // becomes 44, and size y 512 stays.
  ASSERT_EQ(run.Run(std::string(kCanvas) + "text moved 1 2 8 6 Sans 640 512 1 2 3 40\n", &text), 3);
  ASSERT_EQ(text.m_aCalls.size(), 1u);
  const zimtest::TextCall& c = text.m_aCalls[0];
  EXPECT_EQ((std::vector<int>{c.l, c.t, c.r, c.b}), (std::vector<int>{6, 2, 8, 4}));
  EXPECT_EQ(c.sFont, "Serif");
  EXPECT_EQ(c.nSizeX, 128);
  EXPECT_EQ(c.nSizeY, 512);
  EXPECT_EQ(c.nColor, 0x0302FFu);  // low 8 bits of 511
  EXPECT_EQ(c.nOpacity, 300 & 0xFF);
  EXPECT_EQ(c.nFlags, (DWORD)(ZEPTEXT_FLAG_RIGHT | ZEPTEXT_FLAG_NO_WORD_WRAP));
}

TEST(ZimText, ImageInPlaceOfText) {
  zimtest::RecordingText text(kTextInfo);
  ZimRunner run;
  // Box 2,1 - 9,6: left-aligned at x 2 (+1 adjustment), bottom-aligned at 6 - 3.
  ASSERT_EQ(run.Run(std::string(kCanvas) + "text PICTURE 2 1 9 6 Sans 64 64\n", &text), 3);
  // The image entry draws A.PNG in place of text, so the text object is never called and only the
  // image name is recorded.
  EXPECT_TRUE(text.m_aCalls.empty());
  EXPECT_TRUE(run.TextIDs().empty());
  EXPECT_EQ(run.Images(), (std::vector<std::string>{"IMAGES/A.PNG"}));
  // The 4 x 3 image spans columns 3..6 and rows 3..5, so (2,3) on its left and (3,6) below it keep
  // kBase.
  EXPECT_TRUE(SameColor(run.Px(3, 3), ColorA(0, 0)));
  EXPECT_TRUE(SameColor(run.Px(6, 5), ColorA(3, 2)));
  EXPECT_TRUE(SameColor(run.Px(2, 3), kBase));
  EXPECT_TRUE(SameColor(run.Px(3, 6), kBase));
}

TEST(ZimText, ScalingShrinksUntilTheMinimum) {
  zimtest::RecordingText text(kTextInfo);
  // The recording object reports this extent for every layout pass, far larger than the 0..9 by
  // 0..7 box.
  text.SetExtent(-100, -100, 500, 500);  // never fits
  ZimRunner run;
  ASSERT_EQ(run.Run(std::string(kCanvas) + "text BIGTEXT 0 0 9 7 Sans 256 200\n", &text), 3);
  std::vector<std::string> aSeen;
  for (const zimtest::TextCall& c : text.m_aCalls) {
    aSeen.push_back(std::string(c.bLayout ? "layout " : "draw ") + std::to_string(c.nSizeX) + "x" +
                    std::to_string(c.nSizeY));
    if (c.bLayout) {
      // Layout passes are told apart from the final draw by ZEPTEXT_FLAG_LAYOUT_ONLY.
      EXPECT_TRUE(c.nFlags & ZEPTEXT_FLAG_LAYOUT_ONLY);
    }
  }
  // Each layout lowers both sizes by 64: 256x200, then 192x136, then 128x72. The next step reaches
  // the minimum font size 64 from text_defaults, and the text is drawn at 64x64 without another
  // layout.
  EXPECT_EQ(aSeen, (std::vector<std::string>{"layout 256x200", "layout 192x136", "layout 128x72", "draw 64x64"}));

  // A text that fits is drawn at its size after one layout.
  text.m_aCalls.clear();
  // An extent inside the box fits at once.
  text.SetExtent(1, 1, 8, 6);
  ASSERT_EQ(run.Run(std::string(kCanvas) + "text BIGTEXT 0 0 9 7 Sans 256 200\n", &text), 3);
  // One layout, then the draw.
  ASSERT_EQ(text.m_aCalls.size(), 2u);
  EXPECT_EQ(text.m_aCalls[1].nSizeX, 256);

  // An increment of 0 or less cannot shrink anything: the loop ends at once
  // and the text is drawn at its own size (a negative one must not grow it).
  for (const char* sID : {"STUCK", "GROW"}) {
    SCOPED_TRACE(sID);
    text.m_aCalls.clear();
    text.SetExtent(-100, -100, 500, 500);
    ASSERT_EQ(run.Run(std::string(kCanvas) + "text " + sID + " 0 0 9 7 Sans 256 200\n", &text), 3);
    // One layout pass, then the draw at the full 256 x 200.
    ASSERT_EQ(text.m_aCalls.size(), 2u);
    EXPECT_FALSE(text.m_aCalls[1].bLayout);
    EXPECT_EQ(text.m_aCalls[1].nSizeX, 256);
    EXPECT_EQ(text.m_aCalls[1].nSizeY, 200);
  }
}

}  // namespace
