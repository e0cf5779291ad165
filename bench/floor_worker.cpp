// The floor: the least an SDL2 + OpenGL program does to show a 1024 x 768
// picture in its window every 25 ms: the picture, uploaded once as a
// texture, drawn over the whole window, then presented. Every frame of the
// game shows its whole work page this way, so the floor draws one full
// screen a frame. The game's start-up and frames are measured against it.
// Speaks the workers' protocol (BenchWorker.h).
#include <SDL.h>
#include <SDL_opengl.h>

#include <string>
#include <vector>

#include "bench/BenchWorker.h"

namespace {

SDL_Window* s_pWindow = nullptr;
GLuint s_nTexture = 0;

// A picture of sky and hills, made here, in a texture.
void MakePicture() {
  std::vector<unsigned char> px(size_t(1024) * 768 * 4);
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      unsigned char* p = &px[(size_t(y) * 1024 + x) * 4];
      const bool bHill = y > 400 + (x % 256 < 128 ? x % 128 : 128 - x % 128) / 2;
      p[0] = bHill ? 90 : (unsigned char)(120 + y / 8);
      p[1] = bHill ? (unsigned char)(150 + y / 16) : (unsigned char)(170 + y / 12);
      p[2] = bHill ? 60 : 235;
      p[3] = 255;
    }
  glGenTextures(1, &s_nTexture);
  glBindTexture(GL_TEXTURE_2D, s_nTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 768, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glViewport(0, 0, 1024, 768);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1024, 768, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
}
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
  // The light changes a little from frame to frame.
  const float f = 0.9f + 0.1f * float(s_nFrame++ % 40) / 40.0f;
  glColor4f(f, f, f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  glTexCoord2f(1, 0);
  glVertex2i(1024, 0);
  glTexCoord2f(1, 1);
  glVertex2i(1024, 768);
  glTexCoord2f(0, 1);
  glVertex2i(0, 768);
  glEnd();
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
  MakePicture();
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
  glDeleteTextures(1, &s_nTexture);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(s_pWindow);
  SDL_Quit();
  return 0;
}
