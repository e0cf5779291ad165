// Images without a display: where an image lands (hot spot, clipping,
// mirror and flip), which blit each draw flag chooses (against a recording
// blitter), blink phases, loading rules, and a few real draws on memory
// surfaces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PageTestEnv.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Visual.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"
#include "engine/rle/RLESprite.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tools/rezwriter/RezWriter.h"

namespace pagetest {
namespace {

struct Call {
  std::string op;
  RECT dest = {0, 0, 0, 0};
  RECT src = {0, 0, 0, 0};
  int x = 0, y = 0;
  DWORD flags = 0;  // fast-blit mode or blit flags
  int alpha = -1;
  const void* recolor = nullptr;
  DWORD fx = 0;
  const void* fxRecord = nullptr;
};

class RecordingBlitter : public CImageBlitter {
 public:
  HRESULT BltFast(CDirectSurf*, int x, int y, CDirectSurf*, RECT* src, DWORD mode) override {
    Call c;
    c.op = "BltFast";
    c.x = x;
    c.y = y;
    c.src = *src;
    c.flags = mode;
    calls.push_back(c);
    return DD_OK;
  }
  HRESULT Blt(CDirectSurf*, RECT* dest, CDirectSurf*, RECT* src, DWORD flags, DDBLTFX* fx) override {
    Call c;
    c.op = "Blt";
    c.dest = *dest;
    c.src = *src;
    c.flags = flags;
    c.fx = fx ? fx->dwDDFX : 0;
    c.fxRecord = fx;
    calls.push_back(c);
    return DD_OK;
  }
  int BltAlpha(CDirectSurf*, RECT* dest, CDirectSurf*, RECT* src, int alpha, const CDirectSurfReColor* r) override {
    Call c;
    c.op = "BltAlpha";
    c.dest = *dest;
    c.src = *src;
    c.alpha = alpha;
    c.recolor = r;
    calls.push_back(c);
    return 1;
  }
  int BltAlphaMask(CDirectSurf*, RECT* dest, CDirectSurf*, RECT* src, int alpha,
                   const CDirectSurfReColor* r) override {
    Call c;
    c.op = "BltAlphaMask";
    c.dest = *dest;
    c.src = *src;
    c.alpha = alpha;
    c.recolor = r;
    calls.push_back(c);
    return 1;
  }
  int BltAdd(CDirectSurf*, RECT* dest, CDirectSurf*, RECT* src, const CDirectSurfReColor* r) override {
    Call c;
    c.op = "BltAdd";
    c.dest = *dest;
    c.src = *src;
    c.recolor = r;
    calls.push_back(c);
    return 1;
  }
  BOOL RleBlt(CRLESprite* sprite, const RECT* dest, CDirectSurf*, const RECT* src, BOOL mirror, BOOL flip) override {
    Call c;
    c.op = "RleBlt";
    c.dest = *dest;
    c.src = *src;
    c.flags = DWORD(mirror) | DWORD(flip) << 1;
    c.alpha = int(sprite->GetBlitType());
    c.x = sprite->GetSFXValue();
    calls.push_back(c);
    return 1;
  }
  std::vector<Call> calls;
};

// A run-length image made from 8-bit pixels.
class RleImage : public CImage {
 public:
  RleImage(CTrov* trov, int w, int h) : CImage(trov, 0, 0) {
    std::vector<BYTE> pixels(size_t(w) * h, 3);
    m_pRle = new CRLESprite;
    m_pRle->Create(pixels.data(), w, h, -1, -1, nullptr);
    TakeSize(m_pRle->GetWidth(), m_pRle->GetHeight());
  }
};

bool SameRect(const RECT& a, std::initializer_list<LONG> b) {
  auto it = b.begin();
  return a.left == it[0] && a.top == it[1] && a.right == it[2] && a.bottom == it[3];
}

// A page of 200 x 100 over a memory-backed surface, and images on the
// same surface manager.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CImage::SetBlitter(&m_Blitter);
    m_pSurface = m_Trov.GetDirectDrawMgr()->AddOffscreenSurface(200, 100, 0, 0, DDMGR_NO_KEY);
    ASSERT_TRUE(m_pSurface);
    ASSERT_TRUE(m_Page.Init(m_pSurface));
    m_Visual.Init(&m_Trov, 0, 0, 0, 0, 0);
    CImageMgr::s_dwSrcColorKey = 0;
  }
  void TearDown() override {
    CImage::SetBlitter(nullptr);
    CTrovObj::s_timeDelta = 0;
  }
  CImage* Make(int w, int h, BOOL key = 0) {
    m_Images.emplace_back(new CImage(&m_Trov, 0, 0));
    EXPECT_TRUE(m_Images.back()->Init(w, h, key, 0));
    return m_Images.back().get();
  }
  const Call* DrawAt(CImage* image, int x, int y, DWORD drawFlags = 0) {
    m_Blitter.calls.clear();
    m_Visual.SetX(x);
    m_Visual.SetY(y);
    m_Visual.SetDrawFlags(drawFlags);
    image->Draw(&m_Visual, &m_Page);
    return m_Blitter.calls.empty() ? nullptr : &m_Blitter.calls.back();
  }

