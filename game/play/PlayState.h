// CPlayState: game state 4, the screen on which a level is played. It sets
// the level up, carries it through its sub-states from the introduction to
// the pass or fail sequence, steps every manager once a frame in a fixed
// order, keeps the level clocks, routes the mouse to the bar, the
// characters, its own buttons and the map, and takes the memory image of
// the game while play is quiet.
//
// The managers of a game are globals defined here (the town map, player,
// statistics and level manager with their own sources); the parts built in
// other folders are reached through g_PlayParts (PlayParts.h).
#pragma once

#include "game/app/BaseState.h"
#include "game/app/CommandIds.h"
#include "platform/WinTypes.h"

class CZepGuiMgr;

// Sprite ids the play state tests or removes.
enum {
  PLAYSPRITE_FLYING = 201,
  PLAYSPRITE_RESERVED = 503,
  PLAYSPRITE_POPUP_HINT = 1301,
  PLAYSPRITE_TIP_1302 = 1302,
  PLAYSPRITE_TIP_1303 = 1303,
  PLAYSPRITE_TIP_ARROW = 1305,
  PLAYSPRITE_TRUCK = 5306,
  PLAYSPRITE_DEMOLITION = 5509,
  PLAYSPRITE_EARNINGS = 6002,
  PLAYSPRITE_MAYOR = 5701,
  PLAYSPRITE_MAYOR_BUBBLE = 5703,
  PLAYSPRITE_WORKER = 5704,
  PLAYSPRITE_WORKER_BUBBLE = 5706
};

class CPlayState : public CBaseState {
 public:
  CPlayState();
  ~CPlayState() override;

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnEnter(DWORD dwPrevID) override;
  BOOL OnUpdate() override;
  BOOL OnPush(DWORD dwPushedID) override;
  BOOL OnPop(DWORD dwPoppedID) override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnChar(UINT nChar, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL OnMouseMove(UINT nFlags, int x, int y) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnLButtonUp(UINT nFlags, int x, int y) override;
  BOOL OnRButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnRePaint(bool bForce) override;

  // The saved-game body (every manager's record in order, then the play
  // state's 55-word tail) between pOut and pEnd: the end of what was
  // written, or null when a record fails or the buffer ends first. Load
  // answers null for a body that is short or damaged; the managers read so
  // far keep what they read and the caller abandons the game.
  BYTE* Save(BYTE* pOut, const BYTE* pEnd);
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd);
  // The 55-word tail alone.
  BYTE* SaveTail(BYTE* pOut, const BYTE* pEnd);
  const BYTE* LoadTail(const BYTE* pIn, const BYTE* pEnd);

  // Sub-states.
  bool SetSubState(int n);
  int GetSubState() const { return m_nSubState; }
  bool ExistSubStateDelay() const { return m_nSubStateDelayID != 0; }
  int GetSubStateDelayID() const { return m_nSubStateDelayID; }
  DWORD GetSubStateDelayTime() const { return m_dwSubStateDelayTime; }
  DWORD GetSubStateTime() const { return m_dwSubStateTime; }
  void SetSubStateDelay(int n, DWORD dwMillis);
  void SetCommandDelay(int nID, DWORD dwMillis);
  bool IsNoClicks() const { return m_bNoClicks; }
  // Whether the town takes the mouse: not while a level is set up or
  // introduced, nor while a sign stands over it.
  bool IsTownListening();
  bool IsOkToSetGameOver() const { return m_nSubState != PLAYSUB_EXITING; }
  bool IsOkToSave() const;

  CZepGuiMgr* GetZepGui();
  void DrawMainObjects();
  BOOL OnScreenChange();
  BOOL OnRestore();
  void AddCoverupSprites();
  // The level's goal picture and the city's gift picture for the signs (and
  // the bonus pictures on a bonus level), from their folders when the sets
  // do not hold them yet.
  static void LoadSignImages();
  static int GetCoverupLevel(int nLevel, int nMode);
  void ResetValuesForNewGame();
  void UpdateWindowsButtons();
  void AddSkipTutorialButton();
  void RemoveSkipTutorialButton();
  void EnableSaveButton(bool bEnable);
  void StopLoopingSounds(bool, DWORD) {}
  // Asks whether to save and leave (box 43043), or says that the game
  // cannot be saved now (box 42064) before a level has been loaded.
  void SaveGameRequest();
  // The popup hint sprite 1301: frames 0..9 follow the cursor, 99 stands
  // beside the bar; nothing while one is up or for other frames.
  bool AddPopupHintSprite(int n);
  // Nothing to update: the hints are driven by their own logics.
  void UpdatePopupHints() {}
  // Turns the music-mute radio (control 2806) off when the screen has one.
  void PopUpMusicMute();

