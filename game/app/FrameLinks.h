// What the frame and the command table of the game manager call in the
// screens, the play screen and the ambience, which live in other folders.
// Those parts install their side (g_pFrameLinks) when they are built into
// the program; while none is installed, the commands that need them are
// handled without effect and the log says so. Tests install fakes.
#pragma once

#include "platform/WinTypes.h"

class CZepGameState;

// The play screen's sprite list (its CSpriteSet) as the map cover sprites
// use it: one list at a time, its sprites removed from the engine with it.
class CCoverSpriteSet {
 public:
  virtual ~CCoverSpriteSet() {}
  // Loads the sprite list sItem of the information path, with the image set
  // sImageSet (loaded from the archive folder sFolder when one is given) and
  // creates its sprites at depth z with the id and the logic.
  virtual bool Init(const char* sInfoPath, const char* sItem, const char* sImageSet, const char* sFolder, int z,
                    DWORD dwID, const char* sLogic, bool bCreate) = 0;
  // Empties the list; bRemoveSprites takes its sprites out of the engine.
  virtual void Term(bool bRemoveSprites) = 0;
};

class CFrameLinks {
 public:
  virtual ~CFrameLinks() {}

  // The generic message box (state 5) over the current screen: a header
  // image set, a body text key (or a string-table number), buttons by
  // command id (0: none), body font size 16, the background darkened. The
  // answer comes back as command 42045 with the box id.
  virtual void DoZifBox(int nBoxID, const char* sHeader, const char* sBodyKey, int nButton1, int nButton2) = 0;
  virtual void DoBox(int nBoxID, const char* sHeader, int nStringNumber, int nButton1, int nButton2) = 0;
  // The button that closed the last box (42036 Yes, 42037 No, 42032 OK).
  virtual int GetBoxButtonPressed() = 0;
  // The in-game OK box with a body text key.
  virtual void DoZifMessage(const char* sKey, bool bFlag, int nBoxID) = 0;
  virtual void DoAbout() = 0;
  virtual void DoOptions(bool bFlag) = 0;
  virtual void DoNetCheck(const char* sUrl) = 0;
  virtual void OnNetCheckExit(LPARAM lResult) = 0;
  virtual void OnNoNetExit(LPARAM lResult) = 0;
  virtual void DoEmailCapture() = 0;
  virtual void OnEmailCaptureExit(LPARAM lResult) = 0;
  // The globe's level-select mode.
  virtual void SetGlobeSelectLevel(bool bSelect) = 0;
  // The play (id 4) and title (id 3) screens' own rebuild after a screen
  // switch.
  virtual BOOL PlayStateOnScreenChange(CZepGameState* pState) = 0;
  virtual BOOL TitleStateOnScreenChange(CZepGameState* pState) = 0;
  // The in-game message boxes' drawing surfaces after lost surfaces and
  // after a screen switch.
  virtual void RestoreMessageBoxDrawStatics() = 0;
  virtual void MessageBoxDrawStaticsOnScreenChange() = 0;
  // The ambient track's volume (0..100).
  virtual void SetAmbientVolume(int nVolume) = 0;
  // A new empty sprite list over the game's engine for the cover sprites.
  virtual CCoverSpriteSet* MakeCoverSpriteSet() = 0;
  // How the last quit box over play ended: 0 cancelled, 1 quit to the title,
  // 2 quit to the desktop. Without the box nothing quits.
  virtual int GetQuitAnswer() { return 0; }
};

// The installed links, or null while those parts are not built in.
extern CFrameLinks* g_pFrameLinks;