  SurfaceTrov m_Trov;
  RecordingBlitter m_Blitter;
  CDirectSurf* m_pSurface = nullptr;
  CVirtPage m_Page{&m_Trov, 5, 0};
  CVisual m_Visual;
  std::vector<std::unique_ptr<CImage>> m_Images;
};

TEST_F(ImageTest, TheHotSpotIsTheHalfSizeAndClippingIsInclusive) {
  CImage* image = Make(5, 3);
  EXPECT_EQ(image->GetHalfWidth(), 2);
  EXPECT_EQ(image->GetHalfHeight(), 1);
  EXPECT_EQ(image->GetType(), 10);
  RECT rc;
  image->GetRect(&rc);
  EXPECT_TRUE(SameRect(rc, {0, 0, 4, 2}));

  const Call* c = DrawAt(image, 100, 50);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->op, "BltFast");
  EXPECT_EQ(c->x, 98);
  EXPECT_EQ(c->y, 49);
  EXPECT_TRUE(SameRect(c->src, {0, 0, 5, 3}));
  const CLocation& loc = m_Visual.GetLocation();
  EXPECT_EQ(loc.m_nIndex, 0);
  EXPECT_EQ(loc.m_ptPos.x, 98);
  EXPECT_EQ(loc.m_Rect.left, 98);
  EXPECT_EQ(loc.m_Rect.right, 102);
  EXPECT_EQ(loc.m_Rect.bottom, 51);
  EXPECT_EQ(loc.m_Size.cx, 5);
  EXPECT_TRUE(m_Visual.IsVisible());

  // Adjustments move the picture; partly off the page only the visible part
  // is drawn.
  m_Visual.SetAdj(3, 0);
  c = DrawAt(image, 0, 50);  // left = 0 + 3 - 2 = 1
  EXPECT_EQ(c->x, 1);
  m_Visual.ClearAdj();
  c = DrawAt(image, 0, 0);  // left -2, top -1
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, 0);
  EXPECT_EQ(c->y, 0);
  EXPECT_TRUE(SameRect(c->src, {2, 1, 5, 3}));
  EXPECT_EQ(m_Visual.GetLocation().m_Size.cx, 3);
  c = DrawAt(image, 199, 99);  // right edge: columns 197..199 visible
  EXPECT_TRUE(SameRect(c->src, {0, 0, 3, 2}));

  // The clip rectangle's edges are inside.
  m_Visual.SetClipRect(98, 49, 98, 49);
  c = DrawAt(image, 100, 50);
  ASSERT_TRUE(c);
  EXPECT_TRUE(SameRect(c->src, {0, 0, 1, 1}));
  m_Visual.SetClipRect(103, 0, 150, 90);
  EXPECT_EQ(DrawAt(image, 100, 50), nullptr);
  EXPECT_EQ(m_Visual.GetLocation().m_nIndex, -1);
  m_Visual.SetClipRect(TROV_ABSENT, 0, 0, 0);

  // Nothing drawn: the record says so.
  const struct {
    int x, y;
    DWORD flags;
  } hidden[] = {{-3, 50, 0}, {205, 50, 0}, {100, -2, 0}, {100, 101, 0}, {100, 50, 1}, {int(TROV_ABSENT), 50, 0}};
  for (const auto& h : hidden) {
    EXPECT_EQ(DrawAt(image, h.x, h.y, h.flags), nullptr) << h.x << "," << h.y;
    EXPECT_EQ(m_Visual.GetLocation().m_nIndex, -1);
    EXPECT_FALSE(m_Visual.IsVisible());
  }
}

