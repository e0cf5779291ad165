#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "StatesTest.h"
#include "game/app/GameUtils.h"
#include "game/app/PlayerFiles.h"
#include "game/app/SaveGame.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "lib/std/ZepRand.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

using namespace gwtest;

namespace {

// The play screen's side of a save: writes the bytes it holds.
class FakeBody : public CSaveGameBody {
 public:
  BYTE* Save(BYTE* pBuffer, DWORD nCapacity) override {
    m_nCalls++;
    if (m_bFail || m_sBody.size() > nCapacity) return nullptr;
    memcpy(pBuffer, m_sBody.data(), m_sBody.size());
    return pBuffer + m_sBody.size();
  }
  std::string m_sBody;
  bool m_bFail = false;
  int m_nCalls = 0;
};

std::string Body(size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = (char)((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
  return s;
}

class SaveGameTest : public StatesTest {
 protected:
  void SetUp() override {
    StatesTest::SetUp();
    snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s/", m_Folders.DataHome().c_str());
    g_UserMgr.Init();
    g_User.Clear();
    g_nPlayMode = 0;
    g_dwSaveDataSize = 0;
    g_bUseSaveGameData = false;
    g_pSaveGameBody = &m_Body;
  }
  void TearDown() override {
    g_pSaveGameBody = nullptr;
    g_UserMgr.Init();
    g_User.Clear();
    g_nPlayMode = 0;
    g_dwSaveDataSize = 0;
    g_bUseSaveGameData = false;
    g_sUserDataPath[0] = 0;
    StatesTest::TearDown();
  }
  std::string FileName(int nMode) {
    char s[512] = "";
    g_User.GetSaveFileName(s, nMode);
    return s;
  }
  std::string FileBytes(int nMode) {
    std::string s;
    ReadFile(FileName(nMode), s);
    return s;
  }
  // Saves the body as the current mode's game.
  bool Save(const std::string& body) {
    m_Body.m_sBody = body;
    return CSaveGame::SaveGameDataToMemory() && CSaveGame::SaveGameDataToFile();
  }
  std::string Loaded() { return std::string((const char*)g_SaveData, g_dwSaveDataSize); }

  ScopedGameFolders m_Folders;
  FakeBody m_Body;
};

TEST_F(SaveGameTest, RoundTripThroughTheFileOfTheModeAndProfile) {
  const std::string body = Body(5000);
  ASSERT_TRUE(Save(body));
  EXPECT_EQ(5000u, g_dwSaveDataSize);
  ASSERT_TRUE(g_User.IsValid());
  EXPECT_EQ(std::string(g_sUserDataPath) + "Gablewood2_Campaign_" + g_User.GetGuid() + ".sav", FileName(0));

  const std::string file = FileBytes(0);
  ASSERT_EQ(190000u, file.size());
  EXPECT_EQ(12, (BYTE)file[189905]);
  EXPECT_EQ(0, (BYTE)file[189910]);
  // The text: two letters a byte and a check byte, then a zero; zeros after
  // it the first time.
  EXPECT_EQ(std::string::npos, file.substr(0, 2 * 5001).find('\0'));
  EXPECT_EQ(0, file[2 * 5001]);
  EXPECT_FALSE(Utils_ExistFile((FileName(0) + ".tmp").c_str()));
  EXPECT_TRUE(CSaveGame::ExistValidSaveFile(0));
  EXPECT_FALSE(CSaveGame::ExistValidSaveFile(1));

  memset(g_SaveData, 0, sizeof(g_SaveData));
  g_dwSaveDataSize = 0;
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(body, Loaded());
  EXPECT_TRUE(g_bUseSaveGameData);
  EXPECT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  EXPECT_EQ(0, g_nPlayMode);
}

TEST_F(SaveGameTest, CampaignAndCasualFilesAndProfilesAreKeptApart) {
  ASSERT_TRUE(Save(Body(300, 1)));
  g_nPlayMode = 1;
  ASSERT_TRUE(Save(Body(400, 2)));
  EXPECT_NE(FileName(0), FileName(1));
  EXPECT_NE(std::string::npos, FileName(1).find("Gablewood2_Casual_"));
  EXPECT_EQ(1, (BYTE)FileBytes(1)[189910]);
  EXPECT_EQ(0, (BYTE)FileBytes(0)[189910]);
  const std::string sFirstCampaign = FileName(0);

  // A second profile has files of its own.
  ASSERT_TRUE(g_UserMgr.AddUser("Second", true));
  EXPECT_NE(sFirstCampaign, FileName(0));
  EXPECT_FALSE(CSaveGame::ExistValidSaveFile(0));
  EXPECT_FALSE(CSaveGame::LoadGame());
  g_nPlayMode = 0;
  ASSERT_TRUE(Save(Body(500, 3)));
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(500, 3), Loaded());

  // Back to the first profile: its games are as they were.
  g_User.Copy(*g_UserMgr.GetUserAt(0));
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(300, 1), Loaded());
  g_nPlayMode = 1;
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(400, 2), Loaded());
  EXPECT_EQ(1, g_nPlayMode);

