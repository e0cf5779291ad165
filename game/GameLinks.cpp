/*
 * Gives the framework's link interfaces their program-wide answers: each class overrides its
 * interface by forwarding to the free functions and globals of the screens, play, hints and sim
 * parts. One instance of each class lives at file scope for the whole run. GameLinks_Install
 * points the global link pointers at those instances and runs the install functions of the play
 * parts. Game_RegisterParts registers the screens, logics, bar menus and effects in a fixed order.
 * It calls GameLinks_Install part-way through, after the play state and sign logics register and
 * before the events part, top bar and bar menus.
 */
#include "game/GameLinks.h"


#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameLinks.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/hints/AmbientMgr.h"
#include "game/hints/Effects.h"
#include "game/hints/Music.h"
#include "game/hints/PatNum.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/Spotlights.h"
#include "game/hints/TipMgr.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/HouseNumbers.h"
#include "game/play/PlayAmbientPart.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlaySigns.h"
#include "game/play/PlaySounds.h"
#include "game/play/PlayState.h"
#include "game/play/RadiusPart.h"
#include "game/play/SpriteSet.h"
#include "game/play/TopBar.h"
#include "game/screens/BoxLinks.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/GlobeState.h"
#include "game/screens/MailState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/PopupTipState.h"
#include "game/screens/ScoresState.h"
#include "game/screens/Screens.h"
#include "game/screens/TellFriendState.h"
#include "game/screens/TitleLinks.h"
#include "game/screens/TitleState.h"
#include "game/screens/TitleTown.h"
#include "game/screens/WorkingTellAFriendState.h"
#include "game/sim/GoalBase.h"
#include "game/sim/HouseData.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/ModeMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "lib/net/ZepNetGlobals.h"
#include "platform/ddraw/DirectDraw2.h"