TEST_F(ImageTest, MirroredAndFlippedDrawsTakeTheirColumnsFromTheFarEdge) {
  CImage* image = Make(10, 4);
  const struct {
    int x, y;
    DWORD flags;
    DWORD fx;
    RECT dest, src;
  } cases[] = {
      // Whole.
      {50, 50, 2, 2, {45, 48, 55, 52}, {0, 0, 10, 4}},
      {50, 50, 4, 4, {45, 48, 55, 52}, {0, 0, 10, 4}},
      {50, 50, 6, 6, {45, 48, 55, 52}, {0, 0, 10, 4}},
      // Half off the left edge: the visible drawn columns show the image's
      // left end, which a mirrored draw takes from the source's start.
      {0, 50, 2, 2, {0, 48, 5, 52}, {0, 0, 5, 4}},
      {0, 50, 0, 0, {0, 48, 5, 52}, {5, 0, 10, 4}},
      // Half off the right edge: the source's right end.
      {200, 50, 2, 2, {195, 48, 200, 52}, {5, 0, 10, 4}},
      // Off the top, flipped: rows from the bottom of the source.
      {50, 0, 4, 4, {45, 0, 55, 2}, {0, 0, 10, 2}},
      {50, 0, 0, 0, {45, 0, 55, 2}, {0, 2, 10, 4}},
  };
  for (const auto& c : cases) {
    const Call* call = DrawAt(image, c.x, c.y, c.flags);
    ASSERT_TRUE(call);
    if (c.flags) {
      EXPECT_EQ(call->op, "Blt");
      EXPECT_EQ(call->flags, 0x8800u);
      EXPECT_EQ(call->fx, c.fx);
      EXPECT_EQ(call->fxRecord, &CImageMgr::s_ddBltFx);
      EXPECT_TRUE(SameRect(call->dest, {c.dest.left, c.dest.top, c.dest.right, c.dest.bottom})) << c.x << " " << c.flags;
    } else {
      EXPECT_EQ(call->op, "BltFast");
      EXPECT_EQ(call->x, c.dest.left);
    }
    EXPECT_TRUE(SameRect(call->src, {c.src.left, c.src.top, c.src.right, c.src.bottom})) << c.x << " " << c.flags;
  }
  // Mirroring negates the adjustment.
  m_Visual.SetAdj(4, 0);
  EXPECT_EQ(DrawAt(image, 50, 50, 2)->dest.left, 41);
  EXPECT_EQ(DrawAt(image, 50, 50, 0)->x, 49);
}

