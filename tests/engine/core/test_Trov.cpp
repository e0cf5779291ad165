/*
 * Exercises the engine object's lifecycle: Init on a window builds the managers, Term releases
 * them, and the first failing step leaves a lasting init code. Setting TestTrov's m_dwFail to a
 * code, m_bNoDevice, or m_nFailPageMode makes the matching step fail, so each error path runs
 * without real hardware. Secondary engines borrow most managers from an initialized primary and
 * own their dynamic, fixed and world managers. Mode switches must roll back to the prior mode and
 * no-draw value when the pages cannot start in the new one.
 */
#include <gtest/gtest.h>

#include "TestTrov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "lib/framework/ZepGameWnd.h"

namespace {

using gwtest::TestTrov;

// By the flag table below this is 0x1000 | 0x400 | 0x200 | 0x80, so the tests that use it expect
// windowed mode, a sound cooperative level of 2 and kept system-memory copies.
const DWORD kGameFlags = 0x1680;  // windowed, system-memory copies, clamped delays, sound level 2

// Each test gets a fresh window, whose WRefCon the engine sets to 1 in full screen and 0 in
// windowed mode.
class TrovTest : public ::testing::Test {
 protected:
  CZepGameWnd m_Wnd;
};

// Validity is false before Init and after Term, and Term also nulls the page, draw and sound
// managers.
TEST_F(TrovTest, InitOnTheWindowMakesAValidEngine) {
  TestTrov trov;
  EXPECT_FALSE(trov.IsValid());
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
  EXPECT_TRUE(trov.IsValid());
  EXPECT_TRUE(trov.IsValidFast());
  EXPECT_TRUE(trov.IsDrawOK());
  EXPECT_EQ(trov.GetInitError(), 0u);
  EXPECT_EQ(trov.GetWindow(), &m_Wnd);
  EXPECT_EQ(trov.GetFlags(), kGameFlags);
  EXPECT_EQ(trov.GetBitDepth(), 32);
  EXPECT_TRUE(trov.IsWindowed());
  EXPECT_FALSE(trov.IsSecondary());
  EXPECT_EQ(m_Wnd.GetWRefCon(), 0u);
  // The level 2 comes from flag 0x80; the full-screen test below omits it and reads level 1.
  EXPECT_EQ(trov.m_dwCoopLevel, 2u);
  EXPECT_NE(trov.GetDirectSoundMgr(), nullptr);
  EXPECT_EQ(trov.GetDirectSoundMgr(), trov.GetDirectSoundMgrStreamRez());
  ASSERT_NE(trov.GetDirectDrawMgr(), nullptr);
  // Flag 0x400 turns this on; without it (next test) it stays off.
  EXPECT_TRUE(trov.GetDirectDrawMgr()->GetKeepVidMemCopyInSysMem());
  ASSERT_NE(trov.GetWorldMgr(), nullptr);
  // Flag 0x20 is absent from kGameFlags, so the world is not top-down.
  EXPECT_FALSE(trov.GetWorldMgr()->IsFlagSet(WORLD_FLAG_TOPDOWN));
  // Every manager knows its engine.
  EXPECT_EQ(trov.GetDynamicMgr()->GetTrov(), &trov);
  EXPECT_EQ(trov.GetPageMgr()->GetTrov(), &trov);
  EXPECT_EQ(trov.GetSoundMgr()->GetTrov(), &trov);

  trov.Term();
  EXPECT_FALSE(trov.IsValid());
  EXPECT_FALSE(trov.IsValidFast());
  EXPECT_EQ(trov.GetPageMgr(), nullptr);
  EXPECT_EQ(trov.GetDirectDrawMgr(), nullptr);
  EXPECT_EQ(trov.GetDirectSoundMgr(), nullptr);
  trov.Term();  // a second Term is harmless
}

TEST_F(TrovTest, FullScreenInitMarksTheWindowAndFlagsReachTheManagers) {
  TestTrov trov;
  // No 0x200 here, so the engine starts full screen; 0x20 makes the world top-down and the missing
  // 0x400 disables system-memory copies.
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 16, 0x20 | 0x1000), 1);
  EXPECT_TRUE(trov.IsFullScreen());
  EXPECT_EQ(m_Wnd.GetWRefCon(), 1u);
  EXPECT_EQ(trov.m_dwCoopLevel, 1u);
  EXPECT_TRUE(trov.GetWorldMgr()->IsFlagSet(WORLD_FLAG_TOPDOWN));
  EXPECT_FALSE(trov.GetDirectDrawMgr()->GetKeepVidMemCopyInSysMem());
}

