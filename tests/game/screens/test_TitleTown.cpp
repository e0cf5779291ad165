// The title town on the display-free engine: reading its plot and layout
// files (caps, skipped plots, routes, random placing), its redraw in place
// (the clamped box, the neighbours it touches, nothing below the town),
// its jobs (times, lightning, completion, the shared loops), the autoplay
// of the real title with a seeded generator, and the timings of the house
// sprites and the effects.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/User.h"
#include "game/hints/TipMgr.h"
#include "game/screens/TitleLinks.h"
#include "game/screens/TitleMapMgr.h"
#include "game/screens/TitlePlotEffects.h"
#include "game/screens/TitleState.h"
#include "game/screens/TitleTown.h"
#include "lib/funcs/ZepFuncPointList.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "lib/std/ZepRand.h"
#include "tests/game/screens/ScreensTest.h"
#include "tools/rezwriter/RezWriter.h"

namespace {

using screenstest::ScreensTest;

// The program's town group of the title links; the rest does nothing.
class TownLinks : public CTitleLinks {
 public:
  // Forwards the six town hooks to the real TitleTown functions. The music and tell-friend hooks
  // do nothing or answer false or 0, so the town runs with no music.
  bool InitTown() override { return TitleTown_Init(); }
  void TermTown() override { TitleTown_Term(); }
  void UpdateTown() override { TitleTown_Update(); }
  void DrawTown(bool bForce) override { TitleTown_Draw(bForce); }
  void TownOnScreenChange() override { TitleTown_OnScreenChange(); }
  void TownOnRestore() override { TitleTown_OnRestore(); }
  bool PlayTitleMusic() override { return false; }
  void StopMusicTrack(int) override {}
  void PlayAmbientTrack(int, int) override {}
  void UpdateAmbient() override {}
  void TermAmbient() override {}
  bool TellFriendBadParams() override { return false; }
  bool TellFriendReadyToSend() override { return false; }
  int TellFriendMailsSent() override { return 0; }
  bool TellFriendCanceled() override { return false; }
};

// Plot lines of one [Plot n] section.
std::string PlotSection(int n, int x, int y, const std::vector<std::pair<int, int>>& path = {}) {
  // Builds the section text: xMap, yMap and Prime=0, then numbered xPathN and yPathN from 1.
  // PlotSection(1, 200, 300, {{512, 700}}) gives "[Plot 1]", xMap=200, yMap=300, Prime=0,
  // xPath1=512 and yPath1=700.
  std::string s = "[Plot " + std::to_string(n) + "]\nxMap=" + std::to_string(x) + "\nyMap=" + std::to_string(y) +
                  "\nPrime=0\n";
  for (size_t i = 0; i < path.size(); i++) {
    s += "xPath" + std::to_string(i + 1) + "=" + std::to_string(path[i].first) + "\n";
    s += "yPath" + std::to_string(i + 1) + "=" + std::to_string(path[i].second) + "\n";
  }
  return s;
}

// Two rows of three lots, 150 px apart, with a route up from the bottom.
std::string SixPlots() {
  // Lots are numbered row by row. Each route rises from (512,700) to 46 px below the row, then
  // runs across to the lot. Plot 4 at (200,450) gets (512,700), (512,496) and (200,496).
  std::string s = "[Plots]\nNumPlots=6\n";
  int n = 1;
  for (int y : {300, 450})
    for (int x : {200, 350, 500}) s += PlotSection(n++, x, y, {{512, 700}, {512, y + 46}, {x, y + 46}});
  return s;
}

const char* const kHouseSet = "GAME_HOUSES_MODELS_NORMAL_HOUSE";

class TitleTownTest : public ScreensTest {
 protected:
  // Seeding with 7 and resetting the autoplay makes the random placing and the autoplay timers
  // repeat from run to run.
  void SetUp() override {
    ScreensTest::SetUp();
    TipArrowLogic_Register();
    AddLogics(&m_Trov);
    ZepGui_AddSpriteButtonLogic(&m_Trov);
    g_User.Init("Pat");
    Zep_srand(7);
    TitleTown_ResetAutoplay();
    MakeTownSets();
  }
  void TearDown() override {
    // Some tests call g_TitleMapMgr.Init directly without entering the title, so the manager is
    // ended here. The links pointer is cleared because m_Links goes with the fixture.
    g_TitleMapMgr.Term();
    g_pTitleLinks = nullptr;
    ScreensTest::TearDown();
    TipArrowLogic_Unregister();
    g_User.Term();
  }
  // The archive of the title town's two files (an empty text leaves the
  // file out).
  void UseFiles(const std::string& sPlots, const std::string& sLayout) {
    // Writes both files as TITLE items of type ZIF into a byte vector and opens it as the state's
    // archive. The extra MAPS/OTHER item keeps the archive holding an item when both texts are
    // empty. m_Bytes and m_Rez are fixture members, so the archive stays open for the rest of the
    // test.
    const DWORD kZif = CRezMgr::StrToType("ZIF");
    CRezWriter w;
    if (!sPlots.empty()) { ASSERT_TRUE(w.AddItem("MAPS/PLOTS", "TITLE", kZif, sPlots)); }
    if (!sLayout.empty()) { ASSERT_TRUE(w.AddItem("MAPS/LAYOUTS", "TITLE", kZif, sLayout)); }
    ASSERT_TRUE(w.AddItem("MAPS/OTHER", "X", kZif, "[x]\n"));
    ASSERT_TRUE(w.WriteToMemory(m_Bytes)) << w.GetError();
    ASSERT_TRUE(m_Rez.OpenFromMemory(m_Bytes.data(), DWORD(m_Bytes.size())));
    g_pStateRezMgr = &m_Rez;
  }
  CImage* Image(const char* sSet, int n) { return m_Trov.GetImageMgr()->GetImage(sSet, n); }
  void Fill(CImage* p, DWORD dwValue) {
    RECT rc = {0, 0, p->GetWidth(), p->GetHeight()};
    p->GetSurface()->FillRect(&rc, dwValue);
  }
  // The clean background is one colour, every house model a square of its
  // own colour (owner 0 and 1), with the sprites' sets beside them.
  void MakeTownSets() {
    MakeSet("GAME_DUMMY_MAPS", {0, 1}, 1024, 768);
    MakeSet("TITLE_SCREENS", {2}, 1024, 768);
    Fill(Image("TITLE_SCREENS", 2), kBackground);
    for (int m = 0; m <= 30; m++) {
      const std::string s = kHouseSet + std::to_string(m);
      MakeSet(s.c_str(), {0, 1}, m == 0 ? 10 : 100, m == 0 ? 10 : 100);
      for (int o : {0, 1}) Fill(Image(s.c_str(), o), HouseColour(m));
      MakeSet((s + "_CONSTRUCT").c_str(), {1, 2, 3, 4, 5, 6, 7, 8}, 100, 100);
      MakeSet((s + "_DEMOLISH").c_str(), {1, 2, 3, 4, 5, 6, 7, 8}, 100, 100);
    }
    for (int m = 1; m <= 6; m++) {
      const std::string s = kHouseSet + std::to_string(m);
      MakeSet((s + "_PAINT").c_str(), {1, 2, 3, 4, 5}, 100, 100);
      MakeSet((s + "_LANDSCAPE").c_str(), {1, 2, 3, 4}, 100, 100);
      MakeSet((s + "_UPGRADE").c_str(), {1}, 100, 100);
    }
    std::vector<int> twenty;
    for (int i = 1; i <= 20; i++) twenty.push_back(i);
    for (const char* s : {"GAME_HOUSES_ICONS_FORSALE_BLUE", "GAME_HOUSES_ICONS_COLLECTRENT",
                          "GAME_HOUSES_ICONS_COLLECTRENT_GOLD", "GAME_HOUSES_ICONS_SOLD"})
      for (int i : twenty) MakeSet(s, {i}, 30, 30);
    MakeSet("GAME_HOUSES_ICONS_NOTHING", {1}, 4, 4);
    MakeSet("GAME_HOUSES_ICONS_DRIVE", {1, 2}, 30, 20);
    MakeSet("GAME_HOUSES_EXPLO", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 60, 60);
    for (const char* s : {"TITLE_BUTTONS_PLAYCAREER", "TITLE_BUTTONS_PLAYENDLESS", "TITLE_BUTTONS_PLAYENDLESS_LOCKED",
                          "TITLE_BUTTONS_OPTIONS", "TITLE_BUTTONS_EXIT", "TITLE_BUTTONS_CHANGEPROFILE",
                          "TITLE_BUTTONS_VANTORR", "TITLE_BUTTONS_TITLEMOREGAMES", "TITLE_BUTTONS_TITLETELLFRIEND"})
      MakeSet(s, {1, 2, 3, 4}, 60, 30);
    MakeSet("TITLE_LOGO", {1}, 100, 40);
    MakeSet("GAME_POPUPS_ARROWS_DIR3", {1, 2}, 40, 40);
  }
  // Opaque, with green nModel × 8 + 1 and blue 0x40. Model 4 gives 0xFF002140. Models 0 to 30 give
  // green 1 to 241, so no two models share a colour, and red stays 0, unlike kBackground.
  static DWORD HouseColour(int nModel) { return 0xFF000000u | DWORD(nModel * 8 + 1) << 8 | 0x40u; }
  // Reads one 32-bit pixel at row y × pitch + x × 4 of a locked surface. If the lock fails it
  // answers 0. x and y must lie inside the surface.
  static DWORD PixelOf(CDirectSurf* pSurface, int x, int y) {
    BYTE* p = pSurface->LockBytes(nullptr);
    DWORD dw = 0;
    if (p) {
      memcpy(&dw, p + size_t(y) * pSurface->GetPitch() + size_t(x) * 4, 4);
      pSurface->Unlock();
    }
    return dw;
  }
  // Picture reads the display's composed picture and Clean its background, so a pixel can be
  // compared against an empty lot.
  DWORD Picture(int x, int y) { return PixelOf(g_TitleMapMgr.GetDisplay()->GetPicture()->GetSurface(), x, y); }
  DWORD Clean(int x, int y) { return PixelOf(g_TitleMapMgr.GetDisplay()->GetBackground()->GetSurface(), x, y); }
  // Reads pixel (5,5) of the model's owner-1 image, the colour a drawn house shows at its lot's
  // centre.
  DWORD Colour(int nModel) { return PixelOf(Image((kHouseSet + std::to_string(nModel)).c_str(), 1)->GetSurface(), 5, 5); }
  CTitleMapPlot* Plot(int i) { return g_TitleMapMgr.GetPlotAtIndex(i); }
  // The real title with the town's links.
  void EnterTitle() {
    // The title's own sets go when it ends, as the archive's would.
    MakeTownSets();
    g_pTitleLinks = &m_Links;
    ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
    ASSERT_EQ((DWORD)GAMESTATE_TITLE, CurID());
    ASSERT_TRUE(g_TitleMapMgr.IsValid());
  }
  // The sprite of a plot's kind.
  CSprite* PlotSprite(CTitleMapPlot* p, int nKind) {
    // Null once that sprite has been removed.
    return m_Trov.GetDynamicMgr()->GetSpriteFromBrand(p->GetSprites()->GetBrand(nKind));
  }
  // Frames of 25 ms until the condition holds or the time runs out.
  template <class F>
  bool RunUntil(F done, DWORD dwMaxMs) {
    // Checks before each 25 ms frame and once more at the end. With dwMaxMs 100 it checks at 0,
    // 25, 50, 75 and 100 ms, runs at most 5 frames (125 ms), then gives the last check.
    for (DWORD t = 0; t <= dwMaxMs; t += 25) {
      if (done()) return true;
      Frame(25);
    }
    return done();
  }
  // Frames of 25 ms for a while (the game's step is at most 100 ms).
  void Run(DWORD dwMs) {
    // Runs whole frames, rounding up: Run(975) is 39 frames and Run(10) is 1 frame.
    for (DWORD t = 0; t < dwMs; t += 25) Frame(25);
  }
  // A plot's job given its truck's arrival at once (no route wait).
  void Arrive(CTitleMapPlot* p) {
    // StartJob starts the job clock at once, skipping the truck's drive, so durations count from
    // here.
    ASSERT_TRUE(p->GetJob()->IsValid());
    p->StartJob();
  }

