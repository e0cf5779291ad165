// The plain controls: base geometry and flags, flashing, command posting,
// buttons, radios and sliders.
#include <gtest/gtest.h>

#include "lib/gui/ZepGuiMgr.h"
#include "platform/host/HostKeys.h"
#include "tests/lib/gui/GuiTestSupport.h"
#include "tests/support/TestEnv.h"

using namespace gwtest;

namespace {

// Posted messages are cleared before and after each test, so TakeCommands and CountPostedMessages
// see only that test's posts. The fake clock starts at 5000 ms.
class GuiCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPostedMessages(); }
  void TearDown() override { ClearPostedMessages(); }
  FakeClock m_Clock{5000};
};

// A radio that records its sound requests.
class SoundRadio : public CZepGuiRadioCtrl {
 public:
  // Records the requested sound type and reports success without playing anything.
  bool PlayGuiSound(int nType) override {
    m_aSounds.push_back(nType);
    return true;
  }
  std::vector<int> m_aSounds;
};

TEST_F(GuiCtrlTest, InitComputesTheCentreAndReplacesFlags) {
  CZepGuiCtrl c;
  // Before Init the rect and the centre read -1.
  EXPECT_FALSE(c.IsValid());
  EXPECT_EQ(-1, c.GetRectLeft());
  EXPECT_EQ(-1, c.GetCenterX());
  c.SetFlag(ZEPGUI_FLAG_HILITED);
  // Init replaces the flags rather than adding to them. The hilite set before is gone, and only
  // the given flag plus DIRTY remain.
  EXPECT_TRUE(c.Init(3, MakeRect(-11, 10, 0, 13), 0, ZEPGUI_FLAG_HILITEONHOVER));
  EXPECT_TRUE(c.IsValid());
  EXPECT_EQ(ZEPGUI_FLAG_HILITEONHOVER | ZEPGUI_FLAG_DIRTY, c.GetFlags());
  EXPECT_EQ(-6, c.GetCenterX()) << "-11 + 11 / 2, truncated";
  EXPECT_EQ(11, c.GetCenterY());
  // The rect includes its right and bottom edges: y 13 on the bottom edge is inside, and x 1, past
  // the right edge 0, is outside.
  EXPECT_TRUE(c.IsPointInRect(-11, 13));
  EXPECT_FALSE(c.IsPointInRect(1, 13));

  c.SetRect(MakeRect(0, 0, 99, 9), false);
  EXPECT_EQ(-6, c.GetCenterX()) << "no recentre keeps the old centre";
  c.SetRect(MakeRect(0, 0, 99, 9), true);
  // Recentring gives 0 + 99 / 2 = 49 and 0 + 9 / 2 = 4.
  EXPECT_EQ(49, c.GetCenterX());
  EXPECT_EQ(4, c.GetCenterY());
  // Moving the rect to centre (59, 14) gives left 59 - 49 = 10, top 14 - 4 = 10 and right 10 + 99
  // = 109.
  c.SetCenter(59, 14, true);
  EXPECT_EQ(10, c.GetRectLeft());
  EXPECT_EQ(10, c.GetRectTop());
  EXPECT_EQ(109, c.GetRect().right);
  // Without the move flag only the stored centre changes; the rect stays where it is.
  c.SetCenter(0, 0, false);
  EXPECT_EQ(10, c.GetRectLeft());
  // Widens the rect without touching the centre.
  c.ExtendRectToRight(5);
  EXPECT_EQ(114, c.GetRect().right);
  EXPECT_EQ(0, c.GetCenterX());

  EXPECT_TRUE(c.IsFlagSet(ZEPGUI_FLAG_DISABLED | ZEPGUI_FLAG_HILITEONHOVER)) << "any of the bits";
  c.ToggleFlag(ZEPGUI_FLAG_HILITEONHOVER);
  EXPECT_FALSE(c.IsFlagSet(ZEPGUI_FLAG_HILITEONHOVER));
  // Term clears the flags as well as validity.
  c.Term();
  EXPECT_FALSE(c.IsValid());
  EXPECT_EQ(0, c.GetFlags());
}

