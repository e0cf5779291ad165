/*
 * The high-score screen shows one board at a time. A large tab picks one of six boards, and a
 * small tab picks local, daily or all-time. Init builds the hover-highlight sprites, the logo and
 * the Menu button, chooses the first small tab and draws with a transition. DisplayScoresNormal
 * composes background, tabs, row bands, column rules and cells on the back page, then copies it to
 * the work page and shows it. Tab clicks go through SetView*Tab, which redraws at once. Enter,
 * Space, Escape or Menu go to the title; Term removes the sprites and resets the shared flags.
 */
#include "game/screens/ScoresState.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/StateMgr.h"
#include "game/hints/Fades.h"
#include "game/screens/TitleLinks.h"
#include "game/screens/TitleState.h"
#include "game/sim/Player.h"
#include "lib/font/ZepDrawTextZepFontDirSurf.h"
#include "lib/font/ZepText.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

// When null, Init skips the spotlights and logs their absence once per run.
CScoresShowLinks* g_pScoresShowLinks = nullptr;
bool g_bJustFinishedPartyGame = false;

namespace {

// Every tab highlight sprite shares this id, so RemoveSpritesNow clears all of them in one pass.
const DWORD kTabSpriteID = 202;
const DWORD kLogoSpriteID = 1701;
const int kNumLargeTabs = 6;
const int kNumSmallTabs = 3;
const int kTabMargin = 2;
// A board shows at most 20 rows; the same limit decides whether a last-game rank counts in
// ChooseFirstSmallTab.
const int kMaxRows = 20;

// Tab tables (index 1..6 and 1..3).
const int s_aryLargeTab1X[kNumLargeTabs + 1] = {0, 0, 163, 327, 491, 655, 819};
// Large tabs are 164 wide but start 163 or 164 apart, so neighbours overlap by a pixel. With the
// margin, a point in the overlap hits the lower index, because CheckLargeTabPos returns the first
// match.
const int s_aryLargeTab1Y[kNumLargeTabs + 1] = {0, 129, 129, 129, 129, 129, 129};
const int s_aryLargeTab1W[kNumLargeTabs + 1] = {0, 164, 164, 164, 164, 164, 164};
const int s_aryLargeTab1H[kNumLargeTabs + 1] = {0, 45, 45, 45, 45, 45, 45};
const int s_arySmallTab1X[kNumSmallTabs + 1] = {0, 30, 194, 359};
const int s_arySmallTab1Y[kNumSmallTabs + 1] = {0, 185, 184, 184};
const int s_arySmallTab1W[kNumSmallTabs + 1] = {0, 163, 163, 163};
const int s_arySmallTab1H[kNumSmallTabs + 1] = {0, 49, 49, 49};

// Rebuilt from nothing by every AddGuiControls call, so it never holds more than the one Menu
// button.
CZepGuiMgr s_ZepGui;
// True only once Init has finished building; OnRePaint redraws the board only then.
bool s_bUiAdded = false;
CSprite* s_aryLargeTabSprites[kNumLargeTabs + 1];
// Three highlights per large tab: index i is small tab (i-1)%3+1 of large tab (i-1)/3+1; e.g. i=7
// is small tab 1 of large tab 3.
CSprite* s_arySmallTabSprites[3 * kNumLargeTabs + 1];
bool s_bSpotlightsMissingLogged = false;

// Cell columns (left, right) and their text formats: 24 right-aligned, 20
// left-aligned, both on one line.
enum { kFormatRight = 24, kFormatLeft = 20 };
const int kRankL = 203, kRankR = 235;
const int kNameL = 246, kNameR = 561;
const int kWorkersL = 569, kWorkersR = 622;
const int kMaterialsL = 630, kMaterialsR = 714;
const int kTimeL = 731, kTimeR = 816;
const int kCellHeight = 12;
// Each column's room, from the rule at its left to the one at its right: a
// cell's text is clipped to it.
const int kRankRoomL = 196, kNameRoomL = 241, kWorkersRoomL = 566, kMaterialsRoomL = 627, kTimeRoomL = 723;
// The most a board shows of a count: a town's most workers, and as many
// materials as the column holds. Fewer than none show as 0.
const int kMostWorkers = PLAYER_MAX_WORKERS;
const int kMostMaterials = 9999999;
// The ledger: each row a band across the board, shaded in turn so that a
// row reads across at a glance; the player's own game on a gold band with
// a marker at its left end.
const int kBandL = 196, kBandR = 824;
// The band starts 4 px above the row's text and is 21 high, the same as RowTop's row pitch, so the
// bands touch without gaps.
const int kBandAbove = 4, kBandHeight = 21;
const DWORD kBandShade[2] = {Pixel32_FillValue(0xF7, 0xE8, 0xC4), Pixel32_FillValue(0xFF, 0xF6, 0xDE)};
const DWORD kBandGold = Pixel32_FillValue(0xFF, 0xD3, 0x6B);
const DWORD kMarkerColour = Pixel32_FillValue(0xE3, 0x9A, 0x1F);
const int kMarkerWidth = 6;
// Thin rules between the columns, down the board's rows.
const int kColumnRules[] = {240, 565, 626, 722};
const DWORD kRuleColour = Pixel32_FillValue(0xE2, 0xCF, 0xA6);
const unsigned kTextColour = 0x3B2A1A;
const unsigned kHighlightTextColour = 0x7A3508;

bool EngineValid() { return g_pTrov && g_pTrov->IsValid(); }

// Any missing link in the engine, image manager or set yields null rather than failing.
CImage* FindImage(const char* sName, int nFrame) {
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  CImageSet* pSet = pImages ? pImages->GetImageSet(sName) : nullptr;
  return pSet ? pSet->GetImage(nFrame) : nullptr;
}

// The back page, or the work page only when it is a CVirtPage; otherwise null.
CDirectSurf* PageSurface(bool bBack) {
  CPageMgr* pPages = g_pTrov ? g_pTrov->GetPageMgr() : nullptr;
  if (!pPages) return nullptr;
  CVirtPage* pPage = bBack ? pPages->GetBackPage() : dynamic_cast<CVirtPage*>(pPages->GetWorkPage());
  return pPage ? pPage->GetSurface() : nullptr;
}

// Draws the same rectangle to both pages with the colour key. nTrim shaves that many pixels off
// the right and bottom edges. Returns false when any surface is missing or the trimmed size is
// empty; otherwise the result reflects the back-page blit only.
bool BlitToPages(const char* sName, int nFrame, int x, int y, int nTrim) {
  CImage* pImage = FindImage(sName, nFrame);
  CDirectSurf* pSrc = pImage ? pImage->GetSurface() : nullptr;
  CDirectSurf* pWork = PageSurface(false);
  CDirectSurf* pBack = PageSurface(true);
  if (!pSrc || !pWork || !pBack) return false;
  const int w = pImage->GetWidth() - nTrim, h = pImage->GetHeight() - nTrim;
  if (w <= 0 || h <= 0) return false;
  RECT rc = {0, 0, w, h};
  pWork->BltFast(x, y, pSrc, &rc, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
  return pBack->BltFast(x, y, pSrc, &rc, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY) == DD_OK;
}

// Inclusive bounds widened by kTabMargin on every side.
bool InTab(int x, int y, int tx, int ty, int tw, int th) {
  return x >= tx - kTabMargin && x <= tx + tw + kTabMargin && y >= ty - kTabMargin && y <= ty + th + kTabMargin;
}

// Made hidden; OnMouseMove shows it only while the pointer is over its tab.
CSprite* AddTabSprite(const char* sSet, int nFrame, int x, int y) {
  CDynamicMgr* pDyn = EngineValid() ? g_pTrov->GetDynamicMgr() : nullptr;
  CSprite* pSprite = pDyn ? pDyn->AddSprite(kTabSpriteID, x, y, 1000, "DoNothing", 0) : nullptr;
  if (!pSprite) return nullptr;
  pSprite->SetImage(sSet, nFrame);
  pSprite->SetDrawFlag(VISUAL_HIDDEN);
  return pSprite;
}

// Removes the engine's sprites with the id at once.
void RemoveSpritesNow(DWORD dwID) {
  CDynamicMgr* pDyn = EngineValid() ? g_pTrov->GetDynamicMgr() : nullptr;
  if (!pDyn) return;
  for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite())
    if (p->GetID() == dwID) p->Remove();
  pDyn->RemoveAllFlagged();
}

void ShowSprite(CSprite* pSprite, bool bShow) {
  if (!pSprite) return;
  if (bShow)
    pSprite->ClearDrawFlag(VISUAL_HIDDEN);
  else
    pSprite->SetDrawFlag(VISUAL_HIDDEN);
}

// Small tab 1, 2 or 3 gives the last game's local, daily or all-time rank; anything else gives 0.
int LastGameRankOn(int nSmallTab) {
  switch (nSmallTab) {
    case 1:
      return g_nLastGameLocalRank;
    case 2:
      return g_nLastGameDailyRank;
    case 3:
      return g_nLastGameAllTimeRank;
    default:
      return 0;
  }
}

}  // namespace

