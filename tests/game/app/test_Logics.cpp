// The named-logic registry, the two decoder plug-ins and the command keys.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/LogicMgr.h"
#include "game/app/GameApp.h"
#include "game/app/GameOptions.h"
#include "game/app/Logics.h"
#include "game/app/OggVorbisDecoder.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/kitimage/KitImage.h"
#include "lib/image/ZepZimDecoder.h"
#include "platform/host/HostMenuKeys.h"
#include "tests/engine/core/TestTrov.h"

namespace {

// Registering needs an engine: a null one registers nothing and answers 0, while a real one gets
// all GAME_NUM_LOGICS, which must come to 126 and match Logics_GetName's index order.
TEST(Logics, OneHundredTwentySixNamesInTheirOrderAndTemplateIdIsTheIndex) {
  CZepGameWnd wnd;
  gwtest::TestTrov trov;
  // The test asks Init to answer 1 before any logic is added, so that GetLogicMgr has a manager to
  // fill.
  ASSERT_EQ(trov.Init(&wnd, 1024, 768, 32, 0x1680), 1);
  EXPECT_EQ(AddLogics(nullptr), 0);
  ASSERT_EQ(AddLogics(&trov), GAME_NUM_LOGICS);
  CLogicMgr* pMgr = trov.GetLogicMgr();
  EXPECT_EQ(pMgr->GetNumLogics(), 126);

  // Spot checks of the list: both ends and the boundaries between the parts
  // of the game that own them.
  struct {
    int nIndex;
    const char* pName;
  } const kSpots[] = {{0, "AniCycle"},           {1, "DoNothing"},        {22, "MenuButtonLogic"},
                      {23, "LogoBallLogic"},     {26, "LevelEndSignLogic"}, {36, "PlotSelectionLogic"},
                      {49, "HouseJobLogic"},     {70, "BarMenuResGetMeterLogic"}, {93, "TitlePersonLogic"},
                      {115, "GoalMiniLogic"},    {117, "MailDialogLogic"}, {124, "RadiusCircleLogic"},
                      {125, "SpotlightLogic"}};
  // Each spot is checked in three ways: the name at its index, a lookup by that name that finds a
  // logic, and that logic's ID equal to the index.
  for (const auto& spot : kSpots) {
    SCOPED_TRACE(spot.pName);
    EXPECT_STREQ(Logics_GetName(spot.nIndex), spot.pName);
    CLogic* pLogic = pMgr->GetLogic(spot.pName);
    ASSERT_NE(pLogic, nullptr);
    EXPECT_EQ(pLogic->GetID(), (DWORD)spot.nIndex);
  }
  // Every name once, every function its own (a name found from its
  // function is the name itself).
  std::set<std::string> names;
  // The set gathers every name, so a size of 126 at the end shows that no two indices share a
  // name.
  for (int i = 0; i < GAME_NUM_LOGICS; i++) {
    names.insert(Logics_GetName(i));
    CLogic* pLogic = pMgr->GetLogic(Logics_GetName(i));
    ASSERT_NE(pLogic, nullptr);
    EXPECT_EQ(pLogic->GetID(), (DWORD)i);
    EXPECT_EQ(std::string((const char*)pMgr->GetLogicName(pLogic)), Logics_GetName(i));
  }
  EXPECT_EQ(names.size(), 126u);
  // Indices just past both ends of the list answer null, not a name.
  EXPECT_EQ(Logics_GetName(-1), nullptr);
  EXPECT_EQ(Logics_GetName(126), nullptr);
}

TEST(Logics, ALogicNotInThisBuildRemovesItsSpriteAndANameOutsideTheListMakesNone) {
  CZepGameWnd wnd;
  gwtest::TestTrov trov;
  ASSERT_EQ(trov.Init(&wnd, 1024, 768, 32, 0x1680), 1);
  AddLogics(&trov);
  // A name outside the list makes no sprite at all: AddSprite answers null.
  EXPECT_EQ(trov.GetDynamicMgr()->AddSprite(1, 0, 0, 0, "NoSuchLogic", 0), nullptr);
  int nHouseJob = -1;
  for (int i = 0; i < GAME_NUM_LOGICS; i++)
    if (strcmp(Logics_GetName(i), "HouseJobLogic") == 0) nHouseJob = i;
  // The index is searched for by name rather than written in, so the check follows the list's
  // order.
  ASSERT_TRUE(Logics_IsMissing(nHouseJob));
  // A logic missing from this build still gets its sprite made.
  CSprite* pSprite = trov.GetDynamicMgr()->AddSprite(7, 0, 0, 0, "HouseJobLogic", 0);
  ASSERT_NE(pSprite, nullptr);
  // One update then removes that sprite, which leaves the manager with no dynamics.
  trov.GetDynamicMgr()->Update(1);
  EXPECT_EQ(trov.GetDynamicMgr()->GetFirstDynamic(), nullptr);
}

TEST(Decoders, ZimDecoderTakesZimItemsAndFailsOnABadHeader) {
  CZepZimDirectSurfCustomImageDecoder decoder;
  EXPECT_EQ(decoder.GetType(), 0x5A494Du);
  EXPECT_STREQ(decoder.GetExtension(), ".ZIM");
  CKitImage image;
  unsigned char bad[] = "not a zim script";
  // The size minus one leaves out the string's closing zero, so the decoder gets the 16 letters of
  // text alone.
  EXPECT_FALSE(decoder.Decode(image, bad, sizeof(bad) - 1));
}

TEST(Decoders, OggDecoderNamesItsTypeAndRefusesDamagedData) {
  CZepOggVorbisDecoderTrov32 decoder;
  EXPECT_EQ(decoder.GetType(), 0x4F4747u);
  EXPECT_STREQ(decoder.GetExtension(), ".OGG");
  // Only the first four bytes are set; the other 60 stay zero.
  unsigned char bad[64] = {'O', 'g', 'g', 'S'};
  // The outputs start as non-null values, so the test can see that a failed Decode sets both to
  // null.
  WAVEFORMATEX* pFormat = reinterpret_cast<WAVEFORMATEX*>(1);
  unsigned char* pSamples = reinterpret_cast<unsigned char*>(1);
  DWORD nSize = 0;
  EXPECT_FALSE(decoder.Decode(bad, sizeof(bad), &pFormat, &pSamples, &nSize));
  EXPECT_EQ(pFormat, nullptr);
  EXPECT_EQ(pSamples, nullptr);
}

}  // namespace

namespace {

// The "Accelerators" items with a key reach the game as their commands
// through the one menu-key table; the others have no key.
TEST(CommandKeys, AcceleratorItemsHaveTheirCommands) {
  EXPECT_EQ(HostMenuKeys_Find(SDLK_i, KMOD_LCTRL), 40007);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_o, KMOD_LCTRL), 40014);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_v, KMOD_LCTRL), 42104);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_r, KMOD_LCTRL), 42059);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_q, KMOD_LCTRL), 40002);
  // The two arrays run in parallel: accelerator i has item kItems[i] and command kIds[i]. Items 5
  // and 7 have no entry.
  const UINT kIds[] = {40007, 40020, 43041, 40014, 43039, 42104, 42059, 40002};
  const int kItems[] = {1, 2, 3, 4, 6, 8, 9, 10};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(g_aryGameAccelerators[i].nItem, kItems[i]);
    EXPECT_EQ(g_aryGameAccelerators[i].nCommand, kIds[i]);
  }
}

}  // namespace
