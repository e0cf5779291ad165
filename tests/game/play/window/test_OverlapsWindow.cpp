// What the play screen draws over what, on the real game's window with the
// player's keys: the talking mayor keeps his head below the top bar's goals
// and steps aside while the level's signs are up (the board shows him); the
// line beside the perfect star keeps off the star; the foreman stands clear
// of the Help button; a seven-figure career keeps clear of its coin; a
// lot's price and the earnings it sends up, at the largest value a lot can
// show, are read whole above the tab row on every town, clear of their
// neighbours'; the workers' badge of a house going up in the bottom row is
// seen whole above the tab row; Skip Tutorial leaves the screen to the
// lesson's pass sign; the lesson's arrow at the rent bar ends on the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuProgress.h"
#include "game/play/BarTab.h"
#include "game/play/SpriteNum.h"
#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseLogics.h"
#include "game/sim/HouseSprites.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/info/ZepInfo.h"
#include "tests/game/WindowPlayer.h"

namespace {

using gwtest::Rgb;
using gwtest::WindowShot;

// The right end of the top bar's goal line, where the mayor stands below.
const int kGoalsL = 880, kGoalsT = 0, kGoalsR = 1024, kGoalsB = 34;
// The mayor's corner under the bar.
const int kMayorL = 880, kMayorT = 40, kMayorR = 1024, kMayorB = 216;

bool IsWhite(const Rgb& p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; }
// The cream of a goal's check mark and of light words.
bool IsLight(const Rgb& p) { return p[0] > 235 && p[1] > 225 && p[2] > 190; }
// The orange face of a button.
bool IsButtonFace(const Rgb& p) { return p[0] > 215 && p[1] > 140 && p[1] < 220 && p[2] < 130; }

int CountWhere(const WindowShot& s, int l, int t, int r, int b, bool (*pTest)(const Rgb&)) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) n += pTest(s.At(x, y)) ? 1 : 0;
  return n;
}

// The mayor's face and hands: the only warm skin tone that comes into his
// corner (the pass sign's balloons, orange and purple, drift through it).
bool IsMayorSkin(const Rgb& p) {
  return p[0] >= 200 && p[0] <= 250 && p[1] >= 165 && p[1] <= 210 && p[2] >= 130 && p[2] <= 175 && p[0] - p[2] >= 50;
}

// Pixels of the mayor's corner that a shot turned to his skin tone.
int MayorSkinChanges(const WindowShot& quiet, const WindowShot& s) {
  int n = 0;
  for (int y = kMayorT; y < kMayorB; y++)
    for (int x = kMayorL; x < kMayorR; x++)
      if (gwtest::Distance(quiet.At(x, y), s.At(x, y)) > 24 && IsMayorSkin(s.At(x, y))) n++;
  return n;
}

class OverlapsWindowTest : public gwtest::PlayerWindowTest {
 protected:
  static bool BubbleShown(const CPerson& person) {
    return Utils_ExistSpriteWithIDAndLogicState(person.GetBubbleSpriteID(), PERSON_LOGIC_SHOWN);
  }
  static int Sign() { return g_SignMgr.GetCurSign() ? g_SignMgr.GetCurSignType() : 0; }
};