// The last argument is ignored; the whole image goes to both pages.
bool DrawImage(const char* sName, int nFrame, int x, int y, int) { return BlitToPages(sName, nFrame, x, y, 0); }

// The same as DrawImage but with the image's last column and row left off.
bool DrawImageSpecialAlpha(const char* sName, int nFrame, int x, int y, int) {
  return BlitToPages(sName, nFrame, x, y, 1);
}

CScoresState::CScoresState() : m_nViewSmallTab(1), m_nViewLargeTab(1) {}

CScoresState::~CScoresState() {}

// Returns 1..6 for the tab under the point, or 0.
int CScoresState::CheckLargeTabPos(int x, int y) {
  for (int i = 1; i <= kNumLargeTabs; i++)
    if (InTab(x, y, s_aryLargeTab1X[i], s_aryLargeTab1Y[i], s_aryLargeTab1W[i], s_aryLargeTab1H[i])) return i;
  return 0;
}

int CScoresState::CheckSmallTabPos(int x, int y) {
  // Without the internet tabs no small tab can be hit, so the view stays on local.
  if (g_bRemoveInternetHighScoreTabs) return 0;
  for (int i = 1; i <= kNumSmallTabs; i++)
    if (InTab(x, y, s_arySmallTab1X[i], s_arySmallTab1Y[i], s_arySmallTab1W[i], s_arySmallTab1H[i])) return i;
  return 0;
}

