// What the player's mouse and keyboard do on the play screen of the real
// game, on its window, with the X server's pointer, buttons and keys. A
// click is used once, by what took it: the far left of the tab row (where
// the plot tab's header lies, which shows nothing) buys nothing; a quick tap
// on a bar button opens its menu and is not read again by that menu's
// greyed button; a letter's envelope opens the letter and selects nothing.
// A continued game keeps its level's blueprint locks; the rating star under
// the pointer is the rating, and the globe shows it; the developer's keys
// drive a test truck and name the forced blitter; a city's last level ends
// with its gift, its rating and the gift on the globe.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuHouse.h"
#include "game/play/BarMenuMgr.h"
#include "game/hints/Person.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/TipMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/play/PlayState.h"
#include "lib/gui/ZepGuiMgr.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/SpriteUtils.h"
#include "game/screens/MailState.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseSprites.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/sim/PlotEffects.h"
#include "tests/game/WindowPlayer.h"

namespace {

using gwtest::Rgb;

class PlayInputWindowTest : public gwtest::PlayerWindowTest {
 protected:
  // An empty lot of the player's, as the map shows it.
  static CMapPlot* PlayersEmptyLot() {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (p->GetHouseModel() == 0 && p->IsOwnedByPlayer() && p->GetState() == 0 && !p->IsJobInProgress()) return p;
    }
    return nullptr;
  }
  static CZepGuiCtrl* ControlAt(int x, int y) {
    return g_pPlayState ? g_pPlayState->GetZepGui()->GetControlFromPoint(x, y) : nullptr;
  }
};

// Level 4, the workers' shop open from its tab: the far left of the tab row
// is no button. Money and workers stay as they were, no hiring starts and
// the shop stays open.
TEST_F(PlayInputWindowTest, TheFarLeftOfTheTabRowBuysNothing) {
  StartOnWindow();
  EnterLevel(4);
  Click(245, 618);  // the workers' tab
  ASSERT_EQ(BARMENU_WORKERS, g_Bar.GetCurMenuType());
  const int nMoney = g_Player.GetMoney(), nWorkers = g_Player.GetTotalWorkers();
  ASSERT_GE(nMoney, 50000) << "the first worker product is affordable, so a wrong buy would show";
  const gwtest::WindowShot before = Shot();
  for (int x : {0, 2}) Click(x, 618);
  EXPECT_EQ(nMoney, g_Player.GetMoney());
  EXPECT_FALSE(g_Player.IsGettingWorkers()) << "no worker is being hired";
  EXPECT_EQ(nWorkers, g_Player.GetTotalWorkers());
  EXPECT_EQ(BARMENU_WORKERS, g_Bar.GetCurMenuType());
  const gwtest::WindowShot after = Shot("tab-row-far-left");
  // The money tab's header still shows the same money (the left of its value line).
  EXPECT_LT(gwtest::Changed(before, after, 60, 640, 160, 660), 20) << "the money header did not change";
}

