// Sprite sets: a "SPRITE" list from the archive becomes sprites (missing
// keys are 0, a missing list leaves the set empty), sets of other ids keep
// their sprites, Term(false) leaves the sprites on screen; and on the real
// pack a map's cut-outs stand over its road while the level is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/play/SpriteSet.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "tests/game/app/GenericLogicsTestEnv.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestEnv.h"

namespace {

const char kList[] =
    "# three cut-outs and a stranger\n"
    "[SPRITE]\nimagenum=2\nxstart=100\nystart=50\nalpha=9\n"
    "[SPRITE]\n"
    "[SPRITE]\nxstart=7\n"
    "[OTHER]\nimagenum=1\nxstart=300\n";

class SpriteSetTest : public logictest::LogicTest {
 protected:
  void SetUp() override {
    LogicTest::SetUp();
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    ASSERT_EQ(0, std::system(("mkdir -p '" + m_Arc.File("CUT") + "'").c_str()));
    ASSERT_TRUE(gwtest::WriteFile(m_Arc.File("CUT/LIST.ZIF"), kList));
    ASSERT_TRUE(gwtest::WriteFile(m_Arc.File("CUT/EMPTY.ZIF"), "[OTHER]\nimagenum=1\n"));
    ASSERT_TRUE(m_Rez.Open(m_Arc.Path().c_str()));
    m_pOldRez = g_pStateRezMgr;
    g_pStateRezMgr = &m_Rez;
    MakeSet("FIX", {0, 2});
  }
  void TearDown() override {
    g_pStateRezMgr = m_pOldRez;
    m_Rez.Close();
    g_Trov.TermSecondary();
    LogicTest::TearDown();
  }
  CDynamicMgr* Dyn() { return g_Trov.GetDynamicMgr(); }
  int Count(DWORD dwID) { return Dyn()->GetNumIDs(dwID); }
  void Pass() { Dyn()->Update(0); }