// Prefers all-time, then daily, when the last game ranks within the shown 20 there. Then it
// prefers local when the first local board has any entry, else daily. Without the internet tabs it
// always picks local.
int CScoresState::ChooseFirstSmallTab() {
  if (g_bRemoveInternetHighScoreTabs) return 1;
  if (g_nLastGameAllTimeRank >= 1 && g_nLastGameAllTimeRank <= kMaxRows) return 3;
  if (g_nLastGameDailyRank >= 1 && g_nLastGameDailyRank <= kMaxRows) return 2;
  if (g_aryHighScoresLocal[0].GetNumEntries() > 0) return 1;
  return 2;
}

int CScoresState::RowTop(int nRow) {
  // Without the internet tabs the whole table stands 40 px higher: the
  // last game's row goes up with the board's rows rather than lying on
  // row 1.
  const int nUp = g_bRemoveInternetHighScoreTabs ? 40 : 0;
  // Row 0 is the last game's row above the board. Rows 1..20 follow at 21*n+285, e.g. row 1 at 306
  // and row 20 at 705, all 40 px less without the tabs.
  if (nRow <= 0) return 267 - nUp;
  return 21 * nRow + 285 - nUp;
}

// Returns the first row, from the last game's rank on, whose name and completion time both match
// the last game. A rank of 0 lets any row match. The search stops at the first missing entry, and
// 0 means no row.
int CScoresState::FindHighlightRow(CHighScoreMgr* pBoard, int nRank) {
  if (!pBoard || !g_pLastGameEntry) return 0;
  for (int j = 1; j <= kMaxRows; j++) {
    CHighScoreEntry* e = pBoard->GetEntryAtIndex(j - 1);
    if (!e) break;
    if (nRank <= j && strcmp(e->GetName(), g_pLastGameEntry->GetName()) == 0 &&
        e->GetCompletionTime() == g_pLastGameEntry->GetCompletionTime())
      return j;
  }
  return 0;
}

