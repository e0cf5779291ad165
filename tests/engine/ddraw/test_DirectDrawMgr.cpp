// The display manager: start-up, init errors, the mode list, the surface
// factory and list, and the error report with its switches.
#include "engine/ddraw/DirectDrawMgr.h"

#include "engine/ddraw/DirectSurf.h"
#include "platform/MessageBox.h"
#include "tests/engine/ddraw/DDrawTestEnv.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tests/support/TestEnv.h"

namespace {

using ddtest::DDrawTest;

// The test expects the fixture's windowed manager to report a depth of 32, no init error and a
// live DirectDraw object, and SetRgbFormat to fill CDirectSurf's static shift values from that
// format.
TEST_F(DDrawTest, InitInAWindowKeepsTheModeAndTakesTheDisplayDepth) {
  EXPECT_EQ(32, m_mgr.GetDepth());
  EXPECT_EQ(0, m_mgr.GetInitError());
  EXPECT_TRUE(m_mgr.IsWindowed());
  EXPECT_NE(nullptr, m_mgr.GetDirectDraw());
  // The manager's display format gives the 8-bit shifts of the 32-bit mode.
  ASSERT_TRUE(m_mgr.SetRgbFormat());
  EXPECT_EQ(8u, CDirectSurf::s_dwRedLeftShift);
  EXPECT_EQ(16u, CDirectSurf::s_dwGreenLeftShift);
  EXPECT_EQ(0u, CDirectSurf::s_dwBlueRightShift);
}

// SetInitError returns the code it holds, and only the first code is kept: after 1002, setting
// 1004 still returns 1002. Removing a null surface or palette is ignored and leaves the surface
// list empty.
TEST(DirectDrawMgr, InitErrorKeepsTheFirstCode) {
  CDirectDrawMgr mgr;
  EXPECT_EQ(1002, mgr.SetInitError(1002));
  EXPECT_EQ(1002, mgr.SetInitError(1004));
  EXPECT_EQ(1002, mgr.GetInitError());
  mgr.RemoveSurface(nullptr);  // ignored
  mgr.RemovePalette(nullptr);
  EXPECT_EQ(0, mgr.GetNumSurfaces());
}

// A display whose modes the test chooses.
class ModeTableMgr : public CDirectDrawMgr {
 public:
  // Modes handed to EnumDisplayModes' callback, in this order, in place of the device's own list.
  std::vector<DDSURFACEDESC> m_aModes;

 protected:
  // Passes every listed mode to the callback with the caller's context, ignores what the callback
  // returns, and always succeeds.
  HRESULT EnumDeviceModes(LPVOID context, LPDDENUMMODESCALLBACK callback) override {
    for (DDSURFACEDESC& d : m_aModes) callback(&d, context);
    return DD_OK;
  }
};

// Builds a zeroed descriptor with only its size, width, height and bit count filled in.
DDSURFACEDESC Mode(int w, int h, int bits) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof(d));
  d.dwSize = sizeof(d);
  d.dwWidth = DWORD(w);
  d.dwHeight = DWORD(h);
  d.ddpfPixelFormat.dwRGBBitCount = DWORD(bits);
  return d;
}

