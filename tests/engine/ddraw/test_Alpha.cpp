// Translucent, alpha-plane and additive blits, alpha bytes, darkening and
// recolour chains on engine surfaces: device surfaces at 32 bits, memory
// surfaces for the 16 and 24-bit paths, and a render target in a window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/ddraw/DirectSurfReColor.h"
#include "engine/ddraw/Pixel32.h"
#include "platform/host/HostGL.h"
#include "platform/kitimage/KitImage.h"
#include "tests/engine/ddraw/DDrawTestEnv.h"
#include "tests/platform/kitimage/ImageEncoders.h"

namespace {

using ddtest::DDrawTest;

typedef std::vector<int> Px4;

// A surface whose alpha plane a test can hand over (freed by Term).
class PlaneSurf : public CDirectSurf {
 public:
  void GivePlane(const std::vector<BYTE>& plane) {
    delete[] m_pAlphaMask;
    m_pAlphaMask = new BYTE[plane.size()];
    std::memcpy(m_pAlphaMask, plane.data(), plane.size());
  }
};

class AlphaTest : public DDrawTest {
 protected:
  CDirectSurf* Make(int w, int h, DWORD caps = 0, DWORD key = DDMGR_NO_KEY) {
    CDirectSurf* s = m_mgr.AddOffscreenSurface(w, h, 0, caps, key);
    EXPECT_NE(s, nullptr);
    return s;
  }
  // Every pixel of a 32-bit surface set to r, g, b, a.
  static void Paint(CDirectSurf* s, int r, int g, int b, int a) {
    BYTE* p = s->LockBytes(nullptr);
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < s->GetHeight(); y++)
      for (int x = 0; x < s->GetWidth(); x++) Pixel32_Set(p + s->GetIndex(x, y), BYTE(r), BYTE(g), BYTE(b), BYTE(a));
    s->Unlock();
  }
  static void Put(CDirectSurf* s, int x, int y, int r, int g, int b, int a) {
    BYTE* p = s->LockBytes(nullptr);
    Pixel32_Set(p + s->GetIndex(x, y), BYTE(r), BYTE(g), BYTE(b), BYTE(a));
    s->Unlock();
  }
  static std::vector<BYTE> Bytes(CDirectSurf* s) {
    BYTE* p = s->LockBytes(nullptr);
    std::vector<BYTE> v(p, p + size_t(s->GetPitch()) * s->GetHeight());
    s->Unlock();
    return v;
  }
  static WORD* Words(CDirectSurf* s) { return reinterpret_cast<WORD*>(s->LockBytes(nullptr)); }
  static void Use555() { CDirectSurf::SetShiftsFromMasks(0x7C00, 0x03E0, 0x001F); }
  static void Use565() { CDirectSurf::SetShiftsFromMasks(0xF800, 0x07E0, 0x001F); }
};

TEST_F(AlphaTest, BltAlpha32InMemory) {
  CDirectSurf* dest = Make(4, 2);
  CDirectSurf* src = Make(4, 2);
  Paint(src, 200, 100, 50, 255);
  Put(src, 3, 0, 255, 0, 255, 255);  // the key colour
  ASSERT_EQ(DD_OK, src->SetSrcColorKey(0xFF00FF00u));
  Paint(dest, 10, 20, 30, 0);
  Put(dest, 1, 0, 10, 20, 30, 255);
  RECT r = {0, 0, 4, 2};

  // Alpha 255 draws nothing and answers 1.
  std::vector<BYTE> before = Bytes(dest);
  EXPECT_EQ(1, dest->BltAlpha(&r, src, &r, 255));
  EXPECT_EQ(before, Bytes(dest));

  // Alpha 128: a transparent destination pixel counts as zero bytes; an
  // opaque one blends by 129 and 127; the key pixel is left alone.
  EXPECT_EQ(1, dest->BltAlpha(&r, src, &r, 128));
  EXPECT_EQ(Px4({200 * 127 >> 8, 100 * 127 >> 8, 50 * 127 >> 8, 255 * 127 >> 8}), Px(dest, 0, 0));
  EXPECT_EQ(Px4({(10 * 129 + 200 * 127) >> 8, (20 * 129 + 100 * 127) >> 8, (30 * 129 + 50 * 127) >> 8,
                 (255 * 129 + 255 * 127) >> 8}),
            Px(dest, 1, 0));
  EXPECT_EQ(Px4({10, 20, 30, 0}), Px(dest, 3, 0));

  // Alpha 0 is a fast blit that honours the key: the same bytes as the
  // keyed fast blit itself gives.
  CDirectSurf* fast = Make(4, 2);
  Paint(dest, 1, 2, 3, 255);
  Paint(fast, 1, 2, 3, 255);
  EXPECT_EQ(DD_OK, dest->BltAlpha(&r, src, &r, 0));
  EXPECT_EQ(DD_OK, fast->BltFast(0, 0, src, &r, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT));
  EXPECT_EQ(Bytes(fast), Bytes(dest));
  EXPECT_EQ(Px4({1, 2, 3, 255}), Px(dest, 3, 0));
  EXPECT_NE(Px4({1, 2, 3, 255}), Px(dest, 2, 0));
}

