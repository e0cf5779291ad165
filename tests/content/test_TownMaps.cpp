// The towns of every level as the pack holds them, read by the town map:
// each campaign level and casual map gets its plots and starting town, the
// lots keep apart and above the bottom bar, every route drives in from the
// edge and ends below its lot, each plot appears once in the plot order,
// and the starting town leaves room for the level's building goals. The
// tree crowns drawn over a map (its cover sprites, over the buildings) keep
// out of every area where a building of the map can stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameGlobals.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapDisplay.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "lib/info/ZepInfo.h"
#include "platform/kitimage/KitImage.h"

namespace {

class TownMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sRez = std::string(GW_CONTENT_DATA) + "/MAIN.REZ";
    ASSERT_TRUE(m_Rez.Open(sRez.c_str())) << sRez;
    g_pLevelRezMgr = &m_Rez;
  }
  void TearDown() override {
    g_MapMgr.Term();
    g_pLevelRezMgr = nullptr;
    g_nPlayMode = 0;
    g_LevelMgr.Clear();
    m_Rez.Close();
  }
  // The buildings of the model a layout promises the player ("Player
  // Plots") or the town ("Game Plots"): its section's count and its named
  // plots ("[Plot n]" with Model and Owner) of that owner.
  int LayoutCount(const char* sLayout, const char* sSection, int nModel) {
    CRezItm* pItem = m_Rez.GetRezFromPath((std::string("MAPS_LAYOUTS_") + sLayout).c_str(), CRezMgr::StrToType("ZIF"));
    if (!pItem || !pItem->Load()) return -1;
    CZepInfo info;
    info.LoadFromBuf(reinterpret_cast<const char*>(pItem->Load()), (int)pItem->GetSize());
    pItem->UnLoad();
    int n = info.GetValInt(sSection, nullptr, nullptr, ("HouseModel" + std::to_string(nModel)).c_str(), 0);
    const int nOwner = std::string(sSection) == "Player Plots" ? 1 : 0;
    for (int k = 1; k <= MAP_MAX_PLOTS; k++) {
      const std::string sPlot = "Plot " + std::to_string(k);
      if (info.GetValInt(sPlot.c_str(), nullptr, nullptr, "Model", -1) == nModel &&
          info.GetValInt(sPlot.c_str(), nullptr, nullptr, "Owner", 0) == nOwner)
        n++;
    }
    return n;
  }

  void CheckLevel(int nLevel, int nMode) {
    SCOPED_TRACE((nMode ? "casual " : "campaign ") + std::to_string(nLevel));
    g_nPlayMode = nMode;
    g_LevelMgr.SetLevel(nLevel, nMode);
    const char* sPlots = g_LevelMgr.GetMapPlotRezString();
    const char* sLayout = g_LevelMgr.GetMapLayoutRezString();
    ASSERT_TRUE(g_MapMgr.InitPlots(sPlots)) << sPlots;
    ASSERT_TRUE(g_MapMgr.InitLayout(sLayout)) << sLayout;
    const int n = g_MapMgr.GetNumPlots();
    ASSERT_GE(n, 6);
    ASSERT_LE(n, MAP_MAX_PLOTS);

    // Every plot once in the order.
    bool bSeen[MAP_MAX_PLOTS] = {};
    for (int k = 0; k < n; k++) {
      const int i = g_MapMgr.GetSequenceArray()[k];
      ASSERT_TRUE(i >= 0 && i < n && !bSeen[i]) << "order entry " << k;
      bSeen[i] = true;
    }

    for (int i = 0; i < n; i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      const int x = p->GetMapX(), y = p->GetMapY();
      // Clickable above the bottom bar, clear of the top bar and the edges.
      EXPECT_GE(y - 78 / 2, 35) << "plot " << i + 1;
      EXPECT_LT(y, MAP_BOTTOM_BAR_Y) << "plot " << i + 1;
      EXPECT_GE(x - 72, 0);
      EXPECT_LE(x + 72, 1024);
      // Buildings never overlap their neighbours.
      for (int j = i + 1; j < n; j++) {
        CMapPlot* q = g_MapMgr.GetPlotAtIndex(j);
        EXPECT_TRUE(std::abs(q->GetMapX() - x) >= 146 || std::abs(q->GetMapY() - y) >= 147)
            << "plots " << i + 1 << " and " << j + 1;
      }
      // The route comes in from below the bottom bar and ends below the lot.
      ASSERT_GE(p->GetNumPathPoints(), 3);
      EXPECT_GT(p->GetPathPoint(0).y, 635);
      const POINT end = p->GetPathPoint(p->GetNumPathPoints() - 1);
      EXPECT_EQ(x, end.x);
      EXPECT_EQ(y + 40, end.y);
      // Each leg runs along a road: straight across or straight up.
      for (int k = 1; k < p->GetNumPathPoints(); k++) {
        const POINT a = p->GetPathPoint(k - 1), b = p->GetPathPoint(k);
        EXPECT_TRUE(a.x == b.x || a.y == b.y) << "plot " << i + 1 << " leg " << k;
      }
    }

    // The starting town: what the layout promised stands on the map.
    int nWantPlayer = 0, nWantTown = 0;
    for (int m = 0; m <= 30; m++) {
      nWantPlayer += LayoutCount(sLayout, "Player Plots", m);
      nWantTown += LayoutCount(sLayout, "Game Plots", m);
      const int nOwned = g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, m);
      EXPECT_EQ(LayoutCount(sLayout, "Player Plots", m), nOwned) << "player's model " << m;
      if (m > 0) {
        EXPECT_EQ(LayoutCount(sLayout, "Game Plots", m), g_MapMgr.GetNumHouseModelOwnedByGame(m)) << "model " << m;
      }
    }
    EXPECT_LE(nWantPlayer + nWantTown, n);

    // Building goals: enough plots of the player's own to build on.
    for (int nSlot = 0; nSlot < 4; nSlot++) {
      int nType = 0, d1 = 0, d2 = 0;
      g_LevelMgr.GetPlayerGoalInfo(nSlot, nType, d1, d2);
      const int nEmpty = g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, 0);
      if (nType == 8) {
        EXPECT_GE(nEmpty, d1) << "goal " << nSlot + 1 << ": construct " << d1;
      }
      if (nType != 2) continue;  // own d2 buildings of model d1
      const int nHave = g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, d1);
      EXPECT_GE(nEmpty + nHave, d2)
          << "goal " << nSlot + 1 << ": " << d2 << " of model " << d1;
    }
    g_MapMgr.Term();
  }

  // The level's cover sprites (the crowns of its map picture's cut-out
  // list): not one of their pixels falls in the area a building of one of
  // the level's lots fills when the map draws it. Answers the sprites seen.
  int CheckCovers(int nLevel, int nMode) {
    SCOPED_TRACE((nMode ? "casual " : "campaign ") + std::to_string(nLevel));
    g_nPlayMode = nMode;
    g_LevelMgr.SetLevel(nLevel, nMode);
    g_MapMgr.Term();
    if (!g_MapMgr.InitPlots(g_LevelMgr.GetMapPlotRezString())) {
      ADD_FAILURE() << "no plots";
      return 0;
    }
    std::string sMap = g_LevelMgr.GetMapImageRezString();
    for (char& c : sMap) c = char(toupper(c));
    const std::string sList = "MAPS_IMAGES_CUTOUTS_" + sMap;
    CRezItm* pItem = m_Rez.GetRezFromPath(sList.c_str(), CRezMgr::StrToType("ZIF"));
    const BYTE* pText = pItem ? pItem->Load() : nullptr;
    if (!pText) return 0;  // a map without crowns
    CZepInfo info;
    EXPECT_TRUE(info.LoadFromBuf(reinterpret_cast<const char*>(pText), (int)pItem->GetSize()));
    pItem->UnLoad();
    std::vector<RECT> areas;
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      areas.push_back(CMapDisplay::GetPlotEraseRect(p->GetMapX(), p->GetMapY()));
    }
    int nSprites = 0;
    CZepInfoType* pType = info.GetType("SPRITE");
    for (CZepInfoElem* e = pType ? pType->GetFirstElem() : nullptr; e; e = e->Next()) {
      const int nImage = e->GetValInt("imagenum", 0), x0 = e->GetValInt("xstart", 0), y0 = e->GetValInt("ystart", 0);
      const std::string sPic = sList + "_" + std::to_string(nImage);
      CRezItm* pPic = m_Rez.GetRezFromPath(sPic.c_str(), CRezMgr::StrToType("PNG"));
      const BYTE* pBytes = pPic ? pPic->Load() : nullptr;
      if (!pBytes) {
        ADD_FAILURE() << sPic << " is missing";
        continue;
      }
      CKitImage image;
      const bool bDecoded = image.Decode(pBytes, pPic->GetSize(), KITIMAGE_FORMAT_PNG);
      pPic->UnLoad();
      if (!bDecoded) {
        ADD_FAILURE() << sPic << " does not decode";
        continue;
      }
      nSprites++;
      // The sprite is centred on its start point; kit rows count from the
      // bottom.
      const int w = int(image.GetWidth()), h = int(image.GetHeight());
      int nOver = 0;
      for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
          if (image.GetPixelColor(x, h - 1 - y, true).rgbReserved == 0) continue;
          const int sx = x0 - w / 2 + x, sy = y0 - h / 2 + y;
          for (const RECT& rc : areas)
            if (sx >= rc.left && sx < rc.right && sy >= rc.top && sy < rc.bottom) nOver++;
        }
      }
      EXPECT_EQ(0, nOver) << "the crown " << nImage << " at (" << x0 << ", " << y0 << ") of " << sMap
                          << " covers that many pixels of its lots' buildings";
    }
    g_MapMgr.Term();
    return nSprites;
  }

  CRezMgr m_Rez;
};

TEST_F(TownMaps, EveryLevelHasItsTownWithLotsRoutesAndRoomForItsGoals) {
  for (int nLevel = 1; nLevel <= CLevelMgr::GetLastCustomLevel(0); nLevel++) CheckLevel(nLevel, 0);
  for (int nLevel = 1; nLevel <= CLevelMgr::GetLastCustomLevel(1); nLevel++) CheckLevel(nLevel, 1);
}

TEST_F(TownMaps, NoTreeCrownIsDrawnOverALotsBuilding) {
  int nSprites = 0;
  for (int nLevel = 1; nLevel <= CLevelMgr::GetLastCustomLevel(0); nLevel++) nSprites += CheckCovers(nLevel, 0);
  for (int nLevel = 1; nLevel <= CLevelMgr::GetLastCustomLevel(1); nLevel++) nSprites += CheckCovers(nLevel, 1);
  EXPECT_GT(nSprites, 40) << "the maps keep their crowns over the roads";
}

}  // namespace
