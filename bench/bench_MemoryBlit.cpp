// Memory blits of a 64 x 64 sprite, 1000 a round at scattered places of a
// 1024 x 768 page, against pixman and SDL2 doing the same work on buffers
// of the same layout (bytes red, green, blue, alpha):
//   opaque   our BltFast                  pixman SRC        SDL copy
//   keyed    our BltFast with source key  SDL colour key
//   alpha    our BltAlphaMask (plane)     pixman OVER       SDL blend
//   additive our BltAdd                   pixman ADD        SDL add
// Needs SDL video (Xvfb) for the display object. All of it runs on this
// thread, so rounds are timed by the thread's CPU clock.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "bench/BenchPair.h"
#include "bench/BenchSprite.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"

namespace {

const int kPageW = 1024, kPageH = 768, kSprite = 64, kBlits = 1000, kRounds = 9;
const DWORD kKey = Pixel32_KeyFromRgb(255, 0, 255);

struct Place {
  int x, y;
};

std::vector<Place> Places() {
  std::vector<Place> v;
  unsigned seed = 99;
  for (int i = 0; i < kBlits; i++) {
    seed = seed * 1103515245u + 12345u;
    int x = int((seed >> 8) % (kPageW - kSprite));
    seed = seed * 1103515245u + 12345u;
    int y = int((seed >> 8) % (kPageH - kSprite));
    v.push_back({x, y});
  }
  return v;
}

// The sprite's pixels: shaded colour, a quarter of them the key colour
// (keyed case), alpha a ramp (alpha cases; premultiplied for pixman).
std::vector<BYTE> SpritePixels(bool bKeyed, bool bPremultiply) {
  std::vector<BYTE> px(kSprite * kSprite * 4);
  for (int y = 0; y < kSprite; y++)
    for (int x = 0; x < kSprite; x++) {
      BYTE* p = &px[(y * kSprite + x) * 4];
      BYTE a = BYTE((x * 4 + y) & 255);
      Pixel32_Set(p, BYTE(x * 4), BYTE(y * 4), BYTE(128 + x), a);
      if (bKeyed && ((x ^ y) & 3) == 0) Pixel32_Set(p, 255, 0, 255, 255);
      if (bPremultiply)
        for (int c = 0; c < 3; c++) p[c] = BYTE(p[c] * a / 255);
    }
  return px;
}

std::vector<BYTE> AlphaPlane() {
  std::vector<BYTE> a(kSprite * kSprite);
  for (int y = 0; y < kSprite; y++)
    for (int x = 0; x < kSprite; x++) a[y * kSprite + x] = BYTE((x * 4 + y) & 255);
  return a;
}

struct Display {
  CDirectDrawMgr mgr;
  bool bOk = false;
  Display() { bOk = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL); }
};

// Our page and sprite (plain offscreen surfaces in memory).
struct OurSurfaces {
  CDirectSurf* pPage = nullptr;
  CDirectSurf* pSprite = nullptr;
  OurSurfaces(CDirectDrawMgr& mgr, bool bKeyed, bool bPlane) {
    pPage = mgr.AddOffscreenSurface(kPageW, kPageH, 0, 0, DDMGR_NO_KEY);
    pSprite = bPlane ? gwbench::MakePlaneSurf(mgr, kSprite, kSprite, AlphaPlane())
                     : mgr.AddOffscreenSurface(kSprite, kSprite, 0, 0, DDMGR_NO_KEY);
    if (!pPage || !pSprite) return;
    std::vector<BYTE> px = SpritePixels(bKeyed, false);
    BYTE* p = pSprite->LockBytes(nullptr);
    for (int y = 0; y < kSprite; y++) std::memcpy(p + pSprite->GetIndex(0, y), &px[y * kSprite * 4], kSprite * 4);
    // Opaque pixels: the alpha cases take their weights from the plane.
    for (int y = 0; y < kSprite; y++)
      for (int x = 0; x < kSprite; x++) Pixel32_SetAlpha(p + pSprite->GetIndex(x, y), 255);
    pSprite->Unlock();
    if (bKeyed) pSprite->SetSrcColorKey(kKey);
    pPage->Fill(Pixel32_FillValue(20, 40, 60));
  }
  bool Ok() const { return pPage && pSprite; }
};

