/*
 * Tests the manager of dynamic objects. It keeps objects in z order, ties in creation order, and
 * that order drives both the logic pass and the draw, erase and swap passes. Objects made or
 * removed during a pass, including by their own logic or deletion call, are checked for which ones
 * run in that pass and where they land. Each logic function pushes (id, state) into the shared
 * s_aCalls, which SetUp clears; state 29 marks a deletion call. The tests also cover brands,
 * lookups, delays, logic state calls, hits and handing objects to the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTrov.h"
#include "engine/core/CustomSprite.h"
#include "engine/core/Dot.h"
#include "engine/core/MultiSprite.h"
#include "engine/core/Sprite.h"
#include "lib/framework/ZepGameWnd.h"
#include "tests/support/TestEnv.h"

namespace {

// What the logics of a test saw: (object id, state) per call.
struct Call {
  DWORD dwID;
  DWORD dwState;
  bool operator==(const Call& o) const { return dwID == o.dwID && dwState == o.dwState; }
};
// Filled in call order by Record and the logics built on it, so a test compares the exact sequence
// of runs.
std::vector<Call> s_aCalls;

// Registered as the "Record" logic; the state it saves is the logic's state at the moment of the
// call, which is how deletion calls (29) and CallLogicState values show up.
int Record(CDynamic* pObj) {
  s_aCalls.push_back({pObj->GetID(), pObj->GetLogic()->GetState()});
  return 1;
}

class DynamicMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_aCalls.clear();
    ASSERT_EQ(m_Trov.Init(&m_Wnd, 1024, 768, 32, 0x1680), 1);
    m_pMgr = m_Trov.GetDynamicMgr();
    // Sprites created with the name "Record" use this template, and Marker and the lookup tests
    // take it directly.
    m_pTemplate = m_Trov.GetLogicMgr()->AddLogic(Record, "Record", 0);
    ASSERT_NE(m_pTemplate, nullptr);
  }
  // The walk keeps its place between GetFirstDynamic and GetNextDynamic, so its order is the draw
  // order these tests compare.
  std::vector<DWORD> DrawOrder() {
    std::vector<DWORD> ids;
    for (CDynamic* p = m_pMgr->GetFirstDynamic(); p; p = m_pMgr->GetNextDynamic()) ids.push_back(p->GetID());
    return ids;
  }

  // Set and advanced in TimeStepsAndDelays to control the time step the manager measures.
  gwtest::FakeClock m_Clock{0};
  CZepGameWnd m_Wnd;
  gwtest::TestTrov m_Trov;
  CDynamicMgr* m_pMgr = nullptr;
  CLogic* m_pTemplate = nullptr;
};

TEST_F(DynamicMgrTest, LowerZFirstAndTiesInCreationOrder) {
  m_pMgr->AddSprite(1, 0, 0, 5, "Record", 0);
  m_pMgr->AddSprite(2, 0, 0, 5, "Record", 0);
  m_pMgr->AddSprite(3, 0, 0, 3, "Record", 0);
  EXPECT_EQ(DrawOrder(), (std::vector<DWORD>{3, 1, 2}));
  m_pMgr->Update(1);
  EXPECT_EQ(s_aCalls, (std::vector<Call>{{3, 0}, {1, 0}, {2, 0}}));
  m_pMgr->AddProg(4, 4, "Record", 0);
  EXPECT_EQ(DrawOrder(), (std::vector<DWORD>{3, 4, 1, 2}));
  // The expected value is, for each object in draw order, its zero-based position times (id + z):
  // 0*(3+3) + 1*(4+4) + 2*(1+5) + 3*(2+5) = 41.
  EXPECT_EQ(m_pMgr->CalcListCRC(), 1 * (4 + 4) + 2 * (1 + 5) + 3 * (2 + 5));
  EXPECT_EQ(m_pMgr->ValidateDynamicZs(), 1);
}

// A visible object that notes when it is drawn, erased and swapped.
std::vector<std::string> s_aDrawn;
class Marker : public CDynamic {
 public:
  Marker(CTrov* pTrov, DWORD dwID) : CDynamic(pTrov, dwID, 0) {}
  // A "?" is added only when Draw gets a null page; the test expects none, so DrawDynamicObjects
  // passes a page.
  BOOL Draw(CPage* pWork) override { return Note("draw", pWork != nullptr); }
  BOOL Erase(CPage*, CVirtPage*) override { return Note("erase", true); }
  BOOL Swap(CViewPage*, CPage*, CVirtPage*) override { return Note("swap", true); }
  BOOL SwapSafe(CViewPage*, CPage*, CVirtPage*) override { return Note("safe", true); }
  BOOL Note(const char* pWhat, bool bPage) {
    s_aDrawn.push_back(std::string(pWhat) + std::to_string(GetID()) + (bPage ? "" : "?"));
    return 1;
  }
};

TEST_F(DynamicMgrTest, DrawPassesGoInZOrder) {
  const int zs[] = {5, 5, 3};
  for (int i = 0; i < 3; i++) {
    Marker* pMarker = new Marker(&m_Trov, DWORD(i + 1));
    ASSERT_EQ(pMarker->Init(0, 0, zs[i], m_pTemplate), 1);
    // The Marker must be initialised before it is added; the test does not delete it.
    ASSERT_EQ(m_pMgr->AddDynamic(pMarker), 1);
  }
  s_aDrawn.clear();
  m_Trov.DrawDynamicObjects();
  EXPECT_EQ(s_aDrawn, (std::vector<std::string>{"draw3", "draw1", "draw2"}));
  s_aDrawn.clear();
  m_Trov.EraseObjects();
  EXPECT_EQ(s_aDrawn, (std::vector<std::string>{"erase3", "erase1", "erase2"}));
  s_aDrawn.clear();
  // Even with null pages, every object's Swap runs and is followed by a full erase pass.
  m_pMgr->Swap(nullptr, nullptr, nullptr);
  // Each object's swap, then the erase pass.
  EXPECT_EQ(s_aDrawn, (std::vector<std::string>{"swap3", "swap1", "swap2", "erase3", "erase1", "erase2"}));
  s_aDrawn.clear();
  m_pMgr->SwapSafe(nullptr, nullptr, nullptr);
  // Only the first entry and the count are checked: six entries, as for Swap.
  EXPECT_EQ(s_aDrawn.front(), "safe3");
  EXPECT_EQ(s_aDrawn.size(), 6u);
}

// Object 10 moves from z 10 to z 1 during a pass, and object 11 (z 5) is
// created in the same pass after that.
int MoveAndSpawn(CDynamic* pObj) {
  Record(pObj);
  // Testing the z makes this branch run once; after SetZ(1) the condition fails in later passes.
  if (pObj->GetID() == 10 && pObj->GetZ() == 10) {
    pObj->SetZ(1);
    CDynamicMgr* pMgr = pObj->GetTrov()->GetDynamicMgr();
    pMgr->AddSprite(11, 0, 0, 5, "Record", 0);
  }
  return 1;
}

TEST_F(DynamicMgrTest, ZChangeTakesEffectAtTheEndOfThePass) {
  m_Trov.GetLogicMgr()->AddLogic(MoveAndSpawn, "MoveAndSpawn", 0);
  m_pMgr->AddSprite(1, 0, 0, 0, "Record", 0);
  m_pMgr->AddSprite(7, 0, 0, 7, "Record", 0);
  CSprite* pMover = m_pMgr->AddSprite(10, 0, 0, 10, "MoveAndSpawn", 0);
  m_pMgr->AddSprite(20, 0, 0, 20, "Record", 0);
  m_pMgr->Update(1);
  // 11 landed before 7 as if 10 were not there; 11 came before the walk's
  // place, so it is not run in this pass.
  EXPECT_EQ(s_aCalls, (std::vector<Call>{{1, 0}, {7, 0}, {10, 0}, {20, 0}}));
  // After the pass, 10 is re-sorted to z 1, just after 1 at z 0; 11 at z 5 is ahead of 7.
  EXPECT_EQ(DrawOrder(), (std::vector<DWORD>{1, 10, 11, 7, 20}));
  // The resort flag set by SetZ is cleared once the end of the pass has moved the object.
  EXPECT_FALSE(pMover->IsFlagSet(DYN_RESORT));
  // SetZ with the current z flags nothing.
  pMover->SetZ(1);
  EXPECT_FALSE(pMover->IsFlagSet(DYN_RESORT));
}

int SpawnAfter(CDynamic* pObj) {
  Record(pObj);
  // Variable 10 of the logic serves as a once flag, so the three sprites are made only on the
  // first run.
  if (pObj->GetID() == 1 && pObj->GetLogic()->m_aryVars[10] == 0) {
    pObj->GetLogic()->m_aryVars[10] = 1;
    // After the creator (same z, greater z): run in this pass.
    pObj->GetTrov()->GetDynamicMgr()->AddSprite(2, 0, 0, 5, "Record", 0);
    pObj->GetTrov()->GetDynamicMgr()->AddSprite(3, 0, 0, 6, "Record", 0);
    // Before the creator: not before the next pass.
    pObj->GetTrov()->GetDynamicMgr()->AddSprite(4, 0, 0, 1, "Record", 0);
  }
  return 1;
}

TEST_F(DynamicMgrTest, ObjectsCreatedDuringAPassAfterTheCreatorRunAtOnce) {
  m_Trov.GetLogicMgr()->AddLogic(SpawnAfter, "SpawnAfter", 0);
  m_pMgr->AddSprite(1, 0, 0, 5, "SpawnAfter", 0);
  m_pMgr->AddSprite(9, 0, 0, 9, "Record", 0);
  m_pMgr->Update(1);
  // 4 (z 1) is sorted ahead of 1 but was not run; 2 (same z, made later) and 3 (z 6) ran in the
  // same pass, before 9.
  EXPECT_EQ(s_aCalls, (std::vector<Call>{{1, 0}, {2, 0}, {3, 0}, {9, 0}}));
  EXPECT_EQ(DrawOrder(), (std::vector<DWORD>{4, 1, 2, 3, 9}));
}

TEST_F(DynamicMgrTest, BrandsAndFactoryFailures) {
  // The brand counter is static: each object that gets as far as Init takes the current value and
  // moves it on by one.
  const DWORD dwBrand = CDynamic::GetStaticBrand();
  EXPECT_EQ(m_pMgr->AddSprite(1, 0, 0, 0, "NotRegistered", 0), nullptr);
  EXPECT_EQ(m_pMgr->AddProg(1, 0, "NotRegistered", 0), nullptr);
  EXPECT_EQ(m_pMgr->AddMultiSprite(1, 0, 0, 0, "NotRegistered", 0), nullptr);
  EXPECT_EQ(m_pMgr->AddDot(1, 0, 0, 0, "NotRegistered", 7, 0), nullptr);
  // Unknown names and a null template fail before a brand is taken, so the counter is unchanged.
  EXPECT_EQ(m_pMgr->AddSprite(1, 0, 0, 0, static_cast<CLogic*>(nullptr), 0), nullptr);
  EXPECT_EQ(CDynamic::GetStaticBrand(), dwBrand);

  // A template without a function makes the object's Init fail: one brand.
  CLogic empty(&m_Trov, 0, 0);
  EXPECT_EQ(m_pMgr->AddSprite(1, 0, 0, 0, &empty, 0), nullptr);
  EXPECT_EQ(CDynamic::GetStaticBrand(), dwBrand + 1);
  EXPECT_EQ(m_pMgr->GetNumDynamics(), 0);

  CSprite* pSprite = m_pMgr->AddSprite(1, 0, 0, 0, "Record", 0);
  ASSERT_NE(pSprite, nullptr);
  // The failed Init above used up dwBrand, so this sprite is given dwBrand + 1.
  EXPECT_EQ(pSprite->GetBrand(), dwBrand + 1);
  EXPECT_EQ(m_pMgr->GetActiveDynamicFromBrand(dwBrand + 1), pSprite);
  EXPECT_EQ(m_pMgr->GetWorldDynamicFromBrand(dwBrand + 1), pSprite);
  EXPECT_TRUE(m_pMgr->IsDynamicActive(dwBrand + 1));
  EXPECT_TRUE(m_pMgr->ExistDynamic(dwBrand + 1));
  EXPECT_EQ(m_pMgr->GetSpriteFromBrand(dwBrand + 1), pSprite);
  // SetStaticBrand fixes the next brand to be handed out.
  CDynamic::SetStaticBrand(500);
  EXPECT_EQ(m_pMgr->AddProg(2, 0, "Record", 0)->GetBrand(), 500u);
  EXPECT_EQ(CDynamic::GetStaticBrand(), 501u);
  // A program is no sprite.
  EXPECT_EQ(m_pMgr->GetSpriteFromBrand(500), nullptr);
  EXPECT_NE(m_pMgr->GetDynamicFromBrand(500), nullptr);

  // Multi-sprites and dots are listed with their brands like sprites.
  CMultiSprite* pMulti = m_pMgr->AddMultiSprite(3, 10, 20, 1, "Record", 0);
  ASSERT_NE(pMulti, nullptr);
  // Brands keep counting on from the program's 500: 501 for the multi-sprite, 502 for the dot.
  EXPECT_EQ(m_pMgr->GetDynamicFromBrand(501), pMulti);
  CDot* pDot = m_pMgr->AddDot(4, 5, 6, 2, "Record", 7, 0);
  ASSERT_NE(pDot, nullptr);
  EXPECT_EQ(m_pMgr->GetDynamicFromBrand(502), pDot);
  EXPECT_EQ(pDot->GetPixel(), 7);
  // Sprite, program, multi-sprite and dot; the object whose Init failed is not listed.
  EXPECT_EQ(m_pMgr->GetNumDynamics(), 4);
}

class AppSprite : public CCustomSprite {
 public:
  explicit AppSprite(CTrov* pTrov) : CCustomSprite(pTrov, 77, 0) {}
  DWORD GetClassKey() override { return 0x41505053; }
};

TEST_F(DynamicMgrTest, CustomSprites) {
  auto* pSprite = new AppSprite(&m_Trov);
  // A custom sprite reports type 28.
  EXPECT_EQ(pSprite->GetType(), 28);
  EXPECT_EQ(m_pMgr->AddCustomSprite(nullptr, 0, 0, 0, "Record", 0), 0);
  // A template name that is not registered fails, and the same object can still be added below.
  EXPECT_EQ(m_pMgr->AddCustomSprite(pSprite, 0, 0, 0, "Missing", 0), 0);
  ASSERT_EQ(m_pMgr->AddCustomSprite(pSprite, 3, 4, 2, "Record", DYN_CALLONCREATE), 1);
  // The flags end up exactly as passed, and DYN_CALLONCREATE runs the logic once during creation,
  // in state 0.
  EXPECT_EQ(pSprite->GetFlags(), DWORD(DYN_CALLONCREATE));
  EXPECT_EQ(s_aCalls, (std::vector<Call>{{77, 0}}));
  EXPECT_EQ(m_pMgr->GetDynamicFromID(77), pSprite);
  // The sprite walk takes types 5 and 27 only.
  EXPECT_EQ(m_pMgr->GetFirstSprite(), nullptr);
}

TEST_F(DynamicMgrTest, CreationCallAndUnlistedObjects) {
  m_pMgr->AddSprite(1, 0, 0, 0, "Record", DYN_CALLONCREATE);
  EXPECT_EQ(s_aCalls, (std::vector<Call>{{1, 0}}));
  // An unlisted sprite gets no list position, is not counted and cannot be found by brand, and
  // Remove leaves the count alone.
  CSprite* pHidden = m_pMgr->AddSprite(2, 0, 0, 0, "Record", DYN_UNLISTED);
  ASSERT_NE(pHidden, nullptr);
  EXPECT_EQ(pHidden->GetPos(), nullptr);
  EXPECT_EQ(m_pMgr->GetNumDynamics(), 1);
  EXPECT_FALSE(m_pMgr->ExistDynamic(pHidden->GetBrand()));
  m_pMgr->Remove(pHidden);
  EXPECT_EQ(m_pMgr->GetNumDynamics(), 1);
}

TEST_F(DynamicMgrTest, DeletionCallComesOnceOnEveryRoadButNonFlaggedRemoval) {
  struct Road {
    const char* pName;
    void (*pfnRemove)(CDynamicMgr*, CDynamic*);
    bool bCalled;
  };
  // "pass" flags the object and lets Update delete it, "RemoveAllFlagged" flags it and sweeps, and
  // the rest remove directly or in bulk; only RemoveAllNonFlagged deletes object 5 with no
  // deletion call.
  const Road roads[] = {
      {"pass", [](CDynamicMgr* m, CDynamic* o) { o->Remove(), m->Update(1); }, true},
      {"Remove", [](CDynamicMgr* m, CDynamic* o) { m->Remove(o); }, true},
      {"RemoveAllFlagged", [](CDynamicMgr* m, CDynamic* o) { o->Remove(), m->RemoveAllFlagged(); }, true},
      {"FreeAll", [](CDynamicMgr* m, CDynamic*) { m->FreeAll(); }, true},
      {"RemoveAll", [](CDynamicMgr* m, CDynamic*) { m->RemoveAll(); }, true},
      {"RemoveAllNonFlagged", [](CDynamicMgr* m, CDynamic*) { m->RemoveAllNonFlagged(); }, false}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.pName);
    // FreeAll first, so each road starts with only objects 5 and 6.
    m_pMgr->FreeAll();
    CSprite* pObj = m_pMgr->AddSprite(5, 0, 0, 0, "Record", DYN_CALLONDELETE);
    m_pMgr->AddSprite(6, 0, 0, 0, "Record", DYN_KEEP);
    s_aCalls.clear();
    road.pfnRemove(m_pMgr, pObj);
    int nDeleteCalls = 0;
    // Only calls in state 29 for object 5 are counted, so ordinary runs during the "pass" road are
    // ignored.
    for (const Call& c : s_aCalls) nDeleteCalls += c.dwID == 5 && c.dwState == 29;
    EXPECT_EQ(nDeleteCalls, road.bCalled ? 1 : 0);
    EXPECT_EQ(m_pMgr->GetDynamicFromID(5), nullptr);
  }
  // RemoveAllNonFlagged kept the object with flag 0x200.
  EXPECT_NE(m_pMgr->GetDynamicFromID(6), nullptr);
}

TEST_F(DynamicMgrTest, RemovalWinsOverResort) {
  CSprite* pA = m_pMgr->AddSprite(1, 0, 0, 1, "Record", DYN_CALLONDELETE);
  m_pMgr->AddSprite(2, 0, 0, 2, "Record", 0);
  // The z change and the removal are both pending for the same pass; A is deleted rather than
  // re-sorted.
  pA->SetZ(5);
  pA->Remove();
  s_aCalls.clear();
  m_pMgr->Update(1);
  // A is run in its last pass, then gets its deletion call.
  EXPECT_EQ(s_aCalls, (std::vector<Call>{{1, 0}, {2, 0}, {1, 29}}));
  EXPECT_EQ(DrawOrder(), (std::vector<DWORD>{2}));
}

TEST_F(DynamicMgrTest, TimeStepsAndDelays) {
  m_Clock.Set(40);
  // Update(1) measures a new step and Update(0) reuses the last one; with the clock at 40 the
  // first step is 40.
  m_pMgr->Update(1);
  // The first measuring pass measures from 0.
  EXPECT_EQ(CTrov::GetDeltaTime(), 40u);
  EXPECT_EQ(CTrovObj::GetTime(), 40u);
  m_Clock.Advance(25);
  m_pMgr->Update(0);  // reuses the step
  EXPECT_EQ(CTrov::GetDeltaTime(), 40u);
  m_pMgr->Update(1);
  EXPECT_EQ(CTrov::GetDeltaTime(), 25u);

  // A 250 ms delay with steps of 100, 100 and 60 runs on the third pass.
  CSprite* pObj = m_pMgr->AddSprite(1, 0, 0, 0, "Record", 0);
  pObj->GetLogic()->SetTimeDelay(250);
  s_aCalls.clear();
  const DWORD steps[] = {100, 100, 60};
  std::vector<size_t> counts;
  for (DWORD dwStep : steps) {
    m_Clock.Advance(dwStep);
    m_pMgr->Update(1);
    counts.push_back(s_aCalls.size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1}));

  // Frame delay 2: two passes skipped, the third runs.
  pObj->GetLogic()->SetFrameDelay(2);
  s_aCalls.clear();
  counts.clear();
  for (int i = 0; i < 3; i++) {
    m_pMgr->Update(0);
    counts.push_back(s_aCalls.size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1}));
}

TEST(Logic, DelaysClampWithTheEngineFlag) {
  struct Row {
    DWORD dwEngineFlags, dwDelay, dwStep;
    BOOL bSkipped;
    DWORD dwLeft;
  };
  // With engine flag 0x1000, both rows with delay 250 take exactly 100, whether the step is 1000
  // or 100; without it, a step of 1000 uses up the whole delay. A delay no larger than the step,
  // or of 0, is not skipped.
  const Row rows[] = {{0x1000, 250, 1000, 1, 150}, {0, 250, 1000, 0, 0}, {0x1000, 250, 100, 1, 150},
                      {0x1000, 50, 60, 0, 0},      {0x1000, 60, 60, 0, 0}, {0, 0, 10, 0, 0}};
  CZepGameWnd wnd;
  for (const Row& row : rows) {
    gwtest::TestTrov trov;
    // Each row uses a new engine so that its flag is the one in force.
    ASSERT_EQ(trov.Init(&wnd, 64, 64, 32, 0x200 | row.dwEngineFlags), 1);
    CLogic logic(&trov, 0, 0);
    logic.SetTimeDelay(row.dwDelay);
    EXPECT_EQ(logic.UpdateDelays(row.dwStep), row.bSkipped) << row.dwDelay << " " << row.dwStep;
    EXPECT_EQ(logic.GetTimeDelay(), row.dwLeft);
  }
  // Time delay first, then the frame delay.
  CLogic logic(nullptr, 0, 0);
  logic.SetTimeDelay(10);
  logic.SetFrameDelay(1);
  EXPECT_TRUE(logic.UpdateDelays(5));  // time delay 5 left
  EXPECT_EQ(logic.GetFrameDelay(), 1u);
  EXPECT_TRUE(logic.UpdateDelays(5));  // time delay out, one frame skipped
  EXPECT_EQ(logic.GetFrameDelay(), 0u);
  EXPECT_FALSE(logic.UpdateDelays(5));
}

TEST_F(DynamicMgrTest, LookupsNeedAValidEngine) {
  CSprite* pA = m_pMgr->AddSprite(7, 0, 0, 0, "Record", 0);
  CProg* pP = m_pMgr->AddProg(7, 0, "Record", 0);
  // Sprite 8 gets hit type 3 so that it can be looked up by ID and hit type below.
  m_pMgr->AddSprite(8, 0, 0, 0, "Record", 0)->SetHitType(3);
  EXPECT_EQ(m_pMgr->GetDynamicFromID(7), pA);
  EXPECT_EQ(m_pMgr->GetSpriteFromID(7), pA);
  EXPECT_EQ(m_pMgr->GetSpriteFromID(7, m_pTemplate), pA);
  EXPECT_EQ(m_pMgr->GetSpriteFromID(7, "Record"), pA);
  EXPECT_EQ(m_pMgr->GetSpriteFromID(7, "Other"), nullptr);
  EXPECT_NE(m_pMgr->GetSpriteFromID(8, 3), nullptr);
  EXPECT_EQ(m_pMgr->GetSpriteFromID(8, 4), nullptr);
  // Sprite and program share ID 7, so it counts 2 and is not unique; an ID nobody has counts as
  // unique.
  EXPECT_EQ(m_pMgr->GetNumIDs(7), 2);
  EXPECT_EQ(m_pMgr->IsUniqueID(7), 0);
  EXPECT_EQ(m_pMgr->IsUniqueID(8), 1);
  EXPECT_EQ(m_pMgr->IsUniqueID(99), 1);
  int nSprites = 0;
  for (CSprite* p = m_pMgr->GetFirstSprite(); p; p = m_pMgr->GetNextSprite()) nSprites++;
  // The program with ID 7 is skipped, so only the two sprites are counted.
  EXPECT_EQ(nSprites, 2);

  // The engine's valid-fast flag goes while it terminates: list lookups
  // answer nothing, the maps still do.
  m_Trov.SetValidFastForTest(0);
  EXPECT_EQ(m_pMgr->GetDynamicFromID(7), nullptr);
  EXPECT_EQ(m_pMgr->GetSpriteFromID(7), nullptr);
  EXPECT_EQ(m_pMgr->GetDynamicFromBrand(pP->GetBrand()), nullptr);
  EXPECT_EQ(m_pMgr->GetFirstDynamic(), nullptr);
  EXPECT_EQ(m_pMgr->GetFirstSprite(), nullptr);
  EXPECT_EQ(m_pMgr->GetNumIDs(7), 0);
  EXPECT_EQ(m_pMgr->GetActiveDynamicFromBrand(pP->GetBrand()), pP);
  // The flag is set back before the test ends.
  m_Trov.SetValidFastForTest(1);
}

// --- Logics that create and delete objects inside the pass ----------------

int s_nVictimID = 0;

// State 0 makes one copy at the creator's z (runs in this pass) and one at z - 1 (waits for the
// next pass).
int Spawner(CDynamic* pObj) {
  Record(pObj);
  CDynamicMgr* pMgr = pObj->GetTrov()->GetDynamicMgr();
  switch (pObj->GetLogic()->GetState()) {
    case 0:
      pMgr->AddSprite(pObj->GetID() + 100, 0, 0, pObj->GetZ(), "Record", 0);
      pMgr->AddSprite(pObj->GetID() + 200, 0, 0, pObj->GetZ() - 1, "Record", 0);
      pObj->GetLogic()->SetState(1);
      break;
    case 1:
      // Deletes the next object at once, then itself.
      if (CDynamic* pVictim = pMgr->GetDynamicFromID(DWORD(s_nVictimID))) pMgr->Remove(pVictim);
      pMgr->Remove(pObj);
      break;
    // The deletion call makes program id + 300 at z 50 and asks for its own removal a second time.
    case 29:
      // The deletion call creates one more object and removes itself again.
      pMgr->AddProg(pObj->GetID() + 300, 50, "Record", 0);
      pMgr->Remove(pObj);
      break;
  }
  return 1;
}

int Wiper(CDynamic* pObj) {
  Record(pObj);
  if (pObj->GetLogic()->GetState() == 0) {
    pObj->GetLogic()->SetState(1);
    return 1;
  }
  // Frees every object, itself included, in the middle of the pass.
  pObj->GetTrov()->GetDynamicMgr()->FreeAll();
  return 1;
}

TEST_F(DynamicMgrTest, LogicsCreatingAndDeletingInsideThePassAreSafe) {
  m_Trov.GetLogicMgr()->AddLogic(Spawner, "Spawner", 0);
  m_Trov.GetLogicMgr()->AddLogic(Wiper, "Wiper", 0);
  m_pMgr->AddSprite(1, 0, 0, 5, "Spawner", DYN_CALLONDELETE);
  m_pMgr->AddSprite(2, 0, 0, 5, "Record", 0);
  CSprite* pLater = m_pMgr->AddSprite(3, 0, 0, 9, "Record", 0);
  pLater->Remove();  // flagged, and then deleted directly by a logic
  s_nVictimID = 2;
  // Pass one: 1 makes 101 (z 5) and 201 (z 4) and moves to state 1; the flagged 3 is deleted at
  // the end of the pass.
  m_pMgr->Update(1);
  EXPECT_EQ(DrawOrder(), (std::vector<DWORD>{201, 1, 2, 101}));
  // Pass two: 1 is in state 1 and removes the new flagged 3 directly, then itself.
  s_nVictimID = 3;
  m_pMgr->AddSprite(3, 0, 0, 5, "Record", 0)->Remove();
  m_pMgr->Update(1);
  // 1 removed the flagged 3 and itself; its deletion call made 301.
  EXPECT_EQ(DrawOrder(), (std::vector<DWORD>{201, 2, 101, 301}));
  // Further passes must not rerun or free anything twice.
  for (int i = 0; i < 3; i++) m_pMgr->Update(1);

  // Wiper spends its first pass going to state 1 and frees everything, itself included, in its
  // second.
  m_pMgr->AddSprite(40, 0, 0, 3, "Wiper", 0);
  m_pMgr->Update(1);
  m_pMgr->Update(1);
  EXPECT_EQ(m_pMgr->GetNumDynamics(), 0);
  EXPECT_FALSE(m_pMgr->ExistDynamic(1));
  // One more pass on the empty manager.
  m_pMgr->Update(1);
}

// --- Logic states and the call helpers ------------------------------------

int SwitchOnEighty(CDynamic* pObj) {
  Record(pObj);
  // Switching away from 80 is the change that CallLogicState must keep.
  if (pObj->GetLogic()->GetState() == 80) pObj->GetLogic()->SetState(7);
  return 1;
}

TEST_F(DynamicMgrTest, CallLogicStateRestoresUnlessChanged) {
  m_Trov.GetLogicMgr()->AddLogic(SwitchOnEighty, "SwitchOnEighty", 0);
  CSprite* pA = m_pMgr->AddSprite(1, 0, 0, 0, "SwitchOnEighty", 0);
  CSprite* pB = m_pMgr->AddSprite(2, 0, 0, 0, "Record", 0);
  pA->GetLogic()->SetState(3);
  pB->GetLogic()->SetState(3);
  const DWORD states[] = {80, 81, 82, 83};
  for (DWORD dwState : states) {
    s_aCalls.clear();
    // CallLogicState runs the logic with the given state and then puts back the earlier state 3,
    // as long as the logic did not change it.
    EXPECT_EQ(pB->CallLogicState(dwState), 1);
    EXPECT_EQ(s_aCalls, (std::vector<Call>{{2, dwState}}));
    EXPECT_EQ(pB->GetLogic()->GetState(), 3u);
  }
  EXPECT_EQ(pA->CallLogicState(80), 1);
  // A changed the state from 80 to 7 while running, so 7 is kept.
  EXPECT_EQ(pA->GetLogic()->GetState(), 7u);
  EXPECT_EQ(pA->UpdateLogic(), 1);
}

TEST_F(DynamicMgrTest, HitsAttacksAndBumps) {
  CSprite* pA = m_pMgr->AddSprite(1, 0, 0, 0, "Record", 0);
  CSprite* pB = m_pMgr->AddSprite(2, 5, 5, 0, "Record", 0);
  // Without secondary logics.
  EXPECT_EQ(pA->DoBump(pB), 1);
  EXPECT_EQ(pA->DoAttack(pB), 0);
  EXPECT_EQ(pA->DoHit(pB), 0);
  // A null template or an unregistered name is refused.
  EXPECT_EQ(pA->SetHitLogic(static_cast<CLogic*>(nullptr)), 0);
  EXPECT_EQ(pA->SetHitLogic("Missing"), 0);

  ASSERT_EQ(pA->SetHitLogic("Record"), 1);
  ASSERT_EQ(pB->SetAttackLogic(m_pTemplate), 1);
  pA->SetHitRect(0, 0, 4, 4);
  pB->SetAttackRect(-1, -1, 0, 0);  // (4,4)-(5,5): touches A's corner
  pA->SetHitType(1);
  // Each side's type matches the other's type flags, so the hit is reported both ways, B's call
  // coming first.
  pA->SetHitTypeFlags(2);
  pB->SetHitType(2);
  pB->SetAttackTypeFlags(1);
  s_aCalls.clear();
  m_pMgr->DetectHits();
  EXPECT_EQ(s_aCalls, (std::vector<Call>{{2, 0}, {1, 0}}));
  EXPECT_EQ(pA->GetHitBy(), pB);
  EXPECT_EQ(pB->GetAttacked(), pA);

  // Objects that disagree on world coordinates never meet.
  pB->SetFlag(DYN_WORLDCOORDS);
  s_aCalls.clear();
  m_pMgr->DetectHits();
  EXPECT_TRUE(s_aCalls.empty());
  pB->ClearFlag(DYN_WORLDCOORDS);
  // An object flagged as unable to be hit is left out even though the rectangles still touch.
  pA->SetFlag(DYN_CANNOTBEHIT);
  m_pMgr->DetectHits();
  EXPECT_TRUE(s_aCalls.empty());

  // Hit points: the attacker's damage; at 0 the state becomes 28.
  pA->ClearFlag(DYN_CANNOTBEHIT);
  pA->SetFlag(DYN_HITPOINTS);
  pA->SetHitPoints(5);
  pB->SetDamage(3);
  // 5 - 3 leaves 2, which DoHit returns; the second hit takes the points to 0 or below, returns 0
  // and sets state 28.
  EXPECT_EQ(pA->DoHit(pB), 2);
  EXPECT_EQ(pA->DoHit(pB), 0);
  EXPECT_EQ(pA->GetLogic()->GetState(), 28u);
}

TEST(DynamicMgrHits, RectanglesMeetEdgesIncluded) {
  struct Row {
    CTrovRect a, b;
    BOOL bHit;
  };
  // Rectangles that share only the corner (10,10) meet; a one-pixel gap in x or y, or ending at
  // -1, does not.
  const Row rows[] = {{{0, 0, 10, 10}, {10, 10, 20, 20}, 1},
                      {{0, 0, 10, 10}, {11, 0, 20, 10}, 0},
                      {{0, 0, 10, 10}, {0, 11, 10, 20}, 0},
                      {{5, 5, 6, 6}, {0, 0, 10, 10}, 1},
                      {{0, 0, 10, 10}, {-10, -10, -1, 20}, 0}};
  for (const Row& row : rows) EXPECT_EQ(CDynamicMgr::IntersectRect(row.a, row.b), row.bHit);
}

TEST_F(DynamicMgrTest, WorldHandOver) {
  CSprite* pA = m_pMgr->AddSprite(1, 0, 0, 0, "Record", 0);
  CSprite* pB = m_pMgr->AddSprite(2, 0, 0, 0, "Record", 0);
  const DWORD dwA = pA->GetBrand(), dwB = pB->GetBrand();
  // A leaves the active list but can still be found by brand in the world.
  m_pMgr->GiveObjectToObjMgr(pA->GetPos(), pA);
  EXPECT_FALSE(m_pMgr->IsDynamicActive(dwA));
  EXPECT_TRUE(m_pMgr->ExistDynamic(dwA));
  EXPECT_EQ(DrawOrder(), (std::vector<DWORD>{2}));
  // B is taken out of the manager altogether, so the test deletes it itself at the end.
  m_pMgr->RemoveObjectFromObjMgr(pB->GetPos(), pB);
  EXPECT_FALSE(m_pMgr->ExistDynamic(dwB));
  // RemoveAllInactive deletes the handed-over A and returns 1.
  EXPECT_EQ(m_pMgr->RemoveAllInactive(), 1);  // deletes A
  EXPECT_FALSE(m_pMgr->ExistDynamic(dwA));
  delete pB;  // handed out of the manager entirely
}

}  // namespace
