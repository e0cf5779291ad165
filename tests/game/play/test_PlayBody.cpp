// The saved-game body on the play harness: a busy game written, read back
// into other managers and written again gives the same bytes; a game resumes
// in the sub-state it was saved in; short and damaged bodies fail the load
// and the save on disk is kept aside as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "platform/ByteOrder.h"
#include "game/hints/TalkMgr.h"
#include "game/play/Bar.h"
#include "game/play/PlayBody.h"
#include "game/play/PlayAmbientPart.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayState.h"
#include "game/play/RadiusPart.h"
#include "game/screens/MailMgr.h"
#include "game/screens/MailState.h"
#include "game/sim/RadiusMgr.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;
using Body = std::vector<BYTE>;

#define SKIP_WITHOUT_PACK(h) \
  if (!(h).Ready()) GTEST_SKIP() << "the content pack is not built"

const DWORD kCapacity = SAVEGAME_FILE_SIZE;

Body SaveBody(CPlayState* pPlay) {
  Body body(kCapacity, 0xA5);
  BYTE* pEnd = pPlay->Save(body.data(), body.data() + body.size());
  if (!pEnd) return Body();
  body.resize(pEnd - body.data());
  return body;
}

// With GW_PLAYBODY_SEEDS set, the bodies the tests write are kept there as
// seeds of the body's fuzz target (fuzz/corpus/playbody).
void KeepSeed(const char* sName, const Body& body) {
  const char* sDir = std::getenv("GW_PLAYBODY_SEEDS");
  if (!sDir || body.empty()) return;
  std::ofstream out(std::string(sDir) + "/" + sName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
}

bool LoadBody(CPlayState* pPlay, const Body& body) {
  return pPlay->Load(body.data(), body.data() + body.size()) == body.data() + body.size();
}

CMapPlot* FirstFreeLot() {
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() == 0 && p->GetOwner() == PLAYER_OWNER_ID && p->GetState() == 0) return p;
  }
  return nullptr;
}

// Level 1 in play with the game's own goal part, the map handed to the
// player, and a house going up on the first free lot.
class PlayBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.Ready()) return;
    GoalLogics_Install();
    g_PlayParts.pGoals = nullptr;
    g_pGoalLinks = nullptr;
    PlayGoals_Install();
    // The game's letters and ambient track keep their records.
    Mail_InstallPlayPart();
    Ambient_InstallPlayPart();
    // The game's body writes the memory image (in place of the recorder).
    g_pSaveGameBody = PlayBody_GetWriter();
  }
  // A failed load leaves for the globe; the next test starts a new game.
  void TearDown() override {
    g_bDoGlobeScreen = g_bGlobeSelectLevel = false;
    Mail_UninstallPlayPart();
    Ambient_UninstallPlayPart();
  }

  bool PlayWithJob() {
    if (!h.StartLevel(1)) return false;
    h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    if (!h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000)) return false;
    g_MapMgr.ClearIgnoreMouseEvents();
    g_MapMgr.ClearNoSelectOnAllPlots();
    m_pLot = FirstFreeLot();
    if (!m_pLot) return false;
    int nModel = 1;
    while (nModel <= 6 && !m_pLot->CanStartConstructJob(nModel)) nModel++;
    if (m_pLot->StartConstructJob(nModel) != 1) return false;
    h.Run(3000);
    return m_pLot->GetJobType() != JOBTYPE_NONE;
  }

  // Leaves play and enters it again from the memory image, as the game
  // does after reading a save.
  // Leaving play writes the memory image once more; dwCut, when given, then
  // shortens the image to that many bytes. Answers the image's game clock.
  DWORD ReEnter(DWORD dwCut = 0) {
    g_StateMgr.Term();
    const DWORD dwClock = ReadLE32(g_SaveData);
    if (dwCut) g_dwSaveDataSize = dwCut;
    g_bUseSaveGameData = true;
    EnterPlay();
    return dwClock;
  }
  void EnterPlay() {
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
    h.Drain();
  }

  PlayHarness h;
  CMapPlot* m_pLot = nullptr;
};