TEST_F(GuiCtrlTest, BaseMoveHilitesOnlyWithHoverFlagAndButtonsDoNothing) {
  CZepGuiCtrl c;
  c.Init(1, MakeRect(0, 0, 9, 9), 0, 0);
  c.ClearDirty();
  // Without the hover flag a move is ignored and returns false.
  EXPECT_FALSE(c.OnMouseMove(0, 1, 1));
  EXPECT_FALSE(c.IsHilited());
  c.SetFlag(ZEPGUI_FLAG_HILITEONHOVER);
  // With the flag, a move over the control hilites it, marks it dirty and reports handled.
  EXPECT_TRUE(c.OnMouseMove(0, 1, 1));
  EXPECT_TRUE(c.IsHilited());
  EXPECT_TRUE(c.IsDirty());
  // The base control ignores the mouse buttons, and its Draw returns true.
  EXPECT_FALSE(c.OnLButtonDown(0, 1, 1));
  EXPECT_FALSE(c.OnLButtonUp(0, 1, 1));
  EXPECT_FALSE(c.OnRButtonDblClick(0, 1, 1));
  EXPECT_TRUE(c.Draw());
}

TEST_F(GuiCtrlTest, BaseSoundNeedsAManagerAndASoundAndPlaysNoClick) {
  CZepSoundMgr sounds;
  CZepGuiCtrl c;
  c.Init(1, MakeRect(0, 0, 9, 9), 5, 0);
  EXPECT_FALSE(c.PlayGuiSound(ZEPGUI_SOUND_HOVER)) << "Init clears the sound manager";
  c.SetSoundMgr(&sounds);
  EXPECT_TRUE(c.PlayGuiSound(ZEPGUI_SOUND_HOVER));
  // The base control refuses the click sound even when it has a manager.
  EXPECT_FALSE(c.PlayGuiSound(ZEPGUI_SOUND_CLICK));
  CZepGuiCtrl silent;
  silent.Init(2, MakeRect(0, 0, 9, 9), 0, 0);
  silent.SetSoundMgr(&sounds);
  // A control initialised with sound 0 plays nothing.
  EXPECT_FALSE(silent.PlayGuiSound(ZEPGUI_SOUND_HOVER));
}

TEST_F(GuiCtrlTest, PostingNeedsAWindow) {
  CZepGuiButtonCtrl b;
  b.Init(1, MakeRect(0, 0, 9, 9), 40001, 0, 0);
  // With no window, both post and send fail and queue nothing.
  EXPECT_FALSE(b.PostMessage(WM_COMMAND, 40001, 0));
  EXPECT_FALSE(b.SendMessage(WM_COMMAND, 40001, 0));
  EXPECT_TRUE(b.OnLButtonUp(0, 1, 1)) << "a release without window still answers";
  EXPECT_EQ(0, CountPostedMessages());
  b.SetWnd(FakeWindow());
  // The message carries the control's window, and the id and lParam as given.
  EXPECT_TRUE(b.PostMessage(WM_COMMAND, 40002, 9));
  MSG msg;
  ASSERT_TRUE(TakePostedMessage(&msg));
  EXPECT_EQ(FakeWindow(), msg.hwnd);
  EXPECT_EQ(static_cast<UINT>(WM_COMMAND), msg.message);
  EXPECT_EQ(40002u, msg.wParam);
  EXPECT_EQ(9, msg.lParam);
}

TEST_F(GuiCtrlTest, ButtonWithCommandZeroStillPostsIt) {
  CZepGuiButtonCtrl b;
  // Here command 0 is an ordinary id that gets posted.
  b.Init(1, MakeRect(0, 0, 9, 9), 0, 0, 0);
  b.SetWnd(FakeWindow());
  EXPECT_TRUE(b.OnLButtonDown(0, 1, 1));
  EXPECT_TRUE(b.IsPressed());
  EXPECT_TRUE(b.OnLButtonUp(0, 1, 1));
  EXPECT_FALSE(b.IsPressed());
  EXPECT_EQ(std::vector<int>{0}, TakeCommands());
  b.ChangeFocus(true);
  EXPECT_TRUE(b.IsPressed()) << "looks pressed from the moment it takes the focus";
  b.ChangeFocus(false);
  EXPECT_FALSE(b.IsPressed());
}

