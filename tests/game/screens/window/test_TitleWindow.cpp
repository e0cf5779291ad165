// The title in the real game on its window: start, loading and the logo
// lead to the title, whose logo drops in over the town, with the buttons
// along the bottom and the greeting; the career button, clicked through the
// window, leads on (to level one while the globe is not built in). The
// greeting stands whole above the button under it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
#include "game/screens/TitleState.h"
#include "game/sim/PlotLogics.h"
#include "lib/font/ZepDrawTextZepFontDirSurf.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
typedef gwtest::WindowShot Shot;
using gwtest::GameWindow;

using gwtest::KeepShot;

bool IsTitleButtonFace(const Rgb& p) { return p[0] > 200 && p[1] > 130 && p[2] < 140; }

// The version's box in the title's bottom left corner.
const RECT kVersionBox = {18, 742, 214, 768};

// The columns of the version's box that hold white letters.
std::vector<bool> VersionColumns(const Shot& s) {
  std::vector<bool> cols;
  for (int x = kVersionBox.left; x < kVersionBox.right; x++) {
    bool b = false;
    for (int y = kVersionBox.top; y < kVersionBox.bottom && !b; y++) {
      const Rgb p = s.At(x, y);
      b = p[0] > 215 && p[1] > 215 && p[2] > 215;
    }
    cols.push_back(b);
  }
  return cols;
}