// Level 4: a lot of the player's opens the plot menu; a tap on its House
// button (pressed and released before the next frame, as a touchpad taps)
// opens the houses to build, whose button under the pointer is greyed out.
// The tap was House's: the foreman says nothing about the greyed house.
TEST_F(PlayInputWindowTest, AQuickTapOnABarButtonIsReadOnceByTheButtonThatTookIt) {
  StartOnWindow();
  EnterLevel(4);
  CMapPlot* pLot = PlayersEmptyLot();
  ASSERT_NE(nullptr, pLot);
  Click(pLot->GetMapX(), pLot->GetMapY());
  ASSERT_EQ(BARMENU_PLOT, g_Bar.GetCurMenuType()) << "the lot opens the plot menu";
  const int x = 505, y = 690;
  for (int nTry = 0; nTry < 3; nTry++) {
    Frames(2000);
    ASSERT_FALSE(g_Worker.IsTalking());
    CZepGuiCtrl* pHouse = ControlAt(x, y);
    ASSERT_NE(nullptr, pHouse) << "try " << nTry << " menu " << g_Bar.GetCurMenuType();
    ASSERT_EQ(3045, pHouse->GetID()) << "House";
    QuickClick(x, y);
    ASSERT_EQ(BARMENU_CONSTRUCTHOUSE, g_Bar.GetCurMenuType()) << "House opens the houses to build";
    CZepGuiCtrl* pUnder = ControlAt(x, y);
    ASSERT_NE(nullptr, pUnder);
    ASSERT_TRUE(pUnder->IsDisabled()) << "the house under the pointer cannot be built yet";
    EXPECT_FALSE(g_Worker.IsTalking()) << "try " << nTry << ": the foreman answered a click nobody gave";
    if (nTry == 2) break;
    // Back to the plot menu for the next try.
    CZepGuiCtrl* pBack = g_pPlayState->GetZepGui()->GetControlFromID(3354);
    ASSERT_NE(nullptr, pBack);
    Click((pBack->GetRect().left + pBack->GetRect().right) / 2, (pBack->GetRect().top + pBack->GetRect().bottom) / 2);
    ASSERT_EQ(BARMENU_PLOT, g_Bar.GetCurMenuType());
  }
  // A click of the player's own on the greyed house is answered.
  Click(x, y);
  EXPECT_TRUE(g_Worker.IsTalking()) << "a click on a greyed house is answered";
}

// Level 8: a letter comes to one of the player's houses; a click on its
// envelope opens the letter and does nothing else: the house under the
// envelope is not selected and the bar keeps its menu, during the letter
// and after it.
TEST_F(PlayInputWindowTest, TheEnvelopeTakesItsClickAndTheHouseUnderItIsNotSelected) {
  StartOnWindow();
  EnterLevel(8);
  // The player's first house (letters come to the player's houses).
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    if (g_MapMgr.GetPlotAtIndex(i)->GetHouseModel() == 0 && g_MapMgr.InitPlotHouse(i, 1, PLAYER_OWNER_ID)) break;
  auto Mailbox = [] {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
      if (g_MapMgr.GetPlotAtIndex(i)->GetState() == PLOTSTATE_MAIL) return g_MapMgr.GetPlotAtIndex(i);
    return (CMapPlot*)nullptr;
  };
  m_dwStep = 100;  // the first letter comes half a minute into the level
  ASSERT_TRUE(FramesUntil([&] { return Mailbox() != nullptr; }, 900)) << "no letter within 90 s";
  m_dwStep = 25;
  Frames(600);  // the envelope pops up
  CMapPlot* pPlot = Mailbox();
  ASSERT_NE(nullptr, pPlot);
  CSprite* pEnvelope = g_Trov.GetDynamicMgr()->GetSpriteFromBrand(pPlot->GetSprites().GetBrand(CHouseSprites::STATE));
  ASSERT_NE(nullptr, pEnvelope);
  const int x = pEnvelope->GetX(), y = pEnvelope->GetY();
  ASSERT_EQ(nullptr, g_MapMgr.GetSelectedPlot());
  const int nMenu = g_Bar.GetCurMenuType();
  ASSERT_NE(BARMENU_HOUSE, nMenu);
  const gwtest::WindowShot before = Shot("envelope-before");

  Click(x, y);
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_MAIL; }, 20))
      << "the envelope at " << x << "," << y << " opens the letter";
  EXPECT_EQ(nullptr, g_MapMgr.GetSelectedPlot()) << "the house under the envelope is not selected";
  EXPECT_EQ(nMenu, g_Bar.GetCurMenuType()) << "the bar keeps its menu";
  ASSERT_TRUE(FramesUntil([] { return CMailState::GetSubState() == 3; }, 160));
  Frames(800);  // the OK button fades in
  Click(512, 382);
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_PLAY; }, 80));
  Frames(500);
  EXPECT_EQ(nullptr, g_MapMgr.GetSelectedPlot());
  EXPECT_EQ(nMenu, g_Bar.GetCurMenuType());
  EXPECT_NE(PLOTSTATE_MAIL, pPlot->GetState()) << "the letter was taken";
  // The bar's button row shows what it showed before the letter (no house menu).
  const gwtest::WindowShot after = Shot("envelope-after");
  EXPECT_LT(gwtest::Changed(before, after, 330, 670, 1000, 740), 2000) << "the bar's menu is the same";
}

