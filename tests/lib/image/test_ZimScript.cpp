// The Zim interpreter: results, the line reader, the argument parsers and the
// dependency record.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/lib/image/ZimTestSupport.h"

using zimtest::SameColor;
using zimtest::ZimRunner;

namespace {

// One script with the value CreateImageFromZimData is expected to return for it.
struct ResultCase {
  const char* sName;
  std::string sScript;
  int nResult;
};

// -1 marks an empty script, a header that does not match or lacks its line end, or a header
// followed only by line ends. -2 is another version and -3 a second start command. -4 means the
// first command is not a start command, -5 and -6 mean startsize or startimage failed, and -7 is
// an unknown command. Otherwise the result is the number of command lines counted, failing ones
// included.
TEST(ZimScript, ResultTable) {
  // sizeof keeps the bytes after the NUL in the string, so the reader meets a NUL inside its
  // buffer. It ends the line there, and fill 1 2 3 still runs, for 2 lines.
  static const char kNul[] = "ZIM 1.0\nstartsize 2 2\0fill 1 2 3";
  // 1100 spaces push the line past the reader's limit, and the part beyond starts a new line. So
  // bogus is read as an unknown command and the script ends with -7.
  const std::string sLong = "startsize 2 2\nfill 1 2 3" + std::string(1100, ' ') + "bogus\n";
  const ResultCase aCases[] = {
      {"empty", "", -1},
      {"header only", "ZIM 1.0", -1},
      {"header and line end", "ZIM 1.0\n", -1},
      {"header and only line ends", "ZIM 1.0\n\r\n\n", -1},
      {"header and a comment", "ZIM 1.0\n# nothing yet\n", 0},
      {"header with trailing words", "ZIM 1.0 made by hand\r\nstartsize 2 2", 1},
      {"wrong version", "ZIM 2.0\nstartsize 2 2\n", -2},
      {"one letter off", "ZIN 1.0\nstartsize 2 2\n", -1},
      {"no line end after header", "ZIM 1.0 startsize 2 2", -1},
      {"start only", "ZIM 1.0\nstartsize 4 3\n", 1},
      {"two startsize", "ZIM 1.0\nstartsize 2 2\nstartsize 2 2\n", -3},
      {"late startimage", "ZIM 1.0\nstartsize 2 2\nfill 0 0 0\nstartimage IMAGES/A.PNG\n", -3},
      {"fill first", "ZIM 1.0\nfill 1 2 3\n", -4},
      {"unknown first", "ZIM 1.0\nbogus\n", -4},
      {"startsize fails", "ZIM 1.0\nstartsize 2\n", -5},
      {"startimage fails", "ZIM 1.0\nstartimage IMAGES/NONE.PNG\n", -6},
      {"unknown command", "ZIM 1.0\nstartsize 2 2\nbogus 1 2\n", -7},
      {"missing image mid-script", "ZIM 1.0\nstartsize 4 4\ndraw IMAGES/NONE.PNG 0 0\nfill 1 2 3\n", 3},
      {"failing commands counted", "ZIM 1.0\nstartsize 4 4\nfill 1 2\ngamma 1\nlight 999\n", 4},
      {"comments and blank lines", "ZIM 1.0\n\n  # a comment\nSTARTSIZE 2 2 # size\n\n\tFill 1 2 3\n", 2},
      {"NUL ends a line", std::string(kNul, sizeof(kNul) - 1), 2},
      {"long line split at the limit", "ZIM 1.0\n" + sLong, -7},
  };
  for (const ResultCase& c : aCases) {
    SCOPED_TRACE(c.sName);
    ZimRunner run;
    EXPECT_EQ(run.Run(c.sScript), c.nResult);
  }
  CKitImage image;
  // With no script data the call returns -1, as for an empty script.
  EXPECT_EQ(CreateImageFromZimData(nullptr, nullptr, 20, image, 0, 24, nullptr, nullptr), -1);
}

TEST(ZimScript, SkippedImageLeavesTheRestOfTheScriptRunning) {
  ZimRunner run;
  // PIC.PCX and BAD.PNG both fail to load, so their draws fail and nothing is recorded, while the
  // final fill still covers the whole canvas.
  ASSERT_EQ(run.Run("ZIM 1.0\nstartsize 4 4\ndraw IMAGES/PIC.PCX 0 0\ndraw IMAGES/BAD.PNG 0 0\nfill 9 8 7\n"), 4);
  EXPECT_TRUE(SameColor(run.Px(3, 3), KitRGB(9, 8, 7)));
  EXPECT_TRUE(run.Images().empty());
}

TEST(ZimScript, StartCommandsMakeTheCanvas) {
  ZimRunner run;
  ASSERT_EQ(run.Run("ZIM 1.0\nstartsize 7 5\n"), 1);
  EXPECT_EQ(run.m_Image.GetWidth(), 7u);
  EXPECT_EQ(run.m_Image.GetHeight(), 5u);
  EXPECT_EQ(run.m_Image.GetBpp(), 24u);
  EXPECT_EQ(run.m_Image.GetType(), 8u);

  // An image read from the archive, upright; one over 64 KB uses its own buffer.
  ASSERT_EQ(run.Run("ZIM 1.0\nstartimage IMAGES/A.PNG\n"), 1);
  ASSERT_EQ(run.m_Image.GetWidth(), 4u);
  ASSERT_EQ(run.m_Image.GetHeight(), 3u);
  // The image arrives upright: its first row is row 0 of the canvas.
  EXPECT_TRUE(SameColor(run.Px(0, 0), zimtest::ColorA(0, 0)));
  EXPECT_TRUE(SameColor(run.Px(3, 2), zimtest::ColorA(3, 2)));
  // Confirms the archive's BIG entry is larger than the fixed load buffer, so the next load has to
  // take the separate-buffer path.
  ASSERT_GT(run.m_Archive.BigSize(), (size_t)ZIM_IMAGE_LOAD_BUF_SIZE);
  ASSERT_EQ(run.Run("ZIM 1.0\nstartimage IMAGES/BIG.*\n"), 1);
  EXPECT_EQ(run.m_Image.GetWidth(), 200u);

  // Alpha comes along only with the switch on.
  ASSERT_EQ(run.Run("ZIM 1.0\nstartimage IMAGES/MASK.PNG\n"), 1);
  // With the switch off, the mask image's alpha is dropped on load.
  EXPECT_FALSE(run.m_Image.AlphaIsValid());
  zimtest::ScopedAlphaMasks masks(true);
  ASSERT_EQ(run.Run("ZIM 1.0\nstartimage IMAGES/MASK.PNG\n"), 1);
  ASSERT_TRUE(run.m_Image.AlphaIsValid());
  // With the switch on, MASK.PNG keeps its column alphas: 0 in column 1 and 128 in column 2.
  EXPECT_EQ(run.Alpha(1, 0), 0);
  EXPECT_EQ(run.Alpha(2, 2), 128);
}

// Sides from 1 to 8192 are accepted; 0, negative sides, 8193 and 99999999999 are refused.
TEST(ZimScript, StartSizeRefusesSizesOutOfRange) {
  const struct {
    const char* sSize;
    int nResult;
  } aCases[] = {
      {"0 5", -5}, {"5 -1", -5}, {"8193 1", -5}, {"1 99999999999", -5}, {"8192 1", 1}, {"1 1", 1},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sSize);
    ZimRunner run;
    EXPECT_EQ(run.Run(std::string("ZIM 1.0\nstartsize ") + c.sSize + "\n"), c.nResult);
  }
}

