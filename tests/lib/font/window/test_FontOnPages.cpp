// Glyphs drawn by the CPU blender onto a render-target page (a surface with a
// GL frame of its own) blend over what GL drew there. Runs under Xvfb.
#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "lib/font/ZepFont.h"
#include "platform/ddraw/DDraw.h"
#include "platform/host/HostGL.h"
#include "tests/support/WindowShot.h"

namespace {

class FontOnPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_pWindow = gwtest::OpenGLWindow("font test", 320, 200); }
  static void TearDownTestSuite() { gwtest::CloseGLWindow(s_pWindow); }
  void SetUp() override {
    // SetUp skips before m_pDD is made, so TearDown, which gtest still runs after a skip, deletes
    // a null pointer and releases nothing.
    if (!s_pWindow || !HostGL_EnsureContext()) GTEST_SKIP() << "no window with GL";
    m_pDD = new DIRECTDRAW2;
  }
  void TearDown() override {
    if (m_pPage) m_pPage->Release();
    if (m_pMem) m_pMem->Release();
    delete m_pDD;
  }
  // The description is zeroed and carries only its size, the dimensions and the caps; a failed
  // CreateSurface is recorded as a non-fatal failure and whatever s then holds is returned.
  DIRECTDRAWSURFACE3* Make(int w, int h, DWORD caps) {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwWidth = DWORD(w);
    desc.dwHeight = DWORD(h);
    desc.ddsCaps.dwCaps = caps;
    DIRECTDRAWSURFACE3* s = nullptr;
    EXPECT_EQ(DD_OK, m_pDD->CreateSurface(&desc, &s, nullptr));
    return s;
  }

  static SDL_Window* s_pWindow;
  DIRECTDRAW2* m_pDD = nullptr;
  DIRECTDRAWSURFACE3* m_pPage = nullptr;
  DIRECTDRAWSURFACE3* m_pMem = nullptr;
};

SDL_Window* FontOnPagesTest::s_pWindow = nullptr;

TEST_F(FontOnPagesTest, TextBlendsOverTheFrame) {
  // A page made with DDSCAPS_RENDERTARGET must report a render frame, since the test is about text
  // landing on such a frame; the colour fill below paints that frame solid blue.
  m_pPage = Make(160, 60, DDSCAPS_RENDERTARGET | DDSCAPS_OFFSCREENPLAIN);
  ASSERT_TRUE(m_pPage && m_pPage->HasRenderFrame());
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = Pixel32_FillValue(0, 0, 255);
  m_pPage->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);

  CDirectSurf page;
  page.Init(m_pPage);
  CZepFont font;
  ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 3000));
  ASSERT_TRUE(font.Draw(nullptr, nullptr, &page, "HH", 10, 10, 0, 32 * 64, 0x00FF0000, 255, 1 | 2, 0, INT_MIN, INT_MIN,
                        INT_MAX, INT_MAX));

  m_pMem = Make(160, 60, DDSCAPS_OFFSCREENPLAIN);
  ASSERT_TRUE(m_pMem);
  // Copying the page into a plain offscreen surface gives pixels that GetPixels can read, four
  // bytes each.
  m_pMem->Blt(nullptr, m_pPage, nullptr, 0, nullptr);
  int red = 0, blue = 0, other = 0;
  // Each pixel falls into at most one class: a half-covered edge pixel such as red 128 and blue
  // 128 sums to 256 and counts in none, while red 100 and blue 100 sums to 200 and counts as lost
  // light.
  for (int i = 0; i < 160 * 60; i++) {
    const BYTE* p = m_pMem->GetPixels() + i * 4;
    if (p[PIXEL32_RED] >= 250 && p[PIXEL32_BLUE] <= 5) red++;            // covered: the text replaces the frame
    else if (p[PIXEL32_RED] <= 2 && p[PIXEL32_BLUE] >= 250) blue++;      // untouched frame
    else if (p[PIXEL32_RED] + p[PIXEL32_BLUE] < 240) other++;            // a blend that lost light
  }
  EXPECT_GT(red, 50);
  // More than half of the 9600 pixels, that is more than 4800, must still be the plain blue frame.
  EXPECT_GT(blue, 160 * 60 / 2);
  EXPECT_EQ(other, 0);
}

}  // namespace
