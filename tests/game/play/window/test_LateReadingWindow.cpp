// What a player reads late in a career, on the real game's window with the
// player's mouse and keys: the career earnings of eight, nine and twelve
// digits stand whole in the top bar, between their coin and the appeal's
// face; the appeal with its sign stands clear of that face; the capital's
// palace on its map stands clear of the trees; at a pass held by a damaged
// house, with every goal ticked, the mayor speaks of the repairs; a damaged
// house's greyed Sell says why it cannot be sold; and the help's page on
// time tells what the top left of the bar shows in each mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/BaseState.h"
#include "game/app/SaveGame.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuHouse.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/PlayState.h"
#include "game/play/SpriteNum.h"
#include "game/play/TopBar.h"
#include "game/screens/GameplayState.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "game/app/GameUtils.h"
#include "tests/game/play/window/LateGameWindow.h"

namespace {

using namespace latetest;

// Levels 1 to 32 passed, 33 to 35 to play.
const char* const kToTheLastCity = "0222222222222222222222222222222221110000000000";

// A screen point.
typedef std::pair<int, int> Px;

// Where a picture is drawn opaque on the screen, centred on (x, y) as the
// engine draws a sprite, with its colour there.
struct Drawn {
  Px at;
  Rgb colour;
};
std::vector<Drawn> Opaque(CImage* pImage, int x, int y) {
  std::vector<Drawn> out;
  CDirectSurf* pSurf = pImage ? pImage->GetSurface() : nullptr;
  if (!pSurf) return out;
  const int w = pImage->GetWidth(), h = pImage->GetHeight();
  BYTE* p = pSurf->LockBytes(nullptr);
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      const BYTE* q = p + j * pSurf->GetPitch() + i * 4;
      if (q[3] == 255) out.push_back({{x - w / 2 + i, y - h / 2 + j}, {q[0], q[1], q[2]}});
    }
  pSurf->Unlock();
  return out;
}

// What a number of the bar shows: its characters drawn, the opaque pixels
// of their pictures inside the bar, and how many lie outside it or are not
// on the screen as drawn.
struct Figure {
  int nShown = 0, nOut = 0, nNotSeen = 0;
  std::vector<Px> in;
};
Figure OnScreen(CSpriteNumBase* pNumber, const gwtest::WindowShot& shot) {
  Figure f;
  for (CSprite* p = pNumber->GetFirstSprite(); p; p = pNumber->GetNextSprite()) {
    if (p->IsDrawFlagSet(VISUAL_HIDDEN)) continue;
    f.nShown++;
    for (const Drawn& d : Opaque(p->GetImage(), p->GetX(), p->GetY())) {
      const int x = d.at.first, y = d.at.second;
      if (x < 0 || x >= 1024 || y < 0 || y >= 35) {
        f.nOut++;
        continue;
      }
      f.in.push_back(d.at);
      if (gwtest::Distance(shot.At(x, y), d.colour) > 40) f.nNotSeen++;
    }
  }
  return f;
}

// The figure as the bar writes it: "P" for its "$", then the digits grouped
// in threes.
std::string BarFigure(int64_t n) {
  std::string s = std::to_string(n);
  for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(size_t(i), ",");
  return "P" + s;
}

class LateReadingWindowTest : public LateGameWindowTest {
 protected:
  // Level n of the mode from the title straight to its intro sign (the
  // roads there are other tests' business).
  void EnterLevel(int nMode, int nLevel) {
    g_nPlayMode = nMode;
    g_nStartLevel = nLevel;
    g_bUseSaveGameData = false;
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
    ASSERT_TRUE(FramesUntilTrue(
        [] {
          return g_pPlayState &&
                 (g_pPlayState->GetSubState() == PLAYSUB_INTRO_LEVEL || g_pPlayState->GetSubState() == PLAYSUB_PLAY);
        },
        200));
    ASSERT_EQ(nLevel, g_nLevel);
    // The pointer rests away from the town and the bars.
    gwtest::InjectMouseMove(gwtest::GameWindow(), 1000, 740, 0, 0);
    Frame();
  }
  // The intro sign's Continue once the sign has come down: the level in
  // play.
  void ContinueIntoPlay() {
    ASSERT_TRUE(
        FramesUntilTrue([] { return Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); }, 400));
    Frames(500);
    Click(512, 550);
    ASSERT_TRUE(FramesUntilTrue([] { return g_pPlayState->GetSubState() == PLAYSUB_PLAY; }, 200));
    gwtest::InjectMouseMove(gwtest::GameWindow(), 1000, 740, 0, 0);
    Frame();
  }
};

