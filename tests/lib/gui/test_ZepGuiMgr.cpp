// The GUI manager: holding controls, hit testing, focus and hover, the press
// and release rules, the focus time-out, removal and saved references.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "lib/gui/ZepGuiMgr.h"
#include "platform/host/HostKeys.h"
#include "tests/lib/gui/GuiTestSupport.h"
#include "tests/support/TestEnv.h"

using namespace gwtest;

namespace {

// Fixture for the manager tests. Posted messages and host key state are cleared both before and
// after each test, so no test sees another test's commands or held mouse buttons.
class GuiMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearPostedMessages();
    HostKeys_ClearKeyState();
    // The manager starts with no sound manager. Tests that need one build their own manager.
    m_Mgr.Init(FakeWindow(), nullptr);
    m_Mgr.Update();  // no focus: the shared time-out counter starts at 0
  }
  void TearDown() override {
    // This also runs after tests that call Term or Init themselves, so calling Term again on an
    // emptied manager must be allowed.
    m_Mgr.Term();
    ClearPostedMessages();
    HostKeys_ClearKeyState();
  }
  // An owned recording button with its command equal to its id.
  RecordingButton* AddButton(int nID, RECT rc, int nFlags = 0) {
    // The command equals the id, so a posted command names the button that sent it. The button is
    // added as owned, so the manager deletes it at Term or on removal.
    RecordingButton* p = new RecordingButton;
    p->Init(nID, rc, nID, 0, nFlags);
    // EXPECT_TRUE only records a failure and lets the test go on. The pointer is returned either
    // way.
    EXPECT_TRUE(m_Mgr.AddControl(p, true));
    return p;
  }
  // Runs updates with no mouse button down until the focus is gone; the
  // number of updates it took.
  int UpdatesUntilFocusClears() {
    // The loop is capped at ten updates, so a focus that never clears gives -1 instead of hanging
    // the test.
    for (int i = 1; i <= 10; i++) {
      m_Mgr.Update();
      if (!m_Mgr.GetFocus()) return i;
    }
    return -1;
  }

  // Declared before m_Mgr, so by member order it is constructed before the manager and destroyed
  // after it.
  FakeClock m_Clock;
  CZepGuiMgr m_Mgr;
};

TEST_F(GuiMgrTest, HoldsAtMostSixtyFourControlsAndWalksEachOnce) {
  std::vector<RecordingButton*> all;
  // The rectangles are disjoint and ten pixels apart. For example, i = 3 covers x 30 to 39, so no
  // hit test is ambiguous.
  for (int i = 0; i < 64; i++) all.push_back(AddButton(100 + i, MakeRect(i * 10, 0, i * 10 + 9, 9)));
  EXPECT_EQ(64, m_Mgr.GetNumControls());

  // This control lives on the stack, so the manager must neither keep it nor mark it owned.
  // Otherwise Term would try to delete it.
  RecordingButton extra;
  extra.Init(999, MakeRect(0, 0, 1, 1), 999, 0, 0);
  EXPECT_FALSE(m_Mgr.AddControl(&extra, true));
  EXPECT_FALSE(extra.IsFlagSet(ZEPGUI_FLAG_OWNED)) << "a refused control is not owned";
  EXPECT_EQ(64, m_Mgr.GetNumControls());
  EXPECT_EQ(nullptr, m_Mgr.GetControlFromID(999));

  int n = 0;
  // The walk visits controls in the order they were added; the EXPECT_EQ against all[n] checks
  // that order.
  for (CZepGuiCtrl* p = m_Mgr.GetFirstControl(); p; p = m_Mgr.GetNextControl()) {
    EXPECT_EQ(all[n], p);
    n++;
  }
  EXPECT_EQ(64, n);
  EXPECT_EQ(nullptr, m_Mgr.GetNextControl()) << "the walk stays at its end";
  // Update returns how many controls answered true from their own Update. RecordingButton answers
  // true unless m_bUpdateAnswer is cleared.
  EXPECT_EQ(64, m_Mgr.Update());
  for (RecordingButton* p : all) EXPECT_EQ(1, p->m_nUpdates);
}

TEST_F(GuiMgrTest, RefusesNullInvalidAndTwiceAddedControls) {
  EXPECT_FALSE(m_Mgr.AddControl(nullptr, true));
  RecordingButton invalid;  // id -1 until Init
  // An uninitialised control is refused even when it is not to be owned.
  EXPECT_FALSE(m_Mgr.AddControl(&invalid, false));
  RecordingButton* p = AddButton(5, MakeRect(0, 0, 9, 9));
  // The same pointer is refused a second time, and the count stays at 1.
  EXPECT_FALSE(m_Mgr.AddControl(p, true)) << "held twice it would be deleted twice";
  EXPECT_EQ(1, m_Mgr.GetNumControls());
}