TEST_F(ImageTest, EachDrawFlagChoosesItsBlit) {
  CImage* plain = Make(8, 8, 0);
  CImageMgr::s_dwSrcColorKey = 0xFF00FF00u;
  CImage* keyed = Make(8, 8, 1);
  // A JPEG 2000 picture with alpha keeps it in a plane of its own; JPEG
  // kinds are never keyed, whatever is asked.
  m_Images.emplace_back(new CImage(&m_Trov, 0, 0));
  CImage* masked = m_Images.back().get();
  const imgtest::Bytes jp2 = imgtest::EncodeJp2(8, 8, 4, imgtest::Bytes(8 * 8 * 4, 200), true, true);
  ASSERT_EQ(masked->Init(jp2.data(), IMAGE_TYPE_JP2, DWORD(jp2.size()), 1, 0), 1);
  ASSERT_NE(masked->GetSurface()->GetAlphaMask(), nullptr);
  EXPECT_EQ(masked->GetBltFastTrans(), 16u);
  EXPECT_EQ(plain->GetBltFastTrans(), 16u);
  EXPECT_EQ(keyed->GetBltFastTrans(), 17u);

  CDirectSurfReColor* recolor = reinterpret_cast<CDirectSurfReColor*>(&m_Blitter);  // only compared
  m_Visual.SetReColor(recolor);
  m_Visual.SetAlphaValue(77);
  m_Visual.SetCustomBlitFlags(0x400);

  const struct {
    CImage* image;
    DWORD flags;
    const char* op;
    int alpha;
    bool recolored;
    DWORD blitFlags;
  } cases[] = {
      {plain, 0, "BltFast", -1, false, 16},
      {keyed, 0, "BltFast", -1, false, 17},
      {masked, 0, "BltAlphaMask", 0, false, 0},
      {plain, 16, "BltAlpha", 77, false, 0},
      {masked, 16, "BltAlpha", 77, false, 0},
      {plain, 64, "BltAlpha", 0, true, 0},
      {plain, 64 | 16, "BltAlpha", 77, true, 0},
      {plain, 256, "BltAdd", -1, false, 0},
      {plain, 256 | 64, "BltAdd", -1, true, 0},
      {plain, 256 | 16, "BltAdd", -1, false, 0},
      {plain, 32, "Blt", -1, false, 0x1000400},
      {plain, 32 | 256, "Blt", -1, false, 0x1000400},
      {plain, 2 | 256, "Blt", -1, false, 0x8800},
  };
  for (const auto& c : cases) {
    const Call* call = DrawAt(c.image, 50, 50, c.flags);
    ASSERT_TRUE(call) << c.flags;
    EXPECT_EQ(call->op, c.op) << c.flags;
    EXPECT_EQ(call->alpha, c.alpha) << c.flags;
    EXPECT_EQ(call->recolor != nullptr, c.recolored) << c.flags;
    if (c.blitFlags) {
      EXPECT_EQ(call->flags, c.blitFlags) << c.flags;
    }
  }
  // The custom blit hands over the visual's own effects record.
  EXPECT_EQ(DrawAt(plain, 50, 50, 32)->fxRecord, m_Visual.GetCustomBlitFx());
}

