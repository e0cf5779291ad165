/*
 * Keeps the bottom bar's menu types in a table indexed by type number, where each menu class
 * registers a maker function and the manager builds menus from it. The manager holds at most one
 * open menu. SetMenu closes the old menu (exit, then term, then delete) before it makes,
 * initialises, enters and draws the new one. Commands, frame updates, data-change rebuilds and
 * drawing pass through the manager to the open menu. Save and Load write four fields and then the
 * open menu's own record.
 */
#include "game/play/BarMenuMgr.h"

#include <atomic>

#include "engine/core/FixedMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBase.h"
#include "game/play/BarPlayLinks.h"
#include "game/sim/BarSounds.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"

namespace {

// One row per menu type; bLogged makes the missing-maker trace appear once per type, even if
// several threads ask.
struct MenuClass {
  const char* sClass;
  const char* sRezDir;
  BarMenuMaker pMaker;
  std::atomic<bool> bLogged;
};

// Rows 0 and 14 have no class, so HasClass rejects both and no maker can be set for them.
MenuClass s_aryMenus[BARMENU_NUM_TYPES + 1] = {
    {nullptr, nullptr, nullptr, {false}},
    {"CBarMenuMoney", "GAME_BAR_MENUS_MONEY", nullptr, {false}},
    {"CBarMenuWorkers", "GAME_BAR_MENUS_WORKERS", nullptr, {false}},
    {"CBarMenuMaterials", "GAME_BAR_MENUS_MATERIALS", nullptr, {false}},
    {"CBarMenuBlueprints", "GAME_BAR_MENUS_BLUEPRINTS", nullptr, {false}},
    {"CBarMenuBlueprintsAdvanced", "GAME_BAR_MENUS_BLUEPRINTSADVANCED", nullptr, {false}},
    {"CBarMenuWorkersHire", "GAME_BAR_MENUS_WORKERSHIRE", nullptr, {false}},
    {"CBarMenuMaterialsDeliver", "GAME_BAR_MENUS_MATERIALSDELIVER", nullptr, {false}},
    {"CBarMenuBlueprintDraft", "GAME_BAR_MENUS_BLUEPRINTDRAFT", nullptr, {false}},
    {"CBarMenuPlot", "GAME_BAR_MENUS_PLOT", nullptr, {false}},
    {"CBarMenuConstructHouse", "GAME_BAR_MENUS_CONSTRUCTHOUSE", nullptr, {false}},
    {"CBarMenuConstructHouseMore", "GAME_BAR_MENUS_CONSTRUCTHOUSEMORE", nullptr, {false}},
    {"CBarMenuConstructBuilding", "GAME_BAR_MENUS_CONSTRUCTBUILDING", nullptr, {false}},
    {"CBarMenuHouse", "GAME_BAR_MENUS_HOUSE", nullptr, {false}},
    {nullptr, nullptr, nullptr, {false}},
    {"CBarMenuBuilding", "GAME_BAR_MENUS_BUILDING", nullptr, {false}},
    {"CBarMenuJobInProgress", "GAME_BAR_MENUS_JOBINPROGRESS", nullptr, {false}},
    {"CBarMenuBuyHouse", "GAME_BAR_MENUS_BUYHOUSE", nullptr, {false}},
    {"CBarMenuOffer", "GAME_BAR_MENUS_OFFER", nullptr, {false}},
    {"CBarMenuTax", "GAME_BAR_MENUS_TAX", nullptr, {false}},
    {"CBarMenuPaint", "GAME_BAR_MENUS_PAINT", nullptr, {false}},
    {"CBarMenuConstructPark", "GAME_BAR_MENUS_CONSTRUCTPARK", nullptr, {false}},
    {"CBarMenuConstructShop", "GAME_BAR_MENUS_CONSTRUCTSHOP", nullptr, {false}},
    {"CBarMenuBlueprintsParks", "GAME_BAR_MENUS_BLUEPRINTSPARKS", nullptr, {false}},
    {"CBarMenuBlueprintsShops", "GAME_BAR_MENUS_BLUEPRINTSSHOPS", nullptr, {false}},
    {"CBarMenuBlueprintsHouses", "GAME_BAR_MENUS_BLUEPRINTSHOUSES", nullptr, {false}},
    {"CBarMenuPark", "GAME_BAR_MENUS_PARK", nullptr, {false}},
    {"CBarMenuShop", "GAME_BAR_MENUS_SHOP", nullptr, {false}},
};

bool HasClass(int nType) { return nType >= 1 && nType <= BARMENU_NUM_TYPES && s_aryMenus[nType].sClass; }

// The fade time in milliseconds for each looping bar sound when the sounds stop.
const unsigned long kLoopFadeMs = 350;

}  // namespace

