// The options box of the real game on its window, opened from the title with
// a click and worked with the mouse: a volume knob dragged along its track
// leaves nothing of itself behind where it passed, the two check boxes stand
// apart, and clearing the records keeps the volume the player has just set
// and heard. And on the options box and every other frame a box is drawn
// in, the buttons stand on the panel inside the frame, clear of its
// bottom rail. Played with the X server's own pointer, a knob dragged
// past either end of its track, quickly or slowly, takes that end's value.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/OptionsState.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/Profile.h"
#include "tests/game/WindowPlayer.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::WindowShot Shot;
using gwtest::GameWindow;

// Wired as the program wires itself: the game manager's question about the
// records goes through the program's links.
class OptionsWindowTest : public gwtest::WiredGameWindowTest {
 protected:
  COptionsState* OpenOptions() {
    gwtest::InjectMouseMove(GameWindow(), 440, 737, 0, 0);
    gwtest::InjectClick(GameWindow(), 440, 737);
    for (int i = 0; i < 8 && g_StateMgr.GetCurStateID() != GAMESTATE_OPTIONS; i++) Frame();
    for (int i = 0; i < 3; i++) Frame();
    return dynamic_cast<COptionsState*>(g_StateMgr.GetCurState());
  }
  void Key(SDL_Scancode code) {
    gwtest::InjectKey(GameWindow(), code, true);
    gwtest::InjectKey(GameWindow(), code, false);
    for (int i = 0; i < 4; i++) Frame();
  }
  // Presses the knob, moves it in steps of dx to x, and lets go.
  void Drag(CMessageBoxSliderCtrl* pSlider, int x, int dx) {
    int cx = pSlider->GetThumbX();
    const int cy = pSlider->GetThumbY();
    gwtest::InjectMouseMove(GameWindow(), cx, cy, 0, 0);
    Frame();
    gwtest::InjectMouseButton(GameWindow(), cx, cy, SDL_BUTTON_LEFT, true);
    Frame();
    while (cx != x) {
      const int nx = dx < 0 ? std::max(x, cx + dx) : std::min(x, cx + dx);
      gwtest::InjectMouseMove(GameWindow(), nx, cy, nx - cx, 0);
      cx = nx;
      Frame();
    }
    gwtest::InjectMouseButton(GameWindow(), cx, cy, SDL_BUTTON_LEFT, false);
    Frame();
    Frame();
  }
};

TEST_F(OptionsWindowTest, ADraggedKnobLeavesNothingBehindAndTheChecksStandApart) {
  ASSERT_NO_FATAL_FAILURE(StartOnTitle());
  COptionsState* pBox = OpenOptions();
  ASSERT_NE(nullptr, pBox);
  CMessageBoxSliderCtrl* pEffects = pBox->GetEffectsSlider();
  ASSERT_NE(nullptr, pEffects);
  const RECT rc = pEffects->GetRect();
  const Shot opened = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(opened, "options_opened");

  // From the right end of the track to a third of it, in steps.
  const RECT rcRange = pEffects->GetRect();
  const int x = rcRange.left + (rcRange.right - rcRange.left) / 3;
  Drag(pEffects, x, -9);
  const int nValue = pEffects->GetVal();
  EXPECT_LT(nValue, 60);
  EXPECT_EQ(nValue, g_pTrov->GetSoundMgr()->GetMasterVolume()) << "heard at once";
  const Shot dragged = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(dragged, "options_dragged");
  EXPECT_GT(gwtest::Changed(opened, dragged, rc.left, rc.top, rc.right, rc.bottom), 50) << "the knob moved";

  // OK keeps the volume; the box opened again draws the knob there afresh.
  Key(SDL_SCANCODE_RETURN);
  ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  pBox = OpenOptions();
  ASSERT_NE(nullptr, pBox);
  ASSERT_EQ(nValue, pBox->GetEffectsSlider()->GetVal());
  const Shot fresh = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(fresh, "options_fresh");
  // Away from the knob (drawn afresh from the value, a pixel or two off the
  // pointer's place), the track after the drag is the track drawn afresh:
  // no knob left where it passed.
  const int kx = pBox->GetEffectsSlider()->GetThumbX();
  EXPECT_LT(gwtest::Changed(fresh, dragged, rc.left, rc.top, kx - 22, rc.bottom) +
                gwtest::Changed(fresh, dragged, kx + 22, rc.top, rc.right, rc.bottom),
            20);

  // The two check boxes: the pictures drawn at their centres do not touch.
  CImageSet* pChecks = g_pTrov->GetImageMgr()->GetImageSet("GAME_CHECKBOXES");
  ASSERT_NE(nullptr, pChecks);
  ASSERT_NE(nullptr, pChecks->GetImage(1));
  const int h = pChecks->GetImage(1)->GetHeight();
  CZepGuiCtrl* pFull = pBox->GetGuiMgr().GetControlFromID(2);
  ASSERT_NE(nullptr, pFull);
  ASSERT_NE(nullptr, pBox->GetOnlineScoresCheck());
  const int fy = pFull->GetCenterY(), oy = pBox->GetOnlineScoresCheck()->GetCenterY();
  EXPECT_GE(std::abs(oy - fy), h + 2) << "check circles " << h << " px high, centres " << fy << " and " << oy;
  Key(SDL_SCANCODE_ESCAPE);
}

