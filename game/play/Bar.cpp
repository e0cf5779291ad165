/*
 * Keeps the play screen's bottom bar: its small parts, the menu manager and the tab manager live
 * inside one global CBar, which starts, stops, updates, draws and saves them in a fixed order.
 * Each frame Update lets the parts refresh; a full redraw happens only while the dirty flag is
 * raised, which a theme change does. The tutorial's adjustments grey, light, freeze or thaw
 * buttons of the open menu. They also record each change as a bit in the menu manager's lesson
 * masks, so that ApplyLessonMarks can put the same state back when the menu rebuilds its buttons.
 * Save and Load must walk the fields in the same order.
 */
#include "game/play/Bar.h"

#include <cstdio>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/play/BarMenuBase.h"
#include "game/play/BarPlayLinks.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/SimRecord.h"
#include "lib/gui/ZepGuiMgr.h"

CBar g_Bar;
CBarPlayLinks* g_pBarPlayLinks = nullptr;

namespace {

// The splash sits one depth above the tab flash, so it draws over it when both show.
const int kSplashDepth = 1890;
const int kFlashDepth = 1889;
// Milliseconds: the splash begins this long after the call and lasts kSplashLength.
const DWORD kSplashDelay = 50;
const DWORD kSplashLength = 500;

// The only themes are 1 and 2; SetTheme, Init and the theme cycling refuse anything else.
bool IsTheme(int n) { return n == 1 || n == 2; }

}  // namespace

// --- the small parts --------------------------------------------------------------

unsigned char* CBarFlagPart::Save(unsigned char* p) const {
  // A null cursor passes through as null, so a failure earlier in a chain of Save calls reaches
  // the end of the chain.
  return p ? SimRecord_PutInt(p, m_bInit ? 1 : 0) : nullptr;
}

const unsigned char* CBarFlagPart::Load(const unsigned char* p) { return p ? SimRecord_GetBool(p, m_bInit) : nullptr; }

bool CBarOpp::AddDeadlineMeterSprite() {
  if (!g_Trov.IsValid()) return false;
  return g_Trov.GetDynamicMgr()->AddSprite(BAR_DEADLINE_SPRITE_ID, 84, 17, 10, "BarOppDeadlineMeterLogic", 0) !=
         nullptr;
}

void CBarRes::Clear() {
  m_bInit = false;
  // -1 never matches a real count, so the first Update after Init, which clears through Term,
  // redraws all four resource headers.
  m_nMoney = m_nTotalWorkers = m_nAvailableWorkers = m_nMaterials = m_nBlueprints = -1;
}

bool CBarRes::Init() {
  Term();
  m_bInit = true;
  return true;
}

// Redraws a header only when its value changed since the last frame. Workers share one header, so
// a change in either the total or the available count redraws it.
bool CBarRes::Update() {
  const int nMoney = g_Player.GetMoney();
  if (nMoney != m_nMoney) {
    m_nMoney = nMoney;
    g_Bar.DrawTextOnTabHeaderImages(BARTAB_MONEY);
  }
  const int nTotal = g_Player.GetTotalWorkers(), nAvailable = g_Player.GetNumAvailableWorkers();
  if (nTotal != m_nTotalWorkers || nAvailable != m_nAvailableWorkers) {
    m_nTotalWorkers = nTotal;
    m_nAvailableWorkers = nAvailable;
    g_Bar.DrawTextOnTabHeaderImages(BARTAB_WORKERS);
  }
  const int nMaterials = g_Player.GetMaterials();
  if (nMaterials != m_nMaterials) {
    m_nMaterials = nMaterials;
    g_Bar.DrawTextOnTabHeaderImages(BARTAB_MATERIALS);
  }
  const int nBlueprints = g_Player.GetNumBlueprints();
  if (nBlueprints != m_nBlueprints) {
    m_nBlueprints = nBlueprints;
    g_Bar.DrawTextOnTabHeaderImages(BARTAB_BLUEPRINTS);
  }
  return true;
}

void CBarRes::Draw() {
  for (int n = BARTAB_MONEY; n <= BARTAB_BLUEPRINTS; n++) g_Bar.DrawTextOnTabHeaderImages(n);
}

unsigned char* CBarRes::Save(unsigned char* p) const {
  if (!p) return nullptr;
  // Six words in all: the flag, then the five cached values in the order Load reads them.
  p = SimRecord_PutInt(p, m_bInit ? 1 : 0);
  for (int n : {m_nMoney, m_nTotalWorkers, m_nAvailableWorkers, m_nMaterials, m_nBlueprints})
    p = SimRecord_PutInt(p, n);
  return p;
}