// A null window makes Init return 0 before any manager step, so no code is recorded.
TEST_F(TrovTest, NullWindowFailsWithoutACode) {
  TestTrov trov;
  EXPECT_EQ(trov.Init(nullptr, 1024, 768, 32, kGameFlags), 0);
  EXPECT_EQ(trov.GetInitError(), 0u);
  EXPECT_FALSE(trov.IsValid());
}

TEST_F(TrovTest, EachFailingManagerRecordsItsCode) {
  // Codes 1001 to 1010 follow TROV_ERR_DYNAMICMGR through TROV_ERR_SOUNDMGR. 1009 cannot be forced
  // through m_dwFail: it needs a missing device together with flag 0x8, since without 0x8 a
  // missing device still lets Init succeed.
  for (DWORD dwCode = 1001; dwCode <= 1010; dwCode++) {
    SCOPED_TRACE(dwCode);
    TestTrov trov;
    if (dwCode == 1009) {
      trov.m_bNoDevice = true;
      ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags | 0x8), 0);
    } else {
      trov.m_dwFail = dwCode;
      ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 0);
    }
    EXPECT_EQ(trov.GetInitError(), dwCode);
    EXPECT_FALSE(trov.IsValidFast());
    EXPECT_FALSE(trov.IsDrawOK());
    // The sound codes are left out of the IsValid check; another test shows validity needs only
    // the core managers.
    if (dwCode != 1009 && dwCode != 1010) {
      EXPECT_FALSE(trov.IsValid());
    }
  }
}

// The init code is sticky: a second failing Init, Term, SetInitError and a later successful Init
// all leave 1003. SetInitError returns the code already held instead of replacing it.
TEST_F(TrovTest, OnlyTheFirstCodeSurvivesLaterInitsAndTerm) {
  TestTrov trov;
  trov.m_dwFail = 1003;
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 0);
  trov.m_dwFail = 1007;
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 0);
  EXPECT_EQ(trov.GetInitError(), 1003u);
  trov.Term();
  EXPECT_EQ(trov.GetInitError(), 1003u);
  EXPECT_EQ(trov.SetInitError(1001), 1003u);
  // A later successful Init keeps it too.
  trov.m_dwFail = 0;
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
  EXPECT_EQ(trov.GetInitError(), 1003u);
}

// 0x4 is TROV_FLAG_DROPSOUND and 0x8 is TROV_FLAG_NEEDSOUND. The sound manager itself survives
// without a device and reports IsNoDevice.
TEST_F(TrovTest, SoundDeviceFlags) {
  {
    // 0x4 drops a device that opened.
    TestTrov trov;
    ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags | 0x4), 1);
    EXPECT_EQ(trov.GetDirectSoundMgr(), nullptr);
    EXPECT_TRUE(trov.GetSoundMgr()->IsNoDevice());
  }
  {
    // Without 0x8 a missing device is no failure.
    TestTrov trov;
    trov.m_bNoDevice = true;
    ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
    EXPECT_EQ(trov.GetDirectSoundMgr(), nullptr);
    EXPECT_EQ(trov.GetInitError(), 0u);
  }
  {
    TestTrov trov;
    trov.m_bNoDevice = true;
    EXPECT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags | 0x8), 0);
    EXPECT_EQ(trov.GetInitError(), 1009u);
    EXPECT_EQ(trov.GetDirectSoundMgr(), nullptr);
  }
}

TEST_F(TrovTest, ValidityNeedsOnlyTheCoreManagers) {
  TestTrov trov;
  // 0x4 leaves no sound device, so DropOptionalManagers then removes the remaining optional ones.
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags | 0x4), 1);
  // Without palette, sound or animation managers the engine is still valid.
  trov.DropOptionalManagers();
  EXPECT_TRUE(trov.IsValid());
  EXPECT_EQ(trov.GetActivePalette(), nullptr);
}

// Counts calls so each UpdateLoadProgressFunc result can be checked as the callback's own return
// value.
int s_nProgressCalls = 0;
int CountProgress(CTrov*) { return ++s_nProgressCalls; }