// Golden Meadow's last level, passed at once while the mayor speaks: the
// pass sign (perfect: the mayor's longest perfect line beside the star), the
// gift sign and the rate sign come down with the corner clear of him.
TEST_F(OverlapsWindowTest, TheMayorKeepsBelowTheGoalsAndStepsAsideForTheSigns) {
  StartOnWindow();
  EnterLevel(35);
  MoveTo(1000, 740);
  Frame();
  ASSERT_FALSE(BubbleShown(g_Person));
  const WindowShot quiet = Shot("overlap_quiet");

  ASSERT_TRUE(FramesUntil([] { return BubbleShown(g_Person); }, 600)) << "the mayor's first words";
  const WindowShot talking = Shot("overlap_mayor_talking");
  EXPECT_GT(gwtest::Changed(quiet, talking, kMayorL, kMayorT, kMayorR, kMayorB), 3000) << "the mayor in his corner";
  EXPECT_GT(MayorSkinChanges(quiet, talking), 3000) << "his face in his corner";
  EXPECT_LT(gwtest::Changed(quiet, talking, kGoalsL, kGoalsT, kGoalsR, kGoalsB), 15) << "his head over the goals";

  Type("ZEPFINISH");
  ASSERT_TRUE(FramesUntil([] { return Sign() == SIGN_PASS; }, 40));
  ASSERT_TRUE(FramesUntil([] { return Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); }, 200));
  ASSERT_TRUE(g_Person.IsTalking()) << "his line waits for the signs";
  const WindowShot pass = Shot("overlap_pass");
  EXPECT_LT(MayorSkinChanges(quiet, pass), 300) << "the mayor beside the pass sign";
  // The star: centred at (335, 377) of the board, which is centred at (512, 315).
  const int sx = 512 - 337 + 335, sy = 315 - 279 + 377;
  EXPECT_LT(CountWhere(pass, sx - 55, sy - 55, sx + 55, sy + 55, IsWhite), 5) << "letters over the perfect star";
  EXPECT_GT(CountWhere(pass, sx - 250, sy - 70, sx - 62, sy + 50, IsWhite), 40) << "the perfect line beside the star";

  Frames(1000);
  ASSERT_TRUE(ClickPlayControl(SIGNCMD_PASS_CONTINUE));
  ASSERT_TRUE(FramesUntil([] { return Sign() == SIGN_GIFT; }, 400)) << "the gift sign";
  Frames(2500);
  const WindowShot gift = Shot("overlap_gift");
  EXPECT_LT(MayorSkinChanges(quiet, gift), 300) << "the mayor beside the gift sign";

  ASSERT_TRUE(ClickPlayControl(SIGNCMD_GIFT_CONTINUE));
  ASSERT_TRUE(FramesUntil([] { return Sign() == SIGN_RATE; }, 400)) << "the rate sign";
  Frames(3000);
  const WindowShot rate = Shot("overlap_rate");
  EXPECT_LT(MayorSkinChanges(quiet, rate), 300) << "the mayor beside the rate sign";
  g_StateMgr.Term();
}

// Level 8: the career grows to seven figures and the foreman speaks; the
// coin and the Help button stay as they were.
TEST_F(OverlapsWindowTest, TheForemanLeavesHelpAndTheEarningsLeaveTheirCoinInSight) {
  StartOnWindow();
  EnterLevel(8);
  MoveTo(600, 400);
  Frame();
  ASSERT_FALSE(g_Worker.IsAppear());
  const WindowShot quiet = Shot("overlap_level8");

  g_User.AddCareerEarnings(1234567 - g_User.GetCareerEarnings());
  ASSERT_TRUE(g_Worker.StartTalking("Worker_GeneralButtonHelp", 0, false));
  ASSERT_TRUE(FramesUntil([] { return BubbleShown(g_Worker); }, 200)) << "the foreman's words";
  const WindowShot after = Shot("overlap_foreman_earnings");
  // The coin is icon 1 of the top bar at (182, 17), 28 pixels wide.
  EXPECT_LT(gwtest::Changed(quiet, after, 168, 3, 197, 31), 4) << "digits over the coin";
  EXPECT_GT(gwtest::Changed(quiet, after, 198, 12, 350, 34), 150) << "the seven figures";
  // The foreman at (960, 572); Help at (971, 653), 86 by 40.
  EXPECT_GT(gwtest::Changed(quiet, after, 900, 480, 1020, 620), 2000) << "the foreman";
  EXPECT_LT(gwtest::Changed(quiet, after, 928, 633, 1014, 673), 15) << "the foreman over Help";
  g_StateMgr.Term();
}

// The top of the bar's tab row on the screen (the tabs stand 48 pixels tall
// about y 618) and the foot of the top bar: the town a player sees lies
// between them.
const int kTabRowTop = 594, kTopBarFoot = 35;

// The red digits of a price the town asks.
bool IsRedPrice(const Rgb& p) { return gwtest::Distance(p, Rgb{240, 124, 110}) < 60; }