const unsigned char* CBarRes::Load(const unsigned char* p) {
  if (!p) return nullptr;
  p = SimRecord_GetBool(p, m_bInit);
  int32_t v = 0;
  for (int* pn : {&m_nMoney, &m_nTotalWorkers, &m_nAvailableWorkers, &m_nMaterials, &m_nBlueprints}) {
    p = SimRecord_GetInt(p, v);
    *pn = v;
  }
  return p;
}

// --- the bar ------------------------------------------------------------------------

CBar::CBar() { Clear(); }

CBar::~CBar() { Term(); }

void CBar::Clear() {
  m_bInit = false;
  m_bDirty = false;
  m_bIgnoreMouse = false;
  m_bUpgradeHover = false;
  m_App.Clear();
  m_Res.Clear();
  m_Opp.Clear();
  m_MenuMgr.Clear();
  m_TabMgr.Clear();
  m_pThemeSet = nullptr;
  // Clear falls back to theme 1, so a bar that was never given a theme still has a valid one.
  m_nTheme = 1;
}

bool CBar::Init(int nTheme, int nExtra) {
  // Term first, so a second Init starts from a clean bar. An invalid theme fails before any part
  // starts. If a part fails, the ones before it stay initialised, and m_bInit stays false.
  Term();
  if (!IsTheme(nTheme)) return false;
  SetTheme(nTheme);
  if (!m_App.Init() || !m_Res.Init() || !m_Opp.Init(nExtra) || !m_MenuMgr.Init() || !m_TabMgr.Init()) return false;
  m_bInit = true;
  return true;
}

void CBar::Term() {
  m_App.Term();
  m_Res.Term();
  m_Opp.Term();
  m_MenuMgr.Term();
  m_TabMgr.Term();
  Clear();
}

bool CBar::Update() {
  m_App.Update();
  m_Res.Update();
  m_MenuMgr.Update();
  // The full redraw runs once per raised flag; the flag is cleared only after Draw.
  if (m_bDirty) {
    Draw();
    m_bDirty = false;
  }
  return true;
}

bool CBar::Draw() {
  m_App.Draw();
  m_Res.Draw();
  m_MenuMgr.Draw();
  return true;
}

bool CBar::SetMenu(int nType, bool bDeferred) {
  if (!bDeferred) return m_MenuMgr.SetMenu(nType);
  // Deferred: the menu type rides in the message's LPARAM and is set when the message is handled.
  // With no window nothing is posted, yet true is still returned.
  if (g_hWnd) PostMessage(g_hWnd, WM_COMMAND, WPARAM(BARCMD_SET_MENU), LPARAM(nType));
  return true;
}

CBarTab* CBar::GetCurrentTab() {
  CBarMenuBase* pMenu = m_MenuMgr.GetCurMenu();
  // With no menu open, the plot tab counts as current.
  return GetTab(pMenu ? pMenu->GetTabType() : BARTAB_PLOT);
}

int CBar::GetCurrentTabType() {
  CBarTab* pTab = GetCurrentTab();
  return pTab ? pTab->GetType() : 0;
}

// --- input ----------------------------------------------------------------------------

void CBar::SetIgnoreMouseEvents() {
  m_TabMgr.LockAllTabs(0);
  m_bIgnoreMouse = true;
}

void CBar::ClearIgnoreMouseEvents() {
  m_TabMgr.UnlockAllTabs();
  m_bIgnoreMouse = false;
}

void CBar::DisableAllInput() {
  SetIgnoreMouseEvents();
  // Locks the tabs, stops the bar's mouse handling and makes the map ignore the mouse with no plot
  // selectable.
  LockAllTabs(0);
  g_MapMgr.SetIgnoreMouseEvents();
  g_MapMgr.SetNoSelectOnAllPlots();
}

void CBar::EnableAllInput() {
  // All-zero masks drop every lesson mark, so the next rebuild of the menu's buttons leaves them
  // as the menu made them.
  const int32_t aryNone[kNumLessonMarks] = {};
  SetLessonMarks(aryNone);
  ClearIgnoreMouseEvents();
  UnlockAllTabs();
  g_MapMgr.ClearIgnoreMouseEvents();
  g_MapMgr.ClearNoSelectOnAllPlots();
}

