// The demonstration's pictures: images from an archive drawn on the window
// through the display manager and its surfaces. A flipping primary surface
// takes a fill and three images in its back buffer every frame, then flips.
//
// With GABLEWOOD2_DEMO_SHOT=<file> the window's picture is read back after
// GABLEWOOD2_DEMO_SHOT_FRAMES frames (default 5) and written to the file as
// a binary PPM, and the demonstration closes.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"

class CDemoImages {
 public:
  CDemoImages();
  ~CDemoImages();

  // Opens the archive and the display; 0 (and nothing kept) on failure.
  BOOL Init(SDL_Window* window, const char* archivePath);
  void Term();
  BOOL IsValid() const { return m_pPrimary != nullptr; }
  // Draws one frame on a background of the colour (red, green, blue 0..255).
  // Returns 0 once the screenshot asked for has been written.
  BOOL Draw(BYTE red, BYTE green, BYTE blue);

  // Where the images go, for the screenshot test.
  enum { TILE_X = 100, TILE_Y = 100, BOX_X = 300, BOX_Y = 200, BADGE_X = 600, BADGE_Y = 400 };

 private:
  CDirectSurf* LoadImage(const char* dosPath);
  bool WriteShot();

  CRezMgr m_rez;
  CDirectDrawMgr m_mgr;
  CDirectSurf* m_pPrimary;
  CDirectSurf* m_pBack;  // our wrapper of the primary's back buffer
  CDirectSurf* m_pTile;
  CDirectSurf* m_pBox;
  CDirectSurf* m_pBadge;
  std::string m_sShotPath;
  int m_nShotFrames;
  int m_nFrames;
};