// The gold of the earnings' digits (what else moves on the town, chimney
// smoke and the mayor, is not gold).
bool IsEarningsGold(const Rgb& p) { return gwtest::Distance(p, Rgb{255, 211, 107}) < 60; }

// The rows about a lot's foot, from 40 pixels above its point (where a
// bottom-row lot's foot is raised to) to 80 below (short of the next row of
// lots), where pixels that turned to a price's red between two shots span
// a label's width (the lot's sale sign is narrower), and the lowest of
// them.
int PriceRows(const WindowShot& before, const WindowShot& after, const CMapPlot* p, int& yLowest) {
  int nRows = 0;
  yLowest = -1;
  for (int y = p->GetMapY() - 40; y < p->GetMapY() + 80; y++) {
    int l = 1024, r = -1;
    for (int x = p->GetMapX() - 80; x < p->GetMapX() + 80; x++)
      if (IsRedPrice(after.At(x, y)) && !IsRedPrice(before.At(x, y))) {
        l = std::min(l, x);
        r = std::max(r, x);
      }
    if (r - l >= 70) {
      nRows++;
      yLowest = y;
    }
  }
  return nRows;
}

struct LotPoint {
  std::string sTown;
  int x, y;
};

// Every lot of every level's town in the pack (the title's town shows no
// prices).
std::vector<LotPoint> EveryLot() {
  std::vector<LotPoint> lots;
  CRezDir* pDir = g_pStateRezMgr ? g_pStateRezMgr->GetDirFromPath("MAPS_PLOTS") : nullptr;
  if (!pDir) return lots;
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp))
    for (CRezItm* pItem = pDir->GetFirstItem(pTyp); pItem; pItem = pDir->GetNextItem(pItem)) {
      if (std::string(pItem->GetName()).rfind("LEVEL", 0) != 0) continue;
      const BYTE* pBytes = pItem->Load();
      CZepInfo info;
      const bool bRead = pBytes && info.LoadFromBuf(reinterpret_cast<const char*>(pBytes), int(pItem->GetSize()));
      pItem->UnLoad();
      if (!bRead) continue;
      const int nPlots = info.GetValInt("Plots", nullptr, nullptr, "NumPlots", 0);
      for (int n = 1; n <= nPlots; n++) {
        char sSection[32];
        snprintf(sSection, sizeof(sSection), "Plot %i", n);
        lots.push_back({pItem->GetName(), info.GetValInt(sSection, nullptr, nullptr, "xMap", 0),
                        info.GetValInt(sSection, nullptr, nullptr, "yMap", 0)});
      }
    }
  return lots;
}

// The largest value a lot can show under it: the dearest building at its
// last upgrade on a prime lot (a fifth more), a house's raised by the most
// appeal it can have.
int LargestLotValue() {
  int nLargest = 0;
  for (int m = 0; m < HOUSE_NUM_MODELS; m++)
    if (const HouseData_struct* d = HD_GetDataStructFromModel(m))
      for (int v : d->nValue) {
        int n = Utils_GetPercentageInMultiple(v, 120, 100);
        if (HD_GetTypeFromModel(m) == HOUSE_TYPE_HOUSE)
          n = Utils_GetPercentageInMultiple(n, 100 + HOUSE_MAX_APPEAL, 50);
        nLargest = std::max(nLargest, n);
      }
  return nLargest;
}

// The labels a lot shows under it, as the price tag and the earnings
// flight make them: the set and the extra pixels per character.
struct LotLabel {
  const char* sSet;
  int nExtraPixels;
};
const LotLabel kLotLabels[] = {
    {"GAME_NUMBERS_GOLD", 0}, {"GAME_NUMBERS_BLUE", 0}, {"GAME_NUMBERS_RED", 0}, {"GAME_EARNINGS_NUMBERS", -1}};

// A lot's label of the value at (x, y), shown opaque as the price tag and
// the earnings flight show theirs.
CSprite* AddLotLabel(const LotLabel& l, int nValue, int x, int y) {
  CSprite* p = g_pHouseNumbers
                   ? g_pHouseNumbers->AddNumber(HOUSESPRITE_PRICE_ID, nValue, l.sSet, x, y, 112, 8, l.nExtraPixels, 168)
                   : nullptr;
  if (p) g_pHouseNumbers->SetAlpha(p, false, 0);
  return p;
}