TEST_F(AlphaTest, InMemoryBlitsRefuseBadRectanglesAndChangeNothing) {
  CDirectSurf* dest = Make(4, 4);
  CDirectSurf* src = Make(4, 4);
  Paint(src, 100, 100, 100, 255);
  Paint(dest, 50, 50, 50, 255);
  CDirectSurf* mem16 = new CDirectSurf;
  ASSERT_TRUE(mem16->InitMemory(4, 4, 16));
  const std::vector<BYTE> before = Bytes(dest);
  struct {
    RECT d, s;
  } bad[] = {
      {{0, 0, 2, 2}, {0, 0, 3, 2}},    // unequal width
      {{0, 0, 2, 2}, {0, 0, 2, 1}},    // unequal height
      {{3, 3, 5, 5}, {0, 0, 2, 2}},    // past the destination
      {{0, 0, 2, 2}, {-1, 0, 1, 2}},   // before the source
      {{0, 0, 2, 2}, {3, 0, 5, 2}},    // past the source
      {{2, 2, 0, 0}, {2, 2, 0, 0}},    // reversed
  };
  for (auto& c : bad) {
    EXPECT_EQ(0, dest->BltAlpha(&c.d, src, &c.s, 100));
    EXPECT_EQ(0, dest->BltAdd(&c.d, src, &c.s));
  }
  // A source of another depth is refused rather than read at the wrong stride.
  RECT r = {0, 0, 4, 4};
  EXPECT_EQ(0, dest->BltAlpha(&r, mem16, &r, 100));
  EXPECT_EQ(0, dest->BltAdd(&r, mem16, &r));
  EXPECT_EQ(before, Bytes(dest));
  delete mem16;
}

TEST_F(AlphaTest, BltAddSaturatesAndKeepsAlpha) {
  CDirectSurf* dest = Make(2, 1);
  CDirectSurf* src = Make(2, 1);
  Put(dest, 0, 0, 100, 100, 0, 77);
  Put(dest, 1, 0, 255, 1, 2, 9);
  Put(src, 0, 0, 200, 100, 5, 200);
  Put(src, 1, 0, 1, 254, 0, 0);
  RECT r = {0, 0, 2, 1};
  EXPECT_EQ(1, dest->BltAdd(&r, src, &r));
  EXPECT_EQ(Px4({255, 200, 5, 77}), Px(dest, 0, 0));
  EXPECT_EQ(Px4({255, 255, 2, 9}), Px(dest, 1, 0));
}

