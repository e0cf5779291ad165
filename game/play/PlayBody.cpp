// The saved-game body: every manager's record in a fixed order with nothing
// between them, then the play state's tail of 55 words. All words are
// 32-bit little-endian; flags are 0 or 1 and read as set when not 0.
//
//   game clock, play time, level, cheats, game and level statistics, town
//   map, player, mayor, foreman, bottom bar, top bar, random events, goals,
//   talk, tips, signs (nothing), ambient sound, mail, appeal radius, tail.
//
// Every record is read inside the end of the buffer; a short or damaged body
// fails the load and the game on disk is not touched.
#include "game/play/PlayBody.h"

#include <cstring>

#include "game/app/CheatMgr.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/SaveGame.h"
#include "game/hints/Person.h"
#include "game/hints/TalkMgr.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/play/PlayTutorial.h"
#include "game/play/TopBar.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GameStats.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/sim/SimRecord.h"
#include "lib/gui/ZepGuiMgr.h"

namespace {

// The bar: 42 words, one more while a menu is open (its type, word 17).
const int kBarBytes = 168;
const int kBarMenuTypeOffset = 64;

bool Room(const BYTE* p, const BYTE* pEnd, long n) { return p && pEnd && pEnd - p >= n; }

BYTE* PutWord(BYTE* p, const BYTE* pEnd, int32_t v) { return Room(p, pEnd, 4) ? SimRecord_PutInt(p, v) : nullptr; }
BYTE* PutDword(BYTE* p, const BYTE* pEnd, DWORD v) { return PutWord(p, pEnd, static_cast<int32_t>(v)); }

// The empty record of a part the program runs without; loading such a part's
// record accepts only the empty one, since nothing could restore another.
BYTE* SaveEmpty(BYTE* p, const BYTE* pEnd, int nBytes) {
  if (!Room(p, pEnd, nBytes)) return nullptr;
  memset(p, 0, nBytes);
  return p + nBytes;
}

const BYTE* LoadEmpty(const BYTE* p, const BYTE* pEnd, int nBytes, const char* sPart) {
  if (!Room(p, pEnd, nBytes)) return nullptr;
  for (int i = 0; i < nBytes; i++)
    if (p[i] != 0) {
      Utils_LogTrace("CPlayState::Load() - %s is missing from this program; its saved record cannot be restored\n",
                     sPart);
      return nullptr;
    }
  return p + nBytes;
}

template <class Part>
BYTE* SavePart(Part* pPart, BYTE* p, const BYTE* pEnd, int nEmpty) {
  return pPart ? pPart->Save(p, pEnd) : SaveEmpty(p, pEnd, nEmpty);
}

template <class Part>
const BYTE* LoadPart(Part* pPart, const BYTE* p, const BYTE* pEnd, int nEmpty, const char* sPart) {
  return pPart ? pPart->Load(p, pEnd) : LoadEmpty(p, pEnd, nEmpty, sPart);
}

BYTE* SaveBar(BYTE* p, const BYTE* pEnd) {
  if (!Room(p, pEnd, kBarBytes + 4)) return nullptr;
  return g_Bar.Save(p);
}

const BYTE* LoadBar(const BYTE* p, const BYTE* pEnd) {
  if (!Room(p, pEnd, kBarBytes)) return nullptr;
  int32_t nMenu = 0;
  SimRecord_GetInt(p + kBarMenuTypeOffset, nMenu);
  if (nMenu != 0 && !Room(p, pEnd, kBarBytes + 4)) return nullptr;
  const BYTE* pNext = g_Bar.Load(p);
  // The bar's record is as long as it says; anything else is a damaged body.
  if (pNext && pNext - p != kBarBytes + (nMenu != 0 ? 4 : 0)) return nullptr;
  return pNext;
}

}  // namespace

// ---------------------------------------------------------------------------
// The body

