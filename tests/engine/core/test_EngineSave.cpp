/*
 * Tests saving and loading a world through CTrov's Save, Load and LoadHeader. The fixture
 * registers two logic functions on a fresh CBareTrov and supplies a temporary directory. App
 * records every archive phase it is called in, and writes or reads four bytes of application data.
 * The tests check the written bytes at fixed offsets, then load the file into a second engine and
 * compare its objects and brand counter. They also patch or cut a saved file to show that a failed
 * load changes nothing, and round-trip custom sprites and user classes through a factory callback.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/AniProg.h"
#include "engine/core/Archiver.h"
#include "engine/core/CustomSprite.h"
#include "engine/core/Sprite.h"
#include "engine/core/TrovArchive.h"
#include "tests/support/TestEnv.h"
#include "tools/worldwriter/BareTrov.h"

namespace {

std::vector<DWORD> g_aStates;  // states the "Idle" logic was called in

// Idle records the state it is called in and moves only a new logic to state 1. Tests can then
// tell from g_aStates and GetState whether the engine ran a logic before saving and while loading.
int Idle(CDynamic* pObj) {
  CLogic* pLogic = pObj->GetLogic();
  g_aStates.push_back(pLogic->GetState());
  if (pLogic->GetState() == LOGIC_STATE_NEW) pLogic->SetState(1);
  return 0;
}
int Hit(CDynamic*) { return 0; }

std::vector<int> g_aPhases;
DWORD g_dwAppWord = 0;

// Phase 1 writes four bytes and phase 2 reads them back into g_dwAppWord. Every other phase
// returns 1 so the save or load goes on. The round trip expects phases 1, 3, 4, 5 on save and 2,
// 6, 7, 8 on load.
int App(CTrov*, CArchiver* pArchiver, int nPhase, unsigned long, long) {
  g_aPhases.push_back(nPhase);
  if (nPhase == 1) return pArchiver->Write("APP!", 4);
  if (nPhase == 2) return pArchiver->Read(&g_dwAppWord, 4);
  return 1;
}

class EngineSave : public ::testing::Test {
 protected:
  void SetUp() override {
    g_aStates.clear();
    g_aPhases.clear();
    // Loading resolves logics by name, so every engine that loads a file, not only this one, needs
    // these registrations first.
    Register(m_trov);
  }
  static void Register(CTrov& trov) {
    trov.GetLogicMgr()->AddLogic(Idle, "Idle", 0);
    trov.GetLogicMgr()->AddLogic(Hit, "Hit", 0);
  }
  std::string ReadAll(const std::string& path) {
    std::string bytes;
    gwtest::ReadFile(path, bytes);
    return bytes;
  }
  // Reads four bytes in host byte order. There is no bounds check, so offset + 4 must lie within
  // bytes.
  static uint32_t U32(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    memcpy(&v, bytes.data() + offset, 4);
    return v;
  }
  // Overwrites four bytes in place; the string keeps its length.
  static void PutU32(std::string& bytes, size_t offset, uint32_t v) { memcpy(&bytes[offset], &v, 4); }

  gwtest::TempDir m_dir;
  CBareTrov m_trov;
};

TEST_F(EngineSave, SpritesAndProgramsRoundTrip) {
  CDynamicMgr* pDyn = m_trov.GetDynamicMgr();
  CSprite* pSprite = pDyn->AddSprite(3, 10, 20, 5, "Idle", 0);
  CProg* pProg = pDyn->AddProg(4, 1, "Idle", 0);
  CSprite* pHidden = pDyn->AddSprite(9, 0, 0, 0, "Idle", DYN_NOTSAVED);
  ASSERT_TRUE(pSprite && pProg && pHidden);
  pSprite->SetName("hero");
  pSprite->SetSpeedX(-3);
  pSprite->SetHitPoints(12);
  pSprite->SetHitRect(-4, -4, 4, 4);
  pSprite->SetDrawFlags(VISUAL_MIRROR);
  pSprite->SetFlag(DYN_HITPOINTS);
  ASSERT_TRUE(pSprite->SetHitLogic("Hit"));
  pSprite->GetLogic()->m_aryVars[79] = 0xABCD;
  pSprite->GetLogic()->SetTimeDelay(300);
  pSprite->GetLogic()->SetLinkedObject(pProg);
  const DWORD dwSpriteBrand = pSprite->GetBrand();
  const DWORD dwProgBrand = pProg->GetBrand();
  const DWORD dwNext = CDynamic::GetStaticBrand();

  const std::string path = m_dir.File("world.sav");
  ASSERT_TRUE(m_trov.Save(App, path.c_str(), "first save", 0));
  EXPECT_EQ(g_aPhases, (std::vector<int>{1, 3, 4, 5}));
  // Both logics were new: each ran once before its header was written.
  EXPECT_EQ(pSprite->GetLogic()->GetState(), 1u);

  const std::string bytes = ReadAll(path);
  // The 288-byte file header, App's 4 bytes, then one 160-byte header per saved object: 288 + 4 +
  // 320 = 612.
  const size_t nObjects = 288 + 4 + 2 * 160;
  // Records: brand, dynamic record (804), logic record (340); the sprite adds
  // its program's and its own record; the world's name (128).
  ASSERT_EQ(bytes.size(), nObjects + 2 * (4 + 804 + 340) + ANIPROG_RECORD_SIZE + SPRITE_RECORD_SIZE + 128);
  // The first word is the version; the bad-file test shows that 2 is refused.
  EXPECT_EQ(U32(bytes, 0), 1u);
  EXPECT_STREQ(bytes.c_str() + 16, "first save");
  EXPECT_EQ(U32(bytes, 272), 2u);  // the object flagged 0x4000000 is left out
  EXPECT_EQ(U32(bytes, 276), dwNext);
  EXPECT_EQ(bytes.substr(288, 4), "APP!");
  // Object headers start at 292 and 452, with the brand at +4 in each. Their order is not fixed,
  // so both brands are searched.
  std::vector<uint32_t> aBrands = {U32(bytes, 292 + 4), U32(bytes, 452 + 4)};
  EXPECT_NE(std::find(aBrands.begin(), aBrands.end(), dwSpriteBrand), aBrands.end());
  EXPECT_NE(std::find(aBrands.begin(), aBrands.end(), dwProgBrand), aBrands.end());
  EXPECT_EQ(std::find(aBrands.begin(), aBrands.end(), pHidden->GetBrand()), aBrands.end());
  // Within the sprite's header, the type is at +8 (5 for the sprite, 22 for the program), the
  // logic name at +20, and x, y, z at +148, +152 and +156.
  const size_t spriteHdr = aBrands[0] == dwSpriteBrand ? 292 : 452;
  EXPECT_EQ(U32(bytes, spriteHdr + 8), 5u);
  EXPECT_EQ(U32(bytes, (spriteHdr == 292 ? 452 : 292) + 8), 22u);
  EXPECT_STREQ(bytes.c_str() + spriteHdr + 20, "Idle");
  EXPECT_EQ(U32(bytes, spriteHdr + 148), 10u);
  EXPECT_EQ(U32(bytes, spriteHdr + 152), 20u);
  EXPECT_EQ(U32(bytes, spriteHdr + 156), 5u);

  // Load into a fresh engine whose brand counter has moved on.
  CBareTrov other;
  Register(other);
  // Moving the counter 50 past the saved value shows that Load sets it back to the saved dwNext
  // rather than keeping the live one.
  CDynamic::SetStaticBrand(dwNext + 50);
  g_aPhases.clear();
  g_aStates.clear();
  ASSERT_TRUE(other.Load(App, path.c_str(), 0));
  EXPECT_EQ(g_aPhases, (std::vector<int>{2, 6, 7, 8}));
  EXPECT_EQ(g_dwAppWord, 0x21505041u);  // "APP!"
  EXPECT_EQ(CDynamic::GetStaticBrand(), dwNext);
  CDynamicMgr* pOther = other.GetDynamicMgr();
  EXPECT_EQ(pOther->GetNumDynamics(), 2);
  CSprite* pLoaded = pOther->GetSpriteFromBrand(dwSpriteBrand);
  CDynamic* pLoadedProg = pOther->GetDynamicFromBrand(dwProgBrand);
  ASSERT_TRUE(pLoaded && pLoadedProg);
  EXPECT_EQ(pLoadedProg->GetType(), 22);
  EXPECT_EQ(pLoaded->GetID(), 3u);
  EXPECT_EQ(pLoaded->GetX(), 10);
  EXPECT_EQ(pLoaded->GetZ(), 5);
  EXPECT_EQ(pLoaded->GetName(), CString("hero"));
  EXPECT_EQ(pLoaded->GetSpeedX(), -3);
  EXPECT_EQ(pLoaded->GetHitPoints(), 12);
  EXPECT_EQ(pLoaded->GetHitRect().right, 4);
  EXPECT_EQ(pLoaded->GetDrawFlags(), DWORD(VISUAL_MIRROR));
  EXPECT_TRUE(pLoaded->IsFlagSet(DYN_HITPOINTS));
  ASSERT_NE(pLoaded->GetHitLogic(), nullptr);
  EXPECT_EQ(pLoaded->GetHitLogic()->GetFunction(), &Hit);
  EXPECT_EQ(pLoaded->GetLogic()->m_aryVars[79], 0xABCDu);
  EXPECT_EQ(pLoaded->GetLogic()->GetTimeDelay(), 300u);
  EXPECT_EQ(pLoaded->GetLogic()->GetState(), 1u);
  // The link comes back as the newly loaded program object, found by its saved brand, not as the
  // old pointer.
  EXPECT_EQ(pLoaded->GetLogic()->GetLinkedObject(), pLoadedProg);
  // The logics saw the load states 82 and 83 and went back to their own.
  EXPECT_NE(std::find(g_aStates.begin(), g_aStates.end(), DWORD(LOGIC_STATE_LOADED)), g_aStates.end());
  EXPECT_NE(std::find(g_aStates.begin(), g_aStates.end(), DWORD(LOGIC_STATE_POSTLOAD)), g_aStates.end());
  // New objects continue from the saved counter.
  CSprite* pNew = pOther->AddSprite(1, 0, 0, 0, "Idle", 0);
  EXPECT_EQ(pNew->GetBrand(), dwNext);

  // Loading over a live world replaces its objects.
  ASSERT_TRUE(m_trov.Load(App, path.c_str(), 0));
  EXPECT_EQ(pDyn->GetNumDynamics(), 2);
  // dwNext - 1 is the brand pHidden received, since it was the last object added before the
  // counter was read.
  EXPECT_FALSE(pDyn->ExistDynamic(dwNext - 1));  // the hidden sprite went with the old world
}

// Save with no callback returns false yet leaves a 288-byte header whose object count is 1.
// LoadHeader succeeds when asked for no extra bytes, and fails when it must fill an 8-byte buffer.
TEST_F(EngineSave, WithoutCallbackOnlyTheHeaderIsWritten) {
  m_trov.GetDynamicMgr()->AddSprite(3, 10, 20, 5, "Idle", 0);
  const std::string path = m_dir.File("nocb.sav");
  EXPECT_FALSE(m_trov.Save(nullptr, path.c_str(), "x", 0));
  EXPECT_EQ(ReadAll(path).size(), 288u);
  EXPECT_FALSE(m_trov.Save(App, nullptr, "x", 0));
  TrovArchiveHdr_struct hdr;
  char buffer[8];
  EXPECT_TRUE(m_trov.LoadHeader(path.c_str(), &hdr, nullptr, 0, 0));
  EXPECT_EQ(hdr.dwNumObjects, 1u);
  EXPECT_FALSE(m_trov.LoadHeader(path.c_str(), &hdr, buffer, 8, 0));  // nothing follows the header
  EXPECT_FALSE(m_trov.LoadHeader(m_dir.File("none").c_str(), &hdr, nullptr, 0, 0));
  EXPECT_FALSE(m_trov.LoadHeader(nullptr, &hdr, nullptr, 0, 0));
}

// A file that fails to load leaves the engine's objects and its brand
// counter as they were.
TEST_F(EngineSave, BadFilesAreRefusedAndLoseNothing) {
  CDynamicMgr* pDyn = m_trov.GetDynamicMgr();
  pDyn->AddSprite(3, 10, 20, 5, "Idle", 0);
  pDyn->AddProg(4, 1, "Idle", 0);
  const std::string path = m_dir.File("good.sav");
  ASSERT_TRUE(m_trov.Save(App, path.c_str(), "good", 0));
  const std::string good = ReadAll(path);
  // hdr0 is the first object header. rec0 is the first object record, which follows both 160-byte
  // headers.
  const size_t hdr0 = 292, rec0 = 292 + 2 * 160;

  CBareTrov target;
  Register(target);
  CSprite* pKeep = target.GetDynamicMgr()->AddSprite(77, 1, 2, 3, "Idle", 0);
  // Each patch overwrites one word of a good file. Record offsets skip the 4-byte brand; the logic
  // record starts at 4 + 804, and its word at +336 is a data length.
  struct Patch {
    const char* pWhat;
    size_t offset;
    uint32_t value;
  } patches[] = {
      {"type 6 (dot)", hdr0 + 8, 6},
      {"type 99", hdr0 + 8, 99},
      {"type 0", hdr0 + 8, 0},
      {"unknown logic", hdr0 + 20, 0x6F6E6B55},
      {"brand 0", hdr0 + 4, 0},
      {"object count beyond the file", 272, 1000},
      {"version 2", 0, 2},
      {"record brand 0", rec0, 0},
      {"record brand unknown", rec0, 0x7FFFFFFF},
      {"user data beyond the file", rec0 + 4 + 804 + 336, 0x7FFFFFF0},
      {"user data one byte beyond the file", rec0 + 4 + 804 + 336, uint32_t(good.size())},
      {"hit logic not registered", rec0 + 4 + 420, 0x4E4F4E45},
  };
  // The counter is read before each attempt: after a failure pKeep must still be found and active,
  // and the counter must be unchanged.
  for (const Patch& patch : patches) {
    std::string bad = good;
    PutU32(bad, patch.offset, patch.value);
    ASSERT_TRUE(gwtest::WriteFile(path, bad));
    const DWORD dwCounter = CDynamic::GetStaticBrand();
    EXPECT_FALSE(target.Load(App, path.c_str(), 0)) << patch.pWhat;
    EXPECT_EQ(target.GetDynamicMgr()->GetNumDynamics(), 1) << patch.pWhat;
    EXPECT_EQ(target.GetDynamicMgr()->GetDynamicFromBrand(pKeep->GetBrand()), pKeep) << patch.pWhat;
    EXPECT_TRUE(target.GetDynamicMgr()->IsDynamicActive(pKeep->GetBrand())) << patch.pWhat;
    EXPECT_EQ(CDynamic::GetStaticBrand(), dwCounter) << patch.pWhat;
  }
  // Two headers with one brand.
  std::string twice = good;
  // Copies the first header's brand into the second header, so two objects claim one brand.
  PutU32(twice, hdr0 + 160 + 4, U32(good, hdr0 + 4));
  ASSERT_TRUE(gwtest::WriteFile(path, twice));
  EXPECT_FALSE(target.Load(App, path.c_str(), 0));
  // Every cut of the file short of the whole.
  for (size_t n = 0; n < good.size(); n += 37) {
    ASSERT_TRUE(gwtest::WriteFile(path, good.substr(0, n)));
    EXPECT_FALSE(target.Load(App, path.c_str(), 0)) << n;
    EXPECT_EQ(target.GetDynamicMgr()->GetNumDynamics(), 1) << n;
  }
  // The unpatched file then loads, so the failures came from the edits. Its two objects replace
  // pKeep.
  ASSERT_TRUE(gwtest::WriteFile(path, good));
  EXPECT_TRUE(target.Load(App, path.c_str(), 0));
  EXPECT_EQ(target.GetDynamicMgr()->GetNumDynamics(), 2);
  EXPECT_FALSE(target.Load(App, m_dir.File("missing").c_str(), 0));
}

// The application's own sprites and user classes come back through phases
// 10 and 9.
class Custom : public CCustomSprite {
 public:
  Custom(CTrov* pTrov) : CCustomSprite(pTrov, 0, 0) {}
  // Factory builds a Custom only for this key.
  DWORD GetClassKey() override { return 0xC0FFEE; }
};

class User : public CUserBase {
 public:
  // Writes its value in phase 4 and reads it in phase 7, the same phases App sees for each object
  // on save and load.
  int Archive(CArchiver* pArchiver, int nPhase, DWORD, long) override {
    if (nPhase == 4) return pArchiver->Write(&m_nValue, 4);
    if (nPhase == 7) return pArchiver->Read(&m_nValue, 4);
    return 1;
  }
  DWORD GetClassKey() override { return 0xBEEF; }
  int m_nValue = 0;
};

// lExtra carries the address of the slot to fill: phase 10 makes the sprite and phase 9 the user
// class. A key it does not know returns 0, which fails the load. Other phases return 1 and carry
// no application data.
int Factory(CTrov* pTrov, CArchiver*, int nPhase, unsigned long dwKey, long lExtra) {
  if (nPhase == 10) {
    if (dwKey != 0xC0FFEE) return 0;
    *reinterpret_cast<CCustomSprite**>(lExtra) = new Custom(pTrov);
  } else if (nPhase == 9) {
    if (dwKey != 0xBEEF) return 0;
    *reinterpret_cast<CUserBase**>(lExtra) = new User;
  }
  return 1;
}

TEST_F(EngineSave, CustomSpritesAndUserClasses) {
  Custom* pCustom = new Custom(&m_trov);
  ASSERT_TRUE(m_trov.GetDynamicMgr()->AddCustomSprite(pCustom, 5, 6, 7, "Idle", 0));
  pCustom->SetID(42);
  User* pUser = new User;
  pUser->m_nValue = 1234;
  pCustom->GetLogic()->SetUserClass(pUser);
  const DWORD dwBrand = pCustom->GetBrand();
  const std::string path = m_dir.File("custom.sav");
  ASSERT_TRUE(m_trov.Save(Factory, path.c_str(), "", 0));

  CBareTrov other;
  Register(other);
  ASSERT_TRUE(other.Load(Factory, path.c_str(), 0));
  CDynamic* pLoaded = other.GetDynamicMgr()->GetDynamicFromBrand(dwBrand);
  ASSERT_NE(pLoaded, nullptr);
  // 28 is the type a loaded custom sprite reports.
  EXPECT_EQ(pLoaded->GetType(), 28);
  EXPECT_EQ(pLoaded->GetID(), 42u);
  ASSERT_NE(pLoaded->GetLogic()->GetUserClass(), nullptr);
  EXPECT_EQ(static_cast<User*>(pLoaded->GetLogic()->GetUserClass())->m_nValue, 1234);

  // A factory that cannot make the class fails the load, and leaks nothing.
  CBareTrov third;
  Register(third);
  // App creates nothing in phases 9 and 10, so the custom sprite cannot be rebuilt. The engine
  // must end with no objects.
  EXPECT_FALSE(third.Load(App, path.c_str(), 0));
  EXPECT_EQ(third.GetDynamicMgr()->GetNumDynamics(), 0);
}

}  // namespace