TEST_F(GuiCtrlTest, FlashingTogglesEveryPeriodAndEndsCleared) {
  CZepGuiCtrl c;
  c.Init(1, MakeRect(0, 0, 9, 9), 0, 0);
  // The flash lasts 1000 ms and toggles every 250 ms, starting unlit.
  c.SetFlashing(1000, 250);
  EXPECT_TRUE(c.IsFlashing());
  EXPECT_FALSE(c.IsFlashingHilite());
  // Updates every 50 ms: the lit phase toggles at 250, 500, 750 ms and is
  // cleared when the time is used up at 1000 ms.
  std::vector<unsigned> toggles;
  bool lit = false;
  // Each change of the lit phase is logged at the time it happens; updates past 1000 ms add none.
  for (unsigned t = 50; t <= 1100; t += 50) {
    m_Clock.Advance(50);
    c.Update();
    if (c.IsFlashingHilite() != lit) {
      lit = c.IsFlashingHilite();
      toggles.push_back(t);
    }
  }
  EXPECT_EQ((std::vector<unsigned>{250, 500, 750, 1000}), toggles);
  EXPECT_FALSE(c.IsFlashing());
  EXPECT_FALSE(c.IsFlagSet(ZEPGUI_FLAG_FLASHLIT));
}

TEST_F(GuiCtrlTest, FlashingCountsAtMostOneHundredMillisecondsAnUpdate) {
  CZepGuiCtrl c;
  c.Init(1, MakeRect(0, 0, 9, 9), 0, 0);
  // Time that passes before SetFlashing does not count toward the flash.
  m_Clock.Advance(5000);  // idle for long before the flash starts
  c.SetFlashing(1000, 250);
  int n = 0;
  while (c.IsFlashing() && n < 100) {
    // Each 400 ms step counts as only 100 ms, so 1000 ms of flash takes 10 updates instead of 3.
    m_Clock.Advance(400);
    c.Update();
    n++;
  }
  EXPECT_EQ(10, n) << "ten updates of 100 ms each";
  c.SetFlashing(1000, 250);
  c.SetFlag(ZEPGUI_FLAG_FLASHLIT);
  c.ClearDirty();
  // ClearFlashing drops the lit flag and marks the control dirty.
  c.ClearFlashing();
  EXPECT_FALSE(c.IsFlashing());
  EXPECT_FALSE(c.IsFlagSet(ZEPGUI_FLAG_FLASHLIT));
  EXPECT_TRUE(c.IsDirty());
}

TEST_F(GuiCtrlTest, RadioTurnsOnAndOffAndPostsNonZeroCommands) {
  SoundRadio r;
  // Turning the radio on posts 41001 and turning it off posts 41000, as the order read back below
  // shows.
  r.Init(1, MakeRect(0, 0, 9, 9), 41000, 41001, 0, 0);
  r.SetWnd(FakeWindow());
  // The press shows the radio on before the release decides its state.
  r.OnLButtonDown(0, 1, 1);
  EXPECT_EQ(1, r.GetState()) << "shown on while pressed";
  r.OnLButtonUp(0, 1, 1);
  EXPECT_EQ(1, r.GetState());
  // A second click turns it off.
  r.OnLButtonDown(0, 1, 1);
  r.OnLButtonUp(0, 1, 1);
  EXPECT_EQ(0, r.GetState());
  EXPECT_EQ((std::vector<int>{41001, 41000}), TakeCommands());
  // Sound type 0 is requested once for each change of state.
  EXPECT_EQ((std::vector<int>{0, 0}), r.m_aSounds);

  SoundRadio z;
  // With both commands 0, turning on posts nothing and requests no sound.
  z.Init(2, MakeRect(0, 0, 9, 9), 0, 0, 0, 0);
  z.SetWnd(FakeWindow());
  z.OnLButtonDown(0, 1, 1);
  z.OnLButtonUp(0, 1, 1);
  EXPECT_EQ(1, z.GetState()) << "on command 0 turns on silently";
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_TRUE(z.m_aSounds.empty());
}