// A player with levels 1 to 12 open plays level 5, opens the house
// blueprints (the Townhome is locked until level 7), saves and quits to the
// title, and continues the game: the Townhome is still locked, and a click
// on it buys nothing.
TEST_F(PlayInputWindowTest, AContinuedGameKeepsItsLevelsBlueprintLocks) {
  StartOnWindow();
  for (int n = 1; n <= 12; n++) g_User.SetLevelStatusIfBetter(n, 1);
  ASSERT_EQ(12, g_User.GetHighestUnlockedLevel());
  EnterLevel(5);
  g_Player.AddMoney(100000, false);  // rent saved up: the Townhome's blueprint is affordable
  ASSERT_TRUE(g_Player.CanGetBlueprint(3)) << "only the lock holds the Townhome back";
  Click(573, 618);  // the blueprints' tab
  ASSERT_EQ(BARMENU_BLUEPRINTS, g_Bar.GetCurMenuType());
  ASSERT_TRUE(ClickPlayControl(3359));  // houses
  ASSERT_EQ(BARMENU_BLUEPRINTSHOUSES, g_Bar.GetCurMenuType());
  CZepGuiCtrl* pTownhome = g_pPlayState->GetZepGui()->GetControlFromID(3103);
  ASSERT_NE(nullptr, pTownhome);
  ASSERT_TRUE(pTownhome->IsDisabled()) << "locked on level 5";
  const RECT rc = pTownhome->GetRect();
  const gwtest::WindowShot before = Shot("blueprints-before-save");

  // The in-game menu, Save & Quit, Quit to Title; Career, Continue.
  SaveAndQuitToTitle();
  Click(287, 711);
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_MODE; }, 80));
  Frames(500);
  Click(434, 411);
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState && g_pPlayState->GetSubState() == PLAYSUB_PLAY; }, 200));
  Frames(1000);
  ASSERT_EQ(5, g_nLevel);
  ASSERT_EQ(BARMENU_BLUEPRINTSHOUSES, g_Bar.GetCurMenuType()) << "the continued game shows the menu it was saved with";
  pTownhome = g_pPlayState->GetZepGui()->GetControlFromID(3103);
  ASSERT_NE(nullptr, pTownhome);
  EXPECT_TRUE(pTownhome->IsDisabled()) << "the Townhome is still locked on level 5";
  const gwtest::WindowShot after = Shot("blueprints-after-continue");
  EXPECT_LT(gwtest::Changed(before, after, rc.left, rc.top, rc.right, rc.bottom), 200) << "the locked picture";

  const int nMoney = g_Player.GetMoney();
  Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  EXPECT_FALSE(g_Player.IsGettingBlueprint()) << "no Townhome blueprint is drawn";
  EXPECT_EQ(nMoney, g_Player.GetMoney());
}

// Gold (the lit stars) in a rectangle of the screen.
int Gold(const gwtest::WindowShot& s, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) {
      const Rgb c = s.At(x, y);
      if (c[0] > 220 && c[1] > 150 && c[1] < 230 && c[2] < 120) n++;
    }
  return n;
}

