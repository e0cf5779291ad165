// The box on the way out of play when the town could not be written: its
// advice follows the cause. Before, every cause (a home the game may not
// write in, a disk that can only be read) was told to "make some room".
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/PlayerFiles.h"
#include "game/app/SaveGame.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "tests/support/TestEnv.h"

namespace {

// The play screen's side of the way out: its write fails with an errno.
class FailingBody : public CSaveGameBody {
 public:
  BYTE* Save(BYTE*, DWORD) override { return nullptr; }
  int WriteOnLeaving(bool) override {
    if (m_nErr) CPlayerFiles::NoteWriteFailedIn(m_bPreferences);
    return m_nErr;
  }
  int m_nErr = 0;
  bool m_bPreferences = false;
};

TEST(LeavingUnsaved, TheBoxNamesTheCauseAndTheAdviceThatFitsIt) {
  struct Case {
    int nErr;
    const char* sCause;
    const char* sAdvice;
  } cases[] = {{ENOSPC, "the disk is full", "make some room and try again"},
               {EDQUOT, "the disk is full", "make some room and try again"},
               {EACCES, "there is no permission to use it", "allow the game to write in /home/ann/.local/share/GABLEWOOD2/"},
               {EROFS, "the disk can only be read", "allow the game to write in /home/ann/.local/share/GABLEWOOD2/"},
               {EIO, strerror(EIO), "go back to your town and try again"}};
  FailingBody body;
  CSaveGameBody* pOld = g_pSaveGameBody;
  g_pSaveGameBody = &body;
  char sOldPath[sizeof(g_sUserDataPath)];
  memcpy(sOldPath, g_sUserDataPath, sizeof(g_sUserDataPath));
  snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s", "/home/ann/.local/share/GABLEWOOD2/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sCause);
    body.m_nErr = c.nErr;
    const int nBoxes = MessageBox_GetLast().nCount;
    EXPECT_FALSE(CPlayerFiles::ConfirmLeavingPlay()) << "No, the default, stays in the town";
    ASSERT_EQ(nBoxes + 1, MessageBox_GetLast().nCount);
    const std::string text = MessageBox_GetLast().sText;
    EXPECT_NE(text.find(std::string("Your town could not be saved: ") + c.sCause + "."), std::string::npos) << text;
    EXPECT_NE(text.find(c.sAdvice), std::string::npos) << text;
    if (c.nErr != ENOSPC && c.nErr != EDQUOT) {
      EXPECT_EQ(text.find("make some room"), std::string::npos) << text;
    }
  }
  memcpy(g_sUserDataPath, sOldPath, sizeof(g_sUserDataPath));
  g_pSaveGameBody = pOld;
}

// The town staged whole, the preferences beside it not written (their
// folder full or read-only): before, the town was put in place beside the
// old career and nothing was said. Now the box says that the town was not
// saved, names the preferences and the cause, and its advice is for their
// folder.
TEST(LeavingUnsaved, PreferencesThatCannotBeWrittenAreNamedInTheBox) {
  gwtest::ScopedGameFolders folders;
  const std::string prefs = Profile_GetPreferencesPath();
  const std::string folder = prefs.substr(0, prefs.rfind('/') + 1);
  struct Case {
    int nErr;
    const char* sCause;
    std::string sAdvice;
  } cases[] = {{ENOSPC, "the disk is full", "make some room and try again"},
               {EROFS, "the disk can only be read", "allow the game to write in " + folder + " and try again"}};
  FailingBody body;
  body.m_bPreferences = true;
  CSaveGameBody* pOld = g_pSaveGameBody;
  g_pSaveGameBody = &body;
  char sOldPath[sizeof(g_sUserDataPath)];
  memcpy(sOldPath, g_sUserDataPath, sizeof(g_sUserDataPath));
  snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s/", folders.DataHome().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sCause);
    body.m_nErr = c.nErr;
    EXPECT_FALSE(CPlayerFiles::ConfirmLeavingPlay());
    const std::string text = MessageBox_GetLast().sText;
    EXPECT_NE(text.find("Your town could not be saved: your players and settings could not be written to " + prefs +
                        " (" + c.sCause + ")."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(c.sAdvice), std::string::npos) << text;
    EXPECT_EQ(text.find(folders.DataHome()), std::string::npos) << "not the data folder: " << text;
  }
  memcpy(g_sUserDataPath, sOldPath, sizeof(g_sUserDataPath));
  g_pSaveGameBody = pOld;
}

// A level passed or failed that could not be written told every cause to
// "make some room": room helps neither a disk that can only be read nor a
// folder the game may not write in. Now the advice follows the cause, for
// the town (its folder the data folder) and for the preferences (theirs).
TEST(LeavingUnsaved, TheLevelEndBoxsAdviceFollowsItsCause) {
  gwtest::ScopedGameFolders folders;
  const std::string prefs = Profile_GetPreferencesPath();
  char sOldPath[sizeof(g_sUserDataPath)];
  memcpy(sOldPath, g_sUserDataPath, sizeof(g_sUserDataPath));
  snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s/GABLEWOOD2/", folders.DataHome().c_str());
  struct Case {
    int nErr;
    const char* sCause;
    const char* sAdvice;  // %s: the folder of the file that was not written
  } cases[] = {{ENOSPC, "the disk is full", "Make some room, and it is saved"},
               {EROFS, "the disk can only be read", "Once the disk that holds %s can be written again, it is saved"},
               {EACCES, "there is no permission to use it", "Allow the game to write in %s, and it is saved"},
               {EIO, strerror(EIO), "the game tries again to save it"}};
  for (const bool bPreferences : {false, true}) {
    const std::string folder = bPreferences ? prefs.substr(0, prefs.rfind('/') + 1) : g_sUserDataPath;
    const std::string cause = bPreferences ? "your players and settings could not be written to " + prefs + " (" : "";
    for (const Case& c : cases) {
      for (const bool bPassed : {true, false}) {
        SCOPED_TRACE(std::string(c.sCause) + (bPassed ? ", a pass" : ", a fail") +
                     (bPreferences ? ", the preferences" : ", the town"));
        CPlayerFiles::NoteWriteFailedIn(bPreferences);
        const int nBoxes = MessageBox_GetLast().nCount;
        CPlayerFiles::TellLevelEndNotSaved(c.nErr, bPassed);
        ASSERT_EQ(nBoxes + 1, MessageBox_GetLast().nCount);
        const std::string text = MessageBox_GetLast().sText;
        EXPECT_NE(text.find("Your town could not be saved: " + cause + c.sCause), std::string::npos) << text;
        EXPECT_NE(text.find(bPassed ? "Your pass is kept" : "What the level earned is kept"), std::string::npos)
            << text;
        std::string advice = c.sAdvice;
        if (advice.find("%s") != std::string::npos) advice.replace(advice.find("%s"), 2, folder);
        EXPECT_NE(text.find(advice), std::string::npos) << text;
        if (c.nErr != ENOSPC) {
          EXPECT_EQ(text.find("room"), std::string::npos) << text;
        }
      }
    }
  }
  CPlayerFiles::NoteWriteFailedIn(false);
  memcpy(g_sUserDataPath, sOldPath, sizeof(g_sUserDataPath));
}

}  // namespace
