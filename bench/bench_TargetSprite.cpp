// A 64 x 64 sprite drawn onto a 1024 x 768 page that is a render target
// (the game's pages, caps 5), 50 a round, each round ended by glFinish:
//   alpha plane  our BltAlphaMask             peer: BltFast, the sprite as a GL quad
//   constant     our BltAlpha (transparency 64)  same peer
//   additive     our BltAdd                      same peer
// The peer is our own GL quad blit, the cheapest way the device draws a
// sprite. Needs a display with GL (run under Xvfb).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchPair.h"
#include "bench/BenchSprite.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "platform/host/HostGL.h"

namespace {

const int kPageW = 1024, kPageH = 768, kSprite = 64, kBlits = 50, kRounds = 9;

enum { KIND_ALPHA_PLANE = 0, KIND_CONSTANT = 1, KIND_ADD = 2 };

void BM_TargetSprite(benchmark::State& state) {
  const int nKind = int(state.range(0));
  if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no video");
  HostGL_SetWindowAttributes();
  SDL_Window* pWindow = SDL_CreateWindow("sprites", 0, 0, kPageW, kPageH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!pWindow || !HostGL_AttachWindow(pWindow) || !HostGL_EnsureContext()) {
    if (pWindow) SDL_DestroyWindow(pWindow);
    return state.SkipWithError("no GL window");
  }
  {
    CDirectDrawMgr mgr;
    CDirectSurf* pPage = nullptr;
    CDirectSurf* pSprite = nullptr;
    if (mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL)) {
      pPage = mgr.AddOffscreenSurface(kPageW, kPageH, 0, 5, DDMGR_NO_KEY);
      std::vector<BYTE> plane(kSprite * kSprite);
      for (int i = 0; i < kSprite * kSprite; i++) plane[i] = BYTE((i * 7) & 255);
      pSprite = gwbench::MakePlaneSurf(mgr, kSprite, kSprite, plane);
    }
    if (!pPage || !pSprite) {
      state.SkipWithError("no surfaces");
    } else {
      BYTE* p = pSprite->LockBytes(nullptr);
      for (int y = 0; y < kSprite; y++)
        for (int x = 0; x < kSprite; x++) Pixel32_Set(p + pSprite->GetIndex(x, y), BYTE(x * 4), BYTE(y * 4), 200, 255);
      pSprite->Unlock();
      pPage->Fill(Pixel32_FillValue(20, 40, 60));
      RECT rs = {0, 0, kSprite, kSprite};
      auto place = [](int i, int& x, int& y) {
        x = (i * 197) % (kPageW - kSprite);
        y = (i * 131) % (kPageH - kSprite);
      };
      gwbench::RunPair(
          state, kRounds,
          [&] {
            for (int i = 0; i < kBlits; i++) {
              int x, y;
              place(i, x, y);
              RECT rd = {x, y, x + kSprite, y + kSprite};
              if (nKind == KIND_ALPHA_PLANE)
                pPage->BltAlphaMask(&rd, pSprite, &rs, 0);
              else if (nKind == KIND_CONSTANT)
                pPage->BltAlpha(&rd, pSprite, &rs, 64);
              else
                pPage->BltAdd(&rd, pSprite, &rs);
            }
            glFinish();
          },
          [&] {
            for (int i = 0; i < kBlits; i++) {
              int x, y;
              place(i, x, y);
              pPage->BltFast(x, y, pSprite, &rs, DDBLTFAST_NOCOLORKEY);
            }
            glFinish();
          });
      state.counters["blits_per_round"] = kBlits;
    }
  }
  HostGL_DetachWindow();
  SDL_DestroyWindow(pWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_TargetSprite)->ArgName("kind")->Arg(KIND_ALPHA_PLANE)->Arg(KIND_CONSTANT)->Arg(KIND_ADD)
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
