// The options box of the real game on its window, opened from the title with
// a click and worked with the mouse: a volume knob dragged along its track
// leaves nothing of itself behind where it passed, the two check boxes stand
// apart, and clearing the records keeps the volume the player has just set
// and heard.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/OptionsState.h"
#include "lib/gui/ZepGuiMgr.h"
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

}  // namespace