TEST_F(GuiCtrlTest, RadioWithStayOnFlagStaysOnSilently) {
  SoundRadio r;
  // With RADIOSTAYON, a radio that is on stays on when clicked.
  r.Init(1, MakeRect(0, 0, 9, 9), 41000, 41001, 0, ZEPGUI_FLAG_RADIOSTAYON);
  r.SetWnd(FakeWindow());
  ASSERT_TRUE(r.SetState(1));
  EXPECT_EQ(0, CountPostedMessages()) << "SetState posts nothing";
  r.OnLButtonDown(0, 1, 1);
  // The release still reports handled while posting and sounding nothing.
  EXPECT_TRUE(r.OnLButtonUp(0, 1, 1));
  EXPECT_EQ(1, r.GetState());
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_TRUE(r.m_aSounds.empty());
}

TEST_F(GuiCtrlTest, RadioPressedAndReleasedOutsideKeepsItsState) {
  CZepGuiMgr mgr;
  mgr.Init(FakeWindow(), nullptr);
  SoundRadio r;
  r.Init(1, MakeRect(0, 0, 9, 9), 41000, 41001, 0, 0);
  ASSERT_TRUE(mgr.AddControl(&r, false));
  // The manager routes the press at (5, 5) to the radio, which shows on.
  mgr.OnLButtonDown(0, 5, 5);
  EXPECT_EQ(1, r.GetState());
  // Released at (50, 50), outside the control: the manager reports unhandled, and the radio goes
  // back to off and unpressed with no command.
  EXPECT_FALSE(mgr.OnLButtonUp(0, 50, 50));
  EXPECT_EQ(0, r.GetState());
  EXPECT_FALSE(r.IsPressed());
  EXPECT_TRUE(TakeCommands().empty());
  r.ChangeFocus(true);  // does nothing
  EXPECT_EQ(0, r.GetState());
  mgr.Term();
}

TEST_F(GuiCtrlTest, RadioSetAndToggleState) {
  CZepGuiRadioCtrl r;
  r.Init(1, MakeRect(0, 0, 9, 9), 1, 2, 0, 0);
  r.ClearDirty();
  // Only states 0 and 1 are accepted. Setting the current state succeeds but leaves the control
  // clean.
  EXPECT_TRUE(r.SetState(0));
  EXPECT_FALSE(r.IsDirty()) << "the same state changes nothing";
  EXPECT_FALSE(r.SetState(2));
  EXPECT_FALSE(r.SetState(-1));
  EXPECT_EQ(0, r.GetState());
  // ToggleState returns the new state and marks the control dirty.
  EXPECT_EQ(1, r.ToggleState());
  EXPECT_TRUE(r.IsDirty());
  EXPECT_EQ(0, r.ToggleState());
}

// A horizontal slider 0..100 on the track x 100..199 at y 50, thumb 10 x 20.
class SliderTest : public GuiCtrlTest {
 protected:
  // Init gets the rect (95, 40)-(204, 60), commands 42001 to 42003 for press, move and release,
  // and the track (100, 50)-(199, 50). It also gets the range 0..100 starting at 0, a 10 x 20
  // thumb and no window; SetWnd then supplies the window for posting.
  void SetUp() override {
    GuiCtrlTest::SetUp();
    ASSERT_TRUE(m_Slider.Init(1, MakeRect(95, 40, 204, 60), 42001, 42002, 42003, 100, 50, 199, 50, 0, 100, 0,
                              10, 20, nullptr, 0, 0));
    m_Slider.SetWnd(FakeWindow());
  }
  CZepGuiSliderCtrl m_Slider;
};

