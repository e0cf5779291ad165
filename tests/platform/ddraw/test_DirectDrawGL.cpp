// The display device on a real window: the primary surface, render targets,
// the GL path of the blits, presenting, and full screen with the mouse
// mapping. Runs under Xvfb.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/ddraw/DDraw.h"
#include "platform/host/HostGL.h"
#include "tests/support/WindowShot.h"

namespace {

// The four bytes of a surface pixel. The fills below show them stored blue, green, red, alpha: a
// fill of 0xFF204060 reads back as {0x60, 0x40, 0x20, 255}.
typedef std::array<BYTE, 4> Pixel;

// One 1024x768 GL window is shared by the whole suite. Each test gets a fresh DIRECTDRAW2, and
// every surface made through Make is recorded so that TearDown releases it.
class DDrawGLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_pWindow = gwtest::OpenGLWindow("ddraw test", 1024, 768); }
  static void TearDownTestSuite() { gwtest::CloseGLWindow(s_pWindow); }
  void SetUp() override {
    // Without a window or a GL context, the tests are skipped rather than failed.
    if (!s_pWindow || !HostGL_EnsureContext()) GTEST_SKIP() << "no window with GL";
    m_pDD = new DIRECTDRAW2;
  }
  void TearDown() override {
    // Surfaces are released newest first, before the display mode is restored and the device
    // deleted. Leaving full screen here lets the next test start in the 1024x768 window.
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) (*it)->Release();
    if (m_pDD) m_pDD->RestoreDisplayMode();
    HostGL_SetFullScreen(false);
    delete m_pDD;
  }

  // Only the size and caps are filled in, and a size of 0 asks for the window's client area. A
  // failed creation records a test failure and returns null, which is not tracked.
  DIRECTDRAWSURFACE3* Make(int w, int h, DWORD caps) {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwWidth = DWORD(w);
    desc.dwHeight = DWORD(h);
    desc.ddsCaps.dwCaps = caps;
    DIRECTDRAWSURFACE3* s = nullptr;
    EXPECT_EQ(DD_OK, m_pDD->CreateSurface(&desc, &s, nullptr));
    if (s) m_made.push_back(s);
    return s;
  }
  // A render target is asked for as an offscreen plain surface as well, while a memory surface is
  // offscreen plain only.
  DIRECTDRAWSURFACE3* Target(int w, int h) { return Make(w, h, DDSCAPS_RENDERTARGET | DDSCAPS_OFFSCREENPLAIN); }
  DIRECTDRAWSURFACE3* Memory(int w, int h) { return Make(w, h, DDSCAPS_OFFSCREENPLAIN); }

  // A colour fill through Blt, with a null rectangle for the whole surface. The colour is read
  // with blue in its low byte, so 0xFF0000FF is opaque red.
  static void Fill(DIRECTDRAWSURFACE3* s, DWORD color, RECT* r = nullptr) {
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = color;
    s->Blt(r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  }
  // The pixels are written straight into surface memory. Unlock(nullptr) afterwards is what marks
  // the change, and the upload-count test relies on it to see the change.
  static void FillPixels(DIRECTDRAWSURFACE3* s, Pixel p) {
    for (int i = 0; i < s->GetWidth() * s->GetHeight(); i++) std::memcpy(s->GetPixels() + i * 4, p.data(), 4);
    s->Unlock(nullptr);
  }
  // Reads from surface memory with rows of width * 4 bytes, the pitch the primary reports (4096
  // for 1024).
  static Pixel Get(DIRECTDRAWSURFACE3* s, int x, int y) {
    Pixel p;
    std::memcpy(p.data(), s->GetPixels() + (size_t(y) * s->GetWidth() + x) * 4, 4);
    return p;
  }
  // Reads a render target back into a memory surface of its size.
  DIRECTDRAWSURFACE3* ReadBack(DIRECTDRAWSURFACE3* target) {
    DIRECTDRAWSURFACE3* mem = Memory(target->GetWidth(), target->GetHeight());
    // A blit from a render target into a memory surface copies the GL image back into its pixel
    // memory. The memory surface is tracked through Memory, so it is released in TearDown.
    mem->Blt(nullptr, target, nullptr, 0, nullptr);
    return mem;
  }
  // A pixel of what the window shows, asked of the X server (window
  // coordinates from the top left); alpha is reported as 255.
  static Pixel Shown(int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Pixel p = {1, 2, 3, 4};
    // If the window is not on X11, the sentinel {1, 2, 3, 4} comes back. No expected pixel equals
    // it, so the check fails instead of passing by chance.
    if (!SDL_GetWindowWMInfo(s_pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return p;
    // XSync makes the server finish drawing before the pixel is read.
    XSync(info.info.x11.display, False);
    XImage* img = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return p;
    unsigned long v = XGetPixel(img, 0, 0);
    // The pixel value is split into three bytes from the highest down, and alpha is set to 255.
    p = {BYTE(v >> 16), BYTE(v >> 8), BYTE(v), 255};
    XDestroyImage(img);
    return p;
  }
  // True when each of the four channels differs by at most tol.
  static bool Near(Pixel a, Pixel b, int tol) {
    for (int i = 0; i < 4; i++)
      if (std::abs(int(a[i]) - int(b[i])) > tol) return false;
    return true;
  }

  // Opened once in SetUpTestSuite and shared by every test. Tests that need it are skipped when it
  // is null.
  static SDL_Window* s_pWindow;
  DIRECTDRAW2* m_pDD = nullptr;
  // Surfaces in the order Make created them.
  std::vector<DIRECTDRAWSURFACE3*> m_made;
};

SDL_Window* DDrawGLTest::s_pWindow = nullptr;

// A primary of size 0 takes the client area: 1024 x 768 at 4 bytes a pixel, so its pitch is 4096.
TEST_F(DDrawGLTest, PrimaryWithoutSizeIsTheClientArea) {
  DIRECTDRAWSURFACE3* primary = Make(0, 0, DDSCAPS_PRIMARYSURFACE);
  ASSERT_TRUE(primary);
  DDSURFACEDESC desc;
  primary->GetSurfaceDesc(&desc);
  EXPECT_EQ(1024u, desc.dwWidth);
  EXPECT_EQ(768u, desc.dwHeight);
  EXPECT_EQ(4096, desc.lPitch);
  DDSCAPS caps;
  primary->GetCaps(&caps);
  EXPECT_EQ(DWORD(DDSCAPS_FRONTBUFFER | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE |
                  DDSCAPS_SYSTEMMEMORY),
            caps.dwCaps);

  // A primary made again starts from a black window.
  Fill(primary, 0xFFFFFFFF);
  EXPECT_EQ((Pixel{255, 255, 255, 255}), Shown(100, 100));
  // The released primary is dropped from the list so that TearDown does not release it a second
  // time.
  primary->Release();
  m_made.pop_back();
  ASSERT_TRUE(Make(0, 0, DDSCAPS_PRIMARYSURFACE));
  EXPECT_EQ((Pixel{0, 0, 0, 255}), Shown(100, 100));

  // A surface of no size is the client area too.
  DIRECTDRAWSURFACE3* page = Make(0, 0, DDSCAPS_RENDERTARGET);
  // A render target of size 0 also takes the window's client area.
  EXPECT_EQ(1024, page->GetWidth());
  EXPECT_EQ(768, page->GetHeight());
  EXPECT_TRUE(page->HasRenderFrame());
  // Only render targets have a render frame; a memory surface has none.
  EXPECT_FALSE(Memory(16, 16)->HasRenderFrame());
}

TEST_F(DDrawGLTest, FlippingPrimaryAndItsBackBuffer) {
  // Asking for a complex flipping primary makes it attach its own back buffer, fetched next by its
  // caps.
  DIRECTDRAWSURFACE3* primary = Make(0, 0, DDSCAPS_PRIMARYSURFACE | DDSCAPS_COMPLEX | DDSCAPS_FLIP);
  ASSERT_TRUE(primary);
  DIRECTDRAWSURFACE3* back = nullptr;
  DDSCAPS want = {DDSCAPS_BACKBUFFER};
  ASSERT_EQ(DD_OK, primary->GetAttachedSurface(&want, &back));
  DDSCAPS caps;
  primary->GetCaps(&caps);
  EXPECT_EQ(DWORD(DDSCAPS_FRONTBUFFER | DDSCAPS_COMPLEX | DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE |
                  DDSCAPS_SYSTEMMEMORY),
            caps.dwCaps);
  back->GetCaps(&caps);
  EXPECT_EQ(DWORD(DDSCAPS_BACKBUFFER | DDSCAPS_SYSTEMMEMORY), caps.dwCaps);
  EXPECT_EQ(1024, back->GetWidth());
  // The primary already has its back buffer, so attaching another one is refused.
  EXPECT_EQ(DDERR_SURFACEALREADYATTACHED, primary->AddAttachedSurface(Memory(4, 4)));

  // Flip shows the last page drawn into the back buffer.
  for (DWORD color : {0xFF0000FFu, 0xFF00FF00u}) {
    Fill(back, color);
    ASSERT_EQ(DD_OK, primary->Flip(nullptr, DDFLIP_WAIT));
    // The fill colour's bytes from the lowest up give the pixel: 0xFF0000FF is {255, 0, 0, 255}.
    Pixel expect = {BYTE(color), BYTE(color >> 8), BYTE(color >> 16), 255};
    EXPECT_EQ(expect, Shown(512, 384));
    // The corners show that the flipped page covers the whole window.
    EXPECT_EQ(expect, Shown(0, 0));
    EXPECT_EQ(expect, Shown(1023, 767));
  }
  // Deleting the back buffer it made frees it; a second delete has nothing.
  EXPECT_EQ(DD_OK, primary->DeleteAttachedSurface(0, back));
  EXPECT_EQ(DDERR_CANNOTDETACHSURFACE, primary->DeleteAttachedSurface(0, nullptr));
}

TEST_F(DDrawGLTest, PageBlittedOntoThePrimaryIsShownAtOnce) {
  DIRECTDRAWSURFACE3* primary = Make(0, 0, DDSCAPS_PRIMARYSURFACE);
  DIRECTDRAWSURFACE3* page = Target(1024, 768);
  // The page is filled whole, and then its top-left 10x10 corner is filled white.
  Fill(page, 0xFF204060);
  RECT corner = {0, 0, 10, 10};
  Fill(page, 0xFFFFFFFF, &corner);
  primary->Blt(nullptr, page, nullptr, 0, nullptr);
  EXPECT_EQ((Pixel{0x60, 0x40, 0x20, 255}), Shown(500, 500));
  EXPECT_EQ((Pixel{255, 255, 255, 255}), Shown(5, 5));  // not upside down

  // Onto the primary a memory source is opaque, whatever its alpha.
  DIRECTDRAWSURFACE3* clear = Memory(8, 8);
  // Alpha 0 throughout, which a blend would make invisible.
  FillPixels(clear, {0x10, 0x80, 0xF0, 0});
  RECT d = {100, 100, 108, 108};
  primary->Blt(&d, clear, nullptr, 0, nullptr);
  primary->Flip(nullptr, 0);
  EXPECT_EQ((Pixel{0x10, 0x80, 0xF0, 255}), Shown(104, 104));
}

TEST_F(DDrawGLTest, RenderTargetFillsReadBack) {
  DIRECTDRAWSURFACE3* t = Target(32, 16);
  Fill(t, 0xFF112233);
  RECT r = {4, 2, 8, 6};
  Fill(t, 0x00AABBCC, &r);  // alpha 0 on a render target is opaque
  // The fill rectangle {4, 2, 8, 6} covers x 4 to 7 and y 2 to 5; its right and bottom edges are
  // left out, so (8, 6) keeps the base colour.
  DIRECTDRAWSURFACE3* mem = ReadBack(t);
  EXPECT_EQ((Pixel{0x33, 0x22, 0x11, 255}), Get(mem, 0, 0));
  EXPECT_EQ((Pixel{0x33, 0x22, 0x11, 255}), Get(mem, 31, 15));
  EXPECT_EQ((Pixel{0xCC, 0xBB, 0xAA, 255}), Get(mem, 4, 2));
  EXPECT_EQ((Pixel{0xCC, 0xBB, 0xAA, 255}), Get(mem, 7, 5));
  EXPECT_EQ((Pixel{0x33, 0x22, 0x11, 255}), Get(mem, 8, 6));
  // The memory surface is marked changed after the read-back, so a later blit from it would upload
  // it again.
  EXPECT_TRUE(mem->IsDirty());

  // A part read into a corner of a bigger memory surface; rows stay in order.
  DIRECTDRAWSURFACE3* big = Memory(64, 64);
  // The 4x4 part lands at (10, 20) to (13, 23). (14, 24) lies outside it and keeps the zeros a new
  // memory surface starts with.
  RECT d = {10, 20, 14, 24}, s = {4, 2, 8, 6};
  big->Blt(&d, t, &s, 0, nullptr);
  EXPECT_EQ((Pixel{0xCC, 0xBB, 0xAA, 255}), Get(big, 10, 20));
  EXPECT_EQ((Pixel{0xCC, 0xBB, 0xAA, 255}), Get(big, 13, 23));
  EXPECT_EQ((Pixel{0, 0, 0, 0}), Get(big, 14, 24));
  // Out-of-range read-backs are clipped.
  RECT far = {62, 62, 70, 70}, first = {0, 0, 8, 8};
  // Only x and y 62 and 63 fit inside the 64x64 surface. (63, 63) takes source pixel (1, 1), which
  // has the base colour.
  big->Blt(&far, t, &first, 0, nullptr);
  EXPECT_EQ((Pixel{0x33, 0x22, 0x11, 255}), Get(big, 63, 63));
  RECT before = {-2, -2, 2, 2};
  // Clipping the negative corner leaves the lower-right quarter of the source part, source (6, 4)
  // to (7, 5), at (0, 0) to (1, 1). That lies inside the fill rectangle, and (2, 2) is left
  // untouched.
  big->Blt(&before, t, &s, 0, nullptr);
  EXPECT_EQ((Pixel{0xCC, 0xBB, 0xAA, 255}), Get(big, 0, 0));
  EXPECT_EQ((Pixel{0xCC, 0xBB, 0xAA, 255}), Get(big, 1, 1));
  EXPECT_EQ((Pixel{0, 0, 0, 0}), Get(big, 2, 2));
}

TEST_F(DDrawGLTest, LockAndUnlockCompositeOverARenderTarget) {
  DIRECTDRAWSURFACE3* t = Target(8, 8);
  Fill(t, 0xFF0000FF);
  DDSURFACEDESC desc;
  ASSERT_EQ(DD_OK, t->Lock(nullptr, &desc, 0, nullptr));
  BYTE* p = static_cast<BYTE*>(desc.lpSurface);
  // Locking a render target hands out a zeroed buffer, not the current image.
  for (int i = 0; i < 8 * 8 * 4; i++) ASSERT_EQ(0, p[i]);  // a buffer of zeros
  const BYTE green[4] = {0, 255, 0, 255};
  std::memcpy(p + (3 * 8 + 2) * 4, green, 4);
  // On Unlock the buffer is laid over the target. The green pixel at byte offset (3 * 8 + 2) * 4 =
  // 104 shows at (2, 3), and the pixels of alpha 0 leave the red fill in place.
  ASSERT_EQ(DD_OK, t->Unlock(p));
  DIRECTDRAWSURFACE3* mem = ReadBack(t);
  EXPECT_EQ((Pixel{0, 255, 0, 255}), Get(mem, 2, 3));
  EXPECT_EQ((Pixel{255, 0, 0, 255}), Get(mem, 3, 3));
  EXPECT_EQ((Pixel{255, 0, 0, 255}), Get(mem, 0, 0));
}

TEST_F(DDrawGLTest, MemoryChangesToARenderTargetWarnOncePerChange) {
  DIRECTDRAWSURFACE3* t = Target(4, 4);
  DIRECTDRAWSURFACE3* other = Target(4, 4);
  Fill(t, 0xFF0000FF);
  DDPORT* port = nullptr;
  // A GetDC and ReleaseDC pair marks the render target as changed in memory.
  ASSERT_EQ(DD_OK, t->GetDC(&port));
  ASSERT_EQ(DD_OK, t->ReleaseDC(port));
  ASSERT_TRUE(t->IsDirty());
  unsigned before = DDraw_GetDebuggerSignals();
  // A read-back warns and leaves the change pending...
  EXPECT_EQ((Pixel{255, 0, 0, 255}), Get(ReadBack(t), 1, 1));
  // The counter of debugger signals rises by one for the read-back.
  EXPECT_EQ(before + 1, DDraw_GetDebuggerSignals());
  EXPECT_TRUE(t->IsDirty());
  // ...a GL blit warns once and takes it; the frame's image is drawn.
  other->Blt(nullptr, t, nullptr, 0, nullptr);
  other->Blt(nullptr, t, nullptr, 0, nullptr);
  // Two blits raise the counter only once: the first takes the pending change, so the second has
  // nothing to warn about.
  EXPECT_EQ(before + 2, DDraw_GetDebuggerSignals());
  EXPECT_FALSE(t->IsDirty());
  EXPECT_EQ((Pixel{255, 0, 0, 255}), Get(ReadBack(other), 1, 1));
}

TEST_F(DDrawGLTest, ConstantAlphaBlendsAboutHalf) {
  DIRECTDRAWSURFACE3* t = Target(4, 4);
  DIRECTDRAWSURFACE3* white = Memory(4, 4);
  FillPixels(white, {255, 255, 255, 255});
  Fill(t, 0xFF000000);
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.dwAlphaDestConst = 128;
  // With DDBLT_ALPHADEST, a constant of 128 blends white over black to about 128 per channel.
  // Alpha is not checked.
  t->Blt(nullptr, white, nullptr, DDBLT_ALPHADEST, &fx);
  Pixel got = Get(ReadBack(t), 1, 1);
  EXPECT_TRUE(Near(got, {128, 128, 128, got[3]}, 2)) << int(got[0]);

  // Without the flag a memory source blends by its own alpha.
  DIRECTDRAWSURFACE3* clear = Memory(4, 4);
  FillPixels(clear, {255, 255, 255, 0});
  Fill(t, 0xFF000000);
  t->Blt(nullptr, clear, nullptr, 0, nullptr);
  // A source of alpha 0 over opaque black leaves black.
  EXPECT_EQ((Pixel{0, 0, 0, 255}), Get(ReadBack(t), 1, 1));
}

TEST_F(DDrawGLTest, LargerDestinationStretches) {
  DIRECTDRAWSURFACE3* src = Memory(2, 2);
  const Pixel colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  // Source pixel i lies at x = i % 2, y = i / 2.
  for (int i = 0; i < 4; i++) std::memcpy(src->GetPixels() + i * 4, colors[i].data(), 4);
  src->Unlock(nullptr);
  DIRECTDRAWSURFACE3* t = Target(8, 8);
  Fill(t, 0xFF000000);
  RECT d = {0, 0, 8, 8};
  // Stretched fourfold, each source pixel covers a 4x4 block: (3, 3) is still colour 0, (4, 0) is
  // colour 1 and (0, 7) is colour 2.
  t->Blt(&d, src, nullptr, 0, nullptr);
  DIRECTDRAWSURFACE3* mem = ReadBack(t);
  EXPECT_EQ(colors[0], Get(mem, 0, 0));
  EXPECT_EQ(colors[0], Get(mem, 3, 3));
  EXPECT_EQ(colors[1], Get(mem, 4, 0));
  EXPECT_EQ(colors[2], Get(mem, 0, 7));
  EXPECT_EQ(colors[3], Get(mem, 7, 7));

  // A render target source stretches the same way and stays upright.
  DIRECTDRAWSURFACE3* t2 = Target(16, 16);
  // Null rectangles stretch the whole 8x8 target over 16x16, so each block is 8x8, and (1, 14)
  // must show the bottom-left colour.
  t2->Blt(nullptr, t, nullptr, 0, nullptr);
  DIRECTDRAWSURFACE3* mem2 = ReadBack(t2);
  EXPECT_EQ(colors[0], Get(mem2, 1, 1));
  EXPECT_EQ(colors[2], Get(mem2, 1, 14));
  EXPECT_EQ(colors[3], Get(mem2, 14, 14));
}

// The mirror effects on the GL path, from a memory source and from a
// render target source.
TEST_F(DDrawGLTest, MirrorEffectsOnTheGLPath) {
  DIRECTDRAWSURFACE3* src = Memory(2, 2);
  const Pixel colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  for (int i = 0; i < 4; i++) std::memcpy(src->GetPixels() + i * 4, colors[i].data(), 4);
  src->Unlock(nullptr);
  DIRECTDRAWSURFACE3* srcTarget = Target(2, 2);
  // A render target copy of the memory source, so both kinds of source are checked with the same
  // pixels.
  srcTarget->Blt(nullptr, src, nullptr, 0, nullptr);
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  struct MirrorCase {
    DWORD dwFx;
    int order[4];  // source pixel shown at (0,0), (1,0), (0,1), (1,1)
  };
  // Left-right mirroring swaps the two columns, up-down mirroring swaps the two rows, and both
  // together swap across the diagonal.
  const MirrorCase cases[] = {{0, {0, 1, 2, 3}},
                              {DDBLTFX_MIRRORLEFTRIGHT, {1, 0, 3, 2}},
                              {DDBLTFX_MIRRORUPDOWN, {2, 3, 0, 1}},
                              {DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN, {3, 2, 1, 0}}};
  for (DIRECTDRAWSURFACE3* from : {src, srcTarget}) {
    for (const MirrorCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "effects " << c.dwFx << (from == src ? " memory" : " target"));
      DIRECTDRAWSURFACE3* t = Target(2, 2);
      Fill(t, 0xFF000000);
      // The effect block is reused from case to case; only its mirror flags change.
      fx.dwDDFX = c.dwFx;
      t->Blt(nullptr, from, nullptr, DDBLT_DDFX | DDBLT_WAIT, &fx);
      DIRECTDRAWSURFACE3* mem = ReadBack(t);
      EXPECT_EQ(colors[c.order[0]], Get(mem, 0, 0));
      EXPECT_EQ(colors[c.order[1]], Get(mem, 1, 0));
      EXPECT_EQ(colors[c.order[2]], Get(mem, 0, 1));
      EXPECT_EQ(colors[c.order[3]], Get(mem, 1, 1));
    }
  }
}

// A key set after the pixels were drawn hides the key pixels of keyed GL
// blits (and only of keyed ones), as on the memory path.
TEST_F(DDrawGLTest, SourceColorKeyOnTheGLPath) {
  DIRECTDRAWSURFACE3* src = Memory(2, 1);
  std::memcpy(src->GetPixels(), Pixel{255, 0, 255, 255}.data(), 4);
  std::memcpy(src->GetPixels() + 4, Pixel{10, 20, 30, 255}.data(), 4);
  src->Unlock(nullptr);
  DIRECTDRAWSURFACE3* t = Target(2, 1);
  Fill(t, 0xFF000000);
  // Drawing before the key is set means the key must still act on a texture uploaded without it.
  t->Blt(nullptr, src, nullptr, 0, nullptr);  // uploaded before the key exists
  DDCOLORKEY key = {0xFF00FF00, 0xFF00FF00};
  // The blit below hides the first pixel, so this key matches it.
  src->SetColorKey(DDCKEY_SRCBLT, &key);

  Fill(t, 0xFF445566);
  t->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY);
  DIRECTDRAWSURFACE3* mem = ReadBack(t);
  EXPECT_EQ((Pixel{0x66, 0x55, 0x44, 255}), Get(mem, 0, 0));
  EXPECT_EQ((Pixel{10, 20, 30, 255}), Get(mem, 1, 0));

  // Keyed and mirrored, the way sprites are drawn.
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
  Fill(t, 0xFF445566);
  // Mirrored, the key pixel moves to x = 1, where it is hidden, and the second pixel shows at x =
  // 0.
  t->Blt(nullptr, src, nullptr, DDBLT_DDFX | DDBLT_KEYSRC, &fx);
  mem = ReadBack(t);
  EXPECT_EQ((Pixel{10, 20, 30, 255}), Get(mem, 0, 0));
  EXPECT_EQ((Pixel{0x66, 0x55, 0x44, 255}), Get(mem, 1, 0));

  // Without the key flag the key colour is drawn.
  t->Blt(nullptr, src, nullptr, 0, nullptr);
  EXPECT_EQ((Pixel{255, 0, 255, 255}), Get(ReadBack(t), 0, 0));
  // A key changed later is honoured too.
  DDCOLORKEY other = {0x0A141E00, 0x0A141E00};
  // This key matches the second pixel, so now only (1, 0) is hidden.
  src->SetColorKey(DDCKEY_SRCBLT, &other);
  Fill(t, 0xFF445566);
  t->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY);
  mem = ReadBack(t);
  EXPECT_EQ((Pixel{255, 0, 255, 255}), Get(mem, 0, 0));
  EXPECT_EQ((Pixel{0x66, 0x55, 0x44, 255}), Get(mem, 1, 0));

  // A render target composed at run time, keyed afterwards: keyed blits
  // hide its key pixels too, mirrored or not.
  DIRECTDRAWSURFACE3* composed = Target(2, 2);
  Fill(composed, 0xFFFF00FF);  // opaque magenta
  RECT right = {1, 0, 2, 2};
  Fill(composed, 0xFF1E140A, &right);  // (10, 20, 30) in the right column
  composed->SetColorKey(DDCKEY_SRCBLT, &key);
  DIRECTDRAWSURFACE3* t2 = Target(2, 2);
  Fill(t2, 0xFF445566);
  t2->BltFast(0, 0, composed, nullptr, DDBLTFAST_SRCCOLORKEY);
  mem = ReadBack(t2);
  EXPECT_EQ((Pixel{0x66, 0x55, 0x44, 255}), Get(mem, 0, 0));
  EXPECT_EQ((Pixel{10, 20, 30, 255}), Get(mem, 1, 1));
  Fill(t2, 0xFF445566);
  // Mirroring brings the right column (10, 20, 30) to x = 0, and the magenta column, now at x = 1,
  // is hidden.
  t2->Blt(nullptr, composed, nullptr, DDBLT_DDFX | DDBLT_KEYSRC, &fx);
  mem = ReadBack(t2);
  EXPECT_EQ((Pixel{10, 20, 30, 255}), Get(mem, 0, 1));
  EXPECT_EQ((Pixel{0x66, 0x55, 0x44, 255}), Get(mem, 1, 0));
  // Unkeyed, the whole image is drawn.
  t2->Blt(nullptr, composed, nullptr, 0, nullptr);
  EXPECT_EQ((Pixel{255, 0, 255, 255}), Get(ReadBack(t2), 0, 0));
}