namespace {

// Server posting, house data, the music loader and the live play state, each forwarded one-to-one.
class CProgramGameLinks : public CGameLinks {
 public:
  void ServerPostSetLog(CZepLog* pLog) override { ZepNet_ServerPostSetLog(pLog); }
  // The address and the four server names go to the net library before ZepNet_ServerPostInit runs,
  // and that call's result is the answer.
  bool ServerPostInit() override {
    // The servers of the game's exchanges (boards, tell-a-friend, e-mail
    // capture) are the score server's names; other addresses (the
    // more-games page) go where they name.
    ZepNet_UseServerAddress(g_ZepInfo.GetValString("servers", nullptr, nullptr, "address", ""),
                            {g_sHighScoreServerBase, g_sImageGridServerBase,
                             CWorkingTellAFriendState::GetServerSuffix(), g_sEmailServer});
    return ZepNet_ServerPostInit();
  }
  void ServerPostTerm() override { ZepNet_ServerPostTerm(); }
  void SetupHouseData() override { HD_Setup(); }
  void InitMusicLoader() override { g_MusicLoader.Init(); }
  void UpdateMusicLoader() override { g_MusicLoader.Update(); }
  void TermMusicLoader() override { g_MusicLoader.Term(); }
  bool ExistPlayState() override { return PlayState_Exist(); }
  void TermPlayState() override { PlayState_TermLive(); }
  void TermScoresServerNames() override {}
};

// Message boxes, dialogs and screen-change calls for the game frame; the Boxes_ and Dlg_ functions
// do the work, and SetGlobeSelectLevel only stores into g_bGlobeSelectLevel.
class CProgramFrameLinks : public CFrameLinks {
 public:
  void DoZifBox(int nBoxID, const char* sHeader, const char* sBodyKey, int nButton1, int nButton2) override {
    Boxes_DoZifBox(nBoxID, sHeader, sBodyKey, nButton1, nButton2);
  }
  void DoBox(int nBoxID, const char* sHeader, int nStringNumber, int nButton1, int nButton2) override {
    Boxes_DoBox(nBoxID, sHeader, nStringNumber, nButton1, nButton2);
  }
  int GetBoxButtonPressed() override { return Boxes_GetButtonPressed(); }
  void DoZifMessage(const char* sKey, bool bFlag, int nBoxID) override { Dlg_DoZifMessage(sKey, bFlag, nBoxID); }
  void DoAbout() override { Dlg_DoAbout(); }
  void DoOptions(bool bDarken) override { Boxes_DoOptions(bDarken); }
  void DoNetCheck(const char* sUrl) override { Dlg_DoNetCheck(sUrl); }
  void OnNetCheckExit(LPARAM nResult) override { Dlg_OnNetCheckExit(nResult); }
  void OnNoNetExit(LPARAM nResult) override { Dlg_OnNoNetExit(nResult); }
  void DoEmailCapture() override { Dlg_DoEmailCapture(); }
  void OnEmailCaptureExit(LPARAM nResult) override { Dlg_OnEmailCaptureExit(nResult); }
  void SetGlobeSelectLevel(bool bSelect) override { g_bGlobeSelectLevel = bSelect; }
  BOOL PlayStateOnScreenChange(CZepGameState* pState) override { return PlayState_OnScreenChange(pState); }
  BOOL TitleStateOnScreenChange(CZepGameState* pState) override { return Title_OnScreenChange(pState); }
  void RestoreMessageBoxDrawStatics() override { Boxes_RestoreDrawStatics(); }
  void MessageBoxDrawStaticsOnScreenChange() override { Boxes_OnScreenChange(); }
  void SetAmbientVolume(int nVolume) override { g_AmbientMgr.SetVolume(nVolume); }
  CCoverSpriteSet* MakeCoverSpriteSet() override { return SpriteSet_MakeCoverSet(); }
  int GetQuitAnswer() override { return Boxes_GetQuitAnswer(); }
};

// Input and world queries for the generic sprite logics.
class CProgramLogicLinks : public CLogicLinks {
 public:
  bool IsLeftClick() override { return PlayState_IsLeftClick(); }
  bool IsRightClick() override { return PlayState_IsRightClick(); }
  bool IsKeyDown() override { return PlayState_IsKeyDown(); }
  bool IsGuiButtonClick() override { return PlayState_IsGuiButtonClick(); }
  int GetPlaySubState() override { return PlayState_GetPlaySubState(); }
  // The game's own cursor position, as held in g_xCursor and g_yCursor.
  void GetCursor(int& x, int& y) override {
    x = g_xCursor;
    y = g_yCursor;
  }
  // The point starts at 0, 0, so that is what comes back if GetCursorPos writes nothing.
  void GetMouse(int& x, int& y) override {
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    x = pt.x;
    y = pt.y;
  }
  HWND GetGameWindow() override { return g_hWnd; }
  CMapPlot* GetRandomPlotEx(int nState, int nOwner, int nHouseType) override {
    return g_MapMgr.GetRandomPlotEx(nState, nOwner, nHouseType);
  }
  // A null plot answers false and leaves nWorkers and nSeconds as the caller set them.
  bool GetDemolishJobResources(CMapPlot* pPlot, int& nWorkers, int& nSeconds) override {
    return pPlot && pPlot->GetDemolishJobResources(nWorkers, nSeconds);
  }
  // Turns the plot's non-zero result into true; a null plot answers false without starting
  // anything.
  bool StartDemolishJob(CMapPlot* pPlot) override { return pPlot && pPlot->StartDemolishJob() != 0; }
  int GetNumAvailableWorkers() override { return g_Player.GetNumAvailableWorkers(); }
  void AddWorkers(int n) override { g_Player.AddWorkers(n); }
  bool IsWorkerTalking() override { return g_Worker.IsTalking(); }
  bool IsWorkerAppear() override { return g_Worker.IsAppear(); }
  // A null number display is ignored.
  void SetNumber(CPatNum* pNumber, int nValue, bool bForce) override {
    if (pNumber) pNumber->SetNumber(nValue, bForce);
  }
};

// The title's neighbours. Each group is filled in by the part that owns it;
// until then the title goes without it (a still picture, no music, no birds).
class CProgramTitleLinks : public CTitleLinks {
 public:
  // The title town.
  bool InitTown() override { return TitleTown_Init(); }
  void TermTown() override { TitleTown_Term(); }
  void UpdateTown() override { TitleTown_Update(); }
  void DrawTown(bool bForce) override { TitleTown_Draw(bForce); }
  void TownOnScreenChange() override { TitleTown_OnScreenChange(); }
  void TownOnRestore() override { TitleTown_OnRestore(); }

  // Music: the title track starts again from silence, no longer on its way
  // out.
  bool PlayTitleMusic() override {
    // Every step after the sound lookup runs even with no engine or no MUSIC_TITLE sound, and the
    // answer is true in all cases.
    CSoundMgr* pSounds = g_pTrov ? g_pTrov->GetSoundMgr() : nullptr;
    if (CSound* pTitle = pSounds ? pSounds->GetSound("MUSIC_TITLE") : nullptr) {
      pTitle->FadeBufVolume(0, 0, 1);
      pTitle->StopBuf();
    }
    g_MusicLoader.RemoveMusicFromUnloadQueue("MUSIC_TITLE");
    Sounds_MusicTrack(0, 0);
    return true;
  }
  // Fades of zero or less become 0 before the DWORD cast, so -250 gives 0 instead of wrapping to a
  // huge fade.
  void StopMusicTrack(int nFadeMs) override { Sounds_StopMusicTrack(nFadeMs > 0 ? DWORD(nFadeMs) : 0); }