  // The memory image (PlayStateFrame.cpp).
  bool UpdateSaveGameData(bool bStrict);
  bool UpdateSaveGameDataSpecial();
  // The player stays after a way out could not save the town: the career
  // earnings matched to the image for the write are what they were again.
  void StayInTown();
  // Whether the town can be imaged now: in play with no sign up (a sign's
  // button is not saved) and, when strict, no flying object (its landing is
  // not saved either). Talk, tip arrows, trucks and blasts are restored by
  // the load or are for the eye only.
  bool IsQuietForSave(bool bStrict) const;
  // A campaign pass the disk did not take: written again when the player
  // goes on to the next level, and told again when that fails.
  bool IsPassUnsaved() const { return m_bPassUnsaved; }

  // Popup-tip requests.
  bool RequestPopupTip(int nTip, int x, int y, int nAnchor, DWORD dwDelay);
  bool RequestPopupTip(int nTip, DWORD dwDelay);
  void SetTipRequestValues(int nTip, int x, int y, int nAnchor, DWORD dwTime);
  bool ExistTipRequest() const { return m_dwTipRequestTime != 0 || m_nTipRequestIndex > 0; }
  void UpdatePopupTip();
  void ClearTipRequest() { SetTipRequestValues(0, 0, 0, 0, 0); }

  // The developer overlays.
  void DrawFpsInfo();
  // The blitter set the developer forced (-1 none), which the overlay names.
  static int s_nForcedBlit;
  static const char* GetBlitName(int nForce);
  // The work page's depth as the overlay names it (shifts of a 16-bit layout).
  static const char* GetVideoName(int nDepth, DWORD dwRedRight, DWORD dwGreenRight, DWORD dwBlueRight,
                                  DWORD dwRedLeft, DWORD dwGreenLeft);
  static void FormatFpsInfo(char* sOut, size_t nSize, int nFps, const char* sBlit, const char* sVideo);

 private:
  // Entries of the sub-states.
  bool SetSub_Reset();
  bool SetSub_Play() { return true; }
  bool SetSub_Level_PrePass();
  bool SetSub_Level_Earnings();
  bool SetSub_Level_Pass();
  bool SetSub_Level_Fail();
  bool SetSub_Intro_Level();
  bool SetSub_Intro_Gameplay();
  bool SetSub_Intro_Go() { return SetSubState(PLAYSUB_PLAY); }
  bool SetSub_Transition();
  bool SetSub_Over_Name();
  bool SetSub_Over_Final();
  bool SetSub_Exiting() { return true; }
  void RecordPassResults();
  // Writes the profile and the passed town; tells the player at once when
  // the disk does not take them.
  void WritePass();
  // A level's end that could not be written is told at once, over the town
  // it is about: a town continued at its pass or fail tells it once its
  // first frame is shown, not over the screen it was continued from.
  void TellLevelEndNotSaved(int nErr, bool bPassed);
  void TellHeldLevelEnd();
  // Commands and keys (PlayStateCommands.cpp).
  void RePaintFirst();
  void DoPopupTip(int nCommand);
  void OnMenuButton(int nButton);
  // False for the boxes the game manager must see too.
  bool OnBoxAnswer(int nBox);
  bool OnDevKey(int nCode);
  // The keys with the developer's first modifier; false for other keys.
  bool OnDevKeyA(int nCode);
  void PlayLevelAmbience();
  void AddPlayButtons();
  void DrawAndShowFirstFrame();

  // Steps of the frame (PlayStateFrame.cpp).
  void StepManagers();
  void TestLevelComplete(bool bTalking);
  void TestLevelFailed(bool bTalking);
  void UpdatePrePassSubState();
  void UpdateEarningsSubState();
  void UpdateTransitionSubState();
  void FireDelays();