TEST_F(AlphaTest, SixteenBitBlends) {
  for (bool b555 : {true, false}) {
    SCOPED_TRACE(b555 ? "5-5-5" : "5-6-5");
    b555 ? Use555() : Use565();
    CDirectSurf dest, src;
    ASSERT_TRUE(dest.InitMemory(3, 1, 16));
    ASSERT_TRUE(src.InitMemory(3, 1, 16));
    auto pack = [&](int r, int g, int b) { return WORD(b555 ? (r << 10 | g << 5 | b) : (r << 11 | g << 5 | b)); };
    const int gMax = b555 ? 31 : 63;
    WORD* d = Words(&dest);
    WORD* s = Words(&src);
    for (int i = 0; i < 3; i++) {
      d[i] = pack(31, 0, 16);
      s[i] = pack(0, gMax, 8);
    }
    RECT r = {0, 0, 3, 1};
    // 248 and up draws nothing.
    EXPECT_EQ(1, dest.BltAlpha(&r, &src, &r, 248));
    EXPECT_EQ(d[0], pack(31, 0, 16));
    // 8 blends at level 1: nearly the source.
    EXPECT_EQ(1, dest.BltAlpha(&r, &src, &r, 8));
    const int g1 = (1 * 0 + 31 * 31) / 32;
    EXPECT_EQ(d[0], pack((1 * 31 + 31 * 0) / 32, b555 ? g1 : g1 * 2, (1 * 16 + 31 * 8) / 32));

    // Additive: each field saturates at its own width.
    d[1] = pack(20, gMax - 1, 30);
    s[1] = pack(20, 1, 1);
    d[2] = pack(1, 2, 3);
    s[2] = pack(4, 5, 6);
    EXPECT_EQ(1, dest.BltAdd(&r, &src, &r));
    EXPECT_EQ(d[1], pack(31, gMax, 31));
    EXPECT_EQ(d[2], pack(5, 7, 9));
  }
  // Another layout is refused.
  CDirectSurf::SetShiftsFromMasks(0xF000, 0x0F00, 0x00F0);
  CDirectSurf dest, src;
  ASSERT_TRUE(dest.InitMemory(2, 1, 16));
  ASSERT_TRUE(src.InitMemory(2, 1, 16));
  RECT r = {0, 0, 2, 1};
  EXPECT_EQ(0, dest.BltAlpha(&r, &src, &r, 100));
  EXPECT_EQ(0, dest.BltAdd(&r, &src, &r));
  EXPECT_EQ(0, dest.SetBrightness(50, nullptr));
  Use565();
}

TEST_F(AlphaTest, TwentyFourBitBlends) {
  CDirectSurf dest, src;
  ASSERT_TRUE(dest.InitMemory(2, 1, 24));
  ASSERT_TRUE(src.InitMemory(2, 1, 24));
  BYTE* d = dest.LockBytes(nullptr);
  BYTE* s = src.LockBytes(nullptr);
  const BYTE dv[6] = {10, 20, 30, 200, 200, 200}, sv[6] = {250, 100, 50, 1, 2, 3};
  std::memcpy(d, dv, 6);
  std::memcpy(s, sv, 6);
  // The 24-bit key is compared with bytes 0, 1, 2 against bits 0-7, 8-15, 16-23.
  src.SetSrcColorKey(0x030201);
  RECT r = {0, 0, 2, 1};
  EXPECT_EQ(1, dest.BltAlpha(&r, &src, &r, 128));
  for (int c = 0; c < 3; c++) EXPECT_EQ(d[c], (dv[c] * 129 + sv[c] * 127) >> 8);
  for (int c = 3; c < 6; c++) EXPECT_EQ(d[c], 200);
  std::memcpy(d, dv, 6);
  EXPECT_EQ(1, dest.BltAdd(&r, &src, &r));
  const BYTE sum[6] = {255, 120, 80, 201, 202, 203};
  for (int c = 0; c < 6; c++) EXPECT_EQ(d[c], sum[c]);
}