TEST_F(OptionsWindowTest, ClearingTheRecordsKeepsTheVolumesHeard) {
  ASSERT_NO_FATAL_FAILURE(StartOnTitle());
  COptionsState* pBox = OpenOptions();
  ASSERT_NE(nullptr, pBox);
  ASSERT_EQ(100, g_pTrov->GetSoundMgr()->GetMasterVolume());
  CMessageBoxSliderCtrl* pEffects = pBox->GetEffectsSlider();
  ASSERT_NE(nullptr, pEffects);
  const RECT rcRange = pEffects->GetRect();
  Drag(pEffects, rcRange.left + (rcRange.right - rcRange.left) / 2, -20);
  const int nHeard = g_pTrov->GetSoundMgr()->GetMasterVolume();
  ASSERT_LT(nHeard, 80);

  // The Clear Records button, clicked: the box closes, the game asks.
  CZepGuiCtrl* pClear = pBox->GetGuiMgr().GetControlFromID(99);
  ASSERT_NE(nullptr, pClear);
  const int cx = pClear->GetCenterX(), cy = pClear->GetCenterY();
  gwtest::InjectMouseMove(GameWindow(), cx, cy, 0, 0);
  Frame();
  gwtest::InjectClick(GameWindow(), cx, cy);
  for (int i = 0; i < 8 && g_StateMgr.GetCurStateID() == GAMESTATE_OPTIONS; i++) Frame();
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ((DWORD)GAMESTATE_MESSAGEBOX, g_StateMgr.GetCurStateID()) << "the question about the records";
  EXPECT_EQ(nHeard, g_pTrov->GetSoundMgr()->GetMasterVolume()) << "the volume heard stays";
  Key(SDL_SCANCODE_N);
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  EXPECT_EQ(nHeard, g_pTrov->GetSoundMgr()->GetMasterVolume());
}

// The frame's wood near its foot, and a button's orange face.
bool IsRailWood(const gwtest::Rgb& p) {
  return std::abs(p[0] - 181) < 30 && std::abs(p[1] - 131) < 30 && std::abs(p[2] - 79) < 30;
}
bool IsFace(const gwtest::Rgb& p) { return p[0] > 215 && p[1] > 140 && p[1] < 220 && p[2] < 130; }

struct BoxCase {
  const char* sName;
  int nFrame;  // the frame of the generic box; 0 for the options box
};

// Every frame of the box pictures that carries a row of buttons: the
// options box as the title opens it, and the generic box drawn in each of
// the other frames with OK and Cancel. On the shot the frame's bottom rail
// is found beside the buttons (the wood rows above the frame's foot); no
// button's face reaches into those rows, and each face shows whole above.
TEST_F(OptionsWindowTest, EveryBoxsButtonsStandOnItsPanelClearOfTheFrame) {
  ASSERT_NO_FATAL_FAILURE(StartOnTitle());
  const BoxCase kCases[] = {{"options", 0}, {"generic", 1}, {"check", 9},  {"nocomm", 12}, {"name", 34},
                            {"quit", 36},   {"email", 7},   {"nonet", 10}, {"friend", 29}};
  for (const BoxCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    if (c.nFrame == 0) {
      ASSERT_NE(nullptr, OpenOptions());
    } else {
      CMessageBoxState::m_nBoxID = c.nFrame;
      CMessageBoxState::Do(4242, "Gablewood", "Words", MBCMD_OK, MBCMD_CANCEL, 0, 0, false, 16, false);
      for (int i = 0; i < 8 && g_StateMgr.GetCurStateID() != GAMESTATE_MESSAGEBOX; i++) Frame();
    }
    for (int i = 0; i < 4; i++) Frame();
    CMessageBoxState* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
    ASSERT_NE(nullptr, pBox);
    const Shot shot = gwtest::CaptureWindow(GameWindow());
    gwtest::KeepShot(shot, (std::string("box-") + c.sName).c_str());
    const RECT rc = pBox->GetBoxRect();
    const int x = rc.left + 60;
    int y = rc.bottom - 13;
    for (int k = 0; k < 4 && !IsRailWood(shot.At(x, y)); k++) y--;
    const int yRailBottom = y;
    while (y > rc.top && IsRailWood(shot.At(x, y))) y--;
    const int yRailTop = y + 1;
    ASSERT_GE(yRailBottom - yRailTop, 4) << "the frame's bottom rail beside the buttons";
    int nButtons = 0;
    CZepGuiMgr& gui = pBox->GetGuiMgr();
    for (CZepGuiCtrl* pCtrl = gui.GetFirstControl(); pCtrl; pCtrl = gui.GetNextControl()) {
      CZepGuiButtonCtrl* pButton = dynamic_cast<CZepGuiButtonCtrl*>(pCtrl);
      const int nCommand = pButton ? pButton->GetCommand() : 0;
      if (nCommand != MBCMD_OK && nCommand != MBCMD_CANCEL) continue;
      nButtons++;
      const RECT& b = pCtrl->GetRect();
      int nOnRail = 0, nFace = 0;
      for (int bx = b.left; bx < b.right; bx++) {
        for (int by = yRailTop; by <= yRailBottom; by++) nOnRail += IsFace(shot.At(bx, by)) ? 1 : 0;
        for (int by = b.top; by < yRailTop; by++) nFace += IsFace(shot.At(bx, by)) ? 1 : 0;
      }
      EXPECT_EQ(0, nOnRail) << "command " << nCommand << " on the frame's rail (rows " << yRailTop << "-" << yRailBottom
                            << ")";
      EXPECT_GT(nFace, 1500) << "command " << nCommand << " shows its face";
    }
    EXPECT_EQ(2, nButtons);
    Key(SDL_SCANCODE_ESCAPE);
    for (int i = 0; i < 20 && g_StateMgr.GetCurStateID() != GAMESTATE_TITLE; i++) Frame();
    ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  }
}

