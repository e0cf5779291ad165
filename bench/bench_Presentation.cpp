// What a frame of the engine costs on the window (run under Xvfb):
//   - Sprites: 100 sprites of 64 x 64 move over a 1024 x 768 background
//     (the refill from the back page erases them, they are drawn on the work
//     page, the work page is shown);
//   - ClearSwap: nothing is drawn: the frame is shown and the work page
//     cleared by the refill from the back page;
//   - FullUpload: a whole-page picture that changed is drawn, so the page's
//     pixels are uploaded, then the frame is shown.
// Each reports the wall-clock and the process CPU milliseconds per frame
// (the software GL driver draws on threads of its own, so on a busy machine
// the CPU figure is the steadier one) and the whole-surface uploads per
// frame; the sprite frame uploads nothing once the sprites were uploaded.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <time.h>

#include <chrono>
#include <vector>

#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/ddraw/DDraw.h"
#include "platform/host/HostGL.h"

namespace {

const int kFrames = 200;
const int kSprites = 100;

// The engine on a 1024 x 768 window for one benchmark.
class BenchEngine {
 public:
  BenchEngine() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    HostGL_SetWindowAttributes();
    m_pWindow = SDL_CreateWindow("frames", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!m_pWindow || !HostGL_AttachWindow(m_pWindow) || !HostGL_EnsureContext()) return;
    m_bOk = m_Trov.Init(&m_Wnd, 1024, 768, 32, 0x1680 | 0x4) == 1;
  }
  ~BenchEngine() {
    m_Trov.Term();
    HostGL_DetachWindow();
    if (m_pWindow) SDL_DestroyWindow(m_pWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool Ok() const { return m_bOk; }
  CTrov& Trov() { return m_Trov; }
  CPageMgr* Pages() { return m_Trov.GetPageMgr(); }
  CVirtPage* Work() { return static_cast<CVirtPage*>(Pages()->GetWorkPage()); }
  CDirectDrawMgr* DD() { return m_Trov.GetDirectDrawMgr(); }

  // A keyed memory surface filled by a colour function.
  template <class F>
  CDirectSurf* MakePicture(int w, int h, F color) {
    CDirectSurf* s = DD()->AddOffscreenSurface(w, h, 0, 0, 0xFF00FF00u);
    if (!s) return nullptr;
    BYTE* p = s->LockBytes(nullptr);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        BYTE* q = p + s->GetIndex(x, y);
        color(x, y, q);
        q[3] = 255;
      }
    s->Unlock();
    return s;
  }
  CDirectSurf* Background() {
    return MakePicture(1024, 768, [](int x, int y, BYTE* q) {
      q[0] = BYTE(x);
      q[1] = BYTE(y);
      q[2] = BYTE(x ^ y);
    });
  }

 private:
  SDL_Window* m_pWindow = nullptr;
  CZepGameWnd m_Wnd;
  CTrov m_Trov;
  bool m_bOk = false;
};

// Milliseconds of wall time since start.
double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the whole process (the GL driver's threads included), in ms.
double ProcessCpuMs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void Report(benchmark::State& state, double ms, double cpuMs, unsigned long uploads) {
  const double frames = double(state.iterations()) * kFrames;
  state.counters["ms_per_frame"] = ms / frames;
  state.counters["cpu_ms_per_frame"] = cpuMs / frames;
  state.counters["uploads_per_frame"] = double(uploads) / frames;
}

void BM_Sprites(benchmark::State& state) {
  BenchEngine engine;
  if (!engine.Ok()) {
    state.SkipWithError("no engine on a window");
    return;
  }
  // The background goes into the back page once.
  CDirectSurf* bg = engine.Background();
  engine.Pages()->GetBackPage()->GetSurface()->BltFast(0, 0, bg, nullptr, DDBLTFAST_WAIT);
  engine.Pages()->CopyBackPageToWorkPage();
  std::vector<CDirectSurf*> sprites;
  for (int i = 0; i < kSprites; i++)
    sprites.push_back(engine.MakePicture(64, 64, [i](int x, int y, BYTE* q) {
      const bool key = (x - 32) * (x - 32) + (y - 32) * (y - 32) > 30 * 30;
      q[0] = key ? 255 : BYTE(i * 2);
      q[1] = key ? 0 : BYTE(x * 4);
      q[2] = key ? 255 : BYTE(y * 4);
    }));
  // One frame uploads the sprites; later frames only move them.
  int frame = 0;
  auto draw = [&]() {
    for (int i = 0; i < kSprites; i++) {
      const int x = (i * 97 + frame * 3) % (1024 - 64), y = (i * 53 + frame * 2) % (768 - 64);
      engine.Work()->GetSurface()->BltFast(x, y, sprites[i], nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    }
    engine.Trov().FullSwap();
    frame++;
  };
  draw();
  glFinish();
  const unsigned long start = DIRECTDRAWSURFACE3::GetUploadCount();
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    for (int i = 0; i < kFrames; i++) draw();
    glFinish();
  }
  Report(state, MsSince(t0), ProcessCpuMs() - cpu0, DIRECTDRAWSURFACE3::GetUploadCount() - start);
}

void BM_ClearSwap(benchmark::State& state) {
  BenchEngine engine;
  if (!engine.Ok()) {
    state.SkipWithError("no engine on a window");
    return;
  }
  const unsigned long start = DIRECTDRAWSURFACE3::GetUploadCount();
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    for (int i = 0; i < kFrames; i++) engine.Trov().FullSwap();
    glFinish();
  }
  Report(state, MsSince(t0), ProcessCpuMs() - cpu0, DIRECTDRAWSURFACE3::GetUploadCount() - start);
}

void BM_FullUpload(benchmark::State& state) {
  BenchEngine engine;
  if (!engine.Ok()) {
    state.SkipWithError("no engine on a window");
    return;
  }
  CDirectSurf* picture = engine.Background();
  const unsigned long start = DIRECTDRAWSURFACE3::GetUploadCount();
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    for (int i = 0; i < kFrames; i++) {
      // One changed pixel makes the whole picture go up again.
      BYTE* p = picture->LockBytes(nullptr);
      p[0] = BYTE(i);
      picture->Unlock();
      engine.Work()->GetSurface()->BltFast(0, 0, picture, nullptr, DDBLTFAST_WAIT);
      engine.Trov().FullSwap();
    }
    glFinish();
  }
  Report(state, MsSince(t0), ProcessCpuMs() - cpu0, DIRECTDRAWSURFACE3::GetUploadCount() - start);
}

}  // namespace

BENCHMARK(BM_Sprites)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ClearSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FullUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