// The career in the top bar, as a profile far into the game has it and as
// large as the career can grow: every character of the figure is drawn
// whole (its picture shows on the screen pixel for pixel), inside the bar
// and clear of the coin before it and the appeal's face after it. On the
// same screen the capital's palace of level 33 stands clear of the trees.
TEST_F(LateReadingWindowTest, TheCareerStandsWholeBetweenItsCoinAndTheFaceAndThePalaceInTheClear) {
  PrepareProfile(kToTheLastCity, {"AllCityGifts=0111111100", "CareerEarnings=17787100"});
  StartToTitle();
  EnterLevel(0, 33);
  if (HasFatalFailure()) return;
  ASSERT_EQ(17787100, g_User.GetCareerEarnings()) << "the profile's career";

  CImageSet* pIcons = g_Trov.GetImageMgr()->GetImageSet("GAME_TOPBAR_ICONS");
  ASSERT_NE(nullptr, pIcons);
  for (int64_t nCareer : {int64_t(17787100), int64_t(987654321), int64_t(USER_MAX_CAREER_EARNINGS)}) {
    SCOPED_TRACE(nCareer);
    g_User.SetCareerEarnings(nCareer);
    Frames(100);
    const Shot shot = Capture(("late_topbar_" + std::to_string(nCareer)).c_str());
    CSpriteNum64* pEarnings = g_TopBar.GetEarningsNum();
    CSprite* pFace = g_Trov.GetDynamicMgr()->GetSpriteFromID(TOPBAR_ID_SMILEY);
    ASSERT_NE(nullptr, pEarnings);
    ASSERT_NE(nullptr, pFace);
    // What the coin and the face take on the screen.
    std::vector<std::vector<bool>> taken(1024, std::vector<bool>(35, false));
    for (const Drawn& d : Opaque(pIcons->GetImage(1), 182, 17)) taken[d.at.first][d.at.second] = true;
    for (const Drawn& d : Opaque(pFace->GetImage(), pFace->GetX(), pFace->GetY()))
      taken[d.at.first][d.at.second] = true;

    char sText[64];
    pEarnings->FormatText(sText);
    ASSERT_EQ(BarFigure(nCareer), sText);
    const Figure f = OnScreen(pEarnings, shot);
    int nOnCoinOrFace = 0;
    for (const Px& at : f.in) nOnCoinOrFace += taken[at.first][at.second];
    EXPECT_EQ(int(strlen(sText)), f.nShown) << "a character for each of " << sText;
    EXPECT_GT(int(f.in.size()) + f.nOut, f.nShown * 20);
    EXPECT_EQ(0, f.nOut) << "digit pixels outside the bar";
    EXPECT_EQ(0, nOnCoinOrFace) << "digit pixels on the coin or the face";
    EXPECT_EQ(0, f.nNotSeen) << "digit pixels not on the screen as drawn";
  }

  // The palace of this map (its foot at (912, 172), drawn at 0.56 of its
  // size): its walls and the paving it stands on show none of a tree's
  // green. The paving's rounded ends are left out.
  const Shot town = Capture("late_palace_33");
  auto leafy = [](const Rgb& p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; };
  EXPECT_EQ(0, Count(town, 861, 140, 963, 168, leafy)) << "leaves over the palace's walls";
  EXPECT_EQ(0, Count(town, 851, 167, 973, 178, leafy)) << "leaves over the palace's paving";
  g_StateMgr.Term();
}

