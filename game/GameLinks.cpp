#include "game/GameLinks.h"

#include <set>
#include <string>

#include "game/app/FrameLinks.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameApp.h"
#include "game/app/GameLinks.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/hints/Person.h"
#include "game/play/HouseNumbers.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlaySigns.h"
#include "game/play/RadiusPart.h"
#include "game/play/PlayState.h"
#include "game/screens/BoxLinks.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/TellFriendState.h"
#include "game/screens/WorkingTellAFriendState.h"
#include "game/screens/TitleLinks.h"
#include "game/screens/TitleState.h"
#include "game/sim/HouseData.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/net/ZepNetGlobals.h"
#include "platform/ddraw/DirectDraw2.h"

namespace {

// A part that is not in this build: named once in the log.
void Missing(const char* sWhat) {
  static std::set<std::string> s_Logged;
  if (s_Logged.insert(sWhat).second) Utils_LogTrace("%s is not part of this build\n", sWhat);
}

class CProgramGameLinks : public CGameLinks {
 public:
  void ServerPostSetLog(CZepLog* pLog) override { ZepNet_ServerPostSetLog(pLog); }
  bool ServerPostInit() override {
    ZepNet_UseServerAddress(g_ZepInfo.GetValString("servers", nullptr, nullptr, "address", ""));
    return ZepNet_ServerPostInit();
  }
  void ServerPostTerm() override { ZepNet_ServerPostTerm(); }
  void SetupHouseData() override { HD_Setup(); }
  void InitMusicLoader() override { Missing("The music loader"); }
  void UpdateMusicLoader() override {}
  void TermMusicLoader() override {}
  bool ExistPlayState() override { return PlayState_Exist(); }
  void TermPlayState() override { PlayState_TermLive(); }
  void TermScoresServerNames() override {}
};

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
  void SetAmbientVolume(int) override { Missing("The ambient track"); }
  CCoverSpriteSet* MakeCoverSpriteSet() override {
    Missing("The map's cover sprites");
    return nullptr;
  }
  int GetQuitAnswer() override { return Boxes_GetQuitAnswer(); }
};

class CProgramLogicLinks : public CLogicLinks {
 public:
  bool IsLeftClick() override { return PlayState_IsLeftClick(); }
  bool IsRightClick() override { return PlayState_IsRightClick(); }
  bool IsKeyDown() override { return PlayState_IsKeyDown(); }
  bool IsGuiButtonClick() override { return PlayState_IsGuiButtonClick(); }
  int GetPlaySubState() override { return PlayState_GetPlaySubState(); }
  void GetCursor(int& x, int& y) override {
    x = g_xCursor;
    y = g_yCursor;
  }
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
  bool GetDemolishJobResources(CMapPlot* pPlot, int& nWorkers, int& nSeconds) override {
    return pPlot && pPlot->GetDemolishJobResources(nWorkers, nSeconds);
  }
  bool StartDemolishJob(CMapPlot* pPlot) override { return pPlot && pPlot->StartDemolishJob() != 0; }
  int GetNumAvailableWorkers() override { return g_Player.GetNumAvailableWorkers(); }
  void AddWorkers(int n) override { g_Player.AddWorkers(n); }
  bool IsWorkerTalking() override { return g_Worker.IsTalking(); }
  bool IsWorkerAppear() override { return g_Worker.IsAppear(); }
  void SetNumber(CPatNum*, int, bool) override { Missing("Pattern numbers"); }
};

// The title's neighbours. Each group is filled in by the part that owns it;
// until then the title goes without it (a still picture, no music, no birds).
class CProgramTitleLinks : public CTitleLinks {
 public:
  // The title town.
  bool InitTown() override {
    Missing("The title town");
    return false;
  }
  void TermTown() override {}
  void UpdateTown() override {}
  void DrawTown(bool) override {}
  void TownOnScreenChange() override {}
  void TownOnRestore() override {}

  // Music.
  bool PlayTitleMusic() override {
    Missing("Music");
    return false;
  }
  void StopMusicTrack(int) override {}

  // The ambient birds.
  void PlayAmbientTrack(int, int) override { Missing("The ambient track"); }
  void UpdateAmbient() override {}
  void TermAmbient() override {}

  // Tell-a-friend.
  bool TellFriendBadParams() override { return g_bTellFriendBadParams; }
  bool TellFriendReadyToSend() override { return g_bTellFriendReadyToSend; }
  int TellFriendMailsSent() override { return CWorkingTellAFriendState::m_nNumEMailsSent; }
  bool TellFriendCanceled() override { return CWorkingTellAFriendState::GetCanceled(); }
};

CProgramGameLinks s_GameLinks;
CProgramFrameLinks s_FrameLinks;
CProgramLogicLinks s_LogicLinks;
CProgramTitleLinks s_TitleLinks;

}  // namespace

void GameLinks_Install() {
  g_pGameLinks = &s_GameLinks;
  g_pFrameLinks = &s_FrameLinks;
  g_pLogicLinks = &s_LogicLinks;
  g_pTitleLinks = &s_TitleLinks;
  PlayGoals_Install();
  PlayHints_Install();
  PlaySigns_Install();
  RadiusPart_Install();
  HouseNumbers_Install();
}