  static const DWORD kBackground = 0xFF804020u;
  TownLinks m_Links;
  std::vector<BYTE> m_Bytes;
  CRezMgr m_Rez;
};

// ---------------------------------------------------------------------------
// Reading

TEST_F(TitleTownTest, PlotsAreCappedSkippedPlotsMoveUpAndRoutesEndBelowTheirLot) {
  // NumPlots says 30. Plot 1 has 32 route points, plot 2 sits at x 0, and plot 3's point (512,0)
  // has a 0 in it.
  std::string s = "[Plots]\nNumPlots=30\n";
  std::vector<std::pair<int, int>> full;
  for (int i = 1; i <= 32; i++) full.push_back({i * 10, 700 - i});
  s += PlotSection(1, 100, 200, full);
  s += PlotSection(2, 0, 200);
  s += PlotSection(3, 300, 250, {{512, 0}, {40, 600}});  // a point with a 0 is no point
  for (int n = 4; n <= 30; n++) s += PlotSection(n, 20 * n, 100 + n);
  UseFiles(s, "[Player Plots]\nHouseModel4=2\n[Game Plots]\nHouseModel1=1\nHouseModel30=1\n");
  ASSERT_TRUE(g_TitleMapMgr.Init());

  // Sections 1..24 are read, and section 2 is skipped.
  ASSERT_EQ(23, g_TitleMapMgr.GetNumPlots());
  EXPECT_EQ(100, Plot(0)->GetMapX());
  EXPECT_EQ(300, Plot(1)->GetMapX()) << "plot 3 took the place of the skipped plot 2";
  EXPECT_EQ(20 * 24, Plot(22)->GetMapX()) << "the last one read is plot 24";
  // Thirty-two points of the file and the stop 40 px below the lot.
  ASSERT_EQ(33, Plot(0)->GetNumPathPoints());
  EXPECT_EQ(320, Plot(0)->GetPathPoint(31).x);
  EXPECT_EQ(100, Plot(0)->GetPathPoint(32).x);
  EXPECT_EQ(240, Plot(0)->GetPathPoint(32).y);
  // File plot 3 at (300,250) keeps only (40,600) from its route, plus the stop (300,290). Index 2
  // lies past the route and answers x 0.
  ASSERT_EQ(2, Plot(1)->GetNumPathPoints());
  EXPECT_EQ(40, Plot(1)->GetPathPoint(0).x);
  EXPECT_EQ(290, Plot(1)->GetPathPoint(1).y);
  EXPECT_EQ(0, Plot(1)->GetPathPoint(2).x) << "past the route";

  // The player's houses take the first places of the random order, the
  // town's the next; every other plot is an empty lot of the town.
  std::set<int> order;
  // The order is one permutation of 0 to 22, with -1 past its end. HouseModel4=2 puts two player
  // houses of model 4 first, then the town's models 1 and 30. The other 19 lots are the town's
  // empty lots.
  for (int i = 0; i < 23; i++) order.insert(g_TitleMapMgr.GetPlotOrder(i));
  EXPECT_EQ(23u, order.size());
  EXPECT_EQ(0, *order.begin());
  EXPECT_EQ(22, *order.rbegin());
  EXPECT_EQ(-1, g_TitleMapMgr.GetPlotOrder(23));
  const int o0 = g_TitleMapMgr.GetPlotOrder(0), o1 = g_TitleMapMgr.GetPlotOrder(1);
  EXPECT_EQ(4, Plot(o0)->GetHouseModel());
  EXPECT_EQ(1, Plot(o0)->GetOwner());
  EXPECT_EQ(4, Plot(o1)->GetHouseModel());
  EXPECT_EQ(1, Plot(o1)->GetOwner());
  EXPECT_EQ(1, Plot(g_TitleMapMgr.GetPlotOrder(2))->GetHouseModel());
  EXPECT_EQ(0, Plot(g_TitleMapMgr.GetPlotOrder(2))->GetOwner());
  EXPECT_EQ(30, Plot(g_TitleMapMgr.GetPlotOrder(3))->GetHouseModel());
  EXPECT_EQ(19, g_TitleMapMgr.GetNumEmptyPlots());
  // Eight sprites a plot.
  EXPECT_EQ(23, CountSprites(TITLESPRITE_CONSTRUCT_ID));
  EXPECT_EQ(23, CountSprites(TITLESPRITE_ANI_ID));

  // Another start places the houses elsewhere.
  std::vector<int> first;
  for (int i = 0; i < 23; i++) first.push_back(g_TitleMapMgr.GetPlotOrder(i));
  // Reseeding with 99 and calling Init again builds the town in place with a different order.
  Zep_srand(99);
  ASSERT_TRUE(g_TitleMapMgr.Init());
  std::vector<int> second;
  for (int i = 0; i < 23; i++) second.push_back(g_TitleMapMgr.GetPlotOrder(i));
  EXPECT_NE(first, second);
}

TEST_F(TitleTownTest, ALayoutWithMoreHousesThanLotsPlacesWhatFits) {
  // Six lots against four player houses and nine town houses: the player's four are placed first
  // and the town gets the 2 lots left, so no lot stays empty.
  UseFiles(SixPlots(), "[Player Plots]\nHouseModel2=4\n[Game Plots]\nHouseModel3=9\n");
  ASSERT_TRUE(g_TitleMapMgr.Init());
  int nPlayer = 0, nTown = 0;
  for (int i = 0; i < 6; i++) (Plot(i)->GetOwner() == 1 ? nPlayer : nTown)++;
  EXPECT_EQ(4, nPlayer);
  EXPECT_EQ(2, nTown);
  EXPECT_EQ(0, g_TitleMapMgr.GetNumEmptyPlots());
}

TEST_F(TitleTownTest, BadOrMissingFilesLeaveNoTownBehind) {
  const struct {
    const char* sWhat;
    std::string sPlots, sLayout;
  } aryCases[] = {
      {"no plot file", "", "[Player Plots]\nHouseModel2=1\n"},
      {"no layout file", SixPlots(), ""},
      {"a negative count", "[Plots]\nNumPlots=-5\n", "[Player Plots]\nHouseModel2=1\n"},
      {"no lot inside the screen", "[Plots]\nNumPlots=2\n" + PlotSection(1, -5, 100) + PlotSection(2, 100, 0),
       "[Game Plots]\nHouseModel2=1\n"},
  };
  // Each bad archive must leave TitleTown_Init false, the manager invalid and no plots. m_Rez is
  // closed so the next UseFiles can open a new archive. In the last case plot 1 at x -5 and plot 2
  // at y 0 both lie outside the screen.
  for (const auto& c : aryCases) {
    UseFiles(c.sPlots, c.sLayout);
    EXPECT_FALSE(TitleTown_Init()) << c.sWhat;
    EXPECT_FALSE(g_TitleMapMgr.IsValid()) << c.sWhat;
    EXPECT_EQ(0, g_TitleMapMgr.GetNumPlots()) << c.sWhat;
    m_Rez.Close();
  }
  // The title then shows its still picture and runs on.
  UseFiles("", "");
  // With neither file the title still enters on the still picture, frame 1 of TITLE_SCREENS, and
  // runs a frame.
  g_pTitleLinks = &m_Links;
  MakeSet("TITLE_SCREENS", {1}, 1024, 768);
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  Frame(25);
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, CurID());
  EXPECT_EQ(0, CountSprites(TITLESPRITE_CONSTRUCT_ID)) << "the sprites of the failed towns are gone";
}