BOOL CScoresState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  // The busy cursor covers only the base load; it is back to the arrow before any early return.
  SetThemeCursor(THEME_CURSOR_BUSY);
  const BOOL bLoaded = CBaseState::Init(dwID, nParam, pParam, dwFlags);
  SetThemeCursor(THEME_CURSOR_ARROW);
  if (!bLoaded) return 0;
  m_nViewSmallTab = 1;
  // Opens on the board of the current level when that is 1..6, else the first.
  m_nViewLargeTab = g_nLevel >= 1 && g_nLevel <= kNumLargeTabs ? g_nLevel : 1;
  // Cleared so that tabs whose highlight images are missing stay null, which ShowSprite ignores.
  memset(s_aryLargeTabSprites, 0, sizeof(s_aryLargeTabSprites));
  memset(s_arySmallTabSprites, 0, sizeof(s_arySmallTabSprites));

  for (int i = 1; i <= kNumLargeTabs; i++) {
    CImage* pImage = FindImage("SCORES_LARGETABHIGHLIGHTS", i);
    if (!pImage) continue;
    s_aryLargeTabSprites[i] = AddTabSprite("SCORES_LARGETABHIGHLIGHTS", i,
                                           s_aryLargeTab1X[i] + pImage->GetWidth() / 2,
                                           s_aryLargeTab1Y[i] + pImage->GetHeight() / 2 - 3);
  }
  if (!g_bRemoveInternetHighScoreTabs) {
    for (int i = 1; i <= 3 * kNumLargeTabs; i++) {
      CImage* pImage = FindImage("SCORES_SMALLTABHIGHLIGHTS", i);
      if (!pImage) continue;
      // The sprite takes the frame and place of its small tab, not of its own index.
      const int t = (i - 1) % 3 + 1;
      s_arySmallTabSprites[i] = AddTabSprite("SCORES_SMALLTABHIGHLIGHTS", t,
                                             s_arySmallTab1X[t] + pImage->GetWidth() / 2,
                                             s_arySmallTab1Y[t] + pImage->GetHeight() / 2 - 3);
    }
  }

  // Held false while building so that a repaint in between does not draw a half-built screen.
  s_bUiAdded = false;
  Zep_ForceShowCursor();
  if (g_pScoresShowLinks) {
    g_pScoresShowLinks->AddSpotlights(3);
  } else if (!s_bSpotlightsMissingLogged) {
    s_bSpotlightsMissingLogged = true;
    Utils_LogTrace("CScoresState::Init() - the spotlights are not built in\n");
  }
  AddGuiControls();
  // Chosen only now; m_nViewSmallTab is 1 until here.
  m_nViewSmallTab = ChooseFirstSmallTab();

  s_bUiAdded = true;
  if (CDynamicMgr* pDyn = EngineValid() ? g_pTrov->GetDynamicMgr() : nullptr) {
    if (CSprite* pLogo = pDyn->AddSprite(kLogoSpriteID, 179, 66, 1890, "DoNothing", 0))
      pLogo->SetImage("SCORES_LOGO", 1);
  }
  // The flag is set only when the music actually starts, and music already playing is left alone.
  if (!g_bIsPlayingTitleMusic && g_pTitleLinks && g_pTitleLinks->PlayTitleMusic()) g_bIsPlayingTitleMusic = true;
  DisplayScores(true);
  return 1;
}

