// Words that say what is true, on the headless play harness with the real
// bar, the level's town and the content pack: the foreman names what a
// construction lacks (the workers, the blueprint, the materials, or the
// three together), the panel of a house that cannot be upgraded says why
// rather than inviting an upgrade, and the hint about the cheaper offers
// names the two buttons as their pictures are labelled.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/hints/TalkMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuConstruct.h"
#include "game/play/BarMenuHouse.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarPlayPart.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/House.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

// A talk file of the pack, read as the game reads it.
std::unique_ptr<CTalkGroup> TalkFile(const char* sName, const char* sFile) {
  std::unique_ptr<CTalkGroup> p(new CTalkGroup);
  if (!p->Init(sName, sFile)) return nullptr;
  return p;
}

std::string FirstLine(CTalkGroup* pGroup, const char* sTopic) {
  CTalkTopic* pTopic = pGroup ? pGroup->GetTopic(sTopic) : nullptr;
  CTalkItem* pItem = pTopic ? pTopic->GetFirstItem() : nullptr;
  return pItem ? pItem->GetString() : std::string();
}

class LateWords : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    // The real bar and its menus in place of the harness's bar recorder.
    g_PlayParts.pBar = nullptr;
    Bar_RegisterPlayPart();
    BarMenu_RegisterPlotMenus();
  }
  void TearDown() override {
    g_hWnd = nullptr;
    g_Bar.Term();
    BarMenu_UnregisterPlotMenus();
    Bar_UnregisterPlayPart();
  }
  void Play(int nLevel) {
    g_hWnd = nullptr;
    ASSERT_TRUE(h.StartLevel(nLevel));
    // The bar posts its deferred menus to the game window, which the
    // harness has not opened.
    g_hWnd = HWND(&m_cWindow);
    h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 3000));
    h.Step();
  }
  // The first idle plot of the kind (an empty lot, or a house of the
  // model), made the player's.
  CMapPlot* PlayersPlot(int nModel) {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (p->GetJobType() != JOBTYPE_NONE || p->GetHouseType() != HOUSE_TYPE_LOT) continue;
      if (nModel) g_MapMgr.InitPlotHouse(i, nModel, 1);
      p->ChangeOwner(1);
      p->SetState(PLOTSTATE_NORMAL);
      return p;
    }
    return nullptr;
  }
  void Open(CMapPlot* pPlot, int nType) {
    ASSERT_NE(nullptr, pPlot);
    g_MapMgr.SetSelectedPlot(pPlot);
    ASSERT_TRUE(g_Bar.SetMenu(nType, false)) << nType;
  }
  // What the player holds: free workers and materials.
  static void Hold(int nWorkers, int nMaterials) {
    g_Player.AddWorkers(nWorkers - g_Player.GetNumAvailableWorkers());
    g_Player.AddMaterials(nMaterials - g_Player.GetMaterials());
  }

  PlayHarness h;
  char m_cWindow = 0;
};

TEST_F(LateWords, TheForemanSaysWhatAConstructionLacks) {
  Play(8);
  CMapPlot* pLot = PlayersPlot(0);
  ASSERT_NE(nullptr, pLot);
  // Models of the construct menus (the menu, its first button and model,
  // the menu's own topic): one whose blueprint is on file, one whose is not.
  struct Kind {
    int nMenu, nFirstID, nFirstModel, nModels;
    const char* sTopic;
  };
  const Kind kinds[] = {{BARMENU_CONSTRUCTHOUSE, 3061, 1, 6, "Worker_CantConstructHouse"},
                        {BARMENU_CONSTRUCTPARK, 3501, 23, 4, "Worker_CantConstructPark"},
                        {BARMENU_CONSTRUCTSHOP, 3601, 27, 4, "Worker_CantConstructShop"}};
  struct Pick {
    const Kind* pKind = nullptr;
    int nModel = 0;
  } owned, missing;
  for (const Kind& k : kinds)
    for (int i = 0; i < k.nModels; i++) {
      Pick& p = g_Player.IsBlueprintOwned(k.nFirstModel + i) ? owned : missing;
      if (!p.pKind) p = {&k, k.nFirstModel + i};
    }
  ASSERT_NE(nullptr, owned.pKind);
  ASSERT_NE(nullptr, missing.pKind) << "level 8 starts without some blueprint";
  std::unique_ptr<CTalkGroup> pWorkerTalk = TalkFile("Worker", "Talks\\Worker.zif");
  ASSERT_NE(nullptr, pWorkerTalk);

  // What is short, the topic, and words its line must (and must not) hold.
  struct Case {
    bool bWorkers, bMaterials, bBlueprint;
    const char* sTopic;
    std::vector<const char*> says, never;
  } cases[] = {
      {false, true, true, "Worker_CantConstruct_Workers", {"workers"}, {"blueprint", "materials"}},
      {true, false, true, "Worker_CantConstruct_Materials", {"materials"}, {"blueprint", "workers"}},
      {true, true, false, "Worker_CantConstruct_Blueprint", {"blueprint"}, {"workers", "materials"}},
      {false, false, true, "Worker_CantConstruct_WorkersMaterials", {"workers", "materials"}, {"blueprint"}},
      {false, true, false, "Worker_CantConstruct_BlueprintWorkers", {"blueprint", "workers"}, {"materials"}},
      {true, false, false, "Worker_CantConstruct_BlueprintMaterials", {"blueprint", "materials"}, {"workers"}},
      {false, false, false, missing.pKind->sTopic, {"blueprint", "workers", "materials"}, {}},
  };
  for (const Case& c : cases) {
    const Pick& pick = c.bBlueprint ? owned : missing;
    const int nModel = pick.nModel;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    ASSERT_TRUE(pLot->GetConstructJobResources(nModel, nWorkers, nMaterials, nSeconds));
    ASSERT_GT(nWorkers, 0);
    ASSERT_GT(nMaterials, 0);
    Hold(c.bWorkers ? nWorkers : nWorkers - 1, c.bMaterials ? nMaterials + 200 : nMaterials - 1);
    Open(pLot, pick.pKind->nMenu);
    h.worker.talk.clear();
    const int nButton = pick.pKind->nFirstID + nModel - pick.pKind->nFirstModel;
    EXPECT_TRUE(g_Bar.GetMenuMgr()->GetCurMenu()->OnDisabledButtonClick(nButton));
    EXPECT_EQ(std::vector<std::string>{c.sTopic}, h.worker.talk) << c.sTopic;
    const std::string sLine = FirstLine(pWorkerTalk.get(), c.sTopic);
    EXPECT_FALSE(sLine.empty()) << c.sTopic << " is in the foreman's talk file";
    for (const char* s : c.says) EXPECT_NE(sLine.find(s), std::string::npos) << c.sTopic << ": " << sLine;
    for (const char* s : c.never) EXPECT_EQ(sLine.find(s), std::string::npos) << c.sTopic << ": " << sLine;
  }
}