TEST_F(TrovTest, LoadProgressPassesTheCallbacksResultOn) {
  TestTrov trov;
  // With no callback set the update returns 0; a callback can be set even before Init.
  EXPECT_EQ(trov.UpdateLoadProgressFunc(), 0);
  trov.SetLoadProgressFunc(CountProgress);
  s_nProgressCalls = 0;
  EXPECT_EQ(trov.UpdateLoadProgressFunc(), 1);
  EXPECT_EQ(trov.UpdateLoadProgressFunc(), 2);
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
  trov.SetLoadProgressFunc(CountProgress);
  trov.Term();
  // Term forgets the callbacks.
  EXPECT_EQ(trov.UpdateLoadProgressFunc(), 0);
}

TEST_F(TrovTest, NoDrawSwitch) {
  // A plain CTrov that never runs Init: the no-draw switch needs no managers.
  CTrov trov;
  EXPECT_TRUE(trov.IsDrawOK());
  trov.SetNoDraw();
  EXPECT_FALSE(trov.IsDrawOK());
  EXPECT_EQ(trov.IsNoDraw(), 1);
  // SetNoDraw stores its argument, defaulting to 1, and IsNoDraw returns that value.
  trov.SetNoDraw(7);
  EXPECT_EQ(trov.IsNoDraw(), 7);
  trov.ClearNoDraw();
  EXPECT_TRUE(trov.IsDrawOK());
}

TEST_F(TrovTest, SecondaryEngineSharesAndOwns) {
  TestTrov primary;
  CTrov secondary;
  // InitAsSecondary refuses a null primary and one not yet initialized.
  EXPECT_EQ(secondary.InitAsSecondary(nullptr), 0);
  EXPECT_EQ(secondary.InitAsSecondary(&primary), 0);  // not valid yet
  ASSERT_EQ(primary.Init(&m_Wnd, 1024, 768, 32, kGameFlags | 0x20), 1);
  ASSERT_EQ(secondary.InitAsSecondary(&primary), 1);

  EXPECT_TRUE(secondary.IsValid());
  EXPECT_TRUE(secondary.IsValidFast());
  EXPECT_TRUE(secondary.IsSecondary());
  // 0x1680 | 0x20 | 0x2000 gives 0x36A0; the secondary copies the primary's flags and adds
  // TROV_FLAG_SECONDARY.
  EXPECT_EQ(secondary.GetFlags(), kGameFlags | 0x20 | 0x2000);
  EXPECT_EQ(secondary.GetWindow(), primary.GetWindow());
  EXPECT_EQ(secondary.GetBitDepth(), 32);
  EXPECT_EQ(secondary.GetPageMgr(), primary.GetPageMgr());
  EXPECT_EQ(secondary.GetImageMgr(), primary.GetImageMgr());
  EXPECT_EQ(secondary.GetLogicMgr(), primary.GetLogicMgr());
  EXPECT_EQ(secondary.GetPalMgr(), primary.GetPalMgr());
  EXPECT_EQ(secondary.GetSoundMgr(), primary.GetSoundMgr());
  EXPECT_EQ(secondary.GetAniMgr(), primary.GetAniMgr());
  EXPECT_EQ(secondary.GetDirectDrawMgr(), primary.GetDirectDrawMgr());
  EXPECT_EQ(secondary.GetDirectSoundMgr(), primary.GetDirectSoundMgr());
  EXPECT_NE(secondary.GetDynamicMgr(), nullptr);
  EXPECT_NE(secondary.GetDynamicMgr(), primary.GetDynamicMgr());
  EXPECT_NE(secondary.GetFixedMgr(), primary.GetFixedMgr());
  EXPECT_NE(secondary.GetWorldMgr(), primary.GetWorldMgr());
  EXPECT_EQ(secondary.GetDynamicMgr()->GetTrov(), &secondary);
  // The view rectangle is inclusive: 1024 by 768 gives right 1023 and bottom 767.
  EXPECT_EQ(secondary.GetWorldMgr()->GetViewRect().right, 1023);
  EXPECT_EQ(secondary.GetWorldMgr()->GetViewRect().bottom, 767);
  EXPECT_TRUE(secondary.GetWorldMgr()->IsFlagSet(WORLD_FLAG_TOPDOWN));

  // Mode operations belong to the primary engine.
  EXPECT_EQ(secondary.SetWindowed(), 0);
  EXPECT_EQ(secondary.SetFullScreen(), 0);
  EXPECT_EQ(secondary.ToggleScreen(), 0);
  EXPECT_EQ(secondary.SetResolution(800, 600, 32), 0);
  EXPECT_EQ(secondary.RestartDirectSound(), 0);

  // Both engines run a frame with objects of their own logic templates.
  CLogic* pTemplate = primary.GetLogicMgr()->AddLogic([](CDynamic*) { return 1; }, "Idle", 0);
  ASSERT_NE(pTemplate, nullptr);
  ASSERT_NE(primary.GetDynamicMgr()->AddSprite(1, 0, 0, 0, "Idle", 0), nullptr);
  ASSERT_NE(secondary.GetDynamicMgr()->AddSprite(2, 0, 0, 0, "Idle", 0), nullptr);
  primary.UpdateObjects(1);
  secondary.UpdateObjects(0);

  // Term on a secondary clears its secondary flag and nulls both borrowed and owned managers,
  // while the later checks show the primary keeps its logic, sprite and sound device.
  secondary.Term();
  EXPECT_FALSE(secondary.IsSecondary());
  EXPECT_EQ(secondary.GetPageMgr(), nullptr);
  EXPECT_EQ(secondary.GetDynamicMgr(), nullptr);

  // The primary engine is untouched.
  ASSERT_TRUE(primary.IsValid());
  EXPECT_EQ(primary.GetLogicMgr()->GetLogic("Idle"), pTemplate);
  EXPECT_NE(primary.GetDynamicMgr()->GetSpriteFromID(1), nullptr);
  EXPECT_NE(primary.GetDirectSoundMgr(), nullptr);
  primary.UpdateObjects(1);
  primary.DrawFixedObjects();
  primary.DrawDynamicObjects();
  primary.FullSwap();
}