TEST_F(GuiMgrTest, AddGivesTheWindowToControlsWithoutOneAndEveryoneTheSoundMgr) {
  CZepSoundMgr sounds;
  CZepGuiMgr mgr;
  mgr.Init(FakeWindow(), &sounds);
  int nOther;
  // The address of a local int is used only as a handle value that differs from FakeWindow().
  HWND other = reinterpret_cast<HWND>(&nOther);
  CZepGuiButtonCtrl a, b;
  a.Init(1, MakeRect(0, 0, 9, 9), 1, 0, 0);
  b.Init(2, MakeRect(0, 0, 9, 9), 2, 0, 0);
  b.SetWnd(other);
  ASSERT_TRUE(mgr.AddControl(&a, false));
  ASSERT_TRUE(mgr.AddControl(&b, false));
  // AddControl fills in the window only where the control has none. b keeps the handle it was
  // given.
  EXPECT_EQ(FakeWindow(), a.GetWnd());
  EXPECT_EQ(other, b.GetWnd());
  EXPECT_EQ(&sounds, a.GetSoundMgr());
  EXPECT_EQ(&sounds, b.GetSoundMgr());
  // Neither control is owned, so Term leaves both alive on the stack.
  mgr.Term();
  EXPECT_TRUE(a.IsValid()) << "a control that is not owned outlives Term";
}

TEST_F(GuiMgrTest, TermDeletesOnlyOwnedControls) {
  int nDeleted = 0;
  RecordingButton* owned = AddButton(1, MakeRect(0, 0, 9, 9));
  // Each RecordingButton bumps the counter behind m_pnDeleted when it is destroyed, so nDeleted
  // counts the deletions Term performs.
  owned->m_pnDeleted = &nDeleted;
  RecordingButton kept;
  kept.Init(2, MakeRect(0, 0, 9, 9), 2, 0, 0);
  kept.m_pnDeleted = &nDeleted;
  ASSERT_TRUE(m_Mgr.AddControl(&kept, false));
  EXPECT_FALSE(kept.IsFlagSet(ZEPGUI_FLAG_OWNED));
  m_Mgr.Term();
  EXPECT_EQ(1, nDeleted);
  EXPECT_EQ(0, m_Mgr.GetNumControls());
  // The pointer is detached before kept is destroyed at the end of the scope, so that destruction
  // does not change the counter.
  kept.m_pnDeleted = nullptr;
}

TEST_F(GuiMgrTest, OverlapGoesToTheFirstAddedAndEdgesCount) {
  RecordingButton* first = AddButton(1, MakeRect(10, 10, 50, 50));
  RecordingButton* second = AddButton(2, MakeRect(30, 30, 80, 80));
  // (40,40) lies in both rectangles. The one added first wins.
  EXPECT_EQ(first, m_Mgr.GetControlFromPoint(40, 40));
  EXPECT_EQ(second, m_Mgr.GetControlFromPoint(51, 51));
  // Rectangles include all four edges. Here x 10 is first's left edge and y 50 its bottom edge,
  // while (9,10) is one pixel outside.
  EXPECT_EQ(first, m_Mgr.GetControlFromPoint(10, 50)) << "edges are inside";
  EXPECT_EQ(nullptr, m_Mgr.GetControlFromPoint(9, 10));
  // (80,80) is second's bottom-right corner and still hits it. (81,80) is one pixel past it.
  EXPECT_EQ(second, m_Mgr.GetControlFromPoint(80, 80));
  EXPECT_EQ(nullptr, m_Mgr.GetControlFromPoint(81, 80));

  EXPECT_TRUE(m_Mgr.OnMouseMove(0, 40, 45));
  EXPECT_TRUE(m_Mgr.OnLButtonDown(0, 40, 45));
  // The focus event comes before the button-down event in the log.
  EXPECT_EQ("move focus ldown ", first->Log());
  EXPECT_TRUE(second->m_aEvents.empty());
  EXPECT_EQ(first, m_Mgr.GetFocus());
  // Events arrive in the control's own coordinates.
  EXPECT_EQ(30, first->m_aEvents[0].x);
  EXPECT_EQ(35, first->m_aEvents[0].y);
}

