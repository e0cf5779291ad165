// The boxes and the score table a player meets late in the game, on the
// real game's window with the player's mouse and keys: every box that can
// be left without acting shows a Cancel button that leaves it so (the
// career and casual boxes of the title, the name of a new player, the quit
// box over play, which also hangs its plaque like the other questions); the
// box that tells a cheater there is no high score writes its words as they
// are written, inside its frame; and the score table is a board of shaded
// rows inside its panel, with the last game's rows gold only when there is
// a last game.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameOptions.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/play/PlayState.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/QuitState.h"
#include "game/screens/ScoresState.h"
#include "tests/game/play/window/LateGameWindow.h"

namespace {

using namespace latetest;

// Levels 1 to 7 passed: the career's box offers Select level, and the
// casual game is open.
const char* const kSevenLevels = "0333333310000000000000000000000000000000000000";

const int kRowY = 384 + 30, kCancelY = kRowY + 48;

class LateBoxesWindowTest : public LateGameWindowTest {
 protected:
  // A Cancel button stands at (x, y): its orange face where nothing was.
  static int Face(const Shot& s, int x, int y) { return Count(s, x - 30, y - 10, x + 30, y + 10, IsButtonFace); }
};

TEST_F(LateBoxesWindowTest, TheTitlesBoxesAndTheNameBoxHaveACancelThatLeavesThemUnchanged) {
  PrepareProfile(kSevenLevels);
  StartToTitle();
  ASSERT_EQ(Cur(), (DWORD)GAMESTATE_TITLE);
  const Shot title = Capture("late_title");

  // The career's box: Select level, and under it Cancel back to the title.
  for (int nMode = 0; nMode < 2; nMode++) {
    Click(nMode == 0 ? 287 : 730, 711);
    ASSERT_TRUE(FramesUntil(GAMESTATE_MODE));
    Frames(200);
    const Shot box = Capture(nMode == 0 ? "late_mode_career" : "late_mode_casual");
    EXPECT_GT(Face(box, 512, kCancelY), 500) << "mode " << nMode << ": a Cancel button under the choices";
    EXPECT_LT(Face(title, 512, kCancelY), 100);
    Click(512, kCancelY);
    ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE, 20)) << "mode " << nMode << ": Cancel closes the box";
    Frames(500);
    EXPECT_EQ(Cur(), (DWORD)GAMESTATE_TITLE) << "nothing chosen";
    EXPECT_FALSE(g_StateMgr.ExistSaveState());
  }

  // A new player's name box: OK and Cancel; Cancel makes no player and
  // goes back to the list.
  const int nUsers = g_UserMgr.GetNumUsers();
  Click(512, 700);
  ASSERT_TRUE(FramesUntil(GAMESTATE_USERLIST));
  Frame();
  Click(512 - 112, 154 + 400);
  ASSERT_TRUE(FramesUntil(GAMESTATE_USERNAME));
  Frame();
  ASSERT_TRUE(gwtest::InjectText(gwtest::GameWindow(), "Wren"));
  Frames(100);
  const int wOK = CMessageBoxState::ButtonWidth("GAME_BUTTONS_OK");
  const int wCancel = CMessageBoxState::ButtonWidth("GAME_BUTTONS_CANCEL");
  CMessageBoxState* pNameBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pNameBox);
  const RECT rcNameBox = pNameBox->GetBoxRect();
  int xs[2] = {0, 0};
  CMessageBoxState::LayoutButtonRow(2, rcNameBox.left, rcNameBox.right - rcNameBox.left, wOK, wCancel, xs);
  const int yRow = rcNameBox.bottom - CMessageBoxState::kButtonRowAboveFoot;
  const Shot name = Capture("late_name_box");
  EXPECT_GT(Face(name, xs[0], yRow), 500) << "OK";
  EXPECT_GT(Face(name, xs[1], yRow), 500) << "Cancel beside it";
  Click(xs[1], yRow);
  ASSERT_TRUE(FramesUntil(GAMESTATE_USERLIST, 20)) << "Cancel goes back to the list";
  EXPECT_EQ(g_UserMgr.GetNumUsers(), nUsers) << "no new player";
  EXPECT_FALSE(g_UserMgr.ExistUserName("Wren"));
  EXPECT_STREQ(g_User.GetName(), "Hana");
}