TEST_F(DDrawGLTest, MemorySourcesUploadOnlyWhenChanged) {
  DIRECTDRAWSURFACE3* src = Memory(16, 16);
  DIRECTDRAWSURFACE3* t = Target(16, 16);
  FillPixels(src, {1, 2, 3, 255});
  // The upload count is shared by all surfaces, so the test compares differences from a starting
  // count.
  unsigned long before = DIRECTDRAWSURFACE3::GetUploadCount();
  for (int i = 0; i < 5; i++) t->Blt(nullptr, src, nullptr, 0, nullptr);
  // Five blits of an unchanged source need only one upload.
  EXPECT_EQ(before + 1, DIRECTDRAWSURFACE3::GetUploadCount());
  FillPixels(src, {9, 8, 7, 255});
  t->Blt(nullptr, src, nullptr, 0, nullptr);
  t->Blt(nullptr, src, nullptr, 0, nullptr);
  // After the change to its pixels, the source is uploaded once more and not again.
  EXPECT_EQ(before + 2, DIRECTDRAWSURFACE3::GetUploadCount());
  EXPECT_EQ((Pixel{9, 8, 7, 255}), Get(ReadBack(t), 5, 5));

  // Drawn keyed and plain by turns, the keyed texture is made once beside
  // the plain one, each is uploaded again once after a change, and each
  // shows what it must.
  DDCOLORKEY key = {0x09080700, 0x09080700};
  src->SetColorKey(DDCKEY_SRCBLT, &key);
  before = DIRECTDRAWSURFACE3::GetUploadCount();
  for (int i = 0; i < 4; i++) {
    Fill(t, 0xFF445566);
    t->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ((Pixel{0x66, 0x55, 0x44, 255}), Get(ReadBack(t), 5, 5)) << i;
    t->Blt(nullptr, src, nullptr, 0, nullptr);
    EXPECT_EQ((Pixel{9, 8, 7, 255}), Get(ReadBack(t), 5, 5)) << i;
  }
  // Through four rounds of keyed and plain blits, only the keyed texture was made new: one upload.
  EXPECT_EQ(before + 1, DIRECTDRAWSURFACE3::GetUploadCount());
  FillPixels(src, {1, 2, 3, 255});
  t->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY);
  EXPECT_EQ((Pixel{1, 2, 3, 255}), Get(ReadBack(t), 5, 5));
  Fill(t, 0xFF445566);
  t->Blt(nullptr, src, nullptr, 0, nullptr);
  EXPECT_EQ((Pixel{1, 2, 3, 255}), Get(ReadBack(t), 5, 5));
  // After a change, the keyed texture and the plain one are each uploaded once again: three since
  // the count was taken.
  EXPECT_EQ(before + 3, DIRECTDRAWSURFACE3::GetUploadCount());
}

