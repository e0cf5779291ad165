/*
 * Keeps the bottom bar's five tabs. Each CBarTab owns one header sprite, known by its brand, whose
 * logic BarTabHeaderLogic finds the tab again through the type stored in the sprite's first logic
 * variable. The DrawTextOnHeaders_ methods clean frames 2-4 from the clean set and draw the
 * current resource text into them; each update the logic picks frame 2, 3 or 4 from the current
 * tab, the lock and the pointer, and posts a command on a click. CBarTabMgr holds the tabs in
 * slots indexed by type, with slot 0 left empty.
 */
#include "game/play/BarTab.h"

#include <cstring>

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/app/Logics.h"
#include "game/app/SpriteUtils.h"
#include "game/play/Bar.h"
#include "game/sim/BarSounds.h"
#include "game/sim/Player.h"
#include "game/sim/SimRecord.h"
#include "lib/font/ZepText.h"

namespace {

// In front of the town's own sprites (lot markers, sale prices, house
// icons: depths up to 120), which would otherwise stand over the headers
// where the lowest lots reach them; behind what flies to the bar (200 on).
const int kHeaderDepth = 150;
// The state a header's logic moves to after choosing its image set on its first run; in any state
// but 0 and this one the logic does nothing.
const DWORD kStateSteady = 15;
const unsigned kHeaderTextFlags = 1028;  // left-aligned, height from the font's metrics

// One row per tab type: the header's x and the names of its image set and its clean set.
struct TabInfo {
  int x;
  const char* sSet;
  const char* sClean;
};
// Indexed directly by tab type, so row 0 is a blank that keeps BARTAB_MONEY at index 1; the plot
// tab's header stands at x 0.
const TabInfo kTabs[BARTAB_NUM_TABS + 1] = {
    {0, nullptr, nullptr},
    {84, "GAME_BAR_TABS_MONEY", "GAME_BAR_TABS_MONEY_CLEAN"},
    {245, "GAME_BAR_TABS_WORKERS", "GAME_BAR_TABS_WORKERS_CLEAN"},
    {409, "GAME_BAR_TABS_MATERIALS", "GAME_BAR_TABS_MATERIALS_CLEAN"},
    {573, "GAME_BAR_TABS_BLUEPRINTS", "GAME_BAR_TABS_BLUEPRINTS_CLEAN"},
    {0, "GAME_BAR_TABS_PLOT", "GAME_BAR_TABS_PLOT_CLEAN"},
};

// Only 1..5 index kTabs and the manager's slots; every lookup goes through this check first.
bool IsTabType(int n) { return n >= 1 && n <= BARTAB_NUM_TABS; }

// The header lines' boxes and sizes in frames 2 (at rest), 3 (under the
// pointer) and 4 (current): the value box lies 2 pixels right of the title.
struct HeaderLayout {
  RECT rcTitle;
  int nTitleW, nTitleH;
  RECT rcValue;
  int nValueW, nValueH;
};
// Row i is for frame i + 2: frame 3's boxes are frame 2's moved up 4, and frame 4's are also moved
// 2 right, with its nonzero sizes 50 larger.
const HeaderLayout kLayouts[3] = {
    {{46, 19, 155, 31}, 0, 700, {48, 32, 157, 47}, 800, 700},
    {{46, 15, 155, 27}, 0, 700, {48, 28, 157, 43}, 800, 700},
    {{48, 15, 157, 27}, 0, 750, {50, 28, 159, 43}, 850, 750},
};

// Null when the set name is null, the engine isn't valid or the set isn't found.
CImage* FrameOf(const char* sSet, int nFrame) {
  if (!sSet || !g_Trov.IsValid()) return nullptr;
  CImageSet* pSet = g_Trov.GetImageMgr()->GetImageSet(sSet);
  return pSet ? pSet->GetImage(nFrame) : nullptr;
}

// False only for a null frame or text, otherwise the drawing call's result; the box is copied so
// the call gets a writable RECT.
bool DrawHeaderLine(CImage* pImage, const char* sText, const RECT& rc, int w, int h) {
  if (!pImage || !sText) return false;
  RECT rcBox = rc;
  return Utils_DrawZepTextToImage(pImage, sText, &rcBox, "Primary", w, h, 0xFFFFFF, 255, 1, 1, 0, 128, 0,
                                  kHeaderTextFlags, 0);
}

}  // namespace