TEST_F(SliderTest, ValueFromPointerAndThumbFromValue) {
  struct Case {
    int x;
    int value;
    int thumb;
  };
  // Each case is pointer x, resulting value, thumb x. The thumb goes to the pointer clamped to the
  // track (99 → 100, 250 → 199), so x 150 puts it at 150, whereas SetVal(50) below puts it at 149.
  const Case cases[] = {{150, 50, 150}, {99, 0, 100}, {100, 0, 100}, {250, 100, 199},
                        {199, 100, 199}, {101, 1, 101}, {198, 98, 198}};
  for (const Case& c : cases) {
    m_Slider.SetValFromPos(c.x, 50);
    EXPECT_EQ(c.value, m_Slider.GetVal()) << "x = " << c.x;
    EXPECT_EQ(c.thumb, m_Slider.GetThumbX()) << "x = " << c.x;
    EXPECT_EQ(50, m_Slider.GetThumbY());
  }
  m_Slider.SetVal(100);
  EXPECT_EQ(199, m_Slider.GetThumbX());
  // SetVal clamps to the range: -5 becomes 0 and 1000 becomes 100.
  m_Slider.SetVal(-5);
  EXPECT_EQ(0, m_Slider.GetVal());
  EXPECT_EQ(100, m_Slider.GetThumbX());
  m_Slider.SetVal(50);
  EXPECT_EQ(149, m_Slider.GetThumbX()) << "50 * 100 / 101 + 100";
  m_Slider.SetVal(1000);
  EXPECT_EQ(100, m_Slider.GetVal());
  EXPECT_EQ(0, CountPostedMessages()) << "setting values posts nothing";
}

TEST_F(GuiCtrlTest, ReversedAndVerticalTracks) {
  CZepGuiSliderCtrl s;
  // The track runs backwards, from x 199 to x 100.
  ASSERT_TRUE(s.Init(1, MakeRect(0, 0, 300, 100), -1, -1, -1, 199, 50, 100, 50, 0, 100, 0, 10, 10, nullptr, 0, 0));
  EXPECT_EQ(199, s.GetThumbX()) << "the minimum sits at the start of the track";
  // A pointer beyond either end clamps to that end's value; x 150, midway, gives 49.
  s.SetValFromPos(199, 0);
  EXPECT_EQ(0, s.GetVal());
  s.SetValFromPos(250, 0);
  EXPECT_EQ(0, s.GetVal());
  EXPECT_EQ(199, s.GetThumbX());
  s.SetValFromPos(100, 0);
  EXPECT_EQ(100, s.GetVal());
  s.SetValFromPos(20, 0);
  EXPECT_EQ(100, s.GetVal());
  EXPECT_EQ(100, s.GetThumbX());
  s.SetValFromPos(150, 0);
  EXPECT_EQ(49, s.GetVal());
  s.SetVal(100);
  EXPECT_EQ(100, s.GetThumbX());

  CZepGuiSliderCtrl v;
  // A vertical track at x 20, y 10..109, with range 0..9 starting at 5: the thumb starts at y 60.
  ASSERT_TRUE(v.Init(2, MakeRect(0, 0, 300, 300), -1, -1, -1, 20, 10, 20, 109, 0, 9, 5, 10, 10, nullptr, 0, 0));
  EXPECT_EQ(20, v.GetThumbX());
  EXPECT_EQ(60, v.GetThumbY());
  v.SetValFromPos(999, 35);
  EXPECT_EQ(2, v.GetVal()) << "the y coordinate decides on a vertical track";
  EXPECT_EQ(35, v.GetThumbY());
  EXPECT_EQ(20, v.GetThumbX());
}

TEST_F(GuiCtrlTest, SliderInitRefusesDegenerateTracksRangesAndThumbs) {
  CZepGuiSliderCtrl s;
  // These are refused in turn: a zero-length track, a minimum equal to the maximum, a thumb width
  // of 0 and a thumb height of -1.
  EXPECT_FALSE(s.Init(1, MakeRect(0, 0, 9, 9), -1, -1, -1, 5, 5, 5, 5, 0, 10, 0, 4, 4, nullptr, 0, 0));
  EXPECT_FALSE(s.Init(1, MakeRect(0, 0, 9, 9), -1, -1, -1, 0, 5, 9, 5, 10, 10, 0, 4, 4, nullptr, 0, 0));
  EXPECT_FALSE(s.Init(1, MakeRect(0, 0, 9, 9), -1, -1, -1, 0, 5, 9, 5, 0, 10, 0, 0, 4, nullptr, 0, 0));
  EXPECT_FALSE(s.Init(1, MakeRect(0, 0, 9, 9), -1, -1, -1, 0, 5, 9, 5, 0, 10, 0, 4, -1, nullptr, 0, 0));
  // Extreme ranges do not overflow.
  ASSERT_TRUE(s.Init(1, MakeRect(0, 0, 9, 9), -1, -1, -1, 0, 5, 1000, 5, -2000000000, 2000000000, 0, 4, 4,
                     nullptr, 0, 0));
  // The value 0 sits midway in -2e9..2e9, so the thumb is at 500 on the 0..1000 track.
  EXPECT_EQ(500, s.GetThumbX());
  s.SetValFromPos(1000, 5);
  // The end of the track gives exactly the maximum.
  EXPECT_EQ(2000000000, s.GetVal());
}