BYTE* CPlayState::Save(BYTE* p, const BYTE* pEnd) {
  if (!p || !pEnd) return nullptr;
  p = PutDword(p, pEnd, g_dwGameTime);
  p = PutDword(p, pEnd, g_dwPlayTime);
  if (p) p = g_LevelMgr.Save(p, pEnd);
  if (Room(p, pEnd, 4)) p = g_CheatMgr.Save(p); else p = nullptr;
  if (p) p = g_GameStats.Save(p, pEnd);
  if (p) p = g_LevelStats.Save(p, pEnd);
  if (p) p = g_MapMgr.Save(p, pEnd);
  if (p) p = g_Player.Save(p, pEnd);
  if (p) p = g_Person.Save(p, pEnd);
  if (p) p = g_Worker.Save(p, pEnd);
  if (p) p = SaveBar(p, pEnd);
  if (Room(p, pEnd, 4)) p = g_TopBar.Save(p); else p = nullptr;
  if (Room(p, pEnd, 4 * EVENT_RECORD_WORDS)) p = g_EventMgr.Save(p); else p = nullptr;
  if (p) p = g_GoalMgr.Save(p, pEnd);
  if (p) p = g_TalkMgr.Save(p, pEnd);
  // A lesson's marks and arrows go with the tips' counters.
  if (p && g_PlayParts.pTips) Tutorial_KeepLessonState(g_TipMgr);
  if (p) p = g_TipMgr.Save(p, pEnd);
  // The signs keep nothing in the saved game.
  if (p) p = SavePart(g_PlayParts.pAmbient, p, pEnd, PLAYBODY_AMBIENT_BYTES);
  if (p) p = SavePart(g_PlayParts.pMail, p, pEnd, PLAYBODY_MAIL_EMPTY_BYTES);
  if (p) p = SavePart(g_PlayParts.pRadius, p, pEnd, PLAYBODY_RADIUS_EMPTY_BYTES);
  if (!p) {
    Utils_LogTrace("CPlayState::Save() - a record could not be written\n");
    return nullptr;
  }
  return SaveTail(p, pEnd);
}

const BYTE* CPlayState::Load(const BYTE* p, const BYTE* pEnd) {
  if (!Room(p, pEnd, 8)) return nullptr;
  p = SimRecord_GetDword(p, g_dwGameTime);
  p = SimRecord_GetDword(p, g_dwPlayTime);
  const char* sFailed = nullptr;
  auto Step = [&](const BYTE* pNext, const char* sRecord) {
    if (!pNext && !sFailed) sFailed = sRecord;
    return pNext;
  };
  p = Step(g_LevelMgr.Load(p, pEnd), "level");
  if (p) p = Step(Room(p, pEnd, 4) ? g_CheatMgr.Load(p) : nullptr, "cheats");
  if (p) p = Step(g_GameStats.Load(p, pEnd), "game statistics");
  if (p) p = Step(g_LevelStats.Load(p, pEnd), "level statistics");
  if (p) p = Step(g_MapMgr.Load(p, pEnd), "town map");
  if (p) p = Step(g_Player.Load(p, pEnd), "player");
  if (p) p = Step(g_Person.Load(p, pEnd), "mayor");
  if (p) p = Step(g_Worker.Load(p, pEnd), "foreman");
  if (p) p = Step(LoadBar(p, pEnd), "bottom bar");
  if (p) p = Step(Room(p, pEnd, 4) ? g_TopBar.Load(p) : nullptr, "top bar");
  if (p) p = Step(Room(p, pEnd, 4 * EVENT_RECORD_WORDS) ? g_EventMgr.Load(p) : nullptr, "random events");
  if (p) {
    g_GoalMgr.Term();
    p = Step(g_GoalMgr.Load(p, pEnd), "goals");
  }
  if (p) {
    // The talk groups of the loaded level must exist before their places are
    // read (a program without the talk part saved the manager as it stood).
    if (g_PlayParts.pTalk)
      g_PlayParts.pTalk->Init(g_LevelMgr.GetLevel(), g_LevelMgr.GetHoodID(), g_LevelMgr.GetPersonID());
    p = Step(g_TalkMgr.Load(p, pEnd), "talk");
  }
  if (p) p = Step(g_TipMgr.Load(p, pEnd), "tips");
  if (p) p = Step(LoadPart(g_PlayParts.pAmbient, p, pEnd, PLAYBODY_AMBIENT_BYTES, "The ambient sound"), "ambient sound");
  if (p) p = Step(LoadPart(g_PlayParts.pMail, p, pEnd, PLAYBODY_MAIL_EMPTY_BYTES, "The mail"), "mail");
  if (p) p = Step(LoadPart(g_PlayParts.pRadius, p, pEnd, PLAYBODY_RADIUS_EMPTY_BYTES, "The appeal radius"), "radius");
  if (p) p = Step(LoadTail(p, pEnd), "tail");
  if (!p) {
    Utils_LogTrace("CPlayState::Load() - the saved game's %s record is damaged or short\n", sFailed ? sFailed : "?");
    return nullptr;
  }
  // The bar's record comes before the level number: its menu and sprites
  // were made for whatever level was current then, so again for the saved
  // one (a blueprint's lock and the Workshop's offers are the level's).
  if (g_Bar.GetCurMenuType() != 0) g_Bar.SetMenu(g_Bar.GetCurMenuType(), false);
  // A lesson left mid-way: its marks on the menu's buttons and its arrows.
  if (g_PlayParts.pTips) Tutorial_RestoreLessonState(g_TipMgr);
  g_TopBar.AddSprites();
  LoadSignImages();
  GetZepGui()->Update();
  g_bOkToSave = true;
  return p;
}

