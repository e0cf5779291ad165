// The floor: the least an SDL2 + OpenGL program does to show a 1024 x 768
// window and present a frame every 25 ms (clear, swap). The game's start-up
// and frames are measured against it. Speaks the workers' protocol
// (BenchWorker.h).
#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

#include "bench/BenchWorker.h"

namespace {

SDL_Window* s_pWindow = nullptr;
int s_nFrame = 0;
double s_dNextFrame = 0;

// Waits for the next tick, then clears and presents one frame.
void Frame() {
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    const double dNow = gwbench::MonotonicMs();
    if (dNow >= s_dNextFrame) break;
    const Uint32 nWait = Uint32(s_dNextFrame - dNow);
    SDL_Delay(nWait ? nWait : 1);
  }
  s_dNextFrame = gwbench::MonotonicMs() + gwbench::kTickMs;
  const float f = float(s_nFrame++ % 40) / 40.0f;
  glClearColor(0.2f, 0.4f + 0.2f * f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(s_pWindow);
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    gwbench::Reply(std::string("error ") + SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  s_pWindow = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, SDL_WINDOW_OPENGL);
  SDL_GLContext context = s_pWindow ? SDL_GL_CreateContext(s_pWindow) : nullptr;
  if (!context) {
    gwbench::Reply(std::string("error ") + SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  Frame();
  glFinish();
  gwbench::Reply("ready");
  std::string sCommand;
  int nCount = 0;
  while (gwbench::ReadCommand(&sCommand, &nCount)) {
    if (sCommand == "frames") {
      const double dStart = gwbench::ProcessCpuMs();
      for (int i = 0; i < nCount; i++) Frame();
      gwbench::Reply(gwbench::FramesReply(gwbench::ProcessCpuMs() - dStart, nCount));
    } else if (sCommand == "quit") {
      break;
    } else {
      gwbench::Reply("error unknown command " + sCommand);
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(s_pWindow);
  SDL_Quit();
  return 0;
}
