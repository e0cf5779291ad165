// The purchase menus' loop sounds on the engine's real sound manager: each
// menu starts its loop when it opens, and on leaving fades it out quickly
// when the purchase is over, slowly while it goes on in the background.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/dsound/DirectSoundMgr.h"
#include "game/app/BaseState.h"
#include "game/play/BarMenuProgress.h"
#include "game/sim/Player.h"
#include "tests/engine/core/SoundMgrTest.h"

namespace {

class BarMenuSoundsTest : public gwtest::SoundMgrTest {
 protected:
  void SetUp() override {
    SoundMgrTest::SetUp();
    m_pOldTrov = g_pTrov;
    CTrovObj::s_timeCur = 100000;
    g_Player.Clear();
  }
  void TearDown() override {
    g_Player.Clear();
    g_pTrov = m_pOldTrov;
    SoundMgrTest::TearDown();
  }
  CTrov* m_pOldTrov = nullptr;
};

TEST_F(BarMenuSoundsTest, LeavingFadesTheLoopBySpeedOfThePurchase) {
  const struct {
    const char* sSound;
    std::function<CBarMenuBase*()> make;
    CPlrResGet* pRecord;
  } cases[] = {
      {"GAME_BAR_TRAININGWORKERS", [] { return new CBarMenuWorkersHire; }, g_Player.GetWorkersResGet()},
      {"GAME_BAR_DELIVERINGMATERIALS", [] { return new CBarMenuMaterialsDeliver; }, g_Player.GetMaterialsResGet()},
      {"GAME_BAR_DRAFTINGBLUEPRINT", [] { return new CBarMenuBlueprintDraft; }, g_Player.GetBlueprintResGet()},
  };
  Start();
  g_pTrov = &m_Trov;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sSound);
    CSound* pSound = AddWave(c.sSound, gwtest::Wave(1, 22050, 22050));
    ASSERT_NE(nullptr, pSound);
    CDirectSoundBuffer* pBuffer = pSound->GetBuffer();
    for (bool bRunning : {true, false}) {
      std::unique_ptr<CBarMenuBase> pMenu(c.make());
      ASSERT_TRUE(pMenu->OnEnter());
      EXPECT_TRUE(pBuffer->IsPlaying());
      EXPECT_TRUE(pBuffer->GetLooping());
      m_Clock.Advance(600);
      m_pMgr->UpdateEffects();
      if (bRunning)
        c.pRecord->Init(1, 5000);
      else
        c.pRecord->Clear();
      ASSERT_TRUE(pMenu->OnExit());
      // 400 ms on: the short fade is over, the long one still sounds.
      m_Clock.Advance(400);
      m_pMgr->UpdateEffects();
      EXPECT_EQ(bRunning, pBuffer->IsPlaying() != 0) << (bRunning ? "purchase running" : "purchase over");
      m_Clock.Advance(1200);
      m_pMgr->UpdateEffects();
      EXPECT_FALSE(pBuffer->IsPlaying());
      c.pRecord->Clear();
      CTrovObj::s_timeCur += 1000;
    }
  }
}

}  // namespace