// ---------------------------------------------------------------------------
// The tail

BYTE* CPlayState::SaveTail(BYTE* p, const BYTE* pEnd) {
  if (!Room(p, pEnd, PLAYBODY_TAIL_BYTES)) return nullptr;
  const int32_t aryHead[] = {g_nLevel, g_nScore, g_nTurns, g_nStartLevel, g_nMulti, (int32_t)g_dwLastTipTime,
                             g_bCheater, g_bDevMode, g_bGameOver, g_bGameActive, g_bLeftClick, g_bRightClick,
                             g_bKeyDown, g_bLevelDone, (int32_t)g_dwIgnoreClickTime, g_bMorePowerups,
                             g_bGlobeSelectLevel, g_bDoGlobeScreen,
                             (int32_t)(uint32_t)((uint64_t)g_int64GameStartTime & 0xFFFFFFFFu),
                             (int32_t)(uint32_t)((uint64_t)g_int64GameStartTime >> 32)};
  for (int32_t v : aryHead) p = SimRecord_PutInt(p, v);
  memcpy(p, g_sGameGuid, 64);
  p += 64;
  const int32_t aryRest[] = {(int32_t)g_dwLevelTimer, (int32_t)g_dwLevelTime, g_nMusicTrack, g_nAppeal,
                             g_bHaveLightning, m_nSubState, (int32_t)m_dwSubStateTime, m_nSubStateDelayID,
                             (int32_t)m_dwSubStateDelayTime, m_nCommandDelayID, (int32_t)m_dwCommandDelayTime,
                             m_nClickSubState, m_nClickCommand, m_nClickCommandParam, (int32_t)m_dwTipRequestTime,
                             m_nTipRequestIndex, m_nTipRequestAnchor, m_nTipRequestX, m_nTipRequestY};
  for (int32_t v : aryRest) p = SimRecord_PutInt(p, v);
  return p;
}