TEST_F(DDrawGLTest, ReleaseFreesTheFramebufferAndTextures) {
  typedef GLboolean (*IsFramebufferFn)(GLuint);
  IsFramebufferFn isFramebuffer = reinterpret_cast<IsFramebufferFn>(SDL_GL_GetProcAddress("glIsFramebuffer"));
  ASSERT_TRUE(isFramebuffer);
  auto countFramebuffers = [isFramebuffer] {
    int n = 0;
    // Framebuffers and textures are counted by probing the names 1 to 255.
    for (GLuint id = 1; id < 256; id++) n += isFramebuffer(id) ? 1 : 0;
    return n;
  };
  auto countTextures = [] {
    int n = 0;
    for (GLuint id = 1; id < 256; id++) n += glIsTexture(id) ? 1 : 0;
    return n;
  };
  int fbos = countFramebuffers(), textures = countTextures();
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwWidth = 64;
  desc.dwHeight = 64;
  desc.ddsCaps.dwCaps = DDSCAPS_RENDERTARGET;
  DIRECTDRAWSURFACE3* t = nullptr;
  ASSERT_EQ(DD_OK, m_pDD->CreateSurface(&desc, &t, nullptr));
  desc.ddsCaps.dwCaps = 0;
  DIRECTDRAWSURFACE3* m = nullptr;
  ASSERT_EQ(DD_OK, m_pDD->CreateSurface(&desc, &m, nullptr));
  // The render target holds one framebuffer and one texture, and the memory surface gets its
  // texture on its first use as a source: one framebuffer and two textures more.
  t->Blt(nullptr, m, nullptr, 0, nullptr);  // gives the memory surface its texture
  EXPECT_EQ(fbos + 1, countFramebuffers());
  EXPECT_EQ(textures + 2, countTextures());
  t->Release();
  m->Release();
  EXPECT_EQ(fbos, countFramebuffers());
  EXPECT_EQ(textures, countTextures());
}