// The options box played with the X server's own pointer: a knob pressed
// and dragged past an end of its track, quickly (the pointer leaps there in
// one move, far past the slider) or slowly (a few pixels a frame, drifting
// off the track's line), and let go out there: the knob is drawn at that
// end, the volume is that end's, and so is the volume the game keeps.
class OptionsPointerWindowTest : public gwtest::PlayerWindowTest {
 protected:
  COptionsState* OpenOptions() {
    Click(440, 737);
    FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_OPTIONS; }, 40);
    Frames(150);
    return dynamic_cast<COptionsState*>(g_StateMgr.GetCurState());
  }
};

struct DragCase {
  const char* sName;
  bool bMusic;  // the music knob, else the effects knob
  int nDir;     // -1 past the left end, +1 past the right end
  int nStep;    // pixels a move; 0: one leap
};

// Where the knob is drawn on the track's row: the middle of its orange
// face; -1 when none shows.
int KnobX(const Shot& shot, int l, int r, int y) {
  int nSum = 0, n = 0;
  for (int yy = y - 4; yy <= y + 4; yy++)
    for (int x = l; x < r; x++) {
      const gwtest::Rgb c = shot.At(x, yy);
      if (c[0] > 230 && c[1] > 165 && c[1] < 215 && c[2] > 60 && c[2] < 130) {
        nSum += x;
        n++;
      }
    }
  return n > 20 ? nSum / n : -1;
}

TEST_F(OptionsPointerWindowTest, AKnobDraggedPastAnEndTakesThatEndsValue) {
  StartOnWindow();
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_TITLE; }, 2000));
  Frames(2000);
  const DragCase kCases[] = {{"effects, slowly left", false, -1, 10}, {"effects, quickly right", false, 1, 0},
                             {"effects, quickly left", false, -1, 0}, {"music, slowly left", true, -1, 10},
                             {"music, quickly right", true, 1, 0},    {"music, quickly left", true, -1, 0}};
  for (const DragCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    COptionsState* pBox = OpenOptions();
    ASSERT_NE(nullptr, pBox);
    CMessageBoxSliderCtrl* pSlider = c.bMusic ? pBox->GetMusicSlider() : pBox->GetEffectsSlider();
    ASSERT_NE(nullptr, pSlider);
    // The track's ends as the box places them.
    const RECT rcBox = pBox->GetBoxRect();
    const int xEnd = rcBox.left + (c.nDir < 0 ? 61 : 313);
    const RECT rc = pSlider->GetRect();
    int x = pSlider->GetThumbX();
    const int y = pSlider->GetThumbY();
    MoveTo(x, y);
    Press(true);
    Frame();
    const int xFar = c.nDir < 0 ? rc.left - 150 : rc.right + 150;
    if (c.nStep == 0) {
      MoveTo(xFar, y + 40);
    } else {
      for (int k = 0; x != xFar; k++) {
        x = c.nDir < 0 ? std::max(xFar, x - c.nStep) : std::min(xFar, x + c.nStep);
        MoveTo(x, y + k);
      }
    }
    Press(false);
    Frames(50);
    const gwtest::WindowShot shot = Shot(c.bMusic ? "options-music-dragged" : "options-effects-dragged");
    const int nEnd = c.nDir < 0 ? 0 : 100;
    EXPECT_EQ(nEnd, pSlider->GetVal());
    EXPECT_NEAR(xEnd, KnobX(shot, rcBox.left, rcBox.right, y), 3) << "the knob drawn at the end";
    Key(XK_Return);
    FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_TITLE; }, 40);
    ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
    EXPECT_EQ(nEnd, c.bMusic ? g_nMusicVolume : g_pTrov->GetSoundMgr()->GetMasterVolume()) << "OK keeps it";
  }
  // What the game keeps for the next start: both at their left ends.
  g_GameApp.Term();
  EXPECT_EQ(0, GetPrivateProfileInt("Audio", "EffectsVolume", -1, nullptr));
  EXPECT_EQ(0, GetPrivateProfileInt("Audio", "MusicVolume", -1, nullptr));
}

}  // namespace