// ---------------------------------------------------------------------------
// Redraw in place

TEST_F(TitleTownTest, ThePlotBoxIsClampedToThePictureAndTheTownsPartOfTheScreen) {
  // The box reaches 73 px either side of x, 74 px above y and 75 px below it: (500,300) gives 427
  // to 573 by 226 to 375. The erase box is clamped to the picture, with right edge 1023 and top 0.
  // The screen box is clamped to the town's part, with right edge 1024 and bottom 632.
  const struct {
    int x, y;
    RECT erase, screen;
  } aryCases[] = {
      {500, 300, {427, 226, 573, 375}, {427, 226, 573, 375}},
      {40, 300, {0, 226, 113, 375}, {0, 226, 113, 375}},
      {500, 600, {427, 526, 573, 675}, {427, 526, 573, 632}},
      {1000, 30, {927, 0, 1023, 105}, {927, 0, 1024, 105}},
  };
  for (const auto& c : aryCases) {
    const RECT e = CTitleMapDisplay::GetPlotEraseRect(c.x, c.y), s = CTitleMapDisplay::GetPlotScreenRect(c.x, c.y);
    EXPECT_EQ(std::vector<LONG>({c.erase.left, c.erase.top, c.erase.right, c.erase.bottom}),
              std::vector<LONG>({e.left, e.top, e.right, e.bottom}))
        << c.x << "," << c.y;
    EXPECT_EQ(std::vector<LONG>({c.screen.left, c.screen.top, c.screen.right, c.screen.bottom}),
              std::vector<LONG>({s.left, s.top, s.right, s.bottom}))
        << c.x << "," << c.y;
  }
}