// A comment runs from # to the line end, and the spaces before it stay. Lines holding only a
// comment or blanks are skipped. A backslash earlier on the line keeps # as text, while a quote
// does not.
TEST(ZimScript, LineReaderDropsCommentsUnlessABackslashCameFirst) {
  const struct {
    std::string sText;
    const char* sLine;
  } aCases[] = {
      {"fill 1 2 3\n", "fill 1 2 3"},
      {"  \r\n\tfill 1 2 3 # red\nnext", "fill 1 2 3 "},
      {"# only a comment\r\n# another\nfill", "fill"},
      {"text A\\ B # not a comment\n", "text A\\ B # not a comment"},
      {"text \"a # b\" # quoted is no escape\n", "text \"a "},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sText);
    int nCursor = 0;
    char sLine[ZIM_LINE_SIZE];
    // Each case reads only its first non-empty line, starting from cursor 0.
    ASSERT_TRUE(CZimProcessor::GetCmd(c.sText.c_str(), (int)c.sText.size(), nCursor, sLine));
    EXPECT_STREQ(sLine, c.sLine);
  }
  int nCursor = 0;
  char sLine[ZIM_LINE_SIZE];
  // Blanks and comments alone yield no line, so GetCmd returns false.
  EXPECT_FALSE(CZimProcessor::GetCmd(" \n# x\n\n", 7, nCursor, sLine));
}