TEST_F(AlphaTest, BltAlphaMaskThroughThePlane) {
  CDirectSurf* dest = Make(3, 2);
  PlaneSurf* src = new PlaneSurf;
  ASSERT_TRUE(src->Init(&m_mgr, 3, 2, 0, 0));
  m_mgr.AddSurface(src);
  Paint(src, 200, 100, 0, 255);
  src->GivePlane({255, 0, 128, 1, 2, 255});
  Paint(dest, 0, 50, 100, 7);
  RECT r = {0, 0, 3, 2};
  const int before = g_nBltAlphaMaskCallCount;

  EXPECT_EQ(1, dest->BltAlphaMask(&r, src, &r, 0));
  EXPECT_EQ(before + 1, g_nBltAlphaMaskCallCount);
  EXPECT_EQ(Px4({200 * 255 >> 8, (50 + 100 * 255) >> 8, 100 >> 8, 255}), Px(dest, 0, 0));
  EXPECT_EQ(Px4({0, 50, 100, 7}), Px(dest, 1, 0));  // m = 0
  EXPECT_EQ(Px4({200 * 128 >> 8, (50 * 128 + 100 * 128) >> 8, 100 * 128 >> 8, 255}), Px(dest, 2, 0));
  EXPECT_EQ(Px4({0, 50, 100, 7}), Px(dest, 0, 1));  // m = 1
  EXPECT_EQ(Px4({(0 * 254 + 200 * 2) >> 8, (50 * 254 + 100 * 2) >> 8, (100 * 254) >> 8, 255}), Px(dest, 1, 1));

  // Transparency 255 draws nothing and is not counted; mismatched
  // rectangles are refused.
  std::vector<BYTE> now = Bytes(dest);
  EXPECT_EQ(1, dest->BltAlphaMask(&r, src, &r, 255));
  RECT half = {0, 0, 2, 2};
  EXPECT_EQ(0, dest->BltAlphaMask(&half, src, &r, 10));
  EXPECT_EQ(now, Bytes(dest));

  // With an overall transparency the weight shrinks: opacity 127 makes
  // m = 255 into 127.
  Paint(dest, 0, 0, 0, 255);
  EXPECT_EQ(1, dest->BltAlphaMask(&r, src, &r, 128));
  EXPECT_EQ(Px4({200 * 127 >> 8, 100 * 127 >> 8, 0, 255}), Px(dest, 0, 0));

  // A source without a plane is a plain translucent blit.
  CDirectSurf* plain = Make(3, 2);
  Paint(plain, 200, 100, 0, 255);
  Paint(dest, 0, 0, 0, 255);
  EXPECT_EQ(1, dest->BltAlphaMask(&r, plain, &r, 128));
  EXPECT_EQ(Px4({200 * 127 >> 8, 100 * 127 >> 8, 0, (255 * 129 + 255 * 127) >> 8}), Px(dest, 0, 0));
}

TEST_F(AlphaTest, BltAlphaMaskSixteenBit) {
  Use565();
  CDirectSurf dest;
  PlaneSurf src;
  ASSERT_TRUE(dest.InitMemory(2, 2, 16));
  ASSERT_TRUE(src.InitMemory(2, 2, 16));
  src.GivePlane({255, 0, 8, 255});
  WORD* d = Words(&dest);
  WORD* s = Words(&src);
  for (int i = 0; i < 4; i++) {
    d[i] = 0xF800;  // red
    s[i] = 0x001F;  // blue
  }
  RECT r = {0, 0, 2, 2};
  EXPECT_EQ(1, dest.BltAlphaMask(&r, &src, &r, 0));
  EXPECT_EQ(d[0], 0x001F);
  EXPECT_EQ(d[1], 0xF800);
  EXPECT_EQ(d[2], WORD((31 * 30 / 32) << 11 | (31 * 2 / 32)));  // t = 247, level 30
  EXPECT_EQ(1, dest.Internal_BltAlphaMask(&r, nullptr, &src, nullptr, &r, 0));
  EXPECT_EQ(1, src.Internal_BltAlphaMask(&r, nullptr, &src, nullptr, &r, 0));  // onto itself
  CDirectSurf noPlane;
  ASSERT_TRUE(noPlane.InitMemory(2, 2, 16));
  EXPECT_EQ(0, dest.Internal_BltAlphaMask(&r, nullptr, &noPlane, nullptr, &r, 0));
}