// Modes given out of order come back sorted by width, then height, then bit count, so 800x480
// comes before 800x600 and 800x600 at 0 bits before 800x600 at 32.
TEST(DirectDrawMgr, ModeListIsSortedAndSearched) {
  ModeTableMgr mgr;
  mgr.m_aModes = {Mode(1024, 768, 0), Mode(800, 600, 32), Mode(640, 480, 0), Mode(800, 600, 0),
                  Mode(1280, 1024, 0), Mode(800, 480, 0)};
  mgr.EnumDisplayModes();
  ASSERT_EQ(6, mgr.GetNumModes());
  const int order[][3] = {{640, 480, 0}, {800, 480, 0}, {800, 600, 0}, {800, 600, 32}, {1024, 768, 0}, {1280, 1024, 0}};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(DWORD(order[i][0]), mgr.GetMode(i)->dwWidth) << i;
    EXPECT_EQ(DWORD(order[i][1]), mgr.GetMode(i)->dwHeight) << i;
    EXPECT_EQ(DWORD(order[i][2]), mgr.GetMode(i)->ddpfPixelFormat.dwRGBBitCount) << i;
  }
  // A result of -1 by -1 means no mode answers. 900x600 has no exact match, so the closest is
  // 1024x768, the first sorted mode at least that large. Nothing is 2000 wide. A next-bigger
  // lookup from 700x500, which is not in the list, finds nothing rather than starting from the
  // nearest mode.
  struct Case {
    const char* what;
    SIZE got;
    LONG w, h;
  } cases[] = {
      {"closest to 800x600", mgr.GetClosestDisplayModeSize(800, 600, 0), 800, 600},
      {"closest to 900x600", mgr.GetClosestDisplayModeSize(900, 600, 0), 1024, 768},
      {"closest too big", mgr.GetClosestDisplayModeSize(2000, 600, 0), -1, -1},
      {"next bigger of 800x600", mgr.GetNextBiggerDisplayModeSize(800, 600, 0), 1024, 768},
      {"next bigger of the biggest", mgr.GetNextBiggerDisplayModeSize(1280, 1024, 0), -1, -1},
      {"next bigger of an unlisted size", mgr.GetNextBiggerDisplayModeSize(700, 500, 0), -1, -1},
      {"next smaller of 1024x768", mgr.GetNextSmallerDisplayModeSize(1024, 768, 0), 800, 600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.w, c.got.cx) << c.what;
    EXPECT_EQ(c.h, c.got.cy) << c.what;
  }
  // Results are indices into the sorted list: 800x600 at 0 bits is index 2 and at 32 bits is index
  // 3. No 1024x768 mode has 32 bits, and FindMode finds no 800x600 mode at 16 bits, so both give
  // -1.
  EXPECT_EQ(2, mgr.FindClosestMode(800, 600, 0));
  EXPECT_EQ(3, mgr.FindClosestMode(800, 600, 32));
  EXPECT_EQ(-1, mgr.FindClosestMode(1024, 768, 32));
  EXPECT_EQ(-1, mgr.FindMode(800, 600, 16));

  // Enumerating again replaces the list.
  mgr.m_aModes = {Mode(320, 200, 0)};
  // The second enumeration leaves only the new mode, so the list is replaced, not appended to.
  mgr.EnumDisplayModes();
  EXPECT_EQ(1, mgr.GetNumModes());
}