// --- one tab --------------------------------------------------------------------

void CBarTab::Clear() {
  m_nType = 0;
  m_nHeaderX = 0;
  m_nHeaderY = 0;
  m_dwHeaderBrand = 0;
  m_bLocked = false;
}

// Takes the header sprite out before Clear forgets its brand, which would otherwise leave the
// sprite with no owner.
void CBarTab::Term() {
  RemoveHeaderSprite();
  Clear();
}

bool CBarTab::Init(int nType, int x, int y) {
  // An unknown type is refused before Term, so the tab keeps its old header and record.
  if (!IsTabType(nType)) return false;
  Term();
  m_nType = nType;
  m_nHeaderX = x;
  m_nHeaderY = y;
  // A false result still leaves type and position set, so a later AddHeaderSprite or Save uses
  // them.
  return AddHeaderSprite();
}

bool CBarTab::AddHeaderSprite() {
  if (!IsTabType(m_nType)) return false;
  // Removing first keeps a repeated call from leaving two headers for one tab.
  RemoveHeaderSprite();
  if (!g_Trov.IsValid()) return false;
  CSprite* pSprite =
      g_Trov.GetDynamicMgr()->AddSprite(BARTAB_HEADER_SPRITE_ID, m_nHeaderX, m_nHeaderY, kHeaderDepth,
                                        "BarTabHeaderLogic", 0);
  // A header without its logic could never change frame or take a click, so the sprite is taken
  // out again.
  if (!pSprite || !pSprite->GetLogic()) {
    if (pSprite) pSprite->Remove();
    return false;
  }
  // The logic reads this variable to find its tab through g_Bar.GetTab.
  pSprite->GetLogic()->m_aryVars[0] = DWORD(m_nType);
  m_dwHeaderBrand = pSprite->GetBrand();
  return true;
}

void CBarTab::RemoveHeaderSprite() {
  if (m_dwHeaderBrand && g_Trov.IsValid()) Utils_RemoveSpriteBrand(m_dwHeaderBrand, false);
  m_dwHeaderBrand = 0;
}

const char* CBarTab::GetImageSet() const { return IsTabType(m_nType) ? kTabs[m_nType].sSet : nullptr; }

const char* CBarTab::GetCleanImageSet() const { return IsTabType(m_nType) ? kTabs[m_nType].sClean : nullptr; }

CImage* CBarTab::GetImage(int nFrame) const { return FrameOf(GetImageSet(), nFrame); }

CImage* CBarTab::GetCleanImage(int nFrame) const { return FrameOf(GetCleanImageSet(), nFrame); }

bool CBarTab::CleanHeaderImages() {
  // The plot tab's header carries no text, so there is nothing to clean.
  if (m_nType == BARTAB_PLOT) return true;
  for (int nFrame = 2; nFrame <= 4; nFrame++) {
    CImage* pFrame = GetImage(nFrame);
    CImage* pClean = GetCleanImage(nFrame);
    if (pFrame && pClean) Utils_CopyImage(pFrame, pClean, true, true);
  }
  return true;
}

bool CBarTab::DrawTextOnHeaderImages() {
  switch (m_nType) {
    case BARTAB_MONEY:
      return DrawTextOnHeaders_Money();
    case BARTAB_WORKERS:
      return DrawTextOnHeaders_Workers();
    case BARTAB_MATERIALS:
      return DrawTextOnHeaders_Materials();
    case BARTAB_BLUEPRINTS:
      return DrawTextOnHeaders_Blueprints();
    default:
      return true;
  }
}

bool CBarTab::DrawTextOnHeaderImages(const char* sTitle, const char* sValue) {
  for (int i = 0; i < 3; i++) {
    CImage* pFrame = GetImage(i + 2);
    const HeaderLayout& l = kLayouts[i];
    DrawHeaderLine(pFrame, sTitle, l.rcTitle, l.nTitleW, l.nTitleH);
    DrawHeaderLine(pFrame, sValue, l.rcValue, l.nValueW, l.nValueH);
  }
  return true;
}