const BYTE* CPlayState::LoadTail(const BYTE* p, const BYTE* pEnd) {
  if (!Room(p, pEnd, PLAYBODY_TAIL_BYTES)) return nullptr;
  // The sub-state is entered again after the load and the level numbers
  // choose the level's files: both must be ones the game knows.
  int32_t nLevel = 0, nStartLevel = 0, nSubState = 0;
  SimRecord_GetInt(p, nLevel);
  SimRecord_GetInt(p + 12, nStartLevel);
  SimRecord_GetInt(p + 41 * 4, nSubState);
  const bool bKnownSub = (nSubState >= PLAYSUB_RESET && nSubState <= PLAYSUB_OVER_FINAL && nSubState != 3 &&
                          nSubState != 4) ||
                         nSubState == PLAYSUB_EXITING;
  if (nLevel < 1 || nLevel > 999 || nStartLevel < 0 || nStartLevel > 999 || !bKnownSub) {
    Utils_LogTrace("CPlayState::Load() - level %d, start level %d or sub-state %d out of range\n", nLevel,
                   nStartLevel, nSubState);
    return nullptr;
  }
  int32_t nWord = 0;
  p = SimRecord_GetInt(p, g_nLevel);
  p = SimRecord_GetInt(p, g_nScore);
  p = SimRecord_GetInt(p, g_nTurns);
  p = SimRecord_GetInt(p, g_nStartLevel);
  p = SimRecord_GetInt(p, g_nMulti);
  p = SimRecord_GetDword(p, g_dwLastTipTime);
  p = SimRecord_GetBool(p, g_bCheater);
  p = SimRecord_GetBool(p, g_bDevMode);
  p = SimRecord_GetBool(p, g_bGameOver);
  p = SimRecord_GetBool(p, g_bGameActive);
  p = SimRecord_GetBool(p, g_bLeftClick);
  p = SimRecord_GetBool(p, g_bRightClick);
  p = SimRecord_GetBool(p, g_bKeyDown);
  p = SimRecord_GetBool(p, g_bLevelDone);
  p = SimRecord_GetDword(p, g_dwIgnoreClickTime);
  p = SimRecord_GetBool(p, g_bMorePowerups);
  p = SimRecord_GetBool(p, g_bGlobeSelectLevel);
  p = SimRecord_GetBool(p, g_bDoGlobeScreen);
  DWORD dwLow = 0, dwHigh = 0;
  p = SimRecord_GetDword(p, dwLow);
  p = SimRecord_GetDword(p, dwHigh);
  g_int64GameStartTime = (int64_t)(((uint64_t)dwHigh << 32) | dwLow);
  memcpy(g_sGameGuid, p, 64);
  g_sGameGuid[63] = 0;
  p += 64;
  p = SimRecord_GetDword(p, g_dwLevelTimer);
  p = SimRecord_GetDword(p, g_dwLevelTime);
  p = SimRecord_GetInt(p, nWord);  // the music track: the level's city chooses it again
  p = SimRecord_GetInt(p, g_nAppeal);
  p = SimRecord_GetBool(p, g_bHaveLightning);
  p = SimRecord_GetInt(p, m_nSubState);
  g_nPlaySubState = m_nSubState;
  p = SimRecord_GetDword(p, m_dwSubStateTime);
  p = SimRecord_GetInt(p, m_nSubStateDelayID);
  p = SimRecord_GetDword(p, m_dwSubStateDelayTime);
  p = SimRecord_GetInt(p, m_nCommandDelayID);
  p = SimRecord_GetDword(p, m_dwCommandDelayTime);
  p = SimRecord_GetInt(p, m_nClickSubState);
  p = SimRecord_GetInt(p, m_nClickCommand);
  p = SimRecord_GetInt(p, m_nClickCommandParam);
  p = SimRecord_GetDword(p, m_dwTipRequestTime);
  p = SimRecord_GetInt(p, m_nTipRequestIndex);
  p = SimRecord_GetInt(p, m_nTipRequestAnchor);
  p = SimRecord_GetInt(p, m_nTipRequestX);
  p = SimRecord_GetInt(p, m_nTipRequestY);
  return p;
}

// ---------------------------------------------------------------------------
// The game manager's view of the body

namespace {

class CPlayBody : public CSaveGameBody, public CSaveBodyPart {
 public:
  BYTE* Save(BYTE* pBuffer, DWORD nCapacity) override {
    if (!g_pPlayState || !pBuffer) return nullptr;
    return g_pPlayState->Save(pBuffer, pBuffer + nCapacity);
  }
  int WriteOnLeaving(bool bTakeImage) override {
    if (!g_pPlayState || g_bGameOver) return 0;
    // The town as the player leaves it, whatever flies over it.
    if (bTakeImage) g_pPlayState->UpdateSaveGameData(false);
    return PlayState_WriteProfileAndTown();
  }
  void OnStayInTown() override {
    if (g_pPlayState) g_pPlayState->StayInTown();
  }
  bool Load(const BYTE* pData, DWORD nSize) override {
    if (!g_pPlayState || !pData) return false;
    if (!g_pPlayState->Load(pData, pData + nSize)) return false;
    // The trucks on their way to a job are sprites, which the saved game
    // does not hold: they set out again, or the job would wait forever.
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(i);
      if (pPlot && pPlot->IsJobInProgress() && !pPlot->IsJobStarted()) pPlot->DoHardhatDriveAniForJob();
    }
    return true;
  }
};

CPlayBody s_Body;

}  // namespace

void PlayBody_Install() {
  if (!g_pSaveGameBody) g_pSaveGameBody = &s_Body;
  if (!g_PlayParts.pBody) g_PlayParts.pBody = &s_Body;
}

void PlayBody_Uninstall() {
  if (g_pSaveGameBody == &s_Body) g_pSaveGameBody = nullptr;
  if (g_PlayParts.pBody == &s_Body) g_PlayParts.pBody = nullptr;
}

CSaveGameBody* PlayBody_GetWriter() { return &s_Body; }