int ColumnsApart(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// A text drawn alone on black as the title draws its version.
Shot DrawnAlone(const char* sText) {
  CDirectSurf surf;
  Shot shot;
  if (!surf.InitMemory(1024, 768, 32)) return shot;
  ZepDrawText(&surf, sText, kVersionBox, "PRIMARY", 0, 800, 0x0FFFFFFF, 255, 1, 1, 0x222222, 180, 0, 0x406, 75);
  const BYTE* p = surf.LockBytes(nullptr);
  shot.w = 1024;
  shot.h = 768;
  for (int i = 0; i < 1024 * 768; i++) shot.px.push_back({p[i * 4], p[i * 4 + 1], p[i * 4 + 2]});
  surf.Unlock();
  return shot;
}

class TitleWindowTest : public gwtest::TitleTownWindowTest {};

TEST_F(TitleWindowTest, TheLogoLeadsToTheTitleWhoseCareerButtonLeadsOn) {
  ASSERT_EQ(1, gwtest::StartGame());
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  ASSERT_NE(nullptr, GameWindow());
  ASSERT_EQ((DWORD)GAMESTATE_LOGO, g_StateMgr.GetCurStateID());
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();
  // A player whose name hangs below the line.
  ASSERT_TRUE(g_UserMgr.AddUser("Peggy Quay", true));

  // The logo's script runs its ten seconds, then the title comes.
  for (int i = 0; i < 800 && g_StateMgr.GetCurStateID() == GAMESTATE_LOGO; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  Frame();
  const Shot first = gwtest::CaptureWindow(GameWindow());
  KeepShot(first, "title_enter");

  // The logo has dropped and settled after two seconds.
  Frames(2000);
  CSprite* pLogo = g_Trov.GetDynamicMgr()->GetSpriteFromID(TITLE_SPRITE_LOGO);
  ASSERT_NE(nullptr, pLogo);
  EXPECT_EQ(500, pLogo->GetX());
  EXPECT_EQ(155, pLogo->GetY());
  const Shot title = gwtest::CaptureWindow(GameWindow());
  KeepShot(title, "title");
  ASSERT_EQ(1024, title.w);
  // Sky above, the logo's cream letters over it, the buttons' faces below.
  const Rgb sky = title.At(60, 40);
  EXPECT_GT(sky[2], sky[0] + 40) << "sky";
  EXPECT_GT(gwtest::Changed(first, title, 250, 60, 770, 250), 5000) << "the logo dropped in";
  EXPECT_TRUE(IsTitleButtonFace(title.At(287 - 80, 711))) << "career button";
  EXPECT_TRUE(IsTitleButtonFace(title.At(730 - 80, 711))) << "casual button";
  // A fresh profile sees the casual game locked.
  CZepGuiMgr& gui = CTitleState::GetGui();
  EXPECT_NE(nullptr, gui.GetControlFromID(TITLECMD_CAREER));
  EXPECT_NE(nullptr, gui.GetControlFromID(TITLECMD_CASUALLOCKED));
  EXPECT_EQ(nullptr, gui.GetControlFromID(TITLECMD_CASUAL));
  // The greeting: white letters with a dark shadow between the buttons.
  int nWhite = 0;
  for (int y = 664; y < 696; y++)
    for (int x = 330; x < 700; x++) {
      const Rgb p = title.At(x, y);
      if (p[0] > 240 && p[1] > 240 && p[2] > 240) nWhite++;
    }
  EXPECT_GT(nWhite, 80) << "greeting";
  // It stands whole above the Change Player button: the tails of g, y and Q
  // and the comma of "Welcome," end above the button's top edge, where the
  // button's picture would cover them. The edge: upwards from the button's
  // face, the last row of its warm colours (the grass around is green).
  int nTop = 768;
  for (int x : {440, 585}) {
    ASSERT_TRUE(IsTitleButtonFace(title.At(x, 700))) << "the Change Player button at x " << x;
    int y = 700;
    while (y > 660 && title.At(x, y - 1)[0] > title.At(x, y - 1)[1] + 10) y--;
    nTop = std::min(nTop, y);
  }
  ASSERT_GT(nTop, 680) << "the Change Player button's top";
  int nTouching = 0;
  for (int y = nTop - 2; y < nTop; y++)
    for (int x = 312; x < 712; x++) {
      const Rgb p = title.At(x, y);
      if (p[0] > 225 && p[1] > 225 && p[2] > 225) nTouching++;
    }
  EXPECT_EQ(0, nTouching) << "the greeting runs into the button's top edge at y " << nTop;

  // The version in the corner is the plain one the player reads, not the
  // text the servers compare: the columns of its letters on the window are
  // those of "Version 1.2" drawn the title's way.
  const std::vector<bool> shown = VersionColumns(title);
  const std::vector<bool> plain = VersionColumns(DrawnAlone("Version 1.2"));
  const std::vector<bool> sent = VersionColumns(DrawnAlone(g_sVersionString));
  EXPECT_LE(ColumnsApart(shown, plain), 4) << "the version reads \"Version 1.2\"";
  EXPECT_GT(ColumnsApart(shown, sent), 12) << "the version reads " << g_sVersionString;

  // The career button under the pointer lights up; a click leads on.
  gwtest::InjectMouseMove(GameWindow(), 287, 711, 0, 0);
  Frame();
  Frame();
  const Shot lit = gwtest::CaptureWindow(GameWindow());
  KeepShot(lit, "title_career_lit");
  const Rgb face = title.At(287 - 80, 711), litFace = lit.At(287 - 80, 711);
  EXPECT_GT(litFace[0] + litFace[1] + litFace[2], face[0] + face[1] + face[2]) << "lit";
  // The commands that change screens run whole frames of their own: the
  // clock moves by itself from here.
  m_Clock.SetAutoAdvance(1);
  gwtest::InjectClick(GameWindow(), 287, 711);
  for (int i = 0; i < 12 && g_StateMgr.GetCurStateID() == GAMESTATE_TITLE; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_GLOBE, g_StateMgr.GetCurStateID()) << "a new career starts on the globe";
  for (int i = 0; i < 8; i++) Frame();
  EXPECT_EQ(0, g_nPlayMode);
  const Shot globe = gwtest::CaptureWindow(GameWindow());
  KeepShot(globe, "title_to_globe");
  EXPECT_GT(gwtest::Changed(title, globe, 0, 0, 1024, 768), 100000) << "the globe replaced the title";
}

}  // namespace
