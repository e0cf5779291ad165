// What the fuzz targets over the town share: the game's engine without a
// display (its logics registered, the map's drawing pictures made, as the
// game's start-up makes them), and archives made in memory from items, so
// that a target reads its input through the game's own archive lookups.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/Logics.h"
#include "game/play/RadiusPart.h"
#include "game/sim/GoalBase.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "tools/rezwriter/RezWriter.h"
#include "tools/worldwriter/PagelessTrov.h"

// Starts the engine once per process; false when it cannot start.
// GW_FUZZ_LOG=<file> writes the game's log there (which check refused an
// input, when a corpus seems stuck).
inline bool FuzzGame_StartEngine() {
  static const bool s_bStarted = [] {
    if (const char* sLog = std::getenv("GW_FUZZ_LOG")) {
      g_Log.Init(sLog, true, false);
      g_bUseAppLog = true;
    }
    // Kept for the life of the process: the game's engine (g_Trov) leans on
    // them until its own end.
    static CZepGameWnd* pWnd = new CZepGameWnd;
    static CPagelessTrov* pTrov = new CPagelessTrov;
    if (pTrov->Init(pWnd, 1024, 768, 32, 0x1680) != 1) return false;
    if (!pTrov->GetDirectDrawMgr()->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL)) return false;
    if (!g_Trov.InitAsSecondary(pTrov)) return false;
    PlotLogics_Install();
    GoalLogics_Install();
    // The appeal radius keeps its own record, as in the game.
    RadiusPart_Install();
    for (int i = 0; i < GAME_NUM_LOGICS; i++)
      pTrov->GetLogicMgr()->AddLogic(Logics_GetFunction(i), Logics_GetName(i), 0);
    // The map's drawing pictures, as the game's start-up makes them.
    CImageMgr* pImages = pTrov->GetImageMgr();
    for (const char* sSet : {"GAME_DUMMY_MAPS", "GAME_MAP_TITLE"})
      for (int n = 0; n < 2; n++) pImages->AddImage(1, 1, sSet, n, 1);
    return true;
  }();
  return s_bStarted;
}

// An item of an archive: folder path ("MAPS/PLOTS"), name, type ("ZIF"), bytes.
struct FuzzArchiveItem {
  std::string sFolder, sName, sType, sData;
};

// Makes an archive in memory of the items and opens it as the archive the
// states and levels read (g_pStateRezMgr, g_pLevelRezMgr); the archive
// before it is closed. False when it cannot be made.
inline bool FuzzGame_OpenArchive(const std::vector<FuzzArchiveItem>& items) {
  static CRezMgr* s_pRez = new CRezMgr;
  static std::vector<BYTE>* s_pImage = new std::vector<BYTE>;
  s_pRez->Close();
  CRezWriter writer;
  for (const FuzzArchiveItem& item : items)
    if (!writer.AddItem(item.sFolder, item.sName, CRezMgr::StrToType(item.sType.c_str()), item.sData)) return false;
  if (!writer.WriteToMemory(*s_pImage) || !s_pRez->OpenFromMemory(s_pImage->data(), (DWORD)s_pImage->size()))
    return false;
  g_pStateRezMgr = s_pRez;
  g_pLevelRezMgr = s_pRez;
  return true;
}

// The input cut at its first NUL byte: the part before and the part after
// (the whole input and nothing when it holds none).
inline std::pair<std::string, std::string> FuzzGame_SplitAtNul(const uint8_t* data, size_t size) {
  const std::string s(reinterpret_cast<const char*>(data), size);
  const size_t n = s.find('\0');
  if (n == std::string::npos) return {s, std::string()};
  return {s.substr(0, n), s.substr(n + 1)};
}