TEST_F(TitleTownTest, RedrawingAPlotKeepsItsNeighboursAndCopiesOnlyItsBoxAboveTheButtons) {
  // Two overlapping lots in a row (the second in front) and one low on the
  // screen.
  UseFiles("[Plots]\nNumPlots=3\n" + PlotSection(1, 200, 300) + PlotSection(2, 280, 300) + PlotSection(3, 600, 600),
           "[Game Plots]\nHouseModel2=1\nHouseModel3=1\nHouseModel4=1\n");
  ASSERT_TRUE(g_TitleMapMgr.Init());
  ASSERT_TRUE(g_TitleMapMgr.Draw(true));
  CTitleMapPlot* pBack = Plot(0);
  CTitleMapPlot* pFront = Plot(1);
  const DWORD dwBack = Colour(pBack->GetHouseModel()), dwFront = Colour(pFront->GetHouseModel());
  ASSERT_NE(dwBack, dwFront);
  EXPECT_EQ(dwFront, Picture(240, 300)) << "the front house covers the back one";
  EXPECT_EQ(dwBack, Picture(160, 300));

  // The back house goes: its box is cleaned and the front house drawn
  // again where the box took it away.
  pBack->GetHouse()->Init(0, 0, 0);
  g_TitleMapMgr.DrawPlotToScreen(pBack);
  EXPECT_EQ(Clean(160, 300), Picture(160, 300));
  EXPECT_EQ(dwFront, Picture(240, 300));
  EXPECT_EQ(dwFront, Picture(265, 300));
  // The front one comes back in front after its neighbour is redrawn.
  pBack->GetHouse()->Init(0, 5, 0);
  g_TitleMapMgr.DrawPlotToScreen(pBack);
  EXPECT_EQ(Colour(5), Picture(160, 300));
  EXPECT_EQ(dwFront, Picture(240, 300));

  // Only the plot's own box changes.
  const DWORD dwOther = Picture(600, 600);
  g_TitleMapMgr.DrawPlotToScreen(pFront);
  EXPECT_EQ(dwOther, Picture(600, 600));
}

// ---------------------------------------------------------------------------
// Jobs