TEST_F(DDrawGLTest, PBufferMakesTheTargetCurrent) {
  DIRECTDRAWSURFACE3* t = Target(8, 8);
  // Only a render target can be made current for GL drawing; a memory surface refuses.
  EXPECT_FALSE(Memory(8, 8)->SetPBuffer());
  Fill(t, 0xFF000000);
  ASSERT_TRUE(t->SetPBuffer());
  glDisable(GL_BLEND);
  glColor4ub(10, 20, 30, 255);
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(8, 0);
  glVertex2i(8, 1);
  glVertex2i(0, 1);
  glEnd();
  t->DonePBuffer();
  DIRECTDRAWSURFACE3* mem = ReadBack(t);
  // The quad covers GL y from 0 to 1 and shows as the top row of the surface, so raw GL drawing
  // here uses the same rows as the surface.
  EXPECT_EQ((Pixel{10, 20, 30, 255}), Get(mem, 3, 0));  // the top row
  EXPECT_EQ((Pixel{0, 0, 0, 255}), Get(mem, 3, 1));
}

TEST_F(DDrawGLTest, DisplayModesAndCooperativeLevels) {
  // Restoring when nothing was changed still succeeds.
  EXPECT_EQ(DD_OK, m_pDD->RestoreDisplayMode());  // nothing to restore
  EXPECT_FALSE(HostGL_IsFullScreen());
  EXPECT_EQ(DD_OK, m_pDD->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN));
  EXPECT_EQ(DD_OK, m_pDD->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE));
  // Each level alone is accepted, and after NORMAL the window is not full screen.
  EXPECT_EQ(DD_OK, m_pDD->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
  EXPECT_FALSE(HostGL_IsFullScreen());

  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  ASSERT_EQ(DD_OK, m_pDD->GetDisplayMode(&desc));
  EXPECT_EQ(DWORD(sizeof(DDSURFACEDESC)), desc.dwSize);
  EXPECT_EQ(0x4108Eu, desc.dwFlags);
  EXPECT_EQ(32u, desc.ddpfPixelFormat.dwRGBBitCount);
  EXPECT_EQ(DWORD(DDPF_RGB), desc.ddpfPixelFormat.dwFlags);
  EXPECT_GT(desc.dwWidth, 0u);
  // The pitch is the width times four bytes, matching 32 bits a pixel.
  EXPECT_EQ(LONG(desc.dwWidth * 4), desc.lPitch);

  struct Seen {
    int calls = 0;
    DWORD lastFlags = 0;
  } seen;
  auto callback = [](LPDDSURFACEDESC d, LPVOID ctx) -> HRESULT {
    Seen* s = static_cast<Seen*>(ctx);
    s->calls++;
    s->lastFlags = d->dwFlags;
    return 0;  // "stop" is not honoured: every mode is listed
  };
  EXPECT_EQ(DD_OK, m_pDD->EnumDisplayModes(0, nullptr, &seen, callback));
  // The callback is called once for each mode the host lists.
  EXPECT_EQ(int(HostGL_ListModes().size()), seen.calls);
  EXPECT_GE(seen.calls, 1);
  EXPECT_EQ(DWORD(DDSD_WIDTH | DDSD_HEIGHT), seen.lastFlags & DWORD(DDSD_WIDTH | DDSD_HEIGHT));
}

