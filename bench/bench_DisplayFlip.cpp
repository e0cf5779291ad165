// A 1024 x 768 page blitted into the back buffer and flipped, 600 frames per
// iteration; reports frames per second. Needs a display (run under Xvfb).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>

#include "platform/ddraw/DDraw.h"
#include "platform/host/HostGL.h"

static void BM_DisplayFlip(benchmark::State& state) {
  // Video must come up before the window can be made; the subsystem is shut down again at 330, so
  // every early return past this point destroys what it made first.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  HostGL_SetWindowAttributes();
  SDL_Window* pWindow = SDL_CreateWindow("flip", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!pWindow || !HostGL_AttachWindow(pWindow) || !HostGL_EnsureContext()) {
    state.SkipWithError("no GL window");
    if (pWindow) SDL_DestroyWindow(pWindow);
    return;
  }
  {
    // The inner block ends the DirectDraw object's life, and that of its surfaces, before the GL
    // window is detached at 328.
    DIRECTDRAW2 dd;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_COMPLEX | DDSCAPS_FLIP;
    DIRECTDRAWSURFACE3* primary = nullptr;
    dd.CreateSurface(&desc, &primary, nullptr);
    DIRECTDRAWSURFACE3* back = nullptr;
    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    // The back buffer is reached through the primary surface's attachment, so it is looked up only
    // when the primary was created.
    if (primary) primary->GetAttachedSurface(&caps, &back);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = 1024;
    desc.dwHeight = 768;
    DIRECTDRAWSURFACE3* page = nullptr;
    dd.CreateSurface(&desc, &page, nullptr);
    if (!primary || !back || !page) {
      state.SkipWithError("no surfaces");
    } else {
      // Each pixel takes its blue, green and red bytes from the low, middle and high bytes of its
      // index, alpha opaque; for example, pixel 300 gets 44, 1 and 0.
      for (int i = 0; i < 1024 * 768; i++) {
        BYTE* p = page->GetPixels() + i * 4;
        p[0] = BYTE(i);
        p[1] = BYTE(i >> 8);
        p[2] = BYTE(i >> 16);
        p[3] = 255;
      }
      page->Unlock(nullptr);
      const int kFrames = 600;
      // The counter is read after the page was filled, so the difference at 323 counts only
      // uploads made by the blit-and-flip loop.
      unsigned long uploads = DIRECTDRAWSURFACE3::GetUploadCount();
      for (auto _ : state) {
        for (int i = 0; i < kFrames; i++) {
          back->BltFast(0, 0, page, nullptr, DDBLTFAST_WAIT);
          primary->Flip(nullptr, DDFLIP_WAIT);
        }
      }
      // kIsRate divides the frame count by the elapsed time, wall time here through UseRealTime:
      // 600 frames in 2 seconds report 300 fps.
      state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
      // The page changed once: one upload whatever the number of frames.
      state.counters["uploads"] = double(DIRECTDRAWSURFACE3::GetUploadCount() - uploads);
    }
    if (page) page->Release();
    if (primary) primary->Release();
  }
  HostGL_DetachWindow();
  SDL_DestroyWindow(pWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// One iteration of 600 frames, timed by the wall clock because flipping waits on the display.
BENCHMARK(BM_DisplayFlip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
