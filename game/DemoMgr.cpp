/*
 * Runs a demonstration on the framework's game manager that paints the window in one of six
 * colours, which the mouse buttons and keys step through. Init picks one of two drawing paths: the
 * DEMO.REZ pictures through m_images, or else a bare OpenGL context. OnUpdate and Term test
 * m_images.IsValid() and m_pContext to find the live path. Every input handler moves the shared
 * m_nColour through NextColour.
 */
#include "game/DemoMgr.h"

#include <SDL_opengl.h>

#include <cstdio>
#include <string>

#include "lib/framework/ZepGameWnd.h"
#include "platform/Paths.h"
#include "platform/WinMessages.h"
#include "platform/host/HostMenuKeys.h"

namespace {

const float kColours[][3] = {
    {0.20f, 0.45f, 0.25f}, {0.85f, 0.65f, 0.30f}, {0.30f, 0.45f, 0.80f},
    {0.75f, 0.30f, 0.35f}, {0.55f, 0.40f, 0.70f}, {0.90f, 0.90f, 0.85f},
};
const int kColourCount = sizeof(kColours) / sizeof(kColours[0]);
const UINT kMacKeyEscape = 53;

}  // namespace

CDemoMgr::CDemoMgr() : m_pContext(nullptr), m_nColour(0), m_nFrames(0) {}

CDemoMgr::~CDemoMgr() { CDemoMgr::Term(); }

// With a resources folder and an archive that m_images accepts, it returns 1 before any OpenGL
// context exists; otherwise it creates a context, and answers 0 if that or the base Init fails.
BOOL CDemoMgr::Init(CZepGameWnd* pWnd, const char* path) {
  if (!CZepGameMgr::Init(pWnd, path)) return 0;
  SetFpsLimit(60);
  SetUsingSleep(true);
  char folder[MAX_PATH];
  if (GetResourcePath(nullptr, folder, sizeof(folder))) {
    std::string archive = std::string(folder) + "DEMO.REZ";
    if (m_images.Init(pWnd->GetNativeWindow(), archive.c_str())) return 1;
    fprintf(stderr, "gablewood2: no pictures from %s\n", archive.c_str());
  }
  m_pContext = SDL_GL_CreateContext(pWnd->GetNativeWindow());
  if (!m_pContext) {
    fprintf(stderr, "gablewood2: no OpenGL context: %s\n", SDL_GetError());
    return 0;
  }
  SDL_GL_SetSwapInterval(0);
  SetFpsLimit(60);
  SetUsingSleep(true);
  return 1;
}

// m_pContext is set to null after the context is deleted, so a second call from the destructor
// skips it.
void CDemoMgr::Term() {
  if (m_images.IsValid()) printf("drew %d frames\n", m_nFrames);
  m_images.Term();
  if (m_pContext) {
    printf("drew %d frames\n", m_nFrames);
    SDL_GL_DeleteContext(m_pContext);
    m_pContext = nullptr;
  }
  CZepGameMgr::Term();
}

// A failed picture Draw posts WM_CLOSE but still counts the frame; without a context and a window,
// the OpenGL path draws and counts nothing.
BOOL CDemoMgr::OnUpdate() {
  CZepGameMgr::OnUpdate();
  if (m_images.IsValid()) {
    const float* c = kColours[m_nColour];
    if (!m_images.Draw(BYTE(c[0] * 255), BYTE(c[1] * 255), BYTE(c[2] * 255)))
      ::PostMessage(GetGameWnd(), WM_CLOSE, 0, 0);
    m_nFrames++;
    return 1;
  }
  if (!m_pContext || !GetGameWnd()) return 1;
  const float* c = kColours[m_nColour];
  glClearColor(c[0], c[1], c[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(GetGameWnd()->GetNativeWindow());
  m_nFrames++;
  return 1;
}

// Adding kColourCount keeps the sum non-negative before the %: from 0 with step -1, (0 - 1 + 6) %
// 6 = 5, the last colour.
void CDemoMgr::NextColour(int step) { m_nColour = (m_nColour + step + kColourCount) % kColourCount; }

BOOL CDemoMgr::OnLButtonDown(UINT flags, int x, int y) {
  printf("click at (%d, %d), flags %u\n", x, y, flags);
  NextColour(1);
  return 1;
}

BOOL CDemoMgr::OnRButtonDown(UINT flags, int x, int y) {
  printf("right click at (%d, %d), flags %u\n", x, y, flags);
  NextColour(-1);
  return 1;
}

BOOL CDemoMgr::OnKeyDown(UINT key, LPARAM lParam) {
  printf("key down: character %u, key code %ld\n", key, static_cast<long>(lParam));
  // The key code in lParam decides Escape; any other key moves on one colour.
  if (lParam == kMacKeyEscape) {
    ::PostMessage(GetGameWnd(), WM_CLOSE, 0, 0);
    return 1;
  }
  NextColour(1);
  return 1;
}

BOOL CDemoMgr::OnChar(UINT character, LPARAM) {
  if (character >= 32 && character < 127) printf("typed '%c'\n", static_cast<char>(character));
  return 0;
}

BOOL CDemoMgr::OnCommand(UINT, UINT id, LPARAM) {
  switch (id) {
    case MENUCMD_QUIT:
      ::PostMessage(GetGameWnd(), WM_CLOSE, 0, 0);
      return 1;
    case MENUCMD_TOGGLE_SCREEN: {
      SDL_Window* window = GetGameWnd()->GetNativeWindow();
      bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      return 1;
    }
    case MENUCMD_HELP:
      printf("click or press keys to change the colour; Escape or Ctrl+Q ends; Alt+Enter switches full screen\n");
      return 1;
    default:
      return 0;
  }
}
