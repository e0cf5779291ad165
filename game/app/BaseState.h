// CBaseState: the base of every screen state. A state is bound to the
// archive folder named like the state ("TITLE", "PLAY", ...); its images,
// sounds and animations are loaded from that folder's "IMAGES", "SOUNDS"
// and "ANIS" sub-folders under the state's name and "_", and removed
// together by that prefix when the state ends. It loads whole-screen
// pictures from "SCREENS", runs the engine frame at the end of its update
// and takes part in screen-mode changes and surface restoration.
#pragma once

#include "lib/framework/ZepGameState.h"
#include "platform/WinTypes.h"

class CRezDir;
class CRezItm;
class CRezMgr;
class CTrov;

// State flags given to Init.
enum {
  STATE_FLAG_NOLOAD = 0x1,    // load none of the state's images, sounds, animations
  STATE_FLAG_NOREMOVE = 0x2,  // leave them loaded when the state ends
};

// The engine the game runs on (g_Trov); tests point it at an engine of
// their own.
extern CTrov* g_pTrov;
// The archives the states' folders are found in (the game's archive
// manager); tests point it at an archive of their own.
extern CRezMgr* g_pStateRezMgr;

class CBaseState : public CZepGameState {
 public:
  CBaseState();
  ~CBaseState() override;

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnUpdate() override;
  // States redraw themselves here; the base does nothing.
  virtual BOOL OnRePaint(bool bForce);

  // Each answers the number of image sets, sounds or animations loaded.
  int LoadImages();
  int LoadSounds();
  int LoadAnis();

  // The name of the state's id ("Unknown" for ids outside the table).
  const char* GetStateName() const;
  CRezDir* GetRezDir() const { return m_pRezDir; }
  const char* GetScreenName() const { return m_sScreenName; }

  // Loads the picture "SCREENS\<name>" of the state's folder into page nPage
  // (2 the back page, else the work page); bUpdate also shows the view page.
  BOOL LoadScreen(const char* sName, int nPage, bool bUpdate);
  // The item LoadScreen takes: the first of the types PCX, JPG, PNG, JP2,
  // ZIM found under "SCREENS\<name>"; null when none.
  CRezItm* FindScreenItem(const char* sName) const;

  // One engine frame: update the objects, draw fixed and dynamic objects,
  // show the frame; only while the engine is valid and may draw.
  void UpdateTrov32();
  // The developer status line ("Fps = %i", the text, six blanks).
  BOOL DrawStatusInfo(const char* sText);
  // The text DrawStatusInfo draws.
  static void FormatStatusInfo(char* sOut, size_t nSize, DWORD dwFps, const char* sText);

  // After a window/full-screen switch: re-create the state's image sets.
  BOOL OnScreenChange();
  // After lost surfaces: restore the state's image sets. Always 1.
  BOOL OnRestore();

 protected:
  CRezDir* m_pRezDir;
  char m_sScreenName[128];

 private:
  // One guard for the screen changes of all states.
  static bool s_bInScreenChange;
};
