// The demonstration's manager: clears the window with a colour that moves on
// with every click and key press.
#pragma once

#include <SDL.h>

#include "game/DemoImages.h"
#include "lib/framework/ZepGameMgr.h"

class CDemoMgr : public CZepGameMgr {
 public:
  CDemoMgr();
  ~CDemoMgr() override;

  BOOL Init(CZepGameWnd* pWnd, const char* path) override;
  void Term() override;
  BOOL OnUpdate() override;
  BOOL OnLButtonDown(UINT flags, int x, int y) override;
  BOOL OnRButtonDown(UINT flags, int x, int y) override;
  BOOL OnKeyDown(UINT key, LPARAM lParam) override;
  BOOL OnChar(UINT character, LPARAM lParam) override;
  BOOL OnCommand(UINT notifyCode, UINT id, LPARAM lParam) override;

  int GetFrames() const { return m_nFrames; }

 private:
  void NextColour(int step);

  SDL_GLContext m_pContext;
  // The archive's images, drawn through the display manager when the
  // archive DEMO.REZ is in the resources folder.
  CDemoImages m_images;
  int m_nColour;
  int m_nFrames;
};