struct PixmanPair {
  std::vector<uint32_t> page = std::vector<uint32_t>(size_t(kPageW) * kPageH, 0xFF3C2814u);
  std::vector<BYTE> sprite;
  pixman_image_t* pPage;
  pixman_image_t* pSprite;
  explicit PixmanPair(bool bAlpha) : sprite(SpritePixels(false, bAlpha)) {
    if (!bAlpha)
      for (size_t i = 3; i < sprite.size(); i += 4) sprite[i] = 255;
    pPage = pixman_image_create_bits(PIXMAN_a8b8g8r8, kPageW, kPageH, page.data(), kPageW * 4);
    pSprite = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSprite, kSprite, (uint32_t*)sprite.data(), kSprite * 4);
  }
  ~PixmanPair() {
    pixman_image_unref(pPage);
    pixman_image_unref(pSprite);
  }
  void Run(pixman_op_t op, const std::vector<Place>& places) {
    for (const Place& p : places)
      pixman_image_composite32(op, pSprite, nullptr, pPage, 0, 0, 0, 0, p.x, p.y, kSprite, kSprite);
  }
};

struct SdlPair {
  std::vector<BYTE> sprite;
  SDL_Surface* pPage;
  SDL_Surface* pSprite;
  SdlPair(bool bKeyed, bool bAlpha, SDL_BlendMode mode) : sprite(SpritePixels(bKeyed, false)) {
    if (!bAlpha)
      for (size_t i = 3; i < sprite.size(); i += 4) sprite[i] = 255;
    pPage = SDL_CreateRGBSurfaceWithFormat(0, kPageW, kPageH, 32, SDL_PIXELFORMAT_ABGR8888);
    pSprite = SDL_CreateRGBSurfaceWithFormatFrom(sprite.data(), kSprite, kSprite, 32, kSprite * 4,
                                                 SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(pPage, nullptr, SDL_MapRGBA(pPage->format, 20, 40, 60, 255));
    SDL_SetSurfaceBlendMode(pSprite, mode);
    if (bKeyed) SDL_SetColorKey(pSprite, SDL_TRUE, SDL_MapRGBA(pSprite->format, 255, 0, 255, 255));
  }
  ~SdlPair() {
    SDL_FreeSurface(pSprite);
    SDL_FreeSurface(pPage);
  }
  void Run(const std::vector<Place>& places) {
    for (const Place& p : places) {
      SDL_Rect r = {p.x, p.y, kSprite, kSprite};
      SDL_BlitSurface(pSprite, nullptr, pPage, &r);
    }
  }
};

enum { PEER_PIXMAN = 0, PEER_SDL = 1 };
enum { KIND_OPAQUE = 0, KIND_KEYED = 1, KIND_ALPHA = 2, KIND_ADD = 3 };

void BM_MemoryBlit(benchmark::State& state) {
  const int nKind = int(state.range(0)), nPeer = int(state.range(1));
  Display d;
  if (!d.bOk) return state.SkipWithError("no display");
  OurSurfaces ours(d.mgr, nKind == KIND_KEYED, nKind == KIND_ALPHA);
  if (!ours.Ok()) return state.SkipWithError("no surfaces");
  const std::vector<Place> places = Places();
  RECT rs = {0, 0, kSprite, kSprite};
  auto runOurs = [&] {
    for (const Place& p : places) {
      RECT rd = {p.x, p.y, p.x + kSprite, p.y + kSprite};
      switch (nKind) {
        case KIND_OPAQUE: ours.pPage->BltFast(p.x, p.y, ours.pSprite, &rs, DDBLTFAST_NOCOLORKEY); break;
        case KIND_KEYED: ours.pPage->BltFast(p.x, p.y, ours.pSprite, &rs, DDBLTFAST_SRCCOLORKEY); break;
        case KIND_ALPHA: ours.pPage->BltAlphaMask(&rd, ours.pSprite, &rs, 0); break;
        default: ours.pPage->BltAdd(&rd, ours.pSprite, &rs); break;
      }
    }
  };
  static const pixman_op_t s_aOps[] = {PIXMAN_OP_SRC, PIXMAN_OP_SRC, PIXMAN_OP_OVER, PIXMAN_OP_ADD};
  static const SDL_BlendMode s_aModes[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND,
                                           SDL_BLENDMODE_ADD};
  if (nPeer == PEER_PIXMAN) {
    PixmanPair peer(nKind == KIND_ALPHA);
    gwbench::RunPair(state, kRounds, runOurs, [&] { peer.Run(s_aOps[nKind], places); }, true);
  } else {
    SdlPair peer(nKind == KIND_KEYED, nKind == KIND_ALPHA, s_aModes[nKind]);
    gwbench::RunPair(state, kRounds, runOurs, [&] { peer.Run(places); }, true);
  }
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "peer"});
  // kind: 0 opaque, 1 keyed, 2 alpha plane, 3 additive; peer: 0 pixman, 1 SDL.
  for (int kind = 0; kind < 4; kind++)
    for (int peer = 0; peer < 2; peer++)
      if (!(kind == 1 && peer == 0)) b->Args({kind, peer});
}
BENCHMARK(BM_MemoryBlit)->Apply(Args)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