// Exclusive full screen entered through the cooperative level is left by
// RestoreDisplayMode, whether or not a display mode was set after it.
TEST_F(DDrawGLTest, CooperativeFullScreenCanBeRestored) {
  ASSERT_EQ(DD_OK, m_pDD->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
  EXPECT_TRUE(HostGL_IsFullScreen());
  EXPECT_EQ(DD_OK, m_pDD->RestoreDisplayMode());
  EXPECT_FALSE(HostGL_IsFullScreen());
  int dw = 0, dh = 0;
  HostGL_GetDrawableSize(&dw, &dh);
  EXPECT_EQ(1024, dw);
  EXPECT_EQ(768, dh);
}

TEST_F(DDrawGLTest, FullScreenKeepsThePictureAndTheMouseMapping) {
  DIRECTDRAWSURFACE3* primary = Make(0, 0, DDSCAPS_PRIMARYSURFACE);
  DIRECTDRAWSURFACE3* page = Target(0, 0);
  RECT corner = {0, 0, 16, 16};

  HostDisplayMode desk;
  ASSERT_TRUE(HostGL_GetDesktopMode(&desk));
  ASSERT_EQ(DD_OK, m_pDD->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
  // The requested 1024x768 at 16 bits does not change the drawable, which stays at the desktop
  // size; the picture is scaled into a viewport inside it.
  ASSERT_EQ(DD_OK, m_pDD->SetDisplayMode(1024, 768, 16, 0, 0));
  EXPECT_TRUE(HostGL_IsFullScreen());
  int dw = 0, dh = 0, vx = 0, vy = 0, vw = 0, vh = 0;
  HostGL_GetDrawableSize(&dw, &dh);
  EXPECT_EQ(desk.nWidth, dw);
  EXPECT_EQ(desk.nHeight, dh);
  HostGL_GetViewport(&vx, &vy, &vw, &vh);
  // The largest centred 4:3 viewport.
  EXPECT_TRUE(vw == dw || vh == dh);
  EXPECT_NEAR(double(vw) / vh, 1024.0 / 768.0, 0.01);
  EXPECT_EQ((dw - vw) / 2, vx);
  EXPECT_EQ(1024, primary->GetWidth());

  Fill(page, 0xFF336699);
  Fill(page, 0xFFFFFFFF, &corner);
  primary->Blt(nullptr, page, nullptr, 0, nullptr);
  // The GL viewport counts y from the bottom and X reads rows from the top. For a 1920x1080
  // desktop the viewport is 1440x1080 at x 240 and y 0, so top is 0.
  int top = dh - vy - vh;
  EXPECT_EQ((Pixel{0x99, 0x66, 0x33, 255}), Shown(vx + vw / 2, top + vh / 2));
  EXPECT_EQ((Pixel{255, 255, 255, 255}), Shown(vx + 2, top + 2));
  // The letterbox bars are black.
  if (vy > 0) {
    EXPECT_EQ((Pixel{0, 0, 0, 255}), Shown(vx + vw / 2, 0));
  }
  if (vx > 0) {
    EXPECT_EQ((Pixel{0, 0, 0, 255}), Shown(0, dh / 2));
  }

  // Picture positions survive the trip to the window and back.
  const int points[][2] = {{0, 0}, {1, 1}, {511, 383}, {1023, 767}};
  for (const auto& pt : points) {
    // The cursor is placed in picture coordinates. The mouse reports window coordinates, which
    // must map back to the same point.
    ASSERT_TRUE(SetCursorPos(pt[0], pt[1]));
    SDL_PumpEvents();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    HostGL_WindowToPicture(&x, &y);
    EXPECT_EQ(pt[0], x);
    EXPECT_EQ(pt[1], y);
  }
  // The viewport's top-left window pixel maps to picture (0, 0).
  int mx = vx, my = top;
  HostGL_WindowToPicture(&mx, &my);
  EXPECT_EQ(0, mx);
  EXPECT_EQ(0, my);

  // Back in the 1024x768 window, the picture fills it one to one and the mouse reads window
  // coordinates unchanged.
  ASSERT_EQ(DD_OK, m_pDD->RestoreDisplayMode());
  EXPECT_FALSE(HostGL_IsFullScreen());
  HostGL_GetDrawableSize(&dw, &dh);
  EXPECT_EQ(1024, dw);
  EXPECT_EQ(768, dh);
  primary->Blt(nullptr, page, nullptr, 0, nullptr);
  EXPECT_EQ((Pixel{255, 255, 255, 255}), Shown(2, 2));
  EXPECT_EQ((Pixel{0x99, 0x66, 0x33, 255}), Shown(1000, 700));
  ASSERT_TRUE(SetCursorPos(300, 200));
  SDL_PumpEvents();
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(300, x);
  EXPECT_EQ(200, y);
}

}  // namespace