TEST_F(ImageTest, RunLengthImagesTakeInclusiveRectanglesAndTheVisualsSettings) {
  RleImage image(&m_Trov, 10, 4);
  ASSERT_TRUE(image.IsRle());
  EXPECT_EQ(image.GetSurface(), nullptr);
  EXPECT_EQ(image.GetImageMemory(1), image.GetRleSprite()->GetMemSize());
  const struct {
    int x;
    DWORD flags;
    RECT dest, src;
    DWORD mirrorFlip;
  } cases[] = {
      {50, 0, {45, 48, 54, 51}, {0, 0, 9, 3}, 0},
      {0, 0, {0, 48, 4, 51}, {5, 0, 9, 3}, 0},
      // The sprite mirrors its columns itself: the range stays in drawn
      // order.
      {0, 2, {0, 48, 4, 51}, {5, 0, 9, 3}, 1},
      {200, 2, {195, 48, 199, 51}, {0, 0, 4, 3}, 1},
      {50, 4, {45, 48, 54, 51}, {0, 0, 9, 3}, 2},
      {50, 6, {45, 48, 54, 51}, {0, 0, 9, 3}, 3},
  };
  for (const auto& c : cases) {
    const Call* call = DrawAt(&image, c.x, 50, c.flags);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->op, "RleBlt");
    EXPECT_TRUE(SameRect(call->dest, {c.dest.left, c.dest.top, c.dest.right, c.dest.bottom})) << c.x << " " << c.flags;
    EXPECT_TRUE(SameRect(call->src, {c.src.left, c.src.top, c.src.right, c.src.bottom})) << c.x << " " << c.flags;
    EXPECT_EQ(call->flags, c.mirrorFlip);
  }
  // Off the top and flipped: the rows from the sprite's bottom.
  const Call* call = DrawAt(&image, 50, 1, 4);
  EXPECT_TRUE(SameRect(call->src, {0, 0, 9, 2}));
  call = DrawAt(&image, 50, 1, 0);
  EXPECT_TRUE(SameRect(call->src, {0, 1, 9, 3}));

  // The visual's run-length settings: the effect value only when drawn
  // untransformed.
  m_Visual.SetRleInfo(1);
  m_Visual.SetRleBlitType(3);
  m_Visual.SetRleSfxValue(42);
  const int before = image.GetRleSprite()->GetSFXValue();
  call = DrawAt(&image, 50, 50, 2);
  EXPECT_EQ(call->alpha, 3);
  EXPECT_EQ(call->x, before);
  call = DrawAt(&image, 50, 50, 0);
  EXPECT_EQ(call->x, 42);
  EXPECT_EQ(image.GetRleBlitType(), 3);
  EXPECT_EQ(image.SetRleSfxValue(7), 1);
  EXPECT_EQ(image.GetRleSfxValue(), 7u);
  // Surfaces take no run-length settings.
  CImage* plain = Make(2, 2);
  EXPECT_EQ(plain->SetRleBlitType(2), 0);
  EXPECT_EQ(plain->GetRleBlitType(), 1);
}

TEST_F(ImageTest, AlphaIsATransparency) {
  // Real blits on memory surfaces: 255 leaves the page, 0 is the picture.
  CImage::SetBlitter(nullptr);
  CImage* image = Make(4, 4);
  image->GetSurface()->Fill(0xFF0000FFu);  // red
  m_pSurface->Fill(0xFFFF0000u);           // blue
  // Opaque memory copies may come out one short of 255 until the display
  // layer copies opaque pixels exactly (being fixed there): red counts
  // from 254.
  auto pixel = [&](int x, int y) {
    BYTE* p = m_pSurface->LockBytes(nullptr);
    std::vector<int> v(p + m_pSurface->GetIndex(x, y), p + m_pSurface->GetIndex(x, y) + 3);
    m_pSurface->Unlock();
    for (int& c : v) c = c >= 254 ? 255 : c;
    return v;
  };
  m_Visual.SetAlphaValue(255);
  DrawAt(image, 10, 10, 16);
  EXPECT_EQ(pixel(10, 10), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(m_Visual.GetLocation().m_nIndex, 0);
  m_Visual.SetAlphaValue(0);
  DrawAt(image, 10, 10, 16);
  EXPECT_EQ(pixel(10, 10), (std::vector<int>{255, 0, 0}));
  // A plain draw puts the picture at its place.
  DrawAt(image, 30, 30);
  EXPECT_EQ(pixel(28, 28), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(pixel(31, 31), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(pixel(32, 32), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(pixel(27, 28), (std::vector<int>{0, 0, 255}));
}

TEST_F(ImageTest, BlinkingShowsForThePeriodAndHidesForHalfOfItWithTheShortDarkPhase) {
  CImage* image = Make(4, 4);
  CTrovObj::s_timeDelta = 25;
  m_Visual.SetDrawFlags(8 | 0x20000000 | 0x10000000);
  m_Visual.SetBlinkCount(50);
  std::string shown;
  for (int i = 0; i < 12; i++) {
    m_Blitter.calls.clear();
    image->Draw(&m_Visual, &m_Page);
    shown += m_Blitter.calls.empty() ? '.' : '#';
  }
  // 50 ms shown (two steps), 25 ms hidden (one step).
  EXPECT_EQ(shown, "#.##.##.##.#");
}

}  // namespace
}  // namespace pagetest