bool BarMenu_SetMaker(int nType, BarMenuMaker pMaker) {
  if (!HasClass(nType)) return false;
  s_aryMenus[nType].pMaker = pMaker;
  return true;
}

const char* BarMenu_GetClassName(int nType) { return HasClass(nType) ? s_aryMenus[nType].sClass : nullptr; }

const char* BarMenu_GetRezDir(int nType) { return HasClass(nType) ? s_aryMenus[nType].sRezDir : nullptr; }

// Drops the menu pointer without deleting it, so it is only called from the constructor or after
// Term has freed the menu.
void CBarMenuMgr::Clear() {
  m_bInit = false;
  m_bDataChanged = false;
  m_pMenu = nullptr;
  m_nLastCommand = 0;
  ClearLessonMarks();
}

void CBarMenuMgr::ClearLessonMarks() {
  for (int32_t& n : m_aryLessonMarks) n = 0;
}

// A second Init first closes any open menu and stops its sounds.
bool CBarMenuMgr::Init() {
  Term();
  m_bInit = true;
  return true;
}

void CBarMenuMgr::Term() {
  // The menu's Term runs before delete, the same order SetMenu uses.
  if (m_pMenu) {
    m_pMenu->Term();
    delete m_pMenu;
    m_pMenu = nullptr;
  }
  StopLoopingSounds();
  Clear();
}

// Returns null for types outside 1..27, for type 14, and for any type whose class has not
// registered a maker yet.
CBarMenuBase* CBarMenuMgr::CreateMenuObjectFromType(int nType) {
  if (!HasClass(nType)) return nullptr;
  MenuClass& menu = s_aryMenus[nType];
  if (!menu.pMaker) {
    if (!menu.bLogged.exchange(true)) Utils_LogTrace("Bar menu %s is not part of this build\n", menu.sClass);
    return nullptr;
  }
  return menu.pMaker();
}

bool CBarMenuMgr::SetMenu(int nType) {
  // Lesson marks belong to the menu being replaced, so they are cleared even when the new type is
  // 0 or fails to open.
  ClearLessonMarks();
  if (m_pMenu) {
    m_pMenu->OnExit();
    m_pMenu->Term();
    delete m_pMenu;
    m_pMenu = nullptr;
  }
  // Type 0 only closes the current menu and still counts as success.
  if (nType == 0) return true;
  // The new menu is current at once, so that the bar reports its tab while
  // it initialises and draws.
  m_pMenu = CreateMenuObjectFromType(nType);
  if (!m_pMenu) return false;
  if (m_pMenu->Init(nType)) {
    m_pMenu->OnEnter();
    Draw();
    return true;
  }
  // If Init fails, the menu is torn down as if it had never opened, and the bar is left with no
  // menu because the old one is already gone.
  m_pMenu->Term();
  delete m_pMenu;
  m_pMenu = nullptr;
  return false;
}

int CBarMenuMgr::GetCurMenuType() const { return m_pMenu ? m_pMenu->GetType() : 0; }

int CBarMenuMgr::GetMenuMouseID() const { return m_pMenu ? m_pMenu->GetMouseID() : 0; }

bool CBarMenuMgr::OnCommand(int nID) {
  // Commands are ignored outside the play substate. The last command is recorded only when some
  // handler accepts it.
  if (Sim_GetPlaySubState() != SIM_SUBSTATE_PLAY) return false;
  if (!OnCommandEx(nID)) return false;
  m_nLastCommand = nID;
  return true;
}