// Only im1 and im3 are written. Loading three numbered files from 1 stops at the missing im2, so
// one surface is made and the later slots stay null.
TEST_F(DDrawTest, OffscreenSurfacesLoadNumberedFilesUntilOneIsMissing) {
  gwtest::TempDir dir;
  // A 2x2 RGB image with every channel at 200, encoded as PNG so the loader has a real file to
  // read.
  imgtest::Bytes pixels(2 * 2 * 3, 200);
  imgtest::Bytes png = imgtest::EncodePng(2, 2, PNG_COLOR_TYPE_RGB, 8, pixels);
  ASSERT_FALSE(png.empty());
  const std::string bytes(png.begin(), png.end());
  ASSERT_TRUE(gwtest::WriteFile(dir.File("im1.png"), bytes));
  ASSERT_TRUE(gwtest::WriteFile(dir.File("im3.png"), bytes));
  const std::string prefix = dir.File("im");
  // The longest name built here is the prefix, a one-digit number, a dot and a three-letter
  // extension, which must stay under 32 characters for the 31-character limit.
  ASSERT_LT(prefix.size() + 5, 32u) << "temporary folder name too long for the 31-character names";

  CDirectSurf* made[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(1, m_mgr.AddOffscreenSurfaces(made, 1, 3, prefix.c_str(), "png", 0, DDMGR_NO_KEY));
  ASSERT_NE(nullptr, made[0]);
  EXPECT_EQ(nullptr, made[1]);
  EXPECT_EQ(2, made[0]->GetWidth());
  EXPECT_EQ(1, m_mgr.GetNumSurfaces());

  // The extension with its dot gives the same names.
  EXPECT_EQ(1, m_mgr.AddOffscreenSurfaces(made, 3, 1, prefix.c_str(), ".png", 0, DDMGR_NO_KEY));
  EXPECT_EQ(2, m_mgr.GetNumSurfaces());

  // A name that does not fit 31 characters is refused, not cut.
  const std::string longPrefix = prefix + std::string(40, 'x');
  // The oversized name loads nothing and returns 0.
  EXPECT_EQ(0, m_mgr.AddOffscreenSurfaces(made, 1, 1, longPrefix.c_str(), "png", 0, DDMGR_NO_KEY));

  // Removing one listed surface shrinks the count by one, and RemoveAllSurfaces empties the list.
  m_mgr.RemoveSurface(made[0]);
  EXPECT_EQ(1, m_mgr.GetNumSurfaces());
  m_mgr.RemoveAllSurfaces();
  EXPECT_EQ(0, m_mgr.GetNumSurfaces());
}

TEST_F(DDrawTest, FactoryListsWhatItMakesAndDropsWhatFails) {
  // Passing a key colour instead of DDMGR_NO_KEY makes the new surface transparent.
  CDirectSurf* s = m_mgr.AddOffscreenSurface(16, 8, 0, 0, 0xFF00FF00u);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(2, s->GetType());
  EXPECT_EQ(32, s->GetDepth());
  EXPECT_TRUE(s->IsTransparent());
  // A zero width and a missing file both return null and add nothing, so only the three surfaces
  // that succeed are counted below.
  EXPECT_EQ(nullptr, m_mgr.AddOffscreenSurface(0, 8, 0, 0, DDMGR_NO_KEY));
  EXPECT_EQ(nullptr, m_mgr.AddOffscreenSurface("no-such-file.bmp", 0, DDMGR_NO_KEY));
  CDirectSurf* z = m_mgr.AddZBufferSurface(8, 8, 0, 0, 0, 16);
  ASSERT_NE(nullptr, z);
  EXPECT_EQ(4, z->GetType());
  CDirectSurf* o = m_mgr.AddOverlaySurface(8, 8, 0);
  ASSERT_NE(nullptr, o);
  EXPECT_EQ(3, o->GetType());
  EXPECT_EQ(3, m_mgr.GetNumSurfaces());
  // Palettes live on the memory side (the display has none of its own).
  PALETTEENTRY entries[256] = {};
  // Palettes are counted apart from surfaces.
  EXPECT_NE(nullptr, m_mgr.AddPalette(entries, 0x44));
  EXPECT_EQ(1, m_mgr.GetNumPalettes());
}

// Red of entry 0 sits 768 bytes from the end of the data, where 256 RGB triples start. Data of 999
// bytes is refused and the earlier colours are kept.
TEST(DirectDrawMgr, ConversionColoursFromPcxNeedAThousandBytes) {
  CDirectDrawMgr mgr;
  ddtest::Bytes data(1000, 0);
  data[1000 - 768] = 7;  // red of entry 0
  EXPECT_TRUE(mgr.SetConversionColorsFromPcx(data.data(), 1000, 0));
  ASSERT_TRUE(mgr.HaveConversionColors());
  EXPECT_EQ(7, mgr.GetConversionColors()[0].peRed);
  ddtest::Bytes shorter(999, 9);
  EXPECT_FALSE(mgr.SetConversionColorsFromPcx(shorter.data(), 999, 0));
  EXPECT_EQ(7, mgr.GetConversionColors()[0].peRed);
}

// ---- Error report ----

class ErrorReport : public ::testing::Test {
 protected:
  // Resets the static switches, callback and trace sink so one test's reporting setup cannot reach
  // the next.
  void TearDown() override {
    CDirectDrawMgr::SetErrorReporting(0, 0, 0, 0);
    CDirectDrawMgr::SetErrorCallback(nullptr, nullptr);
    DDbgSetTraceSink(nullptr);
  }
  // Collects every line sent to the sink; each test clears it before checking.
  static std::string s_sTrace;
  static void Sink(const char* text) { s_sTrace += text; }
};
std::string ErrorReport::s_sTrace;

TEST_F(ErrorReport, MessageBoxShowsNameNumberAndDescription) {
  CDirectDrawMgr::SetErrorReporting(0, 1, 0, 0);
  struct Case {
    const char* file;
    int line;
    HRESULT code;
    const char* text;
  } cases[] = {
      {nullptr, 0, -450, "DDERR_SURFACELOST (65086)\n\nNo message"},
      {nullptr, 0, -20, "Unknown Error Code (65516)\n\nUnknown Error Message"},
      {nullptr, 0, 0, "DD_OK (0)\n\nNo error"},
      {"surf.cpp", 0, -1, "DDERR_GENERIC (65535)\n\nGeneric failure"},  // line 0: no place
      {"surf.cpp", 12, -582,
       "surf.cpp, line 12\n\nDDERR_NOTFLIPPABLE (64954)\n\nAn attempt has been made to flip a surface that is not "
       "flippable."},
  };
  for (const Case& c : cases) {
    // The count taken first proves each report adds exactly one box.
    int before = MessageBox_GetLast().nCount;
    EXPECT_EQ(IDOK, CDirectDrawMgr::ReportError(c.file, c.line, c.code));
    const MessageBoxRecord& box = MessageBox_GetLast();
    EXPECT_EQ(before + 1, box.nCount);
    EXPECT_EQ(c.text, box.sText);
    EXPECT_EQ("DirectDrawMgr", box.sCaption);
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), box.uFlags);
  }
}