// The last level of a city ends with its rating sign: the pointer on the
// middle of a star lights that star and those before it, a click there
// rates the city, and the globe then shows the city's rating as that many
// stars.
TEST_F(PlayInputWindowTest, TheStarUnderThePointerIsTheRatingAndTheGlobeShowsIt) {
  StartOnWindow();
  EnterLevel(6);
  const int nCity = g_LevelMgr.GetCityID();
  ASSERT_EQ(2, nCity);
  ASSERT_EQ(1, g_SignMgr.StartSign(SIGN_RATE, 0));
  Frames(3500);  // the board lands with its stars
  CSprite* pStars = g_Trov.GetDynamicMgr()->GetSpriteFromID(SIGN_RATING_SPRITE_ID);
  ASSERT_NE(nullptr, pStars);
  const int y = pStars->GetY(), xLeft = pStars->GetX() - pStars->GetImage()->GetHalfWidth();
  const int nPitch = pStars->GetImage()->GetWidth() / 4;
  for (int n = 1; n <= 4; n++) {
    const int x = xLeft + nPitch * (n - 1) + nPitch / 2;  // the middle of star n
    MoveTo(x, y);
    Frames(100);
    EXPECT_EQ(n, pStars->GetImageNum()) << "the pointer on star " << n << " at " << x;
    const gwtest::WindowShot shot = Shot();
    for (int k = 1; k <= 4; k++) {
      const int cx = xLeft + nPitch * (k - 1) + nPitch / 2;
      const int nGold = Gold(shot, cx - 15, y - 15, cx + 15, y + 15);
      if (k <= n)
        EXPECT_GT(nGold, 100) << "star " << k << " lit with the pointer on star " << n;
      else
        EXPECT_LT(nGold, 20) << "star " << k << " dark with the pointer on star " << n;
    }
  }
  EXPECT_EQ(0, g_User.GetCityRating(nCity)) << "pointing does not rate";
  Click(xLeft + nPitch * 3 + nPitch / 2, y);  // star 4
  EXPECT_EQ(4, g_User.GetCityRating(nCity));
  Shot("rating-sign");

  // Continue: the level's end leads to the globe, where the city's
  // rating stands under its name as four stars.
  Frames(3000);
  ASSERT_TRUE(ClickPlayControl(SIGNCMD_RATE_CONTINUE));
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_GLOBE; }, 400));
  Frames(4000);
  EXPECT_EQ(4, g_User.GetCityRating(nCity));
  const gwtest::WindowShot globe = Shot("globe-rating");
  // City 2's name stands at (387, 278); its stars at (385, 379).
  const int nGold = Gold(globe, 335, 366, 436, 393);
  EXPECT_GT(nGold, 150) << "four stars, not one";
}

// The developer's keys, typed on the keyboard: the developer word switches
// them on; T held with 1 sends the first plot's test truck along its road
// (it shows on the town and drives to the plot); the frame-rate overlay's
// line names the blitter set the developer forces.
TEST_F(PlayInputWindowTest, TheDeveloperKeysDriveATestTruckAndTheOverlayNamesTheForcedBlitter) {
  StartOnWindow();
  EnterLevel(4);
  Type("ZEPCPPONLY");
  ASSERT_TRUE(g_bDevMode) << "the developer word";
  const gwtest::WindowShot before = Shot();
  KeyState(XK_t, true);
  Key(XK_1);
  KeyState(XK_t, false);
  ASSERT_TRUE(FramesUntil([] { return Utils_ExistSpriteID(PLAYSPRITE_TRUCK); }, 40)) << "a truck sets out";
  auto Truck = [] { return g_Trov.GetDynamicMgr()->GetSpriteFromID(PLAYSPRITE_TRUCK); };
  // On its road over the town (it comes up from under the bar).
  ASSERT_TRUE(FramesUntil([&] { return Truck() && Truck()->GetY() < 600; }, 200));
  CSprite* pTruck = Truck();
  ASSERT_NE(nullptr, pTruck) << "still driving";
  const int x = pTruck->GetX(), y = pTruck->GetY();
  const gwtest::WindowShot driving = Shot("test-truck");
  EXPECT_GT(gwtest::Changed(before, driving, x - 12, y - 12, x + 12, y + 12), 60) << "the truck shows at " << x << "," << y;
  Frames(100);
  pTruck = Truck();
  ASSERT_NE(nullptr, pTruck);
  EXPECT_TRUE(pTruck->GetX() != x || pTruck->GetY() != y) << "and drives";
  EXPECT_TRUE(FramesUntil([] { return !Utils_ExistSpriteID(PLAYSPRITE_TRUCK); }, 800)) << "and arrives";

  // The overlay: its line after "Blit=" changes with the forced set.
  Type("ZEPFPS");
  ASSERT_TRUE(g_bFps);
  Frames(200);
  const gwtest::WindowShot auto_ = Shot("fps-no-force");
  Type("ZEPBLIT3");
  Frames(200);
  EXPECT_EQ(3, CPlayState::s_nForcedBlit);
  const gwtest::WindowShot forced = Shot("fps-forced");
  EXPECT_GT(gwtest::Changed(auto_, forced, 80, 748, 260, 766), 30) << "the blitter's name on the overlay";
  Type("ZEPBLITAUTO");
  EXPECT_EQ(-1, CPlayState::s_nForcedBlit);
}

