#include <cstring>

#include "StatesTest.h"
#include "tests/engine/core/SoundMgrTest.h"

using namespace gwtest;

namespace {

TEST(StateTable, NamesIdsAndClasses) {
  struct Row {
    DWORD id;
    const char* name;
    const char* cls;
  };
  const Row rows[] = {
      {1, "LOGO", "CLogoState"},
      {2, "LOGO2", "CLogo2State"},
      {3, "TITLE", "CTitleState"},
      {4, "PLAY", "CPlayState"},
      {5, "MESSAGEBOX", "CMessageBoxState"},
      {6, "MENU", "CMenuState"},
      {7, "OPTIONS", "COptionsState"},
      {8, "SCORENAME", "CScoreNameState"},
      {9, "SCORES", "CScoresState"},
      {10, "EMAILCAPTURE", "CEmailCaptureState"},
      {12, "NETCHECK", "CNetCheckState"},
      {13, "NONET", "CNoNetState"},
      {16, "SELECT", nullptr},
      {18, "LOADING", "CLoadingState"},
      {19, "NOCOMM", "CNoCommState"},
      {21, "GAMEPLAY", "CGameplayState"},
      {23, "DOWNLOAD", nullptr},
      {25, "QUIT", "CQuitState"},
      {27, "MODE", "CModeState"},
      {28, "POPUPTIP", "CPopupTipState"},
      {29, "USERNAME", "CUserNameState"},
      {30, "USERLIST", "CUserListState"},
      {34, "JOIN", nullptr},
      {43, "TELLFRIEND", "CTellFriendState"},
      {44, "WORKINGTELLAFRIEND", "CWorkingTellAFriendState"},
      {46, "GLOBE", "CGlobeState"},
      {47, "ENDLESS", "CEndlessState"},
      {48, "MAIL", "CMailState"},
      {0, "Unknown", nullptr},
      {11, "Unknown", nullptr},
      {49, "Unknown", nullptr},
      {0xFFFFFFFF, "Unknown", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_STREQ(r.name, CStateMgr::GetStateName(r.id));
    EXPECT_EQ(r.cls != nullptr, CStateMgr::HasStateClass(r.id));
    if (r.cls) {
      EXPECT_STREQ(r.cls, CStateMgr::GetStateClassName(r.id));
    }
  }
  // Makers go only to ids with a screen class.
  EXPECT_FALSE(CStateMgr::SetStateMaker(16, MakeBaseState));
  EXPECT_FALSE(CStateMgr::SetStateMaker(99, MakeBaseState));
}

TEST_F(StatesTest, IdsWithoutABuiltInClassAreRefusedAndTheCurrentStateStays) {
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  CZepGameState* pTitle = g_StateMgr.GetCurState();
  for (DWORD id : {16u, 23u, 34u, 99u, 5u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(0, g_StateMgr.SetState(id));
    EXPECT_EQ(0, g_StateMgr.PushState(id));
    EXPECT_EQ(pTitle, g_StateMgr.GetCurState());
    EXPECT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  }
  EXPECT_FALSE(g_StateMgr.ExistSaveState());
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("CStateMgr::CreateGameState() - No state class for id 16 (SELECT)\n"));
  EXPECT_NE(std::string::npos, log.find("CStateMgr::CreateGameState() - No state class for id 99 (Unknown)\n"));
  EXPECT_NE(std::string::npos,
            log.find("CStateMgr::CreateGameState() - CMessageBoxState for state MESSAGEBOX is not built in\n"));
  // The state's own name follows its id.
  EXPECT_STREQ("TITLE", Cur()->GetStateName());
}

// Each state's sounds are named after it; flag 1 loads none, flag 2 keeps
// them when the state ends.
TEST_F(StatesTest, StateFlagsScopeTheStatesResources) {
  OpenArchive({{"TITLE/SOUNDS/CLICK.wav", Wave(1, 22050, 100)},
               {"TITLE/SOUNDS/MUSIC/THEME.wav", Wave(1, 22050, 100)},
               {"PLAY/SOUNDS/BUILD.wav", Wave(1, 22050, 100)}});
  CSoundMgr* pSounds = m_Trov.GetSoundMgr();

  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  EXPECT_TRUE(pSounds->ExistSound("TITLE_CLICK"));
  EXPECT_TRUE(pSounds->ExistSound("TITLE_MUSIC_THEME"));
  EXPECT_NE(nullptr, Cur()->GetRezDir());

  // Leaving the title removes its items, the play state loads its own.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_PLAY));
  EXPECT_FALSE(pSounds->ExistPrefix("TITLE"));
  EXPECT_TRUE(pSounds->ExistSound("PLAY_BUILD"));

  // Flag 1: nothing of the title is loaded.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE, 0, nullptr, STATE_FLAG_NOLOAD));
  EXPECT_FALSE(pSounds->ExistPrefix("TITLE"));
  EXPECT_FALSE(pSounds->ExistPrefix("PLAY"));

  // Flag 2: the title's items outlive the state.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE, 0, nullptr, STATE_FLAG_NOREMOVE));
  EXPECT_TRUE(pSounds->ExistSound("TITLE_CLICK"));
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_PLAY));
  EXPECT_TRUE(pSounds->ExistSound("TITLE_CLICK"));
  EXPECT_TRUE(pSounds->ExistSound("PLAY_BUILD"));