  EXPECT_TRUE(CSaveGame::DeleteSaveFile(1));
  EXPECT_FALSE(CSaveGame::ExistValidSaveFile(1));
  EXPECT_FALSE(CSaveGame::DeleteSaveFile(1));
  EXPECT_TRUE(CSaveGame::ExistValidSaveFile(0));
  // No other mode has a file.
  EXPECT_FALSE(CSaveGame::ExistValidSaveFile(2));
  g_nPlayMode = 2;
  EXPECT_FALSE(Save(Body(10)));
}

// Damaged and foreign files are refused with the log line of the step that
// refused them, and the running game's image stays as it was.
TEST_F(SaveGameTest, DamagedFilesAreRefused) {
  ASSERT_TRUE(Save(Body(2000)));
  const std::string good = FileBytes(0);
  struct Row {
    const char* what;
    std::string bytes;
    const char* log;
    int modeAfter;
  };
  std::string v11 = good, mode2 = good, mode1 = good, noZero = good, badText = good, longer = good + "extra";
  v11[189905] = 11;
  mode2[189910] = 2;
  mode1[189910] = 1;
  mode1[0] = 'Z';  // not a cipher letter
  for (size_t i = 0; i < noZero.size(); i++)
    if (i != 189905 && i != 189910) noZero[i] = 'a';
  badText[100] ^= 1;
  const Row rows[] = {
      {"189999 bytes", good.substr(0, 189999), "CGameMgr::LoadGame() - Unable to read all the data from the save file!", 0},
      {"empty", "", "CGameMgr::LoadGame() - Unable to read all the data from the save file!", 0},
      {"version 11", v11, "CGameMgr::LoadGame() - Save file version mismatch! (11 / 12)", 0},
      {"mode 2", mode2, "CGameMgr::LoadGame() - Invalid game mode in save data!", 0},
      {"mode 1, bad text", mode1, "CGameMgr::LoadGame() - Unable to decrypt the save data!", 1},
      {"no end of text", noZero, "CGameMgr::LoadGame() - Unable to decrypt the save data!", 0},
      {"changed letter", badText, "CGameMgr::LoadGame() - Unable to decrypt the save data!", 0},
  };
  const std::string image((const char*)g_SaveData, sizeof(g_SaveData));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    g_nPlayMode = 0;
    ASSERT_TRUE(WriteFile(FileName(0), r.bytes));
    EXPECT_TRUE(CSaveGame::ExistValidSaveFile(0));
    g_bUseSaveGameData = false;
    g_StateMgr.Term();
    EXPECT_FALSE(CSaveGame::LoadGame());
    EXPECT_NE(std::string::npos, Log().find(r.log));
    EXPECT_EQ(r.modeAfter, g_nPlayMode);
    EXPECT_FALSE(g_bUseSaveGameData);
    EXPECT_EQ(2000u, g_dwSaveDataSize);
    EXPECT_EQ(image, std::string((const char*)g_SaveData, sizeof(g_SaveData)));
    EXPECT_EQ(0u, g_StateMgr.GetCurStateID());
    // The file is kept aside as it was, and its name is free.
    EXPECT_TRUE(CSaveGame::WasKeptAside());
    std::string kept;
    EXPECT_TRUE(ReadFile(FileName(0) + ".damaged", kept));
    EXPECT_EQ(r.bytes, kept);
    EXPECT_FALSE(CSaveGame::ExistValidSaveFile(0));
    remove((FileName(0) + ".damaged").c_str());
  }
  // A longer file is read up to its 190000 bytes.
  g_nPlayMode = 0;
  ASSERT_TRUE(WriteFile(FileName(0), longer));
  EXPECT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(2000), Loaded());
}

