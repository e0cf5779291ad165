// CLoadingState: the picture with a progress bar shown while the game loads
// its global image sets, sounds and animations. The engine calls
// LoadProgress after each item it loads; 680 items fill the bar, which is
// repainted at most every 50 ms. Commands are swallowed while it shows; when
// the next screen takes over it shows the full bar, clears the screen and
// drops the clicks and keys that came in meanwhile.
#pragma once

#include "game/app/BaseState.h"
#include "platform/Geometry.h"

class CTrov;

class CLoadingState : public CBaseState {
 public:
  // The bar: the items that fill it, its rectangle, the least time between
  // repaints (ms).
  enum {
    FULL_ITEMS = 680,
    BAR_LEFT = 330,
    BAR_TOP = 708,
    BAR_RIGHT = 694,
    BAR_BOTTOM = 721,
    REPAINT_MS = 50
  };

  CLoadingState();
  ~CLoadingState() override;

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnRePaint(bool bNoUpdate) override;

  // Loads the loading picture into the back page: the build's external
  // picture when it names one and it loads, else the state's "Loading"
  // screen. 1 when a picture was loaded.
  BOOL DoLoadScreen();

  // The engine's callback after each loaded item: counts it and, while the
  // loading screen is the current state, runs its update (its answer is
  // returned); else 0.
  static int LoadProgress(CTrov* pTrov);
  // Draws the bar filled to the percentage (clamped to 0..100) and shows it.
  static void UpdateProgressBar(int nPercent);
  // The part of the bar a percentage fills (clamped to 0..100).
  static void GetProgressBarRect(int nPercent, RECT* pRect);
  // The fill value of the bar's colour for a page depth.
  static DWORD GetProgressBarColor(int nDepth);

  static int GetItemCount();
  static int GetPercent();
};