TEST_F(TrovTest, FailedSecondaryReleasesOnlyItsOwnManagers) {
  TestTrov primary;
  ASSERT_EQ(primary.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
  TestTrov secondary;
  // 1002 is TROV_ERR_FIXEDMGR, one of the managers a secondary creates for itself.
  secondary.m_dwFail = 1002;
  EXPECT_EQ(secondary.InitAsSecondary(&primary), 0);
  EXPECT_EQ(secondary.GetInitError(), 1002u);
  secondary.Term();
  EXPECT_TRUE(primary.IsValid());
  EXPECT_NE(primary.GetImageMgr(), nullptr);
}

TEST_F(TrovTest, SetWindowedOnAWindowedEngineRebuildsNothing) {
  TestTrov trov;
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
  // m_nInits counts page manager initializations; an unchanged count shows no rebuild.
  const int nInits = trov.m_pTestPageMgr->m_nInits;
  EXPECT_EQ(trov.SetWindowed(), 1);
  EXPECT_EQ(trov.m_pTestPageMgr->m_nInits, nInits);
  EXPECT_TRUE(trov.IsWindowed());
}

TEST_F(TrovTest, ToggleSwitchesModesAndKeepsNoDraw) {
  TestTrov trov;
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
  // A successful toggle updates the engine mode, the window's WRefCon and the full-draw object
  // together.
  EXPECT_EQ(trov.ToggleScreen(), 1);
  EXPECT_TRUE(trov.IsFullScreen());
  EXPECT_EQ(m_Wnd.GetWRefCon(), 1u);
  EXPECT_TRUE(trov.GetFullDraw().IsFullScreen());
  EXPECT_TRUE(trov.IsValid());
  EXPECT_TRUE(trov.IsDrawOK());
  EXPECT_EQ(trov.ToggleScreen(), 1);
  EXPECT_TRUE(trov.IsWindowed());
  EXPECT_EQ(m_Wnd.GetWRefCon(), 0u);
  EXPECT_FALSE(trov.GetFullDraw().IsFullScreen());
  EXPECT_TRUE(trov.IsValid());
}

TEST_F(TrovTest, FailedSwitchToFullScreenRestoresTheWindow) {
  TestTrov trov;
  // With full-screen pages failing, SetFullScreen returns 0 yet the engine must end windowed,
  // valid and drawing at 1024 wide.
  trov.m_nFailPageMode = 1;  // pages cannot start full screen
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
  EXPECT_EQ(trov.SetFullScreen(), 0);
  EXPECT_TRUE(trov.IsWindowed());
  EXPECT_EQ(m_Wnd.GetWRefCon(), 0u);
  EXPECT_TRUE(trov.IsValid());
  EXPECT_TRUE(trov.IsDrawOK());
  EXPECT_FALSE(trov.GetFullDraw().IsFullScreen());
  EXPECT_EQ(trov.GetPageMgr()->GetViewPage()->GetWidth(), 1024);
}

TEST_F(TrovTest, FailedSwitchToTheWindowRestoresFullScreen) {
  TestTrov trov;
  trov.m_nFailPageMode = 2;  // pages cannot start windowed
  // 0x1480 is 0x1000 | 0x400 | 0x80 without 0x200, so this engine starts full screen.
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, 0x1480), 1);
  trov.SetNoDraw(5);  // a saved value comes back too
  EXPECT_EQ(trov.SetWindowed(), 0);
  EXPECT_TRUE(trov.IsFullScreen());
  EXPECT_EQ(m_Wnd.GetWRefCon(), 1u);
  EXPECT_TRUE(trov.IsValid());
  EXPECT_EQ(trov.IsNoDraw(), 5);
}