TEST_F(TitleTownTest, JobsRunTheirTimeHalvedByLightningAbout35PercentOfTheTime) {
  int nLightning = 0;
  // 2000 construct jobs of 6000 ms each last 3000 ms when lightning strikes. 600 to 800 lightning
  // jobs means 30 to 40 percent. Init refuses plot -1 and job type 0.
  for (int i = 0; i < 2000; i++) {
    CTitleHouseJob job;
    ASSERT_TRUE(job.Init(0, JOBTYPE_CONSTRUCT, 4, TITLE_CONSTRUCT_MS, 1));
    EXPECT_EQ(job.IsLightning() ? 3000u : 6000u, job.GetDuration());
    nLightning += job.IsLightning();
  }
  EXPECT_GT(nLightning, 600);
  EXPECT_LT(nLightning, 800);
  CTitleHouseJob bad;
  EXPECT_FALSE(bad.Init(-1, JOBTYPE_PAINT, 1, 5000, 1));
  EXPECT_FALSE(bad.Init(0, 0, 1, 5000, 1));

  // The clock runs only once the truck is there.
  CTitleHouseJob job;
  // Repeats until the job has no lightning, so its duration is 6000 ms.
  do job.Init(0, JOBTYPE_CONSTRUCT, 4, TITLE_CONSTRUCT_MS, 1);
  while (job.IsLightning());
  // With 3030 ms a frame, an update before StartJob leaves 0 percent. After the start, 3030/6000
  // is 50.5, which shows as 51. The next update passes 6000 ms, answers true and shows 100.
  g_dwDeltaTime = 3030;
  EXPECT_FALSE(job.Update());
  EXPECT_EQ(0, job.GetPercentComplete());
  job.StartJob();
  EXPECT_FALSE(job.Update());
  EXPECT_EQ(51, job.GetPercentComplete()) << "50.5 rounds up";
  EXPECT_TRUE(job.Update());
  EXPECT_EQ(100, job.GetPercentComplete());
  g_dwDeltaTime = 0;
}

TEST_F(TitleTownTest, JobsChangeTheHouseAndShareOneLoopPerType) {
  // Player model 0 twice gives two empty player lots, player model 4 twice gives the two houses,
  // and the town gets two of model 3. A 4410-byte loop at 44100 bytes a second (0.1 s) is added
  // only when the engine has a sound manager.
  UseFiles(SixPlots(), "[Player Plots]\nHouseModel0=2\nHouseModel4=2\n[Game Plots]\nHouseModel3=2\n");
  CSoundMgr* pSounds = m_Trov.GetSoundMgr();
  if (pSounds) {
    WAVEFORMATEX fmt = {};
    fmt.wFormatTag = 1;
    fmt.nChannels = 1;
    fmt.nSamplesPerSec = 22050;
    fmt.wBitsPerSample = 16;
    fmt.nBlockAlign = 2;
    fmt.nAvgBytesPerSec = 44100;
    pSounds->AddSound("TITLE_CONSTRUCT", &fmt, 4410, 0);
  }
  EnterTitle();
  std::vector<CTitleMapPlot*> empty, houses, town;
  for (int i = 0; i < 6; i++)
    (Plot(i)->GetOwner() == 0 ? town : Plot(i)->IsEmpty() ? empty : houses).push_back(Plot(i));
  ASSERT_EQ(2u, empty.size());
  ASSERT_EQ(2u, houses.size());
  // The refusals of the job table.
  EXPECT_FALSE(town[0]->StartDemolishJob()) << "the town's";
  EXPECT_FALSE(empty[0]->StartDemolishJob()) << "nothing to demolish";
  EXPECT_FALSE(houses[0]->StartConstructJob(5)) << "not empty";
  EXPECT_FALSE(empty[0]->StartPaintJob(2)) << "no house";

  // Two construct jobs start together, one truck each. A second start on a plot that already has a
  // job is refused.
  ASSERT_TRUE(empty[0]->StartConstructJob(22));
  ASSERT_TRUE(empty[1]->StartConstructJob(5));
  EXPECT_FALSE(empty[0]->StartConstructJob(5)) << "one job at a time";
  EXPECT_EQ(PLOTSTATE_CONSTRUCTING, empty[0]->GetState());
  EXPECT_EQ(2, CountSprites(TITLE_TRUCK_SPRITE_ID));
  // The second truck comes a second later: the two never end together.
  Arrive(empty[0]);
  Run(975);
  Arrive(empty[1]);
  CSound* pLoop = CTitleMapPlot::GetJobSound(JOBTYPE_CONSTRUCT);
  if (pLoop) { EXPECT_TRUE(pLoop->IsBufPlaying()); }
  EXPECT_EQ(nullptr, CTitleMapPlot::GetJobSound(JOBTYPE_PAINT)) << "painting is silent";
  // Both end times count from the first arrival, so the second adds 1000 ms. Lightning can turn
  // the order round: 6000 against 3000 + 1000 makes empty[1] finish first. A tie goes to empty[0].
  const DWORD dwFirst = empty[0]->GetJob()->GetDuration(), dwSecond = empty[1]->GetJob()->GetDuration() + 1000;
  CTitleMapPlot* pFirst = dwFirst <= dwSecond ? empty[0] : empty[1];
  CTitleMapPlot* pSecond = pFirst == empty[0] ? empty[1] : empty[0];
  // 6100 ms covers the longest job, 6000 ms.
  ASSERT_TRUE(RunUntil([&] { return !pFirst->GetJob()->IsValid(); }, 6100));
  EXPECT_EQ(pFirst == empty[0] ? 22 : 5, pFirst->GetHouseModel());
  EXPECT_EQ(PLOTSTATE_NORMAL, pFirst->GetState());
  // Once built, the lot's centre shows the new model's colour.
  EXPECT_EQ(Colour(pFirst->GetHouseModel()), Picture(pFirst->GetMapX(), pFirst->GetMapY()));
  if (pLoop) { EXPECT_TRUE(pLoop->IsBufPlaying()) << "the other construction still runs"; }
  ASSERT_TRUE(RunUntil([&] { return !pSecond->GetJob()->IsValid(); }, 6100));
  if (pLoop) {
    RunUntil([&] { return !pLoop->IsBufPlaying(); }, 1000);
    EXPECT_FALSE(pLoop->IsBufPlaying()) << "the last one fades the loop out";
  }

  // A painted, landscaped house that is demolished and rebuilt starts plain.
  CTitleMapPlot* p = houses[0];
  // Paint, landscape, demolish and construct run in turn on one plot. Arriving at a demolition
  // sets g_bTitleShakeLogo, and the rebuilt model 4 is neither painted nor landscaped.
  ASSERT_TRUE(p->StartPaintJob(3));
  Arrive(p);
  ASSERT_TRUE(RunUntil([&] { return !p->GetJob()->IsValid(); }, 5100));
  ASSERT_TRUE(p->StartLandscapeJob());
  Arrive(p);
  ASSERT_TRUE(RunUntil([&] { return !p->GetJob()->IsValid(); }, 5100));
  EXPECT_EQ(3, p->GetHouse()->GetPaintColor());
  EXPECT_TRUE(p->GetHouse()->IsLandscaped()) << "painting kept nothing from landscaping";
  EXPECT_FALSE(p->StartLandscapeJob()) << "landscaped already";
  ASSERT_TRUE(p->StartDemolishJob());
  Arrive(p);
  EXPECT_TRUE(g_bTitleShakeLogo);
  ASSERT_TRUE(RunUntil([&] { return !p->GetJob()->IsValid(); }, 5100));
  EXPECT_TRUE(p->IsEmpty());
  ASSERT_TRUE(p->StartConstructJob(4));
  Arrive(p);
  ASSERT_TRUE(RunUntil([&] { return !p->GetJob()->IsValid(); }, 6100));
  EXPECT_EQ(4, p->GetHouseModel());
  EXPECT_FALSE(p->GetHouse()->IsPainted());
  EXPECT_FALSE(p->GetHouse()->IsLandscaped());
}