  // A state pushed over another leaves the lower state's items loaded.
  ASSERT_EQ(1, g_StateMgr.PushState(GAMESTATE_GLOBE));
  EXPECT_TRUE(pSounds->ExistSound("PLAY_BUILD"));
  ASSERT_EQ(1, g_StateMgr.PopState());
  EXPECT_TRUE(pSounds->ExistSound("PLAY_BUILD"));
}

TEST_F(StatesTest, MissingFoldersAreTracedAndTheStateStillStarts) {
  OpenArchive({{"TITLE/SCREENS/BACK.png", "x"}});
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_LOADING));
  EXPECT_EQ(nullptr, Cur()->GetRezDir());
  EXPECT_TRUE(Traced("WARNING - Can't get rez dir for LOADING state!\n"));
  EXPECT_EQ(0, Cur()->LoadImages());
  EXPECT_EQ(0, Cur()->LoadScreen("BACK", 2, true));

  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  EXPECT_NE(nullptr, Cur()->GetRezDir());
  EXPECT_TRUE(Traced("Images sub-folder not found for TITLE state. 0 image sets added\n"));
  EXPECT_TRUE(Traced("Sounds sub-folder not found for TITLE state. 0 sounds added\n"));
  EXPECT_TRUE(Traced("Anis sub-folder not found for TITLE state. 0 anis added\n"));

  // Screen change and restoration without an images folder.
  Traces().clear();
  EXPECT_EQ(1, Cur()->OnScreenChange());
  EXPECT_TRUE(Traced("Image folder does not exist for TITLE state\n"));
  EXPECT_EQ(1, Cur()->OnRestore());
  EXPECT_EQ(1, Cur()->OnRePaint(true));
}

// "SCREENS\<name>" is looked up as PCX, then JPG, PNG, JP2 and ZIM.
TEST_F(StatesTest, ScreenPicturesAreFoundInTypeOrder) {
  OpenArchive({{"TITLE/SCREENS/TITLE.png", "png"},
               {"TITLE/SCREENS/TITLE.jpg", "jpg"},
               {"TITLE/SCREENS/BACK.zim", "zim"},
               {"TITLE/SCREENS/BACK.jp2", "jp2"},
               {"TITLE/SCREENS/MENU.zim", "zim"},
               {"TITLE/SCREENS/OVER.pcx", "pcx"},
               {"TITLE/SCREENS/OVER.png", "png"},
               {"TITLE/SCREENS/OTHER.bmp", "bmp"}});
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE, 0, nullptr, STATE_FLAG_NOLOAD));
  struct Row {
    const char* name;
    const char* type;
  };
  const Row rows[] = {{"Title", "JPG"}, {"BACK", "JP2"}, {"MENU", "ZIM"}, {"OVER", "PCX"},
                      {"OTHER", nullptr}, {"NONE", nullptr}, {"", nullptr}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CRezItm* pItem = Cur()->FindScreenItem(r.name);
    if (!r.type) {
      EXPECT_EQ(nullptr, pItem);
    } else {
      ASSERT_NE(nullptr, pItem);
      EXPECT_EQ(CRezMgr::StrToType(r.type), pItem->GetType());
    }
  }
  EXPECT_EQ(nullptr, Cur()->FindScreenItem(nullptr));
  // A screen that is not there changes neither page nor name.
  EXPECT_EQ(0, Cur()->LoadScreen("NONE", 2, true));
  EXPECT_STREQ("", Cur()->GetScreenName());
}

// The engine frame runs only while the engine is valid and may draw.
TEST_F(StatesTest, EngineFrameRunsOnlyWhileDrawingIsAllowed) {
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  m_Clock.Set(5000);
  EXPECT_EQ(1, Cur()->OnUpdate());
  EXPECT_EQ(5000u, CTrovObj::s_timeCur);

  m_Trov.SetNoDraw();
  m_Clock.Set(6000);
  Cur()->UpdateTrov32();
  EXPECT_EQ(5000u, CTrovObj::s_timeCur);
  m_Trov.ClearNoDraw();
  Cur()->UpdateTrov32();
  EXPECT_EQ(6000u, CTrovObj::s_timeCur);
  EXPECT_EQ(1000u, CTrovObj::s_timeDelta);
}

TEST(StateStatusLine, Text) {
  char s[64];
  CBaseState::FormatStatusInfo(s, sizeof(s), 60, "");
  EXPECT_STREQ("Fps = 60      ", s);
  CBaseState::FormatStatusInfo(s, sizeof(s), 7, " x=3");
  EXPECT_STREQ("Fps = 7 x=3      ", s);
  CBaseState::FormatStatusInfo(s, sizeof(s), 0, nullptr);
  EXPECT_STREQ("Fps = 0      ", s);
}

}  // namespace