TEST_F(PlayBodyTest, ABusyGameReadIntoOtherManagersWritesTheSameBytes) {
  SKIP_WITHOUT_PACK(h);
  ASSERT_TRUE(PlayWithJob());
  g_EventMgr.ForceOfferEvent();
  g_Player.AddMoney(1234, false);
  // A park's reach previewed over the lot, kept by the game's radius part.
  RadiusPart_Install();
  ASSERT_TRUE(g_RadiusMgr.ActivateCenterPlot(m_pLot, RADIUS_PLACING));
  g_RadiusMgr.SetHoverModel(23);
  const int nTouched = g_RadiusMgr.GetNumTouchedPlots();
  ASSERT_GT(nTouched, 0);
  h.Play()->SetSubStateDelay(PLAYSUB_LEVEL_PREPASS, 4000);
  h.Play()->SetCommandDelay(45043, 2500);
  // Letters read and the developer's cursor travel with the game.
  ASSERT_GT(g_MailMgr.GetNumItems(), 2);
  g_MailMgr.GetItem(2)->IncUseCount();
  g_MailMgr.GetNextItem();
  // The bar comes back marked for redrawing; a frame's update draws it.
  g_Bar.Update();
  const Body first = SaveBody(h.Play());
  ASSERT_FALSE(first.empty());
  KeepSeed("busy_level1", first);
  const DWORD dwSavedTime = g_dwGameTime;
  const int nMoney = g_Player.GetMoney();
  const int nLot = g_MapMgr.GetIndexForPlot(m_pLot);
  const int nJob = m_pLot->GetJobType();

  // Another level in the same managers, then the saved game over it.
  ASSERT_TRUE(h.StartLevel(3));
  h.Run(2000);
  KeepSeed("intro_level3", SaveBody(h.Play()));
  ASSERT_NE(nMoney, g_Player.GetMoney());
  ASSERT_TRUE(LoadBody(h.Play(), first));
  EXPECT_EQ(dwSavedTime, g_dwGameTime);
  EXPECT_EQ(1, g_nLevel);
  EXPECT_EQ(nMoney, g_Player.GetMoney());
  EXPECT_EQ(nJob, g_MapMgr.GetPlotAtIndex(nLot)->GetJobType());
  EXPECT_EQ(PLAYSUB_PLAY, g_nPlaySubState);
  EXPECT_EQ(RADIUS_PLACING, g_RadiusMgr.GetRadiusType());
  EXPECT_EQ(nTouched, g_RadiusMgr.GetNumTouchedPlots());
  EXPECT_TRUE(g_MailMgr.GetItem(2)->IsUsed());
  EXPECT_FALSE(g_MailMgr.GetItem(0)->IsUsed());
  EXPECT_EQ(1, g_MailMgr.GetCursor());

  g_Bar.Update();
  const Body second = SaveBody(h.Play());
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second) << "the first difference is at byte "
                               << (std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin());
  // The tail: 55 words, the sub-state in word 42.
  const BYTE* pTail = first.data() + first.size() - PLAYBODY_TAIL_BYTES;
  EXPECT_EQ(PLAYSUB_PLAY, (int)ReadLE32(pTail + 41 * 4));
  EXPECT_EQ(1, (int)ReadLE32(pTail));
  g_RadiusMgr.Deactivate();
  RadiusPart_Uninstall();
}

TEST_F(PlayBodyTest, AGameResumesInTheSubStateItWasSavedIn) {
  SKIP_WITHOUT_PACK(h);
  ASSERT_TRUE(PlayWithJob());
  // In play, with a sub-state and a command waiting: both stay due at the
  // same game times.
  h.Play()->SetSubStateDelay(PLAYSUB_LEVEL_PREPASS, 60000);
  h.Play()->SetCommandDelay(43090, 50000);
  const DWORD dwSubDue = h.Play()->GetSubStateDelayTime();
  ASSERT_EQ(1, g_GameMgr.SaveGameDataToMemory());
  h.Run(1000);
  const DWORD dwSaved = ReEnter();
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState());
  EXPECT_EQ(PLAYSUB_LEVEL_PREPASS, h.Play()->GetSubStateDelayID());
  EXPECT_EQ(dwSubDue, h.Play()->GetSubStateDelayTime());
  EXPECT_EQ(dwSaved, g_dwGameTime) << "the game clock is the saved one";

  // Saved on entering the fail (8), intro (9) and pass (7) signs: the sign
  // shows anew.
  const struct {
    int nSub, nSign;
  } aryCases[] = {{PLAYSUB_LEVEL_FAIL, 2}, {PLAYSUB_INTRO_LEVEL, 1}, {PLAYSUB_LEVEL_PASS, 3}};
  for (const auto& c : aryCases) {
    ASSERT_TRUE(h.Play()->SetSubState(c.nSub)) << c.nSub;
    KeepSeed(("substate" + std::to_string(c.nSub)).c_str(), SaveBody(h.Play()));
    ASSERT_EQ(1, g_GameMgr.SaveGameDataToMemory());
    h.signs.signs.clear();
    ReEnter();
    EXPECT_EQ(c.nSub, h.SubState());
    bool bShown = false;
    for (const auto& s : h.signs.signs) bShown |= s.first == c.nSign;
    EXPECT_TRUE(bShown) << "sub-state " << c.nSub;
  }
}