// Each call discards the old controls and makes a new Menu button, so repeated calls from every
// redraw leave exactly one. The button is deleted here only when it cannot be made or added.
void CScoresState::AddGuiControls() {
  s_ZepGui.Term();
  s_ZepGui.Init(g_hWnd, nullptr);
  if (!g_pTrov) return;
  CZepGuiTrov32SpriteButtonCtrl* pMenu = new CZepGuiTrov32SpriteButtonCtrl;
  if (!pMenu->Init(SCORESCMD_MENU, 512, 748, 10, SCORESCMD_MENU, g_pTrov, "SCORES_BUTTONS_MENU", 640) ||
      !s_ZepGui.AddControl(pMenu, true)) {
    Utils_LogTrace("CScoresState: the Menu button could not be made\n");
    delete pMenu;
  }
}

void CScoresState::SetViewLargeTab(int n) {
  // Out-of-range values and the tab already shown are ignored, so there is no redraw for them.
  if (n < 1 || n > kNumLargeTabs || n == m_nViewLargeTab) return;
  m_nViewLargeTab = n;
  DisplayScores(false);
}

void CScoresState::SetViewSmallTab(int n) {
  if (n < 1 || n > kNumSmallTabs || n == m_nViewSmallTab) return;
  m_nViewSmallTab = n;
  DisplayScores(false);
}

void CScoresState::DisplayScores(bool bTransition) { DisplayScoresNormal(bTransition); }

// The band spans the board's width from 4 px above the row's text. Plain bands alternate shades by
// row parity. A highlighted band is gold, with a 6 px marker just left of it at x 190..196.
void CScoresState::DrawRowBand(CDirectSurf* pSurf, int nRow, bool bHighlight) {
  if (!pSurf) return;
  const int t = RowTop(nRow) - kBandAbove;
  RECT rc = {kBandL, t, kBandR, t + kBandHeight};
  pSurf->FillRect(&rc, bHighlight ? kBandGold : kBandShade[nRow % 2]);
  if (!bHighlight) return;
  RECT rcMarker = {kBandL - kMarkerWidth, t, kBandL, t + kBandHeight};
  pSurf->FillRect(&rcMarker, kMarkerColour);
}