TEST_F(TitleTownTest, TheTruckDrivesItsRouteAtItsSpeedAndStartsTheJobOnArrival) {
  // 350 px: 1400 ms, or 1000 ms in a lightning job.
  UseFiles("[Plots]\nNumPlots=1\n" + PlotSection(1, 300, 300, {{300, 690}}), "[Player Plots]\nHouseModel0=1\n");
  EnterTitle();
  CTitleMapPlot* p = Plot(0);
  for (bool bLightning : {false, true}) {
    do p->GetJob()->Init(0, JOBTYPE_CONSTRUCT, 4, TITLE_CONSTRUCT_MS, 1);
    while (p->IsJobLightning() != bLightning);
    CZepFuncPointList* pRoute = TitleCreateHardhatDriveProjectile(1000, p);
    ASSERT_NE(nullptr, pRoute);
    const double dEnd = bLightning ? 2000 : 2400;
    double x = 0, y = 0;
    pRoute->GetPos(dEnd - 10, x, y);
    EXPECT_FALSE(pRoute->Done()) << bLightning;
    // 10 ms before the end the truck is 2.5 or 3.5 px short of 340, which lies within 4 of 344.
    EXPECT_NEAR(344, y, 4) << bLightning;
    pRoute->GetPos(dEnd + 1, x, y);
    EXPECT_TRUE(pRoute->Done()) << bLightning;
    delete pRoute;
  }
  p->GetJob()->Term();
  // A null plot gives no projectile.
  EXPECT_EQ(nullptr, TitleCreateHardhatDriveProjectile(0, nullptr));

  // The real truck: it leaves 250 ms after the job starts, then drives.
  do {
    p->GetJob()->Term();
    p->SetState(PLOTSTATE_NORMAL);
    ASSERT_TRUE(p->StartConstructJob(4));
  } while (p->IsJobLightning());
  const DWORD dwStart = g_dwGameTime;
  ASSERT_TRUE(RunUntil([&] { return p->IsJobStarted(); }, 3000));
  // Within two frames either way: the truck's wait counts from its first
  // frame, which the frame steps place up to two steps apart.
  const DWORD dwTook = g_dwGameTime - dwStart;
  // 250 ms wait plus 1400 ms drive is 1650 ms, within 50 ms below or 75 ms above.
  EXPECT_GE(dwTook, 250u + 1400u - 50u);
  EXPECT_LE(dwTook, 250u + 1400u + 75u);
  // On arrival one worker shows and the truck sprite is removed.
  EXPECT_EQ(1, p->GetJob()->GetNumDisplayWorkers());
  EXPECT_EQ(0, CountSprites(TITLE_TRUCK_SPRITE_ID));
}

// ---------------------------------------------------------------------------
// Autoplay

TEST_F(TitleTownTest, TheSeededAutoplayWaitsItsTimesThenBuildsAndChangesTheTown) {
  // Two empty player lots, player houses of models 2 and 3, and two town houses of model 1. The
  // construct wait starts at 2000 ms and the demolish wait at 5000 ms.
  UseFiles(SixPlots(), "[Player Plots]\nHouseModel0=2\nHouseModel2=1\nHouseModel3=1\n[Game Plots]\nHouseModel1=2\n");
  EnterTitle();
  EXPECT_EQ(2000u, TitleTown_GetWaitTimer(TITLEPLAY_CONSTRUCT));
  EXPECT_EQ(5000u, TitleTown_GetWaitTimer(TITLEPLAY_DEMOLISH));
  std::map<int, DWORD> firstStart;  // job type -> title time of its first start
  std::map<int, int> completed;
  std::vector<int> lastJob(6, 0);
  DWORD t = 0;
  // Over 60 s of 25 ms frames, records the title time of each job type's first start and counts
  // completions when a plot's job goes back to 0. Each construct start must leave the construct
  // wait at 3000 ms.
  for (; t < 60000; t += 25) {
    Frame(25);
    for (int i = 0; i < 6; i++) {
      const int nJob = Plot(i)->GetJobType();
      if (nJob && !lastJob[i]) {
        if (!firstStart.count(nJob)) firstStart[nJob] = t + 25;
        if (nJob == JOBTYPE_CONSTRUCT) { EXPECT_EQ(3000u, TitleTown_GetWaitTimer(TITLEPLAY_CONSTRUCT)); }
      }
      if (!nJob && lastJob[i]) completed[lastJob[i]]++;
      lastJob[i] = nJob;
    }
    // The town's own houses are never touched.
    for (int i = 0; i < 6; i++)
      if (Plot(i)->GetOwner() == 0) { ASSERT_EQ(0, Plot(i)->GetJobType()); }
  }
  ASSERT_TRUE(firstStart.count(JOBTYPE_CONSTRUCT));
  EXPECT_GE(firstStart[JOBTYPE_CONSTRUCT], 2000u);
  ASSERT_TRUE(firstStart.count(JOBTYPE_DEMOLISH));
  EXPECT_GE(firstStart[JOBTYPE_DEMOLISH], 5000u);
  EXPECT_GE(completed[JOBTYPE_CONSTRUCT], 1);
  EXPECT_GE(completed[JOBTYPE_DEMOLISH], 1);
  EXPECT_GE(completed[JOBTYPE_PAINT] + completed[JOBTYPE_LANDSCAPE], 1);

}