  // The ambient birds: the title starts the track with the music volume.
  void PlayAmbientTrack(int nTrack, int nFadeMs) override {
    const char* sPath = nullptr;
    const char* sName = nullptr;
    // An unknown track does nothing. Otherwise every call initialises the ambient manager with
    // g_nMusicVolume before the track plays, and the fade gets the same clamp as in
    // StopMusicTrack.
    if (!Ambient_GetTrack(nTrack, &sPath, &sName)) return;
    g_AmbientMgr.Init(g_nMusicVolume);
    g_AmbientMgr.PlayAmbientTrack(sPath, sName, nFadeMs > 0 ? (DWORD)nFadeMs : 0);
  }
  void UpdateAmbient() override { g_AmbientMgr.Update(); }
  void TermAmbient() override { g_AmbientMgr.Term(); }

  // Tell-a-friend.
  bool TellFriendBadParams() override { return g_bTellFriendBadParams; }
  bool TellFriendReadyToSend() override { return g_bTellFriendReadyToSend; }
  // Read straight from CWorkingTellAFriendState's static count and the two globals; nothing here
  // changes them.
  int TellFriendMailsSent() override { return CWorkingTellAFriendState::m_nNumEMailsSent; }
  bool TellFriendCanceled() override { return CWorkingTellAFriendState::GetCanceled(); }
};

// The globe's spotlights and music.
class CProgramGlobeShowLinks : public CGlobeShowLinks {
 public:
  // The :: picks the free function over this member of the same name; the scores links reach the
  // same function.
  void AddSpotlights(int nCount) override { ::AddSpotlights(nCount); }
  void MusicTrack(int nTrack, DWORD dwFadeMs) override { Sounds_MusicTrack(nTrack, dwFadeMs); }
  // Stops the MUSIC_GLOBE buffer first, so the unload-if-not-playing call that follows sees it
  // stopped; the unload is asked for even with no engine or no sound.
  void StopGlobeMusic() override {
    CSoundMgr* pSounds = g_pTrov ? g_pTrov->GetSoundMgr() : nullptr;
    if (CSound* pGlobe = pSounds ? pSounds->GetSound("MUSIC_GLOBE") : nullptr) pGlobe->StopBuf();
    g_MusicLoader.UnloadMusicIfNotPlaying("MUSIC_GLOBE");
  }
};

// The scores screen's spotlights.
class CProgramScoresShowLinks : public CScoresShowLinks {
 public:
  void AddSpotlights(int nCount) override { ::AddSpotlights(nCount); }
};

// File-scope instances, so the pointers set by GameLinks_Install stay valid for the whole program.
CProgramGameLinks s_ProgramGameLinks;
CProgramFrameLinks s_ProgramFrameLinks;
CProgramLogicLinks s_ProgramLogicLinks;
CProgramTitleLinks s_ProgramTitleLinks;
CProgramGlobeShowLinks s_ProgramGlobeShowLinks;
CProgramScoresShowLinks s_ProgramScoresShowLinks;

}  // namespace

// The four core links are set before the play parts install, and the globe and scores links after
// them.
void GameLinks_Install() {
  g_pGameLinks = &s_ProgramGameLinks;
  g_pFrameLinks = &s_ProgramFrameLinks;
  g_pLogicLinks = &s_ProgramLogicLinks;
  g_pTitleLinks = &s_ProgramTitleLinks;
  PlayGoals_Install();
  PlayHints_Install();
  PlaySigns_Install();
  RadiusPart_Install();
  HouseNumbers_Install();
  Ambient_InstallPlayPart();
  Mail_InstallPlayPart();
  PlaySounds_Install();
  g_pGlobeShowLinks = &s_ProgramGlobeShowLinks;
  g_pScoresShowLinks = &s_ProgramScoresShowLinks;
}

// Screens_Register runs first and SpotlightLogic_Register last. GameLinks_Install, called from the
// middle, sets the link globals, so the registrars listed before it run while g_pGameLinks and the
// others still hold whatever they held before.
void Game_RegisterParts() {
  Screens_Register();
  PlotLogics_Install();
  PersonLogics_Register();
  TipArrowLogic_Register();
  GoalLogics_Install();
  Bar_InstallLogics();
  Bar_RegisterPlayPart();
  PlayState_Register();
  SignLogics_Register();
  GameLinks_Install();
  Events_RegisterPlayPart();
  TopBar_Install();
  BarMenuBuilding_Register();
  BarMenuOffer_Register();
  BarMenu_RegisterPlotMenus();
  BarMenuRes_Register();
  ModeLogics_Install();
  Effects_Register();
  PopupTip_Register();
  Mail_Register();
  SpotlightLogic_Register();
}