TEST_F(AlphaTest, SetBrightness) {
  CDirectSurf* s = Make(3, 2);
  Paint(s, 90, 60, 30, 255);
  RECT outside = {0, 0, 4, 2};
  EXPECT_EQ(0, s->SetBrightness(101, nullptr));
  EXPECT_EQ(0, s->SetBrightness(-1, nullptr));
  EXPECT_EQ(0, s->SetBrightness(50, &outside));
  // The top percentages keep the picture as it is.
  const std::vector<BYTE> before = Bytes(s);
  for (int percent : {97, 99, 100}) {
    EXPECT_EQ(1, s->SetBrightness(percent, nullptr));
    EXPECT_EQ(before, Bytes(s)) << percent;
  }
  // Half brightness is one fill of 0x80000000 (on a memory surface the fill
  // writes its bytes).
  RECT one = {1, 0, 2, 1};
  EXPECT_EQ(1, s->SetBrightness(50, &one));
  EXPECT_EQ(Px4({0, 0, 0, 0x80}), Px(s, 1, 0));
  EXPECT_EQ(Px4({90, 60, 30, 255}), Px(s, 0, 0));
  EXPECT_EQ(1, s->SetBrightness(50, nullptr));
  EXPECT_EQ(Px4({0, 0, 0, 0x80}), Px(s, 2, 1));

  // 16 bits: each field scaled by level / 32; 100 % leaves it alone.
  Use555();
  CDirectSurf m;
  ASSERT_TRUE(m.InitMemory(2, 1, 16));
  WORD* w = Words(&m);
  w[0] = w[1] = WORD(31 << 10 | 20 << 5 | 8);
  EXPECT_EQ(1, m.SetBrightness(100, nullptr));
  EXPECT_EQ(w[0], WORD(31 << 10 | 20 << 5 | 8));
  RECT first = {0, 0, 1, 1};
  EXPECT_EQ(1, m.SetBrightness(50, &first));  // level 16
  EXPECT_EQ(w[0], WORD(15 << 10 | 10 << 5 | 4));
  EXPECT_EQ(w[1], WORD(31 << 10 | 20 << 5 | 8));
  EXPECT_EQ(1, m.SetBrightness(0, nullptr));
  EXPECT_EQ(w[1], 0);
  CDirectSurf eight;
  ASSERT_TRUE(eight.InitMemory(2, 1, 8));
  EXPECT_EQ(0, eight.SetBrightness(50, nullptr));
  Use565();
}

TEST_F(AlphaTest, AlphaBytes) {
  CDirectSurf* s = Make(2, 2);
  Paint(s, 1, 2, 3, 4);
  s->FillAlphaMask(9);  // no plane: nothing
  EXPECT_EQ(Px4({1, 2, 3, 4}), Px(s, 1, 1));
  s->CreateAlphaMask(200);
  EXPECT_EQ(Px4({1, 2, 3, 200}), Px(s, 1, 1));

  // Colour and alpha bytes copied unblended.
  CDirectSurf* d = Make(2, 2);
  Paint(d, 9, 9, 9, 255);
  Put(s, 0, 0, 50, 60, 70, 30);
  EXPECT_EQ(1, d->BltCopyAlphaMask(nullptr, s, nullptr));
  EXPECT_EQ(Px4({50, 60, 70, 30}), Px(d, 0, 0));
  EXPECT_EQ(Px4({1, 2, 3, 200}), Px(d, 1, 1));
  RECT small = {0, 0, 1, 1};
  EXPECT_EQ(0, d->BltCopyAlphaMask(&small, s, nullptr));
}

