// Sprite buttons: the sprite made at Init, its frames, the one-time logic
// registration, the fades run by the logic on engine time, and the link
// between sprite and control at Term.
#include "tests/lib/gui/DrawnCtrlTestEnv.h"

using namespace gwtest;

namespace {

int OtherLogic(CDynamic*) { return 1; }

// The cases read as value in from..to mapped onto outFrom..outTo, with the offset from outFrom
// truncated: 1575 in 1250..1900 to 0..255 gives 325 * 255 / 650 = 127.5, so 127, and {0, 3, 10, 0,
// 1} gives 10 - 3 = 7. Values before from give outFrom and values past to give outTo. In the last
// case (0 - from) * 255 is about 5.1e11, far past int, so 127 only comes out if the product is not
// formed in int.
TEST(ZepGuiScaleToRange, LineBetweenTheEndsTruncatedAndClampedOutside) {
  struct Case {
    int from, to, outFrom, outTo, value, want;
  };
  const Case cases[] = {
      {1000, 1650, 255, 0, 1325, 128},  // 255 - 325 * 255 / 650
      {1000, 1650, 255, 0, 1000, 255},  {1000, 1650, 255, 0, 999, 255},  {1000, 1650, 255, 0, 1650, 0},
      {1000, 1650, 255, 0, 5000, 0},    {1250, 1900, 0, 255, 1575, 127}, {1250, 1900, 0, 255, 1899, 254},
      {0, 10, -10, 10, 5, 0},           {0, 3, 0, 10, 1, 3},             {0, 3, 10, 0, 1, 7},
      {-2000000000, 2000000000, 0, 255, 0, 127},
  };
  // The streamed text names the failing case, since the loop alone does not show which one failed.
  for (const Case& c : cases)
    EXPECT_EQ(c.want, ZepGui_ScaleToRange(c.from, c.to, c.outFrom, c.outTo, c.value))
        << c.from << ".." << c.to << " -> " << c.outFrom << ".." << c.outTo << " at " << c.value;
}

// The manager m_Mgr, engine m_Trov, image set m_pSet, clock and the sound and command helpers come
// from DrawnCtrlTest.
class SpriteButtonTest : public DrawnCtrlTest {
 protected:
  // An owned sprite button of the manager at (300, 200), depth 50.
  CZepGuiTrov32SpriteButtonCtrl* AddSpriteButton(int nID = 7, int nFlags = 0) {
    CZepGuiTrov32SpriteButtonCtrl* b = new CZepGuiTrov32SpriteButtonCtrl;
    // The arguments are ID, x 300, y 200, depth 50, the command 40050 that a click posts, the
    // engine, the image set name and the flags.
    EXPECT_TRUE(b->Init(nID, 300, 200, 50, 40050, &m_Trov, "BTN", nFlags));
    EXPECT_TRUE(m_Mgr.AddControl(b, true));
    return b;
  }
  // The logic's m_pUser1 leads back to the control, and its state and m_aryVars hold the fade; the
  // tests read all three through this.
  CLogic* LogicOf(CZepGuiTrov32SpriteButtonCtrl* b) { return b->GetSprite()->GetLogic(); }
  // The sprite untouched by any fade: drawn, without alpha.
  static bool Plain(CSprite* p) {
    return !p->IsDrawFlagSet(VISUAL_HIDDEN) && !p->IsDrawFlagSet(VISUAL_ALPHA);
  }
  // The alpha value grows as the sprite fades away: a fade out runs from 0 at its start to 245
  // just before it hides, and a fade in falls from 246 to 10.
  static bool Faded(CSprite* p, int nAlpha) {
    return !p->IsDrawFlagSet(VISUAL_HIDDEN) && p->IsDrawFlagSet(VISUAL_ALPHA) && p->GetAlphaValue() == nAlpha;
  }
};

TEST_F(SpriteButtonTest, InitMakesASpriteThatShowsTheStateFrame) {
  CZepGuiTrov32SpriteButtonCtrl* b = AddSpriteButton(7, ZEPGUI_FLAG_HILITEONHOVER);
  EXPECT_EQ(250, b->GetRectLeft());
  EXPECT_EQ(219, b->GetRect().bottom);
  // The control's centre is one less than the Init position on each axis, (299, 199), while the
  // sprite starts at (300, 200) until the logic first runs.
  EXPECT_EQ(299, b->GetCenterX());
  CSprite* p = b->GetSprite();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(7u, p->GetID());
  EXPECT_EQ(300, p->GetX());
  EXPECT_EQ(200, p->GetY());
  EXPECT_EQ(m_pSet, p->GetImageSet());
  // Frame 1 is the normal frame; 4, 2 and 3 below are hilited, pressed and disabled.
  EXPECT_EQ(1, p->GetImageNum());
  EXPECT_EQ(static_cast<CZepGuiCtrl*>(b), LogicOf(b)->m_pUser1);
  EXPECT_EQ(std::string(ZEPGUI_SPRITEBUTTON_LOGIC_NAME),
            std::string(static_cast<const char*>(m_Trov.GetLogicMgr()->GetLogicName(p->GetLogic()))));

  // The steady logic keeps the sprite on the control's centre.
  m_Trov.UpdateObjects(1);
  EXPECT_EQ(299, p->GetX());
  EXPECT_EQ(199, p->GetY());
  EXPECT_EQ(static_cast<DWORD>(ZEPGUI_SBSTATE_STEADY), LogicOf(b)->GetState());

  // The frame follows the control's state at the manager's Draw, not at the engine update.
  m_Mgr.OnMouseMove(0, 310, 200);
  m_Mgr.Draw(false);
  EXPECT_EQ(4, p->GetImageNum());
  m_Mgr.OnLButtonDown(MK_LBUTTON, 310, 200);
  m_Mgr.Draw(false);
  EXPECT_EQ(2, p->GetImageNum());
  m_Mgr.OnLButtonUp(0, 310, 200);
  EXPECT_EQ(std::vector<int>{40050}, TakeCommands());
  EXPECT_EQ(1, Voices(m_pClick));
  EXPECT_EQ(0, Voices(m_pGrow)) << "no hover sound without flag 512";
  b->SetDisabled();
  m_Mgr.Draw(false);
  EXPECT_EQ(3, p->GetImageNum());
  EXPECT_TRUE(TakeTiles().empty()) << "sprite buttons draw no tiles";
}

// This test builds its own engine so that the image set and the logic table start empty. bOneShot
// is static and shared by every button in the process, so it is saved, forced and put back.
TEST_F(SpriteButtonTest, TheFirstSpriteButtonRegistersTheLogicOnce) {
  CZepGameWnd wnd;
  TestTrov trov;
  ASSERT_EQ(1, trov.Init(&wnd, 1024, 768, 32, 0x1680));
  ASSERT_TRUE(trov.GetDirectDrawMgr()->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
  ASSERT_TRUE(trov.GetImageMgr()->AddImage(20, 20, "SET", 1, 1));
  const bool bWas = CZepGuiTrov32SpriteButtonCtrl::bOneShot;
  CZepGuiTrov32SpriteButtonCtrl::bOneShot = true;
  {
    CZepGuiTrov32SpriteButtonCtrl first;
    ASSERT_TRUE(first.Init(1, 10, 10, 0, 1, &trov, "SET", 0));
    EXPECT_FALSE(CZepGuiTrov32SpriteButtonCtrl::bOneShot);
    CLogic* pTemplate = trov.GetLogicMgr()->GetLogic(ZEPGUI_SPRITEBUTTON_LOGIC_NAME);
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_EQ(&ZepGui_SpriteButtonLogic, pTemplate->GetFunction());

    // A second button does not register again: it gets whatever the name
    // maps to now.
    trov.GetLogicMgr()->AddLogic(OtherLogic, ZEPGUI_SPRITEBUTTON_LOGIC_NAME, 0);
    CZepGuiTrov32SpriteButtonCtrl second;
    ASSERT_TRUE(second.Init(2, 10, 10, 0, 1, &trov, "SET", 0));
    EXPECT_EQ(&OtherLogic, second.GetSprite()->GetLogic()->GetFunction());
  }
  trov.Term();
  CZepGuiTrov32SpriteButtonCtrl::bOneShot = bWas;
}

TEST_F(SpriteButtonTest, AGameLogicCanDriveTheSpriteInstead) {
  m_Trov.GetLogicMgr()->AddLogic(OtherLogic, "MenuButtonLogic", 0);
  // This Init overload takes the logic name as a non-const char*, so the names live in arrays; the
  // cast on nullptr below picks the same overload.
  char sLogic[] = "MenuButtonLogic";
  char sMissing[] = "NoSuchLogic";
  const bool bWas = CZepGuiTrov32SpriteButtonCtrl::bOneShot;
  CZepGuiTrov32SpriteButtonCtrl::bOneShot = true;
  CZepGuiTrov32SpriteButtonCtrl b;
  EXPECT_FALSE(b.Init(1, 10, 10, 0, 1, &m_Trov, "BTN", static_cast<char*>(nullptr), 0));
  EXPECT_FALSE(b.Init(1, 10, 10, 0, 1, &m_Trov, nullptr, sLogic, 0));
  EXPECT_FALSE(b.Init(1, 10, 10, 0, 1, &m_Trov, "NOSUCH", sLogic, 0));
  // The logic is looked up before any sprite is made, so a failed lookup leaves GetSprite null.
  EXPECT_FALSE(b.Init(1, 10, 10, 0, 1, &m_Trov, "BTN", sMissing, 0)) << "no sprite without the logic";
  EXPECT_EQ(nullptr, b.GetSprite());
  ASSERT_TRUE(b.Init(1, 10, 10, 0, 1, &m_Trov, "BTN", sLogic, 0));
  EXPECT_TRUE(CZepGuiTrov32SpriteButtonCtrl::bOneShot) << "nothing registered";
  EXPECT_EQ(&OtherLogic, b.GetSprite()->GetLogic()->GetFunction());
  EXPECT_EQ(static_cast<CZepGuiCtrl*>(&b), b.GetSprite()->GetLogic()->m_pUser1);
  CZepGuiTrov32SpriteButtonCtrl::bOneShot = bWas;
}

TEST_F(SpriteButtonTest, FadeOutWaitsFadesHidesAndTheManagerRemovesTheButton) {
  CZepGuiTrov32SpriteButtonCtrl* b = AddSpriteButton();
  CSprite* p = b->GetSprite();
  const DWORD dwBrand = b->GetSpriteBrand();
  // The first update takes the logic from its new state to steady, so the flag below is met in the
  // steady state.
  m_Trov.UpdateObjects(1);
  const DWORD t = m_Clock.Now();
  b->SetFlag(ZEPGUI_FLAG_FADEOUT);
  m_Trov.UpdateObjects(1);  // the logic finds the flag at t
  EXPECT_FALSE(b->IsFlagSet(ZEPGUI_FLAG_FADEOUT)) << "the flag is used up";
  EXPECT_EQ(static_cast<DWORD>(ZEPGUI_SBSTATE_FADEOUT), LogicOf(b)->GetState());
  // A fade out waits 250 ms, then fades for 650 ms. The alpha agrees with ScaleToRange(start, end,
  // 0, 255, now): at t + 875 it is 625 * 255 / 650 = 245.2, so 245.
  EXPECT_EQ(t + 250, LogicOf(b)->m_aryVars[ZEPGUI_SBVAR_FADESTART]);
  EXPECT_EQ(t + 900, LogicOf(b)->m_aryVars[ZEPGUI_SBVAR_FADEEND]);

  RunEngineTo(t + 225);
  EXPECT_TRUE(Plain(p)) << "unchanged before t + 250";
  RunEngineTo(t + 250);
  EXPECT_TRUE(Faded(p, 0));
  RunEngineTo(t + 575);
  EXPECT_TRUE(Faded(p, 127));
  RunEngineTo(t + 875);
  EXPECT_TRUE(Faded(p, 245));
  // The remove flag comes only with the hide at the end of the fade.
  EXPECT_FALSE(b->IsFlagSet(ZEPGUI_FLAG_REMOVE));
  RunEngineTo(t + 900);
  EXPECT_TRUE(p->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_TRUE(b->IsFlagSet(ZEPGUI_FLAG_REMOVE));
  EXPECT_EQ(static_cast<DWORD>(ZEPGUI_SBSTATE_DONE), LogicOf(b)->GetState());
  RunEngineTo(t + 1500);  // state 5 does nothing
  EXPECT_TRUE(p->IsDrawFlagSet(VISUAL_HIDDEN));

  // The sprite is checked through the brand at the end, because after the engine update the
  // pointer p may no longer be valid.
  EXPECT_EQ(1, m_Mgr.GetNumControls());
  m_Mgr.Update();
  EXPECT_EQ(0, m_Mgr.GetNumControls()) << "removed by the next manager update";
  EXPECT_TRUE(p->IsFlagSet(DYN_REMOVE)) << "the deleted button removed its sprite";
  EXPECT_EQ(nullptr, p->GetLogic()->m_pUser1);
  m_Trov.UpdateObjects(1);
  EXPECT_EQ(nullptr, m_Trov.GetDynamicMgr()->GetSpriteFromBrand(dwBrand));
}

TEST_F(SpriteButtonTest, FadeInHidesAtOnceAndIsDrawnWithoutAlphaAfter650) {
  CZepGuiTrov32SpriteButtonCtrl* b = AddSpriteButton();
  CSprite* p = b->GetSprite();
  m_Trov.UpdateObjects(1);
  const DWORD t = m_Clock.Now();
  // A fade in has no wait: it hides at t and ends at t + 650. At t + 325 the alpha is 255 - 325 *
  // 255 / 650 = 255 - 127 = 128.
  b->SetFlag(ZEPGUI_FLAG_FADEIN);
  m_Trov.UpdateObjects(1);
  EXPECT_FALSE(b->IsFlagSet(ZEPGUI_FLAG_FADEIN));
  EXPECT_TRUE(p->IsDrawFlagSet(VISUAL_HIDDEN)) << "hidden at t";
  RunEngineTo(t + 25);
  EXPECT_TRUE(Faded(p, 246));
  RunEngineTo(t + 325);
  EXPECT_TRUE(Faded(p, 128));
  RunEngineTo(t + 625);
  EXPECT_TRUE(Faded(p, 10));
  RunEngineTo(t + 650);
  EXPECT_TRUE(Plain(p));
  EXPECT_EQ(static_cast<DWORD>(ZEPGUI_SBSTATE_STEADY), LogicOf(b)->GetState());

  // Steady again: a fade out can follow.
  b->SetFlag(ZEPGUI_FLAG_FADEOUT);
  RunEngineTo(t + 675);
  EXPECT_EQ(static_cast<DWORD>(ZEPGUI_SBSTATE_FADEOUT), LogicOf(b)->GetState());
}

TEST_F(SpriteButtonTest, AFadeInWhoseEndIsPassedInOneStepLeavesTheButtonShown) {
  CZepGuiTrov32SpriteButtonCtrl* b = AddSpriteButton();
  CSprite* p = b->GetSprite();
  m_Trov.UpdateObjects(1);
  const DWORD t = m_Clock.Now();
  b->SetFlag(ZEPGUI_FLAG_FADEIN);
  m_Trov.UpdateObjects(1);
  ASSERT_TRUE(p->IsDrawFlagSet(VISUAL_HIDDEN));
  // A long stall (a screen loading) between two frames.
  m_Clock.Set(t + 2000);
  // One step past the end goes straight to the plain sprite, with no alpha step in between.
  m_Trov.UpdateObjects(1);
  EXPECT_TRUE(Plain(p));
}

TEST_F(SpriteButtonTest, TermRemovesTheSpriteAndCutsTheLogicsLinkToTheControl) {
  CZepGuiTrov32SpriteButtonCtrl* b = new CZepGuiTrov32SpriteButtonCtrl;
  // This overload takes the image set itself rather than its name.
  ASSERT_TRUE(b->Init(3, 100, 100, 0, 1, &m_Trov, m_pSet, 0));
  CSprite* p = b->GetSprite();
  CLogic* pLogic = p->GetLogic();
  delete b;  // through Term
  EXPECT_TRUE(p->IsFlagSet(DYN_REMOVE));
  EXPECT_EQ(nullptr, pLogic->m_pUser1);
  // The logic runs safely on an orphan sprite (no control).
  pLogic->m_pUser1 = nullptr;
  p->ClearFlag(DYN_REMOVE);
  EXPECT_EQ(1, ZepGui_SpriteButtonLogic(p));
  EXPECT_EQ(1, ZepGui_SpriteButtonLogic(nullptr));
  // The sprite is marked again and the engine update disposes of it, so it does not outlive the
  // test.
  p->Remove();
  m_Trov.UpdateObjects(1);

  // A control on the stack is never given to the manager, so Term is called directly; afterwards
  // it has no sprite and reports invalid.
  CZepGuiTrov32SpriteButtonCtrl c;
  EXPECT_EQ(nullptr, c.GetSprite());
  ASSERT_TRUE(c.Init(4, 100, 100, 0, 1, &m_Trov, m_pSet, 0));
  EXPECT_NE(nullptr, c.GetSprite());
  c.Term();
  EXPECT_EQ(nullptr, c.GetSprite());
  EXPECT_FALSE(c.IsValid());
}

TEST_F(SpriteButtonTest, TheLogicLeavesSpritesMarkedForRemovalAlone) {
  CZepGuiTrov32SpriteButtonCtrl* b = AddSpriteButton();
  CSprite* p = b->GetSprite();
  b->SetFlag(ZEPGUI_FLAG_FADEIN);
  p->SetFlag(DYN_REMOVE);
  // A sprite marked for removal makes the logic return before it uses the fade flag or moves on
  // from the new state, which no update has left yet.
  ZepGui_SpriteButtonLogic(p);
  EXPECT_TRUE(b->IsFlagSet(ZEPGUI_FLAG_FADEIN));
  EXPECT_EQ(static_cast<DWORD>(ZEPGUI_SBSTATE_NEW), p->GetLogic()->GetState());
  p->ClearFlag(DYN_REMOVE);
}

}  // namespace