// A body whose text would reach the version byte is refused, and the last
// good save stays.
TEST_F(SaveGameTest, BodiesOverTheTextLimitAreRefused) {
  ASSERT_TRUE(Save(Body(94951, 5)));
  std::string file = FileBytes(0);
  ASSERT_EQ(190000u, file.size());
  EXPECT_EQ(0, file[189904]);
  EXPECT_EQ(12, file[189905]);
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(94951, 5), Loaded());
  const std::string good = FileBytes(0);

  for (size_t n : {94952u, 94953u, 94998u, 94999u, 100000u}) {
    SCOPED_TRACE(n);
    m_Body.m_sBody = Body(n, 6);
    ASSERT_TRUE(CSaveGame::SaveGameDataToMemory());
    EXPECT_EQ(n, g_dwSaveDataSize);
    EXPECT_FALSE(CSaveGame::SaveGameDataToFile());
    EXPECT_EQ(good, FileBytes(0));
  }
  EXPECT_NE(std::string::npos, Log().find("Save data too large! (94952 / 94951)"));
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(94951, 5), Loaded());
}

// The file is written beside the old one and renamed over it: a write that
// fails leaves the last good save.
TEST_F(SaveGameTest, AFailedWriteKeepsTheLastGoodSave) {
  ASSERT_TRUE(Save(Body(700, 1)));
  const std::string good = FileBytes(0);
  ASSERT_EQ(0, mkdir((FileName(0) + ".tmp").c_str(), 0755));
  EXPECT_FALSE(Save(Body(800, 2)));
  EXPECT_EQ(good, FileBytes(0));
  rmdir((FileName(0) + ".tmp").c_str());

  // An empty body writes nothing.
  EXPECT_FALSE(Save(""));
  EXPECT_EQ(good, FileBytes(0));
  // A play screen that cannot write its body.
  m_Body.m_bFail = true;
  EXPECT_FALSE(CSaveGame::SaveGameDataToMemory());
  EXPECT_FALSE(CSaveGame::SaveGame());
  EXPECT_EQ(good, FileBytes(0));
  m_Body.m_bFail = false;

  ASSERT_TRUE(Save(Body(800, 2)));
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(800, 2), Loaded());
  // The rename replaces the old file; nothing is left beside it.
  EXPECT_FALSE(Utils_ExistFile((FileName(0) + ".tmp").c_str()));
}

// The town staged beside its save while the profile is written: the save
// changes only at the commit; a discard (the profile could not be written)
// leaves it and nothing beside it.
TEST_F(SaveGameTest, AStagedTownReplacesTheSaveOnlyWhenCommitted) {
  ASSERT_TRUE(Save(Body(700, 1)));
  const std::string good = FileBytes(0);
  const std::string temp = FileName(0) + ".tmp";
  EXPECT_FALSE(CSaveGame::CommitStagedGameData()) << "nothing staged";
  m_Body.m_sBody = Body(800, 2);
  ASSERT_TRUE(CSaveGame::SaveGameDataToMemory());
  for (const bool bCommit : {false, true}) {
    SCOPED_TRACE(bCommit ? "committed" : "discarded");
    ASSERT_TRUE(CSaveGame::StageGameDataToFile());
    EXPECT_EQ(good, FileBytes(0));
    EXPECT_TRUE(Utils_ExistFile(temp.c_str()));
    if (bCommit)
      EXPECT_TRUE(CSaveGame::CommitStagedGameData());
    else
      CSaveGame::DiscardStagedGameData();
    EXPECT_FALSE(Utils_ExistFile(temp.c_str()));
    EXPECT_EQ(bCommit, good != FileBytes(0));
  }
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(800, 2), Loaded());
  EXPECT_FALSE(CSaveGame::CommitStagedGameData()) << "a stage is committed once";
}