TEST_F(AlphaTest, RecolourChainsWorkOnScratchCopies) {
  // Red becomes green, then green becomes blue.
  CDirectSurfReColorRangeMap redToGreen, greenToBlue;
  redToGreen.m_Map.m_abyLow[RECOLOR_RED] = 255;
  redToGreen.m_Map.m_abyHigh[RECOLOR_GREEN] = 0;
  redToGreen.m_Map.m_abyHigh[RECOLOR_BLUE] = 0;
  redToGreen.m_Map.m_abyMap[RECOLOR_RED][255] = 0;
  redToGreen.m_Map.m_abyMap[RECOLOR_GREEN][0] = 255;
  greenToBlue.m_Map.m_abyHigh[RECOLOR_RED] = 0;
  greenToBlue.m_Map.m_abyLow[RECOLOR_GREEN] = 255;
  greenToBlue.m_Map.m_abyHigh[RECOLOR_BLUE] = 0;
  greenToBlue.m_Map.m_abyMap[RECOLOR_GREEN][255] = 0;
  greenToBlue.m_Map.m_abyMap[RECOLOR_BLUE][0] = 255;
  redToGreen.m_pNext = &greenToBlue;

  CDirectSurf* src = Make(2, 1);
  Put(src, 0, 0, 255, 0, 0, 255);
  Put(src, 1, 0, 255, 0, 0, 100);  // translucent: the scratch copy keeps it exactly
  const std::vector<BYTE> original = Bytes(src);
  CDirectSurf* dest = Make(2, 1);
  RECT r = {0, 0, 2, 1};
  EXPECT_EQ(DD_OK, dest->BltAlpha(&r, src, &r, 0, &redToGreen));
  EXPECT_EQ(original, Bytes(src));
  // Two scratch surfaces, each kept by its predecessor; the last holds the
  // recoloured pixels, alpha bytes unchanged, and is what was drawn.
  ASSERT_NE(src->GetAlternateSurface(), nullptr);
  CDirectSurf* second = src->GetAlternateSurface()->GetAlternateSurface();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(nullptr, second->GetAlternateSurface());
  EXPECT_EQ(Px4({0, 0, 255, 255}), Px(second, 0, 0));
  EXPECT_EQ(Px4({0, 0, 255, 100}), Px(second, 1, 0));
  CDirectSurf* fast = Make(2, 1);
  EXPECT_EQ(DD_OK, fast->BltFast(0, 0, second, &r, DDBLTFAST_WAIT));
  EXPECT_EQ(Bytes(fast), Bytes(dest));

  // BltAdd and BltAlphaMask take the chain too.
  Paint(dest, 0, 0, 0, 255);
  EXPECT_EQ(1, dest->BltAdd(&r, src, &r, &redToGreen));
  EXPECT_EQ(Px4({0, 0, 255, 255}), Px(dest, 0, 0));
  EXPECT_EQ(original, Bytes(src));

  // Recolouring works at 32 bits only.
  CDirectSurf m;
  ASSERT_TRUE(m.InitMemory(2, 1, 24));
  BYTE* p = m.LockBytes(nullptr);
  std::memset(p, 255, 6);
  EXPECT_EQ(1, m.ReColor(&redToGreen));
  for (int i = 0; i < 6; i++) EXPECT_EQ(p[i], 255);
}

// The render-target path hands the blend to the device; checked by reading
// the target back.
class AlphaTargetTest : public AlphaTest {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    HostGL_SetWindowAttributes();
    s_pWindow = SDL_CreateWindow("alpha test", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (s_pWindow) HostGL_AttachWindow(s_pWindow);
  }
  static void TearDownTestSuite() {
    HostGL_DetachWindow();
    if (s_pWindow) SDL_DestroyWindow(s_pWindow);
    s_pWindow = nullptr;
  }
  void SetUp() override {
    if (!s_pWindow || !HostGL_EnsureContext()) GTEST_SKIP() << "no window with GL";
    AlphaTest::SetUp();
  }
  static SDL_Window* s_pWindow;
};

SDL_Window* AlphaTargetTest::s_pWindow = nullptr;