// Level 4: two of the town's houses go up for sale, one on the bottom row
// of lots: its price is read as tall as the other's, above the tab row.
// On every lot of every town each of a lot's labels (the price in its three
// colours, the earnings it sends up at the level's end) at the largest value
// a lot can show stays inside the town, clear of its neighbours' on the
// same row, as the number lays it out; and two such earnings labels drawn
// on neighbouring lots leave the grass showing between them.
TEST_F(OverlapsWindowTest, EveryLotsPriceAndEarningsAreReadWholeClearOfTheirNeighbours) {
  StartOnWindow();
  EnterLevel(4);
  MoveTo(1000, 60);
  Frames(200);
  CMapPlot* pLow = nullptr;
  CMapPlot* pHigh = nullptr;
  for (CMapPlot* p = g_MapMgr.GetFirstPlot(); p; p = g_MapMgr.GetNextPlot()) {
    if (p->GetOwner() != 0 || p->GetHouseModel() <= 0 || p->IsPrime() || p->GetState() != PLOTSTATE_NORMAL) continue;
    if (!pLow || p->GetMapY() > pLow->GetMapY()) pLow = p;
    if (!pHigh || p->GetMapY() < pHigh->GetMapY()) pHigh = p;
  }
  ASSERT_TRUE(pLow && pHigh && pLow != pHigh);
  ASSERT_EQ(565, pLow->GetMapY()) << "a house on the bottom row";
  const WindowShot before = Shot("price_before");
  pLow->SetState(PLOTSTATE_FORSALE);
  pHigh->SetState(PLOTSTATE_FORSALE);
  Frames(1500);
  const WindowShot after = Shot("price_bottom_row");
  int yLow = 0, yHigh = 0;
  const int nHigh = PriceRows(before, after, pHigh, yHigh);
  const int nLow = PriceRows(before, after, pLow, yLow);
  EXPECT_GE(nHigh, 12) << "the price of the lot above";
  EXPECT_GE(nLow, nHigh) << "the bottom row's price is cut";
  EXPECT_LT(yLow, kTabRowTop) << "the bottom row's price under the tabs";
  pLow->SetState(PLOTSTATE_NORMAL);
  pHigh->SetState(PLOTSTATE_NORMAL);

  const int nLargest = LargestLotValue();
  ASSERT_GE(nLargest, 1000000) << "seven figures";
  const std::vector<LotPoint> lots = EveryLot();
  ASSERT_GE(lots.size(), size_t(35 * 4));
  for (const LotLabel& l : kLotLabels) {
    SCOPED_TRACE(l.sSet);
    CSpriteNum* pNum = static_cast<CSpriteNum*>(AddLotLabel(l, nLargest, 512, 300));
    ASSERT_NE(nullptr, pNum);
    char sText[64];
    pNum->FormatText(sText);
    const int w = pNum->CalcImageWidthForString(sText);
    int h = 0;
    for (int n = 0; n <= 12; n++)
      if (CImage* pImage = pNum->GetImageSet() ? pNum->GetImageSet()->GetImage(n) : nullptr)
        h = std::max(h, int(pImage->GetHeight()));
    pNum->Remove();
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    int nGap = 1024;
    for (const LotPoint& a : lots) {
      SCOPED_TRACE(a.sTown + " lot at " + std::to_string(a.x) + "," + std::to_string(a.y));
      const int y = HouseLogics_GetPriceY(a.y);
      EXPECT_GE(y - h / 2, kTopBarFoot);
      EXPECT_LE(y + h / 2, kTabRowTop) << "under the tab row";
      EXPECT_GE(a.x - w / 2, 0);
      EXPECT_LE(a.x + w / 2, 1024);
      for (const LotPoint& b : lots)
        if (b.sTown == a.sTown && b.x > a.x && std::abs(HouseLogics_GetPriceY(b.y) - y) < h) {
          nGap = std::min(nGap, b.x - a.x - w);
          EXPECT_GT(b.x - a.x, w + 4) << sText << " (" << w << " px) runs into its neighbour's at " << b.x << ","
                                      << b.y;
        }
    }
    printf("%s: %s is %d px wide, %d px from its nearest neighbour\n", l.sSet, sText, w, nGap);
  }

  // Drawn: the largest earnings on the two houses of level 4's top row
  // that stand side by side, in their places at the level's end.
  CMapPlot* pLeft = nullptr;
  CMapPlot* pRight = nullptr;
  for (CMapPlot* p = g_MapMgr.GetFirstPlot(); p && !pRight; p = g_MapMgr.GetNextPlot())
    for (CMapPlot* q = g_MapMgr.GetFirstPlot(); q; q = g_MapMgr.GetNextPlot())
      if (p->GetMapY() == q->GetMapY() && q->GetMapX() - p->GetMapX() == 160 && p->GetMapY() < 500) {
        pLeft = p;
        pRight = q;
        break;
      }
  ASSERT_TRUE(pLeft && pRight) << "two lots side by side";
  const int xL = pLeft->GetMapX(), xR = pRight->GetMapX(), yLabel = HouseLogics_GetPriceY(pLeft->GetMapY());
  Frames(100);
  const WindowShot bare = Shot();
  // Each label drawn on its own: the columns it takes on the screen.
  int aryL[2] = {1024, 1024}, aryR[2] = {-1, -1};
  for (int k = 0; k < 2; k++) {
    CSprite* p = AddLotLabel(kLotLabels[3], nLargest, k ? xR : xL, yLabel);
    ASSERT_NE(nullptr, p);
    Frames(100);
    const WindowShot one = Shot(k ? "earnings_right" : "earnings_left");
    p->Remove();
    for (int x = 0; x < 1024; x++)
      for (int y = yLabel - 16; y <= yLabel + 16; y++)
        if (IsEarningsGold(one.At(x, y)) && gwtest::Distance(bare.At(x, y), one.At(x, y)) > 40) {
          aryL[k] = std::min(aryL[k], x);
          aryR[k] = std::max(aryR[k], x);
        }
  }
  CSprite* pA = AddLotLabel(kLotLabels[3], nLargest, xL, yLabel);
  CSprite* pB = AddLotLabel(kLotLabels[3], nLargest, xR, yLabel);
  ASSERT_TRUE(pA && pB);
  Frames(100);
  Shot("earnings_neighbours");
  pA->Remove();
  pB->Remove();
  EXPECT_GT(aryR[0] - aryL[0], 100) << "the left label";
  EXPECT_GT(aryR[1] - aryL[1], 100) << "the right label";
  EXPECT_GE(aryL[1] - aryR[0] - 1, 8) << "the two earnings labels run together: the left ends at " << aryR[0]
                                      << ", the right begins at " << aryL[1];
  g_StateMgr.Term();
}