TEST_F(GuiMgrTest, PressOnDisabledOrIgnoringControlTakesTheEventAndLeavesNoFocus) {
  RecordingButton* other = AddButton(1, MakeRect(0, 0, 9, 9));
  RecordingButton* off = AddButton(2, MakeRect(20, 0, 29, 9));
  RecordingButton* frozen = AddButton(3, MakeRect(40, 0, 49, 9), ZEPGUI_FLAG_IGNOREINPUT);
  // DisableControl works by id and answers false for an id that no control has.
  ASSERT_TRUE(m_Mgr.DisableControl(2));
  EXPECT_TRUE(off->IsDisabled());
  EXPECT_FALSE(m_Mgr.DisableControl(77));

  ASSERT_TRUE(m_Mgr.OnLButtonDown(0, 5, 5));
  ASSERT_EQ(other, m_Mgr.GetFocus());
  // A press over a disabled control still counts as handled. It takes the focus away from other
  // but gives the disabled control none, and sends it no events.
  EXPECT_TRUE(m_Mgr.OnLButtonDown(0, 25, 5));
  EXPECT_EQ(nullptr, m_Mgr.GetFocus()) << "the press first cleared the old focus";
  EXPECT_FALSE(other->IsPressed());
  EXPECT_FALSE(off->IsPressed());
  EXPECT_TRUE(off->m_aEvents.empty());
  EXPECT_FALSE(off->IsFlagSet(ZEPGUI_FLAG_FOCUS));

  // A control flagged to ignore input swallows right presses and double clicks without receiving
  // them.
  EXPECT_TRUE(m_Mgr.OnRButtonDown(0, 45, 5));
  EXPECT_TRUE(m_Mgr.OnLButtonDblClick(0, 45, 5));
  EXPECT_EQ(nullptr, m_Mgr.GetFocus());
  EXPECT_TRUE(frozen->m_aEvents.empty());

  // Only a press over no control at all answers false.
  EXPECT_FALSE(m_Mgr.OnLButtonDown(0, 100, 100)) << "nothing under the point";
  ASSERT_TRUE(m_Mgr.EnableControl(2));
  // After EnableControl, the same press gives focus, sets the focus flag and shows the pressed
  // look.
  EXPECT_TRUE(m_Mgr.OnLButtonDown(0, 25, 5));
  EXPECT_EQ(off, m_Mgr.GetFocus());
  EXPECT_TRUE(off->IsFlagSet(ZEPGUI_FLAG_FOCUS));
  EXPECT_TRUE(off->IsPressed());
}

TEST_F(GuiMgrTest, PressMoveOffReleasePostsNothingAndLooksUnpressed) {
  RecordingButton* b = AddButton(40001, MakeRect(100, 100, 199, 139));
  EXPECT_TRUE(m_Mgr.OnLButtonDown(MK_LBUTTON, 150, 120));
  EXPECT_TRUE(b->IsPressed());
  // Dragging away with the button held sends b no events; the log check below confirms it.
  m_Mgr.OnMouseMove(MK_LBUTTON, 300, 300);
  // A release off the focused control answers false. It clears the focus and the pressed look,
  // posts no command and plays no sound.
  EXPECT_FALSE(m_Mgr.OnLButtonUp(0, 300, 300));
  EXPECT_FALSE(b->IsPressed());
  EXPECT_TRUE(b->IsDirty()) << "redrawn unpressed";
  EXPECT_EQ(nullptr, m_Mgr.GetFocus());
  EXPECT_FALSE(b->IsFlagSet(ZEPGUI_FLAG_FOCUS));
  // After the press, the only logged event is the loss of focus.
  EXPECT_EQ("ldown unfocus ", b->Log().substr(b->Log().find("ldown")));
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_TRUE(b->m_aSounds.empty());
  EXPECT_FALSE(m_Mgr.OnLButtonUp(0, 150, 120)) << "no focus any more";
}

TEST_F(GuiMgrTest, PressAndReleasePostOneCommandAndTheFocusClearsOnTheFourthIdleUpdate) {
  CZepGuiButtonCtrl* b = new CZepGuiButtonCtrl;
  // The control id 7 and the command 40123 differ, which shows that the posted message carries the
  // command, not the id.
  b->Init(7, MakeRect(100, 100, 199, 139), 40123, 0, 0);
  ASSERT_TRUE(m_Mgr.AddControl(b, true));
  EXPECT_TRUE(m_Mgr.OnLButtonDown(MK_LBUTTON, 150, 120));
  EXPECT_TRUE(m_Mgr.OnLButtonUp(0, 151, 121));
  int nOthers = 0;
  std::vector<int> ids = TakeCommands(&nOthers);
  ASSERT_EQ(1u, ids.size());
  EXPECT_EQ(40123, ids[0]);
  EXPECT_EQ(0, nOthers);
  EXPECT_FALSE(b->IsPressed());
  // The release posts the command but keeps the focus. Only the idle time-out removes it.
  EXPECT_EQ(b, m_Mgr.GetFocus()) << "the focus stays after the release";

  // Held button: the time-out does not run.
  HostKeys_SetMouseButtonState(SDL_BUTTON_LEFT, true);
  // While a mouse button is held, each Update holds the shared counter at 0, so the focus cannot
  // time out.
  for (int i = 0; i < 6; i++) m_Mgr.Update();
  EXPECT_EQ(b, m_Mgr.GetFocus());
  HostKeys_SetMouseButtonState(SDL_BUTTON_LEFT, false);

  // From 0, idle updates take the counter to 1, 2 and 3 with the focus kept. The fourth update
  // takes it to 4, above 3, and clears the focus.
  for (int i = 0; i < 3; i++) {
    m_Mgr.Update();
    EXPECT_TRUE(b->IsFlagSet(ZEPGUI_FLAG_FOCUS)) << "update " << i + 1;
  }
  m_Mgr.Update();
  EXPECT_EQ(nullptr, m_Mgr.GetFocus());
  EXPECT_FALSE(b->IsFlagSet(ZEPGUI_FLAG_FOCUS));
  EXPECT_TRUE(TakeCommands().empty()) << "losing the focus posts nothing";
}