TEST_F(AlphaTargetTest, BltAlphaAndBltAddOnARenderTarget) {
  CDirectSurf* target = Make(4, 4, DDSCAPS_RENDERTARGET | DDSCAPS_OFFSCREENPLAIN);
  CDirectSurf* src = Make(4, 4);
  CDirectSurf* back = Make(4, 4);
  ASSERT_TRUE(target && src && back);
  RECT r = {0, 0, 4, 4};
  auto near = [](const Px4& a, const Px4& b) {
    for (int i = 0; i < 3; i++)
      if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
  };

  // Transparency 64: the source weighs 192 / 255.
  ASSERT_TRUE(target->Fill(Pixel32_FillValue(0, 0, 200)));
  Paint(src, 200, 0, 0, 255);
  EXPECT_EQ(DD_OK, target->BltAlpha(&r, src, &r, 64));
  back->BltFast(0, 0, target, &r, DDBLTFAST_WAIT);
  EXPECT_TRUE(near(Px(back, 1, 1), Px4({151, 0, 49, 255}))) << Px(back, 1, 1)[0] << "," << Px(back, 1, 1)[2];

  // The alpha plane drawn in memory lands on the target's picture: opaque
  // replaces, 0 keeps, half mixes.
  PlaneSurf* masked = new PlaneSurf;
  ASSERT_TRUE(masked->Init(&m_mgr, 4, 4, 0, 0));
  m_mgr.AddSurface(masked);
  Paint(masked, 200, 0, 0, 255);
  std::vector<BYTE> plane(16, 255);
  plane[1] = 0;
  plane[2] = 128;
  masked->GivePlane(plane);
  ASSERT_TRUE(target->Fill(Pixel32_FillValue(0, 0, 200)));
  EXPECT_EQ(1, target->BltAlphaMask(&r, masked, &r, 0));
  back->BltFast(0, 0, target, &r, DDBLTFAST_WAIT);
  EXPECT_TRUE(near(Px(back, 0, 0), Px4({200, 0, 0, 255})));
  EXPECT_TRUE(near(Px(back, 1, 0), Px4({0, 0, 200, 255})));
  EXPECT_TRUE(near(Px(back, 2, 0), Px4({100, 0, 100, 255}))) << Px(back, 2, 0)[0] << "," << Px(back, 2, 0)[2];

  ASSERT_TRUE(target->Fill(Pixel32_FillValue(100, 0, 200)));
  Paint(src, 200, 50, 100, 255);
  EXPECT_EQ(DD_OK, target->BltAdd(&r, src, &r));
  back->BltFast(0, 0, target, &r, DDBLTFAST_WAIT);
  EXPECT_TRUE(near(Px(back, 2, 3), Px4({255, 50, 255, 255})));
}

// Alpha-plane sprites onto a render target are drawn by GL from a texture
// of the source and its plane. The picture is the one the render-target
// path has always made (weights of 1 or less keep the picture, otherwise
// the colour mixes by weight / 255), nothing outside the rectangle changes,
// the texture follows changes of the plane and of the pixels, and it is
// made once for many blits.
TEST_F(AlphaTargetTest, AlphaPlaneSpritesOnARenderTargetKeepTheirPicture) {
  const int kW = 8, kH = 6;
  CDirectSurf* target = Make(kW, kH, DDSCAPS_RENDERTARGET | DDSCAPS_OFFSCREENPLAIN);
  CDirectSurf* back = Make(kW, kH);
  PlaneSurf* sprite = new PlaneSurf;
  ASSERT_TRUE(target && back && sprite->Init(&m_mgr, kW, kH, 0, 0));
  m_mgr.AddSurface(sprite);
  std::vector<Px4> colours(kW * kH);
  BYTE* p = sprite->LockBytes(nullptr);
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      colours[y * kW + x] = Px4({30 * x, 40 * y, 200});
      Pixel32_Set(p + sprite->GetIndex(x, y), BYTE(30 * x), BYTE(40 * y), 200, 9);
    }
  sprite->Unlock();
  std::vector<BYTE> plane(kW * kH);
  for (int i = 0; i < kW * kH; i++) plane[i] = BYTE(i * 37);
  plane[9] = 1;
  plane[10] = 0;
  plane[11] = 255;
  sprite->GivePlane(plane);

  // The expected picture, drawn by the rule. GL rounds: a scaled weight
  // between 1.5 and 2 may still draw, and the steps add up, so bytes may
  // differ by 2.
  std::vector<Px4> want(kW * kH, Px4({10, 120, 60}));
  RECT whole = {0, 0, kW, kH};
  auto blit = [&](RECT rd, RECT rs, int alpha) {
    EXPECT_EQ(1, target->BltAlphaMask(&rd, sprite, &rs, alpha));
    for (int y = 0; y < rd.bottom - rd.top; y++)
      for (int x = 0; x < rd.right - rd.left; x++) {
        const int si = (rs.top + y) * kW + rs.left + x;
        const int weight = plane[si] * (255 - alpha) / 255;
        if (weight <= 1) continue;
        Px4& d = want[(rd.top + y) * kW + rd.left + x];
        for (int c = 0; c < 3; c++) d[c] = (colours[si][c] * weight + d[c] * (255 - weight) + 127) / 255;
      }
  };
  auto compare = [&](const char* what) {
    SCOPED_TRACE(what);
    back->BltFast(0, 0, target, &whole, DDBLTFAST_WAIT);
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++)
        for (int c = 0; c < 3; c++) EXPECT_NEAR(want[y * kW + x][c], Px(back, x, y)[c], 2) << x << "," << y;
  };
  ASSERT_TRUE(target->Fill(Pixel32_FillValue(10, 120, 60)));
  const unsigned long nUploads = DIRECTDRAWSURFACE3::GetUploadCount();
  // Part of the source at another place, then with an overall transparency.
  blit(RECT{1, 1, 6, 5}, RECT{2, 0, 7, 4}, 0);
  compare("part of the source");
  blit(whole, whole, 100);
  compare("transparency 100");
  EXPECT_EQ(nUploads + 1, DIRECTDRAWSURFACE3::GetUploadCount()) << "one texture for both blits";

  // A changed plane and changed pixels are seen by the next blit.
  plane[0] = 255;
  plane[kW + 1] = 0;
  sprite->GivePlane(plane);
  blit(whole, whole, 0);
  compare("changed plane");
  Paint(sprite, 250, 10, 10, 255);
  for (Px4& c : colours) c = Px4({250, 10, 10});
  blit(whole, whole, 0);
  compare("changed pixels");
}