bool CBarTab::DrawTextOnHeaderImages(RECT& rcBox, const char* sText, ZepFontInfo_struct* pFont) {
  if (!sText || !pFont) return false;
  // Frame 3 sits 4 pixels higher; frame 4 also 2 pixels further right.
  const int aryDx[3] = {0, 0, 2}, aryDy[3] = {0, -4, -4};
  for (int i = 0; i < 3; i++) {
    CImage* pFrame = GetImage(i + 2);
    if (!pFrame) continue;
    // For rcBox {10,20,100,30}, frame 2 draws in {10,20,100,30}, frame 3 in {10,16,100,26} and
    // frame 4 in {12,16,102,26}.
    RECT rc = {rcBox.left + aryDx[i], rcBox.top + aryDy[i], rcBox.right + aryDx[i], rcBox.bottom + aryDy[i]};
    Utils_DrawZepTextToImage(pFrame, sText, &rc, pFont, 0);
  }
  return true;
}

bool CBarTab::DrawZifTextOnHeaderImages(const char* sTitleKey, const char* sValue) {
  if (!sTitleKey) return false;
  char sTitle[125];
  // The title comes from the string table by key into 125 bytes, with "" passed as the fallback
  // for a missing key.
  ZepInfoLoadString(sTitleKey, sTitle, sizeof(sTitle), "");
  return DrawTextOnHeaderImages(sTitle, sValue);
}

bool CBarTab::DrawZifTextOnHeaderImages(RECT& rcBox, const char* sKey, ZepFontInfo_struct* pFont) {
  if (!sKey) return false;
  char sText[125];
  ZepInfoLoadString(sKey, sText, sizeof(sText), "");
  return DrawTextOnHeaderImages(rcBox, sText, pFont);
}

bool CBarTab::DrawTextOnHeaders_Money() {
  char sValue[64];
  Utils_FormatMoneyString(sValue, g_Player.GetMoney());
  // Cleaning comes after the value is formatted and before drawing, so each redraw starts from
  // frames without the old amount.
  CleanHeaderImages();
  return DrawZifTextOnHeaderImages("ZPS_BAR_TAB_MONEY_AND_GOALS", sValue);
}

bool CBarTab::DrawTextOnHeaders_Workers() {
  char sValue[128];
  zifsprintf(sValue, "ZPS_BAR_RES_WORKERS_TEMPLATE", g_Player.GetTotalWorkers(), g_Player.GetNumAvailableWorkers());
  CleanHeaderImages();
  return DrawZifTextOnHeaderImages("ZPS_BAR_TAB_WORKERS", sValue);
}

bool CBarTab::DrawTextOnHeaders_Materials() {
  char sValue[64];
  Utils_FormatNumberStringWithCommas(sValue, g_Player.GetMaterials());
  CleanHeaderImages();
  return DrawZifTextOnHeaderImages("ZPS_BAR_TAB_MATERIALS", sValue);
}

bool CBarTab::DrawTextOnHeaders_Blueprints() {
  char sValue[128];
  zifsprintf(sValue, "ZPS_BAR_RES_BLUEPRINTS_TEMPLATE", g_Player.GetNumBlueprints());
  CleanHeaderImages();
  return DrawZifTextOnHeaderImages("ZPS_BAR_TAB_BLUEPRINTS", sValue);
}

unsigned char* CBarTab::Save(unsigned char* p) const {
  if (!p) return nullptr;
  // Fields go out in the order Load reads them; the brand is not saved, since Load makes a new
  // sprite.
  p = SimRecord_PutInt(p, m_nType);
  p = SimRecord_PutInt(p, m_nHeaderX);
  p = SimRecord_PutInt(p, m_nHeaderY);
  return SimRecord_PutInt(p, m_bLocked ? 1 : 0);
}

const unsigned char* CBarTab::Load(const unsigned char* p) {
  if (!p) return nullptr;
  // The old header goes first; a new one is made from the loaded type and position, and none for
  // an empty tab.
  RemoveHeaderSprite();
  int32_t nType = 0, x = 0, y = 0;
  p = SimRecord_GetInt(p, nType);
  p = SimRecord_GetInt(p, x);
  p = SimRecord_GetInt(p, y);
  p = SimRecord_GetBool(p, m_bLocked);
  // A stored type outside 1..5 is an empty tab.
  m_nType = IsTabType(nType) ? nType : 0;
  m_nHeaderX = x;
  m_nHeaderY = y;
  AddHeaderSprite();
  return p;
}