// A knob pressed and taken far off its slider in one move (past an end of
// its track, off its line, over another control) stands at that end; let
// go out there, the drag ends with its release command. Each track: a
// horizontal one, the same reversed, a vertical one.
TEST_F(GuiMgrTest, ASliderBeingDraggedFollowsThePointerFarOffItAndIsReleasedThere) {
  // Each case gives the track's two end points, a far pointer position and the value expected
  // there.
  struct Case {
    const char* sName;
    int x1, y1, x2, y2;
    POINT ptFar;
    int nValue;
  };
  // On the reversed track the maximum lies at x 100, so a pointer left of the track gives 100. On
  // the vertical track the maximum is at y 199. A pointer at y -50 gives 0 even though its x lies
  // on the line.
  const Case kCases[] = {{"left past the minimum", 100, 50, 199, 50, {-400, 300}, 0},
                         {"right past the maximum", 100, 50, 199, 50, {900, 300}, 100},
                         {"reversed, left past the maximum", 199, 50, 100, 50, {20, 90}, 100},
                         {"vertical, down past the maximum", 150, 100, 150, 199, {600, 700}, 100},
                         {"vertical, up past the minimum", 150, 100, 150, 199, {150, -50}, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sName);
    // Term deletes the previous case's owned slider and button, and Init gives a fresh manager.
    m_Mgr.Term();
    m_Mgr.Init(FakeWindow(), nullptr);
    CZepGuiSliderCtrl* pSlider = new CZepGuiSliderCtrl;
    // The rectangle pads the track by 5 pixels along it and 10 across it. The horizontal track
    // gives 95,40,204,60.
    const RECT rc = MakeRect(std::min(c.x1, c.x2) - 5, std::min(c.y1, c.y2) - 10, std::max(c.x1, c.x2) + 5,
                             std::max(c.y1, c.y2) + 10);
    // The three commands are 42001, 42002 and 42003, with a range of 0 to 100 and a starting value
    // of 50.
    ASSERT_TRUE(pSlider->Init(1, rc, 42001, 42002, 42003, c.x1, c.y1, c.x2, c.y2, 0, 100, 50, 10, 20, nullptr, 0, 0));
    ASSERT_TRUE(m_Mgr.AddControl(pSlider, true));
    // This wide hover button spans y 260 to 400, so some far points land on it. It must still not
    // hilite while the knob holds the pointer.
    RecordingButton* pOther = AddButton(2, MakeRect(0, 260, 1023, 400), ZEPGUI_FLAG_HILITEONHOVER);
    const int x = pSlider->GetThumbX(), y = pSlider->GetThumbY();
    // Messages posted while the controls were being set up are dropped, so only the drag's
    // commands are checked.
    ClearPostedMessages();
    ASSERT_TRUE(m_Mgr.OnLButtonDown(MK_LBUTTON, x, y));
    EXPECT_TRUE(m_Mgr.OnMouseMove(MK_LBUTTON, c.ptFar.x, c.ptFar.y));
    EXPECT_EQ(c.nValue, pSlider->GetVal());
    EXPECT_FALSE(pOther->IsHilited()) << "the knob holds the pointer";
    EXPECT_TRUE(m_Mgr.OnLButtonUp(0, c.ptFar.x + 3, c.ptFar.y + 3));
    EXPECT_FALSE(pSlider->IsDragging());
    // The release posts all three commands, in the order they were given to Init.
    EXPECT_EQ((std::vector<int>{42001, 42002, 42003}), TakeCommands());
    // After the release the pointer is free again.
    EXPECT_FALSE(m_Mgr.OnMouseMove(0, c.ptFar.x + 500, c.ptFar.y + 500));
    EXPECT_EQ(c.nValue, pSlider->GetVal());
  }
}