void CScoresState::DisplayScoresNormal(bool bTransition) {
  DrawImage("SCORES_BACKGROUND", 1, 0, 0, 0);
  s_ZepGui.Draw(true);
  DrawImage("SCORES_LARGETABS", m_nViewLargeTab, 0, 129, 0);
  DrawImageSpecialAlpha("SCORES_SMALLTABS", m_nViewSmallTab, 30, 185, 0);
  AddGuiControls();

  CHighScoreMgr* pBoard = nullptr;
  switch (m_nViewSmallTab) {
    case 1:
      pBoard = &g_aryHighScoresLocal[m_nViewLargeTab - 1];
      break;
    case 2:
      pBoard = &g_aryHighScoresDaily[m_nViewLargeTab - 1];
      break;
    case 3:
      pBoard = &g_aryHighScoresAllTime[m_nViewLargeTab - 1];
      break;
    default:
      return;
  }

  // The local rank is recomputed on each draw by matching the game's GUID among the shown 20 rows.
  // It is left at 0 whenever the daily or all-time board is shown.
  g_nLastGameLocalRank = 0;
  if (g_pLastGameEntry && m_nViewSmallTab == 1) {
    int nPos = 1;
    for (CHighScoreEntry* e = pBoard->GetFirstEntry(); e && nPos <= kMaxRows; e = pBoard->GetNextEntry(), nPos++) {
      if (strcmp(e->GetGameGuid(), g_pLastGameEntry->GetGameGuid()) == 0) {
        g_nLastGameLocalRank = nPos;
        break;
      }
    }
  }

  if (CDirectSurf* pBack = PageSurface(true)) {
    // Row 0 shows the last game only on its own level's board and when its type is not 2.
    const CHighScoreEntry* pTop =
        g_pLastGameEntry && m_nViewLargeTab == g_nLevel && g_pLastGameEntry->GetType() != 2 ? g_pLastGameEntry
                                                                                             : nullptr;
    const int nRank = LastGameRankOn(m_nViewSmallTab);
    // With no row 0 nothing is highlighted, even when the game is on the board.
    const int nHighlight = pTop ? FindHighlightRow(pBoard, nRank) : 0;
    // Every row of the board has its band, filled or not; the last game's
    // row above them only when there is a last game to show.
    for (int j = 1; j <= kMaxRows; j++) DrawRowBand(pBack, j, j == nHighlight);
    for (int x : kColumnRules) {
      // Each rule runs from the top of row 1's band to the bottom of row 20's: y 302..722 with the
      // tabs.
      RECT rc = {x, RowTop(1) - kBandAbove, x + 1, RowTop(kMaxRows) - kBandAbove + kBandHeight};
      pBack->FillRect(&rc, kRuleColour);
    }
    for (int j = 0; j <= kMaxRows; j++) {
      // Row 0 comes from pTop and row n from board entry n-1. Empty rows keep their band but get
      // no text.
      const CHighScoreEntry* e = j == 0 ? pTop : pBoard->GetEntryAtIndex(j - 1);
      if (!e) continue;
      const bool bHigh = j == 0 || j == nHighlight;
      if (j == 0) DrawRowBand(pBack, 0, true);
      const int t = RowTop(j), b = t + kCellHeight;
      // Row 0 shows the rank only for a positive completion time; otherwise its rank cell is
      // blank. Board rows show their position.
      const int nShownRank = j == 0 ? (e->GetCompletionTime() > 0 ? nRank : 0) : j;
      if (nShownRank > 0)
        DrawNum(pBack, nShownRank, kRankL, t, kRankR, b, kFormatRight, bHigh, nullptr, nullptr, kRankRoomL);
      else
        DrawString(pBack, "", kRankL, t, kRankR, b, kFormatRight, bHigh, kRankRoomL);
      DrawString(pBack, ShownText(e->GetName()).c_str(), kNameL, t, kNameR, b, kFormatLeft, bHigh, kNameRoomL);
      DrawNum(pBack, ShownCount(e->GetWorkersEmployed(), kMostWorkers), kWorkersL, t, kWorkersR, b, kFormatRight,
              bHigh, nullptr, nullptr, kWorkersRoomL);
      DrawNum(pBack, ShownCount(e->GetMaterialsUsed(), kMostMaterials), kMaterialsL, t, kMaterialsR, b,
              kFormatRight, bHigh, nullptr, nullptr, kMaterialsRoomL);
      char sTime[64];
      // Negative times and times that fail to format show as "--:--". The cast to DWORD happens
      // only after the sign check.
      if (e->GetCompletionTime() < 0 || !Utils_FormatTimeFromMS(sTime, (DWORD)e->GetCompletionTime()))
        snprintf(sTime, sizeof(sTime), "%s", "--:--");
      DrawString(pBack, sTime, kTimeL, t, kTimeR, b, kFormatRight, bHigh, kTimeRoomL);
    }
  }

  // The composed board goes to the work page and onto the screen with the
  // screen's sprites and button: revealed by a transition when the screen
  // opens, at once when a tab changes the board.
  if (!EngineValid() || !g_pTrov->GetPageMgr()) return;
  // The sprites and button are drawn over the copied board on the work page, so they lie above it.
  g_pTrov->GetPageMgr()->CopyBackPageToWorkPage();
  s_ZepGui.Draw(false);
  g_pTrov->DrawFixedObjects();
  g_pTrov->DrawDynamicObjects();
  if (bTransition)
    Fades_DoRandomTransition(650);
  else
    g_pTrov->FullSwap();
}

// The text box sits 7 px left of the column, but not left of the column's room. For rank, 203-7 =
// 196 equals the room's left edge. For name, 246-7 = 239 is raised to 241.
void CScoresState::DrawString(CDirectSurf* pSurf, const char* sText, int l, int t, int r, int b, unsigned nFormat,
                              bool bHighlight, int nRoomL) {
  if (!pSurf) return;
  // The cell lies on its row's band (DrawRowBand): only the words go on,
  // clipped to the column's room (a rule stands at its left).
  ZepDrawText(pSurf, sText ? sText : "", l - 7 < nRoomL ? nRoomL : l - 7, t, r - 7, b + 2, "tahoma", 0, 768,
              bHighlight ? kHighlightTextColour : kTextColour, 255, 0, 0, 0, 63, 0, nFormat | 0x1C01, 0);
}