// A kill between the preferences' rename and the town's left the
// preferences of the new town beside the old save, and the next start
// removed the staged town: Continue counted its rents again. Now the
// preferences written while a town is staged name it, and the start puts
// the town they name in its save's place; one they do not name (a kill
// before their rename, a staged file changed or cut since) goes, and the
// save stays.
TEST_F(SaveGameTest, TheStartFinishesTheStagedTownThePreferencesNameAndDropsAnyOther) {
  g_UserMgr.UpdateDefaultUser();
  ASSERT_TRUE(Save(Body(700, 1)));
  const std::string good = FileBytes(0);
  const std::string temp = FileName(0) + ".tmp";
  struct Case {
    const char* sWhat;
    bool bNamed;                                  // the preferences written while it is staged
    void (*pfnChange)(const std::string& sTemp);  // the staged file since (null: as written)
    bool bFinished;
  };
  const Case cases[] = {
      {"named by the preferences", true, nullptr, true},
      {"staged after the preferences were written", false, nullptr, false},
      {"named, but a byte changed since", true,
       [](const std::string& t) {
         std::string b;
         ReadFile(t, b);
         b[100] ^= 1;
         WriteFile(t, b);
       },
       false},
      {"named, but cut short", true,
       [](const std::string& t) { ASSERT_EQ(0, truncate(t.c_str(), SAVEGAME_FILE_SIZE - 1)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    ASSERT_TRUE(WriteFile(FileName(0), good));
    m_Body.m_sBody = Body(800, 2);
    ASSERT_TRUE(CSaveGame::SaveGameDataToMemory());
    if (!c.bNamed) {
      ASSERT_TRUE(g_UserMgr.SaveCurrentUser());
    }
    ASSERT_TRUE(CSaveGame::StageGameDataToFile());
    const std::string staged = [&] {
      std::string b;
      ReadFile(temp, b);
      return b;
    }();
    if (c.bNamed) {
      ASSERT_TRUE(g_UserMgr.SaveCurrentUser());
      char sMark[512] = "";
      GetPrivateProfileString("Misc", SAVEGAME_STAGED_KEY, "", sMark, sizeof(sMark), nullptr);
      EXPECT_EQ(CSaveGame::GetStagedMarks(), sMark);
      EXPECT_EQ(0u, std::string(sMark).find(FileName(0).substr(FileName(0).rfind('/') + 1) + " 190000 ")) << sMark;
    }
    if (c.pfnChange) c.pfnChange(temp);
    // The game killed here: the next start.
    CPlayerFiles::FinishOrDropStagedTowns();
    EXPECT_FALSE(Utils_ExistFile(temp.c_str()));
    EXPECT_EQ(c.bFinished ? staged : good, FileBytes(0));
    EXPECT_FALSE(Profile_Exists("Misc", SAVEGAME_STAGED_KEY)) << "the mark has served";
    CSaveGame::DiscardStagedGameData();
  }
}

// The staged town the preferences name could not be put in place at start
// (a folder stood in its save's place, or there was no data folder this
// run). Before, the start removed the preferences' mark all the same, and
// the next start the staged town: the preferences' career then stood
// beside the old save. Now the town and its mark stay (the preferences
// written since keep naming it), the player is told where there is a
// folder to tell of, a load reads the staged town and no stage writes over
// it; the first use of the saves that can put it in place does, and the
// mark goes. A rename that fails in play keeps its staged file too.
TEST_F(SaveGameTest, AStagedTownThatCannotBePutInPlaceStaysNamedUntilItCan) {
  g_UserMgr.UpdateDefaultUser();
  ASSERT_TRUE(Save(Body(700, 1)));
  const std::string save = FileName(0), temp = save + ".tmp";
  const std::string data = g_sUserDataPath;
  auto storedMark = [] {
    char sMark[512] = "";
    GetPrivateProfileString("Misc", SAVEGAME_STAGED_KEY, "", sMark, sizeof(sMark), nullptr);
    return std::string(sMark);
  };
  for (const bool bNoDataFolder : {false, true}) {
    SCOPED_TRACE(bNoDataFolder ? "no data folder this run" : "a folder in the save's place");
    const std::string old = FileBytes(0);
    // A town staged and named by the preferences, then the game killed.
    m_Body.m_sBody = Body(800, 2);
    ASSERT_TRUE(CSaveGame::SaveGameDataToMemory());
    ASSERT_TRUE(CSaveGame::StageGameDataToFile());
    ASSERT_TRUE(g_UserMgr.SaveCurrentUser());
    const std::string mark = storedMark();
    std::string staged;
    ASSERT_TRUE(ReadFile(temp, staged));
    CSaveGame::DiscardStagedGameData();
    ASSERT_TRUE(WriteFile(temp, staged));

    // The next start.
    if (bNoDataFolder) {
      g_sUserDataPath[0] = 0;
    } else {
      ASSERT_EQ(0, rename(save.c_str(), (save + ".kept").c_str()));
      ASSERT_EQ(0, mkdir(save.c_str(), 0700));
      ASSERT_TRUE(WriteFile(save + "/in-the-way", "x"));
    }
    const int nBoxes = MessageBox_GetLast().nCount;
    CPlayerFiles::FinishOrDropStagedTowns();
    EXPECT_TRUE(Utils_ExistFile(temp.c_str()));
    EXPECT_EQ(mark, storedMark());
    ASSERT_TRUE(g_UserMgr.SaveCurrentUser());
    EXPECT_EQ(mark, storedMark()) << "still named";
    if (bNoDataFolder) {
      EXPECT_EQ(nBoxes, MessageBox_GetLast().nCount) << "the box about the data folder says it";
      snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s", data.c_str());
    } else {
      EXPECT_EQ(nBoxes + 1, MessageBox_GetLast().nCount);
      EXPECT_NE(MessageBox_GetLast().sText.find("The town you saved last could not be put in place in " + data),
                std::string::npos)
          << MessageBox_GetLast().sText;
      EXPECT_TRUE(CSaveGame::ExistValidSaveFile(0));
      ASSERT_TRUE(CSaveGame::LoadGame());
      EXPECT_EQ(Body(800, 2), Loaded()) << "the town the preferences go with";
      ASSERT_TRUE(CSaveGame::SaveGameDataToMemory());
      EXPECT_FALSE(CSaveGame::StageGameDataToFile());
      std::string now;
      ASSERT_TRUE(ReadFile(temp, now));
      EXPECT_EQ(staged, now) << "not written over";
      // The folder in the way goes.
      ASSERT_EQ(0, remove((save + "/in-the-way").c_str()));
      ASSERT_EQ(0, rmdir(save.c_str()));
      ASSERT_EQ(0, rename((save + ".kept").c_str(), save.c_str()));
      EXPECT_EQ(old, FileBytes(0));
    }
    // The next use of the saves puts it in place.
    EXPECT_TRUE(CSaveGame::ExistValidSaveFile(0));
    EXPECT_FALSE(Utils_ExistFile(temp.c_str()));
    EXPECT_EQ(staged, FileBytes(0));
    EXPECT_EQ("", storedMark()) << "the mark has served";
  }

  // In play: the rename over the save fails, and the staged file stays.
  m_Body.m_sBody = Body(900, 3);
  ASSERT_TRUE(CSaveGame::SaveGameDataToMemory());
  ASSERT_TRUE(CSaveGame::StageGameDataToFile());
  ASSERT_EQ(0, rename(save.c_str(), (save + ".kept").c_str()));
  ASSERT_EQ(0, mkdir(save.c_str(), 0700));
  ASSERT_TRUE(WriteFile(save + "/in-the-way", "x"));
  EXPECT_FALSE(CSaveGame::CommitStagedGameData());
  EXPECT_TRUE(Utils_ExistFile(temp.c_str()));
  EXPECT_EQ(0, remove((save + "/in-the-way").c_str()));
  EXPECT_EQ(0, rmdir(save.c_str()));
  EXPECT_EQ(0, remove(temp.c_str()));
}

// A campaign town that waits to be put in place (a folder stands in its
// save's place, the data folder can be written) while the casual town is
// written with its preferences. Before, those preferences named the casual
// town alone: a kill before their next write made the next start remove
// the waiting town, and its career in the preferences stood beside the
// old save. Now every write names every town that waits, and a start
// after a kill before or after the casual town's rename puts both in place.
TEST_F(SaveGameTest, ATownThatWaitsStaysNamedWhileAnotherTownIsWritten) {
  g_UserMgr.UpdateDefaultUser();
  for (const bool bCommitted : {false, true}) {
    SCOPED_TRACE(bCommitted ? "killed after the casual town's rename" : "killed before the casual town's rename");
    g_nPlayMode = 0;
    ASSERT_TRUE(Save(Body(700, 1)));
    const std::string save = FileName(0), temp = save + ".tmp";
    // A campaign town staged and named, the game killed, and a start that
    // cannot put it in place.
    m_Body.m_sBody = Body(800, 2);
    ASSERT_TRUE(CSaveGame::SaveGameDataToMemory());
    ASSERT_TRUE(CSaveGame::StageGameDataToFile());
    ASSERT_TRUE(g_UserMgr.SaveCurrentUser());
    const std::string waiting = CSaveGame::MarkOfStagedFile(temp.c_str());
    std::string staged;
    ASSERT_TRUE(ReadFile(temp, staged));
    CSaveGame::DiscardStagedGameData();
    ASSERT_TRUE(WriteFile(temp, staged));
    ASSERT_EQ(0, rename(save.c_str(), (save + ".kept").c_str()));
    ASSERT_EQ(0, mkdir(save.c_str(), 0700));
    CPlayerFiles::FinishOrDropStagedTowns();
    ASSERT_TRUE(Utils_ExistFile(temp.c_str()));

    // The casual town written with its preferences.
    g_nPlayMode = 1;
    const std::string casualTemp = FileName(1) + ".tmp";
    m_Body.m_sBody = Body(600, 4);
    ASSERT_TRUE(CSaveGame::SaveGameDataToMemory());
    ASSERT_TRUE(CSaveGame::StageGameDataToFile());
    const std::string casualMark = CSaveGame::MarkOfStagedFile(casualTemp.c_str());
    std::string casual;
    ASSERT_TRUE(ReadFile(casualTemp, casual));
    ASSERT_TRUE(g_UserMgr.SaveCurrentUser());
    if (bCommitted) {
      ASSERT_TRUE(CSaveGame::CommitStagedGameData());
    }
    char sMarks[2048] = "";
    GetPrivateProfileString("Misc", SAVEGAME_STAGED_KEY, "", sMarks, sizeof(sMarks), nullptr);
    const std::vector<std::string> named = CSaveGame::SplitMarks(sMarks);
    EXPECT_NE(named.end(), std::find(named.begin(), named.end(), waiting)) << sMarks;
    EXPECT_NE(named.end(), std::find(named.begin(), named.end(), casualMark)) << sMarks;

    // The game killed here; the next start can write in the save's place.
    CSaveGame::DiscardStagedGameData();
    if (!bCommitted) {
      ASSERT_TRUE(WriteFile(casualTemp, casual));
    }
    CSaveGame::ClearPendingStagedMarks();
    ASSERT_EQ(0, rmdir(save.c_str()));
    CPlayerFiles::FinishOrDropStagedTowns();
    EXPECT_EQ(staged, FileBytes(0)) << "the town that waited is in place";
    EXPECT_EQ(casual, FileBytes(1));
    EXPECT_FALSE(Utils_ExistFile(temp.c_str()));
    EXPECT_FALSE(Utils_ExistFile(casualTemp.c_str()));
    EXPECT_FALSE(Profile_Exists("Misc", SAVEGAME_STAGED_KEY)) << "the marks have served";
    remove((save + ".kept").c_str());
  }
}

TEST_F(SaveGameTest, SavingNeedsAPlayScreenAndAnEngine) {
  g_pSaveGameBody = nullptr;
  m_Body.m_sBody = Body(10);
  EXPECT_FALSE(CSaveGame::SaveGameDataToMemory());
  EXPECT_FALSE(CSaveGame::SaveGameDataToFile());
  EXPECT_FALSE(CSaveGame::SaveGame());
  EXPECT_EQ(0, m_Body.m_nCalls);
  g_pSaveGameBody = &m_Body;
  ASSERT_TRUE(Save(Body(10)));

  m_Trov.Term();
  EXPECT_FALSE(CSaveGame::SaveGameDataToMemory());
  EXPECT_FALSE(CSaveGame::SaveGameDataToFile());
  EXPECT_FALSE(CSaveGame::LoadGame());
  // Checking and deleting need no engine.
  EXPECT_TRUE(CSaveGame::ExistValidSaveFile(0));
  EXPECT_TRUE(CSaveGame::DeleteSaveFile(0));
}

// Something at the save path that cannot be loaded counts as a save (the
// title offers it) until it is loaded: then it is kept aside under a new
// name beside it, the player is told once, and nothing writes over it.
TEST_F(SaveGameTest, ASaveThatCannotBeLoadedIsKeptAsideAndNeverWrittenOver) {
  g_UserMgr.UpdateDefaultUser();
  const std::string name = FileName(1);
  ASSERT_TRUE(WriteFile(name, ""));
  EXPECT_TRUE(CSaveGame::ExistValidSaveFile(1));
  g_nPlayMode = 1;
  const int nBoxes = MessageBox_GetLast().nCount;
  EXPECT_FALSE(CSaveGame::LoadGame());
  EXPECT_TRUE(CSaveGame::WasKeptAside());
  EXPECT_FALSE(CSaveGame::ExistValidSaveFile(1));
  std::string kept;
  EXPECT_TRUE(ReadFile(name + ".damaged", kept));
  EXPECT_EQ(MessageBox_GetLast().nCount, nBoxes + 1);
  EXPECT_NE(MessageBox_GetLast().sText.find("kept as " + name + ".damaged"), std::string::npos)
      << MessageBox_GetLast().sText;
  // Told once: the next load finds nothing, fails without a box or a log
  // line.
  const std::string before = Log();
  EXPECT_FALSE(CSaveGame::LoadGame());
  EXPECT_FALSE(CSaveGame::WasKeptAside());
  EXPECT_EQ(before, Log());
  EXPECT_EQ(MessageBox_GetLast().nCount, nBoxes + 1);

  // A folder at the save path: offered, then kept aside (a second kept
  // name: the first is not written over).
  ASSERT_EQ(0, mkdir(name.c_str(), 0700));
  EXPECT_TRUE(CSaveGame::ExistValidSaveFile(1));
  EXPECT_FALSE(CSaveGame::LoadGame());
  struct stat st {};
  EXPECT_EQ(0, stat((name + ".damaged-2").c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_TRUE(ReadFile(name + ".damaged", kept));

  // Writing onto a folder fails and says why; deleting leaves it alone.
  ASSERT_EQ(0, mkdir(name.c_str(), 0700));
  EXPECT_FALSE(Save(Body(10)));
  EXPECT_EQ(EISDIR, CSaveGame::GetLastError());
  EXPECT_FALSE(CSaveGame::DeleteSaveFile(1));
  EXPECT_EQ(0, stat(name.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// SaveGame fills the image with random bytes first and keeps the size of
// the memory image.
TEST_F(SaveGameTest, SaveGameWritesAFreshBodyAndKeepsTheMemorySize) {
  Zep_srand(7);
  m_Body.m_sBody = Body(1234);
  g_dwSaveDataSize = 77;
  ASSERT_TRUE(CSaveGame::SaveGame());
  EXPECT_EQ(77u, g_dwSaveDataSize);
  EXPECT_EQ(1, m_Body.m_nCalls);
  // Past the body the memory image holds the random bytes.
  bool bSomeNonZero = false;
  for (int i = 1234; i < 1334; i++) bSomeNonZero |= g_SaveData[i] != 0;
  EXPECT_TRUE(bSomeNonZero);
  ASSERT_TRUE(CSaveGame::LoadGame());
  EXPECT_EQ(Body(1234), Loaded());
}

// The image helpers on their own: the clear bytes and the text limit.
TEST(SaveGameImage, ClearBytesAndLimit) {
  static BYTE image[SAVEGAME_FILE_SIZE];
  memset(image, 0xEE, sizeof(image));
  const std::string body = Body(94951);
  ASSERT_TRUE(CSaveGame::MakeFileImage((const BYTE*)body.data(), 94951, 1, image));
  EXPECT_EQ(12, image[189905]);
  EXPECT_EQ(1, image[189910]);
  EXPECT_EQ(0, image[189904]);
  EXPECT_EQ(0xEE, image[189906]);
  EXPECT_EQ(0xEE, image[189999]);
  static BYTE out[SAVEGAME_FILE_SIZE];
  DWORD n = 0;
  int mode = -1;
  ASSERT_TRUE(CSaveGame::ReadFileImage(image, SAVEGAME_FILE_SIZE, out, &n, &mode));
  EXPECT_EQ(94951u, n);
  EXPECT_EQ(1, mode);
  EXPECT_EQ(0, memcmp(out, body.data(), n));
  EXPECT_FALSE(CSaveGame::MakeFileImage((const BYTE*)body.data(), 0, 0, image));
  const std::string big = Body(94952);
  EXPECT_FALSE(CSaveGame::MakeFileImage((const BYTE*)big.data(), 94952, 0, image));
}

// A copy of the game made by a fork (the process that shows a box) once
// outlived the game and wrote a whole preferences file into the player's
// folder minutes later. The writers of the player's files refuse in such a
// copy and change nothing; the process that took the lock writes as ever.
TEST(PlayerFilesInAFork, TheWritersRefuseInACopyOfTheGame) {
  ScopedGameFolders folders;
  CInstanceLock lock;
  ASSERT_EQ(CInstanceLock::kTaken, lock.Take(folders.DataHome() + "/lock", "running.lock", nullptr));
  const std::string save = folders.DataHome() + "/Gablewood2_Campaign_GW-1.sav";
  static BYTE s_aryImage[SAVEGAME_FILE_SIZE];
  struct Writer {
    const char* sWhat;
    std::string sPath;
    // 0 when written, else why not (an errno value).
    int (*pfnWrite)(const std::string& sPath, char cMark);
  };
  const Writer aryWriters[] = {
      {"the preferences", Profile_GetPreferencesPath(),
       [](const std::string&, char cMark) {
         const char sValue[2] = {cMark, 0};
         return WritePrivateProfileString("User0", "Mark", sValue, nullptr) ? 0 : Profile_GetLastWriteError();
       }},
      {"a saved game", save,
       [](const std::string& sPath, char cMark) {
         memset(s_aryImage, cMark, sizeof(s_aryImage));
         return CSaveGame::WriteFileReplacing(sPath.c_str(), s_aryImage, SAVEGAME_FILE_SIZE) ? 0
                                                                                             : CSaveGame::GetLastError();
       }},
  };
  for (const Writer& w : aryWriters) {
    ASSERT_EQ(0, w.pfnWrite(w.sPath, 'a')) << w.sWhat;
    std::string before;
    ASSERT_TRUE(ReadFile(w.sPath, before)) << w.sWhat;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int nErr = w.pfnWrite(w.sPath, 'b');
      _exit(nErr == EPERM ? 0 : nErr == 0 ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << w.sWhat << ": the copy's write answered " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
        << " (1: written, 2: refused for another reason)";
    std::string after;
    ASSERT_TRUE(ReadFile(w.sPath, after));
    EXPECT_TRUE(after == before) << w.sWhat << " changed by the copy";
    EXPECT_EQ(0, w.pfnWrite(w.sPath, 'c')) << w.sWhat << ": the game itself writes";
  }
}

}  // namespace