// With only the first switch on, ReportError writes one line to the trace and returns 0; a file
// and line put "file, line N: " before the name.
TEST_F(ErrorReport, TraceFormsAndTheSwitchesOff) {
  DDbgSetTraceSink(Sink);
  s_sTrace.clear();
  CDirectDrawMgr::SetErrorReporting(1, 0, 0, 0);
  EXPECT_EQ(0, CDirectDrawMgr::ReportError(-20));
  EXPECT_EQ("Unknown Error Code (65516) - Unknown Error Message\n", s_sTrace);
  s_sTrace.clear();
  CDirectDrawMgr::ReportError("a.cpp", 7, -255);
  EXPECT_EQ("a.cpp, line 7: DDERR_NOTFOUND (65281) - Request item was not found\n", s_sTrace);

  // Everything off: no trace, no box, but a registered callback still hears.
  CDirectDrawMgr::SetErrorReporting(0, 0, 0, 0);
  s_sTrace.clear();
  int boxes = MessageBox_GetLast().nCount;
  // Static so the captureless lambda below can write to it.
  static int s_nHeard = 0;
  CDirectDrawMgr::SetErrorCallback([](void*, const char*, int, HRESULT code) { s_nHeard = code; }, nullptr);
  EXPECT_EQ(0, CDirectDrawMgr::ReportError(-450));
  EXPECT_EQ("", s_sTrace);
  EXPECT_EQ(boxes, MessageBox_GetLast().nCount);
  EXPECT_EQ(-450, s_nHeard);
}

// A 700-character path still yields a box text of exactly 511 characters.
TEST_F(ErrorReport, LongPathIsCutAtTheBuffer) {
  CDirectDrawMgr::SetErrorReporting(0, 1, 0, 0);
  std::string path(700, 'p');
  CDirectDrawMgr::ReportError(path.c_str(), 3, -1);
  EXPECT_EQ(511u, MessageBox_GetLast().sText.size());
}

}  // namespace