TEST_F(SliderTest, PressOnTheTrackJumpsAndPostsOnlyThePressCommand) {
  m_Slider.SetVal(0);  // thumb at 100
  // (150, 50) in window coordinates is (55, 10) in the control.
  EXPECT_TRUE(m_Slider.OnLButtonDown(0, 55, 10));
  // The press jumps the value to the pointer, starts a drag and posts only the press command.
  EXPECT_EQ(50, m_Slider.GetVal());
  EXPECT_EQ(150, m_Slider.GetThumbX());
  EXPECT_TRUE(m_Slider.IsDragging());
  EXPECT_EQ(std::vector<int>{42001}, TakeCommands());
  // Dragging keeps the grip point: the thumb follows the pointer.
  EXPECT_TRUE(m_Slider.OnMouseMove(0, 65, 10));
  // A move 10 to the right gives thumb 160 and value 60, and posts the move command.
  EXPECT_EQ(160, m_Slider.GetThumbX());
  EXPECT_EQ(60, m_Slider.GetVal());
  EXPECT_TRUE(m_Slider.OnMouseMove(0, 65, 30)) << "a vertical move does not move the thumb";
  EXPECT_EQ(std::vector<int>{42002}, TakeCommands());
  // The release posts its command wherever it happens.
  EXPECT_TRUE(m_Slider.OnLButtonUp(0, 0, 0));
  EXPECT_FALSE(m_Slider.IsDragging());
  EXPECT_EQ(std::vector<int>{42003}, TakeCommands());
  EXPECT_FALSE(m_Slider.OnMouseMove(0, 90, 10)) << "no drag after the release";
  EXPECT_FALSE(m_Slider.OnLButtonUp(0, 0, 0));
}

TEST_F(SliderTest, PressOnTheThumbDoesNotMoveIt) {
  m_Slider.SetVal(50);  // thumb at 149, box 144..154 x 40..60
  EXPECT_TRUE(m_Slider.OnLButtonDown(0, 58, 5));  // window (153, 45), 4 right of the thumb
  // A press inside the thumb box keeps both the value and the thumb, and remembers the 4-pixel
  // grip offset.
  EXPECT_EQ(149, m_Slider.GetThumbX());
  EXPECT_EQ(50, m_Slider.GetVal());
  m_Slider.OnMouseMove(0, 68, 5);  // window 163: thumb 159
  // The pointer at 163 minus the grip of 4 puts the thumb at 159.
  EXPECT_EQ(159, m_Slider.GetThumbX());
  // Cancelled drag: no command, no redraw.
  TakeCommands();
  m_Slider.ClearDirty();
  // Losing the focus ends the drag.
  m_Slider.ChangeFocus(false);
  EXPECT_FALSE(m_Slider.IsDragging());
  EXPECT_FALSE(m_Slider.IsDirty());
  EXPECT_EQ(0, CountPostedMessages());
}

TEST_F(SliderTest, NoneCommandsAreNotPosted) {
  CZepGuiSliderCtrl s;
  // Ids of -1 mean no command, so a full press, drag and release posts nothing, even with a window
  // given both to Init and to SetWnd.
  ASSERT_TRUE(s.Init(1, MakeRect(95, 40, 204, 60), -1, -1, -1, 100, 50, 199, 50, 0, 100, 0, 10, 20, FakeWindow(),
                     0, 0));
  s.SetWnd(FakeWindow());
  s.OnLButtonDown(0, 55, 10);
  s.OnMouseMove(0, 75, 10);
  s.OnLButtonUp(0, 75, 10);
  EXPECT_EQ(0, CountPostedMessages());
}

}  // namespace