// The pixels a sprite puts on the screen: those that change when it is
// hidden for a frame.
int DrawnPixels(CSprite* pSprite, const std::function<void()>& drawFrame) {
  drawFrame();
  const WindowShot with = gwtest::CaptureWindow(gwtest::GameWindow());
  pSprite->SetDrawFlag(VISUAL_HIDDEN);
  drawFrame();
  const WindowShot without = gwtest::CaptureWindow(gwtest::GameWindow());
  pSprite->ClearDrawFlag(VISUAL_HIDDEN);
  drawFrame();
  return gwtest::Changed(with, without, 0, 0, 1024, 768);
}

// The pixels of a sprite's current picture that are not see-through.
int OpaquePixels(CSprite* pSprite) {
  CImage* pImage = pSprite ? pSprite->GetImage() : nullptr;
  CDirectSurf* pSurf = pImage ? pImage->GetSurface() : nullptr;
  BYTE* p = pSurf ? pSurf->LockBytes(nullptr) : nullptr;
  if (!p) return 0;
  int n = 0;
  for (int y = 0; y < pSurf->GetHeight(); y++)
    for (int x = 0; x < pSurf->GetWidth(); x++) n += p[pSurf->GetIndex(x, y) + 3] >= 128 ? 1 : 0;
  pSurf->Unlock();
  return n;
}