// Images with alpha loaded into pages (render targets of caps 0x8001 and 5)
// keep their colours: the loader writes colours and alpha in one lock.
TEST_F(AlphaTargetTest, ImagesWithAlphaLoadIntoRenderTargets) {
  g_bLoadPngAlphaMasks = 1;
  // Opaque red, opaque green, half blue, clear.
  const imgtest::Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 0, 0, 0, 0};
  const imgtest::Bytes png = imgtest::EncodePng(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
  CKitImage kit;
  ASSERT_TRUE(kit.Create(2, 2, 24));
  ASSERT_TRUE(kit.AlphaCreate());
  const KITRGBQUAD colours[4] = {KitRGB(255, 0, 0), KitRGB(0, 255, 0), KitRGB(0, 0, 255), KitRGB(0, 0, 0)};
  const BYTE alphas[4] = {255, 255, 128, 0};
  for (int i = 0; i < 4; i++) {
    // Kit rows count from the bottom.
    kit.SetPixelColor(i % 2, 1 - i / 2, colours[i], false);
    kit.AlphaSet(i % 2, 1 - i / 2, alphas[i]);
  }
  CDirectSurf* back = Make(2, 2);
  ASSERT_NE(nullptr, back);
  RECT r = {0, 0, 2, 2};
  for (DWORD caps : {DWORD(DDSCAPS_RENDERTARGET | DDSCAPS_VISIBLE), DWORD(DDSCAPS_RENDERTARGET | DDSCAPS_BACKBUFFER)}) {
    for (int nType : {6, 10}) {
      SCOPED_TRACE(testing::Message() << "caps " << caps << " type " << nType);
      CDirectSurf* page = nType == 6 ? m_mgr.AddOffscreenSurface(png.data(), 6, DWORD(png.size()), caps, DDMGR_NO_KEY)
                                     : m_mgr.AddOffscreenSurface(reinterpret_cast<const BYTE*>(&kit), 10, 480,
                                                                 caps, DDMGR_NO_KEY);
      ASSERT_NE(nullptr, page);
      ASSERT_TRUE(page->GetSurface()->HasRenderFrame());
      back->BltFast(0, 0, page, &r, DDBLTFAST_WAIT);
      EXPECT_EQ((Px4{255, 0, 0, 255}), Px(back, 0, 0));
      EXPECT_EQ((Px4{0, 255, 0, 255}), Px(back, 1, 0));
      // Half blue lands over the page's black; the clear pixel leaves it.
      EXPECT_GE(Px(back, 0, 1)[2], 120);
      EXPECT_EQ(0, Px(back, 0, 1)[0]);
      EXPECT_EQ((Px4{0, 0, 0, 255}), Px(back, 1, 1));
    }
  }
  g_bLoadPngAlphaMasks = 0;
}

}  // namespace