// --- the five tabs ----------------------------------------------------------------

void CBarTabMgr::Clear() {
  for (CBarTab& tab : m_aryTabs) tab.Clear();
  m_bInit = false;
}

void CBarTabMgr::Term() {
  for (CBarTab& tab : m_aryTabs) tab.Term();
  Clear();
}

bool CBarTabMgr::Init() {
  // Term removes any headers already made, so calling Init twice still leaves five headers.
  Term();
  // A tab whose header cannot be shown still keeps its record.
  for (int n = 1; n <= BARTAB_NUM_TABS; n++)
    if (!m_aryTabs[n].Init(n, kTabs[n].x, BARTAB_HEADER_Y)) Utils_LogTrace("Bar tab %d shows no header\n", n);
  m_bInit = true;
  return true;
}

CBarTab* CBarTabMgr::GetTab(int nType) { return IsTabType(nType) ? &m_aryTabs[nType] : nullptr; }

void CBarTabMgr::LockAllTabs(int nExcept) {
  // Any nExcept outside 1..5, such as 0, locks all five.
  for (int n = 1; n <= BARTAB_NUM_TABS; n++)
    if (m_aryTabs[n].GetType() != nExcept) m_aryTabs[n].SetLocked();
}

void CBarTabMgr::UnlockAllTabs() {
  for (int n = 1; n <= BARTAB_NUM_TABS; n++) m_aryTabs[n].SetUnlocked();
}

void CBarTabMgr::UnlockTab(int nType) {
  if (CBarTab* pTab = GetTab(nType)) pTab->SetUnlocked();
}

bool CBarTabMgr::DrawTextOnHeaderImages(int nType) {
  CBarTab* pTab = GetTab(nType);
  return pTab && pTab->DrawTextOnHeaderImages();
}

unsigned char* CBarTabMgr::Save(unsigned char* p) const {
  if (!p) return nullptr;
  p = SimRecord_PutInt(p, m_bInit ? 1 : 0);
  // Slot 0 is saved too, which makes six records; Load reads the same six in the same order.
  for (const CBarTab& tab : m_aryTabs) p = tab.Save(p);
  return p;
}

const unsigned char* CBarTabMgr::Load(const unsigned char* p) {
  if (!p) return nullptr;
  p = SimRecord_GetBool(p, m_bInit);
  // A null cursor from one tab passes through the remaining tabs' Load and comes back null.
  for (CBarTab& tab : m_aryTabs) p = tab.Load(p);
  return p;
}

// --- the header's logic -----------------------------------------------------------

int BarTabHeaderLogic(CDynamic* pObj) {
  CSprite* pSprite = pObj ? dynamic_cast<CSprite*>(pObj) : nullptr;
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 1;
  // A header whose stored type no longer names a tab is left alone.
  CBarTab* pTab = g_Bar.GetTab(int(pLogic->m_aryVars[0]));
  if (!pTab) return 1;
  if (pLogic->GetState() == 0) {
    pSprite->SetImage(pTab->GetImageSet(), 2);
    pLogic->SetState(kStateSteady);
  }
  if (pLogic->GetState() != kStateSteady) return 1;
  if (g_Bar.GetCurrentTab() == pTab) {
    pSprite->SetImage(4);
    return 1;
  }
  int x = -1, y = -1;
  if (g_pLogicLinks) g_pLogicLinks->GetCursor(x, y);
  // A locked tab, or the plot tab, shows frame 2 even under the pointer.
  const bool bOver = pTab->TakesClicks() && !pTab->IsLocked() && Utils_IsPointInSprite(pSprite, x, y, 0, 0);
  if (!bOver) {
    pSprite->SetImage(2);
    return 1;
  }
  if (g_pLogicLinks->IsLeftClick()) {
    if (g_hWnd)
      PostMessage(g_hWnd, WM_COMMAND, WPARAM(BARTAB_COMMAND_BASE + pTab->GetType()), 0);
    BarSounds_TabClick();
  } else if (pSprite->GetImageNum() != 3) {
    BarSounds_TabSlideUp();
  }
  pSprite->SetImage(3);
  return 1;
}

// The name must match the logic named in AddHeaderSprite's AddSprite call.
void Bar_InstallLogics() { Logics_SetFunction("BarTabHeaderLogic", BarTabHeaderLogic); }