// The signs draw the level's goal picture and the city's gift picture from
// their sets: a loaded game brings them in again, as the level's set-up
// does, so a picture dropped since (or never loaded) is there for the sign.
TEST_F(PlayBodyTest, ALoadedGameBringsInTheSignPictures) {
  SKIP_WITHOUT_PACK(h);
  ASSERT_TRUE(h.StartLevel(5));  // city 2
  KeepSeed("intro_level5", SaveBody(h.Play()));
  CImageMgr* pImages = g_Trov.GetImageMgr();
  CImageSet* pGoals = pImages->GetImageSet("GAME_SIGNS_GOALS");
  CImageSet* pGifts = pImages->GetImageSet("GAME_SIGNS_GIFTS");
  ASSERT_TRUE(pGoals && pGifts);
  ASSERT_NE(nullptr, pGoals->GetImage(5));
  ASSERT_NE(nullptr, pGifts->GetImage(2));
  ASSERT_EQ(1, g_GameMgr.SaveGameDataToMemory());
  g_StateMgr.Term();
  pGoals->RemoveImage(5);
  pGifts->RemoveImage(2);
  g_bUseSaveGameData = true;
  EnterPlay();
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, h.SubState());
  EXPECT_NE(nullptr, pGoals->GetImage(5)) << "the level's goal picture";
  EXPECT_NE(nullptr, pGifts->GetImage(2)) << "the city's gift picture";

  // A new level sets them up too.
  g_StateMgr.Term();
  pGoals->RemoveImage(5);
  pGifts->RemoveImage(2);
  ASSERT_TRUE(h.StartLevel(5));
  EXPECT_NE(nullptr, pGoals->GetImage(5));
  EXPECT_NE(nullptr, pGifts->GetImage(2));
  // A casual game's body, for the fuzz target's seeds.
  ASSERT_TRUE(h.StartLevel(2, 1));
  KeepSeed("casual2", SaveBody(h.Play()));
}

TEST_F(PlayBodyTest, TrucksOnTheirWayWhenTheGameWasSavedSetOutAgain) {
  SKIP_WITHOUT_PACK(h);
  ASSERT_TRUE(h.StartLevel(1));
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));
  g_MapMgr.ClearIgnoreMouseEvents();
  g_MapMgr.ClearNoSelectOnAllPlots();
  CMapPlot* pLot = FirstFreeLot();
  ASSERT_NE(nullptr, pLot);
  int nModel = 1;
  while (nModel <= 6 && !pLot->CanStartConstructJob(nModel)) nModel++;
  ASSERT_EQ(1, pLot->StartConstructJob(nModel));
  ASSERT_FALSE(pLot->IsJobStarted()) << "the workers are on their way";
  const int nLot = g_MapMgr.GetIndexForPlot(pLot);
  // Written now (the auto-save waits for a quiet town; leaving play does
  // too, so the image stays this one).
  ASSERT_EQ(1, g_GameMgr.SaveGameDataToMemory());
  ReEnter();
  CMapPlot* pAgain = g_MapMgr.GetPlotAtIndex(nLot);
  ASSERT_TRUE(pAgain->IsJobInProgress());
  EXPECT_TRUE(h.RunUntil([&] { return pAgain->GetJobType() == JOBTYPE_NONE; }, 120000, 100));
  EXPECT_EQ(nModel, pAgain->GetHouseModel());
}