// Quotes group spaces, and a backslash makes the next space or quote literal. A closing quote ends
// a word even with letters after it, so "ab"cd gives ab and cd. A trailing lone backslash is
// dropped.
TEST(ZimScript, WordsQuotesAndBackslashes) {
  const char* sLine = "draw \"IMAGES/A B.PNG\"  x\\ y \\\"q \"ab\"cd end\\";
  const char* aWords[] = {"draw", "IMAGES/A B.PNG", "x y", "\"q", "ab", "cd", "end"};
  int nCursor = 0;
  char sWord[ZIM_LINE_SIZE];
  for (const char* sExpect : aWords) {
    ASSERT_TRUE(CZimProcessor::GetWord(sLine, nCursor, sWord, sizeof(sWord)));
    EXPECT_STREQ(sWord, sExpect);
  }
  EXPECT_FALSE(CZimProcessor::GetWord(sLine, nCursor, sWord, sizeof(sWord)));
}

TEST(ZimScript, NumberParsers) {
  int nCursor = 0, n = 7;
  // A word that is not a number reads as 0, and digits stop at the first letter. Values beyond int
  // saturate at INT_MAX and INT_MIN.
  const char* sInts = "abc 12px -40 99999999999 -99999999999";
  const int aInts[] = {0, 12, -40, INT_MAX, INT_MIN};
  for (int nExpect : aInts) {
    ASSERT_TRUE(CZimProcessor::GetInt(sInts, nCursor, n));
    EXPECT_EQ(n, nExpect);
  }
  // No words remain, so GetInt returns false.
  EXPECT_FALSE(CZimProcessor::GetInt(sInts, nCursor, n));

  int r = -1, g = -1, b = -1;
  nCursor = 0;
  // Each channel is clamped to 0..255.
  ASSERT_TRUE(CZimProcessor::GetRGB("300 -5 128", nCursor, r, g, b));
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 128);
  nCursor = 0;
  r = g = b = -1;
  // With only two values GetRGB fails and writes none of the three.
  EXPECT_FALSE(CZimProcessor::GetRGB("1 2", nCursor, r, g, b));
  EXPECT_EQ(r, -1);

  BYTE c = 0;
  nCursor = 0;
  // 1000 is clamped to 255.
  ASSERT_TRUE(CZimProcessor::GetUnsignedChar("1000", nCursor, c));
  EXPECT_EQ(c, 255);

  // Regions are ordered, then clamped; a short region writes nothing.
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  nCursor = 0;
  // The x pair 10 2 is ordered to 2..10 and clamped to 2..5; the y pair -3 20 becomes 0..9.
  ASSERT_TRUE(CZimProcessor::GetXYMinMax("10 -3 2 20", nCursor, x1, y1, x2, y2, 0, 0, 5, 9));
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 5);
  EXPECT_EQ(y2, 9);
  nCursor = 0;
  x1 = -1;
  // Three numbers are not a region, so nothing is written.
  EXPECT_FALSE(CZimProcessor::GetXYMinMax("1 2 3", nCursor, x1, y1, x2, y2, 0, 0, 5, 9));
  EXPECT_EQ(x1, -1);
}