// The end of a city, as the player meets it: the last level of the city
// passed (the developer's finish word typed on the keyboard), the pass
// sign's Continue brings the city's gift sign with the gift's picture under
// the mayor's words; its Continue the rating sign; rated, its Continue the
// globe, where the gift appears at the city.
TEST_F(PlayInputWindowTest, TheLastLevelOfACityEndsWithItsGiftAndRatingAndTheGiftStandsOnTheGlobe) {
  StartOnWindow();
  EnterLevel(6);
  Frames(3000);
  Type("ZEPFINISH");
  auto Sign = [] { return g_SignMgr.GetCurSign() ? g_SignMgr.GetCurSignType() : 0; };
  ASSERT_TRUE(FramesUntil([&] { return Sign() == SIGN_PASS; }, 200)) << "the pass sign";
  Frames(3500);
  ASSERT_TRUE(ClickPlayControl(SIGNCMD_PASS_CONTINUE));
  ASSERT_TRUE(FramesUntil([&] { return Sign() == SIGN_GIFT; }, 400)) << "the gift sign";
  EXPECT_TRUE(g_User.IsCityGiftReceived(2));
  Frames(2500);  // it fades in where it stays
  const gwtest::WindowShot gift = Shot("gift-sign");
  // The footer under the words: the gift's picture (many colours), not the board.
  std::set<int> colours;
  for (int y = 455; y < 525; y += 2)
    for (int x = 345; x < 675; x += 2) {
      const Rgb c = gift.At(x, y);
      colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
    }
  EXPECT_GT(colours.size(), 12u) << "a picture under the words";
  ASSERT_TRUE(ClickPlayControl(SIGNCMD_GIFT_CONTINUE));
  ASSERT_TRUE(FramesUntil([&] { return Sign() == SIGN_RATE; }, 400)) << "the rating sign";
  Frames(3500);
  Click(542, 467);  // three stars
  EXPECT_EQ(3, g_User.GetCityRating(2));
  Frames(500);
  ASSERT_TRUE(ClickPlayControl(SIGNCMD_RATE_CONTINUE));
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_GLOBE; }, 400));
  Frames(300);
  const gwtest::WindowShot early = Shot();
  Frames(4000);  // the gift fades in at city 2
  const gwtest::WindowShot globe = Shot("globe-gift");
  EXPECT_GT(gwtest::Changed(early, globe, 387 - 30, 293 - 60, 387 + 30, 293 + 60), 800) << "the gift at the city";
}