// Level 4: a house going up on the player's lot in the bottom row. Once
// the workers are there their badge is seen whole, above the bar's tabs.
TEST_F(OverlapsWindowTest, TheWorkersBadgeOfABottomRowLotBeingBuiltIsSeenWhole) {
  StartOnWindow();
  EnterLevel(4);
  MoveTo(1000, 60);
  Frames(200);
  CMapPlot* pLot = nullptr;
  for (CMapPlot* p = g_MapMgr.GetFirstPlot(); p && !pLot; p = g_MapMgr.GetNextPlot())
    if (p->GetOwner() == PLAYER_OWNER_ID && p->GetHouseModel() == 0 && p->GetMapY() == 565) pLot = p;
  ASSERT_NE(nullptr, pLot) << "the player's empty lot in the bottom row";
  int nModel = 1;
  while (nModel <= 6 && !pLot->CanStartConstructJob(nModel)) nModel++;
  ASSERT_EQ(1, pLot->StartConstructJob(nModel));
  ASSERT_TRUE(FramesUntil([&] { return pLot->IsJobStarted() && pLot->GetNumDisplayJobWorkers() > 0; }, 2000))
      << "the workers arrive";
  Frames(200);
  CSprite* pBadge = g_Trov.GetDynamicMgr()->GetSpriteFromBrand(pLot->GetSprites().GetBrand(CHouseSprites::WORKERS));
  ASSERT_NE(nullptr, pBadge);
  const int nOpaque = OpaquePixels(pBadge);
  ASSERT_GT(nOpaque, 300) << "the badge's picture";
  const int nDrawn = DrawnPixels(pBadge, [&] { Frame(); });
  Shot("workers_badge_bottom_row");
  EXPECT_GE(nDrawn, nOpaque * 9 / 10) << "of the badge's " << nOpaque << " pixels at " << pBadge->GetX() << ","
                                      << pBadge->GetY();
  g_StateMgr.Term();
}

// A shown tip arrow whose sprite stands above y (any, by default).
CSprite* ShownArrow(int yAbove = 768) {
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  for (CSprite* p = pDyn ? pDyn->GetFirstSprite() : nullptr; p; p = pDyn->GetNextSprite())
    if (p->GetID() == TIPARROW_SPRITE_ID && !(p->GetFlags() & DYN_REMOVE) && p->GetLogic() &&
        p->GetLogic()->GetState() == TIPARROW_SHOWN && p->GetY() < yAbove)
      return p;
  return nullptr;
}