TEST_F(LateBoxesWindowTest, TheQuitBoxHangsItsPlaqueAndItsCancelGoesBackToTheTown) {
  PrepareProfile(kSevenLevels);
  StartToTitle();
  // The globe of a career with seven levels behind it, level 8 chosen.
  ChooseInModeBox(287, 512);
  ASSERT_TRUE(FramesUntil(GAMESTATE_GLOBE));
  Frames(2000);
  PlayFrom(611, 414);
  if (HasFatalFailure()) return;
  Frames(1000);

  // The game menu's Quit button: the quit box.
  Click(877, 650);
  ASSERT_TRUE(FramesUntil(GAMESTATE_MENU));
  Frames(100);
  Click(509, 324);
  ASSERT_TRUE(FramesUntil(GAMESTATE_QUIT));
  Frames(100);
  const Shot quit = Capture("late_quit_box");
  // "Quit Game?" on its plaque over the box's top edge.
  EXPECT_GT(Count(quit, 400, 250, 624, 290, IsLight), 300) << "the plaque's words";
  // Quit to title and to the desktop side by side; Cancel under them.
  EXPECT_GT(Face(quit, 512 - 80, 384 + 55), 500);
  EXPECT_GT(Face(quit, 512 + 80, 384 + 55), 500);
  EXPECT_GT(Face(quit, 512, 384 + 102), 500) << "Cancel";
  Click(512, 384 + 102);
  ASSERT_TRUE(FramesUntil(GAMESTATE_PLAY, 20));
  EXPECT_TRUE(CQuitState::m_bEscDialog);
  Frames(500);
  EXPECT_EQ(Cur(), (DWORD)GAMESTATE_PLAY) << "play goes on";
  EXPECT_EQ(g_pPlayState->GetSubState(), PLAYSUB_PLAY);
  g_StateMgr.Term();
}

TEST_F(LateBoxesWindowTest, ACheatersBoxWritesItsWordsAsTheyAreInsideItsFrame) {
  PrepareProfile(kSevenLevels);
  StartToTitle();
  // Casual map 1, won with a cheat word typed during play.
  ChooseInModeBox(730, 512 - 79);
  ASSERT_TRUE(FramesUntil(GAMESTATE_ENDLESS));
  Frames(1000);
  PlayFrom(384, 270);
  if (HasFatalFailure()) return;
  Frames(500);
  TypeCapitals("ZEPFINISH");
  ASSERT_TRUE(FramesUntilTrue([] { return g_pPlayState->GetSubState() == PLAYSUB_LEVEL_PASS; }, 400));
  Frames(4000);
  Click(512, 550);
  ASSERT_TRUE(FramesUntil(GAMESTATE_SCORENAME, 1200));
  Frames(200);
  const Shot box = Capture("late_no_high_score");
  // The title as the language file writes it, not in capitals.
  EXPECT_STREQ(CMessageBoxState::m_sTitleText, "No high score this time");
  EXPECT_EQ(std::string(CMessageBoxState::m_sBodyText).find("CHEATS"), std::string::npos);
  // The box (480 x 300, its frame's top edge at y 234 + 24): the plaque's
  // words over the edge, the title's gold letters inside, none on the edge.
  auto gold = [](const Rgb& p) { return p[0] > 240 && p[1] > 225 && p[2] > 140 && p[2] < 195; };
  EXPECT_GT(Count(box, 400, 246, 624, 290, IsLight), 300) << "the high scores' plaque";
  EXPECT_EQ(Count(box, 300, 250, 724, 300, gold), 0) << "nothing written across the frame's edge";
  EXPECT_GT(Count(box, 300, 305, 724, 350, gold), 150) << "the title inside the frame";
  g_StateMgr.Term();
}

