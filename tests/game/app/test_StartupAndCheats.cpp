/*
 * Tests for the start-up options dialog and the cheat manager. The dialog tests install a driver
 * callback that reads or sets controls and then clicks a button, and afterwards check what
 * `DoStartupDialog` returned and which of nine profile keys were written. The cheat tests feed
 * keys one at a time, advancing a fake clock before each key, and then drain the posted message
 * queue. This shows which command ids the typed words produced, and whether the manager marked the
 * player as a cheater.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CheatMgr.h"
#include "game/app/GameGlobals.h"
#include "game/app/StartupDialog.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/TestEnv.h"

namespace {

// The nine section and key pairs, in the fixed order that the `expect` array of
// `OkWritesAllNineKeys` is matched against by index.
const char* const kStartupKeys[9][2] = {
    {"Audio", "DisableAllAudio"},   {"Display", "FullScreen"},      {"Display", "FullScreen32Bit"},
    {"Internal", "EnableLogging"},  {"Internal", "EnableSleep"},    {"Display", "DisableOptiBlits"},
    {"Audio", "DisableLowMemDS"},   {"Audio", "DisableFreqControl"}, {"Audio", "ForceAudioDS"}};

std::string StartupPref(const char* section, const char* key) {
  char text[64];
  // The default `"<missing>"` lets a key that was never written be told apart from one written as
  // `"0"`.
  GetPrivateProfileString(section, key, "<missing>", text, sizeof(text), nullptr);
  return text;
}

class StartupDialogTest : public ::testing::Test {
 protected:
  // Clears the driver so that a later dialog is not run by a lambda that captured locals of a
  // finished test.
  void TearDown() override { Dialog_SetTestDriver(nullptr); }
  gwtest::ScopedGameFolders m_folders;
};

TEST_F(StartupDialogTest, OkWritesAllNineKeys) {
  std::vector<int> shown;
  Dialog_SetTestDriver([&](HWND dlg) {
    // Reads four controls before anything is clicked, so `shown` holds the dialog's initial values
    // in this id order.
    for (int id : {1002, 1004, 1010, 1015}) shown.push_back(GetDialogControlValue(dlg, id));
    // Clicking control 1 closes the dialog, and `DoStartupDialog` then returns 1.
    Dialog_Click(dlg, 1);
  });
  EXPECT_EQ(1, DoStartupDialog());
  // Defaults: full screen, 32 bits, the sleep box as the layout has it.
  EXPECT_EQ((std::vector<int>{1, 0, 0, 0}), shown);
  const char* expect[9] = {"0", "1", "1", "0", "0", "0", "0", "0", "0"};
  for (int i = 0; i < 9; i++)
    EXPECT_EQ(expect[i], StartupPref(kStartupKeys[i][0], kStartupKeys[i][1])) << kStartupKeys[i][1];
}

TEST_F(StartupDialogTest, ChangedBoxesAreWritten) {
  // Both keys are written before the dialog opens, so the dialog starts from these values and not
  // from its defaults.
  WritePrivateProfileInt("Display", "FullScreen32Bit", 0, nullptr);
  WritePrivateProfileInt("Display", "FullScreen", 0, nullptr);
  bool marked16 = false;
  Dialog_SetTestDriver([&](HWND dlg) {
    marked16 = GetDialogControlValue(dlg, 1010) != 0;
    EXPECT_EQ(1, GetDialogControlValue(dlg, 1004));
    SetCheckBoxValue(dlg, 1010, 0);
    SetCheckBoxValue(dlg, 1015, 1);
    SetCheckBoxValue(dlg, 1008, 1);
    SetCheckBoxValue(dlg, 1012, 1);
    Dialog_Click(dlg, 1014);  // opens nothing, the dialog stays
    Dialog_Click(dlg, 1);
  });
  EXPECT_EQ(1, DoStartupDialog());
  EXPECT_TRUE(marked16);
  EXPECT_EQ("1", StartupPref("Display", "FullScreen32Bit"));
  EXPECT_EQ("0", StartupPref("Display", "FullScreen"));
  EXPECT_EQ("1", StartupPref("Internal", "EnableSleep"));
  EXPECT_EQ("1", StartupPref("Internal", "EnableLogging"));
  EXPECT_EQ("1", StartupPref("Audio", "ForceAudioDS"));
}

TEST_F(StartupDialogTest, CancelWritesNothingAndEndsTheProgram) {
  Dialog_SetTestDriver([](HWND dlg) {
    SetCheckBoxValue(dlg, 1009, 1);
    // Clicking control 2 closes the dialog with result 2, and the box set just before it must not
    // reach the profile.
    Dialog_Click(dlg, 2);
  });
  EXPECT_EQ(2, DoStartupDialog());
  for (const auto& key : kStartupKeys) EXPECT_EQ("<missing>", StartupPref(key[0], key[1])) << key[1];
  // With `true` the dialog runs again and the driver cancels it, so the call reports false; with
  // `false` it reports true, and the loop after it shows that neither call wrote a key.
  EXPECT_FALSE(Startup_RunOptionsDialog(true));
  EXPECT_TRUE(Startup_RunOptionsDialog(false));
  for (const auto& key : kStartupKeys) EXPECT_EQ("<missing>", StartupPref(key[0], key[1])) << key[1];
}

// ---------------------------------------------------------------------------
// Cheats

class CheatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages left over from an earlier test would otherwise show up in `Commands()`.
    ClearPostedMessages();
    // Loads the built-in word table, which holds 19 entries according to the first cheat test.
    m_cheats.Init(nullptr);
  }
  void TearDown() override { ClearPostedMessages(); }
  // The clock moves by `gap` milliseconds before every key, the first one included, so `gap` is
  // the pause that comes before each key.
  void Type(const char* text, uint32_t gap = 100) {
    for (const char* p = text; *p; p++) {
      m_clock.Advance(gap);
      m_cheats.OnKeyDown((unsigned char)*p);
    }
  }
  // Drains the queue. Every message must be `WM_COMMAND` with a zero `lParam`, and the result
  // lists their `wParam` values in posting order.
  std::vector<int> Commands() {
    std::vector<int> out;
    MSG msg;
    while (TakePostedMessage(&msg)) {
      EXPECT_EQ((UINT)WM_COMMAND, msg.message);
      EXPECT_EQ(0, (int)msg.lParam);
      out.push_back((int)msg.wParam);
    }
    return out;
  }
  gwtest::FakeClock m_clock{10000};
  CCheatMgr m_cheats;
};

TEST_F(CheatTest, CheatWordPostsOnceAndMarksTheCheater) {
  EXPECT_EQ(19, m_cheats.GetNumCheats());
  Type("ZEPCASHY");
  EXPECT_EQ(std::vector<int>{45245}, Commands());
  EXPECT_TRUE(m_cheats.IsCheater());
  // A completed word empties the typed text, so a trailing `Y` starts afresh and posts nothing.
  EXPECT_STREQ("", m_cheats.GetTypedText());
  Type("Y");
  EXPECT_TRUE(Commands().empty());
}

TEST_F(CheatTest, DeveloperWordIsNoCheat) {
  // This word posts its command but leaves `IsCheater` false.
  Type("ZEPFPS");
  EXPECT_EQ(std::vector<int>{44094}, Commands());
  EXPECT_FALSE(m_cheats.IsCheater());
}

TEST_F(CheatTest, PausesStrayKeysAndSmallLettersSpoilWords) {
  Type("ZEPC");
  // A pause of 1501 ms, one more than the 1.5 s limit, drops `ZEPC`. With a gap of 0 only `ASHY`
  // remains as typed text.
  m_clock.Advance(1501);
  Type("ASHY", 0);
  EXPECT_TRUE(Commands().empty());
  EXPECT_STREQ("ASHY", m_cheats.GetTypedText());

  m_clock.Advance(1501);
  // A leading `Q` spoils the word even though `ZEPFPS` follows it.
  Type("QZEPFPS");
  EXPECT_TRUE(Commands().empty());
  m_clock.Advance(1501);
  Type("ZEPFPS");
  EXPECT_EQ(std::vector<int>{44094}, Commands());

  // Lower-case letters do not match the upper-case word.
  Type("zepfps");
  EXPECT_TRUE(Commands().empty());
  Type("ZEP");
  // A space empties the typed text at once.
  m_cheats.OnKeyDown(' ');
  EXPECT_STREQ("", m_cheats.GetTypedText());
  // A pause of exactly 1.5 s keeps the word going.
  Type("ZEP");
  Type("FPS", 1500);
  EXPECT_EQ(std::vector<int>{44094}, Commands());
  EXPECT_FALSE(m_cheats.IsCheater());
}

TEST_F(CheatTest, SaveLoadAndTableLimits) {
  unsigned char buffer[8] = {};
  // `Save` writes four bytes and returns the position just past them; the first byte is 0 for a
  // player who has not cheated.
  EXPECT_EQ(buffer + 4, m_cheats.Save(buffer));
  EXPECT_EQ(0, buffer[0]);
  Type("ZEPREZZY");
  EXPECT_EQ(buffer + 4, m_cheats.Save(buffer));
  CCheatMgr other;
  EXPECT_FALSE(other.IsCheater());
  EXPECT_EQ(buffer + 4, other.Load(buffer));
  EXPECT_TRUE(other.IsCheater());
  const unsigned char seven[4] = {7, 0, 0, 0};
  CCheatMgr third;
  // Any non-zero first byte marks a cheater on `Load`, and `Save` writes it back as 1.
  third.Load(seven);
  EXPECT_TRUE(third.IsCheater());
  unsigned char check[4];
  third.Save(check);
  EXPECT_EQ(1, check[0]);
  // Both calls return null when given a null buffer.
  EXPECT_EQ(nullptr, third.Save(nullptr));
  EXPECT_EQ(nullptr, third.Load(nullptr));

  // The same word is added again on each call instead of being merged, so 19 plus 20 would give
  // 39; the table stops at 32.
  for (int i = 0; i < 20; i++) m_cheats.SetCheat("EXTRAWORD", 1, 0);
  EXPECT_EQ(32, m_cheats.GetNumCheats());
  // A word set with zeros is not stored, so `GetCheat` finds nothing.
  m_cheats.SetCheat("ZEROS", 0, 0);
  EXPECT_EQ(nullptr, m_cheats.GetCheat("ZEROS"));
  // `Term` empties the table and clears the cheater flag.
  m_cheats.Term();
  EXPECT_EQ(0, m_cheats.GetNumCheats());
  EXPECT_FALSE(m_cheats.IsCheater());
}

}  // namespace