void CScoresState::DrawNum(CDirectSurf* pSurf, int nValue, int l, int t, int r, int b, unsigned nFormat,
                           bool bHighlight, const char* sPrefix, const char* sSuffix, int nRoomL) {
  char sNum[64];
  // Falls back to a plain decimal when the comma formatter fails; a null prefix or suffix counts
  // as empty.
  if (!Utils_FormatNumberStringWithCommas(sNum, nValue)) snprintf(sNum, sizeof(sNum), "%i", nValue);
  char sText[1024];
  snprintf(sText, sizeof(sText), "%s%s%s", sPrefix ? sPrefix : "", sNum, sSuffix ? sSuffix : "");
  DrawString(pSurf, sText, l, t, r, b, nFormat, bHighlight, nRoomL);
}

// Clamps into 0..nMost; e.g. -5 shows 0 and 12000000 materials shows 9999999.
int CScoresState::ShownCount(int nValue, int nMost) { return nValue < 0 ? 0 : nValue > nMost ? nMost : nValue; }

namespace {

// The next character of UTF-8 text at p (n bytes left) and its length; 0
// for a byte that starts no well-formed character (then length 1).
unsigned long NextChar(const unsigned char* p, size_t n, size_t* pLength) {
  *pLength = 1;
  if (p[0] < 0x80) return p[0];
  // C0, C1, F5..FF and lone continuation bytes start no character.
  const size_t len = p[0] >= 0xC2 && p[0] <= 0xDF   ? 2
                     : p[0] >= 0xE0 && p[0] <= 0xEF ? 3
                     : p[0] >= 0xF0 && p[0] <= 0xF4 ? 4
                                                    : 0;
  if (len == 0 || len > n) return 0;
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F, 0x07 for 2, 3, 4 bytes. E.g. E2 82 AC
  // gives 0x02, then 0x82, then 0x20AC.
  unsigned long c = p[0] & (0x7F >> len);
  for (size_t i = 1; i < len; i++) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are no characters.
  static const unsigned long kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  // E.g. E0 80 80 decodes to 0, below 0x800, so it is rejected as overlong.
  if (c < kLeast[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  *pLength = len;
  return c;
}

}  // namespace

std::string CScoresState::ShownText(const char* sText) {
  std::string shown;
  if (!sText) return shown;
  // U+FFFD is used when the font can draw it, else '?'.
  const std::string replacement = g_ZepText.FontDrawsChar("tahoma", 0xFFFD) ? "\xEF\xBF\xBD" : "?";
  const unsigned char* p = (const unsigned char*)sText;
  for (size_t n = strlen(sText); n > 0;) {
    size_t len = 1;
    const unsigned long c = NextChar(p, n, &len);
    // Control characters (a line break would start a second line) and
    // characters the font has no picture for show as its replacement.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || !g_ZepText.FontDrawsChar("tahoma", c))
      shown += replacement;
    else
      shown.append((const char*)p, len);
    p += len;
    n -= len;
  }
  return shown;
}

// ---------------------------------------------------------------------------
// Input

BOOL CScoresState::OnMouseMove(UINT nFlags, int x, int y) {
  // A large tab highlights only while hovered and not shown. A small tab highlights only within
  // the group of the shown large tab.
  s_ZepGui.OnMouseMove((unsigned short)nFlags, x, y);
  const int nLarge = CheckLargeTabPos(x, y);
  for (int i = 1; i <= kNumLargeTabs; i++) ShowSprite(s_aryLargeTabSprites[i], nLarge == i && i != m_nViewLargeTab);
  if (!g_bRemoveInternetHighScoreTabs) {
    const int nSmall = CheckSmallTabPos(x, y);
    for (int i = 1; i <= 3 * kNumLargeTabs; i++) {
      const int t = (i - 1) % 3 + 1, g = (i - 1) / 3 + 1;
      ShowSprite(s_arySmallTabSprites[i], nSmall == t && t != m_nViewSmallTab && g == m_nViewLargeTab);
    }
  }
  return 1;
}

BOOL CScoresState::OnLButtonDown(UINT nFlags, int x, int y) {
  s_ZepGui.OnLButtonDown((unsigned short)nFlags, x, y);
  const int nSmall = CheckSmallTabPos(x, y);
  // After a change the hover pass runs again so that the now-current tab loses its highlight.
  if (nSmall && nSmall != m_nViewSmallTab) {
    SetViewSmallTab(nSmall);
    OnMouseMove(0, x, y);
  }
  const int nLarge = CheckLargeTabPos(x, y);
  if (nLarge && nLarge != m_nViewLargeTab) {
    SetViewLargeTab(nLarge);
    OnMouseMove(0, x, y);
  }
  return 1;
}

BOOL CScoresState::OnLButtonUp(UINT nFlags, int x, int y) {
  s_ZepGui.OnLButtonUp((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CScoresState::OnKeyDown(UINT nKey, LPARAM) {
  // Enter, Space and Escape all return to the title.
  if (nKey == 13 || nKey == 32 || nKey == 27) {
    // The screen is gone after this: nothing of it is touched.
    g_StateMgr.SetState(GAMESTATE_TITLE);
  }
  return 1;
}

BOOL CScoresState::OnCommand(int, int nID, LPARAM) {
  switch (nID) {
    case SCORESCMD_MENU:
      // Two GUI and engine frames run before the state changes.
      OnUpdate();
      OnUpdate();
      g_StateMgr.SetState(GAMESTATE_TITLE);
      return 1;
    case SCORESCMD_CASUALSELECT:
      OnUpdate();
      OnUpdate();
      g_StateMgr.SetState(GAMESTATE_ENDLESS);
      return 1;
    // Consumed without effect; unknown ids return 0 as unhandled.
    case SCORESCMD_NOTHING:
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Frames

BOOL CScoresState::OnUpdate() {
  // Each frame updates and draws the GUI, then runs the engine.
  s_ZepGui.Update();
  s_ZepGui.Draw(false);
  UpdateTrov32();
  return 1;
}

BOOL CScoresState::OnRePaint(bool bFlag) {
  if (!g_pTrov || !g_pTrov->GetPageMgr()) return 0;
  // bFlag false also displays page 1 after the redraw.
  if (s_bUiAdded) DisplayScores(false);
  if (!bFlag) g_pTrov->GetPageMgr()->DisplayPage(1);
  return 1;
}

BOOL CScoresState::OnPop(DWORD) {
  OnRePaint(false);
  return 1;
}

BOOL CScoresState::OnExit(DWORD dwNextID) {
  // Leaving for the title keeps the music playing; any other state fades it out over 3000 ms.
  if (EngineValid() && dwNextID != GAMESTATE_TITLE && g_bIsPlayingTitleMusic) {
    if (g_pTitleLinks) g_pTitleLinks->StopMusicTrack(3000);
    g_bIsPlayingTitleMusic = false;
  }
  return 1;
}

void CScoresState::Term() {
  // The tab highlights, the logo and the Menu button show the screen's own
  // pictures, which leave with the state: their sprites go first, at once.
  s_ZepGui.Term();
  for (DWORD dwID : {kTabSpriteID, kLogoSpriteID, (DWORD)SCORESCMD_MENU}) RemoveSpritesNow(dwID);
  CBaseState::Term();
  // After the base Term the sprite pointers would dangle, so they are cleared.
  memset(s_aryLargeTabSprites, 0, sizeof(s_aryLargeTabSprites));
  memset(s_arySmallTabSprites, 0, sizeof(s_arySmallTabSprites));
  s_bUiAdded = false;
  Clear();
  // Both flags last only until this screen closes.
  g_bCheater = false;
  g_bJustFinishedPartyGame = false;
}

void CScoresState::Clear() { CBaseState::Clear(); }