bool CBarMenuMgr::OnCommandEx(int nID) {
  switch (nID) {
    case BARCMD_TAB_MONEY:
      // Each tab command clears the plot selection. It opens the in-progress menu when the player
      // is already getting workers, materials or a blueprint, and the plain menu otherwise. It
      // returns true even if SetMenu fails.
      g_MapMgr.ClearSelectedPlot();
      SetMenu(BARMENU_MONEY);
      return true;
    case BARCMD_TAB_WORKERS:
      g_MapMgr.ClearSelectedPlot();
      SetMenu(g_Player.IsGettingWorkers() ? BARMENU_WORKERSHIRE : BARMENU_WORKERS);
      return true;
    case BARCMD_TAB_MATERIALS:
      g_MapMgr.ClearSelectedPlot();
      SetMenu(g_Player.IsGettingMaterials() ? BARMENU_MATERIALSDELIVER : BARMENU_MATERIALS);
      return true;
    case BARCMD_TAB_BLUEPRINTS:
      g_MapMgr.ClearSelectedPlot();
      SetMenu(g_Player.IsGettingBlueprint() ? BARMENU_BLUEPRINTDRAFT : BARMENU_BLUEPRINTS);
      return true;
    default:
      // Command ids 3004 through 3999 go to the open menu, and a false result from the menu also
      // counts as not handled.
      if (nID > BARCMD_TAB_BLUEPRINTS && nID <= BARCMD_LAST && m_pMenu) return m_pMenu->OnCommand(nID);
      return false;
  }
}

bool CBarMenuMgr::Update() {
  // A data change is applied once per frame, before the update: goals are refreshed first, then
  // the menu rebuilds, then the flag is reset.
  if (m_bDataChanged) {
    if (g_pBarPlayLinks) g_pBarPlayLinks->UpdateGoals();
    if (m_pMenu) m_pMenu->OnDataChange();
    m_bDataChanged = false;
  }
  if (m_pMenu) m_pMenu->Update();
  return true;
}

bool CBarMenuMgr::Draw() {
  g_MapMgr.DrawBottomBarArea();
  CBarTab* pTab = g_Bar.GetCurrentTab();
  // Frame 1 of the current tab's image is laid down as a fixed tile before the menu draws over it.
  CImage* pBar = pTab ? pTab->GetImage(1) : nullptr;
  if (pBar && g_Trov.IsValid()) g_Trov.GetFixedMgr()->AddTile(512, 701, pBar, 0);
  if (m_pMenu) m_pMenu->Draw();
  return true;
}

void CBarMenuMgr::StopLoopingSounds() {
  if (!g_Trov.IsValid()) return;
  BarSounds_StopTrainWorkersLoop(kLoopFadeMs);
  BarSounds_StopDeliverMaterialsLoop(kLoopFadeMs);
  BarSounds_StopDraftBlueprintLoop(kLoopFadeMs);
}

unsigned char* CBarMenuMgr::Save(unsigned char* p) const {
  // A null cursor yields null, so a failed earlier write carries through the chain.
  if (!p) return nullptr;
  p = SimRecord_PutInt(p, m_bInit ? 1 : 0);
  p = SimRecord_PutInt(p, m_bDataChanged ? 1 : 0);
  p = SimRecord_PutInt(p, m_nLastCommand);
  p = SimRecord_PutInt(p, GetCurMenuType());
  // The menu's own record follows only when a menu is open, since GetCurMenuType wrote 0
  // otherwise.
  return m_pMenu ? m_pMenu->Save(p) : p;
}

const unsigned char* CBarMenuMgr::Load(const unsigned char* p) {
  if (!p) return nullptr;
  int32_t nType = 0, nLast = 0;
  p = SimRecord_GetBool(p, m_bInit);
  p = SimRecord_GetBool(p, m_bDataChanged);
  p = SimRecord_GetInt(p, nLast);
  p = SimRecord_GetInt(p, nType);
  m_nLastCommand = nLast;
  if (nType == 0) return p;
  // The saved menu reads its record, then a fresh one of its type is made
  // from the restored game data.
  CBarMenuBase* pSaved = CreateMenuObjectFromType(nType);
  // Without a menu object its record can't be read, so null ends the load.
  if (!pSaved) return nullptr;
  if (m_pMenu) {
    m_pMenu->Term();
    delete m_pMenu;
  }
  m_pMenu = pSaved;
  p = m_pMenu->Load(p);
  // SetMenu also clears the lesson marks, runs OnEnter and draws the new menu.
  SetMenu(nType);
  return p;
}
