/*
 * The tests check the engine's basic object classes: the type code each class reports, the bit
 * values of the dynamic and draw flags, flag and validity handling on a plain object, and which
 * visual fields construction, Init and Term set or leave. They also cover position and blink
 * stepping and the location and rectangle records. Most tests walk a table of rows and print the
 * row's name when a check fails. Only the visual defaults test starts a world with a game window,
 * so that a visual's Init can pick up that world's manager.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestTrov.h"
#include "engine/core/Fixed.h"
#include "engine/core/Page.h"
#include "engine/core/Pal.h"
#include "engine/core/Sound.h"
#include "engine/core/Sprite.h"
#include "engine/world/Plane.h"
#include "lib/framework/ZepGameWnd.h"

namespace {

// Its Draw returns 1 and touches neither page, so the table below can hold a fixed object without
// drawing anything.
class TestFixed : public CFixed {
 public:
  TestFixed(CTrov* pTrov) : CFixed(pTrov, 0, 0) {}
  BOOL Draw(CPage*, CVirtPage*) override { return 1; }
};

TEST(TrovObjTables, TypeCodes) {
  // Type codes are read with no world at all, so each constructor here must accept a null world
  // pointer.
  CTrov* pTrov = nullptr;
  struct Row {
    const char* pName;
    std::unique_ptr<CTrovObj> pObj;
    int nType;
  };
  // The first six classes share code 0, and every later row expects a different code.
  Row rows[] = {{"CTrovObj", std::make_unique<CTrovObj>(pTrov, 0, 0), 0},
                {"CVisual", std::make_unique<CVisual>(pTrov, 0, 0), 0},
                {"CFixed", std::make_unique<TestFixed>(pTrov), 0},
                {"CAniMgr", std::make_unique<CAniMgr>(pTrov, 0, 0), 0},
                {"CSound", std::make_unique<CSound>(pTrov, 0, 0), 0},
                {"CSoundMgr", std::make_unique<CSoundMgr>(pTrov, 0, 0), 0},
                {"CPage", std::make_unique<CPage>(pTrov, 0, 0), 1},
                {"CViewPage", std::make_unique<CViewPage>(pTrov, 0, 0), 2},
                {"CVirtPage", std::make_unique<CVirtPage>(pTrov, 0, 0), 3},
                {"CSprite", std::make_unique<CSprite>(pTrov, 0, 0), 5},
                {"CLogic", std::make_unique<CLogic>(pTrov, 0, 0), 9},
                {"CPageMgr", std::make_unique<CPageMgr>(pTrov, 0, 0), 15},
                {"CDynamicMgr", std::make_unique<CDynamicMgr>(pTrov, 0, 0), 16},
                {"CFixedMgr", std::make_unique<CFixedMgr>(pTrov, 0, 0), 17},
                {"CImageMgr", std::make_unique<CImageMgr>(pTrov, 0, 0), 18},
                {"CLogicMgr", std::make_unique<CLogicMgr>(pTrov, 0, 0), 19},
                {"CPalMgr", std::make_unique<CPalMgr>(pTrov, 0, 0), 20},
                {"CPal", std::make_unique<CPal>(pTrov, 0, 0), 21},
                {"CProg", std::make_unique<CProg>(pTrov, 0, 0), 22},
                {"CWorldMgr", std::make_unique<CWorldMgr>(pTrov, 0, 0), 25},
                {"CPlane", std::make_unique<CPlane>(pTrov, 0, 0), 26}};
  // Each object is deleted through its CTrovObj pointer when the array leaves scope.
  for (Row& row : rows) EXPECT_EQ(row.pObj->GetType(), row.nType) << row.pName;
}

TEST(TrovObjTables, ObjectAndDrawFlags) {
  struct Row {
    DWORD dwValue, dwExpected;
  };
  // TROV_ABSENT cast to a DWORD has only the top bit set. The draw flags jump from 64 straight to
  // 256.
  const Row rows[] = {
      {DYN_NOHITTEST, 0x1},          {DYN_ALWAYSACTIVE, 0x2},         {DYN_CANNOTBEHIT, 0x4},
      {DYN_HITPOINTS, 0x8},          {DYN_ONELEVATOR, 0x10},          {DYN_DELETEONDEACTIVATE, 0x20},
      {DYN_REMOVEOUTSIDE, 0x40},     {DYN_NEVERHITS, 0x80},           {DYN_TOPDOWNBUMP, 0x100},
      {DYN_KEEP, 0x200},             {DYN_OVERGROUND, 0x400},         {DYN_UNLISTED, 0x800},
      {DYN_REMOVE, 0x10000},         {DYN_RESORT, 0x20000},           {DYN_WORLDCOORDS, 0x40000},
      {DYN_CALLONDELETE, 0x80000},   {DYN_CALLONDEACTIVATE, 0x100000}, {DYN_CALLONCREATE, 0x200000},
      {DYN_GROUNDATTR4, 0x400000},   {DYN_GROUP1, 0x800000},          {DYN_GROUP2, 0x1000000},
      {DYN_SOUNDSWHENVISIBLE, 0x2000000}, {DYN_NOTSAVED, 0x4000000},  {DYN_NOSYSMEMCOPY, 0x8000000},
      {VISUAL_HIDDEN, 1},            {VISUAL_MIRROR, 2},              {VISUAL_FLIP, 4},
      {VISUAL_BLINK, 8},             {VISUAL_ALPHA, 16},              {VISUAL_CUSTOMBLT, 32},
      {VISUAL_RECOLOR, 64},          {VISUAL_ADDITIVE, 256},          {VISUAL_BLINKPHASE, 0x10000000},
      {VISUAL_BLINKSHORTDARK, 0x20000000}, {DWORD(TROV_ABSENT), 0x80000000u}};
  for (const Row& row : rows) EXPECT_EQ(row.dwValue, row.dwExpected);
}

TEST(TrovObj, BaseValidityFlagsAndDeletion) {
  gwtest::TestTrov trov;
  // A default-built object is not valid, yet its Init still returns 1.
  CTrovObj none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.Init(), 1);
  // Built with id 7 and flags 0x5, that is bits 0x1 and 0x4.
  auto* pObj = new CTrovObj(&trov, 7, 0x5);
  EXPECT_TRUE(pObj->IsValid());
  // This passes although 0x100 is clear, so IsFlagSet is true when any bit of the mask is set.
  EXPECT_TRUE(pObj->IsFlagSet(0x4 | 0x100));
  EXPECT_FALSE(pObj->IsFlagSet(0x2));
  pObj->SetFlag(0x2);
  pObj->ClearFlag(0x1);
  // 0x5 | 0x2 gives 0x7, and clearing 0x1 leaves 0x6.
  EXPECT_EQ(pObj->GetFlags(), 0x6u);
  // SetFlags replaces the whole word rather than adding to it.
  pObj->SetFlags(0x10);
  EXPECT_EQ(pObj->GetFlags(), 0x10u);
  // The all-ones id marks the object invalid whatever its flags.
  pObj->SetID(0xFFFFFFFFu);
  EXPECT_FALSE(pObj->IsValid());
  delete pObj;
  // A dynamic with id 0xFFFFFFFF is never valid either.
  CProg prog(&trov, 0xFFFFFFFFu, 0);
  EXPECT_FALSE(prog.IsValid());
}

TEST(Visual, DefaultsFromConstructionAndInit) {
  gwtest::TestTrov trov;
  CZepGameWnd wnd;
  ASSERT_EQ(trov.Init(&wnd, 1024, 768, 32, 0x1680), 1);
  CVisual visual(&trov, 3, 0);
  struct Row {
    const char* pName;
    long nValue, nExpected;
  };
  // Before Init, x and the clip rectangle's left hold TROV_ABSENT, alpha is 128 and the blit
  // effects size is 100.
  const Row constructed[] = {{"x", visual.GetX(), long(TROV_ABSENT)},
                             {"clip", visual.GetClipRect().left, long(TROV_ABSENT)},
                             {"draw flags", long(visual.GetDrawFlags()), 0},
                             {"blit fx size", long(visual.GetCustomBlitFx()->dwSize), 100},
                             {"custom flags", long(visual.GetCustomBlitFlags()), 0},
                             {"alpha", visual.GetAlphaValue(), 128},
                             {"recolour", visual.GetReColor() != nullptr, 0},
                             {"world", visual.GetWorldMgr() != nullptr, 0},
                             {"visible", visual.IsVisible(), 0}};
  for (const Row& row : constructed) EXPECT_EQ(row.nValue, row.nExpected) << row.pName;

  // These are set before Init to show which of them Init resets.
  visual.SetAlphaValue(40);
  visual.SetClipRect(1, 2, 3, 4);
  visual.SetCustomBlitFlags(9);
  visual.SetDrawFlags(0xFF);
  visual.SetAdj(5, 6);
  visual.SetBlinkPeriod(700);
  // Init(10, 20) sets the position, zeroes the adjustment and draw flags, resets the blink period
  // to 50 (the 700 is lost) and the RLE blit type to 1, and takes the world's manager.
  ASSERT_EQ(visual.Init(10, 20), 1);
  const Row initialised[] = {{"x", visual.GetX(), 10},
                             {"y", visual.GetY(), 20},
                             {"adj x", visual.GetAdjX(), 0},
                             {"adj y", visual.GetAdjY(), 0},
                             {"draw flags", long(visual.GetDrawFlags()), 0},
                             {"blink count", long(visual.GetBlinkCount()), 0},
                             {"blink period", long(visual.GetBlinkPeriod()), 50},
                             {"rle blit type", visual.GetRleBlitType(), 1},
                             {"rle info", visual.ExistRleInfo(), 0},
                             {"world", visual.GetWorldMgr() == trov.GetWorldMgr(), 1},
                             // Init leaves the clip, alpha and custom blit settings.
                             {"clip", visual.GetClipRect().left, 1},
                             {"alpha", visual.GetAlphaValue(), 40},
                             {"custom flags", long(visual.GetCustomBlitFlags()), 9}};
  for (const Row& row : initialised) EXPECT_EQ(row.nValue, row.nExpected) << row.pName;

  // Term puts x back to TROV_ABSENT.
  visual.Term();
  EXPECT_EQ(visual.GetX(), TROV_ABSENT);

  CVisual point;
  // The arguments are the world, id, x, y, draw flags and object flags, in the order the checks
  // below confirm.
  ASSERT_EQ(point.Init(&trov, 4, 7, 8, VISUAL_MIRROR, 0x40000), 1);
  EXPECT_EQ(point.GetTrov(), &trov);
  EXPECT_EQ(point.GetID(), 4u);
  EXPECT_EQ(point.GetFlags(), 0x40000u);
  EXPECT_EQ(point.GetDrawFlags(), DWORD(VISUAL_MIRROR));
  EXPECT_EQ(point.GetX(), 7);
}

TEST(Visual, PositionAndDrawFlagOperations) {
  CVisual v(nullptr, 0, 0);
  v.Init(0, 0);
  // x is 0 + 5 - 2 + 1 = 4, and y is 0 + 10 - 4 + 1 = 7.
  v.AddX(5);
  v.SubX(2);
  v.AddY(10);
  v.SubY(4);
  v.AddPos(1, 1);
  EXPECT_EQ(v.GetX(), 4);
  EXPECT_EQ(v.GetY(), 7);
  v.SetDrawFlag(VISUAL_HIDDEN | VISUAL_FLIP);
  EXPECT_TRUE(v.IsDrawFlagSet(VISUAL_FLIP));
  v.ClearDrawFlag(VISUAL_FLIP);
  EXPECT_EQ(v.GetDrawFlags(), DWORD(VISUAL_HIDDEN));
  // Toggling XORs the mask, so HIDDEN ^ (HIDDEN | MIRROR) leaves MIRROR, and the new flags are
  // returned.
  EXPECT_EQ(v.ToggleDrawFlag(VISUAL_HIDDEN | VISUAL_MIRROR), DWORD(VISUAL_MIRROR));
}

TEST(Visual, BlinkWithAShortDarkPhase) {
  CVisual v(nullptr, 0, 0);
  v.Init(0, 0);
  v.SetDrawFlags(VISUAL_BLINK | VISUAL_BLINKSHORTDARK);
  // Steps of 5 ms: shown 50 ms, hidden 25 ms.
  int nShown = 0, nHidden = 0;
  // Thirty 5 ms steps make 150 ms, which is two 75 ms cycles of 10 shown steps and 5 hidden ones.
  // UpdateBlink returns whether the visual shows.
  for (int i = 0; i < 30; i++) (v.UpdateBlink(5) ? nShown : nHidden)++;
  EXPECT_EQ(nShown, 20);
  EXPECT_EQ(nHidden, 10);
  // Without blinking a visual always shows.
  CVisual still(nullptr, 0, 0);
  still.Init(0, 0);
  // Without VISUAL_BLINK, even a 1000 ms step returns true.
  EXPECT_TRUE(still.UpdateBlink(1000));
}

TEST(Location, RecordStates) {
  // A default location is invalid and its rectangle's left is TROV_ABSENT. Setting index 0 and a
  // rectangle makes it valid.
  CLocation loc;
  EXPECT_FALSE(loc.IsValid());
  EXPECT_EQ(loc.m_Rect.left, TROV_ABSENT);
  loc.m_nIndex = 0;
  loc.m_Rect.Set(1, 2, 3, 4);
  loc.Init();  // does nothing
  EXPECT_TRUE(loc.IsValid());
  // Term returns the location to its default state.
  loc.Term();
  EXPECT_FALSE(loc.IsValid());
  EXPECT_EQ(loc.m_Rect.left, TROV_ABSENT);

  tagRECT rect = {5, 6, 7, 8};
  // The rectangle copies the RECT fields, and ToRect gives them back as a RECT.
  CTrovRect r(rect);
  EXPECT_EQ(r.right, 7);
  r.Set(9, 10, 11, 12);
  EXPECT_EQ(r.ToRect().bottom, 12);
}

}  // namespace