TEST_F(LateWords, AHousePanelInvitesAnUpgradeOnlyWhenOneCanBeMade) {
  Play(35);
  const int kPalace = 6;
  CMapPlot* pPlot = PlayersPlot(kPalace);
  ASSERT_NE(nullptr, pPlot);
  g_Player.AddWorkers(40 - g_Player.GetNumAvailableWorkers());
  g_Player.AddMaterials(40000 - g_Player.GetMaterials());
  int nMoney = 0;
  Open(pPlot, BARMENU_HOUSE);
  ASSERT_TRUE(CBarMenuHouse::CanUpgrade(pPlot, pPlot->GetHouse()));
  EXPECT_STREQ("ZPS_HOUSE_3", CBarMenuHouse::GetButtonTextKey(0, nMoney)) << "Upgrade it to raise the rent";

  // Short of workers: Upgrade is greyed and the panel says why.
  g_Player.AddWorkers(-g_Player.GetNumAvailableWorkers());
  Open(pPlot, BARMENU_HOUSE);
  EXPECT_STREQ("ZPS_HOUSE_20", CBarMenuHouse::GetButtonTextKey(0, nMoney));

  // Every upgrade taken: the panel says so.
  g_Player.AddWorkers(40);
  while (pPlot->GetHouse()->IncUpgradeLevel()) {
  }
  ASSERT_TRUE(pPlot->GetHouse()->AreUpgradesAtMax());
  Open(pPlot, BARMENU_HOUSE);
  EXPECT_FALSE(CBarMenuHouse::CanUpgrade(pPlot, pPlot->GetHouse()));
  EXPECT_STREQ("ZPS_HOUSE_17", CBarMenuHouse::GetButtonTextKey(0, nMoney)) << "every upgrade it can take";
}

// The label of a bar button's picture, from the art recipes of the pack.
std::string ButtonLabel(const std::string& sButton) {
  std::ifstream in(std::string(GW_SOURCE_DIR) + "/content/art/recipes/barbuttons.tsv");
  std::string line;
  const std::string sPath = "GAME/IMAGES/BAR/BUTTONS/" + sButton + "\t";
  while (std::getline(in, line)) {
    if (line.compare(0, sPath.size(), sPath) != 0) continue;
    const size_t at = line.find("LABEL=\"");
    if (at == std::string::npos) return "";
    const size_t end = line.find('"', at + 7);
    return line.substr(at + 7, end - at - 7);
  }
  return "";
}

TEST_F(LateWords, TheOfferHintNamesTheButtonsAsTheyAreLabelled) {
  std::unique_ptr<CTalkGroup> pGeneral = TalkFile("General", "Talks\\General.zif");
  ASSERT_NE(nullptr, pGeneral);
  const std::string sLine = FirstLine(pGeneral.get(), "OfferLessButton");
  ASSERT_FALSE(sLine.empty());
  // The hint points its arrows at these two buttons.
  for (const char* sButton : {"BUYOFFERLESS", "BUYLOWBALL"}) {
    const std::string sLabel = ButtonLabel(sButton);
    ASSERT_FALSE(sLabel.empty()) << sButton;
    EXPECT_NE(sLine.find(sLabel), std::string::npos) << sLine << " names " << sLabel;
  }
  EXPECT_EQ(sLine.find("Offer Less"), std::string::npos) << "no button reads Offer Less";
}

}  // namespace