TEST_F(TitleTownTest, WithoutAnEmptyLotNothingIsBuiltAndALostRollWaitsASecond) {
  // Six player houses of model 2 fill every lot, so nothing can be built until a demolition, which
  // can only start after 5 s. After 2 s the construct wait must read 0 or at most 1000 ms, the
  // second a lost roll waits.
  UseFiles(SixPlots(), "[Player Plots]\nHouseModel2=6\n");
  EnterTitle();
  // Demolition only after 5 s; until then no lot can be built on.
  for (DWORD t = 0; t < 5000; t += 25) {
    Frame(25);
    for (int i = 0; i < 6; i++) ASSERT_NE(JOBTYPE_CONSTRUCT, Plot(i)->GetJobType());
    const DWORD dw = TitleTown_GetWaitTimer(TITLEPLAY_CONSTRUCT);
    ASSERT_TRUE(dw == 0 || dw <= 1000 || t < 2000) << t;
  }
}

// ---------------------------------------------------------------------------
// Sprites and effects

TEST_F(TitleTownTest, ConstructionFramesDemolitionRedrawAndThePaintSweep) {
  // Placing is random, so the empty lot and the model 1 house are found by looking.
  UseFiles("[Plots]\nNumPlots=2\n" + PlotSection(1, 300, 300) + PlotSection(2, 600, 300),
           "[Player Plots]\nHouseModel0=1\nHouseModel1=1\n");
  EnterTitle();
  CTitleMapPlot* pLot = Plot(0)->IsEmpty() ? Plot(0) : Plot(1);
  CTitleMapPlot* pHouse = pLot == Plot(0) ? Plot(1) : Plot(0);
  // Construction: the first image at 0 %, the last from 95 %.
  ASSERT_TRUE(pLot->StartConstructJob(2));
  Arrive(pLot);
  Frame(25);
  // The site shows frame 1 at the start and frame 8 from 95 percent. The lot's centre stays clean
  // while the work runs.
  CSprite* pSite = PlotSprite(pLot, CTitleHouseSprites::CONSTRUCT);
  ASSERT_NE(nullptr, pSite);
  EXPECT_EQ(1, pSite->GetImageNum());
  const DWORD dwDuration = pLot->GetJob()->GetDuration();
  RunUntil([&] { return pLot->GetJobCompletionPercent() >= 95; }, dwDuration);
  Frame(25);
  EXPECT_EQ(8, pSite->GetImageNum());
  EXPECT_EQ(Clean(300, 300), Picture(pLot->GetMapX(), pLot->GetMapY())) << "the site shows the work";

  // Demolition: the house leaves the picture 300 ms after the bang.
  ASSERT_EQ(1, pHouse->GetHouseModel());
  const DWORD dwHouse = Colour(1);
  ASSERT_EQ(dwHouse, Picture(pHouse->GetMapX(), pHouse->GetMapY()));
  ASSERT_TRUE(pHouse->StartDemolishJob());
  Arrive(pHouse);
  // The explosion sprite shows two frames after arrival. The house stays in the picture for 225 ms
  // more and is gone 100 ms later.
  Frame(25);
  Frame(25);
  ASSERT_EQ(1, CountSprites(TITLESPRITE_EXPLO_ID));
  Run(225);
  EXPECT_EQ(dwHouse, Picture(pHouse->GetMapX(), pHouse->GetMapY())) << "before 300 ms";
  Run(100);
  EXPECT_EQ(Clean(600, 300), Picture(pHouse->GetMapX(), pHouse->GetMapY())) << "after 300 ms";
  RunUntil([&] { return !pHouse->GetJob()->IsValid(); }, 5100);

  // Paint sweep: model 1 stops 9 px short of its right edge.
  pHouse->GetHouse()->Init(pHouse->GetPlotIndex(), 1, 1);
  pHouse->SetState(PLOTSTATE_NORMAL);
  ASSERT_TRUE(pHouse->StartPaintJob(2));
  Arrive(pHouse);
  Frame(25);
  CSprite* pPaint = PlotSprite(pHouse, CTitleHouseSprites::PAINT);
  ASSERT_NE(nullptr, pPaint);
  EXPECT_EQ(pHouse->GetMapX() - 50, pPaint->GetClipRect().right) << "nothing at the start";
  RunUntil([&] { return pHouse->GetJobCompletionPercent() >= 97; }, 5100);
  Frame(25);
  if (pHouse->GetJob()->IsValid()) {
    EXPECT_EQ(pHouse->GetMapX() - 50 + 100 - 9, pPaint->GetClipRect().right);
    EXPECT_EQ(2, pPaint->GetImageNum());
  }
}