// The town appeal with its sign, at values a town reaches late in the game
// (a damaged house and a dirty park brought level 34's to -115) and as far
// as a town of 24 plots can go: every character of the figure is drawn
// whole inside the bar, with at least 3 px of wood between the face's
// outline and the figure's first character, and the figure ends short of
// the nails at the end of its plank (x 462).
TEST_F(LateReadingWindowTest, TheAppealStandsClearOfItsFaceAndTheNailsAtEveryValue) {
  PrepareProfile(kToTheLastCity, {"AllCityGifts=0111111100"});
  StartToTitle();
  EnterLevel(0, 34);
  if (HasFatalFailure()) return;
  // Under the level's intro sign, come to rest below the bar, the appeal
  // shown is the one set here.
  ASSERT_TRUE(
      FramesUntilTrue([] { return Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); }, 1000));
  for (int nAppeal : {-115, -999, -20, 0, 7, 999, -1000, 2280, -2280}) {
    SCOPED_TRACE(nAppeal);
    g_nAppeal = nAppeal;
    Frames(100);
    const Shot shot = Capture(("late_appeal_" + std::to_string(nAppeal)).c_str());
    CSpriteNum* pAppeal = g_TopBar.GetAppealNum();
    CSprite* pFace = g_Trov.GetDynamicMgr()->GetSpriteFromID(TOPBAR_ID_SMILEY);
    ASSERT_NE(nullptr, pAppeal);
    ASSERT_NE(nullptr, pFace);
    int nFaceRight = -1;
    for (const Drawn& d : Opaque(pFace->GetImage(), pFace->GetX(), pFace->GetY()))
      nFaceRight = std::max(nFaceRight, d.at.first);
    ASSERT_GT(nFaceRight, 350) << "the face's outline";

    char sText[64];
    pAppeal->FormatText(sText);
    ASSERT_EQ(nAppeal ? BarFigure(std::abs(nAppeal)) : std::string("0"), sText);
    const Figure f = OnScreen(pAppeal, shot);
    int nLeft = 1024, nRight = -1;
    for (const Px& at : f.in) {
      nLeft = std::min(nLeft, at.first);
      nRight = std::max(nRight, at.first);
    }
    EXPECT_EQ(int(strlen(sText)), f.nShown) << "a character for each of " << sText;
    EXPECT_EQ(0, f.nOut) << "figure pixels outside the bar";
    EXPECT_EQ(0, f.nNotSeen) << "figure pixels not on the screen as drawn";
    EXPECT_GE(nLeft - nFaceRight - 1, 3) << "wood between the face (to x " << nFaceRight << ") and " << sText
                                         << " (from x " << nLeft << ")";
    EXPECT_LT(nRight, 462) << sText << " reaches the plank's nails";
  }
  g_StateMgr.Term();
}