TEST_F(PlayBodyTest, ShortAndDamagedBodiesFailAndTheSaveOnDiskIsKeptAside) {
  SKIP_WITHOUT_PACK(h);
  ASSERT_TRUE(PlayWithJob());
  const Body good = SaveBody(h.Play());
  ASSERT_FALSE(good.empty());
  const size_t nTail = good.size() - PLAYBODY_TAIL_BYTES;
  // Where the letters' record starts (the ambient track's ends there).
  std::vector<BYTE> mail(kCapacity);
  const size_t nMailBytes = g_MailMgr.Save(mail.data(), mail.data() + mail.size()) - mail.data();
  ASSERT_GT(g_MailMgr.GetNumItems(), 0);
  const size_t nMail = nTail - PLAYBODY_RADIUS_EMPTY_BYTES - nMailBytes;
  EXPECT_TRUE(std::equal(mail.begin(), mail.begin() + nMailBytes, good.begin() + nMail));

  // Every length short of the whole body fails (in strides, longer ones
  // over the letters, and each of the last words).
  auto Stride = [&](size_t n) -> size_t {
    if (n + 64 >= nTail) return 1;
    return n >= nMail && n + 300 < nMail + nMailBytes ? 257 : 61;
  };
  for (size_t n = 0; n < good.size(); n += Stride(n)) {
    Body cut(good.begin(), good.begin() + n);
    EXPECT_EQ(nullptr, h.Play()->Load(cut.data(), cut.data() + cut.size())) << "length " << n;
  }
  // Words out of range.
  auto Patched = [&](size_t nOffset, int32_t nValue) {
    Body b = good;
    b[nOffset] = BYTE(nValue);
    b[nOffset + 1] = BYTE(nValue >> 8);
    b[nOffset + 2] = BYTE(nValue >> 16);
    b[nOffset + 3] = BYTE(nValue >> 24);
    return b;
  };
  const struct {
    size_t nOffset;
    int32_t nValue;
    const char* sWhat;
  } aryBad[] = {
      {8, 0, "level 0"},
      {12, 7, "play mode 7"},
      {nTail, 0, "tail level 0"},
      {nTail + 41 * 4, 77, "sub-state 77"},
      {nTail + 41 * 4, -1, "sub-state -1"},
      {nTail + 3 * 4, 100000, "start level"},
      // The absent radius part's empty record ends just before the tail.
      {nTail - PLAYBODY_RADIUS_EMPTY_BYTES, 1, "a radius nobody restores"},
      // The letters' record before it: more letters than a game holds, a
      // letter's trigger flag that is not one.
      {nMail, 201, "201 letters"},
      {nMail, -1, "-1 letters"},
      {nMail + 8 + MAIL_TEXT_FIELD + 20, 5, "trigger flag 5"},
  };
  for (const auto& c : aryBad) {
    Body b = Patched(c.nOffset, c.nValue);
    EXPECT_EQ(nullptr, h.Play()->Load(b.data(), b.data() + b.size())) << c.sWhat;
  }
  // A program without the letters cannot restore a game that has some.
  Mail_UninstallPlayPart();
  EXPECT_EQ(nullptr, h.Play()->Load(good.data(), good.data() + good.size())) << "letters nobody restores";
  Mail_InstallPlayPart();

  // Through the game: a good save on disk, then a damaged image read by the
  // play screen: it leaves for the globe, and the file is kept aside as it
  // was (the next save does not write over it).
  ASSERT_TRUE(LoadBody(h.Play(), good));
  ASSERT_EQ(1, g_GameMgr.SaveGameDataToMemory());
  ASSERT_TRUE(PlayState_WriteSaveImage());
  char sName[512];
  ASSERT_TRUE(g_User.GetSaveFileName(sName, 0));
  auto Read = [&] {
    std::ifstream f(sName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  const std::string onDisk = Read();
  ASSERT_EQ((size_t)SAVEGAME_FILE_SIZE, onDisk.size());
  h.handled.clear();
  ReEnter((DWORD)nTail + 8);  // cut inside the tail
  bool bGlobe = false;
  for (const auto& m : h.handled) bGlobe |= m.first == GAMECMD_SETSTATE && m.second == GAMESTATE_GLOBE;
  EXPECT_TRUE(bGlobe);
  EXPECT_TRUE(Read().empty());
  strcat(sName, ".damaged");
  EXPECT_TRUE(onDisk == Read()) << "the damaged save is kept aside whole";
}

}  // namespace

#undef SKIP_WITHOUT_PACK