// Where a shown tip arrow reaches on the screen: its pixels are those that
// change when its sprite is hidden; its tip is the one furthest along the
// direction it points (keypad numbers, y down), taken at the furthest of
// ten looks over its bob (20 steps to and fro). False when it is not
// drawn.
bool ArrowTip(const std::function<void()>& drawFrame, int& xTip, int& yTip, WindowShot* pWith = nullptr,
              int yAbove = 768) {
  static const int s_aDir[10][2] = {{0, 0}, {-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                                    {0, 0}, {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
  int nBest = -(1 << 30);
  bool bFound = false;
  for (int nLook = 0; nLook < 10; nLook++) {
    for (int k = 0; k < 2; k++) drawFrame();
    CSprite* pArrow = ShownArrow(yAbove);
    if (!pArrow) return false;
    const int nDir = int(pArrow->GetLogic()->m_aryVars[0]);
    if (nDir < 1 || nDir > 9 || nDir == 5) return false;
    const WindowShot with = gwtest::CaptureWindow(gwtest::GameWindow());
    pArrow->SetDrawFlag(VISUAL_HIDDEN);
    drawFrame();
    const WindowShot without = gwtest::CaptureWindow(gwtest::GameWindow());
    pArrow->ClearDrawFlag(VISUAL_HIDDEN);
    if (pWith && nLook == 0) *pWith = with;
    // Within the arrow's picture (48 by 48 about its sprite's point): what
    // else changes from frame to frame (a flashing button) is left out.
    for (int y = pArrow->GetY() - 26; y < pArrow->GetY() + 26; y++)
      for (int x = pArrow->GetX() - 26; x < pArrow->GetX() + 26; x++) {
        if (gwtest::Distance(with.At(x, y), without.At(x, y)) <= 90) continue;
        const int nAlong = x * s_aDir[nDir][0] + y * s_aDir[nDir][1];
        if (nAlong > nBest) {
          nBest = nAlong;
          xTip = x;
          yTip = y;
          bFound = true;
        }
      }
  }
  return bFound;
}

// Level 1's lesson. While the mayor greets the player his arrow at Skip
// Tutorial ends on the button. The money menu opens on his words about the
// rent bar, and his arrow ends on the bar; then on his words about the
// goal, and that arrow ends on the goal. Then the lesson is passed: Skip
// Tutorial goes as the mayor's "Lesson Learned!" sign comes down: its corner
// shows the town again.
TEST_F(OverlapsWindowTest, TheLessonsArrowsEndOnTheirTargetsAndSkipTutorialLeavesThePassSign) {
  StartOnWindow();
  EnterLevel(1);
  MoveTo(1000, 300);
  // The arrow at Skip Tutorial, while the mayor greets the player, ends on
  // the button.
  CZepGuiMgr* pGui = g_pPlayState->GetZepGui();
  CZepGuiCtrl* pSkip = pGui->GetControlFromID(PLAYCTRL_SKIPTUTORIAL);
  ASSERT_NE(nullptr, pSkip) << "the lesson's Skip Tutorial";
  const RECT rc = pSkip->GetRect();
  ASSERT_TRUE(FramesUntil([] { return ShownArrow(200) != nullptr; }, 1000)) << "the arrow at Skip Tutorial";
  Frames(200);
  int xSkip = 0, ySkip = 0;
  WindowShot greeting;
  ASSERT_TRUE(ArrowTip([&] { Frame(); }, xSkip, ySkip, &greeting, 200));
  gwtest::KeepShot(greeting, "lesson_arrow_skip");
  EXPECT_TRUE(xSkip >= rc.left && xSkip < rc.right && ySkip >= rc.top && ySkip < rc.bottom)
      << "the arrow ends at " << xSkip << "," << ySkip << ", Skip Tutorial is " << rc.left << "," << rc.top << "-"
      << rc.right << "," << rc.bottom;

  ASSERT_TRUE(FramesUntil([] { return g_TipMgr.GetLevelTip(5) == 1 && g_Person.IsTalking(); }, 4000))
      << "the rent prompt";
  CBarTab* pMoney = g_Bar.GetTab(1);
  ASSERT_NE(nullptr, pMoney);
  Click(pMoney->GetHeaderX(), pMoney->GetHeaderY());
  MoveTo(1000, 300);
  // The money menu's words and what each arrow is to end on: the rent bar
  // (its trough) and the first goal's check mark.
  CImageSet* pTrough = g_Trov.GetImageMgr()->GetImageSet("GAME_BAR_METERS_MONEY");
  ASSERT_TRUE(pTrough && pTrough->GetImage(2));
  const int w = pTrough->GetImage(2)->GetWidth(), h = pTrough->GetImage(2)->GetHeight();
  struct Target {
    const char* sTopic;
    RECT rc;
  };
  const Target kTargets[] = {
      {"TutMoneyMenu",
       {BARMENU_METER_MONEY_X - w / 2, BARMENU_METER_MONEY_Y - h / 2, BARMENU_METER_MONEY_X + w / 2,
        BARMENU_METER_MONEY_Y + h / 2}},
      {"TutMoneyMenuGoals",
       {BARMENU_GOALS_MARK_X - 18, BARMENU_GOALS_MARK_Y - 11, BARMENU_GOALS_MARK_X + 11, BARMENU_GOALS_MARK_Y + 11}},
  };
  WindowShot menu;
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.sTopic);
    auto bWords = [&] {
      return g_Person.GetTopicName() && std::string(g_Person.GetTopicName()) == t.sTopic &&
             Utils_GetSpriteWithIDAndLogicState(TIPARROW_SPRITE_ID, TIPARROW_SHOWN);
    };
    ASSERT_TRUE(FramesUntil(bWords, 2000)) << "the words with their arrow";
    Frames(200);
    int x = 0, y = 0;
    ASSERT_TRUE(ArrowTip([&] { Frame(); }, x, y, &menu)) << "the arrow is drawn";
    gwtest::KeepShot(menu, (std::string("lesson_arrow_") + t.sTopic).c_str());
    EXPECT_TRUE(x >= t.rc.left && x < t.rc.right && y >= t.rc.top && y < t.rc.bottom)
        << "the arrow ends at " << x << "," << y << ", its target is " << t.rc.left << "," << t.rc.top << "-"
        << t.rc.right << "," << t.rc.bottom;
  }
  // The first goal's check mark stands where the arrow is sent.
  EXPECT_GT(CountWhere(menu, BARMENU_GOALS_MARK_X - 9, BARMENU_GOALS_MARK_Y - 9, BARMENU_GOALS_MARK_X + 9,
                       BARMENU_GOALS_MARK_Y + 9, IsLight),
            60)
      << "the goal's check mark";

  EXPECT_GT(CountWhere(menu, rc.left, rc.top, rc.right, rc.bottom, IsButtonFace), 1500) << "Skip Tutorial shows";

  // The player builds a house as the mayor asks; his words on the new house
  // come with an arrow that ends just right of the house menu's rent line.
  auto Topic = [] { return std::string(g_Person.GetTopicName() ? g_Person.GetTopicName() : ""); };
  auto OwnEmptyLot = []() -> CMapPlot* {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (p->GetHouseModel() == 0 && p->GetOwner() == PLAYER_OWNER_ID && p->GetState() == PLOTSTATE_NORMAL) return p;
    }
    return nullptr;
  };
  for (int i = 0; i < 3000 && Topic() != "TutConstructHouse8"; i++) {
    const std::string t = Topic();
    if (g_Person.IsTalking() && (t == "TutConstructHouse0" || t == "TutConstructHouseClickLot")) {
      if (!g_MapMgr.GetSelectedPlot() || g_MapMgr.GetSelectedPlot()->GetHouseModel() != 0)
        if (CMapPlot* p = OwnEmptyLot()) Click(p->GetMapX(), p->GetMapY());
    } else if (g_Person.IsTalking() && (t == "TutConstructHouse2" || t == "TutConstructHouseClickConstructButton")) {
      ClickPlayControl(3045);
    } else if (g_Person.IsTalking() && (t == "TutConstructHouse4" || t == "TutConstructHouseClickRamblerButton")) {
      ClickPlayControl(3061);
    }
    Frame();
  }
  ASSERT_EQ("TutConstructHouse8", Topic());
  ASSERT_TRUE(FramesUntil([] { return ShownArrow() != nullptr; }, 400));
  Frames(300);
  int xh = 0, yh = 0;
  WindowShot house;
  ASSERT_TRUE(ArrowTip([&] { Frame(); }, xh, yh, &house));
  gwtest::KeepShot(house, "lesson_arrow_TutConstructHouse8");
  // The rent line's words: light letters right of the house's picture.
  int xWordsEnd = -1;
  for (int y = 668; y < 686; y++)
    for (int x = 135; x < 290; x++)
      if (IsLight(house.At(x, y))) xWordsEnd = std::max(xWordsEnd, x);
  ASSERT_GT(xWordsEnd, 160) << "the rent line";
  EXPECT_TRUE(xh > xWordsEnd && xh <= xWordsEnd + 40 && yh >= 668 && yh < 686)
      << "the arrow ends at " << xh << "," << yh << ", the rent line's words end at " << xWordsEnd;
  Type("ZEPFINISH");
  ASSERT_TRUE(FramesUntil([] { return Sign() == SIGN_PASS; }, 400));
  ASSERT_TRUE(FramesUntil([] { return Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); }, 200));
  Frames(500);
  const WindowShot pass = Shot("lesson_pass_sign");
  EXPECT_EQ(nullptr, pGui->GetControlFromID(PLAYCTRL_SKIPTUTORIAL)) << "Skip Tutorial with the pass sign";
  EXPECT_LT(CountWhere(pass, rc.left, rc.top, rc.right, rc.bottom, IsButtonFace), 20) << "Skip Tutorial shows";
  g_StateMgr.Term();
}

}  // namespace