// A level whose every goal is met while a house the town damaged holds the
// pass: the level stays in play, every goal shows its tick, and the mayor's
// words (in his bubble on the screen) ask for the repairs and speak of no
// goal as still to do.
TEST_F(LateReadingWindowTest, AtAPassHeldByDamageTheMayorAsksForTheRepairs) {
  PrepareProfile(kToTheLastCity, {"AllCityGifts=0111111100"});
  StartToTitle();
  // Level 34: one goal, the money.
  EnterLevel(0, 34);
  ContinueIntoPlay();
  if (HasFatalFailure()) return;
  CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(0);
  ASSERT_NE(nullptr, pGoal);
  ASSERT_FALSE(pGoal->IsMet());

  // The town damages one of the player's houses; then the money comes in.
  ASSERT_TRUE(g_EventMgr.ForceDamageEventEx(0));
  ASSERT_GT(g_MapMgr.GetNumPlotsEx(PLOTSTATE_DAMAGED, 1, 1), 0);
  g_Player.AddMoney(6000000, false);
  ASSERT_TRUE(FramesUntilTrue([] { return g_GoalMgr.AreAllGoalsMet(); }, 200));

  // The mayor's words on it, once he has greeted the player and the town is
  // quiet.
  ASSERT_TRUE(FramesUntilTrue(
      [] {
        return g_Person.IsTalking() && std::string(g_Person.GetTopicName()) == "GoalMetWithDamage" &&
               Utils_ExistSpriteWithIDAndLogicState(PERSON_BUBBLE_SPRITE_ID, PERSON_LOGIC_SHOWN);
      },
      2000));
  const Shot shot = Capture("late_held_pass");
  EXPECT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState()) << "the pass is held";
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CSprite* pCheck = g_Trov.GetDynamicMgr()->GetSpriteFromBrand(g_TopBar.GetGoalCheckBrand(i));
    if (pCheck && !pCheck->IsDrawFlagSet(VISUAL_HIDDEN)) {
      EXPECT_EQ(6, pCheck->GetImageNum()) << "goal " << i << " ticked";
    }
  }
  // The bubble's paper beside the mayor, in the top right.
  auto paper = [](const Rgb& p) { return p[0] > 245 && p[1] > 238 && p[2] > 210 && p[2] < 240; };
  EXPECT_GT(Count(shot, 600, 30, 1024, 300, paper), 2000) << "the bubble on the screen";
  std::string sLine = g_Person.GetCurrentItem().GetString();
  for (char& c : sLine) c = char(std::tolower((unsigned char)c));
  EXPECT_NE(std::string::npos, sLine.find("repair")) << sLine;
  EXPECT_EQ(std::string::npos, sLine.find("that goal")) << sLine;
  EXPECT_EQ(std::string::npos, sLine.find("goal is done")) << sLine;
  g_StateMgr.Term();
}