TEST(ZimScript, OptionalWordsArePositionalAndConsumedWhenRejected) {
  bool bValue = true;
  int nCursor = 0;
  const char* sBools = "FALSE True yes";
  // GetBool accepts TRUE and FALSE in any case.
  ASSERT_TRUE(CZimProcessor::GetBool(sBools, nCursor, bValue));
  EXPECT_FALSE(bValue);
  ASSERT_TRUE(CZimProcessor::GetBool(sBools, nCursor, bValue));
  EXPECT_TRUE(bValue);
  // yes is refused but still consumed, leaving the cursor at the end of the string.
  EXPECT_FALSE(CZimProcessor::GetBool(sBools, nCursor, bValue));
  EXPECT_EQ(sBools[nCursor], 0);

  // "resample 10 10 TRANSPARENT": the word is taken as the interpolation,
  // rejected, and the overflow keeps its default.
  CKitImage::InterpolationMethod nInterp = CKitImage::IM_BILINEAR;
  CKitImage::OverflowMethod nOverflow = CKitImage::OM_TRANSPARENT;
  nCursor = 0;
  EXPECT_FALSE(CZimProcessor::GetKitImageInterpolationMethod("TRANSPARENT", nCursor, nInterp));
  EXPECT_FALSE(CZimProcessor::GetKitImageOverflowMethod("TRANSPARENT", nCursor, nOverflow));
  EXPECT_EQ(nInterp, CKitImage::IM_BILINEAR);
  EXPECT_EQ(nOverflow, CKitImage::OM_TRANSPARENT);

  nCursor = 0;
  // Parsed in order: the first word as the interpolation, the second as the overflow.
  ASSERT_TRUE(CZimProcessor::GetKitImageInterpolationMethod("catrom wrap", nCursor, nInterp));
  ASSERT_TRUE(CZimProcessor::GetKitImageOverflowMethod("catrom wrap", nCursor, nOverflow));
  EXPECT_EQ(nInterp, CKitImage::IM_CATROM);
  EXPECT_EQ(nOverflow, CKitImage::OM_WRAP);
}

TEST(ZimScript, DependencyRecordKeepsEachNameOnceNewestFirst) {
  ZimRunner run;
  // a.png and A.PNG count as one name: the first spelling is kept, repeats are not added again,
  // and the newest distinct name comes first.
  ASSERT_EQ(run.Run("ZIM 1.0\nstartsize 8 8\ndraw IMAGES/a.png 0 0\ndraw IMAGES/A.PNG 1 1\n"
                    "draw IMAGES/A.PNG 2 2\ndrawtrans IMAGES/KEY.PNG 0 0 255 0 255\n"),
            5);
  EXPECT_EQ(run.Images(), (std::vector<std::string>{"IMAGES/KEY.PNG", "IMAGES/a.png"}));
  // The record grows over several runs when passed again.
  ASSERT_EQ(run.Run("ZIM 1.0\nstartimage IMAGES/BIG.PNG\n"), 1);
  EXPECT_EQ(run.Images().front(), "IMAGES/BIG.PNG");
  EXPECT_EQ(run.Images().size(), 3u);
  EXPECT_TRUE(run.TextIDs().empty());
  // Next without First starts from the first.
  CZimDependancyInformation deps;
  deps.AddTextID("one");
  deps.AddTextID("ONE");
  deps.AddTextID("two");
  EXPECT_STREQ(deps.GetNextTextID(), "two");
  EXPECT_STREQ(deps.GetNextTextID(), "one");
  EXPECT_EQ(deps.GetNextTextID(), nullptr);
}

}  // namespace
