#include "game/DemoImages.h"

#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/ddraw/Pixel32.h"
#include "platform/host/HostGL.h"

CDemoImages::CDemoImages()
    : m_pPrimary(nullptr),
      m_pBack(nullptr),
      m_pTile(nullptr),
      m_pBox(nullptr),
      m_pBadge(nullptr),
      m_nShotFrames(5),
      m_nFrames(0) {}

CDemoImages::~CDemoImages() { Term(); }

CDirectSurf* CDemoImages::LoadImage(const char* dosPath) {
  CRezItm* item = m_rez.GetRezFromDosPath(dosPath);
  if (!item) {
    std::fprintf(stderr, "gablewood2: %s is not in the archive\n", dosPath);
    return nullptr;
  }
  BYTE* bytes = item->Load();
  if (!bytes) return nullptr;
  CDirectSurf* surface = m_mgr.AddOffscreenSurface(bytes, DSURF_TYPE_PNG, item->GetSize(), 0, DDMGR_NO_KEY);
  item->UnLoad();
  if (!surface) std::fprintf(stderr, "gablewood2: %s did not load\n", dosPath);
  return surface;
}

BOOL CDemoImages::Init(SDL_Window* window, const char* archivePath) {
  if (!window || !archivePath || !m_rez.Open(archivePath)) return 0;
  if (!HostGL_AttachWindow(window) || !m_mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL)) {
    Term();
    return 0;
  }
  // The engine's colour key: magenta pixels load transparent.
  CImageMgr keys;
  keys.Init();
  keys.SetSourceColorKey(255, 0, 255, m_mgr.GetDepth());
  g_bLoadPngAlphaMasks = 1;

  m_pPrimary = m_mgr.AddPrimaryFlippingSurface(1);
  if (m_pPrimary) m_pBack = m_mgr.GetAttachedSurface(m_pPrimary, DDSCAPS_BACKBUFFER);
  m_pTile = LoadImage("IMAGES\\TILE.PNG");
  m_pBox = LoadImage("IMAGES\\BOX.PNG");
  m_pBadge = LoadImage("IMAGES\\BADGE.PNG");
  if (!m_pPrimary || !m_pBack || !m_pTile || !m_pBox || !m_pBadge) {
    Term();
    return 0;
  }
  if (const char* shot = std::getenv("GABLEWOOD2_DEMO_SHOT")) m_sShotPath = shot;
  if (const char* frames = std::getenv("GABLEWOOD2_DEMO_SHOT_FRAMES")) m_nShotFrames = std::atoi(frames);
  return 1;
}

void CDemoImages::Term() {
  delete m_pBack;  // a wrapper the manager does not list
  m_pBack = nullptr;
  m_mgr.Term(1);  // deletes the listed surfaces
  m_pPrimary = m_pTile = m_pBox = m_pBadge = nullptr;
  if (HostGL_GetWindow()) HostGL_DetachWindow();
  m_rez.Close();
}

BOOL CDemoImages::Draw(BYTE red, BYTE green, BYTE blue) {
  if (!IsValid()) return 1;
  m_pBack->Fill(Pixel32_FillValue(red, green, blue));
  m_pBack->BltFast(TILE_X, TILE_Y, m_pTile, nullptr, DDBLTFAST_WAIT);
  m_pBack->BltFast(BOX_X, BOX_Y, m_pBox, nullptr, DDBLTFAST_WAIT);
  m_pBack->BltFast(BADGE_X, BADGE_Y, m_pBadge, nullptr, DDBLTFAST_WAIT);
  m_pPrimary->Flip(nullptr);
  m_nFrames++;
  if (!m_sShotPath.empty() && m_nFrames >= m_nShotFrames) {
    bool ok = WriteShot();
    std::printf("gablewood2: screenshot %s %s\n", m_sShotPath.c_str(), ok ? "written" : "failed");
    m_sShotPath.clear();
    return 0;
  }
  return 1;
}

// Reads the window's picture and writes it top row first as a binary PPM.
// The swap copies the picture out and leaves it in the back buffer (the
// front buffer of an X window cannot be read back under Xvfb), so the back
// buffer is read just after the flip.
bool CDemoImages::WriteShot() {
  int x = 0, y = 0, w = 0, h = 0;
  HostGL_BindWindow();
  HostGL_GetViewport(&x, &y, &w, &h);
  if (w <= 0 || h <= 0) return false;
  std::vector<BYTE> pixels(size_t(w) * h * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::FILE* f = std::fopen(m_sShotPath.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  bool ok = true;
  for (int row = h - 1; row >= 0 && ok; row--) {
    for (int col = 0; col < w && ok; col++) {
      const BYTE* p = &pixels[(size_t(row) * w + col) * 4];
      ok = std::fwrite(p, 1, 3, f) == 3;
    }
  }
  return std::fclose(f) == 0 && ok;
}