TEST_F(GuiMgrTest, ARightButtonHeldAlsoStopsTheTimeOutAndAPressInBetweenRestartsIt) {
  AddButton(1, MakeRect(0, 0, 9, 9));
  // The flags passed here do not matter. Whether a button is held is read from the host key state.
  m_Mgr.OnLButtonDown(0, 5, 5);
  // These two idle updates take the shared counter to 1 and then 2.
  m_Mgr.Update();
  m_Mgr.Update();
  HostKeys_SetMouseButtonState(SDL_BUTTON_RIGHT, true);
  m_Mgr.Update();  // counter back to 0
  HostKeys_SetMouseButtonState(SDL_BUTTON_RIGHT, false);
  // With the counter reset to 0, four idle updates are needed again, as in the plain time-out
  // test.
  EXPECT_EQ(4, UpdatesUntilFocusClears());
}

TEST_F(GuiMgrTest, TheTimeOutCounterIsSharedByAllManagers) {
  // Each Update of either manager advances the same counter. Each manager clears only its own
  // focus, and only once it sees the counter above 3.
  CZepGuiMgr second;
  second.Init(FakeWindow(), nullptr);
  AddButton(1, MakeRect(0, 0, 9, 9));
  CZepGuiButtonCtrl* b = new CZepGuiButtonCtrl;
  b->Init(2, MakeRect(0, 0, 9, 9), 2, 0, 0);
  ASSERT_TRUE(second.AddControl(b, true));
  m_Mgr.OnLButtonDown(0, 5, 5);
  second.OnLButtonDown(0, 5, 5);
  m_Mgr.Update();   // 1
  second.Update();  // 2
  m_Mgr.Update();   // 3
  EXPECT_NE(nullptr, m_Mgr.GetFocus());
  second.Update();  // 4: the second manager's focus goes
  EXPECT_EQ(nullptr, second.GetFocus());
  EXPECT_NE(nullptr, m_Mgr.GetFocus());
  m_Mgr.Update();  // 5, still above 3
  EXPECT_EQ(nullptr, m_Mgr.GetFocus());
}

TEST_F(GuiMgrTest, ReleaseUnhilitesTheHoverControlUnlessItKeepsTheHilite) {
  RecordingButton* plain = AddButton(1, MakeRect(0, 0, 49, 49), ZEPGUI_FLAG_HILITEONHOVER);
  RecordingButton* keeps =
      AddButton(2, MakeRect(100, 0, 149, 49), ZEPGUI_FLAG_HILITEONHOVER | ZEPGUI_FLAG_KEEPHILITE);

  EXPECT_TRUE(m_Mgr.OnMouseMove(0, 10, 10));
  EXPECT_TRUE(plain->IsHilited());
  EXPECT_EQ(plain, m_Mgr.GetHoverControl());
  m_Mgr.OnLButtonDown(0, 10, 10);
  // Without KEEPHILITE, a left release unhilites the hovered control and forgets it as the hover
  // control.
  EXPECT_TRUE(m_Mgr.OnLButtonUp(0, 10, 10));
  EXPECT_FALSE(plain->IsHilited());
  EXPECT_EQ(nullptr, m_Mgr.GetHoverControl());

  EXPECT_TRUE(m_Mgr.OnMouseMove(0, 110, 10));
  m_Mgr.OnLButtonDown(0, 110, 10);
  EXPECT_TRUE(m_Mgr.OnLButtonUp(0, 110, 10));
  // With KEEPHILITE, the hilite and the hover reference both survive the release.
  EXPECT_TRUE(keeps->IsHilited());
  EXPECT_EQ(keeps, m_Mgr.GetHoverControl());

  // The right button never touches the hilite.
  m_Mgr.OnMouseMove(0, 10, 10);
  m_Mgr.OnRButtonDown(0, 10, 10);
  EXPECT_TRUE(m_Mgr.OnRButtonUp(0, 10, 10));
  EXPECT_TRUE(plain->IsHilited());
  // Only the first ten characters after "rdown" are compared, which shows that rdown is followed
  // directly by rup.
  EXPECT_EQ("rdown rup ", plain->Log().substr(plain->Log().find("rdown")).substr(0, 10));
}

