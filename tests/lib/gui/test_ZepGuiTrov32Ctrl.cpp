// Engine-drawn buttons, radios and sliders: geometry from the set's first
// image, the frame for each state drawn as a background tile at the centre,
// and the button sounds through the engine.
#include "tests/lib/gui/DrawnCtrlTestEnv.h"

using namespace gwtest;

namespace {

// With the set's first image, the button's 100 by 40 rectangle is centred on (300,200). Left is
// 300 - 50 = 250, right is 250 + 100 - 1 = 349, and top is 200 - 20 = 180. The centre is the
// rectangle's midpoint rounded down, (250+349)/2 = 299, and the tile is drawn there.
TEST_F(DrawnCtrlTest, ButtonIsCentredOnItsPointWithTheFirstImageSize) {
  CZepGuiTrov32ButtonCtrl b;
  ASSERT_TRUE(b.Init(1, 300, 200, 40001, &m_Trov, m_pSet, 0, 0));
  RECT rc = b.GetRect();
  EXPECT_EQ(250, rc.left);
  EXPECT_EQ(180, rc.top);
  EXPECT_EQ(349, rc.right);
  EXPECT_EQ(219, rc.bottom);
  EXPECT_EQ(299, b.GetCenterX()) << "one pixel left of x for an even width";
  EXPECT_EQ(199, b.GetCenterY());
  EXPECT_TRUE(b.Draw());
  EXPECT_EQ((std::vector<QueuedTile>{{299, 199, 1}}), TakeTiles());

  // For a 101 by 41 image, left is 300 - 50 = 250 and right is 250 + 101 - 1 = 350, so the centre
  // lands exactly on (300,200).
  CImageSet* pOdd = MakeSet("ODD", 101, 41);
  ASSERT_NE(nullptr, pOdd);
  CZepGuiTrov32ButtonCtrl odd;
  // The set can also be given by name. This overload looks it up and keeps that set.
  ASSERT_TRUE(odd.Init(2, 300, 200, 40001, &m_Trov, "ODD", 0, 0));
  EXPECT_EQ(250, odd.GetRectLeft());
  EXPECT_EQ(350, odd.GetRect().right);
  EXPECT_EQ(300, odd.GetCenterX());
  EXPECT_EQ(200, odd.GetCenterY());
  EXPECT_EQ(pOdd, odd.GetImageSet());
}

TEST_F(DrawnCtrlTest, InitFailsWithoutEngineSetOrFirstImage) {
  CZepGuiTrov32ButtonCtrl b;
  // Init fails without an engine, with a null set pointer, with an unknown or null set name, and
  // with a set whose first image is gone.
  EXPECT_FALSE(b.Init(1, 0, 0, 1, nullptr, m_pSet, 0, 0));
  EXPECT_FALSE(b.Init(1, 0, 0, 1, &m_Trov, static_cast<CImageSet*>(nullptr), 0, 0));
  EXPECT_FALSE(b.Init(1, 0, 0, 1, &m_Trov, "NOSUCH", 0, 0));
  EXPECT_FALSE(b.Init(1, 0, 0, 1, &m_Trov, static_cast<const char*>(nullptr), 0, 0));
  CImageSet* pEmpty = MakeSet("EMPTY", 10, 10, 1);
  ASSERT_TRUE(pEmpty->RemoveImage(1));
  EXPECT_FALSE(b.Init(1, 0, 0, 1, &m_Trov, pEmpty, 0, 0));
  EXPECT_FALSE(b.IsValid());

  CZepGuiTrov32RadioCtrl r;
  // The radio's Init takes two commands and fails for the same missing engine or set.
  EXPECT_FALSE(r.Init(1, 0, 0, 1, 2, nullptr, "BTN", 0, 0));
  EXPECT_FALSE(r.Init(1, 0, 0, 1, 2, &m_Trov, "NOSUCH", 0, 0));
  EXPECT_TRUE(r.Init(1, 0, 0, 1, 2, &m_Trov, "BTN", 0, 0));

  CZepGuiTrov32SliderCtrl s;
  EXPECT_FALSE(s.Init(1, -1, -1, -1, &m_Trov, "NOSUCH", 100, 50, 199, 50, 0, 100, 0, 0, 0, true, nullptr, 0, 0));
  EXPECT_FALSE(s.Init(1, -1, -1, -1, nullptr, m_pSet, 100, 50, 199, 50, 0, 100, 0, 0, 0, true, nullptr, 0, 0));
  // A track whose two ends are the same point is refused.
  EXPECT_FALSE(s.Init(1, -1, -1, -1, &m_Trov, m_pSet, 100, 50, 100, 50, 0, 100, 0, 0, 0, true, nullptr, 0, 0))
      << "a degenerate track still fails";

  // Drawing without engine or set does nothing and answers true.
  CZepGuiTrov32ButtonCtrl bare;
  // A control with neither engine nor set answers true from Draw but queues no tile.
  EXPECT_TRUE(bare.Draw());
  EXPECT_TRUE(TakeTiles().empty());
}

TEST_F(DrawnCtrlTest, ButtonFrames) {
  CZepGuiTrov32ButtonCtrl b;
  ASSERT_TRUE(b.Init(1, 300, 200, 40001, &m_Trov, m_pSet, 0, 0));
  struct Case {
    const char* what;
    bool pressed, hilited, flashLit, disabled;
    int frame;
  };
  // Frame choice: disabled always gives 3. Otherwise pressed gives 2, even when hilited. Otherwise
  // hilite or a lit flash gives 4, and anything else gives 1.
  const Case cases[] = {
      {"normal", false, false, false, false, 1},     {"pressed", true, false, false, false, 2},
      {"pressed and hilited", true, true, false, false, 2}, {"hilited", false, true, false, false, 4},
      {"flash lit", false, false, true, false, 4},   {"disabled", false, false, false, true, 3},
      {"disabled, hilited, flashing", false, true, true, true, 3}, {"disabled and pressed", true, false, false, true, 3},
  };
  for (const Case& c : cases) {
    // ChangeFocus with true puts on the pressed look. As checked below, that also stops any
    // flashing.
    b.ChangeFocus(c.pressed);
    c.hilited ? b.SetHilited() : b.ClearHilited();
    c.disabled ? b.SetDisabled() : b.ClearDisabled();
    b.ClearFlashing();
    if (c.flashLit) {
      b.SetFlashing(1000, 250);
      b.SetFlag(ZEPGUI_FLAG_FLASHLIT);
    }
    EXPECT_EQ(c.frame, b.GetFrame()) << c.what;
    if (c.pressed) {
      EXPECT_FALSE(b.IsFlashing()) << c.what << ": a pressed look stops flashing";
    }
  }
  // Tiles queued by earlier calls are dropped, so only the manager's draw is checked.
  TakeTiles();
  b.SetFlashing(1000, 250);
  b.SetFlag(ZEPGUI_FLAG_FLASHLIT);
  b.ClearDisabled();
  b.ClearHilited();
  b.ChangeFocus(false);
  m_Mgr.AddControl(&b, false);
  // A newly added control is dirty. Drawn while flashing and lit, it shows frame 4 at its centre.
  EXPECT_EQ(1, m_Mgr.Draw(false));
  EXPECT_EQ((std::vector<QueuedTile>{{299, 199, 4}}), TakeTiles());
  EXPECT_EQ(0, m_Mgr.Draw(false));
  EXPECT_TRUE(TakeTiles().empty()) << "a clean control is not drawn again";
  // b lives on the stack, so it is removed before it goes out of scope and leaves no pointer in
  // the manager.
  m_Mgr.RemoveControl(&b);
}

TEST_F(DrawnCtrlTest, RadioFramesAndSounds) {
  CZepGuiTrov32RadioCtrl r;
  // The radio is centred on (50,60) with the same images, so its tile goes to (49,59).
  ASSERT_TRUE(r.Init(1, 50, 60, 41000, 41001, &m_Trov, m_pSet, 0, 0));
  EXPECT_EQ(1, r.GetFrame());
  r.SetHilited();
  EXPECT_EQ(4, r.GetFrame());
  r.SetState(1);
  // The on state shows frame 2 even while hilited. Disabled then overrides it with 3.
  EXPECT_EQ(2, r.GetFrame()) << "on and hilited shows on";
  r.SetDisabled();
  EXPECT_EQ(3, r.GetFrame());
  r.Draw();
  EXPECT_EQ((std::vector<QueuedTile>{{49, 59, 3}}), TakeTiles());

  // A hover request is accepted but never makes a voice for a radio.
  EXPECT_TRUE(r.PlayGuiSound(ZEPGUI_SOUND_HOVER));
  EXPECT_EQ(0, Voices(m_pGrow)) << "a radio never plays a hover sound";
  EXPECT_TRUE(r.PlayGuiSound(ZEPGUI_SOUND_CLICK));
  EXPECT_EQ(1, Voices(m_pClick));
  CZepGuiTrov32RadioCtrl bare;
  // Without an engine, a click answers false while a hover still answers true.
  EXPECT_FALSE(bare.PlayGuiSound(ZEPGUI_SOUND_CLICK));
  EXPECT_TRUE(bare.PlayGuiSound(ZEPGUI_SOUND_HOVER));
}

TEST_F(DrawnCtrlTest, ButtonSounds) {
  CZepGuiTrov32ButtonCtrl plain, grows;
  ASSERT_TRUE(plain.Init(1, 300, 200, 40001, &m_Trov, m_pSet, 0, ZEPGUI_FLAG_HILITEONHOVER));
  // The flags 640 include the bit 512, which the hover sound needs.
  ASSERT_TRUE(grows.Init(2, 300, 300, 40002, &m_Trov, m_pSet, 0, 640));
  EXPECT_TRUE(plain.PlayGuiSound(ZEPGUI_SOUND_HOVER));
  EXPECT_EQ(0, Voices(m_pGrow)) << "the hover sound needs flag 512";
  EXPECT_TRUE(grows.PlayGuiSound(ZEPGUI_SOUND_HOVER));
  EXPECT_EQ(1, Voices(m_pGrow));
  EXPECT_EQ(0, Voices(m_pClick));
  EXPECT_TRUE(plain.PlayGuiSound(ZEPGUI_SOUND_CLICK));
  EXPECT_EQ(1, Voices(m_pClick));
  // Any sound number other than hover plays the click.
  EXPECT_TRUE(plain.PlayGuiSound(7)) << "any other request is a click";
  EXPECT_EQ(2, Voices(m_pClick));
  CZepGuiTrov32ButtonCtrl bare;
  EXPECT_FALSE(bare.PlayGuiSound(ZEPGUI_SOUND_CLICK));

  CZepGuiTrov32SliderCtrl s;
  ASSERT_TRUE(s.Init(3, -1, -1, -1, &m_Trov, m_pSet, 100, 50, 199, 50, 0, 100, 0, 0, 0, true, nullptr, 0, 0));
  // The slider answers false to a click request and plays nothing; the click count stays at 2.
  EXPECT_FALSE(s.PlayGuiSound(ZEPGUI_SOUND_CLICK));
  EXPECT_EQ(2, Voices(m_pClick));
}

TEST_F(DrawnCtrlTest, HoverHilitedButtonUnderThePointerGrowsClicksAndStaysHilited) {
  CZepGuiTrov32ButtonCtrl* b = new CZepGuiTrov32ButtonCtrl;
  ASSERT_TRUE(b->Init(1, 300, 200, 40077, &m_Trov, m_pSet, 0, 640));
  ASSERT_TRUE(m_Mgr.AddControl(b, true));
  m_Mgr.Draw(false);
  EXPECT_EQ((std::vector<QueuedTile>{{299, 199, 1}}), TakeTiles());

  // The first move into the button plays the hover sound once and hilites it, so the next draw
  // shows frame 4.
  EXPECT_TRUE(m_Mgr.OnMouseMove(0, 320, 210));
  EXPECT_EQ(1, Voices(m_pGrow));
  m_Mgr.OnMouseMove(0, 321, 210);
  EXPECT_EQ(1, Voices(m_pGrow)) << "once on entering";
  m_Mgr.Draw(false);
  EXPECT_EQ((std::vector<QueuedTile>{{299, 199, 4}}), TakeTiles());

  // The press shows frame 2 but makes no click sound. The click comes with the release, together
  // with the command.
  EXPECT_TRUE(m_Mgr.OnLButtonDown(MK_LBUTTON, 321, 210));
  m_Mgr.Draw(false);
  EXPECT_EQ((std::vector<QueuedTile>{{299, 199, 2}}), TakeTiles());
  EXPECT_EQ(0, Voices(m_pClick));
  EXPECT_TRUE(m_Mgr.OnLButtonUp(0, 321, 210));
  EXPECT_EQ(1, Voices(m_pClick));
  EXPECT_EQ(std::vector<int>{40077}, TakeCommands());
  m_Mgr.Draw(false);
  // After the click the button is drawn hilited again, and no further hover sound is played.
  EXPECT_EQ((std::vector<QueuedTile>{{299, 199, 4}}), TakeTiles()) << "still hilited after the click";
  EXPECT_EQ(1, Voices(m_pGrow));
}

TEST_F(DrawnCtrlTest, SliderRectangleAndTrackImageTiles) {
  CImageSet* pThumb = MakeSet("THUMB", 10, 20);
  CZepGuiTrov32SliderCtrl s;
  // Passing true here draws the slider as tiles, so no sprite is made.
  ASSERT_TRUE(s.Init(1, 42001, 42002, 42003, &m_Trov, pThumb, 100, 50, 199, 50, 0, 100, 50, 150, 50, true,
                     FakeWindow(), 0, 0));
  // The 10 by 20 thumb pads the track 100 to 199 at y 50 by half its width along it and half its
  // height across it, giving 95,40,204,60.
  RECT rc = s.GetRect();
  EXPECT_EQ(95, rc.left);
  EXPECT_EQ(40, rc.top);
  EXPECT_EQ(204, rc.right);
  EXPECT_EQ(60, rc.bottom);
  // For value 50 of 0 to 100, the thumb sits at x 149 on the track from 100 to 199.
  EXPECT_EQ(149, s.GetThumbX());
  s.Draw();
  // The frame 2 tile is queued at (150,50) before the thumb's frame 1 tile at (149,50).
  EXPECT_EQ((std::vector<QueuedTile>{{150, 50, 2}, {149, 50, 1}}), TakeTiles(pThumb));
  EXPECT_EQ(nullptr, s.GetThumbSprite());
}

TEST_F(DrawnCtrlTest, SliderThumbSpriteIsMadeOnceMovedAndRemovedAtTerm) {
  CImageSet* pThumb = MakeSet("THUMB", 10, 20);
  CZepGuiTrov32SliderCtrl* s = new CZepGuiTrov32SliderCtrl;
  // Passing false here makes the thumb a sprite rather than a tile.
  ASSERT_TRUE(s->Init(1, -1, 42002, -1, &m_Trov, "THUMB", 100, 50, 199, 50, 0, 100, 0, 0, 0, false, nullptr, 0, 0));
  ASSERT_TRUE(m_Mgr.AddControl(s, true));
  const int nBefore = m_Trov.GetDynamicMgr()->GetNumDynamics();
  // The first draw makes one sprite at the thumb position. For value 0 that is the track start,
  // (100,50), with image 1 of the thumb set. No tile is queued.
  m_Mgr.Draw(false);
  CSprite* pSprite = s->GetThumbSprite();
  ASSERT_NE(nullptr, pSprite);
  EXPECT_EQ(nBefore + 1, m_Trov.GetDynamicMgr()->GetNumDynamics());
  EXPECT_EQ(0u, pSprite->GetID());
  EXPECT_EQ(100, pSprite->GetX());
  EXPECT_EQ(50, pSprite->GetY());
  EXPECT_EQ(pThumb, pSprite->GetImageSet());
  EXPECT_EQ(1, pSprite->GetImageNum());
  EXPECT_EQ(std::string("DoNothing"),
            std::string(static_cast<const char*>(m_Trov.GetLogicMgr()->GetLogicName(pSprite->GetLogic()))));
  EXPECT_TRUE(TakeTiles(pThumb).empty());

  // Drag to x 150: the next draw moves the same sprite.
  m_Mgr.OnLButtonDown(MK_LBUTTON, 150, 50);
  // The next draw moves the existing sprite to the new x. It makes no second sprite.
  m_Mgr.OnMouseMove(MK_LBUTTON, 170, 50);
  m_Mgr.Draw(false);
  EXPECT_EQ(pSprite, s->GetThumbSprite());
  EXPECT_EQ(170, pSprite->GetX());
  EXPECT_EQ(nBefore + 1, m_Trov.GetDynamicMgr()->GetNumDynamics());

  // The engine drops the sprite (a scope ends): the next draw makes another.
  pSprite->Remove();
  // Once the engine has removed the sprite, the control's sprite pointer reads null, and a redraw
  // makes a new sprite at the current x.
  m_Trov.UpdateObjects(1);
  EXPECT_EQ(nullptr, s->GetThumbSprite());
  s->SetDirty();
  m_Mgr.Draw(false);
  pSprite = s->GetThumbSprite();
  ASSERT_NE(nullptr, pSprite);
  EXPECT_EQ(170, pSprite->GetX());

  // Removing the control flags its sprite for removal. The next engine update drops it, and the
  // count returns to its old value.
  m_Mgr.RemoveControl(s);
  EXPECT_TRUE(pSprite->IsFlagSet(DYN_REMOVE));
  m_Trov.UpdateObjects(1);
  EXPECT_EQ(nBefore, m_Trov.GetDynamicMgr()->GetNumDynamics());
}

}  // namespace