void CBar::DrawMenu() {
  if (CBarMenuBase* pMenu = m_MenuMgr.GetCurMenu()) pMenu->Draw();
}

// --- theme ------------------------------------------------------------------------------

bool CBar::SetTheme(int nTheme) {
  if (!IsTheme(nTheme)) return false;
  m_nTheme = nTheme;
  m_bDirty = true;
  return true;
}

void CBar::SetNextTheme() {
  // Cycles 1 to 2 and 2 to 1. SetPrevTheme gives the same toggle, since there are only two themes.
  const int n = m_nTheme > 1 ? 0 : m_nTheme;
  SetTheme(n + 1);
}

void CBar::SetPrevTheme() { SetTheme(m_nTheme == 2 ? 1 : 2); }

CImage* CBar::GetThemeImage() {
  // The image set is looked up once and cached. The current theme is its frame index.
  if (!m_pThemeSet && g_Trov.IsValid()) m_pThemeSet = g_Trov.GetImageMgr()->GetImageSet("GAME_BAR_THEMES");
  return m_pThemeSet ? m_pThemeSet->GetImage(m_nTheme) : nullptr;
}

bool CBar::DrawThemeImage() {
  CImage* pImage = GetThemeImage();
  if (!pImage) return false;
  g_Trov.GetFixedMgr()->AddTile(512, 681, pImage, 0);
  return true;
}

// --- animations ---------------------------------------------------------------------------

bool CBar::DoSplashAni(int x, int y, const char* sSuffix) {
  if (!g_Trov.IsValid()) return false;
  char sSet[64];
  // A null suffix gives the plain set name; otherwise the suffix is appended, as in "_WHITE".
  snprintf(sSet, sizeof(sSet), "GAME_BAR_SPLASH%s", sSuffix ? sSuffix : "");
  CSprite* pSprite =
      g_Trov.GetDynamicMgr()->AddSprite(BAR_SPLASH_SPRITE_ID, x, y, kSplashDepth, "AniAlphaForwardCustomLogic", 0);
  if (!pSprite) return false;
  CLogic* pLogic = pSprite->GetLogic();
  if (!pLogic) {
    // A sprite without its logic cannot be timed, so it is removed rather than left on screen.
    pSprite->Remove();
    return false;
  }
  pSprite->SetImage(sSet);
  pSprite->SetAni("GAME_FORWARD100", TRUE);
  // The logic's words 66 and 67 receive the start and end game times. For example, at game time
  // 10000 they hold 10050 and 10550.
  pLogic->m_aryVars[66] = g_dwGameTime + kSplashDelay;
  pLogic->m_aryVars[67] = g_dwGameTime + kSplashDelay + kSplashLength;
  return true;
}

bool CBar::DoTabFlash(CBarTab* pTab) {
  if (!pTab || !g_Trov.IsValid()) return false;
  CSprite* pSprite = g_Trov.GetDynamicMgr()->AddSprite(BAR_SPLASH_SPRITE_ID, 0, 0, kFlashDepth,
                                                       "BarMenuTabFlashLogic", 0);
  if (!pSprite) return false;
  if (!pSprite->GetLogic()) {
    pSprite->Remove();
    return false;
  }
  // The flash logic learns which tab to flash from word 0.
  pSprite->GetLogic()->m_aryVars[0] = DWORD(pTab->GetType());
  return true;
}

void Bar_DoTabArrivalSplash(int nTab) {
  CBarTab* pTab = g_Bar.GetTab(nTab);
  if (!pTab) return;
  // The splash is placed 55 pixels left of the tab header.
  g_Bar.DoSplashAni(pTab->GetHeaderX() - 55, pTab->GetHeaderY(), "_WHITE");
  if (g_Bar.GetCurrentTabType() != nTab) g_Bar.DoTabFlash(pTab);
}

// --- tutorial adjustments ------------------------------------------------------------------