// A house the town damaged, clicked on the map: its menu greys Sell, and
// the words under the buttons for the greyed Sell (the pointer resting on
// it) say why it cannot be sold: repair it first. They promise no sale.
TEST_F(LateReadingWindowTest, ADamagedHousesGreyedSellSaysToRepairItFirst) {
  PrepareProfile(kToTheLastCity, {"AllCityGifts=0111111100"});
  StartToTitle();
  EnterLevel(0, 34);
  ContinueIntoPlay();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(g_EventMgr.ForceDamageEventEx(0));
  CMapPlot* pDamaged = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pDamaged; i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->IsOwnedByPlayer() && p->GetState() == PLOTSTATE_DAMAGED) pDamaged = p;
  }
  ASSERT_NE(nullptr, pDamaged);
  Frames(100);
  Click(pDamaged->GetMapX(), pDamaged->GetMapY());
  ASSERT_TRUE(FramesUntilTrue([&] { return g_Bar.GetCurMenuType() == BARMENU_HOUSE; }, 100)) << "the house's menu";
  ASSERT_EQ(pDamaged, g_MapMgr.GetSelectedPlot());
  CZepGuiCtrl* pSell = g_pPlayState->GetZepGui()->GetControlFromID(BARHOUSE_SELL);
  ASSERT_NE(nullptr, pSell);
  EXPECT_TRUE(pSell->IsDisabled()) << "Sell of a damaged house";
  const RECT rc = pSell->GetRect();
  auto Drawn = [] {
    CBarMenuHouse* pMenu = static_cast<CBarMenuHouse*>(g_Bar.GetMenuMgr()->GetCurMenu());
    return g_Bar.GetCurMenuType() == BARMENU_HOUSE && pMenu && pMenu->GetDrawnTextKey()
               ? std::string(pMenu->GetDrawnTextKey())
               : std::string();
  };
  // The bar reads where the real pointer is, and an earlier test may have
  // left it on a button: first it rests away from them, on the house's own
  // words.
  SDL_WarpMouseInWindow(gwtest::GameWindow(), 1000, 740);
  ASSERT_TRUE(FramesUntilTrue([&] { return Drawn() == "ZPS_HOUSE_1"; }, 100)) << "the damaged house's words: " << Drawn();
  Frames(100);
  const Shot before = Capture("late_damaged_house_menu");
  // The pointer itself rests on the button.
  SDL_WarpMouseInWindow(gwtest::GameWindow(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  ASSERT_TRUE(FramesUntilTrue([&] { return Drawn() == "ZPS_HOUSE_10"; }, 100)) << "the greyed Sell's words: " << Drawn();
  Frames(100);
  const Shot shot = Capture("late_greyed_sell");
  char sWords[256];
  ZepInfoLoadString("ZPS_HOUSE_10", sWords, sizeof(sWords), "");
  std::string sLower(sWords);
  for (char& c : sLower) c = char(std::tolower((unsigned char)c));
  EXPECT_NE(std::string::npos, sLower.find("repair")) << sWords;
  EXPECT_EQ(std::string::npos, sLower.find("sell this house")) << sWords;
  EXPECT_EQ(std::string::npos, sLower.find("damage and all")) << sWords;
  // The words under the buttons are the Sell's, not the house's.
  EXPECT_GT(gwtest::Changed(before, shot, 380, 738, 1000, 762), 200) << "the words under the buttons";
  SDL_WarpMouseInWindow(gwtest::GameWindow(), 1000, 740);
  g_StateMgr.Term();
}

// The help's eighth page (on time) in each mode, opened with F1 (over the
// level's intro sign) and leafed to with the Next button: the page drawn is the mode's own, which tells of
// the deadline meter in the campaign, of no meter on the tutorial's levels
// and of the clock of the time played on a casual map.
TEST_F(LateReadingWindowTest, TheHelpsPageOnTimeTellsWhatTheModeShows) {
  PrepareProfile(kToTheLastCity, {"AllCityGifts=0111111100"});
  StartToTitle();
  if (HasFatalFailure()) return;
  struct Case {
    const char* sName;
    int nMode, nLevel, nFrame;
  };
  const int kTimeFrames[] = {8, 20, 21};
  for (const Case& c : {Case{"campaign", 0, 33, 8}, Case{"tutorial", 0, 2, 21}, Case{"casual", 1, 2, 20}}) {
    SCOPED_TRACE(c.sName);
    EnterLevel(c.nMode, c.nLevel);
    if (HasFatalFailure()) return;

    // F1, then Next (the page's centre + 155, 36 above its foot) until page 8.
    Key(SDL_SCANCODE_F1);
    ASSERT_TRUE(FramesUntil(GAMESTATE_GAMEPLAY, 40));
    Frames(100);
    CGameplayState* pHelp = dynamic_cast<CGameplayState*>(g_StateMgr.GetCurState());
    ASSERT_NE(nullptr, pHelp);
    const RECT rc = pHelp->GetBoxRect();
    for (int nPage = 2; nPage <= 8; nPage++) {
      Click((rc.left + rc.right) / 2 + 155, rc.bottom - 36);
      ASSERT_TRUE(FramesUntilTrue([nPage] { return g_nTipFrame == nPage; }, 40));
    }
    Frames(100);
    const Shot page = Capture((std::string("late_help_time_") + c.sName).c_str());
    // The page on the screen, pixel for pixel, against each page on time.
    CImageSet* pPages = g_Trov.GetImageMgr()->GetImageSet("GAME_TIPS");
    ASSERT_NE(nullptr, pPages);
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    for (int nFrame : kTimeFrames) {
      if (!pPages->GetImage(nFrame))
        g_Trov.GetImageMgr()->LoadImage("GAME_TIPS", nFrame, g_pStateRezMgr, "GAME_IMAGES_TIPS");
      int nOff = 0, nAll = 0;
      // Above the row of buttons.
      for (const Drawn& d : Opaque(pPages->GetImage(nFrame), cx, cy))
        if (d.at.second < rc.bottom - 60) {
          nAll++;
          nOff += gwtest::Distance(page.At(d.at.first, d.at.second), d.colour) > 40;
        }
      if (nFrame == c.nFrame) {
        EXPECT_GT(nAll, 100000) << "the mode's page on time, frame " << nFrame;
        EXPECT_LT(nOff, nAll / 200) << "the mode's page on time, frame " << nFrame;
      } else if (nAll) {
        EXPECT_GT(nOff, nAll / 100) << "another mode's page on time, frame " << nFrame;
      }
    }
    Key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(FramesUntil(GAMESTATE_PLAY, 40));
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
    ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE, 40));
  }
  g_StateMgr.Term();
}

}  // namespace