  gwtest::TempDir m_Arc;
  CRezMgr m_Rez;
  CRezMgr* m_pOldRez = nullptr;
};

TEST_F(SpriteSetTest, TheListBecomesSpritesAndMissingKeysAreZero) {
  CSpriteSet set(&g_Trov, "cut", "list", "FIX", nullptr, 2, 6401, nullptr, true, true);
  ASSERT_TRUE(set.IsInitialised());
  EXPECT_STREQ("DoNothing", set.GetLogic());
  ASSERT_EQ(3, set.GetCount()) << "only SPRITE elements";
  const struct {
    int nImage, x, y;
  } aryWant[] = {{2, 100, 50}, {0, 0, 0}, {0, 7, 0}};
  CSpriteSetElem* p = set.GetFirst();
  for (const auto& w : aryWant) {
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(w.nImage, p->m_nImageNum);
    EXPECT_EQ(w.x, p->m_x);
    EXPECT_EQ(w.y, p->m_y);
    ASSERT_NE(nullptr, p->m_pSprite);
    EXPECT_EQ(w.x, p->m_pSprite->GetX());
    EXPECT_EQ(w.y, p->m_pSprite->GetY());
    EXPECT_EQ(2, p->m_pSprite->GetZ());
    EXPECT_EQ(6401u, p->m_pSprite->GetID());
    EXPECT_EQ(m_Trov.GetImageMgr()->GetImage("FIX", w.nImage), p->m_pSprite->GetImage());
    p = p->Next();
  }
  EXPECT_EQ(3, Count(6401));
}

TEST_F(SpriteSetTest, NoListLeavesTheSetEmptyAndInitialised) {
  const struct {
    const char *sDir, *sItem;
  } aryCases[] = {{nullptr, "list"}, {"cut", nullptr}, {"nowhere", "list"}, {"cut", "none"}, {"cut", "empty"}};
  for (const auto& c : aryCases) {
    CSpriteSet set(&g_Trov, true);
    EXPECT_TRUE(set.Init(c.sDir, c.sItem, "FIX", nullptr, 2, 6401, "DoNothing", true));
    EXPECT_TRUE(set.IsInitialised());
    EXPECT_EQ(0, set.GetCount()) << (c.sItem ? c.sItem : "-");
  }
  EXPECT_EQ(0, Count(6401));
}

TEST_F(SpriteSetTest, SetsRemoveOnlyTheirOwnSpritesAndTermFalseLeavesThemOnScreen) {
  CSpriteSet a(&g_Trov, "cut", "list", "FIX", nullptr, 2, 6401, "DoNothing", true, false);
  CSpriteSet b(&g_Trov, "cut", "list", "FIX", nullptr, 3, 6402, "DoNothing", true, false);
  ASSERT_EQ(3, Count(6401));
  ASSERT_EQ(3, Count(6402));
  a.RemoveSpritesByID(true);
  EXPECT_EQ(0, Count(6401));
  EXPECT_EQ(3, Count(6402));

  b.Term(false);
  EXPECT_EQ(0, b.GetCount());
  Pass();
  EXPECT_EQ(3, Count(6402)) << "the sprites stay";

  // Term(true) marks them: they go with the next pass. A second Init ends
  // the first list with its sprites.
  a.Init("cut", "list", "FIX", nullptr, 2, 6401, "DoNothing", true);
  EXPECT_EQ(3, Count(6401));
  a.Init("cut", "list", "FIX", nullptr, 2, 6401, "DoNothing", true);
  Pass();
  EXPECT_EQ(3, Count(6401)) << "the old ones gone, the new ones there";
  a.Term(true);
  EXPECT_EQ(3, Count(6401)) << "not at once";
  Pass();
  EXPECT_EQ(0, Count(6401));
  {
    CSpriteSet c(&g_Trov, "cut", "list", "FIX", nullptr, 2, 6403, "DoNothing", true, true);
    EXPECT_EQ(3, Count(6403));
  }
  Pass();
  EXPECT_EQ(0, Count(6403)) << "removed with the set";
  Dyn()->RemoveAll();
}

// The game's cover set on the real pack: a level's crowns come up with the
// map over the workers' road and go when play ends.
TEST(CoverSprites, AMapsCrownsStandOverItsRoadWhileTheLevelIsPlayed) {
  gwtest::PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  g_pCoverSpriteSet = SpriteSet_MakeCoverSet();
  ASSERT_TRUE(h.StartLevel(2));
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  ASSERT_EQ(3, pDyn->GetNumIDs(6401));
  CImageSet* pSet = g_Trov.GetImageMgr()->GetImageSet("MAPCOVERSPRITES");
  ASSERT_NE(nullptr, pSet);
  std::vector<CSprite*> crowns;
  for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite())
    if (p->GetID() == 6401) crowns.push_back(p);
  int nOverRoute = 0;
  for (CSprite* p : crowns) {
    EXPECT_EQ(2, p->GetZ());
    ASSERT_NE(nullptr, p->GetImage());
    EXPECT_EQ(pSet, p->GetImageSet());
    EXPECT_LT(p->GetY() + p->GetImage()->GetHalfHeight(), 635) << "above the bar";
    // Some plot's truck route passes under the crown.
    bool bOver = false;
    for (int i = 0; i < g_MapMgr.GetNumPlots() && !bOver; i++) {
      CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(i);
      for (int k = 0; k + 1 < pPlot->GetNumPathPoints() && !bOver; k++) {
        // The routes run along the axes: the crown's centre lies within
        // 22 px of the road's middle.
        POINT a = pPlot->GetPathPoint(k), b = pPlot->GetPathPoint(k + 1);
        const int x = std::max(std::min(a.x, b.x), std::min(std::max(a.x, b.x), p->GetX()));
        const int y = std::max(std::min(a.y, b.y), std::min(std::max(a.y, b.y), p->GetY()));
        bOver = std::abs(x - p->GetX()) <= 22 && std::abs(y - p->GetY()) <= 22;
      }
    }
    nOverRoute += bOver;
  }
  EXPECT_EQ(3, nOverRoute);

  // The set knows the level's folder: pictures that are not in memory when
  // its sprites are made are read from there.
  CSpriteSet* pCover = dynamic_cast<CSpriteSet*>(g_pCoverSpriteSet);
  ASSERT_NE(nullptr, pCover);
  pCover->RemoveSpritesByID(true);
  for (CSpriteSetElem* e = pCover->GetFirst(); e; e = e->Next()) pSet->RemoveImage(e->m_nImageNum);
  pCover->CreateSprites();
  ASSERT_EQ(3, pDyn->GetNumIDs(6401));
  for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite()) {
    if (p->GetID() == 6401) {
      EXPECT_NE(nullptr, p->GetImage()) << "a crown without its picture";
    }
  }

  // Leaving play takes them away.
  g_StateMgr.Term();
  pDyn->Update(0);
  EXPECT_EQ(0, pDyn->GetNumIDs(6401));
  g_GameMgr.DeleteCoverSprites();
}

}  // namespace
