// CGameMgr: the game manager. Init brings every service of the game up in a
// fixed order (data folder, log, archives, information files, language,
// build parameters, text, network, options, profiles, engine, decoders,
// logics, states, global resources); Term releases them again, once per
// process. The frame, input and command table of the manager hand each call
// to the current state.
#pragma once

#include "game/app/CommandIds.h"
#include "game/app/GameTrace.h"
#include "lib/framework/ZepGameMgr.h"
#include "platform/WinTypes.h"

class CCoverSpriteSet;
class CDirectSurfCustomImageDecoderBase;
class CSoundDecoderBase;
class CZepTranslateCharsToUniCode;

class CGameMgr : public CZepGameMgr {
 public:
  CGameMgr();
  ~CGameMgr() override;

  // Init's answer when the player or the system ended the game while it
  // started (the framework then shuts it down).
  BOOL StopStarting();
  BOOL Init(CZepGameWnd* pWnd, const char* path) override;
  void Term() override;
  void Clear() override;
  BOOL OnUpdate() override;
  BOOL OnInactiveUpdate() override;
  BOOL OnCommand(UINT notifyCode, UINT id, LPARAM lParam) override;
  BOOL OnPaint() override;
  BOOL OnMouseMove(UINT flags, int x, int y) override;
  BOOL OnLButtonDown(UINT flags, int x, int y) override;
  BOOL OnRButtonDown(UINT flags, int x, int y) override;
  BOOL OnLButtonUp(UINT flags, int x, int y) override;
  BOOL OnRButtonUp(UINT flags, int x, int y) override;
  BOOL OnKeyDown(UINT key, LPARAM lParam) override;
  BOOL OnChar(UINT character, LPARAM lParam) override;
  BOOL OnImeChar(UINT character, LPARAM lParam) override;
  BOOL OnUniChar(UINT character, LPARAM lParam) override;
  BOOL OnImeComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) override;
  BOOL OnImeStartComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) override;
  BOOL OnImeEndComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) override;

  // The menus need no updating on this platform.
  void UpdateMenus() {}

  // Display and audio (GameMgrFrame.cpp). The engine calls the restoration
  // handler after the display surfaces were lost.
  static int RestorationHandler();
  // Toggles between window and full screen and rebuilds what depends on it.
  BOOL OnScreenChange();
  // A change of the desktop while windowed.
  BOOL OnDisplayChange();
  // Both clamped to 0..100: effects the master volume, music the volume of
  // music and ambience.
  void UpdateAudioVolumes(int nEffects, int nMusic);
  // The map cover sprites of a level (0: the title's cut-outs, below 0:
  // none).
  void CreateCoverSpritesForLevel(int nLevel);
  void ReCreateCoverSpriteImages();
  void RestoreCoverSpriteImages();
  // Deletes the cover sprite set and its images (shutdown).
  void DeleteCoverSprites();
  int SendSystemInfo(int nFlag) { return nFlag; }
  // Re-enables a restoration handler that turned itself off (tests).
  static void ResetRestorationForTests();

  // Saved games (the container of SaveGame.h): 1 on success.
  BOOL SaveGameDataToMemory();
  BOOL SaveGameDataToFile();
  BOOL SaveGame();
  BOOL LoadGame();
  BOOL ExistValidSaveFile(int nMode);
  BOOL DeleteSaveFile(int nMode);
  // Window title from "GAME_TITLE"; on the title screen also rebuilds it.
  void PerformVersionAdjustments();
  // The title PerformVersionAdjustments gives the window.
  const char* GetWindowTitle() const { return m_sWindowTitle; }

  // Steps of Init, in their order; each answers false when start-up stops.
  // 7-8: the main archive (read whole) and the optional ones.
  bool OpenArchives();
  // 10-16: information files, language texts, text check, build parameters.
  // False when the game was closed meanwhile.
  bool LoadInfoFiles();
  // 17-18: channel id and the version texts.
  void BuildVersionStrings();
  // 25: the window mode against the desktop height.
  bool CheckDisplay();
  // 26-28: the engine with the fallbacks of the display; its set-up.
  bool StartEngine();

  bool IsMuteSound() const { return m_bMuteSound; }
  bool IsStartFullScreen() const { return m_bStartFullScreen != 0; }
  unsigned GetDesktopWidth() const { return m_nDesktopWidth; }
  int GetDesktopHeight() const { return m_nDesktopHeight; }

  // The one-shot guard of Term is per process; tests that start the game
  // several times in one process re-arm it.
  static void ResetTermOnceForTests();
  // The display's connection is gone: the last memory image of play and the
  // preferences go to their files (file work only), before the process ends
  // with the status answered: GAME_EXIT_TOWN_NOT_SAVED when the town could
  // not be written (or play was left unsaved before), else
  // GAME_EXIT_DISPLAY_LOST.
  static int OnDisplayLost();

 protected:
  // The display: the desktop size and the engine start. Tests replace them
  // with a display that refuses modes.
  virtual void ReadDesktopSize(unsigned* pWidth, int* pHeight);
  virtual BOOL InitTrov(int nDepth, DWORD dwFlags);
  // A system box with texts by key (text, caption "GAME_TITLE").
  virtual int ShowZifMessageBox(const char* pTextKey, UINT flags);

  bool m_bMuteSound;
  int m_nNumRuns;
  int m_nNumScoreSubmits;
  int m_bStartFullScreen;
  unsigned m_nDesktopWidth;
  int m_nDesktopHeight;
  int m_aryLastLevel[2];
  int m_aryMaxLevel[2];
  int m_aryModeRuns[2];
  char m_sWindowTitle[100];

 private:
  void LoadGlobalResources();
  void SetupSounds();
  void TermResourcesAndEngine();
};

extern CGameMgr g_GameMgr;

// The data folder, the options file name, logging and the clock at start.
extern bool g_bEnableLogging;
extern DWORD g_dwClockTime;
extern int g_nWindowsVersion;
extern bool g_bLanguageIsEnglish;
extern char g_sImageGridServerBase[1024];
extern CZepTranslateCharsToUniCode* g_pTranslateInput;
extern CSoundDecoderBase* g_pOggVorbisDecoder;
extern CDirectSurfCustomImageDecoderBase* g_pZepZimDirectSurfCustomImageDecoder;
// The cover sprite set and its level (-1: none).
extern CCoverSpriteSet* g_pCoverSpriteSet;
extern int g_nCoverSpriteLevel;

// The frame's clocks (ms): the game-time step (at most 100) and the game
// clock; the tick count at the last frame and the real time between the
// last two frames (not capped).
extern DWORD g_dwClockDeltaTime;
// The mouse in the window's content coordinates, sampled each frame.
extern int g_xCursor;
extern int g_yCursor;
// Developer total pause: while set with developer mode on, frames do nothing.
extern bool g_bTotalPause;
// Set while the restoration handler runs, and while the screen switches.
extern bool g_bRestoring;
extern bool g_bScreenChanging;
// Text key of the error box of command 42077.
extern char g_sZifMsgID[256];
// Text key of the quit question during play.
extern char g_sQuitConfirmationPlayZifID[256];