  int m_nSubState;
  int m_nSubStateDelayID;
  DWORD m_dwSubStateDelayTime;
  int m_nCommandDelayID;
  DWORD m_dwCommandDelayTime;
  int m_nClickSubState;
  int m_nClickCommand;
  int m_nClickCommandParam;
  bool m_bNoClicks;
  DWORD m_dwSubStateTime;
  DWORD m_dwTipRequestTime;
  int m_nTipRequestIndex;
  int m_nTipRequestAnchor;
  int m_nTipRequestX;
  int m_nTipRequestY;
  DWORD m_dwAutoSaveCountdown;
  // The player chose to stay in the town when the way to the next screen
  // could not save it: the transition waits (the menu's ways out ask again)
  // until the sub-state changes.
  bool m_bStayInTown;
  bool m_bPassUnsaved;
  // While a continued town is set up, the box about its level's end waits
  // for the town to show (its cause, an errno value; 0 none).
  bool m_bHoldLevelEndBox;
  int m_nHeldLevelEndErr;
  bool m_bHeldLevelEndPassed;
};

// The play globals (g_nPlayMode, g_nLevel, g_dwGameTime, g_dwLevelTime,
// g_bGameActive, g_bCheater, g_bDevMode live with the game application).
extern CPlayState* g_pPlayState;
extern int g_nPlaySubState;
extern int g_nStartLevel;
extern int g_nScore, g_nTurns, g_nMulti;
extern DWORD g_dwPlayTime;
extern DWORD g_dwLevelTimer;
extern DWORD g_dwLastTipTime;
extern int g_nAppeal;
extern bool g_bHaveLightning;
extern bool g_bLevelDone;
extern bool g_bGameOver;
extern bool g_bDoGlobeScreen;
extern bool g_bGlobeSelectLevel;
extern bool g_bReleaseDebug, g_bMorePowerups, g_bFps;
extern bool g_bOkToSave;
extern bool g_bInitSpriteForLoadGame;
extern bool g_bLeftClick, g_bRightClick, g_bKeyDown, g_bGuiButtonClick;
// g_bRawLeftClick and g_nRawLeftClickControl live with the people
// (game/hints/Person.h), who read them too.
extern bool g_bRawLeftClick;
extern int g_nRawLeftClickControl;
extern bool g_bPlayStateTerm;
extern DWORD g_dwSubStateFrameCounter;
extern int g_nNumPlays;
extern int g_nNewGiftCity;
extern int g_nAutoAdvance;
extern DWORD g_dwMusicPlayTime;

// Test hook: called with the name of each manager step of the frame, in
// the order they run ("map", "bar", "topbar", "events", "goals", "tips",
// "signs", "ambient", "player", "mayor", "worker", "radius", "gui",
// "engine"). Null in the game.
typedef void (*PlayFrameTraceFn)(const char* sStep);
extern PlayFrameTraceFn g_pPlayFrameTrace;

// The memory image and its owner: an image belongs to the game (g_sGameGuid)
// and the profile it was taken in. The image read back by a load belongs to
// the loaded game (PlayState_AdoptSaveImage). PlayState_WriteSaveImage
// images the town when play is quiet and writes it with the profile
// (PlayState_WriteProfileAndTown) only when the image belongs to the
// current game and profile; otherwise it logs why and writes nothing.
void PlayState_AdoptSaveImage();
bool PlayState_WriteSaveImage();
bool PlayState_IsSaveImageOwned();
// What the player reads goes with the town saved: the image keeps the
// career earnings of the moment it was taken, and before the profile is
// written beside an image older than the play (a way out that could not
// image the town, a lost display), the profile's earnings go back to the
// image's, to be earned again when the town is continued.
// PlayState_UndoProfileMatch puts the earnings back for a player who stays.
void PlayState_MatchProfileToImage();
void PlayState_UndoProfileMatch();
// The image and the profile written, so that the two on disk always come
// from one moment: the town is written beside its save first, then the
// profile, then the town takes the save's place. 0, or why not (an errno
// value). Throughout play the profile's career earnings on disk are held
// at those of the town on disk (CUserMgr::HoldCareerOnDisk): every other
// write of the preferences carries them, and only this pair moves them on.
int PlayState_WriteProfileAndTown();
// Play starts: the career earnings of now go with the town on disk (the
// town continued, or the one left before a new level), and the hold
// begins.
void PlayState_NoteTownOnDisk();
// Play ends: with the town unsaved, the profile's career earnings go back
// to those of the town on disk, so a later continue does not count twice
// what the town earned again; the hold ends.
void PlayState_ForgetUnsavedCareer();