namespace {

// The price numbers on the screen (the price tag's own sprite stands hidden
// on every plot).
std::vector<CDynamic*> PriceNumbers() {
  std::vector<CDynamic*> out;
  CDynamicMgr* pMgr = g_Trov.GetDynamicMgr();
  for (CDynamic* p = pMgr->GetFirstDynamic(); p; p = pMgr->GetNextDynamic())
    if (p->GetID() == HOUSESPRITE_PRICE_ID && p->GetType() == 27) out.push_back(p);
  return out;
}

// Sprites driven by a plot's logic whose plot is not a plot of the town.
int SpritesOfNoPlot() {
  int n = 0;
  CDynamicMgr* pMgr = g_Trov.GetDynamicMgr();
  for (CSprite* p = pMgr->GetFirstSprite(); p; p = pMgr->GetNextSprite()) {
    const CLogic* pLogic = p->GetLogic();
    const CMapPlot* pPlot = pLogic ? static_cast<const CMapPlot*>(pLogic->m_pUser1) : nullptr;
    if (!pPlot || p->GetID() < 5500 || p->GetID() > 5520) continue;
    bool bOurs = false;
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) bOurs = bOurs || g_MapMgr.GetPlotAtIndex(i) == pPlot;
    if (!bOurs) n++;
  }
  return n;
}

}  // namespace

// Level 2's town puts a house up for sale (its price under it), stars rise
// over it, and the level is passed (the developer's finish word typed):
// before, the price stayed on the screen through level 3, over whatever
// stood there, until the game was saved and continued. Now level 3 starts
// with nothing of level 2's plots: no price, no effect, and the place where
// the price stood shows level 3's town.
TEST_F(PlayInputWindowTest, TheNextLevelStartsWithNothingOfTheLastLevelsPlots) {
  StartOnWindow();
  EnterLevel(2);
  MoveTo(1000, 740);
  CMapPlot* pSale = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pSale; i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetOwner() == 0 && p->GetHouseModel() > 0 && p->GetState() == 0 && p->GetMapY() < 500) pSale = p;
  }
  ASSERT_NE(nullptr, pSale) << "a house of the town";
  const gwtest::WindowShot before = Shot("level2-before-sale");
  pSale->SetState(PLOTSTATE_FORSALE);
  ASSERT_TRUE(FramesUntil([] { return !PriceNumbers().empty(); }, 200)) << "the price shows";
  Frames(1000);
  const gwtest::WindowShot priced = Shot("level2-price");
  const int l = std::max(0, pSale->GetMapX() - 60), t = pSale->GetMapY() + 22;
  const int r = std::min(1024, pSale->GetMapX() + 60), b = std::min(600, pSale->GetMapY() + 60);
  // The price's pixels: what changed under the house when it went on sale.
  std::vector<std::pair<int, int>> price;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++)
      if (gwtest::Distance(before.At(x, y), priced.At(x, y)) > 60) price.push_back({x, y});
  ASSERT_GT(price.size(), 40u) << "the price is drawn";

  PlotEffects_DoUpgradeAni(pSale);
  Type("ZEPFINISH");
  auto Sign = [] { return g_SignMgr.GetCurSign() ? g_SignMgr.GetCurSignType() : 0; };
  ASSERT_TRUE(FramesUntil([&] { return Sign() == SIGN_PASS; }, 200)) << "the pass sign";
  Frames(3500);
  ASSERT_TRUE(ClickPlayControl(SIGNCMD_PASS_CONTINUE));
  ASSERT_TRUE(FramesUntil([] { return g_nLevel == 3 && g_pPlayState->GetSubState() == PLAYSUB_INTRO_LEVEL; }, 600));
  Frames(100);
  EXPECT_EQ(0, SpritesOfNoPlot()) << "no sprite of level 2's plots";
  for (CDynamic* pNumber : PriceNumbers()) {
    CMapPlot* pUnder = g_MapMgr.GetPlotNearPoint(static_cast<CSprite*>(pNumber)->GetX(),
                                                 static_cast<CSprite*>(pNumber)->GetY() - 40);
    EXPECT_TRUE(pUnder && pUnder->IsForSale()) << "a price under a plot level 3 does not sell";
  }
  LeaveIntroSign();
  Frames(1000);
  const gwtest::WindowShot next = Shot("level3-start");
  size_t nSame = 0;
  for (const auto& xy : price)
    if (gwtest::Distance(priced.At(xy.first, xy.second), next.At(xy.first, xy.second)) < 12) nSame++;
  EXPECT_LT(nSame * 4, price.size()) << "level 2's price is still drawn over level 3's town";
}
}  // namespace