TEST_F(TrovTest, ShutdownAndRestartTheSoundDevice) {
  TestTrov trov;
  ASSERT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kGameFlags), 1);
  ASSERT_NE(trov.GetDirectSoundMgr(), nullptr);
  // Restarting a device that is still running reports success.
  EXPECT_EQ(trov.RestartDirectSound(), 1);  // still running
  trov.ShutdownDirectSound();
  // Shutdown keeps the manager object and only uninitializes it, so the restart below reuses it.
  ASSERT_NE(trov.GetDirectSoundMgr(), nullptr);
  EXPECT_FALSE(trov.GetDirectSoundMgr()->IsInitialized());
  EXPECT_EQ(trov.RestartDirectSound(), 1);
  EXPECT_EQ(trov.m_dwCoopLevel, 1u);
  EXPECT_TRUE(trov.GetDirectSoundMgr()->IsInitialized());
}

TEST(TrovTables, EngineFlagsAndInitCodes) {
  struct Row {
    DWORD dwValue, dwExpected;
  };
  // Pins every flag bit and init code so a renumbering breaks this test.
  const Row flags[] = {{TROV_FLAG_NOBACKPAGE, 0x1},      {TROV_FLAG_TWOBACKBUFFERS, 0x2},
                       {TROV_FLAG_DROPSOUND, 0x4},       {TROV_FLAG_NEEDSOUND, 0x8},
                       {TROV_FLAG_TOPDOWN, 0x20},        {TROV_FLAG_ANIUSERONCE, 0x40},
                       {TROV_FLAG_SOUNDCOOP2, 0x80},     {TROV_FLAG_FIRSTIMAGEONLY, 0x100},
                       {TROV_FLAG_WINDOWED, 0x200},      {TROV_FLAG_SYSMEMCOPY, 0x400},
                       {TROV_FLAG_LOADDEFERRED, 0x800},  {TROV_FLAG_CLAMPDELAY, 0x1000},
                       {TROV_FLAG_SECONDARY, 0x2000},    {TROV_ERR_DYNAMICMGR, 1001},
                       {TROV_ERR_FIXEDMGR, 1002},        {TROV_ERR_IMAGEMGR, 1003},
                       {TROV_ERR_LOGICMGR, 1004},        {TROV_ERR_PALMGR, 1005},
                       {TROV_ERR_ANIMGR, 1006},          {TROV_ERR_WORLDMGR, 1007},
                       {TROV_ERR_PAGEMGR, 1008},         {TROV_ERR_NOSOUNDDEVICE, 1009},
                       {TROV_ERR_SOUNDMGR, 1010}};
  for (const Row& row : flags) EXPECT_EQ(row.dwValue, row.dwExpected);

  TestTrov trov;
  struct Bit {
    DWORD dwBit;
    BOOL (CTrov::*pfnTest)() const;
    BOOL bWhenSet;
  };
  // Accessors of single flags.
  const Bit bits[] = {{0x200, &CTrov::IsWindowed, 1}, {0x200, &CTrov::IsFullScreen, 0}, {0x2000, &CTrov::IsSecondary, 1}};
  for (const Bit& bit : bits) {
    trov.SetFlagsForTest(bit.dwBit);
    EXPECT_EQ((trov.*bit.pfnTest)() != 0, bit.bWhenSet != 0);
    // IsFlagSet is expected to pass for a mask holding the set bit plus 0x1.
    EXPECT_TRUE(trov.IsFlagSet(bit.dwBit | 0x1));
    trov.ClearFlag(bit.dwBit);
    // After ClearFlag each accessor reports the opposite of its value with the bit set.
    EXPECT_EQ((trov.*bit.pfnTest)() != 0, bit.bWhenSet == 0);
  }
}

}  // namespace