namespace {

enum Adjust { kDisable, kEnable, kFreeze, kThaw };

// The buttons the lessons adjust; a lesson mark is the bit of the button's
// place here in a mask.
const int kLessonButtons[] = {3008, 3009, 3010, 3011, 3012, 3013, 3024, 3025, 3026, 3027, 3028,
                              3029, 3032, 3033, 3041, 3042, 3045, 3046, 3049, 3050, 3061, 3352};
enum { kGreyed, kLit, kFrozen };

// A button's bit is its index in kLessonButtons: 3008 is bit 0, and 3025, at index 7, is mask bit
// 128. An id not in the list gives -1 and is never marked. With 22 buttons, every bit fits in an
// int32.
int LessonBit(int nID) {
  for (size_t i = 0; i < sizeof(kLessonButtons) / sizeof(kLessonButtons[0]); i++)
    if (kLessonButtons[i] == nID) return int(i);
  return -1;
}

void Mark(int32_t* pMasks, Adjust how, int nID) {
  const int nBit = LessonBit(nID);
  if (nBit < 0) return;
  const int32_t n = int32_t(1) << nBit;
  // Greyed and lit exclude each other, because setting one clears the other. Freeze and thaw touch
  // only the frozen mask.
  switch (how) {
    case kDisable:
      pMasks[kGreyed] |= n;
      pMasks[kLit] &= ~n;
      break;
    case kEnable:
      pMasks[kLit] |= n;
      pMasks[kGreyed] &= ~n;
      break;
    case kFreeze:
      pMasks[kFrozen] |= n;
      break;
    case kThaw:
      pMasks[kFrozen] &= ~n;
      break;
  }
}

// True when the control's grey look changed.
bool AdjustControl(CZepGuiCtrl* pCtrl, Adjust how) {
  // The check runs before the change. Disabling an already disabled control, or any freeze or
  // thaw, reports no change.
  const bool bGreyChanged = (how == kDisable && !pCtrl->IsDisabled()) || (how == kEnable && pCtrl->IsDisabled());
  switch (how) {
    case kDisable:
      pCtrl->SetDisabled();
      break;
    case kEnable:
      pCtrl->ClearDisabled();
      break;
    case kFreeze:
      pCtrl->SetFlag(BARMENU_FLAG_FROZEN);
      break;
    case kThaw:
      pCtrl->ClearFlag(BARMENU_FLAG_FROZEN);
      break;
  }
  return bGreyChanged;
}

// The open menu's buttons of those ids, adjusted; each one there is marked,
// so that the menu's buttons made anew are adjusted alike.
void AdjustControls(Adjust how, std::initializer_list<int> ids) {
  CZepGuiMgr* pGui = CBarMenuBase::GetGuiMgr();
  if (!pGui) return;
  bool bGreyChanged = false;
  for (int nID : ids) {
    CZepGuiCtrl* pCtrl = pGui->GetControlFromID(nID);
    // A button missing from the open menu is neither adjusted nor marked.
    if (!pCtrl) continue;
    bGreyChanged |= AdjustControl(pCtrl, how);
    Mark(g_Bar.GetMenuMgr()->GetLessonMarks(), how, nID);
  }
  // The plate speaks of the buttons (an upgrade invited or refused): it is
  // drawn again when one greys or comes back.
  if (bGreyChanged) g_Bar.DrawMenu();
}

}  // namespace

void CBar::GetLessonMarks(int32_t aryMasks[kNumLessonMarks]) const {
  for (int i = 0; i < kNumLessonMarks; i++) aryMasks[i] = m_MenuMgr.GetLessonMarks()[i];
}

void CBar::SetLessonMarks(const int32_t aryMasks[kNumLessonMarks]) {
  for (int i = 0; i < kNumLessonMarks; i++) m_MenuMgr.GetLessonMarks()[i] = aryMasks[i];
}

// A button's return value is ignored here and nothing is redrawn. OnDataChange, which calls this
// after a rebuild, redraws through its hover handling. Thawed buttons are not touched, because
// only set bits act.
void CBar::ApplyLessonMarks() {
  CZepGuiMgr* pGui = CBarMenuBase::GetGuiMgr();
  if (!pGui) return;
  const int32_t* pMasks = m_MenuMgr.GetLessonMarks();
  for (size_t i = 0; i < sizeof(kLessonButtons) / sizeof(kLessonButtons[0]); i++) {
    CZepGuiCtrl* pCtrl = pGui->GetControlFromID(kLessonButtons[i]);
    const int32_t n = int32_t(1) << i;
    if (!pCtrl) continue;
    // Mark keeps the greyed and lit bits exclusive, so at most one of these two calls applies to a
    // button.
    if (pMasks[kGreyed] & n) AdjustControl(pCtrl, kDisable);
    if (pMasks[kLit] & n) AdjustControl(pCtrl, kEnable);
    if (pMasks[kFrozen] & n) AdjustControl(pCtrl, kFreeze);
  }
}