// The local board of map 1 with twenty games on it.
void FillBoard() {
  CHighScoreMgr& board = g_aryHighScoresLocal[0];
  board.RemoveAllEntries();
  for (int i = 0; i < 20; i++) {
    const std::string name = "Player " + std::to_string(i + 1), guid = "{game-" + std::to_string(i) + "}";
    board.AddEntry(name.c_str(), 600000 + i * 1000, 3 + i, 400 + i * 10, guid.c_str(), "install", 1, 2, 3, 0, 0);
  }
}

TEST_F(LateBoxesWindowTest, TheScoreTableIsABoardOfShadedRowsInsideItsPanel) {
  PrepareProfile(kSevenLevels);
  StartToTitle();
  g_bDisableRecordsServerCommunications = true;
  FillBoard();
  g_nLevel = 1;
  // The casual box's High scores.
  ChooseInModeBox(730, 512 + 71);
  ASSERT_TRUE(FramesUntil(GAMESTATE_SCORES, 400));
  Frames(1000);
  ASSERT_EQ(1, dynamic_cast<CScoresState*>(g_StateMgr.GetCurState())->GetViewSmallTab());
  const Shot board = Capture("late_scores");
  auto paper = [](const Rgb& p) { return p[0] > 235 && p[1] > 220 && p[2] > 170; };
  auto gilt = [](const Rgb& p) { return p[0] > 240 && p[1] > 190 && p[2] < 150; };
  // No last game: no gold row at the top.
  EXPECT_EQ(Count(board, 200, 265, 820, 282, gilt), 0) << "an empty highlighted row";
  // The twentieth row lies on the paper, the panel's border below it.
  const int yLast = CScoresState::RowTop(20);
  EXPECT_GT(Count(board, 200, yLast + 12, 820, yLast + 17, paper), 600 * 5 * 9 / 10) << "the last row's band";
  EXPECT_EQ(Count(board, 200, yLast - 4, 820, yLast + 17, gilt), 0);
  // Rows shaded by turns, the same shade two rows apart.
  const Rgb a = board.At(200, CScoresState::RowTop(1) + 5), b = board.At(200, CScoresState::RowTop(2) + 5),
            c = board.At(200, CScoresState::RowTop(3) + 5);
  EXPECT_GT(gwtest::Distance(a, b), 12) << "row 1 and row 2 told apart";
  EXPECT_LE(gwtest::Distance(a, c), 3);

  // The game just finished is the third on the board: it has the row on
  // top and its own row gold, with a marker at its left end (the board is
  // drawn again when the map tabs are clicked).
  CHighScoreEntry last;
  last.Init(g_aryHighScoresLocal[0].GetEntryAtIndex(2));
  g_pLastGameEntry = &last;
  Click(245, 150);
  Frames(100);
  Click(82, 150);
  Frames(100);
  const Shot lit = Capture("late_scores_last_game");
  EXPECT_GT(Count(lit, 200, 265, 820, 282, gilt), 600 * 15 * 8 / 10) << "the last game's row on top";
  const int y3 = CScoresState::RowTop(3);
  EXPECT_GT(Count(lit, 200, y3 - 3, 820, y3 + 16, gilt), 600 * 19 * 7 / 10) << "its place on the board";
  EXPECT_EQ(Count(lit, 200, CScoresState::RowTop(2), 820, CScoresState::RowTop(2) + 12, gilt), 0);
  EXPECT_GT(Count(lit, 190, y3, 196, y3 + 12, [](const Rgb& p) { return p[0] > 200 && p[2] < 80; }), 40)
      << "the marker";
  g_pLastGameEntry = nullptr;
  g_StateMgr.Term();
}

}  // namespace