namespace {

// Level 2's lesson at its last upgrade step, one of the player's houses
// open on the bar (the lesson keeps the map from the pointer, so the test
// opens it): while the lesson greys Upgrade, the house's panel does not
// invite an upgrade; once the mayor hands the town over ("keep upgrading"),
// the button of the open house takes its own state again, and the player's
// click on it sends a crew.
TEST_F(PlayInputWindowTest, TheUpgradeButtonIsPressableWhenTheLessonAsksForUpgrades) {
  StartOnWindow();
  EnterLevel(2);
  CMapPlot* pHouse = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pHouse; i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->IsOwnedByPlayer() && p->GetHouseType() == HOUSE_TYPE_HOUSE && p->GetState() == PLOTSTATE_NORMAL) pHouse = p;
  }
  ASSERT_NE(nullptr, pHouse);
  ASSERT_TRUE(pHouse->CanStartUpgradeJob()) << "the house can take an upgrade";
  for (int nStep : {31, 22, 20}) g_TipMgr.SetLevelTip(nStep, nStep == 31 ? 3 : 7);
  g_MapMgr.SetSelectedPlot(pHouse);
  ASSERT_TRUE(g_Bar.SetMenu(BARMENU_HOUSE, false));

  auto Heard = [&](const char* sTopic) {
    return FramesUntil([&] { return g_Person.IsTalking() && !strcmp(g_Person.GetTopicName(), sTopic); }, 2400);
  };
  auto Upgrade = [] { return g_pPlayState->GetZepGui()->GetControlFromID(BARHOUSE_UPGRADE); };
  // The key of the words the house's panel drew last.
  auto DrawnKey = [] {
    CBarMenuHouse* pMenu = static_cast<CBarMenuHouse*>(g_Bar.GetMenuMgr()->GetCurMenu());
    return pMenu && g_Bar.GetCurMenuType() == BARMENU_HOUSE ? pMenu->GetDrawnTextKey() : nullptr;
  };
  // "All done!": the lesson greys Upgrade, and the panel says no upgrade now.
  ASSERT_TRUE(Heard("TutUpgradeHouse7"));
  ASSERT_NE(nullptr, Upgrade());
  EXPECT_TRUE(Upgrade()->IsDisabled());
  Frames(50);
  ASSERT_NE(nullptr, DrawnKey());
  EXPECT_STRNE("ZPS_HOUSE_3", DrawnKey()) << "the panel invites an upgrade";

  // "Buy it, then keep upgrading": the open house's Upgrade is the player's.
  ASSERT_TRUE(Heard("TutUpdatedGoals3"));
  Frames(50);
  ASSERT_EQ(BARMENU_HOUSE, g_Bar.GetCurMenuType());
  ASSERT_EQ(pHouse, g_MapMgr.GetSelectedPlot());
  ASSERT_NE(nullptr, Upgrade());
  EXPECT_FALSE(Upgrade()->IsDisabled()) << "Upgrade is greyed while the mayor asks for upgrades";
  EXPECT_STREQ("ZPS_HOUSE_3", DrawnKey());
  Shot("lesson-keep-upgrading");
  ASSERT_TRUE(ClickPlayControl(BARHOUSE_UPGRADE));
  Frames(200);
  EXPECT_EQ(PLOTSTATE_UPGRADING, pHouse->GetState()) << "the click sends a crew";
}

}  // namespace