void CBar::TutorialAdjust1(bool b) {
  // Lesson step: three buttons freeze or thaw together, and 3029 greys or comes back.
  AdjustControls(b ? kFreeze : kThaw, {3025, 3027, 3028});
  AdjustControls(b ? kDisable : kEnable, {3029});
}

void CBar::TutorialAdjust2(bool b) { AdjustControls(b ? kDisable : kThaw, {3025, 3027, 3029}); }

void CBar::TutorialAdjust3(bool b) {
  AdjustControls(b ? kDisable : kThaw, {3042, 3046, 3050, 3049});
  if (b) AdjustControls(kFreeze, {3045});
}

void CBar::TutorialAdjust3a() { AdjustControls(kThaw, {3045}); }

void CBar::TutorialAdjust4(bool b) { AdjustControls(b ? kFreeze : kThaw, {3042, 3045, 3046, 3050, 3049}); }

void CBar::TutorialAdjust5() {
  AdjustControls(kFreeze, {3025, 3029, 3028, 3027});
  AdjustControls(kEnable, {3027});
}

void CBar::TutorialAdjust5a() {
  // Thaws 3027 and makes sure it is not greyed.
  AdjustControls(kThaw, {3027});
  AdjustControls(kEnable, {3027});
}

void CBar::TutorialAdjust6() { AdjustControls(kFreeze, {3027}); }

void CBar::TutorialAdjust7() {
  AdjustControls(kDisable, {3027, 3029});
  AdjustControls(kFreeze, {3025});
}

void CBar::TutorialAdjust7a() { AdjustControls(kThaw, {3025}); }

void CBar::TutorialAdjust8() { AdjustControls(kDisable, {3026, 3029}); }

void CBar::TutorialAdjust9() { AdjustControls(kDisable, {3352}); }

void CBar::TutorialAdjust10() { AdjustControls(kDisable, {3025, 3027, 3029, 3028}); }

void CBar::TutorialAdjust11() { AdjustControls(kFreeze, {3024, 3032, 3033}); }

void CBar::TutorialAdjust12() {
  AdjustControls(kThaw, {3024});
  AdjustControls(kDisable, {3032, 3033});
}

void CBar::TutorialAdjust13() { AdjustControls(kDisable, {3025, 3027, 3029, 3028}); }

void CBar::TutorialAdjust14() {
  AdjustControls(kThaw, {3008});
  AdjustControls(kDisable, {3009, 3010, 3011, 3012, 3013});
}

void CBar::TutorialAdjust15() {
  AdjustControls(kFreeze, {3008});
  AdjustControls(kDisable, {3009, 3010, 3011, 3012, 3013});
}

void CBar::TutorialAdjust16() { AdjustControls(kFreeze, {3061}); }

void CBar::TutorialAdjust17() {
  AdjustControls(kDisable, {3041, 3042, 3046, 3050, 3049});
  AdjustControls(kFreeze, {3045});
}

void CBar::TutorialAdjust17a() {
  AdjustControls(kDisable, {3041, 3042, 3046, 3050, 3049});
  AdjustControls(kThaw, {3045});
}

// --- the record ------------------------------------------------------------------------------

unsigned char* CBar::Save(unsigned char* p) {
  // The order of the fields here must match Load exactly: the four flags, the theme, then App,
  // Res, Opp, MenuMgr and TabMgr.
  if (!p) return nullptr;
  for (bool b : {m_bInit, m_bDirty, m_bIgnoreMouse, m_bUpgradeHover}) p = SimRecord_PutInt(p, b ? 1 : 0);
  p = SimRecord_PutInt(p, m_nTheme);
  p = m_App.Save(p);
  p = m_Res.Save(p);
  p = m_Opp.Save(p);
  p = m_MenuMgr.Save(p);
  return m_TabMgr.Save(p);
}

const unsigned char* CBar::Load(const unsigned char* p) {
  if (!p) return nullptr;
  for (bool* pb : {&m_bInit, &m_bDirty, &m_bIgnoreMouse, &m_bUpgradeHover}) p = SimRecord_GetBool(p, *pb);
  // The theme is applied only after every part has loaded. SetTheme raises the dirty flag, so the
  // next Update redraws with it. A saved value other than 1 or 2 leaves the current theme in
  // place.
  int32_t nTheme = 1;
  p = SimRecord_GetInt(p, nTheme);
  p = m_App.Load(p);
  p = m_Res.Load(p);
  p = m_Opp.Load(p);
  p = m_MenuMgr.Load(p);
  p = m_TabMgr.Load(p);
  SetTheme(nTheme);
  return p;
}