TEST_F(GuiMgrTest, ReleaseOverADisabledFocusKeepsTheFocusAndPostsNothing) {
  RecordingButton* b = AddButton(40001, MakeRect(0, 0, 49, 49));
  m_Mgr.OnLButtonDown(0, 10, 10);
  // The control is disabled between press and release.
  b->SetDisabled();
  // The release is still handled, but a disabled focus posts no command and keeps the focus.
  EXPECT_TRUE(m_Mgr.OnLButtonUp(0, 10, 10));
  EXPECT_EQ(b, m_Mgr.GetFocus());
  EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(GuiMgrTest, HoverPlaysTheSoundOnceOnEnteringAndClearsWhenThePointerLeaves) {
  RecordingButton* a = AddButton(1, MakeRect(0, 0, 49, 49), ZEPGUI_FLAG_HILITEONHOVER);
  RecordingButton* b = AddButton(2, MakeRect(100, 0, 149, 49), ZEPGUI_FLAG_HILITEONHOVER);
  RecordingButton* quiet = AddButton(3, MakeRect(200, 0, 249, 49));
  RecordingButton* off = AddButton(4, MakeRect(300, 0, 349, 49), ZEPGUI_FLAG_HILITEONHOVER);
  off->SetDisabled();

  m_Mgr.OnMouseMove(0, 10, 10);
  // A second move inside the same control plays no second hover sound.
  m_Mgr.OnMouseMove(0, 20, 20);
  EXPECT_EQ(std::vector<int>{ZEPGUI_SOUND_HOVER}, a->m_aSounds);
  // The mouse control is whatever lies under the pointer. The hover control is set only for
  // controls with hover hilite.
  EXPECT_EQ(a, m_Mgr.GetMouseControl());

  // Moving straight from a to b unhilites a and hilites b. The move also plays one hover sound for
  // b.
  m_Mgr.OnMouseMove(0, 110, 10);
  EXPECT_FALSE(a->IsHilited());
  EXPECT_TRUE(b->IsHilited());
  EXPECT_EQ(b, m_Mgr.GetHoverControl());
  EXPECT_EQ(1u, b->m_aSounds.size());

  // A control without hover hilite takes the move but does not hover.
  EXPECT_TRUE(m_Mgr.OnMouseMove(0, 210, 10));
  EXPECT_FALSE(b->IsHilited());
  EXPECT_EQ(nullptr, m_Mgr.GetHoverControl());
  EXPECT_EQ(quiet, m_Mgr.GetMouseControl());
  EXPECT_TRUE(quiet->m_aSounds.empty());

  // A disabled control still answers true for the move, but gets no events and no hilite.
  EXPECT_TRUE(m_Mgr.OnMouseMove(0, 310, 10)) << "a disabled control takes the move";
  EXPECT_TRUE(off->m_aEvents.empty());
  EXPECT_FALSE(off->IsHilited());

  // A move over empty space answers false and clears the mouse control.
  EXPECT_FALSE(m_Mgr.OnMouseMove(0, 500, 500));
  EXPECT_EQ(nullptr, m_Mgr.GetMouseControl());
}

TEST_F(GuiMgrTest, MoveOverAnIgnoringControlChangesNothing) {
  RecordingButton* a = AddButton(1, MakeRect(0, 0, 49, 49), ZEPGUI_FLAG_HILITEONHOVER);
  // A move over a control that ignores input answers true. The mouse and hover references stay on
  // a.
  RecordingButton* frozen = AddButton(2, MakeRect(100, 0, 149, 49), ZEPGUI_FLAG_IGNOREINPUT | 128);
  m_Mgr.OnMouseMove(0, 10, 10);
  EXPECT_TRUE(m_Mgr.OnMouseMove(0, 110, 10));
  EXPECT_EQ(a, m_Mgr.GetMouseControl());
  EXPECT_EQ(a, m_Mgr.GetHoverControl());
  EXPECT_TRUE(a->IsHilited()) << "the hover stays as it was";
  EXPECT_TRUE(frozen->m_aEvents.empty());
}

TEST_F(GuiMgrTest, FlaggedControlsAreRemovedThirtyOneAnUpdate) {
  int nDeleted = 0;
  for (int i = 0; i < 40; i++) {
    RecordingButton* p = AddButton(i + 1, MakeRect(0, 0, 9, 9));
    p->m_pnDeleted = &nDeleted;
    // Each flagged control is removed by a later Update rather than at once.
    p->SetFlag(ZEPGUI_FLAG_REMOVE);
  }
  RecordingButton* stays = AddButton(99, MakeRect(0, 0, 9, 9));
  // This Update still counts all 41 controls, then removes at most 31 flagged ones. Of the 40
  // flagged, 9 plus the unflagged one remain, which makes 10.
  EXPECT_EQ(41, m_Mgr.Update());
  EXPECT_EQ(31, nDeleted);
  EXPECT_EQ(10, m_Mgr.GetNumControls());
  // Ids 1 to 31 went first, so the walk now starts at id 32.
  EXPECT_EQ(32, m_Mgr.GetFirstControl()->GetID()) << "removed in the order added";
  // The next Update removes the last nine flagged controls, bringing the deletions to 40.
  m_Mgr.Update();
  EXPECT_EQ(40, nDeleted);
  EXPECT_EQ(1, m_Mgr.GetNumControls());
  EXPECT_EQ(stays, m_Mgr.GetFirstControl());
}

TEST_F(GuiMgrTest, RemovingForgetsTheReferencesWithoutChangingFocus) {
  RecordingButton* a = AddButton(1, MakeRect(0, 0, 49, 49), ZEPGUI_FLAG_HILITEONHOVER);
  RecordingButton* b = AddButton(2, MakeRect(100, 0, 149, 49));
  RecordingButton* c = AddButton(3, MakeRect(200, 0, 249, 49));
  m_Mgr.OnMouseMove(0, 10, 10);
  m_Mgr.OnLButtonDown(0, 10, 10);
  ASSERT_EQ(a, m_Mgr.GetFocus());
  ASSERT_EQ(a, m_Mgr.GetHoverControl());
  ASSERT_EQ(a, m_Mgr.GetMouseControl());
  size_t nEvents = a->m_aEvents.size();

  RecordingButton kept;
  kept.Init(9, MakeRect(0, 0, 1, 1), 9, 0, 0);
  // RemoveControl answers false for a control it does not hold, for null and for an unknown id.
  EXPECT_FALSE(m_Mgr.RemoveControl(&kept));
  EXPECT_FALSE(m_Mgr.RemoveControl(nullptr));
  EXPECT_FALSE(m_Mgr.RemoveControl(77));

  a->m_pnDeleted = nullptr;
  // With the owned flag cleared, removal does not delete a. The test deletes it itself at the end.
  a->ClearFlag(ZEPGUI_FLAG_OWNED);  // keep it alive to look at
  // Removal clears the focus, hover and mouse references to a directly, without sending a any
  // focus event.
  EXPECT_TRUE(m_Mgr.RemoveControl(1));
  EXPECT_EQ(nEvents, a->m_aEvents.size()) << "no ChangeFocus on removal";
  EXPECT_EQ(nullptr, m_Mgr.GetFocus());
  EXPECT_EQ(nullptr, m_Mgr.GetHoverControl());
  EXPECT_EQ(nullptr, m_Mgr.GetMouseControl());
  EXPECT_EQ(2, m_Mgr.GetNumControls());
  EXPECT_EQ(b, m_Mgr.GetFirstControl());
  EXPECT_EQ(c, m_Mgr.GetNextControl());
  EXPECT_EQ(nullptr, m_Mgr.GetNextControl());

  // Nothing left to save: the saved ids are 0, and a restore leaves the
  // references as they are then.
  m_Mgr.SaveControlInfo();
  m_Mgr.SetFocus(c);
  m_Mgr.SetHoverControl(c);
  m_Mgr.SetMouseControl(b);
  // A saved id of 0 restores nothing, so the references set just before the restore stay.
  m_Mgr.RestoreControlInfo();
  EXPECT_EQ(c, m_Mgr.GetFocus());
  EXPECT_EQ(c, m_Mgr.GetHoverControl());
  EXPECT_EQ(b, m_Mgr.GetMouseControl());

  m_Mgr.SetHoverControl(b);
  // b has id 2, so this time the hover reference is saved and can be restored.
  m_Mgr.SaveControlInfo();
  m_Mgr.SetHoverControl(nullptr);
  m_Mgr.RestoreControlInfo();
  EXPECT_EQ(b, m_Mgr.GetHoverControl());
  delete a;
}

TEST_F(GuiMgrTest, RestoreFindsRebuiltControlsByIdWithoutHilitingThem) {
  // A real control may have id 0, but 0 is also the saved value for no reference.
  AddButton(0, MakeRect(0, 0, 49, 49));  // id 0
  AddButton(5, MakeRect(100, 0, 149, 49), ZEPGUI_FLAG_HILITEONHOVER);
  m_Mgr.OnLButtonDown(0, 10, 10);  // focus: id 0
  m_Mgr.OnMouseMove(0, 110, 10);   // hover and mouse: id 5
  m_Mgr.SaveControlInfo();

  // The screen rebuilds both buttons.
  m_Mgr.RemoveControl(5);
  m_Mgr.RemoveControl(0);
  EXPECT_EQ(nullptr, m_Mgr.GetFocus());
  RecordingButton* again0 = AddButton(0, MakeRect(0, 0, 49, 49));
  RecordingButton* again5 = AddButton(5, MakeRect(100, 0, 149, 49), ZEPGUI_FLAG_HILITEONHOVER);
  again5->ClearDirty();
  // The restore looks the saved ids up among the controls held now, so it finds the rebuilt
  // buttons.
  m_Mgr.RestoreControlInfo();
  EXPECT_EQ(again5, m_Mgr.GetHoverControl());
  EXPECT_EQ(again5, m_Mgr.GetMouseControl());
  // The hover is restored as a reference only. The rebuilt button is neither hilited nor made
  // dirty.
  EXPECT_FALSE(again5->IsHilited());
  EXPECT_FALSE(again5->IsDirty());
  // The focus was saved as id 0, which counts as none, so the rebuilt button with id 0 gets no
  // focus.
  EXPECT_EQ(nullptr, m_Mgr.GetFocus()) << "a focus of id 0 is not restored";
  EXPECT_FALSE(again0->IsFlagSet(ZEPGUI_FLAG_FOCUS));

  // The saved ids were used up.
  m_Mgr.SetHoverControl(nullptr);
  // A restore uses up the saved ids. A second restore changes nothing.
  m_Mgr.RestoreControlInfo();
  EXPECT_EQ(nullptr, m_Mgr.GetHoverControl());
}

TEST_F(GuiMgrTest, SetFocusRefusesDisabledControlsAndMovesTheFlag) {
  RecordingButton* a = AddButton(1, MakeRect(0, 0, 9, 9));
  RecordingButton* b = AddButton(2, MakeRect(20, 0, 29, 9));
  m_Mgr.SetFocus(a);
  EXPECT_TRUE(a->IsFlagSet(ZEPGUI_FLAG_FOCUS));
  b->SetDisabled();
  // SetFocus ignores a disabled control and leaves the old focus in place.
  m_Mgr.SetFocus(b);
  EXPECT_EQ(a, m_Mgr.GetFocus());
  b->ClearDisabled();
  // Moving the focus clears the flag on the old control and sets it on the new one.
  m_Mgr.SetFocus(b);
  EXPECT_FALSE(a->IsFlagSet(ZEPGUI_FLAG_FOCUS));
  EXPECT_TRUE(b->IsFlagSet(ZEPGUI_FLAG_FOCUS));
  size_t n = b->m_aEvents.size();
  // Setting the control that already has the focus sends it no further events.
  m_Mgr.SetFocus(b);
  EXPECT_EQ(n, b->m_aEvents.size()) << "the same focus again changes nothing";
}

TEST_F(GuiMgrTest, DrawDrawsDirtyControlsOnlyOrAllWhenForced) {
  RecordingButton* a = AddButton(1, MakeRect(0, 0, 9, 9));
  RecordingButton* b = AddButton(2, MakeRect(20, 0, 29, 9));
  // Draw returns the number of controls drawn and leaves each drawn control clean.
  EXPECT_EQ(2, m_Mgr.Draw(false)) << "new controls are dirty";
  EXPECT_FALSE(a->IsDirty());
  EXPECT_EQ(0, m_Mgr.Draw(false));
  // Hiliting makes b dirty again, so only b is drawn.
  b->SetHilited();
  EXPECT_EQ(1, m_Mgr.Draw(false));
  EXPECT_EQ(1, a->m_nDraws);
  EXPECT_EQ(2, b->m_nDraws);
  // A forced draw draws every control, dirty or not.
  EXPECT_EQ(2, m_Mgr.Draw(true));
  EXPECT_EQ(2, a->m_nDraws);
}

TEST_F(GuiMgrTest, UpdateCountsTheControlsThatAnswerTrue) {
  RecordingButton* a = AddButton(1, MakeRect(0, 0, 9, 9));
  AddButton(2, MakeRect(20, 0, 29, 9));
  // Only controls whose Update answers true are counted; the other button still answers true.
  a->m_bUpdateAnswer = false;
  EXPECT_EQ(1, m_Mgr.Update());
}

TEST_F(GuiMgrTest, InitResetsTheButtonCodesAndTerminatesFirst) {
  int nDeleted = 0;
  AddButton(1, MakeRect(0, 0, 9, 9))->m_pnDeleted = &nDeleted;
  // These statics are changed to values that Init must overwrite.
  CZepGuiMgr::s_vkLeftButton = 7;
  CZepGuiMgr::s_vkRightButton = 8;
  // Init first terminates, which deletes the owned button, and then sets the left and right codes
  // back to 1 and 2.
  EXPECT_TRUE(m_Mgr.Init(FakeWindow(), nullptr));
  EXPECT_EQ(1, nDeleted);
  EXPECT_EQ(1, CZepGuiMgr::GetVkLeftButton());
  EXPECT_EQ(2, CZepGuiMgr::s_vkRightButton);
}

}  // namespace