TEST_F(TitleTownTest, TheForSaleIconPopsInSettlesAndFadesOut) {
  UseFiles("[Plots]\nNumPlots=1\n" + PlotSection(1, 300, 300), "[Player Plots]\nHouseModel2=1\n");
  EnterTitle();
  CTitleMapPlot* p = Plot(0);
  CSprite* pIcon = PlotSprite(p, CTitleHouseSprites::STATE);
  ASSERT_NE(nullptr, pIcon);
  // The icon shows frame 1 or 2 at the start of the pop-in and at least 18 near 300 ms, then
  // settles on 12 by 425 ms. DoBuy sets the plot back to PLOTSTATE_NORMAL, and the icon fades with
  // VISUAL_ALPHA until it is hidden.
  p->SetState(PLOTSTATE_FORSALE);
  Frame(25);  // picks its set
  Frame(25);  // the pop-in starts
  EXPECT_STREQ("GAME_HOUSES_ICONS_FORSALE_BLUE", pIcon->GetImageSet()->GetName());
  EXPECT_FALSE(pIcon->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_LE(pIcon->GetImageNum(), 2);
  Run(275);
  EXPECT_GE(pIcon->GetImageNum(), 18) << "near the end of 300 ms";
  Run(100);
  EXPECT_GT(pIcon->GetImageNum(), 12) << "settling";
  Run(100);
  EXPECT_EQ(12, pIcon->GetImageNum()) << "settled after 300 + 125 ms";
  // Sold: the icon fades out over 250 ms and the sold icon rises 700 ms on.
  ASSERT_TRUE(p->DoBuy());
  EXPECT_EQ(PLOTSTATE_NORMAL, p->GetState());
  Frame(25);
  Frame(25);
  EXPECT_TRUE(pIcon->IsDrawFlagSet(VISUAL_ALPHA));
  Run(275);
  EXPECT_TRUE(pIcon->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_FALSE(pIcon->IsDrawFlagSet(VISUAL_ALPHA));
  // The listing is withdrawn after 10 s without a buyer.
  p->SetState(PLOTSTATE_FORSALE);
  RunUntil([&] { return p->GetState() == PLOTSTATE_NORMAL; }, 10100);
  EXPECT_EQ(PLOTSTATE_NORMAL, p->GetState());
  EXPECT_GE(p->GetStateTime(), 0u);
}

TEST_F(TitleTownTest, TheUpgradeGlowFadesInHoldsAndFadesOut) {
  UseFiles("[Plots]\nNumPlots=1\n" + PlotSection(1, 300, 300), "[Player Plots]\nHouseModel2=1\n");
  EnterTitle();
  CTitleMapPlot* p = Plot(0);
  // DoUpgradeAni resets the state time to 0 and adds twelve stars and a glow at z 0. The glow is
  // near alpha 128 at 250 ms, opaque from 500 ms, held until about 2000 ms, fading after that, and
  // removed by about 2500 ms.
  p->SetStateTime(4000);
  const int nBefore = CountSprites(TITLE_EFFECT_SPRITE_ID);
  ASSERT_TRUE(p->DoUpgradeAni());
  EXPECT_EQ(0u, p->GetStateTime());
  EXPECT_EQ(nBefore + 12 + 1, CountSprites(TITLE_EFFECT_SPRITE_ID)) << "twelve stars and the glow";
  CSprite* pGlow = m_Trov.GetDynamicMgr()->GetSpriteFromID(TITLE_EFFECT_SPRITE_ID, "TitlePlotGlowLogic");
  ASSERT_NE(nullptr, pGlow);
  EXPECT_EQ(0, pGlow->GetZ()) << "under every other sprite";
  const DWORD dwBrand = pGlow->GetBrand();
  Run(25);  // starts
  Run(250);
  EXPECT_TRUE(pGlow->IsDrawFlagSet(VISUAL_ALPHA));
  EXPECT_NEAR(128, pGlow->GetAlphaValue(), 20) << "half way in";
  Run(275);
  EXPECT_FALSE(pGlow->IsDrawFlagSet(VISUAL_ALPHA)) << "fully in after 500 ms";
  Run(1400);
  EXPECT_FALSE(pGlow->IsDrawFlagSet(VISUAL_ALPHA)) << "held";
  Run(350);
  EXPECT_TRUE(pGlow->IsDrawFlagSet(VISUAL_ALPHA)) << "fading out";
  Run(300);
  EXPECT_EQ(nullptr, m_Trov.GetDynamicMgr()->GetSpriteFromBrand(dwBrand)) << "gone after 500 + 1500 + 500 ms";
}

TEST_F(TitleTownTest, TheRentIconPopsUpHoldsThenRisesAndFades) {
  UseFiles("[Plots]\nNumPlots=2\n" + PlotSection(1, 300, 300) + PlotSection(2, 600, 300),
           "[Player Plots]\nHouseModel2=1\nHouseModel24=1\n");
  EnterTitle();
  CTitleMapPlot* pHouse = Plot(0)->GetHouseModel() == 2 ? Plot(0) : Plot(1);
  CTitleMapPlot* pPark = pHouse == Plot(0) ? Plot(1) : Plot(0);
  // The model 24 lot refuses the rent animation. The house resets its state time, and the icon
  // starts at the house's y and shows frame 10 by 500 ms. It holds its y for about 500 ms more,
  // then rises and fades until it is removed.
  EXPECT_FALSE(pPark->DoCollectRentAni()) << "a park pays no rent";
  pHouse->SetStateTime(6000);
  ASSERT_TRUE(pHouse->DoCollectRentAni());
  EXPECT_EQ(0u, pHouse->GetStateTime()) << "the next rent waits its time again";
  CSprite* pIcon = m_Trov.GetDynamicMgr()->GetSpriteFromID(TITLE_EFFECT_SPRITE_ID, "TitlePlotCollectRentAniLogic");
  ASSERT_NE(nullptr, pIcon);
  const DWORD dwBrand = pIcon->GetBrand();
  Run(25);
  EXPECT_EQ(pHouse->GetMapY(), pIcon->GetY());
  Run(475);
  EXPECT_EQ(10, pIcon->GetImageNum()) << "popped in and settled";
  EXPECT_FALSE(pIcon->IsDrawFlagSet(VISUAL_ALPHA));
  Run(400);
  EXPECT_EQ(pHouse->GetMapY(), pIcon->GetY()) << "held for 500 ms";
  Run(325);
  EXPECT_TRUE(pIcon->IsDrawFlagSet(VISUAL_ALPHA)) << "fading";
  EXPECT_LT(pIcon->GetY(), pHouse->GetMapY() - 10) << "rising";
  Run(300);
  EXPECT_EQ(nullptr, m_Trov.GetDynamicMgr()->GetSpriteFromBrand(dwBrand));
}

}  // namespace
